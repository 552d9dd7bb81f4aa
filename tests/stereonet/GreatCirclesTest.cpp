/*
 * Checks how a plane, given by its pole in radians, becomes an arc, full circle or straight
 * diameter on the two nets, and how girdles and the beta axis are drawn. The first tests call
 * CalcGreatCircle and compare its centre, radius and end angles with points projected
 * independently. The GirdleTest cases fill rows of plot 1's Girdles table, call the drawing
 * functions and read back the recorded calls with the pen in force at the time. These cases work
 * on the global App() state, so SetUp resets it before building the plot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AppState.h"
#include "geometry/Constants.h"
#include "geometry/Projection.h"
#include "platform/testing/RecordingSurface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"

namespace tv {
namespace {

double Rad(double degrees) { return degrees * kPi / 180; }

// Brings an angle into one turn from 0. std::fmod keeps the sign of its first argument, so -90
// degrees stays -90 after it and needs the added turn to become 270.
double Wrap(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

struct Circle {
  double cx = 0, cy = 0, R = 0, a0 = 0, a1 = 0;
};

// A failed expectation here does not stop the test, so the caller goes on with whatever values
// CalcGreatCircle left in the circle.
Circle Calc(int net, double polePlunge, double poleAzimuth) {
  Circle c;
  EXPECT_TRUE(CalcGreatCircle(net, polePlunge, poleAzimuth, c.cx, c.cy, c.R, c.a0, c.a1));
  return c;
}

// The plane (dip, dip direction in degrees) as its pole.
Circle CalcPlane(int net, double dip, double dipDir) {
  // The pole plunges opposite to the dip, at the complement of the dip angle: plane 30/120 has its
  // pole at 60/300. Wrap keeps dip directions from 180 up within one turn, so 270 gives a pole
  // azimuth of 90 rather than 450.
  return Calc(net, Rad(90 - dip), Wrap(Rad(dipDir + 180)));
}

struct Point {
  double x = 0, y = 0;
};

// x grows to the east and y to the north, with azimuth measured clockwise from north. The arc
// angles of Circle run counter-clockwise from east instead, so the two must not be mixed.
Point Project(int net, double plunge, double azimuth) {
  Point p;
  ProjectPointExact(net, plunge, azimuth, p.x, p.y);
  return p;
}

// A north or south dip direction stands as the slope 999999, which puts the
// centre a thousandth of a unit off; far below a pixel.
constexpr double kTol = 0.01;

TEST(CalcGreatCircle, ArcsRunFromStrikeEndThroughTheDipPointToTheOtherStrikeEnd) {
  for (int net : {kEqualAreaNet, kEqualAngleNet}) {
    // The dips stop short of 0 and 90 because horizontal and vertical planes leave CalcGreatCircle
    // in special forms, which have tests of their own below.
    for (double dip : {1.0, 5.0, 10.0, 30.0, 45.0, 60.0, 75.0, 80.0, 88.0}) {
      for (double dipDir = 0; dipDir < 360; dipDir += 7.5) {
        const std::string what = "net " + std::to_string(net) + " plane " + std::to_string(dip) +
                                 "/" + std::to_string(dipDir);
        const Circle c = CalcPlane(net, dip, dipDir);
        ASSERT_LT(c.R, kStraightCircleRadius) << what;
        EXPECT_GE(c.a0, 0) << what;
        EXPECT_LT(c.a0, kTwoPi) << what;
        EXPECT_GE(c.a1, 0) << what;
        EXPECT_LT(c.a1, kTwoPi) << what;

        // For a plane dipping east (090) the arc starts at the south end, azimuth 180, and runs
        // through the east side to the north end, azimuth 0. Swapping the ends would draw the
        // complementary arc outside the net.
        const Point start = Project(net, 0, Rad(dipDir + 90));
        const Point end = Project(net, 0, Rad(dipDir - 90));
        const Point d = Project(net, Rad(dip), Rad(dipDir));
        EXPECT_NEAR(c.cx + c.R * std::cos(c.a0), start.x, kTol) << what;
        EXPECT_NEAR(c.cy + c.R * std::sin(c.a0), start.y, kTol) << what;
        EXPECT_NEAR(c.cx + c.R * std::cos(c.a1), end.x, kTol) << what;
        EXPECT_NEAR(c.cy + c.R * std::sin(c.a1), end.y, kTol) << what;
        EXPECT_NEAR(std::hypot(d.x - c.cx, d.y - c.cy), c.R, kTol) << what;
        // Counter-clockwise from a0, the dip point comes before a1.
        const double sweep = Surface::ArcSweep(c.a0, c.a1);
        // Both angles are taken relative to a0 because a1 may be the smaller number. On the
        // equal-angle net, plane 60/090 has its centre near (-1732, 0) and radius 2000, so a0 is
        // 330 degrees and a1 is 30; the sweep is 60 and the dip point lies 30 into it.
        const double toDip = Wrap(std::atan2(d.y - c.cy, d.x - c.cx) - c.a0);
        EXPECT_GT(toDip, 0) << what;
        EXPECT_LT(toDip, sweep) << what;
        // The centre lies away from the dip direction, so the arc bends towards it.
        EXPECT_LT(c.cx * std::sin(Rad(dipDir)) + c.cy * std::cos(Rad(dipDir)), 0) << what;
      }
    }
  }
}

// An equal-angle net maps circles to circles, so points between the strike ends and the dip point
// can be tested too. The equal-area net does not, which is why it is left out here.
TEST(CalcGreatCircle, OnTheEqualAngleNetTheArcIsTheExactGreatCircle) {
  for (double dip : {12.0, 40.0, 70.0}) {
    for (double dipDir : {0.0, 65.0, 180.0, 301.0}) {
      const Circle c = CalcPlane(kEqualAngleNet, dip, dipDir);
      // Lines of the plane: apparent dips towards dipDir + t.
      for (double t = -80; t <= 80; t += 20) {
        // The apparent dip at t degrees from the dip direction has tangent tan(dip) * cos(t). For
        // dip 40 and t = 60 that is 0.839 * 0.5, a plunge of about 22.8 degrees.
        const double plunge = std::atan(std::tan(Rad(dip)) * std::cos(Rad(t)));
        const Point p = Project(kEqualAngleNet, plunge, Rad(dipDir + t));
        EXPECT_NEAR(std::hypot(p.x - c.cx, p.y - c.cy), c.R, kTol) << dip << "/" << dipDir;
      }
      // The tolerance is relative because the radius grows steeply with dip: about 1022 units at
      // 12 degrees but 2924 at 70.
      EXPECT_NEAR(c.R, 1000 / std::cos(Rad(dip)), c.R * 1e-5);
    }
  }
}

// A vertical plane has no finite circle. The radius then serves as a marker, the centre fields
// carry the projected pole instead of a centre, and both angles are zero. DrawGreatCircle gets the
// strike from that pole.
TEST(CalcGreatCircle, AVerticalPlaneIsAStraightDiameterCentredOnItsPole) {
  for (int net : {kEqualAreaNet, kEqualAngleNet}) {
    for (double az : {0.0, 30.0, 90.0, 200.0}) {
      const Circle c = Calc(net, 0, Rad(az));
      const Point pole = Project(net, 0, Rad(az));
      EXPECT_EQ(c.R, 60000);
      EXPECT_EQ(c.cx, pole.x);
      EXPECT_EQ(c.cy, pole.y);
      EXPECT_EQ(c.a0, 0);
      EXPECT_EQ(c.a1, 0);
    }
  }
}

// Close to vertical the radius would grow without bound, so the dip is stepped. In these cases a
// pole plunge of 0.5 or 0.8 degrees becomes vertical, 1.0 to 1.7 becomes dip 89, and 2 keeps its
// true dip of 88.
TEST(CalcGreatCircle, NearVerticalDipsAreDrawnAs89DegreesOrVertical) {
  struct Case {
    double polePlunge;  // degrees
    double drawnDip;    // degrees; 90 for a straight diameter
  } cases[] = {{1.5, 89}, {1.7, 89}, {0.5, 90}, {0.8, 90}, {2, 88}, {1.0, 89}};
  for (int net : {kEqualAreaNet, kEqualAngleNet}) {
    for (const Case& k : cases) {
      const double dipDir = 120;
      const Circle c = Calc(net, Rad(k.polePlunge), Rad(dipDir + 180));
      if (k.drawnDip == 90) {
        EXPECT_EQ(c.R, kStraightCircleRadius) << k.polePlunge;
        continue;
      }
      ASSERT_LT(c.R, kStraightCircleRadius) << k.polePlunge;
      const Point d = Project(net, Rad(k.drawnDip), Rad(dipDir));
      // The circle must pass through the dip point of the drawn dip, not of the dip passed in. For
      // a pole plunge of 1.7 the true dip is 88.3, whose dip point lies several units from that of
      // 89, far more than this tolerance.
      EXPECT_NEAR(std::hypot(d.x - c.cx, d.y - c.cy), c.R, 1e-4) << k.polePlunge;
    }
  }
}

TEST(CalcGreatCircle, AHorizontalPlaneIsThePrimitive) {
  for (int net : {kEqualAreaNet, kEqualAngleNet}) {
    const Circle c = Calc(net, kHalfPi, 0);
    EXPECT_EQ(c.cx, 0);
    EXPECT_EQ(c.cy, 0);
    EXPECT_EQ(c.R, 1000);
    EXPECT_EQ(c.a0, 0);
    // The end angle stays a full turn and is not wrapped to 0, an exception to the range that
    // inclined planes keep. Wrapped, it would equal the start angle and the circle would have no
    // sweep.
    EXPECT_EQ(c.a1, kTwoPi);
    // Other pole azimuths may leave the centre a hair off the origin; the circle
    // is still the primitive.
    for (double az : {0.3, 1.0, 2.5, 4.0, 5.9}) {
      const Circle o = Calc(net, kHalfPi, az);
      EXPECT_NEAR(std::hypot(o.cx, o.cy), 0, 1e-9) << az;
      EXPECT_NEAR(o.R, 1000, 1e-9) << az;
    }
  }
}

TEST(CalcGreatCircle, APoleThatIsNotANumberGivesNoCircle) {
  // The outputs start at 1 so that the test can tell values set to NaN on failure from values left
  // untouched.
  double cx = 1, cy = 1, R = 1, a0 = 1, a1 = 1;
  EXPECT_FALSE(CalcGreatCircle(1, std::nan(""), 0, cx, cy, R, a0, a1));
  EXPECT_TRUE(std::isnan(cx) && std::isnan(cy) && std::isnan(R) && std::isnan(a0) &&
              std::isnan(a1));
  EXPECT_FALSE(CalcGreatCircle(2, 0.5, INFINITY, cx, cy, R, a0, a1));
}

// An azimuth too small to tell from north once projected (the x of the pole is
// then so small that the slope through it overflows) is north.
TEST(CalcGreatCircle, AVanishinglySmallPoleAzimuthIsNorth) {
  for (int net : {kEqualAreaNet, kEqualAngleNet}) {
    for (double plunge : {Rad(10), Rad(60)}) {
      const Circle north = Calc(net, plunge, 0);
      // The values cover both signs of a tiny normal number, then two subnormal ones, the last
      // being the smallest positive double.
      for (double azimuth : {1e-306, -1e-306, 1e-310, 4.9e-324}) {
        SCOPED_TRACE(std::to_string(net) + " " + std::to_string(plunge) + " " +
                     std::to_string(azimuth));
        const Circle c = Calc(net, plunge, azimuth);
        EXPECT_TRUE(std::isfinite(c.cx) && std::isfinite(c.cy) && std::isfinite(c.R) &&
                    std::isfinite(c.a0) && std::isfinite(c.a1));
        // Exact equality is wanted here, not a tolerance: these azimuths must give the very result
        // of azimuth 0, including the order of the arc's ends.
        EXPECT_EQ(c.cx, north.cx);
        EXPECT_EQ(c.cy, north.cy);
        EXPECT_EQ(c.R, north.R);
        EXPECT_EQ(c.a0, north.a0);
        EXPECT_EQ(c.a1, north.a1);
      }
    }
  }
}

constexpr Rgb kGirdleColour = 0x00AA33;

// Plot 1 is a current equal-area plot with a recording picture.
class GirdleTest : public ::testing::Test {
 protected:
  // The plot slot must exist before its record is filled or its picture attached. Row 3 is the
  // ordinary inclined girdle used by several tests; its width of 0 is deliberate, and its colour
  // is the palette index given kGirdleColour here.
  void SetUp() override {
    ResetAppState();
    App().plots.PrepareSlots(10);
    App().plots.AddSlot();
    App().plots.gCurrentPlot = 1;
    Rec().PlotType = PlotType::kEqualArea;
    App().settings.ColourArray[6] = static_cast<int32_t>(kGirdleColour);
    pic.Scale(-1100, 1100, 1100, -1100);
    pic.SetFillStyle(kFillSolid);
    SetPlotPicture(1, &pic);
    SetRow(3, Rad(60), Rad(200), 6, kDrawDash, 0);
  }
  static PlotRecord& Rec() { return App().plots.gPlotData(1); }
  // Girdles is indexed by field first and row second, with angles in radians. The integers are
  // narrowed to int16_t before tagging so that the cells hold that type. Field 0, the shown flag,
  // is left alone.
  static void SetRow(int row, double plunge, double azimuth, int colour, int style, int width) {
    Rec().Girdles(2, row) = Tagged(plunge);
    Rec().Girdles(3, row) = Tagged(azimuth);
    Rec().Girdles(4, row) = Tagged(static_cast<int16_t>(colour));
    Rec().Girdles(5, row) = Tagged(static_cast<int16_t>(style));
    Rec().Girdles(6, row) = Tagged(static_cast<int16_t>(width));
  }
  // The state a picture must be in after a girdle is drawn. These are fixed values, not the ones
  // the caller had set.
  static void ExpectDefaultState(const Surface& s) {
    EXPECT_EQ(s.DrawMode(), kCopyPen);
    EXPECT_EQ(s.DrawStyle(), kDrawSolid);
    EXPECT_EQ(s.DrawWidth(), 1);
    EXPECT_EQ(s.FillStyle(), kFillSolid);
  }
  RecordingSurface pic;
};

TEST_F(GirdleTest, DrawsItsRowNotXorInTheRowsPenAndResetsThePicture) {
  DrawGirdle(3);
  ASSERT_EQ(pic.Calls().size(), 1u);
  const DrawCall& arc = pic.Calls()[0];
  EXPECT_EQ(arc.kind, DrawKind::Arc);
  const Circle c = Calc(1, Rad(60), Rad(200));
  EXPECT_EQ(arc.x1, c.cx);
  EXPECT_EQ(arc.y1, c.cy);
  EXPECT_EQ(arc.r, c.R);
  EXPECT_EQ(arc.a0, c.a0);
  EXPECT_EQ(arc.a1, c.a1);
  EXPECT_EQ(arc.colour, kGirdleColour);
  EXPECT_EQ(arc.drawMode, kNotXorPen);
  EXPECT_EQ(arc.drawStyle, kDrawDash);
  EXPECT_EQ(arc.drawWidth, 1);  // width 0 draws as 1
  EXPECT_EQ(arc.fillStyle, kFillTransparent);
  ExpectDefaultState(pic);

  pic.Clear();
  // The pole points east, so the diameter runs from north to south: (0, 1000) to (0, -1000).
  SetRow(0, 0, Rad(90), 6, kDrawSolid, 3);  // vertical plane striking north
  DrawGirdle(0);
  ASSERT_EQ(pic.Calls().size(), 1u);
  EXPECT_TRUE(pic.HasLine(0, 1000, 0, -1000, 1e-9));
  EXPECT_EQ(pic.Calls()[0].drawWidth, 3);

  pic.Clear();
  SetRow(9, kHalfPi, 0, 6, kDrawSolid, 1);  // horizontal plane
  DrawGirdle(9);
  ASSERT_EQ(pic.Calls().size(), 1u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Circle);
  EXPECT_EQ(pic.Calls()[0].r, 1000);
}

// With the straight-circle radius the centre is read as a pole and turned by a right angle, then
// scaled to the net's edge. The pole (707, 707) is only 999.85 long, yet the line ends at
// 707.10678, exactly 1000 from the middle.
TEST_F(GirdleTest, StraightCirclesAreTheDiameterAlongTheStrike) {
  struct Case {
    double cx, cy;
    Point end;
  } cases[] = {{1000, 0, {0, 1000}}, {0, 1000, {1000, 0}}, {707, 707, {707.10678, -707.10678}}};
  for (const Case& k : cases) {
    pic.Clear();
    DrawGreatCircle(k.cx, k.cy, 60000, 6, 0, 0, kCopyPen, kDrawSolid, 1);
    ASSERT_EQ(pic.Calls().size(), 1u);
    EXPECT_TRUE(pic.HasLine(k.end.x, k.end.y, -k.end.x, -k.end.y, 1e-3)) << k.cx << "," << k.cy;
  }
  // A centre of exactly (0, 0) is the primitive whatever the radius.
  pic.Clear();
  DrawGreatCircle(0, 0, 37, 6, 1, 2, kCopyPen, kDrawSolid, 1);
  ASSERT_EQ(pic.Calls().size(), 1u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Circle);
  EXPECT_EQ(pic.Calls()[0].r, 1000);
}

TEST_F(GirdleTest, OutOfRangePensAndBadCellsDrawNothing) {
  // A pen unlike the default shows that a rejected call returns before touching the picture, since
  // a completed girdle would have reset it.
  pic.SetDrawMode(kNotXorPen);
  pic.SetDrawStyle(kDrawDot);
  // Each case has one bad argument. Width 0 is refused here, although DrawGirdle accepts a stored
  // 0 and passes it on as 1.
  struct Case {
    int16_t colour, mode, style, width;
    double R;
  } cases[] = {{-1, 13, 0, 1, 500},  {25, 13, 0, 1, 500}, {6, 7, 0, 1, 500},
               {6, 13, 6, 1, 500},   {6, 13, -1, 1, 500}, {6, 13, 0, 0, 500},
               {6, 13, 0, 101, 500}, {6, 13, 0, -3, 500}, {6, 13, 0, 1, NAN}};
  for (const Case& k : cases) {
    DrawGreatCircle(100, 200, k.R, k.colour, 0, 1, k.mode, k.style, k.width);
    EXPECT_TRUE(pic.Calls().empty()) << k.colour << " " << k.mode << " " << k.style;
    EXPECT_EQ(pic.DrawMode(), kNotXorPen);
    EXPECT_EQ(pic.DrawStyle(), kDrawDot);
  }

  SetRow(2, Rad(30), Rad(10), 40, kDrawSolid, 1);  // colour beyond the palette
  SetRow(4, Rad(30), Rad(10), 6, 9, 1);            // no such line style
  SetRow(5, Rad(30), Rad(10), 6, kDrawSolid, -2);  // negative width
  SetRow(6, Rad(30), Rad(10), 6, kDrawSolid, 1);
  Rec().Girdles(2, 6) = Tagged("abc");  // a plunge that is no number
  for (int16_t row : {2, 4, 5, 6, -1, 11}) DrawGirdle(row);
  EXPECT_TRUE(pic.Calls().empty());
}

// Drawing with the not-xor pen a second time restores the pixels beneath, so the same call both
// shows and erases a girdle. That holds only if both calls use identical geometry and pen.
TEST_F(GirdleTest, DrawingTwiceLeavesTheSamePenAndARoseDrawsNothing) {
  DrawGirdle(3);
  DrawGirdle(3);
  ASSERT_EQ(pic.Calls().size(), 2u);
  EXPECT_EQ(pic.Calls()[0].drawMode, kNotXorPen);
  EXPECT_EQ(pic.Calls()[1].drawMode, kNotXorPen);
  EXPECT_EQ(pic.Calls()[0].a0, pic.Calls()[1].a0);

  pic.Clear();
  int replots = 0;
  App().hooks.replotActivePlot = [&](bool) { ++replots; };
  // The data are marked stale on purpose: a rose has no girdles, so DrawGirdle must leave before
  // it asks for a replot.
  Rec().NeedsRecalc = kTrue16;
  Rec().PlotType = PlotType::kRose;
  DrawGirdle(3);
  EXPECT_TRUE(pic.Calls().empty());
  EXPECT_EQ(replots, 0);
}

TEST_F(GirdleTest, StaleDataAreReplottedFirstAndAToggleIsNotDrawnTwice) {
  std::vector<bool> replots;
  App().hooks.replotActivePlot = [&](bool recalc) {
    replots.push_back(recalc);
    // The hook has to clear the flag as a real replot would; otherwise the later calls in this
    // test would find the data stale again.
    Rec().NeedsRecalc = kFalse16;
    pic.Cls();  // what the replot draws stands for itself
  };
  Rec().NeedsRecalc = kTrue16;
  DrawGirdle(3);
  ASSERT_EQ(replots, std::vector<bool>{true});
  ASSERT_EQ(pic.Calls().size(), 2u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Cls);
  EXPECT_EQ(pic.Calls()[1].kind, DrawKind::Arc);  // an erase or redraw after the replot

  // A toggle has stored the new shown flag: the replot already drew it so.
  pic.Clear();
  Rec().NeedsRecalc = kTrue16;
  // The second argument marks a toggle. Drawing again after the replot would, with the not-xor
  // pen, wipe out the girdle just drawn.
  DrawGirdle(3, true);
  EXPECT_EQ(replots.size(), 2u);
  ASSERT_EQ(pic.Calls().size(), 1u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Cls);

  // Without stale data a toggle draws as usual.
  pic.Clear();
  DrawGirdle(3, true);
  EXPECT_EQ(replots.size(), 2u);
  ASSERT_EQ(pic.Calls().size(), 1u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Arc);

  // No replot installed yet: the girdle is drawn all the same.
  pic.Clear();
  App().hooks.replotActivePlot = nullptr;
  Rec().NeedsRecalc = kTrue16;
  DrawGirdle(3, true);
  EXPECT_EQ(pic.Count(DrawKind::Arc), 1u);
}

TEST_F(GirdleTest, WhilePrintingGreatCirclesGoToThePage) {
  RecordingSurface page;
  // The page starts with a transparent fill but must end with a solid one, which shows that the
  // pen is reset to defaults rather than restored.
  page.SetFillStyle(kFillTransparent);
  App().stereonet.printerPage = &page;
  App().stereonet.gPrinting = true;
  DrawGirdle(3);
  EXPECT_TRUE(pic.Calls().empty());
  EXPECT_EQ(page.Count(DrawKind::Arc), 1u);
  ExpectDefaultState(page);
}

TEST_F(GirdleTest, TheBetaAxisIsDrawnInCopyModeAndHiddenInTheBackground) {
  constexpr Rgb kBackground = 0xEEEEEE;
  App().settings.ColourArray[14] = static_cast<int32_t>(kBackground);
  // Slot 17 supplies the colour used to hide the beta axis: the symbol is painted over in the
  // background colour, not erased with the not-xor pen.
  App().settings.SymbolArray(17, 0) = 14;
  // In the beta axis row the last two fields are symbol shape and size instead of line style and
  // width. A size step is 4 units, so size 5 gives radius 20.
  SetRow(kBetaAxisRow, Rad(40), Rad(120), 6, 2, 5);  // a filled disc of radius 20
  pic.SetDrawMode(kNotXorPen);

  DrawBetaAxis(true);
  // The symbol sits at whole-number coordinates, so the expected position comes from the integer
  // projection, not the exact one.
  int16_t x = 0, y = 0;
  ASSERT_TRUE(ProjectPoint(1, Rad(40), Rad(120), x, y));
  ASSERT_EQ(pic.Calls().size(), 1u);
  const DrawCall& shown = pic.Calls()[0];
  EXPECT_EQ(shown.kind, DrawKind::Circle);
  EXPECT_EQ(shown.x1, x);
  EXPECT_EQ(shown.y1, y);
  EXPECT_EQ(shown.r, 20);
  EXPECT_EQ(shown.colour, kGirdleColour);
  EXPECT_EQ(shown.drawMode, kCopyPen);
  EXPECT_EQ(pic.DrawMode(), kNotXorPen);  // the caller's mode comes back
  EXPECT_EQ(Rec().Girdles(0, kBetaAxisRow), Tagged(true));

  pic.Clear();
  DrawBetaAxis(false);
  ASSERT_EQ(pic.Calls().size(), 1u);
  EXPECT_EQ(pic.Calls()[0].colour, kBackground);
  EXPECT_EQ(pic.Calls()[0].fillColour, kBackground);
  EXPECT_EQ(pic.Calls()[0].x1, x);
  EXPECT_EQ(Rec().Girdles(0, kBetaAxisRow), Tagged(false));

  // A beta symbol beyond the palette or the catalogue is not drawn, but the flag
  // is stored.
  pic.Clear();
  // Refilling the row leaves the shown flag at false from the hiding above, so finding it true at
  // the end proves that it was stored although nothing was drawn.
  SetRow(kBetaAxisRow, Rad(40), Rad(120), 99, 2, 5);
  DrawBetaAxis(true);
  SetRow(kBetaAxisRow, Rad(40), Rad(120), 6, 2, 500);
  DrawBetaAxis(true);
  EXPECT_TRUE(pic.Calls().empty());
  EXPECT_EQ(Rec().Girdles(0, kBetaAxisRow), Tagged(true));
}

}  // namespace
}  // namespace tv
