#pragma once
// Point densities: for every datum of the active plot the percentage of its
// data within the counting cone about the datum's own line, and from it the
// density class its symbol shows.
#include <cstdint>
#include <functional>
#include <vector>

#include "density/DensityRows.h"

namespace tv {

// The number of data counted for each row 1..bound of `rows` (sorted by x,
// then y), 0 for rows not reached: the walk runs from row 1 to the first
// invalid row. Rows at one position form a group that takes the count of its
// first row: the group's size plus every other valid row of 1..bound within
// the counting cone of that first row. `onRow` is told rows the walk
// reaches as it goes, in their order.
std::vector<int32_t> PointDensityCounts(const std::vector<DensityRow>& rows, int32_t bound,
                                        const std::function<void(int32_t)>& onRow = {});

// The density class of every row 1..bound, as PointDensityClass gives it of
// the row's count in PointDensityCounts (-1 for a count below 1), and the
// largest count. Counts are narrowed only as far as the class needs: a cell
// of close lines settles together when the bounds of all their cones lie
// within one class; the largest is made exact. `onRow` is told rows in
// order as the work goes.
struct DensityClasses {
  std::vector<int32_t> classOf;
  int32_t mostCount = 0;
};
// The stages before the first row is counted (finding and grouping the axes,
// making the counter) report to `lead`, done of all.
DensityClasses PointDensityClasses(const std::vector<DensityRow>& rows, int32_t bound,
                                   int32_t numData, const std::function<void(int32_t)>& onRow = {},
                                   const std::function<void(int64_t, int64_t)>& lead = {});

// The percentage `count` data make of numData, as a single real.
float PointDensity(int32_t count, int32_t numData);
// The lowest counted density of a run: the whole part of 100 / numData, at least 1.
float PointDensityBase(int32_t numData);
// The class of a datum's symbol: 0 isolated (count 1), 2 below the base, then
// one class more for every doubling of the density over the base.
int32_t PointDensityClass(int32_t count, float density, float base);

// Point densities of the current plot: its classes and MaxPointDensity.
void CalcPointDensities();

}  // namespace tv
