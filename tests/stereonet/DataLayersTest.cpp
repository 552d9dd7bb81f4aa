#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "TestPlot.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/Wiring.h"
#include "stereonet/DataLayers.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using namespace testing_plot;

// Plot 1 on a recording net, in a program state of its own for the object's life.
struct NetPlot : FakePlatform {
  NetPlot() {
    InstallCoreHooks(App().hooks);
    net.Scale(-1100, 1100, 1100, -1100);
    MakePlot();
    SetPlotPicture(1, &net);
  }
  PlotRecord& Record() { return App().plots.gPlotData(1); }
  // Beta symbols: row 1 of the symbol table, circles of radius 12.
  std::vector<DrawCall> Betas() const {
    std::vector<DrawCall> betas;
    for (const DrawCall& c : net.CallsOf(DrawKind::Circle))
      if (c.r == 12) betas.push_back(c);
    return betas;
  }
  RecordingSurface net;
};

class DataLayerTest : public ::testing::Test, protected NetPlot {};

struct BetaPlanesCase {
  const char* what;
  std::vector<std::pair<int, int>> planes;  // -1 dip: a row without a datum
  std::size_t symbols;
};
const BetaPlanesCase kBetaPlanes[] = {
    {"one plane", {{30, 45}}, 0},
    {"three planes", {{30, 45}, {60, 120}, {45, 270}}, 3},
    {"four planes", {{30, 45}, {60, 120}, {45, 270}, {80, 10}}, 6},
    // Rows deleted since the last sort stand among the valid ones.
    {"a deleted row among them", {{30, 45}, {-1, 0}, {60, 120}, {45, 270}}, 3},
    {"a deleted row last", {{30, 45}, {60, 120}, {-1, 0}}, 1},
};

class BetaPlanes : public DataLayerTest, public ::testing::WithParamInterface<BetaPlanesCase> {};

TEST_P(BetaPlanes, BetaIntersectionsOfEveryPairOfPlanes) {
  const BetaPlanesCase& c = GetParam();
  for (const auto& [dip, dir] : c.planes) {
    if (dip < 0) {
      AddInvalidRow();
    } else {
      AddPoint(dip, dir);
    }
  }
  PlotBetaIntersections();
  EXPECT_EQ(Betas().size(), c.symbols) << c.what;
  for (const DrawCall& b : Betas()) EXPECT_LT(std::hypot(b.x1, b.y1), 1001) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BetaPlanes, ::testing::ValuesIn(kBetaPlanes));

// The poles' cells are read as numbers, whatever separator their texts show.
TEST(DataLayerBetas, BetaIntersectionsStandAlikeUnderEitherDecimalSeparator) {
  std::vector<std::vector<std::pair<double, double>>> at;
  for (const bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    NetPlot fresh;
    AddPoint(30, 45);
    AddPoint(60, 120);
    AddPoint(45, 270);
    PlotBetaIntersections();
    at.emplace_back();
    for (const DrawCall& b : fresh.Betas()) at.back().emplace_back(b.x1, b.y1);
  }
  ASSERT_EQ(at[0].size(), 3u);
  EXPECT_EQ(at[1], at[0]);
}

TEST_F(DataLayerTest, IdenticalPlanesMeetAtTheCentre) {
  AddPoint(40, 130);
  AddPoint(40, 130);
  PlotBetaIntersections();
  const auto betas = Betas();
  ASSERT_EQ(betas.size(), 1u);
  EXPECT_EQ(betas[0].x1, 0);
  EXPECT_EQ(betas[0].y1, 0);
}

TEST_F(DataLayerTest, TwoPlanesMeetWhereBothGreatCirclesPass) {
  // Vertical planes striking north and east meet in the vertical line.
  AddPoint(90, 90);
  AddPoint(90, 180);
  // Planes of one dip direction meet in the horizontal line of their strike.
  AddPoint(30, 90);
  AddPoint(60, 90);
  Record().NumData = 2;  // the count of valid data does not bound the pairs
  PlotBetaIntersections();
  std::vector<std::pair<double, double>> at;
  for (const DrawCall& b : Betas()) at.emplace_back(b.x1, b.y1);
  ASSERT_EQ(at.size(), 6u);
  EXPECT_EQ(at[0], (std::pair<double, double>{0, 0}));
  EXPECT_EQ(at.back().first, 0);  // either end of the north-south line
  EXPECT_EQ(std::fabs(at.back().second), 1000);
}

