#pragma once
// Acts given up at a question or a dialog, for the tests that each leaves the
// plot as it was: a plot of faults with appended numbers, opened from a text
// file as a user opens it, with one edit made before the act (so that Undo
// has something to undo), and the plot as both its saves hold it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../mapinfo/ImportDoubles.h"
#include "data/ClassAssignment.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "editing/EditActions.h"
#include "editing/EditState.h"
#include "geometry/Constants.h"
#include "shell/PlotGestures.h"
#include "shell/PlotModes.h"

namespace tv {

// Faults (site, dip, dip direction, slip-line plunge and trend) with an
// appended number in column 6 (and a text in column 7 when `withText`), the
// primary set (or the slip lines, when `slipLines`) plotted as `plotAs`;
// without the site column (as the text save writes them) when `withSite` is
// false, every column one to the left. The faults' dips and dip directions
// are read as `primary`.
inline ScriptedDialogRunner::Script FaultsWithNumbers(
    DataType plotAs = DataType::kPlanes, bool withText = false, bool withSite = true,
    bool slipLines = false, PrimaryDataType primary = PrimaryDataType::kPlanes) {
  const int first = withSite ? 2 : 1;  // the dip's column
  return [=](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickCheck(Chk::TableHeadings, 0, false);
    f.ClickOption(Opt::Primary, Code(primary));
    f.ClickOption(Opt::Secondary, Code(SecondaryDataType::kLine));
    const std::pair<int, int> columns[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}};
    for (const auto& [box, column] : columns)
      f.TypeComboText(Cbo::Columns, box, std::to_string(first + column));
    f.ClickTab(kAppendedDataPage);
    f.ClickCheck(Chk::Appended, 6, false);
    f.ClickCheck(Chk::Appended, 8, true);
    f.ClickCheck(Chk::Appended, 9, withText);
    f.TypeComboText(Cbo::Columns, 8, std::to_string(first + 4));
    if (withText) f.TypeComboText(Cbo::Columns, 9, std::to_string(first + 5));
    f.ClickTab(kPlotAsPage);
    f.ClickCheck(Chk::SecondaryData, 0, slipLines);
    f.PressDataType(plotAs);
  };
}

// Classes of a plot's appended numbers in three ranges: up to 2.5, to 10
// and to 60.
inline void ClassifyInThreeRanges(PlotRecord& r) {
  r.ClassifMode = ClassifMode::kByValueRanges;
  r.ClassTable(0, 0) = Tagged(int32_t{3});
  r.ClassTable(0, 1) = Tagged(0.0);
  r.ClassTable(0, 2) = Tagged(2.5);
  r.ClassTable(0, 3) = Tagged(10.0);
  r.ClassTable(0, kTopLimitRow) = Tagged(60.0);
}

class GivenUpActs : public ImportTest {
 protected:
  // The program as its start-up leaves it: a data type clicked takes effect.
  void SetUp() override {
    ImportTest::SetUp();
    App().shell.gAcceptDataTypeClick = kTrue16;
  }

  // A text file of rows in the save folder; its path.
  std::string WriteRows(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = SaveFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    return path;
  }

  // Stands a marquee around one point of a plot, as a drag leaves it.
  static void StandMarqueeAround(int32_t plot, int32_t point) {
    MarqueeAround(plot, point);
    EditState& edit = App().edit;
    edit.gMarquee[0] = edit.gMarquee[5] = 0;
    edit.gMarquee[6] = kMarqueeMark;
    edit.gMovingSelection = kTrue16;
    edit.marqueeFresh = true;
  }

  // Three faults valued 1, 2 and 50, opened and shown by their slip lines with
  // contours; the fault valued 50 (point 3) cut, and the plot saved as a plot
  // file, so that it is unmarked and Undo brings the cut fault back.
  int32_t FaultsWithOneCut() {
    runner.scripts.push_back(FaultsWithNumbers());
    const std::string path = WriteRows(
        "faults.txt",
        {"F1\t30\t045\t25\t070\t1", "F2\t50\t100\t10\t020\t2", "F3\t60\t200\t0\t110\t50"});
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    PlotRecord& r = Record(plot);
    EXPECT_EQ(r.NumData, 3);
    ToggleSecondaryData();
    EXPECT_EQ(r.UseSecondary, kTrue16);
    r.SymbolMode = SymbolMode::kContours;
    StandMarqueeAround(plot, 3);
    EditSelection(EditMode::kCut);
    EXPECT_EQ(r.NumData, 2);
    saveSucceeds = true;
    int16_t mode = kSaveAs;
    EXPECT_TRUE(SavePlot(mode));
    EXPECT_EQ(r.Changed, kFalse16);
    boxes.shown.clear();
    boxes.answers.clear();
    return plot;
  }

  // The plot left as `before` holds it, and Undo then undoing the cut made
  // before the act: the cut fault is counted again.
  void ExpectLeftAsItWas(int32_t plot, const PlotAsSaved& before) {
    const PlotAsSaved after = SavedNow(plot);
    EXPECT_EQ(Difference(after.text, before.text), "") << "text save";
    EXPECT_EQ(Difference(after.plotFile, before.plotFile), "") << "plot file";
    EXPECT_EQ(after.changed, before.changed);
    ASSERT_EQ(App().plots.gCurrentPlot, plot);
    UndoEdits();
    EXPECT_EQ(Record(plot).NumData, 3) << "Undo brings the cut fault back";
    EXPECT_EQ(Record(plot).AppendedRange(0, 1), 50);
  }
};

}  // namespace tv
