// Switching the current plot's net or rose, its data type, its symbol options
// and the data set it shows: the questions asked, what Cancel leaves, which
// grid rows are rewritten and how the plot is replotted.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "../stereonet/TestPlot.h"
#include "ShellTestSupport.h"
#include "editing/EditActions.h"
#include "geometry/Numbers.h"
#include "shell/PlotModes.h"

namespace tv {
namespace {

using namespace testing_plot;
using G = ToolbarGroup;

// Matched as a prefix in the table of cases, since the text shown goes on with the window's
// caption. The test of the replot question pieces the whole text together.
constexpr const char* kReplotQuestion = "This will replot the data in the active plot:";
constexpr const char* kPolarQuestion =
    "You are trying to plot polar lines with plane data\r\nContinue anyway?";

// The setters under test take no plot number and act on the current plot, which is the one opened
// last. Tests therefore build a plot, call a setter, then read back the record, the grid row of a
// point, the toolbar and the list of replots.
class PlotModesTest : public ShellTest {
 protected:
  // A plot window with four planes (and their slip lines as secondary data),
  // whose picture tells its replots apart.
  int32_t PlanesPlot() {
    const int32_t plot = NewPlot();
    // Called for its effect: it starts a new record of replots. Tests call it again halfway so
    // that Replots() holds just what came after.
    Picture(plot);
    PlotRecord& r = Record(plot);
    r.PrimaryDataType = PrimaryDataType::kPlanes;
    r.SecondaryDataType = SecondaryDataType::kLine;
    r.PlotType = PlotType::kEqualArea;
    r.DataType = DataType::kPlanes;
    r.SymbolMode = SymbolMode::kPoints;
    // Each entry is a plane's dip and dip direction, then the plunge and trend of its slip line.
    // The fourth slip line has a negative plunge, so it points upward and can be told from the
    // others by its symbol.
    for (auto [dip, dir, plunge, trend] :
         {std::array{55, 113, 44, 66}, {56, 81, 45, 33}, {46, 112, 9, 30}, {46, 103, -39, 246}})
      AddPoint(dip, dir, plunge, trend);
    return plot;
  }
  // A point's grid row, wherever a replot's sort put it: its plunge and azimuth
  // in whole degrees.
  std::string Row(int32_t plot, int32_t point) {
    const DataGrid& g = App().plots.grdData(plot);
    // The point's number is not its row once a replot has sorted the grid, so the row is looked up
    // at each call.
    const int32_t row = App().plots.gPointGridRow(plot, point);
    auto degrees = [&](int col) {
      // Columns 3 and 4 hold radians as text. Rounding to whole degrees keeps the comparison free
      // of the digits lost in that text: 0.6109 gives 35.
      return std::to_string(std::lround(Val(g.TextMatrix(row, col)) * 180.0 / 3.14159265358979));
    };
    return degrees(3) + "/" + degrees(4);
  }
};

// One change of data type. The fields up to primary are written straight into the record before
// the call, newType is what is asked for, and the fields from dataTypeAfter on are what must be
// found afterwards.
struct DataTypeChangeCase {
  const char* what;
  PlotType plotType;
  DataType dataType;
  SymbolMode symbolMode;
  PrimaryDataType primary;
  DataType newType;
  std::optional<MsgAnswer> answer;  // the question asked, if any, and its answer
  const char* question;
  DataType dataTypeAfter;
  SymbolMode symbolModeAfter;
  const char* point1;  // point 1's grid row after: "0/0" where it was not rewritten
  // One entry for each replot, in order, true for one that recalculates. An empty list means that
  // no replot ran.
  std::vector<bool> replots;
};
const MsgAnswer kOk = MsgAnswer::Ok, kCancel = MsgAnswer::Cancel;
using N = PlotType;
using T = DataType;
using M = SymbolMode;
using P = PrimaryDataType;
// Point 1 is stored as 55/113. Shown as a line its row reads "55/113"; shown as a plane it reads
// as the pole, 90 - 55 = 35 and 113 + 180 = 293, so "35/293". Contours and beta intersections ask
// before a change between lines and planes, great circles do not. Contours outlive the change,
// while beta intersections and great circles fall back to points.
const DataTypeChangeCase kDataTypeChanges[] = {
    {"contours, planes to lines, Cancel",
     N::kEqualArea,
     T::kPlanes,
     M::kContours,
     P::kPlanes,
     T::kLines,
     kCancel,
     kReplotQuestion,
     T::kPlanes,
     M::kContours,
     "0/0",
     {}},
    {"contours, planes to lines, OK",
     N::kEqualArea,
     T::kPlanes,
     M::kContours,
     P::kPlanes,
     T::kLines,
     kOk,
     kReplotQuestion,
     T::kLines,
     M::kContours,
     "55/113",
     {true}},
    {"beta, lines to planes, OK",
     N::kEqualArea,
     T::kLines,
     M::kBetaIntersections,
     P::kLines,
     T::kPlanes,
     kOk,
     kReplotQuestion,
     T::kPlanes,
     M::kPoints,
     "35/293",
     {true}},
    {"plane data to polar lines, Cancel",
     N::kEqualArea,
     T::kPlanes,
     M::kPoints,
     P::kPlanes,
     T::kPolarLines,
     kCancel,
     kPolarQuestion,
     T::kPlanes,
     M::kPoints,
     "0/0",
     {}},
    {"plane data to polar lines, OK",
     N::kEqualArea,
     T::kPlanes,
     M::kPoints,
     P::kPlanes,
     T::kPolarLines,
     kOk,
     kPolarQuestion,
     T::kPolarLines,
     M::kPolarPoints,
     "55/113",
     {true}},
    {"line data to polar lines",
     N::kEqualArea,
     T::kLines,
     M::kPoints,
     P::kLines,
     T::kPolarLines,
     std::nullopt,
     "",
     T::kPolarLines,
     M::kPolarPoints,
     "0/0",
     {true}},
    {"polar lines to lines",
     N::kEqualArea,
     T::kPolarLines,
     M::kPolarPoints,
     P::kLines,
     T::kLines,
     std::nullopt,
     "",
     T::kLines,
     M::kPolarPoints,
     "0/0",
     {false}},
    {"great circles, planes again",
     N::kEqualArea,
     T::kPlanes,
     M::kGreatCircles,
     P::kPlanes,
     T::kPlanes,
     std::nullopt,
     "",
     T::kPlanes,
     M::kPoints,
     "0/0",
     {}},
    {"great circles to lines",
     N::kEqualArea,
     T::kPlanes,
     M::kGreatCircles,
     P::kPlanes,
     T::kLines,
     std::nullopt,
     "",
     T::kLines,
     M::kPoints,
     "55/113",
     {true}},
    {"a rose, lines to planes",
     N::kRose,
     T::kLines,
     M::kPoints,
     P::kLines,
     T::kPlanes,
     std::nullopt,
     "",
     T::kPlanes,
     M::kPoints,
     "0/0",
     {false}},
};

class DataTypeChanges : public PlotModesTest,
                        public ::testing::WithParamInterface<DataTypeChangeCase> {};

// Each case starts from the same four planes and overwrites the record's types by hand, so a
// combination is reached without running the setters that would normally lead to it.
TEST_P(DataTypeChanges, DataTypeChangesAskWhereTheyMustAndCancelLeavesThePlot) {
  const DataTypeChangeCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const int32_t plot = PlanesPlot();
  PlotRecord& r = Record(plot);
  r.PlotType = c.plotType;
  r.DataType = c.dataType;
  r.SymbolMode = c.symbolMode;
  r.PrimaryDataType = c.primary;
  App().plots.gNewDataType = DataType{};
  // Forgets boxes shown while the plot was built, as the checks below count them.
  boxes.shown.clear();
  // Point 1's grid row spoiled, so that a rewrite of the grid shows.
  DataGrid& grid = App().plots.grdData(plot);
  // Only the grid's text is spoiled; the point arrays keep 55/113. A change that rewrites the grid
  // brings real angles back, one that does not leaves "0/0".
  for (int col : {3, 4}) grid.SetTextMatrix(App().plots.gPointGridRow(plot, 1), col, "0");
  // The answer has to be queued before the call, because the question is asked and answered inside
  // it.
  if (c.answer) boxes.answers.push_back(*c.answer);

  SetPlotDataType(c.newType);

  EXPECT_EQ(App().plots.gNewDataType, c.newType);  // also after Cancel
  if (c.answer) {
    // An assertion, not an expectation: the lines below index the first box and must not run on an
    // empty list.
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(boxes.shown[0].text.rfind(c.question, 0), 0u) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
  } else {
    EXPECT_TRUE(boxes.shown.empty());
  }
  EXPECT_EQ(r.DataType, c.dataTypeAfter);
  EXPECT_EQ(r.SymbolMode, c.symbolModeAfter);
  EXPECT_EQ(Row(plot, 1), c.point1);
  EXPECT_EQ(Replots(plot), c.replots);
  // Compared with the record's type, not with the one asked for: after Cancel the button of the
  // old type must be the pressed one.
  EXPECT_TRUE(Toolbar().Button(G::DataType, Code(r.DataType)).pressed);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataTypeChanges, ::testing::ValuesIn(kDataTypeChanges));

TEST_F(PlotModesTest, TheReplotQuestionNamesThePlotWindow) {
  const int32_t plot = PlanesPlot();
  Record(plot).SymbolMode = SymbolMode::kContours;
  // The runs of blanks, also at the end, are part of the check: the caption must reach both the
  // title and the text untrimmed.
  const std::string caption = "Plot 1: faults.txt   [Planes]     ";
  Form(plot).caption = caption;
  boxes.answers.push_back(MsgAnswer::Cancel);
  SetPlotDataType(DataType::kLines);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, caption);
  EXPECT_EQ(boxes.shown[0].text, std::string(kReplotQuestion) + "\r\n" + caption + "\r\nContinue?");
}

TEST_F(PlotModesTest, NothingChangesWhileCodeSetsTheToolbar) {
  const int32_t plot = PlanesPlot();
  App().plots.gNewDataType = DataType::kLines;
  App().plots.gNewPlotType = PlotType::kEqualArea;
  // With this flag up all three setters must return at once. Otherwise code that presses a toolbar
  // button to match the plot would start a change of the plot itself.
  App().shell.gSettingControls = kTrue16;
  SetPlotDataType(DataType::kLines);
  SetPlotType(PlotType::kRose);
  SetPlotSymbolMode(kContoursGridOption);
  App().shell.gSettingControls = kFalse16;
  EXPECT_EQ(App().plots.gNewDataType, DataType::kLines);
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kEqualArea);
  EXPECT_EQ(Record(plot).DataType, DataType::kPlanes);
  EXPECT_EQ(Record(plot).PlotType, PlotType::kEqualArea);
  EXPECT_EQ(Record(plot).SymbolMode, SymbolMode::kPoints);
  EXPECT_TRUE(Replots(plot).empty());
}

