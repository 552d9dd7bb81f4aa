/*
 * Drives the plot picture's mouse handling headless and checks what moves, clicks and drags leave
 * behind. Moves go through PlotPictureMouseMove and Alt clicks through PlotPictureMouseDown; the
 * point, girdle and small-circle handlers are called directly. Results are read from the shared
 * App state, the current plot's record and the calls its picture recorded. The net has its centre
 * at 0,0, x to the east, y to the north and a radius of 1000 units. Modifiers are bits, 1 Shift, 2
 * Ctrl and 4 Alt, and button 2 is the right one. A test makes its plot before it moves or clicks,
 * since the helpers work on the current one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../editing/EditFixture.h"
#include "analysis/RotationDialog.h"
#include "analysis/SmallCircleDialog.h"
#include "geometry/Constants.h"
#include "shell/GirdlePanel.h"
#include "shell/PlotGestures.h"
#include "shell/PlotMouseData.h"

namespace tv {
namespace {

using namespace edit_test;

class PlotMouseDataTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // Collects each text as it is shown, so a test can tell a move that showed nothing from one
    // that showed the same text again.
    App().hooks.showReadout = [this](const std::string& text) { readouts.push_back(text); };
  }
  PointArrays& Points() { return App().plots.Points(App().plots.gCurrentPlot); }
  // The box holds its text until a later move writes it, so a move that shows nothing returns the
  // text of the move before. The defaults stand for a plain move with no button held.
  std::string Readout(float x, float y, int16_t buttons = 0, int16_t modifiers = 0) {
    PlotPictureMouseMove(App().plots.gCurrentPlot, buttons, modifiers, x, y);
    return App().shell.panDipAzBox;
  }
  // Girdle 1 active, its pole and text stored, shown or not.
  void ActiveGirdle(bool shown, const std::string& text = "30/120") {
    // In column 1, row 0 is the tick, row 1 the text, rows 2 and 3 the pole's plunge and azimuth
    // in radians, rows 4 to 6 the line style. The pole fits the default text: plane 30/120 has its
    // pole at 90 - 30 = 60 towards 120 + 180 = 300. Another text leaves this pole as it is.
    PlotRecord& r = Record();
    r.Girdles(0, 1) = Tagged(shown);
    r.Girdles(1, 1) = Tagged(text);
    r.Girdles(2, 1) = Tagged(static_cast<float>(60 * kPi / 180));
    r.Girdles(3, 1) = Tagged(static_cast<float>(300 * kPi / 180));
    for (int16_t f = 0; f < 3; ++f) r.Girdles(4 + f, 1) = Tagged(int16_t{1});
    // The rows are filled from the record just written; focusing the text box of row 1 then makes
    // that girdle the active one.
    FillGirdleRows(false);
    GirdleTextFocused(1);
  }
  std::string GirdleText() { return Record().Girdles(1, 1).text(); }
  // In radians, or -1 when the cell holds no number, which cannot be mistaken for a pole set here.
  float PolePlunge() { return static_cast<float>(Record().Girdles(2, 1).number().value_or(-1)); }
  std::size_t Arcs() {
    std::size_t n = 0;
    // Recorded calls pile up and an erasing stroke is a call too, so this count grows when a
    // girdle is erased as well as when it is drawn.
    for (const DrawCall& c : Picture().Calls())
      if (c.kind == DrawKind::Arc || c.kind == DrawKind::Circle || c.kind == DrawKind::Line) ++n;
    return n;
  }

  std::vector<std::string> readouts;
};

// The point 500,500 is 707.1 from the centre. On the equal-area net 1000 * sqrt(2) * sin(c / 2) =
// 707.1 gives c = 60, a plunge of 90 - 60 = 30. On the equal-angle net the same line lies at 1000
// * tan(30) = 577.4, which is 408.25 on each axis. The plane of that pole dips 90 - 30 = 60
// towards 45 + 180 = 225.
TEST_F(PlotMouseDataTest, TheReadoutShowsTheLineAndThePlaneWhosePoleIsUnderTheCursor) {
  struct Case {
    PlotType plotType;
    float x, y;
    const char* text;
  } cases[] = {
      {PlotType::kEqualArea, 500, 500, "30-045  (Pole to Plane: 60/225)"},
      {PlotType::kEqualAngle, 408.25f, 408.25f, "30-045  (Pole to Plane: 60/225)"},
      {PlotType::kEqualArea, 0, 0, "90-000  (Pole to Plane: 0/180)"},
      {PlotType::kEqualArea, 1000, 0, "0-090  (Pole to Plane: 90/270)"},  // on the primitive
      {PlotType::kEqualAngle, 0, -1000, "0-180  (Pole to Plane: 90/000)"},
  };
  for (const Case& c : cases) {
    NewPlot(c.plotType, DataType::kLines);
    EXPECT_EQ(Readout(c.x, c.y), c.text) << Code(c.plotType) << " " << c.x << " " << c.y;
  }
  // Just outside the net the readout keeps its last text.
  EXPECT_EQ(Readout(1000.5f, 20), "0-180  (Pole to Plane: 90/000)");
  // One text for each case and none for the move outside, which the returned string alone could
  // not show.
  EXPECT_EQ(readouts.size(), std::size(cases));
}

TEST_F(PlotMouseDataTest, TheReadoutFollowsTheConventionsAndSeparators) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  App().settings.Conventions = 2;  // planes as strike and dip
  App().settings.LineSeparator = "/";
  App().settings.PlaneSeparator = ",";
  const std::string text = Readout(500, 500);
  EXPECT_EQ(text.substr(0, 6), "30/045");
  EXPECT_NE(text.find("(Pole to Plane: "), std::string::npos);
  EXPECT_EQ(text.find("60/225"), std::string::npos);
}

TEST_F(PlotMouseDataTest, ARoseReadoutAddsItsScaleValuesOutsideTheZeroCircle) {
  NewPlot(PlotType::kRose, DataType::kLines);
  PlotRecord& r = Record();
  // A percentage of the net's radius: 20 puts the zero circle at 200 units, and lengths count from
  // there. At 300 the petal length is 100, so 100 / 10 = 10 data and 100 / 4 = 25%.
  r.ZeroCircle = 20;
  r.RoseScale(0, 1) = 10;  // net units per datum
  r.RoseScale(0, 0) = 4;   // net units per percent
  // At 150 the cursor is inside the zero circle and only the azimuth shows. At 315 the length is
  // 115, which is 115 / 10 = 11.5 data and 115 / 4 = 28.75, shown as 28.8%. RoseCode 0 rounds the
  // data to a whole number, RoseCode 1 keeps the fraction.
  struct Case {
    int16_t roseCode;
    float x, y;
    const char* text;
  } cases[] = {
      {0, 0, 150, "000"},
      {0, 0, 300, "000  [25% : 10 data]"},
      {0, 300, 0, "090  [25% : 10 data]"},
      {0, 0, 315, "000  [28.8% : 12 data]"},  // 11.5 data: half to even
      {1, 0, 315, "000  [28.8% : 11.5]"},
  };
  for (const Case& c : cases) {
    r.RoseCode = c.roseCode;
    EXPECT_EQ(Readout(c.x, c.y), c.text) << c.roseCode << " " << c.x << " " << c.y;
  }
  // A rose not drawn yet has no scale: both numbers read 0.
  r.RoseScale(0, 1) = 0;
  // The cursor at 300 is outside the zero circle, so the scale is really asked for and a zero must
  // not be divided by.
  r.RoseScale(0, 0) = 0;
  r.RoseCode = 0;
  EXPECT_EQ(Readout(0, 300), "000  [0% : 0 data]");
  // With area weighting the scale counts squared units: 90000 - 40000 = 50000, then 50000 / 1000 =
  // 50 data and 50000 / 500 = 100%.
  r.RoseAreaWeighted = kTrue16;
  r.RoseScale(0, 1) = 1000;
  r.RoseScale(0, 0) = 500;
  EXPECT_EQ(Readout(0, 300), "000  [100% : 50 data]");  // 300^2 - 200^2
}

TEST_F(PlotMouseDataTest, AltClicksAddPointsWhereThePoleOrLineLies) {
  struct Case {
    DataType dataType;
    int16_t button;
    float x, y;
    double dip, az;
  } cases[] = {
      {DataType::kPlanes, 1, 0, 0, 0, 180},  // the horizontal plane
      {DataType::kPlanes, 2, 0, 0, 0, 180},  // the same plane: a plane ignores the pole's sign
      {DataType::kLines, 1, 500, 500, 30, 45},
      {DataType::kLines, 2, 500, 500, -30, 45},  // the upward end of the line
  };
  for (const Case& c : cases) {
    // A new plot for each case, so a row count of 1 can come from this click alone.
    NewPlot(PlotType::kEqualArea, c.dataType);
    PlotPictureMouseDown(App().plots.gCurrentPlot, c.button, 4, c.x, c.y);
    ASSERT_EQ(Record().NumAllRows, 1) << Code(c.dataType) << " " << c.button;
    EXPECT_NEAR(Points().gDataDip(1), c.dip, 1e-4);
    EXPECT_NEAR(Points().gDataAz(1), c.az, 1e-4);
  }
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  // 800 and 601 give a squared distance of 1001201 against 1000000 for the primitive, so the point
  // misses the net by less than one unit.
  AddStereoPoint(1, 800, 601);  // outside the primitive
  EXPECT_EQ(Record().NumAllRows, 0);
  EXPECT_EQ(AnnotationsOf(Record()).Count(), 0);
}

TEST_F(PlotMouseDataTest, AnnotationsTakeTheNextFreeKeyAfterTheLastOne) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Form().selectedTab = kAnnotationLayer;
  Annotations& a = AnnotationsOf(Record());
  // The last key added is 7, not the greatest one. The search starts from it: 7 leads to 8, then 8
  // leads to 9, which is in use, and so on to 10.
  a.Add(0, 0, 1, 1, 1, std::nullopt, "9");
  a.Add(0, 0, 1, 1, 1, std::nullopt, "7");
  AddStereoPoint(1, 100, 200);
  AddStereoPoint(2, -100, 50);
  ASSERT_EQ(a.Count(), 4);
  EXPECT_EQ(a.Item(3)->Tag, "8");
  EXPECT_EQ(a.Item(4)->Tag, "10");  // "9" is taken
  EXPECT_EQ(Form().gestures.AnnotationKey, "10");
  const Table2<int16_t>& symbols = App().settings.SymbolArray;
  // The button 1 click takes its symbol from row 21 and the button 2 click from row 22, where
  // column 0 is the colour and column 1 the type.
  EXPECT_EQ(a.Item(3)->SymbolType, symbols(21, 1));
  EXPECT_EQ(a.Item(4)->SymbolType, symbols(22, 1));
  EXPECT_EQ(a.Item(4)->Colour, symbols(22, 0));
  EXPECT_EQ(Record().AnnotationsShown, kTrue16);
  EXPECT_EQ(Record().NumAllRows, 0);
}

struct RoundedClickCase {
  float x, y;
  int16_t X, Y;
};
// Halves go to the even neighbour, so 10.5 becomes 10 while 11.5 becomes 12. Negative values round
// to the nearest unit and are not cut off: -0.7 becomes -1.
const RoundedClickCase kRoundedClicks[] = {
    {100.6f, -200.6f, 101, -201}, {10.5f, 11.5f, 10, 12}, {-0.7f, 0.4f, -1, 0}};

class RoundedClicks : public PlotMouseDataTest,
                      public ::testing::WithParamInterface<RoundedClickCase> {};

TEST_P(RoundedClicks, AnAnnotationStandsWhereTheClickIsRoundedToWholeUnits) {
  const RoundedClickCase& c = GetParam();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Form().selectedTab = kAnnotationLayer;
  AddStereoPoint(1, c.x, c.y);
  const Annotations& a = AnnotationsOf(Record());
  ASSERT_EQ(a.Count(), 1);
  EXPECT_EQ((std::pair{a.Item(1)->X, a.Item(1)->Y}), (std::pair{c.X, c.Y})) << c.x << " " << c.y;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundedClicks, ::testing::ValuesIn(kRoundedClicks));

TEST_F(PlotMouseDataTest, AnAnnotationWithoutAFreeKeyIsNotAdded) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Form().selectedTab = kAnnotationLayer;
  Annotations& a = AnnotationsOf(Record());
  // Keys 6 to 106 are in use and 5 is added last, so the search starts at 6 and meets 101 used
  // keys. It has to give up although 107 is free, and the 101 + 1 = 102 items stay as they were.
  for (int k = 6; k <= 106; ++k) a.Add(0, 0, 1, 1, 1, std::nullopt, std::to_string(k));
  a.Add(0, 0, 1, 1, 1, std::nullopt, "5");
  AddStereoPoint(1, 100, 200);
  EXPECT_EQ(a.Count(), 102);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Errors were encountered and the annotation has not been added\r\nIf this error "
            "persists please contact Tarvelin support");
}

TEST_F(PlotMouseDataTest, ShiftClicksFitTheActiveGirdle) {
  // Button 2 takes the point as the plane's pole, button 1 as its line of dip. The point 612,-354
  // is 707 from the centre at an azimuth of about 120, a line plunging 30, hence 30/120.
  struct Case {
    int16_t button, modifiers;
    int16_t x, y;
    const char* text;
  } cases[] = {
      {2, 1, 0, 0, "0/180"},        // the plane whose pole is the centre
      {1, 1, 612, -354, "30/120"},  // the plane dipping through the point
      {1, 1, 500, 500, "30/045"},
  };
  for (const Case& c : cases) {
    NewPlot(PlotType::kEqualArea, DataType::kPlanes);
    ActiveGirdle(true, "");
    ChangeUserGirdle(c.button, c.modifiers, c.x, c.y);
    EXPECT_EQ(GirdleText(), c.text);
    EXPECT_EQ(App().shell.girdlePanel.rows[1].text, c.text);
    EXPECT_TRUE(App().shell.girdlePanel.rows[1].checked);
  }
  // Right-click at the centre: the pole of the horizontal plane is vertical.
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  // A hidden girdle may be fitted as long as it has no text; the fit then ticks it. With a text it
  // is left alone, as the next test shows.
  ActiveGirdle(false, "");
  ChangeUserGirdle(2, 1, 0, 0);
  EXPECT_NEAR(PolePlunge(), kPi / 2, 1e-6);
  EXPECT_TRUE(Record().Girdles(0, 1).number().value_or(0) != 0);  // ticked and shown
}

TEST_F(PlotMouseDataTest, GirdleClicksThatFitNothingLeaveTheGirdleAsItWas) {
  struct Case {
    bool active, shown;
    const char* text;
    int16_t button, modifiers;
  } cases[] = {
      {false, true, "30/120", 1, 1},  // no active girdle
      {true, false, "30/120", 1, 1},  // hidden with a text
      {true, true, "30/120", 2, 3},   // Shift+Ctrl with the right button
  };
  for (const Case& c : cases) {
    NewPlot(PlotType::kEqualArea, DataType::kPlanes);
    ActiveGirdle(c.shown, c.text);
    // Displaying the girdle box again leaves no girdle active.
    if (!c.active) GirdleBoxDisplay();
    const float pole = PolePlunge();
    const std::size_t drawn = Arcs();
    ChangeUserGirdle(c.button, c.modifiers, 500, 500);
    EXPECT_EQ(GirdleText(), c.text);
    EXPECT_EQ(PolePlunge(), pole);
    // A shown girdle is not left erased.
    EXPECT_EQ(Arcs(), drawn);
  }
}

TEST_F(PlotMouseDataTest, AShiftDragTurnsOnlyAShownActiveGirdle) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  ActiveGirdle(true);
  const std::size_t before = Arcs();
  Readout(500, 500, 1, 1);
  EXPECT_EQ(GirdleText(), "30/045");
  EXPECT_EQ(Arcs() - before, 2u);  // erased, then drawn at the new place
  // No active girdle: nothing changes.
  GirdleBoxDisplay();
  const std::size_t drawn = Arcs();
  Readout(0, 500, 1, 1);
  EXPECT_EQ(GirdleText(), "30/045");
  EXPECT_EQ(Arcs(), drawn);
  // Hidden girdle: not turned.
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  ActiveGirdle(false);
  Readout(500, 500, 1, 1);
  EXPECT_EQ(GirdleText(), "30/120");
}

TEST_F(PlotMouseDataTest, ASmallCircleDragSetsTheConeAngleAndErasesItsLastCircle) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  SmallCircleDialogModel& dialog = SmallCircleDialog();
  // Set by hand here, as if the dialog were waiting for a pick, and cleared again at the end.
  App().analysis.gSmallCirclePick = true;
  // Each set has three boxes: plunge and azimuth of the axis, then the cone angle. This axis is
  // vertical, so the angle is 90 less the plunge under the cursor: 90 - 30 = 60, later 90 - 80 =
  // 10, whatever the azimuth.
  dialog.SetBoxText(1, "90");
  dialog.SetBoxText(2, "0");
  const std::size_t before = Picture().Calls().size();
  DragSmallCircle(static_cast<float>(30 * kPi / 180), 0, 0, false);  // no set: nothing
  EXPECT_EQ(Picture().Calls().size(), before);
  DragSmallCircle(static_cast<float>(30 * kPi / 180), 0, 1, false);
  EXPECT_EQ(dialog.txtSmallCircle(3).text, "60");
  const std::size_t first = Picture().Calls().size() - before;
  EXPECT_GT(first, 0u);
  for (std::size_t i = before; i < Picture().Calls().size(); ++i) {
    // Drawing with this pen a second time restores the picture, which is how a circle gets erased
    // by repeating it.
    EXPECT_EQ(Picture().Calls()[i].drawMode, kNotXorPen);
    EXPECT_EQ(Picture().Calls()[i].drawStyle, 2);
  }
  DragSmallCircle(static_cast<float>(80 * kPi / 180), 1, 1, false);
  EXPECT_EQ(dialog.txtSmallCircle(3).text, "10");
  // The first circle cost one round of calls, and erasing it and drawing the next cost two more,
  // so three in all.
  EXPECT_EQ(Picture().Calls().size() - before, 3 * first);  // erase and draw
  DragSmallCircle(0, 0, 1, true);
  EXPECT_EQ(Picture().Calls().size() - before, 4 * first);
  EXPECT_FALSE(Form().gestures.SmallCircleDrawn);
  // With nothing drawn, erasing draws nothing.
  DragSmallCircle(0, 0, 1, true);
  EXPECT_EQ(Picture().Calls().size() - before, 4 * first);
  App().analysis.gSmallCirclePick = false;
}

// Only a move without Shift, Ctrl or Alt gives the rotation dialog the line
// under the cursor; a Shift drag turns the active girdle instead.
TEST_F(PlotMouseDataTest, OnlyPlainMovesFeedTheRotationDialog) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(30, 90, kNoOrientation, kNoOrientation, false);
  ShowRotationDialog();
  RotationDialogModel& dialog = RotationDialog();
  ASSERT_TRUE(dialog.IsLoaded());
  // Focusing box 2 selects the pair that begins at box 1, so a pick fills both boxes whichever has
  // the focus.
  dialog.FocusBox(2, true);
  ASSERT_EQ(App().analysis.gRotationPickBox, 1);
  const std::string first = dialog.txtRotAngle(1), second = dialog.txtRotAngle(2);
  // The bits combined: 3 is Shift with Ctrl and 5 is Shift with Alt.
  for (int16_t modifiers : {1, 2, 3, 4, 5}) {
    Readout(500, 500, 1, modifiers);
    EXPECT_EQ(dialog.txtRotAngle(1), first) << modifiers;
    EXPECT_EQ(dialog.txtRotAngle(2), second) << modifiers;
  }
  Readout(500, 500);
  EXPECT_EQ(dialog.txtRotAngle(1), "30");
  EXPECT_EQ(dialog.txtRotAngle(2), "045");
}

TEST_F(PlotMouseDataTest, MovesWithoutThePressFeedTheArmedSmallCircleSet) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  SmallCircleDialogModel& dialog = SmallCircleDialog();
  App().analysis.gSmallCirclePick = true;
  // Box 5 belongs to the second set of three, so the pick goes to boxes 4 and 5, plunge and
  // azimuth.
  dialog.SetTextBoxIndex(5);  // set 2
  Readout(500, 500);
  EXPECT_EQ(dialog.txtSmallCircle(4).text, "30");
  EXPECT_EQ(dialog.txtSmallCircle(5).text, "045");
  App().analysis.gSmallCirclePick = false;
}

}  // namespace
}  // namespace tv
