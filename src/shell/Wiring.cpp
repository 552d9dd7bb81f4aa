#include "shell/Wiring.h"

#include "analysis/DerivedPlots.h"
#include "analysis/SecondaryOverlays.h"
#include "analysis/SmallCircleDrawing.h"
#include "data/PlotSlots.h"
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
// Until OpenPlot is there, a blank plot is all that derived plots ask of it.
void BlankPlotsOnlyYet(const std::string& mode) {
  if (mode == "Blank") NewPlotWindow();
}
// Without windows, bringing a plot forward only makes it the current plot.
void CurrentPlotWithoutWindowsYet(int32_t plot) {
  if (plot >= 1 && App().plots.IsSlot(plot)) App().plots.gCurrentPlot = plot;
}
void NoWindowPlacementYet(int32_t, int32_t) {}
// Without windows, closing one frees its slot and the links to it.
void CloseSlotWithoutWindowsYet(int32_t plot) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  plots.gPlotData(plot).SlotClosed = kTrue16;
  ReleaseDerivedPlots(plot);
}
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
  hooks.plotRoseDiagram = NoRoseDrawingYet;
  hooks.drawRoseClassKey = NoRoseClassKeyYet;
  hooks.highlightSelection = NoSelectionHighlightYet;
  hooks.selectInMarquee = NoMarqueeSelectionYet;
  hooks.setStatsBox = NoStatsBoxesYet;
  hooks.setAdvStatsCaption = NoAdvStatsMenuYet;
  hooks.setGirdleBox = NoGirdlePanelYet;
  hooks.showProgressBar = NoProgressBarYet;
  hooks.printStatisticsText = NoStatisticsPrintingYet;
  hooks.plotSecondaryData = PlotSecondaryData;
  hooks.overlaySecondaryOnPrimary = OverlaySecondaryOnPrimary;
  hooks.openPlot = BlankPlotsOnlyYet;
  hooks.bringPlotToFront = CurrentPlotWithoutWindowsYet;
  hooks.placePlotBeside = NoWindowPlacementYet;
  hooks.unloadPlotWindow = CloseSlotWithoutWindowsYet;
  hooks.setPlotDataType = NoDataTypeSwitchYet;
  hooks.setPlotSymbolMode = NoSymbolModesYet;
  hooks.toggleSecondaryData = NoDataSetSwitchYet;
  hooks.setSecondaryOverlay = SecondaryOverlayUntilSymbolModesExist;
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  return missing;
}

}  // namespace tv
