#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include <unistd.h>

#include "EditFixture.h"
#include "data/DataKinds.h"
#include "data/PlotFile.h"
#include "data/PreviewGrid.h"
#include "editing/DataWindows.h"
#include "editing/EditActions.h"
#include "editing/EditUndo.h"
#include "editing/PointEdits.h"
#include "geometry/Angles.h"
#include "replot/Replot.h"
#include "shell/PlotGestures.h"

namespace tv {
namespace {

using namespace edit_test;

class DataWindowsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    App().hooks.showDataWindow = [this](int kind, bool shown) { shows.push_back({kind, shown}); };
    App().hooks.selectDataWindowRows = [this](int kind, int32_t first, int32_t last) {
      mirrored.push_back({kind, first, last});
    };
  }
  // Plot 1 of planes with points 35/120, 60/300, 5/10, its processed window shown.
  TableGrid& ThreePlanes() {
    NewPlot(PlotType::kEqualArea, DataType::kPlanes);
    Record().PrimaryDataType = PrimaryDataType::kPlanes;
    for (auto [dip, dir] : {std::pair{35, 120}, {60, 300}, {5, 10}}) AddPoint(dip, dir);
    ViewPlotData(1);
    return Window().grid;
  }
  DataWindowModel& Window(int kind = kPlotWindow) { return Edit().dataWindows[kind]; }
  std::vector<std::string> Row(const IGrid& grid, int32_t row) {
    std::vector<std::string> cells;
    for (int32_t c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(row, c));
    return cells;
  }
  void Type(IGrid& grid, int32_t row, std::vector<std::string> texts) {
    for (std::size_t c = 0; c < texts.size(); ++c)
      TypeIntoCell(grid, row, static_cast<int32_t>(c) + 1, texts[c]);
  }
  std::vector<std::pair<int, bool>> shows;
  std::vector<std::tuple<int, int32_t, int32_t>> mirrored;
};

TEST_F(DataWindowsTest, TheProcessedGridHoldsEveryPointAndTheNewPointRow) {
  TableGrid& grid = ThreePlanes();
  App().plots.gDataDip(1, 2) = kNoOrientation;
  Grid().SetTextMatrix(2, 4, "-9999");  // cut
  AddInvalidRow();
  ViewPlotData(1);
  ASSERT_EQ(grid.Rows(), 6);
  EXPECT_EQ(Row(grid, 0),
            (std::vector<std::string>{"        ", "Dip/Plunge  ", "Azimuth  ", "Edited"}));
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"1", "35", "120", ""}));
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"2", "deleted", "", ""}));
  EXPECT_EQ(Row(grid, 4), (std::vector<std::string>{"4", "non-data", "", ""}));
  EXPECT_EQ(Row(grid, 5), (std::vector<std::string>{"*", "", "", ""}));
  EXPECT_EQ(grid.ColWidth(3), 0);
  EXPECT_EQ(Window().caption.substr(0, 19), "Processed data in: ");
  EXPECT_TRUE(Edit().gPlotDataShown);
  EXPECT_EQ(shows.back(), (std::pair<int, bool>{kPlotWindow, true}));
}

// A typo never throws a measurement away: an entry that is no orientation is
// refused with a message and the point keeps its values; -9999 as the dip is
// the way to remove a point.
enum Outcome { kStored, kRefused, kRemoved };
struct TypedCellCase {
  std::string dip, azimuth;
  Outcome outcome;
  int32_t dipAfter, azimuthAfter;
};
const TypedCellCase kTypedCells[] = {
    {"90", "360", kStored, 90, 360},
    {"91", "120", kRefused, 35, 120},
    {"35", "361", kRefused, 35, 120},
    {"3510", "120", kRefused, 35, 120},
    {"abc", "121", kRefused, 35, 120},
    {"35,7", "120", kStored, 36, 120},  // 35.7 under either separator
    {"", "125", kStored, 35, 125},      // an emptied cell keeps its text
    {"-9999", "120", kRemoved, kNoOrientation, 120}};

