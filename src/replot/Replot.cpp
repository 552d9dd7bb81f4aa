#include "replot/Replot.h"

#include <optional>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/Classification.h"
#include "analysis/SmallCircleDrawing.h"
#include "data/PointStore.h"
#include "density/Contours.h"
#include "density/GridDensities.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "editing/AnnotationDisplay.h"
#include "editing/Selection.h"
#include "geometry/Numbers.h"
#include "platform/BusyPointer.h"
#include "platform/Surface.h"
#include "rose/RoseCode.h"
#include "rose/RosePlot.h"
#include "stereonet/DataLayers.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/GridIndex.h"
#include "stereonet/Legend.h"
#include "stereonet/NetFrame.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

constexpr int kShownGirdles = 10;  // rows 0..9 as great circles; row 10 is the beta axis
constexpr int16_t kSmallCircleSets = 4;
// A shown cell reads as true when it holds a true value, a non-zero number or
// the text of either; an empty cell reads as false.
bool CellIsTrue(const Tagged& cell) {
  if (cell.kind() == Tagged::Kind::Truth) return cell.truth();
  if (cell.isText()) {
    if (const std::optional<bool> t = ParseTruth(cell.str())) return *t;
  }
  const std::optional<double> v = cell.number();
  return v && *v != 0;
}

bool IsRose(const PlotRecord& r) { return r.PlotType >= PlotType::kRose; }

// Keeps the busy pointer up for the lifetime of the object, whatever leaves.
struct BusyWhile {
  BusyWhile() { SetBusyPointer(true); }
  ~BusyWhile() { SetBusyPointer(false); }
  BusyWhile(const BusyWhile&) = delete;
  BusyWhile& operator=(const BusyWhile&) = delete;
};

// A classified plot draws each point in the class its values give, a point
// added or edited since the classification too: the class codes are not kept
// in the plot's file, and a plot read again must draw as it did.
void KeepClassesCurrent() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (r && r->ClassifMode != ClassifMode::kNotClassified) AssignDataClasses(r->ClassifMode);
}

}  // namespace

std::string CountLabelText(const PlotRecord& r) {
  if (r.NumData <= 0) return "0";  // a rose's totals are those of data now gone
  if (IsRose(r)) {
    std::string text = GeneralNumber(r.RoseTypeStats(0, 0));
    // A classified rose: a code of 10 or more.
    if (r.RoseCode >= RoseCodeOf(RoseType::kFrequency, RoseClassifMode::kByRanges))
      text += " (" + IntText(r.NumData) + ")";
    return text;
  }
  if (r.ClassifMode > ClassifMode::kNotClassified)
    return IntText(r.NumClassified) + " (/" + IntText(r.NumData) + ")";
  return IntText(r.NumData);
}

