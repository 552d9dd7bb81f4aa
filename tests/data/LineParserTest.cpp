/*
 * Checks how one line of a data file becomes the text fields of a ParsedLine. A ColumnMap says
 * which column feeds each value, and ParseDataLine splits the line, checks the values and turns
 * planes into dip and dip direction. The fixture's Parse builds the map from the data kinds and
 * convention, while ParseWith takes one made by hand; both end in the same call. Errors come back
 * as text in the result: those of the orientation in the dip field, those of an appended value in
 * that value's own field. The parser also looks at the record of the current plot, so a slot has
 * to be chosen before parsing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/LineParser.h"
#include "data/PlotSlots.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"

namespace tv {
namespace {

using P = PrimaryDataType;
using S = SecondaryDataType;

class LineParser : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().plots.PrepareSlots(4);
    // The parser reads flags such as NonNumericAppended and Overlays from the current plot, so the
    // tests that set them through plot() need a real slot to be selected.
    App().plots.gCurrentPlot = FindFreePlotSlot();
  }
  void TearDown() override { ResetAppState(); }

  PlotRecord& plot() { return App().plots.gPlotData(App().plots.gCurrentPlot); }

  // Parses with a map built for the kinds and convention; the appended values
  // named in `appended` ("L" line, "N" number, "T" text) are expected.
  ParsedLine Parse(const std::string& line, PrimaryDataType primary, SecondaryDataType secondary,
                   int16_t convention, const std::string& appended = "",
                   const std::string& delimiters = "\t") {
    // The letters in appended become the -1 or 0 that BuildColumnMap takes for each appended
    // value. ParseWith reads the same letters again, so the map and the requests in the result
    // agree.
    const bool line_ = appended.find('L') != std::string::npos;
    const bool number = appended.find('N') != std::string::npos;
    const bool text = appended.find('T') != std::string::npos;
    ColumnMap map;
    BuildColumnMap(0, primary, secondary, 0, line_ ? -1 : 0, number ? -1 : 0, text ? -1 : 0, map,
                   convention);
    // The highest column in the map is the number of fields a line must have: planes with an
    // appended line and text use columns 1 to 5, so five.
    return ParseWith(line, map, MaxArrayValue(map), primary, secondary, convention, appended,
                     delimiters);
  }

  ParsedLine ParseWith(const std::string& line, ColumnMap& map, int16_t items,
                       PrimaryDataType primary, SecondaryDataType secondary, int16_t convention,
                       const std::string& appended = "", const std::string& delimiters = "\t") {
    ParsedLine out;
    // These fields go both ways. They carry "TRUE" or "FALSE" in, to say whether the value is
    // wanted, and bring the value or its error text out.
    out.appLinePlunge = appended.find('L') != std::string::npos ? "TRUE" : "FALSE";
    out.appNumber = appended.find('N') != std::string::npos ? "TRUE" : "FALSE";
    out.appText = appended.find('T') != std::string::npos ? "TRUE" : "FALSE";
    int16_t plane = 0, trendFirst = 0, quadrant = 0;
    // One convention number is split into the plane notation, the order of trend and plunge, and
    // whether azimuths are written as quadrants, as with -1 in these tests.
    DecodeConvention(convention, plane, trendFirst, quadrant);
    ParseDataLine(line, out, items, primary, secondary, plane, trendFirst, quadrant, map,
                  delimiters);
    return out;
  }
};

TEST_F(LineParser, LinesThatHoldNoMeasurementAreClassified) {
  // The mark at the start decides before the numbers do: "; a comment 12" is a comment although it
  // holds a number, and blanks ahead of the mark do not hide it. A blank line is no error and
  // leaves the fields empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"; a comment 12", "ERROR 1: comments line"},
      {"   * starred 30\t40", "ERROR 1: comments line"},
      {"  /T2", "ERROR /: /parameter line"},
      {"Dip\tDip direction", "ERROR 2: not data line"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [line, dip] : cases) {
    ParsedLine out = Parse(line, P::kPlanes, S::kNone, 1);
    EXPECT_EQ(out.dip, dip) << "'" << line << "'";
    if (dip.empty()) {
      EXPECT_EQ(out.azimuth, "");
    }
  }
}

TEST_F(LineParser, TooFewFieldsAreAcceptedOnlyForAMissingLastText) {
  // planes, appended line and appended text: five fields
  EXPECT_EQ(Parse("30\t120\t10\t200", P::kPlanes, S::kNone, 1, "LT").dip,
            "ERROR 3: not enough items in each data line");
  // The same four fields pass once the plot is flagged as having texts, because only the fifth,
  // the text, is missing. Three fields still fail, since the appended line would then lack its
  // trend.
  plot().NonNumericAppended = kTrue16;
  ParsedLine out = Parse("30\t120\t10\t200", P::kPlanes, S::kNone, 1, "LT");
  EXPECT_EQ(out.dip, "30");
  EXPECT_EQ(out.appText, "");
  EXPECT_EQ(out.appLinePlunge, "10");
  EXPECT_EQ(Parse("30\t120\t10", P::kPlanes, S::kNone, 1, "LT").dip,
            "ERROR 3: not enough items in each data line");
  // further fields are ignored
  EXPECT_EQ(Parse("30\t120\t10\t200\tschist\textra", P::kPlanes, S::kNone, 1, "LT").appText,
            "schist");
}

TEST_F(LineParser, PrimaryPlanesAreCheckedForRangeQuadrantAndMissingFields) {
  struct Case {
    std::string line;
    int16_t convention;
    std::string dip, azimuth;
  };
  // A quadrant azimuth comes back as degrees: S30E is 180 - 30 = 150. Numbers that need no
  // conversion keep their spelling and sign, so "-45" passes the range test by its magnitude and
  // is returned as "-45".
  const std::vector<Case> cases = {
      {"-45\t-30", 1, "-45", "-30"},  // magnitudes are tested
      {"90\t360", 1, "90", "360"},
      {"90.5\t120", 1, "ERROR 5: not orientation data", ""},
      {"30\t360.5", 1, "ERROR 5: not orientation data", ""},
      {"30\tx12", 1, "ERROR 5: not orientation data", ""},
      {"30\tS30E", -1, "30", "150"},
      {"30\tN30X", -1, "ERROR 4: not quadrant data", ""},
      {"30,,", 1, "ERROR 6: missing data", ""},
      {"30,,", -1, "ERROR 6: missing data", ""},
      {"30\t1e300", 1, "ERROR 5: not orientation data", ""},
      {"30\tabc", 5, "ERROR 7: unknown error", ""},  // a strike that is no number
  };
  for (const Case& c : cases) {
    const std::string delims = c.line.find(',') != std::string::npos ? "," : "\t";
    ParsedLine out = Parse(c.line, P::kPlanes, S::kNone, c.convention, "", delims);
    EXPECT_EQ(out.dip, c.dip) << c.line << " in " << c.convention;
    // An empty azimuth in a case means that it is not compared, not that the parser must leave it
    // empty.
    if (!c.azimuth.empty()) {
      EXPECT_EQ(out.azimuth, c.azimuth) << c.line;
    }
  }
}

TEST_F(LineParser, DirectionsAreValidFromZeroTo360) {
  // A direction has a single value, which goes to the azimuth while the dip is set to "0". Here
  // the sign counts: -1 is refused, although a plane may have an azimuth of -30.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"360", "0"},
      {"0", "0"},
      {"17.5", "0"},
      {"360.5", "ERROR 5: not orientation data"},
      {"-1", "ERROR 5: not orientation data"},
      {"1x", "ERROR 5: not orientation data"}};
  for (const auto& [line, dip] : cases) {
    ParsedLine out = Parse(line, P::kDirections, S::kNone, 1);
    EXPECT_EQ(out.dip, dip) << line;
    if (dip == "0") {
      EXPECT_EQ(out.azimuth, line);
    }
  }
  // S10W is 180 + 10 = 190.
  EXPECT_EQ(Parse("S10W", P::kDirections, S::kNone, -1).azimuth, "190");
  EXPECT_EQ(Parse("S10Q", P::kDirections, S::kNone, -1).dip, "ERROR 4: not quadrant data");

  // With overlays a direction column pair is read as a line.
  plot().Overlays(0, 0) = 1;
  ColumnMap map;
  map[0] = Tagged(int16_t{1});
  map[1] = Tagged(int16_t{2});
  ParsedLine out = ParseWith("20\t200", map, 2, P::kDirections, S::kNone, 1);
  EXPECT_EQ(out.dip, "20");
  EXPECT_EQ(out.azimuth, "200");
}

TEST_F(LineParser, SenseWrittenWithTheDipIsSplitOff) {
  ColumnMap map;
  // Slot 0 names the column of the dip, slot 1 that of the azimuth or strike and slot 2 that of
  // the sense. Two slots may name the same column, and the parser then has to take the letters off
  // the number.
  map[0] = Tagged(int16_t{2});  // the dip and its sense share column 2
  map[1] = Tagged(int16_t{1});
  map[2] = Tagged(int16_t{2});
  // A strike of 30 allows the dip directions 30 + 90 = 120 and 30 + 270 = 300. NE is 45, which is
  // 75 degrees from 120 but 105 from 300, so 120 is taken.
  ParsedLine out = ParseWith("30\t45NE", map, 2, P::kPlanes, S::kNone, 3);
  EXPECT_EQ(out.dip, "45");
  EXPECT_EQ(out.azimuth, "120");  // of the dip directions 120 and 300, the one toward NE
  out = ParseWith("30\t45Q", map, 2, P::kPlanes, S::kNone, 3);
  EXPECT_EQ(out.dip, "ERROR 5: not orientation data");
  // This convention needs a sense, so a dip without letters counts as missing data, not as a bad
  // number.
  out = ParseWith("30\t45", map, 2, P::kPlanes, S::kNone, 3);
  EXPECT_EQ(out.dip, "ERROR 6: missing data");
}

TEST_F(LineParser, EntryChecksGiveTheirCodes) {
  struct PlaneCase {
    std::string dip, azimuth, sense;
    int16_t convention, quadrant, code;
    std::string outDip, outAzimuth;
  };
  // The codes are 0 for a good entry, -1 for a value that is no orientation, -2 for a bad
  // quadrant, -3 for a missing value and -4 for a bad sense. A good strike is turned into a dip
  // direction: 30 becomes 120 in convention 5 without a sense, and in convention 4 the sense N
  // picks 300, which is 60 degrees from north, over 120.
  const std::vector<PlaneCase> planes = {
      {" 30", " 120", "", 1, 0, 0, "30", "120"},
      {"30NE", "120", "", 1, 0, 0, "30", "120"},  // a stray sense is split off and dropped
      {"30Q", "120", "", 1, 0, -1, "", ""},
      {"", "120", "", 1, 0, -3, "", ""},
      {"30", "N30E", "", 1, 1, 0, "30", "30"},
      {"30", "30", "", 5, 0, 0, "30", "120"},
      {"30", "30", "S", 3, 0, 0, "30", "120"},
      {"30", "30", "N", 4, 0, 0, "30", "300"},
      {"30", "30", "", 3, 0, -3, "", ""},
      {"30", "30", "Q", 3, 0, -4, "", ""},
      {"NE", "30", "", 3, 0, -1, "", ""},
      {"30", "N30E", "SE", 3, 1, 0, "30", "120"},
      {"30", "N30Q", "SE", 3, 1, -2, "", ""},
      {"91", "30", "", 1, 0, -1, "", ""},
      {"4x5", "30", "S", 3, 0, -1, "", ""},  // a dip that is no number beside its sense
  };
  for (const PlaneCase& c : planes) {
    // The check rewrites its three texts in place, so each case works on copies.
    std::string dip = c.dip, azimuth = c.azimuth, sense = c.sense;
    int16_t code = 0;
    // The call returns true for faulty entries as well; only the code tells them apart.
    EXPECT_TRUE(CheckPlaneEntry(dip, azimuth, sense, c.convention, c.quadrant, code));
    EXPECT_EQ(code, c.code) << c.dip << " " << c.azimuth << " conv " << c.convention;
    if (c.code == 0) {
      EXPECT_EQ(dip, c.outDip);
      EXPECT_EQ(azimuth, c.outAzimuth) << c.dip << " " << c.azimuth << " conv " << c.convention;
    }
  }

  struct LineCase {
    std::string plunge, trend;
    int16_t quadrant, code;
  };
  // A line has no sense, so letters after the plunge are split off and dropped. "S20" lacks its
  // second letter and is a bad quadrant. The ranges are tested on magnitudes, so -90 and -360
  // pass.
  const std::vector<LineCase> lines = {
      {"20", "200", 0, 0},  {"-90", "-360", 0, 0}, {"20", "", 0, -3},    {"", "10", 0, -3},
      {"20", "S20W", 1, 0}, {"20", "S20", 1, -2},  {"20NE", "10", 0, 0}, {"x", "10", 0, -1},
      {"20", "361", 0, -1}, {"90.1", "10", 0, -1}};
  for (const LineCase& c : lines) {
    std::string plunge = c.plunge, trend = c.trend;
    // Starts at a value that is none of the codes, so an expected 0 proves that the check wrote
    // it.
    int16_t code = 5;
    CheckLineEntry(plunge, trend, c.quadrant, code);
    EXPECT_EQ(code, c.code) << c.plunge << " " << c.trend;
  }
  std::string plunge = " 20NE", trend = "S20W";
  int16_t code = 0;
  CheckLineEntry(plunge, trend, 1, code);
  // Leading blanks and stray letters are gone from the caller's text, and S20W has become 180 + 20
  // = 200.
  EXPECT_EQ(plunge, "20");
  EXPECT_EQ(trend, "200");
}

TEST_F(LineParser, AppendedNumberSeparators) {
  struct Case {
    bool comma, convert;
    std::string value, result;
  };
  // A number with the other decimal separator is either converted, "12,5" to "12.5", or returned
  // behind "ERROR D:", so that the caller still has the value. "1,234.5" has both separators and
  // already reads correctly under a period.
  const std::vector<Case> cases = {
      {false, false, "12,5", "ERROR D:12,5"},
      {false, false, "1,234.5", "1,234.5"},
      {false, false, "12.5", "12.5"},
      {false, true, "12,5", "12.5"},
      {false, true, "1,234.5", "1,234.5"},  // a thousands separator is not swapped
      {true, false, "12.5", "ERROR D:12.5"},
      {true, false, "12,5", "12,5"},
      {true, true, "12.5", "12,5"},
      {false, false, "  7", "7"},
      {false, false, "abc", "ERROR 9: incorrect numeric data"},
  };
  for (const Case& c : cases) {
    ScopedDecimalComma region(c.comma);
    App().settings.ConvertDecimals = c.convert;
    ParsedLine out = Parse("30\t120\t" + c.value + "\tslate", P::kPlanes, S::kNone, 1, "NT");
    EXPECT_EQ(out.appNumber, c.result) << c.value << (c.comma ? " comma" : " period");
    EXPECT_EQ(out.appText, "slate") << "the text is read after a faulty number";
    EXPECT_EQ(out.dip, "30");
  }
  App().settings.ConvertDecimals = true;
  // Conversion also reaches the appended text, but only when the whole text is a number: "2,5"
  // becomes "2.5", while the comma in "E1,5 shale" stays.
  EXPECT_EQ(Parse("30\t120\t1\t2,5", P::kPlanes, S::kNone, 1, "NT").appText, "2.5");
  EXPECT_EQ(Parse("30\t120\t1\tE1,5 shale", P::kPlanes, S::kNone, 1, "NT").appText, "E1,5 shale");

  ParsedLine out = Parse("30,120,,slate", P::kPlanes, S::kNone, 1, "NT", ",");
  EXPECT_EQ(out.appNumber, "ERROR 8: missing numeric data");
  EXPECT_EQ(out.appText, "slate") << "the text is read after a missing number too";
  out = Parse("030\t45\t\tschist", P::kLines, S::kNone, 1, "NT");
  // Values come back as they were written, so the leading zero of "030" is kept.
  EXPECT_EQ(out.dip, "030");
  EXPECT_EQ(out.appNumber, "ERROR 8: missing numeric data");
  EXPECT_EQ(out.appText, "schist");
}

// "1,2,3" passes the lenient number test as thousands-separated text, but no
// reading with either decimal separator takes it as that number.
TEST_F(LineParser, ValuesTheRangeCheckCannotReadAreNotOrientations) {
  for (bool comma : {false, true}) {
    ScopedDecimalComma region(comma);
    // Each odd value is mirrored for the other region, so both passes test the same fault with the
    // two separators exchanged.
    const std::string odd = comma ? "1.2.3" : "1,2,3";
    const std::string trailing = comma ? "0.." : "0,,";
    SCOPED_TRACE(comma ? "comma" : "period");
    EXPECT_EQ(Parse("30\t" + odd, P::kLines, S::kNone, 1).dip, "ERROR 5: not orientation data");
    EXPECT_EQ(Parse("10\t" + trailing, P::kLines, S::kNone, 1).dip,
              "ERROR 5: not orientation data");
    EXPECT_EQ(Parse(odd + "\t120", P::kLines, S::kNone, 1).dip, "ERROR 5: not orientation data");
    EXPECT_EQ(Parse(odd + "\t120", P::kPlanes, S::kNone, 1).dip, "ERROR 5: not orientation data");
    EXPECT_EQ(Parse("30\t120\t20\t" + odd, P::kPlanes, S::kLine, 1).dip,
              "ERROR 5: not orientation data");
    // In an appended line the same value gives error B in that field, and not error 5 in the dip,
    // because the plane itself is still good.
    EXPECT_EQ(Parse("30\t120\t20\t" + odd, P::kPlanes, S::kNone, 1, "L").appLinePlunge,
              "ERROR B: incorrect Appended line data");
    EXPECT_EQ(Parse(odd, P::kDirections, S::kNone, 1).dip, "ERROR 5: not orientation data");
    // The foreign separator alone is still a decimal separator.
    const std::string foreign = comma ? "12.5" : "12,5";
    ParsedLine out = Parse("30\t" + foreign, P::kLines, S::kNone, 1);
    EXPECT_EQ(out.dip, "30");
    EXPECT_EQ(ParseLocaleNumber(out.azimuth, comma), 12.5);
    // A thousands separator beside the regional decimal one reads as written.
    out = Parse(comma ? "30\t1.0,5" : "30\t1,0.5", P::kLines, S::kNone, 1);
    EXPECT_EQ(out.dip, "30");
    EXPECT_EQ(ParseLocaleNumber(out.azimuth, comma), 10.5);
  }
}

// A faulty appended line is marked and the rest of the line still read: the
// point keeps its number and text (a point saved without its line is written so).
TEST_F(LineParser, AppendedLineErrorsKeepTheNumberAndTheText) {
  // With a quadrant convention the appended trend is converted like the azimuth of the plane: S20W
  // gives 200.
  ParsedLine out = Parse("30\tS60E\t10\tS20W\t5", P::kPlanes, S::kNone, -1, "LN");
  EXPECT_EQ(out.appLinePlunge, "10");
  EXPECT_EQ(out.appLineTrend, "200");
  EXPECT_EQ(out.appNumber, "5");

  // A plunge of 95 is beyond 90. The error replaces the plunge text only, so the dip stays "30"
  // and the line still counts as data.
  out = Parse("30\t120\t95\t20\t5", P::kPlanes, S::kNone, 1, "LN");
  EXPECT_EQ(out.appLinePlunge, "ERROR B: incorrect Appended line data");
  EXPECT_EQ(out.appNumber, "5");
  EXPECT_EQ(out.dip, "30");

  out = Parse("30,120,,20,5", P::kPlanes, S::kNone, 1, "LN", ",");
  EXPECT_EQ(out.appLinePlunge, "ERROR A: missing Appended line data");
  EXPECT_EQ(out.appNumber, "5");
  EXPECT_EQ(out.dip, "30");
}

// The missing value in both fields of a secondary line or plane is a point
// without one, as the program writes it; anywhere else it is no orientation.
TEST_F(LineParser, TheMissingValueInBothSecondaryFieldsIsNoSecondaryOrientation) {
  for (S secondary : {S::kLine, S::kPlane}) {
    ParsedLine out = Parse("30\t120\t-9999\t-9999", P::kPlanes, secondary, 1);
    EXPECT_EQ(out.dip, "30");
    EXPECT_EQ(out.secondDip, "-9999");
    EXPECT_EQ(out.secondAzimuth, "-9999");
    // Only the start of the message is compared. One missing value beside a real one is not taken
    // as "no secondary", and -9999 then fails the range check.
    EXPECT_EQ(Parse("30\t120\t-9999\t120", P::kPlanes, secondary, 1).dip.substr(0, 7), "ERROR 5");
  }
  EXPECT_EQ(Parse("-9999\t-9999\t20\t060", P::kPlanes, S::kLine, 1).dip.substr(0, 7), "ERROR 5");
}

TEST_F(LineParser, SecondaryLinesFromPitchHadeAndTrendInThePlane) {
  // plane 30/090: pitch 90 is the dip line; pitch 0 toward N the strike line
  ParsedLine out = Parse("30\t90\t90\tN", P::kPlanes, S::kPitch, 1);
  EXPECT_NEAR(std::stod(out.secondDip), 30, 1e-9);
  EXPECT_NEAR(std::stod(out.secondAzimuth), 90, 1e-9);
  out = Parse("30\t90\t0\tN", P::kPlanes, S::kPitch, 1);
  EXPECT_NEAR(std::stod(out.secondDip), 0, 1e-9);
  // The strike line toward north may come out as 0 or as 360; the remainder makes the two equal.
  EXPECT_NEAR(std::fmod(std::stod(out.secondAzimuth), 360), 0, 1e-9);
  EXPECT_EQ(Parse("30,90,45,,9", P::kPlanes, S::kPitch, 1, "", ",").dip, "ERROR 6: missing data");

  ColumnMap map;  // pitch and sense in one column
  // Slots 4 and 5 hold the columns of the pitch and its sense. Both name column 3, so "90S" has to
  // be split just as a dip with its sense is.
  map[0] = Tagged(int16_t{1});
  map[1] = Tagged(int16_t{2});
  map[4] = Tagged(int16_t{3});
  map[5] = Tagged(int16_t{3});
  out = ParseWith("30\t90\t90S", map, 3, P::kPlanes, S::kPitch, 1);
  EXPECT_NEAR(std::stod(out.secondDip), 30, 1e-9);
  EXPECT_EQ(ParseWith("30\t90\t90Q", map, 3, P::kPlanes, S::kPitch, 1).dip,
            "ERROR 5: not orientation data");

  // hade 180 is the up-dip direction; a hade that is no number leaves the values
  out = Parse("30\t90\t180", P::kPlanes, S::kHade, 1);
  // The up-dip line keeps its negative plunge and is not turned round to the downward end.
  EXPECT_NEAR(std::stod(out.secondDip), -30, 1e-9);
  out = Parse("30\t90\tnone", P::kPlanes, S::kHade, 1);
  // A hade that is no number gives no error: the plane is kept and the secondary fields stay
  // empty, so the caller sees a point without a secondary line.
  EXPECT_EQ(out.dip, "30");
  EXPECT_EQ(out.secondDip, "");

  // secondary lines and planes are checked like primary ones
  out = Parse("30\t90\t20\t200", P::kPlanes, S::kLine, 1);
  EXPECT_EQ(out.secondDip, "20");
  EXPECT_EQ(out.secondAzimuth, "200");
  EXPECT_EQ(Parse("30\tN90E\t20\tN20Q", P::kPlanes, S::kLine, -1).dip,
            "ERROR 4: not quadrant data");
  out = Parse("30\t90\t40\t10", P::kPlanes, S::kPlane, 5);
  // The convention holds for the secondary plane too: its strike of 10 becomes the dip direction
  // 100.
  EXPECT_EQ(out.secondAzimuth, "100");
}

TEST_F(LineParser, TrendInThePlaneTakesTheDownwardEndAcrossNorth) {
  struct Case {
    std::string line;
    double plunge, trend;
  };
  // The plunge follows from tan(plunge) = tan(dip) x cos(angle between trend and dip direction).
  // For a dip of 30 and an angle of 20 degrees this gives about 28.48. The plain difference of 350
  // and 10 is 340, so it has to be taken across north before it is tested for a trend that looks
  // up the dip. At 90 degrees the cosine is zero and the line is level.
  const std::vector<Case> cases = {
      // a trend looking up the dip: the line plunges the other way
      {"30\t270\t90", 30, 270},
      {"30\t90\t270", 30, 90},
      // 20 degrees from the dip direction across north: no flip
      {"30\t350\t10", std::atan(std::tan(30 * M_PI / 180) * std::cos(20 * M_PI / 180)) * 180 / M_PI,
       10},
      {"30\t10\t350", std::atan(std::tan(30 * M_PI / 180) * std::cos(20 * M_PI / 180)) * 180 / M_PI,
       350},
      {"30\t90\t0", 0, 0},
  };
  for (const Case& c : cases) {
    ParsedLine out = Parse(c.line, P::kPlanes, S::kTrend, 1);
    EXPECT_NEAR(std::stod(out.secondDip), c.plunge, 1e-6) << c.line;
    EXPECT_NEAR(std::stod(out.secondAzimuth), c.trend, 1e-9) << c.line;
  }
  // In a vertical plane the trend does not settle the plunge, since the tangent of the dip has no
  // bound. The parser gives 90 and leaves the trend as written.
  ParsedLine out = Parse("90\t120\t30", P::kPlanes, S::kTrend, 1);
  EXPECT_EQ(out.secondDip, "90");
  EXPECT_EQ(out.secondAzimuth, "30");
  EXPECT_EQ(Parse("30\t120\t400", P::kPlanes, S::kTrend, 1).dip, "ERROR 5: not orientation data");
}

TEST_F(LineParser, AForeignDecimalSeparatorGivesTheSamePlaneAndLines) {
  // "45,5" passes the checks as 45.5 under a period; everything derived from the
  // plane must use 45.5 too, and the other way round under a comma.
  for (bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    const std::string foreign = comma ? "45.5" : "45,5";
    const std::string own = comma ? "45,5" : "45.5";
    for (SecondaryDataType secondary : {S::kPitch, S::kHade, S::kTrend}) {
      // A pitch needs a fourth field that says from which end of the strike it is measured; hade
      // and trend do without.
      const std::string third = secondary == S::kPitch ? "\t60\tS" : "\t60";
      const ParsedLine a =
          Parse(foreign + "\t" + foreign + third, P::kPlanes, secondary, 1, "", "\t");
      const ParsedLine b = Parse(own + "\t" + own + third, P::kPlanes, secondary, 1, "", "\t");
      // The results are compared as texts, not as rounded numbers, so both spellings must lead to
      // the very same value. The dip and azimuth must match as well, which means that the foreign
      // spelling is rewritten to the regional one.
      EXPECT_EQ(a.secondDip, b.secondDip) << "comma=" << comma << " kind " << Code(secondary);
      EXPECT_EQ(a.secondAzimuth, b.secondAzimuth)
          << "comma=" << comma << " kind " << Code(secondary);
      EXPECT_EQ(a.dip, b.dip);
      EXPECT_EQ(a.azimuth, b.azimuth);
    }
  }
}

TEST_F(LineParser, ColumnSlotsOutsideTheFieldsReadAsEmpty) {
  ColumnMap map;
  // Column 7 lies beyond the two fields and -3 before them; below, "abc" is no number and 100000
  // does not fit 16 bits. Such slots must give an empty field and not reach outside the split
  // line.
  map[0] = Tagged(int16_t{7});
  map[1] = Tagged(int16_t{-3});
  EXPECT_EQ(ParseWith("30\t120", map, 2, P::kPlanes, S::kNone, 1).dip, "ERROR 6: missing data");
  map[0] = Tagged("abc");
  map[1] = Tagged(int32_t{100000});
  EXPECT_EQ(ParseWith("30\t120", map, 2, P::kLines, S::kNone, 1).dip, "ERROR 6: missing data");
  // a negative item count reads no fields at all
  map[0] = Tagged(int16_t{1});
  map[1] = Tagged(int16_t{2});
  EXPECT_EQ(ParseWith("30\t120", map, -5, P::kPlanes, S::kNone, 1).dip, "ERROR 6: missing data");
}

TEST_F(LineParser, ManyFieldsAndLongLinesAreSplitOnce) {
  // a map asking for the most columns a file can set, on a long line with
  // trailing blanks
  ColumnMap map;
  map[0] = Tagged(int16_t{32000});
  map[1] = Tagged(int16_t{32001});
  std::string line;
  // The loop writes 31999 fields, so 30 is field 32000 and 120 is field 32001, just where the map
  // points.
  for (int k = 1; k < 32000; ++k) line += "1\t";
  line += "30\t120" + std::string(100000, ' ');
  // The count asked for is 32757, more than the 32001 fields present, so the line is refused. With
  // exactly 32001 the same line is read.
  ParsedLine out = ParseWith(line, map, INT16_MAX - 10, P::kPlanes, S::kNone, 1);
  EXPECT_EQ(out.dip, "ERROR 3: not enough items in each data line");
  out = ParseWith(line, map, 32001, P::kPlanes, S::kNone, 1);
  EXPECT_EQ(out.dip, "30");
  EXPECT_EQ(out.azimuth, "120");
  // A huge count with a short line, many times over: the work should follow the length of the line
  // and not the number of fields asked for.
  for (int k = 0; k < 1000; ++k)
    out = ParseWith("30\t120", map, INT16_MAX - 10, P::kPlanes, S::kNone, 1);
  EXPECT_EQ(out.dip, "ERROR 3: not enough items in each data line");
}

TEST_F(LineParser, PreSplitFieldsComeInTheMapSlots) {
  ColumnMap map;
  map[0] = Tagged("30");
  map[1] = Tagged(int16_t{120});
  map[8] = Tagged(2.5);
  // With kPreSplitFields as the count, the line is not used and the map slots hold the values
  // themselves, as texts or numbers. Slot 8 is the appended number.
  ParsedLine out = ParseWith("", map, kPreSplitFields, P::kPlanes, S::kNone, 1, "N");
  EXPECT_EQ(out.dip, "30");
  EXPECT_EQ(out.azimuth, "120");
  EXPECT_EQ(out.appNumber, "2.5");
  // Afterwards each slot holds its own index, so the values are gone from the map. A caller has to
  // fill it again before the next point.
  for (int k = 0; k < kColumnSlots; ++k) EXPECT_EQ(map[k], Tagged(static_cast<int16_t>(k)));
}

}  // namespace
}  // namespace tv
