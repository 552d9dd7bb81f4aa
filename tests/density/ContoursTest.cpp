#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "AppState.h"
#include "DensityTestPlot.h"
#include "density/Contours.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "geometry/Projection.h"
#include "platform/testing/RecordingSurface.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using density_test::Line;
using density_test::MainWindowLog;
using density_test::MakeDensityPlot;

TEST(ContourClipping, SegmentsEndAtThePrimitive) {
  struct Case {
    ContourSegment in;
    bool drawn;
    WholeSegment out;
  };
  const Case cases[] = {
      {{0, 990, 0, 1010}, true, {0, 990, 0, 1000}},
      {{0, 1010, 0, 990}, true, {0, 990, 0, 1000}},  // the inside end first
      {{990, 0, 1010, 0}, true, {990, 0, 1000, 0}},
      {{0, -990, 0, -1010}, true, {0, -990, 0, -1000}},
      {{700, 700, 720, 720}, true, {700, 700, 707, 707}},
      {{-700.4, 700.2, -720.1, 719.6}, true, {-700, 700, -707, 707}},
      {{100, 200, 300, 400}, true, {100, 200, 300, 400}},
      {{0, 1000, 0, 1010}, false, {}},    // on the circle to outside
      {{-1200, 0, 1200, 10}, false, {}},  // outside at both ends, across the net
      {{999.6, 0.2, 1000.4, 0.4}, true, {1000, 0, 1000, 0}},  // both ends round alike
  };
  for (const Case& c : cases) {
    const auto got = ClipToPrimitive(c.in);
    ASSERT_EQ(got.has_value(), c.drawn) << c.in.x1 << "," << c.in.y1;
    if (!got) continue;
    EXPECT_EQ(got->x1, c.out.x1) << c.in.x1 << "," << c.in.y1;
    EXPECT_EQ(got->y1, c.out.y1);
    EXPECT_EQ(got->x2, c.out.x2);
    EXPECT_EQ(got->y2, c.out.y2);
  }
}

// A unit cell with corners 1..4 at (0,0), (1,0), (1,1), (0,1).
std::vector<ContourSegment> Cell(double h1, double h2, double h3, double h4) {
  const double h[5] = {(h1 + h2 + h3 + h4) / 4, h1, h2, h3, h4};
  const double x[5] = {0.5, 0, 1, 1, 0};
  const double y[5] = {0.5, 0, 0, 1, 1};
  std::vector<ContourSegment> out;
  ContourCellSegments(h, x, y, out);
  return out;
}

TEST(ContourCells, ALevelCrossingTheCellIsTracedThroughItsTriangles) {
  // Below on the left, above on the right: the line x = 0.5, in pieces.
  std::vector<ContourSegment> s = Cell(-1, 1, 1, -1);
  ASSERT_FALSE(s.empty());
  for (const ContourSegment& g : s) {
    EXPECT_DOUBLE_EQ(g.x1, 0.5);
    EXPECT_DOUBLE_EQ(g.x2, 0.5);
  }
  // The pieces join from the bottom edge to the top edge.
  std::set<double> ends;
  for (const ContourSegment& g : s) ends.insert(g.y1), ends.insert(g.y2);
  EXPECT_EQ(*ends.begin(), 0);
  EXPECT_EQ(*ends.rbegin(), 1);
  // A corner exactly on the level is a vertex of the line.
  s = Cell(0, 1, 1, 1);
  EXPECT_TRUE(s.empty() || std::all_of(s.begin(), s.end(), [](const ContourSegment& g) {
                return (g.x1 == 0 && g.y1 == 0) || (g.x2 == 0 && g.y2 == 0);
              }));
  s = Cell(0, 1, 2, -1);
  bool throughCorner = false;
  for (const ContourSegment& g : s)
    throughCorner |= (g.x1 == 0 && g.y1 == 0) || (g.x2 == 0 && g.y2 == 0);
  EXPECT_TRUE(throughCorner);
  EXPECT_TRUE(Cell(1, 2, 3, 4).empty());
  EXPECT_TRUE(Cell(-1, -2, -3, -4).empty());
}

