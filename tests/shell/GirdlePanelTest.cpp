/*
 * Drives the girdle panel through its handlers, as a user would by focusing, typing, ticking and
 * sliding, and checks the results in three places: the panel rows, the plot record's girdle table
 * and the list of drawing calls. The panel is filled from the record, and edits flow back into the
 * record and onto the picture. Drawing calls accumulate, so erasing shows up as more calls, not
 * fewer. Order matters: text is parsed only when a box loses focus, and a slider value must be
 * scrolled before it is committed.
 */
#include <gtest/gtest.h>

#include "../editing/EditFixture.h"
#include "geometry/Constants.h"
#include "shell/GirdlePanel.h"
#include "shell/PreferencesDialog.h"

namespace tv {
namespace {

using namespace edit_test;

// Starts each test with an equal-area plot of planes whose girdle rows 0 and 2 hold text, and with
// the panel already showing. Girdles takes the field first and the row second: field 0 is the
// shown flag, 1 the text and 2 an angle in radians.
class GirdlePanelTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    NewPlot(PlotType::kEqualArea, DataType::kPlanes);
    PlotRecord& r = Record();
    r.Girdles(1, 0) = Tagged(std::string("40/100"));
    r.Girdles(1, 2) = Tagged(std::string("30/120"));
    for (int16_t row = 0; row < 11; ++row)
      for (int16_t f = 0; f < 3; ++f) r.Girdles(4 + f, row) = Tagged(int16_t{1});
    // Comes last because showing the panel copies the record into its rows; girdles stored
    // afterwards would need another FillGirdleRows.
    ShowGirdlePanelState(true);
  }
  GirdlePanel& Panel() { return App().shell.girdlePanel; }
  GirdlePanelRow& Row(int i) { return Panel().rows[static_cast<std::size_t>(i)]; }
  // A cell that holds no number counts as hidden.
  bool Shown(int16_t i) { return Record().Girdles(0, i).number().value_or(0) != 0; }
  // Great circles drawn on the picture.
  std::vector<DrawCall> Circles() {
    std::vector<DrawCall> out;
    // Keeps drawing order and includes erasing passes, so tests can compare counts and index into
    // successive passes.
    for (const DrawCall& c : Picture().Calls())
      if (c.kind == DrawKind::Arc || c.kind == DrawKind::Circle || c.kind == DrawKind::Line)
        out.push_back(c);
    return out;
  }
  // Runs the full focus, edit, leave sequence, because SetGirdleText alone leaves the new text
  // unparsed.
  void Type(int16_t i, const std::string& text) {
    GirdleTextFocused(i);
    SetGirdleText(i, text);
    GirdleTextLostFocus(i);
  }

  // A replot clears the plot's picture once to draw the net again.
  int Replots() { return static_cast<int>(Picture().Count(DrawKind::Cls)); }
};

// A user row's check is enabled only where the record has text, hence row 2 but not row 1. The
// captions of rows 9 and 10 depend on the data type and change when the rows are refilled.
TEST_F(GirdlePanelTest, ShowingThePanelFillsItFromTheCurrentPlot) {
  EXPECT_TRUE(App().shell.toolbar.panGirdleBoxVisible);
  EXPECT_EQ(Row(0).text, "40/100");
  EXPECT_TRUE(Row(0).enabled);
  EXPECT_EQ(Row(2).text, "30/120");
  EXPECT_FALSE(Row(1).enabled);
  EXPECT_FALSE(Row(9).enabled);
  EXPECT_EQ(Row(9).caption, "Mean S");
  EXPECT_EQ(Row(10).caption, "Beta axis");
  Record().DataType = DataType::kLines;
  FillGirdleRows(true);
  EXPECT_EQ(Row(9).caption, "Mean equiv S");
  EXPECT_EQ(Row(10).caption, "Girdle normal");
  EXPECT_TRUE(Row(9).enabled);  // computed rows stay enabled on a refresh
  EXPECT_FALSE(Row(1).enabled);
}

TEST_F(GirdlePanelTest, ComputedRowsCannotBeTypedInto) {
  for (int16_t i : {0, 9, 10}) {
    // Taken before the attempt, so the check holds both for row 0, which has text, and for the
    // computed rows 9 and 10.
    const std::string stored = Record().Girdles(1, i).text();
    SetGirdleText(i, "12/34");
    EXPECT_EQ(Row(i).text, stored) << i;
    EXPECT_EQ(Record().Girdles(1, i).text(), stored);
    EXPECT_FALSE(Row(i).edited);
  }
  infoLines.clear();
  GirdleTextFocused(10);
  GirdleTextLostFocus(10);
  EXPECT_EQ(App().shell.gActiveGirdle, 0);
  EXPECT_TRUE(infoLines.empty());
}

