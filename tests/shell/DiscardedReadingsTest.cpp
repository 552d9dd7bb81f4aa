#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "../mapinfo/ImportDoubles.h"
#include "analysis/SmallCircleEntries.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "editing/EditActions.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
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
  // The plot as its plot file holds it.
  std::string PlotFileOf(int32_t plot, const std::string& name) {
    const std::string path = SaveFolder() + "/" + name;
    EXPECT_TRUE(WritePlotFile(path, plot));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
    const std::string file = PlotFileOf(plot, "before.tpx");
    boxes.shown.clear();
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    PasteText(AsText(SchistRows()), {kWrongColumns, c.second});
    EXPECT_EQ(Record(plot).NumData, 2);
    EXPECT_EQ(Record(plot).NumRows, before.NumRows);
    EXPECT_EQ(Record(plot).NumAllRows, before.NumAllRows);
    EXPECT_EQ(App().plots.grdData(plot).Rows(), gridRows);
    EXPECT_EQ(FoundIn(Record(plot)), kGranite);
    EXPECT_EQ(Difference(PlotFileOf(plot, "after.tpx"), file), "");
    EXPECT_TRUE(runner.scripts.empty());
    if (!c.answers.empty()) {
      ASSERT_FALSE(boxes.shown.empty());
      EXPECT_NE(boxes.shown.back().text.find("appended lines"), std::string::npos)
          << boxes.shown.back().text;
    }
  }
}

// What a reading writes into a plot that held no points, and what shows it:
// the plot's description, its counts, its caption and toolbar, and the plot
// type the next plot of no file takes.
struct Description {
  PlotType plotType{};
  DataType dataType{};
  PrimaryDataType primary{};
  SecondaryDataType secondary{};
  int16_t useSecondary = 0, symbolMode = 0, line = 0, number = 0, text = 0, changed = 0;
  std::string numberName, textName, heading, caption;
  int32_t numData = 0, numRows = 0, numAllRows = 0, gridRows = 0;
  PlotType newPlotType{};
  bool roseButton = false;
  std::array<bool, 3> dataTypeButtons{};
  bool operator==(const Description&) const = default;
};
void PrintTo(const Description& d, std::ostream* out) {
  *out << "plot type " << Code(d.plotType) << ", data type " << Code(d.dataType) << ", primary "
       << Code(d.primary) << ", secondary " << Code(d.secondary) << ", shows secondary "
       << d.useSecondary << ", symbols " << d.symbolMode << ", appended " << d.line << d.number
       << d.text << " [" << d.numberName << "] [" << d.textName << "], heading [" << d.heading
       << "], changed " << d.changed << ", caption [" << d.caption << "], data " << d.numData
       << " rows " << d.numRows << "/" << d.numAllRows << " grid " << d.gridRows
       << ", next plot type " << Code(d.newPlotType) << ", rose button " << d.roseButton
       << ", data type buttons " << d.dataTypeButtons[0] << d.dataTypeButtons[1]
       << d.dataTypeButtons[2];
}

class GivenUpPastes : public DiscardedReadings {
 public:
  Description DescriptionOf(int32_t plot) {
    const PlotRecord& r = Record(plot);
    Description d{r.PlotType,
                  r.DataType,
                  r.PrimaryDataType,
                  r.SecondaryDataType,
                  r.UseSecondary,
                  Code(r.SymbolMode),
                  r.LineAppended,
                  r.NumericAppended,
                  r.NonNumericAppended,
                  r.Changed,
                  r.AppNumName,
                  r.AppNonNumName,
                  r.HeaderLine,
                  Form(plot).caption,
                  r.NumData,
                  r.NumRows,
                  r.NumAllRows,
                  App().plots.grdData(plot).Rows(),
                  App().plots.gNewPlotType,
                  Toolbar().Button(ToolbarGroup::PlotType, Code(PlotType::kRose)).pressed,
                  {}};
    for (int k = 1; k <= 3; ++k)
      d.dataTypeButtons[static_cast<std::size_t>(k - 1)] =
          Toolbar().Button(ToolbarGroup::DataType, k).pressed;
    return d;
  }
  // A plot opened from a file none of whose lines is a point.
  int32_t PlotOfNoValidPoint() {
    runner.scripts.push_back(kRightColumns);
    const std::string path = WriteData("nothing.txt", {{"A", "dip", "dir", "1.5", "granite"}});
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    EXPECT_EQ(Record(plot).NumData, 0);
    EXPECT_EQ(Record(plot).NumRows, 1);
    return plot;
  }
};

