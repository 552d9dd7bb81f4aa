#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "analysis/KinematicAxes.h"
#include "data/FormatSwitches.h"
#include "data/PlotFile.h"
#include "density/StatisticsBoxes.h"
#include "editing/AddedData.h"
#include "editing/AnnotationEdits.h"
#include "editing/DataPaste.h"
#include "editing/DataWindows.h"
#include "editing/EditActions.h"
#include "editing/EditUndo.h"
#include "editing/Selection.h"
#include "replot/Replot.h"
#include "shell/PlotGestures.h"
#include "stereonet/DataPoints.h"

namespace tv {
namespace {

using namespace edit_test;

class EditActionsTest : public EditFixture {
 protected:
  // Plot 1 with five points along the x axis at -400, -200, 0, 200, 400.
  void FivePoints() {
    NewPlot();
    for (int x : {-400, -200, 0, 200, 400}) PointAt(x, 0);
    Sort();
  }
  void SetUp() override {
    EditFixture::SetUp();
    clipboard.setText(kNothingCopied);
  }
  // The copy of points on the clipboard: "plotted values" or "all fields",
  // then its number of points; "" when it holds no copy of points.
  std::string Copied() const {
    std::vector<std::string> lines;
    const std::string text = clipboard.text();
    for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos;
         from = end + 2)
      lines.push_back(text.substr(from, end - from));
    if (lines.size() < 2 || lines[0].rfind(";", 0) != 0) return "";
    for (bool all : {false, true}) {
      const std::vector<int32_t>& selection = App().edit.gSelection;
      std::string switches = FormatSwitchLine(selection.empty() ? 0 : selection[0], all);
      while (!switches.empty() && (switches.back() == '\n' || switches.back() == '\r'))
        switches.pop_back();
      if (lines[1] == switches)
        return std::string(all ? "all fields:" : "plotted values:") +
               std::to_string(lines.size() - 2);
    }
    return "";
  }
  static constexpr const char* kNothingCopied = "nothing copied";
};

TEST_F(EditActionsTest, CutMarksThePointsDeletedAndUndoBringsThemBackExactly) {
  FivePoints();
  const std::vector<std::string> before = Snapshot();
  StandMarquee(1, -250, 100, 300, -200);  // -200 and 0
  EditSelection(EditMode::kCut);
  EXPECT_EQ(Copied(), "plotted values:2");
  EXPECT_EQ(Record().NumData, 3);
  EXPECT_EQ(Record().NumRows, 5);
  EXPECT_EQ(App().plots.gDataDip(1, 2), kNoOrientation);
  EXPECT_EQ(App().plots.gDataDip(1, 3), kNoOrientation);
  EXPECT_EQ(Edit().gMarquee[6], 0);  // erased
  EXPECT_EQ(Edit().gUndoCode, kUndoCut);
  EXPECT_EQ(Form().mnuEditUndo.caption, "&Undo Cut");
  EXPECT_TRUE(Form().mnuEditUndo.enabled);
  EXPECT_EQ(Record().Changed, kTrue16);
  // The deleted rows read as no datum and sort behind the others.
  for (int32_t row : {4, 5}) {
    EXPECT_EQ(Grid().TextMatrix(row, 1), "9999");
    EXPECT_EQ(Grid().TextMatrix(row, 3), "-9999");
  }

  clipboard.setText("something else copied meanwhile");
  UndoEdits();
  Grid().SortRows();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Record().NumData, 5);
  EXPECT_EQ(Edit().gUndoCode, kUndoNothing);
  EXPECT_EQ(Form().mnuEditUndo.caption, "&Undo");
  EXPECT_FALSE(Form().mnuEditUndo.enabled);
}

