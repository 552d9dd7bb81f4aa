#pragma once
// Small rules the rose dialog's handlers share: reading stored numbers into
// 16-bit fields and slider positions, and the symbol rows of the fill previews.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "geometry/Numbers.h"
#include "geometry/Tagged.h"

namespace tv {

// BiasPlunge when each datum's appended line is the sampling line.
inline constexpr int16_t kBiasFromAppendedLine = -9999;
// SymbolArray rows: the rose background (column 0) and the fill of class 1.
inline constexpr int kRoseBackgroundSlot = 17;
inline constexpr int kRoseClassFillSlot = 24;

// The nearest whole number (a tie to the even one) held to the 16-bit range;
// a value that is no number gives 0.
inline int16_t Saturated16(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 32767) return 32767;
  if (value <= -32768) return -32768;
  return RoundToInt16(value).value_or(0);
}

// A stored cell as a whole number, 0 when it is none.
inline int16_t WholeOf(const Tagged& cell) {
  const std::optional<double> v = cell.number();
  return v ? Saturated16(*v) : int16_t{0};
}

// A slider position from a value: the nearest whole number, or a position no
// slider has when the value is none or out of any range.
inline long long RoundedSlider(double value) {
  if (!(std::fabs(value) < 1e9)) return std::numeric_limits<long long>::min();
  return static_cast<long long>(RoundHalfEven(value));
}

}  // namespace tv
