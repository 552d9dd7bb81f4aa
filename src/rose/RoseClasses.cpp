/*
 * Reads a plot's class table into a RoseClasses and then sorts single data into its classes. Class
 * 1 is kept for data below the lowest limit or of no listed type, even when that class is switched
 * off; regular classes start at 2, and the class above the top limit comes last.
 */
#include "rose/RoseClasses.h"

#include <cctype>

#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A class table cell as a whole number; 0 when it holds none.
int32_t WholeCell(const Tagged& cell) {
  return RoundToInt32(cell.number().value_or(0)).value_or(0);
}

int16_t Clamped(int32_t n, int16_t most) {
  return static_cast<int16_t>(n < 0 ? 0 : (n > most ? most : n));
}

}  // namespace

RoseClasses ReadRoseClasses(RoseClassifMode mode, const Table2<Tagged>& table) {
  RoseClasses c;
  if (mode != RoseClassifMode::kByRanges && mode != RoseClassifMode::kByTypes) return c;
  if (mode == RoseClassifMode::kByRanges) {
    c.kind = RoseClasses::Kind::Ranges;
    c.column = 0;
  } else {
    c.kind =
        WholeCell(table(2, 0)) == 1 ? RoseClasses::Kind::TypeNumbers : RoseClasses::Kind::TypeNames;
    c.column = 1;
  }
  const bool names = c.kind == RoseClasses::Kind::TypeNames;
  // Limits sit in rows 1..base and the top one in row 11; names in rows 1..11.
  c.base = Clamped(WholeCell(table(c.column, 0)), names ? 11 : 10);
  // The extra one is class 1; three regular classes give a count of 4, or 5 once a high class is
  // added.
  c.count = static_cast<int16_t>(c.base + 1);
  c.excess = WholeCell(table(c.column, 12));
  if (names) {
    c.other = c.excess > 0;
    c.caseSensitive = WholeCell(table(2, 12)) == 1;
    for (int k = 1; k <= c.base; ++k) {
      const std::string name = table(2, k).text();
      c.names.push_back(c.caseSensitive ? name : Lower(name));
    }
    return c;
  }
  // Value ranges without a regular class take no excess classes.
  if (c.kind == RoseClasses::Kind::TypeNumbers || c.count > 1) {
    // An excess of 1 adds the low class, 2 the high one and 3 both.
    c.low = c.excess % 2 != 0;
    c.high = c.excess >= 2;
    if (c.high) c.count = static_cast<int16_t>(c.base + 2);
  }
  for (int row = 1; row <= 11; ++row)
    c.limits[static_cast<std::size_t>(row)] = table(c.column, row).number().value_or(0);
  return c;
}

std::optional<int16_t> RoseClassOf(const RoseClasses& c, double number, const std::string& text,
                                   bool commaFlag) {
  switch (c.kind) {
    case RoseClasses::Kind::None:
      return int16_t{1};
    case RoseClasses::Kind::TypeNames: {
      const std::string key = c.caseSensitive ? text : Lower(text);
      for (std::size_t k = 0; k < c.names.size(); ++k) {
        // The first match wins when a name is listed twice; index 0 is class 2.
        if (c.names[k] == key) return static_cast<int16_t>(k + 2);
      }
      if (c.other) return int16_t{1};
      return std::nullopt;
    }
    case RoseClasses::Kind::Ranges:
    case RoseClasses::Kind::TypeNumbers:
      break;
  }
  double x = number;
  if (c.kind == RoseClasses::Kind::TypeNumbers) {
    x = ParseLocaleNumber(text, commaFlag);
  } else if (number == kMissing) {
    // A datum without an appended number has no value to classify.
    return std::nullopt;
  }
  if (x < c.limits[1]) return c.low ? std::optional<int16_t>(1) : std::nullopt;
  if (x > c.limits[11]) return c.high ? std::optional<int16_t>(c.count) : std::nullopt;
  // Finds the first limit above x, so limits must ascend. With limits 10, 20, 30 and a top of 40,
  // the value 10 gives class 2, 20 gives 3 and 40 gives 4.
  for (int k = 2; k <= c.base; ++k) {
    if (x < c.limits[static_cast<std::size_t>(k)]) return static_cast<int16_t>(k);
  }
  return static_cast<int16_t>(c.base + 1);
}

}  // namespace tv
