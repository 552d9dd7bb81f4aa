// A point that lacks the set its plot shows (a fault without its slip line in
// a plot showing slip lines) is kept with what it holds, but drawn nowhere and
// counted nowhere: every calculation over the plot equals that of the plot
// without it, and nothing is ever made of its missing value.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../data/DescribedPlots.h"
#include "analysis/Classification.h"
#include "analysis/DataRotation.h"
#include "analysis/KinematicAxes.h"
#include "data/PlotSave.h"
#include "data/ShownPoints.h"
#include "density/GridDensities.h"
#include "editing/DataClipboard.h"
#include "editing/DataPaste.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "platform/TextFiles.h"
#include "replot/Replot.h"

namespace tv {
namespace {

using namespace tv::testing;

// Faults: the plane, then the slip line.
const Format kFaults{1,     PrimaryDataType::kPlanes, SecondaryDataType::kLine, false, false, false,
                     false, DataType::kLines};
const char* const kWithSlip = "30\t045\t25\t070\r\n50\t100\t10\t020\r\n60\t200\t0\t110\r\n";
const char* const kWithoutSlip = "45\t300\t-9999\t-9999\r\n";

// What the plot's calculations give.
struct Calculated {
  int32_t numData = 0;
  Table2<float> eigen{4, 4}, shape{4, 4};
  std::array<float, 3> resultant{};
  float meanPlunge = 0, meanAzimuth = 0;
  std::vector<std::string> girdles;
  Table2<int32_t> gridCounts{kDensityNodes, kDensityNodes};
  float maxDensity = 0;
  Table2<double> rose{7, 3};
  bool operator==(const Calculated&) const = default;
};
void PrintTo(const Calculated& c, std::ostream* out) {
  *out << c.numData << " data, eigen " << c.eigen(0, 0) << " " << c.eigen(1, 0) << " "
       << c.eigen(2, 0) << ", resultant " << c.resultant[0] << "/" << c.resultant[1] << " "
       << c.resultant[2] << ", mean " << c.meanPlunge << "/" << c.meanAzimuth;
  for (const std::string& g : c.girdles) *out << ", [" << g << "]";
  *out << ", rose " << c.rose(0, 0) << " " << c.rose(0, 1);
}

enum class Road { kOpenedShowingSlip, kToggledToSlip, kMerged, kPastedAsOtherText };
struct RoadCase {
  const char* name;
  Road road;
};
void PrintTo(const RoadCase& c, std::ostream* out) { *out << c.name; }

class PointsWithoutTheShownSet : public DescribedPlotsTest,
                                 public ::testing::WithParamInterface<RoadCase> {
 protected:
  // A plot of the faults of `text` showing their slip lines, by the road.
  int32_t Faults(const std::string& text, Road road) {
    const std::string path = folder / ("faults" + IntText(++files_) + ".txt");
    if (road == Road::kOpenedShowingSlip || road == Road::kToggledToSlip) {
      WriteAll(path, text);
      Format f = road == Road::kOpenedShowingSlip ? Applied(kFaults, true) : kFaults;
      return Open(path, f);
    }
    // The first two faults opened, the others joining them.
    const std::size_t two = text.find('\n', text.find('\n') + 1) + 1;
    WriteAll(path, text.substr(0, two));
    const int32_t plot = Open(path, kFaults);
    const std::string more = text.substr(two);
    boxes.answers.assign(4, MsgAnswer::Yes);
    if (road == Road::kMerged) {
      const std::string merged = folder / ("merged" + IntText(++files_) + ".txt");
      WriteAll(merged, more);
      files.Queue(FileChoice{merged, 1});
      Describe(kFaults);
      EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
    } else {
      clipboard.setText(more);
      Describe(kFaults);
      EXPECT_TRUE(PasteData());
    }
    return plot;
  }

  static Calculated Calculate(int32_t plot) {
    App().plots.gCurrentPlot = plot;
    PlotRecord& r = App().plots.gPlotData(plot);
    r.PlotType = PlotType::kEqualArea;
    ReplotActivePlot(true);
    CalcGridDensities();
    Calculated c;
    c.numData = r.NumData;
    c.eigen = r.EigenStats;
    c.shape = r.ShapeStats;
    c.resultant = r.ResultantStats;
    c.meanPlunge = r.MeanPlunge;
    c.meanAzimuth = r.MeanAzimuth;
    for (int row : {0, 9, 10}) c.girdles.push_back(r.Girdles(1, row).str());
    c.gridCounts = r.GridCounts;
    c.maxDensity = r.MaxPointDensity;
    r.PlotType = PlotType::kRose;
    ReplotActivePlot(true);
    c.rose = r.RoseTypeStats;
    r.PlotType = PlotType::kEqualArea;
    return c;
  }

  // The plot's points, "dip/azimuth sec dip/azimuth" each.
  static std::vector<std::string> Stored(int32_t plot) {
    std::vector<std::string> out;
    for (const Point& p : ValidPoints(plot))
      out.push_back(IntText(p.dip) + "/" + IntText(p.az) + " " + IntText(p.secDip) + "/" +
                    IntText(p.secAz));
    return out;
  }

  // Grid rows placed on the net, each within the primitive.
  static int32_t RowsOnTheNet(int32_t plot) {
    const DataGrid& grid = App().plots.grdData(plot);
    int32_t on = 0;
    for (int32_t row = 1; row < grid.Rows(); ++row) {
      const double plunge = grid.NumberAt(row, 3).value_or(0);
      if (plunge == kMissing) continue;
      EXPECT_LE(std::fabs(plunge), kHalfPi + 1e-6) << "row " << row;
      ++on;
    }
    return on;
  }

  int files_ = 0;
};

TEST_P(PointsWithoutTheShownSet, AreInNoCalculationAndKeepWhatTheyHold) {
  const Road road = GetParam().road;
  const int32_t three = Faults(kWithSlip, Road::kOpenedShowingSlip);
  boxes.shown.clear();
  const int32_t four = Faults(std::string(kWithSlip) + kWithoutSlip, road);
  ASSERT_NE(ShowsSecondarySet(App().plots.gPlotData(four)), false);
  EXPECT_EQ(App().plots.gPlotData(four).NumData, 3);
  EXPECT_EQ(RowsOnTheNet(four), 3);
  EXPECT_EQ(Calculate(four), Calculate(three));
  EXPECT_EQ(Stored(four).back(), "45/300 -9999/-9999");
  for (const auto& box : boxes.shown) EXPECT_NE(box.icon, MsgIcon::Critical) << box.text;

  // The P and T axes are those of the faults with slip lines.
  App().plots.gCurrentPlot = three;
  MakeKinematicPlot(kPAndTOnOnePlot);
  const int32_t axesOfThree = App().plots.gCurrentPlot;
  App().plots.gCurrentPlot = four;
  MakeKinematicPlot(kPAndTOnOnePlot);
  const int32_t axesOfFour = App().plots.gCurrentPlot;
  EXPECT_EQ(Stored(axesOfFour), Stored(axesOfThree));
  EXPECT_EQ(App().plots.gPlotData(axesOfFour).NumData, App().plots.gPlotData(axesOfThree).NumData);

  // Rotated, unfolded or turned to bring a line upright, one after the
  // other: the fault's plane turns with the others' and its slip line stays
  // missing, neither drawn nor saved as a line.
  struct Turn {
    const char* name;
    int16_t option;
    std::array<std::string, 5> angle;
  };
  const Turn turns[] = {
      {"rotated about 10/020 by 30", kRotateAboutAxis, {"", "10", "020", "0", "30"}},
      {"line 35/210 to vertical", kLineToVertical, {"", "35", "210", "0", "0"}},
      {"unfolded about 0/000", kUnfoldAboutGivenAxis, {"", "0", "0", "0", "0"}},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.name);
    const std::string before = Stored(four).back();
    RotationBoxes angles;
    angles.angle = turn.angle;
    for (int32_t plot : {three, four}) {
      App().plots.gCurrentPlot = plot;
      RotateData(turn.option, angles);
    }
    std::vector<std::string> turned = Stored(four);
    const std::string alone = turned.back();
    turned.pop_back();
    EXPECT_EQ(turned, Stored(three));
    EXPECT_EQ(alone.substr(alone.find(' ')), " -9999/-9999");
    EXPECT_NE(alone, before);
    EXPECT_EQ(RowsOnTheNet(four), 3);
    EXPECT_EQ(Calculate(four), Calculate(three));
  }
  const std::string saved = folder / "rotated.txt";
  ASSERT_TRUE(WritePlotText(saved, four));
  const std::vector<std::string> lines = SplitLines(ReadAll(saved));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].substr(lines[3].find('\t', lines[3].find('\t') + 1)), "\t-9999\t-9999");

  // Shown by their planes, all four are drawn and counted.
  App().plots.gCurrentPlot = four;
  ToggleSecondaryData();
  EXPECT_EQ(App().plots.gPlotData(four).NumData, 4);
  EXPECT_EQ(RowsOnTheNet(four), 4);
}

