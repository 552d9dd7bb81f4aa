#include "density/OrientationStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "data/PlotRecord.h"
#include "geometry/Constants.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

double Rad(double degrees) { return degrees * kPi / 180; }
double Deg(double radians) { return radians * 180 / kPi; }

struct Sample {
  std::vector<double> plunges, azimuths;
  void Add(double plungeDeg, double azimuthDeg) {
    plunges.push_back(Rad(plungeDeg));
    azimuths.push_back(Rad(azimuthDeg));
  }
};

PlotRecord Stats(const Sample& s, bool polar = false) {
  PlotRecord r;
  EXPECT_TRUE(ComputeOrientationStatistics(s.plunges, s.azimuths, polar, r));
  return r;
}

TEST(OrientationStats, OneDatumIsItsOwnPrincipalAxisAndMean) {
  Sample s;
  s.Add(30, 45);
  const PlotRecord r = Stats(s);
  EXPECT_NEAR(r.EigenStats(1, 0), 0, 1e-6);
  EXPECT_NEAR(r.EigenStats(2, 0), 0, 1e-6);
  EXPECT_NEAR(r.EigenStats(3, 0), 1, 1e-6);
  EXPECT_NEAR(Deg(r.MeanPlunge), 30, 1e-4);
  EXPECT_NEAR(Deg(r.MeanAzimuth), 45, 1e-4);
  EXPECT_NEAR(Deg(r.ResultantStats[0]), 30, 1e-4);
  EXPECT_NEAR(Deg(r.ResultantStats[1]), 45, 1e-4);
  EXPECT_NEAR(r.MeanResultantLength[0], 1, 1e-6);
  EXPECT_NEAR(r.ResultantStats[2], 0, 1e-6);
  EXPECT_EQ(r.UniformityStat, kNoUniformity);
}

TEST(OrientationStats, NegativePlungeCountsByItsSenseOnlyForPolarLines) {
  Sample s;
  s.Add(-30, 45);
  // As an axis the line is taken in the lower hemisphere at its own azimuth...
  const PlotRecord axial = Stats(s, false);
  EXPECT_NEAR(std::fabs(Deg(axial.ShapeStats(3, 1))), 30, 1e-4);
  EXPECT_NEAR(Deg(axial.MeanPlunge), 30, 1e-4);
  EXPECT_NEAR(Deg(axial.MeanAzimuth), 45, 1e-3);
  EXPECT_NEAR(Deg(axial.ResultantStats[0]), 30, 1e-4);
  // ...as a polar line its vector rises at 30 degrees toward 045, and the mean
  // principal direction takes that upward sense.
  const PlotRecord polar = Stats(s, true);
  EXPECT_NEAR(Deg(polar.ResultantStats[0]), -30, 1e-4);
  EXPECT_NEAR(Deg(polar.ResultantStats[1]), 45, 1e-3);
  EXPECT_NEAR(Deg(polar.MeanPlunge), -30, 1e-4);
  EXPECT_NEAR(Deg(polar.MeanAzimuth), 45, 1e-3);
}

TEST(OrientationStats, HorizontalPolarMeanKeepsThePrincipalPlunge) {
  // Two polar lines whose vectors cancel vertically: the mean resultant is
  // horizontal, and the principal axis keeps its own (downward) plunge.
  Sample s;
  s.Add(20, 90);
  s.Add(-20, 90);
  const PlotRecord r = Stats(s, true);
  EXPECT_NEAR(r.ResultantStats[0], 0, 1e-6);
  EXPECT_NEAR(Deg(r.MeanPlunge), 20, 1e-3);
}

