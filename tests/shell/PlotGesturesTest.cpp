#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "../editing/EditFixture.h"
#include "editing/Annotations.h"
#include "editing/EditActions.h"
#include "shell/PlotGestures.h"

namespace tv {
namespace {

using namespace edit_test;

class PlotGesturesTest : public EditFixture {
 protected:
  // A replot clears the picture once to draw the net again.
  std::size_t Replots() { return Picture().Count(DrawKind::Cls); }
  bool StatisticsRecalculated() const {
    return std::any_of(infoLines.begin(), infoLines.end(), [](const std::string& t) {
      return t.find("calculating data statistics") != std::string::npos;
    });
  }
  // The pole of user girdle 1 after a press at (x, y) on a new plot whose girdle is active.
  std::pair<std::optional<double>, std::optional<double>> GirdleAfterPress(float x, float y,
                                                                           int16_t button,
                                                                           int16_t modifiers) {
    Start();
    NewPlot(PlotType::kEqualArea, DataType::kLines);
    App().shell.gActiveGirdle = 1;
    Down(x, y, button, modifiers);
    return {Record().Girdles(2, 1).number(), Record().Girdles(3, 1).number()};
  }

  // Plot 1 with points around the net, sorted.
  void PlotWithPoints() {
    NewPlot(PlotType::kEqualArea, DataType::kLines);
    for (auto [p, t] : {std::pair{30, 90}, {60, 200}, {10, 330}, {45, 45}})
      AddPoint(p, t, p, t, false);
    Sort();
  }
  void Down(float x, float y, int16_t button = 1, int16_t modifiers = 0) {
    PlotPictureMouseDown(1, button, modifiers, x, y);
  }
  void Move(float x, float y, int16_t buttons = 1, int16_t modifiers = 0) {
    PlotPictureMouseMove(1, buttons, modifiers, x, y);
  }
  void Up(float x, float y, int16_t button = 1, int16_t modifiers = 0) {
    PlotPictureMouseUp(1, button, modifiers, x, y);
  }
  void Drag(float x1, float y1, float x2, float y2) {
    Down(x1, y1);
    Move((x1 + x2) / 2, (y1 + y2) / 2);
    Move(x2, y2);
    Up(x2, y2);
  }
  std::array<float, 4> Edges() {
    const auto& m = Edit().gMarquee;
    return {m[1], m[2], m[3], m[4]};
  }
  std::vector<DrawCall> Boxes() { return Picture().CallsOf(DrawKind::Box); }
};

TEST_F(PlotGesturesTest, AMarqueeDraggedInAnyDirectionStandsAsTheSameRectangle) {
  PlotWithPoints();
  const std::pair<float, float> corners[][2] = {{{-300, 200}, {200, -200}},
                                                {{200, -200}, {-300, 200}},
                                                {{-300, -200}, {200, 200}},
                                                {{200, 200}, {-300, -200}}};
  for (const auto& c : corners) {
    Drag(c[0].first, c[0].second, c[1].first, c[1].second);
    EXPECT_EQ(Edges(), (std::array<float, 4>{-300, 200, 500, -400}));
    EXPECT_EQ(Edit().gMarquee[6], kMarqueeMark);
    EXPECT_EQ(Edit().gMarquee[0], 0);
    EXPECT_EQ(Edit().gMarquee[5], 0);
    EXPECT_EQ(Edit().gSelection, std::vector<int32_t>{1});
    EXPECT_EQ(Edit().gMovingSelection, kTrue16);
    EXPECT_EQ(Edit().gEditLayer, kDataLayer);
    EXPECT_TRUE(Form().mnuEditSelection[1].enabled);  // the Edit menu follows
  }
  // Each new drag erased the marquee before: on the picture each rectangle
  // was drawn an even number of times but the last.
  EXPECT_EQ(Boxes().size() % 2, 1u);
}

TEST_F(PlotGesturesTest, AClickWithoutADragLeavesTheStandingSelection) {
  PlotWithPoints();
  Drag(-300, 200, 200, -200);
  const std::size_t drawn = Picture().Calls().size();
  Down(0, 0);
  Up(0, 0);
  EXPECT_EQ(Edges(), (std::array<float, 4>{-300, 200, 500, -400}));
  EXPECT_EQ(Edit().gMarquee[6], kMarqueeMark);
  EXPECT_EQ(Picture().Calls().size(), drawn);
}

TEST_F(PlotGesturesTest, AMarqueeWithNothingToSelectIsErasedAtTheRelease) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);  // no data
  Down(-300, 200);
  Move(100, -100);
  Up(200, -200);  // the release is not where the last move was
  EXPECT_EQ(Edit().gMarquee[6], 0);
  EXPECT_EQ(Edit().gMovingSelection, kFalse16);
  // Every rectangle drawn was drawn again: nothing is left on the picture.
  std::map<std::array<double, 4>, int> times;
  for (const DrawCall& b : Boxes()) {
    EXPECT_EQ(b.drawMode, kNotXorPen);
    ++times[{b.x1, b.y1, b.x2, b.y2}];
  }
  for (const auto& [box, n] : times) EXPECT_EQ(n % 2, 0);
}

