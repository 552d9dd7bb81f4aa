/*
 * Builds a source plot of paired planes in slot 1, derives the plot of their intersection lines
 * and reads the result from slot 2. MakeIntersectionPlot works on gCurrentPlot, so a test that
 * calls it again first makes plot 1 current. The two hooks of the fixture record which plots were
 * redrawn or brought forward, which tells a plot filled afresh from one merely shown again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnalysisPlots.h"
#include "analysis/DerivedPlots.h"
#include "analysis/IntersectionPlots.h"
#include "platform/testing/FakePlatform.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

using namespace analysis_plots;

// Plot 1 pairs two planes per row.
class IntersectionPlots : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    App().hooks.replotActivePlot = [this](bool recalc) {
      replots.push_back(App().plots.gCurrentPlot);
      EXPECT_TRUE(recalc);
    };
    App().hooks.activatePlotWindow = [this](int32_t plot) {
      fronted.push_back(plot);
      App().plots.gCurrentPlot = plot;
    };
    MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kPlane);
    for (const auto& row : kRows) AddRow(row[0], row[1], row[2], row[3]);
  }
  // Each row is dip and dip direction of one plane, then of the other. For 30/090 with 60/180 the
  // shared line plunges about 29 degrees towards 108.
  static constexpr int kRows[][4] = {
      {30, 90, 60, 180}, {45, 10, 45, 10}, {80, 300, 20, 45}, {50, 200, 70, 120}};

  std::vector<int32_t> replots, fronted;
};

TEST_F(IntersectionPlots, EachRowGivesTheLineItsTwoPlanesShare) {
  MakeIntersectionPlot();
  ASSERT_EQ(App().plots.SlotCount(), 2);
  const PlotRecord& d = Rec(2);
  EXPECT_EQ(d.PlotTitle, "Plot 2: Intersection lines of planes in Plot1");
  EXPECT_EQ(d.ParentPlot, 1);
  EXPECT_EQ(Rec(1).ChildPlot, 2);
  EXPECT_EQ(d.DataType, DataType::kLines);
  EXPECT_EQ(d.PrimaryDataType, PrimaryDataType::kLines);
  EXPECT_EQ(d.ColumnMap[0], Tagged(static_cast<int16_t>(1)));
  EXPECT_EQ(d.ColumnMap[1], Tagged(static_cast<int16_t>(2)));
  EXPECT_EQ(d.ColumnMap[9], Tagged(static_cast<int16_t>(0)));
  EXPECT_EQ(d.NumData, 4);
  EXPECT_EQ(d.NumRows, 4);
  EXPECT_EQ(d.NumAllRows, 4);
  PointArrays& p = App().plots.Points(2);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const int* row = kRows[i - 1];
    if (i == 2) {
      // The same plane twice meets nowhere: the line of plunge -90.
      EXPECT_EQ(p.gDataDip(i), -90);
      continue;
    }
    // Independently: the line at right angles to both poles.
    double p1, t1, p2, t2;
    PlaneToPole(row[0] * kDeg, row[1] * kDeg, p1, t1);
    PlaneToPole(row[2] * kDeg, row[3] * kDeg, p2, t2);
    const Vec line = Normalised(Cross(Unit(p1, t1), Unit(p2, t2)));
    // Plunge and azimuth in whole degrees can each be half a degree out, about 0.71 degrees
    // together, hence the limit of 0.75. The cross product may point up or down, so the lines are
    // compared as axes.
    EXPECT_LT(AxisAngle(Unit(p.gDataDip(i) * kDeg, p.gDataAz(i) * kDeg), line), 0.75 * kDeg);
    EXPECT_GE(p.gDataDip(i), 0);
  }
  EXPECT_EQ(replots, std::vector<int32_t>{2});
}

TEST_F(IntersectionPlots, RowsWithoutADatumGiveNoLineAndTheCountsAreTheLines) {
  PointArrays& p = App().plots.Points(1);
  p.gDataDip(1) = kNoOrientation;                     // deleted since it was drawn
  AddDataGridRow(App().plots.grdData(1), 3, "", "");  // an invalid row
  MakeIntersectionPlot();
  EXPECT_EQ(Rec(2).NumData, 2);
  EXPECT_EQ(Rec(2).NumRows, 2);
  EXPECT_EQ(Rec(2).NumAllRows, 2);
  // Source rows 2 and 4 remain. Row 2, the same plane twice, still counts as a line and moves up
  // to point 1.
  EXPECT_EQ(App().plots.Points(2).gDataDip(1), -90);
}

TEST_F(IntersectionPlots, AgainItBringsThePlotForwardAndRefillsItOnlyWhenChanged) {
  MakeIntersectionPlot();
  App().plots.gCurrentPlot = 1;
  MakeIntersectionPlot();
  EXPECT_EQ(App().plots.SlotCount(), 2);
  EXPECT_EQ(fronted, std::vector<int32_t>{2});
  EXPECT_EQ(replots, std::vector<int32_t>{2});
  EXPECT_EQ(App().plots.gCurrentPlot, 2);

  // Changed is what brings on the refill: the plot is redrawn a second time, and row 4, now
  // without its second plane, drops out.
  Rec(2).Changed = kTrue16;
  App().plots.Points(1).gSecDip(4) = kNoOrientation;
  App().plots.gCurrentPlot = 1;
  MakeIntersectionPlot();
  EXPECT_EQ(replots, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(Rec(2).NumRows, 3);
  EXPECT_EQ(App().plots.grdData(2).Rows(), 4);
}

TEST_F(IntersectionPlots, ADerivedPlotClosedMeanwhileIsMadeAfresh) {
  MakeIntersectionPlot();
  // Closing clears the parent's ChildPlot, so the next call makes a new plot instead of bringing
  // one forward.
  ClosePlotWindow(2);
  EXPECT_EQ(Rec(1).ChildPlot, 0);
  App().plots.gCurrentPlot = 1;
  MakeIntersectionPlot();
  EXPECT_EQ(Rec(1).ChildPlot, 2);  // its slot again, filled again
  EXPECT_EQ(Rec(2).NumRows, 4);
  EXPECT_TRUE(fronted.empty());
}

TEST_F(IntersectionPlots, OnlyPairsOfPlanesAreTaken) {
  using P = PrimaryDataType;
  using S = SecondaryDataType;
  // Refusal is silent: no second slot is made and no message box appears.
  for (const auto& [primary, secondary] :
       {std::pair{P::kPlanes, S::kLine}, std::pair{P::kLines, S::kPlane},
        std::pair{P::kPlanes, S::kNone}}) {
    Rec(1).PrimaryDataType = primary;
    Rec(1).SecondaryDataType = secondary;
    MakeIntersectionPlot();
  }
  EXPECT_EQ(App().plots.SlotCount(), 1);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tv