class TypedCells : public DataWindowsTest, public ::testing::WithParamInterface<TypedCellCase> {};

TEST_P(TypedCells, ACellTakesOnlyAnOrientationWithinItsLimits) {
  const TypedCellCase& c = GetParam();
  TableGrid& grid = ThreePlanes();
  const std::string workRow = Grid().TextMatrix(1, 3);
  Type(grid, 1, {c.dip, c.azimuth});
  ASSERT_EQ(grid.TextMatrix(1, 3), "*") << c.dip;
  EXPECT_TRUE(ValidateEditedDataCell(grid, 1));
  EXPECT_EQ(grid.TextMatrix(1, 3), "") << c.dip;
  EXPECT_EQ(Record().NumData, c.outcome == kRemoved ? 2 : 3) << c.dip << "/" << c.azimuth;
  EXPECT_EQ(App().plots.gDataDip(1, 1), c.dipAfter) << c.dip << "/" << c.azimuth;
  if (c.outcome != kRemoved) {
    EXPECT_EQ(App().plots.gDataAz(1, 1), c.azimuthAfter) << c.dip;
  }
  EXPECT_EQ(Record().Changed, c.outcome == kRefused ? kFalse16 : kTrue16) << c.dip;
  ASSERT_EQ(boxes.shown.size(), c.outcome == kRefused ? 1u : 0u) << c.dip << "/" << c.azimuth;
  if (c.outcome == kRefused) {
    EXPECT_EQ(boxes.shown[0].text,
              "Point 1 was not changed: a dip or plunge lies within -90 to 90 and an azimuth "
              "within 0 to 360.\r\nTo remove the point, type -9999 as its dip.");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Grid().TextMatrix(1, 3), workRow) << c.dip;
    EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"1", "35", "120", ""})) << c.dip;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedCells, ::testing::ValuesIn(kTypedCells));

constexpr const char* kLineRefused =
    "Point 1 was not changed: an appended line has a plunge within -90 to 90 and a trend within "
    "0 to 360.\r\nTo leave the point without it, type -9999.";

// The appended line and number of a point: a text that is no number is
// refused like an orientation out of its limits and the point keeps every
// value; -9999, or a cell left empty, is a point without the value.
struct TypedAppendedCase {
  int32_t col;  // 3, 4 the appended line, 5 the number
  std::string text;
  bool refused;
  int32_t lineDip, lineAz;
  float number;
};
const TypedAppendedCase kTypedAppended[] = {
    {5, "O.28", true, 10, 100, 0.5f},  // a letter O
    {5, "0.28", false, 10, 100, 0.28f},     {5, "0,28", false, 10, 100, 0.28f},
    {5, "-9999", false, 10, 100, -9999.0f}, {5, "", false, 10, 100, -9999.0f},
    {5, "1e39", true, 10, 100, 0.5f},  // beyond what the point can hold
    {5, "2.5E-3", false, 10, 100, 0.0025f}, {3, "abc", true, 10, 100, 0.5f},
    {4, "12O", true, 10, 100, 0.5f},        {3, "12.5", false, 12, 100, 0.5f},
    {4, "-9999", false, -99, 0, 0.5f},  // no line: held as a loaded point without one
};

class TypedAppendedValues
    : public DataWindowsTest,
      public ::testing::WithParamInterface<std::tuple<TypedAppendedCase, bool>> {
 protected:
  void TearDown() override {
    SetDecimalIsComma(false);
    DataWindowsTest::TearDown();
  }
};

