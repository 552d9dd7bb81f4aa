#include "stereonet/DataPoints.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/PointArrays.h"
#include "data/WorkerPool.h"
#include "density/Progress.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

constexpr int16_t kSlipArrowSymbol = 50;

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

int16_t CodeField(std::string_view code, std::size_t at) {
  if (code.size() <= at) return 0;
  const std::string_view field = code.substr(at, 2);
  if (field.size() == 2 && IsDigitChar(field[0]) && IsDigitChar(field[1]))
    return static_cast<int16_t>((field[0] - '0') * 10 + (field[1] - '0'));
  return RoundToInt16(Val(field)).value_or(0);
}

// The point number a row stands for, when the plot's arrays hold it.
std::optional<int32_t> PointOfRow(const PlotStore& plots, int32_t plot, const DataGrid& grid,
                                  int32_t row) {
  if (row < 1 || row >= grid.Rows()) return std::nullopt;
  const std::optional<int32_t> index = RoundToInt32(GridNumber(grid, row, 0));
  if (!index || *index < 0 || !plots.HasPointArrays(plot)) return std::nullopt;
  if (*index > plots.Points(plot).capacity()) return std::nullopt;
  return index;
}

// ReadSymbolCode of a code text; the last one read on this thread is kept, as
// most points of a plot share their code.
SymbolCode CachedSymbolCode(std::string_view code) {
  thread_local std::string last;
  thread_local SymbolCode read;
  thread_local bool known = false;
  if (!known || code != last) {
    last.assign(code);
    read = ReadSymbolCode(code);
    known = true;
  }
  return read;
}

// Plots of this many rows or more show the progress of drawing their points,
// a block at a time; the marks of a block are read side by side in parts.
constexpr int32_t kProgressFromRows = 1 << 17;
constexpr int32_t kBlockRows = 1 << 15;
constexpr int32_t kPartRows = 2048;
constexpr std::size_t kMostSymbolParts = 16;

// Whether PlotSymbol draws a shape with opaque pixels only, whatever lies
// below, and leaves the surface's state as it found it but for the position.
bool DrawnAlone(int16_t shape) {
  return (shape >= 0 && shape <= 9) || (shape >= 13 && shape <= 17) ||
         (shape >= 50 && shape <= 52) || shape == kCountingCircleSymbol;
}

}  // namespace

double GridNumber(const DataGrid& grid, int32_t row, int32_t col) {
  if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return 0;
  const double number = grid.NumberOr(row, col, [](const std::string& text) { return Val(text); });
  return std::isfinite(number) ? number : 0;
}

bool RowHoldsDatum(const DataGrid& grid, int32_t row) {
  if (row < 1 || row >= grid.Rows()) return false;
  return static_cast<float>(GridNumber(grid, row, 3)) != kMissing;
}

SymbolCode ReadSymbolCode(std::string_view code) {
  return {CodeField(code, 0), CodeField(code, 2), CodeField(code, 4)};
}

std::optional<PointMark> DataPointMark(int32_t plot, int32_t row, bool densityColouring) {
  AppState& app = App();
  PlotStore& plots = app.plots;
  if (plot < 1 || !plots.IsSlot(plot)) return std::nullopt;
  const PlotRecord& r = plots.gPlotData(plot);
  const DataGrid& grid = plots.grdData(plot);
  const std::optional<int32_t> index = PointOfRow(plots, plot, grid, row);
  if (!index) return std::nullopt;

  PointMark mark;
  if (densityColouring) {
    const int32_t densityClass = plots.gPointDensityClass(plot, *index);
    const Table2<int16_t>& table = app.settings.SymbolArray;
    if (!table.contains(densityClass, 2)) return std::nullopt;
    mark.symbol = {table(densityClass, 0), table(densityClass, 1), table(densityClass, 2)};
  } else {
    mark.symbol = CachedSymbolCode(r.ClassifMode == ClassifMode::kNotClassified
                                       ? plots.gPointSymbol(plot, *index)
                                       : plots.gPointBaseSymbol(plot, *index));
  }
  if (mark.symbol.size <= 0) return std::nullopt;

  const std::optional<int16_t> x = RoundToInt16(GridNumber(grid, row, 1));
  const std::optional<int16_t> y = RoundToInt16(GridNumber(grid, row, 2));
  if (!x || !y) return std::nullopt;
  mark.x = *x;
  mark.y = *y;
  mark.arrow = !densityColouring && r.SlipArrowOverlay != kFalse16;
  return mark;
}

