#include "stereonet/DataLayers.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "AppState.h"
#include "data/WorkerPool.h"
#include "density/Progress.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"
#include "platform/Surface.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/NetFrame.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

// How far beyond the primitive a rounded pole may come back and still count as
// horizontal (radians).
constexpr double kPoleTolerance = 0.05;

// The last row of the main set that the grid really has.
int32_t LastMainRow(const PlotRecord& r, const DataGrid& grid) {
  return std::min(r.NumRows, grid.Rows() - 1);
}

}  // namespace

namespace {

// Rows of a large plot are made into great circles side by side in parts of
// this many, a block at a time between which the progress bar moves.
constexpr int32_t kPartRows = 2048;
constexpr int32_t kBlockRows = 1 << 16;

// Where grid row `row`'s pole was plotted and its point's colour index;
// nothing for a row that names no point. Reads only, so that rows apart can be
// read at once.
struct RowPole {
  int32_t x, y;
  int16_t colour;
};
std::optional<RowPole> PoleOfRow(int32_t row, int32_t plot) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot)) return std::nullopt;
  const PlotRecord& r = plots.gPlotData(plot);
  const DataGrid& grid = plots.grdData(plot);
  if (row < 1 || row >= grid.Rows() || !plots.HasPointArrays(plot)) return std::nullopt;
  const std::optional<int32_t> index = RoundToInt32(GridNumber(grid, row, 0));
  if (!index || *index < 0 || *index > plots.Points(plot).capacity()) return std::nullopt;
  const int16_t colour = ReadSymbolCode(r.ClassifMode == ClassifMode::kNotClassified
                                            ? plots.gPointSymbol(plot, *index)
                                            : plots.gPointBaseSymbol(plot, *index))
                             .colour;
  const std::optional<int32_t> x = RoundToInt32(GridNumber(grid, row, 1));
  const std::optional<int32_t> y = RoundToInt32(GridNumber(grid, row, 2));
  if (!x || !y) return std::nullopt;
  return RowPole{*x, *y, colour};
}

// The great circle of the plane whose pole was plotted where `pole` says.
struct RowCircle {
  double cx, cy, R, a0, a1;
  int16_t colour;
};
std::optional<RowCircle> CircleOfPole(PlotType plotType, const RowPole& pole) {
  // The pole comes back from where the point was plotted.
  double plunge = 0, azimuth = 0;
  XYToOrientation(Projection(plotType), pole.x, pole.y, plunge, azimuth);
  if (plunge < 0) {
    if (-plunge > kPoleTolerance) return std::nullopt;
    plunge = 0;
  }
  RowCircle c{};
  c.colour = pole.colour;
  if (!CalcGreatCircle(Projection(plotType), plunge, azimuth, c.cx, c.cy, c.R, c.a0, c.a1))
    return std::nullopt;
  return c;
}

// Whether two outlines cover the same pixels.
bool SameOutline(const Outline& a, const Outline& b) {
  return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
         a.r == b.r && a.a0 == b.a0 && a.a1 == b.a1;
}

}  // namespace

void PlotDataGreatCircle(int32_t row, int32_t plot, int16_t drawStyle, int16_t drawMode,
                         int16_t drawWidth) {
  const std::optional<RowPole> pole = PoleOfRow(row, plot);
  if (!pole) return;
  if (const std::optional<RowCircle> c = CircleOfPole(App().plots.gPlotData(plot).PlotType, *pole))
    DrawGreatCircle(c->cx, c->cy, c->R, c->colour, c->a0, c->a1, drawMode, drawStyle, drawWidth);
}