TEST_F(PlotGesturesTest, OneAnnotationIsEnoughToSelectOnTheAnnotationLayer) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AnnotationsOf(Record()).Add(0, 0, 1, 7, 1, std::nullopt, "1");
  Form().selectedTab = 1;
  Drag(-100, 100, 100, -100);
  EXPECT_EQ(Edit().gMarquee[6], kMarqueeMark);
  EXPECT_EQ(Edit().gEditLayer, kAnnotationLayer);
}

TEST_F(PlotGesturesTest, TheEdgeBandMovesTheSelectionAndUndoPutsPointsAndMarqueeBack) {
  PlotWithPoints();
  const std::vector<std::string> before = Snapshot();
  Drag(-900, 900, 900, -900);
  Move(0, 500, 0);  // inside, away from the edges
  EXPECT_EQ(App().shell.gScreenPointer, kDefaultPointer);
  Move(-895, 0, 0);  // on the left edge's band
  EXPECT_EQ(App().shell.gScreenPointer, kSizeAllPointer);
  Down(-895, 0);
  EXPECT_EQ(Edit().gUndoCode, kUndoNothing);  // nothing has moved yet
  Move(-870, -40);
  Move(-845, -80);
  Up(-845, -80);
  EXPECT_EQ(Edges(), (std::array<float, 4>{-850, 820, 1800, -1800}));
  EXPECT_EQ(Edit().gUndoCode, kUndoMove);
  EXPECT_NE(Snapshot(), before);

  UndoEdits();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Edges(), (std::array<float, 4>{-900, 900, 1800, -1800}));
  EXPECT_EQ(Edit().gMarquee[6], kMarqueeMark);
  EXPECT_FALSE(Form().mnuEditUndo.enabled);
}

// Points 1 and 2 inside a marquee, 3 and 4 just right of it, where the marquee
// is dragged to.
struct MovedSelectionCase {
  const char* what;
  std::optional<EditMode> action;       // none: a second move by 100 to the right
  std::vector<std::pair<int, int>> at;  // of points 1 to 4 afterwards; (9999, 9999) deleted
};
const MovedSelectionCase kMovedSelections[] = {
    {"delete", EditMode::kDelete, {{9999, 9999}, {9999, 9999}, {-100, 0}, {0, 0}}},
    {"move again", std::nullopt, {{0, 0}, {100, 0}, {-100, 0}, {0, 0}}},
};

class MovedSelections : public PlotGesturesTest,
                        public ::testing::WithParamInterface<MovedSelectionCase> {};

