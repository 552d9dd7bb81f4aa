#include "shell/Wiring.h"

#include <exception>

#include "geometry/Numbers.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "shell/ControlState.h"
#include "shell/NewPlotDefaults.h"
#include "shell/ToolDialogs.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"
#include "stereonet/Symbols.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

namespace {

// Stand-ins until their windows and tools exist. Each does what can be done
// without them, which for most is nothing visible.

// Until the replot driver: the frame and each valid point with its own symbol,
// and the information line back to its hint, as the driver leaves it.
void FrameAndPointsUntilReplotDriver(bool) {
  struct Hint {
    ~Hint() { ShowInfoLine(App().shell.gInfoText); }
  } hint;
  PlotStore& store = App().plots;
  const int32_t plot = store.gCurrentPlot;
  Surface* target = CurrentTarget();
  if (plot < 1 || !store.IsSlot(plot) || !target) return;
  DrawPlotFrame();
  const DataGrid& grid = store.grdData(plot);
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    try {
      const double x = Val(grid.TextMatrix(row, 1)), y = Val(grid.TextMatrix(row, 2));
      if (x == 9999 || x < -1100 || x > 1100 || y < -1100 || y > 1100) continue;
      const std::string code =
          store.gPointSymbol(plot, static_cast<long long>(Val(grid.TextMatrix(row, 0))));
      if (code.size() < 6) continue;
      PlotSymbol(*target, static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<int16_t>(Val(code.substr(0, 2))),
                 static_cast<int16_t>(Val(code.substr(2, 2))),
                 static_cast<int16_t>(Val(code.substr(4, 2))), 0, 0);
    } catch (const std::exception&) {
      // A row without its point is not drawn.
    }
  }
}
void NoPointDrawingYet(int32_t) {}
bool NoSymbolDialogYet(Table2<int16_t>&) { return false; }
void NoGisLinkYet(IGrid&, const std::string&, bool& endOfTable, int32_t) { endOfTable = true; }
// Until the active-plot controls re-target the tool dialogs: the toolbar and
// menus follow the active plot.
void PlotControlsWithoutToolDialogsYet() {
  SetToolbarButtons();
  SetEditMenus();
  SetPlotMenus();
}
void NoRecentFilesYet(const std::string&) {}
void NoToolbarHandlersYet(ToolbarGroup, int16_t, bool) {}
// Until plots can be saved, a save fails as a save to an unavailable drive does.
void NoPlotSavingYet(int16_t) {
  ShowMessage(kVersionTitle,
              "For some unknown reason this data can't be save to the specified file\r\n"
              "Check that that the destination drive is available",
              MsgIcon::Critical, MsgButtons::Ok);
}
void NoWorkspaceSavingYet() {}
// Until workspaces can be chosen, the dialog answers as when cancelled.
void NoWorkspaceDialogYet(const std::string&) { App().settings.LastUsedWSpaceFileTitle.clear(); }
void NoGisCommandsYet(MapInfoCommand, int16_t) {}
void NoPrintPageDialogYet() {}
void NoRotationDialogYet() {}
void NoIntersectionPlotsYet() {}
void NoHelpYet(int16_t) {}
void NoAboutBoxYet() {}
void NoHelpWindowsYet() {}
void NoLegendYet() {}
void NoStatisticsYet() {}
void NoDataWindowsYet(int32_t) {}

}  // namespace

void InstallCoreHooks(Hooks& hooks) {
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.hideModelessDialogs = HideModelessDialogs;
  hooks.minimiseRotationDialog = MinimiseRotationDialogWindow;
  hooks.setToolbarButtons = SetToolbarButtonsOfCurrentPlot;
  hooks.setPlotMenus = SetPlotMenusOfCurrentPlot;
  hooks.setEditMenus = SetEditMenusOfCurrentPlot;
  hooks.setMapInfoMenus = SetMapInfoMenusOfCurrentPlot;
  hooks.setPlotCaption = SetPlotCaptionOfCurrentPlot;
  hooks.addDataLayerTab = AddDataLayerTabOf;
  hooks.pressToolbarButton = PressToolbarButtonFromCode;
  hooks.setPlotTextBox = SetPlotTextBoxOf;
  hooks.resetStatisticsView = ResetStatisticsViewOf;

  hooks.replotActivePlot = FrameAndPointsUntilReplotDriver;
  hooks.plotNewPoints = NoPointDrawingYet;
  hooks.chooseSymbols = NoSymbolDialogYet;
  hooks.loadMITableColumns = NoGisLinkYet;
  hooks.updatePlotControls = PlotControlsWithoutToolDialogsYet;
  hooks.addRecentFile = NoRecentFilesYet;
  hooks.toolbarButtonClicked = NoToolbarHandlersYet;
  hooks.savePlot = NoPlotSavingYet;
  hooks.workspaceFileDialog = NoWorkspaceDialogYet;
  hooks.saveWorkspace = NoWorkspaceSavingYet;
  hooks.mapInfoCommand = NoGisCommandsYet;
  hooks.printPageDialog = NoPrintPageDialogYet;
  hooks.showRotationDialog = NoRotationDialogYet;
  hooks.makeIntersectionPlot = NoIntersectionPlotsYet;
  hooks.showHelp = NoHelpYet;
  hooks.showAbout = NoAboutBoxYet;
  hooks.closeHelpWindows = NoHelpWindowsYet;
  hooks.drawPlotLegend = NoLegendYet;
  hooks.showStatisticsAndMeanOverlay = NoStatisticsYet;
  hooks.closeDataWindowsOf = NoDataWindowsYet;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  if (!App().shell.mainWindow) missing.emplace_back("mainWindow");
  if (!App().shell.savePlotsWindow) missing.emplace_back("savePlotsWindow");
  return missing;
}

}  // namespace tv
