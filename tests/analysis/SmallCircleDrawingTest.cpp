/*
 * Draws small circles, the traces of cones about an axis on a stereonet, onto recording surfaces
 * and checks the calls recorded there. Tests either pass angles in radians to
 * DrawSmallCircleCurve, or put texts into a set and go through DrawSmallCircles, which also keeps
 * the set's Visible flag and LastPlot fields. CurveOf turns the flat list of calls into strokes,
 * from which circles, segments and breaks can be counted. Surfaces gather calls until cleared, so
 * a test clears a picture before looking at one further drawing. The order of drawings matters,
 * because a later call decides what to draw or erase from the LastPlot fields an earlier one left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/NewPlotDefaults.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"

namespace tv {
namespace {

// Tables and set texts are in degrees while the drawing and geometry calls take radians, so
// Rad(90) gives kPi / 2.
double Rad(double degrees) { return degrees * kPi / 180; }

struct Vertex {
  double x = 0, y = 0;
};

// The points a curve visits, in drawing order; each PSet starts a stroke.
struct Curve {
  // No stroke is ever empty, since each is created with its first point; front() and back() are
  // valid on any stroke.
  std::vector<std::vector<Vertex>> strokes;
  // Counts the Line calls over all strokes; a stroke of n lines has n + 1 vertices.
  std::size_t lines = 0;
};

// Appends only the end point of each Line, taking its start to be where the previous call ended.
// One Point followed by 100 Lines becomes one stroke of 101 vertices with lines = 100. Calls of
// other kinds are skipped.
Curve CurveOf(const std::vector<DrawCall>& calls) {
  Curve c;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawKind::Point) {
      c.strokes.push_back({{call.x1, call.y1}});
    } else if (call.kind == DrawKind::Line) {
      // A Line with no Point before it opens a stroke at its own start, so back() below always has
      // a stroke to return.
      if (c.strokes.empty()) c.strokes.push_back({{call.x1, call.y1}});
      c.strokes.back().push_back({call.x2, call.y2});
      ++c.lines;
    }
  }
  return c;
}

// Plot 1 is current and draws on picture, plot 2 draws on other, so a test can tell which plot a
// call reached.
class SmallCircleDrawing : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    PlotStore& plots = App().plots;
    // The slots come first, because the defaults and pictures set below are addressed by the plot
    // numbers 1 and 2.
    plots.PrepareSlots(10);
    plots.AddSlot();
    plots.AddSlot();
    SetNewFVariables(1);
    SetNewFVariables(2);
    plots.gCurrentPlot = 1;
    SetPlotPicture(1, &picture);
    SetPlotPicture(2, &other);
  }

  // Dereferences the result of Item unchecked, so k must be a set the plot has. The plot defaults
  // to 1, not to gCurrentPlot.
  SmallCircle& Set(int k, int32_t plot = 1) {
    return *App().plots.gPlotData(plot).PlotSmallCircles->Item(k);
  }
  // Changes only the three texts of a set of plot 1. The LastPlot fields keep the previous
  // drawing, which lets the next DrawSmallCircles notice the difference.
  SmallCircle& Type(int k, const std::string& plunge, const std::string& direction,
                    const std::string& angle) {
    SmallCircle& s = Set(k);
    s.AxisPl = plunge;
    s.AxisAz = direction;
    s.Angle = angle;
    return s;
  }

  RecordingSurface picture;
  RecordingSurface other;
};

TEST_F(SmallCircleDrawing, TextsAreReadAsTheAxisAndConeWithTheSegmentCountOfTheCone) {
  struct Case {
    const char *plunge, *direction, *angle;
    double wantPlunge, wantAzimuth, wantAngle;
    int segments;
  };
  // N34W is 360 - 34 = 326 and S10E is 180 - 10 = 170, so both spellings of a direction must
  // agree. The segment count changes between 5 and 6 degrees, from 20 to 100.
  const Case cases[] = {
      {"60", "N34W", "30", 60, 326, 30, 100},
      {"60", "326", "30", 60, 326, 30, 100},
      {"20", "S10E", "5", 20, 170, 5, 20},
      {"20", "170", "6", 20, 170, 6, 100},
      {"", "090", "", 0, 90, 0, 20},     // empty plunge and angle read as 0
      {"abc", "45", "x", 0, 45, 0, 20},  // so do texts that are no numbers
      {"12,5", "10", "30.5", 12.5, 10, 30.5, 100},
  };
  // With the decimal comma switched off for this scope, "12,5" must still read as 12.5, just as
  // "30.5" reads with a point.
  ScopedDecimalComma period(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plunge) + " " + c.direction + " " + c.angle);
    SmallCircle set;
    set.AxisPl = c.plunge;
    set.AxisAz = c.direction;
    set.Angle = c.angle;
    const std::optional<SmallCircleCone> cone = ConeOfSet(set, false);
    // Stops the test on an empty result, since the lines below dereference the optional.
    ASSERT_TRUE(cone);
    EXPECT_NEAR(cone->plunge, Rad(c.wantPlunge), 1e-12);
    EXPECT_NEAR(cone->azimuth, Rad(c.wantAzimuth), 1e-12);
    EXPECT_NEAR(cone->angle, Rad(c.wantAngle), 1e-12);
    EXPECT_EQ(cone->segments, c.segments);
  }
  // An axis direction that reads as neither gives no cone.
  for (const char* bad : {"", "abc", "N99X", "n34w"}) {
    // The lower-case "n34w" among the bad texts means that the quadrant letters must be capitals.
    SmallCircle set;
    set.AxisAz = bad;
    set.Angle = "30";
    EXPECT_FALSE(ConeOfSet(set, false)) << bad;
  }
}

TEST_F(SmallCircleDrawing, ShowingASetDrawsItsConeNotXorAndRecordsTheDrawing) {
  SmallCircle& s = Type(2, "60", "N34W", "30");
  s.LineColour = 5;
  s.lineStyle = 1;
  s.LineWidth = 1;
  DrawSmallCircles(2, false);

  EXPECT_TRUE(s.Visible);
  EXPECT_EQ(s.LastPlotSects, 100);
  EXPECT_NEAR(s.LastPlotAz.f64(), Rad(326), 1e-12);
  EXPECT_NEAR(s.LastPlotPl.f64(), Rad(60), 1e-12);
  // The angle is compared as a float, so the expected value is rounded the same way and can match
  // exactly; azimuth and plunge are read as doubles and get a tolerance.
  EXPECT_EQ(s.LastPlotAng, static_cast<float>(Rad(30)));
  EXPECT_EQ(s.LastPlotColour, 5);
  EXPECT_EQ(s.LastPlotStyle, 1);
  EXPECT_EQ(s.LastPlotWidth, 1);

  const Curve c = CurveOf(picture.Calls());
  ASSERT_EQ(c.strokes.size(), 1u);  // wholly inside the net: one closed stroke
  EXPECT_EQ(c.lines, 100u);
  EXPECT_EQ(c.strokes[0].front().x, c.strokes[0].back().x);
  EXPECT_EQ(c.strokes[0].front().y, c.strokes[0].back().y);
  for (const DrawCall& call : picture.Calls()) {
    // A not-XOR pen restores the background when the same pixels are drawn twice in the same
    // colour. Erasing a circle by repeating it depends on this mode for each call.
    EXPECT_EQ(call.drawMode, kNotXorPen);
    EXPECT_EQ(call.drawStyle, 1);
    // The mask keeps the low 24 bits of the palette entry and drops whatever stands above them.
    EXPECT_EQ(call.colour, static_cast<Rgb>(App().settings.ColourArray[5]) & 0xFFFFFF);
  }
  // The pen is left in not-XOR mode with style and width back to their defaults.
  EXPECT_EQ(picture.DrawMode(), kNotXorPen);
  EXPECT_EQ(picture.DrawStyle(), kDrawSolid);
  EXPECT_EQ(picture.DrawWidth(), 1);
  EXPECT_EQ(picture.FillStyle(), kFillTransparent);
  EXPECT_TRUE(other.Calls().empty());
}

TEST_F(SmallCircleDrawing, EveryVertexMakesTheConeAngleWithTheAxisOnBothNets) {
  struct Case {
    double plunge, azimuth, angle;
  };
  const Case cases[] = {{60, 326, 30}, {90, 0, 20}, {10, 0, 30},
                        {35, 200, 70}, {0, 90, 45}, {30, 120, 90}};
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    // DrawSmallCircleCurve has no net argument and takes the net from the current plot, so the
    // type must be set before drawing.
    App().plots.gPlotData(1).PlotType = net;
    for (const Case& c : cases) {
      SCOPED_TRACE("net " + std::to_string(Code(net)) + " axis " + std::to_string(c.plunge) + "/" +
                   std::to_string(c.azimuth) + " cone " + std::to_string(c.angle));
      picture.Clear();
      DrawSmallCircleCurve(&picture, Rad(c.plunge), Rad(c.azimuth), Rad(c.angle), 3, 100,
                           kNotXorPen, 0, 1);
      const Curve curve = CurveOf(picture.Calls());
      ASSERT_FALSE(curve.strokes.empty());
      for (const auto& stroke : curve.strokes) {
        for (const Vertex& v : stroke) {
          ASSERT_LE(std::hypot(v.x, v.y), 1000.5);  // lower hemisphere only
          double plunge = 0, azimuth = 0, angle = 0;
          // Works backwards: each drawn point is turned into a plunge and azimuth, and that line's
          // angle with the axis must be the cone angle. The quarter degree of tolerance allows for
          // coordinates cut to whole units.
          XYToOrientation(Projection(net), static_cast<int32_t>(v.x), static_cast<int32_t>(v.y),
                          plunge, azimuth);
          AngleBetweenLines(Rad(c.plunge), Rad(c.azimuth), plunge, azimuth, angle, false);
          EXPECT_NEAR(angle, Rad(c.angle), Rad(0.25));
        }
      }
    }
  }
}

TEST_F(SmallCircleDrawing, AConeOfNinetyDegreesIsTheGreatCircleWhosePoleIsTheAxisDrawnOnce) {
  // On the equal-angle net a great circle is a true circle.
  App().plots.gPlotData(1).PlotType = PlotType::kEqualAngle;
  for (const char* axis : {"30/120", "90/0", "0/45"}) {
    SCOPED_TRACE(axis);
    // std::stod stops at the slash, so "30/120" gives the plunge 30, and reading again after the
    // slash gives the azimuth 120.
    const double plunge = std::stod(axis), azimuth = std::stod(std::strchr(axis, '/') + 1);
    picture.Clear();
    DrawSmallCircleCurve(&picture, Rad(plunge), Rad(azimuth), Rad(90), 3, 100, kNotXorPen, 0, 1);
    double cx = 0, cy = 0, R = 0, a0 = 0, a1 = 0;
    ASSERT_TRUE(CalcGreatCircle(kEqualAngleNet, Rad(plunge), Rad(azimuth), cx, cy, R, a0, a1));
    // R = 0 marks the straight case, as for the axis 0/45, and switches off the distance check
    // below; the point counts are still checked.
    if (R >= kStraightCircleRadius) R = cx = cy = 0;  // a vertical plane: a diameter
    const Curve curve = CurveOf(picture.Calls());
    std::vector<std::pair<double, double>> seen;
    for (const auto& stroke : curve.strokes) {
      for (const Vertex& v : stroke) {
        if (R > 0) {
          EXPECT_NEAR(std::hypot(v.x - cx, v.y - cy), R, 1.5);
        }
        seen.emplace_back(v.x, v.y);
      }
    }
    // Each point of the circle once (a stroke's closing vertex repeats its start).
    std::sort(seen.begin(), seen.end());
    // std::unique finds only neighbouring equals, hence the sort. A 90 degree cone holds both ends
    // of each of its lines, so drawing all 100 segments would trace the circle twice; about half
    // of them, 50 to 52 points, cover it once.
    const auto distinct = std::unique(seen.begin(), seen.end()) - seen.begin();
    EXPECT_LE(seen.size() - static_cast<std::size_t>(distinct), 1u);
    EXPECT_GE(seen.size(), 50u);
    EXPECT_LE(seen.size(), 52u);
  }
}

TEST_F(SmallCircleDrawing, ACircleCrossingThePrimitiveReentersOppositeAsAContinuousStroke) {
  // Axis 10/000, cone 30: the cone rises 20 degrees above the horizontal in the
  // north and comes back into the net in the south.
  DrawSmallCircleCurve(&picture, Rad(10), 0, Rad(30), 3, 100, kNotXorPen, 0, 1);
  // Not const, because the first and last strokes are joined below.
  Curve curve = CurveOf(picture.Calls());
  // The closing chord joins the last stroke to where the first began.
  ASSERT_EQ(curve.strokes.size(), 3u);
  const Vertex start = curve.strokes.front().front();
  const Vertex end = curve.strokes.back().back();
  ASSERT_EQ(start.x, end.x);
  ASSERT_EQ(start.y, end.y);
  // The first stroke carries on where the last one ends, so it is appended without its first
  // vertex, which both share. That leaves two strokes, each running from primitive to primitive.
  curve.strokes.back().insert(curve.strokes.back().end(), curve.strokes.front().begin() + 1,
                              curve.strokes.front().end());
  // Erased only after its vertices have been copied to the last stroke.
  curve.strokes.erase(curve.strokes.begin());
  double north = 0, south = 0;
  for (const auto& stroke : curve.strokes) {
    // A chord between opposite points of the primitive would be about 2000 units long, far above
    // the limit of 150.
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      // No chord across the net: neighbours stay close.
      EXPECT_LT(std::hypot(stroke[i].x - stroke[i - 1].x, stroke[i].y - stroke[i - 1].y), 150);
    }
    for (const Vertex& v : stroke) {
      EXPECT_LE(std::hypot(v.x, v.y), 1000.5);
      north = std::max(north, v.y);
      south = std::min(south, v.y);
    }
  }
  EXPECT_GT(north, 500);
  EXPECT_LT(south, -500);
  // The strokes end near the primitive, where the cone leaves and re-enters.
  for (const auto& stroke : curve.strokes) {
    EXPECT_GT(std::hypot(stroke.front().x, stroke.front().y), 900);
    EXPECT_GT(std::hypot(stroke.back().x, stroke.back().y), 900);
  }
}

TEST_F(SmallCircleDrawing, CirclesAboutNorthTrendingAxesCloseWithoutAGap) {
  // The first vertex lies on x = 0 for these; the last one beside it.
  for (double plunge : {90.0, 45.0}) {
    // A plunge of 90 centres the circle on the net and one of 45 moves it north. Both exceed the
    // cone's 20 degrees, so the circle stays in the lower hemisphere and needs no break.
    picture.Clear();
    DrawSmallCircleCurve(&picture, Rad(plunge), 0, Rad(20), 3, 100, kNotXorPen, 0, 1);
    const Curve curve = CurveOf(picture.Calls());
    ASSERT_EQ(curve.strokes.size(), 1u) << plunge;
    EXPECT_EQ(curve.lines, 100u) << plunge;
    EXPECT_EQ(curve.strokes[0].front().x, curve.strokes[0].back().x) << plunge;
    EXPECT_EQ(curve.strokes[0].front().y, curve.strokes[0].back().y) << plunge;
  }
}

TEST_F(SmallCircleDrawing, NothingIsDrawnForAZeroConeNoSegmentsOrAColourOutsideThePalette) {
  DrawSmallCircleCurve(&picture, Rad(40), 0, 0, 3, 100, kNotXorPen, 0, 1);
  DrawSmallCircleCurve(&picture, Rad(40), 0, Rad(20), 3, 0, kNotXorPen, 0, 1);
  // Colours 25 and -1 try the palette index beyond its upper and its lower end.
  DrawSmallCircleCurve(&picture, Rad(40), 0, Rad(20), 25, 100, kNotXorPen, 0, 1);
  DrawSmallCircleCurve(&picture, Rad(40), 0, Rad(20), -1, 100, kNotXorPen, 0, 1);
  DrawSmallCircleCurve(nullptr, Rad(40), 0, Rad(20), 3, 100, kNotXorPen, 0, 1);
  EXPECT_TRUE(picture.Calls().empty());
  // A drawing that goes ahead leaves kNotXorPen behind, so kCopyPen shows that the refused calls
  // never reached the pen.
  EXPECT_EQ(picture.DrawMode(), kCopyPen);  // untouched

  // A set with a zero cone is still recorded as shown, and erases to nothing.
  SmallCircle& s = Type(1, "40", "10", "");
  // The empty angle reads as 0 and gives no curve, yet Visible becomes true, and that makes the
  // next call with true an erase.
  DrawSmallCircles(1, false);
  EXPECT_TRUE(s.Visible);
  EXPECT_EQ(s.LastPlotAng, 0.0f);
  DrawSmallCircles(1, true);
  EXPECT_FALSE(s.Visible);
  EXPECT_TRUE(picture.Calls().empty());
}

TEST_F(SmallCircleDrawing, EraseRepeatsTheLastDrawingExactlyAndHidesTheSet) {
  SmallCircle& s = Type(3, "55", "N40E", "35");
  DrawSmallCircles(3, false);
  // A copy, since Clear empties the surface's own list before the erase is recorded.
  const std::vector<DrawCall> drawn = picture.Calls();
  // The set's line properties change meanwhile; the erase uses the drawing's.
  s.LineColour = 12;
  s.lineStyle = 0;
  s.LineWidth = 4;
  picture.Clear();
  DrawSmallCircles(3, true);
  EXPECT_FALSE(s.Visible);
  const std::vector<DrawCall> erased = picture.Calls();
  ASSERT_EQ(erased.size(), drawn.size());
  // The erase must match call by call: a different coordinate, colour, style or width would leave
  // pixels of the old circle behind.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(erased[i].kind, drawn[i].kind);
    EXPECT_EQ(erased[i].x1, drawn[i].x1);
    EXPECT_EQ(erased[i].y1, drawn[i].y1);
    EXPECT_EQ(erased[i].x2, drawn[i].x2);
    EXPECT_EQ(erased[i].y2, drawn[i].y2);
    EXPECT_EQ(erased[i].colour, drawn[i].colour);
    EXPECT_EQ(erased[i].drawStyle, drawn[i].drawStyle);
    EXPECT_EQ(erased[i].drawWidth, drawn[i].drawWidth);
    EXPECT_EQ(erased[i].drawMode, kNotXorPen);
  }

  // Erasing a set that is not shown draws it, as showing it would.
  picture.Clear();
  // The flag erases only while Visible is true; here the set is already hidden, so the same call
  // shows it again.
  DrawSmallCircles(3, true);
  EXPECT_TRUE(s.Visible);
  EXPECT_EQ(CurveOf(picture.Calls()).lines, 100u);
}

TEST_F(SmallCircleDrawing, RedrawingAShownSetErasesTheOldCircleOnlyWhenItsConeChanged) {
  SmallCircle& s = Type(1, "50", "200", "25");
  DrawSmallCircles(1, false);
  picture.Clear();
  // Unchanged, as on a replot's cleared picture: drawn once more.
  DrawSmallCircles(1, false);
  // On a picture that had not been cleared, this second drawing would take the first one off
  // again, as the pen is not-XOR.
  EXPECT_EQ(CurveOf(picture.Calls()).strokes.size(), 1u);

  struct Change {
    const char *plunge, *direction, *angle;
  };
  // Each step changes one text of the step before: plunge 50 to 51, direction 200 to S21W, which
  // is 180 + 21 = 201, then angle 25 to 5.
  const Change changes[] = {{"51", "200", "25"}, {"51", "S21W", "25"}, {"51", "S21W", "5"}};
  for (const Change& c : changes) {
    SCOPED_TRACE(std::string(c.plunge) + " " + c.direction + " " + c.angle);
    // Read before the redraw, which overwrites LastPlotSects with the new circle's count.
    const int16_t oldSegments = s.LastPlotSects;
    Type(1, c.plunge, c.direction, c.angle);
    picture.Clear();
    DrawSmallCircles(1, false);
    const Curve curve = CurveOf(picture.Calls());
    ASSERT_EQ(curve.strokes.size(), 2u);  // the old circle, then the new one
    // In the last step the old circle has 100 segments and the new one 20, which makes 120 lines;
    // in the steps before it is 100 + 100.
    EXPECT_EQ(curve.lines, static_cast<std::size_t>(oldSegments + s.LastPlotSects));
    EXPECT_EQ(curve.strokes[0].size(), static_cast<std::size_t>(oldSegments) + 1);
  }
  EXPECT_EQ(s.LastPlotSects, 20);  // a 5 degree cone
}

TEST_F(SmallCircleDrawing, AnAxisDirectionThatCannotBeReadDrawsNothingAndHidesTheSet) {
  for (const char* bad : {"", "abc", "N99X"}) {
    SCOPED_TRACE(bad);
    SmallCircle& s = Type(4, "30", bad, "20");
    picture.Clear();
    DrawSmallCircles(4, false);
    EXPECT_FALSE(s.Visible);
    EXPECT_TRUE(picture.Calls().empty());
  }
  // A shown set whose direction became unreadable is taken off the picture.
  SmallCircle& s = Type(4, "30", "100", "20");
  DrawSmallCircles(4, false);
  picture.Clear();
  // Only the text changes; the LastPlot fields still describe the circle about 30/100 and are what
  // the erase draws from.
  s.AxisAz = "abc";
  DrawSmallCircles(4, false);
  EXPECT_FALSE(s.Visible);
  EXPECT_EQ(CurveOf(picture.Calls()).lines, 100u);  // the erase of the old circle
}

TEST_F(SmallCircleDrawing, WhilePrintingTheCircleGoesToThePageAndTheScreenRecordStays) {
  SmallCircle& s = Type(1, "40", "090", "30");
  DrawSmallCircles(1, false);
  // Kept as a copy to show that printing leaves the record of the screen drawing alone.
  const Tagged lastAz = s.LastPlotAz;
  picture.Clear();

  RecordingSurface page;
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  s.AxisAz = "100";  // changed since the screen drawing
  DrawSmallCircles(1, false);
  // Both are put back before the next drawing so that it goes to the screen; printerPage points to
  // a surface local to this test.
  App().stereonet.gPrinting = false;
  App().stereonet.printerPage = nullptr;

  EXPECT_TRUE(picture.Calls().empty());
  const Curve paper = CurveOf(page.Calls());
  EXPECT_EQ(paper.strokes.size(), 1u);  // only the circle as it is now
  EXPECT_EQ(paper.lines, 100u);
  EXPECT_TRUE(s.Visible);
  EXPECT_EQ(s.LastPlotAz, lastAz);

  // Back on the screen, the change erases the circle that is really there.
  DrawSmallCircles(1, true);
  const Curve screen = CurveOf(picture.Calls());
  ASSERT_EQ(screen.strokes.size(), 1u);
  double plunge = 0, azimuth = 0;
  const Vertex& v = screen.strokes[0].front();
  XYToOrientation(1, static_cast<int32_t>(v.x), static_cast<int32_t>(v.y), plunge, azimuth);
  double angle = 0;
  // Measured from the recorded azimuth 90, not from the 100 now in the text, because the erase has
  // to repeat the circle on the screen.
  AngleBetweenLines(Rad(40), Rad(90), plunge, azimuth, angle, false);
  EXPECT_NEAR(angle, Rad(30), Rad(0.25));
}

TEST_F(SmallCircleDrawing, AStyleTheSurfaceDoesNotKnowDrawsSolidEveryTime) {
  // Starting once from a dotted and once from a dashed pen shows that the result does not depend
  // on the style the surface had before.
  picture.SetDrawStyle(kDrawDot);
  DrawSmallCircleCurve(&picture, Rad(40), 0, Rad(20), 3, 20, kNotXorPen, 9, 1);
  picture.SetDrawStyle(kDrawDash);
  DrawSmallCircleCurve(&picture, Rad(40), 0, Rad(20), 3, 20, kNotXorPen, 9, 1);
  for (const DrawCall& call : picture.Calls()) EXPECT_EQ(call.drawStyle, kDrawSolid);
}

TEST_F(SmallCircleDrawing, ASetReadFromAFileErasesAndRedrawsWithoutAGhost) {
  SmallCircle& s = Type(2, "60", "N34W", "30");
  s.Visible = true;
  s.LastPlotSects = 100;
  // Fills the rest of the LastPlot fields from the texts and line properties; Visible and
  // LastPlotSects are set above as if they had been read.
  SetLastDrawingFromTexts(s);
  EXPECT_NEAR(s.LastPlotAz.f64(), Rad(326), 1e-12);
  EXPECT_EQ(s.LastPlotColour, s.LineColour);
  EXPECT_EQ(s.LastPlotStyle, s.lineStyle);
  EXPECT_EQ(s.LastPlotWidth, s.LineWidth);
  // The replot after reading draws the circle once, with nothing to erase first.
  DrawSmallCircles(2, false);
  // Had the LastPlot fields differed from the texts, the set would count as changed and an erase
  // of the old circle would add a second stroke.
  EXPECT_EQ(CurveOf(picture.Calls()).strokes.size(), 1u);
  EXPECT_EQ(s.LastPlotSects, 100);
}

TEST_F(SmallCircleDrawing, TheCurrentPlotsSetsAreDrawnOnItsOwnPicture) {
  Type(1, "30", "30", "30");
  App().plots.gCurrentPlot = 2;
  SmallCircle& s2 = Set(1, 2);
  s2.AxisPl = "70";
  s2.AxisAz = "300";
  s2.Angle = "10";
  DrawSmallCircles(1, false);
  EXPECT_TRUE(s2.Visible);
  // Set 1 exists in both plots, and only the one of the current plot may change.
  EXPECT_FALSE(Set(1).Visible);
  EXPECT_TRUE(picture.Calls().empty());
  EXPECT_FALSE(other.Calls().empty());
  // Answers for the current plot, so it is true although set 1 of plot 1 is hidden. A number with
  // no set behind it, such as 5, gives false.
  EXPECT_TRUE(SmallCircleVisible(1));
  EXPECT_FALSE(SmallCircleVisible(2));
  EXPECT_FALSE(SmallCircleVisible(5));
  DrawSmallCircles(5, false);  // no such set: nothing
  DrawSmallCircles(0, true);
}

}  // namespace
}  // namespace tv
