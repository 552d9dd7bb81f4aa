// The toolbar, the Plot, Edit and GIS menus and the caption follow a plot's
// record; toolbar toggles set from code run their handler once and silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../mapinfo/LinkDoubles.h"
#include "ShellTestSupport.h"
#include "density/StatisticsBoxes.h"
#include "editing/Annotations.h"
#include "editing/EditActions.h"
#include "mapinfo/LinkSession.h"
#include "shell/ControlState.h"

namespace tv {
namespace {

using G = ToolbarGroup;

// Starts each test with one new plot, whose number is kept in `plot`. A test edits that plot's
// record, calls Apply() and then reads the buttons and menu items. The record is thus the input
// and the controls are the output, except where a test drives the toolbar itself.
class ControlStateTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    plot = NewPlot();
  }
  // The three accessors look their object up by reference on each call, so a write through R()
  // lands in the record the setters read, and B() shows the button as it stands now.
  PlotRecord& R() { return Record(plot); }
  PlotFormControls& F() { return Form(plot); }
  ToggleButton& B(G g, int i) { return Toolbar().Button(g, i); }
  // Neither setter takes a plot, so both work on the current one. Until this is called again, the
  // controls still show the record as it was at the last call.
  void Apply() {
    SetToolbarButtons();
    SetPlotMenus();
  }
  int32_t plot = 0;
};

TEST_F(ControlStateTest, ACodeSetRunsTheHandlerOnceAndExclusiveSetsReleaseSilently) {
  // The plot-type handler makes the current plot equal angle.
  MainToolbar tb;
  // Button 2 of the plot types stands for equal angle. Its handler writes both the record and
  // gNewPlotType, and button 1 comes up because the plot types form an exclusive set.
  tb.SetValue(G::PlotType, 2, true);
  EXPECT_EQ(R().PlotType, PlotType::kEqualAngle);
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kEqualAngle);
  EXPECT_FALSE(tb.Button(G::PlotType, 1).pressed);
  // The record is put out of step with the pressed button on purpose. If the handler ran again, it
  // would write kEqualAngle back, so a surviving kEqualArea proves that neither the repeated set
  // nor the click below ran it.
  R().PlotType = PlotType::kEqualArea;
  tb.SetValue(G::PlotType, 2, true);  // unchanged: nothing runs
  EXPECT_EQ(R().PlotType, PlotType::kEqualArea);
  tb.Click(G::PlotType, 2);  // a click on the pressed button of a set keeps it pressed
  EXPECT_TRUE(tb.Button(G::PlotType, 2).pressed);
  EXPECT_EQ(R().PlotType, PlotType::kEqualArea);
  // Made visible first, so that the false expected after the click can only come from the handler.
  // The click flips the button, which therefore has to stand pressed in a new MainToolbar.
  F().lblNumBoxVisible = true;
  tb.Click(G::Display, 4);  // a toggle of its own
  EXPECT_FALSE(tb.Button(G::Display, 4).pressed);
  EXPECT_FALSE(F().lblNumBoxVisible);
  tb.SetValue(G::Symbol, 9, true);  // slip arrows are not an exclusive set
  tb.SetValue(G::Symbol, 10, true);
  EXPECT_TRUE(tb.Button(G::Symbol, 9).pressed);
  // Index ranges differ by group: plot types start at 1, while symbols run from 0 to 10. An index
  // outside its group throws instead of reaching a neighbouring button.
  EXPECT_THROW(tb.Button(G::PlotType, 0), std::out_of_range);
  EXPECT_THROW(tb.Button(G::Symbol, 11), std::out_of_range);
}

TEST_F(ControlStateTest, NoCurrentPlotChangesNothing) {
  // Plot number 0 means that there is no current plot, although the fixture's plot still exists.
  // The button states are copied before the call, because afterwards there would be nothing to
  // compare with.
  App().plots.gCurrentPlot = 0;
  const bool before = B(G::Symbol, 0).enabled;
  const std::vector<bool> pressed = {B(G::PlotType, 1).pressed, B(G::Symbol, 1).pressed,
                                     B(G::Display, 5).pressed};
  SetToolbarButtons();
  // The parentheses around the vector are needed: without them the preprocessor would split the
  // braced list at its commas and pass too many arguments to the macro.
  EXPECT_EQ(pressed, (std::vector<bool>{B(G::PlotType, 1).pressed, B(G::Symbol, 1).pressed,
                                        B(G::Display, 5).pressed}));
  EXPECT_EQ(B(G::Symbol, 0).enabled, before);
  // The counter must also be back at zero when there was no plot to show.
  EXPECT_EQ(App().shell.gSettingControls, 0);
}

