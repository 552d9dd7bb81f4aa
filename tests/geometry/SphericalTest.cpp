/*
 * Checks conversions among lines (plunge and trend), planes (dip and dip direction), poles and
 * direction cosines, in radians except where degrees or text are used. Expected values come from
 * small vector helpers in north, east, down coordinates that do not call the tested functions: a
 * line lies in a plane when its dot product with the pole is zero, and two directed lines agree
 * when their vectors coincide. Several results are codes instead of angles, such as negative
 * plunges for degenerate intersections, and a caller has to sort these out before using them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

constexpr double kDeg = kPi / 180;
using Vec = std::array<double, 3>;

// Unit vector (north, east, down) of a line, computed here independently; a
// negative plunge is the upward end of the axis.
Vec LineVector(double plunge, double trend) {
  // The whole vector is negated for a negative plunge, not just its down component, because the
  // trend names the downward end. Plunge -45 with trend 0 gives (-0.707, 0, -0.707), which points
  // up toward the south.
  const double p = std::fabs(plunge), s = plunge < 0 ? -1 : 1;
  return {s * std::cos(trend) * std::cos(p), s * std::sin(trend) * std::cos(p), s * std::sin(p)};
}
// The pole is the downward normal, so it leans away from the dip direction. A plane dipping 30
// degrees east gives (0, -0.5, 0.866), a line plunging 60 toward 270.
Vec PoleVector(double dip, double dipDir) {
  return {-std::cos(dipDir) * std::sin(dip), -std::sin(dipDir) * std::sin(dip), std::cos(dip)};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Distance(const Vec& a, const Vec& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(DirectionCosines, EdgeCasesAndRoundTrip) {
  // Input need not have unit length. Squares of 1e300 overflow and squares of 3e-200 vanish, so
  // these rows fail if the length is taken naively. Straight up and straight down both read as
  // plunge pi / 2, while (1, 0, -1) keeps its upward sense as a negative plunge whose trend is
  // that of the lower end, south.
  struct Case {
    double n, e, d, plunge, trend;
  } cases[] = {
      {0, 0, -1, kHalfPi, 0},
      {0, 0, 1, kHalfPi, 0},
      {-1, 0, 0, 0, kPi},
      {1, 0, -1, -kPi / 4, kPi},
      {0, -1, 0, 0, kThreeHalfPi},
      {1e300, 0, 1e300, kPi / 4, 0},
      {3e-200, 4e-200, 0, 0, std::atan(4.0 / 3)},
  };
  for (auto& c : cases) {
    // The -9s lie outside every expected range and so expose an output left unwritten.
    double p = -9, t = -9;
    DirCosinesToLine(c.n, c.e, c.d, p, t);
    EXPECT_NEAR(p, c.plunge, 1e-14) << c.n << " " << c.e << " " << c.d;
    EXPECT_NEAR(t, c.trend, 1e-14) << c.n << " " << c.e << " " << c.d;
  }
  double n, e, d;
  LineToDirCosines(-kPi / 4, 0, n, e, d);
  EXPECT_NEAR(n, -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(e, 0, 1e-14);  // sin of the pi literal
  EXPECT_NEAR(d, -std::sqrt(0.5), 1e-15);
  for (double p : {0.0, 0.2, 0.9, 1.5}) {
    for (double t : {0.1, 1.0, 2.5, 3.3, 4.9, 6.2}) {
      double p2, t2;
      LineToDirCosines(p, t, n, e, d);
      DirCosinesToLine(n, e, d, p2, t2);
      EXPECT_NEAR(p2, p, 1e-12);
      EXPECT_NEAR(t2, t, 1e-12);
    }
  }
}

TEST(Azimuths, FromComponentsAndOfSegments) {
  // The east component comes first and angles run clockwise from north, so (1, 0) is pi / 2.
  EXPECT_EQ(AzimuthFromComponents(1, 0), kHalfPi);
  EXPECT_EQ(AzimuthFromComponents(-1, 0), kThreeHalfPi);
  EXPECT_EQ(AzimuthFromComponents(0, -1), kPi);
  // Due north comes back as 2 pi, which keeps it apart from the 0 given for a vector without
  // length.
  EXPECT_EQ(AzimuthFromComponents(0, 1), kTwoPi);
  EXPECT_EQ(AzimuthFromComponents(0, 0), 0.0);
  EXPECT_NEAR(AzimuthFromComponents(1, 1), kPi / 4, 1e-15);
  EXPECT_NEAR(AzimuthFromComponents(1, -1), 3 * kPi / 4, 1e-15);
  EXPECT_NEAR(AzimuthFromComponents(-1, -1), 5 * kPi / 4, 1e-15);
  EXPECT_NEAR(AzimuthFromComponents(-1, 1), kSevenQuarterPi, 1e-15);
  EXPECT_EQ(AzimuthOfSegment(0, 0, 1, 0), kHalfPi);
  EXPECT_EQ(AzimuthOfSegment(0, 0, -1, 0), kThreeHalfPi);
  EXPECT_EQ(AzimuthOfSegment(0, 0, 0, -1), kPi);
  // A segment without length reads as pi / 2 and one due north as 0, so the two azimuth functions
  // are not interchangeable in these cases.
  EXPECT_EQ(AzimuthOfSegment(5, 5, 5, 5), kHalfPi);
  EXPECT_EQ(AzimuthOfSegment(0, 0, 0, 2), 0.0);
  EXPECT_NEAR(AzimuthOfSegment(0, 0, -1, 1), kSevenQuarterPi, 1e-15);
  EXPECT_NEAR(AzimuthOfSegment(0, 0, -1, -1), 5 * kPi / 4, 1e-15);
}

TEST(Poles, PlanesAndPolesBothWays) {
  double p, t;
  PlaneToPole(kPi / 6, 0, p, t);
  EXPECT_NEAR(p, kPi / 3, 1e-15);
  EXPECT_EQ(t, kPi);
  // The opposite direction is brought back into one turn: 270 + 180 = 450 becomes 90.
  PlaneToPole(kPi / 6, kThreeHalfPi, p, t);
  EXPECT_NEAR(p, kPi / 3, 1e-15);
  EXPECT_NEAR(t, kHalfPi, 1e-15);
  PoleToPlane(kPi / 3, kPi, p, t);
  EXPECT_NEAR(p, kPi / 6, 1e-15);
  EXPECT_EQ(t, 0.0);
  PlaneToPoleDeg(30, 90, p, t);
  EXPECT_EQ(p, 60);
  EXPECT_EQ(t, 270);
  PlaneToPoleDeg(30, 200, p, t);
  EXPECT_EQ(t, 20);

  // The text functions follow the decimal separator in force, so it is fixed here before any text
  // is read or written.
  ScopedDecimalComma regional(false);
  std::string plunge, trend;
  ASSERT_TRUE(PlaneToPoleText("30", "200", plunge, trend));
  EXPECT_EQ(plunge, "60");
  // Trends are padded to three digits, so 20 is written as 020; plunges are not padded.
  EXPECT_EQ(trend, "020");
  ASSERT_TRUE(PlaneToPoleText("", "", plunge, trend));
  EXPECT_EQ(plunge, "90");
  EXPECT_EQ(trend, "180");
  // The sign of the dip is dropped, giving 90 - 30 = 60, and the direction is still turned by 180.
  ASSERT_TRUE(PlaneToPoleText("-30", "10", plunge, trend));
  EXPECT_EQ(plunge, "60");
  EXPECT_EQ(trend, "190");
  // A failed parse must leave the caller's text as it was.
  plunge = "kept";
  EXPECT_FALSE(PlaneToPoleText("x", "1", plunge, trend));
  EXPECT_EQ(plunge, "kept");
  ScopedDecimalComma comma(true);
  ASSERT_TRUE(PlaneToPoleText("22,5", "90", plunge, trend));
  EXPECT_EQ(plunge, "67,5");
  EXPECT_EQ(trend, "270");
}

TEST(AngleBetweenLines, AcuteOrObtuse) {
  double a;
  AngleBetweenLines(0, 0, 0, 120 * kDeg, a, false);
  EXPECT_NEAR(a, 60 * kDeg, 1e-12);
  AngleBetweenLines(0, 0, 0, 120 * kDeg, a, true);
  EXPECT_NEAR(a, 120 * kDeg, 1e-12);
  AngleBetweenLines(kHalfPi, 0, 0, 1, a, false);
  EXPECT_NEAR(a, kHalfPi, 1e-12);
  // A cosine near 1 loses about half its digits in the arc cosine, hence 1e-7 here against 1e-12
  // above.
  AngleBetweenLines(-kPi / 4, 0, kPi / 4, 0, a, false);  // both taken downward
  EXPECT_NEAR(a, 0, 1e-7);
  // With the obtuse angle asked for, a line against itself gives pi, not 0.
  AngleBetweenLines(0.3, 1, 0.3, 1, a, true);
  EXPECT_NEAR(a, kPi, 1e-7);
}

TEST(IntersectPlanes, DegenerateCasesAreMarkedByNegativePlunges) {
  double p, t;
  // Two horizontal planes coincide and have no strike, so the marker -pi / 2 comes with trend 0.
  // Identical tilted planes use the same marker but return their strike.
  IntersectPlanes(0, 1, 0, 2, p, t);
  EXPECT_EQ(p, -kHalfPi);
  EXPECT_EQ(t, 0.0);
  // Planes with one dip direction and different dips meet along their shared strike, horizontal at
  // dip direction + pi / 2.
  IntersectPlanes(kPi / 6, 0, kPi / 3, 0, p, t);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(t, kHalfPi);
  IntersectPlanes(0.5, 2, 0.5, 2, p, t);
  EXPECT_EQ(p, -kHalfPi);
  EXPECT_DOUBLE_EQ(t, 2 + kHalfPi);
  IntersectPlanes(0, 1, kPi / 6, 2, p, t);  // a horizontal plane cuts along the strike
  EXPECT_EQ(p, 0.0);
  EXPECT_DOUBLE_EQ(t, 2 + kHalfPi);
  IntersectPlanes(0.5, 1, 0.5, -1, p, t);  // the same plane written two ways
  EXPECT_EQ(p, -1.0);
  EXPECT_DOUBLE_EQ(t, 1 + kHalfPi);
}

TEST(IntersectPlanes, CommonLineLiesInBothPlanesAndPointsDown) {
  const double dips[] = {10 * kDeg, 45 * kDeg, 80 * kDeg, kHalfPi};
  const double dirs[] = {0.0, 30 * kDeg, 135 * kDeg, 200 * kDeg, 330 * kDeg, 359 * kDeg};
  for (double dip1 : dips)
    for (double dd1 : dirs)
      for (double dip2 : dips)
        for (double dd2 : dirs) {
          // Equal dip directions have their own branches and expected values in the test above.
          if (dd1 == dd2) continue;
          double p, t;
          IntersectPlanes(dip1, dd1, dip2, dd2, p, t);
          // Here -1 is a code, not a plunge in radians, and it has to be taken out before the
          // range checks, which it would fail.
          if (p == -1) {
            // Only two vertical planes striking the same way have parallel poles.
            EXPECT_TRUE(dip1 == kHalfPi && dip2 == kHalfPi) << dip1 << " " << dd1 << " " << dd2;
            continue;
          }
          ASSERT_GE(p, 0);
          ASSERT_LE(p, kHalfPi);
          ASSERT_GE(t, 0);
          ASSERT_LE(t, kTwoPi);
          const Vec line = LineVector(p, t);
          // The arc sine of a near-vertical line carries about 1e-8 of error.
          EXPECT_NEAR(Dot(line, PoleVector(dip1, dd1)), 0, 1e-7)
              << dip1 << " " << dd1 << " " << dip2 << " " << dd2;
          EXPECT_NEAR(Dot(line, PoleVector(dip2, dd2)), 0, 1e-7)
              << dip1 << " " << dd1 << " " << dip2 << " " << dd2;
        }
}

TEST(PlaneThroughLines, FindsThePlaneOrReportsNone) {
  const double dip = 40 * kDeg, dd = 130 * kDeg;
  double d, a;
  // A strike line and the dip line fix the plane. The second call swaps their order and uses the
  // other strike end, and must still give the same dip direction.
  ASSERT_TRUE(PlaneThroughLines(0, dd + kHalfPi, dip, dd, d, a));
  EXPECT_NEAR(d, dip, 1e-12);
  EXPECT_NEAR(a, dd, 1e-12);
  ASSERT_TRUE(PlaneThroughLines(dip, dd, 0, dd - kHalfPi, d, a));
  EXPECT_NEAR(d, dip, 1e-12);
  EXPECT_NEAR(a, dd, 1e-12);
  for (double dir : {0.3, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) {  // every quadrant of the dip direction
    double p1, t1, p2, t2;
    ASSERT_TRUE(PitchToLine(0.7, dir, 0.4, "N", p1, t1));
    ASSERT_TRUE(PitchToLine(0.7, dir, 1.2, "S", p2, t2));
    ASSERT_TRUE(PlaneThroughLines(p1, t1, p2, t2, d, a));
    EXPECT_NEAR(d, 0.7, 1e-12) << dir;
    EXPECT_NEAR(a, dir, 1e-12) << dir;
  }
  // Two identical lines count as success, with dip -pi / 2 as the marker, so the return value
  // alone does not prove that a plane was found.
  ASSERT_TRUE(PlaneThroughLines(0.3, 1, 0.3, 1, d, a));
  EXPECT_EQ(d, -kHalfPi);
  EXPECT_EQ(a, 0.0);
  // Only the dip is checked, because a horizontal plane has no meaningful dip direction.
  ASSERT_TRUE(PlaneThroughLines(0, 0, 0, kHalfPi, d, a));
  EXPECT_NEAR(d, 0, 1e-7);
  // The 42s show that a false return leaves both outputs alone.
  d = a = 42;
  EXPECT_FALSE(PlaneThroughLines(0.5, 1, -0.5, 1, d, a));  // one axis, two ways: no single plane
  EXPECT_EQ(d, 42);
  EXPECT_EQ(a, 42);
}

TEST(HadeToLine, SpecialHadesAndHorizontalPlanes) {
  double p, t;
  // Hade 0 is the down-dip line and pi its upward end, which keeps the trend and negates the
  // plunge. At pi / 2 and 3 pi / 2 the line is a strike end, with plunge exactly 0.
  ASSERT_TRUE(HadeToLine(kPi / 6, 0, 0, p, t));
  EXPECT_EQ(p, kPi / 6);
  EXPECT_EQ(t, 0.0);
  ASSERT_TRUE(HadeToLine(kPi / 6, 0, kPi, p, t));
  EXPECT_EQ(p, -kPi / 6);
  EXPECT_EQ(t, 0.0);
  ASSERT_TRUE(HadeToLine(kPi / 6, 0, kHalfPi, p, t));
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(t, kHalfPi);
  ASSERT_TRUE(HadeToLine(kPi / 6, 1, kThreeHalfPi, p, t));
  EXPECT_EQ(p, 0.0);
  EXPECT_DOUBLE_EQ(t, 1 + kThreeHalfPi);
  // In a horizontal plane the hade simply adds to the dip direction: 0 + 0.5.
  ASSERT_TRUE(HadeToLine(0, 0, 0.5, p, t));
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(t, 0.5);
}

TEST(HadeToLine, TurnsFromDownDipTowardTheStrike) {
  // The line is cos(hade) * down-dip + sin(hade) * horizontal toward dipDir + pi/2.
  for (double dip : {1e-4, 10 * kDeg, 30 * kDeg, 60 * kDeg, 85 * kDeg, kHalfPi})
    for (double dd : {0.0, 45 * kDeg, 170 * kDeg, 300 * kDeg})
      for (double hade : {0.3, 1.2, 1.5707, 2.0, 2.9, 3.5, 4.2, 4.8, 5.0, 6.0}) {
        double p, t;
        ASSERT_TRUE(HadeToLine(dip, dd, hade, p, t));
        // The two vectors are perpendicular and of unit length, so the combination is a unit
        // vector too. Comparing full vectors also checks which end is meant: at hade 2.0 the
        // cosine is negative and the line must come back with a negative plunge.
        const Vec u = LineVector(dip, dd), h = LineVector(0, dd + kHalfPi);
        const Vec want = {std::cos(hade) * u[0] + std::sin(hade) * h[0],
                          std::cos(hade) * u[1] + std::sin(hade) * h[1],
                          std::cos(hade) * u[2] + std::sin(hade) * h[2]};
        // Lines within 1e-4 of the strike lose digits in 1 - r^2.
        EXPECT_LT(Distance(LineVector(p, t), want), 1e-8) << dip << " " << dd << " " << hade;
      }
}

TEST(PitchToLine, LinesAtAPitchFromTheStrikeEndOnTheSenseSide) {
  double p, t;
  // At a pitch of pi / 2 the line is the dip line, whichever strike end the sense picks.
  ASSERT_TRUE(PitchToLine(kPi / 6, kHalfPi, kHalfPi, "N", p, t));
  EXPECT_EQ(p, kPi / 6);
  EXPECT_EQ(t, kHalfPi);
  // At pitch 0 the line is the strike end itself. For a plane dipping east that is north for "N"
  // and south for "s", which also shows that lower case is accepted.
  ASSERT_TRUE(PitchToLine(kPi / 6, kHalfPi, 0, "N", p, t));
  EXPECT_EQ(p, 0.0);
  EXPECT_NEAR(t, 0, 1e-15);
  ASSERT_TRUE(PitchToLine(kPi / 6, kHalfPi, 0, "s", p, t));
  EXPECT_NEAR(t, kPi, 1e-15);
  ASSERT_TRUE(PitchToLine(0, 1, 0.25, "repeat", p, t));  // an unknown sense reads as azimuth 0
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(t, 0.75);

  struct Sense {
    const char* name;
    double azimuth;
  } senses[] = {
      {"N", 0},   {"NE", 45},  {"E", 90},  {"SE", 135},
      {"S", 180}, {"SW", 225}, {"W", 270}, {"NW", 315},
  };
  for (double dip : {20 * kDeg, 50 * kDeg, 80 * kDeg})
    for (double dd : {10 * kDeg, 100 * kDeg, 200 * kDeg, 290 * kDeg})
      for (double pitch : {10 * kDeg, 40 * kDeg, 75 * kDeg})
        for (auto& s : senses) {
          // The strike end on the sense's side; skip senses along the dip direction.
          const double toSense = std::remainder(s.azimuth * kDeg - dd, kTwoPi);
          // When the sense lies along the dip direction or opposite to it, both strike ends are
          // about equally far from it and the choice is ambiguous. Dip direction 10 with "N" is 10
          // degrees, or 0.17 radians, apart and is skipped.
          if (std::fabs(std::fabs(toSense) - kPi) < 0.2 || std::fabs(toSense) < 0.2) continue;
          // With dip direction 100 and sense "N" the signed angle is -100 degrees, so the strike
          // end is 100 - 90 = 10, the one nearer north.
          const double strike = dd + (toSense > 0 ? kHalfPi : -kHalfPi);
          const Vec sv = LineVector(0, strike), u = LineVector(dip, dd);
          const Vec want = {std::cos(pitch) * sv[0] + std::sin(pitch) * u[0],
                            std::cos(pitch) * sv[1] + std::sin(pitch) * u[1],
                            std::cos(pitch) * sv[2] + std::sin(pitch) * u[2]};
          ASSERT_TRUE(PitchToLine(dip, dd, pitch, s.name, p, t));
          EXPECT_LT(Distance(LineVector(p, t), want), 1e-9)
              << dip << " " << dd << " " << pitch << " " << s.name;
          double pn, tn;
          // A negative pitch keeps the trend and negates the plunge exactly, so the result denotes
          // the upward end of the same axis.
          ASSERT_TRUE(PitchToLine(dip, dd, -pitch, s.name, pn, tn));
          EXPECT_EQ(pn, -p);
          EXPECT_EQ(tn, t);
        }
}

TEST(PlungeOfTrendInPlane, CodesLinesThatPointUp) {
  // A vertical plane answers with plus or minus pi / 2, not with the code above pi / 2 that tilted
  // planes use for rising lines.
  EXPECT_EQ(PlungeOfTrendInPlane(kHalfPi, 1, -1), -kHalfPi);
  EXPECT_EQ(PlungeOfTrendInPlane(kHalfPi, 1, 2), kHalfPi);
  // Dip direction 350 and trend 10 lie 20 degrees apart across north: no flip.
  const double r = PlungeOfTrendInPlane(30 * kDeg, 350 * kDeg, 10 * kDeg);
  // The tangent of the plunge is tan(dip) times the cosine of the angle from the dip direction:
  // 0.577 * 0.940 = 0.543, about 28.5 degrees.
  EXPECT_NEAR(r, std::atan(std::tan(30 * kDeg) * std::cos(20 * kDeg)), 1e-12);
  // A trend opposite the dip direction rises: coded above pi/2.
  EXPECT_NEAR(PlungeOfTrendInPlane(30 * kDeg, 270 * kDeg, 90 * kDeg), kHalfPi + 30 * kDeg, 1e-12);
  // North written as 0 is a trend like any other.
  EXPECT_NEAR(PlungeOfTrendInPlane(30 * kDeg, 0, 0), 30 * kDeg, 1e-12);

  for (double dip : {15 * kDeg, 45 * kDeg, 75 * kDeg})
    for (double dd : {0.0, 20 * kDeg, 120 * kDeg, 250 * kDeg, 340 * kDeg})
      for (double trend : {5 * kDeg, 60 * kDeg, 100 * kDeg, 190 * kDeg, 275 * kDeg, 355 * kDeg}) {
        const double coded = PlungeOfTrendInPlane(dip, dd, trend);
        ASSERT_GE(coded, 0);
        const bool up = coded > kHalfPi;
        // Decodes the result into an axis: a coded 120 degrees means rising at 30 along the trend,
        // which is the same axis as plunging 30 toward trend + 180.
        const Vec line = LineVector(up ? coded - kHalfPi : coded, up ? trend + kPi : trend);
        EXPECT_NEAR(Dot(line, PoleVector(dip, dd)), 0, 1e-9) << dip << " " << dd << " " << trend;
      }
}

TEST(PitchOfLineInPlane, RecoversThePitchSenseAndAngle) {
  // Lines pitching from the strike end nearer north; that end names the sense.
  struct Case {
    // The sense is the compass quarter closest to the strike end used. Dip direction 10 has strike
    // ends 100 and 280; 280 is nearer north and reads as "W". Dip direction 170 uses 80, hence
    // "E".
    double dd;
    const char* sense;
  } cases[] = {
      {10 * kDeg, "W"}, {100 * kDeg, "N"}, {200 * kDeg, "W"}, {290 * kDeg, "N"}, {170 * kDeg, "E"},
  };
  for (auto& c : cases)
    for (double pitch : {10 * kDeg, 40 * kDeg, 75 * kDeg}) {
      double p, t, got = 0, angle = 0;
      ASSERT_TRUE(PitchToLine(35 * kDeg, c.dd, pitch, "N", p, t));
      std::string sense;
      PitchOfLineInPlane(35 * kDeg, c.dd, p, t, got, sense, angle);
      EXPECT_NEAR(got, pitch, 1e-7) << c.dd << " " << pitch;
      EXPECT_NEAR(angle, 0, 1e-7);
      EXPECT_EQ(sense, c.sense) << c.dd;
    }
  double pitch = 0, angle = 0;
  std::string sense;
  // A vertical line lies outside this plane. The last output is its angle to the plane, 90 - 30 =
  // 60 degrees, and the pitch is that of its projection, which runs down the dip.
  PitchOfLineInPlane(30 * kDeg, 90 * kDeg, kHalfPi, 0, pitch, sense, angle);
  EXPECT_NEAR(angle, 60 * kDeg, 1e-9);
  EXPECT_NEAR(pitch, kHalfPi, 1e-9);
  EXPECT_EQ(sense, "N");
  PitchOfLineInPlane(30 * kDeg, 0, 0.2, kHalfPi + 0.1, pitch, sense, angle);
  EXPECT_EQ(sense, "E");
  // An upward line passes its sign on to the pitch, so callers must expect negative pitches.
  PitchOfLineInPlane(30 * kDeg, 0, -0.2, kThreeHalfPi, pitch, sense, angle);
  EXPECT_EQ(sense, "W");
  EXPECT_LT(pitch, 0);
}

}  // namespace
}  // namespace tv
