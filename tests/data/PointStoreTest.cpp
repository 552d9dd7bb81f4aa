#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppState.h"
#include "data/FastLines.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "geometry/Angles.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "shell/NewPlotDefaults.h"

namespace tv {
namespace {

class PointStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().plots.PrepareSlots(4);
    plotNumber = FindFreePlotSlot();
    App().plots.gCurrentPlot = plotNumber;
    SetNewFVariables(plotNumber);
  }
  void TearDown() override { ResetAppState(); }

  PlotRecord& plot() { return App().plots.gPlotData(plotNumber); }
  PointArrays& points() { return App().plots.Points(plotNumber); }
  DataGrid& grid() { return App().plots.grdData(plotNumber); }

  static ParsedLine Values(const std::string& dip, const std::string& azimuth) {
    ParsedLine v;
    v.dip = dip;
    v.azimuth = azimuth;
    v.appNumber = v.appText = v.appLinePlunge = kNotCarried;
    return v;
  }

  // Stores the values as the next point, read as the plot holds its points;
  // returns its number.
  int32_t Store(ParsedLine v, PrimaryDataType primary,
                SecondaryDataType secondary = SecondaryDataType::kNone,
                bool plotSecondary = false) {
    plot().PrimaryDataType = primary;
    if (secondary != SecondaryDataType::kNone) plot().SecondaryDataType = secondary;
    return Join(std::move(v), primary, secondary, plotSecondary);
  }
  // Stores the values as the next point, read as given whatever the plot holds.
  int32_t Join(ParsedLine v, PrimaryDataType primary,
               SecondaryDataType secondary = SecondaryDataType::kNone, bool plotSecondary = false) {
    flags = {};
    StoreDataPoint(row, v, primary, secondary, plotSecondary, flags.outOfMemory, flags.badLine,
                   flags.badNumber);
    stored = v;
    return row;
  }

  std::vector<std::string> GridRow(int32_t r) {
    std::vector<std::string> cells;
    for (int32_t c = 0; c < DataGrid::kColumns; ++c) cells.push_back(grid().TextMatrix(r, c));
    return cells;
  }

  static std::vector<std::string> ProjectedRow(int32_t r, double plunge, double trend,
                                               int16_t plotType = 1) {
    const float p = static_cast<float>(DegToRad(plunge));
    const float t = static_cast<float>(DegToRad(trend));
    int16_t x = 0, y = 0;
    EXPECT_TRUE(ProjectPoint(plotType, p, t, x, y));
    return {IntText(r), IntText(x), IntText(y), SingleText(p), SingleText(t)};
  }

  std::string Code(int slot) {
    const Settings& s = App().settings;
    std::string code;
    for (int f = 0; f < 3; ++f) code += FormatNumber(s.SymbolArray(slot, f), "00");
    return code;
  }

  int32_t plotNumber = 0;
  int32_t row = 0;
  ParsedLine stored;
  struct {
    bool outOfMemory, badLine, badNumber;
  } flags{};
};

TEST_F(PointStore, AnInvalidPointKeepsItsRowAndNothingElse) {
  plot().NumericAppended = kTrue16;
  ParsedLine v = Values("ERROR 5: not orientation data", "");
  v.appNumber = "TRUE";
  EXPECT_EQ(Store(v, PrimaryDataType::kPlanes), 1);
  EXPECT_FALSE(flags.outOfMemory);
  EXPECT_EQ(points().gDataDip(1), -9999);
  EXPECT_EQ(points().gPointSymbol(1), "");
  EXPECT_EQ(points().gAppNumValue(1), -9999.0f);  // no value
  EXPECT_EQ(plot().FoundTypes(0, 0), Tagged(std::string()));
  EXPECT_EQ(GridRow(1), (std::vector<std::string>{"1", "9999", "9999", "-9999", "0"}));

  // an empty dip or azimuth is no point either
  EXPECT_EQ(Store(Values("30", ""), PrimaryDataType::kPlanes), 2);
  EXPECT_EQ(points().gDataDip(2), -9999);
  EXPECT_EQ(GridRow(2)[3], "-9999");
}