TEST(OrientationStats, EigenvalueTiesKeepTheLowerRowAndAlwaysGiveThreeRows) {
  struct Case {
    std::array<float, 4> e;
    int smallest, middle, largest;
  } cases[] = {
      {{0, 3, 1, 2}, 2, 3, 1},
      {{0, 5, 5, 1}, 3, 2, 1},  // tied largest: the lower row counts as largest
      {{0, 1, 5, 5}, 1, 3, 2},
      {{0, 2, 1, 1}, 2, 3, 1},  // tied smallest: the lower row counts as smallest
      {{0, 2, 2, 2}, 2, 3, 1},  // all equal: still three different rows
  };
  for (const Case& c : cases) {
    const EigenOrder o = OrderEigenvalues(c.e);
    EXPECT_EQ(o.smallest, c.smallest);
    EXPECT_EQ(o.middle, c.middle);
    EXPECT_EQ(o.largest, c.largest);
  }
}

TEST(OrientationStats, ThreeOrthogonalLinesGiveEqualEigenvaluesAndStillFinish) {
  Sample s;
  s.Add(0, 0);
  s.Add(0, 90);
  s.Add(90, 0);
  const PlotRecord r = Stats(s);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r.EigenStats(k, 0), 1.0 / 3, 1e-6);
  EXPECT_EQ(r.ShapeStats(0, 1), kNotComputable);  // 0 / 0
  EXPECT_NEAR(r.ShapeStats(0, 2), 0, 1e-6);
  for (int k = 1; k <= 3; ++k) EXPECT_NE(r.ShapeStats(k, 1), kNotComputable);
}

TEST(OrientationStats, ZeroResultantIsNotComputableButTheRestIsStored) {
  Sample s;  // two horizontal axes of one line, pointing opposite ways
  s.Add(0, 0);
  s.Add(0, 180);
  const PlotRecord r = Stats(s);
  EXPECT_EQ(r.ResultantStats[0], kNotComputable);
  EXPECT_EQ(r.ResultantStats[1], kNotComputable);
  EXPECT_EQ(r.MeanResultantLength[0], 0);
  EXPECT_EQ(r.ResultantStats[2], 1);
  EXPECT_NEAR(r.EigenStats(3, 0), 1, 1e-6);
  EXPECT_NEAR(std::fabs(r.EigenStats(3, 1)), 1, 1e-6);
}

TEST(OrientationStats, NoDataStoreNothing) {
  PlotRecord r;
  r.MeanPlunge = 0.5f;
  EXPECT_FALSE(ComputeOrientationStatistics({}, {}, false, r));
  EXPECT_EQ(r.MeanPlunge, 0.5f);
}

TEST(OrientationStats, ShapeParametersAreLogRatiosOrNotComputable) {
  struct Case {
    float e1, e2, e3;
    float gamma, zeta;
  } cases[] = {
      {0.1f, 0.2f, 0.7f, static_cast<float>(std::log(3.5) / std::log(2.0)),
       static_cast<float>(std::log(7.0))},
      {0.15f, 0.15f, 0.7f, kNotComputable, static_cast<float>(std::log(0.7 / 0.15))},
      {0.0f, 0.3f, 0.7f, kNotComputable, kNotComputable},
      {-0.001f, 0.3f, 0.701f, kNotComputable, kNotComputable},
  };
  for (const Case& c : cases) {
    const FabricShape shape = ShapeParameters(c.e1, c.e2, c.e3);
    EXPECT_NEAR(shape.gamma, c.gamma, 1e-5 * std::fabs(c.gamma)) << c.e1;
    EXPECT_NEAR(shape.zeta, c.zeta, 1e-5 * std::fabs(c.zeta)) << c.e1;
  }
  EXPECT_EQ(EigenLogRatio(0.3f, 0.0f), kNotComputable);
  EXPECT_NEAR(EigenLogRatio(0.6f, 0.3f), std::log(2.0), 1e-6);
}

