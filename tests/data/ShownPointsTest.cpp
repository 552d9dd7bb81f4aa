// The question of which main points a plot draws, asked of one point and of
// the points of a pass at once, gives the same answers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "data/DataKinds.h"
#include "data/PlotRecord.h"
#include "data/PointArrays.h"
#include "data/ShownPoints.h"
#include "data/WorkerPool.h"
#include "geometry/Constants.h"

namespace tv {
namespace {

// Faults past several chunks of the arrays and parts of a pass, each missing
// its plane, its slip plunge or its slip trend now and then, and overlaid
// points after them.
struct Faults {
  PlotRecord r;
  PointArrays points;
  static constexpr int32_t kMain = 150'000, kAll = 150'010;

  Faults() {
    r.PrimaryDataType = PrimaryDataType::kPlanes;
    r.SecondaryDataType = SecondaryDataType::kLine;
    r.NumRows = kMain;
    r.NumAllRows = kAll;
    EXPECT_TRUE(points.grow(kAll, PointFields{true, false, false, false}));
    std::mt19937 random(71);
    std::uniform_int_distribution<int> one(0, 12);
    for (int32_t i = 1; i <= kAll; ++i) {
      points.gDataDip(i) = one(random) == 0 ? kMissing : 40;
      points.gDataAz(i) = 120;
      points.gSecDip(i) = one(random) == 0 ? kMissing : 20;
      points.gSecAz(i) = one(random) == 0 ? kMissing : 200;
    }
  }
};

TEST(ShownMainPoints, AnswersAsTheQuestionOfOnePointWhateverTheRangeAndThreads) {
  Faults f;
  WorkerPool pool(4);
  struct Range {
    int32_t first, last;
  };
  const Range ranges[] = {
      {1, INT32_MAX}, {-5, 70},          {63, 64}, {64, 4097}, {4095, 4097},
      {100, 99},      {70'001, 149'999}, {1, 1},   {0, 0},     {149'990, Faults::kAll}};
  int32_t drawn = 0;
  for (bool slipLines : {false, true}) {
    f.r.UseSecondary = slipLines ? kTrue16 : kFalse16;
    for (const Range& range : ranges) {
      for (WorkerPool* threads : {static_cast<WorkerPool*>(nullptr), &pool}) {
        SCOPED_TRACE(::testing::Message()
                     << (slipLines ? "slip lines " : "planes ") << range.first << ".." << range.last
                     << (threads ? " side by side" : ""));
        const ShownMainPoints shown(f.r, f.points, range.first, range.last, threads);
        for (int32_t i = -1; i <= Faults::kAll + 1; ++i) {
          const bool inRange = i >= range.first && i <= range.last;
          const bool expected = inRange && MainPointHoldsShownSet(f.r, f.points, i);
          ASSERT_EQ(shown.Holds(i), expected) << "point " << i;
          drawn += expected;
        }
      }
    }
  }
  EXPECT_GT(drawn, 0);
}

TEST(ShownMainPoints, OnlyMainPointsHoldTheShownSetAndEachNeedsWhatThePlotShows) {
  Faults f;
  // A main point with both sets, one without its slip line, an overlaid point.
  const int32_t both = 1, noSlip = 2, overlaid = Faults::kMain + 1;
  for (int32_t i : {both, noSlip, overlaid}) f.points.gDataDip(i) = 40;
  f.points.gSecDip(both) = f.points.gSecAz(both) = 20;
  f.points.gSecDip(noSlip) = f.points.gSecAz(noSlip) = kMissing;
  f.points.gSecDip(overlaid) = f.points.gSecAz(overlaid) = 20;
  struct Case {
    int16_t useSecondary;
    SecondaryDataType secondary;
    bool both, noSlip;
  };
  const Case cases[] = {
      {kFalse16, SecondaryDataType::kLine, true, true},
      {kTrue16, SecondaryDataType::kLine, true, false},
      // A plot without a secondary set shows its planes, whatever its flag says.
      {kTrue16, SecondaryDataType::kNone, true, true},
  };
  for (const Case& c : cases) {
    f.r.UseSecondary = c.useSecondary;
    f.r.SecondaryDataType = c.secondary;
    const ShownMainPoints shown(f.r, f.points);
    const ShownInOrder inOrder(f.r, f.points);
    EXPECT_EQ(MainPointHoldsShownSet(f.r, f.points, both), c.both);
    EXPECT_EQ(MainPointHoldsShownSet(f.r, f.points, noSlip), c.noSlip);
    EXPECT_EQ(shown.Holds(both), c.both);
    EXPECT_EQ(shown.Holds(noSlip), c.noSlip);
    EXPECT_EQ(inOrder.Holds(both), c.both);
    EXPECT_EQ(inOrder.Holds(noSlip), c.noSlip);
    EXPECT_FALSE(MainPointHoldsShownSet(f.r, f.points, overlaid));
    EXPECT_FALSE(shown.Holds(overlaid));
    EXPECT_FALSE(inOrder.Holds(overlaid));
    EXPECT_FALSE(MainPointHoldsShownSet(f.r, f.points, 0));
  }
}

// A plot of both axes read from a plot file keeps its count but not which of
// its rows are the axes of its faults; the rows are found again from the
// count and from how its rows are drawn. Three faults' axes (P down, T up)
// and rows that joined after them, some deleted.
struct AxisRowsCase {
  const char* name;
  std::vector<int32_t> dips;  // of rows 1..; kMissing: deleted
  int32_t numData;            // in the file
  int32_t rows;               // found
};
void PrintTo(const AxisRowsCase& c, std::ostream* out) { *out << c.name; }

constexpr int32_t X = kMissing;
const AxisRowsCase kAxisRows[] = {
    {"the axes alone", {40, -20, 35, -10, 60, 0}, 3, 6},
    {"two lines joined", {40, -20, 35, -10, 60, 0, 12, 56}, 5, 6},
    // Counted one way or the other, the count is the same: rows drawn as no
    // axis of their place, or nothing drawn, say where the axes end.
    {"both joined lines deleted", {40, -20, 35, -10, 60, 0, X, X}, 3, 6},
    {"the first joined line deleted", {40, -20, 35, -10, 60, 0, X, 56}, 4, 6},
    {"a T axis deleted", {40, -20, 35, -10, 60, X}, 3, 6},
    {"a P axis deleted", {40, -20, 35, -10, X, 0}, 3, 6},
    {"a T axis and the first joined line deleted", {40, -20, 35, -10, 60, X, X, 56}, 4, 6},
    {"an odd line joined", {40, -20, 35, -10, 60, 0, 12}, 4, 6},
    // A count no choice gives (more than the rows drawn): the axes drawn as
    // axes.
    {"a count no choice gives", {40, -20, 35, -10, 60, 0, X, X}, 7, 6},
};

class FaultAxisRowsFound : public ::testing::TestWithParam<AxisRowsCase> {};

TEST_P(FaultAxisRowsFound, FromTheCountAndTheRowsDrawn) {
  const AxisRowsCase& c = GetParam();
  PlotRecord r;
  r.AxisLabel = kBothAxesLabel;
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.NumRows = r.NumAllRows = static_cast<int32_t>(c.dips.size());
  r.NumData = c.numData;
  PointArrays points;
  ASSERT_TRUE(points.grow(r.NumRows, PointFields{}));
  for (int32_t i = 1; i <= r.NumRows; ++i) {
    points.gDataDip(i) = c.dips[static_cast<std::size_t>(i - 1)];
    points.gDataAz(i) = 30 * i;
  }
  EXPECT_EQ(FindFaultAxisRows(r, points), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultAxisRowsFound, ::testing::ValuesIn(kAxisRows));

}  // namespace
}  // namespace tv
