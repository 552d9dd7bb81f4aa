#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "geometry/Angles.h"
#include "geometry/CircularMedian.h"
#include "geometry/Constants.h"

namespace tv {
namespace {

constexpr double kDeg = kPi / 180;

// Degrees to a 1-based list of radians.
std::vector<double> List(std::initializer_list<double> degrees) {
  std::vector<double> v{0};
  for (double d : degrees) v.push_back(d * kDeg);
  return v;
}

double MedianDeg(std::initializer_list<double> degrees, double meanDeg, bool axial = false) {
  const auto v = List(degrees);
  const double r = CircularMedianA(v, static_cast<int32_t>(v.size() - 1), meanDeg * kDeg, axial);
  return r == -1 ? -1 : r / kDeg;
}

TEST(CircularMedianA, MediansOfSingleDirections) {
  struct Case {
    std::initializer_list<double> values;
    double mean, want;
  } cases[] = {
      {{350, 355, 10, 20, 30}, 9, 10},
      {{330, 340, 350, 5, 10}, 351, 350},
      {{0, 357, 358, 359, 270, 180}, 340, 357.5},
      {{0, 1, 2, 3, 90, 180}, 20, 2.5},
      {{20, 40, 350, 330}, 10, 5},  // two each side: midway between the nearest of each
      {{123}, 100, 123},
      {{}, 30, 210},  // no values: opposite the mean
  };
  for (auto& c : cases) EXPECT_NEAR(MedianDeg(c.values, c.mean), c.want, 1e-9) << c.want;
}

TEST(CircularMedianA, AxialDataCountOppositeDirectionsAsOneAxis) {
  EXPECT_NEAR(MedianDeg({10, 190}, 10, true), 10, 1e-9);
  EXPECT_NEAR(MedianDeg({}, 30, true), 120, 1e-9);
  // 280 is the axis 100: the median of the axes 100, 100 and 110 is 100.
  EXPECT_NEAR(MedianDeg({100, 280, 110}, 103, true), 100, 1e-9);
}

TEST(CircularMedianA, BadArgumentsFail) {
  const auto v = List({10, 20});
  EXPECT_EQ(CircularMedianA(v, 3, 0), -1);  // the list holds two values
  EXPECT_EQ(CircularMedianA(v, -1, 0), -1);
  EXPECT_EQ(CircularMedianA({0, NAN}, 1, 0), -1);
  EXPECT_EQ(CircularMedianA(v, 2, NAN), -1);
}

// The ranking as the repeated nearest-first scans do it, for comparison.
double ScanMedian(const std::vector<double>& values, int n, double mean) {
  const double m = mean, o = NormaliseRadians(m + kPi);
  std::vector<double> a, b;
  for (int i = 1; i <= n; ++i) (AngleInArc(m, values[i], o) ? a : b).push_back(values[i]);
  const int d = static_cast<int>(a.size()) - static_cast<int>(b.size());
  const int k = std::abs(d) / 2 + 1;
  auto rank = [&](std::vector<double> list, bool clockwise, int count) {
    std::vector<double> ranked;
    std::vector<bool> used(list.size(), false);
    for (int r = 0; r < count; ++r) {
      double c = o;
      int at = -1;
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (used[i]) continue;
        if (clockwise ? AngleInArc(m, list[i], c) : AngleInArc(c, list[i], m))
          c = list[i], at = static_cast<int>(i);
      }
      if (at < 0) break;
      used[static_cast<std::size_t>(at)] = true;
      ranked.push_back(c);
    }
    return ranked;
  };
  auto gap = [](double g) { return g < 0 ? g + kTwoPi : g; };
  double median;
  if (d == 0) {
    const auto ra = rank(a, true, 1), rb = rank(b, false, 1);
    median = rb[0] + gap(ra[0] - rb[0]) / 2;
  } else if (d > 0) {
    const auto ra = rank(a, true, k);
    median = n % 2 ? ra[k - 1] : ra[k - 2] + gap(ra[k - 1] - ra[k - 2]) / 2;
  } else {
    const auto rb = rank(b, false, k);
    median = n % 2 ? rb[k - 1] : rb[k - 1] + gap(rb[k - 2] - rb[k - 1]) / 2;
  }
  return NormaliseRadians(median);
}

TEST(CircularMedianA, RanksExactlyAsRepeatedScansDo) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> spread(-1.2, 1.2);
  std::uniform_int_distribution<int> whole(0, 359);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 1 + trial % 23;
    const double centre = whole(random) * kDeg;
    std::vector<double> v{0};
    for (int i = 0; i < n; ++i) {
      // Whole degrees repeat often, exercising ties; a full turn appears as 2 pi.
      double x = trial % 3 == 0 ? whole(random) * kDeg : NormaliseRadians(centre + spread(random));
      if (trial % 7 == 0 && i == 0) x = kTwoPi;
      v.push_back(x);
    }
    const double mean = trial % 5 == 0 ? v[1] : centre;
    EXPECT_EQ(CircularMedianA(v, n, mean), ScanMedian(v, n, mean)) << "trial " << trial;
  }
}

