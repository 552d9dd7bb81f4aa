#include "replot/Replot.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/SmallCircleDrawing.h"
#include "data/PointStore.h"
#include "data/WorkerPool.h"
#include "density/Contours.h"
#include "density/GridDensities.h"
#include "density/Progress.h"
#include "density/StatisticsBoxes.h"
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
// Plots of this many rows or more show the progress of drawing their points,
// a block at a time; the marks of a block are read side by side in parts.
constexpr int32_t kProgressFromRows = 1 << 17;
constexpr int32_t kBlockRows = 1 << 16;
constexpr int32_t kPartRows = 2048;
constexpr std::size_t kMostSymbolParts = 16;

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

// The density grid is stale when the slider asks for other divisions, the
// number of data changed, or the data did.
bool GridIsStale(const PlotRecord& r) {
  return Val(App().density.panGridDensity) != r.GridDivisions || r.GridDataCount != r.NumData ||
         r.NeedsRecalc != kFalse16;
}

// Whether PlotSymbol draws a shape with opaque pixels only, whatever lies
// below, and leaves the surface's state as it found it but for the position.
bool DrawnAlone(int16_t shape) {
  return (shape >= 0 && shape <= 9) || (shape >= 13 && shape <= 17) ||
         (shape >= 50 && shape <= 52) || shape == kCountingCircleSymbol;
}

// Draws main rows first..last as points. Copying, a symbol drawn again where
// it stands changes no pixel: of a run of rows with equal marks (a sorted grid
// holds them together) one is drawn. Copying, the marks of a block are drawn
// in parts side by side, each on a layer of its own laid on in order.
void DrawPointRows(int32_t plot, int32_t first, int32_t last, bool densityColouring) {
  Surface* picture = SymbolPicture(plot);
  if (!picture) return;
  const DataGrid& grid = App().plots.grdData(plot);
  last = std::min(last, grid.Rows() - 1);
  const Surface* target = SurfaceFor(picture);
  const bool once = target && target->DrawMode() == kCopyPen;
  first = std::max(first, 1);
  if (last < first) return;
  std::optional<PassProgress> progress;
  if (last - first >= kProgressFromRows) progress.emplace(first, last + 1);
  // The marks of a block of rows are read side by side, then drawn in order.
  std::unique_ptr<WorkerPool> pool;
  if (last - first >= 2 * kPartRows) pool = std::make_unique<WorkerPool>(0);
  Surface::SideBySide sideBySide;
  if (pool)
    sideBySide = [&pool](int parts, const std::function<void(int)>& work) {
      pool->Run(parts, work);
    };
  const PointArrays* points =
      App().plots.HasPointArrays(plot) ? &App().plots.Points(plot) : nullptr;
  std::vector<std::optional<PointMark>> marks;
  struct Drawn {
    int32_t row;
    PointMark mark;
  };
  std::vector<Drawn> drawn;
  std::optional<PointMark> pending;
  int32_t pendingRow = 0;
  for (int32_t start = first; start <= last; start += kBlockRows) {
    const int32_t end = std::min(last, start + kBlockRows - 1);
    marks.assign(static_cast<std::size_t>(end - start + 1), std::nullopt);
    auto read = [&](int32_t from, int32_t to) {
      constexpr int32_t kAhead = 16;
      for (int32_t row = from; row <= to; ++row) {
        if (points && row + kAhead <= to)
          if (const std::optional<int32_t> ahead = RoundToInt32(GridNumber(grid, row + kAhead, 0)))
            points->PrefetchMark(*ahead);
        if (RowHoldsDatum(grid, row))
          marks[static_cast<std::size_t>(row - start)] = DataPointMark(plot, row, densityColouring);
      }
    };
    RunRows(pool.get(), start, end, kPartRows, read);
    drawn.clear();
    bool alone = true;
    for (int32_t row = start; row <= end; ++row) {
      const std::optional<PointMark>& mark = marks[static_cast<std::size_t>(row - start)];
      if (!mark) continue;
      if (pending && !(once && pending->SameSymbolAt(*mark))) {
        drawn.push_back(Drawn{pendingRow, *pending});
        alone = alone && DrawnAlone(pending->symbol.shape);
      }
      pending = mark;
      pendingRow = row;
    }
    // Parts of this many marks at least, on the picture itself (not the printer).
    const auto parts =
        static_cast<int>(std::min<std::size_t>(kMostSymbolParts, drawn.size() / kPartRows));
    auto draw = [&](int part, Surface& on) {
      const std::size_t from =
          drawn.size() * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
      const std::size_t to =
          drawn.size() * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts);
      for (std::size_t k = from; k < to; ++k)
        DrawDataPointMark(on, plot, drawn[k].row, drawn[k].mark);
    };
    if (pool && alone && once && target == picture && parts >= 2) {
      picture->DrawParts(parts, draw, sideBySide);
    } else {
      SurfaceHold hold(*picture);
      for (const Drawn& d : drawn) DrawDataPointMark(*picture, plot, d.row, d.mark);
    }
    if (progress) progress->ShowValue(end);
  }
  if (pending) DrawDataPointMark(*picture, plot, pendingRow, *pending);
  if (progress) progress->Finish();
}

// Keeps the busy pointer up for the lifetime of the object, whatever leaves.
struct BusyWhile {
  BusyWhile() { SetBusyPointer(true); }
  ~BusyWhile() { SetBusyPointer(false); }
  BusyWhile(const BusyWhile&) = delete;
  BusyWhile& operator=(const BusyWhile&) = delete;
};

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
  {
    const PlotRecord& r = app.plots.gPlotData(plot);
    if (r.Overlays(0, 0) == 0 &&
        (app.analysis.gRecalcPlot == plot || r.NeedsRecalc != kFalse16 || recalc)) {
      RebuildGridIndex(App().edit.gSelection);
    }
  }
  // The layers below may reach the record again; it is read afresh after each.
  PlotRecord& r = app.plots.gPlotData(plot);
  if (r.SlipArrowMode > 0) r.SlipArrowOverlay = kTrue16;

  // A plot classified by value ranges may show its gridded values instead.
  if (r.ClassifMode == ClassifMode::kByValueRanges && r.ClassifPlotType > 0) {
    if (GridIsStale(r)) CalcGridDensities();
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
        if (GridIsStale(r)) CalcGridDensities();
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
    if (r.Overlays(0, 0) == 0) DrawPointRows(plot, firstRow, r.NumRows, false);
    const PlotRecord& after = app.plots.gPlotData(plot);
    hook::SetCountLabel(plot, IntText(after.NumData));
    DrawPlotLegend();
  }
  hook::ShowInfoLine(app.stereonet.gInfoText);
}

}  // namespace tv
