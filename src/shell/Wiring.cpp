#include "shell/Wiring.h"

#include "analysis/SmallCircleDrawing.h"
#include "mapinfo/LinkCommands.h"
#include "AppState.h"
#include "Hooks.h"
#include "platform/Services.h"
#include "shell/NewPlotDefaults.h"
#include "shell/ToolDialogs.h"

namespace tv {

namespace {

// Stand-ins until their windows and tools exist; each does what the program
// did before them, which is nothing visible.
void NoReplotDriverYet(bool) {}
void NoPointDrawingYet(int32_t) {}
void NoInfoLineYet(const std::string&) {}
void NoToolbarYet() {}
void NoPlotMenusYet() {}
void NoCaptionYet() {}
void NoToolbarButtonsYet(ToolbarGroup, int16_t) {}
void NoTextBoxesYet(int32_t, PlotTextBox, const std::string&) {}
bool NoSymbolDialogYet(Table2<int16_t>&) { return false; }
void NoGisLinkYet(IGrid&, const std::string&, bool& endOfTable, int32_t) { endOfTable = true; }
std::string NoPlotWindowCaptionYet(int32_t) { return std::string(); }
void NoGisToolbarYet(bool) {}
void NoGisMenuYet() {}
void NoPlotLinkItemsYet(int32_t) {}
// Until GIS tables can become plots, their menu items and the custom tools'
// clicks do nothing.
void NoTableImportYet(int16_t) {}
void NoToolSelectionsYet(const std::string&) {}

}  // namespace

void InstallCoreHooks(Hooks& hooks) {
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.hideModelessDialogs = HideModelessDialogs;
  hooks.drawSmallCircles = DrawSmallCircles;
  hooks.smallCircleVisible = SmallCircleVisible;
  hooks.mapInfoCommand = RunLinkCommand;

  hooks.replotActivePlot = NoReplotDriverYet;
  hooks.plotNewPoints = NoPointDrawingYet;
  hooks.showInfoLine = NoInfoLineYet;
  hooks.setToolbarButtons = NoToolbarYet;
  hooks.setPlotMenus = NoPlotMenusYet;
  hooks.setPlotCaption = NoCaptionYet;
  hooks.pressToolbarButton = NoToolbarButtonsYet;
  hooks.setPlotTextBox = NoTextBoxesYet;
  hooks.chooseSymbols = NoSymbolDialogYet;
  hooks.loadMITableColumns = NoGisLinkYet;
  hooks.plotWindowCaption = NoPlotWindowCaptionYet;
  hooks.showMapInfoToolbar = NoGisToolbarYet;
  hooks.showMainMapInfoMenu = NoGisMenuYet;
  hooks.resetPlotLinkItems = NoPlotLinkItemsYet;
  hooks.pasteMITable = NoTableImportYet;
  hooks.handleToolButton = NoToolSelectionsYet;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  return missing;
}

}  // namespace tv
