#pragma once
// The classes a classified rose sorts its data into by its appended values and
// the plot's class table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataKinds.h"
#include "geometry/Table2.h"
#include "geometry/Tagged.h"

namespace tv {

// The number of rose value kinds (rkFrequency .. rkWindFrequency).
inline constexpr int kRoseKinds = 7;

// How a classified rose's class table reads, from its mode and ClassTable
// (column, row): value ranges (column 0), types read as numbers (column 1) or
// text types (names in column 2).
struct RoseClasses {
  enum class Kind { None, Ranges, TypeNumbers, TypeNames };
  Kind kind = Kind::None;
  int column = 0;      // the class table column of the limits or names
  int16_t base = 0;    // nB: the regular classes, at most 10 (names: 11)
  int16_t count = 1;   // nC: every class a datum can fall in
  int32_t excess = 0;  // the excess switches of row 12 (bit 1 low, 2 or more high)
  bool low = false;    // ranges: a class below the lowest limit
  bool high = false;   // ranges: a class above the top limit
  bool other = false;  // names: a class for the data of no listed type
  bool caseSensitive = false;
  std::array<double, 12> limits{};  // rows 1..11 (ranges)
  std::vector<std::string> names;   // rows 1..base (lower case unless caseSensitive)
};

// Modes outside 1..2 leave the rose unclassified (one class). Class counts are
// held to what the table's rows can hold.
RoseClasses ReadRoseClasses(RoseClassifMode mode, const Table2<Tagged>& classTable);

// The class (1..count) of a datum, or nothing when it belongs to none. Ranges
// read the appended number (Ranges) or the appended text as a number
// (TypeNumbers, an empty text reads 0); a limit value goes to the class above it,
// the top limit to the last regular class.
std::optional<int16_t> RoseClassOf(const RoseClasses& classes, double number,
                                   const std::string& text, bool commaFlag);

}  // namespace tv
