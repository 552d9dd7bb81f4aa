/*
 * Moves points on the net or gives them new symbols, then checks the place, the stored values and
 * the undo. A test makes a plot, adds points, sorts, selects and edits, in that order, because a
 * selection holds grid rows and those are looked up in the grid as it stands. Results are read
 * from two sides: place and plunge from the grid's text, dips and azimuths from the point arrays.
 * Undo is judged by comparing snapshots taken before the edit and after UndoEdits. The symbol
 * tests also watch the settings' symbol table, which a change writes along with the points' codes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EditFixture.h"
#include "analysis/DataRotation.h"
#include "analysis/SecondaryOverlays.h"
#include "data/DataKinds.h"
#include "editing/EditActions.h"
#include "editing/EditUndo.h"
#include "editing/PointEdits.h"
#include "shell/PlotGestures.h"

namespace tv {
namespace {

using namespace edit_test;

// Points are named by number and found through column 0 of the grid, so a test need not know which
// row a point has. Columns 1 and 2 hold the place, column 3 the plunge.
class PointEditsTest : public EditFixture {
 protected:
  // Selects the grid rows of these points.
  void SelectPoints(std::initializer_list<int32_t> points) {
    // The first entry of a selection is the plot, and the grid rows follow it. Assigning drops
    // whatever an earlier selection left.
    Edit().gSelection.assign(1, App().plots.gCurrentPlot);
    // Rows are pushed in grid order, not in the order the points were named. Row 0 is skipped here
    // and in RowOf.
    for (int32_t row = 1; row < Grid().Rows(); ++row)
      for (int32_t p : points)
        if (Val(Grid().TextMatrix(row, 0)) == p) Edit().gSelection.push_back(row);
  }
  int32_t RowOf(int32_t point) {
    for (int32_t row = 1; row < Grid().Rows(); ++row)
      if (Val(Grid().TextMatrix(row, 0)) == point) return row;
    // No data row has this number, so a point missing from the grid shows up as row 0.
    return 0;
  }
  // The cast drops the fraction towards zero, so the expected places are whole net units.
  std::pair<int, int> Position(int32_t point) {
    const int32_t row = RowOf(point);
    return {static_cast<int>(Val(Grid().TextMatrix(row, 1))),
            static_cast<int>(Val(Grid().TextMatrix(row, 2)))};
  }
  float Plunge(int32_t point) {
    return static_cast<float>(Val(Grid().TextMatrix(RowOf(point), 3)));
  }
  // Reads plot 1, whichever plot is current, so it serves tests with a single plot.
  std::pair<int32_t, int32_t> Stored(int32_t point) {
    return {App().plots.gDataDip(1, point), App().plots.gDataAz(1, point)};
  }
};

struct MovedLineCase {
  const char* what;
  int plunge, trend;  // a line; (707, 0) is plunge 30 towards 090, (1000, 0) horizontal
  // The shift is in net units, where the primitive has radius 1000; dx is positive to the east and
  // dy to the north.
  float dx, dy;
  std::pair<int, int> at;
  std::pair<int32_t, int32_t> stored;
  bool upward;
};
// Equal-area places follow 1414 sin((90 - plunge) / 2): plunge 30 gives 707. Beyond the primitive
// the distance is taken from 2000 on the opposite side, so 707 + 500 = 1207 east becomes 793 west.
// That place reads as plunge 22 towards 270, with the sign of the plunge turned over.
const MovedLineCase kMovedLines[] = {
    {"downward, to plunge 30 north", 30, 90, -707, 707, {0, 707}, {30, 0}, false},
    {"upward stays upward", -30, 90, -707, 707, {0, 707}, {-30, 0}, true},
    {"horizontal takes its new plunge", 0, 90, -293, 0, {707, 0}, {30, 90}, false},
    // 1207 east is beyond the primitive: the antipode 793 west, upward.
    {"beyond the primitive", 30, 90, 500, 0, {-793, 0}, {-22, 270}, true},
    {"upward beyond the primitive", -30, 90, 500, 0, {-793, 0}, {22, 270}, false},
};

class MovedLines : public PointEditsTest, public ::testing::WithParamInterface<MovedLineCase> {};

TEST_P(MovedLines, AMovedPointTakesTheOrientationOfItsNewPlaceInItsOwnHemisphere) {
  const MovedLineCase& c = GetParam();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  // The line has no secondary values, so only its primary pair can take the new place.
  const int32_t point = AddPoint(c.plunge, c.trend, kNoOrientation, kNoOrientation, false);
  Sort();
  SelectPoints({point});
  MoveSelectedPoints(c.dx, c.dy);
  EXPECT_EQ(Position(point), c.at) << c.what;
  EXPECT_EQ(Stored(point), c.stored) << c.what;
  // The sign of the plunge is checked apart from the place, since an upward and a downward line
  // can share one place, as the first two cases do.
  EXPECT_EQ(Plunge(point) < 0, c.upward) << c.what;
  EXPECT_EQ(Edit().gUndoCode, kUndoMove) << c.what;
  EXPECT_EQ(Form().mnuEditUndo.caption, "&Undo Move") << c.what;
  EXPECT_EQ(Record().Changed, kTrue16) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedLines, ::testing::ValuesIn(kMovedLines));

// Has no hemisphere flag as the lines do: a pole is an axis, so its plunge must come out positive
// in each case.
struct MovedPoleCase {
  const char* what;
  float dx, dy;
  std::pair<int, int> at;
  std::pair<int32_t, int32_t> stored;
};
// A plane's dip is 90 less the pole's plunge and its azimuth is opposite the pole's trend. In the
// last case the pole goes to 1200 north and returns at 800 south, plunging 21 towards 180, which
// is the plane 69/000.
const MovedPoleCase kMovedPoles[] = {
    {"to 30 towards 000", -707, 707, {0, 707}, {60, 180}},
    // 1207 east is beyond the primitive: the pole comes back 793 west, still
    // a downward axis (22 towards 270), the plane 68/090 and not 112/090.
    {"across the primitive", 500, 0, {-793, 0}, {68, 90}},
    {"across the primitive in the north", -707, 1200, {0, -800}, {69, 0}},
};

class MovedPoles : public PointEditsTest, public ::testing::WithParamInterface<MovedPoleCase> {};

TEST_P(MovedPoles, APlanePlotStoresThePlaneOfTheMovedPole) {
  const MovedPoleCase& c = GetParam();
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  const int32_t point = AddPoint(60, 270);  // its pole plunges 30 towards 090: (707, 0)
  Sort();
  // Guards the starting place, because the expected results hold only for a shift from (707, 0).
  ASSERT_EQ(Position(point), (std::pair<int, int>{707, 0}));
  SelectPoints({point});
  MoveSelectedPoints(c.dx, c.dy);
  EXPECT_EQ(Position(point), c.at) << c.what;
  EXPECT_EQ(Stored(point), c.stored) << c.what;
  EXPECT_GT(Plunge(point), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedPoles, ::testing::ValuesIn(kMovedPoles));

// A fault plane 60/270 with its slip line 30/090 on a plane plot: an overlay of
// the slip lines holds lines, and a moved line stays a line of its own
// hemisphere in the point's secondary values; the plane stays as it was. A
// planes overlay on a line plot moves as poles. Moved by (-707, 707) the
// overlay row at (707, 0) lands at (0, 707); by (500, 0) beyond the primitive
// it comes back at (-793, 0).
struct MovedOverlayCase {
  const char* what;
  DataType plotType;
  std::function<void()> overlay;
  float dx, dy;
  std::pair<int, int> at;
  std::pair<int32_t, int32_t> data, secondary;  // the overlay point's values afterwards
  bool upward;
};
const MovedOverlayCase kMovedOverlays[] = {
    {"slip lines overlaid as points",
     DataType::kPlanes,
     [] { PlotSecondaryData(); },
     -707,
     707,
     {0, 707},
     {60, 270},
     {30, 0},
     false},
    {"slip lines overlaid as points, beyond the primitive",
     DataType::kPlanes,
     [] { PlotSecondaryData(); },
     500,
     0,
     {-793, 0},
     {60, 270},
     {-22, 270},
     true},
    {"slip lines on the planes' girdles",
     DataType::kPlanes,
     [] { OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes); },
     -707,
     707,
     {0, 707},
     {60, 270},
     {30, 0},
     false},
    {"slip lines on the planes' girdles, beyond the primitive",
     DataType::kPlanes,
     [] { OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes); },
     500,
     0,
     {-793, 0},
     {60, 270},
     {-22, 270},
     true},
    {"a planes overlay on a line plot",
     DataType::kLines,
     [] {
       // The overlay point has a plane only. Moved across the primitive, its pole plunges 22
       // towards 270, so the primary pair becomes 68/090 and the secondary pair stays without an
       // orientation.
       AddOverlay({{60, 270}}, 1);
     },
     500,
     0,
     {-793, 0},
     {68, 90},
     {kNoOrientation, kNoOrientation},
     false},
};

class MovedOverlays : public PointEditsTest,
                      public ::testing::WithParamInterface<MovedOverlayCase> {};

TEST_P(MovedOverlays, AnOverlayRowMovesAsWhatItHoldsWhateverThePlotsDataType) {
  const MovedOverlayCase& c = GetParam();
  SCOPED_TRACE(c.what);
  NewPlot(PlotType::kEqualArea, c.plotType);
  // The kinds are set by hand, so that both plot types hold a plane with a line before the overlay
  // is made.
  Record().PrimaryDataType = PrimaryDataType::kPlanes;
  Record().SecondaryDataType = SecondaryDataType::kLine;
  AddPoint(60, 270, 30, 90, c.plotType == DataType::kPlanes);
  Sort();
  c.overlay();
  ASSERT_EQ(Record().Overlays(0, 0), 1);
  // The overlay's point comes after the plot's own single point, so the last number is the one to
  // move.
  const int32_t point = Record().NumAllRows;  // the overlay's copy or its own point
  ASSERT_EQ(Position(point), (std::pair<int, int>{707, 0}));
  // Taken with the overlay already in place: the undo must take back the move and leave the
  // overlay.
  const std::vector<std::string> before = Snapshot();
  SelectPoints({point});
  MoveSelectedPoints(c.dx, c.dy);
  EXPECT_EQ(Position(point), c.at);
  EXPECT_EQ(Stored(point), c.data);
  EXPECT_EQ((std::pair{App().plots.gSecDip(1, point), App().plots.gSecAz(1, point)}), c.secondary);
  EXPECT_EQ(Plunge(point) < 0, c.upward);
  // The main point is not touched, and the undo gives the overlay point back.
  EXPECT_EQ(Stored(1), (std::pair<int32_t, int32_t>{60, 270}));
  UndoEdits();
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedOverlays, ::testing::ValuesIn(kMovedOverlays));

TEST_F(PointEditsTest, APlotShowingItsSecondaryDataMovesOnlyThoseValues) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  // Both pairs start equal, so a move written to the wrong pair, or to both, would show at once.
  const int32_t point = AddPoint(30, 90, 30, 90, false);
  Record().UseSecondary = kTrue16;
  Sort();
  SelectPoints({point});
  MoveSelectedPoints(-707, 707);
  EXPECT_EQ(Stored(point), (std::pair<int32_t, int32_t>{30, 90}));
  EXPECT_EQ(App().plots.gSecDip(1, point), 30);
  EXPECT_EQ(App().plots.gSecAz(1, point), 0);
}

TEST_F(PointEditsTest, AMoveAndItsUndoLeaveEveryValueAsItWas) {
  NewPlot(PlotType::kEqualAngle, DataType::kLines);
  // The points cover downward, upward, horizontal and steep lines, each with the same values in
  // both pairs. Points 1, 3 and 4 are moved, and 2 and 5 stay behind.
  for (auto [p, t] : {std::pair{10, 20}, {35, 120}, {-40, 200}, {0, 300}, {80, 45}})
    AddPoint(p, t, p, t, false);
  Sort();
  const std::vector<std::string> before = Snapshot();
  SelectPoints({1, 3, 4});
  MoveSelectedPoints(123.4f, -456.7f);
  // Without this the test would also pass if the move did nothing.
  EXPECT_NE(Snapshot(), before);
  UndoEdits();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Edit().gUndoCode, kUndoNothing);
  EXPECT_FALSE(Form().mnuEditUndo.enabled);
}

// Point 1 moved, then every point turned 40 degrees about the vertical: Undo
// Move has nothing left to give back, and the plot stays turned as a whole.
TEST_F(PointEditsTest, ARotationAfterAMoveEndsItsUndo) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Record().PrimaryDataType = PrimaryDataType::kLines;
  for (auto [p, t] : {std::pair{30, 90}, {50, 200}, {10, 300}})
    AddPoint(p, t, kNoOrientation, kNoOrientation, false);
  Sort();
  SelectPoints({1});
  MoveSelectedPoints(-707, 707);
  ASSERT_EQ(Stored(1), (std::pair<int32_t, int32_t>{30, 0}));
  RotationBoxes about;
  // Turning about a vertical axis changes trends and leaves plunges: the moved point goes from
  // 30/000 to 30/040 and the second from 50/200 to 50/240.
  about.angle = {"", "90", "0", "0", "40"};
  RotateData(kRotateAboutAxis, about);
  const std::vector<std::string> turned = Snapshot();
  EXPECT_EQ(Stored(1), (std::pair<int32_t, int32_t>{30, 40}));
  EXPECT_EQ(Stored(2), (std::pair<int32_t, int32_t>{50, 240}));
  EXPECT_FALSE(Form().mnuEditUndo.enabled);
  // Were the old move still held, point 1 would return to its unturned 30/090 while the others
  // stayed turned.
  UndoEdits();
  EXPECT_EQ(Snapshot(), turned);
}

TEST_F(PointEditsTest, AMoveWithoutSelectedRowsIsNoEdit) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(30, 90, kNoOrientation, kNoOrientation, false);
  Sort();
  // Stands for an earlier cut whose undo is still on offer; a move that does nothing must not
  // replace it.
  Edit().gUndoCode = kUndoCut;
  // Names the plot but no grid row.
  Edit().gSelection = {1};
  const std::vector<std::string> before = Snapshot();
  MoveSelectedPoints(100, 100);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Edit().gUndoCode, kUndoCut);
  EXPECT_EQ(Record().Changed, kFalse16);
}

class SymbolsTest : public PointEditsTest {
 protected:
  // Builds the table the symbol dialog deals in: row 0 for downward points, row 1 for upward ones,
  // three numbers in each.
  Table2<int16_t> Pair(std::array<int16_t, 3> down, std::array<int16_t, 3> up) {
    Table2<int16_t> t(2, 3);
    for (int f = 0; f < 3; ++f) {
      t(0, f) = down[static_cast<std::size_t>(f)];
      t(1, f) = up[static_cast<std::size_t>(f)];
    }
    return t;
  }
  // A code is the three numbers of a symbol written with two digits each: {11, 3, 5} gives 110305.
  std::string Code(int32_t point) { return App().plots.gPointSymbol(1, point); }
};

struct SymbolKindCase {
  const char* what;
  DataType dataType;
  std::string axisLabel;
  std::string downward, upward, unselected;  // codes afterwards
  // The up symbol lies in the next slot, slot + 1.
  int slot;                                  // the down slot offered and written
};
// On a plain line plot the upward point takes the down symbol too. With the kinematic axis label
// the change reaches the third point, which was not selected, and uses slots 19 and 20.
const SymbolKindCase kSymbolKinds[] = {
    {"lines: the down symbol whatever the plunge", DataType::kLines, "", "110305", "110305", "", 0},
    {"polar lines: upward points take the up symbol", DataType::kPolarLines, "", "110305", "120607",
     "", 0},
    {"kinematic axes: every point, selected or not", DataType::kLines, "P & T", "110305", "120607",
     "110305", 19},
};

class SymbolsByPlotKind : public SymbolsTest,
                          public ::testing::WithParamInterface<SymbolKindCase> {};

TEST_P(SymbolsByPlotKind, SelectedPointsTakeTheDownOrUpSymbolByPlotKind) {
  const SymbolKindCase& c = GetParam();
  offered.clear();
  NewPlot(PlotType::kEqualArea, c.dataType);
  Record().AxisLabel = c.axisLabel;
  const int32_t down = AddPoint(30, 90, kNoOrientation, kNoOrientation, false);
  const int32_t up = AddPoint(-30, 200, kNoOrientation, kNoOrientation, false);
  const int32_t other = AddPoint(50, 10, kNoOrientation, kNoOrientation, false);
  const std::string otherBefore = Code(other);
  // Read before the change, which overwrites this slot with the chosen symbol.
  const int16_t offeredColour = App().settings.SymbolArray(c.slot, 0);
  Sort();
  SelectPoints({down, up});
  chosen = Pair({11, 3, 5}, {12, 6, 7});
  ASSERT_TRUE(ChangeSelectedSymbols()) << c.what;
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0](0, 0), offeredColour) << c.what;
  EXPECT_EQ(Code(down), c.downward) << c.what;
  EXPECT_EQ(Code(up), c.upward) << c.what;
  // Where the case gives no code for the unselected point, it must keep the one it had.
  EXPECT_EQ(Code(other), c.unselected.empty() ? otherBefore : c.unselected) << c.what;
  // The first number of the down slot and the last of the up slot show that both rows were written
  // back to the settings.
  EXPECT_EQ(App().settings.SymbolArray(c.slot, 0), 11) << c.what;
  EXPECT_EQ(App().settings.SymbolArray(c.slot + 1, 2), 7) << c.what;
  EXPECT_EQ(Record().Changed, kTrue16) << c.what;
  EXPECT_EQ(Form().mnuEditUndo.caption, "&Undo Change") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolsByPlotKind, ::testing::ValuesIn(kSymbolKinds));

TEST_F(SymbolsTest, UndoGivesBackThePointsCodesAndTheSymbolTable) {
  NewPlot(PlotType::kEqualArea, DataType::kPolarLines);
  AddPoint(30, 90, kNoOrientation, kNoOrientation, false);
  AddPoint(-30, 200, kNoOrientation, kNoOrientation, false);
  Sort();
  const std::vector<std::string> before = Snapshot();
  // A copy, since the change writes to the settings' own table and the undo must restore that as
  // well as the points.
  const Table2<int16_t> table = App().settings.SymbolArray;
  // The box starts at (-1000, 1000) and runs 2000 east and 2000 south, so it spans the net and
  // takes both points.
  StandMarquee(1, -1000, 1000, 2000, -2000);
  chosen = Pair({11, 3, 5}, {12, 6, 7});
  EditSelection(EditMode::kChangeSymbol);
  EXPECT_EQ(Edit().gUndoCode, kUndoSymbols);
  UndoEdits();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(App().settings.SymbolArray, table);
}

TEST_F(SymbolsTest, ACancelledDialogChangesNothingAndOffersNoUndo) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(30, 90, kNoOrientation, kNoOrientation, false);
  Sort();
  const std::vector<std::string> before = Snapshot();
  const Table2<int16_t> table = App().settings.SymbolArray;
  StandMarquee(1, -1000, 1000, 2000, -2000);
  // No symbols have been chosen in this test, so the dialog is offered its pair and returns as
  // cancelled.
  EditSelection(EditMode::kChangeSymbol);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0](0, 1), table(0, 1));  // the plot's own pair was offered
  EXPECT_EQ(offered[0](1, 1), table(1, 1));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(App().settings.SymbolArray, table);
  EXPECT_EQ(Record().Changed, kFalse16);
  // The undo code is set even after a cancel; it is the disabled menu item that shows there is
  // nothing to undo.
  EXPECT_EQ(Edit().gUndoCode, kUndoSymbols);
  EXPECT_FALSE(Form().mnuEditUndo.enabled);
}

}  // namespace
}  // namespace tv