// A point read as the other kind than the plot's main points is stored in the
// plot's kind, where it is drawn: a plane joining lines as its pole, a line
// joining planes as the plane whose pole it is (an upward line as the same line
// pointing down). A secondary of the other kind is left out.
TEST_F(PointStore, APointOfTheOtherKindIsStoredAsThePlotHoldsItWhereItIsDrawn) {
  struct Case {
    PrimaryDataType plot, read;
    const char* dip;
    const char* azimuth;
    int32_t storedDip, storedAzimuth;
    double drawnPlunge, drawnTrend;
  };
  using P = PrimaryDataType;
  const Case cases[] = {
      {P::kLines, P::kPlanes, "40", "100", 50, 280, 50, 280},
      {P::kPlanes, P::kLines, "30", "045", 60, 225, 30, 45},
      {P::kPlanes, P::kLines, "-30", "045", 60, 45, 30, 225},
      {P::kLines, P::kLines, "40", "100", 40, 100, 40, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dip) + "/" + c.azimuth);
    plot().PrimaryDataType = c.plot;
    const int32_t i = Join(Values(c.dip, c.azimuth), c.read);
    EXPECT_EQ(points().gDataDip(i), c.storedDip);
    EXPECT_EQ(points().gDataAz(i), c.storedAzimuth);
    EXPECT_EQ(GridRow(i), ProjectedRow(i, c.drawnPlunge, c.drawnTrend));
  }

  plot().PrimaryDataType = P::kPlanes;
  plot().SecondaryDataType = SecondaryDataType::kLine;
  ParsedLine v = Values("40", "100");
  v.secondDip = "70";
  v.secondAzimuth = "010";
  const int32_t i = Join(v, P::kPlanes, SecondaryDataType::kPlane);
  EXPECT_EQ(points().gDataDip(i), 40);
  EXPECT_EQ(points().gSecDip(i), kMissing);
  EXPECT_EQ(points().gSecAz(i), kMissing);
}

TEST_F(PointStore, APlaneIsStoredAsMeasuredAndGriddedAsItsPole) {
  Store(Values("30", "120"), PrimaryDataType::kPlanes);
  EXPECT_EQ(points().gDataDip(1), 30);
  EXPECT_EQ(points().gDataAz(1), 120);
  EXPECT_EQ(points().gPointGridRow(1), 1);
  EXPECT_EQ(stored.dip, "60");
  EXPECT_EQ(stored.azimuth, "300");
  EXPECT_EQ(GridRow(1), ProjectedRow(1, 60, 300));
  EXPECT_EQ(points().gPointSymbol(1), Code(0));
  EXPECT_EQ(points().gPointBaseSymbol(1), Code(0));

  // lines stay lines; degrees round half to even
  Store(Values("20.5", "199.5"), PrimaryDataType::kLines);
  EXPECT_EQ(points().gDataDip(2), 20);
  EXPECT_EQ(points().gDataAz(2), 200);
  EXPECT_EQ(GridRow(2), ProjectedRow(2, 20.5, 199.5));

  // the plotted secondary line of a plane; the plotted secondary plane as its pole
  ParsedLine v = Values("30", "120");
  v.secondDip = "10";
  v.secondAzimuth = "30";
  Store(v, PrimaryDataType::kPlanes, SecondaryDataType::kLine, true);
  EXPECT_EQ(points().gDataDip(3), 30);
  EXPECT_EQ(points().gSecDip(3), 10);
  EXPECT_EQ(points().gSecAz(3), 30);
  EXPECT_EQ(GridRow(3), ProjectedRow(3, 10, 30));
  Store(v, PrimaryDataType::kPlanes, SecondaryDataType::kPlane, true);
  EXPECT_EQ(GridRow(4), ProjectedRow(4, 80, 210));

  // the equal-angle net projects the same orientation elsewhere
  plot().PlotType = PlotType::kEqualAngle;
  Store(Values("30", "120"), PrimaryDataType::kPlanes);
  EXPECT_EQ(GridRow(5), ProjectedRow(5, 60, 300, 2));
  EXPECT_NE(GridRow(5)[1], GridRow(1)[1]);
}

