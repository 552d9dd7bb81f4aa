#pragma once
// The class each point of a plot falls in under the plot's class table, and
// the symbol code that class draws with. The classification dialog assigns
// them; a plot read from its file takes them again, as its file keeps the
// table but not the codes.
//
// The class table (ClassTable(column, row) of the plot record) holds in column
// 0 the numeric value ranges, in column 1 the ranges of appended texts read as
// numbers and in column 2 the names of text types:
//   row 0       class count n (columns 0 and 1); 1 when texts read as numbers (2)
//   rows 1..10  lower limit of class r (0, 1); name of type r (2)
//   row 11      top limit, the upper limit of the last class (0, 1); type 11 (2)
//   row 12      excess switches: 1 keep values below row 1, 2 keep values above
//               row 11, 3 both (0, 1; for text types above 0 keeps "Other
//               data"); 1 when names match with regard to case (2)
// Class numbers: 1 the low excess class (or "Other data"), 2..n+1 the base
// classes 1..n, n+2 the high excess class; 0 no class.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataKinds.h"
#include "geometry/Constants.h"
#include "geometry/Table2.h"
#include "geometry/Tagged.h"

namespace tv {

struct PlotRecord;
class PointArrays;

// Class c draws with SymbolArray slot 38 + c; a datum without a class takes the
// colour and shape of slot 38 with size "00", which hides it.
inline constexpr int kUnclassifiedSlot = 38;
inline constexpr int kMaxRangeClasses = 10;
inline constexpr int kMaxTextTypes = 11;
inline constexpr int kTopLimitRow = 11;
inline constexpr int kSwitchRow = 12;

// An appended number the point does not have.
inline bool IsMissingNumber(float value) { return value == static_cast<float>(kMissing); }

// Excess switch bits of row 12.
inline constexpr int16_t kKeepLow = 1;
inline constexpr int16_t kKeepHigh = 2;

// How one mode reads a class table.
struct ClassRules {
  ClassifMode mode = ClassifMode::kNotClassified;
  int32_t n = 0;                   // base classes, 1..10 (1..11 for text types)
  std::vector<double> limits;      // rows 0..11 of the limit column (0 unused)
  std::vector<std::string> names;  // rows 0..11 of column 2, lower-cased unless exact
  bool low = false, high = false;  // keep values below row 1, above row 11
  bool other = false;              // text types: keep unmatched texts as class 1
  bool exact = false;              // text types: names match with regard to case
};

// The rules of `mode` in `table`; limits read as regional numbers with either
// separator (a cell that is no number reads 0). Counts beyond the table are cut
// to its rows.
ClassRules ReadClassRules(ClassifMode mode, const Table2<Tagged>& table, bool commaFlag);
// The class of a value under range rules (value or type ranges): below row 1 the low
// class or none, above row 11 the high class or none, else the first base class
// whose upper limit it does not exceed.
int16_t ClassOfValue(const ClassRules& rules, double value);
// The class of an appended text: read as a number by type ranges (an empty
// text is missing: class 1 with the low switch, else none), matched against the
// names by text types.
int16_t ClassOfText(const ClassRules& rules, const std::string& text, bool commaFlag);
// The six-digit code (colour, shape, size, two digits each) a datum of class c
// draws with; class 0 and classes beyond the table give slot 38 with size "00".
std::string ClassSymbolCode(const Table2<int16_t>& symbols, int16_t cls);

// Gives every datum 1..NumRows of a plot (or those of first..last among
// them) its class under the plot's table and `mode`, writing its classified
// symbol code (gPointBaseSymbol); returns how many data fell in a class.
// Mode 0 changes nothing and returns 0. Points the plot does not draw
// (ShownMainPoints) and missing values (kMissing, an empty text) never count; numbers are compared
// with the limits at the 32-bit precision they are stored in, so that a value
// written as a limit is equal to it.
int32_t AssignPointClasses(ClassifMode mode, const PlotRecord& record, PointArrays& points,
                           const Table2<int16_t>& symbols, bool commaFlag, int32_t first = 1,
                           int32_t last = INT32_MAX);

}  // namespace tv
