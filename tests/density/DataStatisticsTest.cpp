#include "density/DataStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/PointStore.h"
#include "density/OrientationStats.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"

namespace tv {
namespace {

double Deg(double radians) { return radians * 180 / kPi; }

// Plot 1, current, whose grid rows hold the given (plunge, azimuth) texts in
// degrees, as the loader leaves them; hooks record what the windows would show.
class DataStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().plots.PrepareSlots(5);
    App().plots.AddSlot();
    App().plots.gCurrentPlot = 1;
    Rec().PlotType = PlotType::kEqualArea;
    App().hooks.setGirdleBox = [this](int16_t row, const std::string& text) {
      girdleBoxes.push_back(IntText(row) + " " + text);
    };
    App().hooks.showInfoLine = [this](const std::string& text) { infoLines.push_back(text); };
    App().hooks.showProgressBar = [this](bool shown, int32_t, int32_t, int32_t) {
      progress.push_back(shown);
    };
  }
  static PlotRecord& Rec() { return App().plots.gPlotData(1); }

  // Points 1..n; a plunge text "x" marks a deleted point.
  void Load(DataType dataType, const std::vector<std::pair<std::string, std::string>>& data) {
    PlotRecord& r = Rec();
    r.DataType = dataType;
    r.PrimaryDataType =
        dataType == DataType::kPlanes ? PrimaryDataType::kPlanes : PrimaryDataType::kLines;
    const int32_t n = static_cast<int32_t>(data.size());
    ASSERT_TRUE(App().plots.Points(1).growMain(n));
    DataGrid& grid = App().plots.grdData(1);
    r.NumRows = n;
    r.NumData = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const auto& [plunge, azimuth] = data[static_cast<std::size_t>(i - 1)];
      const bool deleted = plunge == "x";
      App().plots.gDataDip(1, i) = deleted ? -9999 : 0;
      AddDataGridRow(grid, i, deleted ? "" : plunge, azimuth);
      if (!deleted) ++r.NumData;
    }
  }

  FakePlatform fake;
  std::vector<std::string> girdleBoxes, infoLines;
  std::vector<bool> progress;
};

TEST_F(DataStatisticsTest, ParallelPlanesGiveTheirOwnMeanPlane) {
  // Planes enter as their poles: dip 40 toward 120 has the pole 50 -> 300.
  Load(DataType::kPlanes, {{"50", "300"}, {"50", "300"}, {"x", "0"}, {"50", "300"}});
  CalcDataStatistics();
  const PlotRecord& r = Rec();
  EXPECT_NEAR(r.EigenStats(3, 0), 1, 1e-6);
  EXPECT_NEAR(Deg(r.MeanPlunge), 50, 1e-3);
  EXPECT_NEAR(Deg(r.MeanAzimuth), 300, 1e-3);
  EXPECT_NEAR(r.MeanResultantLength[0], 1, 1e-6);
  EXPECT_EQ(r.Girdles(1, 9).text(), "40/120");
  EXPECT_EQ(r.Girdles(2, 9), Tagged(r.MeanPlunge));
  EXPECT_EQ(r.Girdles(3, 9), Tagged(r.MeanAzimuth));
  ASSERT_EQ(girdleBoxes.size(), 3u);
  EXPECT_EQ(girdleBoxes[0], "9 40/120");
  EXPECT_EQ(girdleBoxes[1].substr(0, 3), "10 ");
  EXPECT_EQ(girdleBoxes[2].substr(0, 2), "0 ");
  EXPECT_EQ(infoLines, std::vector<std::string>{std::string(20, ' ') +
                                                "Please wait - calculating data statistics "});
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(progress.front());
  EXPECT_FALSE(progress.back());
  // Both texts were built: the normal one in box 0, the advanced one in box 1.
  EXPECT_EQ(StatisticsBoxText(1, 0).rfind("No. of Data = 3\r\n"
                                          "Mean Principal Orientation = 40/120\r\n",
                                          0),
            0u);
  EXPECT_EQ(StatisticsBoxText(1, 1).rfind(StatisticsBoxText(1, 0) + "_____", 0), 0u);
}