TEST(OrientationStats, SymmetryTestAndStandardError) {
  // Below 25 data there is no test.
  EXPECT_EQ(UniformityStatistic(0.05f, 0.05f, 0.9f, 0.82, 24), kNoUniformity);
  // A symmetric cluster: T = 0; the error is sqrt((E3 - mu4) / N) / (E3 - E2).
  EXPECT_NEAR(UniformityStatistic(0.05f, 0.05f, 0.9f, 0.82, 25),
              std::sqrt((0.9f - 0.82) / 25) / (0.9f - 0.05f), 1e-9);
  // An elongated cluster: T = 2 * 100 * 0.2^2 / (1 - 0.7 + 0.5) = 10 > 5.99.
  EXPECT_EQ(UniformityStatistic(0.0f, 0.2f, 0.7f, 0.5, 100), kNoUniformity);
  // Just under the threshold still counts as symmetric.
  const double spread = std::sqrt(5.99 * (1 - 0.7 + 0.5) / (2 * 100));
  EXPECT_GT(UniformityStatistic(0.1f, static_cast<float>(0.1 + spread), 0.7f, 0.5, 100), 0);
  // E2 = E3: the error has no value.
  EXPECT_EQ(UniformityStatistic(0.2f, 0.4f, 0.4f, 0.3, 25), kNotComputable);
  // A zero denominator makes T the marker, above the threshold.
  EXPECT_EQ(UniformityStatistic(0.0f, 0.0f, 1.0f, 0.0, 25), kNoUniformity);
}

// Eigenvalues of a symmetric 3x3 matrix by the trigonometric method (Smith
// 1961, Communications of the ACM 4(4): 168), independent of the Jacobi sweeps.
std::array<double, 3> ClosedFormEigenvalues(const std::array<std::array<double, 3>, 3>& a) {
  const double q = (a[0][0] + a[1][1] + a[2][2]) / 3;
  const double p1 = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
  const double p2 = (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) +
                    (a[2][2] - q) * (a[2][2] - q) + 2 * p1;
  const double p = std::sqrt(p2 / 6);
  std::array<std::array<double, 3>, 3> b{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b[i][j] = (a[i][j] - (i == j ? q : 0)) / p;
  const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                     b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                     b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
  const double phi = std::acos(std::clamp(det / 2, -1.0, 1.0)) / 3;
  const double largest = q + 2 * p * std::cos(phi);
  const double smallest = q + 2 * p * std::cos(phi + 2 * kPi / 3);
  return {smallest, 3 * q - largest - smallest, largest};
}

TEST(OrientationStats, EigenvaluesAgreeWithAClosedFormSolution) {
  Sample s;  // poles of bedding round a plunging fold
  const double data[][2] = {{62, 310}, {48, 338}, {35, 2},   {21, 25},  {14, 47},
                            {18, 75},  {30, 98},  {44, 120}, {57, 150}, {66, 200}};
  std::array<std::array<double, 3>, 3> t{};
  for (const auto& d : data) {
    s.Add(d[0], d[1]);
    double v[3];
    LineToDirCosines(Rad(d[0]), Rad(d[1]), v[0], v[1], v[2]);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) t[i][j] += v[i] * v[j] / 10;
  }
  const std::array<double, 3> want = ClosedFormEigenvalues(t);
  const PlotRecord r = Stats(s);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r.EigenStats(k, 0), want[k - 1], 2e-6) << k;
  // Each stored vector is a unit eigenvector of the tensor.
  for (int k = 1; k <= 3; ++k) {
    const double v[3] = {r.EigenStats(k, 1), r.EigenStats(k, 2), r.EigenStats(k, 3)};
    for (int i = 0; i < 3; ++i) {
      const double tx = t[i][0] * v[0] + t[i][1] * v[1] + t[i][2] * v[2];
      EXPECT_NEAR(tx, want[k - 1] * v[i], 1e-5);
    }
  }
}

