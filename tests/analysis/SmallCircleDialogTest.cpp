#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/SmallCircleDialog.h"
#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircles.h"
#include "data/PlotSlots.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/NewPlotDefaults.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

class FakeView : public SmallCircleDialogView {
 public:
  void Refresh() override { ++refreshes; }
  Surface* Preview() override { return &preview; }
  void PlaceWindow() override { ++placed; }
  void OpenWindow() override { ++opened; }
  void HideWindow() override { ++hidden; }

  RecordingSurface preview{81, 81};
  int refreshes = 0, placed = 0, opened = 0, hidden = 0;
};

std::size_t Lines(const RecordingSurface& s) { return s.Count(DrawKind::Line); }

Rgb Pen(int index) { return static_cast<Rgb>(App().settings.ColourArray[index]) & 0xFFFFFF; }

// Where the curve of a cone (degrees) starts on plot 1's net.
std::pair<double, double> StartOf(double plunge, double azimuth, double angle) {
  constexpr double kDeg = 3.14159265358979 / 180;
  RecordingSurface s;
  DrawSmallCircleCurve(&s, plunge * kDeg, azimuth * kDeg, angle * kDeg, 1, 100, kNotXorPen, 0, 1);
  return {s.Calls().front().x1, s.Calls().front().y1};
}

// How often a circle starting there was drawn: drawing twice erases, so an odd
// count leaves it on the picture and an even one takes it off.
int Times(const RecordingSurface& s, std::pair<double, double> start) {
  int n = 0;
  for (const DrawCall& c : s.CallsOf(DrawKind::Point))
    if (c.x1 == start.first && c.y1 == start.second) ++n;
  return n;
}

class SmallCircleDialogTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.AddSlot();
    plots.AddSlot();
    SetNewFVariables(1);
    SetNewFVariables(2);
    plots.gCurrentPlot = 1;
    SetPlotPicture(1, &picture1);
    SetPlotPicture(2, &picture2);
    App().hooks.showInfoLine = [this](const std::string& text) { infoLines.push_back(text); };
    App().hooks.plotWindowCaption = [](int32_t plot) { return "Plot " + std::to_string(plot); };
    SmallCircleDialog().AttachView(&view);
  }
  void TearDown() override { SmallCircleDialog().AttachView(nullptr); }

  SmallCircleDialogModel& D() { return SmallCircleDialog(); }
  SmallCircle& Set(int k, int32_t plot = 1) {
    return *App().plots.gPlotData(plot).PlotSmallCircles->Item(k);
  }
  void TypeSet(int k, const std::string& plunge, const std::string& direction,
               const std::string& angle) {
    D().SetBoxText(FirstBoxOfSet(k), plunge);
    D().SetBoxText(FirstBoxOfSet(k) + 1, direction);
    D().SetBoxText(FirstBoxOfSet(k) + 2, angle);
  }
  // Makes plot 2 current and tells the dialog, as the shell does.
  void SwitchTo(int32_t plot) {
    App().plots.gCurrentPlot = plot;
    RetargetSmallCircleDialog("Plot " + std::to_string(plot));
  }

  FakeView view;
  RecordingSurface picture1, picture2;
  std::vector<std::string> infoLines;
};