TEST_F(GirdlePanelTest, FocusingAUserBoxMakesItTheActiveGirdle) {
  GirdleTextFocused(3);
  EXPECT_EQ(App().shell.gActiveGirdle, 3);
  EXPECT_TRUE(Row(3).active);
  EXPECT_TRUE(Panel().deactivateEnabled);
  EXPECT_EQ(infoLines.back(),
            "<Shift>+Left or <Shift>+Right mousebutton to change orientation of active girdle");
  // Emptied so that a repeated message from focusing the same box again would be noticed.
  infoLines.clear();
  GirdleTextFocused(3);  // already active
  EXPECT_TRUE(infoLines.empty());
  GirdleTextFocused(5);
  EXPECT_FALSE(Row(3).active);
  EXPECT_TRUE(Row(5).active);
  GirdleCommand(1);  // "Deactivate"
  EXPECT_EQ(App().shell.gActiveGirdle, 0);
  EXPECT_FALSE(Row(5).active);
  EXPECT_FALSE(Panel().deactivateEnabled);
  EXPECT_EQ(infoLines.back(), App().stereonet.gInfoText);
}

// "Linestyle..." opens the preferences on their "Lines" page; whatever the
// user changes there, the points keep the symbols given to them one by one or
// by their class, and the plot is not replotted.
TEST_F(GirdlePanelTest, LinestyleOpensTheLinesPageAndLeavesThePointsSymbols) {
  AddPoint(30, 100, kNoOrientation, kNoOrientation, true, "241215");
  AddPoint(-20, 200, kNoOrientation, kNoOrientation, true, "031007");
  PointArrays& points = App().plots.Points(1);
  points.gPointBaseSymbol(2) = "050302";  // a class symbol over its own
  // No real page has to match this value, so the page check fails if the script never runs.
  int page = -1;
  // Queued before the command because the dialog is modal: the script has to act while
  // GirdleCommand is still running. The reference cast throws if a different dialog opens.
  runner.scripts.push_back([&page](ModalDialog& d) {
    auto& m = dynamic_cast<PreferencesModel&>(d);
    // Read before ClickTab below moves to another page.
    page = m.Page();
    m.ClickColour(9);
    m.ClickTab(kSymbolsPage);
    m.ClickSymbolSlot(1);
    m.ClickColour(19);
    m.ClickSymbolType(12);
    m.PressButton(kPrefOkButton);
  });
  GirdleCommand(0);
  EXPECT_EQ(page, kLinesPage);
  EXPECT_TRUE(runner.scripts.empty());
  EXPECT_EQ(points.gPointSymbol(1), "241215");
  EXPECT_EQ(points.gPointSymbol(2), "031007");
  EXPECT_EQ(points.gPointBaseSymbol(2), "050302");
  EXPECT_EQ(Replots(), 0);
  EXPECT_FALSE(App().format.gDialogCancelled);
}

TEST_F(GirdlePanelTest, ATypedGirdleIsParsedWhenItsBoxLosesTheFocus) {
  Type(1, "20/200");
  EXPECT_EQ(Record().Girdles(1, 1).text(), "20/200");
  EXPECT_TRUE(Row(1).enabled);
  EXPECT_FALSE(Row(1).edited);
  // The stored angle is 90 minus the first typed number: 20/200 gives 70 degrees, about 1.2217
  // radians.
  EXPECT_NEAR(Record().Girdles(2, 1).number().value_or(0), 70 * kPi / 180, 1e-6);
  EXPECT_TRUE(Circles().empty());  // a hidden girdle is not drawn
  // Cleared: the box's check is disabled and the orientation goes.
  Type(1, "");
  EXPECT_FALSE(Row(1).enabled);
  // The fallback of -1 tells a stored zero from a cell without a number.
  EXPECT_EQ(Record().Girdles(2, 1).number().value_or(-1), 0);
}

TEST_F(GirdlePanelTest, AnUnreadableGirdleWarnsOnceAndIsHidden) {
  SetGirdleCheck(2, true);
  ASSERT_TRUE(Shown(2));
  const std::size_t drawn = Circles().size();
  // Without this, the final count would also pass with nothing drawn, since twice zero is zero.
  ASSERT_GT(drawn, 0u);
  Type(2, "abc");
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(Shown(2));
  EXPECT_FALSE(Row(2).checked);
  EXPECT_EQ(Row(2).text, "abc");  // the stored text is what was typed
  // The shown girdle was erased: drawn twice in all.
  EXPECT_EQ(Circles().size(), 2 * drawn);
}