// Woodcock (1977), "Specification of fabric shapes using an eigenvalue method",
// Geological Society of America Bulletin 88: 1231-1236: a point cluster has
// normalised eigenvalues (0, 0, 1), a uniform girdle (0, 1/2, 1/2) with the girdle
// normal along E1, and a uniform distribution (1/3, 1/3, 1/3).
TEST(OrientationStats, WoodcockEndMemberFabrics) {
  Sample girdle;  // lines every 10 degrees round the vertical N-S plane
  for (int a = 0; a < 180; a += 10) girdle.Add(a <= 90 ? a : 180 - a, a <= 90 ? 0 : 180);
  const PlotRecord g = Stats(girdle);
  EXPECT_NEAR(g.EigenStats(1, 0), 0, 1e-6);
  EXPECT_NEAR(g.EigenStats(2, 0), 0.5, 1e-6);
  EXPECT_NEAR(g.EigenStats(3, 0), 0.5, 1e-6);
  // The girdle normal is horizontal, east-west.
  EXPECT_NEAR(g.ShapeStats(1, 1), 0, 1e-4);
  EXPECT_NEAR(std::cos(g.ShapeStats(1, 2)), 0, 1e-4);

  std::mt19937_64 random(19770601);
  std::uniform_real_distribution<double> u(0, 1);
  Sample uniform;
  for (int i = 0; i < 30000; ++i) {
    // Uniform on the lower hemisphere: sin(plunge) uniform on 0..1.
    uniform.plunges.push_back(std::asin(u(random)));
    uniform.azimuths.push_back(u(random) * 2 * kPi);
  }
  const PlotRecord un = Stats(uniform);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(un.EigenStats(k, 0), 1.0 / 3, 0.01) << k;
}

// A Fisher sample about a steep mean (no datum near the horizontal, so axes
// and vectors agree) against the distribution's published moments:
// - Fisher (1953), "Dispersion on a sphere", Proc. R. Soc. Lond. A 217: 295-305:
//   the mean resultant length tends to A(kappa) = coth kappa - 1/kappa;
// - Mardia & Jupp (2000), Directional Statistics, Wiley, section 9.3.2: the
//   largest normalised eigenvalue tends to E(cos^2) = 1 - 2 A(kappa) / kappa;
// - Fisher, Lewis & Embleton (1987), Statistical Analysis of Spherical Data,
//   Cambridge UP, section 3.4: the spherical standard error of the principal
//   axis, sqrt((tau3 - mu4) / n) / (tau3 - tau2), here with the distribution's
//   own tau and mu4 (for kappa = 20, E(cos^4) = 1 - 4/k + 12/k^2 - 24/k^3 + 24/k^4).
TEST(OrientationStats, FisherSampleMatchesThePublishedMoments) {
  const double kappa = 20;
  const int n = 20000;
  const double meanPlunge = Rad(70), meanTrend = Rad(120);
  std::mt19937_64 random(1953);
  std::uniform_real_distribution<double> u(0, 1);
  double mn, me, md;
  LineToDirCosines(meanPlunge, meanTrend, mn, me, md);
  // Two unit vectors normal to the mean: a horizontal one, and their product.
  const double an = -std::sin(meanTrend), ae = std::cos(meanTrend), ad = 0;
  const double bn = me * ad - md * ae, be = md * an - mn * ad, bd = mn * ae - me * an;
  Sample s;
  for (int i = 0; i < n; ++i) {
    const double v = u(random);
    const double c = 1 + std::log(v + (1 - v) * std::exp(-2 * kappa)) / kappa;
    const double sn = std::sqrt(std::max(0.0, 1 - c * c)), phi = 2 * kPi * u(random);
    const double x = c * mn + sn * (std::cos(phi) * an + std::sin(phi) * bn);
    const double y = c * me + sn * (std::cos(phi) * ae + std::sin(phi) * be);
    const double z = c * md + sn * (std::cos(phi) * ad + std::sin(phi) * bd);
    double plunge, trend;
    DirCosinesToLine(x, y, z, plunge, trend);
    s.plunges.push_back(plunge);
    s.azimuths.push_back(trend);
  }
  const PlotRecord r = Stats(s, true);
  const double a = 1 / std::tanh(kappa) - 1 / kappa;
  const double tau3 = 1 - 2 * a / kappa, tau2 = (1 - tau3) / 2;
  const double mu4 =
      1 - 4 / kappa + 12 / (kappa * kappa) - 24 / std::pow(kappa, 3) + 24 / std::pow(kappa, 4);
  EXPECT_NEAR(r.MeanResultantLength[0], a, 0.003);
  EXPECT_NEAR(r.EigenStats(3, 0), tau3, 0.003);
  EXPECT_NEAR(r.EigenStats(2, 0), tau2, 0.003);
  EXPECT_NEAR(r.EigenStats(1, 0), tau2, 0.003);
  EXPECT_NEAR(Deg(r.MeanPlunge), 70, 0.3);
  EXPECT_NEAR(Deg(r.MeanAzimuth), 120, 1.0);
  EXPECT_NEAR(Deg(r.ResultantStats[0]), 70, 0.3);
  EXPECT_NEAR(Deg(r.ResultantStats[1]), 120, 1.0);
  const double error = std::sqrt((tau3 - mu4) / n) / (tau3 - tau2);
  EXPECT_NEAR(r.UniformityStat, error, 0.05 * error);
  // The eigenvalues add up to 1 and gamma and zeta are those of the eigenvalues.
  EXPECT_NEAR(r.EigenStats(1, 0) + r.EigenStats(2, 0) + r.EigenStats(3, 0), 1, 1e-5);
  EXPECT_NEAR(r.ShapeStats(0, 2), std::log(r.EigenStats(3, 0) / r.EigenStats(1, 0)), 1e-5);
}

