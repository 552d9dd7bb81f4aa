/*
 * Checks how a marquee, placed in plot coordinates, turns into a selection, and how that selection
 * is highlighted on the picture. A test puts points or annotations on plot 1, stands a marquee and
 * calls SelectInMarquee, which leaves its result in the shared edit state. gSelection holds the
 * plot number first and the point numbers after it, while annotations go to a list of their own.
 * Data points are found through the plot's grid, which has to be in x order, so tests call Sort or
 * set NeedsRecalc before selecting. The last two tests read the recorded draw calls instead.
 */
#include <gtest/gtest.h>

#include <random>

#include "EditFixture.h"
#include "editing/Selection.h"
#include "replot/Replot.h"

namespace tv {
namespace {

using namespace edit_test;

class SelectionTest : public EditFixture {};

TEST_F(SelectionTest, TheRightEdgeTakesDataPointsTheOtherEdgesDoNot) {
  NewPlot();
  struct Case {
    const char* where;
    int x, y;
    bool selected;
  };
  const Case cases[] = {{"inside", 0, 0, true},
                        {"on the left edge", -100, 0, false},
                        {"on the right edge", 100, 0, true},
                        {"on the top edge", 0, 100, false},
                        {"on the bottom edge", 0, -100, false},
                        {"right of it", 101, 0, false},
                        {"below it", 50, -101, false}};
  std::vector<int32_t> expected;
  for (const Case& c : cases) {
    const int32_t point = PointAt(c.x, c.y);
    if (c.selected) expected.push_back(point);
  }
  // At (10, 10) the point lies well inside the marquee, so its position alone would select it;
  // leaving it out of expected shows that a point without a dip is passed over.
  const int32_t deleted = PointAt(10, 10);
  App().plots.gDataDip(1, deleted) = kNoOrientation;  // deleted, its row not yet re-sorted
  Sort();
  // The arguments are plot, left, top, width and height. Since y grows upwards the height is
  // negative: this box runs from x -100 to 100 and from y 100 down to -100.
  StandMarquee(1, -100, 100, 200, -200);
  SelectInMarquee();
  EXPECT_EQ(SelectedPoints(), expected);
  EXPECT_EQ(Edit().gSelection[0], 1);
}

TEST_F(SelectionTest, TheQuarterProbeFindsWhatAFullScanFinds) {
  NewPlot();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-1000, 1000);
  const int n = 997;
  std::vector<std::pair<int, int>> at;
  for (int i = 0; i < n; ++i) {
    at.push_back({coordinate(random), coordinate(random)});
    PointAt(at.back().first, at.back().second);
  }
  Sort();
  struct Box {
    float left, top, width, height;
  };
  // The first box covers the whole range yet leaves out x = -1000, the fourth ends exactly on the
  // largest x, the fifth can hold only x = 1000, and the last ends at x = -1020, left of every
  // point, so it must select nothing.
  const Box marquees[] = {{-1000, 1000, 2000, -2000}, {-900, 900, 50, -1800}, {-20, 300, 40, -600},
                          {600, 200, 400, -400},      {999, 1000, 1, -2000},  {-1100, 0, 80, -30}};
  for (const Box& b : marquees) {
    std::vector<int32_t> expected;
    // Points are numbered from 1 in the order they were added, so expected is in ascending order,
    // and the comparison below is sensitive to order.
    for (int i = 0; i < n; ++i) {
      const auto [x, y] = at[static_cast<std::size_t>(i)];
      if (x > b.left && x <= b.left + b.width && y < b.top && y > b.top + b.height)
        expected.push_back(i + 1);
    }
    StandMarquee(1, b.left, b.top, b.width, b.height);
    SelectInMarquee();
    EXPECT_EQ(SelectedPoints(), expected) << b.left << " " << b.width;
  }
}

TEST_F(SelectionTest, AnEditedPlotIsReSortedBeforeItsRowsAreRead) {
  NewPlot();
  PointAt(500, 0);
  const int32_t inside = PointAt(-500, 0);  // unsorted: the grid's x order is broken
  // Sort is not called here; this flag is what makes SelectInMarquee put the rows in order first,
  // and it must be cleared afterwards.
  Record().NeedsRecalc = kTrue16;
  StandMarquee(1, -600, 100, 200, -200);
  Edit().gMovingSelection = kTrue16;
  SelectInMarquee();
  EXPECT_EQ(SelectedPoints(), std::vector<int32_t>{inside});
  EXPECT_EQ(Record().NeedsRecalc, kFalse16);
  EXPECT_EQ(Edit().gMovingSelection, kTrue16);  // held false only during the re-sort
}

TEST_F(SelectionTest, APlotWithoutDataSelectsNothing) {
  NewPlot();
  StandMarquee(1, -1000, 1000, 2000, -2000);
  SelectInMarquee();
  EXPECT_EQ(Edit().gSelection, std::vector<int32_t>{1});
}

TEST_F(SelectionTest, OnAPlotWithOverlaysOnlyTheLastOverlayIsSelectable) {
  NewPlot();
  PointAt(0, 0);
  Sort();
  // Entry (0, 0) is the number of overlays and entry (k, 0) the number of rows in overlay k. With
  // one point of the plot's own and three rows in the first overlay, the last one starts at row 1
  // + 3 + 1 = 5.
  Record().Overlays(0, 0) = 2;
  for (int k = 1; k <= 2; ++k) {
    for (int x : {0, 50, 100}) {
      // The orientation is the same for all six points; what places them is the x and y written
      // into grid columns 1 and 2.
      const int32_t i = AddPoint(30, 100, kNoOrientation, kNoOrientation, false, {}, false);
      Grid().SetTextMatrix(i, 1, std::to_string(x));
      Grid().SetTextMatrix(i, 2, "0");
    }
    Record().Overlays(k, 0) = 3;
  }
  // This annotation is inside the marquee, yet even on the annotation layer the overlay's points
  // are selected instead.
  AnnotationsOf(Record()).Add(10, 10, 1, 7, 1, std::nullopt, "1");
  for (int16_t layer : {kDataLayer, kAnnotationLayer}) {
    Edit().gEditLayer = layer;
    StandMarquee(1, -100, 100, 200, -200);
    SelectInMarquee();
    // Rows 5..7 are the last overlay's; its right edge is not inclusive.
    EXPECT_EQ(SelectedPoints(), (std::vector<int32_t>{5, 6})) << layer;
    EXPECT_FALSE(Edit().gSelectedAnnotations) << layer;
  }
}

TEST_F(SelectionTest, AnnotationsStrictlyInsideAreSelectedAndKeptForUndo) {
  NewPlot();
  Annotations& list = AnnotationsOf(Record());
  auto inside = list.Add(0, 0, 1, 7, 1, std::nullopt, "1");
  // Unlike a data point, an annotation on the right edge is left out.
  list.Add(100, 0, 1, 7, 1, std::nullopt, "2");   // on the right edge
  list.Add(0, -100, 1, 7, 1, std::nullopt, "3");  // on the bottom edge
  auto also = list.Add(99, 99, 1, 7, 1, std::nullopt, "4");
  Edit().gEditLayer = kAnnotationLayer;
  StandMarquee(1, -100, 100, 200, -200);
  // Cleared after the marquee stands, so the true value checked at the end can only come from
  // SelectInMarquee.
  Edit().gMovingSelection = kFalse16;
  SelectInMarquee();
  ASSERT_TRUE(Edit().gSelectedAnnotations);
  ASSERT_EQ(Edit().gSelectedAnnotations->Count(), 2);
  EXPECT_EQ(Edit().gSelectedAnnotations->Item(1), inside);
  EXPECT_EQ(Edit().gSelectedAnnotations->Item(2), also);
  EXPECT_EQ(Edit().gUndoAnnotations, Edit().gSelectedAnnotations);
  EXPECT_EQ(Edit().gMovingSelection, kTrue16);
}

TEST_F(SelectionTest, TheHighlightMarksTheSelectedRowsAndErasesOnlyWhatItMarked) {
  NewPlot();
  const Table2<int16_t>& symbols = App().settings.SymbolArray;
  PointAt(-200, 0);
  PointAt(300, 400);
  Sort();
  // Plot 1, then its points 1 and 2.
  Edit().gSelection = {1, 1, 2};
  HighlightSelection(true);
  EXPECT_EQ(Edit().gHighlightShown, kTrue16);
  const auto shown = Picture().Calls();
  ASSERT_FALSE(shown.empty());
  const Rgb markColour = *PaletteRgb(symbols(18, 0));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const DrawCall& c) {
    return c.colour == markColour && c.x1 < -150 && c.x1 > -250;
  }));

  // The selection moved to another plot: nothing is erased, the record goes.
  Picture().Clear();
  Edit().gSelection = {2};
  HighlightSelection(false);
  EXPECT_TRUE(Picture().Calls().empty());
  EXPECT_EQ(Edit().gHighlightShown, kTrue16);

  // The record of the marks was dropped above, so they must be drawn again before an erase has
  // anything to remove; clearing the picture then leaves just the erase's own calls.
  Edit().gSelection = {1, 1, 2};
  HighlightSelection(true);
  Picture().Clear();
  HighlightSelection(false);
  EXPECT_EQ(Edit().gHighlightShown, kFalse16);
  const auto erased = Picture().Calls();
  const Rgb white = *PaletteRgb(0);
  EXPECT_TRUE(std::any_of(erased.begin(), erased.end(),
                          [&](const DrawCall& c) { return c.colour == white; }));
  // The points under the marks are drawn again in their own colour.
  const Rgb pointColour = *PaletteRgb(symbols(0, 0));
  EXPECT_TRUE(std::any_of(erased.begin(), erased.end(),
                          [&](const DrawCall& c) { return c.colour == pointColour; }));
  Picture().Clear();
  HighlightSelection(false);  // nothing is marked any more
  EXPECT_TRUE(Picture().Calls().empty());
}

TEST_F(SelectionTest, TheRubberBandLineIsDashedAndDrawnInNotXorMode) {
  NewPlot();
  DrawRubberBandLine(1, -10, 20, 300, 400, 7);
  ASSERT_EQ(Picture().Calls().size(), 1u);
  const DrawCall& line = Picture().Last();
  EXPECT_EQ(line.kind, DrawKind::Line);
  EXPECT_EQ(line.drawMode, kNotXorPen);
  EXPECT_EQ(line.drawStyle, kDrawDash);
  EXPECT_EQ(line.colour, *PaletteRgb(7));
  // Neither this call nor the one on a closed slot may draw, so the count stays at one.
  DrawRubberBandLine(1, 0, 0, 1, 1, 25);  // not a palette colour
  Record().SlotClosed = kTrue16;
  DrawRubberBandLine(1, 0, 0, 1, 1, 7);
  EXPECT_EQ(Picture().Calls().size(), 1u);
}

}  // namespace
}  // namespace tv