TEST_P(TypedAppendedValues, AnAppendedValueTakesOnlyANumber) {
  const auto& [c, comma] = GetParam();
  SetDecimalIsComma(comma);
  SCOPED_TRACE(c.text + (comma ? " (comma)" : " (period)"));
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  Record().PrimaryDataType = PrimaryDataType::kPlanes;
  Record().LineAppended = kTrue16;
  Record().NumericAppended = kTrue16;
  for (auto [dip, dir] : {std::pair{35, 120}, {60, 300}}) {
    const int32_t i = AddPoint(dip, dir);
    PointArrays& points = App().plots.Points(1);
    ASSERT_TRUE(points.growAppLine(i) && points.growAppNum(i));
    points.gAppLineDip(i) = 10;
    points.gAppLineAz(i) = 100;
    points.gAppNumValue(i) = 0.5f;
  }
  ViewPlotData(1);
  TableGrid& grid = Window().grid;
  const std::vector<std::string> shown = Row(grid, 1);
  ASSERT_EQ(grid.TextMatrix(0, 5), "Numeric ");
  grid.SetTextMatrix(1, c.col, c.text);  // as typed, or a cell holding nothing
  grid.SetTextMatrix(1, 6, "*");
  EXPECT_TRUE(ValidateEditedDataCell(grid, 1));

  const PointArrays& points = App().plots.Points(1);
  EXPECT_EQ(points.gAppLineDip(1), c.lineDip);
  EXPECT_EQ(points.gAppLineAz(1), c.lineAz);
  EXPECT_EQ(points.gAppNumValue(1), c.number);
  EXPECT_EQ(points.gDataDip(1), 35);
  EXPECT_EQ(Record().Changed, c.refused ? kFalse16 : kTrue16);
  ASSERT_EQ(boxes.shown.size(), c.refused ? 1u : 0u);
  if (c.refused) {
    EXPECT_EQ(boxes.shown[0].text,
              c.col == 5 ? "Point 1 was not changed: an appended value must be a number.\r\nTo "
                           "leave the point without it, type -9999."
                         : kLineRefused);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Row(grid, 1), shown);
  }
  // The row as the window shows it goes back unchanged.
  ViewPlotData(1);
  const std::vector<std::string> after = Row(grid, 1);
  grid.SetTextMatrix(1, 6, "*");
  boxes.shown.clear();
  EXPECT_TRUE(ValidateEditedDataCell(grid, 1));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Row(grid, 1), after);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedAppendedValues,
                         ::testing::Combine(::testing::ValuesIn(kTypedAppended),
                                            ::testing::Bool()));

// An appended line typed into the window is checked as a file's appended line
// is when it is loaded: a plunge within -90 to 90 and a trend within -360 to
// 360. Anything else is refused with a message; the point keeps every value
// and the move made before can still be undone. A cell left empty or -9999 is
// a point without the line, held as a loaded point without one. What is
// stored opens again from a plot file as it was.
struct TypedLineCase {
  std::string plunge, trend;
  bool refused;
  int32_t lineDip, lineAz;
};
const TypedLineCase kTypedLines[] = {
    {"500", "9000", true, 10, 100},  {"91", "100", true, 10, 100},
    {"-90.6", "100", true, 10, 100}, {"30", "361", true, 10, 100},
    {"30", "-400", true, 10, 100},   {"abc", "100", true, 10, 100},
    {"30", "1e400", true, 10, 100},  {"90", "360", false, 90, 360},
    {"-45", "0", false, -45, 0},     {"30", "-10", false, 30, -10},
    {"12,5", "200", false, 12, 200}, {"-9999", "200", false, -99, 0},
    {"30", "-9999", false, -99, 0},  {"", "", false, -99, 0},
};

class TypedAppendedLines : public DataWindowsTest,
                           public ::testing::WithParamInterface<TypedLineCase> {};