// Thousands of directions fill many values into one bucket of nearness and
// reach deep into one half circle when the median lies far from the mean.
TEST(CircularMedianA, RanksThousandsOfDirectionsAsTheScansDo) {
  std::mt19937 random(4242);
  struct Case {
    int n;
    bool wholeDegrees;  // many equal values
    double spread;      // radians about the centre
    double meanOffset;  // of the mean from the centre, radians
  } cases[] = {{1000, true, 0.8, 0.0},   {2501, false, 0.5, 0.6}, {4097, true, 3.0, 1.0},
               {3000, false, 0.2, -0.4}, {2048, false, 1.5, 2.8}, {1777, true, 0.3, 0.25}};
  for (const Case& c : cases) {
    std::uniform_real_distribution<double> spread(-c.spread, c.spread);
    const double centre = std::uniform_real_distribution<double>(0, kTwoPi)(random);
    std::vector<double> v{0};
    for (int i = 0; i < c.n; ++i) {
      double x = NormaliseRadians(centre + spread(random));
      if (c.wholeDegrees) x = std::round(x / kDeg) * kDeg;
      v.push_back(x);
    }
    const double mean = NormaliseRadians(centre + c.meanOffset);
    EXPECT_EQ(CircularMedianA(v, c.n, mean), ScanMedian(v, c.n, mean)) << c.n;
  }
}

TEST(CircularMedianA, AWeightedListEqualsTheListWrittenOut) {
  std::mt19937 random(777);
  std::uniform_int_distribution<int> whole(0, 359), times(1, 4), many(0, 40);
  // Short lists, then long ones with weights up to 40 (and none now and then).
  for (int trial = 0; trial < 308; ++trial) {
    const bool axial = trial % 2 == 1, longList = trial >= 300;
    std::vector<WeightedAngle> weighted;
    std::vector<double> written{0};
    const int entries = longList ? 700 : 1 + trial % 9;
    for (int i = 0; i < entries; ++i) {
      const double angle = (trial % 4 == 0 ? whole(random) % 40 : whole(random)) * kDeg;
      const int w = longList ? many(random) : times(random);
      weighted.push_back({angle, static_cast<double>(w)});
      written.insert(written.end(), static_cast<std::size_t>(w), angle);
    }
    const double mean = whole(random) * kDeg;
    const int n = static_cast<int>(written.size() - 1);
    EXPECT_EQ(CircularMedianA(weighted, mean, axial), CircularMedianA(written, n, mean, axial))
        << "trial " << trial;
    EXPECT_NEAR(CircularMeanDeviation(weighted, mean, axial),
                CircularMeanDeviation(written, n, mean, axial), 1e-12)
        << "trial " << trial;
  }
}

TEST(CircularMedianA, WeightedListFailures) {
  EXPECT_EQ(CircularMedianA(std::vector<WeightedAngle>{{0, -1}}, 0), -1);
  EXPECT_EQ(CircularMedianA(std::vector<WeightedAngle>{{NAN, 1}}, 0), -1);
  EXPECT_EQ(CircularMeanDeviation(std::vector<WeightedAngle>{}, 0), -1);
  // A frequency of a billion costs no more than a frequency of one.
  EXPECT_NEAR(
      CircularMedianA(std::vector<WeightedAngle>{{10 * kDeg, 1e9}, {20 * kDeg, 1}}, 12 * kDeg),
      10 * kDeg, 1e-12);
}

// Classes stepping anticlockwise from 90 by 90 degrees: edges 90, 0, 270, 180.
Table2<double> Quarters(double c1, double c2, double c3, double c4) {
  Table2<double> t(2, 5);
  const double dirs[] = {90, 0, 270, 180}, counts[] = {c1, c2, c3, c4};
  t(0, 0) = 4;
  for (int i = 1; i <= 4; ++i) {
    t(0, i) = dirs[i - 1] * kDeg;
    t(1, i) = counts[i - 1];
  }
  return t;
}