TEST_F(SmallCircleDialogTest, ShowingTogglesTheDialogAndLoadsTheActivePlotsSets) {
  SmallCircle& s2 = Set(2);
  s2.AxisPl = "40";
  s2.AxisAz = "N20E";
  s2.Angle = "15";
  s2.LineColour = 4;
  s2.lineStyle = 3;
  s2.LineWidth = 2;
  Set(1).LineColour = 6;
  Set(1).lineStyle = 0;

  ShowSmallCircleDialog();
  EXPECT_EQ(App().analysis.gSmallCircleDialogOpen, -1);
  EXPECT_TRUE(D().IsShown());
  EXPECT_EQ(view.placed, 1);
  EXPECT_EQ(view.opened, 1);
  EXPECT_EQ(D().Caption(), "Small Circles on: Plot 1");
  EXPECT_EQ(D().ActiveForm(), 1);
  EXPECT_EQ(D().txtSmallCircle(4).text, "40");
  EXPECT_EQ(D().txtSmallCircle(5).text, "N20E");
  EXPECT_EQ(D().txtSmallCircle(6).text, "15");
  EXPECT_TRUE(D().chkSmallCircle(2).enabled);
  EXPECT_FALSE(D().chkSmallCircle(2).value);
  EXPECT_FALSE(D().chkSmallCircle(1).enabled);  // nothing typed for it yet
  // The choosers show set 1's line; the preview is drawn in it.
  EXPECT_EQ(D().CurrentColour(), 6);
  EXPECT_EQ(D().MarkedSwatch(), 6);
  EXPECT_EQ(D().MarkedStyle(), 0);
  EXPECT_EQ(view.preview.ScaleLeft(), -120);
  EXPECT_EQ(view.preview.ScaleTop(), 120);
  ASSERT_EQ(view.preview.Count(DrawKind::Circle), 1u);
  EXPECT_EQ(view.preview.Last().r, 100);
  EXPECT_EQ(view.preview.Last().colour, Pen(6));
  EXPECT_EQ(view.preview.BackColor(), Pen(0));

  ShowSmallCircleDialog();
  EXPECT_EQ(App().analysis.gSmallCircleDialogOpen, 0);
  EXPECT_FALSE(D().IsShown());
  EXPECT_EQ(view.hidden, 1);
  ShowSmallCircleDialog();
  EXPECT_EQ(view.placed, 1);  // loaded once; shown again as it was
  EXPECT_EQ(view.opened, 2);
  EXPECT_EQ(App().analysis.gSmallCircleDialogOpen, -1);

  D().Activate();
  EXPECT_EQ(infoLines.back(),
            "Double click any box to activate that set for mouse input directly from the plot.");
}

TEST_F(SmallCircleDialogTest, TypingStoresCapitalsAndSwitchesAShownSetOffWhichErasesIt) {
  ShowSmallCircleDialog();
  TypeSet(1, "60", "n34w", "30");
  EXPECT_EQ(Set(1).AxisPl, "60");
  EXPECT_EQ(Set(1).AxisAz, "N34W");
  EXPECT_EQ(Set(1).Angle, "30");
  EXPECT_EQ(D().txtSmallCircle(2).text, "n34w");  // the box keeps what was typed

  D().ClickShowCircle(1);
  EXPECT_TRUE(D().chkSmallCircle(1).value);
  EXPECT_TRUE(Set(1).Visible);
  const auto first = StartOf(60, 326, 30);
  EXPECT_EQ(Times(picture1, first) % 2, 1);
  EXPECT_EQ(D().SmallCircleFocus(), 1);
  EXPECT_EQ(D().txtSmallCircle(1).fore, kCurrentSetText);
  EXPECT_EQ(D().txtSmallCircle(3).fore, kCurrentSetText);

  picture1.Clear();
  D().SetBoxText(3, "25");
  EXPECT_EQ(Set(1).Angle, "25");
  EXPECT_FALSE(D().chkSmallCircle(1).value);
  EXPECT_FALSE(Set(1).Visible);
  EXPECT_EQ(Lines(picture1), 100u);  // the old circle once more: erased
  EXPECT_EQ(Times(picture1, first), 1);
  EXPECT_EQ(D().SmallCircleFocus(), 0);
  EXPECT_EQ(D().txtSmallCircle(1).fore, kBlack);

  picture1.Clear();
  D().ClickShowCircle(1);
  EXPECT_TRUE(Set(1).Visible);
  EXPECT_EQ(Set(1).LastPlotAng, static_cast<float>(25 * 3.14159265358979 / 180));
  EXPECT_EQ(Times(picture1, first), 0);  // only the new circle
  EXPECT_EQ(Times(picture1, StartOf(60, 326, 25)) % 2, 1);
  EXPECT_EQ(D().SmallCircleFocus(), 1);

  // Reloaded from the set, the direction shows in capitals.
  SwitchTo(2);
  SwitchTo(1);
  EXPECT_EQ(D().txtSmallCircle(2).text, "N34W");
}