TEST_P(TypedAppendedLines, AnAppendedLineTakesOnlyALine) {
  const TypedLineCase& c = GetParam();
  SCOPED_TRACE(c.plunge + " / " + c.trend);
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  Record().PrimaryDataType = PrimaryDataType::kPlanes;
  Record().LineAppended = kTrue16;
  for (auto [dip, dir] : {std::pair{35, 120}, {60, 300}}) {
    const int32_t i = AddPoint(dip, dir);
    PointArrays& points = App().plots.Points(1);
    ASSERT_TRUE(points.growAppLine(i));
    points.gAppLineDip(i) = 10;
    points.gAppLineAz(i) = 100;
  }
  ReplotActivePlot(true);
  Edit().gSelection = {1, App().plots.gPointGridRow(1, 1)};
  MoveSelectedPoints(-150, 80);
  ASSERT_EQ(Edit().gUndoCode, kUndoMove);
  const std::pair<int32_t, int32_t> moved{App().plots.gDataDip(1, 1), App().plots.gDataAz(1, 1)};
  ViewPlotData(1);
  TableGrid& grid = Window().grid;
  ASSERT_EQ(grid.TextMatrix(0, 3), "App.Line Plunge ");
  const std::vector<std::string> shown = Row(grid, 1);
  grid.SetTextMatrix(1, 3, c.plunge);  // as typed, or a cell holding nothing
  grid.SetTextMatrix(1, 4, c.trend);
  grid.SetTextMatrix(1, 5, "*");
  EXPECT_TRUE(ValidateEditedDataCell(grid, 1));

  const PointArrays& points = App().plots.Points(1);
  EXPECT_EQ(points.gAppLineDip(1), c.lineDip);
  EXPECT_EQ(points.gAppLineAz(1), c.lineAz);
  EXPECT_EQ((std::pair{points.gDataDip(1), points.gDataAz(1)}), moved);
  ASSERT_EQ(boxes.shown.size(), c.refused ? 1u : 0u);
  if (c.refused) {
    EXPECT_EQ(boxes.shown[0].text, kLineRefused);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Row(grid, 1), shown);
    EXPECT_EQ(Edit().gUndoCode, kUndoMove);
    UndoEdits();
    EXPECT_EQ((std::pair{points.gDataDip(1), points.gDataAz(1)}), (std::pair{35, 120}));
    return;
  }
  EXPECT_EQ(Edit().gUndoCode, kUndoNothing);
  // The row as the window shows it now goes back unchanged.
  ViewPlotData(1);
  const std::vector<std::string> after = Row(grid, 1);
  grid.SetTextMatrix(1, 5, "*");
  EXPECT_TRUE(ValidateEditedDataCell(grid, 1));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Row(grid, 1), after);

  // Each case runs as a process of its own, side by side with the others.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tarvelin-typed-line-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "typed.tpx").string();
  ASSERT_TRUE(WritePlotFile(path, 1));
  const int32_t again = NewPlot();
  std::string version;
  ASSERT_TRUE(ReadPlotFile(path, again, version));
  std::filesystem::remove_all(folder);
  EXPECT_EQ(App().plots.Points(again).gAppLineDip(1), c.lineDip);
  EXPECT_EQ(App().plots.Points(again).gAppLineAz(1), c.lineAz);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedAppendedLines, ::testing::ValuesIn(kTypedLines));

// A plane without a slip line shows -9999 for it; editing its dip keeps it a
// valid plane without one, and -9999 typed as a slip line's plunge removes the
// slip line alone.
TEST_F(DataWindowsTest, APlaneWithoutASlipLineStaysValidWhenEdited) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  Record().PrimaryDataType = PrimaryDataType::kPlanes;
  Record().SecondaryDataType = SecondaryDataType::kLine;
  AddPoint(35, 120, 20, 130);
  AddPoint(60, 300);
  ViewPlotData(1);
  TableGrid& grid = Window().grid;
  ASSERT_EQ(Row(grid, 2), (std::vector<std::string>{"2", "60", "300", "-9999", "-9999", ""}));
  Type(grid, 2, {"61"});
  Type(grid, 1, {"", "", "-9999"});
  EXPECT_TRUE(ValidateEditedDataCell(grid, 1));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Record().NumData, 2);
  EXPECT_EQ(App().plots.gDataDip(1, 2), 61);
  EXPECT_EQ(App().plots.gSecDip(1, 2), kNoOrientation);
  EXPECT_EQ(App().plots.gDataDip(1, 1), 35);
  EXPECT_EQ(App().plots.gSecDip(1, 1), kNoOrientation);
  EXPECT_EQ(App().plots.gSecAz(1, 1), kNoOrientation);
}

