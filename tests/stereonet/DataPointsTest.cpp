#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "TestPlot.h"
#include "geometry/Constants.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/Wiring.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using namespace testing_plot;

TEST(SymbolCodes, EachFieldIsTheLeadingNumberOfItsTwoCharacters) {
  struct Case {
    const char* code;
    int16_t colour, shape, size;
  };
  const Case cases[] = {
      {"050302", 5, 3, 2}, {"240099", 24, 0, 99}, {"0503", 5, 3, 0},    {"", 0, 0, 0},
      {"ab0302", 0, 3, 2}, {"5 0302", 5, 3, 2},   {"-10302", -1, 3, 2}, {"0517021", 5, 17, 2},
  };
  for (const Case& c : cases) {
    const SymbolCode s = ReadSymbolCode(c.code);
    EXPECT_EQ(s.colour, c.colour) << c.code;
    EXPECT_EQ(s.shape, c.shape) << c.code;
    EXPECT_EQ(s.size, c.size) << c.code;
  }
}

class DataPointTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    net.Scale(-1100, 1100, 1100, -1100);
    MakePlot();
    SetPlotPicture(1, &net);
  }
  PlotRecord& Record() { return App().plots.gPlotData(1); }
  // The slip arrow's shaft: the line that starts at the point.
  std::vector<DrawCall> ShaftsFrom(double x, double y) const {
    std::vector<DrawCall> shafts;
    for (const DrawCall& c : net.CallsOf(DrawKind::Line))
      if (std::fabs(c.x1 - x) < 1e-9 && std::fabs(c.y1 - y) < 1e-9) shafts.push_back(c);
    return shafts;
  }
  RecordingSurface net;
};

TEST_F(DataPointTest, ACodeOfSizeZeroHidesThePointAndItsArrow) {
  const int32_t row = AddPoint(60, 90, 60, 90, true, "050300");
  Record().SlipArrowOverlay = kTrue16;
  PlotDataPoint(net, 1, row, false);
  EXPECT_TRUE(net.Calls().empty());
}

TEST_F(DataPointTest, AShapeOfZeroDrawsNoSymbolButKeepsItsArrow) {
  const int32_t row = AddPoint(60, 90, 60, 90, true, "050005");
  PlotDataPoint(net, 1, row, false);
  EXPECT_TRUE(net.Calls().empty());
  Record().SlipArrowOverlay = kTrue16;
  PlotDataPoint(net, 1, row, false);
  EXPECT_EQ(net.Count(DrawKind::Line), 3u);  // shaft and barbs
  EXPECT_EQ(net.Calls().size(), 3u);
}

TEST_F(DataPointTest, DensityColouringTakesTheClassRowAndDrawsNoArrow) {
  const int32_t row = AddPoint(60, 90, 60, 90, true, "050302");
  App().plots.gPointDensityClass(1, 1) = 3;
  App().settings.SymbolArray(3, 0) = 8;
  App().settings.SymbolArray(3, 1) = 7;  // a circle
  App().settings.SymbolArray(3, 2) = 4;
  Record().SlipArrowOverlay = kTrue16;
  PlotDataPoint(net, 1, row, true);
  ASSERT_EQ(net.Calls().size(), 1u);
  const DrawCall& c = net.Calls()[0];
  EXPECT_EQ(c.kind, DrawKind::Circle);
  EXPECT_EQ(c.r, 16);
  EXPECT_EQ(c.colour, static_cast<Rgb>(App().settings.ColourArray[8]));

  // A class outside the symbol table draws nothing.
  net.Clear();
  App().plots.gPointDensityClass(1, 1) = 51;
  PlotDataPoint(net, 1, row, true);
  EXPECT_TRUE(net.Calls().empty());
}