TEST_F(DataLayerTest, OverlaysCarrySlipArrowsOnTheFirstOverlayOnly) {
  AddPoint(60, 90, 60, 90);
  const int16_t mode = 1;
  PlotRecord& r = Record();
  ++r.Overlays(0, 0);
  AddPoint(60, 90, 60, 90, true, "050702", false);  // overlay 1: circles of radius 8
  r.Overlays(1, 0) = 1;
  r.Overlays(1, 1) = mode;
  ++r.Overlays(0, 0);
  AddPoint(60, 90, 60, 90, true, "050704", false);  // overlay 2: circles of radius 16
  r.Overlays(2, 0) = 1;
  r.Overlays(2, 1) = mode;

  r.SlipArrowOverlay = kTrue16;
  PlotOverlayLayers();
  EXPECT_EQ(r.SlipArrowOverlay, kTrue16);
  ASSERT_EQ(net.Count(DrawKind::Circle), 2u);
  // One arrow: three lines from the first overlay's point.
  EXPECT_EQ(net.Count(DrawKind::Line), 3u);
  EXPECT_EQ(net.CallsOf(DrawKind::Circle)[0].r, 8);

  // Without arrows on the plot, none on any overlay; the flag stays clear.
  net.Clear();
  r.SlipArrowOverlay = kFalse16;
  PlotOverlayLayers();
  EXPECT_EQ(r.SlipArrowOverlay, kFalse16);
  EXPECT_EQ(net.Count(DrawKind::Line), 0u);
}

TEST_F(DataLayerTest, OverlaysAreDrawnInTheirOwnModes) {
  AddPoint(30, 45);
  AddOverlay({{50, 100}, {20, 300}}, 0, "080302");
  AddOverlay({{70, 200}}, 4, "050704");  // point densities: its own code, never a class
  App().plots.gPointDensityClass(1, 4) = 3;
  AddOverlay({{10, 10}}, 1, "050702");
  App().plots.grdData(1).SetTextMatrix(5, 3, "-9999");  // the last overlay's row is deleted
  PlotOverlayLayers();
  const auto arcs = net.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 2u);
  for (const DrawCall& a : arcs) {
    EXPECT_EQ(a.drawMode, kCopyPen);
    EXPECT_EQ(a.drawStyle, kDrawSolid);
    EXPECT_EQ(a.drawWidth, 1);
    EXPECT_EQ(a.colour, static_cast<Rgb>(App().settings.ColourArray[8]));
  }
  const auto circles = net.CallsOf(DrawKind::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].r, 16);
  EXPECT_EQ(net.Count(DrawKind::FilledBox), 0u);  // the main set is not an overlay
}

TEST_F(DataLayerTest, ARoseDrawsNoOverlay) {
  AddPoint(30, 45);
  AddOverlay({{50, 100}}, 1);
  Record().PlotType = PlotType::kRose;
  PlotOverlayLayers();
  EXPECT_TRUE(net.Calls().empty());
}

struct PoleAtThePrimitiveCase {
  const char* x;
  std::size_t lines;
};
// 1010 comes back as plunge -0.02 rad, 1100 as about -0.17 rad.
const PoleAtThePrimitiveCase kPolesAtThePrimitive[] = {{"1010", 1}, {"1100", 0}, {"1000", 1}};

class PolesAtThePrimitive : public DataLayerTest,
                            public ::testing::WithParamInterface<PoleAtThePrimitiveCase> {};

TEST_P(PolesAtThePrimitive, APoleRoundedJustBeyondThePrimitiveIsAVerticalPlane) {
  const PoleAtThePrimitiveCase& c = GetParam();
  AddPoint(90, 270);
  App().plots.grdData(1).SetTextMatrix(1, 1, c.x);
  App().plots.grdData(1).SetTextMatrix(1, 2, "0");
  PlotDataGreatCircle(1, 1, kDrawSolid, kCopyPen, 1);
  ASSERT_EQ(net.Count(DrawKind::Line), c.lines) << c.x;
  if (c.lines == 1) {
    EXPECT_TRUE(net.HasLine(0, 1000, 0, -1000, 1e-6)) << c.x;  // striking north
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PolesAtThePrimitive, ::testing::ValuesIn(kPolesAtThePrimitive));

TEST_F(DataLayerTest, AGreatCircleTakesThePenItIsGivenAndTheColourOfItsCode) {
  AddPoint(40, 135, kNoOrientation, kNoOrientation, true, "190302");
  PlotDataGreatCircle(1, 1, kDrawDash, kNotXorPen, 2);
  const auto arcs = net.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].drawStyle, kDrawDash);
  EXPECT_EQ(arcs[0].drawMode, kNotXorPen);
  EXPECT_EQ(arcs[0].drawWidth, 2);
  EXPECT_EQ(arcs[0].colour, static_cast<Rgb>(App().settings.ColourArray[19]));
  // Afterwards the picture is in its default state again.
  EXPECT_EQ(net.DrawMode(), kCopyPen);
  EXPECT_EQ(net.DrawStyle(), kDrawSolid);
}

}  // namespace
}  // namespace tv