TEST_F(DataWindowsTest, RemovingAndRevivingAPointMovesTheCountAndTheWorkGrid) {
  TableGrid& grid = ThreePlanes();
  Type(grid, 2, {"-9999"});
  ValidateEditedDataCell(grid, 1);
  EXPECT_EQ(Record().NumData, 2);
  EXPECT_EQ(Grid().TextMatrix(App().plots.gPointGridRow(1, 2), 3), "-9999");
  ViewPlotData(1);
  EXPECT_EQ(grid.TextMatrix(2, 1), "non-data");

  Type(grid, 2, {"40", "200"});
  ValidateEditedDataCell(grid, 1);
  EXPECT_EQ(Record().NumData, 3);
  EXPECT_EQ(App().plots.gDataDip(1, 2), 40);
  EXPECT_EQ(App().plots.gPointSymbol(1, 2), CodeOfRow(0));
  // The work grid plots the pole of the new plane.
  EXPECT_NEAR(RadToDeg(Val(Grid().TextMatrix(App().plots.gPointGridRow(1, 2), 3))), 50, 1e-3);
}

TEST_F(DataWindowsTest, ANewRowOfAValidOrientationAddsAPoint) {
  TableGrid& grid = ThreePlanes();
  Type(grid, 4, {"35"});
  EXPECT_EQ(grid.TextMatrix(4, 3), "");  // not marked until both values are there
  Type(grid, 4, {"35", "120"});
  ValidateEditedDataCell(grid, 1);
  EXPECT_EQ(Record().NumData, 4);
  EXPECT_EQ(App().plots.gDataDip(1, 4), 35);
  EXPECT_EQ(App().plots.gDataAz(1, 4), 120);
  ViewPlotData(1);
  EXPECT_EQ(grid.Rows(), 6);
  EXPECT_EQ(grid.TextMatrix(5, 0), "*");

  // No orientation: no point (0, 0) appears, and what was typed stays marked
  // through the refill, for the user to mend.
  Type(grid, 5, {"abc", "120"});
  EXPECT_FALSE(ValidateEditedDataCell(grid, 1));
  EXPECT_EQ(Record().NumData, 4);
  EXPECT_EQ(Record().NumRows, 4);
  ViewPlotData(1);
  EXPECT_EQ(Row(grid, 5), (std::vector<std::string>{"*", "abc", "120", "*"}));
  Type(grid, 5, {"40"});
  EXPECT_TRUE(ValidateEditedDataCell(grid, 1));
  EXPECT_EQ(Record().NumData, 5);
  EXPECT_EQ(App().plots.gDataDip(1, 5), 40);
  ViewPlotData(1);
  EXPECT_EQ(Row(grid, 6), (std::vector<std::string>{"*", "", "", ""}));
}

// The window names the plot's window as the user sees it, and shows the
// columns of the plot it shows.
TEST_F(DataWindowsTest, TheWindowTakesThePlotWindowsCaptionAndColumns) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  Record().PlotTitle = "Plot 1: faults.txt";
  Record().PrimaryDataType = PrimaryDataType::kPlanes;
  Record().SecondaryDataType = SecondaryDataType::kLine;
  AddPoint(35, 120, 20, 130);
  SetPlotCaption();
  ViewPlotData(1);
  EXPECT_EQ(Window().caption, "Processed data in: Plot 1: faults.txt   [1st Planes]     ");
  EXPECT_EQ(Window().grid.TextMatrix(0, 3), "Sec. Dip/Pl ");
  EXPECT_EQ(Window().grid.Cols(), 6);
}