// Plot 1 with a 20-division grid whose node values the tests set, drawn on a
// recording picture; palette entry k is the colour (k, 0, 0).
class Contours : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDensityPlot(PlotType::kEqualArea, {Line{10, 10}});
    log.Install();
    Settings& s = App().settings;
    for (int k = 0; k < 25; ++k) s.ColourArray[k] = MakeRgb(k, 0, 0);
    for (int row = 9; row <= 17; ++row) {
      s.SymbolArray(row, 0) = static_cast<int16_t>(row);
      s.SymbolArray(row, 1) = static_cast<int16_t>(row - 9 < 5 ? row - 9 : 0);
    }
    for (int row = 39; row <= 50; ++row) s.SymbolArray(row, 0) = static_cast<int16_t>(row - 26);
    SetPlotPicture(1, &picture);
    record().GridDivisions = 20;
    record().GridCounts.fill(0);
    App().density.newContourRandom = [this]() {
      ++passes;
      return [this]() {
        ++draws;
        return fixed;
      };
    };
  }
  void TearDown() override {
    SetPlotPicture(1, nullptr);
    ResetAppState();
  }
  PlotRecord& record() { return App().plots.gPlotData(1); }
  static int32_t C(int32_t k) { return -1100 + 100 * k; }
  std::vector<DrawCall> Lines() const { return picture.CallsOf(DrawKind::Line); }
  // Lines by colour index.
  std::map<int, std::vector<DrawCall>> LinesByColour() const {
    std::map<int, std::vector<DrawCall>> by;
    for (const DrawCall& c : Lines()) by[static_cast<int>(c.colour & 0xFF)].push_back(c);
    return by;
  }

  RecordingSurface picture;
  MainWindowLog log;
  int passes = 0;
  long draws = 0;
  double fixed = 0.5;
};

TEST_F(Contours, DensityLevelsAreTracedWhereTheGridCrossesThem) {
  // Counts rising west to east, N = 100: the density at x is (x + 1100) / 20 %.
  PlotRecord& r = record();
  r.NumData = 100;
  for (int32_t j = 0; j < 23; ++j)
    for (int32_t k = 0; k < 23; ++k) r.GridCounts(j, k) = (C(j) + 1100) / 20;
  r.DensityUnit = 110;
  CalcContours();
  // Levels 1, 2, 4, ... 64 (128 is not below 110) at x = 20 level - 1100; the
  // lowest three lie outside the primitive.
  ASSERT_EQ(r.NumContourLevels, 7);
  const auto by = LinesByColour();
  ASSERT_EQ(by.size(), 4u);
  for (int k = 3; k < 7; ++k) {
    const double x = 20.0 * (1 << k) - 1100;
    ASSERT_TRUE(by.count(9 + k)) << "level " << (1 << k);
    const auto& lines = by.at(9 + k);
    double low = 0, high = 0;
    for (const DrawCall& c : lines) {
      EXPECT_NEAR(c.x1, x, 0.5) << "level " << (1 << k);
      EXPECT_NEAR(c.x2, x, 0.5);
      EXPECT_EQ(c.drawStyle, k < 5 ? k : 0);
      EXPECT_LE(std::hypot(c.x1, c.y1), 1000.5);
      EXPECT_LE(std::hypot(c.x2, c.y2), 1000.5);
      low = std::min({low, c.y1, c.y2});
      high = std::max({high, c.y1, c.y2});
    }
    // From rim to rim.
    const double rim = std::sqrt(1000000 - x * x);
    EXPECT_NEAR(low, -rim, 1.5);
    EXPECT_NEAR(high, rim, 1.5);
  }
  EXPECT_EQ(picture.DrawStyle(), kDrawSolid);
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(log.infoLines.front(), " Please wait - calculating contours");
  EXPECT_EQ(log.barsShown.front(), std::make_pair(1, 22 * 22 + 1));
  EXPECT_EQ(log.values.back(), 22 * 22);
  EXPECT_EQ(log.barsHidden, 1);
}

