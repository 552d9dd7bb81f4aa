#include "analysis/Classification.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "stereonet/DataPoints.h"

namespace tv {

namespace {

int16_t Whole16(const Tagged& cell) {
  const std::optional<double> v = cell.number();
  return v ? RoundToInt16(*v).value_or(0) : int16_t{0};
}

bool IsMissingNumber(float value) { return value == static_cast<float>(kMissing); }

}  // namespace

// ---------------------------------------------------------------- the rules

ClassRules ReadClassRules(ClassifMode mode, const Table2<Tagged>& table, bool commaFlag) {
  ClassRules rules;
  rules.mode = mode;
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
  for (int32_t k = 2; k <= rules.n; ++k)
    if (value <= rules.limits[static_cast<std::size_t>(k)]) return static_cast<int16_t>(k);
  return static_cast<int16_t>(rules.n + 1);
}

int16_t ClassOfText(const ClassRules& rules, const std::string& text, bool commaFlag) {
  if (rules.mode == ClassifMode::kByTypeRanges) {
    if (text.empty()) return rules.low ? 1 : 0;
    return ClassOfValue(rules, ParseLocaleNumber(text, commaFlag));
  }
  if (rules.mode != ClassifMode::kByTextTypes) return 0;
  if (text.empty()) return rules.other ? 1 : 0;
  const std::string wanted = rules.exact ? text : LowerCase1252(text);
  for (int32_t k = 1; k <= rules.n && static_cast<std::size_t>(k) < rules.names.size(); ++k)
    if (rules.names[static_cast<std::size_t>(k)] == wanted) return static_cast<int16_t>(k + 1);
  return rules.other ? 1 : 0;
}

std::string ClassSymbolCode(const Table2<int16_t>& symbols, int16_t cls) {
  const int slot = kUnclassifiedSlot + cls;
  const bool classified = cls >= 1 && symbols.contains(slot, 2);
  const int from = classified ? slot : kUnclassifiedSlot;
  if (!symbols.contains(from, 2)) return "000000";
  return FormatNumber(symbols(from, 0), "00") + FormatNumber(symbols(from, 1), "00") +
         (classified ? FormatNumber(symbols(from, 2), "00") : std::string("00"));
}

bool ClassTableUnset(const Table2<Tagged>& table) {
  if (!table.contains(1, 1)) return true;
  const std::optional<double> a = table(0, 1).number();
  const std::optional<double> b = table(1, 1).number();
  return a && b && *a == kUnsetClassTable && *b == kUnsetClassTable;
}

// ---------------------------------------------------------------- assignment

void AssignDataClasses(ClassifMode mode) {
  if (mode == ClassifMode::kNotClassified) return;
  AppState& app = App();
  PlotStore& plots = app.plots;
  PlotRecord* r = plots.CurrentRecord();
  if (!r || !plots.HasPointArrays(plots.gCurrentPlot)) return;
  PointArrays& points = plots.Points(plots.gCurrentPlot);
  const bool comma = DecimalIsComma();
  ClassRules rules = ReadClassRules(mode, r->ClassTable, comma);
  // The appended numbers are stored as 32-bit reals: a limit typed as a value
  // that occurs in the data must compare equal to it.
  if (mode == ClassifMode::kByValueRanges)
    for (double& limit : rules.limits) limit = static_cast<float>(limit);

  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  const int32_t last = std::min(r->NumRows, points.capacity());
  r->NumClassified = 0;
  for (int32_t i = 1; i <= last; ++i) {
    int16_t cls = 0;
    if (points.gDataDip(i) != static_cast<int32_t>(kMissing)) {
      if (mode == ClassifMode::kByValueRanges) {
        const float value =
            i <= points.appNumCapacity() ? points.gAppNumValue(i) : static_cast<float>(kMissing);
        if (!IsMissingNumber(value)) cls = ClassOfValue(rules, value);
      } else {
        const std::string none;
        const std::string& text = i <= points.appTextCapacity() ? points.gAppNonNumValue(i) : none;
        cls = ClassOfText(rules, text, comma);
      }
      if (cls >= 1) ++r->NumClassified;
    }
    points.gPointBaseSymbol(i) = ClassSymbolCode(symbols, cls);
  }
}

// ---------------------------------------------------------------- statistics

MeanAndDeviation SampleStatistics(const std::vector<double>& values) {
  MeanAndDeviation s;
  if (values.empty()) return s;
  double sum = 0;
  for (double v : values) sum += v;
  s.mean = sum / static_cast<double>(values.size());
  if (values.size() < 2) return s;
  double squares = 0;
  for (double v : values) squares += (v - s.mean) * (v - s.mean);
  s.deviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
  return s;
}

void AppendedDataStats() {
  PlotStore& store = App().plots;
  const PlotStore& plots = store;  // reading the grid values makes none
  const int32_t plot = plots.gCurrentPlot;
  PlotRecord* r = store.CurrentRecord();
  if (!r || r->NumData <= 0 || !plots.HasPointArrays(plot)) return;
  const PointArrays& points = plots.Points(plot);
  const DataGrid& grid = plots.grdData(plot);

  std::vector<double> values;
  const int32_t rows = std::min(r->NumData, grid.Rows() - 1);
  for (int32_t row = 1; row <= rows; ++row) {
    const double number = GridNumber(grid, row, 0);
    if (number < 1 || number > points.appNumCapacity()) continue;
    const float v = points.gAppNumValue(static_cast<long long>(number));
    if (!IsMissingNumber(v)) values.push_back(v);
  }
  const MeanAndDeviation appended = SampleStatistics(values);
  r->AppendedMean = appended.mean;
  r->AppendedStdDev = appended.deviation;

  std::vector<double> layer[kGridValueKinds];
  const int last = std::clamp(r->GridDivisions + 2, 0, kDensityNodes - 1);
  for (int x = 0; x <= last; ++x) {
    for (int y = 0; y <= last; ++y) {
      const double v0 = plots.gGridValues(x, y, 0, plot);
      if (v0 == kNotComputedLow) continue;
      layer[0].push_back(v0);
      layer[1].push_back(plots.gGridValues(x, y, 1, plot));
    }
  }
  const MeanAndDeviation means = SampleStatistics(layer[0]);
  const MeanAndDeviation sums = SampleStatistics(layer[1]);
  r->GridValueRange(0, kGridMeanColumn) = means.mean;
  r->GridValueRange(1, kGridMeanColumn) = sums.mean;
  r->GridValueRange(0, kGridDeviationColumn) = means.deviation;
  r->GridValueRange(1, kGridDeviationColumn) = sums.deviation;
}

// ---------------------------------------------------------------- limit procedures

ValueSource ClassValueSource(const PlotRecord& r, int16_t presentation, int16_t gridKind) {
  ValueSource s;
  if (presentation == 0) {
    s.minimum = r.AppendedRange(0, 0);
    s.maximum = r.AppendedRange(0, 1);
    s.mean = r.AppendedMean;
    s.deviation = r.AppendedStdDev;
  } else {
    const int k = gridKind == 1 ? 1 : 0;
    s.minimum = r.GridValueRange(k, 0);
    s.maximum = r.GridValueRange(k, 1);
    s.mean = r.GridValueRange(k, kGridMeanColumn);
    s.deviation = r.GridValueRange(k, kGridDeviationColumn);
  }
  return s;
}

}  // namespace tv
