/*
 * Pastes scripted MapInfo tables into plots and checks the points, the link, the messages and the
 * replots that follow. A test opens its tables, queues a script for each dialog it means to
 * answer, then calls PasteMITable with a mode: a new linked plot, the current plot linked, or rows
 * added without a link. The scripts run in the order the dialogs open: the table chooser when
 * several tables are open, then the data-format dialog, which comes back if a reading fails. They
 * cast the dialog to the type they expect, so the order of the queue matters. gMITableName, set
 * before a paste, decides which table the chooser preselects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "ImportDoubles.h"
#include "data/PreviewGrid.h"
#include "editing/AddedData.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/TableImport.h"
#include "shell/PlotModes.h"

namespace tv {
namespace {

class TableImport : public ImportTest {};

TEST_F(TableImport, OneTableBecomesANewLinkedPlotWithoutAskingWhichTable) {
  Open("Sites", Sites(30));
  // The arguments count table columns from 1: 2 is the dip and 3 the dip direction. In a scripted
  // row the same cells have the indices 1 and 2.
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);

  EXPECT_EQ(runner.runs, 1);  // the data-format dialog only
  EXPECT_EQ(App().format.gDataSource, "MapInfo Table:Sites");
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_GE(plot, 1);
  const PlotRecord& r = Record(plot);
  EXPECT_EQ(r.NumData, 30);
  EXPECT_EQ(r.NumRows, 30);
  EXPECT_EQ(r.NumAllRows, 30);
  EXPECT_EQ(r.LinkedToMapInfo, kTrue16);
  EXPECT_EQ(r.DataType, DataType::kPlanes);
  auto link = LinkOf(plot);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->MITableName(), "Sites");
  EXPECT_EQ(link->RowCount(), 30);
  const ScriptedTable& t = tables["Sites"];
  // Plot rows and table rows both count from 1, the scripted rows from 0, hence the i - 1 below.
  for (int32_t i = 1; i <= 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(link->GetTarRow(i), i);
    EXPECT_EQ(App().plots.gDataDip(plot, i), std::stoi(t.rows[static_cast<std::size_t>(i - 1)][1]));
    EXPECT_EQ(App().plots.gDataAz(plot, i), std::stoi(t.rows[static_cast<std::size_t>(i - 1)][2]));
  }
  // A single entry: the plot is redrawn once for the whole paste, not once for each of the 30
  // rows.
  EXPECT_EQ(Replots(plot), std::vector<bool>{true});
  EXPECT_TRUE(boxes.shown.empty());
  // The status while pasting, cleared before the replot.
  auto pasting =
      std::find(infoLines.begin(), infoLines.end(), "Please wait - pasting MapInfo Table");
  // Both asserts guard the dereference that follows: the status may be missing, or it may be the
  // last line with nothing after it.
  ASSERT_NE(pasting, infoLines.end());
  ASSERT_NE(std::next(pasting), infoLines.end());
  EXPECT_EQ(*std::next(pasting), "");
  EXPECT_FALSE(busy.IsBusy());
}

// The link window's Tarvelin items, and the main window's command with an
// item's number: a new linked plot, the current plot linked, added to it unlinked.
TEST_F(TableImport, TheTarvelinItemsImportInTheirModes) {
  Open("Sites", Sites(3));
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  RunMITarvelinCommand(0);
  const int32_t first = App().plots.gCurrentPlot;
  ASSERT_GE(first, 1);
  EXPECT_EQ(Record(first).NumData, 3);
  EXPECT_TRUE(LinkOf(first));

  // A second plot becomes the current one, so the items below work on it and leave the first
  // plot's link alone.
  const int32_t plot = NewPlot();
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  RunMITarvelinCommand(2);
  EXPECT_EQ(App().plots.gCurrentPlot, plot);
  EXPECT_EQ(Record(plot).NumData, 3);
  EXPECT_FALSE(LinkOf(plot));

  runner.scripts.push_back(PlanesFromColumns(2, 3));
  RunMITarvelinCommand(1);
  EXPECT_EQ(App().plots.gCurrentPlot, plot);
  // The three unlinked rows stay and three linked ones join them.
  EXPECT_EQ(Record(plot).NumData, 6);
  EXPECT_TRUE(LinkOf(plot));

  // No item past the three.
  const int runs = runner.runs;
  // No script is queued, because no dialog may open.
  RunMITarvelinCommand(3);
  EXPECT_EQ(runner.runs, runs);

  runner.scripts.push_back(PlanesFromColumns(2, 3));
  RunLinkCommand(MapInfoCommand::PasteTable, 1);
  EXPECT_EQ(App().plots.gCurrentPlot, plot);
  EXPECT_EQ(Record(plot).NumData, 9);
  // One link for each of the two plots: the last paste replaced this plot's link instead of adding
  // a third.
  EXPECT_EQ(App().mapinfo.gMITarLinks.Count(), 2);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TableImport, ModeOneKeepsThePointsAndTheNewLinkReplacesTheOld) {
  Open("Sites", Sites(30));
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  auto first = LinkOf(plot);

  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportReplaceLinked);
  EXPECT_EQ(App().plots.gCurrentPlot, plot);
  EXPECT_EQ(Record(plot).NumData, 60);
  EXPECT_EQ(Record(plot).LinkedToMapInfo, kTrue16);
  EXPECT_EQ(App().mapinfo.gMITarLinks.Count(), 1);
  auto link = LinkOf(plot);
  ASSERT_TRUE(link);
  // The old link is still held by first, so its address cannot be used again and the comparison
  // really tells two objects apart.
  EXPECT_NE(link, first);
  EXPECT_EQ(link->RowCount(), 30);
  // The second paste goes after the 30 points already there: table row 1 becomes plot row 31, and
  // plot row 60 leads back to table row 30.
  EXPECT_EQ(link->GetTarRow(1), 31);
  EXPECT_EQ(link->GetMIRow(60), 30);
  EXPECT_TRUE(boxes.shown.empty());
}

// A table's rows added to a plot read from a file are in no file: the plot
// counts as unsaved, as after a merge.
TEST_F(TableImport, RowsAddedToAPlotReadFromAFileLeaveItUnsaved) {
  Open("Sites", Sites(4));
  for (int16_t mode : {kImportReplaceLinked, kImportAddUnlinked}) {
    SCOPED_TRACE(mode);
    const int32_t plot = NewPlot();
    PlotRecord& r = Record(plot);
    // Set by hand, these fields make the empty plot look as if it had been read from a file,
    // without reading one.
    r.NumFiles = 1;
    r.FileNames[1] = r.FilePath = "/data/field.txt";
    runner.scripts.push_back(PlanesFromColumns(2, 3));
    PasteMITable(mode);
    EXPECT_EQ(r.NumData, 4);
    EXPECT_EQ(r.Changed, kTrue16);
  }
}

TEST_F(TableImport, ModeTwoReadsTheChosenTableAndLeavesTheLinkAlone) {
  Open("Sites", Sites(30));
  Open("Wells", Sites(5));
  // The previous choice is preselected; OK takes it.
  App().mapinfo.gMITableName = "Sites";
  // With two tables open the chooser is shown, so its script has to stand before the one for the
  // data-format dialog.
  runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;

  App().mapinfo.gMITableName = "Wells";
  runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportAddUnlinked);
  // The 30 linked rows and the 5 from "Wells". The link below still counts 30, so the added rows
  // are outside it.
  EXPECT_EQ(Record(plot).NumData, 35);
  // The record's flag goes off although the link object stays and keeps its mapping; the two have
  // to be looked at separately.
  EXPECT_EQ(Record(plot).LinkedToMapInfo, kFalse16);
  auto link = LinkOf(plot);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->MITableName(), "Sites");
  EXPECT_EQ(link->RowCount(), 30);
  EXPECT_EQ(link->GetTarRow(1), 1);
  // A fetch of the fifth record of "Wells" shows that the rows came from the table chosen last,
  // not from the linked one.
  EXPECT_FALSE(StatementsStarting("Fetch Rec 5 From Wells").empty());
}

struct RefusedImportCase {
  const char* name;
  std::string table;
  // Queues a script that dismisses the data-format dialog; otherwise no script is queued.
  bool cancel;
  // The exact text of the one box expected, or null when no box may appear.
  const char* message;
};
// The two ways out differ in what the user sees: a refused name is reported, while a cancelled
// dialog ends silently because the user already knows.
const RefusedImportCase kRefusedImports[] = {
    {"a name the GIS language cannot take as it stands", "Sites;Delete", false,
     "The selected Table cannot be pasted into the current Tarvelin plot.\r\n"
     "Check that the Table is of a type that is suitable for linking\r\n"},
    {"the data-format dialog cancelled", "Sites", true, nullptr},
};

class RefusedImports : public TableImport,
                       public ::testing::WithParamInterface<RefusedImportCase> {};

TEST_P(RefusedImports, ARefusedTableOrACancelledFormatLeavesTheNewPlotEmptyAndUnlinked) {
  const RefusedImportCase& c = GetParam();
  SCOPED_TRACE(c.name);
  Open(c.table, Sites(3));
  if (c.cancel) runner.scripts.push_back([](ModalDialog& d) { d.Dismiss(); });
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  // The plot is made before the import is given up and it stays, so the checks below read an
  // existing but empty record.
  ASSERT_GE(plot, 1);
  EXPECT_EQ(Record(plot).NumRows, 0);
  EXPECT_EQ(Record(plot).LinkedToMapInfo, kFalse16);
  EXPECT_FALSE(LinkOf(plot));
  // Both cases end before the first record is fetched.
  EXPECT_TRUE(StatementsStarting("Fetch Rec").empty());
  if (c.message) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.message);
    EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  } else {
    EXPECT_TRUE(boxes.shown.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedImports, ::testing::ValuesIn(kRefusedImports));

// A plot linked to one table, given another at any of its dialogs and given
// up, keeps its link (the same rows both ways), its points and its caption.
struct GivenUpLinkCase {
  const char* name;
  int16_t mode;
  int blanks;  // rows of no data after the one site
  // One entry for each showing of the data-format dialog, in order: true confirms it, false
  // dismisses it.
  std::vector<bool> formatsConfirmed;
};
// GoogleTest finds this function through the namespace of its argument and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const GivenUpLinkCase& c, std::ostream* out) { *out << c.name; }

class GivenUpLinks : public TableImport, public ::testing::WithParamInterface<GivenUpLinkCase> {};

TEST_P(GivenUpLinks, LeaveThePlotLinkedAsItWas) {
  const GivenUpLinkCase& c = GetParam();
  Open("Sites", Sites(5));
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  const std::shared_ptr<MITarLink> link = LinkOf(plot);
  ASSERT_TRUE(link);
  // Cleared after the first import, so that a set flag at the end could come only from the paste
  // that was given up.
  Record(plot).Changed = kFalse16;
  const std::string caption = Form(plot).caption;
  // Makes sure that the caption names the link at all; otherwise the comparison at the end could
  // pass without showing anything about it.
  ASSERT_NE(caption.find("{Linked to: Sites}"), std::string::npos) << caption;

  ScriptedTable more = Sites(1);
  // Rows with three empty cells hold no orientation, so they count as invalid data when the table
  // is read.
  for (int i = 0; i < c.blanks; ++i) more.rows.push_back({"", "", ""});
  Open("More", more);
  App().mapinfo.gMITableName = "More";
  runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
  // Queued behind the chooser's script, in the order in which the showings are expected.
  for (bool confirmed : c.formatsConfirmed) {
    if (confirmed)
      runner.scripts.push_back(PlanesFromColumns(2, 3));
    else
      runner.scripts.push_back([](ModalDialog& d) { d.Dismiss(); });
  }
  PasteMITable(c.mode);

  // An empty queue proves that the dialog came up as often as the case says. A script left over
  // would mean that the import ended earlier than intended.
  EXPECT_TRUE(runner.scripts.empty());
  const PlotRecord& r = Record(plot);
  // "More" has one good row, so a reading that was not undone would give 6 here.
  EXPECT_EQ(r.NumData, 5);
  EXPECT_EQ(r.NumAllRows, 5);
  EXPECT_EQ(r.Changed, kFalse16);
  EXPECT_EQ(r.LinkedToMapInfo, kTrue16);
  // The same object as before, not a new link with equal contents.
  EXPECT_EQ(LinkOf(plot), link);
  EXPECT_EQ(App().mapinfo.gMITarLinks.Count(), 1);
  EXPECT_EQ(link->MITableName(), "Sites");
  EXPECT_EQ(link->RowCount(), 5);
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(link->GetTarRow(i), i);
  EXPECT_EQ(Form(plot).caption, caption);
}

// In the cases with 1001 blank rows a confirmed format is followed by another showing, so the user
// gives up after the table has been read. Whatever that reading changed has to be put back. With
// no blanks the first showing is dismissed, before any reading.
const GivenUpLinkCase kGivenUpLinks[] = {
    {"linked in its place, the format cancelled", kImportReplaceLinked, 0, {false}},
    {"added unlinked, the format cancelled", kImportAddUnlinked, 0, {false}},
    {"linked in its place, the format cancelled at its second showing",
     kImportReplaceLinked,
     1001,
     {true, false}},
    {"added unlinked, the format cancelled at its third showing",
     kImportAddUnlinked,
     1001,
     {true, true, false}},
};
INSTANTIATE_TEST_SUITE_P(Cases, GivenUpLinks, ::testing::ValuesIn(kGivenUpLinks));

TEST_F(TableImport, NoTableOpenImportsNothing) {
  Open("Sites", Sites(3));
  Gis().SetTables({});
  // The program's own list is cleared along with the GIS's, and keeps one empty string instead of
  // becoming empty itself.
  App().mapinfo.gMITables.assign(1, std::string());
  PasteMITable(kImportNewPlot);
  // No plot is made, unlike for a refused table, which leaves an empty one behind.
  EXPECT_EQ(App().plots.gCurrentPlot, 0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(App().format.gDialogCancelled);
}

TEST_F(TableImport, AnEmptyTableAddsNothingAndReportsNothing) {
  Open("Sites", Sites(0));
  // The format is still asked for: that the table has no rows matters only when it is read.
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  EXPECT_EQ(Record(plot).NumData, 0);
  EXPECT_EQ(Record(plot).NumRows, 0);
  // With no rows added there is nothing to draw, so not even one replot is made.
  EXPECT_TRUE(Replots(plot).empty());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(StatementsStarting("Fetch Rec").empty());
}

// Both ends belong to the gap, which makes 500 records. Of 600 rows that leaves 1 and 2 and the 98
// from 503 to 600, so 100 can be read.
std::set<int32_t> RecordsFrom3To502() {
  std::set<int32_t> gap;
  for (int32_t i = 3; i <= 502; ++i) gap.insert(i);
  return gap;
}

struct ClaimedRowsCase {
  const char* name;
  // The rows the table really holds, whatever it claims.
  int rows;
  // The row count as the scripted table reports it, in text.
  std::string claimed;
  std::set<int32_t> unfetchable;
  // The rows expected in the plot.
  int32_t read;
};
const ClaimedRowsCase kClaimedRows[] = {
    {"two billion rows claimed for two", 2, "2000000000", {}, 2},
    {"one row more than there is", 5, "6", {}, 5},
    // A run of records that cannot be fetched inside the table is passed over.
    {"a gap of 500 records", 600, "", RecordsFrom3To502(), 100},
};

class ClaimedRowCounts : public TableImport,
                         public ::testing::WithParamInterface<ClaimedRowsCase> {};

TEST_P(ClaimedRowCounts, TheImportStopsAtTheEndOfTheTableWhateverRowCountIsClaimed) {
  const ClaimedRowsCase& c = GetParam();
  SCOPED_TRACE(c.name);
  ScriptedTable t = Sites(c.rows);
  t.claimedRows = c.claimed;
  Open("Sites", t);
  // These records fail when fetched, although they lie inside the table.
  unfetchable = c.unfetchable;
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  EXPECT_EQ(Record(plot).NumData, c.read);
  EXPECT_EQ(Record(plot).NumRows, c.read);
  // Bounds the attempts, not just the result: the table with two rows that claims 2000000000 may
  // cost at most 1002 fetches. The gap case pulls the other way, since the import has to get past
  // 500 failures in a row. A change to the point where it gives up must satisfy both.
  EXPECT_LE(StatementsStarting("Fetch Rec").size(), static_cast<std::size_t>(c.rows) + 1000);
  EXPECT_EQ(Replots(plot), std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(Cases, ClaimedRowCounts, ::testing::ValuesIn(kClaimedRows));

TEST_F(TableImport, RowsAreReadFromTheirMappedColumnsAndUnreadableRecordsAreSkipped) {
  // Dip directions in the last column, dips in the first: slot 1 reads column 1
  // and slot 0 column 3, whatever the slot's index.
  ScriptedTable t;
  t.columns = {"Dip", "Site", "DipDir"};
  // The values carry their record's number: record 3 has dip 23 and direction 103, so a row read
  // from the wrong record or column shows at once.
  for (int i = 1; i <= 6; ++i)
    t.rows.push_back({std::to_string(20 + i), "S", std::to_string(100 + i)});
  Open("Sites", t);
  unfetchable = {2, 5};
  runner.scripts.push_back(PlanesFromColumns(1, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  EXPECT_EQ(Record(plot).NumData, 4);
  // The two failed fetches must not leave their error standing in the GIS after the import.
  EXPECT_EQ(gis.app->lastError, 0);
  auto link = LinkOf(plot);
  ASSERT_TRUE(link);
  // The records left without 2 and 5, in plot order: plot row 2 holds record 3 and plot row 4
  // holds record 6.
  const int32_t records[] = {1, 3, 4, 6};
  for (int32_t k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const int32_t record = records[k - 1];
    EXPECT_EQ(link->GetMIRow(k), record);
    EXPECT_EQ(App().plots.gDataDip(plot, k), 20 + record);
    EXPECT_EQ(App().plots.gDataAz(plot, k), 100 + record);
  }
  // Table row 2 was skipped, so it leads to no plot row and not to its neighbour's.
  EXPECT_EQ(link->GetTarRow(2), kNoLinkedRow);
  // The table's columns are 1 to 3. A request for column 0 or 4 would mean that an unset or
  // wrongly counted slot had been sent to the GIS.
  for (const std::string& e : gis.app->evaluated)
    EXPECT_TRUE(e.find(".Col(0)") == std::string::npos && e.find(".Col(4)") == std::string::npos)
        << e;
}

TEST_F(TableImport, ARetryReadsAgainFromTheStartCountsWithTheNewColumns) {
  Open("Sites", Sites(30));
  // Site names read as dips: no row holds data. The report offers the format
  // again, where the right columns are chosen.
  runner.scripts.push_back(PlanesFromColumns(1, 3));
  // The new plot's type is still to be chosen, so the dialog asks for it again.
  runner.scripts.push_back([](ModalDialog& d) {
    // These checks run inside the second showing, the one moment when the state offered for the
    // retry can be seen.
    EXPECT_EQ(App().format.gDataSource, "MapInfo Table:Sites");
    EXPECT_TRUE(App().format.gTypeToChoose);
    // PlanesFromColumns returns a script, which is called here directly on the open dialog.
    PlanesFromColumns(2, 3)(d);
  });
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_FALSE(boxes.shown.empty());
  // rfind with position 0 finds the text only at the very start, so this compares the beginning of
  // the message and ignores the rest.
  EXPECT_EQ(boxes.shown[0].text.rfind("All datalines were found to contain invalid data", 0), 0u);
  // 30 and not 60: the rows of the failed reading are dropped before the table is read again.
  EXPECT_EQ(Record(plot).NumData, 30);
  EXPECT_EQ(Record(plot).NumRows, 30);
  // The 30 data rows and the grid's row 0.
  EXPECT_EQ(App().plots.grdData(plot).Rows(), 31);
  auto link = LinkOf(plot);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->RowCount(), 30);
  // Column 2 was named only at the retry, the first format having used 1 and 3, so the link was
  // made with the new columns.
  EXPECT_EQ(SlotColumn((*link->DataColumns())[0]), 2);
  // The failed reading causes no replot of its own.
  EXPECT_EQ(Replots(plot), std::vector<bool>{true});
}

// A table read again under another description gives its new plot that one:
// the caption, toolbar and Plot menu name the data read, not the first reading's.
TEST_F(TableImport, ARetriedTableShowsThePlotAsItsRetryDescribesIt) {
  Open("Sites", Sites(30));
  // Site names read as plunges: no row holds data, and the report offers the format again.
  runner.scripts.push_back([](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kLines));
    f.TypeComboText(Cbo::Columns, 0, "1");
    f.TypeComboText(Cbo::Columns, 1, "3");
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kLines);
  });
  // The primary type has to be set back to planes here, because the first script changed it to
  // lines.
  runner.scripts.push_back([](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kPlanes));
    PlanesFromColumns(2, 3)(d);
  });
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(Record(plot).NumData, 30);
  ASSERT_EQ(Record(plot).DataType, DataType::kPlanes);
  EXPECT_EQ(Form(plot).caption, "Plot 1: Untitled   [Planes]      {Linked to: Sites}");
  // The toolbar and the menu are each checked both ways: the type of the retry is marked and that
  // of the failed reading is not.
  EXPECT_TRUE(Toolbar().Button(ToolbarGroup::DataType, Code(DataType::kPlanes)).pressed);
  EXPECT_FALSE(Toolbar().Button(ToolbarGroup::DataType, Code(DataType::kLines)).pressed);
  EXPECT_TRUE(Form(plot).mnuPlotDataType[Code(DataType::kPlanes)].checked);
  EXPECT_FALSE(Form(plot).mnuPlotDataType[Code(DataType::kLines)].checked);
}

// A table added to a plot with points, linked or not, is read by its own
// description; the plot keeps its own, so the earlier points keep their numbers
// (and are saved with them) and the rows join without one.
TEST_F(TableImport, ATableAddedToAPlotKeepsThePlotsDescription) {
  ScriptedTable lengths = Sites(3);
  lengths.columns.push_back("Length");
  // Adds a fourth column with 1.5, 2.5 and 3.5 for the three rows.
  for (std::size_t i = 0; i < lengths.rows.size(); ++i)
    lengths.rows[i].push_back(std::to_string(i + 1) + ".5");
  Open("Lengths", lengths);
  Open("Sites", Sites(4));
  for (const int16_t mode : {kImportAddUnlinked, kImportReplaceLinked}) {
    SCOPED_TRACE(mode);
    App().mapinfo.gMITableName = "Lengths";
    runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kAppendedDataPage);
      // Number 8 is the appended numeric value, for the tick box as well as for its column. Column
      // 4 is the length added above.
      f.ClickCheck(Chk::Appended, 8, true);
      f.TypeComboText(Cbo::Columns, 8, "4");
      // Called last, because it also confirms the dialog; what is set on the other pages has to be
      // in place by then.
      PlanesFromColumns(2, 3)(d);
    });
    PasteMITable(kImportNewPlot);
    const int32_t plot = App().plots.gCurrentPlot;
    ASSERT_EQ(Record(plot).NumericAppended, kTrue16);
    ASSERT_EQ(App().plots.Points(plot).gAppNumValue(2), 2.5f);

    App().mapinfo.gMITableName = "Sites";
    runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kAppendedDataPage);
      // "Sites" has no fourth column, so the value described for "Lengths" has to be switched off
      // before its columns are given.
      f.ClickCheck(Chk::Appended, 8, false);
      PlanesFromColumns(2, 3)(d);
    });
    PasteMITable(mode);
    const PlotRecord& r = Record(plot);
    // Three rows from "Lengths" and four from "Sites".
    EXPECT_EQ(r.NumData, 7);
    EXPECT_EQ(r.NumAllRows, 7);
    EXPECT_EQ(r.NumericAppended, kTrue16);
    const PointArrays& points = App().plots.Points(plot);
    // Halves are exact in binary floating point, so comparing for equality is right here.
    for (int32_t i = 1; i <= 3; ++i)
      EXPECT_EQ(points.gAppNumValue(i), static_cast<float>(i) + 0.5f) << i;
    // Rows 4 to 7 come from "Sites" and hold the missing marker, not zero, which would read as a
    // real length.
    for (int32_t i = 4; i <= 7; ++i) EXPECT_EQ(points.gAppNumValue(i), kMissing) << i;
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// A table added to a plot with points asks, at each reading, what joining the
// plot changes of the table's data: planes added to a plot of lines, and
// texts to a plot without them. A reading retried after the report asks as a
// first reading so described; declined, nothing of the table stays.
struct TableJoinCase {
  const char* name;
  bool retried;  // first described with unreadable columns, then as planes with texts
  // Given to the questions about joining, not to the report of the failed reading.
  MsgAnswer answer;
};
const TableJoinCase kTableJoins[] = {
    {"first reading, accepted", false, MsgAnswer::Ok},
    {"first reading, declined", false, MsgAnswer::Cancel},
    {"retried reading, accepted", true, MsgAnswer::Ok},
    {"retried reading, declined", true, MsgAnswer::Cancel},
};
void PrintTo(const TableJoinCase& c, std::ostream* out) { *out << c.name; }

class TableJoins : public TableImport, public ::testing::WithParamInterface<TableJoinCase> {};

TEST_P(TableJoins, EachReadingAsksWhatJoiningThePlotChanges) {
  const TableJoinCase& c = GetParam();
  // The inner lambda copies plunge and trend, since it runs long after this call has returned.
  auto lines = [](int plunge, int trend) {
    return [=](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kDataFormatsPage);
      f.ClickOption(Opt::Primary, Code(PrimaryDataType::kLines));
      f.TypeComboText(Cbo::Columns, 0, std::to_string(plunge));
      f.TypeComboText(Cbo::Columns, 1, std::to_string(trend));
      f.ClickTab(kAppendedDataPage);
      f.ClickCheck(Chk::Appended, 9, false);
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kLines);
    };
  };
  // Describes planes that carry the site names as appended texts. Number 9 is the text, read from
  // column 1. Both differ from the plot, which holds lines without texts, so both questions can
  // arise.
  auto planesWithSites = [](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kPlanes));
    f.ClickTab(kAppendedDataPage);
    f.ClickCheck(Chk::Appended, 9, true);
    f.TypeComboText(Cbo::Columns, 9, "1");
    PlanesFromColumns(2, 3)(d);
  };
  Open("Lineations", Sites(3));
  Open("Sites", Sites(4));
  App().mapinfo.gMITableName = "Lineations";
  runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
  runner.scripts.push_back(lines(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(Record(plot).NumData, 3);
  ASSERT_EQ(Record(plot).NonNumericAppended, kFalse16);

  App().mapinfo.gMITableName = "Sites";
  runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
  // Drops what the first import may have shown, so that the list below holds messages of the
  // second paste alone.
  boxes.shown.clear();
  if (c.retried) {
    // Site names read as plunges: the report offers the format again.
    runner.scripts.push_back(lines(1, 3));
    // The answer is set inside the second showing, after the report of the first reading has been
    // dealt with. Set earlier, it could be used up by that report.
    runner.scripts.push_back([&](ModalDialog& d) {
      planesWithSites(d);
      boxes.answers = {c.answer};
    });
  } else {
    runner.scripts.push_back(planesWithSites);
    boxes.answers = {c.answer};
  }
  PasteMITable(kImportAddUnlinked);
  // Keeps the questions about joining. The report of a failed reading begins with other words and
  // falls out.
  std::vector<std::string> asked;
  for (const auto& b : boxes.shown)
    if (b.text.rfind("You are trying to ", 0) == 0) asked.push_back(b.text);
  std::vector<std::string> expected{
      "You are trying to add data you have indicated are planes with line data in this plot\r\n"
      "Continue anyway?\r\n(This will transform your data into the form already in this plot)"};
  // The question about the texts follows only an accepted first one; a refusal there ends the
  // import at once. Accepting gives two questions, declining one.
  if (c.answer == MsgAnswer::Ok)
    expected.push_back(
        "You are trying to add appended texts into a plot without them.\r\nThe added points "
        "will be stored without appended texts.\r\nContinue adding?");
  EXPECT_EQ(asked, expected);
  const PlotRecord& r = Record(plot);
  EXPECT_EQ(r.NonNumericAppended, kFalse16);
  // Either all four rows of "Sites" join or none does; a declined import leaves the three first
  // rows and the counts as they were.
  const int32_t added = c.answer == MsgAnswer::Ok ? 4 : 0;
  EXPECT_EQ(r.NumData, 3 + added);
  EXPECT_EQ(r.NumRows, 3 + added);
  EXPECT_EQ(r.NumAllRows, 3 + added);
  // One more than the data rows, because the grid has its row 0 as well: 4 when declined and 8
  // when accepted.
  EXPECT_EQ(App().plots.grdData(plot).Rows(), 4 + added);
  // Planes joining lines are the lines they are drawn as: their poles.
  if (added > 0) {
    // Row 4 is the first row of "Sites", a plane dipping 11 towards 37. Its pole plunges 90 - 11 =
    // 79 towards 37 + 180 = 217.
    EXPECT_EQ(App().plots.gDataDip(plot, 4), 90 - 11);
    EXPECT_EQ(App().plots.gDataAz(plot, 4), 37 + 180);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableJoins, ::testing::ValuesIn(kTableJoins));

// A table without a secondary orientation added to a plot that shows its
// secondary set joins it after the question about its kind: each row is kept
// with its plane, not drawn and not counted, and the user is told how many.
// Shown its primary data, the plot draws and counts them, and takes further
// rows without a secondary.
TEST_F(TableImport, RowsLackingTheSetThePlotShowsAreKeptUndrawnAndTold) {
  ScriptedTable faults;
  faults.columns = {"Site", "Dip", "DipDir", "Plunge", "Trend"};
  // Each line lies in its plane: 40 towards 100 runs straight down the first, and 0 towards 110 is
  // the strike of the second, which dips towards 200.
  faults.rows = {{"F1", "40", "100", "40", "100"}, {"F2", "60", "200", "0", "110"}};
  Open("Faults", faults);
  Open("Sites", Sites(3));
  App().mapinfo.gMITableName = "Faults";
  runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
  runner.scripts.push_back(FaultsFromColumns());
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  const PlotRecord& r = Record(plot);
  ASSERT_EQ(r.SecondaryDataType, SecondaryDataType::kLine);
  // Switches the plot from its primary planes to its secondary lines before anything is added.
  ToggleSecondaryData();
  ASSERT_EQ(r.UseSecondary, kTrue16);
  ASSERT_EQ(r.NumData, 2);

  App().mapinfo.gMITableName = "Sites";
  // Both passes use the same plot. The first adds three rows while the lines are shown: two points
  // counted, five rows kept. The second switches to the planes, where all five count, and adds
  // three more to make eight.
  for (const bool primaryShown : {false, true}) {
    SCOPED_TRACE(primaryShown ? "primary shown" : "secondary shown");
    if (primaryShown) {
      ToggleSecondaryData();
      EXPECT_EQ(r.NumData, 5);
    }
    runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
    runner.scripts.push_back(PlanesFromColumns(2, 3));
    boxes.shown.clear();
    PasteMITable(kImportAddUnlinked);
    EXPECT_EQ(r.NumData, primaryShown ? 8 : 2);
    EXPECT_EQ(r.NumRows, primaryShown ? 8 : 5);
    // The grid keeps a row for the undrawn points too, so its size follows NumRows and not
    // NumData.
    EXPECT_EQ(App().plots.grdData(plot).Rows(), r.NumRows + 1);
    // The first row just added: 3 after the two faults, 6 after the five rows of the first pass.
    const int32_t first = primaryShown ? 6 : 3;
    for (int32_t i = first; i < first + 3; ++i) {
      // The dips in "Sites" start at 11, so the three new rows hold 11, 12 and 13. They are read
      // from the stored points, since the rows are kept even when they are not drawn.
      EXPECT_EQ(App().plots.Points(plot).gDataDip(i), 10 + i - first + 1) << i;
      EXPECT_EQ(App().plots.Points(plot).gSecDip(i), -9999) << i;
    }
    // With the planes shown, the new planes match what is drawn and all of them appear, so there
    // is nothing to ask and nothing to report.
    if (primaryShown) {
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    // The question comes first and the note about undrawn points after it. No answer is set here,
    // and the import goes on with the default one.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text,
              "You are trying to add data you have indicated are planes with line data in this "
              "plot\r\nContinue anyway?\r\n(This will transform your data into the form "
              "already in this plot)");
    EXPECT_EQ(boxes.shown[1].text,
              "3 of the 3 added points have no Secondary lines to show and have not been "
              "plotted.\r\nTheir Primary planes are kept and are plotted when the plot shows "
              "its Primary data.");
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Exclamation);
  }
}

// A row without the slip line a plot of faults shows is kept with its plane,
// neither drawn nor counted, as a row whose slip-line cells are empty.
TEST_F(TableImport, ARowWithoutTheSetThePlotShowsIsCountedOnlyWhereDrawn) {
  ScriptedTable faults;
  faults.columns = {"Site", "Dip", "DipDir", "Plunge", "Trend"};
  faults.rows = {{"F1", "40", "100", "40", "100"}, {"F2", "60", "200", "0", "110"}};
  ScriptedTable more = faults;
  // F4 has a plane but -9999 in both cells of its slip line, which is read as no value.
  more.rows = {{"F3", "60", "200", "0", "110"}, {"F4", "45", "300", "-9999", "-9999"}};
  Open("Faults", faults);
  Open("More", more);
  // Two tables are open, so a paste takes two scripts, the chooser's first. gMITableName is set
  // separately before each paste.
  auto describeFaults = [this] {
    runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
    runner.scripts.push_back(FaultsFromColumns());
  };
  App().mapinfo.gMITableName = "Faults";
  describeFaults();
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  const PlotRecord& r = Record(plot);
  ToggleSecondaryData();
  ASSERT_EQ(r.UseSecondary, kTrue16);

  App().mapinfo.gMITableName = "More";
  describeFaults();
  PasteMITable(kImportAddUnlinked);
  // All four rows are kept, but F4 has no line to draw and leaves three counted.
  EXPECT_EQ(r.NumRows, 4);
  EXPECT_EQ(r.NumData, 3);
  const PointArrays& points = App().plots.Points(plot);
  EXPECT_EQ(points.gDataDip(4), 45);
  EXPECT_EQ(points.gSecDip(4), kMissing);
  const DataGrid& grid = App().plots.grdData(plot);
  int32_t drawn = 0;
  // Starts at 1 to pass over the grid's row 0. A cell without a number and one with the missing
  // marker both count as not drawn.
  for (int32_t row = 1; row < grid.Rows(); ++row)
    if (grid.NumberAt(row, 3).value_or(kMissing) != kMissing) ++drawn;
  EXPECT_EQ(drawn, 3);
}

// A plot with an overlay takes no table: its new rows would land on the
// overlay's. The user is told, and nothing is asked or read.
TEST_F(TableImport, APlotWithAnOverlayRefusesATable) {
  Open("Sites", Sites(3));
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  PlotRecord& r = App().plots.gPlotData(plot);
  r.Overlays(0, 0) = 1;
  r.Overlays(1, 1) = 3;
  // With the overlay entries set, this point raises NumAllRows to 4 while NumRows stays at 3. Row
  // 4 is therefore the overlay's, and it is the row that a table's first new row would take.
  AddStereoPointData("20", "030");
  ASSERT_EQ(r.NumAllRows, 4);
  boxes.shown.clear();
  for (const int16_t mode : {kImportAddUnlinked, kImportReplaceLinked}) {
    const int runs = runner.runs;
    PasteMITable(mode);
    // Neither the chooser nor the format dialog opens, so the refusal comes before the user has
    // chosen anything.
    EXPECT_EQ(runner.runs, runs);
    EXPECT_EQ(r.NumRows, 3);
    EXPECT_EQ(r.NumAllRows, 4);
    EXPECT_EQ(r.Overlays(1, 0), 1);
  }
  // One message for each of the two modes.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text,
            "A table cannot be added to a plot that contains overlays.\r\n"
            "Add it to a new plot, or to the plot before overlaying data.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(TableImport, ThePreviewShowsTheColumnNamesAndOneRowMoreThanTheLimit) {
  Open("Sites", Sites(30));
  struct Case {
    int32_t limit;
    int32_t rows;
    bool end;
  };
  // The table has 30 rows. A limit of 10 loads 11 and does not report the end, a limit of 40 loads
  // all 30 and does, and a limit of 0 loads everything.
  for (const Case c : {Case{10, 11, false}, Case{40, 30, true}, Case{0, 30, true}}) {
    SCOPED_TRACE(c.limit);
    // Starts with one row and no columns; the loading has to size the grid itself.
    TableGrid grid(1, 0);
    bool end = false;
    LoadMITableColumns(grid, "Sites", end, c.limit);
    // The column names take row 0, so the grid has one row more than were loaded.
    EXPECT_EQ(grid.Rows(), c.rows + 1);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(JoinGridRow(grid, ","), "Site,Dip,DipDir");
    EXPECT_EQ(grid.TextMatrix(1, 0), "S1");
    EXPECT_EQ(grid.TextMatrix(c.rows, 0), "S" + std::to_string(c.rows));
  }
  // A name the language cannot take is never sent; nothing is read.
  TableGrid grid(1, 0);
  bool end = false;
  // The number of expressions sent so far; it must be the same after the call with the unusable
  // name.
  const std::size_t sent = gis.app->evaluated.size();
  LoadMITableColumns(grid, "Sites)", end, 10);
  EXPECT_EQ(gis.app->evaluated.size(), sent);
}

}  // namespace
}  // namespace tv