TEST_P(MovedSelections, AfterAMoveTheSelectionIsThePointsTheMarqueeHeldNotWhatItCoversNow) {
  const MovedSelectionCase& c = GetParam();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  for (int x : {-300, -200, -100, 0}) PointAt(x, 0);
  Sort();
  Drag(-350, 100, -150, -100);
  Move(-345, 0, 0);
  Down(-345, 0);
  Move(-245, 0);
  Move(-145, 0);
  Up(-145, 0);  // points 1 and 2 to -100 and 0, under the marquee with 3 and 4
  // One replot, which does not start another from inside its re-sort.
  EXPECT_EQ(Replots(), 1u) << c.what;
  EXPECT_TRUE(StatisticsRecalculated()) << c.what;
  EXPECT_EQ(SelectedPoints(), (std::vector<int32_t>{1, 2})) << c.what;
  if (c.action) {
    EditSelection(*c.action);
  } else {
    Move(-145, 0, 0);
    Down(-145, 0);
    Move(-45, 0);
    Up(-45, 0);
  }
  for (int32_t point = 1; point <= 4; ++point) {
    const int32_t row = App().plots.gPointGridRow(1, point);
    EXPECT_EQ((std::pair<int, int>{static_cast<int>(Val(Grid().TextMatrix(row, 1))),
                                   static_cast<int>(Val(Grid().TextMatrix(row, 2)))}),
              c.at[static_cast<std::size_t>(point - 1)])
        << c.what << " point " << point;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedSelections, ::testing::ValuesIn(kMovedSelections));

TEST_F(PlotGesturesTest, LeavingTheNetCancelsAMoveAndKeepsThePendingUndo) {
  PlotWithPoints();
  Drag(-900, 900, 900, -900);
  EditSelection(EditMode::kCopyPoints);  // nothing to restore, but a code of its own
  Drag(-900, 900, 900, -900);
  Edit().gUndoCode = kUndoCut;  // as after a cut
  const std::vector<std::string> before = Snapshot();
  Move(-895, 0, 0);
  Down(-895, 0);
  Move(-898, 4);  // still on the band: the pointer stays size-all
  EXPECT_EQ(App().shell.gScreenPointer, kSizeAllPointer);
  EXPECT_EQ(Edges(), (std::array<float, 4>{-903, 904, 1800, -1800}));
  Move(-1050, 100);  // out of the net
  EXPECT_EQ(App().shell.gScreenPointer, kDefaultPointer);
  EXPECT_EQ(Edges(), (std::array<float, 4>{-900, 900, 1800, -1800}));
  Up(-1050, 100);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Edit().gUndoCode, kUndoCut);
}

TEST_F(PlotGesturesTest, APressAndReleaseOnTheEdgeBandIsNoMove) {
  PlotWithPoints();
  Drag(-900, 900, 900, -900);
  const std::vector<std::string> before = Snapshot();
  Move(-895, 0, 0);
  Down(-895, 0);
  Up(-895, 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Record().Changed, kFalse16);
  EXPECT_EQ(Edit().gUndoCode, kUndoNothing);
}

TEST_F(PlotGesturesTest, OnARoseARightClickPopsUpTheEditMenuAndALeftDragDrawsNothing) {
  NewPlot(PlotType::kRose, DataType::kLines);
  AddPoint(30, 90, kNoOrientation, kNoOrientation, false);
  Drag(-300, 200, 200, -200);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Edit().gMarquee[6], 0);
  Up(0, 0, 2);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], (std::pair<int32_t, PlotMenu>{1, PlotMenu::Edit}));
}

TEST_F(PlotGesturesTest, ModifierKeysChooseWhatAPressDoes) {
  // Shift and Shift+Ctrl fit the active girdle, at whole units (halves to even);
  // Ctrl alone does nothing.
  const auto unfitted = GirdleAfterPress(200, 300, 1, 2);
  EXPECT_EQ(Edit().gMarquee[5], 0);  // no marquee was prepared
  const auto fitted = GirdleAfterPress(200, 300, 2, 1);
  EXPECT_NE(fitted, unfitted);
  EXPECT_EQ(GirdleAfterPress(10.5f, 20.5f, 1, 3), GirdleAfterPress(10, 20, 1, 3));
  EXPECT_NE(GirdleAfterPress(10, 20, 1, 3), GirdleAfterPress(11, 21, 1, 3));
  EXPECT_NE(GirdleAfterPress(10, 20, 1, 3), unfitted);

  Start();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  App().shell.gActiveGirdle = 2;
  Down(5, 5, 1, 4);  // Alt while a girdle is active: nothing
  EXPECT_EQ(Record().NumRows, 0);
  App().shell.gActiveGirdle = 0;
  Down(5, 6, 2, 4);  // Alt on the data layer adds a point, the right button an upward line
  EXPECT_EQ(Record().NumRows, 1);
  EXPECT_LT(App().plots.gDataDip(App().plots.gCurrentPlot, 1), 0);
  EXPECT_EQ(Edit().gMarquee[5], 0);
}

