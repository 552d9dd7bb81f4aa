#include "shell/Wiring.h"

#include "analysis/SmallCircleDrawing.h"
#include "AppState.h"
#include "Hooks.h"
#include "editing/AnnotationDisplay.h"
#include "platform/Services.h"
#include "rose/RoseClassKey.h"
#include "rose/RosePlot.h"
#include "density/DataStatistics.h"
#include "density/StatisticsBoxes.h"
#include "shell/NewPlotDefaults.h"
#include "shell/ToolDialogs.h"
#include "stereonet/DrawTarget.h"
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
void NoCountLabelYet(int32_t, const std::string&) {}
void NoLegendGrowthYet(int32_t, int32_t) {}
void NoEditMenusYet() {}
void NoPointDensitiesYet() {}
void NoGridDensitiesYet() {}
void NoGridDrawingYet() {}
void NoContoursYet() {}
void NoValueContoursYet() {}
void NoSelectionHighlightYet(bool) {}
void NoMarqueeSelectionYet() {}
void NoStatsBoxesYet(int32_t, int16_t, const std::string&, bool) {}
void NoAdvStatsMenuYet(int32_t, const std::string&) {}
void NoGirdlePanelYet(int16_t, const std::string&) {}
void NoProgressBarYet(bool, int32_t, int32_t, int32_t) {}
void NoStatisticsPrintingYet() {}
void NoPrintedHeaderYet() {}
void NoRoseDialogYet() {}
void NoRoseDialogToRestrictYet(bool, bool) {}

// The rose's class key on the current plot window's legend picture (the
// printer page while printing), measured against that picture.
void DrawRoseClassKeyOnLegend() {
  if (Surface* legend = LegendPicture(App().plots.gCurrentPlot)) DrawRoseClassKey(*legend);
}

}  // namespace

void InstallCoreHooks(Hooks& hooks) {
  hooks.calcDataStatistics = [] { CalcDataStatistics(); };
  hooks.showStatisticsAndMeanOverlay = [] { ShowStatisticsAndMeanOverlay(); };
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
  hooks.setCountLabel = NoCountLabelYet;
  hooks.growLegendPicture = NoLegendGrowthYet;
  hooks.setEditMenus = NoEditMenusYet;
  hooks.calcPointDensities = NoPointDensitiesYet;
  hooks.calcGridDensities = NoGridDensitiesYet;
  hooks.plotGridDensities = NoGridDrawingYet;
  hooks.calcContours = NoContoursYet;
  hooks.calcGridValueContours = NoValueContoursYet;
  hooks.plotRoseDiagram = PlotRoseDiagram;
  hooks.drawRoseClassKey = DrawRoseClassKeyOnLegend;
  hooks.highlightSelection = NoSelectionHighlightYet;
  hooks.selectInMarquee = NoMarqueeSelectionYet;
  hooks.setStatsBox = NoStatsBoxesYet;
  hooks.setAdvStatsCaption = NoAdvStatsMenuYet;
  hooks.setGirdleBox = NoGirdlePanelYet;
  hooks.showProgressBar = NoProgressBarYet;
  hooks.printStatisticsText = NoStatisticsPrintingYet;
  hooks.printPlotHeaderText = NoPrintedHeaderYet;
  hooks.showRoseDialog = NoRoseDialogYet;
  hooks.restrictRoseDialog = NoRoseDialogToRestrictYet;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  return missing;
}

}  // namespace tv