TEST_F(PointStore, AForeignDecimalSeparatorPlotsWhereTheRegionalOneDoes) {
  for (bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    const std::string dip = comma ? "45.5" : "45,5";
    const std::string az = comma ? "120.5" : "120,5";
    const int32_t i = Store(Values(dip, az), PrimaryDataType::kLines);
    EXPECT_EQ(points().gDataDip(i), 46);
    EXPECT_EQ(GridRow(i), ProjectedRow(i, 45.5, 120.5)) << "comma=" << comma;
    // a plane goes through its pole exactly as the regional text would
    const std::string regionalDip = comma ? "45,5" : "45.5";
    const std::string regionalAz = comma ? "120,5" : "120.5";
    const int32_t j = Store(Values(dip, az), PrimaryDataType::kPlanes);
    const int32_t k = Store(Values(regionalDip, regionalAz), PrimaryDataType::kPlanes);
    for (int c = 1; c < DataGrid::kColumns; ++c)
      EXPECT_EQ(GridRow(j)[c], GridRow(k)[c]) << "comma=" << comma;
    EXPECT_NE(GridRow(j)[3], "-9999");
  }
}

TEST_F(PointStore, EveryConventionStoresTheSameMeasurement) {
  using P = PrimaryDataType;
  struct Case {
    int16_t convention;
    PrimaryDataType primary;
    std::string line;
    int dip, azimuth;
  };
  const std::vector<Case> cases = {
      {1, P::kPlanes, "30\t120", 30, 120},       {2, P::kPlanes, "120\t30", 30, 120},
      {3, P::kPlanes, "30\t30\tSE", 30, 120},    {4, P::kPlanes, "30\tSE\t30", 30, 120},
      {5, P::kPlanes, "30\t30", 30, 120},        {6, P::kPlanes, "30\t30", 30, 120},
      {11, P::kPlanes, "30\t120", 30, 120},      {-1, P::kPlanes, "30\tS60E", 30, 120},
      {-2, P::kPlanes, "S60E\t30", 30, 120},     {-3, P::kPlanes, "N30E\t30\tSE", 30, 120},
      {-4, P::kPlanes, "30\tSE\tN30E", 30, 120}, {-5, P::kPlanes, "30\tN30E", 30, 120},
      {-16, P::kPlanes, "N30E\t30", 30, 120},    {1, P::kLines, "20\t200", 20, 200},
      {11, P::kLines, "200\t20", 20, 200},       {-1, P::kLines, "20\tS20W", 20, 200},
      {-11, P::kLines, "S20W\t20", 20, 200},     {16, P::kLines, "200\t20", 20, 200},
  };
  for (const Case& c : cases) {
    ColumnMap map;
    BuildColumnMap(0, c.primary, SecondaryDataType::kNone, 0, 0, 0, 0, map, c.convention);
    int16_t plane = 0, trendFirst = 0, quadrant = 0;
    DecodeConvention(c.convention, plane, trendFirst, quadrant);
    ParsedLine v = Values("", "");
    ParseDataLine(c.line, v, MaxArrayValue(map), c.primary, SecondaryDataType::kNone, plane,
                  trendFirst, quadrant, map, "\t");
    const int32_t i = Store(v, c.primary);
    EXPECT_EQ(points().gDataDip(i), c.dip) << c.line << " in " << c.convention;
    EXPECT_EQ(points().gDataAz(i), c.azimuth) << c.line << " in " << c.convention;
  }
}

