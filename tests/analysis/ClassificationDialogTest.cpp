/*
 * Drives the classification dialog's model by clicks and typed texts, with a fake view and a fake
 * platform in place of windows, and checks the boxes, the plot record and the settings that
 * result. The fixture builds a plot with appended numbers and texts, opens the dialog through its
 * toggle handler and counts the replots asked for through the hooks. Values run from the appended
 * data into default limits in the boxes, and on OK from the boxes into the plot's class table, its
 * point symbols and the last-used limits. A loaded dialog stays loaded when it is hidden, so the
 * parameterised tests unload it at their end.
 */
#include "analysis/ClassificationDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ClassifiedPlot.h"
#include "analysis/Classification.h"
#include "data/PlotSlots.h"
#include "density/GridDensities.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/Controls.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

using namespace testing_plot;

// Stands in for the dialog's window: it counts the window calls the model makes and lends it
// recording surfaces to draw the class symbols on. The tests read the counters to tell loading,
// showing, hiding and restoring apart.
class FakeView : public ClassificationDialogView {
 public:
  void Refresh() override { ++refreshes; }
  // An index outside the boxes gives null instead of reading past the array.
  Surface* SymbolBox(int index) override {
    return index >= 0 && index < kSymbolBoxes ? &boxes[index] : nullptr;
  }
  void PlaceWindow() override { ++placed; }
  void OpenWindow() override { ++opened; }
  void HideWindow() override { ++hidden; }
  void RestoreWindow() override { ++restored; }

  // One surface per symbol box, each built with its size of 40 by 20. They are not the `boxes` the
  // tests read without `view.`, whose `shown` list holds the message boxes. The twelve
  // initialisers are tied to kSymbolBoxes: a smaller count no longer compiles.
  RecordingSurface boxes[kSymbolBoxes] = {
      RecordingSurface(40, 20), RecordingSurface(40, 20), RecordingSurface(40, 20),
      RecordingSurface(40, 20), RecordingSurface(40, 20), RecordingSurface(40, 20),
      RecordingSurface(40, 20), RecordingSurface(40, 20), RecordingSurface(40, 20),
      RecordingSurface(40, 20), RecordingSurface(40, 20), RecordingSurface(40, 20)};
  int refreshes = 0, placed = 0, opened = 0, hidden = 0, restored = 0;
};

// Ties the dialog's model to the fake view for the length of one test. Plots, settings and toolbar
// are reached through App(), so the helpers look the record up at each call instead of keeping a
// reference.
class ClassificationDialogTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    // The core hooks go in first and the two recording ones after them, so that the recorders are
    // in force whatever InstallCoreHooks sets.
    InstallCoreHooks(App().hooks);
    App().hooks.replotActivePlot = [this](bool) { ++replots; };
    App().hooks.showPreferences = [this](int16_t tab) { preferencesTabs.push_back(tab); };
    D().AttachView(&view);
  }
  // The view is a member of the fixture and dies with it, so the model must let go of its pointer
  // before that.
  void TearDown() override { D().AttachView(nullptr); }

  ClassificationDialogModel& D() { return ClassificationDialog(); }
  PlotRecord& Record(int32_t plot = 1) { return App().plots.gPlotData(plot); }
  // Indexed by column, then row. Column 0 holds value ranges, 1 type ranges and 2 type names; row
  // 0 holds the class count, rows 1 onwards the lower limits or names, and row 11 the top limit.
  // The count for type names is kept in column 1 as well.
  Table2<Tagged>& Table(int32_t plot = 1) { return Record(plot).ClassTable; }
  // Grades 0..49 with rock types; one in ten carries no grade.
  void GradedPlot(int points = 50, bool another = false) {
    // The first two flags ask for appended numbers and appended texts; `another` adds a further
    // plot, which becomes the current one, instead of starting with plot 1.
    MakeAppendedPlot(true, true, another);
    const char* rocks[] = {"Sand", "Clay", "Silt"};
    // With the default 50 points the grades missing are 9, 19, 29, 39 and 49, so 45 points carry
    // one and the highest is 48. Every point has a rock type, so the two kinds of classification
    // count different totals.
    for (int i = 0; i < points; ++i)
      AddAppendedPoint(30 + i % 40, (i * 7) % 360,
                       i % 10 == 9 ? std::nullopt : std::optional<float>(i), rocks[i % 3]);
    PlotRecord& r = Record();
    // Set by hand so that deviation splits fall on whole numbers. The mean is the true one for 50
    // points, 1080 / 45 = 24; the deviation is rounded down from a little over 14. Shorter plots
    // get the same two figures.
    r.AppendedMean = 24;
    r.AppendedStdDev = 14;
    GridCurrent();
  }
  // The plot's density grid as counted for its data, on its net, with the
  // divisions the slider asks for.
  void GridCurrent() {
    PlotRecord& r = Record();
    // Without these three values the grid counts as stale and opening the dialog makes it again,
    // overwriting any gridded range a test has planted. NumData is copied, so this must run after
    // the last point is added.
    r.GridDataCount = r.NumData;
    r.GridDivisions = static_cast<int16_t>(Val(App().density.panGridDensity));
    r.GridPlotType = r.PlotType;
  }
  // The toggle's handler itself, and a press of the toolbar's toggle.
  void Open() { cmdClassifToggle(true); }
  // Setting the button runs the handler and also leaves the button down, which is what Cancel or a
  // change of plot then releases to hide the dialog.
  void Press() { App().shell.toolbar.SetValue(ToolbarGroup::Classification, 0, true); }
  // Reads boxes 1 to n, the lower limits of the rows. Box 11 holds the top limit, and the boxes
  // above it repeat lower limits as the upper limits of the rows before: box 13 shows box 3 again
  // beside row 2.
  std::vector<std::string> LowerTexts(bool types, int n) {
    std::vector<std::string> texts;
    for (int box = 1; box <= n; ++box)
      texts.push_back(types ? D().txtTypeRange(box).text : D().txtRange(box).text);
    return texts;
  }

  FakeView view;
  int replots = 0;
  std::vector<int16_t> preferencesTabs;
};