const RoadCase kRoads[] = {
    {"opened showing slip lines", Road::kOpenedShowingSlip},
    {"opened showing planes, then slip lines", Road::kToggledToSlip},
    {"merged", Road::kMerged},
    {"pasted as other text", Road::kPastedAsOtherText},
};
INSTANTIATE_TEST_SUITE_P(EveryRoad, PointsWithoutTheShownSet, ::testing::ValuesIn(kRoads));

// The appended values of a point not drawn are in no range of the plot, and
// come back into them when the plot shows the set the point holds.
TEST_F(DescribedPlotsTest, AppendedValuesOfPointsNotDrawnAreInNoRange) {
  Format f = Applied(kFaults, true);
  f.number = true;
  const std::string path = folder / "measured.txt";
  WriteAll(path,
           "30\t045\t25\t070\t1\r\n50\t100\t10\t020\t2\r\n60\t200\t0\t110\t4\r\n"
           "45\t300\t-9999\t-9999\t50\r\n");
  const int32_t plot = Open(path, f);
  const PlotRecord& r = App().plots.gPlotData(plot);
  ASSERT_TRUE(ShowsSecondarySet(r));
  EXPECT_EQ(r.AppendedRange(0, 0), 1);
  EXPECT_EQ(r.AppendedRange(0, 1), 4);
  ReplotActivePlot(true);
  AppendedDataStats();
  EXPECT_DOUBLE_EQ(r.AppendedMean, 7.0 / 3);

  ToggleSecondaryData();
  EXPECT_EQ(r.AppendedRange(0, 1), 50);
  ReplotActivePlot(true);
  AppendedDataStats();
  EXPECT_DOUBLE_EQ(r.AppendedMean, 57.0 / 4);
  ToggleSecondaryData();
  EXPECT_EQ(r.AppendedRange(0, 1), 4);
}

