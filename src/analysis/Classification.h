#pragma once
// Classification of a plot's data by their appended values: the class every
// datum falls in under the plot's class table, the symbol code that class
// draws with, the statistics of the appended values, and the procedures that
// propose class limits from those statistics.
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
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ClassLimits.h"
#include "data/DataKinds.h"
#include "geometry/Table2.h"
#include "geometry/Tagged.h"
#include "geometry/TextFields.h"

namespace tv {

struct PlotRecord;

// Class c draws with SymbolArray slot 38 + c; a datum without a class takes the
// colour and shape of slot 38 with size "00", which hides it.
inline constexpr int kUnclassifiedSlot = 38;
inline constexpr int kMaxRangeClasses = 10;
inline constexpr int kMaxTextTypes = 11;
inline constexpr int kTopLimitRow = 11;
inline constexpr int kSwitchRow = 12;
// The appended-value statistics of the gridded values (AppendedStats) are
// columns 2 and 3 of GridValueRange: (k, 2) the mean and (k, 3) the sample
// deviation of grid layer k (0 node means, 1 node sums).
inline constexpr int kGridMeanColumn = 2;
inline constexpr int kGridDeviationColumn = 3;
// A class table whose rows 1 of columns 0 and 1 both hold this was never filled.
inline constexpr double kUnsetClassTable = 999999;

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

// Whether a class table was never filled (rows 1 of columns 0 and 1 both unset).
bool ClassTableUnset(const Table2<Tagged>& table);

// Gives every datum 1..NumRows of the active plot its class under the plot's
// table and `mode` (the plot's ClassifMode), writes its classified symbol code
// (gPointBaseSymbol) and counts the classified data in NumClassified. Mode 0,
// or no active plot, changes nothing. Invalid points (gDataDip -9999) and
// missing values (-9999, an empty text) never count; numbers are compared with
// the limits at the 32-bit precision they are stored in, so that a value
// written as a limit is equal to it.
void AssignDataClasses(ClassifMode mode);

// Mean and sample standard deviation of the active plot's appended numbers
// (AppendedMean, AppendedStdDev) over its data-grid rows 1..NumData, and of the
// two layers of its gridded values over the nodes 0..GridDivisions + 2 holding
// a value (GridValueRange columns 2 and 3). Nothing happens
// while the plot holds no data; a mean over nothing is 0, and so is a deviation
// over fewer than two values.
void AppendedDataStats();
// The same on the numbers given: mean and sample deviation, both 0 for none.
struct MeanAndDeviation {
  double mean = 0, deviation = 0;
};
MeanAndDeviation SampleStatistics(const std::vector<double>& values);

// The appended numbers (presentation 0), or grid layer `gridKind` of the
// gridded values (presentations 1..4).
ValueSource ClassValueSource(const PlotRecord& r, int16_t presentation, int16_t gridKind);

}  // namespace tv