TEST_F(Contours, FewLevelsOrNoneByTheLargestDensity) {
  PlotRecord& r = record();
  r.NumData = 40;  // base 3
  r.GridCounts(11, 11) = 2;
  struct Case {
    float unit;
    int16_t levels;
  };
  for (const Case& c : {Case{6.0f, 1}, Case{4.0f, 1}, Case{3.5f, 0}, Case{7.0f, 2}}) {
    r.DensityUnit = c.unit;
    picture.Clear();
    log = MainWindowLog();
    log.Install();
    CalcContours();
    EXPECT_EQ(r.NumContourLevels, c.levels) << c.unit;
    if (c.levels == 0) {
      EXPECT_TRUE(picture.Calls().empty());
      EXPECT_TRUE(log.barsShown.empty());
    } else {
      EXPECT_FALSE(Lines().empty());
    }
  }
}

TEST_F(Contours, WholeUnitsOffsetTheCornersSoNodesOnALevelBreakTies) {
  // A band of nodes exactly at 10 % in a field of 0, and a peak of 20 %.
  auto setUp = [this](int32_t numData, int32_t perTenPercent) {
    PlotRecord& r = record();
    r.NumData = numData;
    r.GridCounts.fill(0);
    for (int32_t j = 3; j <= 19; ++j) r.GridCounts(j, 11) = perTenPercent;
    r.GridCounts(11, 5) = 2 * perTenPercent;
    r.DensityUnit = 20.5f;
  };
  std::map<std::pair<int, double>, std::vector<std::size_t>>
      lines;  // (N, random) -> lines per level
  for (int32_t numData : {20, 30}) {
    for (double r : {0.5, 0.0, 0.999}) {
      setUp(numData, numData / 10);
      fixed = r;
      picture.Clear();
      CalcContours();
      for (const auto& [colour, drawn] : LinesByColour())
        lines[{numData, r}].push_back(drawn.size());
    }
  }
  // N = 20 (100 / N = 5, whole): the band lies below the level, on it, or above it.
  auto drawn = [&lines](int n, double r) { return lines[std::make_pair(n, r)]; };
  EXPECT_NE(drawn(20, 0.5), drawn(20, 0.0));
  EXPECT_NE(drawn(20, 0.999), drawn(20, 0.0));
  // N = 30: no offsets, the same lines whatever the generator gives.
  EXPECT_EQ(drawn(30, 0.5), drawn(30, 0.0));
  EXPECT_EQ(drawn(30, 0.999), drawn(30, 0.0));
  EXPECT_GT(draws, 0);
}

TEST_F(Contours, IsolatedOrAllDataAreDrawnOverTheContours) {
  MakeDensityPlot(PlotType::kEqualArea, {Line{60, 10}, Line{60, 11}, Line{10, 200}});
  log.Install();
  SetPlotPicture(1, &picture);
  Settings& s = App().settings;
  s.SymbolArray(0, 0) = 5, s.SymbolArray(0, 1) = 2, s.SymbolArray(0, 2) = 1;
  CalcPointDensities();
  App().density.panGridDensity = "20";
  CalcGridDensities();
  for (int16_t mode : {0, 1, 2}) {
    s.gShowIsolatedPts = mode;
    picture.Clear();
    CalcContours();
    EXPECT_FALSE(Lines().empty());
    const auto discs = picture.CallsOf(DrawKind::Circle);
    EXPECT_EQ(discs.size(), mode == 0 ? 0u : (mode == 1 ? 1u : 3u)) << mode;
    if (mode == 1) {
      int16_t x = 0, y = 0;
      ASSERT_TRUE(ProjectPoint(1, 10 * kPi / 180, 200 * kPi / 180, x, y));
      EXPECT_EQ(discs[0].x1, x);
      EXPECT_EQ(discs[0].y1, y);
      // After every contour line.
      EXPECT_EQ(picture.Calls().back().kind, DrawKind::Circle);
    }
  }
}

