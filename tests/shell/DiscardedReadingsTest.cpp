#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../mapinfo/ImportDoubles.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "editing/EditActions.h"
#include "geometry/Constants.h"
#include "mapinfo/TableImport.h"
#include "shell/PlotGestures.h"

namespace tv {
namespace {

using Script = ScriptedDialogRunner::Script;

// The data-format dialog confirmed with dips, dip directions, appended numbers
// and appended texts in the given columns, as planes.
Script Columns(int dip, int direction, int number, int text) {
  return [=](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kAppendedDataPage);
    f.ClickCheck(Chk::Appended, 8, true);
    f.ClickCheck(Chk::Appended, 9, true);
    f.TypeComboText(Cbo::Columns, 8, std::to_string(number));
    f.TypeComboText(Cbo::Columns, 9, std::to_string(text));
    PlanesFromColumns(dip, direction)(d);
  };
}
// Site, dip, dip direction, grade and rock, as the rows below hold them.
const Script kRightColumns = Columns(2, 3, 4, 5);
// One column early: the first row is read as a plane whose grade is 100 and
// whose rock is "9"; every other row's site is read as its dip.
const Script kWrongColumns = Columns(1, 2, 3, 4);

using Row = std::vector<std::string>;
// One row the wrong columns read as data, then a thousand they do not: the
// first reading of a paste or a table stops at the limit of invalid lines and
// the report offers the format again.
std::vector<Row> SchistRows() {
  std::vector<Row> rows{{"20", "30", "100", "9", "schist"}};
  for (int i = 0; i < 1000; ++i)
    rows.push_back({"S" + std::to_string(i), "35", "110", "9", "schist"});
  return rows;
}
std::string AsText(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) text += (c ? "\t" : "") + row[c];
    text += "\r\n";
  }
  return text;
}

// The found values of a plot: its distinct appended numbers and texts, the
// ranges of its numbers and of its texts that read as numbers, and whether
// their decimals look foreign.
struct Found {
  std::vector<std::string> numbers, texts;
  std::vector<double> range;  // numbers' minimum, maximum; texts' minimum, maximum
  int16_t decimalSuspect = 0;
  bool operator==(const Found&) const = default;
};
void PrintTo(const Found& f, std::ostream* out) {
  *out << "numbers";
  for (const std::string& n : f.numbers) *out << " " << n;
  *out << "; texts";
  for (const std::string& t : f.texts) *out << " " << t;
  *out << "; range";
  for (double v : f.range) *out << " " << v;
  *out << "; decimals suspect " << f.decimalSuspect;
}
const std::vector<double> kNoTextRange{kNotComputedHigh, kNotComputedLow};

Found FoundIn(const PlotRecord& r) {
  Found f;
  for (int k = 0; k < kFoundValues; ++k) {
    if (const std::string n = r.FoundTypes(0, k).text(); !n.empty()) f.numbers.push_back(n);
    if (const std::string t = r.FoundTypes(1, k).text(); !t.empty()) f.texts.push_back(t);
  }
  for (int kind = 0; kind < 2; ++kind)
    for (int end = 0; end < 2; ++end) f.range.push_back(r.AppendedRange(kind, end));
  f.decimalSuspect = r.DecimalSuspect;
  return f;
}

class DiscardedReadings : public ImportTest {
 public:
  std::string WriteData(const std::string& name, const std::vector<Row>& rows) {
    const std::string path = SaveFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << AsText(rows);
    return path;
  }
  // A plot opened from a file of two granite planes graded 1.5.
  int32_t GranitePlot() {
    runner.scripts.push_back(kRightColumns);
    const std::string path = WriteData("granite.txt", {{"A", "50", "300", "1.5", "granite"},
                                                       {"B", "55", "310", "1.5", "Granite"}});
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    return App().plots.gCurrentPlot;
  }
  int32_t BlankPlot() {
    EXPECT_EQ(OpenPlot(OpenMode::kBlank), OpenResult::kOpened);
    return App().plots.gCurrentPlot;
  }
  void PasteText(const std::string& text, std::vector<Script> dialogs) {
    clipboard.setText(text);
    for (Script& s : dialogs) runner.scripts.push_back(std::move(s));
    EditSelection(EditMode::kPaste);
  }
  void ImportTable(int16_t mode, Script second = kRightColumns,
                   std::vector<MsgAnswer> answers = {}) {
    ScriptedTable t;
    t.columns = {"Site", "Dip", "DipDir", "Grade", "Rock"};
    t.rows = SchistRows();
    Open("Rocks", t);
    runner.scripts.push_back(kWrongColumns);
    runner.scripts.push_back(std::move(second));
    boxes.answers.assign(answers.begin(), answers.end());
    PasteMITable(mode);
  }
  // A file merged, Retry answered at its first invalid line.
  void Merge(std::vector<Script> dialogs) {
    files.Queue(FileChoice{WriteData("schist.txt", SchistRows()), 1});
    boxes.answers.push_back(MsgAnswer::Retry);
    for (Script& s : dialogs) runner.scripts.push_back(std::move(s));
    OpenPlot(OpenMode::kMerge);
  }
};

struct ReadingRoad {
  const char* name;
  bool granite;  // the plot holds the granite planes first; otherwise it is blank
  std::function<void(DiscardedReadings&)> road;
  int32_t numData;
  Found found;
};

void PrintTo(const ReadingRoad& c, std::ostream* out) { *out << c.name; }

