// A classified plot edited, then saved as a plot file and read back: the same
// points, classes, appended values and statistics.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GivenUpActs.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/DataRotation.h"
#include "data/ClassAssignment.h"
#include "density/StatisticsText.h"
#include "editing/DataWindows.h"
#include "replot/Replot.h"
#include "shell/PlotMenus.h"

namespace tv {
namespace {

// Opens six small faults as a classified plot, edits the plot through the program's own commands,
// then checks that saving and reopening loses nothing. Every test starts from OpenClassified and
// hands the edited plot to ExpectRoundTrip, which compares the plots through the text that Seen
// builds. The helpers share the application's current plot: opening, reading back and Seen all
// change it, so code that acts on the current plot must set it first. Scripted answers for the
// format dialog have to be queued before the file that needs them is opened.
const std::vector<std::string> kFaults = {
    "F1\t30\t045\t25\t070\t1\tA", "F2\t50\t100\t10\t020\t2\tB", "F3\t60\t200\t0\t110\t3\tA",
    "F4\t20\t300\t15\t280\t4\tC", "F5\t70\t150\t40\t170\t5\tB", "F6\t45\t250\t30\t220\t50\tA"};

// Lets the classification dialog's model run without a window: its view calls do nothing, and
// there is no surface to paint symbols on.
class NoClassificationWindow : public ClassificationDialogView {
 public:
  void Refresh() override {}
  Surface* SymbolBox(int) override { return nullptr; }
  void PlaceWindow() override {}
  void OpenWindow() override {}
  void HideWindow() override {}
  void RestoreWindow() override {}
};

class EditedRoundTrips : public GivenUpActs {
 protected:
  // The classes are set on the record first; the replot with true then works them out for the
  // points. The new plot is left current.
  int32_t OpenClassified() {
    runner.scripts.push_back(FaultsWithNumbers(DataType::kPlanes, true));
    EXPECT_EQ(OpenPlot(OpenMode::kFile, WriteRows("faults.txt", kFaults)), OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    ClassifyInThreeRanges(Record(plot));
    ReplotActivePlot(true);
    return plot;
  }
  // Every point's place, symbol and class, and the statistics text.
  static std::string Seen(int32_t plot) {
    // The replot acts on the current plot, so this comes first. It is not put back: callers find
    // `plot` current afterwards.
    App().plots.gCurrentPlot = plot;
    ReplotActivePlot(true);
    const PlotRecord& r = App().plots.gPlotData(plot);
    PointArrays& p = App().plots.Points(plot);
    std::ostringstream out;
    out << "n=" << r.NumData << "\n";
    // A row that holds no point (the pasted copy's parameter line) is left out.
    const DataGrid& grid = App().plots.grdData(plot);
    // Row 0 is the heading, and column 0 holds the point's number, which need not equal its row.
    // Points are listed in grid order, so a changed order of rows shows up as a difference too.
    for (int32_t row = 1; row < grid.Rows(); ++row)
      if (const int32_t i = std::stoi(grid.TextMatrix(row, 0)); p.gDataDip(i) >= 0)
        out << p.gDataDip(i) << "/" << p.gDataAz(i) << " " << p.gPointSymbol(i).str() << " "
            << p.gPointDensityClass(i) << " " << p.gPointBaseSymbol(i).str() << "\n";
    std::string stats = NormalStatisticsText(r, CurrentTextConventions());
    out << stats;
    return out.str();
  }
  // Reads into a new plot window, so the plot that was saved stays open for comparison. The new
  // plot is left current.
  int32_t ReadBack(int32_t plot) {
    const std::string path = SaveFolder() + "/back.tpx";
    EXPECT_TRUE(WritePlotFile(path, plot));
    NewPlotWindow();
    const int32_t read = App().plots.gCurrentPlot;
    std::string version;
    EXPECT_TRUE(ReadPlotFile(path, read, version));
    return read;
  }
  int32_t ReopenText(int32_t plot) {
    const std::string path = SaveFolder() + "/back.txt";
    EXPECT_TRUE(WritePlotText(path, plot));
    // The text save leaves out the site column the faults were opened with.
    runner.scripts.push_back(FaultsWithNumbers(DataType::kPlanes, true, false));
    boxes.shown.clear();
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    return App().plots.gCurrentPlot;
  }
  // The text save holds whole degrees: with `wholeDegrees` false the plot's
  // figures may come from finer orientations, and only its points are compared.
  void ExpectRoundTrip(int32_t plot, const char* what, bool wholeDegrees = true) {
    const std::string now = Seen(plot);
    // The text round trip is made only while the primary data are shown; a plot showing its
    // secondary data is checked through the plot file alone.
    if (Record(plot).UseSecondary == kFalse16) {
      const int32_t again = ReopenText(plot);
      // The reopened plot is given the same mode and class table, so that Seen, which replots,
      // sorts its points into the same classes.
      Record(again).ClassifMode = Record(plot).ClassifMode;
      Record(again).ClassTable = Record(plot).ClassTable;
      const std::string reopened = Seen(again);
      // Cutting both texts at "No. of Data", where the statistics begin, leaves the count,
      // orientations, symbols and classes to compare.
      if (wholeDegrees)
        EXPECT_EQ(reopened, now) << what << ": text";
      else
        EXPECT_EQ(reopened.substr(0, reopened.find("No. of Data")),
                  now.substr(0, now.find("No. of Data")))
            << what << ": text";
      // Seen(again) left the reopened text plot current.
      App().plots.gCurrentPlot = plot;
    }
    // Saves, reads and saves again: comparing the two saves also catches differences that Seen
    // does not list.
    const PlotAsSaved saved = SavedNow(plot, "first");
    const int32_t read = ReadBack(plot);
    EXPECT_EQ(Seen(read), now) << what << ": plot file";
    const PlotAsSaved again = SavedNow(read, "second");
    EXPECT_EQ(Difference(again.text, saved.text), "") << what << ": text of read plot";
    EXPECT_EQ(Difference(again.plotFile, saved.plotFile), "") << what << ": plot file of read plot";
  }
};

TEST_F(EditedRoundTrips, Classified) { ExpectRoundTrip(OpenClassified(), "classified"); }

TEST_F(EditedRoundTrips, Rotated) {
  const int32_t plot = OpenClassified();
  RotationBoxes b;
  b.angle = {"", "30", "045", "0", "25"};
  RotateData(kRotateAboutAxis, b);
  // Turning about an inclined axis gives orientations between whole degrees, which the text save
  // rounds, so the statistics are not compared for text.
  ExpectRoundTrip(plot, "rotated", false);
}

TEST_F(EditedRoundTrips, Unfolded) {
  const int32_t plot = OpenClassified();
  // With the secondary data shown, ExpectRoundTrip skips its text part.
  ToggleSecondaryData();
  ASSERT_EQ(Record(plot).UseSecondary, kTrue16);
  ReplotActivePlot(true);
  const std::string before = Seen(plot);
  RotationBoxes b;
  b.angle = {"", "10", "045", "0", "0"};
  RotateData(kUnfoldAboutGivenAxis, b);
  // Guards against an unfolding that changes nothing, which would make the round trip prove no
  // more than the unedited case.
  ASSERT_NE(Seen(plot), before);
  ExpectRoundTrip(plot, "unfolded");
}

TEST_F(EditedRoundTrips, CutAndUndone) {
  const int32_t plot = OpenClassified();
  const std::string before = Seen(plot);
  // Taken before the cut, so that the undo is measured against the saved text as well as against
  // what is seen.
  const PlotAsSaved saved = SavedNow(plot, "before");
  StandMarqueeAround(plot, 2);
  EditSelection(EditMode::kCut);
  ASSERT_EQ(Record(plot).NumData, 5);
  UndoEdits();
  ASSERT_EQ(Record(plot).NumData, 6);
  EXPECT_EQ(Seen(plot), before);
  const PlotAsSaved after = SavedNow(plot, "after");
  EXPECT_EQ(Difference(after.text, saved.text), "");
  ExpectRoundTrip(plot, "undone");
}

TEST_F(EditedRoundTrips, ValueEdited) {
  const int32_t plot = OpenClassified();
  ViewPlotData(plot);
  IGrid& grid = App().edit.dataWindows[kPlotWindow].grid;
  TypeIntoCell(grid, 2, 5, "20");
  // Each typed cell is validated before the next is touched, as this is the step that accepts the
  // entry for the plot.
  ASSERT_TRUE(ValidateEditedDataCell(grid, plot));
  TypeIntoCell(grid, 3, 6, "C");
  ASSERT_TRUE(ValidateEditedDataCell(grid, plot));
  const std::string seen = Seen(plot);
  // The values 1, 2, 3, 4, 5 and 50 add up to 65; with 2 replaced by 20 they make 83, and 83 / 6 =
  // 13.8333.
  EXPECT_NE(seen.find("Mean Appended value: 13.8333"), std::string::npos) << seen;
  ExpectRoundTrip(plot, "edited");
}

TEST_F(EditedRoundTrips, CopiedWithAllFieldsIntoAnother) {
  const int32_t from = OpenClassified();
  const int32_t into = OpenClassified();
  StandMarqueeAround(from, 6);
  // Both plots are open and the one opened last is current, so the source is made current for the
  // copy and the target for the paste.
  App().plots.gCurrentPlot = from;
  boxes.shown.clear();
  EditSelection(EditMode::kCopyAllFields);
  App().plots.gCurrentPlot = into;
  EditSelection(EditMode::kPaste);
  EXPECT_TRUE(boxes.shown.empty())
      << "a copy of every field joins a plot of the same fields unasked";
  ASSERT_EQ(Record(into).NumData, 7);
  // The copy's parameter line is a row of its own: the point is number 8.
  const std::string seen = Seen(into);
  // The pasted point brings a second 50: (65 + 50) / 7 = 16.4286. The parameter line must not
  // count as a datum, or the divisor would be 8.
  EXPECT_NE(seen.find("Mean Appended value: 16.4286"), std::string::npos) << seen;
  EXPECT_EQ(App().plots.Points(into).gAppNonNumValue(8), "A");
  EXPECT_EQ(App().plots.gAppNumValue(into, 8), 50.0f);
  ExpectRoundTrip(into, "pasted");
  // The round trip has made other plots current since the paste; the undo must still reach the
  // paste in `into`.
  UndoEdits();
  EXPECT_EQ(Record(into).NumData, 6);
}
// Equal Ranges chosen in the classification dialog: every valued fault,
// the highest at the top limit too, is classified, and stays so.
TEST_F(EditedRoundTrips, EqualRangesFromTheDialog) {
  const int32_t plot = OpenClassified();
  // Clears the classes OpenClassified made, so that those found below can only come from the
  // dialog.
  Record(plot).ClassifMode = ClassifMode::kNotClassified;
  ReplotActivePlot(true);
  NoClassificationWindow window;
  ClassificationDialogModel& d = ClassificationDialog();
  d.AttachView(&window);
  cmdClassifToggle(true);
  d.ClickClassif(1);
  d.SetCountText(0, "3");
  d.PickRangeProcedure(0);
  d.ClickOK();
  // The view is a local object, so it is detached from the shared model before it goes out of
  // scope.
  d.AttachView(nullptr);
  ASSERT_EQ(Record(plot).ClassifMode, ClassifMode::kByValueRanges);
  // Three equal ranges from 1 to 50 are 49 / 3 = 16.33 wide, with limits near 17.33 and 33.67. The
  // value 50 lies exactly on the last limit, and a strict comparison there would leave only 5
  // classified.
  EXPECT_EQ(Record(plot).NumClassified, 6);
  const std::string seen = Seen(plot);
  // 1 to 50 in three: the faults valued 1 to 5 in the first class, 50 in the last.
  EXPECT_EQ(seen.substr(0, seen.find("No. of Data")),
            "n=6\n50/100 050302 0 240203\n70/150 050302 0 240203\n30/45 050302 0 240203\n"
            "20/300 050302 0 240203\n60/200 050302 0 240203\n45/250 050302 0 080203\n");
  ExpectRoundTrip(plot, "equal ranges");
}

}  // namespace
}  // namespace tv
