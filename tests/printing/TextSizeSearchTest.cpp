// The search for the sizes of a plot's texts, run against a plot whose legend
// and statistics share one room: the legend is placed first and takes the
// largest size it is allowed that the room holds, the statistics what is
// left.
#include "printing/TextSizeSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

constexpr double kSmallest = 0.4;  // the smallest share of a text's size
constexpr std::size_t kLegend = static_cast<std::size_t>(PlotText::Legend);
constexpr std::size_t kStatistics = static_cast<std::size_t>(PlotText::Statistics);

// A text placed at the largest of its sizes, a step apart from the share it
// is allowed down to the smallest, that `room` holds; without clear room at
// the smallest.
void Place(PrintState::TextOutcome& o, std::size_t text, double allowed, double& room) {
  o.present[text] = true;
  for (double share = allowed; share >= kSmallest - 1e-9; share *= kTextSizeStep) {
    if (share > room + 1e-9) continue;
    o.share[text] = share;
    o.atMost[text] = share == allowed;
    room -= share;
    return;
  }
  o.share[text] = kSmallest;
  o.unclear[text] = true;
}

// The legend and then the statistics in a room of `room` shares of a size,
// the legend away from the net taking none of it.
PrintState::TextOutcome LayOut(const PrintState::TextTrial& trial, double room) {
  PrintState::TextOutcome o;
  double away = 1;  // room for the legend alone
  Place(o, kLegend, trial.share[kLegend], trial.legendAway ? away : room);
  Place(o, kStatistics, trial.share[kStatistics], room);
  return o;
}

struct Found {
  PrintState::TextOutcome outcome;
  int layouts = 0;
};

Found Search(double room) {
  const int lastStep = TextSizeSearch::StepOf(kSmallest);
  TextSizeSearch search(lastStep);
  PrintState::TextTrial trial;
  Found found;
  while (!search.Done()) {
    ++found.layouts;
    search.Next(LayOut(trial, room), trial);
    EXPECT_LT(found.layouts, 60) << "the search ends";
    if (found.layouts >= 60) break;
  }
  found.outcome = LayOut(trial, room);
  return found;
}

TEST(TextSizeSearch, StepsCountTenthsOfTheSizeBefore) {
  EXPECT_EQ(TextSizeSearch::StepOf(1), 0);
  EXPECT_EQ(TextSizeSearch::StepOf(0.9), 1);
  EXPECT_EQ(TextSizeSearch::StepOf(0.81), 2);
  EXPECT_EQ(TextSizeSearch::StepOf(0.85), 2);
  EXPECT_EQ(TextSizeSearch::StepOf(0.4), 9);
}

// Room for both at their whole size: one layout, nothing made smaller.
TEST(TextSizeSearch, TextsThatHaveRoomKeepTheirWholeSize) {
  const Found found = Search(2.5);
  EXPECT_EQ(found.layouts, 1);
  EXPECT_DOUBLE_EQ(found.outcome.share[kLegend], 1);
  EXPECT_DOUBLE_EQ(found.outcome.share[kStatistics], 1);
}

// Room for 1.6 sizes: placed as they come, the legend would stand whole and
// the statistics at 0.59; the two share the room, the smaller of them as
// large as any sharing makes it (0.73, the other a step larger), and neither
// is made smaller than that.
TEST(TextSizeSearch, TextsThatShareTheirRoomAreMadeSmallerOnlyAsFarAsTheRoomNeeds) {
  PrintState::TextOutcome asTheyCome = LayOut(PrintState::TextTrial{}, 1.6);
  EXPECT_NEAR(asTheyCome.share[kStatistics], std::pow(0.9, 5), 1e-6);

  const Found found = Search(1.6);
  const double legend = found.outcome.share[kLegend];
  const double statistics = found.outcome.share[kStatistics];
  EXPECT_FALSE(found.outcome.unclear[kLegend] || found.outcome.unclear[kStatistics]);
  EXPECT_NEAR(std::min(legend, statistics), std::pow(0.9, 3), 1e-6);
  EXPECT_NEAR(std::max(legend, statistics), std::pow(0.9, 2), 1e-6);
  EXPECT_LE(legend + statistics, 1.6 + 1e-9);
  EXPECT_LE(found.layouts, 12);
}

// Too little room for both even at the smallest size beside each other: the
// legend is tried away from the net, where the statistics then have the
// room to themselves.
TEST(TextSizeSearch, ALegendIsTriedAwayFromTheNetWhereTheTextsHaveNoRoomBesideIt) {
  const Found found = Search(0.7);
  EXPECT_FALSE(found.outcome.unclear[kLegend] || found.outcome.unclear[kStatistics]);
  EXPECT_GE(found.outcome.share[kStatistics], 0.6);
}

// The statistics and then a description in a room of 1.7 sizes: where the
// room left does not hold the description, it stands at the size it is
// allowed all the same, in a column of one or two words a line or on another
// plot's ground. Both are made a step or two smaller rather than leave it
// so.
TEST(TextSizeSearch, TextsAreMadeSmallerRatherThanLeaveADescriptionInAColumnOrOffItsGround) {
  constexpr std::size_t kDescription = static_cast<std::size_t>(PlotText::Description);
  for (const bool inColumn : {true, false}) {
    SCOPED_TRACE(inColumn ? "in a column" : "on another plot's ground");
    const auto layOut = [inColumn](const PrintState::TextTrial& trial) {
      PrintState::TextOutcome o;
      double room = 1.7;
      Place(o, kStatistics, trial.share[kStatistics], room);
      const double allowed = trial.share[kDescription];
      o.present[kDescription] = true;
      o.share[kDescription] = allowed;
      o.atMost[kDescription] = true;
      if (allowed > room + 1e-9) (inColumn ? o.inColumn : o.offGround)[kDescription] = true;
      return o;
    };
    TextSizeSearch search(TextSizeSearch::StepOf(kSmallest));
    PrintState::TextTrial trial;
    for (int layouts = 0; !search.Done() && layouts < 60; ++layouts)
      search.Next(layOut(trial), trial);
    ASSERT_TRUE(search.Done());
    const PrintState::TextOutcome found = layOut(trial);
    EXPECT_FALSE(found.inColumn[kDescription] || found.offGround[kDescription]);
    EXPECT_GE(std::min(found.share[kStatistics], found.share[kDescription]),
              std::pow(0.9, 2) - 1e-6);
  }
}

}  // namespace
}  // namespace tv