// Follows the dialog through its states: unloaded, shown, hidden but loaded, and unloaded again.
// gClassifDialogOpen has to agree with what is shown at each change.
TEST_F(ClassificationDialogTest, TheToggleShowsAndHidesTheDialog) {
  GradedPlot();
  Press();
  EXPECT_TRUE(D().IsShown());
  EXPECT_EQ(App().analysis.gClassifDialogOpen, kTrue16);
  EXPECT_EQ(view.placed, 1);
  EXPECT_EQ(D().Caption(), "Data Classification: Plot 1");
  // Pressed again while open: the dialog only comes back from a minimised state.
  const int opened = view.opened;
  Open();
  EXPECT_EQ(view.opened, opened);
  EXPECT_GE(view.restored, 1);
  // Cancel releases the toggle, which hides the dialog; nothing is applied.
  D().SetClassif(1);
  D().ClickCancel();
  EXPECT_FALSE(App().shell.toolbar.Button(ToolbarGroup::Classification, 0).pressed);
  EXPECT_FALSE(D().IsShown());
  EXPECT_TRUE(D().IsLoaded());
  EXPECT_EQ(App().analysis.gClassifDialogOpen, kFalse16);
  EXPECT_EQ(Record().ClassifMode, ClassifMode::kNotClassified);
  EXPECT_EQ(replots, 0);
  // A plot without data opens nothing.
  Record().NumData = 0;
  Open();
  EXPECT_FALSE(D().IsShown());
  // The close box unloads it; the next showing loads it again.
  Record().NumData = 45;
  Open();
  D().Unload();
  EXPECT_FALSE(D().IsLoaded());
  EXPECT_EQ(App().analysis.gClassifDialogOpen, kFalse16);
  Open();
  // The window is placed once per load and not per showing. Reopening after Cancel found the
  // dialog still loaded and placed nothing, so the count is 2 only because of the load after
  // Unload.
  EXPECT_EQ(view.placed, 2);
}

// Orientations alone are data enough to open the dialog, but it comes up in its short form with
// "No classification" as the one choice left. All limit and name boxes are checked, hidden rows
// and the top limit in box 11 included.
TEST_F(ClassificationDialogTest, APlotWithoutAppendedValuesDisablesEveryClassControl) {
  MakePlot();
  AddPoint(30, 120);
  Open();
  EXPECT_EQ(D().HeightTwips(), kClassifHeightNoNumbers);
  EXPECT_FALSE(D().fraClassifDialog(kFramePlotType).visible);
  EXPECT_FALSE(D().fraClassifDialog(kFrameStats).visible);
  EXPECT_FALSE(D().chkCaseSensitive().visible);
  EXPECT_TRUE(D().optDataClassif(0).value);
  for (int i : {1, 2}) EXPECT_FALSE(D().optDataClassif(i).enabled) << i;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(D().chkShowOthers(i).enabled) << i;
  for (int list : {0, 1}) EXPECT_FALSE(D().cboNumClasses(list).enabled);
  EXPECT_FALSE(D().cboRange().enabled);
  EXPECT_FALSE(D().cboType().enabled);
  EXPECT_FALSE(D().chkTypeNumeric().enabled);
  for (int label : {5, 6, 7}) EXPECT_FALSE(D().lblClassifDialog(label).enabled) << label;
  for (int box = 1; box <= 11; ++box) {
    EXPECT_FALSE(D().txtRange(box).enabled) << box;
    EXPECT_FALSE(D().txtTypeRange(box).enabled) << box;
    EXPECT_FALSE(D().txtType(box).enabled) << box;
  }
  // No gridded values to show: the grid is left unmade.
  EXPECT_EQ(Record().GridDataCount, 0);
}

TEST_F(ClassificationDialogTest, LoadingAPlotWithValuesShowsItsStatistics) {
  GradedPlot();  // its grid current
  // Row 0 holds the lowest and highest mean of the grid's nodes, row 1 those of their sums. The
  // figures are chosen to show the rounding: 1.26 reads 1.3, 4.96 reads 5 and 120.4 reads 120.
  // They survive the opening because GradedPlot marked the grid as current.
  Record().GridValueRange(0, 0) = 1.26;
  Record().GridValueRange(0, 1) = 4.96;
  Record().GridValueRange(1, 0) = 3;
  Record().GridValueRange(1, 1) = 120.4;
  // Marks the background value as not yet worked out; loading the plot has to replace the mark
  // with a real figure.
  Record().MinBackgroundValue = kNotComputedLow;
  Open();
  EXPECT_EQ(D().HeightTwips(), kClassifHeightWithNumbers);
  EXPECT_TRUE(D().fraClassifDialog(kFrameStats).visible);
  EXPECT_EQ(D().optDataClassif(1).caption, "Classify by grade");
  EXPECT_EQ(D().optDataClassif(2).caption, "Classify by rock");
  EXPECT_EQ(D().fraClassifDialog(kFrameValueRanges).caption, "Grade");
  const std::vector<std::string> stats = {"0", "48", "24", "14", "1.3", "5", "3", "120"};
  for (int i = 0; i < kNumericStats; ++i)
    EXPECT_EQ(D().lblNumericStats(i), stats[static_cast<std::size_t>(i)]) << i;
  EXPECT_DOUBLE_EQ(Record().MinBackgroundValue, -14);
  // Unset table: equal ranges over the grades, stored at once.
  EXPECT_EQ(D().cboRange().text, "Equal Ranges");
  EXPECT_EQ(D().NumRangeClasses(), 10);
  // A tenth of 0 to 48 is 4.8, so the second and third limits are 4.8 and 9.6. The expected texts
  // are cut, not rounded, which would give 5 and 10.
  EXPECT_EQ(LowerTexts(false, 3), (std::vector<std::string>{"0", "4", "9"}));
  EXPECT_EQ(D().txtRange(11).text, "48");
  EXPECT_EQ(D().txtRange(13).text, "9");  // the upper limit of row 2 repeats box 3
  EXPECT_FALSE(ClassTableUnset(Table()));
  EXPECT_EQ(Table()(0, 3).text(), "9");
  // The last-used limits are indexed the other way round from the class table: row first, then
  // column. This is the top limit of the value ranges.
  EXPECT_EQ(App().settings.gLastClasses(11, 0).text(), "48");
  // Three distinct texts, none a number: types in first-found order.
  EXPECT_FALSE(D().chkTypeNumeric().value);
  EXPECT_TRUE(D().fraClassifDialog(kFrameTypeNames).visible);
  EXPECT_EQ(D().NumTypeClasses(), 3);
  EXPECT_EQ(D().cboType().text, "First found");
  for (int box = 1; box <= 3; ++box) EXPECT_TRUE(D().txtType(box).visible);
  EXPECT_FALSE(D().txtType(4).visible);
  // The rocks come as Sand, Clay, Silt, so Clay is the second found. In ascending order Sand would
  // stand here, so the check also tells the two orders apart.
  EXPECT_EQ(D().txtType(2).text, "Clay");
}

