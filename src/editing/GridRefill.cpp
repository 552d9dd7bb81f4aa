/*
 * Rewrites the current plot's grid from the stored point arrays, which are only read. Both entry
 * points run the same pass over the main rows: it finds each row's point by the number in column
 * 0, takes dip and azimuth from the primary or secondary set, turns a plane into its pole when
 * asked, and hands the two texts to AddDataGridRow. After a change of net, the overlay rows
 * follow, projected from columns 3 and 4 into columns 1 and 2.
 */
#include "editing/GridRefill.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "AppState.h"
#include "data/DataKinds.h"
#include "data/PlotStore.h"
#include "data/PointStore.h"
#include "density/Progress.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"
#include "stereonet/DataPoints.h"

namespace tv {

namespace {

constexpr int32_t kProgressFromRows = 1 << 17;

// The point a main row stands for, or 0 when the row names none or a point
// that is not plotted (deleted or non-data): such rows are left as they are.
int32_t ValidPointOfRow(const DataGrid& grid, const PointArrays& points, int32_t row) {
  // Written as !(k >= 1), the test also turns away a NaN. Both bounds are checked before the cast,
  // so the index stays within the arrays.
  const double k = GridNumber(grid, row, 0);
  if (!(k >= 1) || k > points.capacity()) return 0;
  const auto point = static_cast<int32_t>(k);
  return points.gDataDip(point) == kMissing ? 0 : point;
}

void RewriteMainRows(bool asPoles) {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  const PlotRecord* r = plots.CurrentRecord();
  if (!r || !plots.HasPointArrays(plot)) return;
  DataGrid& grid = plots.grdData(plot);
  const PointArrays& points = plots.Points(plot);
  const bool secondary = r->UseSecondary != kFalse16;
  // Row 0 holds no point, so the last usable row is Rows() - 1: with NumRows 10 and Rows() 8 the
  // pass ends at row 7.
  const int32_t rows = std::min(r->NumRows, grid.Rows() - 1);
  // Many rows show how far they are rewritten; the bar goes with the pass,
  // however it ends.
  std::optional<PassProgress> progress;
  if (rows >= kProgressFromRows) progress.emplace(0, rows);
  for (int32_t row = 1; row <= rows; ++row) {
    if (progress && progress->Due(row)) progress->ShowValue(row);
    const int32_t k = ValidPointOfRow(grid, points, row);
    if (k == 0) continue;
    // ValidPointOfRow checked k against the primary capacity only. The secondary arrays may be
    // shorter, so a point beyond them counts as missing instead of being read out of range.
    const bool held = !secondary || k <= points.secCapacity();
    const int32_t dip = !held ? kMissing : secondary ? points.gSecDip(k) : points.gDataDip(k);
    const int32_t az = !held ? kMissing : secondary ? points.gSecAz(k) : points.gDataAz(k);
    if (dip == kMissing || az == kMissing) {
      AddDataGridRow(grid, row, "", "");
      continue;
    }
    std::string plunge = IntText(dip), trend = IntText(az);
    if (asPoles) {
      std::string polePlunge, poleTrend;
      if (!PlaneToPoleText(plunge, trend, polePlunge, poleTrend)) {
        AddDataGridRow(grid, row, "", "");
        continue;
      }
      plunge = polePlunge;
      trend = poleTrend;
    }
    AddDataGridRow(grid, row, plunge, trend);
  }
  if (progress) progress->Finish();
}

}  // namespace

void RefillDataGridForPlotType(bool asPoles) { RewriteMainRows(asPoles); }

void StoreGridEditsToData() {
  PlotStore& plots = App().plots;
  const PlotRecord* r = plots.CurrentRecord();
  if (!r || !plots.HasPointArrays(plots.gCurrentPlot)) return;
  RewriteMainRows(r->DataType == DataType::kPlanes);
  // Overlay rows hold what they plot; only their place on the new net changes.
  if (r->PlotType != PlotType::kEqualArea && r->PlotType != PlotType::kEqualAngle) return;
  DataGrid& grid = plots.grdData(plots.gCurrentPlot);
  const int32_t last = std::min(r->NumAllRows, grid.Rows() - 1);
  // With NumRows 40 and NumAllRows 55 this walks rows 41 to 55. A negative NumRows counts as 0,
  // which keeps row 0 out.
  for (int32_t row = std::max(r->NumRows, 0) + 1; row <= last; ++row) {
    auto regional = [](const std::string& text) {
      return ParseLocaleNumber(text, DecimalIsComma());
    };
    const std::optional<double> plungeNumber = grid.NumberAt(row, 3);
    // The missing mark can stand in the cell as a number or, where NumberAt gives none, as text.
    // Such a row keeps its old position, as does one that cannot be projected.
    if (plungeNumber ? *plungeNumber == kMissing : grid.TextMatrix(row, 3) == "-9999") continue;
    const auto plunge = static_cast<float>(grid.NumberOr(row, 3, regional));
    const auto azimuth = static_cast<float>(grid.NumberOr(row, 4, regional));
    int16_t x = 0, y = 0;
    if (!ProjectPoint(Projection(r->PlotType), plunge, azimuth, x, y)) continue;
    grid.SetTextMatrix(row, 1, IntText(x));
    grid.SetTextMatrix(row, 2, IntText(y));
  }
}

}  // namespace tv
