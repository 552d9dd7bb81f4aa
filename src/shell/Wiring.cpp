#include "shell/Wiring.h"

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
void NoProgressBarYet(int32_t, int32_t) {}
void NoProgressValueYet(int32_t) {}
void NoProgressBarToHideYet() {}
// The panel starts at 20 divisions.
std::string NoGridDensityPanelYet() { return "20"; }
void NoGridDensityCaptionYet(int16_t) {}
void NoAppendedStatisticsYet() {}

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
  hooks.showProgressBar = NoProgressBarYet;
  hooks.setProgressValue = NoProgressValueYet;
  hooks.hideProgressBar = NoProgressBarToHideYet;
  hooks.gridDensityCaption = NoGridDensityPanelYet;
  hooks.setGridDensityCaption = NoGridDensityCaptionYet;
  hooks.appendedDataStats = NoAppendedStatisticsYet;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  return missing;
}

}  // namespace tv
