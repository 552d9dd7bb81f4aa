/*
 * Exercises how points of a plot get their class symbols and how class limits are proposed. The
 * fixture tests build plot 1 in the shared App(), fill its ClassTable, run AssignDataClasses and
 * then read the outcome back from each point's symbol code and from NumClassified. The statistics
 * test does the same with AppendedDataStats and the plot's grid. The remaining tests call the
 * limit, table and text helpers directly and need no plot.
 */
#include "analysis/Classification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClassifiedPlot.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

using namespace testing_plot;

// The mode decides which part of ClassTable counts: column 0 for kByValueRanges, column 1 for
// kByTypeRanges, and for kByTextTypes the count in column 1 with the names in column 2.
class ClassAssignment : public ::testing::Test, protected FakePlatform {
 protected:
  PlotRecord& Record() { return App().plots.gPlotData(1); }
  Table2<Tagged>& Table() { return Record().ClassTable; }
  const std::string& Code(int32_t point) { return App().plots.gPointBaseSymbol(1, point); }
  // The class a point's code names: the slot whose symbol it shows, less 38;
  // 0 for the hidden code of a datum without a class.
  int ClassOf(int32_t point) {
    // A code is three two-digit numbers, and "00" as the last one means hidden. Slots may share a
    // symbol, so the lowest matching class is returned. A visible code that matches no class gives
    // -1, which no test expects.
    const std::string& code = Code(point);
    if (code.substr(4) == "00") return 0;
    for (int cls = 1; cls <= 12; ++cls)
      if (ClassSymbolCode(App().settings.SymbolArray, static_cast<int16_t>(cls)) == code)
        return cls;
    return -1;
  }
  // Row 0 holds the number of base classes and rows 1 onwards their lower limits. Rows past the
  // count keep whatever an earlier call wrote.
  void Ranges(int column, std::vector<double> lower, double top, int16_t switches) {
    Table()(column, 0) = Tagged(static_cast<int32_t>(lower.size()));
    for (std::size_t k = 0; k < lower.size(); ++k)
      Table()(column, static_cast<long long>(k + 1)) = Tagged(lower[k]);
    Table()(column, kTopLimitRow) = Tagged(top);
    Table()(column, kSwitchRow) = Tagged(switches);
  }
};