TEST_F(DataWindowsTest, RowsChosenInTheWindowSelectTheValidPointsAndMirrorTheRawWindow) {
  TableGrid& grid = ThreePlanes();
  App().plots.gDataDip(1, 2) = kNoOrientation;
  Grid().SetTextMatrix(2, 3, "-9999");
  ViewPlotData(1);
  Edit().gRawDataShown = true;
  Window(kRawWindow).tag = 1;
  Window(kRawWindow).grid.SetRows(grid.Rows() - 1);
  SelectFromGrid(kPlotWindow, 3, 1);
  EXPECT_EQ(Edit().gSelection, (std::vector<int32_t>{1, 1, 3}));
  EXPECT_TRUE(Edit().gNoSelectionYet);
  EXPECT_NE(Edit().gHighlightShown, 0);
  EXPECT_EQ(mirrored, (std::vector<std::tuple<int, int32_t, int32_t>>{{kRawWindow, 1, 3}}));

  SelectFromGrid(kPlotWindow, 4, 4);  // the new-point row alone
  EXPECT_EQ(Edit().gSelection, (std::vector<int32_t>{1, 1, 3}));
  EXPECT_EQ(Edit().gHighlightShown, 0);

  SelectFromGrid(kPlotWindow, 2, 2);  // a non-data row only
  EXPECT_EQ(Edit().gSelection, std::vector<int32_t>{1});
}

// Point 3 chosen in the window, the edges of an earlier marquee around point 1
// still kept; a typed value then moves point 2 to the west end of the sorted
// grid, so that every row before it names another point.
TEST_F(DataWindowsTest, ASelectionMadeInTheWindowStaysOnItsPointWhenTheGridIsReSorted) {
  TableGrid& grid = ThreePlanes();
  ReplotActivePlot(true);
  const int32_t first = App().plots.gPointGridRow(1, 1);
  const float x = static_cast<float>(Val(Grid().TextMatrix(first, 1)));
  const float y = static_cast<float>(Val(Grid().TextMatrix(first, 2)));
  StandMarquee(1, x - 20, y + 20, 40, -40);
  SelectFromGrid(kPlotWindow, 3, 3);
  const int32_t rowBefore = App().plots.gPointGridRow(1, 3);
  ASSERT_EQ(Edit().gSelection, (std::vector<int32_t>{1, rowBefore}));

  Type(grid, 2, {"60", "120"});
  ValidateEditedDataCell(grid, 1);
  const int32_t rowAfter = App().plots.gPointGridRow(1, 3);
  ASSERT_NE(rowAfter, rowBefore);
  EXPECT_EQ(Edit().gSelection, (std::vector<int32_t>{1, rowAfter}));

  EditSelection(EditMode::kDelete);
  EXPECT_EQ(App().plots.gDataDip(1, 3), kNoOrientation);
  EXPECT_EQ(App().plots.gDataDip(1, 1), 35);
  EXPECT_EQ(App().plots.gDataDip(1, 2), 60);
  EXPECT_EQ(Record().NumData, 2);
}

// Point 1 moved, then a value typed into the window: a value typed for the
// moved point is not taken back by Undo Move, one typed for another point
// leaves the move undoable, and so does one refused.
struct TypedAfterMoveCase {
  int32_t typedRow;
  std::string dip;
  bool undone;
};
const TypedAfterMoveCase kTypedAfterMove[] = {{1, "25", false}, {2, "25", true}, {1, "91", true}};

class TypedAfterAMove : public DataWindowsTest,
                        public ::testing::WithParamInterface<TypedAfterMoveCase> {};

