/*
 * Decides, for each overlay of a plot, whether its points are drawn by their primary or secondary
 * orientation. FindOverlaysBySecondary compares both sets with what the grid rows draw and stores
 * one flag per overlay in the record. DrawnBySecondary later reads that flag, so the flags must be
 * set before it is asked. Overlaid points follow the main ones, overlay after overlay, which lets
 * running totals of the counts locate a point.
 */
#include "data/OverlaidSets.h"

#include <algorithm>

#include "data/DataGrid.h"
#include "data/PlotRecord.h"
#include "data/PointArrays.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"

namespace tv {

namespace {

bool Held(Degrees d) { return d.first != kMissing && d.second != kMissing; }

Degrees Primary(const PointArrays& p, long long i) {
  const auto k = static_cast<int32_t>(i);
  return {p.gDataDip(k), p.gDataAz(k)};
}

Degrees Secondary(const PointArrays& p, long long i) {
  // The secondary arrays can be shorter than the point index, so a point past their end counts as
  // holding none.
  if (i > p.secCapacity()) return {kMissing, kMissing};
  const auto k = static_cast<int32_t>(i);
  return {p.gSecDip(k), p.gSecAz(k)};
}

// Whether grid row `row` draws `set`, as a plane (its pole) or as a line.
bool RowDraws(const DataGrid& grid, int32_t row, Degrees set) {
  if (!Held(set)) return false;
  for (const bool plane : {true, false})
    if (SameOrientation(DrawnDegrees(grid, row, plane), set, plane)) return true;
  return false;
}

}  // namespace

Degrees DrawnDegrees(const DataGrid& grid, int32_t row, bool pole) {
  auto regional = [](const std::string& text) { return ParseLocaleNumber(text, DecimalIsComma()); };
  // Columns 3 and 4 hold radians; a result that does not fit 16 bits becomes 0.
  double plunge = static_cast<float>(grid.NumberOr(row, 3, regional));
  double azimuth = static_cast<float>(grid.NumberOr(row, 4, regional));
  if (pole) {
    double dip = 0, dipDir = 0;
    PoleToPlane(plunge, azimuth, dip, dipDir);
    plunge = dip;
    azimuth = dipDir;
  }
  return {RoundToInt16(RadToDeg(plunge)).value_or(0), RoundToInt16(RadToDeg(azimuth)).value_or(0)};
}

bool SameOrientation(Degrees a, Degrees b, bool planes) {
  if (a.first != b.first) return false;
  if (a.first == (planes ? 0 : 90)) return true;
  // Vertical planes 90/10 and 90/190 differ by 180 and match; at dip 45 the turn is 360, so they
  // differ.
  const int32_t turn = a.first == (planes ? 90 : 0) ? 180 : 360;
  return (a.second - b.second) % turn == 0;
}

int16_t OverlayOfPoint(const PlotRecord& r, long long i) {
  if (i <= r.NumRows) return 0;
  const int16_t c = std::clamp<int16_t>(r.Overlays(0, 0), 0, kMaxOverlays);
  long long end = r.NumRows;
  for (int16_t k = 1; k <= c; ++k) {
    // With 10 main points and overlays of 3 and 2, point 13 is in overlay 1, 14 in overlay 2 and
    // 16 in none.
    end += std::max<int16_t>(r.Overlays(k, 0), 0);
    if (i <= end) return k;
  }
  return 0;
}

bool DrawnBySecondary(const PlotRecord& r, const PointArrays& points, long long i) {
  const int16_t k = OverlayOfPoint(r, i);
  return k > 0 && r.OverlayBySecondary[static_cast<std::size_t>(k)] != kFalse16 &&
         Held(Secondary(points, i));
}

void FindOverlaysBySecondary(PlotRecord& r, const PointArrays& points, const DataGrid& grid) {
  const int16_t c = std::clamp<int16_t>(r.Overlays(0, 0), 0, kMaxOverlays);
  r.OverlayBySecondary.fill(kFalse16);
  long long last = r.NumRows;
  for (int16_t k = 1; k <= c; ++k) {
    const long long first = last + 1;
    last += std::max<int16_t>(r.Overlays(k, 0), 0);
    // Every point of an overlay was read with one description: the first
    // whose row draws one of its sets and not the other tells. A point
    // without a secondary is drawn by its primary whatever its overlay draws.
    bool drawsSecondary = k == r.SecondaryOverlay, either = false, told = drawsSecondary;
    for (long long i = first; i <= std::min<long long>(last, points.capacity()) && !told; ++i) {
      const int32_t row = points.gPointGridRow(static_cast<int32_t>(i));
      if (row < 1 || row >= grid.Rows() || !Held(Secondary(points, i))) continue;
      const bool primary = RowDraws(grid, row, Primary(points, i));
      const bool secondary = RowDraws(grid, row, Secondary(points, i));
      // A row matching both sets or neither settles nothing, so the search goes on to the next
      // point.
      told = primary != secondary;
      drawsSecondary = secondary && !primary;
      either = either || (primary && secondary);
    }
    // Without a telling point, one match of both sets is enough for the secondary; no match at all
    // leaves the primary.
    r.OverlayBySecondary[static_cast<std::size_t>(k)] = TruthFlag(told ? drawsSecondary : either);
  }
}

}  // namespace tv