void PlotDataGreatCircles(int32_t plot, int32_t last) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  const DataGrid& grid = plots.grdData(plot);
  last = std::min(last, grid.Rows() - 1);
  Surface* target = CurrentTarget();
  if (!target || last < 1) return;

  std::unique_ptr<WorkerPool> pool;
  Surface::SideBySide sideBySide;
  if (last >= 2 * kPartRows) {
    pool = std::make_unique<WorkerPool>(0);
    sideBySide = {pool->Threads(), [&pool](int parts, const std::function<void(int)>& work) {
                    pool->Run(parts, work);
                  }};
  }
  std::optional<PassProgress> progress;
  if (last > kBlockRows) progress.emplace(1, last + 1);
  const PlotType plotType = plots.gPlotData(plot).PlotType;
  std::vector<std::optional<RowPole>> poles;
  std::vector<std::optional<Outline>> made;
  std::vector<Outline> outlines;
  bool drawn = false;
  auto sideBySideRows = [&pool](int32_t first, int32_t end,
                                const std::function<void(int32_t, int32_t)>& rows) {
    RunRows(pool.get(), first, end, kPartRows, rows);
  };
  for (int32_t first = 1; first <= last; first += kBlockRows) {
    const int32_t end = std::min(last, first + kBlockRows - 1);
    const auto at = [first](int32_t row) { return static_cast<std::size_t>(row - first); };
    poles.assign(static_cast<std::size_t>(end - first + 1), std::nullopt);
    sideBySideRows(first, end, [&](int32_t from, int32_t to) {
      for (int32_t row = from; row <= to; ++row) {
        if (!RowHoldsDatum(grid, row)) continue;
        const std::optional<RowPole> pole = PoleOfRow(row, plot);
        if (pole && PaletteRgb(pole->colour)) poles[at(row)] = pole;
      }
    });
    // Copying, a circle drawn again over the same pixels leaves only its own
    // colour there: of a run of rows whose poles stand on one place (a sorted
    // grid holds them together) only the last one's circle is made.
    const RowPole* later = nullptr;
    for (int32_t row = end; row >= first; --row) {
      std::optional<RowPole>& pole = poles[at(row)];
      if (!pole) continue;
      if (later && later->x == pole->x && later->y == pole->y)
        pole.reset();
      else
        later = &*pole;
    }
    made.assign(poles.size(), std::nullopt);
    sideBySideRows(first, end, [&](int32_t from, int32_t to) {
      for (int32_t row = from; row <= to; ++row) {
        const std::optional<RowPole>& pole = poles[at(row)];
        if (!pole) continue;
        if (const std::optional<RowCircle> c = CircleOfPole(plotType, *pole))
          made[at(row)] = GreatCircleOutline(c->cx, c->cy, c->R, c->colour, c->a0, c->a1);
      }
    });
    // Equal circles of poles apart (the same diameter) are drawn once too.
    outlines.clear();
    for (const std::optional<Outline>& o : made) {
      if (!o) continue;
      if (!outlines.empty() && SameOutline(outlines.back(), *o))
        outlines.back() = *o;
      else
        outlines.push_back(*o);
    }
    if (!outlines.empty()) {
      if (!drawn) {
        target->SetDrawMode(kCopyPen);
        target->SetDrawStyle(kDrawSolid);
        target->SetDrawWidth(1);
        target->SetFillStyle(kFillTransparent);
      }
      target->Outlines(outlines, sideBySide);
      drawn = true;
    }
    if (progress) progress->ShowValue(end);
  }
  if (drawn) ResetDrawStyle(*target);
  if (progress) progress->Finish();
}

void PlotOverlayLayers() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  PlotRecord& r = app.plots.gPlotData(plot);
  const int overlays = std::min<int>(r.Overlays(0, 0), kMaxOverlays);
  if (overlays <= 0 || r.PlotType > PlotType::kEqualAngle) return;
  const DataGrid& grid = app.plots.grdData(plot);
  Surface* picture = SymbolPicture(plot);

  int32_t start = r.NumRows;
  const int16_t saved = r.SlipArrowOverlay;
  for (int k = 1; k <= overlays; ++k) {
    if (k >= 2) r.SlipArrowOverlay = kFalse16;
    const int32_t rows = r.Overlays(k, 0);
    const bool circles = r.Overlays(k, 1) < 1;
    const int32_t last = std::min(start + std::max(rows, 0), grid.Rows() - 1);
    for (int32_t row = start + 1; row <= last; ++row) {
      if (!RowHoldsDatum(grid, row)) continue;
      if (circles) {
        PlotDataGreatCircle(row, plot, kDrawSolid, kCopyPen, 1);
      } else if (picture) {
        PlotDataPoint(*picture, plot, row, false);
      }
    }
    start += std::max<int32_t>(rows, 0);
  }
  r.SlipArrowOverlay = saved;
}

void PlotBetaIntersections() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  const PlotRecord& r = app.plots.gPlotData(plot);
  Surface* picture = SymbolPicture(plot);
  if (!picture) return;
  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  const int16_t colour = symbols(1, 0), shape = symbols(1, 1), size = symbols(1, 2);

  // Every main row is tested, so that rows deleted since the last sort, or the
  // unsorted rows of a plot with overlays, never stand for planes.
  struct Plane {
    double dip, dipDir;
  };
  const DataGrid& grid = app.plots.grdData(plot);
  std::vector<Plane> planes;
  const int32_t last = LastMainRow(r, grid);
  planes.reserve(static_cast<std::size_t>(std::max(last, 0)));
  for (int32_t row = 1; row <= last; ++row) {
    if (!RowHoldsDatum(grid, row)) continue;
    const float plunge = static_cast<float>(GridNumber(grid, row, 3));
    const float azimuth = static_cast<float>(GridNumber(grid, row, 4));
    Plane p{};
    PoleToPlane(plunge, azimuth, p.dip, p.dipDir);
    planes.push_back(p);
  }
  for (std::size_t i = 0; i < planes.size(); ++i) {
    for (std::size_t j = i + 1; j < planes.size(); ++j) {
      double plunge = 0, trend = 0;
      IntersectPlanes(planes[i].dip, planes[i].dipDir, planes[j].dip, planes[j].dipDir, plunge,
                      trend);
      int16_t x = 0, y = 0;
      if (!ProjectPoint(Projection(r.PlotType), plunge, trend, x, y)) continue;
      PlotSymbol(*picture, x, y, colour, shape, size, 0, 0);
    }
  }
}

}  // namespace tv
