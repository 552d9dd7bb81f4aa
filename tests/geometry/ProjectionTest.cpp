/*
 * Pins the mapping between an axis, given as plunge and azimuth in radians, and a position on a
 * net of radius 1000 with x to the east and y to the north. The forward direction is tested both
 * rounded to int16_t and in exact doubles, and the inverse then takes whole positions back to an
 * axis. Later tests chain the two directions, so they depend on one shared rule: a position beyond
 * radius 1000 stands for the opposite, upward end of the axis and carries a negative plunge.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "geometry/Constants.h"
#include "geometry/Projection.h"

namespace tv {
namespace {

double Rad(double degrees) { return degrees * kPi / 180; }

struct ForwardCase {
  int32_t net;
  double plunge, azimuth;  // degrees
  int16_t x, y;
};

TEST(Projection, ProjectsKnownOrientationsToWholeNetUnits) {
  // The radius is 1000 * sqrt(2) * sin(c / 2) for equal area and 1000 * tan(c / 2) for equal
  // angle, with c = 90 - |plunge|. At plunge 30 that gives 707 and 577; azimuth 45 scales both
  // coordinates by 0.7071, hence 500 and 408.
  const ForwardCase cases[] = {
      {kEqualAreaNet, 90, 0, 0, 0},
      {kEqualAngleNet, 90, 0, 0, 0},
      {kEqualAreaNet, 90, 237, 0, 0},
      {kEqualAngleNet, 90, 237, 0, 0},
      {kEqualAreaNet, 0, 90, 1000, 0},
      {kEqualAngleNet, 0, 90, 1000, 0},
      {kEqualAreaNet, 0, 0, 0, 1000},
      {kEqualAngleNet, 0, 180, 0, -1000},
      {kEqualAreaNet, 0, 270, -1000, 0},
      {kEqualAngleNet, 0, 270, -1000, 0},
      {kEqualAreaNet, 30, 45, 500, 500},
      {kEqualAngleNet, 30, 45, 408, 408},
      {kEqualAreaNet, 10, 0, 0, 909},
      {kEqualAreaNet, 80, 0, 0, 123},
      {kEqualAngleNet, 10, 0, 0, 839},
      {kEqualAngleNet, 80, 0, 0, 87},
      {kEqualAreaNet, -30, 0, 0, 707},
      {kEqualAngleNet, -30, 0, 0, 577},
      {kEqualAreaNet, 30, 0, 0, 707},
      {kEqualAngleNet, 30, 0, 0, 577},
      {3, 30, 45, 500, 500},  // a rose's type projects as equal area
  };
  for (const ForwardCase& c : cases) {
    // Starting at -1 makes an output that was never written differ from the many expected zeros.
    int16_t x = -1, y = -1;
    EXPECT_TRUE(ProjectPoint(c.net, Rad(c.plunge), Rad(c.azimuth), x, y));
    EXPECT_EQ(x, c.x) << "net " << c.net << " plunge " << c.plunge << " az " << c.azimuth;
    EXPECT_EQ(y, c.y) << "net " << c.net << " plunge " << c.plunge << " az " << c.azimuth;
  }
}

TEST(Projection, HorizontalLinesLieOnThePrimitiveAndPlungeSignDoesNotMatter) {
  for (int32_t net : {kEqualAreaNet, kEqualAngleNet}) {
    for (int a = 0; a < 360; a += 7) {
      double x = 0, y = 0;
      ASSERT_TRUE(ProjectPointExact(net, 0, Rad(a), x, y));
      EXPECT_NEAR(std::hypot(x, y), 1000, 1e-9);
      // The plunges run 5, 22, 39, 56, 73, 90, so the sign is tried from near the primitive to the
      // centre.
      for (int p = 5; p <= 90; p += 17) {
        int16_t xd = 0, yd = 0, xu = 0, yu = 0;
        ProjectPoint(net, Rad(p), Rad(a), xd, yd);
        ProjectPoint(net, -Rad(p), Rad(a), xu, yu);
        EXPECT_EQ(xd, xu);
        EXPECT_EQ(yd, yu);
      }
    }
  }
}

// On the primitive (plunge 0) x = 1000 sin(azimuth); stepping the azimuth by
// single ulps finds an azimuth whose exact x is the given half.
std::optional<double> AzimuthGivingX(double half) {
  // The arc sine lands only close to the wanted azimuth, because sine and product round as well;
  // hence the search on both sides of it.
  double az = std::asin(half / 1000);
  for (int dir : {1, -1}) {
    double a = az;
    for (int i = 0; i < 200000; ++i) {
      double x = 0, y = 0;
      ProjectPointExact(kEqualAreaNet, 0, a, x, y);
      // The comparison must be exact: a value one ulp off the half is no tie and would round to
      // the nearer integer under either tie rule.
      if (x == half) return a;
      // The targets of 10 and -10 lie outside the arc sine's range, so the walk cannot reach its
      // target and stall.
      a = std::nextafter(a, dir > 0 ? 10.0 : -10.0);
    }
  }
  return std::nullopt;
}

TEST(Projection, RoundsExactHalvesToTheEvenNeighbour) {
  // Each pair is the exact x and its rounded result. 0.5 and 2.5 would give 1 and 3 if halves went
  // away from zero, while 1.5 and 999.5 would give 1 and 999 if the fraction were cut off.
  const double halves[][2] = {{0.5, 0},   {1.5, 2},     {2.5, 2},
                              {-2.5, -2}, {998.5, 998}, {999.5, 1000}};
  for (const auto& h : halves) {
    auto az = AzimuthGivingX(h[0]);
    // The assertion has to stop the test here, since an empty optional is dereferenced below.
    ASSERT_TRUE(az.has_value()) << h[0];
    int16_t x = 0, y = 0;
    ASSERT_TRUE(ProjectPoint(kEqualAreaNet, 0, *az, x, y));
    EXPECT_EQ(x, h[1]) << h[0];
  }
}

TEST(Projection, UnrepresentableInputIsRefusedNotConverted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Bad {
    int32_t net;
    double plunge, azimuth;
  };
  // A plunge of 3 pi / 2 puts the equal-angle radius at tan(-pi / 2).
  const Bad bad[] = {{kEqualAreaNet, nan, 0},
                     {kEqualAngleNet, 0, nan},
                     {kEqualAreaNet, inf, 0},
                     {kEqualAngleNet, 0, -inf},
                     {kEqualAngleNet, 3 * kHalfPi, 0.3}};
  // The last case differs from the others: its inputs are finite, and in doubles the tangent is
  // merely huge, so it is the int16_t range that refuses it.
  for (const Bad& b : bad) {
    // The 7s show that a refusal also clears both outputs instead of leaving the caller's values.
    int16_t x = 7, y = 7;
    EXPECT_FALSE(ProjectPoint(b.net, b.plunge, b.azimuth, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
  double x = 7, y = 7;
  EXPECT_FALSE(ProjectPointExact(kEqualAngleNet, nan, 0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

struct InverseCase {
  int32_t x, y;
  double plunge, azimuth;  // radians
};

TEST(Projection, XYToOrientationOfCardinalPositions) {
  // The centre has no direction of its own and reports azimuth 0. West is expected as 3 pi / 2,
  // not -pi / 2, because azimuths run from 0 up to but not including 2 pi.
  const InverseCase cases[] = {
      {0, 0, kHalfPi, 0},         {0, 1000, 0, 0}, {1000, 0, 0, kHalfPi}, {0, -1000, 0, kPi},
      {-1000, 0, 0, 3 * kHalfPi},
  };
  for (int32_t net : {kEqualAreaNet, kEqualAngleNet}) {
    for (const InverseCase& c : cases) {
      double p = -1, a = -1;
      XYToOrientation(net, c.x, c.y, p, a);
      EXPECT_NEAR(p, c.plunge, 1e-12) << net << " (" << c.x << ", " << c.y << ")";
      EXPECT_NEAR(a, c.azimuth, 1e-12) << net << " (" << c.x << ", " << c.y << ")";
    }
  }
}

TEST(Projection, PositionsOutsideThePrimitiveGiveTheUpwardEndOfTheAxis) {
  double p = 0, a = 0;
  // A point 1200 east folds to 2000 - 1200 = 800 on the west side. Equal area gives 90 - 2 *
  // asin(0.8 / sqrt(2)) = 21.10 degrees and equal angle 90 - 2 * atan(0.8) = 12.68, both negated
  // to mark the upward end.
  XYToOrientation(kEqualAreaNet, 1200, 0, p, a);
  EXPECT_NEAR(a, 3 * kHalfPi, 1e-12);
  EXPECT_NEAR(p * 180 / kPi, -21.10, 0.005);
  XYToOrientation(kEqualAngleNet, 1200, 0, p, a);
  EXPECT_NEAR(a, 3 * kHalfPi, 1e-12);
  EXPECT_NEAR(p * 180 / kPi, -12.68, 0.005);

  // On the primitive counts as inside: the azimuth stays on the same side.
  for (int32_t net : {kEqualAreaNet, kEqualAngleNet}) {
    // 600 and 800 give a radius of exactly 1000, which tests the boundary itself.
    XYToOrientation(net, 600, 800, p, a);
    EXPECT_NEAR(a, std::atan2(600.0, 800.0), 1e-12);
    EXPECT_NEAR(p, 0, 1e-12);
  }
}

// Every position of the picture, inside and outside the primitive, projects
// back to where it came from (outside: to the folded antipode).
TEST(Projection, XYToOrientationInvertsTheExactProjection) {
  for (int32_t net : {kEqualAreaNet, kEqualAngleNet}) {
    for (int32_t x = -1100; x <= 1100; x += 23) {
      // The farthest corner lies about 1556 from the centre, so the folded radius 2000 - r stays
      // positive throughout.
      for (int32_t y = -1100; y <= 1100; y += 29) {
        double p = 0, a = 0;
        XYToOrientation(net, x, y, p, a);
        ASSERT_GE(a, 0);
        ASSERT_LT(a, kTwoPi);
        double px = 0, py = 0;
        ASSERT_TRUE(ProjectPointExact(net, p, a, px, py));
        double r = std::hypot(double(x), double(y));
        double ex = x, ey = y;
        if (r > 1000) {
          EXPECT_LT(p, 0) << net << " (" << x << ", " << y << ")";
          // Folding keeps the distance from the primitive and swaps the side: (1200, 0) is
          // expected back at (-800, 0).
          ex = -x * (2000 - r) / r;
          ey = -y * (2000 - r) / r;
        }
        EXPECT_NEAR(px, ex, 1e-6) << net << " (" << x << ", " << y << ")";
        EXPECT_NEAR(py, ey, 1e-6) << net << " (" << x << ", " << y << ")";
      }
    }
  }
}

// The data grid keeps rounded positions; reading them back must give the same
// axis to within that rounding.
TEST(Projection, RoundedPositionsReadBackToTheSameAxis) {
  // Axes are compared as vectors because near the centre a tiny shift in position can change the
  // azimuth greatly while the axis barely moves.
  auto unit = [](double p, double a) {
    return std::array<double, 3>{std::cos(p) * std::cos(a), std::cos(p) * std::sin(a), std::sin(p)};
  };
  for (int32_t net : {kEqualAreaNet, kEqualAngleNet}) {
    for (int pd = 0; pd <= 90; pd += 5) {
      for (int ad = 0; ad < 360; ad += 5) {
        int16_t x = 0, y = 0;
        ASSERT_TRUE(ProjectPoint(net, Rad(pd), Rad(ad), x, y));
        double p = 0, a = 0;
        XYToOrientation(net, x, y, p, a);
        auto u = unit(Rad(pd), Rad(ad));
        auto v = unit(p, a);
        // The sign is dropped because rounding can push a point over the primitive. Plunge 0 at
        // azimuth 10 becomes (174, 985), radius 1000.25, which reads back as the opposite end.
        double dot = std::fabs(u[0] * v[0] + u[1] * v[1] + u[2] * v[2]);
        // Rounding shifts a point by at most about 0.71 units, or roughly 0.0014 radians where the
        // nets are least sensitive, so 0.003 leaves a margin of two.
        EXPECT_GT(dot, std::cos(0.003)) << net << " plunge " << pd << " az " << ad;
      }
    }
  }
}

TEST(Projection, InverseTakesEveryTypeButOneAsEqualAngleAndSurvivesExtremes) {
  double p1 = 0, a1 = 0, p2 = 0, a2 = 0;
  // Type 3 is equal area in the forward table but equal angle here, so a round trip with that type
  // does not return the axis.
  XYToOrientation(3, 400, -300, p1, a1);
  XYToOrientation(kEqualAngleNet, 400, -300, p2, a2);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(a1, a2);

  const int32_t big = std::numeric_limits<int32_t>::max();
  const int32_t small = std::numeric_limits<int32_t>::min();
  // Squaring these overflows 32-bit integers, and the minimum has no positive counterpart in
  // int32_t. They also lie far past radius 2000, where the folded radius turns negative.
  const int32_t extremes[][2] = {{big, big}, {small, small}, {big, 0}, {0, small}, {small, 1}};
  for (int32_t net : {kEqualAreaNet, kEqualAngleNet}) {
    for (const auto& e : extremes) {
      double p = 0, a = 0;
      XYToOrientation(net, e[0], e[1], p, a);
      EXPECT_TRUE(std::isfinite(p) && std::isfinite(a));
      EXPECT_GE(a, 0);
      EXPECT_LT(a, kTwoPi);
    }
  }
}

}  // namespace
}  // namespace tv