// The parser hands its numbers on with its texts; a caller may change a text
// in between (the decimal question rewrites the number), and the store must
// then read the text it is given, as it reads texts nobody parsed.
TEST_F(PointStore, TextsChangedAfterTheParseAreStoredAsGiven) {
  using P = PrimaryDataType;
  struct Case {
    const char* what;
    bool comma;
    PrimaryDataType primary;
    std::string line;
    void (*edit)(ParsedLine&);
  };
  const std::vector<Case> cases = {
      {"nothing changed", false, P::kPlanes, "30\t045\t1.5", [](ParsedLine&) {}},
      {"nothing changed, lines", false, P::kLines, "30,5\t045\t1.5", [](ParsedLine&) {}},
      {"number answered", false, P::kPlanes, "30\t045\t12,5",
       [](ParsedLine& v) { v.appNumber = "12.5"; }},
      {"number answered, comma", true, P::kPlanes, "30\t045\t12.5",
       [](ParsedLine& v) { v.appNumber = "12,5"; }},
      {"number replaced", false, P::kLines, "30\t045\t1.5",
       [](ParsedLine& v) { v.appNumber = "7"; }},
      {"dip and azimuth replaced", false, P::kPlanes, "30\t045\t1.5",
       [](ParsedLine& v) { v.dip = "60,5", v.azimuth = "300"; }},
      {"line replaced", true, P::kLines, "30\t045\t1,5", [](ParsedLine& v) { v.dip = "-20,25"; }},
      {"parsed under another separator", false, P::kLines, "30\t045\t1,234.5",
       [](ParsedLine&) { SetDecimalIsComma(true); }},
  };
  for (const Case& c : cases) {
    ScopedDecimalComma regional(c.comma);
    ColumnMap map;
    BuildColumnMap(0, c.primary, SecondaryDataType::kNone, 0, 0, -1, 0, map, 1);
    plot().NumericAppended = kTrue16;
    ParsedLine parsed = Values("", "");
    parsed.appNumber = "TRUE";
    ParseDataLine(c.line, parsed, MaxArrayValue(map), c.primary, SecondaryDataType::kNone, 1, 0, 0,
                  map, "\t");
    c.edit(parsed);
    // The same texts as nobody parsed them.
    ParsedLine plain = Values(parsed.dip, parsed.azimuth);
    plain.appNumber = parsed.appNumber;
    const int32_t i = Store(parsed, c.primary);
    const int32_t j = Store(plain, c.primary);
    EXPECT_EQ(points().gDataDip(i), points().gDataDip(j)) << c.what;
    EXPECT_EQ(points().gDataAz(i), points().gDataAz(j)) << c.what;
    EXPECT_EQ(points().gAppNumValue(i), points().gAppNumValue(j)) << c.what;
    EXPECT_EQ(points().gPointSymbol(i), points().gPointSymbol(j)) << c.what;
    std::vector<std::string> a = GridRow(i), b = GridRow(j);
    a.erase(a.begin()), b.erase(b.begin());
    EXPECT_EQ(a, b) << c.what;
  }
  // The texts given were read: the answered and replaced numbers, the replaced
  // plane, and a number that reads as none under the other separator.
  EXPECT_EQ(points().gAppNumValue(5), 12.5f);
  EXPECT_EQ(points().gAppNumValue(7), 12.5f);
  EXPECT_EQ(points().gAppNumValue(9), 7.0f);
  EXPECT_EQ(points().gDataDip(11), 60);
  EXPECT_EQ(points().gDataAz(11), 300);
  EXPECT_EQ(points().gAppNumValue(15), 0.0f);
}

TEST_F(PointStore, SymbolRowFollowsOverlaysAxisLabelAndPlungeSign) {
  Settings& s = App().settings;
  for (int slot = 0; slot <= 20; ++slot) s.SymbolArray(slot, 0) = static_cast<int16_t>(slot);
  using D = DataType;
  struct Case {
    std::string label;
    DataType dataType;
    int16_t overlays, lastMode;
    std::string plunge;
    int slot;
  };
  const std::vector<Case> cases = {
      {"", D::kLines, 0, 0, "20", 0},
      {"", D::kLines, 0, 0, "-20", 1},
      {"P", D::kPolarLines, 0, 0, "-20", 20},
      {"P", D::kLines, 0, 0, "-20", 19},
      {"T", D::kPolarLines, 0, 0, "20", 19},
      {"", D::kLines, 1, 2, "-20", 3},
      {"", D::kLines, 1, 3, "-20", 4},
      {"", D::kLines, 1, 3, "20", 3},
      {"", D::kLines, 6, 3, "-20", 2},
      {"", D::kLines, 12, 2, "20", 7},
      // a horizontal line written as pointing up (a T axis) points up
      {"", D::kLines, 0, 0, "-0", 1},
      {"", D::kLines, 0, 0, "0", 0},
  };
  for (const Case& c : cases) {
    plot().AxisLabel = c.label;
    plot().DataType = c.dataType;
    plot().Overlays(0, 0) = c.overlays;
    if (c.overlays > 0) plot().Overlays(c.overlays, 1) = c.lastMode;
    const int32_t i = Store(Values(c.plunge, "200"), PrimaryDataType::kLines);
    EXPECT_EQ(points().gPointSymbol(i).str().substr(0, 2), FormatNumber(c.slot, "00"))
        << c.label << " overlays " << c.overlays << " mode " << c.lastMode << " " << c.plunge;
    EXPECT_EQ(points().gPointSymbol(i), Code(c.slot));
  }
  // lines loaded into a plot whose last overlay draws points are held as poles
  plot().Overlays(0, 0) = 1;
  plot().Overlays(1, 1) = 1;
  Store(Values("20", "200"), PrimaryDataType::kLines);
  EXPECT_EQ(stored.dip, "70");
  EXPECT_EQ(stored.azimuth, "020");
}

