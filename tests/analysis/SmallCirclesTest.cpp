/*
 * Checks how a plot record's small circle sets are filed and looked up, and that a new set starts
 * hidden, without a record of a drawing.
 */
#include <gtest/gtest.h>

#include "analysis/SmallCircles.h"
#include "data/PlotRecord.h"

namespace tv {
namespace {

TEST(SmallCircles, AnEmptyKeyFilesTheSetUnderItsTag) {
  PlotRecord record;
  SmallCircles& sets = SmallCirclesOf(record);
  EXPECT_EQ(record.PlotSmallCircles.get(), &sets);
  auto one = sets.Add("30", "N34W", "20", "1", int16_t{5}, int16_t{0}, int16_t{3}, "");
  // Tag "3" goes to the second set added, so key and position differ, and Item("3") and Item(2)
  // must find the same set. The properties left out become colour 7, style 2 and width 1.
  auto three = sets.Add("", "", "", "3", std::nullopt, std::nullopt, std::nullopt, "");
  ASSERT_TRUE(one && three);
  EXPECT_EQ(sets.Item("3"), three);
  EXPECT_EQ(sets.Item(2), three);
  EXPECT_EQ(one->AxisAz, "N34W");
  EXPECT_EQ(one->LineColour, 5);
  EXPECT_EQ(one->lineStyle, 0);
  EXPECT_EQ(one->LineWidth, 3);
  EXPECT_EQ(three->LineColour, 7);
  EXPECT_EQ(three->lineStyle, 2);
  EXPECT_EQ(three->LineWidth, 1);

  // A set under a key already present is refused quietly and changes nothing.
  EXPECT_EQ(sets.Add("x", "", "", "9", std::nullopt, std::nullopt, std::nullopt, "1"), nullptr);
  EXPECT_EQ(sets.Count(), 2);
  EXPECT_EQ(sets.Item(1)->AxisPl, "30");
  EXPECT_EQ(sets.Item(5), nullptr);
}

TEST(SmallCircles, ANewSetShowsNothingAndHasNoLastDrawing) {
  SmallCircle set;
  EXPECT_FALSE(set.Visible);
  EXPECT_EQ(set.LastPlotAng, 0.0f);
  EXPECT_TRUE(set.LastPlotPl.isEmpty());
  EXPECT_EQ(set.LastPlotSects, 0);
}

}  // namespace
}  // namespace tv