// Value contours over values rising west to east from -5 to 39: the
// background 0 and the class limits 10, 20, 30.
class ValueContours : public Contours {
 protected:
  void SetUp() override {
    Contours::SetUp();
    PlotRecord& r = record();
    r.NumData = 10;
    r.ClassifMode = ClassifMode::kByValueRanges;
    r.ClassifPlotType = 2;
    r.MinBackgroundValue = 0;
    r.ClassTable(0, 0) = Tagged(3.0);
    r.ClassTable(0, 1) = Tagged(10.0);
    r.ClassTable(0, 2) = Tagged(20.0);
    r.ClassTable(0, 3) = Tagged(30.0);
    r.ClassTable(0, 11) = Tagged(40.0);
  }
  void SetValues(double (*f)(int32_t x, int32_t y)) {
    PlotStore& plots = App().plots;
    for (int32_t j = 0; j < 23; ++j)
      for (int32_t k = 0; k < 23; ++k) plots.gGridValues(j, k, 0, 1) = f(C(j), C(k));
  }
};

TEST_F(ValueContours, TheBackgroundAndEveryClassLimitAreContoured) {
  // No value west of x = -500; from 17 there rising east.
  SetValues([](int32_t x, int32_t) { return x < -500 ? kNoGridValue : (x + 1100) / 50.0 + 5; });
  CalcGridValueContours();
  const auto by = LinesByColour();
  // Rows 39..42 draw in colours 13..16, all in the style of row 9; the
  // background and the first limit both hug the edge of the values.
  ASSERT_EQ(by.size(), 4u);
  const double where[] = {-500, -500, -350, 150};
  for (int m = 0; m < 4; ++m) {
    ASSERT_TRUE(by.count(13 + m)) << m;
    for (const DrawCall& c : by.at(13 + m)) {
      EXPECT_NEAR(c.x1, where[m], 0.5) << m;
      EXPECT_NEAR(c.x2, where[m], 0.5) << m;
      EXPECT_EQ(c.drawStyle, 0);
    }
  }
  EXPECT_EQ(passes, 1);
}

TEST_F(ValueContours, ABackgroundBelowTheFirstLimitIsNotDrawnAlone) {
  SetValues([](int32_t x, int32_t) { return (x + 1100) / 50.0 - 5; });  // -5 to 39
  CalcGridValueContours();
  const auto by = LinesByColour();
  EXPECT_EQ(by.count(13), 0u);  // 0 lies where every cell is below 10
  EXPECT_EQ(by.size(), 3u);
}

TEST_F(ValueContours, CellsBelowTheFirstLimitDrawNotEvenTheBackground) {
  SetValues([](int32_t x, int32_t y) {
    const int corner = ((x + 1100) / 100 % 2) + 2 * ((y + 1100) / 100 % 2);
    const double v[4] = {-1, 1, 2, 3};
    return v[corner];
  });
  CalcGridValueContours();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(log.barsHidden, 1);
}

TEST_F(ValueContours, NothingWithoutClassesOrData) {
  SetValues([](int32_t x, int32_t) { return (x + 1100) / 50.0 - 5; });
  record().ClassTable(0, 0) = Tagged(0.0);
  CalcGridValueContours();
  EXPECT_TRUE(picture.Calls().empty());
  EXPECT_TRUE(log.barsShown.empty());
  record().ClassTable(0, 0) = Tagged(3.0);
  record().NumData = 0;
  log = MainWindowLog();
  log.Install();
  CalcGridValueContours();
  EXPECT_TRUE(log.Untouched());
  EXPECT_TRUE(picture.Calls().empty());
}

}  // namespace
}  // namespace tv