TEST_F(EditActionsTest, DeletingEveryPointLeavesAPlotThatSavesAndReopens) {
  FivePoints();
  EditSelection(EditMode::kSelectAll);
  EXPECT_EQ(Edit().gMarquee,
            (std::array<float, 9>{0, -1000, 1000, 2000, -2000, 0, kMarqueeMark, 0, 0}));
  EditSelection(EditMode::kDelete);
  EXPECT_EQ(Record().NumData, 0);
  EXPECT_EQ(Record().NumRows, 5);
  EXPECT_EQ(Edit().gUndoCode, kUndoNothing);
  ReplotActivePlot(true);

  const auto folder = std::filesystem::temp_directory_path() / "tarvelin-edit-delete-all";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "empty.tpx").string();
  ASSERT_TRUE(WritePlotFile(path, 1));
  const int32_t again = NewPlot();
  std::string version;
  ASSERT_TRUE(ReadPlotFile(path, again, version));
  EXPECT_EQ(Record(again).NumData, 0);
  EXPECT_EQ(Record(again).NumRows, 5);
  EXPECT_EQ(App().plots.gDataDip(again, 3), kNoOrientation);
  std::filesystem::remove_all(folder);
}

// After each edit that removes or brings back points, the statistics box and
// the count label speak of the points left; a plot left without data shows
// no statistics, as a plot that never had any.
class PointsLeft;
struct PointsLeftStep {
  const char* name;
  std::function<void(PointsLeft&)> act;
  int32_t left;
};
struct PointsLeftRoute {
  PlotType plotType;
  std::vector<PointsLeftStep> steps;
};

class PointsLeft : public EditActionsTest, public ::testing::WithParamInterface<PointsLeftRoute> {
 public:
  void Marquee(float left, float width) { StandMarquee(1, left, 100, width, -200); }
};

std::function<void(PointsLeft&)> MarqueeOver(float left, float width) {
  return [left, width](PointsLeft& t) { t.Marquee(left, width); };
}
std::function<void(PointsLeft&)> Edited(EditMode mode) {
  return [mode](PointsLeft&) { EditSelection(mode); };
}
void Undone(PointsLeft&) { UndoEdits(); }
// Types -9999 as the dip of each point given, in the processed data window.
std::function<void(PointsLeft&)> TypedAway(std::vector<int32_t> points) {
  return [points](PointsLeft&) {
    ViewPlotData(1);
    IGrid& grid = App().edit.dataWindows[kPlotWindow].grid;
    for (int32_t k : points) TypeIntoCell(grid, k, 1, "-9999");
    ValidateEditedDataCell(grid, 1);
  };
}

const PointsLeftRoute kPointsLeftRoutes[] = {
    {PlotType::kEqualArea,
     {{"marquee over two", MarqueeOver(-250, 300), 5},
      {"delete two", Edited(EditMode::kDelete), 3},
      {"select all", Edited(EditMode::kSelectAll), 3},
      {"delete the rest", Edited(EditMode::kDelete), 0}}},
    {PlotType::kEqualArea,
     {{"select all", Edited(EditMode::kSelectAll), 5},
      {"delete all", Edited(EditMode::kDelete), 0}}},
    {PlotType::kEqualAngle,
     {{"select all", Edited(EditMode::kSelectAll), 5},
      {"cut all", Edited(EditMode::kCut), 0},
      {"undo the cut", Undone, 5}}},
    {PlotType::kEqualArea,
     {{"marquee over three", MarqueeOver(-250, 500), 5},
      {"cut three", Edited(EditMode::kCut), 2},
      {"undo the cut", Undone, 5}}},
    {PlotType::kEqualArea,
     {{"one typed away", TypedAway({2}), 4}, {"the rest typed away", TypedAway({1, 3, 4, 5}), 0}}},
    {PlotType::kRose,
     {{"one typed away", TypedAway({2}), 4}, {"the rest typed away", TypedAway({1, 3, 4, 5}), 0}}},
};