TEST_F(ControlStateTest, HandlersRunSilencedAndTheFlagIsLoweredAfterwards) {
  // Each value names one expected button: equal angle presses plot type 2, gridded densities
  // symbol 4, and view option 5 display button 5. Option 4 is off, so display button 4 is
  // released.
  R().PlotType = PlotType::kEqualAngle;
  R().SymbolMode = SymbolMode::kGriddedDensities;
  R().ViewOptions[5] = kTrue16;
  R().ViewOptions[4] = kFalse16;
  // The number starts out visible because releasing this same button by a click hides it. If it is
  // still visible after Apply(), the release was silent.
  F().lblNumBoxVisible = true;
  Apply();
  // The data-number button was released, but its handler did not hide the number.
  EXPECT_FALSE(B(G::Display, 4).pressed);
  EXPECT_TRUE(F().lblNumBoxVisible);
  EXPECT_EQ(App().shell.gSettingControls, 0);
  EXPECT_TRUE(B(G::PlotType, 2).pressed);
  EXPECT_TRUE(B(G::Symbol, 4).pressed);
  EXPECT_TRUE(B(G::Display, 5).pressed);
}

TEST_F(ControlStateTest, SymbolModesPressTheirButtons) {
  using enum SymbolMode;
  // The button index is not the mode's code: points and polar points share button 1, so later
  // modes sit lower than a one-to-one mapping would put them.
  const struct {
    SymbolMode mode;
    int button;
  } cases[] = {{kGreatCircles, 0},      {kPoints, 1},          {kPolarPoints, 1},
               {kBetaIntersections, 2}, {kPointDensities, 3},  {kGriddedDensities, 4},
               {kContours, 5},          {kContoursWithGrid, 6}};
  // The cases run on the same plot one after another, so each pass also checks that the button and
  // the menu check of the previous mode were taken back.
  for (const auto& c : cases) {
    SCOPED_TRACE(Code(c.mode));
    R().SymbolMode = c.mode;
    Apply();
    // The whole range 0 to 6 is compared, so a second pressed button fails as surely as a missing
    // one. The menu items use the same indexes as the buttons.
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(B(G::Symbol, i).pressed, i == c.button) << i;
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(F().mnuPlotSymbols[i].checked, i == c.button) << i;
  }
}

TEST_F(ControlStateTest, LinesCannotBeGreatCirclesOrBetaIntersections) {
  // `circles` covers items 0 and 2 in both the toolbar and the menu, while `densitiesInMenu`
  // covers menu items 3 to 6 only. Polar lines are the case where the two places differ: symbol
  // button 3 stays enabled and menu item 3 does not.
  const struct {
    DataType dataType;
    bool circles, densitiesInMenu;
  } cases[] = {{DataType::kPlanes, true, true},
               {DataType::kLines, false, true},
               {DataType::kPolarLines, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Code(c.dataType));
    R().DataType = c.dataType;
    Apply();
    EXPECT_EQ(B(G::Symbol, 0).enabled, c.circles);
    EXPECT_EQ(B(G::Symbol, 2).enabled, c.circles);
    EXPECT_TRUE(B(G::Symbol, 3).enabled);  // the toolbar keeps densities for polar lines
    EXPECT_EQ(F().mnuPlotSymbols[0].enabled, c.circles);
    EXPECT_EQ(F().mnuPlotSymbols[2].enabled, c.circles);
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(F().mnuPlotSymbols[i].enabled, c.densitiesInMenu);
    // The data type items are numbered by the type's own code, 1 to 3, so exactly one of them is
    // checked.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(F().mnuPlotDataType[i].checked, i == Code(c.dataType));
  }
}