// Merged into a plot of lineations with their foliation (lines with second
// planes) that shows its planes, faults become its kind; a fault without its
// slip line keeps its line missing rather than a plane made of the mark.
TEST_F(DescribedPlotsTest, AMissingSlipLineStaysMissingWhenMergedAsAnotherKind) {
  const Format lineations{
      1,     PrimaryDataType::kLines, SecondaryDataType::kPlane, false, false, false,
      false, DataType::kPlanes};
  const std::string path = folder / "lineations.txt";
  WriteAll(path, "20\t030\t50\t300\r\n");
  const int32_t plot = Open(path, Applied(lineations, true));
  ASSERT_TRUE(ShowsSecondarySet(App().plots.gPlotData(plot)));
  const std::string faults = folder / "faults.txt";
  WriteAll(faults, "60\t200\t0\t110\r\n45\t300\t-9999\t-9999\r\n");
  files.Queue(FileChoice{faults, 1});
  Format asPlanes = kFaults;
  asPlanes.plotAs = DataType::kPlanes;
  Describe(asPlanes);
  boxes.answers.assign(4, MsgAnswer::Yes);
  ASSERT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
  const PointArrays& points = App().plots.Points(plot);
  const PlotRecord& r = App().plots.gPlotData(plot);
  ASSERT_EQ(r.NumRows, 3);
  EXPECT_EQ(points.gSecDip(3), kMissing);
  EXPECT_EQ(points.gSecAz(3), kMissing);
  EXPECT_EQ(r.NumData, 2);
  const DataGrid& grid = App().plots.grdData(plot);
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    const double plunge = grid.NumberAt(row, 3).value_or(0);
    if (plunge != kMissing) {
      EXPECT_LE(std::fabs(plunge), kHalfPi + 1e-6) << row;
    }
  }
  const std::string saved = folder / "saved.txt";
  ASSERT_TRUE(WritePlotText(saved, plot));
  EXPECT_EQ(SplitLines(ReadAll(saved)).back(), "45\t120\t-9999\t-9999");
}

}  // namespace
}  // namespace tv