TEST_F(PointStore, AppendedValuesAreStoredAndTheirFoundValuesKept) {
  plot().NumericAppended = kTrue16;
  plot().NonNumericAppended = kTrue16;
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"2.5", "Granite"}, {"-4", "granite"}, {"2.5", "Eclogite"}, {"10", "12.5"}, {"7", "3"},
      {"1", "b"},         {"2", "c"},        {"3", "d"},          {"4", "e"},     {"5", "f"},
      {"6", "g"},         {"8", "h"},        {"9", "i"},          {"11", "j"}};
  for (const auto& [number, text] : rows) {
    ParsedLine v = Values("30", "120");
    v.appNumber = number;
    v.appText = text;
    Store(v, PrimaryDataType::kPlanes);
  }
  EXPECT_EQ(points().gAppNumValue(1), 2.5f);
  EXPECT_EQ(points().gAppNonNumValue(3), "Eclogite");  // a capital E is no error here
  EXPECT_EQ(points().gAppNonNumValue(14), "j");

  const PlotRecord& r = plot();
  EXPECT_EQ(r.AppendedRange(0, 0), -4);
  EXPECT_EQ(r.AppendedRange(0, 1), 11);
  EXPECT_EQ(r.AppendedRange(1, 0), 3);
  EXPECT_EQ(r.AppendedRange(1, 1), 12.5);

  std::vector<std::string> numbers, texts;
  for (int k = 0; k < kFoundValues; ++k) {
    numbers.push_back(r.FoundTypes(0, k).text());
    texts.push_back(r.FoundTypes(1, k).text());
  }
  EXPECT_EQ(numbers,
            (std::vector<std::string>{"2.5", "-4", "10", "7", "1", "2", "3", "4", "5", "6", "8"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Granite", "Eclogite", "12.5", "3", "b", "c", "d", "e",
                                             "f", "g", "h"}));

  ScanAppendedValues(0);
  EXPECT_EQ(plot().AppendedRange(0, 0), 999999999999999.0);
  EXPECT_EQ(plot().AppendedRange(1, 1), -999999999999999.0);
  EXPECT_EQ(plot().FoundTypes(1, 0), Tagged(std::string()));
  EXPECT_EQ(plot().FoundTypes(0, 0), Tagged(std::string()));
}

