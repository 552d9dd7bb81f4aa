#include "shell/Wiring.h"

#include "analysis/Classification.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/SmallCircleDrawing.h"
#include "AppState.h"
#include "Hooks.h"
#include "editing/AnnotationDisplay.h"
#include "platform/Services.h"
#include "density/DataStatistics.h"
#include "density/StatisticsBoxes.h"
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
void NoPreferencesDialogYet(int16_t) {}
// Until the main toolbar has the toggle, setting it is its handler's work alone.
void ClassifToggleWithoutToolbarYet(bool pressed) { cmdClassifToggle(pressed); }

}  // namespace

void InstallCoreHooks(Hooks& hooks) {
  hooks.calcDataStatistics = [] { CalcDataStatistics(); };
  hooks.showStatisticsAndMeanOverlay = [] { ShowStatisticsAndMeanOverlay(); };
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.hideModelessDialogs = HideModelessDialogs;
  hooks.drawSmallCircles = DrawSmallCircles;
  hooks.smallCircleVisible = SmallCircleVisible;
  hooks.appendedDataStats = AppendedDataStats;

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
  hooks.plotRoseDiagram = NoRoseDrawingYet;
  hooks.drawRoseClassKey = NoRoseClassKeyYet;
  hooks.highlightSelection = NoSelectionHighlightYet;
  hooks.selectInMarquee = NoMarqueeSelectionYet;
  hooks.setStatsBox = NoStatsBoxesYet;
  hooks.setAdvStatsCaption = NoAdvStatsMenuYet;
  hooks.setGirdleBox = NoGirdlePanelYet;
  hooks.showProgressBar = NoProgressBarYet;
  hooks.printStatisticsText = NoStatisticsPrintingYet;
  hooks.showPreferences = NoPreferencesDialogYet;
  hooks.setClassifToggle = ClassifToggleWithoutToolbarYet;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  return missing;
}

}  // namespace tv