TEST_P(TypedAfterAMove, AValueTypedForAMovedPointEndsTheUndoOfTheMove) {
  const TypedAfterMoveCase& c = GetParam();
  TableGrid& grid = ThreePlanes();
  ReplotActivePlot(true);
  Edit().gSelection = {1, App().plots.gPointGridRow(1, 1)};
  MoveSelectedPoints(-150, 80);
  ASSERT_EQ(Edit().gUndoCode, kUndoMove);
  const bool refused = c.dip == "91";
  Type(grid, c.typedRow, {c.dip, "200"});
  ValidateEditedDataCell(grid, 1);
  EXPECT_EQ(Form().mnuEditUndo.enabled, c.undone) << c.typedRow;
  EXPECT_EQ(Edit().gUndoCode, c.undone ? kUndoMove : kUndoNothing) << c.typedRow;
  UndoEdits();
  const std::pair<int32_t, int32_t> point1{App().plots.gDataDip(1, 1), App().plots.gDataAz(1, 1)};
  const std::pair<int32_t, int32_t> typed{App().plots.gDataDip(1, c.typedRow),
                                          App().plots.gDataAz(1, c.typedRow)};
  if (!refused) {
    EXPECT_EQ(typed, (std::pair<int32_t, int32_t>{25, 200})) << c.typedRow;
  }
  if (c.undone) {
    EXPECT_EQ(point1, (std::pair<int32_t, int32_t>{35, 120})) << c.typedRow;
  }
}

INSTANTIATE_TEST_SUITE_P(MovedPointOrAnother, TypedAfterAMove,
                         ::testing::ValuesIn(kTypedAfterMove));

// The window of plot 1 (equal area) written back while plot 2 (equal angle)
// is the current plot: the point is placed under plot 1's projection.
TEST_F(DataWindowsTest, AnEditIsProjectedAsItsOwnPlotProjects) {
  TableGrid& grid = ThreePlanes();
  NewPlot(PlotType::kEqualAngle, DataType::kPlanes);
  ASSERT_EQ(App().plots.gCurrentPlot, 2);
  Type(grid, 1, {"40", "45"});
  ASSERT_TRUE(ValidateEditedDataCell(grid, 1));
  DataGrid area, angle;
  AddDataGridRow(area, 1, "50", "225", PlotType::kEqualArea);
  AddDataGridRow(angle, 1, "50", "225", PlotType::kEqualAngle);
  ASSERT_NE(area.TextMatrix(1, 1), angle.TextMatrix(1, 1));
  const int32_t row = App().plots.gPointGridRow(1, 1);
  EXPECT_EQ(Grid(1).TextMatrix(row, 1), area.TextMatrix(1, 1));
  EXPECT_EQ(Grid(1).TextMatrix(row, 2), area.TextMatrix(1, 2));
}

// Grid rows 1-3 are points, row 4 the new-point row; column 3 is "Edited".
struct ChosenCellsCase {
  const char* what;
  int kind;
  GridRange chosen, kept;
  bool editBox;
  std::vector<int32_t> selection;  // after the choice, from a selection of point 1
};
const ChosenCellsCase kChosenCells[] = {
    {"one cell", kPlotWindow, {2, 2, 2, 2}, {2, 2, 2, 2}, true, {1, 2}},
    {"a row at its header", kPlotWindow, {2, 1, 2, 3}, {2, 0, 2, 3}, false, {1, 2}},
    {"the hidden column", kPlotWindow, {3, 3, 3, 3}, {3, 0, 3, 3}, false, {1, 3}},
    {"two cells", kPlotWindow, {2, 1, 2, 2}, {2, 1, 2, 2}, false, {1, 2}},
    {"rows into the new-point row", kPlotWindow, {4, 2, 2, 1}, {2, 1, 3, 2}, false, {1, 2, 3}},
    {"rows 1-4 at their headers", kPlotWindow, {1, 1, 4, 3}, {1, 0, 3, 3}, false, {1, 1, 2, 3}},
    {"a cell of the new-point row", kPlotWindow, {4, 1, 4, 1}, {4, 1, 4, 1}, true, {1, 1}},
    {"the new-point row at its header", kPlotWindow, {4, 1, 4, 3}, {4, 0, 4, 3}, false, {1, 1}},
    {"a raw row", kRawWindow, {2, 1, 2, 2}, {2, 1, 2, 2}, false, {1, 2}},
    {"raw rows to the last", kRawWindow, {2, 1, 3, 2}, {2, 1, 3, 2}, false, {1, 2, 3}},
};

