#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "geometry/Constants.h"
#include "geometry/Rotation.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

constexpr double kDeg = kPi / 180;
using Vec = std::array<double, 3>;

Vec Axis(double plunge, double trend) {
  double n, e, d;
  LineToDirCosines(plunge, trend, n, e, d);
  return {n, e, d};
}
// Lines are axes: the same line with either end counts as equal.
double AxisGap(double p1, double t1, double p2, double t2) {
  const Vec a = Axis(p1, t1), b = Axis(p2, t2);
  return 1 - std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}
// The acute angle between two axes.
double Angle(double p1, double t1, double p2, double t2) {
  const Vec a = Axis(p1, t1), b = Axis(p2, t2);
  return std::acos(std::fmin(1.0, std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2])));
}

struct LineCase {
  double plunge, trend;
};
const LineCase kLines[] = {{0.1, 0.2}, {0.7, 2.0}, {1.2, 4.0}, {0.0, 5.5}, {-0.4, 3.1}, {1.5, 1.0}};
const LineCase kAxes[] = {{0.3, 0.5}, {0.0, 2.5}, {1.0, 4.4}, {kHalfPi - 1e-8, 1.0}, {0.9, 6.0}};

TEST(RotateLineAboutAxis, VerticalAxisAddsTheAngleToTheTrend) {
  double p, t;
  RotateLineAboutAxis(0.4, 1.0, 0.5, kHalfPi, 2.0, p, t);
  EXPECT_EQ(p, 0.4);
  EXPECT_DOUBLE_EQ(t, 1.5);
  RotateLineAboutAxis(0.4, 6.0, 0.5, -(kHalfPi - 1e-8), 2.0, p, t);
  EXPECT_EQ(p, 0.4);
  EXPECT_DOUBLE_EQ(t, 6.5 - kTwoPi);
}

TEST(RotateLineAboutAxis, ThetaThenMinusThetaReturnsTheLine) {
  for (auto& line : kLines)
    for (auto& axis : kAxes)
      for (double theta : {0.3, 1.7, -2.5, kPi}) {
        double p1, t1, p2, t2;
        RotateLineAboutAxis(line.plunge, line.trend, theta, axis.plunge, axis.trend, p1, t1);
        RotateLineAboutAxis(p1, t1, -theta, axis.plunge, axis.trend, p2, t2);
        EXPECT_LT(AxisGap(p2, t2, line.plunge, line.trend), 1e-10)
            << line.plunge << " " << line.trend << " about " << axis.plunge << " " << axis.trend;
        // The angle to the axis is kept.
        EXPECT_NEAR(Angle(p1, t1, axis.plunge, axis.trend),
                    Angle(line.plunge, line.trend, axis.plunge, axis.trend), 1e-6);
      }
}

TEST(RotateLineAboutAxis, FullTurnAndLinesOnTheAxis) {
  for (auto& line : kLines) {
    double p, t;
    RotateLineAboutAxis(line.plunge, line.trend, kTwoPi, 0.6, 2.2, p, t);
    EXPECT_LT(AxisGap(p, t, line.plunge, line.trend), 1e-10);
  }
  double p, t;
  RotateLineAboutAxis(0.6, 2.2, 1.1, 0.6, 2.2, p, t);
  EXPECT_LT(AxisGap(p, t, 0.6, 2.2), 1e-10);
  // Turning the north-plunging axis's perpendicular by a quarter turn moves it by 90 degrees.
  RotateLineAboutAxis(0, kHalfPi, kHalfPi, 0.3, 0, p, t);
  EXPECT_NEAR(Angle(p, t, 0, kHalfPi), kHalfPi, 1e-9);
  EXPECT_NEAR(Angle(p, t, 0.3, 0), kHalfPi, 1e-9);
}

TEST(RotateAxisToVertical, BringsTheAxisUpAndCanBeUndone) {
  for (auto& axis : kAxes) {
    double p, t;
    RotateAxisToVertical(axis.plunge, axis.trend, axis.plunge, axis.trend, p, t);
    EXPECT_EQ(p, kHalfPi) << axis.plunge << " " << axis.trend;
    for (auto& line : kLines) {
      double p1, t1, p2, t2;
      RotateAxisToVertical(line.plunge, line.trend, axis.plunge, axis.trend, p1, t1);
      RotateAxisToVertical(p1, t1, axis.plunge, std::fmod(axis.trend + kPi, kTwoPi), p2, t2);
      EXPECT_LT(AxisGap(p2, t2, line.plunge, line.trend), 1e-10);
    }
  }
  double p, t;
  RotateAxisToVertical(0, 0.5 + kHalfPi, 0.8, 0.5, p, t);  // on the rotation axis
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(t, 0.5 + kHalfPi);
}

