#include "shell/Wiring.h"

#include "AppState.h"
#include "Hooks.h"
#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircleEntries.h"
#include "data/PlotFile.h"
#include "density/DataStatistics.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "editing/AnnotationDisplay.h"
#include "editing/AnnotationEntries.h"
#include "platform/Services.h"
#include "shell/NewPlotDefaults.h"
#include "shell/ToolDialogs.h"
#include "stereonet/Replot.h"

namespace tv {

namespace {

// Stand-ins until their windows and tools exist; each does what the program
// did before them, which is nothing visible.
void NoInfoLineYet(const std::string&) {}
void NoToolbarYet() {}
void NoPlotMenusYet() {}
void NoCaptionYet() {}
void NoToolbarButtonsYet(ToolbarGroup, int16_t) {}
void NoTextBoxesYet(int32_t, PlotTextBox, const std::string&) {}
bool NoSymbolDialogYet(Table2<int16_t>&) { return false; }
void NoGisLinkYet(IGrid&, const std::string&, bool& endOfTable, int32_t) { endOfTable = true; }
std::string NoPlotWindowCaptionYet(int32_t) { return std::string(); }
void NoPlotControlsYet() {}
void NoTextBoxShowingYet(int32_t, PlotTextBox, bool) {}
// The button's handler ends in a replot without recalculation.
void NoResizeButtonYet(int32_t) { ReplotActivePlot(false); }
bool NoWindowPlacementYet(int32_t, PlotPlacement&) { return false; }
void NoWindowPlacingYet(int32_t, const PlotPlacementChange&) {}
// Activating a window makes its plot the current one.
void NoWindowActivationYet(int32_t plot) {
  if (!App().plots.IsSlot(plot)) return;
  App().plots.gCurrentPlot = plot;
  hook::UpdatePlotControls();
}
void NoOpenPlotYet(const std::string&) {}
void NoCountLabelYet(int32_t, const std::string&) {}
void NoLegendGrowthYet(int32_t, int32_t) {}
void NoEditMenusYet() {}
void NoPointDensitiesYet() {}
void NoGridDensitiesYet() {}
void NoGridDrawingYet() {}
void NoContoursYet() {}
void NoValueContoursYet() {}
void NoRoseDrawingYet(bool) {}
void NoRoseClassKeyYet() {}
void NoSelectionHighlightYet(bool) {}
void NoMarqueeSelectionYet() {}
void NoStatsBoxesYet(int32_t, int16_t, const std::string&, bool) {}
void NoAdvStatsMenuYet(int32_t, const std::string&) {}
void NoGirdlePanelYet(int16_t, const std::string&) {}
void NoProgressBarYet(bool, int32_t, int32_t, int32_t) {}
void NoStatisticsPrintingYet() {}

}  // namespace

void InstallCoreHooks(Hooks& hooks) {
  hooks.calcDataStatistics = [] { CalcDataStatistics(); };
  hooks.showStatisticsAndMeanOverlay = [] { ShowStatisticsAndMeanOverlay(); };
  hooks.buildStatisticsText = [] { BuildStatisticsText(); };
  hooks.buildAdvancedStatisticsText = [] { BuildAdvancedStatisticsText(); };
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.hideModelessDialogs = HideModelessDialogs;
  hooks.drawSmallCircles = DrawSmallCircles;
  hooks.smallCircleVisible = SmallCircleVisible;

  hooks.replotActivePlot = replot::ReplotActivePlot;
  hooks.plotNewPoints = replot::PlotNewPoints;
  hooks.hideAnnotations = HideAnnotations;
  hooks.countAnnotations = [](int32_t plot) { return CountAnnotations(plot); };
  hooks.showInfoLine = NoInfoLineYet;
  hooks.setToolbarButtons = NoToolbarYet;
  hooks.setPlotMenus = NoPlotMenusYet;
  hooks.setPlotCaption = NoCaptionYet;
  hooks.pressToolbarButton = NoToolbarButtonsYet;
  hooks.setPlotTextBox = NoTextBoxesYet;
  hooks.chooseSymbols = NoSymbolDialogYet;
  hooks.loadMITableColumns = NoGisLinkYet;
  hooks.plotWindowCaption = NoPlotWindowCaptionYet;
  hooks.updatePlotControls = NoPlotControlsYet;
  hooks.showPlotTextBox = NoTextBoxShowingYet;
  hooks.pressResizeButton = NoResizeButtonYet;
  hooks.plotWindowPlacement = NoWindowPlacementYet;
  hooks.setPlotWindowPlacement = NoWindowPlacingYet;
  hooks.activatePlotWindow = NoWindowActivationYet;
  hooks.openPlot = NoOpenPlotYet;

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
  hooks.setCountLabel = NoCountLabelYet;
  hooks.growLegendPicture = NoLegendGrowthYet;
  hooks.setEditMenus = NoEditMenusYet;
  hooks.calcPointDensities = NoPointDensitiesYet;
  hooks.calcGridDensities = NoGridDensitiesYet;
  hooks.plotGridDensities = NoGridDrawingYet;
  hooks.calcContours = NoContoursYet;
  hooks.calcGridValueContours = NoValueContoursYet;
  hooks.plotRoseDiagram = NoRoseDrawingYet;
  hooks.drawRoseClassKey = NoRoseClassKeyYet;
  hooks.highlightSelection = NoSelectionHighlightYet;
  hooks.selectInMarquee = NoMarqueeSelectionYet;
  hooks.setStatsBox = NoStatsBoxesYet;
  hooks.setAdvStatsCaption = NoAdvStatsMenuYet;
  hooks.setGirdleBox = NoGirdlePanelYet;
  hooks.showProgressBar = NoProgressBarYet;
  hooks.printStatisticsText = NoStatisticsPrintingYet;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  return missing;
}

}  // namespace tv