TEST(OrientationStats, FourthMomentFromTheSumsEqualsTheMeanOfFourthPowers) {
  std::mt19937_64 random(4);
  std::uniform_real_distribution<double> u(0, 1);
  OrientationSums sums(false);
  std::vector<std::array<double, 3>> axes;
  for (int i = 0; i < 500; ++i) {
    const double plunge = (u(random) - 0.2) * kHalfPi, azimuth = u(random) * 2 * kPi;
    sums.Add(plunge, azimuth);
    double n, e, d;
    LineToDirCosines(std::fabs(plunge), azimuth, n, e, d);
    axes.push_back({static_cast<float>(n), static_cast<float>(e), static_cast<float>(d)});
  }
  for (const std::array<float, 3>& v :
       {std::array<float, 3>{0.6f, 0.0f, 0.8f}, std::array<float, 3>{-0.48f, 0.6f, 0.64f},
        std::array<float, 3>{0.0f, 0.0f, 1.0f}}) {
    double want = 0;
    for (const auto& x : axes) want += std::pow(x[0] * v[0] + x[1] * v[1] + x[2] * v[2], 4);
    EXPECT_NEAR(sums.FourthMomentAbout(v), want / 500, 1e-12);
  }
}

TEST(OrientationStats, AxisCosinesEqualTheDirectConversion) {
  AxisCosines cosines;
  const double values[][2] = {{0.5235988, 0.7853982},
                              {0.5235988, 0.7853982},
                              {0.5235989, 0.7853982},
                              {-0.2, 6.28318530717958},
                              {1.5707964, 0},
                              {0.1, 7.0},
                              {0.3, -0.4}};
  // Tenths of degrees, each met twice, and a neighbour of one in its slot.
  std::vector<std::array<double, 2>> all;
  for (const auto& v : values) all.push_back({v[0], v[1]});
  for (int pass = 0; pass < 2; ++pass)
    for (int tenth = 0; tenth <= 3600; tenth += 7)
      all.push_back({(tenth % 901) / 10.0 * kPi / 180, tenth / 10.0 * kPi / 180});
  all.push_back({45.3 * kPi / 180 + 1e-12, 123.7 * kPi / 180 - 1e-12});
  all.push_back({45.3 * kPi / 180, 123.7 * kPi / 180});
  for (const auto& v : all) {
    float n, e, d;
    cosines.Axis(v[0], v[1], n, e, d);
    double wn, we, wd;
    LineToDirCosines(std::fabs(v[0]), v[1], wn, we, wd);
    EXPECT_EQ(n, static_cast<float>(wn));
    EXPECT_EQ(e, static_cast<float>(we));
    EXPECT_EQ(d, static_cast<float>(wd));
  }
}

}  // namespace
}  // namespace tv