TEST_F(ClassAssignment, ValueRangesPutALimitInTheLowerClass) {
  MakeAppendedPlot(true, false);
  const std::vector<float> values = {10, 10.0001f, 20, 20.5f, -1, 0};
  for (float v : values) AddAppendedPoint(30, 120, v);
  AddAppendedPoint(30, 120, std::nullopt);  // missing
  struct Case {
    int16_t switches;
    std::vector<int> classes;  // per point, the missing value last
    int32_t counted;
  };
  // With limits 0, 10 and 20, class 1 is for values below 0, classes 2 and 3 are the base classes
  // and class 4 is for values above 20. So 10 falls in class 2 and 10.0001 in class 3, while 0
  // itself still belongs to class 2. Without its switch, an outer class is dropped and its points
  // get 0.
  const Case cases[] = {
      {kKeepLow + kKeepHigh, {2, 3, 3, 4, 1, 2, 0}, 6},
      {0, {2, 3, 3, 0, 0, 2, 0}, 4},
      {kKeepLow, {2, 3, 3, 0, 1, 2, 0}, 5},
  };
  // The same points are classified again in each pass, so the second case also shows that 20.5 and
  // -1 lose their earlier classes and that the count starts afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches);
    Ranges(0, {0, 10}, 20, c.switches);
    AssignDataClasses(ClassifMode::kByValueRanges);
    for (int32_t i = 1; i <= 7; ++i)
      EXPECT_EQ(ClassOf(i), c.classes[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(Record().NumClassified, c.counted);
  }
  // A datum without a class keeps the colour and shape of slot 38, hidden.
  const Table2<int16_t>& s = App().settings.SymbolArray;
  EXPECT_EQ(Code(7), FormatNumber(s(38, 0), "00") + FormatNumber(s(38, 1), "00") + "00");
}

TEST_F(ClassAssignment, ALimitWrittenAsAStoredValueEqualsIt) {
  MakeAppendedPlot(true, false);
  // As a float, 0.1 is stored slightly above the double 0.1, so a plain comparison with the limit
  // would move it up to class 3.
  AddAppendedPoint(30, 120, 0.1f);
  AddAppendedPoint(30, 120, 2.3f);
  Ranges(0, {0, 0.1, 1}, 2.3, 0);
  AssignDataClasses(ClassifMode::kByValueRanges);
  EXPECT_EQ(ClassOf(1), 2);  // 0.1 belongs to the class below the limit 0.1
  EXPECT_EQ(ClassOf(2), 4);  // 2.3 is the top limit, inside the last class
}

TEST_F(ClassAssignment, TheHighClassFollowsTheLastBaseClass) {
  MakeAppendedPlot(true, false);
  AddAppendedPoint(30, 120, 99);
  // Five base classes take up classes 2 to 6, so the high class is 7 and its symbol is in slot 38
  // + 7 = 45.
  Ranges(0, {0, 1, 2, 3, 4}, 5, kKeepHigh);
  AssignDataClasses(ClassifMode::kByValueRanges);
  EXPECT_EQ(ClassOf(1), 7);
  EXPECT_EQ(Code(1), ClassSymbolCode(App().settings.SymbolArray, 7));
  const Table2<int16_t>& s = App().settings.SymbolArray;
  EXPECT_EQ(Code(1), FormatNumber(s(45, 0), "00") + FormatNumber(s(45, 1), "00") +
                         FormatNumber(s(45, 2), "00"));
}

TEST_F(ClassAssignment, InvalidPointsAndOverlaysAreLeftOut) {
  MakeAppendedPlot(true, false);
  AddAppendedPoint(30, 120, 5);
  const int32_t bad = AddInvalidRow();
  App().plots.Points(1).growAppNum(bad);
  // The value 5 lies inside the range 0 to 10, so only the row being invalid can keep it out of a
  // class.
  App().plots.gAppNumValue(1, bad) = 5;
  AddOverlay({{40, 200}}, 1);
  // Taken before the assignment, because an overlay point must keep its own code, whereas the
  // invalid row ends up with a hidden one.
  const std::string overlayCode = Code(3);
  Ranges(0, {0}, 10, kKeepLow + kKeepHigh);
  AssignDataClasses(ClassifMode::kByValueRanges);
  EXPECT_EQ(ClassOf(1), 2);
  EXPECT_EQ(Code(bad).substr(4), "00");
  EXPECT_EQ(Record().NumClassified, 1);
  EXPECT_EQ(Code(3), overlayCode);
}

TEST_F(ClassAssignment, TextsReadAsNumbers) {
  MakeAppendedPlot(false, true);
  AddAppendedPoint(30, 120, std::nullopt, "");
  AddAppendedPoint(30, 120, std::nullopt, "abc");  // reads as 0
  AddAppendedPoint(30, 120, std::nullopt, "15.5");
  AddAppendedPoint(30, 120, std::nullopt, "-3");
  struct Case {
    int16_t switches;
    std::vector<int> classes;
  };
  // An empty text counts as lying below the lowest limit, not as 0: it gets class 1 or none, while
  // "abc" gets class 2 either way.
  for (const Case& c : {Case{kKeepLow, {1, 2, 3, 1}}, Case{0, {0, 2, 3, 0}}}) {
    SCOPED_TRACE(c.switches);
    Ranges(1, {0, 10}, 20, c.switches);
    AssignDataClasses(ClassifMode::kByTypeRanges);
    for (int32_t i = 1; i <= 4; ++i)
      EXPECT_EQ(ClassOf(i), c.classes[static_cast<std::size_t>(i - 1)]) << i;
  }
  // The regional separator or the other one.
  ScopedDecimalComma comma(true);
  // Reading only up to the comma would give 10, which is the limit and belongs to class 2. Class 3
  // proves that the decimals were read.
  App().plots.gAppNonNumValue(1, 3) = "10,5";
  AssignDataClasses(ClassifMode::kByTypeRanges);
  EXPECT_EQ(ClassOf(3), 3);
}

TEST_F(ClassAssignment, TextTypesMatchByName) {
  MakeAppendedPlot(false, true);
  for (const char* text : {"sand", "Silt", "CLAY", "", "Gr\xE8s"})
    AddAppendedPoint(30, 120, std::nullopt, text);
  // Name k stands for class k + 1, since class 1 collects the texts that match no name.
  Table()(1, 0) = Tagged(int32_t{3});
  Table()(2, 1) = Tagged("Sand");
  Table()(2, 2) = Tagged("Clay");
  Table()(2, 3) = Tagged("GR\xC8S");
  struct Case {
    int16_t other, exact;
    std::vector<int> classes;
  };
  // Every matching text differs from its table name in case, so the exact switch leaves no match
  // at all and all five points fall to class 1, or to none when the other switch is off.
  const Case cases[] = {
      {1, 0, {2, 1, 3, 1, 4}},
      {0, 0, {2, 0, 3, 0, 4}},
      {1, 1, {1, 1, 1, 1, 1}},
      {0, 1, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.other) + " " + std::to_string(c.exact));
    Table()(1, kSwitchRow) = Tagged(c.other);
    Table()(2, kSwitchRow) = Tagged(c.exact);
    AssignDataClasses(ClassifMode::kByTextTypes);
    for (int32_t i = 1; i <= 5; ++i)
      EXPECT_EQ(ClassOf(i), c.classes[static_cast<std::size_t>(i - 1)]) << i;
  }
}

