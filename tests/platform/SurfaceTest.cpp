/*
 * Pins down the drawing contract of a surface: how its scale maps user units to pixels, where each
 * primitive leaves the current position, how printed text advances, and which values are refused
 * or clamped. The tests draw on a RecordingSurface, which keeps every drawing call with the state
 * it was made in, so they inspect that list instead of pixels. The fixture's scale has y growing
 * upward, which makes heights negative; tests without the fixture set a scale of their own or use
 * the surface's first one. Text measures ten units a character and twenty a line, and the expected
 * positions rest on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "geometry/Constants.h"
#include "platform/Colour.h"
#include "platform/testing/RecordingSurface.h"

namespace tv {
namespace {

// Equal to nothing, itself included, so the tests pass it in and then check that the earlier value
// still stands.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The plot picture's scale: net units, y up.
class NetSurface : public ::testing::Test {
 protected:
  // The arguments are left, top, right, bottom. With the top above the bottom the height is -2200,
  // and 2200 units over 500 pixels make 4.4 units a pixel.
  void SetUp() override { s.Scale(-1100, 1100, 1100, -1100); }
  RecordingSurface s{500, 500};
};

// Red lies in the lowest byte and blue in the third, so (1, 2, 3) packs to 0x030201. Channels are
// clamped before packing: -5 becomes 0 and 300 becomes 255, so neither spills into its neighbour.
TEST(Colour, PacksAsThePaletteStoresIt) {
  EXPECT_EQ(MakeRgb(1, 2, 3), 0x030201u);
  EXPECT_EQ(MakeRgb(255, 0, 128), 0x8000FFu);
  EXPECT_EQ(MakeRgb(-5, 300, 7), 0x07FF00u);
  constexpr Rgb c = 0x123456;
  EXPECT_EQ(RedOf(c), 0x56);
  EXPECT_EQ(GreenOf(c), 0x34);
  EXPECT_EQ(BlueOf(c), 0x12);
  EXPECT_EQ(MakeRgb(RedOf(c), GreenOf(c), BlueOf(c)), c);
}

// A coordinate maps by its share of the signed extent: y = 0 gives (0 - 1100) / -2200 * 500 = 250.
// UserX and UserY must undo this exactly enough for a round trip.
TEST_F(NetSurface, ScaleIsReadableAndMapsOntoTheDevice) {
  EXPECT_EQ(s.ScaleLeft(), -1100);
  EXPECT_EQ(s.ScaleTop(), 1100);
  EXPECT_EQ(s.ScaleWidth(), 2200);
  EXPECT_EQ(s.ScaleHeight(), -2200);
  EXPECT_DOUBLE_EQ(s.DeviceX(-1100), 0);
  EXPECT_DOUBLE_EQ(s.DeviceX(1100), 500);
  EXPECT_DOUBLE_EQ(s.DeviceY(1100), 0);     // top
  EXPECT_DOUBLE_EQ(s.DeviceY(-1100), 500);  // bottom
  EXPECT_DOUBLE_EQ(s.DeviceY(0), 250);
  EXPECT_DOUBLE_EQ(s.UserX(s.DeviceX(123.5)), 123.5);
  EXPECT_DOUBLE_EQ(s.UserY(s.DeviceY(-77.25)), -77.25);

  // A degenerate or non-finite scale is refused.
  s.Scale(0, 0, 0, 10);
  s.Scale(0, 0, 10, kNaN);
  // The call is refused as a whole: its width of 10 would have been valid alone, yet the old width
  // stays along with the old height.
  EXPECT_EQ(s.ScaleWidth(), 2200);
  EXPECT_EQ(s.ScaleHeight(), -2200);

  // The device scale is twips from the top-left corner.
  s.SetTwipsScale();
  EXPECT_EQ(s.ScaleLeft(), 0);
  EXPECT_EQ(s.ScaleTop(), 0);
  // Fifteen twips to a pixel. The height is positive here, so y grows downward, unlike in the
  // fixture's scale.
  EXPECT_EQ(s.ScaleWidth(), 500 * 15);
  EXPECT_EQ(s.ScaleHeight(), 500 * 15);
}

// Lines and boxes end at their second point, curves at their centre, and Cls at user (0, 0), which
// in this scale is the middle of the picture and not its corner. An arc of zero sweep draws
// nothing but still moves the position.
TEST_F(NetSurface, PrimitivesLeaveThePositionWhereTheConventionsSay) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    double x, y;
  };
  const Case cases[] = {
      {"line", [&] { s.Line(1, 2, 30, 40); }, 30, 40},
      {"box", [&] { s.Box(-5, 6, 70, -80); }, 70, -80},
      {"filled box", [&] { s.FilledBox(-5, 6, 71, -81); }, 71, -81},
      {"point", [&] { s.PSet(12, -13); }, 12, -13},
      {"circle", [&] { s.Circle(100, 200, 50); }, 100, 200},
      {"ellipse", [&] { s.Ellipse(-100, 20, 5, 9); }, -100, 20},
      {"arc", [&] { s.Arc(7, 8, 500, 1, 2); }, 7, 8},
      {"pie", [&] { s.Pie(-7, -8, 500, 2, 1); }, -7, -8},
      {"zero-sweep arc", [&] { s.Arc(3, 4, 10, 1, 1); }, 3, 4},
      {"cls", [&] { s.Cls(); }, 0, 0},
  };
  for (const Case& c : cases) {
    // No case ends at 999, so a primitive that forgets to move the position fails.
    s.SetCurrentX(999);
    s.SetCurrentY(999);
    c.draw();
    EXPECT_EQ(s.CurrentX(), c.x) << c.name;
    EXPECT_EQ(s.CurrentY(), c.y) << c.name;
  }
}

// PSet leaves the position at (10, 20), and each LineTo starts where the call before it ended. The
// point is not counted among the lines.
TEST_F(NetSurface, LineToContinuesFromThePosition) {
  s.PSet(10, 20);
  s.LineTo(30, 40);
  s.LineTo(-5, 0, 0x0000FF);
  ASSERT_EQ(s.Count(DrawKind::Line), 2u);
  EXPECT_TRUE(s.HasLine(10, 20, 30, 40));
  EXPECT_TRUE(s.HasLine(30, 40, -5, 0));
  EXPECT_EQ(s.Last().colour, 0x0000FFu);
  EXPECT_EQ(s.Last().afterX, -5);
  EXPECT_EQ(s.Last().afterY, 0);
}

TEST_F(NetSurface, PrintMovesAlongTheLineOrDownOneTextHeight) {
  s.SetCurrentX(100);
  s.SetCurrentY(300);
  s.Print("abc", false);
  // Three characters of ten units: 100 + 30.
  EXPECT_EQ(s.CurrentX(), 130);
  EXPECT_EQ(s.CurrentY(), 300);
  s.Print("de", true);
  // y grows upward here, so the next line is lower: the height is negative.
  EXPECT_EQ(s.CurrentX(), -1100);
  // A line end adds the signed text height, 300 + (-20), and takes x back to the scale's left
  // edge.
  EXPECT_EQ(s.CurrentY(), 280);
  auto texts = s.CallsOf(DrawKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].x1, 100);
  EXPECT_EQ(texts[0].y1, 300);
  EXPECT_FALSE(texts[0].lineEnd);
  EXPECT_EQ(texts[1].x1, 130);
  EXPECT_TRUE(texts[1].lineEnd);
  EXPECT_EQ(s.Texts(), (std::vector<std::string>{"abc", "de"}));
}

// How far right the printed text reaches is known in pixels, past the
// device's edge too, whatever the scale's direction, until the next Cls.
TEST_F(NetSurface, TheTextsRightEdgeIsWhereItsLongestLineEnds) {
  // Zero stands for no text printed since the last Cls.
  EXPECT_EQ(s.TextRight(), 0);
  s.SetCurrentX(100);
  s.Print("abc", false);  // 100..130
  s.Print("de", true);    // 130..150
  s.Print("a", true);     // -1100..-1090
  // The greatest right edge is kept, so the short third line, ending at -1090, does not pull it
  // back from 150.
  EXPECT_DOUBLE_EQ(s.TextRight(), s.DeviceX(150));
  s.SetCurrentX(1050);
  s.Print("abcdefghij", true);  // 1050..1150, past the edge
  // (1150 + 1100) / 2200 * 500 is about 511 pixels, not cut off at the device's 500.
  EXPECT_DOUBLE_EQ(s.TextRight(), s.DeviceX(1150));
  EXPECT_GT(s.TextRight(), s.DeviceWidth());
  s.Cls();
  EXPECT_EQ(s.TextRight(), 0);
  s.Scale(1100, 1100, -1100, -1100);  // x mirrored: the text runs leftwards
  s.SetCurrentX(0);
  s.Print("abcd", false);  // 0..-40
  // With x mirrored, -40 lies at about pixel 259, to the right of the start at 250, so the edge is
  // compared in pixels and not in user units.
  EXPECT_DOUBLE_EQ(s.TextRight(), s.DeviceX(-40));
}

// Width takes the sign of the scale's width and height that of its height. Print adds the signed
// width, so in the mirrored scale "ab" moves x from 50 to 30.
TEST(Surface, TextMetricsAreSignedLikeTheScale) {
  RecordingSurface s;
  s.Scale(0, 0, 100, 100);  // y down
  EXPECT_EQ(s.TextWidth("abcd"), 40);
  EXPECT_EQ(s.TextHeight("abcd"), 20);
  s.Scale(0, 0, 100, -100);  // y up
  EXPECT_EQ(s.TextHeight("x"), -20);
  EXPECT_EQ(s.TextHeight(), -20);
  s.Scale(100, 0, 0, -100);  // x mirrored
  EXPECT_EQ(s.TextWidth("abcd"), -40);
  s.SetCurrentX(50);
  s.Print("ab", false);
  EXPECT_EQ(s.CurrentX(), 30);
}

// CR and LF each become one blank, so a CR LF pair gives two, and the measured width counts them:
// "a\nb" is three characters, 30 units.
TEST(Surface, LineBreaksInsidePrintedTextAreBlanks) {
  RecordingSurface s;
  s.Print("a\r\nb", false);
  EXPECT_EQ(s.Texts(), (std::vector<std::string>{"a  b"}));
  EXPECT_EQ(s.TextWidth("a\nb"), 30);
}

// The colours and settings are all set to distinct values before one circle is drawn, so a field
// recorded from the wrong setting shows up.
TEST_F(NetSurface, EveryCallRecordsTheStateItWasDrawnIn) {
  s.SetForeColor(0x112233);
  s.SetFillColor(0x445566);
  s.SetFillStyle(kFillUpwardDiagonal);
  s.SetDrawMode(kNotXorPen);
  s.SetDrawStyle(kDrawDot);
  s.SetDrawWidth(3);
  FontSpec f;
  f.name = "Courier";
  f.size = 12;
  f.bold = true;
  s.SetFont(f);
  s.Circle(0, 0, 1000);
  const DrawCall& c = s.Last();
  EXPECT_EQ(c.kind, DrawKind::Circle);
  EXPECT_EQ(c.r, 1000);
  EXPECT_EQ(c.colour, 0x112233u);  // the foreground colour when none is given
  EXPECT_EQ(c.fillColour, 0x445566u);
  EXPECT_EQ(c.fillStyle, kFillUpwardDiagonal);
  EXPECT_EQ(c.drawMode, kNotXorPen);
  EXPECT_EQ(c.drawStyle, kDrawDot);
  EXPECT_EQ(c.drawWidth, 3);
  EXPECT_EQ(c.font, f);

  s.Box(1, 2, 3, 4, 0x0000FF);
  EXPECT_EQ(s.Last().kind, DrawKind::Box);
  EXPECT_EQ(s.Last().colour, 0x0000FFu);
  s.FilledBox(1, 2, 3, 4);
  EXPECT_EQ(s.Last().kind, DrawKind::FilledBox);

  s.SetBackColor(0xC0C0C0);
  s.Cls();
  EXPECT_EQ(s.Last().kind, DrawKind::Cls);
  // Cls records the background colour, not the foreground.
  EXPECT_EQ(s.Last().colour, 0xC0C0C0u);
}

// A bad style or draw mode leaves the previous one in force, while a width is moved to the nearest
// limit. A font size does both: NaN keeps the old size, and finite sizes are clamped to 1..1000.
TEST(Surface, OutOfRangeStateValuesAreRefusedOrClamped) {
  RecordingSurface s;
  s.SetFillStyle(kFillSolid);
  s.SetDrawStyle(kDrawDash);
  for (int bad : {-1, 8, 1000}) s.SetFillStyle(bad);
  EXPECT_EQ(s.FillStyle(), kFillSolid);
  for (int bad : {-1, 6, 7}) s.SetDrawStyle(bad);
  EXPECT_EQ(s.DrawStyle(), kDrawDash);
  s.SetDrawMode(kNotXorPen);
  for (int bad : {0, 7, 11, 16}) s.SetDrawMode(bad);
  EXPECT_EQ(s.DrawMode(), kNotXorPen);
  s.SetDrawMode(kCopyPen);
  EXPECT_EQ(s.DrawMode(), kCopyPen);

  s.SetDrawWidth(0);
  EXPECT_EQ(s.DrawWidth(), 1);
  s.SetDrawWidth(-40);
  EXPECT_EQ(s.DrawWidth(), 1);
  s.SetDrawWidth(32767);
  EXPECT_EQ(s.DrawWidth(), kMaxDrawWidth);

  s.SetForeColor(0x80000005);  // a system-colour code keeps only its colour bytes
  EXPECT_EQ(s.ForeColor(), 0x000005u);

  FontSpec f;
  f.size = 10;
  s.SetFont(f);
  f.size = kNaN;
  s.SetFont(f);
  EXPECT_EQ(s.Font().size, 10);
  f.size = -3;
  s.SetFont(f);
  EXPECT_EQ(s.Font().size, 1);
  f.size = 1e9;
  s.SetFont(f);
  EXPECT_EQ(s.Font().size, 1000);

  s.SetCurrentX(5);
  s.SetCurrentX(kNaN);
  s.SetCurrentY(std::numeric_limits<double>::infinity());
  EXPECT_EQ(s.CurrentX(), 5);
  // Still the starting value, as the infinity was refused.
  EXPECT_EQ(s.CurrentY(), 0);
}

// A non-finite argument or a negative radius must be caught before anything is recorded or moved,
// unlike a zero sweep, which still moves the position.
TEST_F(NetSurface, InvalidPrimitivesDrawNothingAndKeepThePosition) {
  const double inf = std::numeric_limits<double>::infinity();
  s.SetCurrentX(11);
  s.SetCurrentY(22);
  s.PSet(kNaN, 0);
  s.Line(0, 0, inf, 1);
  s.LineTo(kNaN, 1);
  s.Box(0, kNaN, 1, 1);
  s.FilledBox(0, 0, 1, -inf);
  s.Circle(0, 0, -1);
  s.Circle(0, 0, kNaN);
  s.Ellipse(0, 0, 5, -1);
  s.Ellipse(kNaN, 0, 5, 5);
  s.Arc(0, 0, -10, 0, 1);
  s.Arc(0, 0, 10, kNaN, 1);
  s.Pie(0, 0, 10, 0, inf);
  EXPECT_TRUE(s.Calls().empty());
  EXPECT_EQ(s.CurrentX(), 11);
  EXPECT_EQ(s.CurrentY(), 22);
}

// The sweep is a1 - a0, with a turn added when negative: from 0.5 to 0.25 it is 2π - 0.25.
// Differences beyond a turn upward are cut to one turn, so 0 to 7 is a full circle and not the
// remaining 0.72.
TEST(Surface, ArcsSweepCounterClockwiseAndWrapThroughZero) {
  struct Case {
    double a0, a1, sweep;
  };
  const Case cases[] = {
      {0, kTwoPi, kTwoPi},  // the full circle
      {0, kHalfPi, kHalfPi},
      {3 * kHalfPi, kHalfPi, kPi},  // through 0
      {kTwoPi, kPi, kPi},           // from east round the north to west
      {-1, -0.5, 0.5},
      {0.5, 0.25, kTwoPi - 0.25},
      {0, 7, kTwoPi},  // more than a turn is a turn
      {100, 1, std::fmod(1 - 100, kTwoPi) + kTwoPi},
      {1, 1, 0},  // nothing
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Surface::ArcSweep(c.a0, c.a1), c.sweep, 1e-12) << c.a0 << " -> " << c.a1;
  }
  // A negative result marks angles that give no usable sweep, which keeps them apart from 0, a
  // valid arc with nothing to draw.
  EXPECT_LT(Surface::ArcSweep(kNaN, 1), 0);
  EXPECT_LT(Surface::ArcSweep(-1e308, 1e308), 0);  // the difference overflows

  RecordingSurface s;
  s.Arc(0, 0, 10, 3 * kHalfPi, kHalfPi);
  s.Pie(0, 0, 10, 1, 1);  // a zero sweep draws nothing
  ASSERT_EQ(s.Calls().size(), 1u);
  EXPECT_EQ(s.Last().kind, DrawKind::Arc);
  // The angles are recorded as given, not normalised; the half turn through zero shows only in the
  // sweep.
  EXPECT_EQ(s.Last().a0, 3 * kHalfPi);
  EXPECT_EQ(s.Last().a1, kHalfPi);
  EXPECT_DOUBLE_EQ(s.Last().sweep, kPi);
}

}  // namespace
}  // namespace tv
