/*
 * Fills sector totals and statistics by hand, runs ScaleRoseSectors and checks the petal radii it
 * leaves in App().rose, scaled to an outer circle of 1000. In the radius table, row s column 0 is
 * the length of petal s beyond the zero circle and the further columns are its class bands; cell
 * (0, 0) holds the largest sector value and (0, 1) the scale factor k. Options such as the zero
 * circle and area weighting come from the plot record, so they must be set before the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RosePlotFixture.h"
#include "rose/PetalScaling.h"
#include "rose/RoseClasses.h"
#include "rose/RoseCode.h"

namespace tv {
namespace {

class PetalScaling : public RoseTest {
 protected:
  // Frequency sectors with these values (one class), F their largest.
  void SetSectors(const std::vector<double>& values, int classes = 1) {
    const int nS = static_cast<int>(values.size());
    RoseState& rose = App().rose;
    rose.gSectorClassTotals = SectorClassTotals(nS, classes);
    // Row 0 carries the table's own dimensions: the sector count in (0, 0, 0) and the class count
    // in (0, 1, 0).
    rose.gSectorClassTotals(0, 0, 0) = nS;
    rose.gSectorClassTotals(0, 1, 0) = classes;
    // Only sized here, at 0; the mean value test writes its own sector values into it.
    rose.gSectorTotals = Table2<double>(static_cast<std::size_t>(nS) + 1, kRoseKinds, 0.0);
    double F = 0, total = 0;
    for (int s = 1; s <= nS; ++s) {
      rose.gSectorClassTotals(s, 0, 0) = values[static_cast<std::size_t>(s - 1)];
      F = std::max(F, values[static_cast<std::size_t>(s - 1)]);
      total += values[static_cast<std::size_t>(s - 1)];
    }
    Record().RoseTypeStats(rkFrequency, rsSectorMax) = F;
    Record().RoseTypeStats(rkFrequency, rsWeightedTotal) = total;
    Record().SectorSize = 360.0 / nS;
  }
  const Table2<double>& Radii() const { return App().rose.gPetalRadii; }
};

// With r0 = 10 x zero, lengths use k = (1000 - r0) / F and areas k = (1000^2 - r0^2) / F, written
// as a product: 1300 x 700 / 8 for r0 = 300. The reference value 14 is the weighted total 8 + 2 +
// 0 + 4.
TEST_F(PetalScaling, TheLargestSectorReachesTheOuterCircle) {
  struct Case {
    int zero;
    bool area;
    double k;
  } cases[] = {{0, false, 1000.0 / 8},
               {0, true, 1e6 / 8},
               {30, false, 700.0 / 8},
               {30, true, 1300.0 * 700 / 8},
               {10, true, 1100.0 * 900 / 8}};
  // The check after the loop reads the table of the last case, so the area case with zero circle
  // 10 must stay last.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zero << (c.area ? " area" : ""));
    SetSectors({8, 2, 0, 4});
    Record().ZeroCircle = static_cast<int16_t>(c.zero);
    Record().RoseAreaWeighted = TruthFlag(c.area);
    ScaleRoseSectors(rkFrequency, 0);
    EXPECT_NEAR(Radii()(0, 1), c.k, 1e-9);
    EXPECT_EQ(Radii()(0, 0), 8);
    EXPECT_NEAR(Radii()(1, 0), 1000 - c.zero * 10, 1e-9);
    EXPECT_EQ(Radii()(3, 0), 0);
    EXPECT_EQ(App().rose.gRoseMaxValue, 14);
  }
  // Area weighting, zero circle 10, a quarter of F: sqrt(100^2 + k F / 4) - 100.
  EXPECT_NEAR(Radii()(2, 0), 407.4, 0.05);
}

// The largest value is 0 and can't be divided by, so k is expected to be 0 as well.
TEST_F(PetalScaling, NoValuesNoRadii) {
  SetSectors({0, 0, 0});
  Record().ZeroCircle = 20;
  ScaleRoseSectors(rkFrequency, 0);
  for (int s = 0; s <= 3; ++s) EXPECT_EQ(Radii()(s, 0), 0);
  EXPECT_EQ(Radii()(0, 1), 0);
}

TEST_F(PetalScaling, ASmallerLastSectorKeepsItsAreaWithinTheCircle) {
  // Seven sectors of 50 degrees and a last one of 10.
  SetSectors({2, 1, 1, 1, 1, 1, 1, 1});
  // SetSectors has just stored 360 / 8 = 45 as the sector size, so both sizes have to be set after
  // it.
  Record().SectorSize = 50;
  Record().OddSectorSize = 10;
  Record().RoseAreaWeighted = kTrue16;
  ScaleRoseSectors(rkFrequency, 0);
  // sqrt(k) with k = 1e6 / 2, times 5, beyond 1000: everything rescaled.
  EXPECT_NEAR(Radii()(8, 0), 1000, 1e-9);
  // The factor 5 is 50 / 10, the ratio of the widths. The last petal would reach 707.1 x 5 =
  // 3535.5, so f is about 0.283 and shrinks the other petals and k too.
  const double f = 1000 / (5 * std::sqrt(1e6 / 2));
  EXPECT_NEAR(Radii()(1, 0), 1000 * f, 1e-9);
  EXPECT_NEAR(Radii()(0, 1), 1e6 / 2 * f, 1e-6);

  Record().RoseAreaWeighted = kFalse16;  // lengths: not compensated
  ScaleRoseSectors(rkFrequency, 0);
  EXPECT_NEAR(Radii()(8, 0), 500, 1e-9);

  // A compensated radius above 1000 - r0 but not above 1000 is left alone.
  Record().RoseAreaWeighted = kTrue16;
  Record().ZeroCircle = 20;
  SetSectors({1, 1, 1, 1, 1, 1, 1, 0.11});
  Record().SectorSize = 50;
  Record().OddSectorSize = 10;
  // (sqrt(200^2 + 960000 x 0.11) - 200) x 5 = 907.9
  ScaleRoseSectors(rkFrequency, 0);
  EXPECT_NEAR(Radii()(8, 0), 907.9, 0.05);
  // Sector 1 keeps its full 1000 - 200 = 800, which shows that nothing was rescaled.
  EXPECT_NEAR(Radii()(1, 0), 800, 1e-9);
}

TEST_F(PetalScaling, ClassSegmentsOfAClassifiedRose) {
  SetSectors({6, 3}, 3);
  RoseState& rose = App().rose;
  // The classes 1 + 2 + 3 add up to the sector's 6, so its bands must add up to the whole petal.
  rose.gSectorClassTotals(1, 1, 0) = 1;
  rose.gSectorClassTotals(1, 2, 0) = 2;
  rose.gSectorClassTotals(1, 3, 0) = 3;
  rose.gSectorClassTotals(2, 2, 0) = 3;
  Record().RoseCode = 10;
  ScaleRoseSectors(rkFrequency, 0);
  EXPECT_NEAR(Radii()(1, 1) + Radii()(1, 2) + Radii()(1, 3), Radii()(1, 0), 1e-9);
  EXPECT_NEAR(Radii()(2, 2), 500, 1e-9);

  // Area weighted: each shell starts at the rounded radius of the one inside.
  Record().RoseAreaWeighted = kTrue16;
  Record().ZeroCircle = 10;
  ScaleRoseSectors(rkFrequency, 0);
  const double k = 1100.0 * 900 / 6;
  const double first = std::sqrt(100.0 * 100 + k * 1) - 100;
  EXPECT_NEAR(Radii()(1, 1), first, 1e-9);
  const double a = 100 + std::nearbyint(first);
  EXPECT_NEAR(Radii()(1, 2), std::sqrt(a * a + k * 2) - a, 1e-9);
  // Rounding the start of each shell makes the sum drift: 318.3 + 292.4 + 289.6 is about 900.3
  // against 900, hence the wide tolerance.
  EXPECT_NEAR(Radii()(1, 1) + Radii()(1, 2) + Radii()(1, 3), Radii()(1, 0), 2);

  // Later layers are one class without segments.
  ScaleRoseSectors(rkFrequency, 1);
  // Columns 0 and 1 remain, as k still needs its cell in column 1.
  EXPECT_EQ(Radii().size2(), 2u);
  EXPECT_NEAR(Radii()(0, 1), k, 1e-9);
}

TEST_F(PetalScaling, ReferenceValuesByKind) {
  SetSectors({1, 1});
  PlotRecord& r = Record();
  for (int kind = 0; kind < kRoseKinds; ++kind) {
    r.RoseTypeStats(kind, rsTotal) = 10 + kind;
    r.RoseTypeStats(kind, rsWeightedTotal) = 20 + kind;
  }
  // Kinds 0 and 1 refer to the weighted total, 20 + kind, and kinds 2 to 6 to the plain total, 10
  // + kind.
  const double want[] = {20, 21, 12, 13, 14, 15, 16};
  for (int16_t kind = 0; kind < kRoseKinds; ++kind) {
    ScaleRoseSectors(kind, 0);
    EXPECT_EQ(App().rose.gRoseMaxValue, want[kind]) << kind;
  }
  // Negative mean values under area weighting give no radius rather than NaN.
  App().rose.gSectorTotals(1, rkMeanValue) = -50;
  App().rose.gSectorTotals(2, rkMeanValue) = 2;
  r.RoseTypeStats(rkMeanValue, rsSectorMax) = 2;
  r.RoseAreaWeighted = kTrue16;
  r.ZeroCircle = 10;
  // Here k = 1100 x 900 / 2 = 495000, so the value -50 would put a negative number under the root,
  // while the value 2 is the maximum and reaches 1000 - 100 = 900.
  ScaleRoseSectors(rkMeanValue, 0);
  EXPECT_EQ(Radii()(1, 0), 0);
  EXPECT_NEAR(Radii()(2, 0), 900, 1e-9);
}

}  // namespace
}  // namespace tv
