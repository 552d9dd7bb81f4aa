#pragma once
// The codes that say what a data set holds and how a plot shows it, stored as
// 16-bit integers in the settings, plot records, plot files and switch lines.
// A stored value that is none of the names is kept as it is: each enum holds
// any 16-bit value, and compares like its number.
#include <cstdint>
#include <type_traits>

namespace tv {

// The number a code is stored as.
template <typename E>
constexpr std::underlying_type_t<E> Code(E e) {
  return static_cast<std::underlying_type_t<E>>(e);
}

// Primary data type: gPrimaryDataType, a plot's PrimaryDataType, the "/1" switch.
enum class PrimaryDataType : int16_t {
  kNone = 0,        // a record not yet filled
  kDirections = 1,  // one azimuth per line
  kPlanes = 2,
  kLines = 3,
  kAsPlotted = 5,  // switch only: the values as the plot shows them
};

// Secondary data type: gSecondaryDataType, a plot's SecondaryDataType, the "/2" switch.
enum class SecondaryDataType : int16_t {
  kNone = 0,
  kPitch = 1,  // of a line in the primary plane, with a sense
  kHade = 2,   // of a line in the primary plane, 0..360 degrees
  kLine = 3,
  kPlane = 4,
  kTrend = 5,  // of a line in the primary plane
};

// Whether a primary type is an orientation (a plane or a line), not a direction.
constexpr bool PlanesOrLines(PrimaryDataType type) {
  return type == PrimaryDataType::kPlanes || type == PrimaryDataType::kLines;
}

// Whether a secondary type is a line within the primary plane (derived from it).
constexpr bool IsLineInPrimaryPlane(SecondaryDataType secondaryType) {
  return secondaryType == SecondaryDataType::kPitch || secondaryType == SecondaryDataType::kHade ||
         secondaryType == SecondaryDataType::kTrend;
}

// Plot data type: a plot's DataType, gNewDataType, the "/T" switch.
enum class DataType : int16_t { kPlanes = 1, kLines = 2, kPolarLines = 3 };

// Plot type: a plot's PlotType, gNewPlotType, the "/N" switch.
enum class PlotType : int16_t { kEqualArea = 1, kEqualAngle = 2, kRose = 3 };

// The projection code of geometry/Projection.h that a plot type is passed as
// (the same number).
constexpr int32_t Projection(PlotType type) { return Code(type); }

// Input kind, the "/I" switch: the primary and secondary types in one code.
enum class InputKind : int16_t {
  kDirections = 1,
  kByDataType = 2,  // planes or lines as the plot data type says
  kPlaneWithLine = 3,
  kPlaneWithPitch = 4,
  kPlaneWithHade = 5,
  kPlaneWithPlane = 6,
};

// How a plot's main layer is drawn: a plot's SymbolMode.
enum class SymbolMode : int16_t {
  kGreatCircles = 0,
  kPoints = 1,
  kPolarPoints = 2,  // points of polar lines, set only by a change to polar lines
  kBetaIntersections = 3,
  kPointDensities = 4,
  kGriddedDensities = 5,
  kContours = 6,
  kContoursWithGrid = 7,  // contours with gridded density symbols
};

// How a stereonet's data are classified by their appended values: a plot's ClassifMode.
enum class ClassifMode : int16_t {
  kNotClassified = 0,
  kByValueRanges = 1,  // the appended number
  kByTypeRanges = 2,   // the appended text read as a number
  kByTextTypes = 3,    // the appended text itself
};

// A plot's RoseCode joins its rose type and the rose's classification mode
// (rose/RoseCode.h decodes it).

// Rose types 0..8 (captions as the rose dialog designs them).
enum class RoseType : int16_t {
  kFrequency = 0,       // "Frequency - Azimuth"
  kValue = 1,           // "Value - Azimuth"
  kMeanValue = 2,       // "Mean Value - Azimuth"
  kVariance = 3,        // "Value variance - Azimuth"
  kWindSpeed = 4,       // "Mean wind speed - Azimuth"
  kWindEnergy = 5,      // "Wind energy (speed^3) x frequency "
  kOverlaidWind = 6,    // "Overlaid wind rose"
  kValueFrequency = 7,  // "Overlaid Value - Frequency plot"
  kCumulativeMean = 8,  // "Overlaid Cum. Value - Mean Value"
};

// Classification modes of a rose.
enum class RoseClassifMode : int16_t {
  kUnclassified = 0,
  kByRanges = 1,  // the appended number in value ranges
  kByTypes = 2,   // the appended text, as names or numbers
};

// The code of a rose type and classification mode: type + 10 x mode.
constexpr int16_t RoseCodeOf(RoseType type, RoseClassifMode mode) {
  return static_cast<int16_t>(Code(type) + 10 * Code(mode));
}

}  // namespace tv
