/*
 * Checks the conversions between compass names, azimuths and quadrant notation such as S44.5E. The
 * outcome travels in the strings: CompassToAzimuth and QuadrantToAzimuthText overwrite their text
 * with the failure marker, while QuadrantToAzimuthTextEx returns an empty text instead. Number
 * texts follow the regional decimal separator, so the quadrant tables set it through
 * ScopedDecimalComma before they convert. Tables pair an input with the exact text wanted, and the
 * last test bounds the time spent on huge numbers.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "geometry/Compass.h"
#include "geometry/Numbers.h"

namespace tv {
namespace {

const std::string kMarker(kFailureMarkerText);

TEST(CompassNames, SixteenPointsByIndex) {
  EXPECT_EQ(CompassPointName(0), "N");
  EXPECT_EQ(CompassPointName(3), "ENE");
  EXPECT_EQ(CompassPointName(15), "NNW");
  EXPECT_EQ(CompassPointName(16), "");
  EXPECT_EQ(CompassPointName(-1), "");
}

TEST(CompassToAzimuth, WholeDegreesWithNorthAt360) {
  // The points lie 22.5 degrees apart and halves round up: point 1 is 22.5 and becomes 23, point
  // 13 is 292.5 and becomes 293. Rounding halves to even would give 22 and 292.
  const int want[16] = {360, 23, 45, 68, 90, 113, 135, 158, 180, 203, 225, 248, 270, 293, 315, 338};
  for (int i = 0; i < 16; ++i) {
    std::string lower;
    // Adding 32 maps an ASCII capital to its small letter, N (78) to n (110); it holds for capital
    // letters and nothing else.
    for (char c : CompassPointName(i)) lower += static_cast<char>(c + 32);
    std::string text = lower;
    int azimuth = -1;
    CompassToAzimuth(text, azimuth);
    EXPECT_EQ(azimuth, want[i]) << lower;
    EXPECT_EQ(text, lower) << "an accepted name keeps its letters";
  }
}

TEST(CompassToAzimuth, AnythingElseIsMarkedWithAzimuth360) {
  for (const char* bad : {" N", "N ", "", "NNEE", "Q", "\x1b"}) {
    std::string text = bad;
    // Starts at 0 so that the 360 checked below must have been written by the call. North gives
    // 360 as well, so a caller has to look at the text to recognise a failure.
    int azimuth = 0;
    CompassToAzimuth(text, azimuth);
    EXPECT_EQ(text, kMarker) << bad;
    EXPECT_EQ(azimuth, 360) << bad;
  }
  EXPECT_TRUE(IsCompassText("Sw"));
  EXPECT_FALSE(IsCompassText(""));
  EXPECT_FALSE(IsCompassText("SWS"));
}

TEST(AzimuthToQuadrant, WritesPrefixAngleSuffix) {
  // An angle is measured from the nearer of north and south: 135.5 gives 180 - 135.5 = 44.5, hence
  // S44.5E, and -30 counts as 330, hence N30W. A full turn ends on the west side as N0W while 0 is
  // N0E. Blank text gives an empty result, but unreadable text such as abc counts as 0.
  struct Case {
    const char* azimuth;
    bool comma;
    const char* want;
  } cases[] = {
      {"0", false, "N0E"},       {"90", false, "N90E"},      {"180", false, "S0E"},
      {"270", false, "N90W"},    {"-30", false, "N30W"},     {"  ", false, ""},
      {"", false, ""},           {"135.5", false, "S44.5E"}, {"360", false, "N0W"},
      {"720", false, "N0W"},     {"200", false, "S20W"},     {"abc", false, "N0E"},
      {"135,5", true, "S44,5E"}, {"135.5", true, "S44,5E"},  {"135,5", false, "S44.5E"},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(AzimuthToQuadrant(c.azimuth, c.comma), c.want) << c.azimuth;
  }
}

TEST(QuadrantToAzimuthText, ReadsPrefixNumberSuffix) {
  ScopedDecimalComma regional(false);
  // The prefix may also be east or west: W20S is 270 - 20 = 250 and E30N is 90 - 30 = 60. Blanks
  // inside the number are skipped. Empty input empties the result instead of marking it.
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {"N30E", "30"},       {"S30E", "150"},    {"S30W", "210"},
      {"N30W", "330"},      {"W20S", "250"},    {"E30N", "60"},
      {"n30e", "30"},       {"N45.5E", "45.5"}, {"N3 0E", "30"},
      {"N30E ", "30"},      {"N30EX", "30"},    {"N0E", "0"},
      {"N90W", "270"},      {"S0W", "180"},     {"", ""},
      {"30", kMarker},      {"N30", kMarker},   {"N30Q", kMarker},
      {"N30E X", kMarker},  {"Q30E", kMarker},  {"N3-0E", kMarker},
      {"N1e300E", kMarker}, {"N.5E", kMarker},
  };
  for (auto& c : cases) {
    std::string result = "unchanged";
    QuadrantToAzimuthText(c.text, result);
    EXPECT_EQ(result, c.want) << c.text;
  }
}

// Quadrant notation has no bound on its angle: the angle is turned from the
// prefix toward the suffix and the result brought into 0..360, so a bearing
// written past 90 degrees still names one direction.
TEST(QuadrantToAzimuthText, AnglesBeyondAQuadrantAreTurnedAsWritten) {
  ScopedDecimalComma regional(false);
  // S99W is 180 + 99 = 279, N400E is 400 - 360 = 40, and S200E is 180 - 200 = -20, which becomes
  // 340.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {{"N123E", "123"}, {"S99W", "279"}, {"N400E", "40"}, {"S200E", "340"}};
  for (auto& c : cases) {
    std::string result;
    QuadrantToAzimuthText(c.text, result);
    EXPECT_EQ(result, c.want) << c.text;
    EXPECT_EQ(QuadrantToAzimuthTextEx(c.text, false), c.want) << c.text;
  }
}

TEST(QuadrantToAzimuthText, FollowsTheRegionalSeparator) {
  ScopedDecimalComma regional(true);
  std::string result;
  QuadrantToAzimuthText("N45,5E", result);
  EXPECT_EQ(result, "45,5");
}

TEST(QuadrantToAzimuthTextEx, AcceptsEitherSeparatorAndFailsWithEmptyText) {
  // Input may use either separator, but the result is written with the regional one: N45.5E under
  // a comma gives 45,5. N.5E is read here as 0.5, whereas QuadrantToAzimuthText marks it as a
  // failure.
  struct Case {
    const char* text;
    bool comma;
    const char* want;
  } cases[] = {
      {"N.5E", false, "0.5"}, {"N45,5E", false, "45.5"}, {"N45.5E", true, "45,5"},
      {"S30W", true, "210"},  {"N30Q", false, ""},       {"", false, ""},
      {"30", false, ""},      {"N30", true, ""},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(QuadrantToAzimuthTextEx(c.text, c.comma), c.want) << c.text;
  }
}

TEST(Quadrant, HugeNumbersFailAtOnce) {
  // Taking off 360 again and again would never end here: near 1e20 neighbouring doubles are 16384
  // apart, so the subtraction leaves the value unchanged. The time limit catches such a loop if it
  // ever returns.
  const auto start = std::chrono::steady_clock::now();
  std::string result;
  QuadrantToAzimuthText("N99999999999999999999E", result);
  EXPECT_EQ(result, kMarker);
  EXPECT_EQ(QuadrantToAzimuthTextEx("N99999999999999999999E", false), "");
  EXPECT_FALSE(AzimuthToQuadrant("1e300", false).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace tv