TEST_F(ControlStateTest, SecondaryDataOfferTheirButtonsAndMenuItems) {
  // Planes paired with planes are the case in which intersection lines can be offered. Slip arrow
  // mode 2 presses symbol button 9 and leaves its neighbours 8 and 10 up.
  R().PrimaryDataType = PrimaryDataType::kPlanes;
  R().SecondaryDataType = SecondaryDataType::kPlane;
  R().SlipArrowMode = 2;
  Apply();
  EXPECT_TRUE(B(G::PlotSecondary, 0).visible);
  EXPECT_TRUE(Toolbar().cmdIntersecLinButtonVisible);
  EXPECT_TRUE(B(G::Symbol, 9).pressed);
  EXPECT_FALSE(B(G::Symbol, 8).pressed || B(G::Symbol, 10).pressed);
  EXPECT_TRUE(F().mnuPlotSecondary.enabled);
  EXPECT_TRUE(F().mnuPlotIntersection.enabled);
  // The caption names the data the item would switch to, not the data now plotted. It therefore
  // reads "Secondary" here and "Primary" once UseSecondary is set below.
  EXPECT_EQ(F().mnuPlotSecondary.caption, "Plot Secondar&y Data");

  R().UseSecondary = kTrue16;
  R().SecondaryDataType = SecondaryDataType::kLine;  // a line
  Apply();
  EXPECT_FALSE(Toolbar().cmdIntersecLinButtonVisible);
  EXPECT_FALSE(F().mnuPlotIntersection.enabled);
  EXPECT_TRUE(F().mnuPlotSecondary.checked);
  EXPECT_EQ(F().mnuPlotSecondary.caption, "Plot Primar&y Data");

  // Secondary data as overlay 1 of 1, then of 2.
  R().SecondaryOverlay = 1;
  // Overlays(0, 0) holds the number of overlays. The secondary data are overlay 1, so with a count
  // of 1 they are the last one and button 7 is enabled. With a count of 2 another overlay follows
  // them, and the button stays pressed but can't be used.
  R().Overlays(0, 0) = 1;
  Apply();
  EXPECT_TRUE(B(G::Symbol, 7).pressed);
  EXPECT_TRUE(B(G::Symbol, 7).enabled);
  R().Overlays(0, 0) = 2;
  Apply();
  EXPECT_TRUE(B(G::Symbol, 7).pressed);
  EXPECT_FALSE(B(G::Symbol, 7).enabled);
  EXPECT_FALSE(B(G::Symbol, 9).visible);  // slip arrows hidden with two overlays

  // Assigning a new record wipes the secondary type, the overlays and the slip arrow mode at once.
  // The data type and plot type are wiped too, so both are given again before Apply().
  R() = PlotRecord{};
  R().DataType = DataType::kPlanes;
  R().PlotType = PlotType::kEqualArea;
  Apply();
  EXPECT_FALSE(B(G::PlotSecondary, 0).visible);
  for (int i = 7; i <= 10; ++i) EXPECT_FALSE(B(G::Symbol, i).visible);
  EXPECT_FALSE(F().mnuPlotSecondary.enabled);
  EXPECT_FALSE(F().mnuPlotSecondary.checked);
}

TEST_F(ControlStateTest, ARoseReleasesTheGirdlePanelAndShowsItsOwnButtons) {
  // The girdle button has to be down beforehand, or the rose would have nothing to release. The
  // list is cleared after that, so it holds only what Apply() reports.
  Toolbar().SetValue(G::Display, 0, true);
  girdlePanel.clear();
  R().PlotType = PlotType::kRose;
  R().ShowScaleNumbers = kFalse16;
  R().ShowMeanArrow = kTrue16;
  Apply();
  EXPECT_FALSE(B(G::Display, 0).pressed);
  EXPECT_FALSE(B(G::Display, 0).enabled);
  // Comparing the whole list checks the count as well as the value: the panel was told once to go
  // away and was not shown again in between.
  EXPECT_EQ(girdlePanel, std::vector<bool>{false});
  for (int i = 6; i <= 8; ++i) EXPECT_TRUE(B(G::Display, i).visible);
  // Buttons 7 and 6 follow ShowMeanArrow and ShowScaleNumbers. The two flags are set to opposite
  // values so that a mix-up between them would fail.
  EXPECT_TRUE(B(G::Display, 7).pressed);
  EXPECT_FALSE(B(G::Display, 6).pressed);
  for (int i = 0; i <= 6; ++i) EXPECT_FALSE(B(G::Symbol, i).enabled);
  EXPECT_FALSE(Toolbar().gridDensityVisible);
  EXPECT_FALSE(B(G::Annotation, 0).visible);
  EXPECT_TRUE(F().mnuPlotType[3].checked);
}

