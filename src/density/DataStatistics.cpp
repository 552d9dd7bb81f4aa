#include "density/DataStatistics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "data/PlotRecord.h"
#include "data/ShownPoints.h"
#include "data/WorkerPool.h"
#include "density/OrientationStats.h"
#include "density/Progress.h"
#include "density/StatisticsText.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

constexpr int kCalculatedGirdle = 0;
constexpr int kMeanPlane = 9;
constexpr int kBetaAxis = 10;

// A cell's number; a cell that holds a text, read as the user's number.
double CellValue(const DataGrid& grid, int32_t row, int32_t col, bool comma) {
  return grid.NumberOr(row, col,
                       [comma](const std::string& text) { return ParseLocaleNumber(text, comma); });
}

// Rows are read side by side in parts of this many, a block at a time.
constexpr int32_t kPartRows = 1 << 14;
constexpr int32_t kBlockRows = 1 << 18;

// Calls f(plunge, azimuth, north, east, down), the datum with its axis
// (AxisCosines), for each grid row 1..NumRows whose main point holds the set
// the plot shows (ShownMainPoints) and is placed by finite numbers, in the order of
// the rows; every row i also goes to progress(i). Returns how many rows
// were valid. The same rows serve every statistic, so a plot whose rows
// outnumber its data (the P and T axes of one datum) is normalised by the axes
// actually summed. The cells are read and the axes found on every core; the
// sums, which depend on their order, are taken one row after another.
template <typename F, typename P>
int64_t ForEachValidDatum(int32_t plot, F&& f, P&& progress) {
  PlotStore& plots = App().plots;
  const PlotRecord& r = plots.gPlotData(plot);
  const DataGrid& grid = plots.grdData(plot);
  if (!plots.HasPointArrays(plot) || grid.Cols() < DataGrid::kColumns) return 0;
  const PointArrays& points = plots.Points(plot);
  const bool comma = DecimalIsComma();
  const int32_t rows = std::min(r.NumRows, grid.Rows() - 1);
  const int32_t capacity = points.capacity();
  struct Datum {
    double plunge, azimuth;  // NaN: the row does not count
    float north, east, down;
  };
  const double none = std::numeric_limits<double>::quiet_NaN();
  std::vector<Datum> block(static_cast<std::size_t>(std::clamp(rows, 0, kBlockRows)));
  std::unique_ptr<WorkerPool> pool;
  if (rows > kPartRows) pool = std::make_unique<WorkerPool>(0);
  const ShownMainPoints shown(r, points, 1, INT32_MAX, pool.get());
  auto read = [&](int32_t first, int32_t from, int32_t to) {
    AxisCosines cosines;
    for (int32_t i = from; i <= to; ++i) {
      Datum& d = block[static_cast<std::size_t>(i - first)];
      d = {none, none, 0, 0, 0};
      const std::optional<int32_t> point = RoundToInt32(CellValue(grid, i, 0, comma));
      if (!point || *point < 0 || *point > capacity) continue;
      if (!shown.Holds(*point)) continue;
      const double plunge = CellValue(grid, i, 3, comma);
      const double azimuth = CellValue(grid, i, 4, comma);
      if (plunge == kMissing || !std::isfinite(plunge) || !std::isfinite(azimuth)) continue;
      d = {plunge, azimuth, 0, 0, 0};
      cosines.Axis(plunge, azimuth, d.north, d.east, d.down);
    }
  };
  int64_t count = 0;
  for (int32_t first = 1; first <= rows; first += kBlockRows) {
    const int32_t last = std::min(rows, first + kBlockRows - 1);
    if (pool) {
      pool->Run((last - first) / kPartRows + 1, [&](int part) {
        const int32_t from = first + part * kPartRows;
        read(first, from, std::min(last, from + kPartRows - 1));
      });
    } else {
      read(first, first, last);
    }
    for (int32_t i = first; i <= last; ++i) {
      progress(i);
      const Datum& d = block[static_cast<std::size_t>(i - first)];
      if (std::isnan(d.plunge)) continue;
      f(d.plunge, d.azimuth, d.north, d.east, d.down);
      ++count;
    }
  }
  return count;
}

void SetGirdleRow(PlotRecord& r, int row, float plunge, float azimuth, const TextConventions& tc) {
  r.Girdles(2, row) = Tagged(plunge);
  r.Girdles(3, row) = Tagged(azimuth);
  r.Girdles(1, row) = Tagged(GirdleRowText(r, row, tc));
  hook::SetGirdleBox(static_cast<int16_t>(row), r.Girdles(1, row).str());
}

}  // namespace

void CalcDataStatistics() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->NumData <= 0) return;

  hook::ShowInfoLine(std::string(20, ' ') + "Please wait - calculating data statistics ");
  PassProgress bar(1, r->NumRows + 1);
  auto progress = [&bar](int32_t i) {
    if (bar.Due(i)) bar.ShowValue(i);
  };
  OrientationSums sums(r->DataType == DataType::kPolarLines);
  ForEachValidDatum(
      plot,
      [&sums](double plunge, double azimuth, float n, float e, float d) {
        sums.AddAxis(plunge, azimuth, n, e, d);
      },
      progress);
  const bool stored = StoreEigenStatistics(sums, *r);
  if (stored) {
    const TextConventions tc = CurrentTextConventions();
    SetGirdleRow(*r, kMeanPlane, r->MeanPlunge, r->MeanAzimuth, tc);
    SetGirdleRow(*r, kBetaAxis, r->ShapeStats(1, 1), r->ShapeStats(1, 2), tc);
    SetGirdleRow(*r, kCalculatedGirdle, r->ShapeStats(1, 1), r->ShapeStats(1, 2), tc);
  }
  bar.Finish();
  if (!stored) return;
  // The shape statistics of the same pass (what CalcShapeStatistics would read
  // from the grid again).
  StoreShapeStatistics(sums, *r);
  BuildStatisticsText();
  BuildAdvancedStatisticsText();
}

void CalcShapeStatistics() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->NumData <= 0) return;
  OrientationSums sums(r->DataType == DataType::kPolarLines);
  ForEachValidDatum(
      plot,
      [&sums](double plunge, double azimuth, float n, float e, float d) {
        sums.AddAxis(plunge, azimuth, n, e, d);
      },
      [](int32_t) {});
  if (sums.count() <= 0) return;
  StoreShapeStatistics(sums, *r);
}

}  // namespace tv