TEST_F(SmallCircleDialogTest, AnEmptyBoxDisablesItsSetsSwitchAndAnyTypedBoxEnablesIt) {
  ShowSmallCircleDialog();
  TypeSet(3, "10", "20", "30");
  EXPECT_TRUE(D().chkSmallCircle(3).enabled);
  D().SetBoxText(8, "");
  EXPECT_FALSE(D().chkSmallCircle(3).enabled);
  D().ClickShowCircle(3);  // a disabled switch takes no click
  EXPECT_FALSE(D().chkSmallCircle(3).value);
  D().SetBoxText(9, "35");
  EXPECT_TRUE(D().chkSmallCircle(3).enabled);
  // An empty direction cannot be drawn: the switch does not stay on.
  D().ClickShowCircle(3);
  EXPECT_FALSE(D().chkSmallCircle(3).value);
  EXPECT_FALSE(Set(3).Visible);
  EXPECT_TRUE(picture1.Calls().empty());
  EXPECT_EQ(D().SmallCircleFocus(), 3);
}

TEST_F(SmallCircleDialogTest, ChoosersWithoutACurrentSetOnlyMoveTheirMarks) {
  ShowSmallCircleDialog();
  const std::size_t previewCalls = view.preview.Calls().size();
  ASSERT_EQ(D().SmallCircleFocus(), 0);
  D().ClickColour(5);
  D().ClickLineStyle(3);
  D().MoveWidthSlider(8);
  EXPECT_EQ(D().MarkedSwatch(), 5);
  EXPECT_EQ(D().MarkedStyle(), 3);
  EXPECT_EQ(D().SliderPosition(), 8);
  EXPECT_EQ(D().CurrentWidth(), 3);
  EXPECT_EQ(view.preview.Calls().size(), previewCalls);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(Set(k).LineColour, App().settings.gGirdleStyles(0, 10 + k));
    EXPECT_EQ(Set(k).lineStyle, App().settings.gGirdleStyles(1, 10 + k));
    EXPECT_EQ(Set(k).LineWidth, App().settings.gGirdleStyles(2, 10 + k));
  }
  D().ClickLineStyle(kStylePreview);  // the preview takes no click
  EXPECT_EQ(D().MarkedStyle(), 3);

  // A colour or style without a picture marks none, and stays the set's own.
  Set(3).LineColour = 0;
  Set(3).lineStyle = 4;
  D().ClickBox(8);
  EXPECT_FALSE(D().MarkedSwatch());
  EXPECT_FALSE(D().MarkedStyle());
  EXPECT_EQ(view.preview.Last().drawStyle, 4);
  EXPECT_EQ(Set(3).LineColour, 0);
}

TEST_F(SmallCircleDialogTest, ALineChoiceForTheCurrentSetRedrawsItOnlyWhileItIsShown) {
  ShowSmallCircleDialog();
  TypeSet(2, "50", "120", "30");
  D().ClickShowCircle(2);
  const Rgb oldPen = picture1.Last().colour;
  picture1.Clear();

  D().ClickColour(9);
  EXPECT_EQ(Set(2).LineColour, 9);
  const Rgb newPen = Pen(9);
  ASSERT_EQ(Lines(picture1), 200u);  // erased in the old colour, drawn in the new
  EXPECT_EQ(picture1.Calls().front().colour, oldPen);
  EXPECT_EQ(picture1.Last().colour, newPen);
  EXPECT_EQ(view.preview.Last().colour, newPen);
  EXPECT_EQ(Set(2).LastPlotColour, 9);

  picture1.Clear();
  D().MoveWidthSlider(9);
  EXPECT_EQ(Set(2).LineWidth, 2);
  EXPECT_EQ(picture1.Last().drawWidth, 2);
  EXPECT_EQ(view.preview.Last().drawWidth, 2);

  // Hidden: the set and the preview change, the plot does not.
  D().ClickShowCircle(2);
  D().ClickBox(4);
  ASSERT_EQ(D().SmallCircleFocus(), 2);
  picture1.Clear();
  D().ClickLineStyle(1);
  EXPECT_EQ(Set(2).lineStyle, 1);
  EXPECT_EQ(view.preview.Last().drawStyle, 1);
  EXPECT_TRUE(picture1.Calls().empty());
  // The slider never follows the current set's width.
  Set(1).LineWidth = 6;
  D().ClickBox(1);
  EXPECT_EQ(D().CurrentWidth(), 6);
  EXPECT_EQ(D().SliderPosition(), 9);
}

