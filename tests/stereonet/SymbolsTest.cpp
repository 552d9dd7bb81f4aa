/*
 * Checks PlotSymbol: which primitives a symbol type draws, where, in which colour and pen, and
 * what it leaves behind on the surface. The fixture gives the picture a pen and fill that a symbol
 * cannot inherit or fail to put back unnoticed, and Draw() places a symbol at one fixed point.
 * Tests clear the recorder between cases, draw, then compare the calls with figures worked out by
 * hand. The types fall into groups: shapes up to 17, slip arrows 50 to 52, type 100, and number
 * labels above 1000.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "geometry/Constants.h"
#include "platform/testing/RecordingSurface.h"
#include "stereonet/Symbols.h"

namespace tv {
namespace {

constexpr Rgb kSymbolColour = 0x123456;
constexpr Rgb kPictureFill = 0x00C0C0;
constexpr Rgb kPictureFore = 0x0000FF;

// A net picture whose pen and fill differ from every default, so that a value
// a symbol sets or fails to set back shows.
class SymbolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().settings.ColourArray[5] = static_cast<int32_t>(kSymbolColour);
    pic.Scale(-1100, 1100, 1100, -1100);
    pic.SetFillColor(kPictureFill);
    pic.SetFillStyle(kFillDiagonalCross);
    pic.SetDrawWidth(3);
    pic.SetForeColor(kPictureFore);
    pic.SetDrawMode(kNotXorPen);
    pic.SetDrawStyle(kDrawDot);
  }
  void Draw(int16_t type, int16_t size, double angle = 0, double width = 0) {
    // The point is off the origin and its coordinates differ in size and sign, so a missing offset
    // or swapped axes would show.
    PlotSymbol(pic, 100, -200, 5, type, size, angle, width);
  }
  void ExpectPictureStateKept() {
    EXPECT_EQ(pic.FillColor(), kPictureFill);
    EXPECT_EQ(pic.FillStyle(), kFillDiagonalCross);
    EXPECT_EQ(pic.DrawWidth(), 3);
    EXPECT_EQ(pic.DrawMode(), kNotXorPen);
    EXPECT_EQ(pic.DrawStyle(), kDrawDot);
  }
  RecordingSurface pic;
};

// What one recorded primitive must be: its kind, its two points or centre, and
// its radius or semi-axes.
struct Expected {
  DrawKind kind;
  double x1, y1, x2 = 0, y2 = 0;
  // Zero unless a case sets them, and compared for every kind, so a line or box must also record
  // no radius.
  double r = 0, rx = 0, ry = 0;
};

void ExpectCalls(const RecordingSurface& s, const std::vector<Expected>& want,
                 const std::string& what) {
  ASSERT_EQ(s.Calls().size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const DrawCall& c = s.Calls()[i];
    const Expected& e = want[i];
    EXPECT_EQ(c.kind, e.kind) << what << " #" << i;
    EXPECT_DOUBLE_EQ(c.x1, e.x1) << what << " #" << i;
    EXPECT_DOUBLE_EQ(c.y1, e.y1) << what << " #" << i;
    if (e.kind == DrawKind::Line || e.kind == DrawKind::Box || e.kind == DrawKind::FilledBox) {
      EXPECT_DOUBLE_EQ(c.x2, e.x2) << what << " #" << i;
      EXPECT_DOUBLE_EQ(c.y2, e.y2) << what << " #" << i;
    }
    EXPECT_DOUBLE_EQ(c.r, e.r) << what << " #" << i;
    EXPECT_DOUBLE_EQ(c.rx, e.rx) << what << " #" << i;
    EXPECT_DOUBLE_EQ(c.ry, e.ry) << what << " #" << i;
    EXPECT_EQ(c.colour, kSymbolColour) << what << " #" << i;
  }
}

TEST_F(SymbolTest, ShapesHaveTheirGeometryInMultiplesOfTheSize) {
  using K = DrawKind;
  // The straight arms are 25 long; dividing by 1.4 rather than the square root of 2 gives 17.857
  // instead of 17.678, a gap EXPECT_DOUBLE_EQ would reject.
  const double d = 25 / 1.4;  // the eight-armed star's diagonal at size 5
  // Coordinates are absolute, around (100, -200), and mostly scale with the size: at size 5 the
  // circle's radius is 4 * 5 = 20 and the plus reaches 5 * 5 = 25 each way. Types 1 and 100 don't
  // scale, so sizes 7 and 37 still give a bare point and a radius of 100.
  struct Case {
    int16_t type, size;
    std::vector<Expected> calls;
  } cases[] = {
      {0, 5, {}},
      {1, 7, {{K::Point, 100, -200}}},
      {2, 5, {{K::Circle, 100, -200, 0, 0, 20}}},
      {3, 5, {{K::FilledBox, 80, -220, 120, -180}}},
      {4, 5, {{K::FilledBox, 90, -170, 110, -230}, {K::FilledBox, 70, -190, 130, -210}}},
      // A cross 40 tall and 40 wide at size 4, arms 10 (type 5) or 20 (type 6) thick.
      {5, 4, {{K::Ellipse, 100, -200, 0, 0, 0, 5, 20}, {K::Ellipse, 100, -200, 0, 0, 0, 20, 5}}},
      {6, 4, {{K::Ellipse, 100, -200, 0, 0, 0, 10, 20}, {K::Ellipse, 100, -200, 0, 0, 0, 20, 10}}},
      {7, 5, {{K::Circle, 100, -200, 0, 0, 20}}},
      {8, 5, {{K::Box, 80, -220, 120, -180}}},
      {14, 5, {{K::Line, 75, -200, 125, -200}, {K::Line, 100, -225, 100, -175}}},
      {15, 5, {{K::Line, 80, -180, 120, -220}, {K::Line, 80, -220, 120, -180}}},
      {16,
       5,
       {{K::Line, 75, -200, 125, -200},
        {K::Line, 100, -225, 100, -175},
        {K::Line, 100 - d, -200 + d, 100 + d, -200 - d},
        {K::Line, 100 - d, -200 - d, 100 + d, -200 + d}}},
      {100, 37, {{K::Circle, 100, -200, 0, 0, 100}}},
  };
  for (const Case& c : cases) {
    pic.Clear();
    Draw(c.type, c.size);
    ExpectCalls(pic, c.calls, "type " + std::to_string(c.type));
  }
}

TEST_F(SymbolTest, OutlinesAreClosedThroughTheirVertices) {
  struct Case {
    int16_t type;
    std::vector<std::pair<double, double>> vertices;  // at size 5, about (100, -200)
  } cases[] = {
      {9,
       {{-10, 30},
        {10, 30},
        {10, 10},
        {30, 10},
        {30, -10},
        {10, -10},
        {10, -30},
        {-10, -30},
        {-10, -10},
        {-30, -10},
        {-30, 10},
        {-10, 10}}},
      {10, {{0, 20}, {-20, -20}, {20, -20}}},
      {11, {{-20, 20}, {0, -20}, {20, 20}}},
      {12, {{0, 20}, {-20, 0}, {0, -20}, {20, 0}}},
      // u = 15
      {13,
       {{0, 30},
        {7.5, 9},
        {28.5, 9},
        {10.5, -4.5},
        {17.25, -25.5},
        {0, -12},
        {-17.25, -25.5},
        {-10.5, -4.5},
        {-28.5, 9},
        {-7.5, 9}}},
  };
  for (const Case& c : cases) {
    pic.Clear();
    Draw(c.type, 5);
    const auto lines = pic.CallsOf(DrawKind::Line);
    const std::size_t n = c.vertices.size();
    ASSERT_EQ(pic.Calls().size(), n) << c.type;
    ASSERT_EQ(lines.size(), n) << c.type;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& from = c.vertices[i];
      const auto& to = c.vertices[(i + 1) % n];
      EXPECT_NEAR(lines[i].x1, 100 + from.first, 1e-9) << c.type << " #" << i;
      EXPECT_NEAR(lines[i].y1, -200 + from.second, 1e-9) << c.type << " #" << i;
      EXPECT_NEAR(lines[i].x2, 100 + to.first, 1e-9) << c.type << " #" << i;
      EXPECT_NEAR(lines[i].y2, -200 + to.second, 1e-9) << c.type << " #" << i;
      EXPECT_EQ(lines[i].colour, kSymbolColour);
    }
  }
}

TEST_F(SymbolTest, BetaIsAnOpenPolylineDrawnTwoPixelsWide) {
  Draw(17, 5);  // u = 10
  const auto lines = pic.CallsOf(DrawKind::Line);
  // 51 lines join 52 points. From (89.5, -250) to (86.5, -250), the two ends stay 3 apart, so
  // wrapping round as the outlines do would be wrong here.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_DOUBLE_EQ(lines.front().x1, 100 - 10.5);  // the descender's foot, lower left
  EXPECT_DOUBLE_EQ(lines.front().y1, -200 - 50);
  EXPECT_DOUBLE_EQ(lines.front().x2, 100 - 10);
  EXPECT_DOUBLE_EQ(lines.front().y2, -200 - 40);
  EXPECT_DOUBLE_EQ(lines.back().x2, 100 - 13.5);  // ends beside its start: not closed
  EXPECT_DOUBLE_EQ(lines.back().y2, -250);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].x1, lines[i - 1].x2);
    EXPECT_EQ(lines[i].y1, lines[i - 1].y2);
  }
  // The picture's own width is 3, so 2 has to be set for the symbol and 3 put back.
  for (const DrawCall& l : lines) EXPECT_EQ(l.drawWidth, 2);
  ExpectPictureStateKept();
}

// Triangles and diamonds too: a frame or text drawn after a symbol keeps the
// picture's own colour.
TEST_F(SymbolTest, FillWidthAndForegroundAreThePicturesAfterEverySymbol) {
  for (int16_t type :
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 50, 51, 52, 100, 1042}) {
    pic.Clear();
    Draw(type, 5, 1.0, 2);
    ASSERT_FALSE(pic.Calls().empty()) << type;
    ExpectPictureStateKept();
    EXPECT_EQ(pic.ForeColor(), kPictureFore) << type;
    // The caller's pen mode and line style are what every figure is drawn in.
    for (const DrawCall& c : pic.Calls()) {
      EXPECT_EQ(c.drawMode, kNotXorPen) << type;
      EXPECT_EQ(c.drawStyle, kDrawDot) << type;
    }
  }
}

TEST_F(SymbolTest, FilledFiguresAreSolidInTheSymbolColourOutlinesFollowThePicture) {
  for (int16_t type : {2, 5, 6, 51}) {
    pic.Clear();
    Draw(type, 5);
    // Only the first call is checked, since type 51 draws its disc first and then lines for which
    // the picture's fill is already back.
    const DrawCall& first = pic.Calls().front();
    EXPECT_EQ(first.fillStyle, kFillSolid) << type;
    EXPECT_EQ(first.fillColour, kSymbolColour) << type;
  }
  for (int16_t type : {7, 8, 52, 100}) {
    pic.Clear();
    Draw(type, 5);
    const DrawCall& first = pic.Calls().front();
    EXPECT_EQ(first.fillStyle, kFillDiagonalCross) << type;
    EXPECT_EQ(first.fillColour, kPictureFill) << type;
  }
}

TEST_F(SymbolTest, SizeZeroDrawsAsSizeOne) {
  for (int16_t type : {2, 4, 6, 9, 13, 17, 50, 51}) {
    pic.Clear();
    Draw(type, 1, 0.7);
    // A copy, not a reference, because the next Clear() empties the list that Calls() returns.
    const std::vector<DrawCall> one = pic.Calls();
    pic.Clear();
    Draw(type, 0, 0.7);
    ASSERT_EQ(pic.Calls().size(), one.size()) << type;
    for (std::size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(pic.Calls()[i].x1, one[i].x1) << type;
      EXPECT_EQ(pic.Calls()[i].y2, one[i].y2) << type;
      EXPECT_EQ(pic.Calls()[i].r, one[i].r) << type;
      EXPECT_EQ(pic.Calls()[i].rx, one[i].rx) << type;
    }
  }
  pic.Clear();
  Draw(2, 0);
  EXPECT_EQ(pic.Last().r, 4);
}

TEST_F(SymbolTest, UnknownTypesAndOutOfRangeIndexesDrawAndChangeNothing) {
  // Columns are colour index, type, size. Types 18, 49, 53, 99 and 101 are the direct neighbours
  // of drawable ones, and 1000 sits just below the first label, 1001. A colour index or size out
  // of range stops even a valid type, as in 25 with type 2 or size -5 with label 1001.
  struct Case {
    int16_t colour, type, size;
  } cases[] = {
      {5, 0, 5},
      {5, -1, 5},
      {5, 18, 5},
      {5, 49, 5},
      {5, 53, 5},
      {5, 99, 5},
      {5, 101, 5},
      {5, 1000, 5},
      {5, 10000, 5},  // a line annotation is no
                      // number label
      {-1, 2, 5},
      {25, 2, 5},
      {32767, 1001, 5},
      {-32768, 10, 5},
      {5, 2, -1},
      {5, 2, 100},
      {5, 50, 32767},
      {5, 1001, -5},
  };
  for (const Case& c : cases) {
    // The recorder isn't cleared between cases: it has to stay empty throughout, so one stray call
    // also fails the cases after it.
    PlotSymbol(pic, 0, 0, c.colour, c.type, c.size, 0, 0);
    EXPECT_TRUE(pic.Calls().empty()) << c.colour << " " << c.type << " " << c.size;
    ExpectPictureStateKept();
    EXPECT_EQ(pic.ForeColor(), kPictureFore);
  }
}

TEST_F(SymbolTest, NumberLabelsAreCentredOnTheirPoint) {
  // The label is the type less 1000: 1025 gives 25, and the largest int16_t, 32767, gives 31767.
  struct Case {
    int16_t type;
    std::string text;
  } cases[] = {{1001, "1"}, {1025, "25"}, {1999, "999"}, {32767, "31767"}};
  for (const Case& c : cases) {
    pic.Clear();
    Draw(c.type, 3);
    ASSERT_EQ(pic.Calls().size(), 2u) << c.type;
    EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Point);
    EXPECT_EQ(pic.Calls()[0].colour, kSymbolColour);
    const DrawCall& t = pic.Calls()[1];
    ASSERT_EQ(t.kind, DrawKind::Text);
    EXPECT_EQ(t.text, c.text);
    // Fixed metrics: 10 units a character, 20 a line, text hanging below its top.
    const double width = 10.0 * static_cast<double>(c.text.size());
    // Text is placed by its top left corner, so label 25, being 20 wide, has to start at x = 90
    // and y = -190 to be centred on (100, -200).
    EXPECT_DOUBLE_EQ(t.x1 + width / 2, 100);
    EXPECT_DOUBLE_EQ(t.y1 - 20.0 / 2, -200);
    EXPECT_EQ(t.colour, kPictureFore);  // the surface's own text colour
  }
}

TEST_F(SymbolTest, SlipArrowsPointAlongTheirAngleFromThePointOrTheCircleEdge) {
  // The barb angle is the float 0.6f widened to double. It differs from the double 0.6 by about
  // 2.4e-8, which over a 60 unit barb exceeds the 1e-9 tolerance.
  const double s6 = std::sin(static_cast<double>(0.6f)), c6 = std::cos(static_cast<double>(0.6f));
  PlotSymbol(pic, 0, 0, 5, 50, 5, 0, 0);
  ASSERT_EQ(pic.Calls().size(), 3u);
  // At size 5 the shaft is 24 * 5 = 120 long, and the barbs, half as long, run back from the tip
  // at 0.6 rad to either side.
  EXPECT_TRUE(pic.HasLine(0, 0, 0, 120));
  EXPECT_TRUE(pic.HasLine(0, 120, -60 * s6, 120 - 60 * c6, 1e-9));
  EXPECT_TRUE(pic.HasLine(0, 120, 60 * s6, 120 - 60 * c6, 1e-9));
  for (const DrawCall& c : pic.Calls()) EXPECT_EQ(c.drawWidth, 1);  // width 0 is 1
  ExpectPictureStateKept();

  pic.Clear();
  PlotSymbol(pic, 0, 0, 5, 51, 5, 0, 0);
  ASSERT_EQ(pic.Calls().size(), 4u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Circle);
  EXPECT_EQ(pic.Calls()[0].r, 20);
  EXPECT_EQ(pic.Calls()[0].fillStyle, kFillSolid);
  EXPECT_EQ(pic.Calls()[1].fillStyle, kFillDiagonalCross);  // set back before the arrow
  // The shaft starts on the circle's edge, 4 * 5 = 20 out, and is 28 * 5 = 140 long, so the tip is
  // at 160 and the barbs are 70.
  EXPECT_TRUE(pic.HasLine(0, 20, 0, 160));
  EXPECT_TRUE(pic.HasLine(0, 160, -70 * s6, 160 - 70 * c6, 1e-9));
  ExpectPictureStateKept();

  pic.Clear();
  PlotSymbol(pic, 0, 0, 5, 52, 5, kHalfPi, 2.5);
  ASSERT_EQ(pic.Calls().size(), 4u);
  EXPECT_EQ(pic.Calls()[0].kind, DrawKind::Circle);
  EXPECT_EQ(pic.Calls()[0].fillStyle, kFillDiagonalCross);
  // The start is rounded to whole units, the tip is not.
  EXPECT_EQ(pic.Calls()[1].x1, 20);
  EXPECT_EQ(pic.Calls()[1].y1, 0);
  EXPECT_NEAR(pic.Calls()[1].x2, 160, 1e-9);
  EXPECT_NEAR(pic.Calls()[1].y2, 140 * std::cos(kHalfPi), 1e-12);
  EXPECT_EQ(pic.Calls()[1].drawWidth, 2);  // 2.5 rounds half to even
  ExpectPictureStateKept();

  // Directions clockwise from +y: 1.5 rad is almost due east, 3.5 rad south-south-west.
  for (double angle : {1.5, 3.5}) {
    pic.Clear();
    PlotSymbol(pic, 300, 400, 5, 50, 4, angle, 0);
    const DrawCall& shaft = pic.Calls()[0];
    // Passing x before y makes atan2 measure clockwise from +y. It returns -pi to pi, so 3.5 comes
    // back as about -2.78 and needs 2 * pi added.
    const double az = std::atan2(shaft.x2 - shaft.x1, shaft.y2 - shaft.y1);
    EXPECT_NEAR(az < 0 ? az + 2 * kPi : az, angle, 1e-12);
    EXPECT_NEAR(std::hypot(shaft.x2 - 300, shaft.y2 - 400), 96, 1e-9);
  }

  pic.Clear();
  // An angle that is not a number suppresses the whole symbol, including the disc that doesn't
  // depend on it.
  PlotSymbol(pic, 0, 0, 5, 51, 5, std::nan(""), 0);
  EXPECT_TRUE(pic.Calls().empty());
}

TEST_F(SymbolTest, WhilePrintingTheSymbolGoesToThePageWithThePicturesValues) {
  RecordingSurface page;
  page.Scale(-1100, 1100, 1100, -1100);
  // Page and picture differ in width and fill style, so the checks below can tell which one's
  // values the symbol leaves on the page.
  page.SetDrawWidth(1);
  page.SetFillStyle(kFillTransparent);
  App().stereonet.printerPage = &page;
  App().stereonet.gPrinting = true;

  Draw(17, 5);
  EXPECT_TRUE(pic.Calls().empty());
  EXPECT_EQ(page.Count(DrawKind::Line), 51u);
  EXPECT_EQ(page.DrawWidth(), 3);  // the picture's width, not the page's own
  Draw(2, 5);
  EXPECT_EQ(page.FillStyle(), kFillDiagonalCross);
  EXPECT_EQ(page.FillColor(), kPictureFill);
  ExpectPictureStateKept();

  // Printing without a page draws nowhere.
  App().stereonet.printerPage = nullptr;
  page.Clear();
  Draw(2, 5);
  EXPECT_TRUE(page.Calls().empty());
  EXPECT_TRUE(pic.Calls().empty());
}

}  // namespace
}  // namespace tv
