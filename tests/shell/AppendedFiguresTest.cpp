#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GivenUpActs.h"
#include "data/ClassAssignment.h"
#include "density/StatisticsText.h"
#include "editing/DataWindows.h"
#include "editing/EditState.h"
#include "replot/Replot.h"
#include "shell/PlotMenus.h"

namespace tv {
namespace {

// Six faults, the sixth (point 6) valued 50, the others 1 to 5.
const std::vector<std::string> kSixFaults = {"F1\t30\t045\t25\t070\t1", "F2\t50\t100\t10\t020\t2",
                                             "F3\t60\t200\t0\t110\t3",  "F4\t20\t300\t15\t280\t4",
                                             "F5\t70\t150\t40\t170\t5", "F6\t45\t250\t30\t220\t50"};

// What a plot's statistics text and record say of its appended numbers.
struct Figures {
  std::vector<std::string> lines;  // the text's appended-value lines
  std::vector<std::string> found;  // the distinct numbers found, in order
  bool operator==(const Figures&) const = default;
};
void PrintTo(const Figures& f, std::ostream* out) {
  for (const std::string& l : f.lines) *out << "[" << l << "] ";
  *out << "found";
  for (const std::string& v : f.found) *out << " " << v;
}

// The figures of a plot's appended numbers as its statistics text and record
// show them.
Figures FiguresOf(int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  Figures f;
  const std::string text = NormalStatisticsText(r, CurrentTextConventions());
  for (const char* head : {"Min.Appended value: ", "Max.Appended value: ", "Mean Appended value: ",
                           "StdDev. of Appended values: "}) {
    const std::size_t at = text.find(head);
    f.lines.push_back(at == std::string::npos ? std::string("none")
                                              : text.substr(at, text.find('\r', at) - at));
  }
  for (int k = 0; k < kFoundValues; ++k)
    if (const std::string v = r.FoundTypes(0, k).text(); !v.empty()) f.found.push_back(v);
  return f;
}

class AppendedFigures : public GivenUpActs, public ::testing::WithParamInterface<int16_t> {
 protected:
  // The faults opened, shown by their slip lines and classified by value
  // ranges (drawn as symbols, or with their gridded values) in a table the
  // user set: 0 to 2.5, 2.5 to 10 and 10 to 60.
  int32_t OpenClassified(const std::vector<std::string>& faults, const std::string& name) {
    runner.scripts.push_back(FaultsWithNumbers());
    EXPECT_EQ(OpenPlot(OpenMode::kFile, WriteRows(name, faults)), OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    ToggleSecondaryData();
    PlotRecord& r = Record(plot);
    EXPECT_EQ(r.UseSecondary, kTrue16) << name;
    ClassifyInThreeRanges(r);
    r.ClassifPlotType = GetParam();
    ReplotActivePlot(true);
    return plot;
  }
};

// After every act that changes which faults are counted, the statistics text
// gives the appended numbers of the faults counted, as the same plot opened
// without those no longer counted gives them; the class table stays as set.
TEST_P(AppendedFigures, FollowThePointsCounted) {
  const std::vector<std::string> five(kSixFaults.begin(), kSixFaults.end() - 1);
  const Figures ofFive = FiguresOf(OpenClassified(five, "five.txt"));
  const Figures ofSix = FiguresOf(OpenClassified(kSixFaults, "six.txt"));
  ASSERT_EQ(ofFive.found, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  ASSERT_NE(ofFive.lines, ofSix.lines);

  const int32_t plot = App().plots.gCurrentPlot;
  const PlotRecord& r = Record(plot);
  const Table2<Tagged> table = r.ClassTable;

  StandMarqueeAround(plot, 6);
  EditSelection(EditMode::kCut);
  ASSERT_EQ(r.NumData, 5);
  EXPECT_EQ(FiguresOf(plot), ofFive) << "cut";

  UndoEdits();
  ASSERT_EQ(r.NumData, 6);
  EXPECT_EQ(FiguresOf(plot), ofSix) << "undone";

  StandMarqueeAround(plot, 6);
  EditSelection(EditMode::kDelete);
  ASSERT_EQ(r.NumData, 5);
  EXPECT_EQ(FiguresOf(plot), ofFive) << "deleted";

  // Back to six, then the sixth fault's slip line made missing in the data window.
  const int32_t again = OpenClassified(kSixFaults, "six-again.txt");
  ViewPlotData(again);
  IGrid& grid = App().edit.dataWindows[kPlotWindow].grid;
  TypeIntoCell(grid, 6, 3, "-9999");
  ASSERT_TRUE(ValidateEditedDataCell(grid, again));
  ASSERT_EQ(Record(again).NumData, 5);
  EXPECT_EQ(FiguresOf(again), ofFive) << "slip line made missing";

  EXPECT_TRUE(Record(plot).ClassTable == table);
  EXPECT_TRUE(Record(again).ClassTable == table);
}

// An overlay's values are in no figure of the plot, while it is drawn and
// after Edit > Remove Overlay, which redraws without recalculating.
TEST_P(AppendedFigures, LeaveAnOverlaysValuesOut) {
  const std::vector<std::string> five(kSixFaults.begin(), kSixFaults.end() - 1);
  const int32_t plot = OpenClassified(five, "five.txt");
  const Figures ofFive = FiguresOf(plot);
  runner.scripts.push_back(FaultsWithNumbers());
  files.Queue(FileChoice{WriteRows("sixth.txt", {kSixFaults.back()}), 1});
  ASSERT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  ASSERT_EQ(Record(plot).Overlays(0, 0), 1);
  ASSERT_EQ(App().plots.Points(plot).gAppNumValue(6), 50);
  EXPECT_EQ(FiguresOf(plot), ofFive) << "overlaid";

  RemoveLastOverlayItem();
  ASSERT_EQ(Record(plot).Overlays(0, 0), 0);
  EXPECT_EQ(FiguresOf(plot), ofFive) << "removed";
}

INSTANTIATE_TEST_SUITE_P(Presentations, AppendedFigures, ::testing::Values(0, 1));

// Nine faults valued 1 to 9 shown by their planes and classified by their
// values, and a fault valued 100.
class OverlaidFigures : public GivenUpActs {
 protected:
  static std::vector<std::string> Faults(int first, int last) {
    std::vector<std::string> faults;
    for (int v = first; v <= last; ++v)
      faults.push_back("F" + std::to_string(v) + "\t" + std::to_string(10 + 7 * (v % 10)) + "\t" +
                       std::to_string(v * 37 % 360) + "\t5\t" + std::to_string(v * 37 % 360) +
                       "\t" + std::to_string(v));
    return faults;
  }
  int32_t OpenNine(const std::string& name) {
    runner.scripts.push_back(FaultsWithNumbers());
    EXPECT_EQ(OpenPlot(OpenMode::kFile, WriteRows(name, Faults(1, 9))), OpenResult::kOpened);
    return Classified();
  }
  // The current plot classified in three ranges of its values, which its
  // statistics then show the figures of.
  int32_t Classified() {
    const int32_t plot = App().plots.gCurrentPlot;
    ClassifyInThreeRanges(Record(plot));
    ReplotActivePlot(false);
    return plot;
  }
  // The plot's text save opened as a new plot (dip, dip direction, slip line
  // and number in columns 1 to 5), and classified as it was.
  int32_t ReopenedText(int32_t plot) {
    const std::string path = SaveFolder() + "/overlaid.txt";
    EXPECT_TRUE(WritePlotText(path, plot));
    runner.scripts.push_back(FaultsWithNumbers(DataType::kPlanes, false, false));
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    return Classified();
  }
  int32_t ReopenedPlotFile(int32_t plot) {
    const std::string path = SaveFolder() + "/overlaid.tpx";
    EXPECT_TRUE(WritePlotFile(path, plot));
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    return App().plots.gCurrentPlot;
  }
};

// The figures of the appended values are those of the plot's own points
// counted: an overlaid point, drawn but not counted, whose value no save
// keeps, gives none. So the plot overlaid shows the figures of its nine, and
// so does each save opened again, before and after a replot that
// recalculates, and a cut of the overlaid point and its undo.
TEST_F(OverlaidFigures, AreThePlotsOwnBeforeAndAfterEitherSave) {
  const Figures ofNine = FiguresOf(OpenNine("nine.txt"));
  ASSERT_EQ(ofNine.lines[1], "Max.Appended value: 9");

  const int32_t plot = OpenNine("overlaid.txt");
  runner.scripts.push_back(FaultsWithNumbers());
  files.Queue(FileChoice{WriteRows("hundred.txt", Faults(100, 100)), 1});
  ASSERT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  ASSERT_EQ(Record(plot).Overlays(0, 0), 1);
  ASSERT_EQ(App().plots.Points(plot).gAppNumValue(10), 100);
  EXPECT_EQ(FiguresOf(plot), ofNine) << "overlaid";
  ReplotActivePlot(true);
  EXPECT_EQ(FiguresOf(plot), ofNine) << "overlaid, recalculated";

  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "text save" : "plot file");
    App().plots.gCurrentPlot = plot;
    const int32_t reopened = text ? ReopenedText(plot) : ReopenedPlotFile(plot);
    ASSERT_NE(reopened, plot);
    EXPECT_EQ(FiguresOf(reopened), ofNine) << "reopened";
    ReplotActivePlot(true);
    EXPECT_EQ(FiguresOf(reopened), ofNine) << "recalculated";
    if (text) continue;
    // The overlaid point cut and the cut undone.
    StandMarqueeAround(reopened, 10);
    EditSelection(EditMode::kCut);
    ASSERT_EQ(Record(reopened).NumAllRows, 9);
    EXPECT_EQ(FiguresOf(reopened), ofNine) << "cut";
    UndoEdits();
    ASSERT_EQ(Record(reopened).NumAllRows, 10);
    EXPECT_EQ(FiguresOf(reopened), ofNine) << "undone";
  }
}

// A plot file an earlier version saved holds figures that took an overlaid
// point's value in; opened, the plot shows those of its own points, as its
// first recalculation would.
TEST_F(OverlaidFigures, OfAnEarlierPlotFileAreThePlotsOwnOnceOpened) {
  const Figures ofNine = FiguresOf(OpenNine("nine.txt"));
  const int32_t plot = OpenNine("overlaid.txt");
  runner.scripts.push_back(FaultsWithNumbers());
  files.Queue(FileChoice{WriteRows("hundred.txt", Faults(100, 100)), 1});
  ASSERT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  PlotRecord& r = Record(plot);
  r.AppendedRange(0, 1) = 100;
  r.FoundTypes(0, 9) = Tagged(100.0F);
  ASSERT_NE(FiguresOf(plot), ofNine);

  App().plots.gCurrentPlot = plot;
  const int32_t reopened = ReopenedPlotFile(plot);
  ASSERT_NE(reopened, plot);
  EXPECT_EQ(FiguresOf(reopened), ofNine) << "opened";
  ReplotActivePlot(true);
  EXPECT_EQ(FiguresOf(reopened), ofNine) << "recalculated";
}

}  // namespace
}  // namespace tv
