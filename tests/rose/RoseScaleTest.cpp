/*
 * Checks how the scale of a rose diagram is settled and drawn: first the interval worked out from
 * the scale text and the largest petal, then the marks DrawRoseScale puts into the recording
 * picture. A test sets fields of the record and settings, calls DrawRoseScale, and reads back the
 * recorded circles, arcs, lines and texts. The call also writes to the record, turning an
 * automatic scale text into a fixed one, so a later draw sees the settled text. The rose is
 * centred on 0, with north at positive y and its rim at radius 1000.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RosePlotFixture.h"
#include "geometry/Numbers.h"
#include "rose/RoseScale.h"

namespace tv {
namespace {

TEST(RoseScaleInterval, AutomaticAndTypedIntervals) {
  // Four letters name the kind of mark and the rest is the interval. An automatic interval grows
  // with M in steps: 6.9 gives 1 but 7 gives 2, and 13 gives 2 but 13.1 gives 3. A zero, absent or
  // unreadable number falls back to a value that agrees with a quarter of M rounded half to even:
  // 18 / 4 = 4.5 gives 4, 22 / 4 = 5.5 gives 6. Four characters of a long number count, so 12345
  // is read as 1234.
  struct Case {
    const char* scaleText;
    double M, interval;
  } cases[] = {
      {"circauto", 6.9, 1}, {"circauto", 7, 2},    {"tickAUTO", 13, 2},  {"circauto", 13.1, 3},
      {"circauto", 18, 3},  {"circauto", 23.7, 5}, {"circauto", 60, 10}, {"circauto", 60.5, 20},
      {"circ5", 23.7, 5},   {"tick2.5", 12, 2.5},  {"tick2,5", 12, 2.5}, {"circ0", 18, 4},
      {"circxyz", 22, 6},   {"circ", 3, 1},        {"tick", 4, 1},       {"circ12345", 50, 1234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scaleText << " " << c.M);
    EXPECT_EQ(RoseScaleInterval(c.scaleText, c.M, false), c.interval);
  }
  EXPECT_EQ(RoseScaleInterval("circ", NAN, false), 0);
}

class RoseScale : public RoseTest {
 protected:
  // M is the value of the largest petal and K the picture units per unit of value, so with K = 10
  // a mark for 5 lies at radius 50. In an area-weighted rose K scales the squared radius instead.
  void SetScale(const std::string& scaleText, double M, double K = 10) {
    Record().RoseScaleSpec = scaleText;
    Record().RoseScaleValues(0, 0) = M;
    Record().RoseScale(0, 0) = K;
  }
  std::vector<double> CircleRadii() const {
    std::vector<double> radii;
    for (const auto& c : picture.CallsOf(DrawKind::Circle)) radii.push_back(c.r);
    return radii;
  }
  // Radii of the tick marks across the east-west axis, east side.
  std::vector<double> TickRadii() const {
    std::vector<double> radii;
    for (const auto& l : picture.CallsOf(DrawKind::Line)) {
      // Picks out strokes 30 units long centred on the axis. Axis lines, outer ticks and the cross
      // pieces that lie along the axis fail the test.
      if (l.x1 == l.x2 && l.x1 > 0 && l.y1 == -15 && l.y2 == 15) radii.push_back(l.x1);
    }
    return radii;
  }
};

TEST_F(RoseScale, AutomaticCirclesBecomeAFixedInterval) {
  // Switched off because the outer circle, radius 1000, would otherwise join the list of radii.
  App().settings.RoseOuterCircle = false;
  SetScale("circauto", 23.7);
  DrawRoseScale();
  EXPECT_EQ(CircleRadii(), (std::vector<double>{50, 100, 150, 200}));
  EXPECT_EQ(Record().RoseScaleSpec, "circ5");

  ScopedDecimalComma comma(true);
  SetScale("tickauto", 2.5);
  Record().RoseScaleSpec = "tick2,5";
  DrawRoseScale();
  EXPECT_EQ(Record().RoseScaleSpec, "tick2,5");
}

// A mark exactly at the largest petal is left out for circles and kept for ticks: with M = 20 and
// interval 5 the circles end at 15, the ticks at 20.
TEST_F(RoseScale, CirclesStopBelowTheLargestPetalTicksReachIt) {
  App().settings.RoseOuterCircle = false;
  SetScale("circ5", 20);
  DrawRoseScale();
  EXPECT_EQ(CircleRadii(), (std::vector<double>{50, 100, 150}));

  picture.Clear();
  SetScale("tick5", 20);
  DrawRoseScale();
  EXPECT_EQ(TickRadii(), (std::vector<double>{50, 100, 150, 200}));
  EXPECT_EQ(picture.Count(DrawKind::Circle), 0u);
}

TEST_F(RoseScale, TicksLieAtWholeMultiplesOfTheInterval) {
  SetScale("tick2.5", 12);
  DrawRoseScale();
  // The next multiple, 12.5, would pass M = 12, so the ticks end at 10, radius 100.
  EXPECT_EQ(TickRadii(), (std::vector<double>{25, 50, 75, 100}));
  EXPECT_EQ(Record().RoseScaleSpec, "tick2.5");
}

TEST_F(RoseScale, TicksGetCrossPiecesWithoutAxisLines) {
  SetScale("tick10", 10, 50);
  // With this style no axis line runs through the ticks, so each gets a second stroke along its
  // axis: 485 to 515 about the mark at 10 * 50 = 500.
  App().settings.RoseAxesStyle = 1;
  DrawRoseScale();
  EXPECT_TRUE(picture.HasLine(500, -15, 500, 15));
  EXPECT_TRUE(picture.HasLine(485, 0, 515, 0));
  EXPECT_TRUE(picture.HasLine(-15, -500, 15, -500));
  EXPECT_TRUE(picture.HasLine(0, -515, 0, -485));
  EXPECT_TRUE(picture.HasLine(0, -1040, 0, -1000));  // outer ticks S, W, E
  EXPECT_TRUE(picture.HasLine(-1040, 0, -1000, 0));
  EXPECT_TRUE(picture.HasLine(1040, 0, 1000, 0));
  EXPECT_FALSE(picture.HasLine(0, 1000, 0, -1000));

  // A north half: ticks across the east-west axis only, no south tick.
  picture.Clear();
  Record().RoseHalf = 1;
  DrawRoseScale();
  EXPECT_TRUE(picture.HasLine(500, -15, 500, 15));
  EXPECT_FALSE(picture.HasLine(-15, 500, 15, 500));
  EXPECT_FALSE(picture.HasLine(0, -1040, 0, -1000));
}

TEST_F(RoseScale, AxesFollowTheShape) {
  // Halves 1 to 4 are north, east, south and west. The axis pointing into the absent half stops at
  // the centre, and the other keeps its full length.
  struct Case {
    int16_t half;
    double ns[4], ew[4];
  } cases[] = {{0, {0, 1000, 0, -1000}, {1000, 0, -1000, 0}},
               {1, {0, 1000, 0, 0}, {1000, 0, -1000, 0}},
               {2, {0, 1000, 0, -1000}, {1000, 0, 0, 0}},
               {3, {0, 0, 0, -1000}, {1000, 0, -1000, 0}},
               {4, {0, 1000, 0, -1000}, {0, 0, -1000, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.half);
    picture.Clear();
    Record().RoseHalf = c.half;
    DrawRoseScale();
    EXPECT_TRUE(picture.HasLine(c.ns[0], c.ns[1], c.ns[2], c.ns[3]));
    EXPECT_TRUE(picture.HasLine(c.ew[0], c.ew[1], c.ew[2], c.ew[3]));
  }
}

TEST_F(RoseScale, HiddenScaleStillSettlesItsInterval) {
  Record().ShowScaleNumbers = kFalse16;
  SetScale("circauto", 23.7);
  DrawRoseScale();
  EXPECT_EQ(Record().RoseScaleSpec, "circ5");
  EXPECT_EQ(CircleRadii(), (std::vector<double>{1000}));  // the outer circle alone
}

TEST_F(RoseScale, AreaWeightedScaleAndHalfRoseArcs) {
  App().settings.RoseOuterCircle = true;
  Record().RoseAreaWeighted = kTrue16;
  Record().ZeroCircle = 10;
  Record().RoseHalf = 3;
  // The squared radius grows with the value: 100^2 + 1000 * 10 gives a radius of about 141.4, and
  // 20 gives about 173.2. A mark for 30 would pass M = 25, so the third arc is the outer one.
  SetScale("circ10", 25, 1000);
  DrawRoseScale();
  const auto arcs = picture.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_NEAR(arcs[0].r, std::sqrt(100.0 * 100 + 1000 * 10), 1e-9);
  EXPECT_NEAR(arcs[1].r, std::sqrt(100.0 * 100 + 1000 * 20), 1e-9);
  EXPECT_EQ(arcs[2].r, 1000);
  EXPECT_EQ(arcs[2].a0, kPi);
  EXPECT_EQ(arcs[2].a1, 0);
  EXPECT_NEAR(arcs[2].sweep, kPi, 1e-12);
}

TEST_F(RoseScale, CompassPointsOfAWestHalf) {
  App().settings.ShowCompassPoints = true;
  Record().RoseHalf = 4;
  DrawRoseScale();
  // The labels run clockwise with both ends of the half included, which makes index 4 W and index
  // 8 N.
  EXPECT_EQ(picture.Texts(),
            (std::vector<std::string>{"S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW", "N"}));
  // W: tick from 1000 to 1020 on the west; label at (-1030 - 70, 0 + 30).
  EXPECT_TRUE(picture.HasLine(-1000, 0, -1020, 0));
  const auto texts = picture.CallsOf(DrawKind::Text);
  EXPECT_EQ(texts[4].x1, -1100);
  EXPECT_EQ(texts[4].y1, 30);
  EXPECT_EQ(texts[8].x1, -20);  // N
  EXPECT_EQ(texts[8].y1, 1100);
}

TEST_F(RoseScale, UnusableScalesDrawNoMarks) {
  App().settings.RoseOuterCircle = false;
  // An interval of 0.01 would mean 2000 marks up to a petal of 20, and multiples of a negative one
  // never climb to it.
  for (const char* scaleText : {"circ0.01", "tick0.01", "circ-5"}) {
    picture.Clear();
    SetScale(scaleText, 20);
    DrawRoseScale();
    EXPECT_EQ(picture.Count(DrawKind::Circle), 0u) << scaleText;
    EXPECT_TRUE(TickRadii().empty()) << scaleText;
  }
  picture.Clear();
  SetScale("circauto", 99999);  // the largest petal could not be computed
  DrawRoseScale();
  EXPECT_EQ(picture.Count(DrawKind::Circle), 0u);
}

TEST_F(RoseScale, StateComesBackAfterDrawing) {
  picture.SetFillStyle(kFillSolid);
  picture.SetDrawWidth(2);
  SetScale("circ5", 20);
  DrawRoseScale();
  EXPECT_EQ(picture.FillStyle(), kFillSolid);
  EXPECT_EQ(picture.DrawWidth(), 2);
  // The order counts here: the scale circles come first in their own thin, unfilled style, and the
  // outer circle comes last.
  const auto circles = picture.CallsOf(DrawKind::Circle);
  EXPECT_EQ(circles.front().drawWidth, 1);
  EXPECT_EQ(circles.front().fillStyle, kFillTransparent);
  EXPECT_EQ(circles.back().drawWidth, 2);  // the outer circle in the restored width
}

}  // namespace
}  // namespace tv
