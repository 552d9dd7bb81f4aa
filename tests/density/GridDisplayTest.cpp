/*
 * Checks which symbol PlotGridDensities draws at each grid node, in density mode and in value
 * mode, and where it draws them. The fixture sets up an empty 20-division grid; the tests write
 * counts or values straight into it, without running the counting pass, and read the discs back
 * from a recording surface. Since a disc's colour gives its symbol row, a map from position to
 * colour states the whole expected drawing.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "AppState.h"
#include "DensityTestPlot.h"
#include "density/GridDensities.h"
#include "density/GridValueClasses.h"
#include "platform/testing/RecordingSurface.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using density_test::Line;
using density_test::MainWindowLog;
using density_test::MakeDensityPlot;

// Palette entry k is the colour (k, 0, 0) and symbol row k draws a disc in
// colour k (rows above 24 in colour row - 26), so every disc names its row.
class GridDisplay : public ::testing::Test {
 protected:
  // The log is installed after the plot is made, because making it resets the application state.
  // The counts are cleared so that only nodes set by a test can draw.
  void SetUp() override {
    MakeDensityPlot(PlotType::kEqualArea, {Line{10, 10}});
    log.Install();
    Settings& s = App().settings;
    for (int k = 0; k < 25; ++k) s.ColourArray[k] = MakeRgb(k, 0, 0);
    for (int row = 0; row < 51; ++row) {
      s.SymbolArray(row, 0) = static_cast<int16_t>(row < 25 ? row : row - 26);
      s.SymbolArray(row, 1) = 2;
      s.SymbolArray(row, 2) = 1;
    }
    SetPlotPicture(1, &picture);
    PlotRecord& r = record();
    r.GridDivisions = 20;
    r.GridCounts.fill(0);
  }
  void TearDown() override {
    // The picture belongs to the fixture, so the plot must let go of it before it is destroyed.
    SetPlotPicture(1, nullptr);
    ResetAppState();
  }
  PlotRecord& record() { return App().plots.gPlotData(1); }
  static int32_t Index(int32_t v) { return (v + 1100) / 100; }  // 20 divisions
  void SetCount(int32_t x, int32_t y, int32_t count) {
    record().GridCounts(Index(x), Index(y)) = count;
  }
  // The symbol rows drawn, by position.
  std::map<std::pair<int, int>, int> Drawn() const {
    std::map<std::pair<int, int>, int> drawn;
    for (const DrawCall& c : picture.CallsOf(DrawKind::Circle)) {
      // The low byte is the red part, which holds the palette index. Two discs at one position
      // would leave only the later one in the map.
      const int colour = static_cast<int>(c.colour & 0xFF);
      drawn[{static_cast<int>(c.x1), static_cast<int>(c.y1)}] = colour;
    }
    return drawn;
  }
  RecordingSurface picture;
  MainWindowLog log;
};

TEST_F(GridDisplay, DensityClassesGrowWithTheDensityOverTheBase) {
  record().NumData = 200;  // base 1
  SetCount(0, 0, 2);       // 1 %
  SetCount(100, 0, 4);     // 2 %
  SetCount(200, 0, 1);     // 0.5 %, below the base
  SetCount(300, 0, 200);   // 100 %
  // The class is 2 plus the whole part of log2(density / base): 100 / 1 gives 6.64, so class 8.
  // The node below the base is drawn, as class 0, only for setting 1.
  for (int16_t isolated : {0, 1, 2}) {
    App().settings.gShowIsolatedPts = isolated;
    picture.Clear();
    PlotGridDensities();
    std::map<std::pair<int, int>, int> want = {{{0, 0}, 2}, {{100, 0}, 3}, {{300, 0}, 8}};
    if (isolated == 1) want[{200, 0}] = 0;
    EXPECT_EQ(Drawn(), want) << "isolated " << isolated;
  }
  EXPECT_EQ(log.infoLines.front(), " Please wait - plotting grid densities");
  EXPECT_EQ(log.infoLines.back(), "");
}

TEST_F(GridDisplay, ABaseAboveOneSendsSingleDataToClassZero) {
  // One datum is 2.5 percent, below the base of 3; two are 5 percent, and 5 / 3 is less than 2, so
  // they stay in class 2.
  record().NumData = 40;  // unit 2.5, base 3
  App().settings.gShowIsolatedPts = 1;
  SetCount(0, 0, 1);
  SetCount(100, 0, 2);
  PlotGridDensities();
  EXPECT_EQ(Drawn(), (std::map<std::pair<int, int>, int>{{{0, 0}, 0}, {{100, 0}, 2}}));
}

TEST_F(GridDisplay, OnlyNodesOnOrInsideThePrimitiveAreDrawn) {
  record().NumData = 1;
  SetCount(0, 1000, 1);
  // This node is 1063 from the centre and is left out, while (-600, -800) lies at exactly 1000 and
  // is drawn.
  SetCount(800, 700, 1);
  SetCount(1100, 0, 1);
  SetCount(-600, -800, 1);
  PlotGridDensities();
  EXPECT_EQ(Drawn(), (std::map<std::pair<int, int>, int>{{{0, 1000}, 2}, {{-600, -800}, 2}}));
}

TEST_F(GridDisplay, ValueClassesFollowTheClassLimits) {
  GridValueClasses k;
  k.count = 3;
  // Limits 1 to 3 are the lower ends of the classes and belong to them; limit 11 closes the last
  // class and belongs to it too. Class numbers start at 2, leaving 1 for values below and count +
  // 2 = 5 for values above.
  k.limit[1] = 10, k.limit[2] = 20, k.limit[3] = 30, k.limit[11] = 40;
  struct Case {
    double v;
    int32_t none, both;  // neither excess class shown, both shown
  };
  const Case cases[] = {{5, -1, 1}, {10, 2, 2}, {19.9, 2, 2}, {20, 3, 3},
                        {30, 4, 4}, {40, 4, 4}, {41, -1, 5},  {kNoGridValue, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(GridValueClass(c.v, k), c.none) << c.v;
    GridValueClasses shown = k;
    shown.lowShown = shown.highShown = true;
    EXPECT_EQ(GridValueClass(c.v, shown), c.both) << c.v;
  }
}

TEST_F(GridDisplay, ValueModeDrawsTheClassSymbolsWithASize) {
  PlotRecord& r = record();
  r.NumData = 3;
  r.ClassifMode = ClassifMode::kByValueRanges;
  r.ClassTable(0, 0) = Tagged(3.0);
  r.ClassTable(0, 1) = Tagged(10.0);
  r.ClassTable(0, 2) = Tagged(20.0);
  r.ClassTable(0, 3) = Tagged(30.0);
  r.ClassTable(0, 11) = Tagged(40.0);
  r.ClassTable(0, 12) = Tagged(3.0);
  PlotStore& plots = App().plots;
  plots.gGridValueKind(1) = 1;
  for (int32_t j = 0; j < 23; ++j)
    for (int32_t k = 0; k < 23; ++k) {
      // If the wrong kind were read, every node inside the primitive would get a disc.
      plots.gGridValues(j, k, 0, 1) = 15;  // the other kind is not shown
      plots.gGridValues(j, k, 1, 1) = kNoGridValue;
    }
  const double values[] = {5, 15, 25, 35, 45};
  // The five values fall in classes 1 to 5, whose symbols are rows 39 to 43. The counts are still
  // 0, so value mode must not depend on them.
  for (int m = 0; m < 5; ++m) plots.gGridValues(Index(100 * m), Index(0), 1, 1) = values[m];
  App().settings.SymbolArray(42, 2) = 0;  // class 4 has no size
  PlotGridDensities();
  // Rows 39, 40, 41, 43 draw in colours 13, 14, 15, 17.
  EXPECT_EQ(Drawn(), (std::map<std::pair<int, int>, int>{
                         {{0, 0}, 13}, {{100, 0}, 14}, {{200, 0}, 15}, {{400, 0}, 17}}));
}

TEST_F(GridDisplay, NothingWithoutDataOrGrid) {
  record().NumData = 0;
  SetCount(0, 0, 5);
  PlotGridDensities();
  EXPECT_TRUE(picture.Calls().empty());
  EXPECT_TRUE(log.Untouched());
  record().NumData = 5;
  // Data alone are not enough: zero divisions mean there is no grid to draw.
  record().GridDivisions = 0;
  PlotGridDensities();
  EXPECT_TRUE(picture.Calls().empty());
}

TEST_F(GridDisplay, PrintingDrawsOnThePage) {
  RecordingSurface page;
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  record().NumData = 1;
  SetCount(0, 0, 1);
  PlotGridDensities();
  EXPECT_EQ(page.Count(DrawKind::Circle), 1u);
  EXPECT_EQ(picture.Count(DrawKind::Circle), 0u);
  // The page is local to this test, so its pointer is cleared here, before TearDown runs.
  App().stereonet.gPrinting = false;
  App().stereonet.printerPage = nullptr;
}

}  // namespace
}  // namespace tv
