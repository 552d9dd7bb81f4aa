#pragma once
// The found appended values of a plot: the range of its appended numbers and the
// first distinct numbers and texts met while its points are stored.
#include <cstdint>

namespace tv {

// Starts a new scan for `plot`: minima and maxima at their not-yet-computed
// marks, no distinct values found.
void ResetFoundAppendedValues(int32_t plot);

}  // namespace tv
