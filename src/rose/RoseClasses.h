#pragma once
// The rose types, and the classes a classified rose sorts its data into by its
// appended values and the plot's class table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/Table2.h"
#include "geometry/Tagged.h"

namespace tv {

// The number of rose value kinds (rkFrequency .. rkWindFrequency).
inline constexpr int kRoseKinds = 7;

// Rose types 0..8 (captions as the rose dialog designs them).
inline constexpr int16_t kRoseFrequency = 0;      // "Frequency - Azimuth"
inline constexpr int16_t kRoseValue = 1;          // "Value - Azimuth"
inline constexpr int16_t kRoseMeanValue = 2;      // "Mean Value - Azimuth"
inline constexpr int16_t kRoseVariance = 3;       // "Value variance - Azimuth"
inline constexpr int16_t kRoseWindSpeed = 4;      // "Mean wind speed - Azimuth"
inline constexpr int16_t kRoseWindEnergy = 5;     // "Wind energy (speed^3) x frequency "
inline constexpr int16_t kRoseOverlaidWind = 6;   // "Overlaid wind rose"
inline constexpr int16_t kRoseValueFrequency = 7; // "Overlaid Value - Frequency plot"
inline constexpr int16_t kRoseCumulativeMean = 8; // "Overlaid Cum. Value - Mean Value"

// Classification modes of a rose.
inline constexpr int16_t kRoseUnclassified = 0;
inline constexpr int16_t kRoseByRanges = 1;  // the appended number in value ranges
inline constexpr int16_t kRoseByTypes = 2;   // the appended text, as names or numbers

// How a classified rose's class table reads, from its mode and ClassTable
// (column, row): value ranges (column 0), types read as numbers (column 1) or
// text types (names in column 2).
struct RoseClasses {
  enum class Kind { None, Ranges, TypeNumbers, TypeNames };
  Kind kind = Kind::None;
  int column = 0;       // the class table column of the limits or names
  int16_t base = 0;     // nB: the regular classes, at most 10 (names: 11)
  int16_t count = 1;    // nC: every class a datum can fall in
  int32_t excess = 0;   // the excess switches of row 12 (bit 1 low, 2 or more high)
  bool low = false;     // ranges: a class below the lowest limit
  bool high = false;    // ranges: a class above the top limit
  bool other = false;   // names: a class for the data of no listed type
  bool caseSensitive = false;
  std::array<double, 12> limits{};  // rows 1..11 (ranges)
  std::vector<std::string> names;   // rows 1..base (lower case unless caseSensitive)
};

// Modes outside 1..2 leave the rose unclassified (one class). Class counts are
// held to what the table's rows can hold.
RoseClasses ReadRoseClasses(int16_t mode, const Table2<Tagged>& classTable);

// The class (1..count) of a datum, or nothing when it belongs to none. Ranges
// read the appended number (Ranges) or the appended text as a number
// (TypeNumbers, an empty text reads 0); a limit value goes to the class above it,
// the top limit to the last regular class.
std::optional<int16_t> RoseClassOf(const RoseClasses& classes, double number,
                                   const std::string& text, bool commaFlag);

}  // namespace tv
