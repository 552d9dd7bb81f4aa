#include "shell/Wiring.h"

#include "analysis/IntersectionPlots.h"
#include "analysis/RotationDialog.h"
#include "analysis/SecondaryOverlays.h"
#include "analysis/SmallCircleDialog.h"
#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircleEntries.h"
#include "data/PlotFile.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "data/PlotSlots.h"
#include "density/Contours.h"
#include "density/DataStatistics.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "editing/AnnotationDisplay.h"
#include "editing/AnnotationEntries.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "shell/ControlState.h"
#include "shell/NewPlotDefaults.h"
#include "shell/ToolDialogs.h"
#include "stereonet/Replot.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

namespace {

// Stand-ins until their windows and tools exist. Each does what can be done
// without them, which for most is nothing visible.

bool NoSymbolDialogYet(Table2<int16_t>&) { return false; }
void NoGisLinkYet(IGrid&, const std::string&, bool& endOfTable, int32_t) { endOfTable = true; }
// Until the active-plot controls re-target every tool dialog: the toolbar, the
// small-circle and rotation dialogs and the menus follow the active plot.
void PlotControlsWithoutToolDialogsYet() {
  SetToolbarButtons();
  RetargetSmallCircleDialog(PlotWindowCaptionOf(App().plots.gCurrentPlot));
  RetargetRotationDialog(PlotWindowCaptionOf(App().plots.gCurrentPlot));
  hook::SetEditMenus();
  SetPlotMenus();
}
void NoRecentFilesYet(const std::string&) {}
void NoToolbarHandlersYet(ToolbarGroup, int16_t, bool) {}
void NoGisCommandsYet(MapInfoCommand, int16_t) {}
void NoPrintPageDialogYet() {}
void NoHelpYet(int16_t) {}
void NoAboutBoxYet() {}
void NoHelpWindowsYet() {}
void NoTextBoxShowingYet(int32_t, PlotTextBox, bool) {}
// The button's handler ends in a replot without recalculation.
void NoResizeButtonYet(int32_t) { ReplotActivePlot(false); }
bool NoWindowPlacementYet(int32_t, PlotPlacement&) { return false; }
void NoWindowPlacingYet(int32_t, const PlotPlacementChange&) {}
// Activating a window makes its plot the current one.
void NoWindowActivationYet(int32_t plot) {
  if (!App().plots.IsSlot(plot)) return;
  App().plots.gCurrentPlot = plot;
  UpdatePlotControls();
}
void NoRoseDrawingYet(bool) {}
void NoRoseClassKeyYet() {}
void NoSelectionHighlightYet(bool) {}
void NoMarqueeSelectionYet() {}
void NoStatsBoxesYet(int32_t, int16_t, const std::string&, bool) {}
void NoAdvStatsMenuYet(int32_t, const std::string&) {}
void NoGirdlePanelYet(int16_t, const std::string&) {}
void NoProgressBarYet(bool, int32_t, int32_t, int32_t) {}
void NoStatisticsPrintingYet() {}
void NoDataWindowsYet(int32_t) {}
void NoAppendedStatisticsYet() {}
void NoSideBySidePlacementYet(int32_t, int32_t) {}
void NoDataTypeSwitchYet(int16_t) {}
void NoSymbolModesYet(int16_t) {}
void NoDataSetSwitchYet() {}
// The secondary overlay on, or its layers off from the secondary one on, as the
// symbol modes will do it; the caller replots.
void SecondaryOverlayUntilSymbolModesExist(bool on) {
  if (on) {
    PlotSecondaryData();
    return;
  }
  PlotRecord* r = App().plots.CurrentRecord();
  if (!r || r->SecondaryOverlay == 0) return;
  for (int k = r->Overlays(0, 0); k >= r->SecondaryOverlay && k >= 1 && k <= kMaxOverlays; --k)
    RemoveLastOverlay(App().plots.gCurrentPlot);
  r->SecondaryOverlay = 0;
}

}  // namespace