// A plot with overlays keeps its statistics box standing while the statistics
// button is down, and offers only its own plot and data types.
TEST_F(ControlStateTest, OverlaysKeepTheStatisticsShownAndOnlyThePlotsOwnTypes) {
  R().ViewOptions[5] = kTrue16;
  // Only box 0 is put up. Apply() must leave it standing and must not bring up box 1 either.
  SetStatisticsBoxVisible(plot, 0, true);
  R().Overlays(0, 0) = 1;
  R().Overlays(1, 1) = 0;  // the last overlay drawn as great circles
  R().PlotType = PlotType::kEqualAngle;
  R().DataType = DataType::kPlanes;
  Apply();
  EXPECT_TRUE(StatisticsBoxVisible(plot, 0));
  EXPECT_FALSE(StatisticsBoxVisible(plot, 1));
  // Released, then set again from the plot's view options.
  EXPECT_TRUE(B(G::Display, 5).pressed);
  // The plot is equal angle with planes, so plot type 2 and data type 1 are the only ones left
  // enabled.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(B(G::PlotType, i).enabled, i == 2);
    EXPECT_EQ(B(G::DataType, i).enabled, i == 1);
  }
  // Symbol button 0 follows the overlay's own mode in Overlays(1, 1). Button 1 is left out of the
  // loop below, so nothing is asserted about it.
  EXPECT_TRUE(B(G::Symbol, 0).enabled && B(G::Symbol, 0).pressed);
  for (int i = 2; i <= 6; ++i) EXPECT_FALSE(B(G::Symbol, i).enabled);
  EXPECT_FALSE(B(G::Classification, 0).enabled);

  // Another overlay plot of other types offers its own types again.
  R().PlotType = PlotType::kEqualArea;
  R().DataType = DataType::kLines;
  Apply();
  EXPECT_TRUE(B(G::PlotType, 1).enabled);
  EXPECT_TRUE(B(G::DataType, 2).enabled);
}

TEST_F(ControlStateTest, AnnotationsAndClassificationFollowTheRecord) {
  Apply();
  ASSERT_TRUE(R().PlotAnnotations);  // made empty on first use
  EXPECT_FALSE(B(G::Annotation, 0).visible);
  EXPECT_FALSE(B(G::Classification, 0).enabled);
  EXPECT_FALSE(F().mnuViewClassification.enabled);

  // One annotation is enough to make the button appear. Since AnnotationsShown is false, the
  // button is up, and both tooltip and menu caption offer "Show".
  AnnotationsOf(R()).Add(10, 10, 1, 7, 1, std::nullopt, "1");
  R().AnnotationsShown = kFalse16;
  R().NumericAppended = kTrue16;
  Apply();
  EXPECT_TRUE(B(G::Annotation, 0).visible);
  EXPECT_FALSE(B(G::Annotation, 0).pressed);
  EXPECT_EQ(B(G::Annotation, 0).tooltip, "Show annotation points");
  EXPECT_EQ(F().mnuViewAnnotations.caption, "Show Ann&otations");
  EXPECT_TRUE(B(G::Classification, 0).enabled);
  EXPECT_TRUE(F().mnuViewClassification.enabled);

  // The classification toggle is released with its handler running, even
  // while the toolbar is being set.
  Toolbar().SetValue(G::Classification, 0, true);
  // The flag and the menu check are put by hand into the state of an open dialog. Both must fall
  // when the rose releases the button, which a silent release, as with the data number, would not
  // achieve.
  App().analysis.gClassifDialogOpen = kTrue16;  // as on a plot with data
  F().mnuViewClassification.checked = true;
  R().PlotType = PlotType::kRose;
  Apply();
  EXPECT_FALSE(B(G::Classification, 0).pressed);
  EXPECT_EQ(App().analysis.gClassifDialogOpen, kFalse16);
  EXPECT_FALSE(F().mnuViewClassification.checked);
}