// Ten planes of one orientation, each of grade 1.5: every node that counts
// one counts all ten, its mean grade 1.5 and its sum 15. A grid counted for
// other data, or on the other net, is counted again.
TEST_F(ClassificationDialogTest, AStaleGridIsMadeAgainBeforeItsFiguresShow) {
  for (const bool otherNet : {false, true}) {
    SCOPED_TRACE(otherNet ? "counted on the other net" : "counted for other data");
    MakeAppendedPlot(true, false);
    for (int i = 0; i < 10; ++i) AddAppendedPoint(30, 120, 1.5f);
    App().density.panGridDensity = "20";
    // The first pass leaves the new plot's grid uncounted. The second makes the grid current in
    // every respect and then changes the net alone, so the net by itself must make it stale.
    if (otherNet) {
      GridCurrent();
      Record().GridPlotType = PlotType::kEqualAngle;
      // Planted figures that would show up in the boxes if the old grid were kept; the new count
      // has to replace them with 1.5 and 15.
      Record().GridValueRange(0, 0) = Record().GridValueRange(0, 1) = 7;
    }
    ASSERT_TRUE(DensityGridIsStale(Record()));
    Open();
    EXPECT_EQ(Record().GridDataCount, 10);
    EXPECT_EQ(Record().GridDivisions, 20);
    EXPECT_EQ(Record().GridPlotType, Record().PlotType);
    const std::vector<std::string> gridded = {"1.5", "1.5", "15", "15"};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(D().lblNumericStats(4 + i), gridded[static_cast<std::size_t>(i)]) << i;
    // The next pass uses plot 1 again, so the dialog is unloaded to make it load the new data from
    // the start.
    D().Unload();
  }
}

// How many of the 11 distinct texts are numbers, and whether the dialog should then treat the
// texts as numbers by itself.
struct NumericTextsCase {
  int numericTexts;
  bool ticked;
};
const NumericTextsCase kNumericTexts[] = {{10, true}, {5, false}};

class MostlyNumericTexts : public ClassificationDialogTest,
                           public ::testing::WithParamInterface<NumericTextsCase> {};

