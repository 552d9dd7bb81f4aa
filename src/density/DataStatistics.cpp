#include "density/DataStatistics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AppState.h"
#include "Hooks.h"
#include "data/PlotRecord.h"
#include "density/OrientationStats.h"
#include "density/StatisticsText.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

constexpr int16_t kPolarLines = 3;
constexpr int32_t kInvalidPoint = -9999;
constexpr int kCalculatedGirdle = 0;
constexpr int kMeanPlane = 9;
constexpr int kBetaAxis = 10;
// The progress bar moves in at most this many steps, however many the data.
constexpr int32_t kProgressSteps = 200;

// A plunge or azimuth cell: a number kept as such (rotated data), else its text.
double CellValue(const DataGrid& grid, int32_t row, int32_t col, bool comma) {
  if (const std::optional<double> stored = grid.StoredNumber(row, col)) return *stored;
  return ParseLocaleNumber(grid.TextMatrix(row, col), comma);
}

// Calls f(plunge, azimuth) for each grid row 1..NumRows whose point is valid (a
// point the arrays hold, whose dip is not -9999, with finite numbers); each
// such row i also goes to progress(i). Returns how many rows were valid. The
// same rows serve every statistic, so a plot whose rows outnumber its data (the
// P and T axes of one datum) is normalised by the axes actually summed.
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
  int64_t count = 0;
  for (int32_t i = 1; i <= rows; ++i) {
    const std::optional<int32_t> point =
        RoundToInt32(ParseLocaleNumber(grid.TextMatrix(i, 0), comma));
    if (!point || *point < 0 || *point > capacity) continue;
    if (points.gDataDip(*point) == kInvalidPoint) continue;
    progress(i);
    const double plunge = CellValue(grid, i, 3, comma);
    const double azimuth = CellValue(grid, i, 4, comma);
    if (!std::isfinite(plunge) || !std::isfinite(azimuth)) continue;
    f(plunge, azimuth);
    ++count;
  }
  return count;
}

void SetGirdleRow(PlotRecord& r, int row, float plunge, float azimuth, const TextConventions& tc) {
  r.Girdles(2, row) = Tagged(plunge);
  r.Girdles(3, row) = Tagged(azimuth);
  r.Girdles(1, row) = Tagged(GirdleRowText(r, row, tc));
  ShowGirdleBoxText(static_cast<int16_t>(row), r.Girdles(1, row).str());
}

}  // namespace

void CalcDataStatistics() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->NumData <= 0) return;

  ShowInfoLine(std::string(20, ' ') + "Please wait - calculating data statistics ");
  const int32_t rows = r->NumRows;
  const int32_t step = std::max<int32_t>(1, rows / kProgressSteps);
  ShowProgressBar(true, 1, rows + 1, 1);
  auto progress = [&](int32_t i) {
    if (i % step == 0 || i == rows) ShowProgressBar(true, 1, rows + 1, i);
  };
  OrientationSums sums(r->DataType == kPolarLines);
  ForEachValidDatum(
      plot, [&](double plunge, double azimuth) { sums.Add(plunge, azimuth); }, progress);
  const bool stored = StoreEigenStatistics(sums, *r);
  if (stored) {
    const TextConventions tc = CurrentTextConventions();
    SetGirdleRow(*r, kMeanPlane, r->MeanPlunge, r->MeanAzimuth, tc);
    SetGirdleRow(*r, kBetaAxis, r->ShapeStats(1, 1), r->ShapeStats(1, 2), tc);
    SetGirdleRow(*r, kCalculatedGirdle, r->ShapeStats(1, 1), r->ShapeStats(1, 2), tc);
  }
  ShowProgressBar(false);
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
  OrientationSums sums(r->DataType == kPolarLines);
  ForEachValidDatum(
      plot, [&](double plunge, double azimuth) { sums.Add(plunge, azimuth); }, [](int32_t) {});
  if (sums.count() <= 0) return;
  StoreShapeStatistics(sums, *r);
}

}  // namespace tv
