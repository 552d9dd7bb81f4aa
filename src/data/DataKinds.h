#pragma once
// The codes that say what a data set holds, stored as 16-bit integers in the
// settings, plot records, plot files and switch lines.
#include <cstdint>

namespace tv {

// Primary data type: gPrimaryDataType, a plot's PrimaryDataType, the "/1" switch.
inline constexpr int16_t kPrimaryDirections = 1;  // one azimuth per line
inline constexpr int16_t kPrimaryPlanes = 2;
inline constexpr int16_t kPrimaryLines = 3;
inline constexpr int16_t kPrimaryAsPlotted = 5;  // switch only: the values as the plot shows them

// Secondary data type: gSecondaryDataType, a plot's SecondaryDataType, the "/2" switch.
inline constexpr int16_t kNoSecondary = 0;
inline constexpr int16_t kSecondaryPitch = 1;  // of a line in the primary plane, with a sense
inline constexpr int16_t kSecondaryHade = 2;   // of a line in the primary plane, 0..360 degrees
inline constexpr int16_t kSecondaryLine = 3;
inline constexpr int16_t kSecondaryPlane = 4;
inline constexpr int16_t kSecondaryTrend = 5;  // of a line in the primary plane

// Whether a secondary type is a line within the primary plane (derived from it).
constexpr bool IsLineInPrimaryPlane(int secondaryType) {
  return secondaryType == kSecondaryPitch || secondaryType == kSecondaryHade ||
         secondaryType == kSecondaryTrend;
}

// Plot data type: a plot's DataType, gNewDataType, the "/T" switch.
inline constexpr int16_t kPlotPlanes = 1;
inline constexpr int16_t kPlotLines = 2;
inline constexpr int16_t kPlotPolarLines = 3;

// Plot type: a plot's PlotType, gNewPlotType, the "/N" switch (1 and 2 are the
// nets of geometry/Projection.h).
inline constexpr int16_t kRosePlot = 3;

// Input kind, the "/I" switch: the primary and secondary types in one code.
inline constexpr int16_t kInputDirections = 1;
inline constexpr int16_t kInputByDataType = 2;  // planes or lines as the plot data type says
inline constexpr int16_t kInputPlaneWithLine = 3;
inline constexpr int16_t kInputPlaneWithPitch = 4;
inline constexpr int16_t kInputPlaneWithHade = 5;
inline constexpr int16_t kInputPlaneWithPlane = 6;

}  // namespace tv