TEST_P(PointsLeft, TheStatisticsAndTheCountFollowThePointsLeft) {
  const PointsLeftRoute& route = GetParam();
  FivePoints();
  Record().PlotType = route.plotType;
  // Polar lines: a rose's text, too, begins with the count.
  Record().DataType = DataType::kPolarLines;
  Record().ViewOptions[5] = kTrue16;
  ReplotActivePlot(true);
  ASSERT_EQ(StatisticsBoxText(1, kNormalStatsBox).rfind("No. of Data = 5\r\n", 0), 0u);
  for (const PointsLeftStep& step : route.steps) {
    SCOPED_TRACE(step.name);
    step.act(*this);
    EXPECT_EQ(Record().NumData, step.left);
    EXPECT_EQ(Form().countLabel, std::to_string(step.left));
    const std::string& text = StatisticsBoxText(1, kNormalStatsBox);
    if (step.left > 0) {
      EXPECT_EQ(text.rfind("No. of Data = " + std::to_string(step.left) + "\r\n", 0), 0u) << text;
      EXPECT_TRUE(StatisticsBoxVisible(1, kNormalStatsBox));
    } else {
      EXPECT_EQ(text, "");
      EXPECT_EQ(StatisticsBoxText(1, kAdvancedStatsBox), "");
      EXPECT_FALSE(StatisticsBoxVisible(1, kNormalStatsBox));
      EXPECT_FALSE(StatisticsBoxVisible(1, kAdvancedStatsBox));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, PointsLeft, ::testing::ValuesIn(kPointsLeftRoutes));

TEST_F(EditActionsTest, BetaIntersectionPlotsRefuseTheSelectionItemsButNotTheOthers) {
  FivePoints();
  Record().SymbolMode = SymbolMode::kBetaIntersections;
  for (EditMode mode : {EditMode::kCut, EditMode::kCopyPoints, EditMode::kCopyAllFields,
                        EditMode::kDelete, EditMode::kChangeSymbol}) {
    StandMarquee(1, -1000, 1000, 2000, -2000);
    boxes = ScriptedMessageBoxes{};
    EditSelection(mode);
    ASSERT_EQ(boxes.shown.size(), 1u) << Code(mode);
    EXPECT_EQ(boxes.shown[0].text, "Can't perform this action on a beta intersection plot");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Record().NumData, 5);
  }
  EXPECT_EQ(clipboard.text(), kNothingCopied);
  EditSelection(EditMode::kSelectAll);
  EXPECT_EQ(Edit().gMarquee[6], kMarqueeMark);
  EditSelection(EditMode::kUnselect);
  EXPECT_EQ(Edit().gMarquee[6], 0);
}

TEST_F(EditActionsTest, CopyErasesTheMarqueeButKeepsItsRowsAndEdges) {
  FivePoints();
  StandMarquee(1, -250, 100, 300, -200);
  EditSelection(EditMode::kCopyAllFields);
  EXPECT_EQ(Copied(), "all fields:2");
  EXPECT_EQ(Edit().gMarquee[6], 0);
  EXPECT_EQ(Edit().gMarquee[1], -250);
  EXPECT_EQ(SelectedPoints(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Edit().gUndoCode, kUndoCopy);
  // Copying restores nothing: the Undo item does not offer it.
  EXPECT_FALSE(Form().mnuEditUndo.enabled);
  SelectInMarquee();
  EXPECT_EQ(SelectedPoints(), (std::vector<int32_t>{2, 3}));
}

TEST_F(EditActionsTest, AnEmptySelectionEndsWithoutAMessageAndErasesTheMarquee) {
  FivePoints();
  StandMarquee(1, 500, 100, 100, -200);
  EditSelection(EditMode::kCut);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(clipboard.text(), kNothingCopied);
  EXPECT_EQ(Edit().gMarquee[6], 0);
  EXPECT_EQ(Picture().Count(DrawKind::Box), 1u);  // the marquee drawn over once: erased
}

TEST_F(EditActionsTest, RowsChosenInADataWindowAreUsedWithoutTheMarquee) {
  FivePoints();
  Edit().gMarquee = {0, 500, 100, 100, -200, 0, 0, 0, 0};
  Edit().gSelection = {1, 1, 5};
  Edit().gNoSelectionYet = true;
  EditSelection(EditMode::kDelete);
  EXPECT_EQ(Record().NumData, 3);
  EXPECT_EQ(App().plots.gDataDip(1, 1), kNoOrientation);
  EXPECT_EQ(App().plots.gDataDip(1, 5), kNoOrientation);
}

TEST_F(EditActionsTest, LinkedAndSecondaryOverlayPlotsRefuseToCutBeforeTheClipboardChanges) {
  FivePoints();
  clipboard.setText("the user's own text");
  Record().LinkedToMapInfo = kTrue16;
  StandMarquee(1, -1000, 1000, 2000, -2000);
  EditSelection(EditMode::kCut);
  EXPECT_EQ(clipboard.text(), "the user's own text");
  EXPECT_EQ(Record().NumData, 5);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(EditActionsTest, UnselectEmptiesTheSelectionAndTheClipboard) {
  FivePoints();
  StandMarquee(1, -250, 100, 300, -200);
  EditSelection(EditMode::kCopyPoints);
  ASSERT_EQ(Copied(), "plotted values:2");
  StandMarquee(1, -250, 100, 300, -200);
  const std::size_t drawn = Picture().Count(DrawKind::Box);
  EditSelection(EditMode::kUnselect);
  EXPECT_EQ(Edit().gSelection, std::vector<int32_t>{0});
  EXPECT_EQ(Edit().gMarquee[6], 0);
  EXPECT_EQ(Edit().gMovingSelection, kFalse16);
  EXPECT_EQ(clipboard.text(), "");
  EXPECT_EQ(Picture().Count(DrawKind::Box), drawn + 1);
  // A marquee that no longer stands is not drawn again.
  EditSelection(EditMode::kUnselect);
  EXPECT_EQ(Picture().Count(DrawKind::Box), drawn + 1);
}

// Unselect takes this program's copy off the clipboard, so that a later Paste
// finds nothing of it; what another program put there stays.
struct ClipboardAtUnselect {
  const char* what;
  std::string text;
  bool emptied;
};
const ClipboardAtUnselect kClipboardsAtUnselect[] = {
    {"another program's lines", "30\t045\r\n60\t120\r\n", false},
    {"another program's word", "copied points", false},
    {"the companion program's copy", ";Plumbome\r\n/T2\t/N1\t/15\r\n30\t100\r\n", false},
    {"a text like a copy in other letter case",
     ";tarvelin, ver 9.5.1\r\n/T2\t/P0\t/N1\t/I2\t/C1\t/15\r\n", false},
    {"this program's copy of annotations", ";Tarvelin, ver 9.5.1\r\n/Annotations\r\n", true},
    {"this program's copy of points", "", true},  // made by Copy pts
};

class UnselectWithClipboard : public EditActionsTest,
                              public ::testing::WithParamInterface<ClipboardAtUnselect> {};

TEST_P(UnselectWithClipboard, OnlyThisProgramsCopyIsEmptied) {
  const ClipboardAtUnselect& c = GetParam();
  FivePoints();
  if (c.text.empty()) {
    StandMarquee(1, -250, 100, 300, -200);
    EditSelection(EditMode::kCopyPoints);
    ASSERT_EQ(Copied(), "plotted values:2");
  } else {
    clipboard.setText(c.text);
  }
  const std::string before = clipboard.text();
  StandMarquee(1, -250, 100, 300, -200);
  EditSelection(EditMode::kUnselect);
  EXPECT_EQ(Edit().gSelection, std::vector<int32_t>{0}) << c.what;
  EXPECT_EQ(clipboard.text(), c.emptied ? "" : before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnselectWithClipboard, ::testing::ValuesIn(kClipboardsAtUnselect));

TEST_F(EditActionsTest, SelectAllCopiesEveryPointButThoseOnItsExclusiveEdges) {
  NewPlot();
  for (auto [x, y] : {std::pair{-1000, 0}, {1000, 0}, {0, 1000}, {0, -1000}, {5, 5}}) PointAt(x, y);
  Sort();
  EditSelection(EditMode::kSelectAll);
  EditSelection(EditMode::kCopyPoints);
  EXPECT_EQ(SelectedPoints(), (std::vector<int32_t>{2, 5}));
}

TEST_F(EditActionsTest, CutFromTheLastOverlayClosesItsRowsAndUndoRestoresThem) {
  NewPlot();
  PointAt(0, 0);
  Sort();
  Record().Overlays(0, 0) = 1;
  for (int x : {-300, -100, 100, 300}) {
    const int32_t i = AddPoint(30, 100, kNoOrientation, kNoOrientation, false, {}, false);
    Grid().SetTextMatrix(i, 1, std::to_string(x));
    Grid().SetTextMatrix(i, 2, "0");
  }
  Record().Overlays(1, 0) = 4;
  Record().Overlays(1, 1) = 2;
  const std::vector<std::string> before = Snapshot();
  StandMarquee(1, -200, 100, 200, -200);  // the point at -100 (3)
  EditSelection(EditMode::kCut);
  EXPECT_EQ(Record().NumAllRows, 4);
  EXPECT_EQ(Record().Overlays(1, 0), 3);
  // The rows left close up: every valid row of the overlay is in its range.
  EXPECT_EQ(PointsOfRows({2, 3, 4}), (std::vector<int32_t>{2, 4, 5}));
  UndoEdits();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Record().NumAllRows, 5);
  EXPECT_EQ(Record().Overlays(1, 0), 4);

  StandMarquee(1, -1000, 1000, 2000, -2000);
  EditSelection(EditMode::kDelete);
  EXPECT_EQ(Record().Overlays(0, 0), 0);  // the overlay is gone
  EXPECT_EQ(Record().NumAllRows, 1);
}

TEST_F(EditActionsTest, TheAnnotationMarkerIsPastedAsAnnotationsOnTheDataTab) {
  NewPlot();
  Annotations& list = AnnotationsOf(Record());
  auto source = list.Add(10, 20, 3, 7, 2, std::nullopt, "1");
  Edit().gSelectedAnnotations = std::make_shared<Annotations>();
  Edit().gSelectedAnnotations->AddAnnotation(source, "");
  clipboard.setText(kAnnotationMarker);
  ASSERT_EQ(Form().selectedTab, 2);
  boxes.answers.push_back(MsgAnswer::Ok);  // plot it in the annotation layer
  EditSelection(EditMode::kPaste);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Form().selectedTab, 1);
  EXPECT_EQ(Edit().gEditLayer, kAnnotationLayer);
  EXPECT_EQ(Edit().gUndoCode, kAnnotationUndo + Code(EditMode::kPaste));
}

TEST_F(EditActionsTest, APasteThatStoredNothingLeavesTheUndoAsItWas) {
  FivePoints();
  StandMarquee(1, -250, 100, 300, -200);
  EditSelection(EditMode::kCut);
  clipboard.setText("35\t120\r\n");
  EditSelection(EditMode::kPaste);
  EXPECT_EQ(runner.runs, 1);  // the format dialog, closed unanswered: cancelled
  EXPECT_EQ(Record().NumData, 3);
  EXPECT_EQ(Edit().gUndoCode, kUndoCut);
}

TEST_F(EditActionsTest, UndoOfAPasteRemovesExactlyThePastedPoints) {
  FivePoints();
  StandMarquee(1, -500, 100, 200, -200);
  EditSelection(EditMode::kCopyPoints);
  // A copy of the point at -400, which lies where it does, and one more.
  ASSERT_EQ(Copied(), "plotted values:1");
  clipboard.setText(clipboard.text() + "35\t120\r\n");
  StandMarquee(1, -500, 100, 200, -200);
  EditSelection(EditMode::kPaste);
  EXPECT_EQ(Record().NumData, 7);
  EXPECT_EQ(Form().mnuEditUndo.caption, "&Undo Paste");
  const int32_t rows = Record().NumRows;  // the switch line is a row too
  ASSERT_EQ(rows, 8);
  UndoEdits();
  EXPECT_EQ(Record().NumData, 5);
  for (int32_t i = 1; i <= 5; ++i) EXPECT_NE(App().plots.gDataDip(1, i), kNoOrientation) << i;
  for (int32_t i = 6; i <= rows; ++i) EXPECT_EQ(App().plots.gDataDip(1, i), kNoOrientation) << i;
}

// The processed window shows one plot: an edit of another plot neither
// refills it nor moves it to the edited plot; an edit of its own plot does.
TEST_F(EditActionsTest, TheProcessedWindowFollowsOnlyEditsOfThePlotItShows) {
  // The window shows its grid again once it is filled.
  std::vector<int32_t> refills;
  App().hooks.showDataWindow = [&](int kind, bool shown) {
    if (kind == kPlotWindow && shown) refills.push_back(Edit().dataWindows[kPlotWindow].tag);
  };
  FivePoints();
  NewPlot();
  for (int x : {-400, 0, 400}) PointAt(x, 0);
  Edit().gPlotDataShown = true;
  Edit().dataWindows[kPlotWindow].tag = 1;
  // A paste puts back the one point the last cut took.
  struct Case {
    const char* what;
    EditMode mode;
    int32_t plot;  // the plot edited
    float left;    // the marquee's left edge: one point inside
    std::vector<int32_t> refills;
  } cases[] = {{"cut in plot 2", EditMode::kCut, 2, -500, {}},
               {"delete in plot 2", EditMode::kDelete, 2, -100, {}},
               {"paste into plot 2", EditMode::kPaste, 2, -500, {}},
               {"delete in plot 1", EditMode::kDelete, 1, -500, {1}},
               {"paste into plot 1", EditMode::kPaste, 1, 300, {1}},
               {"cut in plot 1", EditMode::kCut, 1, -300, {1}}};
  for (const Case& c : cases) {
    refills.clear();
    App().plots.gCurrentPlot = c.plot;
    // A paste goes where the user is, whatever plot the selection stands on.
    StandMarquee(c.mode == EditMode::kPaste ? 3 - c.plot : c.plot, c.left, 100, 200, -200);
    const int32_t before = Record(c.plot).NumData;
    EditSelection(c.mode);
    EXPECT_EQ(Record(c.plot).NumData, before + (c.mode == EditMode::kPaste ? 1 : -1)) << c.what;
    EXPECT_EQ(refills, c.refills) << c.what;
    EXPECT_EQ(Edit().dataWindows[kPlotWindow].tag, 1) << c.what;
    if (!c.refills.empty()) {  // heading, every main row, the new-point row
      EXPECT_EQ(Edit().dataWindows[kPlotWindow].grid.Rows(), Record(1).NumRows + 2) << c.what;
    }
  }
}

// A copy of the program's own: its switch line and a line of text become rows
// that hold no datum; Undo Paste takes them away with the pasted point.
TEST_F(EditActionsTest, UndoOfAPasteLeavesTheRowsAsTheyWereBefore) {
  FivePoints();
  const std::vector<std::string> before = Snapshot();
  clipboard.setText(std::string(";Tarvelin, ver 9.5.1\r\n") + "/T1\t/P0\t/N1\t/I2\t/C1\t/15\r\n" +
                    "station 12\r\n" + "35\t120\r\n");
  EditSelection(EditMode::kPaste);
  ASSERT_EQ(Record().NumData, 6);
  ASSERT_EQ(Record().NumRows, 8);
  UndoEdits();
  EXPECT_EQ(Record().NumData, 5);
  EXPECT_EQ(Record().NumRows, 5);
  EXPECT_EQ(Record().NumAllRows, 5);
  EXPECT_EQ(Grid().Rows(), 6);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EditActionsTest, AnUndoThatNoLongerFitsThePlotSaysSoAndChangesNothing) {
  FivePoints();
  StandMarquee(1, -250, 100, 300, -200);
  EditSelection(EditMode::kCut);
  Record().DataType = DataType::kLines;  // the grid was rewritten as lines meanwhile
  const std::vector<std::string> after = Snapshot();
  UndoEdits();
  EXPECT_EQ(Snapshot(), after);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(Edit().gUndoCode, kUndoNothing);
}

// ---- a plot of both kinematic axes of each fault

// Plot 1 holds faults with their slip lines; plot 2, current, the P and the T
// axis of each on one net (point 2k - 1 the P axis, 2k the T axis of fault k),
// made and replotted as the Plot menu makes them. Its count of data counts the
// faults, its rows the axes.
class BothAxesPlot : public EditActionsTest {
 protected:
  void MakeAxes() {
    Record(1).ViewOptions[5] = kTrue16;  // the statistics shown, as the new plot takes them
    MakeKinematicPlot(kPAndTOnOnePlot);
    ASSERT_EQ(App().plots.gCurrentPlot, 2);
    ASSERT_EQ(Record(2).AxisLabel, "P & T");
  }
  void Faults() {
    NewPlot();
    Record().PrimaryDataType = PrimaryDataType::kPlanes;
    Record().SecondaryDataType = SecondaryDataType::kLine;
  }
  // The fixture's faults (87 or so in the field; here those of the file).
  void PublishedFaults() {
    Faults();
    ASSERT_GT(LoadFaults(std::string(TARVELIN_FIXTURES) + "/faults_slip.txt"), 20);
    MakeAxes();
  }
  // Three faults, each slip line in its plane: six axes.
  void ThreeFaults() {
    Faults();
    AddPoint(60, 90, 60, 90);
    AddPoint(60, 90, -60, 90);
    AddPoint(30, 300, 30, 300);
    MakeAxes();
    ASSERT_EQ(Record(2).NumRows, 6);
    ASSERT_EQ(Record(2).NumData, 3);
  }
  // The axes of plot 2 drawn inside a marquee with these edges, found over
  // every row of its grid (right edge inside, the others not).
  std::vector<int32_t> AxesWithin(float left, float top, float width, float height) {
    std::vector<int32_t> points;
    const DataGrid& grid = Grid(2);
    for (int32_t row = 1; row < grid.Rows(); ++row) {
      if (grid.TextMatrix(row, 3) == "-9999") continue;
      const double x = GridNumber(grid, row, 1), y = GridNumber(grid, row, 2);
      if (x > left && x <= left + width && y < top && y > top + height)
        points.push_back(static_cast<int32_t>(Val(grid.TextMatrix(row, 0))));
    }
    std::sort(points.begin(), points.end());
    return points;
  }
  // The faults of plot 2 that still have an axis drawn, from its point arrays.
  int32_t FaultsWithAnAxis() {
    const PointArrays& p = App().plots.Points(2);
    int32_t n = 0;
    for (int32_t k = 1; 2 * k <= Record(2).NumRows; ++k)
      n += p.gDataDip(2 * k - 1) != kNoOrientation || p.gDataDip(2 * k) != kNoOrientation;
    return n;
  }
  // Axes chosen as a data window chooses them: their rows, not the marquee.
  void Choose(const std::vector<int32_t>& axes) {
    std::vector<int32_t>& s = Edit().gSelection;
    s.assign(1, 2);
    for (int32_t k : axes) s.push_back(App().plots.gPointGridRow(2, k));
    Edit().gNoSelectionYet = true;
    Edit().gMovingSelection = kTrue16;
  }
  std::string CountLine() {
    const std::string& text = StatisticsBoxText(2, kNormalStatsBox);
    return text.substr(0, text.find("\r\n"));
  }
};

// Select All, or a marquee over either half of the net, takes every axis drawn
// there, and Copy pts copies each of them.
TEST_F(BothAxesPlot, SelectAllAndAMarqueeOnEitherHalfReachEveryAxisDrawn) {
  PublishedFaults();
  const int32_t axes = Record(2).NumRows;
  ASSERT_EQ(axes, 2 * Record(2).NumData);
  struct Case {
    const char* what;
    float left, top, width, height;
  } cases[] = {
      {"select all", -1000, 1000, 2000, -2000},
      {"the eastern half", 0, 1001, 1001, -2002},
      {"the western half", -1001, 1001, 1001, -2002},
      {"the far east", 500, 1001, 501, -2002},
  };
  std::size_t halves = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.what == std::string("select all"))
      EditSelection(EditMode::kSelectAll);
    else
      StandMarquee(2, c.left, c.top, c.width, c.height);
    clipboard.setText(kNothingCopied);
    EditSelection(EditMode::kCopyPoints);
    const std::vector<int32_t> within = AxesWithin(c.left, c.top, c.width, c.height);
    ASSERT_FALSE(within.empty());
    EXPECT_EQ(SelectedPoints(), within);
    EXPECT_EQ(Copied(), "plotted values:" + std::to_string(within.size()));
    if (c.what == std::string("select all")) {
      EXPECT_EQ(within.size(), std::size_t(axes));
    }
    if (c.width == 1001) halves += within.size();
  }
  EXPECT_EQ(halves, std::size_t(axes));
}