// The other text described as `primary` (plotted as lines unless planes),
// dip and direction in columns 1 and 2, with an appended number in column 3
// when `number`, and the first row read as headings when `headings`.
Script Described(PrimaryDataType primary, bool number, bool headings = false) {
  return [=](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickCheck(Chk::TableHeadings, 0, headings);
    f.ClickOption(Opt::Primary, Code(primary));
    f.TypeComboText(Cbo::Columns, 0, "1");
    f.TypeComboText(Cbo::Columns, 1, "2");
    f.ClickTab(kAppendedDataPage);
    f.ClickCheck(Chk::Appended, 8, number);
    if (number) f.TypeComboText(Cbo::Columns, 8, "3");
    f.ClickTab(kPlotAsPage);
    f.PressDataType(primary == PrimaryDataType::kPlanes ? DataType::kPlanes : DataType::kLines);
  };
}
void Cancelled(ModalDialog& d) { d.Dismiss(); }

// A reading of `text` through `dialogs`, given up by `answers`.
struct GivenUpReading {
  const char* name;
  std::string text;
  std::vector<Script> dialogs;
  std::vector<MsgAnswer> answers;
};

// Text that pastes nothing, described in each way that writes a description
// into a plot without points, and given up in each way a paste can be.
const GivenUpReading kGivenUpPastes[] = {
    {"nothing readable, the format cancelled after the report",
     "site\tplace\r\nA\tB\r\n",
     {Described(PrimaryDataType::kPlanes, false), Cancelled},
     {}},
    {"directions, the format cancelled after the report",
     "north\r\nsouth\r\n",
     {Described(PrimaryDataType::kDirections, false), Cancelled},
     {}},
    {"an appended number, the format cancelled after the report",
     "A\tB\t1.5\r\n",
     {Described(PrimaryDataType::kPlanes, true), Cancelled},
     {}},
    {"an appended number, ABORT at its decimal separator",
     "30\t045\t1,5\r\n40\t100\t2\r\n",
     {Described(PrimaryDataType::kLines, true)},
     {MsgAnswer::Abort}},
    {"directions with a number, ABORT at its decimal separator",
     "045\t1,5\r\n100\t2\r\n",
     {Described(PrimaryDataType::kDirections, true)},
     {MsgAnswer::Abort}},
    {"directions with a number, a heading and nothing under it",
     "direction\tspeed\r\n",
     {Described(PrimaryDataType::kDirections, true, true)},
     {}},
    {"the program's own copy of a rose with numbers, no line a point",
     ";Tarvelin, ver 9.5.1\r\n/T2\t/N3\t/13\t/L1\t/C1\r\nnorth\t\t1\r\n\r\n",
     {},
     {}},
};
void PrintTo(const GivenUpReading& c, std::ostream* out) { *out << c.name; }

enum class Pasted { kBlankPlot, kPlotOfNoValidPoint, kBlankPlotWithASmallCircle };
void PrintTo(Pasted p, std::ostream* out) {
  *out << (p == Pasted::kBlankPlot            ? "into a blank plot"
           : p == Pasted::kPlotOfNoValidPoint ? "into a plot of no valid point"
                                              : "into a blank plot with a small circle");
}
class GivenUpPasteCases : public GivenUpPastes,
                          public ::testing::WithParamInterface<std::tuple<GivenUpReading, Pasted>> {
};