TEST_F(DataPointTest, AClassifiedPlotDrawsTheClassSymbol) {
  const int32_t row = AddPoint(30, 45, kNoOrientation, kNoOrientation, true, "050302");
  App().plots.gPointBaseSymbol(1, 1) = "080704";
  PlotDataPoint(net, 1, row, false);
  EXPECT_EQ(net.Count(DrawKind::FilledBox), 1u);
  net.Clear();
  Record().ClassifMode = ClassifMode::kByTypeRanges;
  PlotDataPoint(net, 1, row, false);
  ASSERT_EQ(net.Count(DrawKind::Circle), 1u);
  EXPECT_EQ(net.CallsOf(DrawKind::Circle)[0].colour,
            static_cast<Rgb>(App().settings.ColourArray[8]));
}

TEST_F(DataPointTest, RowsAndPointsOutsideTheTablesDrawNothing) {
  AddPoint(30, 45);
  App().plots.grdData(1).SetTextMatrix(1, 0, "77");  // no such point
  PlotDataPoint(net, 1, 1, false);
  PlotDataPoint(net, 1, 2, false);  // no such row
  PlotDataPoint(net, 1, 0, false);  // the heading row
  PlotDataPoint(net, 9, 1, false);  // no such plot
  EXPECT_TRUE(net.Calls().empty());
}

TEST_F(DataPointTest, SlipArrowsPointAwayFromTheMovementCircleForDownwardSlip) {
  // Pure dip slip on a fault dipping 60 towards 090: the movement plane is
  // vertical, its circle centred on the net's centre.
  const int32_t pole = AddPoint(60, 90, 60, 90);
  const std::optional<float> atPole = GetSlipArrowAngle(1, pole);
  ASSERT_TRUE(atPole);
  EXPECT_NEAR(*atPole, 3 * kPi / 2, 1e-3);  // the pole lies west of the centre

  // The slip line itself, plotted as a line east of the centre.
  const int32_t line = AddPoint(60, 90, 60, 90, false);
  const std::optional<float> atLine = GetSlipArrowAngle(1, line);
  ASSERT_TRUE(atLine);
  EXPECT_NEAR(*atLine, kPi / 2, 1e-3);

  // An upward slip line points the other way, towards the centre.
  App().plots.gSecDip(1, line) = -60;
  App().plots.gSecAz(1, line) = 270;
  const std::optional<float> upward = GetSlipArrowAngle(1, line);
  ASSERT_TRUE(upward);
  EXPECT_NEAR(*upward, 3 * kPi / 2, 1e-3);
}

TEST_F(DataPointTest, AHorizontalSlipLineCountsAsDownward) {
  // Strike slip on a fault dipping 60 towards 090: the movement plane dips 30
  // towards 270, and its circle's centre lies west of the fault's pole.
  const int32_t row = AddPoint(60, 90, 0, 0);
  const std::optional<float> angle = GetSlipArrowAngle(1, row);
  ASSERT_TRUE(angle);
  EXPECT_NEAR(*angle, kPi / 2, 1e-3);
}

TEST_F(DataPointTest, TheArrowIsDrawnOverThePointInItsColourAndSize) {
  const int32_t row = AddPoint(60, 90, 60, 90, true, "080705");
  Record().SlipArrowOverlay = kTrue16;
  PlotDataPoint(net, 1, row, false);
  const DrawCall circle = net.CallsOf(DrawKind::Circle).at(0);
  const auto shafts = ShaftsFrom(circle.x1, circle.y1);
  ASSERT_EQ(shafts.size(), 1u);
  // Size 5: a plain arrow 120 units long, pointing west.
  EXPECT_NEAR(shafts[0].x2 - shafts[0].x1, -120, 0.5);
  EXPECT_NEAR(shafts[0].y2 - shafts[0].y1, 0, 0.5);
  EXPECT_EQ(shafts[0].colour, static_cast<Rgb>(App().settings.ColourArray[8]));
}

TEST_F(DataPointTest, APointWithoutASlipLineGetsNoArrow) {
  const int32_t row = AddPoint(60, 90);  // secondary orientation missing
  Record().SlipArrowOverlay = kTrue16;
  EXPECT_FALSE(GetSlipArrowAngle(1, row));
  PlotDataPoint(net, 1, row, false);
  EXPECT_EQ(net.Count(DrawKind::FilledBox), 1u);
  EXPECT_EQ(net.Count(DrawKind::Line), 0u);
}

}  // namespace
}  // namespace tv
