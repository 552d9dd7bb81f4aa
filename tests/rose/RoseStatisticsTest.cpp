/*
 * Checks the circular statistics of a rose: mean direction, resultant length, spread,
 * concentration, skewness, kurtosis and median. CalcRoseStatistics works from what
 * CalculateRoseSectors leaves in the rose state, the vector sums and the list of azimuths among
 * them, so the sectors have to be calculated first. Results land in the record and stay there
 * until the next calculation. Polar data use the angles as they are, while axial data use doubled
 * angles and halve the resulting directions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RosePlotFixture.h"
#include "geometry/CircularMedian.h"
#include "geometry/Constants.h"
#include "rose/RoseSectors.h"
#include "rose/RoseStatistics.h"

namespace tv {
namespace {

constexpr double kDeg = kPi / 180;

TEST(KappaEstimate, BranchesInOrder) {
  // The expected figures follow three formulas: 2R + R^3 + 5R^5 / 6 for 1/3 and 0.5, then -0.4 +
  // 1.39R + 0.43 / (1 - R) for 0.53 and 0.84, and 1 / (2(1 - R)) from 0.85, so 0.99 gives 50. At R
  // = 1 the divisor is 0 and the marker value comes back.
  struct Case {
    double R, kappa;
  } cases[] = {{1.0 / 3, 0.7071}, {0.5, 1.1510}, {0.53, 1.2516},     {0.84, 3.4551},
               {0.85, 3.3333},    {0.99, 50},    {1, kNotComputable}};
  for (const auto& c : cases) EXPECT_NEAR(KappaEstimate(c.R), c.kappa, 1e-4) << c.R;
}

class RoseStatistics : public RoseTest {
 protected:
  // Sectors and statistics of the current data for the rose's base type.
  void Compute(int16_t base = 0) {
    // A failed ASSERT leaves only this helper, so the statistics are skipped but the calling test
    // runs on.
    ASSERT_TRUE(CalculateRoseSectors());
    CalcRoseStatistics(base);
  }
};

TEST_F(RoseStatistics, ThreePolarDirections) {
  Record().DataType = DataType::kPolarLines;
  SetTrends({0, 90, 180});
  // The sines sum to 1 and the cosines to 0, so the mean points to 90 degrees with length 1/3. The
  // standard deviation is sqrt(-2 ln(1/3)) = 1.4823.
  Compute();
  const PlotRecord& r = Record();
  EXPECT_NEAR(r.MeanResultantDir[0], kPi / 2, 1e-12);
  EXPECT_NEAR(r.MeanResultantLength[0], 1.0 / 3, 1e-12);
  EXPECT_NEAR(r.MeanMoments[1], 1.0 / 3, 1e-12);  // S
  EXPECT_NEAR(r.MeanMoments[0], 0, 1e-12);        // C
  EXPECT_NEAR(r.CircVariance, 2.0 / 3, 1e-12);
  EXPECT_NEAR(r.CircStdDev, 1.4823, 1e-4);
  EXPECT_NEAR(r.KappaEstimate, 0.7071, 1e-4);
  EXPECT_NEAR(r.CircMedian, kPi / 2, 1e-12);
  // Distances 90, 0, 90 degrees from the median.
  EXPECT_NEAR(r.CircMeanDeviation, kPi / 3, 1e-12);
}

TEST_F(RoseStatistics, AxialDataUseDoubledAnglesAndHalveTheDirections) {
  SetTrends({10, 190});
  Compute();
  // Has to be a copy, since the next Compute overwrites the record.
  const PlotRecord twoAxes = Record();
  SetTrends({10, 10});
  Compute();
  EXPECT_NEAR(twoAxes.MeanResultantDir[0], Record().MeanResultantDir[0], 1e-12);
  EXPECT_NEAR(Record().MeanResultantDir[0], 10 * kDeg, 1e-12);
  EXPECT_EQ(Record().KappaEstimate, kNotComputable);  // every axis alike
  EXPECT_EQ(Record().CircSkewness, 0);
  EXPECT_EQ(Record().CircKurtosis, 0);

  // Axes at 0 and 45: doubled 0 and 90, R = sqrt(2)/2.
  SetTrends({0, 45});
  Compute();
  const double R = std::sqrt(0.5);
  // Halving the angles turns the variance into 1 - R^(1/4), about 0.083 here, and halves the
  // standard deviation. The mean of the doubled angles, 45, comes back as 22.5.
  EXPECT_NEAR(Record().CircVariance, 1 - std::pow(R, 0.25), 1e-12);
  EXPECT_NEAR(Record().CircStdDev, std::sqrt(-2 * std::log(R)) / 2, 1e-12);
  EXPECT_NEAR(Record().MeanResultantDir[0], 22.5 * kDeg, 1e-12);
}

TEST_F(RoseStatistics, AxialKurtosisIsThatOfTheDoubledAngles) {
  SetTrends({10, 20, 200, 210});
  Compute();
  // The doubled angles are 20, 40, 40 and 60, with R = 0.96985 and a second moment of 0.88302
  // about the mean. (0.88302 - R^4) / (1 - R)^2 gives -1.88, and the symmetry about 40 makes the
  // skewness 0.
  EXPECT_NEAR(Record().CircKurtosis, -1.88, 0.01);
  EXPECT_NEAR(Record().CircSkewness, 0, 1e-9);
}

// A rose with no statistics of its own, a mean-value or variance rose or one
// whose total is 0, keeps none of the data it showed before.
TEST_F(RoseStatistics, ZeroTotalsAndValuelessTypesKeepNoStatisticsOfOtherData) {
  PlotRecord& r = Record();
  auto expectNone = [&r](const char* what) {
    for (double v : {r.MeanResultantDir[0], r.MeanResultantDir[1], r.CircVariance, r.CircStdDev,
                     r.CircMedian, r.CircMeanDeviation, r.CircDispersion, r.MeanMoments[0],
                     r.MeanMoments[1], r.MeanResultantLength[0], r.MeanResultantLength[1],
                     r.KappaEstimate, r.CircSkewness, r.CircKurtosis})
      EXPECT_EQ(v, 0) << what;
  };
  struct Case {
    const char* what;
    int16_t code, base;
    std::vector<Datum> data;
  } cases[] = {
      {"values all 0", 1, 1, {{45, 30, 0}, {45, 60, 0}}},
      {"a mean-value rose", 1, 2, {{45, 30, 2}, {45, 60, 5}}},
      {"a variance rose", 1, 3, {{45, 30, 2}, {45, 60, 5}}},
      {"nothing counted", 1, 0, {{45, 30}}},
  };
  for (const Case& c : cases) {
    // The statistics of other data, a frequency rose of three directions.
    r.RoseCode = 0;
    // Each case starts from a rose with real statistics, and the two ASSERT_GT checks prove it, so
    // a field that is not cleared shows up as a nonzero leftover.
    SetTrends({10, 40, 70});
    Compute(0);
    ASSERT_GT(r.KappaEstimate, 0) << c.what;
    ASSERT_GT(r.CircMedian, 0) << c.what;
    r.RoseCode = c.code;
    SetData(c.data);
    Compute(c.base);
    expectNone(c.what);
  }
}

TEST_F(RoseStatistics, ValueRosesWeighDirectionsByTheirValues) {
  Record().RoseCode = 1;
  Record().DataType = DataType::kPolarLines;
  SetData({{45, 90, 3}, {45, 180, 1}});
  Compute(1);
  // The sines sum to 3 and the cosines to -1. The length is divided by the sum of the values, 4,
  // and not by the two data.
  EXPECT_NEAR(Record().MeanResultantDir[0], std::atan2(3, -1), 1e-12);
  EXPECT_NEAR(Record().MeanResultantLength[0], std::sqrt(10.0) / 4, 1e-12);
}

TEST_F(RoseStatistics, AMedianAtNorthIsKeptAsAFullTurn) {
  Record().DataType = DataType::kPolarLines;
  SetTrends({350, 0, 10});
  Compute();
  // A median of 0 is what the record holds when none was calculated, so north is kept as a full
  // turn, or as half a turn for axes.
  EXPECT_NEAR(Record().CircMedian, kTwoPi, 1e-12);
  EXPECT_NEAR(Record().CircMeanDeviation, 20 * kDeg / 3, 1e-12);
  Record().DataType = DataType::kLines;  // axes: half a turn
  SetTrends({170, 0, 10});
  Compute();
  EXPECT_NEAR(Record().CircMedian, kPi, 1e-12);
}

TEST_F(RoseStatistics, AResultantOfNoLengthGivesNoDispersion) {
  Record().DataType = DataType::kPolarLines;
  SetTrends({90, 270});
  ASSERT_TRUE(CalculateRoseSectors());
  // Rounding leaves tiny sums for 90 and 270, so zeros are put in by hand to reach the case R = 0.
  // There the logarithm and the division by R have no finite result, and fixed values stand in: pi
  // for the deviation, 1 for the variance.
  App().rose.gRoseVectorSums.fill(0);  // the sums cancel exactly
  CalcRoseStatistics(0);
  EXPECT_EQ(Record().MeanResultantLength[0], 0);
  EXPECT_EQ(Record().CircDispersion, kNotComputable);
  EXPECT_EQ(Record().CircStdDev, kPi);
  EXPECT_EQ(Record().CircVariance, 1);
  EXPECT_EQ(Record().CircSkewness, 0);
  EXPECT_EQ(Record().CircKurtosis, 0);
  // Nearly cancelling sums go through the formulas and stay finite.
  ASSERT_TRUE(CalculateRoseSectors());
  CalcRoseStatistics(0);
  EXPECT_GT(Record().MeanResultantLength[0], 0);
  EXPECT_TRUE(std::isfinite(Record().CircStdDev));
  EXPECT_TRUE(std::isfinite(Record().CircKurtosis));
}

TEST_F(RoseStatistics, LargeDataSetsAskBeforeTheMedian) {
  Record().DataType = DataType::kPolarLines;
  std::vector<int32_t> trends;
  // 2001 data are one more than pass without a question. 40, 41 and 42 occur 667 times each, so
  // the median is 41.
  for (int i = 0; i < 2001; ++i) trends.push_back(40 + i % 3);
  SetTrends(trends);
  fake.boxes.answers = {MsgAnswer::Yes};
  Compute();
  ASSERT_EQ(fake.boxes.shown.size(), 1u);
  const auto& box = fake.boxes.shown[0];
  EXPECT_EQ(box.title, "Tarvelin");
  EXPECT_EQ(box.text,
            "Skip calculation of the median?\r\n(It will take a long time with this large data "
            "set)\r\nThe median will be set to zero if you press Yes");
  EXPECT_EQ(box.icon, MsgIcon::None);
  EXPECT_EQ(box.buttons, MsgButtons::YesNo);
  EXPECT_EQ(Record().CircMedian, 0);
  EXPECT_EQ(Record().CircMeanDeviation, 0);

  fake.boxes.answers = {MsgAnswer::No};
  Compute();
  EXPECT_NEAR(Record().CircMedian, 41 * kDeg, 1e-12);
  EXPECT_GT(Record().CircMeanDeviation, 0);

  trends.pop_back();  // exactly 2000: no question
  SetTrends(trends);
  Compute();
  EXPECT_EQ(fake.boxes.shown.size(), 2u);
  EXPECT_GT(Record().CircMedian, 0);
}

TEST_F(RoseStatistics, GroupedDataTakeTheMedianFromTheSectors) {
  Record().DataType = DataType::kPolarLines;
  Record().GroupedData = kTrue16;
  // Four sectors, an even number, let the median be read from the sector totals.
  Record().SectorSize = 90;
  SetData({{45, 45, 2}, {45, 135, 3}, {45, 225, 1}, {45, 315, 4}});
  Compute();
  EXPECT_TRUE(fake.boxes.shown.empty());
  EXPECT_GT(Record().CircMedian, 0);
  EXPECT_GT(Record().CircMeanDeviation, 0);

  // A sector median that cannot be found, below the question's threshold: 0.
  Record().SectorSize = 120;  // three sectors: an odd number
  SetData({{45, 45, 500}});
  Compute();
  EXPECT_TRUE(fake.boxes.shown.empty());
  EXPECT_EQ(Record().CircMedian, 0);

  // Above it the question offers the list median.
  SetData({{45, 45, 3000}, {45, 50, 10}});
  fake.boxes.answers = {MsgAnswer::No};
  Compute();
  EXPECT_EQ(fake.boxes.shown.size(), 1u);
  EXPECT_NEAR(Record().CircMedian, 45 * kDeg, 1e-12);
}

TEST_F(RoseStatistics, GroupedAxesAtNorthCountInTheSectorMedian) {
  // Axes at 0 and 180 fold into the sector below 180, which the sector median
  // reads; it then lies within a sector of the median of the axes themselves.
  Record().GroupedData = kTrue16;
  Record().SectorSize = 45;
  SetData({{45, 0, 3}, {45, 180, 2}, {45, 100, 2}, {45, 20, 1}});
  Compute();
  const double grouped = Record().CircMedian;
  const double list = CircularMedianA(App().rose.gRoseAzimuths, Record().MeanResultantDir[0], true);
  ASSERT_GT(grouped, 0);
  double gap = std::fabs(grouped - list);
  // Axes repeat after half a turn, so medians at 179 and 1 degrees are 2 apart and not 178.
  gap = std::min(gap, kPi - gap);
  EXPECT_LT(gap, 45 * kDeg) << grouped / kDeg << " " << list / kDeg;
}

}  // namespace
}  // namespace tv
