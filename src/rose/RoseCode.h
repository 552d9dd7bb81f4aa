#pragma once
// The rose code of a plot (rose type + 10 x classification mode), the value
// kinds of the rose's totals and the short labels of appended value names.
#include <cstdint>
#include <string>

#include "data/DataKinds.h"

namespace tv {

// Rows of RoseTypeStats: the value kinds a rose reports.
inline constexpr int rkFrequency = 0;
inline constexpr int rkValue = 1;
inline constexpr int rkMeanValue = 2;
inline constexpr int rkValueStdDev = 3;
inline constexpr int rkWindSpeed = 4;
inline constexpr int rkWindEnergy = 5;
inline constexpr int rkWindFrequency = 6;
// Columns of RoseTypeStats.
inline constexpr int rsTotal = 0;
inline constexpr int rsWeightedTotal = 1;
inline constexpr int rsSectorMax = 2;

// The rose type of a code: the code rounded half to even, then its remainder
// by 10 with the code's sign (-13 gives -3, which is no named type).
RoseType RoseTypeFromCode(double code);
// |code| / 10, truncated.
RoseClassifMode ClassifModeFromCode(int16_t code);
// The value kind whose totals a rose of this type reports: 6 gives 5, 7 and 8
// give 1, any other type itself.
RoseType RoseBaseType(RoseType roseType);
// "weighting" -> "Wghted freq", "wind frequency" and "mean wind frequency" ->
// "Wind freq", "raw wind speed" and "mean wind speed" -> "Wind speed" (compared
// without case); any other name is cut to its first 12 characters.
std::string ShortRoseAxisLabel(const std::string& name);

}  // namespace tv
