#include "shell/Wiring.h"

#include "AppState.h"
#include "Hooks.h"
#include "platform/Services.h"
#include "rose/RosePlot.h"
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
void NoStatisticsTextYet() {}
void NoAdvancedStatisticsTextYet() {}
void NoStatisticsBoxYet() {}
void NoPlotLegendYet() {}
void NoPrintedHeaderYet() {}
void NoRoseDialogYet() {}
void NoRoseDialogToRestrictYet(bool, bool) {}
void NoLegendPictureYet(int32_t, int32_t) {}

}  // namespace

void InstallCoreHooks(Hooks& hooks) {
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.hideModelessDialogs = HideModelessDialogs;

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

  hooks.plotRoseDiagram = PlotRoseDiagram;
  hooks.buildStatisticsText = NoStatisticsTextYet;
  hooks.buildAdvancedStatisticsText = NoAdvancedStatisticsTextYet;
  hooks.showStatisticsAndMeanOverlay = NoStatisticsBoxYet;
  hooks.drawPlotLegend = NoPlotLegendYet;
  hooks.printPlotHeaderText = NoPrintedHeaderYet;
  hooks.showRoseDialog = NoRoseDialogYet;
  hooks.restrictRoseDialog = NoRoseDialogToRestrictYet;
  hooks.growLegendPicture = NoLegendPictureYet;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  return missing;
}

}  // namespace tv
