// Overlaid points are drawn by what they hold, whichever set the plot's own
// points show: selected with the marquee, each is copied by Copy and by Copy
// all fields.
#include <gtest/gtest.h>

#include <string>

#include "../data/DescribedPlots.h"
#include "data/ShownPoints.h"
#include "editing/EditActions.h"
#include "editing/Selection.h"

namespace tv {
namespace {

using namespace tv::testing;

const Format kFaults{1,     PrimaryDataType::kPlanes, SecondaryDataType::kLine, false, false, false,
                     false, DataType::kLines};
const Format kLines{1,     PrimaryDataType::kLines, SecondaryDataType::kNone, false, false, false,
                    false, DataType::kLines};

struct CopyCase {
  const char* name;
  bool slipLinesShown;
  bool allFields;
  const char* lines;  // the data lines copied
};
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class OverlaidPointsCopy : public DescribedPlotsTest,
                           public ::testing::WithParamInterface<CopyCase> {};

TEST_P(OverlaidPointsCopy, EverySelectedOverlaidPointIsCopied) {
  const CopyCase& c = GetParam();
  const std::string faults = folder / "faults.txt";
  WriteAll(faults, "30\t045\t25\t070\r\n50\t100\t10\t020\r\n60\t200\t0\t110\r\n");
  Format shown = Applied(kFaults, c.slipLinesShown);
  shown.primaryShown = !c.slipLinesShown;
  const int32_t plot = Open(faults, shown);
  ASSERT_EQ(ShowsSecondarySet(App().plots.gPlotData(plot)), c.slipLinesShown);

  const std::string lines = folder / "lines.txt";
  WriteAll(lines, "10\t010\r\n20\t020\r\n");
  files.Queue(FileChoice{lines, 1});
  Describe(kLines);
  ASSERT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  const PlotRecord& r = App().plots.gPlotData(plot);
  ASSERT_EQ(r.Overlays(0, 0), 1);
  ASSERT_EQ(r.NumAllRows, 5);

  // The marquee over the whole net takes the last overlay's points.
  EditState& edit = App().edit;
  edit.gSelection.assign(1, plot);
  edit.gMarquee = {0, -1100, 1100, 2200, -2200, 0, kMarqueeMark, 0, 0};
  edit.gMovingSelection = kTrue16;
  edit.marqueeFresh = true;
  edit.gNoSelectionYet = false;
  boxes.shown.clear();
  EditSelection(c.allFields ? EditMode::kCopyAllFields : EditMode::kCopyPoints);
  EXPECT_EQ(SelectedRows(), (std::vector<int32_t>{4, 5}));
  EXPECT_TRUE(boxes.shown.empty());

  const std::string text = clipboard.text();
  const std::size_t tag = text.find("\r\n");
  const std::size_t switches = text.find("\r\n", tag + 2);
  ASSERT_NE(switches, std::string::npos) << text;
  EXPECT_EQ(text.substr(switches + 2), c.lines);
}

// All fields follow the plot's description: a plane and its slip line, the
// overlaid lines holding none.
const CopyCase kCopies[] = {
    {"slip lines shown, copy", true, false, "10\t010\r\n20\t020\r\n"},
    {"slip lines shown, copy all fields", true, true,
     "10\t010\t-9999\t-9999\r\n20\t020\t-9999\t-9999\r\n"},
    {"planes shown, copy", false, false, "10\t010\r\n20\t020\r\n"},
    {"planes shown, copy all fields", false, true,
     "10\t010\t-9999\t-9999\r\n20\t020\t-9999\t-9999\r\n"},
};
INSTANTIATE_TEST_SUITE_P(BothSetsBothCopies, OverlaidPointsCopy, ::testing::ValuesIn(kCopies));

}  // namespace
}  // namespace tv