TEST_F(DataStatisticsTest, LinesAlongAGreatCircleGiveItsGirdleAndNormal) {
  // Lines in the vertical plane striking 030.
  Load(DataType::kLines,
       {{"0", "30"}, {"30", "30"}, {"60", "30"}, {"90", "0"}, {"60", "210"}, {"30", "210"}});
  CalcDataStatistics();
  const PlotRecord& r = Rec();
  EXPECT_NEAR(r.EigenStats(1, 0), 0, 1e-6);
  // The girdle, written as a plane, and its horizontal pole, the girdle normal
  // (either end of it).
  const std::string girdle = r.Girdles(1, 0).text(), normal = r.Girdles(1, 10).text();
  EXPECT_TRUE(girdle == "90/300" || girdle == "90/120") << girdle;
  EXPECT_TRUE(normal == "0-120" || normal == "0-300") << normal;
  EXPECT_NEAR(Deg(r.ShapeStats(1, 1)), 0, 1e-3);
}

TEST_F(DataStatisticsTest, NoValidDataChangeNothing) {
  Load(DataType::kLines, {{"x", "0"}, {"x", "10"}});
  Rec().NumData = 1;  // even when the count says otherwise
  Rec().MeanPlunge = 0.25f;
  SetStatisticsBoxText(1, 0, "before");
  CalcDataStatistics();
  EXPECT_EQ(Rec().MeanPlunge, 0.25f);
  EXPECT_EQ(StatisticsBoxText(1, 0), "before");
  EXPECT_TRUE(girdleBoxes.empty());
  EXPECT_FALSE(progress.empty() ? false : progress.back());

  Rec().NumData = 0;
  infoLines.clear();
  CalcDataStatistics();
  EXPECT_TRUE(infoLines.empty());
}

TEST_F(DataStatisticsTest, OppositeHorizontalLinesStillGetTheirTexts) {
  Load(DataType::kLines, {{"0", "0"}, {"0", "180"}});
  CalcDataStatistics();
  EXPECT_EQ(Rec().ResultantStats[0], kNotComputable);
  EXPECT_NE(StatisticsBoxText(1, 1).find("Mean Resultant length = 0.00\r\n"), std::string::npos);
  EXPECT_NE(StatisticsBoxText(1, 1).find("Eigenvalue log ratios:"), std::string::npos);
}

TEST_F(DataStatisticsTest, SymmetryTestRunsFrom25Data) {
  // A ring of lines round the vertical: a symmetric cluster.
  std::vector<std::pair<std::string, std::string>> data;
  for (int i = 0; i < 24; ++i) data.emplace_back("80", IntText(15 * i));
  Load(DataType::kLines, data);
  CalcDataStatistics();
  EXPECT_EQ(Rec().UniformityStat, kNoUniformity);
  EXPECT_NE(Rec().ShapeStats(0, 2), kNotComputable);

  data.emplace_back("80", "7");
  Load(DataType::kLines, data);
  CalcDataStatistics();
  const double error = Rec().UniformityStat;
  EXPECT_GT(error, 0);
  EXPECT_NE(error, kNotComputable);
  // Run alone, the shape statistics read the grid to the same result.
  Rec().UniformityStat = 0;
  Rec().ShapeStats(0, 2) = 0;
  CalcShapeStatistics();
  EXPECT_EQ(Rec().UniformityStat, error);
  EXPECT_NE(Rec().ShapeStats(0, 2), 0);
}

TEST_F(DataStatisticsTest, PairsOfAxesAreNormalisedByTheAxesSummed) {
  // A plot of P and T axes holds two rows per datum.
  Load(DataType::kLines, {{"10", "0"}, {"80", "180"}, {"12", "5"}, {"78", "185"}});
  Rec().NumData = 2;
  Rec().AxisLabel = "P & T";
  CalcDataStatistics();
  const PlotRecord& r = Rec();
  EXPECT_NEAR(r.EigenStats(1, 0) + r.EigenStats(2, 0) + r.EigenStats(3, 0), 1, 1e-6);
  EXPECT_LE(r.MeanResultantLength[0], 1.0);
  EXPECT_GE(r.ResultantStats[2], 0.0f);
}

}  // namespace
}  // namespace tv