TEST_F(PlotModesTest, PlotTypeReplotsANetWithRecalculationAndARoseWithout) {
  const int32_t plot = PlanesPlot();
  SetPlotType(PlotType::kEqualArea);  // the type it has: nothing
  EXPECT_TRUE(Replots(plot).empty());
  SetPlotType(PlotType::kEqualAngle);
  SetPlotType(PlotType::kRose);
  // Three calls but two entries: the first asked for the type already set. The net comes with true
  // and the rose with false.
  EXPECT_EQ(Replots(plot), (std::vector<bool>{true, false}));
  EXPECT_EQ(Record(plot).PlotType, PlotType::kRose);
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kRose);
  EXPECT_TRUE(Toolbar().Button(G::PlotType, Code(PlotType::kRose)).pressed);

  // A plot without data takes the type without a replot.
  const int32_t empty = NewPlot();
  Picture(empty);
  SetPlotType(PlotType::kEqualAngle);
  EXPECT_EQ(Record(empty).PlotType, PlotType::kEqualAngle);
  EXPECT_TRUE(Replots(empty).empty());
}

class PlotTypeChanges : public PlotModesTest, public ::testing::WithParamInterface<bool> {};

// With two plots the other window still shows an equal-area net when this one turns into a rose,
// and both dialogs stay open. With one plot no net is left and both must close.
TEST_P(PlotTypeChanges, WithOnePlotOpenAPlotTypeChangeClosesTheToolDialogs) {
  const bool twoPlots = GetParam();
  SCOPED_TRACE(twoPlots ? "two plots" : "one plot");
  if (twoPlots) PlanesPlot();
  PlanesPlot();
  App().analysis.gSmallCircleDialogOpen = kTrue16;
  App().analysis.gClassifDialogOpen = kTrue16;
  SetPlotType(PlotType::kRose);
  EXPECT_EQ(App().analysis.gSmallCircleDialogOpen != kFalse16, twoPlots);
  EXPECT_EQ(App().analysis.gClassifDialogOpen != kFalse16, twoPlots);
}