// The figures of the appended values taken again from the points counted are
// those storing only those points gives: the ranges, and the found values in
// the order their points come, a text found again in another case included.
TEST_F(PointStore, AppendedFiguresTakenAgainAreThoseOfThePointsCounted) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"2.5", "Granite"}, {"-4", "granite"}, {"2.5", "Eclogite"}, {"10", "12.5"},
      {"7", "3"},         {"1", "b"},        {"2", "b"},          {"3", "d"},
      {"4", "e"},         {"5", "f"},        {"6", "g"},          {"8", "h"},
      {"9", "i"},         {"11", "j"},       {"", "k"},           {"12", "B"}};
  struct Figures {
    std::vector<std::string> found;
    std::vector<double> ranges;
    bool operator==(const Figures&) const = default;
  };
  const auto figures = [this] {
    Figures f;
    for (int kind = 0; kind < 2; ++kind)
      for (int k = 0; k < kFoundValues; ++k) f.found.push_back(plot().FoundTypes(kind, k).text());
    for (int kind = 0; kind < 2; ++kind)
      for (int end = 0; end < 2; ++end) f.ranges.push_back(plot().AppendedRange(kind, end));
    return f;
  };
  // The rows from `first` on stored into a plot of their own.
  const auto storeFrom = [&](std::size_t first) {
    SetUp();
    row = 0;
    plot().NumericAppended = plot().NonNumericAppended = kTrue16;
    for (std::size_t k = first; k < rows.size(); ++k) {
      ParsedLine v = Values("30", "120");
      v.appNumber = rows[k].first.empty() ? "TRUE" : rows[k].first;
      v.appText = rows[k].second;
      Store(v, PrimaryDataType::kPlanes);
    }
    plot().NumData = plot().NumRows = plot().NumAllRows = row;
    return figures();
  };
  const Figures withoutFirst = storeFrom(1);
  const Figures all = storeFrom(0);
  ASSERT_NE(all, withoutFirst);

  TakeAppendedFigures(plotNumber);
  EXPECT_EQ(figures(), all);
  EXPECT_DOUBLE_EQ(plot().AppendedMean, 79.0 / 15);

  // Points of an overlay, stored one by one or in a run, give no figure.
  plot().Overlays(0, 0) = 1;
  ParsedLine overlaid = Values("30", "120");
  overlaid.appNumber = "100";
  overlaid.appText = "Marble";
  Store(overlaid, PrimaryDataType::kPlanes);
  FastPoint run[2];
  run[0].number = run[1].number = -50;
  bool full = false;
  StoreFastPoints(row, run, 2, full);
  ASSERT_FALSE(full);
  plot().Overlays(1, 0) = static_cast<int16_t>(row - plot().NumRows);
  plot().NumAllRows = row;
  ASSERT_EQ(points().gAppNumValue(row), -50);
  EXPECT_EQ(figures(), all) << "stored";
  TakeAppendedFigures(plotNumber);
  EXPECT_EQ(figures(), all) << "taken again";
  plot().Overlays(0, 0) = 0;
  plot().NumAllRows = plot().NumRows;

  // The first point is no longer counted: 2.5 and "granite" are found later.
  points().gDataDip(1) = kMissing;
  --plot().NumData;
  TakeAppendedFigures(plotNumber);
  EXPECT_EQ(figures(), withoutFirst);
  EXPECT_DOUBLE_EQ(plot().AppendedMean, 76.5 / 14);
  // Shown by a set the points lack, the plot counts none of them.
  plot().SecondaryDataType = SecondaryDataType::kLine;
  plot().UseSecondary = kTrue16;
  TakeAppendedFigures(plotNumber);
  const Figures none = figures();
  ScanAppendedValues(0);
  EXPECT_EQ(none, figures());
  EXPECT_EQ(plot().AppendedMean, 0);
}

TEST_F(PointStore, FaultyAppendedValuesAreFlaggedAndMarked) {
  plot().NumericAppended = kTrue16;
  plot().NonNumericAppended = kTrue16;
  ParsedLine v = Values("30", "120");
  v.appLinePlunge = "ERROR B: incorrect Appended line data";
  v.appLineTrend = "200.6";
  v.appNumber = "TRUE";  // not reached by the parse
  v.appText = "TRUE";
  Store(v, PrimaryDataType::kPlanes);
  EXPECT_TRUE(flags.badLine);
  EXPECT_FALSE(flags.badNumber);
  EXPECT_EQ(points().gAppLineDip(1), -99);
  EXPECT_EQ(points().gAppLineAz(1), 201);
  EXPECT_EQ(points().gAppNumValue(1), -9999.0f);
  EXPECT_EQ(points().gAppNonNumValue(1), "");
  EXPECT_EQ(plot().FoundTypes(0, 0), Tagged(std::string()));

  v = Values("30", "120");
  v.appLinePlunge = "12.5";
  v.appLineTrend = "S20W";
  v.appNumber = "ERROR D:12,5";
  v.appText = "schist";
  Store(v, PrimaryDataType::kPlanes);
  EXPECT_FALSE(flags.badLine);
  EXPECT_TRUE(flags.badNumber);
  EXPECT_EQ(points().gAppLineDip(2), 12);  // plain decimal reading, half to even
  EXPECT_EQ(points().gAppNumValue(2), -9999.0f);
  EXPECT_EQ(points().gAppNonNumValue(2), "schist");
  EXPECT_EQ(plot().FoundTypes(1, 0), Tagged(std::string())) << "no scan after a faulty number";

  v.appNumber = "3,5";
  {
    ScopedDecimalComma comma(true);
    Store(v, PrimaryDataType::kPlanes);
  }
  EXPECT_EQ(points().gAppNumValue(3), 3.5f);
  v.appNumber = "1,234.5";  // a thousands separator under a period separator
  Store(v, PrimaryDataType::kPlanes);
  EXPECT_EQ(points().gAppNumValue(4), 1234.5f);
}

