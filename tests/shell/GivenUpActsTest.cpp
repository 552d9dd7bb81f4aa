#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GivenUpActs.h"
#include "analysis/RotationDialog.h"
#include "mapinfo/TableImport.h"

namespace tv {
namespace {

using Script = ScriptedDialogRunner::Script;

void Cancelled(ModalDialog& d) { d.Dismiss(); }

// The fault F4 without a slip line, then more than a thousand rows that hold
// no data: the reading stops at the limit and offers the format again.
ScriptedTable FaultThenNothing() {
  ScriptedTable t;
  t.columns = {"Site", "Dip", "DipDir", "Plunge", "Trend", "Value"};
  t.rows = {{"F4", "45", "300", "-9999", "-9999", "7"}};
  for (int i = 0; i < 1001; ++i) t.rows.push_back({"", "", "", "", "", ""});
  return t;
}

class GivenUpActCases;

// One act given up: what the user does, the answers to the questions it asks,
// and words of the last question, at which it was given up (empty: a dialog
// was cancelled).
struct GivenUpAct {
  const char* name;
  std::function<void(GivenUpActCases&)> act;
  std::vector<MsgAnswer> answers;
  std::string question;
};
void PrintTo(const GivenUpAct& c, std::ostream* out) { *out << c.name; }

class GivenUpActCases : public GivenUpActs, public ::testing::WithParamInterface<GivenUpAct> {
 public:
  // A table added unlinked, its format answered at each showing by `formats`
  // (described as faults, unless told otherwise).
  void AddTable(ScriptedTable table,
                std::vector<Script> formats = {FaultsWithNumbers(), FaultsWithNumbers()}) {
    Open("More", std::move(table));
    for (Script& format : formats) runner.scripts.push_back(std::move(format));
    PasteMITable(kImportAddUnlinked);
  }
  // The rows of FaultThenNothing pasted as another program's text, the format
  // answered at each showing by `formats`.
  void PasteFaultThenNothing(std::vector<Script> formats) {
    std::string text = "F4\t45\t300\t-9999\t-9999\t7\r\n";
    for (int i = 0; i < 1001; ++i) text += "\t\t\t\t\t\r\n";
    clipboard.setText(text);
    for (Script& format : formats) runner.scripts.push_back(std::move(format));
    EditSelection(EditMode::kPaste);
  }
  void SaveAsCancelled() {
    saveSucceeds = false;
    int16_t mode = kSaveAs;
    EXPECT_FALSE(SavePlot(mode));
  }
  // Another program's text of one fault with a rock name pasted, its format
  // described so.
  void Paste(Script format) {
    clipboard.setText("F5\t40\t300\t20\t320\t9\tgranite\r\n");
    runner.scripts.push_back(std::move(format));
    EditSelection(EditMode::kPaste);
  }
  // A file of one fault merged, its format described so.
  void Merge(Script format) {
    files.Queue(FileChoice{WriteRows("more.txt", {"F5\t40\t300\t20\t320\t9"}), 1});
    runner.scripts.push_back(std::move(format));
    EXPECT_NE(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
  }
  // A file of comments alone merged, the format answered at each showing by
  // `formats`.
  void MergeNothing(std::vector<Script> formats) {
    files.Queue(FileChoice{WriteRows("more.txt", std::vector<std::string>(3, "; no data")), 1});
    for (Script& format : formats) runner.scripts.push_back(std::move(format));
    EXPECT_NE(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
  }
  void Answer(const std::vector<MsgAnswer>& answers) {
    boxes.answers.assign(answers.begin(), answers.end());
  }
};

const char* const kReplotQuestion = "This will replot the data in the active plot";
// Faults described as planes meet the slip lines the plot shows.
const char* const kPlanesWithLines = "planes with line data in this plot";

// The report of a reading stopped at the limit, before the format is offered again.
const char* const kThousandInvalid = "The first 1000 datalines were found to contain invalid data";
const char* const kAllInvalid = "All datalines were found to contain invalid data";

// Faults plotted as lines: the format dialog asks first whether their planes
// are to be plotted so.
constexpr MsgAnswer kPlanesAsLines = MsgAnswer::Ok;

const GivenUpAct kGivenUpActs[] = {
    {"the switch of the set shown, Cancel at its replot question",
     [](GivenUpActCases&) { EXPECT_FALSE(ToggleSecondaryData()); },
     {MsgAnswer::Cancel},
     kReplotQuestion},
    // The first reading stops at the limit of rows without data, and the
    // report offers the format again.
    {"a table added, its format confirmed again after the report, Cancel at the question that "
     "follows",
     [](GivenUpActCases& t) { t.AddTable(FaultThenNothing()); },
     {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Cancel},
     kPlanesWithLines},
    {"a table added, its format dialog cancelled",
     [](GivenUpActCases& t) { t.AddTable(FaultThenNothing(), {Cancelled}); },
     {},
     ""},
    {"a table added, Cancel at the question of its kind",
     [](GivenUpActCases& t) { t.AddTable(FaultThenNothing(), {FaultsWithNumbers()}); },
     {MsgAnswer::Cancel},
     kPlanesWithLines},
    {"a table added, its format cancelled at the second showing, after the report",
     [](GivenUpActCases& t) {
       t.AddTable(FaultThenNothing(), {FaultsWithNumbers(), Cancelled});
     },
     {MsgAnswer::Ok, MsgAnswer::Ok},
     kThousandInvalid},
    {"a table added, its format cancelled at the third showing, after the second report",
     [](GivenUpActCases& t) {
       t.AddTable(FaultThenNothing(), {FaultsWithNumbers(), FaultsWithNumbers(), Cancelled});
     },
     {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok},
     kThousandInvalid},
    {"the same rows pasted, the format cancelled at the second showing, after the report",
     [](GivenUpActCases& t) {
       t.PasteFaultThenNothing({FaultsWithNumbers(), Cancelled});
     },
     {MsgAnswer::Ok},
     kThousandInvalid},
    {"the same rows pasted, the format cancelled at the third showing, after the second report",
     [](GivenUpActCases& t) {
       t.PasteFaultThenNothing({FaultsWithNumbers(), FaultsWithNumbers(), Cancelled});
     },
     {MsgAnswer::Ok, MsgAnswer::Ok},
     kThousandInvalid},
    {"a file of no data merged, the format cancelled at the second showing, after the report",
     [](GivenUpActCases& t) {
       t.MergeNothing({FaultsWithNumbers(), Cancelled});
     },
     {MsgAnswer::Ok, MsgAnswer::Ok},
     kAllInvalid},
    {"a paste, its format dialog cancelled",
     [](GivenUpActCases& t) { t.Paste(Cancelled); },
     {},
     ""},
    {"a paste, No at the question of the texts the plot has no place for",
     [](GivenUpActCases& t) { t.Paste(FaultsWithNumbers(DataType::kLines, true)); },
     {kPlanesAsLines, MsgAnswer::No},
     "appended texts into a plot without them"},
    {"a merge, its format dialog cancelled",
     [](GivenUpActCases& t) { t.Merge(Cancelled); },
     {},
     ""},
    {"a merge, Cancel at the question of its kind",
     [](GivenUpActCases& t) { t.Merge(FaultsWithNumbers()); },
     {MsgAnswer::Cancel},
     kPlanesWithLines},
    {"a rotation typed and cancelled in its dialog",
     [](GivenUpActCases&) {
       ShowRotationDialog();
       RotationDialog().ClickOption(3);
       RotationDialog().SetBoxText(1, "90");
       RotationDialog().SetBoxText(4, "30");
       RotationDialog().ClickCancel();
     },
     {},
     ""},
    {"Save As cancelled in its dialog", [](GivenUpActCases& t) { t.SaveAsCancelled(); }, {}, ""},
};

// An act given up at a question or a dialog leaves the plot byte for byte as
// both its saves held it, unmarked, and Undo then undoes the edit before it.
TEST_P(GivenUpActCases, LeavesThePlotAsItWasAndUndoForTheEditBefore) {
  const GivenUpAct& c = GetParam();
  const int32_t plot = FaultsWithOneCut();
  const PlotAsSaved before = SavedNow(plot);
  Answer(c.answers);
  c.act(*this);
  std::string shown;
  for (const auto& b : boxes.shown) shown += "[" + b.text + "] ";
  EXPECT_TRUE(runner.scripts.empty());
  EXPECT_TRUE(boxes.answers.empty()) << shown;
  if (!c.question.empty()) {
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(boxes.shown.back().text.find(c.question), std::string::npos) << shown;
  }
  ExpectLeftAsItWas(plot, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, GivenUpActCases, ::testing::ValuesIn(kGivenUpActs));

}  // namespace
}  // namespace tv