TEST_F(ClassAssignment, ModeZeroAndOutOfRangeCountsAreHarmless) {
  MakeAppendedPlot(true, false);
  AddAppendedPoint(30, 120, 5);
  const std::string before = Code(1);
  AssignDataClasses(ClassifMode::kNotClassified);
  EXPECT_EQ(Code(1), before);
  // Counts from a damaged table stay within the class slots.
  Ranges(0, {0}, 10, kKeepHigh);
  // Overwrites the count of 1 that Ranges stored. The high class would then be 502, but it is held
  // at 12, the last class, in slot 38 + 12 = 50. The code is compared directly because ClassOf
  // would return the lower class sharing that symbol.
  Table()(0, 0) = Tagged(int32_t{500});
  App().plots.gAppNumValue(1, 1) = 50;
  AssignDataClasses(ClassifMode::kByValueRanges);
  // Slot 50 (its symbol is also that of another class slot by default).
  EXPECT_EQ(Code(1), ClassSymbolCode(App().settings.SymbolArray, 12));
  EXPECT_EQ(Record().NumClassified, 1);
  // A negative count must act as an empty list of names. With the other switch off, the point then
  // has no class.
  Table()(1, 0) = Tagged(int32_t{-4});
  Table()(1, kSwitchRow) = Tagged(int16_t{0});
  AssignDataClasses(ClassifMode::kByTextTypes);
  EXPECT_EQ(ClassOf(1), 0);
}

TEST_F(ClassAssignment, AppendedStatistics) {
  MakeAppendedPlot(true, false);
  AddAppendedPoint(30, 120, 7.5f);
  PlotRecord& r = Record();
  // The 99s make sure both results are really written. A single value must give a deviation of 0,
  // although the n - 1 divisor would be 0.
  r.AppendedMean = r.AppendedStdDev = 99;
  AppendedDataStats();
  EXPECT_DOUBLE_EQ(r.AppendedMean, 7.5);
  EXPECT_DOUBLE_EQ(r.AppendedStdDev, 0);

  // These eight values have mean 5 and squared deviations adding up to 32, hence 32 / 7 below.
  // Point 1 is set to missing so that its 7.5 does not count.
  for (float v : {2.0f, 4.0f, 4.0f, 4.0f, 5.0f, 5.0f, 7.0f, 9.0f}) AddAppendedPoint(30, 120, v);
  AddAppendedPoint(30, 120, std::nullopt);
  App().plots.gAppNumValue(1, 1) = static_cast<float>(kMissing);
  // Grid nodes: three with values, the rest without.
  r.GridDivisions = 2;
  // All nodes are marked first, then three are given values, so the grid statistics must skip the
  // marked ones.
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 4; ++y) App().plots.gGridValues(x, y, 0, 1) = kNotComputedLow;
  const double means[] = {1, 2, 6}, sums[] = {10, 20, 30};
  for (int k = 0; k < 3; ++k) {
    App().plots.gGridValues(k, 1, 0, 1) = means[k];
    App().plots.gGridValues(k, 1, 1, 1) = sums[k];
  }
  AppendedDataStats();
  EXPECT_DOUBLE_EQ(r.AppendedMean, 5);
  EXPECT_NEAR(r.AppendedStdDev, std::sqrt(32.0 / 7), 1e-12);
  // Means 1, 2 and 6 average 3 with squared deviations 4 + 1 + 9 = 14, divided by 2. Sums 10, 20
  // and 30 average 20 with 200 / 2 = 100, so the deviation is 10.
  EXPECT_DOUBLE_EQ(r.GridValueRange(0, kGridMeanColumn), 3);
  EXPECT_DOUBLE_EQ(r.GridValueRange(1, kGridMeanColumn), 20);
  EXPECT_NEAR(r.GridValueRange(0, kGridDeviationColumn), std::sqrt(14.0 / 2), 1e-12);
  EXPECT_DOUBLE_EQ(r.GridValueRange(1, kGridDeviationColumn), 10);

  // No valid value: the statistics say 0 rather than keep another set's.
  for (int32_t i = 1; i <= r.NumRows; ++i)
    App().plots.gAppNumValue(1, i) = static_cast<float>(kMissing);
  AppendedDataStats();
  EXPECT_EQ(r.AppendedMean, 0);
  EXPECT_EQ(r.AppendedStdDev, 0);
  // Without data nothing is computed.
  r.AppendedMean = 3;
  // Unlike the case without valid values, which writes 0, an empty plot leaves the mean of 3
  // untouched.
  r.NumData = 0;
  AppendedDataStats();
  EXPECT_EQ(r.AppendedMean, 3);
}