TEST(CircularMedianB, InterpolatesTheHalfCircleCrossing) {
  // Counts 1, 5, 1, 3 in [90,180), [0,90), [270,360), [180,270): the line at 45
  // degrees leaves five on each side.
  EXPECT_NEAR(CircularMedianB(Quarters(1, 5, 1, 3), 4, 10, 60 * kDeg), 45 * kDeg, 1e-12);
}

TEST(CircularMedianB, CrossingInTheFirstStepInterpolatesWithinTheFirstClass) {
  // Counts 5, 1, 1, 3: the half circle from 157.5 to 337.5 holds 1.25 + 3 + 0.75 = 5.
  EXPECT_NEAR(CircularMedianB(Quarters(5, 1, 1, 3), 4, 10, 150 * kDeg), 157.5 * kDeg, 1e-12);
  // No crossing before class 1 either: no split can be found there.
  EXPECT_EQ(CircularMedianB(Quarters(1, 1, 1, 5), 4, 8, 200 * kDeg), -1);
}

TEST(CircularMedianB, FailuresGiveMinusOne) {
  Table2<double> three(2, 4);
  three(0, 1) = 0, three(0, 2) = 2, three(0, 3) = 4;
  three(1, 1) = three(1, 2) = three(1, 3) = 1;
  EXPECT_EQ(CircularMedianB(three, 3, 3, 0), -1);                  // odd number of classes
  EXPECT_EQ(CircularMedianB(Quarters(0, 1, 5, 1), 4, 7, 0), -1);   // no half-circle split
  EXPECT_EQ(CircularMedianB(Quarters(1, 5, 1, 3), 6, 10, 0), -1);  // table too small
  EXPECT_EQ(CircularMedianB(Quarters(1, 5, 1, 3), 0, 10, 0), -1);
  EXPECT_EQ(CircularMedianB(Quarters(1e10, 5, 1, 3), 4, 10, 0), -1);  // counts beyond 32 bits
}

TEST(CircularMedianB, AxialUsesTheDoubledClassesBelowHalfATurn) {
  // Only the classes at 90 and 0 are used, doubled to [180, 360) with 3 and [0, 180)
  // with 1; the doubled half circle from 270 holds 1.5 + 0.5, so the axis is 135.
  Table2<double> t = Quarters(3, 1, 7, 7);
  t(0, 4) = 200 * kDeg;  // clearly beyond half a turn
  EXPECT_NEAR(CircularMedianB(t, 4, 4, 0, true), 135 * kDeg, 1e-12);
}

TEST(CircularMeanDeviation, MeanDistanceFromTheDirection) {
  EXPECT_NEAR(CircularMeanDeviation(List({40, 40, 40}), 3, 40 * kDeg), 0, 1e-12);
  EXPECT_NEAR(CircularMeanDeviation(List({180}), 1, 0), kPi, 1e-12);
  EXPECT_NEAR(CircularMeanDeviation(List({350, 20}), 2, 0), 15 * kDeg, 1e-12);
  // Axial: the axes 170 and 10 lie 10 degrees either side of 0; 350 doubled is 340.
  EXPECT_NEAR(CircularMeanDeviation(List({170, 10}), 2, 0, true), 10 * kDeg, 1e-12);
  EXPECT_NEAR(CircularMeanDeviation(List({350}), 1, 0, true), 10 * kDeg, 1e-12);
  EXPECT_EQ(CircularMeanDeviation(List({10}), 0, 0), -1);
  EXPECT_EQ(CircularMeanDeviation(List({10}), 2, 0), -1);  // the list holds one value
}

TEST(CircularMeanDeviation, GroupedClassesCountAtTheirMiddles) {
  // Middles 135, 45, 315, 225 lie 90, 0, 90 and 180 degrees from 45.
  EXPECT_NEAR(CircularMeanDeviation(Quarters(1, 1, 1, 1), 4, 45 * kDeg), kHalfPi, 1e-12);
  EXPECT_NEAR(CircularMeanDeviation(Quarters(0, 2, 0, 0), 2, 45 * kDeg), 0, 1e-12);
  Table2<double> one(2, 2);
  one(0, 0) = 1;
  EXPECT_EQ(CircularMeanDeviation(one, 5, 0), kPi);
  Table2<double> lying(2, 3);
  lying(0, 0) = 4;  // claims more classes than it holds
  EXPECT_EQ(CircularMeanDeviation(lying, 5, 0), -1);
  EXPECT_EQ(CircularMeanDeviation(Quarters(1, 1, 1, 1), 0, 0), -1);
}

}  // namespace
}  // namespace tv