void PlotStereoData(bool recalc) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  // Whether this pass recounts, or is asked to: the texts then follow below.
  bool counted = false;
  {
    PlotRecord& r = app.plots.gPlotData(plot);
    counted = app.analysis.gRecalcPlot == plot || r.NeedsRecalc != kFalse16 || recalc;
    const bool rebuild = r.Overlays(0, 0) == 0 && counted;
    // Data recalculated, or changed, are no longer those the density grid
    // counted, whatever is drawn now: a grid shown later is counted again.
    if (rebuild || r.NeedsRecalc != kFalse16) r.GridPlotType = PlotType{};
    if (rebuild) RebuildGridIndex(App().edit.gSelection);
  }
  KeepClassesCurrent();
  // The layers below may reach the record again; it is read afresh after each.
  PlotRecord& r = app.plots.gPlotData(plot);
  if (r.SlipArrowMode > 0) r.SlipArrowOverlay = kTrue16;

  // A plot classified by value ranges may show its gridded values instead.
  if (r.ClassifMode == ClassifMode::kByValueRanges && r.ClassifPlotType > 0) {
    if (DensityGridIsStale(r)) {
      CalcGridDensities();
      counted = true;
    }
    if (r.ClassifPlotType == 1 || r.ClassifPlotType == 3) PlotGridDensities();
    if (r.ClassifPlotType > 1) CalcGridValueContours();
  }

  const bool symbolPath = r.ClassifMode != ClassifMode::kByValueRanges || r.ClassifPlotType == 0 ||
                          r.ClassifPlotType == 4;
  if (symbolPath) {
    const int32_t rows = r.NumRows;
    switch (r.SymbolMode) {
      case SymbolMode::kGreatCircles:
        PlotDataGreatCircles(plot, rows);
        break;
      case SymbolMode::kPoints:
      case SymbolMode::kPolarPoints:
        DrawPointRows(plot, 1, rows, false);
        break;
      case SymbolMode::kPointDensities:
        DrawPointRows(plot, 1, rows, true);
        break;
      case SymbolMode::kBetaIntersections:
        PlotBetaIntersections();
        break;
      case SymbolMode::kGriddedDensities:
      case SymbolMode::kContours:
      case SymbolMode::kContoursWithGrid: {
        const SymbolMode mode = r.SymbolMode;
        if (DensityGridIsStale(r)) {
          CalcGridDensities();
          counted = true;
        }
        if (mode != SymbolMode::kContours) PlotGridDensities();
        if (mode > SymbolMode::kGriddedDensities) CalcContours();
        break;
      }
      default:
        break;
    }
  }

  // The derived data are current now; a girdle drawn below must not replot.
  app.plots.gPlotData(plot).NeedsRecalc = kFalse16;
  // The texts were built with the statistics, before the grid above was
  // counted, and not at all for a plot with overlays, which is never recounted:
  // they show that grid, and what the plot was given since (a classification).
  if (counted) RewriteStatisticsTexts();

  if (symbolPath) {
    // Counting makes the plot's empty list on first use, as the display expects.
    if (CountAnnotations(plot) >= 1 && app.plots.gPlotData(plot).AnnotationsShown != kFalse16) {
      HideAnnotations(false);
    }
    if (app.plots.gPlotData(plot).Overlays(0, 0) > 0) PlotOverlayLayers();
    if (app.edit.gHighlightShown != 0) HighlightSelection(true);
  }

  DrawPlotLegend();
  ShowStatisticsAndMeanOverlay();

  for (int16_t row = 0; row < kShownGirdles; ++row) {
    if (CellIsTrue(app.plots.gPlotData(plot).Girdles(0, row))) DrawGirdle(row);
  }
  for (int16_t set = 1; set <= kSmallCircleSets; ++set) {
    if (SmallCircleVisible(set)) DrawSmallCircles(set, false);
  }
  if (CellIsTrue(app.plots.gPlotData(plot).Girdles(0, kBetaAxisRow))) DrawBetaAxis(true);

  hook::ShowInfoLine(app.stereonet.gInfoText);
}

void ReplotActivePlot(bool recalc) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  BusyWhile busy;
  // What asks for the plot's data to be recalculated may have changed which
  // points it counts: the figures of their appended values follow them first.
  if (recalc || app.plots.gPlotData(plot).NeedsRecalc != kFalse16) TakeAppendedFigures(plot);
  DrawPlotFrame();
  if (IsRose(app.plots.gPlotData(plot))) {
    PlotRoseDiagram(!app.stereonet.gReplotIntoWindow);
  } else {
    PlotStereoData(recalc);
  }
  hook::SetCountLabel(plot, CountLabelText(app.plots.gPlotData(plot)));
}

void PlotNewPoints(int32_t firstRow) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  const PlotRecord& r = app.plots.gPlotData(plot);
  // Every appended row is drawn, however few: a merge of one point shows it.
  if (IsRose(r)) {
    ReplotActivePlot(false);
  } else {
    KeepClassesCurrent();
    if (r.Overlays(0, 0) == 0) DrawPointRows(plot, firstRow, r.NumRows, false);
    const PlotRecord& after = app.plots.gPlotData(plot);
    hook::SetCountLabel(plot, IntText(after.NumData));
    DrawPlotLegend();
  }
  hook::ShowInfoLine(app.stereonet.gInfoText);
}

}  // namespace tv