TEST_F(ControlStateTest, TheEditMenuFollowsClipboardSelectionOverlaysAndAnnotations) {
  // One row holds the inputs of SetEditMenus and the state expected of each Edit menu item. An
  // item missing from `enabled` is expected to be disabled, so a row has to list every enabled
  // one.
  struct Case {
    const char* what;
    std::string clipboard;
    bool selection;
    // The number of the plot the selection belongs to. The plot under test is number 1, so 2 means
    // that the selection lies in another plot.
    int32_t owner;
    SymbolMode symbolMode;
    // The number of overlays, which of them holds the secondary data (0 for none), and the link
    // flag, where -1 is true.
    int16_t overlays, secondaryOverlay, linked;
    int32_t annotations, numData;
    const char* paste;
    std::vector<EditMode> enabled;
    bool removeOverlay, removeAnnotations;
  };
  using enum EditMode;
  const SymbolMode points = SymbolMode::kPoints, beta = SymbolMode::kBetaIntersections;
  // Several rows differ from a neighbour in one respect. A leading ";tarvelin" is recognised in
  // any case, and "abc" is shorter than either marker yet counts as external data. One annotation
  // enables Select All even without data. Beta intersections refuse pasting whatever the clipboard
  // holds, and of an own selection they allow only copying. A link takes away cutting and deleting
  // but keeps copying and changing symbols. Overlays enable changing symbols even with nothing
  // selected.
  const Case cases[] = {
      {"empty clipboard", "", false, 0, points, 0, 0, 0, 0, 0, "&Paste", {}, false, false},
      {"own text, lower case",
       ";tarvelin",
       false,
       0,
       points,
       0,
       0,
       0,
       0,
       3,
       "&Paste selection",
       {kPaste, kSelectAll},
       false,
       false},
      {"calculator text",
       ";PLUMB",
       false,
       0,
       points,
       0,
       0,
       0,
       0,
       0,
       "&Paste from Plumbometer",
       {kPaste},
       false,
       false},
      {"short text",
       "abc",
       false,
       0,
       points,
       0,
       0,
       0,
       1,
       0,
       "&Paste external data",
       {kPaste, kSelectAll},
       false,
       true},
      {"beta intersections",
       "abc",
       true,
       1,
       beta,
       0,
       0,
       0,
       0,
       2,
       "&Paste",
       {kCopyPoints, kSelectAll, kUnselect},
       false,
       false},
      {"selection elsewhere",
       "",
       true,
       2,
       points,
       0,
       0,
       0,
       0,
       2,
       "&Paste",
       {kSelectAll, kUnselect},
       false,
       false},
      {"own selection",
       "",
       true,
       1,
       points,
       0,
       0,
       0,
       0,
       2,
       "&Paste",
       {kCut, kCopyPoints, kDelete, kChangeSymbol, kSelectAll, kUnselect},
       false,
       false},
      {"linked, own selection",
       "",
       true,
       1,
       points,
       0,
       0,
       -1,
       0,
       2,
       "&Paste",
       {kCopyPoints, kChangeSymbol, kSelectAll, kUnselect},
       false,
       false},
      {"secondary overlay last",
       "",
       false,
       0,
       points,
       2,
       2,
       0,
       0,
       2,
       "&Paste",
       {kChangeSymbol, kSelectAll},
       false,
       false},
      {"secondary overlay first",
       "",
       false,
       0,
       points,
       2,
       1,
       0,
       0,
       2,
       "&Paste",
       {kChangeSymbol, kSelectAll},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new form and record for each case keep one row's menu state out of the next. The shell's
    // own plot is not involved.
    PlotFormControls form;
    PlotRecord r;
    r.SymbolMode = c.symbolMode;
    r.Overlays(0, 0) = c.overlays;
    r.SecondaryOverlay = c.secondaryOverlay;
    r.LinkedToMapInfo = c.linked;
    r.NumData = c.numData;
    // The 1 is the number of the plot under test, which the setter compares with the selection's
    // owner.
    EditMenuInputs in{c.clipboard, c.selection, c.owner, 1, c.annotations};
    SetEditMenus(form, r, in);
    EXPECT_EQ(form.mnuEditSelection[Code(EditMode::kPaste)].caption, c.paste);
    for (int i = 1; i <= 8; ++i) {
      const bool listed = std::find(c.enabled.begin(), c.enabled.end(), static_cast<EditMode>(i)) !=
                          c.enabled.end();
      EXPECT_EQ(form.mnuEditSelection[i].enabled, listed) << i;
    }
    // With two overlays, removal is offered when the secondary data are overlay 1 and refused when
    // they are overlay 2, the last one.
    EXPECT_EQ(form.mnuEditRemoveOverlay.enabled, c.removeOverlay);
    EXPECT_EQ(form.mnuEditRemoveAnnotation.enabled, c.removeAnnotations);
    EXPECT_EQ(form.mnuViewAnnotations.enabled, c.removeAnnotations);
  }
}

TEST_F(ControlStateTest, TheGisMenusFollowTheLinkAndItsTables) {
  MainMenus main;
  // A null form stands for the main window with no plot open. The setter must then do the main
  // window's items alone.
  SetMapInfoMenus(main, nullptr, false);
  EXPECT_TRUE(main.mnuFileUnloadMILink.enabled);
  EXPECT_FALSE(main.mnuFileLoad[4].enabled);
  EXPECT_TRUE(main.mnuMapInfoTop.visible && main.mnuMapInfoTop.enabled);
  EXPECT_FALSE(main.mnuMapinfo[2].enabled || main.mnuMapinfo[3].enabled);
  EXPECT_TRUE(main.mnuMapinfo[0].enabled && main.mnuMapinfo[1].enabled);

  // The form is created inside the loop, so both passes start with a hidden GIS menu and the
  // second can't pass on what the first left behind.
  for (bool tables : {false, true}) {
    PlotFormControls form;
    EXPECT_FALSE(form.mnuMapInfoTop.visible);
    SetMapInfoMenus(main, &form, tables);
    EXPECT_FALSE(form.mnuFileMILink[0].enabled);
    EXPECT_TRUE(form.mnuFileMILink[1].enabled);
    EXPECT_TRUE(form.mnuMapInfoTop.visible && form.mnuMapInfoTop.enabled);
    // These items need open tables, whereas items 0 and 1 are available as soon as the link
    // exists. Item 4 is not checked here.
    for (int i : {2, 3, 5, 6, 7}) EXPECT_EQ(form.mnuMapInfo[i].enabled, tables) << i;
    EXPECT_TRUE(form.mnuMapInfo[0].enabled && form.mnuMapInfo[1].enabled);
  }
}

TEST_F(ControlStateTest, OpeningAndClosingTheLinkSetsTheMainWindowAndPlotWindowItems) {
  // A reference to the shell's own menus, not a local copy as in the test before, because
  // ResetLinkItems takes no argument and resets the shell's.
  MainMenus& main = App().shell.mainMenus;
  ShowMainMapInfoMenu();
  EXPECT_TRUE(main.mnuMapInfoTop.visible && main.mnuMapInfoTop.enabled);
  ShowMapInfoToolbar(true);
  EXPECT_TRUE(Toolbar().toolMapInfoVisible);
  // Both the plot's window and the main window are first put into the linked state, so that the
  // reset has something to undo in each.
  SetMapInfoMenus(main, &F(), true);
  SetMapInfoMenus(main, nullptr, true);
  // The link closed: the plot's window and the main window both offer linking
  // again, and neither shows its GIS menu.
  ResetLinkItems();
  EXPECT_TRUE(F().mnuFileMILink[0].enabled);
  EXPECT_FALSE(F().mnuFileMILink[1].enabled);
  EXPECT_FALSE(F().mnuMapInfoTop.visible);
  EXPECT_TRUE(main.mnuFileLoad[4].enabled);
  EXPECT_FALSE(main.mnuFileUnloadMILink.enabled);
  EXPECT_FALSE(main.mnuMapInfoTop.visible);
  ShowMapInfoToolbar(false);
  EXPECT_FALSE(Toolbar().toolMapInfoVisible);
}

// The link driven as the user drives it, with the plot windows of the shell.
class GisLinkItemsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The host is a member of this fixture, so App() holds a bare pointer into the test object.
    // TearDown has to clear it before the fixture is destroyed, or the pointer would dangle.
    App().mapinfo.linkWindowHost = &links;
  }
  void TearDown() override {
    App().mapinfo.linkWindowHost = nullptr;
    ShellTest::TearDown();
  }
  // The unlinked state of a plot window: linking is offered, unlinking is not, and the GIS menu is
  // hidden. The function below checks the same three facts for the main window, whose link items
  // are separate controls.
  static void ExpectOffersLinking(const PlotFormControls& form) {
    EXPECT_TRUE(form.mnuFileMILink[0].enabled);
    EXPECT_FALSE(form.mnuFileMILink[1].enabled);
    EXPECT_FALSE(form.mnuMapInfoTop.visible);
  }
  static void ExpectMainOffersLinking() {
    const MainMenus& main = App().shell.mainMenus;
    EXPECT_TRUE(main.mnuFileLoad[4].enabled);
    EXPECT_FALSE(main.mnuFileUnloadMILink.enabled);
    EXPECT_FALSE(main.mnuMapInfoTop.visible);
  }
  RecordingLinkHost links;
};