void InstallCoreHooks(Hooks& hooks) {
  hooks.calcDataStatistics = [] { CalcDataStatistics(); };
  hooks.showStatisticsAndMeanOverlay = [] { ShowStatisticsAndMeanOverlay(); };
  hooks.buildStatisticsText = [] { BuildStatisticsText(); };
  hooks.buildAdvancedStatisticsText = [] { BuildAdvancedStatisticsText(); };
  hooks.openPlot = [](const std::string& mode) { OpenPlot(mode); };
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
  hooks.plotWindowCaption = PlotWindowCaptionOf;
  hooks.setCountLabel = SetCountLabelOf;
  hooks.drawSmallCircles = DrawSmallCircles;
  hooks.smallCircleVisible = SmallCircleVisible;
  hooks.replotActivePlot = replot::ReplotActivePlot;
  hooks.plotNewPoints = replot::PlotNewPoints;
  hooks.hideAnnotations = HideAnnotations;
  hooks.countAnnotations = [](int32_t plot) { return CountAnnotations(plot); };

  hooks.chooseSymbols = NoSymbolDialogYet;
  hooks.loadMITableColumns = NoGisLinkYet;
  hooks.updatePlotControls = PlotControlsWithoutToolDialogsYet;
  hooks.addRecentFile = NoRecentFilesYet;
  hooks.toolbarButtonClicked = NoToolbarHandlersYet;
  hooks.mapInfoCommand = NoGisCommandsYet;
  hooks.printPageDialog = NoPrintPageDialogYet;
  hooks.showHelp = NoHelpYet;
  hooks.showAbout = NoAboutBoxYet;
  hooks.closeHelpWindows = NoHelpWindowsYet;
  hooks.closeDataWindowsOf = NoDataWindowsYet;
  hooks.calcPointDensities = [] { CalcPointDensities(); };
  hooks.calcGridDensities = [] { CalcGridDensities(); };
  hooks.plotGridDensities = [] { PlotGridDensities(); };
  hooks.calcContours = [] { CalcContours(); };
  hooks.calcGridValueContours = [] { CalcGridValueContours(); };
  hooks.showPlotTextBox = NoTextBoxShowingYet;
  hooks.pressResizeButton = NoResizeButtonYet;
  hooks.plotWindowPlacement = NoWindowPlacementYet;
  hooks.setPlotWindowPlacement = NoWindowPlacingYet;
  hooks.activatePlotWindow = NoWindowActivationYet;
  hooks.listAnnotations = [](int32_t plot, std::vector<AnnotationEntry>& entries) {
    entries = AnnotationEntries(App().plots.gPlotData(plot));
  };
  hooks.addAnnotations = [](int32_t plot, const std::vector<AnnotationEntry>& entries) {
    AddAnnotationEntries(App().plots.gPlotData(plot), entries);
  };
  hooks.listSmallCircles = [](int32_t plot, SmallCircleEntries& sets) {
    return SmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.setSmallCircles = [](int32_t plot, const SmallCircleEntries& sets) {
    SetSmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.plotRoseDiagram = NoRoseDrawingYet;
  hooks.drawRoseClassKey = NoRoseClassKeyYet;
  hooks.highlightSelection = NoSelectionHighlightYet;
  hooks.selectInMarquee = NoMarqueeSelectionYet;
  hooks.setStatsBox = NoStatsBoxesYet;
  hooks.setAdvStatsCaption = NoAdvStatsMenuYet;
  hooks.setGirdleBox = NoGirdlePanelYet;
  hooks.showProgressBar = NoProgressBarYet;
  hooks.printStatisticsText = NoStatisticsPrintingYet;
  hooks.appendedDataStats = NoAppendedStatisticsYet;
  hooks.plotSecondaryData = PlotSecondaryData;
  hooks.overlaySecondaryOnPrimary = OverlaySecondaryOnPrimary;
  hooks.placePlotBeside = NoSideBySidePlacementYet;
  hooks.setPlotDataType = NoDataTypeSwitchYet;
  hooks.setPlotSymbolMode = NoSymbolModesYet;
  hooks.toggleSecondaryData = NoDataSetSwitchYet;
  hooks.setSecondaryOverlay = SecondaryOverlayUntilSymbolModesExist;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  if (!App().shell.mainWindow) missing.emplace_back("mainWindow");
  if (!App().shell.savePlotsWindow) missing.emplace_back("savePlotsWindow");
  return missing;
}

}  // namespace tv
