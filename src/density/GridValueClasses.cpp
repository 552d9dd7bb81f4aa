/*
 * Reads the limits of a plot's value classes once and then sorts single node values into them.
 */
#include "density/GridValueClasses.h"

#include <algorithm>
#include <cmath>

#include "data/PlotRecord.h"
#include "density/GridDensities.h"
#include "geometry/Numbers.h"

namespace tv {

GridValueClasses ReadGridValueClasses(const PlotRecord& r) {
  const bool comma = DecimalIsComma();
  auto cell = [&](int row) { return ParseLocaleNumber(r.ClassTable(0, row), comma); };
  GridValueClasses k;
  const double count = RoundHalfEven(cell(0));
  k.count = count > 0 ? static_cast<int32_t>(std::min<double>(count, kMaxValueClasses)) : 0;
  for (int row = 1; row <= 11; ++row) k.limit[static_cast<std::size_t>(row)] = cell(row);
  const double excess = RoundHalfEven(cell(12));
  // Of the excess number, 1 shows the low class, 2 the high class and 3 both.
  const int32_t bits = excess > 0 && excess <= 32767 ? static_cast<int32_t>(excess) : 0;
  k.lowShown = (bits & 1) != 0;
  k.highShown = bits >= 2;
  return k;
}

int32_t GridValueClass(double v, const GridValueClasses& k) {
  // This test comes first: the marker lies far below ordinary limits and would otherwise fall into
  // class 1 when that is shown.
  if (v == kNoGridValue) return -1;
  if (v < k.limit[1]) return k.lowShown ? 1 : -1;
  if (v > k.limit[11]) return k.highShown ? k.count + 2 : -1;
  for (int32_t m = 2; m <= k.count; ++m)
    if (v < k.limit[static_cast<std::size_t>(m)]) return m;
  return k.count + 1;
}

}  // namespace tv