// Cutting the axes of the eastern half leaves the western ones drawn and
// counted by their faults; the cut undone brings back every axis and the
// count. Deleted, they leave the western ones for Select All to take.
TEST_F(BothAxesPlot, CuttingTheEasternAxesKeepsTheWesternOnesAndCountsTheirFaults) {
  PublishedFaults();
  const int32_t axes = Record(2).NumRows, faults = Record(2).NumData;
  const std::vector<int32_t> west = AxesWithin(-1001, 1001, 1001, -2002);
  ASSERT_FALSE(west.empty());
  StandMarquee(2, 0, 1001, 1001, -2002);
  EditSelection(EditMode::kCut);
  EXPECT_EQ(AxesWithin(-1000, 1000, 2000, -2000), west);
  EXPECT_EQ(Record(2).NumRows, axes);
  EXPECT_EQ(Record(2).NumData, FaultsWithAnAxis());
  EXPECT_LT(Record(2).NumData, faults);
  EXPECT_EQ(CountLine(), "No. of Data = " + std::to_string(FaultsWithAnAxis()));

  UndoEdits();
  EXPECT_EQ(Record(2).NumData, faults);
  EXPECT_EQ(AxesWithin(-1000, 1000, 2000, -2000).size(), std::size_t(axes));
  EXPECT_EQ(CountLine(), "No. of Data = " + std::to_string(faults));

  StandMarquee(2, 0, 1001, 1001, -2002);
  EditSelection(EditMode::kDelete);
  EXPECT_EQ(Record(2).NumData, FaultsWithAnAxis());
  EditSelection(EditMode::kSelectAll);
  EditSelection(EditMode::kCopyPoints);
  EXPECT_EQ(SelectedPoints(), west);
}