TEST_F(SmallCircleDialogTest, DoubleClicksArmOneSetForMouseInputAtATime) {
  ShowSmallCircleDialog();
  D().DoubleClickBox(5);
  EXPECT_EQ(D().TextBoxIndex(), 4);
  EXPECT_TRUE(App().analysis.gSmallCirclePick);
  EXPECT_EQ(D().txtSmallCircle(4).back, kArmedSetBack);
  EXPECT_EQ(D().txtSmallCircle(6).fore, kArmedSetText);
  EXPECT_EQ(D().SmallCircleFocus(), 2);
  EXPECT_EQ(infoLines.back(),
            "Left click on plot, and drag mouse, to set centre and angle of small circle.");

  D().DoubleClickBox(10);  // another set: the first is disarmed
  EXPECT_EQ(D().TextBoxIndex(), 10);
  EXPECT_FALSE(D().txtSmallCircle(4).back);
  EXPECT_FALSE(D().txtSmallCircle(4).fore);
  EXPECT_EQ(D().txtSmallCircle(12).back, kArmedSetBack);

  D().DoubleClickBox(12);  // the armed set again: disarmed
  EXPECT_EQ(D().TextBoxIndex(), 0);
  EXPECT_FALSE(App().analysis.gSmallCirclePick);
  EXPECT_FALSE(D().txtSmallCircle(10).back);
  EXPECT_EQ(infoLines.back(), "Double click a box to activate it for input using mouse");
}

// Yellow on dark red while armed, whatever is clicked; dark red on the
// window's colours once disarmed while still the current set.
TEST_F(SmallCircleDialogTest, TheArmedSetsTextStaysReadable) {
  ShowSmallCircleDialog();
  struct Step {
    const char* action;
    std::function<void()> act;
    int box;
    std::optional<Rgb> fore, back;
  };
  const Step steps[] = {
      {"armed", [&] { D().DoubleClickBox(5); }, 4, kArmedSetText, kArmedSetBack},
      {"a box of the armed set clicked", [&] { D().ClickBox(6); }, 6, kArmedSetText, kArmedSetBack},
      {"another set clicked", [&] { D().ClickBox(1); }, 5, kArmedSetText, kArmedSetBack},
      {"the armed set clicked again", [&] { D().ClickBox(4); }, 4, kArmedSetText, kArmedSetBack},
      {"disarmed by a double click", [&] { D().DoubleClickBox(4); }, 5, kCurrentSetText,
       std::nullopt},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(D().txtSmallCircle(s.box).fore, s.fore) << s.action;
    EXPECT_EQ(D().txtSmallCircle(s.box).back, s.back) << s.action;
  }
  EXPECT_EQ(D().SmallCircleFocus(), 2);
}