INSTANTIATE_TEST_SUITE_P(OneOrTwoPlots, PlotTypeChanges, ::testing::Values(false, true));

// Without overlays an option goes to the plot's own symbol mode. With overlays it goes to the last
// overlay's entry, here Overlays(1, 1), and the plot's mode must stay as it was. Overlays(0, 0)
// holds the number of overlays.
TEST_F(PlotModesTest, SymbolOptionsOnPlotsWithAndWithoutOverlays) {
  const int32_t plot = PlanesPlot();
  PlotRecord& r = Record(plot);
  SetPlotSymbolMode(3);  // point density
  EXPECT_EQ(r.SymbolMode, SymbolMode::kPointDensities);
  SetPlotSymbolMode(kGreatCirclesOption);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kGreatCircles);
  EXPECT_EQ(Replots(plot).size(), 2u);

  AddOverlay({{30, 40}}, 1);
  // Starts the count of replots again, so the two above are not in the figure checked below.
  Picture(plot);
  SetPlotSymbolMode(3);  // an overlay keeps the plot's symbols
  EXPECT_EQ(r.SymbolMode, SymbolMode::kGreatCircles);
  SetPlotSymbolMode(kGreatCirclesOption);  // the last overlay takes great circles
  EXPECT_EQ(r.Overlays(1, 1), 0);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kGreatCircles);
  r.Overlays(1, 1) = 4;  // an overlay drawn as densities keeps them
  SetPlotSymbolMode(kPointsOption);
  EXPECT_EQ(r.Overlays(1, 1), 4);
  // One replot for the three calls since the count was restarted: an option that is not taken up
  // must not redraw the plot.
  EXPECT_EQ(Replots(plot).size(), 1u);

  // A rose takes no symbol option.
  r.Overlays(0, 0) = 0;
  r.PlotType = PlotType::kRose;
  SetPlotSymbolMode(5);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kGreatCircles);
}

