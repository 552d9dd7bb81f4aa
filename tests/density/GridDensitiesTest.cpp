/*
 * Checks the counting pass CalcGridDensities and the helpers around it: node spacing, the reach of
 * the counting cone, the line a node stands for, the density base and the contour levels. Tests of
 * the pass build plot 1 with Make, adjust its record or the panel caption, run the pass and read
 * the results back from the shared state in App(). Counts on random data are compared node by node
 * with a brute-force count, while small hand-made plots pin exact peaks, means, sums and progress
 * calls. Make resets the application state, so a test's own settings must come after it and before
 * the pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "DensityTestPlot.h"
#include "density/GridDensities.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

using density_test::FisherLines;
using density_test::Line;
using density_test::MainWindowLog;
using density_test::MakeDensityPlot;

class GridDensities : public ::testing::Test {
 protected:
  void SetUp() override { log.Install(); }
  // The installed hooks hold the address of log, a member of this fixture, so the state is reset
  // before the fixture goes.
  void TearDown() override { ResetAppState(); }
  PlotRecord& record() { return App().plots.gPlotData(1); }
  // A fresh plot keeps the log's hooks.
  void Make(PlotType net, const std::vector<Line>& lines, bool whole = true) {
    // MakeDensityPlot begins with ResetAppState, hence the second Install after it.
    MakeDensityPlot(net, lines, whole);
    log.Install();
  }
  // The node nearest to (x, y) for the plot's divisions.
  static std::pair<int32_t, int32_t> Node(int32_t n, int32_t x, int32_t y) {
    // Integer division takes the node at or below each coordinate. With 20 divisions x = 0 gives
    // (0 + 1100) / 100 = 11, and y = 1000 gives 21.
    const DensityGridGeometry g(n);
    return {(x - g.c[0]) / g.step, (y - g.c[0]) / g.step};
  }
  MainWindowLog log;
};

TEST_F(GridDensities, GridStepsAndNodes) {
  struct Case {
    int32_t n, step, first, last;
  };
  // The step is 2000 / n rounded to a whole number, a half going to the even side: 2000 / 32 =
  // 62.5 gives 62. Nodes start one step outside -1000 and number n + 3, so rounding gathers at the
  // far end: for 30 divisions -1067 + 32 * 67 = 1077.
  const Case cases[] = {
      {20, 100, -1100, 1100}, {150, 13, -1013, 963}, {30, 67, -1067, 1077}, {32, 62, -1062, 1046}};
  for (const Case& c : cases) {
    const DensityGridGeometry g(c.n);
    EXPECT_EQ(g.step, c.step) << c.n;
    ASSERT_EQ(g.c.size(), static_cast<std::size_t>(c.n + 3));
    EXPECT_EQ(g.c.front(), c.first);
    EXPECT_EQ(g.c.back(), c.last);
  }
  // Divisions above 150 are cut to 150, which leaves 150 + 3 nodes a side.
  EXPECT_EQ(DensityGridGeometry(400).c.size(), 153u);
}

TEST_F(GridDensities, NodeWindowIsTheConesLargerRadialReachPlusOne) {
  // The cone's half-angle is 2 asin(0.1). On the equal-area net it reaches furthest at the centre,
  // 1000 * sqrt(2) * 0.1 = 141; on the equal-angle net at the primitive, 1000 - 817 = 183. One
  // more unit is added to each.
  EXPECT_EQ(GridNodeWindow(1), 142);
  EXPECT_EQ(GridNodeWindow(2), 184);
}

TEST_F(GridDensities, ANodeOutsideThePrimitiveCountsAboutTheSameAxisInside) {
  float p = 0, a = 0;
  // A node 100 outside the primitive stands for the axis whose other end plots 100 inside on the
  // opposite side, hence (-900, 0). Beyond 1000 plus the window there is no line: (1100, 1100)
  // lies 1556 from the centre, and 1184 is the last distance accepted with a window of 184.
  ASSERT_TRUE(GridNodeLine(1, 1100, 0, 142, p, a));
  double wantP = 0, wantA = 0;
  XYToOrientation(1, -900, 0, wantP, wantA);
  EXPECT_EQ(p, static_cast<float>(wantP));
  EXPECT_EQ(a, static_cast<float>(wantA));
  EXPECT_GT(p, 0);
  EXPECT_FALSE(GridNodeLine(1, 1100, 1100, 142, p, a));
  EXPECT_TRUE(GridNodeLine(2, 0, 1184, 184, p, a));
  EXPECT_FALSE(GridNodeLine(2, 0, 1185, 184, p, a));
}

TEST_F(GridDensities, BaseAndLevels) {
  // The base is the share of one datum in percent, rounded up: 100 / 40 = 2.5 gives 3, and it does
  // not fall below 1.
  EXPECT_EQ(GridDensityBase(100), 1);
  EXPECT_EQ(GridDensityBase(40), 3);
  EXPECT_EQ(GridDensityBase(200), 1);
  EXPECT_EQ(GridDensityBase(30), 4);
  struct Case {
    float unit;
    int16_t base;
    std::vector<int16_t> levels;
  };
  // Levels double from the base while they stay below the whole part of the highest density. So 16
  // stops at 8, and 2.9 counts as 2, which leaves base 2 without a level.
  const std::vector<Case> cases = {{24.0f, 2, {2, 4, 8, 16}},
                                   {16.0f, 2, {2, 4, 8}},
                                   {3.9f, 2, {2}},
                                   {2.9f, 2, {}},
                                   {3.0f, 1, {1, 2}},
                                   {100.0f, 1, {1, 2, 4, 8, 16, 32, 64}},
                                   {200.0f, 1, {1, 2, 4, 8, 16, 32, 64, 128}}};
  for (const Case& c : cases) {
    PlotRecord r;
    r.DensityUnit = c.unit;
    SetContourLevels(r, c.base);
    ASSERT_EQ(r.NumContourLevels, static_cast<int16_t>(c.levels.size())) << c.unit;
    for (std::size_t k = 0; k < c.levels.size(); ++k) EXPECT_EQ(r.ContourLevels[k], c.levels[k]);
  }
}

// Every node's count against all the data, tested one by one.
void ExpectReferenceCounts(const PlotRecord& r, const std::string& what) {
  const DataGrid& grid = App().plots.grdData(1);
  std::vector<std::pair<float, float>> lines;
  for (int32_t row = 1; row <= r.NumData; ++row)
    lines.push_back({static_cast<float>(ParseLocaleNumber(grid.TextMatrix(row, 3), false)),
                     static_cast<float>(ParseLocaleNumber(grid.TextMatrix(row, 4), false))});
  const DensityGridGeometry g(r.GridDivisions);
  const int32_t window = GridNodeWindow(Projection(r.PlotType));
  // The highest density starts at the share of a single datum, so the unit is never lower than
  // that even if no node counts anything.
  float highest = 100.0f / r.NumData;
  for (int32_t j = 0; j <= g.n + 2; ++j)
    for (int32_t k = 0; k <= g.n + 2; ++k) {
      int32_t want = 0;
      float p = 0, a = 0;
      // A node without a line keeps the expected count 0.
      if (GridNodeLine(Projection(r.PlotType), g.c[j], g.c[k], window, p, a))
        for (const auto& [lp, la] : lines) {
          double angle = 0;
          AngleBetweenLines(p, a, lp, la, angle, false);
          // The angle is narrowed to float before the comparison, because the counts must match
          // exactly, data on the cone's edge included.
          if (std::fabs(static_cast<float>(angle)) <= 0.20033485f) ++want;
        }
      ASSERT_EQ(r.GridCounts(j, k), want) << what << " node " << j << "," << k;
      highest = std::max(highest, static_cast<float>(100.0 * want / r.NumData));
    }
  EXPECT_EQ(r.DensityUnit, highest) << what;
}

TEST_F(GridDensities, CountsAreThoseOfThePlainConeTestOnRandomData) {
  uint32_t seed = 40;
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    for (double kappa : {20.0, 0.0}) {
      for (bool whole : {true, false}) {
        std::vector<Line> lines = FisherLines(700, kappa, 30, 120, seed++);
        // These lines cluster about a plunge of 3 degrees, so many cones cross the primitive and
        // nodes outside it have data to count.
        const std::vector<Line> edge = FisherLines(200, 40, 3, 90, seed++);
        lines.insert(lines.end(), edge.begin(), edge.end());
        Make(net, lines, whole);
        // With 30 divisions the step of 67 does not divide 2000, so the nodes are not symmetrical
        // about the centre.
        App().density.panGridDensity = "30";
        CalcGridDensities();
        ASSERT_EQ(record().GridDivisions, 30);
        ExpectReferenceCounts(record(), "net " + std::to_string(Code(net)) + " kappa " +
                                            std::to_string(kappa) +
                                            (whole ? " whole" : " fractional"));
      }
    }
  }
}

TEST_F(GridDensities, AUniformSampleCountsTheConesShareAtTheCentre) {
  Make(PlotType::kEqualArea, FisherLines(20000, 0, 0, 0, 77), false);
  CalcGridDensities();
  const auto [j, k] = Node(20, 0, 0);
  const double share = record().GridCounts(j, k) / 20000.0;
  // The expected share is 2 * 0.1 * 0.1 = 0.02, about 400 of the 20000 lines.
  EXPECT_NEAR(share, 1 - std::cos(2 * std::asin(0.1)), 0.004);  // 4 standard errors
}

TEST_F(GridDensities, TwoEndsOfOneHorizontalAxisCountAtTheNorthNode) {
  Make(PlotType::kEqualArea, {Line{0, 0}, Line{0, 180}});
  CalcGridDensities();
  const auto [j, k] = Node(20, 0, 1000);
  EXPECT_EQ(record().GridCounts(j, k), 2);
  // Both data fall in one cone: 100 * 2 / 2.
  EXPECT_EQ(record().DensityUnit, 100.0f);
  EXPECT_EQ(record().GridCounts(0, 0), 0);  // beyond the reach of any datum
  EXPECT_EQ(record().GridCounts(22, 22), 0);
  EXPECT_EQ(record().GridDataCount, 2);
  // DensityUnit 100, base 50: 50 only.
  EXPECT_EQ(record().NumContourLevels, 1);
  EXPECT_EQ(record().ContourLevels[0], 50);
}

TEST_F(GridDensities, DivisionsComeFromThePanelWithinRange) {
  Make(PlotType::kEqualArea, {Line{10, 10}});
  struct Case {
    std::string caption;
    int16_t n;
    bool panelSet;
  };
  // The caption is rounded before its range is tested, so 19.6 passes as 20 and 86.5 goes to the
  // even 86. Below 20 the pass uses 20, above 150 it uses 150, and only then is the panel
  // rewritten.
  const Case cases[] = {{"20", 20, false},   {"87", 87, false},  {"150", 150, false},
                        {"12", 20, true},    {"", 20, true},     {"400", 150, true},
                        {"19.6", 20, false}, {"86.5", 86, false}};
  for (const Case& c : cases) {
    App().density.panGridDensity = c.caption;
    CalcGridDensities();
    EXPECT_EQ(record().GridDivisions, c.n) << c.caption;
    EXPECT_EQ(App().density.panGridDensity, c.panelSet ? IntText(c.n) : c.caption) << c.caption;
  }
}

TEST_F(GridDensities, ProgressRunsOverEveryNode) {
  Make(PlotType::kEqualAngle, FisherLines(100, 20, 50, 40, 3));
  CalcGridDensities();
  ASSERT_EQ(log.barsShown.size(), 1u);
  // 20 divisions give 23 * 23 = 529 nodes; the bar's upper end is one more.
  EXPECT_EQ(log.barsShown[0], std::make_pair(1, 530));
  EXPECT_EQ(log.infoLines.front(), " Please wait - calculating grid value densities");
  EXPECT_EQ(log.infoLines.back(), "");
  EXPECT_EQ(log.values.front(), 1);
  EXPECT_EQ(log.values.back(), 529);
  EXPECT_EQ(log.barsHidden, 1);
  EXPECT_EQ(log.appendedStats, 0);
}

TEST_F(GridDensities, AppendedValuesGiveNodeMeansAndSums) {
  Make(PlotType::kEqualArea, {Line{50, 50}, Line{50, 50}, Line{50, 51}, Line{0, 270}});
  PlotStore& plots = App().plots;
  ASSERT_TRUE(plots.Points(1).growAppNum(4));
  plots.gAppNumValue(1, 1) = 2;
  plots.gAppNumValue(1, 2) = 4;
  // -9999 marks a datum without a value. The third line still counts towards density but must stay
  // out of the mean and the sum.
  plots.gAppNumValue(1, 3) = -9999;
  plots.gAppNumValue(1, 4) = -9999;
  record().NumericAppended = kTrue16;
  CalcGridDensities();

  int16_t x = 0, y = 0;
  ASSERT_TRUE(ProjectPoint(1, 50 * kPi / 180, 50 * kPi / 180, x, y));
  const auto [j, k] = Node(20, x, y);
  EXPECT_EQ(record().GridCounts(j, k), 3);
  // Kind 0 is the mean over the data that have values, (2 + 4) / 2 = 3 and not 6 / 3; kind 1 is
  // their sum.
  EXPECT_EQ(plots.gGridValues(j, k, 0, 1), 3);
  EXPECT_EQ(plots.gGridValues(j, k, 1, 1), 6);
  // Near the valueless horizontal datum, and far from every datum.
  const auto [wj, wk] = Node(20, -1000, 0);
  EXPECT_EQ(record().GridCounts(wj, wk), 1);
  EXPECT_EQ(plots.gGridValues(wj, wk, 0, 1), kNoGridValue);
  EXPECT_EQ(plots.gGridValues(wj, wk, 1, 1), kNoGridValue);
  EXPECT_EQ(plots.gGridValues(0, 0, 0, 1), kNoGridValue);
  // Nodes at the edge of the cluster's cone count one or two of the values.
  EXPECT_LE(record().GridValueRange(0, 0), 3);
  EXPECT_GE(record().GridValueRange(0, 1), 3);
  EXPECT_EQ(record().GridValueRange(1, 1), 6);
  EXPECT_GE(record().GridValueRange(1, 0), 2);
  EXPECT_EQ(log.appendedStats, 1);
}

TEST_F(GridDensities, WithoutAnyValueTheRangeIsZero) {
  Make(PlotType::kEqualArea, {Line{50, 50}});
  ASSERT_TRUE(App().plots.Points(1).growAppNum(1));
  App().plots.gAppNumValue(1, 1) = -9999;
  record().NumericAppended = kTrue16;
  // A leftover maximum must be overwritten, not kept, when no node has a value.
  record().GridValueRange(0, 1) = 7;
  CalcGridDensities();
  for (int kind = 0; kind < 2; ++kind) {
    EXPECT_EQ(record().GridValueRange(kind, 0), 0);
    EXPECT_EQ(record().GridValueRange(kind, 1), 0);
  }
}

TEST_F(GridDensities, CombinedPAndTPlotsCountEveryRow) {
  Make(PlotType::kEqualArea, {Line{30, 100}, Line{30, 100}, Line{30, 100}, Line{30, 100}});
  record().AxisLabel = "P & T";
  // The grid still holds four rows. All four are counted but divided by NumData, so the peak is
  // 100 * 4 / 2 = 200 percent.
  record().NumData = 2;
  CalcGridDensities();
  EXPECT_EQ(record().DensityUnit, 200.0f);
}

TEST_F(GridDensities, NoDataChangesNothing) {
  Make(PlotType::kEqualArea, {Line{10, 10}});
  record().NumData = 0;
  // 33 differs from the panel's divisions, so it survives only if the pass returns before storing
  // them.
  record().GridDivisions = 33;
  CalcGridDensities();
  EXPECT_TRUE(log.Untouched());
  EXPECT_EQ(record().GridDivisions, 33);
}

}  // namespace
}  // namespace tv
