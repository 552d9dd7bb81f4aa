/*
 * Drives the model of the rotation dialog without a real window: a fake view records what the
 * model asks of its window, and hooks record redraws and overlay changes. Tests make a plot
 * current, show the dialog, then click options, fill boxes or pick from the plot, and read the
 * outcome from the model, the plot record and the point arrays. The model is reached through
 * RotationDialog() and outlives a single test, so the view must be attached before use and
 * detached afterwards. The plot's RotationOption holds the chosen option, with a negative sign
 * when the unfold box is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisPlots.h"
#include "analysis/RotationDialog.h"
#include "platform/testing/FakePlatform.h"
#include "shell/ToolDialogs.h"

namespace tv {
namespace {

using namespace analysis_plots;

class FakeView : public RotationDialogView {
 public:
  void Refresh() override { ++refreshes; }
  // The 1200 is the screen height and the 1000 the main window's width, from which the first
  // position follows: 0.6 of 1000 is 600 and a quarter of 1200 is 300.
  Geometry ScreenGeometry() override { return {1600, 1200, 1000}; }
  void PlaceTopMost(int left, int top) override { placed.emplace_back(left, top); }
  bool IsMinimised() const override { return minimised; }
  void OpenWindow() override { ++opened; }
  void HideWindow() override { ++hidden; }

  int refreshes = 0, opened = 0, hidden = 0;
  // Set by the tests to see what the model leaves undone while its window is minimised.
  bool minimised = false;
  std::vector<std::pair<int, int>> placed;
};

// Plot 1: fault planes with slip lines and an appended line; plot 2: lines alone.
class RotationDialogTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    Hooks& h = App().hooks;
    h.plotWindowCaption = [](int32_t plot) { return "Plot " + std::to_string(plot) + ": data"; };
    h.showInfoLine = [this](const std::string& text) { infoLines.push_back(text); };
    // A plus sign marks a redraw with recalculation. gRecalcPlot and the density are copied here
    // because they matter at the moment of the redraw; gRecalcPlot is back at 0 once the rotation
    // has finished.
    h.replotActivePlot = [this](bool recalc) {
      calls.push_back(recalc ? "replot+" : "replot");
      recalcPlotAtReplot = App().analysis.gRecalcPlot;
      densityAtReplot = App().plots.gPlotData(1).MaxPointDensity;
    };
    h.setSecondaryOverlay = [this](bool on) {
      calls.push_back(on ? "overlay on" : "overlay off");
      if (!on) densityAtOverlayOff = App().plots.gPlotData(1).MaxPointDensity;
    };
    MakeFaultPlot(false);
    RotationDialog().AttachView(&view);
  }
  // Plot 1 with the set shown as asked; plot 2 behind it.
  void MakeFaultPlot(bool showSecondary) {
    MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine, showSecondary);
    Rec().LineAppended = kTrue16;
    AddRow(30, 90, 30, 90);
    AddRow(50, 180, 20, 270);
    App().plots.AddSlot();
    Rec(2).PrimaryDataType = PrimaryDataType::kLines;
    // The dialog does not load for a plot without data, so plot 2 needs a count above 0 to be
    // usable.
    Rec(2).NumData = 1;
  }
  // The view is a member of the fixture and is destroyed with it, so the model must not keep the
  // pointer.
  void TearDown() override { RotationDialog().AttachView(nullptr); }

  RotationDialogModel& D() { return RotationDialog(); }
  void Show(int32_t plot) {
    // ShowRotationDialog loads from the current plot, so the plot has to be chosen first.
    App().plots.gCurrentPlot = plot;
    ShowRotationDialog();
  }

  FakeView view;
  std::vector<std::string> infoLines, calls;
  // The starting values of -1 stay if a hook was never called, which sets that case apart from a
  // recorded 0.
  int32_t recalcPlotAtReplot = -1;
  float densityAtOverlayOff = -1, densityAtReplot = -1;
};

TEST_F(RotationDialogTest, ShownForAPlotWithDataLoadedFromThatPlot) {
  App().plots.gCurrentPlot = 1;
  Rec(1).NumData = 0;
  ShowRotationDialog();
  EXPECT_FALSE(D().IsLoaded());
  Rec(1).NumData = 2;
  ShowRotationDialog();
  EXPECT_TRUE(D().IsLoaded());
  // The open flag is -1 while the dialog is loaded and 0 after it is cancelled.
  EXPECT_EQ(App().analysis.gRotationDialogOpen, -1);
  EXPECT_EQ(D().Caption(), "Rotate: Plot 1: data");
  EXPECT_EQ(view.opened, 1);
  // At 0.6 of the main window's width and a quarter of the screen's height.
  EXPECT_EQ(view.placed, (std::vector<std::pair<int, int>>{{600, 300}}));
  // Activation chose the plot's first option.
  EXPECT_EQ(Rec(1).RotationOption, 3);
  EXPECT_TRUE(D().optRotate(3).value);
  EXPECT_EQ(D().txtRotAngle(1), "0");
  EXPECT_EQ(D().txtRotAngle(2), "360");
  EXPECT_EQ(D().txtRotAngleSense(), "NE");
  EXPECT_EQ(D().lblRotInfo(),
            "Rotation angles looking downplunge:\r\n+ve clockwise   -ve anticlockwise.\r\nData can "
            "be chosen from the projection using the mouse.");
}

TEST_F(RotationDialogTest, TheUnfoldOptionsFollowThePlotsData) {
  using S = SecondaryDataType;
  struct Case {
    SecondaryDataType secondary;
    bool lineAppended;
    int16_t option;
    bool first, second, checkEnabled, checked;
  };
  // Option 1 needs secondary data and an appended line, option 2 only secondary data. The check
  // box is for secondary lines alone: with -1 it comes up checked, while -2 on a plot with
  // secondary planes leaves it disabled and unchecked.
  const Case cases[] = {
      {S::kLine, true, -1, true, true, true, true},
      {S::kLine, true, 2, true, true, true, false},
      {S::kLine, false, 0, false, true, true, false},
      {S::kPlane, true, -2, true, true, false, false},
      {S::kNone, true, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(Code(c.secondary)) + " " + std::to_string(c.option));
    // Unloaded first, so that each case is loaded anew from the changed record.
    D().Unload();
    Rec(1).SecondaryDataType = c.secondary;
    Rec(1).LineAppended = TruthFlag(c.lineAppended);
    Rec(1).RotationOption = c.option;
    Rec(1).UseSecondary = kTrue16;  // so that no unfolding option is refused
    Show(1);
    EXPECT_EQ(D().optRotate(1).enabled, c.first);
    EXPECT_EQ(D().optRotate(2).enabled, c.second);
    EXPECT_EQ(D().chkUnfoldOption().enabled, c.checkEnabled);
    EXPECT_EQ(D().chkUnfoldOption().value, c.checked);
  }
}

TEST_F(RotationDialogTest, EachOptionShowsItsPanelsTextsAndHelp) {
  // The three panels are the axis or plane, the angle or strike, and the horizontal line. Option 1
  // shows none, as it takes its fold axis from each data row. The headings are compared even where
  // their panel is hidden.
  struct Case {
    int option;
    std::array<bool, 3> panels;
    std::string head0, head1, label0, label2, helpStart;
  };
  const Case cases[] = {
      {3,
       {true, true, false},
       "Rotation Axis",
       "Rotation Angle",
       "Plunge",
       "degrees",
       "Rotation angles looking downplunge:"},
      {4,
       {true, true, true},
       "Plane to Rotate",
       "New Strike",
       "Dip",
       "azimuth",
       "Enter plane to be rotated to vertical plus the new azimuth of this plane plus the pitch "
       "of the line in the plane that is to become horizontal."},
      {5,
       {true, false, false},
       "Line to Rotate",
       "New Strike",
       "Plunge",
       "azimuth",
       "Enter plunge and azimuth of line to rotate to the vertical."},
      {2,
       {true, false, false},
       "Fold Axis",
       "New Strike",
       "Plunge",
       "azimuth",
       "This option tracks the rotation your Secondary data as the Primary planes are unfolded "
       "around the indicated fold axis.\r\nThe algorithm first rotates the axis to horizontal "
       "then unfolds the Primary plane to horizontal."},
      {1,
       {false, false, false},
       "Fold Axis",
       "New Strike",
       "Plunge",
       "azimuth",
       "This option tracks the rotation your Secondary data as the Primary planes are unfolded "
       "around the Appended fold axis line in each data row."},
  };
  Rec(1).UseSecondary = kTrue16;
  Show(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    D().ClickOption(c.option);
    EXPECT_EQ(Rec(1).RotationOption, c.option);
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(D().PanelVisible(p), c.panels[static_cast<std::size_t>(p)]);
    EXPECT_EQ(D().fraAngleHead(0), c.head0);
    EXPECT_EQ(D().fraAngleHead(1), c.head1);
    EXPECT_EQ(D().fraAngleHead(2), "Horizontal line");
    EXPECT_EQ(D().lblRotMenu(0), c.label0);
    EXPECT_EQ(D().lblRotMenu(2), c.label2);
    EXPECT_EQ(D().lblRotInfo().rfind(c.helpStart, 0), 0u) << D().lblRotInfo();
    const std::string mouse = "\r\nData can be chosen from the projection using the mouse.";
    // The size is tested first: for a shorter text the unsigned subtraction would wrap round and
    // compare would throw.
    const bool withMouse =
        D().lblRotInfo().size() >= mouse.size() &&
        D().lblRotInfo().compare(D().lblRotInfo().size() - mouse.size(), mouse.size(), mouse) == 0;
    // Option 1 has no boxes to fill, so its help does not mention the mouse.
    EXPECT_EQ(withMouse, c.option > 1);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(D().optRotate(n).value, n == c.option);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RotationDialogTest, BoxFourGuardsOfTheStrikeAndAngleOptions) {
  // Box 4 is shared: an angle for option 3 and a strike for option 4. Choosing option 4 puts 360
  // in place of a text under three characters, and choosing option 3 puts 0 in place of a value
  // above 360. So 0 becomes 360, 400 becomes 0 and 135 stays.
  Show(1);
  EXPECT_EQ(D().txtRotAngle(4), "0");
  D().ClickOption(4);
  EXPECT_EQ(D().txtRotAngle(4), "360");
  D().ClickOption(3);
  EXPECT_EQ(D().txtRotAngle(4), "360");  // not above 360: a full turn
  D().SetBoxText(4, "400");
  D().ClickOption(3);
  EXPECT_EQ(D().txtRotAngle(4), "0");
  D().SetBoxText(4, " 45 ");
  D().ClickOption(4);
  EXPECT_EQ(D().txtRotAngle(4), "360");  // two characters once trimmed
  D().SetBoxText(4, "135");
  D().ClickOption(4);
  EXPECT_EQ(D().txtRotAngle(4), "135");
}

TEST_F(RotationDialogTest, UnfoldingIsRefusedForPlotsWithoutBedsShownUnderTheirLines) {
  using P = PrimaryDataType;
  using S = SecondaryDataType;
  struct Case {
    bool showsSecondary;
    PrimaryDataType primary;
    SecondaryDataType secondary;
    std::string start;  // "" accepted
  };
  const Case cases[] = {
      {true, P::kPlanes, S::kLine, ""},
      {true, P::kLines, S::kLine,
       "The data in this plot are not linked to any planes which can be unfolded."},
      {false, P::kPlanes, S::kLine,
       "Although your dataset contains both Primary planes and Secondary orientationdata, you "
       "are currently not focussed"},
      {false, P::kLines, S::kLine,
       "The data  format you have indicated in the Data Format dialog is not "
       "compatible with this type of unfolding rotation."},
      {false, P::kPlanes, S::kNone, "The data  format"},
  };
  // The first case is accepted and leaves option 2 set, so the refusal after it has to put option
  // 3 back, both in the record and on the buttons.
  Show(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    boxes.shown.clear();
    // With lines paired to lines, this flag alone decides which of two messages appears: the
    // missing link to planes when the secondary data is shown, the unsuitable data format when it
    // is not.
    Rec(1).UseSecondary = TruthFlag(c.showsSecondary);
    Rec(1).PrimaryDataType = c.primary;
    Rec(1).SecondaryDataType = c.secondary;
    D().SelectOption(2);
    if (c.start.empty()) {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(Rec(1).RotationOption, 2);
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind(c.start, 0), 0u) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes.shown[0].title, kVersionTitle);
    EXPECT_EQ(Rec(1).RotationOption, 3);
    EXPECT_TRUE(D().optRotate(3).value);
    EXPECT_FALSE(D().optRotate(2).value);
    EXPECT_EQ(D().fraAngleHead(0), "Rotation Axis");
  }
}

TEST_F(RotationDialogTest, RotatePlotStoresTheOptionRotatesAndReplots) {
  // Unfolding is accepted only where the secondary data is shown, and this test goes on to option
  // 2.
  MakeFaultPlot(true);
  Show(1);
  D().SetUnfoldChecked(true);
  D().ClickOption(3);  // the force flag has no effect on options 3 to 5
  D().SetBoxText(1, "90");
  D().SetBoxText(4, "30");
  D().ClickRotatePlot();
  EXPECT_EQ(Rec(1).RotationOption, 3);
  // The axis is vertical, so a clockwise turn of 30 only adds to the azimuth: the slip line of row
  // 1 goes from 90 to 120.
  EXPECT_EQ(App().plots.Points(1).gSecAz(1), 120);
  EXPECT_EQ(calls, (std::vector<std::string>{"replot+"}));
  // The plot is named for recalculation while it is redrawn and released afterwards.
  EXPECT_EQ(recalcPlotAtReplot, 1);
  EXPECT_EQ(App().analysis.gRecalcPlot, 0);
  EXPECT_EQ(Rec(1).GridDivisions, 0);
  EXPECT_NE(Rec(1).Changed, kFalse16);

  D().ClickOption(2);
  D().SetBoxText(1, "0");
  D().SetBoxText(2, "0");
  D().ClickRotatePlot();
  // The box was checked before option 3 was used and still is, so option 2 is stored with the
  // negative sign. Unfolding lays the plane of row 1 flat.
  EXPECT_EQ(Rec(1).RotationOption, -2);
  EXPECT_EQ(App().plots.Points(1).gDataDip(1), 0);

  // Nothing without valid data.
  calls.clear();
  Rec(1).NumData = 0;
  D().ClickRotatePlot();
  EXPECT_TRUE(calls.empty());
}

TEST_F(RotationDialogTest, APlotWithTheSecondaryOverlayGetsItAgainFromTheRotatedData) {
  // Set before the dialog is shown, so the rotation finds a plot that already carries the overlay.
  Rec(1).SecondaryOverlay = 1;
  Show(1);
  D().SetBoxText(1, "90");
  D().SetBoxText(4, "30");
  D().ClickRotatePlot();
  // Off, re-sorted and counted (the point densities, 1 of 2 data each), then
  // the overlay of the rotated data replots.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "overlay off");
  // A density of 0 at this moment shows that the overlay is taken off before the rotated data is
  // counted.
  EXPECT_EQ(densityAtOverlayOff, 0);
  EXPECT_EQ(densityAtReplot, 50);
  EXPECT_EQ(calls.back(), "replot");
  EXPECT_EQ(Rec(1).Overlays(0, 0), 1);
  // The index is the first one past the plot's own rows. There the slip line of row 1 stands with
  // its new azimuth, 90 turned by 30.
  EXPECT_EQ(App().plots.Points(1).gSecAz(Rec(1).NumRows + 1), 120);
}

TEST_F(RotationDialogTest, FocusedBoxesArmTheMouseAndPicksFillThem) {
  Show(1);
  int16_t& pick = App().analysis.gRotationPickBox;
  D().FocusBox(2, true);
  // The pick number is not the box number. Box 2 arms 1, and one pick then fills boxes 1 and 2
  // together; box 3 arms 3, the sense box 2 and box 4 arms 4. Losing the focus sets it to 0.
  EXPECT_EQ(pick, 1);
  D().PickFromPlot(30 * kDeg, 200 * kDeg);
  EXPECT_EQ(D().txtRotAngle(1), "30");
  EXPECT_EQ(D().txtRotAngle(2), "200");
  D().FocusBox(2, false);
  EXPECT_EQ(pick, 0);
  D().PickFromPlot(10 * kDeg, 10 * kDeg);
  EXPECT_EQ(D().txtRotAngle(1), "30");  // nothing armed

  // For the plane option the pick is the plane whose pole is under the mouse.
  D().ClickOption(4);
  D().FocusBox(1, true);
  D().PickFromPlot(30 * kDeg, 200 * kDeg);
  // The pole 30/200 belongs to the plane that dips 90 - 30 = 60 towards 200 - 180 = 20, written
  // with three digits as 020.
  EXPECT_EQ(D().txtRotAngle(1), "60");
  EXPECT_EQ(D().txtRotAngle(2), "020");

  D().FocusBox(3, true);
  EXPECT_EQ(pick, 3);
  EXPECT_EQ(infoLines.back(), "Choose new setting from plot with mouse");
  // The pitch is measured in the plane held by boxes 1 and 2, so those must be filled first. A
  // line too far off that plane leaves the box as it was.
  D().PickFromPlot(0, 110 * kDeg);  // the strike line of 60/020
  EXPECT_EQ(D().txtRotAngle(3), "0");
  D().PickFromPlot(30 * kDeg, 300 * kDeg);  // about 7 degrees off the plane
  EXPECT_EQ(D().txtRotAngle(3), "0");
  D().FocusBox(kSenseBox, true);
  EXPECT_EQ(pick, 2);
  D().FocusBox(4, true);
  EXPECT_EQ(pick, 4);
  D().PickFromPlot(0, 95 * kDeg);
  EXPECT_EQ(D().txtRotAngle(4), "095");
  D().PickFromPlot(20 * kDeg, 15 * kDeg);  // too steep for a strike
  EXPECT_EQ(D().txtRotAngle(4), "095");
  view.minimised = true;
  D().PickFromPlot(0, 15 * kDeg);
  EXPECT_EQ(D().txtRotAngle(4), "095");
}

TEST_F(RotationDialogTest, ANewActivePlotShowsItsOwnOptionAndForceFlag) {
  Rec(1).UseSecondary = kTrue16;
  Show(1);
  D().SetBoxText(1, "12");
  // Plot 2 holds lines without secondary data, so option 1 is disabled for it.
  Rec(2).RotationOption = 5;
  App().plots.gCurrentPlot = 2;
  RetargetRotationDialog("Plot 2: lines");
  EXPECT_EQ(D().Caption(), "Rotate: Plot 2: lines");
  EXPECT_TRUE(D().optRotate(5).value);
  EXPECT_FALSE(D().optRotate(1).enabled);
  EXPECT_EQ(D().txtRotAngle(1), "12");  // the boxes belong to no plot

  // The sign is taken apart on loading: option 1 is selected and the unfold box checked.
  Rec(1).RotationOption = -1;
  App().plots.gCurrentPlot = 1;
  RetargetRotationDialog("Plot 1: data");
  EXPECT_TRUE(D().optRotate(1).value);
  EXPECT_TRUE(D().chkUnfoldOption().value);

  // A minimised dialog only takes the caption.
  view.minimised = true;
  App().plots.gCurrentPlot = 2;
  RetargetRotationDialog("Plot 2: lines");
  EXPECT_EQ(D().Caption(), "Rotate: Plot 2: lines");
  // Plot 2 has option 5, but the button of plot 1 stays selected while the dialog is minimised.
  EXPECT_TRUE(D().optRotate(1).value);
}

TEST_F(RotationDialogTest, CancelUnloadsAndTheNextShowingStartsAfresh) {
  Show(1);
  D().SetBoxText(3, "45");
  D().FocusBox(3, true);
  // Deactivate hands the model the window's position. Cancel forgets it along with the box texts,
  // so the next showing starts from 600, 300 again.
  D().Deactivate(50, 70);
  D().ClickCancel();
  EXPECT_FALSE(D().IsLoaded());
  EXPECT_EQ(App().analysis.gRotationDialogOpen, 0);
  EXPECT_EQ(App().analysis.gRotationPickBox, 0);
  EXPECT_EQ(view.hidden, 1);
  Show(1);
  EXPECT_EQ(D().txtRotAngle(3), "0");
  EXPECT_EQ(view.placed.back(), (std::pair<int, int>{600, 300}));

  // A dialog moved by the user comes back there on its next activation.
  D().Deactivate(50, 70);
  D().Activate();
  EXPECT_EQ(view.placed.back(), (std::pair<int, int>{50, 70}));
  view.minimised = true;
  // The position of a minimised window is not taken over, so 50, 70 remains the place to return
  // to.
  D().Deactivate(5, 5);
  view.minimised = false;
  D().Activate();
  EXPECT_EQ(view.placed.back(), (std::pair<int, int>{50, 70}));
}

TEST_F(RotationDialogTest, HiddenAndShownWithTheOtherToolDialogs) {
  struct Window : ToolDialogWindow {
    void HideWindow() override { ++hides; }
    void ShowModeless() override { ++shows; }
    void Minimise() override {}
    void Unload() override {}
    int hides = 0, shows = 0;
  } window;
  // The table holds a bare pointer to a local object, so the entry is cleared before the test
  // ends. The checks in between are EXPECTs, which do not leave the test before that line.
  App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)] = &window;
  Show(1);
  HideModelessDialogs(true);
  HideModelessDialogs(false);
  EXPECT_EQ(window.hides, 1);
  EXPECT_EQ(window.shows, 1);
  App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)] = nullptr;
}

}  // namespace
}  // namespace tv