class ChosenCells : public DataWindowsTest,
                    public ::testing::WithParamInterface<ChosenCellsCase> {};

TEST_P(ChosenCells, ChoosingCellsWidensAWholeRowAndStopsARunAtTheLastPoint) {
  const ChosenCellsCase& c = GetParam();
  ThreePlanes();
  Window(kRawWindow).grid.SetRows(4);
  Window(kRawWindow).grid.SetCols(3);
  Window(kRawWindow).tag = 1;
  SelectFromGrid(kPlotWindow, 1, 1);
  ASSERT_NE(Edit().gHighlightShown, 0);
  const GridChoice choice = DataGridSelectionChanged(c.kind, c.chosen);
  EXPECT_EQ(choice.range, c.kept) << c.what;
  EXPECT_EQ(choice.editBox, c.editBox) << c.what;
  EXPECT_EQ(Edit().gSelection, c.selection) << c.what;
  // The highlight goes with a choice of the new-point row alone.
  EXPECT_EQ(Edit().gHighlightShown != 0, c.kept.top != 4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenCells, ::testing::ValuesIn(kChosenCells));

TEST_F(DataWindowsTest, EachLoadPlacesAWindowFurtherLeftAndDown) {
  // A main window 12000 twips wide with its top at 600.
  struct Load {
    int kind;
    bool unloadFirst;
    DataWindowPlace place;
  } loads[] = {
      {kRawWindow, false, {3900, 1100, 7800, 5900}},  {kRawWindow, true, {3400, 1600, 7800, 5900}},
      {kPlotWindow, false, {3900, 1100, 7800, 5900}}, {kRawWindow, true, {2900, 2100, 7800, 5900}},
      {kPlotWindow, true, {3400, 1600, 7800, 5900}},
  };
  for (const Load& load : loads) {
    if (load.unloadFirst) UnloadDataWindow(load.kind);
    const DataWindowPlace p = LoadDataWindow(load.kind, 12000, 600);
    EXPECT_EQ((std::tuple{p.left, p.top, p.width, p.height}),
              (std::tuple{load.place.left, load.place.top, load.place.width, load.place.height}));
  }
}

TEST_F(DataWindowsTest, ClosingTheWindowFromItsTitleBarEndsItsSelection) {
  ThreePlanes();
  ViewPlotData(1);
  SelectFromGrid(kPlotWindow, 1, 3);
  ASSERT_TRUE(Edit().gNoSelectionYet);
  ASSERT_NE(Edit().gHighlightShown, 0);
  UnloadDataWindow(kPlotWindow);
  EXPECT_FALSE(Edit().gPlotDataShown);
  EXPECT_FALSE(Edit().gNoSelectionYet);
  EXPECT_EQ(Edit().gHighlightShown, 0);

  // "Cancel" only hides the window: the selection stays.
  ViewPlotData(1);
  SelectFromGrid(kPlotWindow, 1, 3);
  HideDataWindow(kPlotWindow);
  EXPECT_TRUE(Edit().gNoSelectionYet);
  EXPECT_NE(Edit().gHighlightShown, 0);
}

TEST_F(DataWindowsTest, ThePlotWithoutAFileSaysSoWhenItsRawDataCannotBeShown) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  ViewRawData();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(
      boxes.shown[0].text,
      "There is no filename associated with this data\r\nCouldn't display this data properly");
  EXPECT_FALSE(Edit().gRawDataShown);
}

}  // namespace
}  // namespace tv
