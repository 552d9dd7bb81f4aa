/*
 * Sorts a plot's points into classes by their appended number or text and writes the symbol code
 * of each. AssignPointClasses reads the class table once into a ClassRules, builds one code per
 * class number, then walks the points, passing numbers to ClassOfValue and texts to ClassOfText.
 * The class numbers these return index the code list directly, so both must stay within 0..n+2.
 */
#include "data/ClassAssignment.h"

#include <algorithm>

#include "data/PlotRecord.h"
#include "data/PointArrays.h"
#include "data/ShownPoints.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"

namespace tv {

namespace {

// A cell that is empty, not numeric or too large for 16 bits reads as 0, which means no switches
// set or, after the clamp, one class.
int16_t Whole16(const Tagged& cell) {
  const std::optional<double> v = cell.number();
  return v ? RoundToInt16(*v).value_or(0) : int16_t{0};
}

}  // namespace

ClassRules ReadClassRules(ClassifMode mode, const Table2<Tagged>& table, bool commaFlag) {
  ClassRules rules;
  rules.mode = mode;
  // These early rules have n = 0 and empty limits, with which ClassOfValue and ClassOfText put
  // nothing in a range or named class.
  if (mode < ClassifMode::kByValueRanges || mode > ClassifMode::kByTextTypes ||
      !table.contains(2, kSwitchRow))
    return rules;
  const int column = mode == ClassifMode::kByValueRanges ? 0 : 1;
  const int most = mode == ClassifMode::kByTextTypes ? kMaxTextTypes : kMaxRangeClasses;
  rules.n = std::clamp<int32_t>(Whole16(table(column, 0)), 1, most);
  const int16_t switches = Whole16(table(column, kSwitchRow));
  if (mode == ClassifMode::kByTextTypes) {
    rules.other = switches > 0;
    rules.exact = Whole16(table(2, kSwitchRow)) == 1;
    // Entry 0 is only a filler, so that an index here equals the row of the table.
    rules.names.assign(kTopLimitRow + 1, std::string());
    for (int row = 1; row <= kTopLimitRow; ++row) {
      const std::string name = table(2, row).text();
      rules.names[static_cast<std::size_t>(row)] = rules.exact ? name : LowerCase1252(name);
    }
  } else {
    rules.low = (switches & kKeepLow) != 0;
    rules.high = switches >= kKeepHigh;
    rules.limits.assign(kTopLimitRow + 1, 0.0);
    for (int row = 1; row <= kTopLimitRow; ++row)
      rules.limits[static_cast<std::size_t>(row)] =
          ParseLocaleNumber(table(column, row), commaFlag);
  }
  return rules;
}

int16_t ClassOfValue(const ClassRules& rules, double value) {
  if (rules.limits.size() <= static_cast<std::size_t>(kTopLimitRow)) return 0;
  if (value < rules.limits[1]) return rules.low ? 1 : 0;
  if (value > rules.limits[kTopLimitRow])
    return rules.high ? static_cast<int16_t>(rules.n + 2) : int16_t{0};
  // Limit k is the upper limit of base class k - 1, whose class number is k. With n = 3, lower
  // limits 0, 10, 20 and top 30, the value 10 gives 2, 10.5 gives 3, and 25 passes the loop and
  // gives 4.
  for (int32_t k = 2; k <= rules.n; ++k)
    if (value <= rules.limits[static_cast<std::size_t>(k)]) return static_cast<int16_t>(k);
  return static_cast<int16_t>(rules.n + 1);
}

int16_t ClassOfText(const ClassRules& rules, const std::string& text, bool commaFlag) {
  if (rules.mode == ClassifMode::kByTypeRanges) {
    // Tested before parsing, so that a missing text follows the low switch and is not ranked among
    // the limits as a number.
    if (text.empty()) return rules.low ? 1 : 0;
    return ClassOfValue(rules, ParseLocaleNumber(text, commaFlag));
  }
  if (rules.mode != ClassifMode::kByTextTypes) return 0;
  if (text.empty()) return rules.other ? 1 : 0;
  const std::string wanted = rules.exact ? text : LowerCase1252(text);
  // Number 1 is taken by the unmatched texts, hence k + 1. When two rows hold the same name, the
  // lower row wins.
  for (int32_t k = 1; k <= rules.n && static_cast<std::size_t>(k) < rules.names.size(); ++k)
    if (rules.names[static_cast<std::size_t>(k)] == wanted) return static_cast<int16_t>(k + 1);
  return rules.other ? 1 : 0;
}

std::string ClassSymbolCode(const Table2<int16_t>& symbols, int16_t cls) {
  const int slot = kUnclassifiedSlot + cls;
  const bool classified = cls >= 1 && symbols.contains(slot, 2);
  const int from = classified ? slot : kUnclassifiedSlot;
  if (!symbols.contains(from, 2)) return "000000";
  // Class 2 with 5, 3, 4 in slot 40 gives "050304"; without a class, slot 38 holding 5, 3 gives
  // "050300".
  return FormatNumber(symbols(from, 0), "00") + FormatNumber(symbols(from, 1), "00") +
         (classified ? FormatNumber(symbols(from, 2), "00") : std::string("00"));
}

int32_t AssignPointClasses(ClassifMode mode, const PlotRecord& record, PointArrays& points,
                           const Table2<int16_t>& symbols, bool commaFlag, int32_t first,
                           int32_t last) {
  // Clipped to the arrays' capacity as well as the data count, because the loop writes a symbol
  // for each index it visits.
  last = std::min({last, record.NumRows, points.capacity()});
  first = std::max(first, 1);
  if (mode == ClassifMode::kNotClassified || first > last) return 0;
  ClassRules rules = ReadClassRules(mode, record.ClassTable, commaFlag);
  // The appended numbers are stored as 32-bit reals: a limit typed as a value
  // that occurs in the data must compare equal to it.
  if (mode == ClassifMode::kByValueRanges)
    for (double& limit : rules.limits) limit = static_cast<float>(limit);

  // Each class's code, written once rather than once a point.
  std::vector<std::string> codes(static_cast<std::size_t>(rules.n) + 3);
  // Indices 0..n+2 run from no class to the high excess class, covering what both class functions
  // can return.
  for (std::size_t c = 0; c < codes.size(); ++c)
    codes[c] = ClassSymbolCode(symbols, static_cast<int16_t>(c));
  int32_t classified = 0;
  const ShownInOrder shown(record, points);
  for (int32_t i = first; i <= last; ++i) {
    int16_t cls = 0;
    if (shown.Holds(i)) {
      if (mode == ClassifMode::kByValueRanges) {
        // A point beyond the capacity of the number array counts as having no number, and is not
        // read.
        const float value =
            i <= points.appNumCapacity() ? points.gAppNumValue(i) : static_cast<float>(kMissing);
        if (!IsMissingNumber(value)) cls = ClassOfValue(rules, value);
      } else {
        const std::string none;
        const std::string& text = i <= points.appTextCapacity() ? points.gAppNonNumValue(i) : none;
        cls = ClassOfText(rules, text, commaFlag);
      }
      if (cls >= 1) ++classified;
    }
    // Written for points without a class too, so that a code from an earlier assignment does not
    // stay behind.
    points.gPointBaseSymbol(i) = codes[static_cast<std::size_t>(cls)];
  }
  return classified;
}

}  // namespace tv
