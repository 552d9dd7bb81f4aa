/*
 * Checks how measured directions are sorted into the sectors of a rose and summed there. The first
 * tests cover the separate steps: settling the sector size, numbering the sectors, folding axes
 * into half a turn and weighting against sampling bias. The fixture tests fill the record and the
 * data, call CalculateRoseSectors, and read the totals it leaves in the application's rose state
 * and in the record's RoseTypeStats. Both outlive the call, so a second call in a test replaces
 * the earlier totals, while a cancelled one has to leave them alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RosePlotFixture.h"
#include "geometry/Constants.h"
#include "rose/RoseCode.h"
#include "rose/RoseSectors.h"

namespace tv {
namespace {

constexpr double kDeg = kPi / 180;

TEST(SectorLayout, SizesBroughtIntoTheCircle) {
  struct Case {
    // Sizes are held between 1 and 360 degrees, and NaN or a negative size also becomes 1. The
    // sectors field counts full sectors, and the remainder is the rest of the circle rounded half
    // to even: 48 * 7.4 = 355.2 leaves 4.8, kept as 5, and 10 * 35.75 = 357.5 leaves 2.5, kept as
    // 2. A rest that rounds to 0, such as 0.4 for 35.96, makes no smaller sector.
    double size;
    int sectors;
    double remainder;
  } cases[] = {
      {0.5, 360, 0},
      {400, 1, 0},
      {10, 36, 0},
      {7, 51, 3},
      {7.4, 48, 5},
      {35.96, 10, 0},
      {35.75, 10, 2},
      {35.95, 10, 0},
      {NAN, 360, 0},
      {-3, 360, 0},
      // Counts that fill the circle only within rounding still fill it.
      {360.0 / 169, 169, 0},
      {360.0 / 237, 237, 0},
      {360.0 / 339, 339, 0},
      {360.0 / 39, 39, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const SectorLayout lay = SettleSectorSize(c.size);
    EXPECT_EQ(lay.sectors, c.sectors);
    EXPECT_EQ(lay.remainder, c.remainder);
  }
}

TEST(SectorLayout, AzimuthsFallInSectorsByTheirClockwiseEdge) {
  // The start is the angle, counterclockwise from east, of the clockwise edge of sector 1: 90 -
  // azimuth - size, brought into a full turn. 90 - 0 - 10 = 80, and 90 - 100 - 20 = -30 becomes
  // 330.
  const double start = RoseStartAngle(0, 10);
  EXPECT_EQ(start, 80);
  EXPECT_EQ(RoseStartAngle(100, 20), 330);
  // Sectors are numbered counterclockwise and own their clockwise edge. Sector 1 is (0, 10],
  // sector 2 is (350, 360] and sector 36 is (10, 20], so 10 falls in 1 but 10.0001 in 36.
  EXPECT_EQ(SectorOfAzimuth(10, start, 10, 36), 1);
  EXPECT_EQ(SectorOfAzimuth(0, start, 10, 36), 2);
  EXPECT_EQ(SectorOfAzimuth(360, start, 10, 36), 2);
  EXPECT_EQ(SectorOfAzimuth(15, start, 10, 36), 36);
  EXPECT_EQ(SectorOfAzimuth(180, start, 10, 36), 20);
  EXPECT_EQ(SectorOfAzimuth(10.0001, start, 10, 36), 36);
}

// The half turn has to begin at a sector edge. With edges at 5, 15 and so on, a fold at a fixed
// 180 would cut the sector (175, 185] and send axes at 178 and 183 to opposite sides of the rose.
TEST(SectorLayout, AxialFoldKeepsBothEndsOfAnAxisInOneSector) {
  // 0, 180 and 360 are one axis: all count at 180.
  for (double a : {0.0, 180.0, 360.0}) EXPECT_EQ(FoldAxialAzimuth(a, 0, 10), 180) << a;
  EXPECT_EQ(FoldAxialAzimuth(200, 0, 10), 20);
  EXPECT_EQ(FoldAxialAzimuth(10, 0, 10), 10);
  // The half turn starts at the lowest sector edge: start 105, size 10 -> (5, 185].
  EXPECT_EQ(FoldAxialAzimuth(3, 105, 10), 183);
  EXPECT_EQ(FoldAxialAzimuth(186, 105, 10), 6);
}

TEST(TerzaghiWeight, StrikeAgainstTrendWithMinimumAngles) {
  // Neither direction has a sense here: 10 and 200 differ by 190 degrees, which is an angle of 10
  // between the two lines.
  const double alpha = StrikeTrendAngle(10 * kDeg, 200 * kDeg);
  EXPECT_NEAR(alpha, 10 * kDeg, 1e-12);
  // The weight is 1 / sin of the angle after raising it to the minimum: 10 degrees gives 5.7588,
  // but a minimum of 15 gives 3.8637. A minimum of 0 still acts as 1 degree, which caps the weight
  // at 57.2987 and avoids a division by zero.
  EXPECT_NEAR(TerzaghiWeight(alpha, 5 * kDeg), 5.7588, 1e-4);
  EXPECT_NEAR(TerzaghiWeight(alpha, 15 * kDeg), 3.8637, 1e-4);
  EXPECT_NEAR(TerzaghiWeight(0, 0), 57.2987, 1e-4);
  EXPECT_NEAR(StrikeTrendAngle(100 * kDeg, 0), 80 * kDeg, 1e-12);
  // A vertical plane and a horizontal line across its strike are at right angles.
  EXPECT_NEAR(PlaneLineAngle(90 * kDeg, 90 * kDeg, 0, 90 * kDeg), kPi / 2, 1e-12);
  // The line's plunge comes before its trend in the arguments. A vertical line meets a plane
  // dipping 30 degrees at 90 - 30 = 60.
  EXPECT_NEAR(PlaneLineAngle(30 * kDeg, 90 * kDeg, kPi / 2, 0), 60 * kDeg, 1e-9);
}

class RoseSectors : public RoseTest {
 protected:
  const RoseState& Rose() const { return App().rose; }
  // Sector 0 is a header, not a sector: its class 0 holds the number of sectors here, and the
  // weight of the counted data in the value layer. In a real sector class 0 is the sum over the
  // classes.
  double Freq(int s, int c = 0) const { return Rose().gSectorClassTotals(s, c, 0); }
  double Value(int s, int c = 0) const { return Rose().gSectorClassTotals(s, c, 1); }
};

TEST_F(RoseSectors, CountsLinesPlanesAndPolarLinesInTheirSectors) {
  // From sector 2 on, sector k ends at azimuth 370 - 10 * (k - 1): sector 18 ends at 200, 20 at
  // 180, 30 at 80 and 36 at 20.
  SetTrends({10, 0, 15, 360, 200});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Rose().gSectorClassTotals.Sectors(), 36);
  EXPECT_EQ(Freq(1), 1);   // 10
  EXPECT_EQ(Freq(20), 2);  // 0 and 360 fold to 180
  EXPECT_EQ(Freq(36), 2);  // 15, and 200 counted at 20
  EXPECT_EQ(Freq(0, 0), 36);
  EXPECT_EQ(Freq(0, 1), 1);

  Record().DataType = DataType::kPolarLines;  // polar: no fold
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Freq(2), 2);   // 0 and 360
  EXPECT_EQ(Freq(18), 1);  // 200 stays
  EXPECT_EQ(Rose().gRosePolarData, kTrue16);

  Record().DataType = DataType::kPlanes;  // a plane dipping towards 350 strikes 80
  SetData({{40, 350}});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Freq(30), 1);
  EXPECT_NEAR(Rose().gRoseAzimuths.at(0).angle, 80 * kDeg, 1e-12);
}

TEST_F(RoseSectors, OddSectorSizeAsksAndCancelLeavesEverythingAsItWas) {
  SetTrends({5, 100});
  Record().SectorSize = 10;
  // Stands for the rest of an earlier size. Sectors of 10 fill the circle, so it is cleared
  // without a question.
  Record().OddSectorSize = 3;
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Record().OddSectorSize, 0);
  EXPECT_TRUE(fake.boxes.shown.empty());
  const Table2<double> statsBefore = Record().RoseTypeStats;

  Record().SectorSize = 7;
  // The question has to come before any total is replaced: after Cancel the 36 sectors, the
  // statistics and the remainder of 0 are still those of the previous call.
  fake.boxes.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(CalculateRoseSectors());
  ASSERT_EQ(fake.boxes.shown.size(), 1u);
  EXPECT_EQ(fake.boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(fake.boxes.shown[0].text,
            "Because you have chosen an odd sector size\r\none sector will be smaller than the "
            "others.Continue anyway?");
  EXPECT_EQ(fake.boxes.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(fake.boxes.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(Rose().gSectorClassTotals.Sectors(), 36);
  EXPECT_EQ(Record().RoseTypeStats, statsBefore);
  EXPECT_EQ(Record().OddSectorSize, 0);

  fake.boxes.answers = {MsgAnswer::Ok};
  ASSERT_TRUE(CalculateRoseSectors());
  // 51 full sectors of 7 degrees and the small one of 3, which takes the last number.
  EXPECT_EQ(Rose().gSectorClassTotals.Sectors(), 52);
  EXPECT_EQ(Record().OddSectorSize, 3);
  EXPECT_EQ(Rose().gRoseFlags[1], kFalse16);
  // 5 lies in sector 1 (0, 7]; 100 in sector 52 - 14 + ... the small sector is (7, 10].
  EXPECT_EQ(Freq(1), 1);
  SetTrends({8});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Freq(52), 1);

  Record().SectorSize = 7.4;
  fake.boxes.answers = {MsgAnswer::Ok};
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Rose().gSectorClassTotals.Sectors(), 49);
  EXPECT_EQ(Record().OddSectorSize, 5);
  // With a smaller sector the size stays as typed, and only the remainder is rounded. When the
  // remainder rounds to 0 the size itself is changed to fill the circle, as 35.96 becomes 36
  // below.
  EXPECT_EQ(Record().SectorSize, 7.4);

  Record().SectorSize = 35.96;
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Record().SectorSize, 36);
  EXPECT_EQ(Record().OddSectorSize, 0);
}

TEST_F(RoseSectors, GroupedFrequenciesCountManyTimesButTheirValueOnce) {
  Record().GroupedData = kTrue16;
  Record().RoseCode = 1;
  // In grouped data the appended number is both frequency and value. 3 adds 3 to the count and 3,
  // not 9, to the values; 2.4 counts as 2.
  SetData({{45, 30, 3}, {45, 40, 2.4f}, {45, 50, 0.4f}, {45, 60, -5}, {45, 70, 1e9f}});
  ASSERT_TRUE(CalculateRoseSectors());
  const Table2<double>& st = Rose().gSectorTotals;
  EXPECT_EQ(st(SectorOfAzimuth(30, 80, 10, 36), 0), 3);
  EXPECT_EQ(st(SectorOfAzimuth(40, 80, 10, 36), 0), 2);
  EXPECT_EQ(st(SectorOfAzimuth(30, 80, 10, 36), 1), 3);  // the value once
  // Frequencies below 1 count nothing; a billion is one entry.
  EXPECT_EQ(st(0, 0), 5 + 1e9);
  ASSERT_EQ(Rose().gRoseAzimuths.size(), 3u);
  EXPECT_EQ(Rose().gRoseAzimuths[2].weight, 1e9);
}

TEST_F(RoseSectors, SkippedDataLeaveZeroTotals) {
  Record().RoseCode = 1;  // value rose: needs appended numbers
  SetData({{45, 30}, {static_cast<int32_t>(kMissing), 40, 5}});
  // Plants old figures that would show if the call returned early. Neither datum qualifies, one
  // lacking its number and the other its first angle, yet rows 0 to 3 must be cleared.
  Record().RoseTypeStats.fill(7);
  ASSERT_TRUE(CalculateRoseSectors());
  for (int k = 0; k <= 3; ++k) {
    EXPECT_EQ(Record().RoseTypeStats(k, rsTotal), 0) << k;
    EXPECT_EQ(Record().RoseTypeStats(k, rsSectorMax), 0) << k;
  }
  EXPECT_EQ(Record().RoseTypeStats(4, 0), 7);  // rows of other types untouched
  EXPECT_TRUE(Rose().gRoseAzimuths.empty());
}

TEST_F(RoseSectors, FrequencyRoseWithoutNumbersCountsWithValueZero) {
  SetTrends({30, 31, 32});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Record().RoseTypeStats(rkFrequency, rsTotal), 3);
  // 30 closes the sector (20, 30], so 31 and 32 share the next one and the largest count is 2.
  EXPECT_EQ(Record().RoseTypeStats(rkFrequency, rsSectorMax), 2);
  EXPECT_EQ(Record().RoseTypeStats(rkValue, rsTotal), 0);
  // A missing number among present ones adds nothing to the values.
  SetData({{45, 30, 4}, {45, 31}});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Record().RoseTypeStats(rkValue, rsTotal), 4);
}

TEST_F(RoseSectors, SectorMeansAndSpreads) {
  Record().RoseCode = 2;
  SetData({{45, 31, 2}, {45, 32, 4}, {45, 33, 9}, {45, 100, 5}});
  ASSERT_TRUE(CalculateRoseSectors());
  const Table2<double>& st = Rose().gSectorTotals;
  const int s = SectorOfAzimuth(31, 80, 10, 36);
  EXPECT_EQ(st(s, rkMeanValue), 5);
  // The spread divides by n - 1: 2, 4 and 9 about their mean 5 give 26 / 2 = 13 under the root. A
  // single datum, where n - 1 is 0, gets a spread of 0.
  EXPECT_NEAR(st(s, rkValueStdDev), std::sqrt((9.0 + 1 + 16) / 2), 1e-12);
  const int one = SectorOfAzimuth(100, 80, 10, 36);
  EXPECT_EQ(st(one, rkMeanValue), 5);
  EXPECT_EQ(st(one, rkValueStdDev), 0);
  // The total of this type adds up the sector means, 5 + 5, and not the values, which sum to 20.
  EXPECT_EQ(Record().RoseTypeStats(rkMeanValue, rsTotal), 10);
  EXPECT_EQ(Record().RoseTypeStats(rkMeanValue, rsSectorMax), 5);
  EXPECT_NEAR(Record().RoseTypeStats(rkValueStdDev, rsSectorMax), std::sqrt(13.0), 1e-12);
}

TEST_F(RoseSectors, GroupedSpreadEqualsTheSpreadOfTheCopies) {
  Record().RoseCode = 3;
  Record().GroupedData = kTrue16;
  SetData({{45, 31, 2}, {45, 32, 3}});
  ASSERT_TRUE(CalculateRoseSectors());
  // Copies 2, 2, 3, 3, 3 about the sector mean (2 + 3) / 5 = 1, divided by 4.
  const double squares = 2 * 1.0 + 3 * 4.0;
  // The squares are (2 - 1)^2 = 1 and (3 - 1)^2 = 4, each taken as often as it has copies: 14 in
  // all, and 14 / 4 = 3.5 under the root.
  EXPECT_NEAR(Rose().gSectorTotals(SectorOfAzimuth(31, 80, 10, 36), rkValueStdDev),
              std::sqrt(squares / 4), 1e-12);
}

TEST_F(RoseSectors, WindRosesSumSpeedEnergyAndFrequency) {
  Record().RoseCode = 6;
  // The text is the wind speed, with a point or a comma, and the number is its frequency. Energy
  // is speed cubed times frequency, 27 * 2 + 3.375 * 1 = 57.375, while speeds are summed without
  // their frequency, 3 + 1.5. The datum with a speed of 9 has no number and is left out.
  SetData({{45, 31, 2, "3"},
           {45, 32, 1, "1,5"},
           {45, 33, 4, ""},
           {45, 200, static_cast<float>(kMissing), "9"}});
  ASSERT_TRUE(CalculateRoseSectors());
  const Table2<double>& stats = Record().RoseTypeStats;
  EXPECT_EQ(stats(rkWindSpeed, rsTotal), 4.5);
  EXPECT_EQ(stats(rkWindEnergy, rsTotal), 27 * 2 + 3.375);
  EXPECT_EQ(stats(rkWindFrequency, rsTotal), 3);
  EXPECT_EQ(stats(rkWindEnergy, rsSectorMax), 57.375);
  EXPECT_EQ(stats(rkWindSpeed, rsSectorMax), 4.5);
  EXPECT_EQ(stats(rkFrequency, rsTotal), 2);

  // This type does not need the number, so the speed of 9 now joins: 3 + 1.5 + 9 = 13.5.
  Record().RoseCode = 4;  // speeds alone, from every datum with a text
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(stats(rkWindSpeed, rsTotal), 13.5);
  EXPECT_EQ(stats(rkValue, rsTotal), 13.5);
}

TEST_F(RoseSectors, BiasWeightsByOption) {
  Record().BiasOption = 2;
  // Option 2 compares directions in plan, here 10 degrees apart. The weight goes into the value
  // layer and the weighted total, while the plain count in gSectorTotals stays 1.
  Record().BiasTrend = 200;
  SetTrends({10});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_NEAR(Rose().gSectorClassTotals(0, 0, 1), 1 / std::sin(10 * kDeg), 1e-12);
  EXPECT_EQ(Rose().gSectorTotals(0, 0), 1);
  EXPECT_NEAR(Record().RoseTypeStats(rkFrequency, rsWeightedTotal), 5.7588, 1e-4);

  // 3-D: a line parallel to the sampling line takes the minimum angle.
  Record().BiasOption = 1;
  Record().BiasPlunge = 45;
  Record().BiasTrend = 10;
  Record().BiasMinAngle = 0;
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_NEAR(Rose().gSectorClassTotals(0, 0, 1), 57.2987, 1e-4);

  // Each datum's own appended line; a datum without one is left out.
  Record().BiasPlunge = -9999;
  // A plunge of -9999 in the record makes the call read the sampling line from the last two fields
  // of each datum. The first line lies at right angles to its own, so its weight is 1.
  SetData({{0, 90, static_cast<float>(kMissing), "", 0, 0},
           {0, 90, static_cast<float>(kMissing), "", static_cast<int32_t>(kMissing), 0}});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Rose().gSectorTotals(0, 0), 1);
  EXPECT_NEAR(Rose().gSectorClassTotals(0, 0, 1), 1, 1e-12);

  // Dip only: a vertical sampling line against planes dipping 30 degrees.
  Record().DataType = DataType::kPlanes;
  Record().BiasOption = 3;
  Record().BiasPlunge = 90;
  Record().BiasMinAngle = 5;
  SetData({{30, 123}});
  ASSERT_TRUE(CalculateRoseSectors());
  // The vertical line meets a plane dipping 30 degrees at 60 whatever its dip direction, which
  // gives about 1.1547.
  EXPECT_NEAR(Rose().gSectorClassTotals(0, 0, 1), 1 / std::sin(60 * kDeg), 1e-9);

  // Bias weights only frequency, value and mean value roses.
  Record().RoseCode = 3;
  SetData({{30, 123, 2}});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Rose().gSectorClassTotals(0, 0, 1), 1);
}

TEST_F(RoseSectors, DirectionsWeighOnlyByStrikeOrTrend) {
  Record().PrimaryDataType = PrimaryDataType::kDirections;
  // The weighting in space is replaced by option 2 in the record itself, so the change outlasts
  // the call.
  Record().BiasOption = 1;
  Record().BiasTrend = 0;
  SetTrends({30});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Record().BiasOption, 2);
  EXPECT_NEAR(Rose().gSectorClassTotals(0, 0, 1), 2, 1e-12);  // 1 / sin 30
}

TEST_F(RoseSectors, ClassifiedSumsPerClass) {
  Record().RoseCode = 10;
  Table2<Tagged>& t = Record().ClassTable;
  // Two limits, 1 and 5, with a top of 10 make three classes: 0.5 goes to class 1, 2 to class 2
  // and 7 to class 3.
  t(0, 0) = Tagged(int16_t{2});
  t(0, 1) = Tagged(1.0);
  t(0, 2) = Tagged(5.0);
  t(0, 11) = Tagged(10.0);
  t(0, 12) = Tagged(int16_t{1});
  SetData({{45, 31, 0.5f}, {45, 32, 2}, {45, 33, 7}, {45, 34, 11}, {45, 35}});
  ASSERT_TRUE(CalculateRoseSectors());
  EXPECT_EQ(Rose().gSectorClassTotals.Classes(), 3);
  const int s = SectorOfAzimuth(31, 80, 10, 36);
  EXPECT_EQ(Freq(s, 1), 1);
  EXPECT_EQ(Freq(s, 2), 1);
  EXPECT_EQ(Freq(s, 3), 1);
  EXPECT_EQ(Freq(s), 3);  // 11 above the top and the missing number: no class
  EXPECT_EQ(Value(s, 3), 7);
}

TEST_F(RoseSectors, VectorSumsOfDoubledAxes) {
  // Doubling the angle brings both ends of an axis to one direction, so 10 and 190 add up instead
  // of cancelling. Columns 0 and 1 are the sine and cosine sums of the doubled angles, 2 and 3
  // those of the angles doubled once more. After folding, both data are the same azimuth, hence
  // one list entry of weight 2.
  SetTrends({10, 190});
  ASSERT_TRUE(CalculateRoseSectors());
  const Table2<double>& v = Rose().gRoseVectorSums;
  EXPECT_NEAR(v(0, 0), 2 * std::sin(20 * kDeg), 1e-12);
  EXPECT_NEAR(v(0, 1), 2 * std::cos(20 * kDeg), 1e-12);
  EXPECT_NEAR(v(0, 2), 2 * std::sin(40 * kDeg), 1e-12);
  EXPECT_NEAR(v(0, 3), 2 * std::cos(40 * kDeg), 1e-12);
  ASSERT_EQ(Rose().gRoseAzimuths.size(), 1u);
  EXPECT_EQ(Rose().gRoseAzimuths[0].weight, 2);
}

}  // namespace
}  // namespace tv
