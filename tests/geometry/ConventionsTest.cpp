/*
 * Checks the signed convention codes and the conversions that write and read plane and line
 * orientations with them. DecodeConvention splits a code, ConventionText describes it,
 * OrientationText writes an orientation by it and ParseOrientationFields turns typed fields back
 * into dip and dip direction. Between them stand the strike conversions, which are also tested
 * alone and as a round trip. Strings and status values carry failures, so the tests preset their
 * outputs to see what a call writes and what it leaves. The regional separator has to be set
 * before numbers are converted.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "geometry/Compass.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"

namespace tv {
namespace {

const std::string kMarker(kFailureMarkerText);

TEST(DecodeConvention, SplitsPlaneLineOrderAndNotation) {
  // The sign selects quadrant notation, a ten puts the trend before the plunge, and the units give
  // the plane order: -13 is plane order 3, trend first, quadrant. The outputs start at -9, which
  // no row expects, so one left unwritten shows up.
  struct Case {
    int16_t code, plane, trendFirst, quadrant;
  } cases[] = {
      {-13, 3, 1, 1}, {6, 6, 0, 0}, {11, 1, 1, 0}, {-2, 2, 0, 1}, {16, 6, 1, 0}, {-16, 6, 1, 1},
  };
  for (auto& c : cases) {
    int16_t plane = -9, trendFirst = -9, quadrant = -9;
    DecodeConvention(c.code, plane, trendFirst, quadrant);
    EXPECT_EQ(plane, c.plane) << c.code;
    EXPECT_EQ(trendFirst, c.trendFirst) << c.code;
    EXPECT_EQ(quadrant, c.quadrant) << c.code;
  }
}

TEST(ConventionText, DescribesEveryValidCode) {
  EXPECT_EQ(ConventionText(11),
            "Planes as Dip,Dip Dir'n; Lines as Trend,Plunge (all in azimuth notation)");
  EXPECT_EQ(ConventionText(-2),
            "Planes as Dip Dir'n,Dip; Lines as Plunge,Trend (all in quadrant notation)");
  EXPECT_EQ(ConventionText(-16),
            "Planes as Strike,Dip (RH rule); Lines as Trend,Plunge (all in quadrant notation)");
  const char* labels[] = {"Dip,Dip Dir'n",    "Dip Dir'n,Dip",        "Strike,Dip,Sense",
                          "Dip,Sense,Strike", "Dip,Strike (RH rule)", "Strike,Dip (RH rule)"};
  for (int plane = 1; plane <= 6; ++plane) {
    for (int tens : {0, 10}) {
      for (int sign : {1, -1}) {
        const int code = sign * (plane + tens);
        const std::string want =
            std::string("Planes as ") + labels[plane - 1] + "; Lines as " +
            (tens ? "Trend,Plunge " : "Plunge,Trend ") +
            (sign < 0 ? "(all in quadrant notation)" : "(all in azimuth notation)");
        EXPECT_EQ(ConventionText(code), want) << code;
      }
    }
  }
  // The units of these codes fall outside 1 to 6 (10 leaves 0, -17 leaves 7), so the plane label
  // stays empty. A rfind limited to position 0 is a prefix test, so the wording for lines is left
  // open.
  for (int code : {0, 7, 9, 10, -17})
    EXPECT_EQ(ConventionText(code).rfind("Planes as ; Lines as ", 0), 0u) << code;
}

TEST(OrientationText, PlanesInEveryConventionAndNotation) {
  ScopedDecimalComma regional(false);
  // Dip 25 toward 120 has its strike at 120 - 90 = 30. Conventions 3 and 4 attach the sense E to
  // the dip, since 120 lies in the eastern band. In quadrant notation 120 is S60E. Codes 7 and 10
  // name no plane order and give an empty text.
  struct Case {
    int code;
    const char* want;
  } cases[] = {
      {1, "25,120"},   {2, "120,25"},    {3, "30,25E"},    {4, "25E,30"},
      {5, "25,30"},    {6, "30,25"},     {11, "25,120"},   {-1, "25,S60E"},
      {-2, "S60E,25"}, {-3, "N30E,25E"}, {-4, "25E,N30E"}, {-5, "25,N30E"},
      {-6, "N30E,25"}, {-16, "N30E,25"}, {7, ""},          {10, ""},
  };
  for (auto& c : cases)
    EXPECT_EQ(OrientationText("25", ",", "120", kPlaneKind, c.code), c.want) << c.code;
  // Dip and strike are both 30 here, so the place of the E is what tells the two orders apart: it
  // stays with the dip.
  EXPECT_EQ(OrientationText("30", ",", "120", kPlaneKind, 3), "30,30E");
  EXPECT_EQ(OrientationText("30", ",", "120", kPlaneKind, 4), "30E,30");
  // With a slash as separator an azimuth is padded to three whole digits, 7.5 to 007.5; with a
  // comma the strike 30 in the table above stays 30.
  EXPECT_EQ(OrientationText("10", "/", "7.5", kPlaneKind, 1), "10/007.5");
  // A missing dip direction still writes strike 000 and no sense in azimuth notation, but empties
  // the whole text in quadrant notation.
  EXPECT_EQ(OrientationText("10", "/", "", kPlaneKind, 3), "000/10");
  EXPECT_EQ(OrientationText("10", "/", "", kPlaneKind, -1), "");
}

TEST(OrientationText, LinesInBothOrdersAndDirections) {
  ScopedDecimalComma regional(false);
  EXPECT_EQ(OrientationText("10", "/", "5", 2, 11), "005/10");
  EXPECT_EQ(OrientationText("10", "/", "5", 2, 1), "10/005");
  EXPECT_EQ(OrientationText("10", "/", "5", 3, -1), "10/N5E");
  // For a line the units digit of the code plays no part: -14 means trend first in quadrant
  // notation, and 250 is 180 + 70, hence S70W.
  EXPECT_EQ(OrientationText("10", "/", "250", 2, -14), "S70W/10");
  EXPECT_EQ(OrientationText("10", "-", "  ", 2, -14), "");
  // A direction is a single azimuth, so the first text is ignored and the sign of the code decides
  // the notation.
  EXPECT_EQ(OrientationText("ignored", "/", "45", kDirectionKind, 3), "045");
  EXPECT_EQ(OrientationText("ignored", "/", "45", kDirectionKind, -3), "N45E");
}

TEST(OrientationText, WritesTheRegionalSeparator) {
  ScopedDecimalComma regional(true);
  EXPECT_EQ(OrientationText("12,5", ";", "112,5", kPlaneKind, 6, true), "22,5;12,5");
  // The dip direction is typed with a period although the region uses a comma; it is still read as
  // 112.5, and 180 - 112.5 = 67.5 is written with the comma.
  EXPECT_EQ(OrientationText("12,5", ";", "112.5", kPlaneKind, -1, true), "12,5;S67,5E");
}

TEST(DipDirToStrikeSense, StrikeAndSenseBands) {
  ScopedDecimalComma regional(false);
  // The strike is the dip direction less 90, brought above 0 and up to 360, so 90 gives 360 and
  // not 0. The rows pin the band edges: 45 is still N and 45.5 is E, 134.5 is E and 135 is S, 225
  // is S and 225.5 is W, 314 is W and 314.5 is N.
  struct Case {
    const char* dipDir;
    const char* strike;
    const char* sense;
  } cases[] = {
      {"90", "360", "E"},  {"0", "270", "N"},       {"45", "315", "N"},     {"45.5", "315.5", "E"},
      {"46", "316", "E"},  {"134", "44", "E"},      {"134.5", "44.5", "E"}, {"135", "45", "S"},
      {"225", "135", "S"}, {"225.5", "135.5", "W"}, {"314", "224", "W"},    {"314.5", "224.5", "N"},
      {"360", "270", "N"}, {"22.5", "292.5", "N"},  {"-10", "260", "N"},    {"12,5", "282.5", "N"},
  };
  for (auto& c : cases) {
    std::string strike, sense = "?";
    DipDirToStrikeSense(c.dipDir, strike, sense);
    EXPECT_EQ(strike, c.strike) << c.dipDir;
    EXPECT_EQ(sense, c.sense) << c.dipDir;
  }
  // An empty dip direction writes the strike 000 but does not touch the sense, so a caller who
  // reuses the string keeps the old one.
  std::string strike, sense = "kept";
  DipDirToStrikeSense("", strike, sense);
  EXPECT_EQ(strike, "000");
  EXPECT_EQ(sense, "kept");
}

TEST(DipDirToStrikeSense, EveryHalfDegreeReadsBackToItsDipDirection) {
  for (bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    // The range runs from 0.5 to 360. It leaves out 0 because 0 and 360 share strike 270 and sense
    // N, and that pair reads back as 360.
    for (int half = 1; half <= 720; ++half) {
      const std::string dipDir = GeneralNumber(half / 2.0);
      std::string strike, sense;
      DipDirToStrikeSense(dipDir, strike, sense, comma);
      EXPECT_EQ(StrikeToDipDirText(strike, sense, comma), dipDir) << dipDir;
    }
  }
}

TEST(SplitValueAndSense, SeparatesTheCompassSense) {
  struct Case {
    const char* in;
    std::string value, sense;
  } cases[] = {
      {"45NE", "45", "NE"}, {"30 sw", "30", "sw"},  {"45Q", "45", kMarker}, {"NE", "", "NE"},
      {"45", "45", ""},     {"  12.5", "12.5", ""}, {"-", "-", ""},         {"+3.5W", "+3.5", "W"},
  };
  ScopedDecimalComma regional(false);
  for (auto& c : cases) {
    // The value goes in and out through the same string. The sense is overwritten even when the
    // text holds none, so "old" must vanish; unknown letters leave the number in place and put the
    // marker in the sense.
    std::string value = c.in, sense = "old";
    SplitValueAndSense(value, sense);
    EXPECT_EQ(value, c.value) << c.in;
    EXPECT_EQ(sense, c.sense) << c.in;
  }
}

TEST(StrikeToDipDir, ChoosesTheCandidateOnTheSenseSide) {
  ScopedDecimalComma regional(false);
  // The candidates are the strike plus and minus 90, and the sense picks the nearer: strike 45
  // offers 135 and 315, and NW takes 315. A blank sense means plus 90. When both are equally near,
  // as for strike 0 with N, minus 90 wins and gives 270.
  struct Case {
    const char* strike;
    const char* sense;
    const char* want;
  } cases[] = {
      {"45", "", "135"},   {"45", "NW", "315"}, {"45", "X", ""},    {"", "N", ""},
      {"45", " ", "135"},  {"0", "N", "270"},   {"0", "S", "270"},  {"180", "S", "90"},
      {"120", "NE", "30"}, {"350", "E", "80"},  {"10", "W", "280"}, {"22,5", "", "112.5"},
      {"1e300", "", ""},   {"1e300", "N", ""},
  };
  for (auto& c : cases)
    EXPECT_EQ(StrikeToDipDirText(c.strike, c.sense), c.want) << c.strike << c.sense;

  std::string sense = "NW", dipDir = "kept";
  // The return value alone does not tell success. An empty or huge strike and an unknown sense
  // also return true but put the marker in the sense and leave the dip direction as it was; false
  // comes back for a strike that is no number.
  ASSERT_TRUE(StrikeSenseToDipDir("45", sense, dipDir));
  EXPECT_EQ(dipDir, "315");
  EXPECT_EQ(sense, "NW");
  for (const char* strike : {"", "1e300"}) {
    sense = "N", dipDir = "kept";
    ASSERT_TRUE(StrikeSenseToDipDir(strike, sense, dipDir));
    EXPECT_EQ(sense, kMarker) << strike;
    EXPECT_EQ(dipDir, "kept") << strike;
  }
  sense = "Q", dipDir = "kept";
  ASSERT_TRUE(StrikeSenseToDipDir("45", sense, dipDir));
  EXPECT_EQ(sense, kMarker);
  EXPECT_EQ(dipDir, "kept");
  sense = "N";
  EXPECT_FALSE(StrikeSenseToDipDir("abc", sense, dipDir));

  dipDir = "";
  // Unlike the conversion with a sense, the right-hand one takes an empty strike as 0, giving 90.
  // A huge strike puts the marker in the dip direction itself.
  ASSERT_TRUE(StrikeRHToDipDirText("", dipDir));
  EXPECT_EQ(dipDir, "90");
  ASSERT_TRUE(StrikeRHToDipDirText("300", dipDir));
  EXPECT_EQ(dipDir, "30");
  ASSERT_TRUE(StrikeRHToDipDirText("1e300", dipDir));
  EXPECT_EQ(dipDir, kMarker);
  dipDir = "kept";
  EXPECT_FALSE(StrikeRHToDipDirText("abc", dipDir));
  EXPECT_EQ(dipDir, "kept");
}

// One row serves both tables below. The expected texts default to empty because the failure table
// compares the status alone.
struct FieldsCase {
  int16_t convention, quadrant;
  const char *f1, *f2, *f3;
  int status;
  const char *dip = "", *dipDir = "", *sense = "";
};

TEST(ParseOrientationFields, EveryConventionGivesDipAndDipDirection) {
  ScopedDecimalComma regional(false);
  // The call rewrites its fields in place: dip in the first, dip direction in the second, sense in
  // the third. With strike 120 the candidates are 210 and 30, so NE gives 30 and SW gives 210. The
  // sense may be joined to the dip or stand in a field of its own, and words after it are ignored.
  const FieldsCase cases[] = {
      {1, 0, "45", "120", "", 0, "45", "120", ""},
      {2, 0, "120", "45", "", 0, "45", "120", ""},
      {3, 0, "120", "45NE", "", 0, "45", "30", "NE"},
      {3, 0, "120", "45", "SW extra", 0, "45", "210", "SW"},
      {4, 0, "45", "NE", "120", 0, "45", "30", "NE"},
      {4, 0, "45SW", "120", "", 0, "45", "210", "SW"},
      {5, 0, "45", "30", "", 0, "45", "120", ""},
      {6, 0, "30", "45", "", 0, "45", "120", ""},
      {1, 1, "45", "S60E", "", 0, "45", "120", ""},
      {6, 1, "N30E", "45", "", 0, "45", "120", ""},
      {3, 1, "N60W", "45", "N", 0, "45", "30", "N"},
  };
  for (auto& c : cases) {
    std::string f1 = c.f1, f2 = c.f2, f3 = c.f3;
    int status = 0;
    ParseOrientationFields(f1, f2, f3, c.convention, c.quadrant, "", status);
    EXPECT_EQ(status, 0) << c.convention << " " << c.f1 << " " << c.f2;
    EXPECT_EQ(f1, c.dip) << c.convention << " " << c.f1;
    EXPECT_EQ(f2, c.dipDir) << c.convention << " " << c.f1;
    if (c.convention == 3 || c.convention == 4) {
      EXPECT_EQ(f3, c.sense) << c.convention;
    }
  }
}

TEST(ParseOrientationFields, FailuresSetTheirStatusAtOnce) {
  ScopedDecimalComma regional(false);
  // Status -1 is a dip or azimuth out of range, -2 a quadrant text that cannot be read, and -3 a
  // sense or strike that cannot be converted. So 1e300 gives -1 as a dip direction but -3 as a
  // strike.
  const FieldsCase cases[] = {
      {1, 0, "95", "120", "", -1},
      {1, 0, "45", "400", "", -1},
      {1, 1, "45", "N30Q", "", -2},
      {3, 0, "120", "45", "X", -3},
      {3, 0, "120", "45Q", "", -3},
      {1, 0, "45", "1e300", "", -1},
      {5, 0, "45", "1e300", "", -3},
      {6, 0, "1e300", "45", "", -3},
      {3, 0, "1e300", "45", "N", -3},
      {1, 1, "45", "N99999999999999999999E", "", -2},
      {4, 1, "45", "E", "N99999999999999999999E", -2},
  };
  const auto start = std::chrono::steady_clock::now();
  for (auto& c : cases) {
    std::string f1 = c.f1, f2 = c.f2, f3 = c.f3;
    int status = 7;
    ParseOrientationFields(f1, f2, f3, c.convention, c.quadrant, "", status);
    EXPECT_EQ(status, c.status) << c.convention << " " << c.f1 << " " << c.f2;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(ParseOrientationFields, ReadsEitherSeparatorUnderACommaRegion) {
  ScopedDecimalComma regional(true);
  std::string f1 = "45,5", f2 = "120.5", f3;
  int status = 0;
  ParseOrientationFields(f1, f2, f3, 1, 0, "", status, true);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f1, "45,5");
  // The dip has the foreign separator and the strike the regional one; the dip direction 45.5 + 90
  // comes out with the comma.
  std::string g1 = "22.5", g2 = "45,5", g3;
  ParseOrientationFields(g1, g2, g3, 5, 0, "", status, true);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(g2, "135,5");
}

}  // namespace
}  // namespace tv
