#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DensityTestPlot.h"
#include "data/DataGrid.h"
#include "data/PointStore.h"
#include "density/DataStatistics.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "density/Progress.h"
#include "editing/GridRefill.h"

namespace tv {
namespace {

using density_test::FisherLines;
using density_test::MainWindowLog;
using density_test::MakeDensityPlot;

// Values the bar showed below `below`, and whether all it showed only rose.
int32_t CountBelow(const std::vector<int32_t>& values, int32_t below) {
  return static_cast<int32_t>(
      std::count_if(values.begin(), values.end(), [below](int32_t v) { return v < below; }));
}

TEST(PassProgress, ALeadShareGoesBeforeTheStepsAndTheStepsTakeTheRest) {
  MainWindowLog log;
  ResetAppState();
  log.Install();
  {
    PassProgress bar(1, 1001, 0.25);
    bar.ShowLead(0, 4);
    bar.ShowLead(2, 4);
    bar.ShowLead(4, 4);
    bar.ShowValue(1);
    bar.ShowValue(1000);
    bar.Finish();
  }
  EXPECT_EQ(log.barsShown, (std::vector<std::pair<int32_t, int32_t>>{{1, 1001}}));
  EXPECT_EQ(log.values, (std::vector<int32_t>{1, 126, 251, 251, 1000}));
  // Stage parts divide a stage evenly and in order.
  std::vector<std::pair<int64_t, int64_t>> told;
  const StageProgress whole = [&told](int64_t done, int64_t all) { told.push_back({done, all}); };
  StagePart(whole, 1, 4)(1, 2);
  StagePart(StagePart(whole, 3, 4), 1, 2)(1, 1);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_DOUBLE_EQ(static_cast<double>(told[0].first) / static_cast<double>(told[0].second), 0.375);
  EXPECT_DOUBLE_EQ(static_cast<double>(told[1].first) / static_cast<double>(told[1].second), 1.0);
}

// A large plot's bar moves while its rows are read and their axes found and
// grouped, before the first row is counted; then on through the rows, never
// going back.
TEST(LongPassProgress, PointDensitiesMoveTheBarBeforeTheFirstRowIsCounted) {
  constexpr int32_t kRows = 300'000;
  MakeDensityPlot(PlotType::kEqualArea, FisherLines(kRows, 5, 40, 200, 7), false);
  MainWindowLog log;
  log.Install();
  CalcPointDensities();
  ASSERT_EQ(log.barsShown.size(), 1u);
  EXPECT_EQ(log.barsShown[0], std::make_pair(1, kRows + 1));
  // Half the bar for the stages before the counting: reading the rows, the
  // three passes finding the axes, grouping, the groups' own counts, the counter.
  const int32_t firstCounted = 1 + kRows / 2;
  EXPECT_GE(CountBelow(log.values, firstCounted), 8);
  EXPECT_GT(static_cast<int32_t>(log.values.size()) - CountBelow(log.values, firstCounted), 50);
  EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
  EXPECT_LE(log.values.back(), kRows);
  EXPECT_LE(log.values.size(), 420u);
  EXPECT_EQ(log.infoLines.front(), " Please wait - calculating point densities 1");
  EXPECT_EQ(log.barsHidden, 1);
}

TEST(LongPassProgress, GridDensitiesMoveTheBarWhileTheRowsAreReadAndIndexed) {
  constexpr int32_t kRows = 300'000;
  MakeDensityPlot(PlotType::kEqualAngle, FisherLines(kRows, 5, 40, 200, 8), false);
  App().density.panGridDensity = "20";
  MainWindowLog log;
  log.Install();
  CalcGridDensities();
  ASSERT_EQ(log.barsShown.size(), 1u);
  EXPECT_EQ(log.barsShown[0], std::make_pair(1, 530));
  // Half the bar for reading the rows, indexing them and building the
  // index's tree, each reporting more than once; the 529 nodes after.
  const int32_t firstNode = 1 + 265;
  EXPECT_GE(CountBelow(log.values, firstNode), 6);
  EXPECT_GE(static_cast<int32_t>(log.values.size()) - CountBelow(log.values, firstNode), 50);
  EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
  EXPECT_EQ(log.values.back(), 529);
  EXPECT_EQ(log.barsHidden, 1);
}

// The sort of a large grid shows its bar and moves it through its stages.
TEST(LongPassProgress, ASortOfManyRowsMovesItsBar) {
  constexpr int32_t kRows = 300'000;
  MakeDensityPlot(PlotType::kEqualArea, {}, true);
  DataGrid& grid = App().plots.grdData(1);
  const std::vector<bench_data::Line> lines = FisherLines(kRows, 2, 40, 200, 9);
  for (int32_t i = 1; i <= kRows; ++i) {
    const bench_data::Line& l = lines[static_cast<std::size_t>(i - 1)];
    AddDataGridRow(grid, i, density_test::DegreeText(l.plunge, false),
                   density_test::DegreeText(l.trend, false));
  }
  MainWindowLog log;
  log.Install();
  SortDataGrid(grid);
  ASSERT_EQ(log.barsShown.size(), 1u);
  EXPECT_EQ(log.barsShown[0], std::make_pair(0, 100));
  EXPECT_GE(log.values.size(), 4u);
  EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
  EXPECT_LE(log.values.back(), 100);
  EXPECT_EQ(log.barsHidden, 1);
  for (int32_t r = 2; r <= kRows; ++r)
    ASSERT_LE(std::make_pair(grid.NumberAt(r - 1, 1), grid.NumberAt(r - 1, 2)),
              std::make_pair(grid.NumberAt(r, 1), grid.NumberAt(r, 2)));
}

// A pass left by an exception while its bar stands (here the window failing as
// the bar moves) takes its bar down as a pass that ends well does.
TEST(LongPassProgress, APassLeftByAnExceptionTakesItsBarDown) {
  constexpr int32_t kRows = 140'000;
  const std::vector<bench_data::Line> lines = FisherLines(kRows, 2, 40, 200, 11);
  struct Pass {
    const char* what;
    std::function<void()> run;
  };
  const Pass passes[] = {
      {"point densities", [] { CalcPointDensities(); }},
      {"grid densities", [] { CalcGridDensities(); }},
      {"data statistics", [] { CalcDataStatistics(); }},
      {"grid sort", [] { SortDataGrid(App().plots.grdData(1)); }},
      {"grid refill",
       [] {
         App().plots.gPlotData(1).DataType = DataType::kPlanes;
         RefillDataGridForPlotType(true);
       }},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.what);
    MakeDensityPlot(PlotType::kEqualArea, lines, false);
    App().density.panGridDensity = "20";
    MainWindowLog log;
    log.Install();
    const auto logged = App().hooks.showProgressBar;
    App().hooks.showProgressBar = [logged, &log](bool shown, int32_t lo, int32_t hi, int32_t v) {
      const bool moving = shown && log.barVisible;
      logged(shown, lo, hi, v);
      if (moving) throw std::runtime_error("the window went away");
    };
    EXPECT_THROW(pass.run(), std::runtime_error);
    EXPECT_EQ(log.barsShown.size(), 1u);
    EXPECT_FALSE(log.barVisible);
    EXPECT_EQ(log.barsHidden, 1);
  }
}

}  // namespace
}  // namespace tv