TEST_P(MostlyNumericTexts, TextsMostlyNumbersAreTreatedAsNumbers) {
  const NumericTextsCase& c = GetParam();
  SCOPED_TRACE(c.numericTexts);
  MakeAppendedPlot(false, true);
  // The texts cycle through 11 values. Below numericTexts they are multiples of 5, the rest are
  // names such as type10; with ten numbers the texts run from 0 to 45 and type10 is the one name.
  for (int i = 0; i < 100; ++i) {
    const int k = i % 11;
    AddAppendedPoint(30, 120, std::nullopt,
                     k < c.numericTexts ? std::to_string(k * 5) : "type" + std::to_string(k));
  }
  Open();
  EXPECT_EQ(D().chkTypeNumeric().value, c.ticked);
  EXPECT_EQ(D().fraClassifDialog(kFrameTypeRanges).visible, c.ticked);
  EXPECT_EQ(D().chkCaseSensitive().visible, !c.ticked);
  // Ten classes in both cases: the names start with ten as well, although 11 distinct texts were
  // found.
  EXPECT_EQ(D().NumTypeClasses(), 10);
  if (c.ticked) {
    EXPECT_EQ(D().cboType().text, "Equal Ranges");
    // The limits span the texts that read as numbers, 0 to 45; the name among them does not count
    // towards the span.
    EXPECT_EQ(D().txtTypeRange(1).text, "0");
    EXPECT_EQ(D().txtTypeRange(11).text, "45");
  }
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(TenOrFiveOfEleven, MostlyNumericTexts, ::testing::ValuesIn(kNumericTexts));

// Choosing a presentation implies classifying by value, so a click on one moves the option away
// from "No classification". The frames shown follow the option and the presentation together: the
// null value frame needs both value ranges and a presentation from 2 up.
TEST_F(ClassificationDialogTest, OptionsAndCheckBoxesFollowEachOther) {
  GradedPlot();
  Open();
  EXPECT_TRUE(D().optDataClassif(0).value);
  EXPECT_FALSE(D().fraClassifDialog(kFramePlotType).visible);
  D().ClickPlotType(1);  // gridded values while "No classification" is ticked
  EXPECT_TRUE(D().optDataClassif(1).value);
  EXPECT_EQ(D().ChosenClassif(), 1);
  EXPECT_TRUE(D().fraClassifDialog(kFramePlotType).visible);
  EXPECT_FALSE(D().fraClassifDialog(kFrameNullValue).visible);
  for (int presentation = 0; presentation <= 4; ++presentation) {
    D().ClickPlotType(presentation);
    EXPECT_EQ(D().fraClassifDialog(kFrameNullValue).visible, presentation >= 2) << presentation;
    EXPECT_EQ(D().ChosenPlotType(), presentation);
  }
  D().ClickClassif(2);
  EXPECT_FALSE(D().fraClassifDialog(kFramePlotType).visible);
  EXPECT_FALSE(D().fraClassifDialog(kFrameNullValue).visible);

  // The two grid boxes work as a pair in which exactly one is ticked after a click, so clearing
  // one ticks the other.
  D().ClickGridValues(1);
  EXPECT_TRUE(D().chkGridValues(1).value);
  EXPECT_FALSE(D().chkGridValues(0).value);
  EXPECT_EQ(D().ChosenGridKind(), 1);
  D().ClickGridValues(1);  // clicking the ticked box clears it
  EXPECT_FALSE(D().chkGridValues(1).value);
  EXPECT_TRUE(D().chkGridValues(0).value);
  EXPECT_EQ(D().ChosenGridKind(), 0);
}

// The typed text is matched by its beginning without regard to case. A text that begins no entry
// gives Custom and an empty one gives Equal Ranges. The type list has no "Last Used", so "l" gives
// Custom there but not in the range list.
TEST_F(ClassificationDialogTest, ProcedureBoxesCompleteWhatIsTyped) {
  GradedPlot();
  Open();
  struct Case {
    const char* typed;
    const char* range;
  };
  for (const Case& c : {Case{"s", "StdDev splits"}, Case{"l", "Last Used"}, Case{"x", "Custom"},
                        Case{"", "Equal Ranges"}, Case{"EQ", "Equal Ranges"}}) {
    // Each case starts from Custom, so that no result is left over from the case before.
    D().SetRangeProcedureText("Custom");
    D().SetRangeProcedureText(c.typed);
    EXPECT_EQ(D().cboRange().text, c.range) << c.typed;
  }
  for (const Case& c : {Case{"l", "Custom"}, Case{"a", "Ascending"}, Case{"d", "Descending"},
                        Case{"f", "First found"}, Case{"e", "Equal Ranges"}}) {
    D().SetTypeProcedureText("Custom");
    D().SetTypeProcedureText(c.typed);
    EXPECT_EQ(D().cboType().text, c.range) << c.typed;
  }
  // The procedure chosen fills and locks the boxes; Custom frees them.
  D().SetRangeProcedureText("x");
  EXPECT_TRUE(D().txtRange(1).enabled);
  // Entry 0 is Equal Ranges and entry 1 the deviation splits; the tests below pick by the same
  // numbers.
  D().PickRangeProcedure(0);
  EXPECT_FALSE(D().txtRange(1).enabled);
  // Descending types, and an empty pick puts the last procedure back.
  D().PickTypeProcedure(2);
  // Descending order is Silt, Sand, Clay, the reverse of the alphabet and not of the order found.
  EXPECT_EQ(D().txtType(1).text, "Silt");
  EXPECT_EQ(D().txtType(3).text, "Clay");
}

TEST_F(ClassificationDialogTest, StandardDeviationSplitsNeedTwoClasses) {
  GradedPlot();
  Open();
  D().SetCountText(0, "4");
  D().PickRangeProcedure(1);
  // Mean 24 and deviation 14 over 0..48: two classes below the mean, one
  // deviation a class.
  EXPECT_EQ(LowerTexts(false, 4), (std::vector<std::string>{"-4", "10", "24", "38"}));
  // The top limit is the mean plus two deviations, 24 + 28 = 52. With all grades between -4 and 52
  // there is nothing outside to show, and both check boxes start cleared.
  EXPECT_EQ(D().txtRange(11).text, "52");
  EXPECT_FALSE(D().chkShowOthers(0).value);
  EXPECT_FALSE(D().chkShowOthers(1).value);
  EXPECT_EQ(D().chkShowOthers(0).caption, "<-4: show?");
  EXPECT_EQ(D().chkShowOthers(1).caption, "show >52?");
  EXPECT_TRUE(boxes.shown.empty());

  // A count typed digit by digit passes through one class without a word and
  // splits for the count it ends at.
  D().SetCountText(0, "1");
  D().SetCountText(0, "4");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(LowerTexts(false, 4), (std::vector<std::string>{"-4", "10", "24", "38"}));

  D().SetRangeProcedureText("Custom");
  D().SetCountText(0, "1");
  const std::string before = D().txtRange(1).text;
  // Picking the splits with one class is what raises the message; typing a count of 1 while they
  // are already chosen does not. Custom is set beforehand so that the pick is a real change, and
  // the refusal leaves the limits as they were.
  D().PickRangeProcedure(1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "You must select at least two classes for this option.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(D().txtRange(1).text, before);
  // Without a deviation the boxes are only counted.
  Record().AppendedStdDev = 0;
  D().SetCountText(0, "3");
  D().PickRangeProcedure(1);
  // A deviation of zero gives classes no width, so the boxes get the row numbers as their texts,
  // and no second message appears.
  EXPECT_EQ(LowerTexts(false, 3), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ClassificationDialogTest, LimitBoxesTakeOnlyNumbers) {
  GradedPlot();
  Open();
  D().SetRangeProcedureText("Custom");
  // Entering the box comes before typing, as it does for a user. A text that is refused, the empty
  // one included, goes back to what the box held.
  D().FocusRangeBox(3);
  const std::string kept = D().txtRange(3).text;
  D().SetRangeText(3, "abc");
  EXPECT_EQ(D().txtRange(3).text, kept);
  D().SetRangeText(3, "");
  EXPECT_EQ(D().txtRange(3).text, kept);
  D().SetRangeText(3, "12");
  EXPECT_EQ(D().txtRange(3).text, "12");
  // Editing the lower limit of row 3 must also change the upper limit shown for row 2, or the two
  // rows would seem to leave a gap.
  EXPECT_EQ(D().txtRange(13).text, "12");
  D().SetRangeText(1, "-2");
  EXPECT_EQ(D().chkShowOthers(0).caption, "<-2: show?");
  D().SetRangeText(11, "60");
  EXPECT_EQ(D().chkShowOthers(1).caption, "show >60?");
  // Type names are not checked.
  D().SetTypeText(1, "anything at all");
  EXPECT_EQ(D().txtType(1).text, "anything at all");
}

TEST_F(ClassificationDialogTest, ClassCountsAreClampedAndLayTheRowsOut) {
  GradedPlot();
  Open();
  struct Case {
    int list;
    bool typeRanges;
    const char* typed;
    const char* shown;
    int32_t count;
  };
  // Value ranges and type ranges take 1 to 10 classes, type names up to 11. Counts outside are
  // moved to the nearest end and fractions are cut, so 3.7 gives 3.
  const Case cases[] = {
      {0, false, "15", "10", 10}, {0, false, "0", "1", 1},   {0, false, "3.7", "3", 3},
      {1, false, "15", "11", 11}, {1, true, "15", "10", 10}, {1, false, "-2", "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // For list 1 this decides between ranges and names, and with that between 10 and 11 as the
    // highest count, so it must come before the count is typed.
    D().SetTypeNumeric(c.typeRanges);
    D().FocusCount(c.list);
    D().SetCountText(c.list, c.typed);
    EXPECT_EQ(D().cboNumClasses(c.list).text, c.shown);
    EXPECT_EQ(c.list == 0 ? D().NumRangeClasses() : D().NumTypeClasses(), c.count);
  }
  // A count that is no number is undone.
  D().FocusCount(0);
  // List 0 still holds the 3 that the case "3.7" left, and that is the count to fall back to.
  D().SetCountText(0, "many");
  EXPECT_EQ(D().cboNumClasses(0).text, "3");
  EXPECT_EQ(D().NumRangeClasses(), 3);
  // Three numeric rows: the top limit stands beside row 3, the high check above it.
  EXPECT_TRUE(D().txtRange(3).visible);
  EXPECT_FALSE(D().txtRange(4).visible);
  EXPECT_FALSE(D().lblRanges(4).visible);
  EXPECT_TRUE(D().txtRange(13).visible);
  EXPECT_FALSE(D().txtRange(14).visible);
  // The top limit is a single box that moves: it stands in the second column of the last row in
  // use. Box 14, which would repeat the limit of row 4, therefore stays hidden.
  EXPECT_EQ(D().txtRange(11).row, 3);
  EXPECT_EQ(D().txtRange(11).column, 1);
  EXPECT_EQ(D().HighCheckRow(0), 4);
  // Type ranges cut to 3 and raised to 8 show rows 4 to 8 again with labels.
  D().SetTypeNumeric(true);
  D().SetCountText(1, "3");
  EXPECT_FALSE(D().txtTypeRange(4).visible);
  D().SetCountText(1, "8");
  for (int row = 4; row <= 8; ++row) {
    EXPECT_TRUE(D().txtTypeRange(row).visible) << row;
    EXPECT_TRUE(D().lblTypes(row).visible) << row;
  }
  EXPECT_FALSE(D().txtTypeRange(9).visible);
  // The top limit has moved down with the count and now stands beside row 8.
  EXPECT_EQ(D().txtTypeRange(11).row, 8);
}

// A change of a class count runs the chosen procedure again for the new count,
// over the values' span, and OK classifies with what it made.
struct CountStep {
  // The text typed as the class count. Steps run one after the other in the same dialog, so each
  // also tests the change from the count before it.
  const char* count;
  std::vector<std::string> boxes;  // lower limits, or type names
  std::string top;                 // the top limit (ranges only)
};
struct CountsCase {
  const char* name;
  double lo, hi;  // the span of the appended numbers and of the texts read as numbers
  int list;       // 0 value ranges, 1 types
  bool typeRanges;
  // Runs once, after the dialog has opened and before the first step; the steps then change
  // nothing but the count.
  std::function<void(ClassificationDialogModel&)> choose;  // the procedure
  std::vector<CountStep> steps;
};
const std::function<void(ClassificationDialogModel&)> kEqualRanges =
    [](ClassificationDialogModel& d) { d.PickRangeProcedure(0); };
// Several cases go up and down in count, so a limit left over from a larger or smaller count would
// show. Limits are spaced by the span over the count: -1 to 1 in three classes steps by 0.667 and
// shows -0.3 and 0.3.
const CountsCase kCountsCases[] = {
    {"equal ranges from -1 to 1",
     -1,
     1,
     0,
     false,
     kEqualRanges,
     {{"2", {"-1.0", "0.0"}, "1.0"},
      {"3", {"-1.0", "-0.3", "0.3"}, "1.0"},
      {"10", {"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6", "0.8"}, "1.0"},
      {"2", {"-1.0", "0.0"}, "1.0"}}},
    {"equal ranges from 0 to 50",
     0,
     50,
     0,
     false,
     kEqualRanges,
     {{"2", {"0", "25"}, "50"}, {"5", {"0", "10", "20", "30", "40"}, "50"}}},
    {"equal ranges from 0 to 0.4",
     0,
     0.4,
     0,
     false,
     kEqualRanges,
     {{"5", {"0.0", "0.08", "0.16", "0.24", "0.32"}, "0.4"}, {"2", {"0.0", "0.2"}, "0.4"}}},
    // Mean 24 and deviation 14 over 0..48.
    {"standard deviation splits",
     0,
     48,
     0,
     false,
     [](ClassificationDialogModel& d) {
       // Four classes are one deviation wide, two of them below the mean. Two or three classes are
       // two deviations wide with one below: three start at 24 - 28 = -4 and run over 24 and 52 to
       // 80.
       d.SetCountText(0, "4");
       d.PickRangeProcedure(1);
     },
     {{"3", {"-4", "24", "52"}, "80"},
      {"2", {"-4", "24"}, "52"},
      {"4", {"-4", "10", "24", "38"}, "52"}}},
    {"equal ranges of texts read as numbers",
     -1,
     1,
     1,
     true,
     [](ClassificationDialogModel& d) { d.SetTypeProcedureText("e"); },
     {{"2", {"-1.0", "0.0"}, "1.0"}, {"3", {"-1.0", "-0.3", "0.3"}, "1.0"}}},
    // A box beyond the count holds a name of its own until the count reaches it.
    {"types in first-found order",
     0,
     48,
     1,
     false,
     [](ClassificationDialogModel& d) {
       d.SetTypeNumeric(false);
       d.SetTypeProcedureText("Custom");
       d.SetTypeText(3, "Gravel");
       d.SetCountText(1, "2");
       // The procedure is chosen while two boxes show, so "Gravel" stays in the hidden third box.
       // The step to three classes must then replace it with T2.
       d.SetTypeProcedureText("First found");
     },
     {{"3", {"T0", "T1", "T2"}, ""}, {"1", {"T0"}, ""}}},
    {"types in descending order",
     0,
     48,
     1,
     false,
     [](ClassificationDialogModel& d) {
       d.SetTypeNumeric(false);
       d.SetTypeProcedureText("Custom");
       d.SetTypeText(3, "Gravel");
       d.SetCountText(1, "2");
       // The names are T0 to T9 with one digit each, so their order as text is the same as by
       // number and T9 comes first.
       d.SetTypeProcedureText("Descending");
     },
     {{"3", {"T9", "T8", "T7"}, ""}, {"4", {"T9", "T8", "T7", "T6"}, ""}}},
};

class CountsFollowed : public ClassificationDialogTest,
                       public ::testing::WithParamInterface<CountsCase> {
 protected:
  // 21 values evenly over the span, as numbers and as texts read as numbers, or
  // with ten named types.
  void SpanPlot(double lo, double hi, bool namedTypes) {
    MakeAppendedPlot(true, true);
    for (int i = 0; i <= 20; ++i) {
      // Both ends are included, i = 0 giving lo and i = 20 giving hi, so the span the dialog finds
      // is exactly the one the case names.
      const double v = lo + (hi - lo) * i / 20;
      std::ostringstream text;
      // A stream writes the short form, such as 0.1, where std::to_string would add trailing zeros
      // up to six decimals.
      text << v;
      AddAppendedPoint(30 + i, i * 17, static_cast<float>(v),
                       namedTypes ? "T" + std::to_string(i % 10) : text.str());
    }
    PlotRecord& r = Record();
    // The same two figures go in whatever the span. The case with deviation splits is the one that
    // uses them, and its limits are worked out from 24 and 14.
    r.AppendedMean = 24;
    r.AppendedStdDev = 14;
    GridCurrent();
  }
};
// GoogleTest finds this overload by the parameter's type and prints the case's name; otherwise it
// would fall back on dumping the struct's bytes.
void PrintTo(const CountsCase& c, std::ostream* out) { *out << c.name; }

TEST_P(CountsFollowed, EachClassCountRunsTheChosenProcedureAgain) {
  const CountsCase& c = GetParam();
  SpanPlot(c.lo, c.hi, !c.typeRanges);
  Open();
  // Confirms that the dialog itself recognised the texts as numbers or names; otherwise the steps
  // would look at the wrong set of boxes.
  ASSERT_EQ(D().chkTypeNumeric().value, c.typeRanges);
  c.choose(D());
  // Picks the set of boxes the case is about: value limits, type limits or type names. Names have
  // no top limit, which is why their steps leave it empty.
  auto shown = [&](int box) {
    if (c.list == 0) return D().txtRange(box).text;
    return c.typeRanges ? D().txtTypeRange(box).text : D().txtType(box).text;
  };
  for (const CountStep& step : c.steps) {
    SCOPED_TRACE(step.count);
    D().SetCountText(c.list, step.count);
    std::vector<std::string> texts;
    for (int box = 1; box <= static_cast<int>(step.boxes.size()); ++box)
      texts.push_back(shown(box));
    EXPECT_EQ(texts, step.boxes);
    if (!step.top.empty()) {
      EXPECT_EQ(shown(11), step.top);
    }
  }
  EXPECT_TRUE(boxes.shown.empty());

  // OK classifies with the limits or names the last count showed.
  D().ClickClassif(c.list == 0 ? 1 : 2);
  D().ClickOK();
  const CountStep& last = c.steps.back();
  const int column = c.list == 0 ? 0 : c.typeRanges ? 1 : 2;
  // Types share one count, kept in column 1 for names and ranges alike, so column 2 is looked up
  // there.
  EXPECT_EQ(Table()(column == 2 ? 1 : column, 0), Tagged(static_cast<int32_t>(last.boxes.size())));
  for (int row = 1; row <= static_cast<int>(last.boxes.size()); ++row) {
    const std::string& want = last.boxes[static_cast<std::size_t>(row - 1)];
    if (column == 2) {
      EXPECT_EQ(Table()(column, row).text(), want) << row;
    } else {
      // The stored limit is the one shown, not the exact one: a limit displayed as -0.3 is stored
      // as -0.3 and not as -0.333.
      EXPECT_EQ(Table()(column, row).number(), ParseRegional(want)) << row;
    }
  }
  if (!last.top.empty()) {
    EXPECT_EQ(Table()(column, 11).number(), ParseRegional(last.top));
  }
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, CountsFollowed, ::testing::ValuesIn(kCountsCases));

TEST_F(ClassificationDialogTest, TreatingTextsAsNumbersSwitchesTheTypeBoxes) {
  GradedPlot();
  Open();
  D().SetTypeNumeric(true);
  // This 4 belongs to the type ranges. Going back to names must not carry it over, because three
  // rocks fill three name boxes.
  D().SetCountText(1, "4");
  D().SetTypeNumeric(false);
  EXPECT_TRUE(D().fraClassifDialog(kFrameTypeNames).visible);
  EXPECT_FALSE(D().fraClassifDialog(kFrameTypeRanges).visible);
  EXPECT_EQ(D().chkShowOthers(2).caption, "Other data?");
  EXPECT_EQ(D().cboType().text, "Custom");
  EXPECT_EQ(D().cboType().list.front(), "First Found");
  EXPECT_TRUE(D().chkCaseSensitive().visible);
  // The count box takes the type-name boxes shown.
  EXPECT_EQ(D().NumTypeClasses(), 3);
  D().SetTypeNumeric(true);
  // The list for numbers has a different make-up from the one for names: five entries, of which
  // the one at index 3 is blank.
  EXPECT_EQ(D().cboType().list.size(), 5u);
  EXPECT_EQ(D().cboType().list[3], "");
  EXPECT_FALSE(D().chkCaseSensitive().visible);
}

TEST_F(ClassificationDialogTest, OkClassifiesAndReplots) {
  GradedPlot();
  Open();
  D().ClickClassif(1);
  D().SetCountText(0, "3");
  // Custom comes after the count, so that no procedure overwrites the limits typed next.
  D().SetRangeProcedureText("Custom");
  D().SetRangeText(1, "0");
  D().SetRangeText(2, "10");
  D().SetRangeText(3, "20");
  D().SetRangeText(11, "30");
  D().SetShowOthers(1, true);
  D().SetShowOthers(0, false);
  D().ClickPlotType(2);
  D().ClickGridValues(1);
  // Typed with a decimal comma, which has to be read as -1.5.
  D().SetMinValueText("-1,5");
  D().ClickOK();
  const PlotRecord& r = Record();
  EXPECT_EQ(replots, 1);
  EXPECT_EQ(r.ClassifMode, ClassifMode::kByValueRanges);
  EXPECT_EQ(r.ClassifPlotType, 2);
  EXPECT_EQ(App().plots.gGridValueKind(1), 1);
  EXPECT_DOUBLE_EQ(r.MinBackgroundValue, -1.5);
  EXPECT_EQ(Table()(0, 0), Tagged(int32_t{3}));
  EXPECT_EQ(Table()(0, 12), Tagged(int16_t{2}));
  EXPECT_EQ(Table()(0, 11), Tagged(30.0));
  EXPECT_EQ(App().settings.gLastClasses(0, 0), Tagged(int32_t{3}));
  EXPECT_EQ(App().settings.gLastClasses(3, 0), Tagged(20.0));
  // Grades 0..48 in tens, 31..48 above the top, nine missing.
  EXPECT_EQ(r.NumClassified, 45);
  // All 45 graded points count, those above 30 included, since their check box is ticked. With
  // points numbered from 1, point 12 has grade 11 and lies in row 2, which takes symbol 3; point
  // 41 has grade 40, above the top limit, and takes symbol 5.
  EXPECT_EQ(App().plots.gPointBaseSymbol(1, 12), ClassSymbolCode(App().settings.SymbolArray, 3));
  EXPECT_EQ(App().plots.gPointBaseSymbol(1, 41), ClassSymbolCode(App().settings.SymbolArray, 5));
  EXPECT_TRUE(D().IsShown());  // the dialog stays

  // Back to no classification: one replot, then none.
  D().ClickClassif(0);
  D().ClickOK();
  EXPECT_EQ(replots, 2);
  EXPECT_EQ(r.ClassifMode, ClassifMode::kNotClassified);
  D().ClickOK();
  EXPECT_EQ(replots, 2);

  // Text types store their presentation too.
  D().ClickClassif(2);
  D().SetTypeNumeric(false);
  D().SetCaseSensitive(true);
  D().ClickOK();
  EXPECT_EQ(r.ClassifMode, ClassifMode::kByTextTypes);
  EXPECT_EQ(r.ClassifPlotType, 2);
  EXPECT_EQ(Table()(2, 12), Tagged(int16_t{1}));
  // All 50 points have a rock type, including the five without a grade, so the total differs from
  // the 45 above.
  EXPECT_EQ(r.NumClassified, 50);
}

// `classified` is the number of the 100 points that fall into the class, `suspect` goes into the
// plot's DecimalSuspect, and `message` tells whether OK should explain the decimal separator.
struct FewClassifiedCase {
  int classified;
  int16_t suspect;
  bool typeRanges, textTypes;
  bool message;
};
// The message needs a low share, a suspected separator and a classification by numbers. At 60 of
// 100 it appears and at 70 it does not; without a suspicion, or with text types, 60 passes in
// silence.
const FewClassifiedCase kFewClassified[] = {
    {60, 1, false, false, true}, {60, 0, false, false, false}, {70, 1, false, false, false},
    {60, 2, false, false, true}, {60, 1, true, false, true},   {60, 1, false, true, false},
};

class FewClassifiedValues : public ClassificationDialogTest,
                            public ::testing::WithParamInterface<FewClassifiedCase> {};

TEST_P(FewClassifiedValues, AFewClassifiedValuesExplainTheDecimalSeparator) {
  const FewClassifiedCase& c = GetParam();
  SCOPED_TRACE(std::to_string(c.classified) + " " + std::to_string(c.suspect));
  MakeAppendedPlot(true, true);
  for (int i = 0; i < 100; ++i)
    AddAppendedPoint(30, 120, i < c.classified ? 5.0f : 50.0f, i < c.classified ? "5" : "50");
  Record().DecimalSuspect = c.suspect;
  Open();
  // With all the "show others" boxes cleared, values outside the class do not count as classified.
  // The value 5 lies within 0 to 10 and 50 does not, so the share is exactly what the case asks
  // for.
  D().SetShowOthers(0, false);
  D().SetShowOthers(1, false);
  D().SetShowOthers(2, false);
  D().SetShowOthers(3, false);
  if (c.typeRanges || c.textTypes) {
    D().ClickClassif(2);
    D().SetTypeNumeric(c.typeRanges);
    D().SetTypeProcedureText("Custom");
    D().SetCountText(1, "1");
    // Both the limits and the name are filled in, so one branch serves type ranges and text types;
    // each classification reads its own boxes.
    D().SetTypeRangeText(1, "0");
    D().SetTypeRangeText(11, "10");
    D().SetTypeText(1, "5");
  } else {
    D().ClickClassif(1);
    D().SetCountText(0, "1");
    D().SetRangeProcedureText("Custom");
    D().SetRangeText(1, "0");
    D().SetRangeText(11, "10");
  }
  D().ClickOK();
  EXPECT_EQ(Record().NumClassified, c.classified);
  ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u);
  if (c.message) {
    const std::string& text = boxes.shown[0].text;
    // rfind from position 0 can match at the start alone, so this checks how the message begins.
    EXPECT_EQ(
        text.rfind(
            "Only 60.0% of your Appended data contributed valid values to the classification. \r\n",
            0),
        0u);
    // A suspicion of 1 names the comma as the separator expected and 2 names the period.
    EXPECT_NE(text.find(c.suspect == 1 ? "use comma decimal" : "use period decimal"),
              std::string::npos);
    EXPECT_EQ(boxes.shown[0].title, "");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
  }
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, FewClassifiedValues, ::testing::ValuesIn(kFewClassified));

// Checks one wording from end to end, including its line breaks; the cases above look at its
// beginning and the name of the separator.
TEST_F(ClassificationDialogTest, TheLowShareMessageReadsInFull) {
  EXPECT_EQ(LowShareMessage(60, 100, 1),
            "Only 60.0% of your Appended data contributed valid values to the classification. \r\n"
            "The problem appears to be that the decimal values in your Appended data do not appear "
            "to use comma decimal delimiters consistent with your Windows Regional Settings.\r\n"
            "If this is a problem then you either need to change the delimiter in your data or "
            "reset the Regional Settings from the Windows Control Panel.");
}

TEST_F(ClassificationDialogTest, EachPlotShowsItsOwnClassification) {
  GradedPlot();
  Open();
  D().ClickClassif(1);
  D().SetCountText(0, "5");
  D().SetRangeProcedureText("Custom");
  // Uneven limits that neither equal ranges nor deviation splits would make from these grades.
  // Seeing them again later shows that they came from plot 1's own table.
  const std::vector<std::string> limits = {"1", "2", "3", "5", "8"};
  for (int box = 1; box <= 5; ++box)
    D().SetRangeText(box, limits[static_cast<std::size_t>(box - 1)]);
  D().SetRangeText(11, "13");
  D().ClickOK();

  // A second plot, and back.
  GradedPlot(30, true);
  // The new plot is already current, but the dialog still shows plot 1 until it is activated.
  D().Activate();
  EXPECT_EQ(D().Caption(), "Data Classification: Plot 2");
  EXPECT_NE(LowerTexts(false, 5), limits);
  App().plots.gCurrentPlot = 1;
  D().Activate();
  EXPECT_EQ(D().Caption(), "Data Classification: Plot 1");
  EXPECT_EQ(D().cboNumClasses(0).text, "5");
  EXPECT_EQ(LowerTexts(false, 5), limits);
  EXPECT_EQ(D().txtRange(11).text, "13");
  // Limits read back from a plot come up as Custom, so no procedure replaces them on loading.
  EXPECT_EQ(D().cboRange().text, "Custom");
  EXPECT_TRUE(D().optDataClassif(1).value);
  EXPECT_FALSE(D().txtRange(6).visible);
}

TEST_F(ClassificationDialogTest, TheOpenDialogFollowsTheActivePlot) {
  GradedPlot();
  Press();
  ASSERT_TRUE(D().IsShown());
  // Plot 2 carries numbers only: the toggle is released, which hides the dialog.
  MakeAppendedPlot(true, false, true);
  AddAppendedPoint(30, 120, 3);
  RetargetClassificationDialog(false);
  EXPECT_FALSE(D().IsShown());
  EXPECT_EQ(App().analysis.gClassifDialogOpen, kFalse16);
  // Nothing happens while the dialog is not open.
  App().plots.gCurrentPlot = 1;
  // Plot 1 could be classified, but a closed dialog is not opened by a change of plot.
  RetargetClassificationDialog(false);
  EXPECT_FALSE(D().IsShown());
  // A plot with both kinds of values is loaded into the open dialog; while the
  // data-format dialog is up it is only captioned.
  Press();
  MakeAppendedPlot(true, true, true);
  AddAppendedPoint(30, 120, 3, "Sand");
  RetargetClassificationDialog(true);
  EXPECT_EQ(D().Caption(), "Data Classification: Plot 3");
  // An untouched table shows that the plot was not loaded, because loading stores default limits
  // at once.
  EXPECT_TRUE(ClassTableUnset(Table(3)));
  RetargetClassificationDialog(false);
  EXPECT_TRUE(D().IsShown());
  EXPECT_FALSE(ClassTableUnset(Table(3)));  // loaded: default limits stored
  // Appended values are not enough to keep the dialog open: the same plot turned into a rose
  // closes it.
  Record(3).PlotType = PlotType::kRose;
  RetargetClassificationDialog(false);
  EXPECT_FALSE(D().IsShown());
}

TEST_F(ClassificationDialogTest, ComingBackToTheWindowKeepsEditsOfTheSamePlot) {
  GradedPlot();
  Open();
  // The default limits were stored with the counts they were shown with.
  EXPECT_EQ(Table()(1, 0).text(), "3");
  D().ClickClassif(2);
  D().SetRangeProcedureText("Custom");
  D().SetRangeText(2, "7");
  // The edits above have not been confirmed with OK. The plot and its stored classification are
  // unchanged, so returning to the window must not load them over the edits.
  D().ActivateWindow();
  EXPECT_EQ(D().ChosenClassif(), 2);
  EXPECT_EQ(D().txtRange(2).text, "7");
  EXPECT_EQ(D().NumTypeClasses(), 3);
  // Another plot, or a classification changed elsewhere, is loaded.
  Record().ClassifMode = ClassifMode::kByValueRanges;
  D().ActivateWindow();
  EXPECT_EQ(D().ChosenClassif(), 1);
  EXPECT_NE(D().txtRange(2).text, "7");
  GradedPlot(20, true);
  D().ActivateWindow();
  EXPECT_EQ(D().Caption(), "Data Classification: Plot 2");
  // After OK nothing is stale either.
  D().ClickClassif(1);
  // OK changes the plot's stored classification itself. The dialog has to take that as its own
  // doing, or the next return to the window would load the plot again and lose the edit in box 3.
  D().ClickOK();
  D().SetRangeText(3, "1");
  D().ActivateWindow();
  EXPECT_EQ(D().txtRange(3).text, "1");
}

TEST_F(ClassificationDialogTest, EditsOfAPlotGoneFromItsSlotAreNotKept) {
  GradedPlot();
  Open();
  D().ClickClassif(2);
  D().SetRangeProcedureText("Custom");
  D().SetRangeText(2, "7");
  // Saved, closed and read again into its slot: the same rows and table, another plot.
  PlotReadIntoSlot(1);
  // Slot number, rows and table all match what the dialog last loaded, so comparing those would
  // keep the old edits. The plot must be recognised as a new one all the same.
  D().ActivateWindow();
  EXPECT_EQ(D().ChosenClassif(), 0);
  EXPECT_NE(D().txtRange(2).text, "7");
}

TEST_F(ClassificationDialogTest, LastUsedLimitsComeFromTheLastOk) {
  GradedPlot();
  Open();
  D().ClickClassif(1);
  D().SetCountText(0, "2");
  D().SetRangeProcedureText("Custom");
  D().SetRangeText(1, "7");
  D().SetRangeText(2, "17");
  D().SetRangeText(11, "27");
  D().ClickOK();
  // Equal ranges first replace the limits in the boxes, with 0 and 24 for two classes, so 7, 17
  // and 27 can come back from the stored last-used limits alone.
  D().SetRangeProcedureText("Equal Ranges");
  EXPECT_NE(D().txtRange(2).text, "17");
  D().SetRangeProcedureText("l");
  EXPECT_EQ(D().cboRange().text, "Last Used");
  EXPECT_EQ(LowerTexts(false, 2), (std::vector<std::string>{"7", "17"}));
  EXPECT_EQ(D().txtRange(11).text, "27");
}

TEST_F(ClassificationDialogTest, SymbolBoxesShowTheClassSymbols) {
  GradedPlot();
  Open();
  // 40 by 20 boxes: 100 units across, 100 down.
  EXPECT_DOUBLE_EQ(view.boxes[0].ScaleWidth(), 200);
  EXPECT_DOUBLE_EQ(view.boxes[0].ScaleHeight(), -100);
  // More than one recorded call is asked for, so a box that was merely cleared would not pass.
  for (int i = 0; i < kSymbolBoxes; ++i) EXPECT_GT(view.boxes[i].Calls().size(), 1u) << i;
  // A double click on a symbol box leads to the preferences, opened at tab 0, whichever class the
  // box belongs to is not passed on.
  D().DoubleClickSymbolBox(4);
  EXPECT_EQ(preferencesTabs, std::vector<int16_t>{0});
}

}  // namespace
}  // namespace tv
