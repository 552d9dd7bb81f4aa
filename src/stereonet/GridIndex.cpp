#include "stereonet/GridIndex.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "AppState.h"
#include "data/PointStore.h"
#include "data/ShownPoints.h"
#include "data/WorkerPool.h"
#include "density/DataStatistics.h"
#include "density/PointDensities.h"
#include "geometry/Numbers.h"
#include "stereonet/DataPoints.h"

namespace tv {

namespace {

// Plots of this many rows or more read their rows side by side.
constexpr int32_t kPartRows = 2048;

// The points that the selected main rows 1..last stand for.
std::vector<int32_t> PointsOfRows(const DataGrid& grid, const std::vector<int32_t>& selection,
                                  int32_t last) {
  std::vector<int32_t> points;
  for (std::size_t i = 1; i < selection.size(); ++i) {
    if (selection[i] < 1 || selection[i] > last) continue;
    if (const std::optional<int32_t> p = RoundToInt32(GridNumber(grid, selection[i], 0)))
      points.push_back(*p);
  }
  return points;
}

// The selection of `plot` made of the rows its points stand on now, in row
// order; a point no longer plotted drops out.
std::vector<int32_t> RowsOfPoints(int32_t plot, const PlotRecord& r, const DataGrid& grid,
                                  const PointArrays& points, const std::vector<int32_t>& chosen,
                                  int32_t last) {
  std::vector<int32_t> rows;
  for (int32_t p : chosen) {
    if (!MainPointHoldsShownSet(r, points, p)) continue;
    const int32_t row = points.gPointGridRow(p);
    if (row < 1 || row > last || RoundToInt32(GridNumber(grid, row, 0)) != p) continue;
    if (RowHoldsDatum(grid, row)) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.insert(rows.begin(), plot);
  return rows;
}

}  // namespace

void RebuildGridIndex(std::vector<int32_t>& selection) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  DataGrid& grid = app.plots.grdData(plot);
  const PlotRecord& r = app.plots.gPlotData(plot);
  const int32_t last = std::min(r.NumRows, grid.Rows() - 1);
  // The sort renumbers the rows a selection names: it follows its points, and
  // never the marquee, which a move may have carried over other points.
  const bool follow = selection.size() > 1 && selection[0] == plot;
  const std::vector<int32_t> chosen =
      follow ? PointsOfRows(grid, selection, last) : std::vector<int32_t>{};
  // Only the plot's own rows: an overlay's keep their places after them.
  SortDataGrid(grid, last);

  if (app.plots.HasPointArrays(plot)) {
    PointArrays& points = app.plots.Points(plot);
    // The rows' point numbers are read side by side, then set in row order.
    std::vector<int32_t> pointOf(static_cast<std::size_t>(std::max(last, 0)) + 1, -1);
    auto read = [&](int32_t from, int32_t to) {
      for (int32_t row = from; row <= to; ++row) {
        const std::optional<int32_t> index = RoundToInt32(GridNumber(grid, row, 0));
        if (index && *index >= 0 && *index <= points.capacity())
          pointOf[static_cast<std::size_t>(row)] = *index;
      }
    };
    std::unique_ptr<WorkerPool> pool;
    if (last >= 2 * kPartRows) pool = std::make_unique<WorkerPool>(0);
    RunRows(pool.get(), 1, last, 1 << 15, read);
    for (int32_t row = 1; row <= last; ++row)
      if (pointOf[static_cast<std::size_t>(row)] >= 0)
        points.gPointGridRow(pointOf[static_cast<std::size_t>(row)]) = row;
    if (follow) selection = RowsOfPoints(plot, r, grid, points, chosen, last);
  } else if (follow) {
    selection.assign(1, plot);
  }
  CalcPointDensities();
  CalcDataStatistics();
}

}  // namespace tv