TEST_F(PlotGesturesTest, AnAltDragOnTheAnnotationLayerShowsOneRubberBandLine) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Form().selectedTab = 1;
  Down(100, 100, 1, 4);
  EXPECT_TRUE(Form().gestures.AnnotationLineStarted);
  Move(200, 150, 1, 4);
  Move(300, 120, 1, 4);
  std::map<std::array<double, 4>, int> times;
  for (const DrawCall& l : Picture().CallsOf(DrawKind::Line)) ++times[{l.x1, l.y1, l.x2, l.y2}];
  EXPECT_EQ(times, (std::map<std::array<double, 4>, int>{{{100, 100, 200, 150}, 2},
                                                         {{100, 100, 300, 120}, 1}}));
  Up(300, 120, 1, 4);
  // An annotation where the line ended.
  const auto& annotations = AnnotationsOf(Record());
  ASSERT_EQ(annotations.Count(), 1);
  EXPECT_EQ(annotations.Item(1)->X, 300);
  EXPECT_EQ(annotations.Item(1)->Y, 120);
  EXPECT_FALSE(Form().gestures.AnnotationLineStarted);
  EXPECT_EQ(Picture().CallsOf(DrawKind::Line).size() % 2, 0u);  // the line is gone
}

struct ShiftReleaseCase {
  int32_t data;
  SymbolMode mode;
  bool replots;
};
const ShiftReleaseCase kShiftReleases[] = {{399, SymbolMode::kGriddedDensities, true},
                                           {400, SymbolMode::kGriddedDensities, false},
                                           {10, SymbolMode::kContours, false}};

class ShiftReleases : public PlotGesturesTest,
                      public ::testing::WithParamInterface<ShiftReleaseCase> {};

TEST_P(ShiftReleases, TheShiftReleaseReplotsOnlySmallPlotsWithoutContours) {
  const ShiftReleaseCase& c = GetParam();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Record().NumData = c.data;
  Record().SymbolMode = c.mode;
  App().shell.gActiveGirdle = 3;
  Up(0, 0, 1, 1);
  EXPECT_EQ(Replots(), c.replots ? 1u : 0u) << c.data << " " << Code(c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShiftReleases, ::testing::ValuesIn(kShiftReleases));

TEST_F(PlotGesturesTest, TheFocusHintFollowsWhatThePictureIsUsedFor) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  PlotPictureGotFocus(1);
  App().analysis.gRotationDialogOpen = kTrue16;
  PlotPictureGotFocus(1);
  App().shell.gActiveGirdle = 1;
  PlotPictureGotFocus(1);
  Record().PlotType = PlotType::kRose;
  PlotPictureGotFocus(1);
  EXPECT_EQ(
      infoLines,
      (std::vector<std::string>{
          App().stereonet.gInfoText, "Press Rotate Plot Button to rotate data with new settings",
          "<Shift>+Left or <Shift>+Right mousebutton to change orientation of active girdle",
          "Press GO to replot Rose with new settings"}));
}

TEST_F(PlotGesturesTest, OnlyTheWindowOfTheLastEditOffersItsUndo) {
  PlotWithPoints();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  App().plots.gCurrentPlot = 1;
  Drag(-900, 900, 900, -900);
  Move(-895, 0, 0);
  Down(-895, 0);
  Move(-850, 0);
  Up(-850, 0);
  EXPECT_TRUE(Form(1).mnuEditUndo.enabled);
  EXPECT_FALSE(Form(2).mnuEditUndo.enabled);
  App().plots.gCurrentPlot = 2;
  UndoEdits();  // from the other window: the edit's own plot is undone
  EXPECT_EQ(App().plots.gCurrentPlot, 1);
  EXPECT_FALSE(Form(1).mnuEditUndo.enabled);
}

}  // namespace
}  // namespace tv
