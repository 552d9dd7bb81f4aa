/*
 * Checks the frame that DrawPlotFrame puts on the current plot's picture, working from the calls a
 * RecordingSurface has kept. The fixture resets the global app state, opens two plot slots, gives
 * each a recording picture and leaves its pen and fill in unusual values. A test then sets plot
 * type, axes style, marquee or printer in App(), draws, and compares the recorded order,
 * coordinates and pen. Because the second picture is recorded too, drawing on the wrong plot shows
 * up as well as drawing wrongly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "editing/Selection.h"
#include "platform/testing/RecordingSurface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

constexpr Rgb kFore = 0x102030;
constexpr Rgb kFill = 0xC0C0C0;

// Plot 1 is current, with a net picture left in a drawing state far from the
// default.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().plots.PrepareSlots(10);
    App().plots.AddSlot();
    App().plots.AddSlot();
    App().plots.gCurrentPlot = 1;
    Record(1).PlotType = PlotType::kEqualArea;
    Record(2).PlotType = PlotType::kEqualArea;
    for (RecordingSurface* s : {&pic, &other}) {
      // Left, top, right, bottom: y grows upwards, and the 1100 limit leaves room beyond the 1000
      // radius for ticks that end at 1050.
      s->Scale(-1100, 1100, 1100, -1100);
      s->SetForeColor(kFore);
      s->SetFillColor(kFill);
      s->SetDrawMode(kNotXorPen);
      s->SetDrawStyle(kDrawDashDot);
      s->SetDrawWidth(5);
      s->SetFillStyle(kFillTransparent);
    }
    SetPlotPicture(1, &pic);
    SetPlotPicture(2, &other);
  }
  static PlotRecord& Record(int plot) { return App().plots.gPlotData(plot); }
  static void ExpectDefaultState(const Surface& s) {
    EXPECT_EQ(s.DrawMode(), kCopyPen);
    EXPECT_EQ(s.DrawStyle(), kDrawSolid);
    EXPECT_EQ(s.DrawWidth(), 1);
    EXPECT_EQ(s.FillStyle(), kFillSolid);
  }
  static void StandMarquee(int plot) {
    // The editing redraws its own marquee when asked.
    App().hooks.redrawStandingMarquee = RedrawStandingMarquee;
    App().edit.gSelection = {plot};
    // Elements 1 and 2 are one corner and 3 and 4 the signed extent, so the opposite corner is
    // (-300 + 500, 400 - 250) = (200, 150). Element 6 marks the marquee as standing.
    App().edit.gMarquee = {0, -300, 400, 500, -250, 0, kMarqueeMark, 0, 0};
  }
  RecordingSurface pic, other;
};

struct Segment {
  double x1, y1, x2, y2;
};

void ExpectLines(const RecordingSurface& s, const std::vector<Segment>& want,
                 const std::string& what) {
  // Only the line calls are compared, so clearing, discs and boxes may lie between them, but the
  // order of the lines and of their end points counts. The size assertion leaves this helper
  // before lines[i] could run past the end.
  const auto lines = s.CallsOf(DrawKind::Line);
  ASSERT_EQ(lines.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(lines[i].x1, want[i].x1, 1e-3) << what << " #" << i;
    EXPECT_NEAR(lines[i].y1, want[i].y1, 1e-3) << what << " #" << i;
    EXPECT_NEAR(lines[i].x2, want[i].x2, 1e-3) << what << " #" << i;
    EXPECT_NEAR(lines[i].y2, want[i].y2, 1e-3) << what << " #" << i;
    EXPECT_EQ(lines[i].colour, kFore) << what << " #" << i;
    EXPECT_EQ(lines[i].drawMode, kCopyPen) << what << " #" << i;
    EXPECT_EQ(lines[i].drawStyle, kDrawSolid) << what << " #" << i;
    EXPECT_EQ(lines[i].drawWidth, 1) << what << " #" << i;
  }
}

std::vector<Segment> Ticks(const std::vector<double>& radii) {
  std::vector<Segment> out;
  // Four ticks 40 long per radius, in the order top, bottom, right, left; radius 909 starts with
  // (-20, 909) to (20, 909). ExpectLines compares by index, so this order and each tick's
  // direction are part of the expectation.
  for (double r : radii) {
    out.push_back({-20, r, 20, r});
    out.push_back({-20, -r, 20, -r});
    out.push_back({r, 20, r, -20});
    out.push_back({-r, 20, -r, -20});
  }
  return out;
}

TEST_F(FrameTest, ClearsThePictureDrawsThePrimitiveAndLeavesTheDefaultState) {
  DrawPlotFrame();
  ASSERT_GE(pic.Calls().size(), 2u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Cls);
  const DrawCall& primitive = pic.Calls()[1];
  EXPECT_EQ(primitive.kind, DrawKind::Circle);
  EXPECT_EQ(primitive.r, 1000);
  EXPECT_EQ(primitive.x1, 0);
  EXPECT_EQ(primitive.y1, 0);
  EXPECT_EQ(primitive.colour, kFore);
  // The default fill is solid: the primitive paints the net's background.
  EXPECT_EQ(primitive.fillStyle, kFillSolid);
  EXPECT_EQ(primitive.fillColour, kFill);
  ExpectDefaultState(pic);
  EXPECT_TRUE(other.Calls().empty());
}

TEST_F(FrameTest, AxesStylesDrawTheirMarksAndTheNorthTick) {
  const Segment north{0, 1000, 0, 1050};
  const std::vector<Segment> cross = {{-50, 0, 50, 0}, {0, -50, 0, 50}};
  // The radii are for 80 down to 10 degrees from the centre, rounded to whole units: for 80
  // degrees equal area gives 1000 * sqrt(2) * sin(40 degrees) = 909 and equal angle 1000 * tan(40
  // degrees) = 839.
  const std::vector<double> equalArea = {909, 811, 707, 598, 484, 366, 246, 123};
  const std::vector<double> equalAngle = {839, 700, 577, 466, 364, 268, 176, 87};

  auto withDiameters = [](const std::vector<Segment>& ticks) {
    std::vector<Segment> v = {{-1000, 0, 1000, 0}, {0, -1000, 0, 1000}};
    v.insert(v.end(), ticks.begin(), ticks.end());
    return v;
  };
  auto radials = [](const std::vector<Segment>& ticks) {
    std::vector<Segment> v;
    // Diameters every 10 degrees. Both ends of the range count, so there are 19 lines and the
    // last, at 180 degrees, repeats the first with its ends swapped.
    for (int i = 0; i <= 18; ++i) {
      const double a = i * 3.14159265358979 / 18;
      v.push_back(
          {1000 * std::cos(a), 1000 * std::sin(a), -1000 * std::cos(a), -1000 * std::sin(a)});
    }
    v.insert(v.end(), ticks.begin(), ticks.end());
    return v;
  };
  // Takes its list by value and can append freely; the north tick has to come last in every style.
  auto plus = [&](std::vector<Segment> v) {
    v.push_back(north);
    return v;
  };
  std::vector<Segment> style1 = cross;
  style1.insert(style1.end(), {{-1000, 0, -1050, 0}, {1000, 0, 1050, 0}, {0, -1000, 0, -1050}});

  struct Case {
    PlotType plotType;
    int16_t style;
    std::vector<Segment> lines;
  } cases[] = {
      {PlotType::kEqualArea, 0, plus(cross)},
      {PlotType::kEqualAngle, 0, plus(cross)},
      {PlotType::kEqualArea, 1, plus(style1)},
      {PlotType::kEqualArea, 2, plus(withDiameters(Ticks(equalArea)))},
      {PlotType::kEqualAngle, 2, plus(withDiameters(Ticks(equalAngle)))},
      {PlotType::kEqualArea, 3, plus(radials(Ticks(equalArea)))},
      {PlotType::kEqualAngle, 3, plus(radials(Ticks(equalAngle)))},
      {PlotType::kEqualArea, 4, {north}},
      {PlotType::kEqualAngle, -1, {north}},
  };
  for (const Case& c : cases) {
    pic.Clear();
    Record(1).PlotType = c.plotType;
    App().settings.PlotAxesStyle = c.style;
    DrawPlotFrame();
    const std::string what =
        "net " + std::to_string(Code(c.plotType)) + " style " + std::to_string(c.style);
    ExpectLines(pic, c.lines, what);
    EXPECT_EQ(pic.Count(DrawKind::Circle), 1u) << what;
    ExpectDefaultState(pic);
  }
}

TEST_F(FrameTest, ARoseGetsOnlyTheBackgroundDiscAndTheNorthTick) {
  Record(1).PlotType = PlotType::kRose;
  // Style 3 would add radials and ticks to a net, and a marquee stands on this plot, yet the count
  // of three calls below leaves room for neither.
  App().settings.PlotAxesStyle = 3;
  StandMarquee(1);
  DrawPlotFrame();
  ASSERT_EQ(pic.Calls().size(), 3u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Cls);
  const DrawCall& disc = pic.Calls()[1];
  EXPECT_EQ(disc.kind, DrawKind::Circle);
  EXPECT_EQ(disc.r, 1000);
  EXPECT_EQ(disc.colour, kFill);  // outlined in the background as well
  EXPECT_EQ(disc.fillStyle, kFillSolid);
  ExpectLines(pic, {{0, 1000, 0, 1050}}, "rose");
  ExpectDefaultState(pic);
}

TEST_F(FrameTest, TheStandingMarqueeIsRedrawnOnlyOnItsOwnPlot) {
  StandMarquee(1);
  DrawPlotFrame();
  ASSERT_EQ(pic.Count(DrawKind::Box), 1u);
  const DrawCall box = pic.CallsOf(DrawKind::Box)[0];
  EXPECT_EQ(box.x1, -300);
  EXPECT_EQ(box.y1, 400);
  EXPECT_EQ(box.x2, 200);
  EXPECT_EQ(box.y2, 150);
  EXPECT_EQ(box.drawMode, kNotXorPen);
  EXPECT_EQ(box.drawStyle, kDrawDot);
  EXPECT_EQ(box.drawWidth, 1);
  EXPECT_EQ(box.fillStyle, kFillTransparent);
  EXPECT_EQ(box.colour, kFore);
  ExpectDefaultState(pic);

  StandMarquee(2);
  pic.Clear();
  DrawPlotFrame();
  EXPECT_EQ(pic.Count(DrawKind::Box), 0u);
  EXPECT_TRUE(other.Calls().empty());

  StandMarquee(1);
  App().edit.gMarquee[6] = 0;  // no marquee stands
  pic.Clear();
  DrawPlotFrame();
  EXPECT_EQ(pic.Count(DrawKind::Box), 0u);
}

TEST_F(FrameTest, TheMarqueeGoesOnItsPlotsPictureAndNeverOnAClosedSlot) {
  DrawMarquee(2, -100, 100, 50, -50);
  EXPECT_TRUE(pic.Calls().empty());
  ASSERT_EQ(other.Count(DrawKind::Box), 1u);
  ExpectDefaultState(other);  // the picture drawn on, though plot 2 is not current

  other.Clear();
  Record(2).SlotClosed = kTrue16;
  DrawMarquee(2, -100, 100, 50, -50);
  EXPECT_TRUE(other.Calls().empty());
  // Numbers outside the two open slots must be ignored, not fall back to the current plot's
  // picture.
  for (int plot : {0, 3, -1}) {
    DrawMarquee(plot, -100, 100, 50, -50);
    EXPECT_TRUE(pic.Calls().empty());
  }
}

TEST_F(FrameTest, TheFrameIsAlwaysThePicturesAndTheStateResetFollowsThePrinter) {
  RecordingSurface page;
  page.SetDrawMode(kNotXorPen);
  page.SetFillStyle(kFillTransparent);
  App().stereonet.printerPage = &page;
  App().stereonet.gPrinting = true;
  DrawPlotFrame();
  EXPECT_TRUE(page.Calls().empty());
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Cls);
  ExpectDefaultState(pic);

  // The frame has just reset the picture, so its pen is moved off the default again; otherwise a
  // reset that hit the picture as well as the page would go unnoticed.
  pic.SetDrawMode(kNotXorPen);
  ResetDrawStyle();
  ExpectDefaultState(page);
  EXPECT_EQ(pic.DrawMode(), kNotXorPen);

  App().stereonet.gPrinting = false;
  ResetDrawStyle();
  ExpectDefaultState(pic);
}

TEST_F(FrameTest, APlotWithoutAPictureDrawsNothing) {
  SetPlotPicture(1, nullptr);
  EXPECT_EQ(PlotPicture(1), nullptr);
  DrawPlotFrame();
  ResetDrawStyle();
  App().plots.gCurrentPlot = 7;  // not a slot
  DrawPlotFrame();
  EXPECT_TRUE(pic.Calls().empty());
  // Still the mode from SetUp: neither the frame nor the reset reached this picture once it was
  // detached from its slot.
  EXPECT_EQ(pic.DrawMode(), kNotXorPen);
}

}  // namespace
}  // namespace tv