TEST_F(ClassAssignment, TheGriddingReachesTheStatisticsThroughItsHook) {
  InstallCoreHooks(App().hooks);
  MakeAppendedPlot(true, false);
  AddAppendedPoint(30, 120, 2);
  AddAppendedPoint(30, 120, 4);
  AppendedDataStats();
  EXPECT_DOUBLE_EQ(Record().AppendedMean, 3);
}

TEST(LimitProcedures, EqualRanges) {
  struct Case {
    double minimum, maximum;
    int32_t n;
    std::vector<std::string> lower;
    std::string top;
  };
  // Limits are compared as texts, so their decimals matter: 0 to 5 in five classes gives "1.0" as
  // a lower limit but "5" as the top.
  const Case cases[] = {
      {0, 50, 5, {"0", "10", "20", "30", "40"}, "50"},
      {0, 0.4, 5, {"0.0", "0.08", "0.16", "0.24", "0.32"}, "0.4"},
      {0, 5, 5, {"0.0", "1.0", "2.0", "3.0", "4.0"}, "5"},
      {-7.5, 0.05, 1, {"-8"}, "0.05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    const ProposedLimits p = EqualRanges(c.minimum, c.maximum, c.n);
    EXPECT_EQ(p.lower, c.lower);
    EXPECT_EQ(p.top, c.top);
  }
  ScopedDecimalComma comma(true);
  EXPECT_EQ(EqualRanges(0, 0.4, 5).lower[1], "0,08");
}

TEST(LimitProcedures, StandardDeviationSplits) {
  struct Case {
    double minimum, maximum, mean, deviation;
    int32_t n;
    std::vector<std::string> lower;
    std::string top;
    bool keepLow, keepHigh;
  };
  // The mean always falls on a limit, and the spacing is a multiple of the deviation: mean 55 with
  // deviation 10 gives limits 30 apart, from -5 to 115. In the last row the maximum 50 exceeds the
  // top 40, which sets keepHigh. Data that just reach an outer limit, as in the row from 0 to 30,
  // set neither switch.
  const Case cases[] = {
      {0, 100, 40, 10, 4, {"0", "40", "80", "120"}, "160", false, false},
      {0, 100, 55, 10, 4, {"-5", "25", "55", "85"}, "115", false, false},
      // Small steps stay on the ladder: 0.5 deviations a class.
      {8, 12, 10, 2, 4, {"8.0", "9.0", "10.0", "11.0"}, "12.0", false, false},
      {0, 30, 10, 10, 3, {"0", "10", "20"}, "30", false, false},
      // Rounded up to 1.5 deviations a class, the first limit lies below the data.
      {-3, 50, 10, 10, 3, {"-5", "10", "25"}, "40", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mean);
    const std::optional<ProposedLimits> p =
        StdDevSplits({c.minimum, c.maximum, c.mean, c.deviation}, c.n);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lower, c.lower);
    EXPECT_EQ(p->top, c.top);
    EXPECT_EQ(p->keepLow, c.keepLow);
    EXPECT_EQ(p->keepHigh, c.keepHigh);
  }
  EXPECT_FALSE(StdDevSplits({0, 100, 40, 10}, 1));
  // Every value equal: the ladder still gives a step.
  EXPECT_TRUE(StdDevSplits({5, 5, 5, 1}, 3));
}

TEST(LimitProcedures, UnsetSourcesAndTables) {
  // The extremes start out reversed, and setting just one of them is enough to end the unset
  // state.
  ValueSource s{kNotComputedHigh, kNotComputedLow};
  EXPECT_TRUE(s.Unset());
  s.minimum = 0;
  EXPECT_FALSE(s.Unset());
  Table2<Tagged> t(3, 13);
  t(0, 1) = Tagged(int32_t{999999});
  t(1, 1) = Tagged(999999.0);
  EXPECT_TRUE(ClassTableUnset(t));
  // A limit of 0 is a real limit, so one such entry makes the table count as set.
  t(1, 1) = Tagged(0.0);
  EXPECT_FALSE(ClassTableUnset(t));
  EXPECT_EQ(CountingTexts(3), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(ClassText, LowerCaseOfWesternText) {
  // No single offset fits: \xC9 moves by 0x20, \x8A by 0x10 and \x9F becomes \xFF, while \xD7 is
  // not a letter and must stay as it is.
  EXPECT_EQ(LowerCase1252("Gr\xE8s \xC9T\xC9 \x8A\x8E\x8C\x9F\xD7"),
            "gr\xE8s \xE9t\xE9 \x9A\x9E\x9C\xFF\xD7");
}

}  // namespace
}  // namespace tv