TEST_F(PlotModesTest, ASlipArrowOptionReleasesThePartnerWithoutRunningItsHandler) {
  const int32_t plot = PlanesPlot();
  // Both buttons are down at once, the moment after a click on the second when the first has yet
  // to be released.
  Toolbar().SetValue(G::Symbol, kSlipArrowsAloneOption, true);
  Toolbar().SetValue(G::Symbol, kSlipArrowsOnPlanesOption, true);
  SetPlotSymbolMode(kSlipArrowsOnPlanesOption);
  EXPECT_FALSE(Toolbar().Button(G::Symbol, kSlipArrowsAloneOption).pressed);
  EXPECT_TRUE(Toolbar().Button(G::Symbol, kSlipArrowsOnPlanesOption).pressed);
  // The partner's handler ran only while code was setting the toolbar, so it
  // did not take the arrows off: they stand on the planes.
  EXPECT_EQ(App().shell.gSettingControls, kFalse16);
  EXPECT_EQ(Record(plot).SlipArrowMode, 2);

  // Released: the arrows go, the plot keeps its last overlay for the options
  // on planes only.
  PlotRecord& r = Record(plot);
  r.SlipArrowOverlay = kTrue16;
  r.SlipArrowMode = 1;
  r.SymbolMode = SymbolMode::kGreatCircles;
  // The setter reads the button's state to tell switching on from switching off. The same option
  // that put the arrows on above takes them off once its button is up.
  Toolbar().SetValue(G::Symbol, kSlipArrowsOnPlanesOption, false);
  Picture(plot);
  SetPlotSymbolMode(kSlipArrowsOnPlanesOption);
  EXPECT_EQ(r.SlipArrowOverlay, kFalse16);
  EXPECT_EQ(r.SlipArrowMode, 0);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kGreatCircles);
  EXPECT_EQ(Replots(plot), std::vector<bool>{false});
  // The same release through the option for poles turns great circles into points, where the
  // option for planes kept them.
  SetPlotSymbolMode(kSlipArrowsOnPolesOption);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kPoints);
}

