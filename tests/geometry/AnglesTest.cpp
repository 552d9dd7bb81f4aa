/*
 * Pins down the angle helpers with fixed cases, mostly at the ends of their ranges, where a small
 * change in a comparison would show. Normalising comes first because its closed range, in which a
 * full turn and zero both occur, explains many results further down. The later tests cover arcs
 * and differences, clipped inverse functions, and conversion between numbers and text. Those that
 * read or write decimals set the regional separator first, since the result depends on that shared
 * setting. EXPECT_EQ on doubles demands the exact value, while EXPECT_DOUBLE_EQ allows a few units
 * of rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {
namespace {

constexpr double kDeg = kPi / 180;

// Positive multiples of a turn end at 360 and negative ones at 0: 720 loses one turn and stops, as
// 360 is still in range, while -360 gains one and stops at 0.
TEST(Normalise, KeepsTheUpperEndOfTheClosedRange) {
  struct Case {
    double x, want;
  } cases[] = {
      {360, 360}, {720, 360},    {-360, 0},   {370, 10},          {-10, 350},
      {0, 0},     {1080.5, 0.5}, {-725, 355}, {359.999, 359.999},
  };
  for (auto& c : cases) EXPECT_DOUBLE_EQ(NormaliseDegrees(c.x), c.want) << c.x;
  EXPECT_EQ(NormaliseRadians(kTwoPi), kTwoPi);
  EXPECT_EQ(NormaliseRadians(2 * kTwoPi), kTwoPi);
  EXPECT_EQ(NormaliseRadians(-kTwoPi), 0.0);
  EXPECT_DOUBLE_EQ(NormaliseRadians(-1), kTwoPi - 1);
}

TEST(Normalise, ModerateValuesFollowTheSubtractionLoopExactly) {
  // Each step subtracts one full turn; the result must match that bit for bit.
  for (double x : {3600.123456789, 1234567.891, -98765.4321, 7.0 * kTwoPi + 0.3}) {
    double loop = x;
    // The strict comparison leaves 360 itself alone, which is what keeps the upper end in the
    // range.
    while (loop > 360 || loop < 0) {
      if (loop > 360) loop -= 360;
      if (loop < 0) loop += 360;
    }
    EXPECT_EQ(NormaliseDegrees(x), loop) << x;
  }
  // Six turns come off 40.123, leaving about 2.424.
  double r = 40.123;
  while (r > kTwoPi) r -= kTwoPi;
  EXPECT_EQ(NormaliseRadians(40.123), r);
}

// Near 1e300 adjacent doubles lie far more than 360 apart, so subtracting a turn changes nothing
// and a plain loop would never end. For such sizes mostly the range of the result is checked.
TEST(Normalise, HugeAndNonFiniteValuesReturnAtOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {1e17, 1e300, -1e300, std::numeric_limits<double>::max(), 360.0 * 1e12}) {
    const double d = NormaliseDegrees(x), r = NormaliseRadians(x);
    EXPECT_TRUE(d >= 0 && d <= 360) << x;
    EXPECT_TRUE(r >= 0 && r <= kTwoPi) << x;
  }
  EXPECT_EQ(NormaliseDegrees(360.0 * 1e12), 360.0);  // an exact multiple keeps the upper end
  EXPECT_EQ(NormaliseDegrees(-360.0 * 1e12), 0.0);
  // 27777 turns make 9999720, which leaves 280.5.
  EXPECT_DOUBLE_EQ(NormaliseDegrees(1e7 + 0.5), 280.5);
  EXPECT_TRUE(std::isnan(NormaliseDegrees(inf)));
  EXPECT_TRUE(std::isnan(NormaliseRadians(-inf)));
  EXPECT_TRUE(std::isnan(NormaliseDegrees(std::nan(""))));
}

// The return value tells whether the value could be read as a number; on failure it stays as it
// was. An empty value succeeds and stays empty, but an empty text fails.
TEST(NormaliseVar, KeepsTheKindOfTheValue) {
  Tagged i16(int16_t(720)), i32(int32_t(-725)), empty, single(370.5f), truth(true);
  Tagged bigText("400"), smallText("100"), bad("abc"), huge(1e300);
  ASSERT_TRUE(NormaliseDegreesVar(i16));
  EXPECT_EQ(i16, Tagged(int16_t(360)));
  ASSERT_TRUE(NormaliseDegreesVar(i32));
  EXPECT_EQ(i32, Tagged(int32_t(355)));
  ASSERT_TRUE(NormaliseDegreesVar(empty));
  EXPECT_TRUE(empty.isEmpty());
  ASSERT_TRUE(NormaliseDegreesVar(single));
  EXPECT_EQ(single, Tagged(10.5f));
  ASSERT_TRUE(NormaliseDegreesVar(truth));
  // True counts as -1, so one added turn gives 359, held as a 16-bit integer.
  EXPECT_EQ(truth, Tagged(int16_t(359)));
  ASSERT_TRUE(NormaliseDegreesVar(bigText));
  // Text turns into a number only when it has to change: "400" becomes 40.0, while "100" below
  // stays text.
  EXPECT_EQ(bigText, Tagged(40.0));
  ASSERT_TRUE(NormaliseDegreesVar(smallText));
  EXPECT_EQ(smallText, Tagged("100"));
  EXPECT_FALSE(NormaliseDegreesVar(bad));
  EXPECT_EQ(bad, Tagged("abc"));
  ASSERT_TRUE(NormaliseDegreesVar(huge));
  EXPECT_TRUE(huge.f64() >= 0 && huge.f64() <= 360);

  Tagged r16(int16_t(7)), rEmpty, rInRange(int16_t(3)), rBad("");
  ASSERT_TRUE(NormaliseRadiansVar(r16));
  // An integer cannot hold 7 less a full turn, so the result becomes a double; the 3 below is in
  // range and keeps its integer kind.
  EXPECT_EQ(r16, Tagged(7 - kTwoPi));
  ASSERT_TRUE(NormaliseRadiansVar(rEmpty));
  EXPECT_TRUE(rEmpty.isEmpty());
  ASSERT_TRUE(NormaliseRadiansVar(rInRange));
  EXPECT_EQ(rInRange, Tagged(int16_t(3)));
  EXPECT_FALSE(NormaliseRadiansVar(rBad));
}

TEST(AngleInArc, ArcRunsClockwiseWithBothEndsIncluded) {
  struct Case {
    double start, angle, end;
    bool degrees, want;
  } cases[] = {
      {350, 5, 10, true, true},    {360, 0, 10, true, true},   {10, 20, 10, true, false},
      {10, 10, 10, true, true},    {10, 200, 90, true, false}, {10, 90, 90, true, true},
      {300, 200, 30, true, false}, {0, 360, 10, true, true},   {kTwoPi, 0.1, 1, false, true},
      {6, 0.5, 1, false, true},    {6, 2, 1, false, false},
  };
  // Equal ends make an arc of a single point, not a full circle: from 10 to 10 holds 10 but not
  // 20. A start of 360 or a full turn in radians acts as 0.
  for (auto& c : cases)
    EXPECT_EQ(AngleInArc(c.start, c.angle, c.end, c.degrees), c.want)
        << c.start << " " << c.angle << " " << c.end;
}

TEST(ClockwiseAngleDiff, MeasuresFromTheFirstToTheSecond) {
  struct Case {
    double from, to;
    bool degrees;
    double want;
  } cases[] = {
      {350, 10, true, 20},
      {10, 350, true, 340},
      {5, 5, true, 0},
      {0, 360, true, 0},
      {360, 90, true, 90},
      {kTwoPi, 1, false, 1},
      {1, 0.5, false, kTwoPi - 0.5},
  };
  // Unlike normalising, a difference of a full turn comes out as 0, as from 0 to 360.
  for (auto& c : cases)
    EXPECT_DOUBLE_EQ(ClockwiseAngleDiff(c.from, c.to, c.degrees), c.want) << c.from << " " << c.to;
}

TEST(NearerAngle, ReturnsTheCloserArgumentAsPassedAndTheFirstOnATie) {
  // The third argument is the reference: 1 and 3 both lie 1 away from 2, so the first wins.
  EXPECT_EQ(NearerAngle(1, 3, 2), 1.0);
  EXPECT_EQ(NearerAngle(0.1, 3, 6.2), 0.1);  // across north
  EXPECT_EQ(NearerAngle(3, -0.1, 0), -0.1);  // not normalised on the way out
  EXPECT_EQ(NearerAngle(kPi, 0, kTwoPi), 0.0);
}

TEST(ArcSinArcCos, ClipBeyondOneAndHitTheEndsExactly) {
  // Rounding can push a computed cosine just past 1, where std::acos would return NaN; clipping
  // gives the end value instead.
  EXPECT_EQ(ArcCos(1.0000001), 0.0);
  EXPECT_EQ(ArcCos(1), 0.0);
  EXPECT_EQ(ArcCos(-1), kPi);
  EXPECT_EQ(ArcCos(-3), kPi);
  EXPECT_EQ(ArcSin(-2), -kHalfPi);
  EXPECT_EQ(ArcSin(1), kHalfPi);
  EXPECT_EQ(ArcSin(0), 0.0);
  EXPECT_NEAR(ArcSin(0.5), kPi / 6, 1e-14);
  EXPECT_NEAR(ArcCos(0.5), kPi / 3, 1e-14);
  EXPECT_NEAR(ArcCos(0), kHalfPi, 1e-15);
}

TEST(AzimuthArithmetic, MathAngleAndQuarterTurns) {
  EXPECT_EQ(AzimuthToMathAngle(0), kHalfPi);
  // East comes out as a full turn rather than 0, again the upper end of the closed range.
  EXPECT_DOUBLE_EQ(AzimuthToMathAngle(kHalfPi), kTwoPi);
  EXPECT_DOUBLE_EQ(AzimuthToMathAngle(kPi), kThreeHalfPi);
  EXPECT_DOUBLE_EQ(AzimuthMinus90(0), kThreeHalfPi);
  EXPECT_DOUBLE_EQ(AzimuthMinus90(kPi), kHalfPi);
  EXPECT_DOUBLE_EQ(AddAnglesRad(6, 1), 7 - kTwoPi);
  EXPECT_DOUBLE_EQ(AddAnglesRad(0.5, -1), kTwoPi - 0.5);
  EXPECT_DOUBLE_EQ(Distance2D(0, 0, 3, -4), 5);
}

TEST(UnitConversions, TextInputsGiveTheirDefinedValues) {
  ScopedDecimalComma regional(false);
  // Unreadable text gives 9999 here but 0 from DegTextToRad below, so a caller can detect bad
  // input only with the first. An empty value, unlike an empty text, counts as 0.
  EXPECT_EQ(DegToRad("abc"), 9999.0);
  EXPECT_EQ(DegToRad(""), 9999.0);
  EXPECT_EQ(DegToRad(Tagged()), 0.0);
  EXPECT_EQ(DegToRad(1e308), 9999.0);  // overflows the conversion
  EXPECT_DOUBLE_EQ(DegToRad("90"), 90 * kPi / 180);
  EXPECT_DOUBLE_EQ(DegToRad(45), kPi / 4);
  EXPECT_DOUBLE_EQ(DegToRadInt(180), kPi);
  EXPECT_EQ(DegTextToRad(""), 0.0);
  EXPECT_EQ(DegTextToRad("north"), 0.0);
  EXPECT_DOUBLE_EQ(DegTextToRad("12.5"), 12.5 * kDeg);
  EXPECT_EQ(RadToDeg("x"), 0.0);
  EXPECT_DOUBLE_EQ(RadToDeg(kPi), 180);
  EXPECT_EQ(RadToDegText(0.7854), "045");
  EXPECT_EQ(RadToDegText(-kPi / 4), "-045");
  EXPECT_EQ(RadToDegText("junk"), "000");
  // 1000 radians are about 57296 degrees, above the 16-bit limit of 32767.
  EXPECT_EQ(RadToDegText(1000.0), std::nullopt);  // beyond 16 bits
  EXPECT_EQ(RadToDegIntText("x"), "0");
  EXPECT_EQ(RadToDegIntText(-0.0524), "-3");
  EXPECT_EQ(RadToDegIntText(0.7854), "45");
  EXPECT_EQ(RadToDegIntText(-1000.0), std::nullopt);
}

TEST(UnitConversions, TextsFollowTheRegionalSeparator) {
  ScopedDecimalComma regional(true);
  EXPECT_DOUBLE_EQ(DegToRad("12,5"), 12.5 * kDeg);
  EXPECT_DOUBLE_EQ(DegTextToRad("12,5"), 12.5 * kDeg);
  // A second comma makes the text unreadable, hence the failure value.
  EXPECT_EQ(DegToRad("12,5,5"), 9999.0);
}

TEST(PadWholeDegrees, PadsTheWholePartAndTruncatesTheFraction) {
  struct Case {
    Tagged x;
    bool comma;
    const char* want;
  } cases[] = {
      {Tagged(int16_t(5)), false, "005"}, {Tagged("7.25"), false, "007.25"},
      {Tagged("7.256"), false, "007.25"}, {Tagged("45,5"), false, "045,5"},
      {Tagged(".5"), false, "000.5"},     {Tagged("123.4567"), false, "123.45"},
      {Tagged(7.256), true, "007,25"},    {Tagged("360"), false, "360"},
      {Tagged("abc"), false, "abc"},      {Tagged(""), false, ""},
      {Tagged("7.6"), true, "007.6"},
  };
  // The setting picks the separator only for values held as numbers: 7.256 becomes "007,25", while
  // the text "7.6" keeps its point. Digits past the second decimal are cut, not rounded, and text
  // that is no number comes back unchanged.
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(PadWholeDegrees(c.x), c.want) << c.x.text();
  }
}

TEST(WholeNumbers, TestAndFormat) {
  ScopedDecimalComma regional(false);
  EXPECT_FALSE(IsWholeNumber(2.5));
  EXPECT_TRUE(IsWholeNumber("12"));
  EXPECT_TRUE(IsWholeNumber(3.0));
  EXPECT_TRUE(IsWholeNumber(int16_t(-4)));
  EXPECT_FALSE(IsWholeNumber("abc"));
  EXPECT_FALSE(IsWholeNumber(""));
  EXPECT_FALSE(IsWholeNumber(1e12));  // outside 32 bits
  // 3.25 is exact in binary, so this is a true tie and shows that halves round up here, not to the
  // even digit.
  EXPECT_EQ(FormatWholeOrTenth(3.25), "3.3");
  EXPECT_EQ(FormatWholeOrTenth(4.0), "4");
  EXPECT_EQ(FormatWholeOrTenth("12"), "12");
  EXPECT_EQ(FormatWholeOrTenth("abc"), "abc");
  // Takes over from the point setting made at the top of the test, so only the line after it sees
  // a comma.
  ScopedDecimalComma comma(true);
  EXPECT_EQ(FormatWholeOrTenth(3.25), "3,3");
}

}  // namespace
}  // namespace tv