// Plots are numbered from 1 in the order they are opened. With `before` 1 and `during` 2, plot 1
// is older than the link and plots 2 and 3 were opened under it.
struct LinkClosingCase {
  const char* what;
  int before, during;  // plot windows opened before and while the link is open
  int32_t current;     // the plot whose window closes the link
};
const LinkClosingCase kLinkClosings[] = {
    {"two plots, closed from the second", 0, 2, 2},
    {"two plots, closed from the first", 0, 2, 1},
    {"three plots, closed from the middle one", 0, 3, 2},
    {"one plot before the link, two after", 1, 2, 3},
    {"one plot before the link, closed from it", 1, 2, 1},
};

class LinkClosings : public GisLinkItemsTest,
                     public ::testing::WithParamInterface<LinkClosingCase> {};

TEST_P(LinkClosings, ClosingTheLinkResetsEveryPlotWindowWhicheverIsCurrent) {
  const LinkClosingCase& c = GetParam();
  SCOPED_TRACE(c.what);
  for (int i = 0; i < c.before; ++i) NewPlot();
  LinkToMapInfo();
  // Fatal on purpose: without an open link the windows would offer linking anyway, and the checks
  // at the end would pass for nothing.
  ASSERT_NE(App().mapinfo.gMapInfoLinked, 0);
  for (int i = 0; i < c.during; ++i) NewPlot();
  // The windows loaded while linked show the link's items.
  for (int32_t p = c.before + 1; p <= c.before + c.during; ++p) {
    EXPECT_FALSE(Form(p).mnuFileMILink[0].enabled) << p;
    EXPECT_TRUE(Form(p).mnuFileMILink[1].enabled) << p;
    EXPECT_TRUE(Form(p).mnuMapInfoTop.visible) << p;
  }
  // CloseMapInfoLink takes no plot, so the current window is set first to decide where the closing
  // starts from.
  ActivatePlotForm(c.current);
  CloseMapInfoLink();
  // Every window is checked, not only the current one. If just the current window were reset,
  // closing from plot 1 of two would leave plot 2 showing the link's items.
  for (int32_t p = 1; p <= c.before + c.during; ++p) {
    SCOPED_TRACE(p);
    ExpectOffersLinking(Form(p));
  }
  ExpectMainOffersLinking();
  EXPECT_FALSE(Toolbar().toolMapInfoVisible);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkClosings, ::testing::ValuesIn(kLinkClosings));