TEST_F(PlotModesTest, SwitchingToTheSecondaryLinesAndBackRestoresTheGrid) {
  const int32_t plot = PlanesPlot();
  const PointArrays& points = App().plots.Points(plot);
  std::vector<std::string> before;
  for (int32_t point = 1; point <= 4; ++point) before.push_back(Row(plot, point));
  EXPECT_EQ(before[0], "35/293");  // the pole of 55/113

  EXPECT_TRUE(ToggleSecondaryData());
  PlotRecord& r = Record(plot);
  EXPECT_EQ(r.UseSecondary, kTrue16);
  EXPECT_EQ(r.DataType, DataType::kLines);
  // Slip lines go into the grid as they are, 44/66, not as poles. The upward one keeps its
  // negative plunge.
  EXPECT_EQ(Row(plot, 1), "44/66");
  EXPECT_EQ(Row(plot, 4), "-39/246");
  // An upward slip line takes the symbol of row 1, the others that of row 0.
  EXPECT_EQ(points.gPointSymbol(4), CodeOfRow(1));
  EXPECT_EQ(points.gPointSymbol(1), CodeOfRow(0));
  EXPECT_EQ(Replots(plot), std::vector<bool>{true});

  ToggleSecondaryData();
  EXPECT_EQ(r.UseSecondary, kFalse16);
  EXPECT_EQ(r.DataType, DataType::kPlanes);
  for (int32_t point = 1; point <= 4; ++point)
    EXPECT_EQ(Row(plot, point), before[point - 1]) << point;
  EXPECT_EQ(points.gPointSymbol(4), CodeOfRow(0));
  // Both data sets stay in the point arrays whichever is shown. The switch rewrites the grid from
  // them, which is why it can be undone without loss.
  EXPECT_EQ(points.gDataDip(1), 55);
  EXPECT_EQ(points.gSecDip(4), -39);

  // Polar lines shown: the secondary lines come as polar lines too.
  r.DataType = DataType::kPolarLines;
  ToggleSecondaryData();
  EXPECT_EQ(r.DataType, DataType::kPolarLines);
}