TEST_F(SmallCircleDialogTest, APickFillsTheBoxesAndIsStoredAndShownOnRelease) {
  ShowSmallCircleDialog();
  TypeSet(2, "10", "010", "10");
  D().ClickShowCircle(2);
  D().DoubleClickBox(4);
  picture1.Clear();

  // What the plot window writes while the mouse moves and drags.
  D().SetBoxText(4, "45");
  D().SetBoxText(5, "120");
  D().SetBoxText(6, "30");
  EXPECT_EQ(Set(2).AxisPl, "10");  // nothing stored during the pick
  EXPECT_TRUE(D().chkSmallCircle(2).value);
  EXPECT_TRUE(picture1.Calls().empty());

  D().StorePickedCircle();
  EXPECT_EQ(Set(2).AxisPl, "45");
  EXPECT_EQ(Set(2).AxisAz, "120");
  EXPECT_EQ(Set(2).Angle, "30");
  EXPECT_TRUE(Set(2).Visible);
  EXPECT_TRUE(D().chkSmallCircle(2).value);
  EXPECT_EQ(Times(picture1, StartOf(10, 10, 10)), 1);       // the old circle erased
  EXPECT_EQ(Times(picture1, StartOf(45, 120, 30)) % 2, 1);  // the picked one drawn
  EXPECT_EQ(D().TextBoxIndex(), 0);
  EXPECT_FALSE(App().analysis.gSmallCirclePick);
  EXPECT_EQ(D().SmallCircleFocus(), 2);
  EXPECT_EQ(D().txtSmallCircle(4).fore, kCurrentSetText);

  picture1.Clear();
  D().StorePickedCircle();  // nothing armed: nothing happens
  EXPECT_TRUE(picture1.Calls().empty());
}

TEST_F(SmallCircleDialogTest, AnotherActivePlotShowsItsOwnSetsAndDrawsNothingOnIt) {
  ShowSmallCircleDialog();
  TypeSet(1, "60", "326", "30");
  D().ClickShowCircle(1);
  D().DoubleClickBox(1);

  // Plot 2: set 1 hidden with other texts, set 3 shown.
  SmallCircle& a = Set(1, 2);
  a.AxisPl = "20";
  a.AxisAz = "200";
  a.Angle = "15";
  SmallCircle& c = Set(3, 2);
  c.AxisPl = "70";
  c.AxisAz = "10";
  c.Angle = "25";
  App().plots.gCurrentPlot = 2;
  DrawSmallCircles(3, false);
  picture2.Clear();

  SwitchTo(2);
  EXPECT_EQ(D().Caption(), "Small Circles on: Plot 2");
  EXPECT_EQ(D().ActiveForm(), 2);
  EXPECT_EQ(D().txtSmallCircle(1).text, "20");
  EXPECT_EQ(D().txtSmallCircle(9).text, "25");
  EXPECT_FALSE(D().chkSmallCircle(1).value);
  EXPECT_TRUE(D().chkSmallCircle(1).enabled);
  EXPECT_TRUE(D().chkSmallCircle(3).value);
  EXPECT_FALSE(D().chkSmallCircle(2).enabled);
  EXPECT_TRUE(picture2.Calls().empty());
  EXPECT_FALSE(a.Visible);
  EXPECT_TRUE(c.Visible);
  EXPECT_EQ(D().TextBoxIndex(), 0);
  EXPECT_FALSE(App().analysis.gSmallCirclePick);
  EXPECT_FALSE(D().txtSmallCircle(1).back);
  // Plot 1's sets were not written over.
  EXPECT_EQ(Set(1).AxisPl, "60");
  EXPECT_TRUE(Set(1).Visible);

  // Hiding plot 2's shown set works from the switch it shows.
  D().ClickShowCircle(3);
  EXPECT_FALSE(c.Visible);
  EXPECT_EQ(Lines(picture2), 100u);

  SwitchTo(1);
  EXPECT_TRUE(D().chkSmallCircle(1).value);
  EXPECT_FALSE(D().chkSmallCircle(3).value);
}

TEST_F(SmallCircleDialogTest, APlotOpenedInTheSlotOfAClosedOneShowsItsOwnFreshSets) {
  ShowSmallCircleDialog();
  TypeSet(1, "30", "40", "50");
  // Plot 1 closes (its sets released) and a new plot takes its slot.
  App().plots.gPlotData(1).PlotSmallCircles.reset();
  SetNewFVariables(1);
  SwitchTo(1);
  EXPECT_EQ(D().txtSmallCircle(1).text, "");
  EXPECT_FALSE(D().chkSmallCircle(1).enabled);
  D().SetBoxText(3, "12");
  EXPECT_EQ(Set(1).Angle, "12");
}