TEST_F(GirdlePanelTest, RetypingAShownGirdleMovesItsDrawing) {
  SetGirdleCheck(2, true);
  const std::vector<DrawCall> first = Circles();
  Type(2, "60/300");
  const std::vector<DrawCall> all = Circles();
  // With n calls per girdle, 0 to n-1 are the first drawing, n to 2n-1 the erasing pass and 2n to
  // 3n-1 the new girdle. The assertion stops the test before the indexing below if a pass is
  // missing.
  ASSERT_EQ(all.size(), 3 * first.size());
  // The old girdle drawn again (erased), then the new one.
  EXPECT_EQ(all[first.size()].r, first[0].r);
  EXPECT_NE(all[2 * first.size()].r, first[0].r);
  EXPECT_TRUE(Shown(2));
}

TEST_F(GirdlePanelTest, TickingDrawsAndUntickingErasesAGirdle) {
  SetGirdleCheck(2, true);
  const std::size_t once = Circles().size();
  EXPECT_GT(once, 0u);
  SetGirdleCheck(2, true);  // unchanged: nothing
  EXPECT_EQ(Circles().size(), once);
  SetGirdleCheck(2, false);
  EXPECT_FALSE(Shown(2));
  // Erasing repeats the same calls, so the total doubles instead of falling to zero.
  EXPECT_EQ(Circles().size(), 2 * once);
}

TEST_F(GirdlePanelTest, TheSliderShowsTensAndCommitsThePanelsValue) {
  // Positions round to the nearest ten, and ties go to the even ten: 25 becomes 20, while 35
  // becomes 40.
  const std::pair<int, int> captions[] = {{24, 20}, {25, 20}, {26, 30},
                                          {35, 40}, {87, 90}, {150, 150}};
  for (auto [position, shown] : captions)
    EXPECT_EQ(GridDensityCaption(position), shown) << position;
  GridSliderScrolled(87);
  EXPECT_EQ(App().density.panGridDensity, "90");
  // The commit moves the slider itself from 87 to the rounded 90 and sets the flag that
  // GridSliderLostFocus acts on.
  GridSliderChanged(87);
  EXPECT_EQ(GridSliderValue(), 90);
  EXPECT_TRUE(Panel().GridDensityChanged);
  // A change without a scroll before it goes back to the panel's value.
  GridSliderChanged(133);
  EXPECT_EQ(GridSliderValue(), 90);
  EXPECT_EQ(App().density.panGridDensity, "90");
}

TEST_F(GirdlePanelTest, LeavingTheSliderReplotsOnlyGriddedPlots) {
  struct Case {
    SymbolMode symbolMode;
    ClassifMode classifMode;
    int16_t classifPlotType;
    int replots;
  };
  const SymbolMode points = SymbolMode::kPoints;
  const ClassifMode none = ClassifMode::kNotClassified, ranges = ClassifMode::kByValueRanges;
  // Gridded densities and contours replot whatever the classification. Plain points replot only
  // when value ranges and a classifPlotType of 1 come together; the last two rows each drop one of
  // these.
  const Case cases[] = {{points, none, 0, 0},
                        {SymbolMode::kGriddedDensities, none, 0, 1},
                        {SymbolMode::kContours, none, 0, 1},
                        {points, ranges, 1, 1},
                        {points, ranges, 0, 0},
                        {points, none, 1, 0}};
  for (const Case& c : cases) {
    // Restarts the count, so each case sees only its own replots.
    Picture().Clear();
    Record().SymbolMode = c.symbolMode;
    Record().ClassifMode = c.classifMode;
    Record().ClassifPlotType = c.classifPlotType;
    GridSliderScrolled(60);
    // From the second case on the density is already 60, yet a replot is still expected:
    // committing is what counts, not a different value.
    GridSliderChanged(60);
    GridSliderLostFocus();
    EXPECT_EQ(Replots(), c.replots) << Code(c.symbolMode) << " " << Code(c.classifMode);
    // The flag is cleared on leaving even when the plot needed no replot.
    EXPECT_FALSE(Panel().GridDensityChanged);
    GridSliderLostFocus();  // nothing committed since
    EXPECT_EQ(Replots(), c.replots);
  }
}

}  // namespace
}  // namespace tv