// Fault planes of which two carry no slip line: showing the slip lines and then
// the planes again hides no plane, and the count follows the set shown. A
// plane deleted while the slip lines are shown stays deleted.
TEST_F(PlotModesTest, SwitchingDataSetsBackAndForthHidesNoPoint) {
  const int32_t plot = NewPlot();
  PlotRecord& r = Record(plot);
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kLine;
  ASSERT_EQ(LoadFaults(std::string(TARVELIN_FIXTURES) + "/faults_some_unslipped.txt"), 5);
  ASSERT_EQ(r.NumData, 5);
  const DataGrid& grid = App().plots.grdData(plot);
  // A hidden point keeps its row and is marked by -9999 in column 3, so the loop runs over all
  // rows and skips the marked ones. Column 0 holds the point's number.
  auto shownPoints = [&] {
    std::vector<int32_t> shown;
    for (int32_t row = 1; row <= r.NumRows; ++row)
      if (grid.TextMatrix(row, 3) != "-9999")
        shown.push_back(static_cast<int32_t>(Val(grid.TextMatrix(row, 0))));
    std::sort(shown.begin(), shown.end());  // a replot sorts the grid by place
    return shown;
  };
  ASSERT_EQ(shownPoints(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  std::vector<std::string> before;
  for (int32_t point = 1; point <= 5; ++point) before.push_back(Row(plot, point));

  ToggleSecondaryData();
  ASSERT_EQ(r.UseSecondary, kTrue16);
  // Points 2 and 4 are the planes without a slip line. They are hidden only while the slip lines
  // are shown, and the count drops from 5 to 3.
  EXPECT_EQ(shownPoints(), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(r.NumData, 3);

  ToggleSecondaryData();
  ASSERT_EQ(r.UseSecondary, kFalse16);
  EXPECT_EQ(shownPoints(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(r.NumData, 5);
  for (int32_t point = 1; point <= 5; ++point)
    EXPECT_EQ(Row(plot, point), before[point - 1]) << point;

  ToggleSecondaryData();
  // Deletes by grid row, so the row of point 1 is looked up after the replots have sorted the
  // grid.
  RemovePointRows(plot, {App().plots.gPointGridRow(plot, 1)}, nullptr);  // point 1
  EXPECT_EQ(r.NumData, 2);
  ToggleSecondaryData();
  // The deletion holds in both sets, unlike the hiding: planes 2 and 4 come back and point 1 does
  // not, so 5 - 1 = 4 here and 3 - 1 = 2 with the slip lines.
  EXPECT_EQ(shownPoints(), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(r.NumData, 4);
  ToggleSecondaryData();
  EXPECT_EQ(shownPoints(), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(r.NumData, 2);
}

TEST_F(PlotModesTest, ASwitchRefusedAtTheQuestionKeepsTheDataSetShown) {
  const int32_t plot = PlanesPlot();
  PlotRecord& r = Record(plot);
  // Contours make the change from planes to lines ask first, which gives the switch something to
  // be refused by.
  r.SymbolMode = SymbolMode::kContours;
  const std::string first = Row(plot, 1);
  boxes.answers.push_back(MsgAnswer::Cancel);
  EXPECT_FALSE(ToggleSecondaryData());
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(r.UseSecondary, kFalse16);
  EXPECT_EQ(r.DataType, DataType::kPlanes);
  EXPECT_EQ(Row(plot, 1), first);

  // No secondary data, or overlays: nothing at all.
  for (const bool overlays : {false, true}) {
    r.SecondaryDataType = overlays ? SecondaryDataType::kLine : SecondaryDataType::kNone;
    r.Overlays(0, 0) = overlays ? 1 : 0;
    boxes.shown.clear();
    EXPECT_FALSE(ToggleSecondaryData());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(r.UseSecondary, kFalse16);
  }
}

TEST_F(PlotModesTest, LinesToPlanesAndBackLeavesTheStoredDataAsTheyWere) {
  const int32_t plot = PlanesPlot();
  Record(plot).DataType = DataType::kLines;
  Record(plot).PrimaryDataType = PrimaryDataType::kLines;
  // The plot was built as planes, so its rows are written again as lines from the stored angles.
  // The index serves as both grid row and point number.
  for (int32_t row = 1; row <= 4; ++row)
    AddDataGridRow(App().plots.grdData(plot), row,
                   std::to_string(App().plots.Points(plot).gDataDip(row)),
                   std::to_string(App().plots.Points(plot).gDataAz(row)));
  const std::string line = Row(plot, 1);
  SetPlotDataType(DataType::kPlanes);
  EXPECT_EQ(Row(plot, 1), "35/293");
  SetPlotDataType(DataType::kLines);
  EXPECT_EQ(Row(plot, 1), line);
  // The stored angles must still be 55/113 and not the pole 35/293. If the switch wrote the pole
  // back into the arrays, each further switch would start from changed data.
  EXPECT_EQ(App().plots.Points(plot).gDataDip(1), 55);
  EXPECT_EQ(App().plots.Points(plot).gDataAz(1), 113);
}

}  // namespace
}  // namespace tv