void DrawDataPointMark(Surface& picture, int32_t plot, int32_t row, const PointMark& mark) {
  const SymbolCode& symbol = mark.symbol;
  PlotSymbol(picture, mark.x, mark.y, symbol.colour, symbol.shape, symbol.size, 0, 0);
  if (!mark.arrow) return;
  if (const std::optional<float> angle = GetSlipArrowAngle(plot, row))
    PlotSymbol(picture, mark.x, mark.y, symbol.colour, kSlipArrowSymbol, symbol.size, *angle, 0);
}

void PlotDataPoint(Surface& picture, int32_t plot, int32_t row, bool densityColouring) {
  if (const std::optional<PointMark> mark = DataPointMark(plot, row, densityColouring))
    DrawDataPointMark(picture, plot, row, *mark);
}

std::optional<float> GetSlipArrowAngle(int32_t plot, int32_t row) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot)) return std::nullopt;
  const DataGrid& grid = plots.grdData(plot);
  const std::optional<int32_t> index = PointOfRow(plots, plot, grid, row);
  if (!index || *index > plots.Points(plot).secCapacity()) return std::nullopt;
  // A point without a slip line gets no arrow rather than one made up from the
  // missing-value marker.
  if (plots.gSecDip(plot, *index) == kMissing) return std::nullopt;

  const std::optional<int16_t> x = RoundToInt16(GridNumber(grid, row, 1));
  const std::optional<int16_t> y = RoundToInt16(GridNumber(grid, row, 2));
  if (!x || !y) return std::nullopt;

  // Every angle is held in single precision on its way, as it always was.
  const float dip = static_cast<float>(DegToRad(plots.gDataDip(plot, *index)));
  const float dipDir = static_cast<float>(DegToRad(plots.gDataAz(plot, *index)));
  const float slipPlunge = static_cast<float>(DegToRad(plots.gSecDip(plot, *index)));
  const float slipTrend = static_cast<float>(DegToRad(plots.gSecAz(plot, *index)));

  double polePlunge = 0, poleTrend = 0;
  PlaneToPole(std::fabs(dip), dipDir, polePlunge, poleTrend);
  // The movement plane holds the slip line and the fault's pole.
  double moveDip = 0, moveDipDir = 0;
  if (!PlaneThroughLines(slipPlunge, slipTrend, static_cast<float>(polePlunge),
                         static_cast<float>(poleTrend), moveDip, moveDipDir)) {
    return std::nullopt;
  }
  // Its dip and dip direction stand in for a pole: the circle's centre lies on
  // the line through the point along which the slip runs.
  double cx = 0, cy = 0, R = 0, a0 = 0, a1 = 0;
  if (!CalcGreatCircle(Projection(App().plots.gPlotData(plot).PlotType),
                       static_cast<float>(moveDip), static_cast<float>(moveDipDir), cx, cy, R, a0,
                       a1) ||
      !std::isfinite(cx) || !std::isfinite(cy)) {
    return std::nullopt;
  }
  float angle = static_cast<float>(AzimuthOfSegment(*x, *y, cx, cy));
  if (slipPlunge >= 0) angle = static_cast<float>(NormaliseRadians(angle + kPi));
  return angle;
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
    sideBySide = {pool->Threads(), [&pool](int parts, const std::function<void(int)>& work) {
                    pool->Run(parts, work);
                  }};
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

}  // namespace tv