// A paste that pastes nothing into a plot without points leaves it as it was:
// the same plot file, description and controls, and a plot of planes merged
// into it afterwards is drawn as the plot it was.
TEST_P(GivenUpPasteCases, LeaveAPlotWithoutPointsAsItWas) {
  const auto& [c, pasted] = GetParam();
  const ScopedDecimalComma regional(false);
  const int32_t plot = pasted == Pasted::kPlotOfNoValidPoint ? PlotOfNoValidPoint() : BlankPlot();
  if (pasted == Pasted::kBlankPlotWithASmallCircle) {
    SmallCircleEntries sets;
    ASSERT_TRUE(SmallCircleSetEntries(Record(plot), sets));
    sets[1].Visible = true;
    sets[1].Angle = "30";
    sets[1].AxisAz = "120";
    sets[1].AxisPl = "40";
    SetSmallCircleSetEntries(Record(plot), sets);
  }
  const Description before = DescriptionOf(plot);
  const std::string file = PlotFileOf(plot, "before.tpx");
  boxes.shown.clear();
  boxes.answers.assign(c.answers.begin(), c.answers.end());
  PasteText(c.text, c.dialogs);
  EXPECT_TRUE(runner.scripts.empty());
  EXPECT_TRUE(boxes.answers.empty());
  EXPECT_EQ(DescriptionOf(plot), before);
  EXPECT_EQ(Difference(PlotFileOf(plot, "after.tpx"), file), "");

  runner.scripts.push_back(Described(PrimaryDataType::kPlanes, false));
  files.Queue(FileChoice{WriteData("planes.txt", {{"50", "300"}}), 1});
  ASSERT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
  EXPECT_EQ(Record(plot).NumData, 1);
  EXPECT_EQ(Record(plot).PlotType, before.plotType);
  EXPECT_EQ(Record(plot).DataType, DataType::kPlanes);
}

INSTANTIATE_TEST_SUITE_P(Cases, GivenUpPasteCases,
                         ::testing::Combine(::testing::ValuesIn(kGivenUpPastes),
                                            ::testing::Values(Pasted::kBlankPlot,
                                                              Pasted::kPlotOfNoValidPoint,
                                                              Pasted::kBlankPlotWithASmallCircle)));

// A file merged into a plot without points and given up in each way a merge
// can be leaves the plot as it was, as a given-up paste does.
const GivenUpReading kGivenUpMerges[] = {
    {"directions, ABORT at an invalid line",
     "045\r\n400\r\n",
     {Described(PrimaryDataType::kDirections, false)},
     {MsgAnswer::Abort}},
    {"directions, RETRY at an invalid line and the format cancelled",
     "045\r\n400\r\n",
     {Described(PrimaryDataType::kDirections, false), Cancelled},
     {MsgAnswer::Retry}},
    {"an appended number, ABORT at its decimal separator",
     "30\t045\t1,5\r\n",
     {Described(PrimaryDataType::kLines, true)},
     {MsgAnswer::Abort}},
};

class GivenUpMergeCases : public GivenUpPastes,
                          public ::testing::WithParamInterface<GivenUpReading> {};

TEST_P(GivenUpMergeCases, LeaveABlankPlotAsItWas) {
  const GivenUpReading& c = GetParam();
  const ScopedDecimalComma regional(false);
  const int32_t plot = BlankPlot();
  const Description before = DescriptionOf(plot);
  const std::string file = PlotFileOf(plot, "before.tpx");
  boxes.answers.assign(c.answers.begin(), c.answers.end());
  for (const Script& s : c.dialogs) runner.scripts.push_back(s);
  std::ofstream(SaveFolder() + "/merged.txt", std::ios::binary) << c.text;
  files.Queue(FileChoice{SaveFolder() + "/merged.txt", 1});
  EXPECT_NE(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
  EXPECT_TRUE(runner.scripts.empty());
  EXPECT_TRUE(boxes.answers.empty());
  EXPECT_EQ(DescriptionOf(plot), before);
  EXPECT_EQ(Difference(PlotFileOf(plot, "after.tpx"), file), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GivenUpMergeCases, ::testing::ValuesIn(kGivenUpMerges));

}  // namespace
}  // namespace tv