TEST_F(PointStore, APlotWithoutPointArraysStoresNothing) {
  App().plots.PrepareSlots(1);
  App().plots.AddSlot();
  App().plots.AddSlot();
  App().plots.gCurrentPlot = 2;
  row = 5;
  ParsedLine v = Values("30", "120");
  PrimaryDataType primary = PrimaryDataType::kPlanes;
  SecondaryDataType secondary = SecondaryDataType::kNone;
  bool oom = false, badLine = true, badNumber = true;
  StoreDataPoint(row, v, primary, secondary, false, oom, badLine, badNumber);
  EXPECT_TRUE(oom);
  EXPECT_FALSE(badLine);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(App().plots.grdData(2).Rows(), 1);
}

// Points appended to a plot hold no value in every array beside the main ones
// that the plot carries (or the caller adds), until the route writes theirs;
// so do earlier points an array did not hold, and values left behind beyond
// the last point (by a merge given up) are no value again. Points already
// there keep theirs.
TEST(AppendPoints, AppendedPointsHoldNoValueInEveryArrayThePlotCarries) {
  struct Case {
    const char* name;
    PointFields carried, also;
  } cases[] = {
      {"nothing carried", {}, {}},
      {"secondary set", {true, false, false, false}, {}},
      {"appended line", {false, true, false, false}, {}},
      {"appended number", {false, false, true, false}, {}},
      {"appended text", {false, false, false, true}, {}},
      {"everything", {true, true, true, true}, {}},
      {"a secondary set the points bring", {}, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotRecord r;
    r.SecondaryDataType = c.carried.secondary ? SecondaryDataType::kLine : SecondaryDataType::kNone;
    r.LineAppended = c.carried.line ? kTrue16 : kFalse16;
    r.NumericAppended = c.carried.number ? kTrue16 : kFalse16;
    r.NonNumericAppended = c.carried.text ? kTrue16 : kFalse16;
    const PointFields fields = c.carried | c.also;

    // Points 1..2 in every array, a third in the main ones only (the plot
    // took a field on after it), values left behind at 4 and 5.
    PointArrays p;
    ASSERT_TRUE(p.grow(5, {true, true, true, true}));
    for (int32_t i = 1; i <= 5; ++i) {
      p.gSecDip(i) = p.gSecAz(i) = 10 + i;
      p.gAppLineDip(i) = p.gAppLineAz(i) = 20 + i;
      p.gAppNumValue(i) = 0.5f + static_cast<float>(i);
      p.gAppNonNumValue(i) = "left " + std::to_string(i);
    }
    PointArrays q;
    ASSERT_TRUE(q.grow(3, {}));
    ASSERT_TRUE(q.grow(2, {true, true, true, true}));
    for (int32_t i = 1; i <= 2; ++i) {
      q.gSecDip(i) = q.gSecAz(i) = 10 + i;
      q.gAppLineDip(i) = q.gAppLineAz(i) = 20 + i;
      q.gAppNumValue(i) = 0.5f + static_cast<float>(i);
      q.gAppNonNumValue(i) = "kept";
    }

    for (PointArrays* a : {&p, &q}) {
      ASSERT_EQ(AppendPoints(r, *a, 3, 2, c.also), 2);
      EXPECT_EQ(a->capacity(), 5);
      const int32_t firstMissing = a == &p ? 4 : 3;
      for (int32_t i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const bool none = i >= firstMissing;
        if (fields.secondary) {
          EXPECT_EQ(a->gSecDip(i), none ? -9999 : 10 + i);
          EXPECT_EQ(a->gSecAz(i), none ? -9999 : 10 + i);
        }
        if (fields.line) {
          EXPECT_EQ(a->gAppLineDip(i), none ? -99 : 20 + i);
          EXPECT_EQ(a->gAppLineAz(i), none ? 0 : 20 + i);
        }
        if (fields.number) {
          EXPECT_EQ(a->gAppNumValue(i), none ? -9999.0f : 0.5f + static_cast<float>(i));
        }
        if (fields.text) {
          EXPECT_EQ(a->gAppNonNumValue(i).empty(), none);
        }
      }
    }
    // Arrays the plot does not carry are not grown for it.
    EXPECT_EQ(q.secCapacity(), fields.secondary ? 5 : 2);
    EXPECT_EQ(q.appLineCapacity(), fields.line ? 5 : 2);
    EXPECT_EQ(q.appNumCapacity(), fields.number ? 5 : 2);
    EXPECT_EQ(q.appTextCapacity(), fields.text ? 5 : 2);

    // Never beyond the points the arrays hold; past the limit, one at a time.
    EXPECT_EQ(AppendPoints(r, q, 7, 1, c.also), 0);
    EXPECT_EQ(q.capacity(), 5);
    EXPECT_EQ(AppendPoints(r, q, 5, kMaxPointCapacity, c.also), 1);
    EXPECT_EQ(q.capacity(), 6);
    if (fields.number) {
      EXPECT_EQ(q.gAppNumValue(6), -9999.0f);
    }
  }
}

TEST_F(PointStore, GridRowsAreAddedNumberedAndSortedByXThenY) {
  AddDataGridRow(grid(), 3, "30", "90");
  EXPECT_EQ(grid().Rows(), 4);
  EXPECT_EQ(GridRow(2), (std::vector<std::string>{"2", "", "", "", ""}));
  EXPECT_EQ(GridRow(3), ProjectedRow(3, 30, 90));
  AddDataGridRow(grid(), 0, "30", "90");  // the heading row is never a point
  EXPECT_EQ(GridRow(0), (std::vector<std::string>{"", "", "", "", ""}));
  AddDataGridRow(grid(), 2, "abc", "10");
  EXPECT_EQ(GridRow(2), (std::vector<std::string>{"2", "9999", "9999", "-9999", "0"}));

  grid().SetRows(1);
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"10", "90"}, {"10", "270"}, {"ERROR 5", ""}, {"10", "0"}, {"10", "180"}, {"90", "0"}};
  for (std::size_t k = 0; k < lines.size(); ++k)
    AddDataGridRow(grid(), static_cast<int32_t>(k + 1), lines[k].first, lines[k].second);
  std::vector<std::string> said;
  App().hooks.showInfoLine = [&](const std::string& t) { said.push_back(t); };
  plot().NumRows = 6;
  SortDataGrid(grid());
  std::vector<std::string> order;
  for (int32_t r = 1; r < grid().Rows(); ++r) order.push_back(grid().TextMatrix(r, 0));
  // west, then south below north at x = 0 (centre before north), east, invalid last
  EXPECT_EQ(order, (std::vector<std::string>{"2", "5", "6", "4", "1", "3"}));
  EXPECT_EQ(said, (std::vector<std::string>{"Please wait - sorting data "}));
}

TEST_F(PointStore, TheSortWarnsOfLargeDataSets) {
  const std::string base = "Please wait - sorting data ";
  const std::string several =
      "    [Be patient - it may take several mins to sort this large data set]";
  const std::string longTime =
      "    [Be patient - it may take a long time to sort this large data set]";
  const std::string veryLong =
      "    [Be very patient - it may take a very long time to sort this large data set]";
  const std::vector<std::pair<int32_t, std::string>> cases = {{0, base},
                                                              {5000, base},
                                                              {5001, base + several},
                                                              {10000, base + several},
                                                              {10001, base + longTime},
                                                              {15000, base + longTime},
                                                              {15001, base + veryLong}};
  for (const auto& [rows, text] : cases) EXPECT_EQ(SortWaitMessage(rows), text) << rows;
  // without a main window the sort runs silently
  AddDataGridRow(grid(), 1, "10", "0");
  SortDataGrid(grid());
  EXPECT_EQ(grid().Rows(), 2);
}

}  // namespace
}  // namespace tv