// A second reading that describes an appended line the plot has no place for.
void WithLine(ModalDialog& d) {
  auto& f = static_cast<FileFormatModel&>(d);
  f.ClickTab(kAppendedDataPage);
  f.ClickCheck(Chk::Appended, 6, true);
  f.TypeComboText(Cbo::Columns, 6, "2");
  f.TypeComboText(Cbo::Columns, 7, "3");
  kRightColumns(d);
}

const Found kGranite{{"1.5"}, {"granite"}, {1.5, 1.5, kNoTextRange[0], kNoTextRange[1]}};
const Found kSchist{{"9"}, {"schist"}, {9, 9, kNoTextRange[0], kNoTextRange[1]}};
const Found kBoth{{"1.5", "9"}, {"granite", "schist"}, {1.5, 9, kNoTextRange[0], kNoTextRange[1]}};
const Found kNothing{
    {}, {}, {kNotComputedHigh, kNotComputedLow, kNotComputedHigh, kNotComputedLow}};

void PasteReadAgain(DiscardedReadings& t) {
  t.PasteText(AsText(SchistRows()), {kWrongColumns, kRightColumns});
}
void PasteUndone(DiscardedReadings& t) {
  t.PasteText(AsText({{"C", "40", "200", "7", "schist"}, {"D", "45", "210", "8.5", "12,5"}}),
              {kRightColumns});
  UndoEdits();
}

const ReadingRoad kReadingRoads[] = {
    {"other text pasted into a blank plot, read again with other columns", false, PasteReadAgain,
     1001, kSchist},
    {"other text pasted into a plot with points, read again", true, PasteReadAgain, 1003, kBoth},
    {"a table read again into a new plot", false,
     [](DiscardedReadings& t) { t.ImportTable(kImportNewPlot); }, 1001, kSchist},
    {"a table read again into a plot with points", true,
     [](DiscardedReadings& t) { t.ImportTable(kImportAddUnlinked); }, 1003, kBoth},
    // The report, the dialog's two questions about columns the line shares,
    // then the question about the line, declined.
    {"a table added to a plot with points, declined at its second reading", true,
     [](DiscardedReadings& t) {
       t.ImportTable(kImportAddUnlinked, WithLine,
                     {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::No});
     },
     2, kGranite},
    {"a paste into a plot with points undone", true, PasteUndone, 2, kGranite},
    {"a paste into a blank plot undone", false, PasteUndone, 0, kNothing},
    {"a merged file read again after its first invalid line", true,
     [](DiscardedReadings& t) {
       t.Merge({kWrongColumns, kRightColumns});
     },
     1003, kBoth},
    {"a merge whose second reading is cancelled", true,
     [](DiscardedReadings& t) {
       t.Merge({kWrongColumns, [](ModalDialog& d) { d.Dismiss(); }});
     },
     2, kGranite},
};

class ReadingRoads : public DiscardedReadings, public ::testing::WithParamInterface<ReadingRoad> {};

// Whatever a discarded or undone reading met is gone from the found values:
// they are those of the points the plot keeps, and its plot file keeps them so.
TEST_P(ReadingRoads, LeaveTheFoundValuesAsThePlotsPointsHaveThem) {
  const ReadingRoad& c = GetParam();
  SCOPED_TRACE(c.name);
  {
    if (c.granite)
      GranitePlot();
    else
      BlankPlot();
    c.road(*this);
    const int32_t plot = App().plots.gCurrentPlot;
    ASSERT_GE(plot, 1);
    EXPECT_EQ(Record(plot).NumData, c.numData);
    EXPECT_EQ(FoundIn(Record(plot)), c.found);

    const std::string path = SaveFolder() + "/found.tpx";
    ASSERT_TRUE(WritePlotFile(path, plot));
    const int32_t again = NewPlot();
    std::string version;
    ASSERT_TRUE(ReadPlotFile(path, again, version));
    EXPECT_EQ(FoundIn(Record(again)), c.found) << "reopened";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingRoads, ::testing::ValuesIn(kReadingRoads));

// A paste whose first reading stopped at the limit of invalid lines, and whose
// second the user gives up (the format dialog cancelled, or a question about
// joining the plot declined), pastes nothing: the report said no data were
// plotted, and no rows are left that are neither counted nor drawn.
TEST_F(DiscardedReadings, APasteGivenUpAtItsSecondReadingLeavesThePlotAsItWas) {
  const struct {
    const char* name;
    Script second;
    std::vector<MsgAnswer> answers;
  } cases[] = {
      {"format dialog cancelled", [](ModalDialog& d) { d.Dismiss(); }, {}},
      // The report, the dialog's two questions about columns the line shares,
      // then the question about the line.
      {"an appended line the plot cannot hold declined",
       WithLine,
       {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::No}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t plot = GranitePlot();
    const PlotRecord before = Record(plot);
    const int32_t gridRows = App().plots.grdData(plot).Rows();
    boxes.shown.clear();
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    PasteText(AsText(SchistRows()), {kWrongColumns, c.second});
    EXPECT_EQ(Record(plot).NumData, 2);
    EXPECT_EQ(Record(plot).NumRows, before.NumRows);
    EXPECT_EQ(Record(plot).NumAllRows, before.NumAllRows);
    EXPECT_EQ(App().plots.grdData(plot).Rows(), gridRows);
    EXPECT_EQ(FoundIn(Record(plot)), kGranite);
    EXPECT_TRUE(runner.scripts.empty());
    if (!c.answers.empty()) {
      ASSERT_FALSE(boxes.shown.empty());
      EXPECT_NE(boxes.shown.back().text.find("appended lines"), std::string::npos)
          << boxes.shown.back().text;
    }
  }
}

}  // namespace
}  // namespace tv