// A fault counts while either of its axes is drawn, whichever act takes them.
TEST_F(BothAxesPlot, AFaultCountsWhileEitherOfItsAxesIsDrawn) {
  ThreeFaults();
  struct Step {
    const char* what;
    std::function<void()> act;
    int32_t count;
  };
  const auto removed = [this](std::vector<int32_t> axes, EditMode mode) {
    return [this, axes, mode] {
      Choose(axes);
      EditSelection(mode);
    };
  };
  // Cells of an axis's row typed in the processed data window, then written back.
  const auto typed = [](int32_t axis, std::vector<std::string> cells) {
    return [axis, cells] {
      ViewPlotData(2);
      IGrid& grid = App().edit.dataWindows[kPlotWindow].grid;
      for (std::size_t c = 0; c < cells.size(); ++c)
        TypeIntoCell(grid, axis, static_cast<int32_t>(c) + 1, cells[c]);
      ValidateEditedDataCell(grid, 2);
    };
  };
  const std::vector<Step> steps = {
      {"the P axis of fault 1 deleted", removed({1}, EditMode::kDelete), 3},
      {"its T axis deleted", removed({2}, EditMode::kDelete), 2},
      {"both axes of fault 2 cut", removed({3, 4}, EditMode::kCut), 1},
      {"the cut undone", [] { UndoEdits(); }, 2},
      {"the P axis of fault 3 typed away", typed(5, {"-9999"}), 2},
      {"and typed back", typed(5, {"40", "100"}), 2},
      {"fault 3's T axis typed away", typed(6, {"-9999"}), 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    App().plots.gCurrentPlot = 2;
    EXPECT_EQ(Record(2).NumData, step.count);
    EXPECT_EQ(Record(2).NumData, FaultsWithAnAxis());
    EXPECT_EQ(CountLine(), "No. of Data = " + std::to_string(step.count));
  }
  // A point added by hand makes the axes lines: each axis drawn is a datum.
  boxes.answers.assign({MsgAnswer::Yes});
  AddStereoPointData("30", "120");
  EXPECT_EQ(Record(2).AxisLabel, "");
  EXPECT_EQ(Record(2).NumData, 4);  // fault 2's axes, fault 3's P axis and the new point
}

}  // namespace
}  // namespace tv