class LastPlotClosings : public GisLinkItemsTest, public ::testing::WithParamInterface<bool> {};

// Runs both orders of ending: link first and then the plot, or plot first and then the link. In
// the second order no plot window is left when the link closes, so the main window has to be reset
// without one.
TEST_P(LastPlotClosings, TheLastPlotClosedAfterTheLinkLeavesTheMainWindowUnlinked) {
  const bool closedFromAPlot = GetParam();
  SCOPED_TRACE(closedFromAPlot ? "link closed from the plot" : "link closed with no plot");
  const int32_t first = NewPlot();
  LinkToMapInfo();
  ASSERT_TRUE(App().shell.mainMenus.mnuMapInfoTop.visible);
  if (closedFromAPlot) {
    CloseMapInfoLink();
    ASSERT_TRUE(Close(first));
  } else {
    // The last plot closed while linked gives the main window the link's items.
    ASSERT_TRUE(Close(first));
    EXPECT_TRUE(App().shell.mainMenus.mnuFileUnloadMILink.enabled);
    CloseMapInfoLink();
  }
  EXPECT_EQ(App().plots.gCurrentPlot, 0);
  ExpectMainOffersLinking();
  // A new link can be started and shows its items again.
  const int32_t next = NewPlot();
  // A plot opened after the link has closed must not come up with the link's items.
  ExpectOffersLinking(Form(next));
  LinkToMapInfo();
  // An empty list of message boxes shows that the second link started without any complaint about
  // the first.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_NE(App().mapinfo.gMapInfoLinked, 0);
  EXPECT_TRUE(App().shell.mainMenus.mnuMapInfoTop.visible);
  // Closes the second link, so that the test does not end with one still open.
  CloseMapInfoLink();
}

INSTANTIATE_TEST_SUITE_P(FromAPlotOrNone, LastPlotClosings, ::testing::Values(true, false));