TEST_F(SmallCircleDialogTest, APlotReadIntoItsSlotShowsTheSetsItWasReadWith) {
  ShowSmallCircleDialog();
  ASSERT_EQ(D().txtSmallCircle(1).text, "");
  // The plot file fills the sets of the plot made empty for it.
  Set(1).AxisPl = "30";
  Set(1).AxisAz = "040";
  Set(1).Angle = "65";
  Set(1).Visible = true;
  PlotReadIntoSlot(1);
  SwitchTo(1);
  EXPECT_EQ(D().txtSmallCircle(1).text, "30");
  EXPECT_EQ(D().txtSmallCircle(2).text, "040");
  EXPECT_EQ(D().txtSmallCircle(3).text, "65");
  EXPECT_TRUE(D().chkSmallCircle(1).value);
  D().SetBoxText(3, "50");  // the set shown is the set edited
  EXPECT_EQ(Set(1).Angle, "50");
  EXPECT_EQ(Set(1).AxisPl, "30");
}

TEST_F(SmallCircleDialogTest, ReturningToTheSamePlotKeepsAnArmedSetArmed) {
  ShowSmallCircleDialog();
  D().DoubleClickBox(7);
  SwitchTo(1);
  EXPECT_TRUE(App().analysis.gSmallCirclePick);
  EXPECT_EQ(D().TextBoxIndex(), 7);
  EXPECT_EQ(D().Caption(), "Small Circles on: Plot 1");

  // While the dialog is closed only the pick ends.
  ShowSmallCircleDialog();
  RetargetSmallCircleDialog("Plot 1");
  EXPECT_FALSE(App().analysis.gSmallCirclePick);
}

TEST_F(SmallCircleDialogTest, TheCloseBoxUnloadsTheDialogWhichStartsAfreshNextTime) {
  ShowSmallCircleDialog();
  TypeSet(1, "30", "40", "50");
  D().DoubleClickBox(1);
  D().MoveWidthSlider(4);
  D().Unload();
  EXPECT_EQ(App().analysis.gSmallCircleDialogOpen, 0);
  EXPECT_FALSE(App().analysis.gSmallCirclePick);
  EXPECT_FALSE(D().IsLoaded());
  EXPECT_FALSE(D().IsShown());
  EXPECT_EQ(D().ActiveForm(), 0);

  ShowSmallCircleDialog();
  EXPECT_EQ(view.placed, 2);
  EXPECT_EQ(D().ActiveForm(), 1);
  EXPECT_EQ(D().txtSmallCircle(1).text, "30");
  EXPECT_EQ(D().TextBoxIndex(), 0);
  EXPECT_EQ(D().SliderPosition(), 10);
}

TEST_F(SmallCircleDialogTest, BoxesAndSetsOutsideTheirRangesAreIgnored) {
  ShowSmallCircleDialog();
  D().SetBoxText(0, "5");
  D().SetBoxText(13, "5");
  D().ClickBox(-1);
  D().DoubleClickBox(13);
  D().SetShowCircle(5, true);
  D().ClickColour(0);
  D().ClickColour(25);
  D().ChooseCircleSet(0);
  D().SetSmallCircleObject(13);
  EXPECT_EQ(D().txtSmallCircle(13).text, "");
  EXPECT_FALSE(D().chkSmallCircle(5).value);
  EXPECT_EQ(D().TextBoxIndex(), 0);
  EXPECT_TRUE(picture1.Calls().empty());

  // Without a plot there is nothing to store or draw.
  App().plots.gCurrentPlot = 0;
  RetargetSmallCircleDialog("");
  TypeSet(1, "1", "2", "3");
  D().ClickShowCircle(1);
  EXPECT_FALSE(D().chkSmallCircle(1).value);
  EXPECT_EQ(Set(1).AxisPl, "");
}

}  // namespace
}  // namespace tv