TEST(RotateAxisToVertical, ALineEndingHorizontalKeepsItsDirection) {
  // The line up the dip of a bed dipping east points west; turning the north
  // axis up lays it horizontal, still pointing west of north-west.
  double p, t;
  RotateAxisToVertical(-30 * kDeg, 90 * kDeg, 0, 0, p, t);
  EXPECT_EQ(p, 0.0);
  EXPECT_NEAR(t, 300 * kDeg, 1e-9);
  RotateAxisToVertical(30 * kDeg, 90 * kDeg, 0, 0, p, t);
  EXPECT_EQ(p, 0.0);
  EXPECT_NEAR(t, 120 * kDeg, 1e-9);
  // So a half turn there and back returns a line pointing up, not its reverse.
  double p1, t1, p2, t2;
  RotateLineAboutAxis(30 * kDeg, 90 * kDeg, kPi, 0, 0, p1, t1);
  RotateLineAboutAxis(p1, t1, -kPi, 0, 0, p2, t2);
  EXPECT_NEAR(p2, 30 * kDeg, 1e-9);
  EXPECT_NEAR(t2, 90 * kDeg, 1e-9);
}

TEST(RotateLineAboutEastAxis, TurnsNorthTowardDown) {
  double p, t;
  RotateLineAboutEastAxis(0, 0, kHalfPi, p, t);
  EXPECT_NEAR(p, kHalfPi, 1e-12);
  RotateLineAboutEastAxis(0, 0, 0.3, p, t);
  EXPECT_NEAR(p, 0.3, 1e-12);
  EXPECT_NEAR(t, 0, 1e-12);
  for (double theta : {0.2, 1.0, 2.5}) {
    RotateLineAboutEastAxis(0, kHalfPi, theta, p, t);
    EXPECT_NEAR(p, 0, 1e-12);
    EXPECT_NEAR(t, kHalfPi, 1e-12);
  }
}

TEST(UnfoldLineAboutFoldAxis, BringsTheBedHorizontal) {
  double p, t;
  UnfoldLineAboutFoldAxis(0.4, 1.3, 0, 2.0, 0.2, 0.1, p, t);
  EXPECT_EQ(p, 0.4);
  EXPECT_EQ(t, 1.3);
  // Bed 30 degrees toward east about a horizontal north fold axis.
  UnfoldLineAboutFoldAxis(30 * kDeg, 90 * kDeg, 30 * kDeg, 90 * kDeg, 0, 0, p, t);
  EXPECT_NEAR(p, 0, 1e-12);
  EXPECT_NEAR(std::remainder(t - 90 * kDeg, kPi), 0, 1e-12);  // either end of the horizontal axis
  UnfoldLineAboutFoldAxis(60 * kDeg, 270 * kDeg, 30 * kDeg, 90 * kDeg, 0, 0, p, t);  // the pole
  EXPECT_NEAR(p, kHalfPi, 1e-9);
  // A plunging fold axis: every line of the bed ends horizontal.
  const double bedDip = 50 * kDeg, bedDipDir = 120 * kDeg;
  for (double pitch : {0.2, 0.9, 1.4}) {
    double lp, lt;
    ASSERT_TRUE(PitchToLine(bedDip, bedDipDir, pitch, "N", lp, lt));
    UnfoldLineAboutFoldAxis(lp, lt, bedDip, bedDipDir, 20 * kDeg, 30 * kDeg, p, t);
    EXPECT_NEAR(p, 0, 1e-9) << pitch;
  }
}

TEST(RotatePlaneToVertical, PitchLineEndsHorizontalAlongTheNewStrike) {
  const double dip = 35 * kDeg, dipDir = 120 * kDeg;
  for (double fromAzimuth : {dipDir - kHalfPi, dipDir + kHalfPi})
    for (double newStrike : {10 * kDeg, 100 * kDeg, 250 * kDeg}) {
      const double pitch = 40 * kDeg;
      const char* sense = fromAzimuth < dipDir ? "N" : "S";
      double lp, lt, p, t;
      ASSERT_TRUE(PitchToLine(dip, dipDir, pitch, sense, lp, lt));
      RotatePlaneToVertical(lp, lt, newStrike, dip, dipDir, pitch, fromAzimuth, p, t);
      EXPECT_NEAR(p, 0, 1e-9) << fromAzimuth << " " << newStrike;
      EXPECT_NEAR(std::remainder(t - newStrike, kTwoPi), 0, 1e-9)
          << fromAzimuth << " " << newStrike;
      // The plane's pole ends horizontal: the plane stands vertical.
      double pp, pt;
      PlaneToPole(dip, dipDir, pp, pt);
      RotatePlaneToVertical(pp, pt, newStrike, dip, dipDir, pitch, fromAzimuth, p, t);
      EXPECT_NEAR(p, 0, 1e-9);
    }
}

}  // namespace
}  // namespace tv