TEST(PlotCaption, TitleDataPartAndLink) {
  using S = SecondaryDataType;
  using D = DataType;
  struct Case {
    DataType dataType;
    int16_t useSecondary;
    SecondaryDataType secondaryType;
    int16_t linked;
    const char* axisLabel;
    const char* table;
    const char* caption;
  } cases[] = {
      {D::kPlanes, 0, S::kNone, 0, "", "", "Plot 1: a.txt   [Planes]     "},
      {D::kLines, 0, S::kNone, 0, "", "", "Plot 1: a.txt   [Lines]      "},
      {D::kPolarLines, 0, S::kNone, 0, "", "", "Plot 1: a.txt   [Polar Lines]"},
      {D::kPlanes, -1, S::kPlane, 0, "", "", "Plot 1: a.txt   [2nd Planes]     "},
      {D::kPlanes, 0, S::kPlane, 0, "", "", "Plot 1: a.txt   [1st Planes]     "},
      {D::kLines, 0, S::kNone, 0, "P & T", "", "Plot 1: a.txt   [ P & T axes]"},
      {D::kLines, 0, S::kNone, -1, "", "Sites", "Plot 1: a.txt   [Lines]       {Linked to: Sites}"},
      {DataType{}, 0, S::kNone, 0, "", "", "Plot 1: a.txt   ["},
  };
  // The padding makes the bracketed type 13 characters wide: [Planes] gets 5 blanks, [Lines] 6 and
  // [Polar Lines] none. The prefixes "1st" and "2nd" are not counted, so [2nd Planes] still gets
  // 5. An axis label replaces the type and has no padding, and a link adds one blank before its
  // brace. A type without a name ends the caption after the opening bracket.
  for (const Case& c : cases) {
    PlotRecord r;
    r.PlotTitle = "Plot 1: a.txt";
    r.DataType = c.dataType;
    r.UseSecondary = c.useSecondary;
    r.SecondaryDataType = c.secondaryType;
    r.LinkedToMapInfo = c.linked;
    r.AxisLabel = c.axisLabel;
    EXPECT_EQ(PlotCaption(r, c.table), c.caption);
  }
}

TEST(PlotCaption, TheDataLayerTabComesOnlyWithNewData) {
  // Merging, overlaying and a blank plot add no tab even when they succeed. The other modes add
  // none when opening failed, was cancelled or brought in a workspace.
  const std::pair<OpenMode, OpenResult> without[] = {
      {OpenMode::kMerge, OpenResult::kOpened},   {OpenMode::kOverlay, OpenResult::kOpened},
      {OpenMode::kBlank, OpenResult::kOpened},   {OpenMode::kNew, OpenResult::kFailed},
      {OpenMode::kFile, OpenResult::kCancelled}, {OpenMode::kBinary, OpenResult::kFailed},
      {OpenMode::kFile, OpenResult::kWorkspace}};
  for (const auto& [mode, result] : without) {
    PlotFormControls form;
    // Starting from one tab makes an unchanged size of 1 mean that none was added.
    form.tabs.resize(1);
    AddDataLayerTab(form, mode, result);
    EXPECT_EQ(form.tabs.size(), 1u) << OpenModeWord(mode) << " " << static_cast<int>(result);
  }
  PlotFormControls standard;
  AddDataLayerTab(standard, OpenMode::kFile, OpenResult::kOpened);
  ASSERT_EQ(standard.tabs.size(), 2u);
  EXPECT_EQ(standard.tabs[1].caption, "Data Layer");
  PlotFormControls binary;
  binary.tabs.resize(1);
  AddDataLayerTab(binary, OpenMode::kBinary, OpenResult::kOpened);
  EXPECT_EQ(binary.tabs.size(), 2u);

  PlotFormControls one;
  one.tabs.resize(1);
  // Selected tabs count from 1 while the vector counts from 0, so the new tabs[1] is selected as
  // tab 2.
  one.selectedTab = 1;
  AddDataLayerTab(one, OpenMode::kNew, OpenResult::kOpened);
  ASSERT_EQ(one.tabs.size(), 2u);
  // The caption depends on the mode: kNew gives "Data layer" with a small l, kFile gives "Data
  // Layer". The comparison is exact, so the two must not be merged into one string.
  EXPECT_EQ(one.tabs[1].caption, "Data layer");
  EXPECT_EQ(one.tabs[1].tooltip, "Select main data set");
  EXPECT_EQ(one.selectedTab, 2);
}

}  // namespace
}  // namespace tv
