/*
 * Drives the model of the data-format dialog without a window. A test sets the application state,
 * opens the dialog on a temporary text file or for settings alone, then clicks and types through
 * the model and reads back its controls, the settings, the column map and the saved keys. Settings
 * have to be in place before the dialog opens, because opening fills the controls from them.
 * Within a test the same dialog object is opened again and again, so what one showing leaves
 * behind can be seen in the next. Loops over cases therefore reset the application state before
 * each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/FormatDialogModel.h"
#include "platform/Services.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/FixedClipboard.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "shell/Settings.h"

namespace tv {
namespace {

// The fake platform base supplies the scripted message boxes and the settings store kept in
// memory, so a test can queue answers in boxes.answers and look at store.writes. Both belong to
// the fixture and outlive a ResetAppState inside a test.
class FormatDialogTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    // Without a runner a showing counts as cancelled; tests that show it install one.
    Platform().dialogs = nullptr;
    // The "Save settings" boxes write through the shell.
    App().hooks.saveSettings = [](int16_t group) { SaveSettings(group); };
  }
  // Removes every file WriteFile recorded, also when a test stopped early at a failed ASSERT.
  void TearDown() override {
    for (const auto& p : files) std::filesystem::remove(p);
  }

  // Writes the bytes to a new file in the temporary folder and returns its path, ready to be used
  // as the data source.
  std::string WriteFile(const std::string& bytes) {
    // The running number keeps the files of one test apart, and the fixture's address keeps apart
    // fixtures that are alive together.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarvelin_format_" + std::to_string(files.size()) + "_" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt");
    // Binary mode keeps "\r\n" as it was given. The unnamed stream is destroyed at the end of this
    // statement, so the file is flushed and closed before anyone reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    files.push_back(path);
    return path.string();
  }
  // A file of `rows` lines of `cols` tab-separated numbers.
  std::string Table(int cols, int rows = 3) {
    std::string text;
    for (int r = 0; r < rows; ++r) {
      // A cell holds 10 * column + row, with columns counted from 1 and rows from 0: Table(2)
      // starts with "10" tab "20", and its second line is "11" tab "21".
      for (int c = 1; c <= cols; ++c) text += std::to_string(10 * c + r) + (c < cols ? "\t" : "");
      text += "\r\n";
    }
    return WriteFile(text);
  }

  // Adds a plot and makes it the current one, with `overlays` as its overlay count. Tests that
  // look at the column boxes need it, since without a current plot the boxes get no columns.
  void MakePlot(int16_t overlays = 0) {
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.gCurrentPlot = plots.AddSlot();
    plots.gPlotData(plots.gCurrentPlot).Overlays(0, 0) = overlays;
  }

  // Shows the dialog for an import of a source, a new data set to choose a type for.
  FileFormatModel& OpenImport(const std::string& source, int16_t mode = 1) {
    // The state is set before Open, which reads it. gTypeToChoose makes OK lead to the "Plot as:-"
    // page instead of closing, so a test that wants OK to close the dialog clears the flag after
    // this call.
    DataFormatState& f = App().format;
    f.gDataSource = source;
    f.gFormatDialogMode = mode;
    f.gTypeToChoose = true;
    FileFormatModel& d = FileFormat();
    d.Open();
    return d;
  }
  // Shows the dialog with no data source, as modes 11 to 16 do here. gTypeToChoose is left as it
  // was, so a test that opened an import first may have to clear it.
  FileFormatModel& OpenSettings(int16_t mode) {
    App().format.gDataSource = "None";
    App().format.gFormatDialogMode = mode;
    FileFormatModel& d = FileFormat();
    d.Open();
    return d;
  }

  // The ten column boxes in order: 0 to 2 are the primary dip, direction and sense, 3 to 5 the
  // same for the secondary data, 6 and 7 the appended line, 8 the number and 9 the text. "0" means
  // that nothing is read. Hidden boxes are included.
  static std::vector<std::string> Columns(const FileFormatModel& d) {
    std::vector<std::string> texts;
    for (int i = 0; i <= 9; ++i) texts.push_back(d.Combo(Cbo::Columns, i).text);
    return texts;
  }
  std::vector<std::string> WrittenKeys() const { return store.writtenKeys(); }

  // WriteFile numbers the next file by the size of this list, so entries stay until TearDown.
  std::vector<std::filesystem::path> files;
};

using Texts = std::vector<std::string>;

// Modes below 10 open all four pages and start on the page of that number; modes 11 to 16 open
// only some pages. Page 0 is "Plot as:-", 1 the data formats, 2 the appended data and 3 the
// conventions.
TEST_F(FormatDialogTest, EachModeOpensItsPages) {
  struct Case {
    int16_t mode;
    std::array<bool, 4> open;
    int current;
  } cases[] = {
      {0, {true, true, true, true}, 0},     {1, {true, true, true, true}, 1},
      {3, {true, true, true, true}, 3},     {11, {false, true, false, false}, 1},
      {12, {false, false, true, false}, 2}, {13, {false, false, false, true}, 3},
      {14, {false, true, true, true}, 1},   {15, {false, true, true, false}, 1},
      {16, {false, true, true, true}, 1},
  };
  for (const Case& c : cases) {
    ResetAppState();
    FileFormatModel& d = c.mode < 10 ? OpenImport(Table(2), c.mode) : OpenSettings(c.mode);
    for (int p = 0; p < kPageCount; ++p) EXPECT_EQ(d.PageOpen(p), c.open[p]) << c.mode << " " << p;
    EXPECT_EQ(d.CurrentPage(), c.current) << c.mode;
    // Opening replaces the mode by the number of the page shown: mode 14 becomes 1. A caller
    // therefore has to set the mode again before each showing.
    EXPECT_EQ(App().format.gFormatDialogMode, c.current) << c.mode;
    // A closed page cannot be chosen.
    for (int p = 0; p < kPageCount; ++p)
      if (!c.open[p]) {
        d.ClickTab(p);
        EXPECT_EQ(d.CurrentPage(), c.current);
      }
  }
}

// The code is the plane option, plus 10 for the second line option, made negative for the second
// notation: plane 3 with both others set gives -(3 + 10) = -13, and plane 2 with the line option
// alone gives 12.
TEST_F(FormatDialogTest, ConventionOptionsEncodeTheConventionCode) {
  struct Case {
    int plane, line, dirn;
    int16_t code;
  } cases[] = {{1, 0, 0, 1}, {3, 1, 1, -13}, {6, 1, 1, -16}, {5, 0, 1, -5}, {2, 1, 0, 12}};
  for (const Case& c : cases) {
    ResetAppState();
    // No case expects 4, so a dialog that stored nothing would fail in each of them.
    App().settings.Conventions = 4;
    FileFormatModel& d = OpenSettings(13);
    d.ClickOption(Opt::PlaneConv, c.plane);
    d.ClickOption(Opt::LineConv, c.line);
    d.ClickOption(Opt::DirnConv, c.dirn);
    // Buttons 4, 5 and 6 are the OK of the data formats, appended data and conventions pages; 0
    // and 1 are the Cancel of pages 0 and 1.
    d.PressButton(6);
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(App().settings.Conventions, c.code) << c.plane << c.line << c.dirn;
  }
  EXPECT_EQ(EncodeConventions(3, true, true), -13);
}

// Only the sign may change: the plane option shown for 2 stays chosen, so the stored code becomes
// -2 and not some other plane convention.
TEST_F(FormatDialogTest, NotationAloneChangesTheConventions) {
  App().settings.Conventions = 2;
  FileFormatModel& d = OpenSettings(13);
  EXPECT_TRUE(d.Option(Opt::PlaneConv, 2).value);
  d.ClickOption(Opt::DirnConv, 1);
  d.PressButton(6);
  EXPECT_EQ(App().settings.Conventions, -2);
}

// Runs the page twice, first untouched and then with one separator changed and its save box
// ticked. The starting values are unlike the defaults, so a page that put defaults back would be
// noticed.
TEST_F(FormatDialogTest, ConventionsPageAloneStoresOnlyWhatChangedAndSavesOnRequest) {
  Settings& s = App().settings;
  s.Conventions = -14;
  s.gFileDelimiter = ",";
  s.PlaneSeparator = "\\";
  const Settings before = s;
  const auto mapBefore = App().format.gColumnMap;

  FileFormatModel& d = OpenSettings(13);
  d.PressButton(6);  // nothing changed, nothing ticked
  EXPECT_TRUE(s == before);
  EXPECT_TRUE(store.writes.empty());

  // Opens the same dialog object again, so `d` can still be used.
  OpenSettings(13);
  d.TypeComboText(Cbo::Separator, 0, ",");
  d.ClickCheck(Chk::SaveSettings, 0, true);
  d.PressButton(6);
  EXPECT_EQ(s.PlaneSeparator, ",");
  EXPECT_EQ(s.Conventions, -14);
  EXPECT_EQ(s.gFileDelimiter, ",");
  // The page with the column boxes was closed in this mode, so its OK leaves the column map alone.
  EXPECT_EQ(App().format.gColumnMap, mapBefore);
  // The save box writes its whole group in this order, although only PlaneSeparator changed.
  EXPECT_EQ(WrittenKeys(),
            (Texts{"Conventions", "PlaneSeparator", "LineSeparator", "gFileDelimiter"}));
  EXPECT_EQ(store.read("DataFormats", "PlaneSeparator", ""), ",");
}

// Mode 14 opens the data formats, appended data and conventions pages together, so the test can
// see that the defaults button on one page also resets the delimiter and the save boxes of
// another.
TEST_F(FormatDialogTest, ConventionDefaultsResetOptionsSeparatorsAndDelimiter) {
  Settings& s = App().settings;
  s.Conventions = -16;
  s.gFileDelimiter = ";";
  FileFormatModel& d = OpenSettings(14);
  // Ticking box 1 ticks box 2 as well, so both have to be cleared by the defaults button below.
  d.ClickCheck(Chk::SaveSettings, 1, true);
  d.ClickTab(kConventionsPage);
  d.PressButton(kConventionDefaultsButton);
  EXPECT_TRUE(d.Option(Opt::PlaneConv, 1).value);
  EXPECT_TRUE(d.Option(Opt::LineConv, 0).value);
  EXPECT_TRUE(d.Option(Opt::DirnConv, 0).value);
  EXPECT_EQ(d.Combo(Cbo::Separator, 0).text, "/");
  EXPECT_EQ(d.Combo(Cbo::Separator, 1).text, "-");
  EXPECT_EQ(d.Combo(Cbo::Delim).text, "tab");
  EXPECT_FALSE(d.Check(Chk::SaveSettings, 1).value);
  EXPECT_FALSE(d.Check(Chk::SaveSettings, 2).value);
  // The reset shows in the controls at once but reaches the settings only here, where the box text
  // "tab" is stored as a real tab character.
  d.PressButton(6);
  EXPECT_EQ(s.Conventions, 1);
  EXPECT_EQ(s.gFileDelimiter, "\t");
  EXPECT_TRUE(store.writes.empty());
}

// Changes controls on two pages and then cancels. The conventions, the column map and the store
// must stay as they were; the delimiter is the one exception, as the end of the test shows.
TEST_F(FormatDialogTest, CancelChangesNothing) {
  MakePlot();
  const std::string file = Table(4);
  FileFormatModel& d = OpenImport(file, 3);
  const Settings before = App().settings;
  const auto mapBefore = App().format.gColumnMap;
  d.ClickOption(Opt::PlaneConv, 3);
  d.ClickCheck(Chk::SaveSettings, 0, true);
  d.ClickTab(kDataFormatsPage);
  // Entry 2 of the delimiter list is ",". Choosing it rebuilds the preview and sets the delimiter
  // setting straight away, without waiting for OK.
  d.ChooseComboEntry(Cbo::Delim, 0, 2);
  d.ClickCheck(Chk::SaveSettings, 1, true);
  // A plot type is still to be chosen, so Cancel asks whether the data should be plotted after
  // all; No lets the cancelling go on.
  boxes.answers.push_back(MsgAnswer::No);
  d.PressButton(1);
  EXPECT_FALSE(d.IsShown());
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_FALSE(App().format.gTypeToChoose);
  EXPECT_EQ(App().settings.Conventions, before.Conventions);
  EXPECT_EQ(App().format.gColumnMap, mapBefore);
  EXPECT_TRUE(store.writes.empty());
  // The options show the conventions again; the delimiter the preview took stays.
  EXPECT_TRUE(d.Option(Opt::PlaneConv, std::abs(before.Conventions) % 10).value);
  EXPECT_FALSE(d.Option(Opt::PlaneConv, 3).value);
  EXPECT_EQ(App().settings.gFileDelimiter, ",");
}

// Yes answers that the user does want to plot, so the dialog stays open and turns to the page
// where a type can be chosen.
TEST_F(FormatDialogTest, CancelBeforeChoosingAPlotTypeAsksFirst) {
  MakePlot();
  FileFormatModel& d = OpenImport(Table(2), 1);
  boxes.answers.push_back(MsgAnswer::Yes);
  d.PressButton(1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(boxes.shown[0].text,
            "You have not yet selected the type of data to be plotted.\r\n"
            "If you Cancel now no data will be plotted.\r\nDo you want to plot this data?");
  EXPECT_TRUE(d.IsShown());
  EXPECT_EQ(d.CurrentPage(), kPlotAsPage);
  // On page 0 Cancel leaves without asking.
  d.PressButton(0);
  // The count is still 1: no second question came up, although no type has been chosen yet.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(d.IsShown());
  EXPECT_TRUE(App().format.gDialogCancelled);
}

TEST_F(FormatDialogTest, SaveGroupsAreWrittenOnlyWhenTheirBoxesAreTicked) {
  MakePlot();
  FileFormatModel& d = OpenImport(Table(4), 1);
  // OpenImport set this flag; left on, OK would turn to the "Plot as:-" page and the dialog would
  // not close.
  App().format.gTypeToChoose = false;
  d.PressButton(4);
  EXPECT_FALSE(d.IsShown());
  EXPECT_TRUE(store.writes.empty());

  d.Open();
  d.ClickCheck(Chk::SaveSettings, 1, true);
  EXPECT_TRUE(d.Check(Chk::SaveSettings, 2).value);  // the two column boxes are one setting
  d.ClickTab(kAppendedDataPage);
  d.ClickCheck(Chk::SaveSettings, 3, true);
  // The OK of the appended data page also writes the group ticked on the data formats page, and
  // writes it first.
  d.PressButton(5);
  const Texts group1 = {"gSecondaryDataType",      "gFileLineAppended",    "gFileNumericAppended",
                        "gFileNonNumericAppended", "gFileColumnSettings0", "gFileColumnSettings1",
                        "gFileColumnSettings2",    "gFileColumnSettings3", "gFileColumnSettings4",
                        "gFileColumnSettings5",    "gFileColumnSettings6", "gFileColumnSettings7",
                        "gFileColumnSettings8",    "gFileColumnSettings9"};
  Texts expected = group1;
  expected.push_back("gFileAppNumName");
  expected.push_back("gFileAppNonNumName");
  EXPECT_EQ(WrittenKeys(), expected);
  // The store holds the column as text, while the settings in memory hold it as a number.
  EXPECT_EQ(store.read("DataFormats", "gFileColumnSettings1", ""), "2");
  EXPECT_EQ(App().settings.gFileColumnSettings[1].number(), 2.0);
}

// The saved column settings hold the secondary type and the appended flags OK
// stores with them, so that they come back together after a restart.
TEST_F(FormatDialogTest, SavedColumnSettingsComeBackWithTheirTypeAndFlags) {
  // Stores a description with a secondary line in columns 3 and 4 and a number in column 5,
  // forgets everything in memory, and checks that the store alone brings it back.
  App().settings.gPrimaryDataType = PrimaryDataType::kPlanes;
  MakePlot();
  FileFormatModel& d = OpenImport(Table(6), 1);
  App().format.gTypeToChoose = false;
  d.ClickOption(Opt::Secondary, 3);
  d.ChooseComboEntry(Cbo::Columns, 3, 3);
  d.ChooseComboEntry(Cbo::Columns, 4, 4);
  d.ClickCheck(Chk::SaveSettings, 1, true);
  d.ClickTab(kAppendedDataPage);
  d.ClickCheck(Chk::Appended, 8, true);
  d.ChooseComboEntry(Cbo::Columns, 8, 5);
  d.PressButton(5);
  ASSERT_FALSE(d.IsShown());
  EXPECT_EQ(store.read("DataFormats", "gSecondaryDataType", ""), "3");
  EXPECT_EQ(store.read("DataFormats", "gFileNumericAppended", ""), "True");
  EXPECT_EQ(store.read("DataFormats", "gFileColumnSettings3", ""), "3");

  // The next run starts from the store alone.
  ResetAppState();
  // The reset wiped the settings but not the store, so whatever is found from here on was read
  // from the saved keys.
  LoadSettings();
  EXPECT_EQ(App().settings.gSecondaryDataType, SecondaryDataType::kLine);
  MakePlot();
  FileFormatModel& again = OpenImport(Table(6), 1);
  // Box 5 asks for the saved columns, and ticking it fills the column boxes at once. The file has
  // six columns, so the highest saved one, 5, still fits.
  again.ClickCheck(Chk::SaveSettings, 5, true);
  EXPECT_TRUE(again.Option(Opt::Secondary, 3).value);
  EXPECT_TRUE(again.Combo(Cbo::Columns, 3).enabled);
  EXPECT_TRUE(again.Combo(Cbo::Columns, 3).visible);
  EXPECT_EQ(Columns(again), (Texts{"1", "2", "0", "3", "4", "0", "0", "0", "5", "0"}));
  EXPECT_TRUE(again.Check(Chk::Appended, 8).value);
  App().format.gTypeToChoose = false;
  again.PressButton(4);
  // OK carries the restored boxes on into the column map that is used to read the file.
  EXPECT_EQ(App().format.gColumnMap[3].number(), 3.0);
  EXPECT_EQ(App().format.gColumnMap[8].number(), 5.0);
}

// A newly ticked appended box that reads nothing proposes the column after the
// last one in use.
TEST_F(FormatDialogTest, TickingAnAppendedBoxProposesTheNextFreeColumn) {
  // The dip and direction boxes take columns 1 and 2 of the four, so the number is offered 3 and
  // the text, ticked after it, 4.
  App().settings.gPrimaryDataType = PrimaryDataType::kPlanes;
  MakePlot();
  FileFormatModel& d = OpenImport(Table(4), 2);
  App().format.gTypeToChoose = false;
  ASSERT_EQ(d.Combo(Cbo::Columns, 0).text, "1");
  d.ClickCheck(Chk::Appended, 8, true);
  EXPECT_EQ(d.Combo(Cbo::Columns, 8).text, "3");
  d.ClickCheck(Chk::Appended, 9, true);
  EXPECT_EQ(d.Combo(Cbo::Columns, 9).text, "4");
  // A box that already names a column keeps it.
  d.ChooseComboEntry(Cbo::Columns, 8, 2);
  d.ClickCheck(Chk::Appended, 8, false);
  // Clearing the tick leaves the column in the box, so ticking it again finds 2 there and proposes
  // nothing.
  d.ClickCheck(Chk::Appended, 8, true);
  EXPECT_EQ(d.Combo(Cbo::Columns, 8).text, "2");
  d.ChooseComboEntry(Cbo::Columns, 8, 3);
  d.ChooseComboEntry(Cbo::Columns, 9, 4);
  d.PressButton(5);
  EXPECT_EQ(App().format.gColumnMap[8].number(), 3.0);
  EXPECT_EQ(App().format.gColumnMap[9].number(), 4.0);
  EXPECT_TRUE(App().settings.gFileNumericAppended);
}

// Each case opens a file of a given width under given conventions and data types and compares all
// ten boxes. Columns are handed out from the left in the order the convention names its parts,
// first to the primary data, then to the secondary and then to the appended data.
TEST_F(FormatDialogTest, DefaultColumnsFollowTypesAndConventions) {
  using P = PrimaryDataType;
  using S = SecondaryDataType;
  // Boxes are listed by what they hold, not by position in the file. Convention 4 reads dip,
  // sense, strike, so dip is column 1, strike 3 and sense 2, and the boxes read "1", "3", "2". A
  // secondary plane after it goes on with 4, 6 and 5.
  struct Case {
    int16_t convention;
    PrimaryDataType primary;
    SecondaryDataType secondary;
    bool line, number;
    int previewColumns;
    Texts boxes;
  } cases[] = {
      // dip/dip direction with a secondary line, appended line and number
      {1, P::kPlanes, S::kLine, true, true, 7, {"1", "2", "0", "3", "4", "0", "5", "6", "7", "0"}},
      {4,
       P::kPlanes,
       S::kNone,
       false,
       false,
       4,
       {"1", "3", "2", "0", "0", "0", "0", "0", "0", "0"}},
      {3,
       P::kPlanes,
       S::kNone,
       false,
       false,
       4,
       {"2", "1", "3", "0", "0", "0", "0", "0", "0", "0"}},
      {2,
       P::kPlanes,
       S::kNone,
       false,
       false,
       2,
       {"2", "1", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {11,
       P::kLines,
       S::kNone,
       false,
       false,
       2,
       {"2", "1", "0", "0", "0", "0", "0", "0", "0", "0"}},
      // a secondary plane in "Dip, Sense, Strike" reads its sense too
      {4,
       P::kPlanes,
       S::kPlane,
       false,
       false,
       6,
       {"1", "3", "2", "4", "6", "5", "0", "0", "0", "0"}},
      // a pitch with its sense after a plane
      {1,
       P::kPlanes,
       S::kPitch,
       false,
       false,
       5,
       {"1", "2", "0", "0", "3", "4", "0", "0", "0", "0"}},
      // more columns wanted than the preview has: the later boxes get 0
      {1,
       P::kPlanes,
       S::kLine,
       false,
       false,
       3,
       {"1", "2", "0", "3", "0", "0", "0", "0", "0", "0"}},
      // one column: directions
      {1,
       P::kPlanes,
       S::kNone,
       false,
       false,
       1,
       {"0", "1", "0", "0", "0", "0", "0", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    ResetAppState();
    Settings& s = App().settings;
    s.Conventions = c.convention;
    s.gPrimaryDataType = c.primary;
    s.gSecondaryDataType = c.secondary;
    s.gFileLineAppended = c.line;
    s.gFileNumericAppended = c.number;
    MakePlot();
    FileFormatModel& d = OpenImport(Table(c.previewColumns), 1);
    EXPECT_EQ(Columns(d), c.boxes)
        << c.convention << " " << Code(c.secondary) << " " << c.previewColumns;
    // The list has an entry for "0", which reads nothing, and one for each column: seven columns
    // give eight entries. That is why an entry's index is also its column number.
    EXPECT_EQ(d.Combo(Cbo::Columns, 1).list.size(), static_cast<std::size_t>(c.previewColumns + 1));
  }
}

// The settings ask for a secondary line and a number, but one column can only hold directions. The
// dialog falls back to that and disables the appended boxes, so they cannot be ticked.
TEST_F(FormatDialogTest, OneColumnPreviewOffersNoSecondaryOrAppendedData) {
  App().settings.gSecondaryDataType = SecondaryDataType::kLine;
  App().settings.gFileNumericAppended = true;
  MakePlot();
  FileFormatModel& d = OpenImport(Table(1), 1);
  EXPECT_TRUE(d.Option(Opt::Primary, 1).value);
  // Options 4 to 6 are the twins of 1 to 3 on the "Plot as:-" page, so both copies have to show
  // directions.
  EXPECT_TRUE(d.Option(Opt::Primary, 4).value);
  EXPECT_TRUE(d.Option(Opt::Secondary, 0).value);
  EXPECT_FALSE(d.Check(Chk::Appended, 8).value);
  EXPECT_FALSE(d.Check(Chk::Appended, 8).enabled);
  EXPECT_FALSE(d.Check(Chk::Appended, 6).enabled);
  EXPECT_FALSE(d.Combo(Cbo::Columns, 0).visible);
}

// Walks through the secondary types 1 to 5 and then none. Box 4 is used by all five and its label
// says what it reads; boxes 3 and 5 appear only for types that need a further angle or a sense.
TEST_F(FormatDialogTest, SecondaryTypeLabelsItsBoxes) {
  App().settings.PitchName = "rake";
  // Convention 3 describes planes by strike and sense. Hence box 4 reads "strike" for a secondary
  // plane, and a sense box is shown with it.
  App().settings.Conventions = 3;
  MakePlot();
  FileFormatModel& d = OpenImport(Table(8), 1);
  EXPECT_EQ(d.Option(Opt::Secondary, 1).caption, "Line Rake in Primary Plane");
  struct Case {
    int type;
    bool box3, box5;
    std::string label4, summary;
  } cases[] = {
      {1, false, true, "rake", "Secondary Line pitches"},
      {2, false, false, "hade", "Secondary Line hades"},
      {3, true, false, "direction", "Secondary Lines"},
      {4, true, true, "strike", "Secondary Planes"},
      {5, false, false, "trend", "Secondary Line as Trend"},
  };
  for (const Case& c : cases) {
    d.ClickOption(Opt::Secondary, c.type);
    EXPECT_EQ(d.Combo(Cbo::Columns, 3).visible, c.box3) << c.type;
    EXPECT_EQ(d.Combo(Cbo::Columns, 5).visible, c.box5) << c.type;
    EXPECT_EQ(d.lblColumns(4).caption, c.label4) << c.type;
    EXPECT_EQ(d.lblOtherData(0).caption, c.summary);
    EXPECT_EQ(d.lblOtherData(0).colour, kTeal);
    EXPECT_TRUE(d.Check(Chk::SecondaryData).visible);
  }
  // Without secondary data there is nothing to plot in place of the primary data, so that check
  // box goes as well.
  d.ClickOption(Opt::Secondary, 0);
  EXPECT_EQ(d.lblOtherData(0).caption, "No Secondary Data");
  EXPECT_EQ(d.lblOtherData(0).colour, kGrey);
  EXPECT_FALSE(d.Combo(Cbo::Columns, 4).enabled);
  EXPECT_FALSE(d.Check(Chk::SecondaryData).visible);

  // Directions and lines take no pitch, hade or trend in a plane.
  d.ClickOption(Opt::Primary, 3);
  EXPECT_EQ(d.lblColumns(0).caption, "plunge");
  EXPECT_FALSE(d.Option(Opt::Secondary, 1).enabled);
  EXPECT_TRUE(d.Option(Opt::Primary, 6).value);  // the twin on the "Plot as:-" page
  d.ClickOption(Opt::Primary, 2);
  EXPECT_EQ(d.lblColumns(1).caption, "strike");
  // Going back to planes brings back the sense box and the types that need a plane to lie in.
  EXPECT_TRUE(d.Combo(Cbo::Columns, 2).visible);
  EXPECT_TRUE(d.Option(Opt::Secondary, 5).enabled);
}

// Options 2 and 3 have their twins, 5 and 6, on the "Plot as:-" page. With that page closed the
// twin is not moved along; it catches up from the stored type when the dialog next opens with the
// page.
TEST_F(FormatDialogTest, PrimaryTypeChosenForSettingsOnlyShowsOnThePlotAsPageNextTime) {
  MakePlot();
  FileFormatModel& d = OpenSettings(14);
  d.ClickOption(Opt::Primary, 3);
  EXPECT_FALSE(d.Option(Opt::Primary, 6).value);  // its page is closed
  d.PressButton(4);
  EXPECT_EQ(App().settings.gPrimaryDataType, PrimaryDataType::kLines);
  OpenImport(Table(2), 0);
  EXPECT_TRUE(d.Option(Opt::Primary, 6).value);
  EXPECT_FALSE(d.Option(Opt::Primary, 5).value);
}

// One line holds five different separators, so the number of preview columns tells which of them
// are in force.
TEST_F(FormatDialogTest, AnyDelimiterAndTypedDelimitersRebuildThePreview) {
  MakePlot();
  FileFormatModel& d = OpenImport(WriteFile("10\t20,30;40 50|60\r\n"), 1);
  // Only the tab splits the line so far, which leaves "20,30;40 50|60" whole in the second column.
  EXPECT_EQ(d.Preview().Cols(), 2);
  d.ChooseComboEntry(Cbo::Delim, 0, 4);  // "any"
  EXPECT_EQ(App().settings.gFileDelimiter, "\t,; ");
  // "any" splits at tab, comma, semicolon and space, but not at the bar: 10, 20, 30, 40 and
  // "50|60". Preview columns count from 0 and row 0 is the header, so the last cell is (1, 4).
  ASSERT_EQ(d.Preview().Cols(), 5);
  EXPECT_EQ(d.Preview().TextMatrix(1, 4), "50|60");
  d.TypeComboText(Cbo::Delim, 0, "|");
  EXPECT_EQ(App().settings.gFileDelimiter, "|");
  EXPECT_EQ(d.Preview().Cols(), 2);
  EXPECT_EQ(d.Preview().TextMatrix(1, 1), "60");
  // The column boxes follow the new width: their lists now end at 2.
  EXPECT_EQ(d.Combo(Cbo::Columns, 0).list.back(), "2");
  EXPECT_EQ(BoxTextOfDelimiter("\t,; "), "any");
  EXPECT_EQ(BoxTextOfDelimiter(" "), "space");
  EXPECT_EQ(DelimiterFromBoxText("space"), " ");
}

// A user's own choice of columns should outlast a new delimiter as long as the file still has the
// same number of columns.
TEST_F(FormatDialogTest, DelimiterChangeKeepsBoxesUnlessTheWidthChanges) {
  MakePlot();
  App().settings.gFileDelimiter = ",";
  FileFormatModel& d = OpenImport(WriteFile("1,2,3,4\r\n5,6,7,8\r\n"), 1);
  ASSERT_EQ(d.Preview().Cols(), 4);
  d.ChooseComboEntry(Cbo::Columns, 0, 3);
  d.ChooseComboEntry(Cbo::Columns, 1, 4);
  d.ChooseComboEntry(Cbo::Delim, 0, 4);  // "any": the same four columns
  EXPECT_EQ(d.Combo(Cbo::Columns, 0).text, "3");
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).text, "4");
  // An unset dip or direction box gets a column.
  d.ChooseComboEntry(Cbo::Columns, 0, 0);
  d.ChooseComboEntry(Cbo::Delim, 0, 2);
  // The width is still four, yet a dip box that reads nothing is given column 1, while the other
  // keeps its 4.
  EXPECT_EQ(d.Combo(Cbo::Columns, 0).text, "1");
  // The file has no tabs, so the preview shrinks to one column. The lists are cut to "0" and "1",
  // the old choice of 4 cannot stay, and the data become directions.
  d.ChooseComboEntry(Cbo::Delim, 0, 0);  // "tab": one column
  EXPECT_EQ(d.Combo(Cbo::Columns, 4).list, (Texts{"0", "1"}));
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).text, "1");
  EXPECT_TRUE(d.Option(Opt::Primary, 1).value);
}

// A delimiter that widens the preview sets the boxes and options as a showing
// with that preview would: a one-column preview's fall-backs do not stay.
TEST_F(FormatDialogTest, WidenedPreviewSetsTheControlsAsAShowingWould) {
  // Everything the two ways of opening are compared on: the texts of the column boxes, and the
  // ticks, enabled states and visibility of the controls around them.
  struct State {
    Texts boxes;
    std::vector<bool> flags;
  };
  // The flags come in a fixed order, so a difference can be traced by its index: 0 to 5 are the
  // primary options, 6 to 11 the secondary ones, and from 12 on three flags each for the appended
  // boxes 6, 8 and 9.
  auto state = [](const FileFormatModel& d) {
    State s{Columns(d), {}};
    for (int i = 1; i <= 6; ++i) s.flags.push_back(d.Option(Opt::Primary, i).value);
    for (int i = 0; i <= 5; ++i) s.flags.push_back(d.Option(Opt::Secondary, i).value);
    for (int i : {6, 8, 9})
      for (bool b : {d.Check(Chk::Appended, i).value, d.Check(Chk::Appended, i).enabled,
                     d.Combo(Cbo::Columns, i).enabled})
        s.flags.push_back(b);
    s.flags.push_back(d.Check(Chk::FreqIsAppended).enabled);
    for (int i = 0; i <= 9; ++i) s.flags.push_back(d.Combo(Cbo::Columns, i).visible);
    return s;
  };
  const std::string csv = "45,120,30,2.5,A1\r\n60,300,20,1.75,A2\r\n";
  for (const PrimaryDataType primary : {PrimaryDataType::kPlanes, PrimaryDataType::kLines}) {
    // Called before both openings, so that they start from equal settings and differ only in the
    // delimiter. It asks for eight columns of data, two each for primary, secondary and line and
    // one each for number and text, while the file has five.
    auto settle = [primary] {
      ResetAppState();
      Settings& s = App().settings;
      s.gPrimaryDataType = primary;
      s.gSecondaryDataType = SecondaryDataType::kLine;
      s.gFileLineAppended = s.gFileNumericAppended = s.gFileNonNumericAppended = true;
    };
    settle();
    App().settings.gFileDelimiter = ",";
    MakePlot();
    // Taken as a copy, since the second opening below changes the same dialog object.
    const State shown = state(OpenImport(WriteFile(csv), 1));

    settle();
    App().settings.gFileDelimiter = "\t";
    MakePlot();
    FileFormatModel& d = OpenImport(WriteFile(csv), 1);
    // The file has no tabs. Without this one-column start the widening below would not be tested
    // at all.
    ASSERT_EQ(d.Preview().Cols(), 1);
    d.ChooseComboEntry(Cbo::Delim, 0, 2);  // ","
    ASSERT_EQ(d.Preview().Cols(), 5);
    const State widened = state(d);
    EXPECT_EQ(widened.boxes, shown.boxes) << Code(primary);
    EXPECT_EQ(widened.flags, shown.flags) << Code(primary);
    // The one-column preview showed no secondary data but must not have overwritten the setting,
    // or there would be no line to return to.
    EXPECT_EQ(App().settings.gSecondaryDataType, SecondaryDataType::kLine);

    // Either orientation type then reads two columns of the five.
    for (int type : {3, 2}) {
      d.ClickOption(Opt::Primary, type);
      EXPECT_NE(d.Combo(Cbo::Columns, 0).text, "0") << type;
      EXPECT_NE(d.Combo(Cbo::Columns, 1).text, "0") << type;
      EXPECT_NE(d.Combo(Cbo::Columns, 0).text, d.Combo(Cbo::Columns, 1).text) << type;
    }
  }
}

// The box last given the focus is the target of a click on the preview. Only one box is
// highlighted at a time, so moving from 3 to 4 takes the background colour off 3.
TEST_F(FormatDialogTest, PreviewClickFillsTheHighlightedBoxOfTheCurrentPage) {
  MakePlot();
  App().settings.gSecondaryDataType = SecondaryDataType::kLine;
  FileFormatModel& d = OpenImport(Table(6), 1);
  d.ColumnBoxGotFocus(3);
  d.ColumnBoxGotFocus(4);
  EXPECT_EQ(d.ActiveColumnBox(), 4);
  EXPECT_EQ(d.Combo(Cbo::Columns, 4).back, kDarkRed);
  EXPECT_EQ(d.Combo(Cbo::Columns, 4).fore, kYellow);
  EXPECT_FALSE(d.Combo(Cbo::Columns, 3).back.has_value());
  EXPECT_EQ(d.Combo(Cbo::Columns, 3).fore, kDarkRed);
  // The click counts preview columns from 0, while the boxes count from 1: clicking 2 enters "3".
  d.ClickPreview(2);
  EXPECT_EQ(d.ClickedColumn(), 3);
  EXPECT_EQ(d.Combo(Cbo::Columns, 4).text, "3");
  d.ClickTab(kAppendedDataPage);
  // Box 4 is not on this page, so it keeps "3"; the click itself is still recorded as column 6.
  d.ClickPreview(5);
  EXPECT_EQ(d.ClickedColumn(), 6);
  EXPECT_EQ(d.Combo(Cbo::Columns, 4).text, "3");
}

// With twelve columns, "1" is both an entry and the start of 10, 11 and 12, and must stay "1"
// while the user goes on typing.
TEST_F(FormatDialogTest, TypedColumnsCompleteFromTheList) {
  MakePlot();
  FileFormatModel& d = OpenImport(Table(12), 1);
  d.TypeComboText(Cbo::Columns, 1, "1");
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).text, "1");
  d.TypeComboText(Cbo::Columns, 1, "12");
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).text, "12");
  // There is no entry 19, so the text falls back to "1", the part that does match. A text with no
  // matching start, such as "x" below, becomes "0".
  d.TypeComboText(Cbo::Columns, 1, "19");
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).text, "1");
  d.TypeComboText(Cbo::Columns, 1, "x");
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).text, "0");
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).index, 0);
}

// Before the box is ticked the header row shows the column numbers. Ticking it moves the first
// line of the file there, which leaves two rows: the headings and one row of data.
TEST_F(FormatDialogTest, HeadingsRowBecomesTheHeaderString) {
  MakePlot();
  App().settings.gFileDelimiter = ",";
  FileFormatModel& d = OpenImport(WriteFile("Dip,Dir,Station\r\n45,120,A\r\n"), 1);
  EXPECT_EQ(d.Preview().TextMatrix(0, 0), "1");
  d.ClickCheck(Chk::TableHeadings, 0, true);
  EXPECT_TRUE(d.FirstRowHeadings());
  EXPECT_EQ(d.Preview().TextMatrix(0, 2), "Station");
  EXPECT_EQ(d.Preview().Rows(), 2);
  App().format.gTypeToChoose = false;
  d.PressButton(4);
  EXPECT_TRUE(App().format.gTableHeadings);
  // The headings come out as one string, equal to the file's first line.
  EXPECT_EQ(d.HeaderString(), "Dip,Dir,Station");
  EXPECT_EQ(App().format.gColumnMap[0], Tagged(int16_t(1)));
  EXPECT_EQ(App().format.gColumnMap[1], Tagged(int16_t(2)));
}

// Puts two boxes on the same column and presses OK. The same item for one measurement is refused
// outright with only an OK button; the other clashes are put as a question that the user can
// accept.
TEST_F(FormatDialogTest, ClashingColumnsAreRefusedOrQuestioned) {
  struct Case {
    int first, second;
    std::string text;
    MsgButtons buttons;
  } cases[] = {
      {0, 1,
       "Column2 is used more than once for the same orientation data\r\n"
       "This must be resolved before the data can be plotted",
       MsgButtons::Ok},
      {0, 2,
       "You have indicated that column2 contains both the Dip and the Sense. Tarvelin can "
       "handle this and strip the sense information from the dip.\r\n"
       "Do you want to proceed with these settings?",
       MsgButtons::OkCancel},
      {0, 3,
       "Column2 is used to refer to different orientation data items\r\n"
       "Do you want to plot this data with this setting?",
       MsgButtons::OkCancel},
      {1, 6,
       "Column2 is used both for the appended line and for other orientation data\r\n"
       "Do you want to plot this data with this setting?",
       MsgButtons::OkCancel},
      {8, 9,
       "Column2 is used both for the appended Length and for the appended weighting in "
       "this data set\r\nDo you want to plot this data with this setting?",
       MsgButtons::OkCancel},
  };
  for (const Case& c : cases) {
    ResetAppState();
    boxes.shown.clear();
    Settings& s = App().settings;
    // Convention 3 with a secondary plane and all appended data puts all ten boxes to use, so any
    // pair of them can clash.
    s.Conventions = 3;
    s.gSecondaryDataType = SecondaryDataType::kPlane;
    s.gFileLineAppended = s.gFileNumericAppended = s.gFileNonNumericAppended = true;
    MakePlot();
    FileFormatModel& d = OpenImport(Table(12), 1);
    // Every box its own column, then the two of the case on column 2.
    for (int i = 0; i <= 9; ++i) d.ChooseComboEntry(Cbo::Columns, i, i + 3);
    // The loop gave box 0 column 3 and so on up to box 9 with column 12, the last one in the file.
    // Column 2 is therefore free, and the only clash is the one made here.
    d.ChooseComboEntry(Cbo::Columns, c.first, 2);
    d.ChooseComboEntry(Cbo::Columns, c.second, 2);
    // Highlights a box that is never the second of a pair, so the move of the highlight can be
    // seen: box 0 goes back to its plain dark red text.
    d.ColumnBoxGotFocus(0);
    const auto mapBefore = App().format.gColumnMap;
    boxes.answers.push_back(MsgAnswer::Cancel);
    // The OK of the data formats page checks the appended boxes too, which is why the last two
    // cases also stop here.
    d.PressButton(4);
    ASSERT_EQ(boxes.shown.size(), 1u) << c.first << c.second;
    EXPECT_EQ(boxes.shown[0].title, kVersionTitle);
    EXPECT_EQ(boxes.shown[0].text, c.text);
    EXPECT_EQ(boxes.shown[0].buttons, c.buttons);
    // The dialog stays open on the second box's page with that box highlighted.
    EXPECT_TRUE(d.IsShown());
    EXPECT_TRUE(d.ColumnsRejected());
    EXPECT_EQ(d.CurrentPage(), c.second > 5 ? kAppendedDataPage : kDataFormatsPage);
    EXPECT_EQ(d.ActiveColumnBox(), c.second);
    EXPECT_EQ(d.TakeFocusRequest(), c.second);
    EXPECT_EQ(d.Combo(Cbo::Columns, 0).fore, kDarkRed);
    EXPECT_EQ(App().format.gColumnMap, mapBefore);
    EXPECT_TRUE(App().format.gTypeToChoose);

    if (c.buttons == MsgButtons::OkCancel) {
      // Accepting stores the columns and no longer requires a plot type.
      boxes.answers.push_back(MsgAnswer::Ok);
      // The refusal may have turned to the appended data page, so the OK has to be that of the
      // page now shown.
      d.PressButton(c.second > 5 ? 5 : 4);
      EXPECT_FALSE(d.IsShown());
      EXPECT_FALSE(d.ColumnsRejected());
      EXPECT_EQ(App().format.gColumnMap[static_cast<std::size_t>(c.second)], Tagged(int16_t(2)));
    }
  }
}

// The import comes first because the lists of the column boxes are made from a preview. The later
// showing has no source and works with those lists.
TEST_F(FormatDialogTest, SettingsOnlyShowsNoClashMessages) {
  MakePlot();
  FileFormatModel& d = OpenImport(Table(4), 1);
  App().format.gTypeToChoose = false;
  d.PressButton(4);
  App().format.gDataSource = "None";
  App().format.gFormatDialogMode = 14;
  d.Open();
  // Boxes 0 and 1 both read column 1 now, a clash that an import would refuse. With no data to
  // plot it is stored without a word.
  d.ChooseComboEntry(Cbo::Columns, 1, 1);
  EXPECT_EQ(d.Combo(Cbo::Columns, 0).text, "1");
  d.PressButton(4);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(d.IsShown());
  EXPECT_EQ(App().format.gColumnMap[1], Tagged(int16_t(1)));
}

// OK cannot finish while a type is still to be chosen. It turns to the page with the type buttons,
// and the stored mode follows.
TEST_F(FormatDialogTest, OkBeforeChoosingAPlotTypeLeadsToThePlotAsPage) {
  MakePlot();
  FileFormatModel& d = OpenImport(Table(3), 1);
  d.PressButton(4);
  EXPECT_TRUE(d.IsShown());
  EXPECT_EQ(d.CurrentPage(), kPlotAsPage);
  EXPECT_EQ(App().format.gFormatDialogMode, kPlotAsPage);
}

// A type button plots at once unless the type contradicts the data as described; then the user is
// asked first. Cancel must leave the dialog open with nothing decided.
TEST_F(FormatDialogTest, PlotTypeButtonsAskAboutContradictionsAndConfirm) {
  MakePlot();
  App().settings.gPrimaryDataType = PrimaryDataType::kLines;
  App().settings.gSecondaryDataType = SecondaryDataType::kLine;
  int refreshed = 0;
  App().hooks.setToolbarButtons = [&] { ++refreshed; };
  FileFormatModel& d = OpenImport(Table(5), 0);
  boxes.answers.push_back(MsgAnswer::Cancel);
  d.PressDataType(DataType::kPlanes);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "You have indicated that your Primary data are Lines\r\n"
            "Do you want to continue and plot these as Planes?");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_TRUE(d.IsShown());
  EXPECT_FALSE(App().format.gDataTypeFromDialog);

  // For the secondary data, planes contradict anything but a secondary plane.
  d.ClickCheck(Chk::SecondaryData, 0, true);
  d.PressDataType(DataType::kPlanes);
  EXPECT_EQ(boxes.shown.back().text,
            "You have indicated that your Secondary data are Lines\r\n"
            "Do you want to continue and plot these as Planes?");
  EXPECT_FALSE(d.IsShown());
  EXPECT_TRUE(d.PlotSecondary());
  EXPECT_EQ(App().plots.gNewDataType, DataType::kPlanes);
  // The plot has no overlays here; the test of the letters shows the flag staying false for a plot
  // that has some.
  EXPECT_TRUE(App().format.gDataTypeFromDialog);
  EXPECT_FALSE(App().format.gDialogCancelled);
  // Two presses but one refresh of the toolbar.
  EXPECT_EQ(refreshed, 1);
}

// The letters work in either case, as "L" shows, but only on the page with the buttons. On another
// page, or with a letter that belongs to no button, the dialog stays open.
TEST_F(FormatDialogTest, LettersPressThePlotTypeButtonsOnlyOnThePlotAsPage) {
  struct Case {
    char key;
    DataType type;
  } cases[] = {{'p', DataType::kPlanes}, {'L', DataType::kLines}, {'o', DataType::kPolarLines}};
  for (const Case& c : cases) {
    ResetAppState();
    // Directions contradict nothing.
    App().settings.gPrimaryDataType = PrimaryDataType::kDirections;
    MakePlot(2);
    FileFormatModel& d = OpenImport(Table(2), 1);
    d.KeyTyped(c.key);
    EXPECT_TRUE(d.IsShown());
    d.ClickTab(kPlotAsPage);
    d.KeyTyped('x');
    EXPECT_TRUE(d.IsShown());
    d.KeyTyped(c.key);
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(App().plots.gNewDataType, c.type);
    EXPECT_FALSE(App().format.gDataTypeFromDialog);  // the plot has overlays
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// Takes the appended names through three showings: emptied by the user, replaced by the frequency
// box, and set free again. Name box 0 belongs to the number and 1 to the text.
TEST_F(FormatDialogTest, AppendedNamesAndTheFrequencyBox) {
  MakePlot();
  Settings& s = App().settings;
  s.gFileAppNonNumName = "kind";
  FileFormatModel& d = OpenImport(Table(4), 2);
  App().format.gTypeToChoose = false;
  d.ClickCheck(Chk::Appended, 8, true);
  d.ClickCheck(Chk::Appended, 9, true);
  EXPECT_EQ(d.lblOtherData(1).caption, "Appended data");
  EXPECT_TRUE(d.Combo(Cbo::AppName, 0).enabled);
  d.TypeComboText(Cbo::AppName, 0, "");
  d.TypeComboText(Cbo::AppName, 1, "");
  d.PressButton(5);
  // A number cannot go without a name, so an emptied one is stored as "Value", whereas the name of
  // the text may stay empty.
  EXPECT_EQ(s.gFileAppNumName, "Value");
  EXPECT_EQ(s.gFileAppNonNumName, "");
  EXPECT_TRUE(s.gFileNumericAppended);

  d.Open();
  d.ClickTab(kAppendedDataPage);
  // Cleared first, so that the tick found below can only come from the frequency box.
  d.ClickCheck(Chk::Appended, 8, false);
  d.ClickCheck(Chk::FreqIsAppended, 0, true);
  EXPECT_TRUE(d.Check(Chk::Appended, 8).value);
  EXPECT_FALSE(d.Check(Chk::Appended, 8).enabled);
  EXPECT_EQ(d.Combo(Cbo::AppName, 0).text, "Data frequency per sector");
  EXPECT_FALSE(d.Combo(Cbo::AppName, 0).enabled);
  EXPECT_EQ(d.lblOtherData(1).caption, "Appended data frequency");
  d.PressButton(5);
  // The box shows a readable text, but a fixed key is stored in its place, and the plot is marked
  // as holding grouped data.
  EXPECT_EQ(s.gFileAppNumName, "primarydatafrequency");
  EXPECT_EQ(App().plots.gPlotData(1).GroupedData, kTrue16);

  d.Open();
  d.ClickTab(kAppendedDataPage);
  d.ClickCheck(Chk::FreqIsAppended, 0, false);
  // Clearing the frequency box also takes back the name and the tick it had set.
  EXPECT_EQ(d.Combo(Cbo::AppName, 0).text, "Value");
  EXPECT_FALSE(d.Check(Chk::Appended, 8).value);
  // A wind frequency name proposes the wind speed as the type.
  d.ClickCheck(Chk::Appended, 8, true);
  // The mixed case shows that the name is recognised whatever its capitals.
  d.TypeComboText(Cbo::AppName, 0, "mean WIND FREQuency");
  EXPECT_EQ(d.Combo(Cbo::AppName, 1).text, "Mean wind speed");
  d.ChooseComboEntry(Cbo::AppName, 0, 6);
  EXPECT_EQ(d.lblAppended(3).caption, "mean wind speed");
}

// Opens files of six, two and then one column with the same saved columns, to show how much of
// them is kept when the file is narrower than the one they were made for.
TEST_F(FormatDialogTest, SavedColumnsFillTheBoxesUpToThePreviewWidth) {
  Settings& s = App().settings;
  s.gPrimaryDataType = PrimaryDataType::kPlanes;
  s.gSecondaryDataType = SecondaryDataType::kLine;
  const double saved[] = {1, 2, 0, 3, 4, 0, 0, 0, 5, 0};
  for (int i = 0; i < 10; ++i)
    s.gFileColumnSettings[static_cast<std::size_t>(i)] = Tagged(saved[i]);
  MakePlot();
  FileFormatModel& d = OpenImport(Table(6), 1);
  // Boxes 4, 5 and 6 are one setting shown on three pages, so ticking one ticks the others.
  d.ClickCheck(Chk::SaveSettings, 5, true);
  EXPECT_TRUE(d.Check(Chk::SaveSettings, 4).value);
  EXPECT_TRUE(d.Check(Chk::SaveSettings, 6).value);
  EXPECT_EQ(Columns(d), (Texts{"1", "2", "0", "3", "4", "0", "0", "0", "5", "0"}));
  EXPECT_TRUE(d.Check(Chk::Appended, 8).value);
  EXPECT_TRUE(d.Option(Opt::Secondary, 3).value);
  App().format.gTypeToChoose = false;
  d.PressButton(4);
  EXPECT_TRUE(App().format.gUseSavedColumns);

  // Two preview columns: the first two boxes keep their columns, the rest read nothing.
  App().format.gDataSource = WriteFile("1\t2\r\n");
  // The use of saved columns was stored by the OK above, so opening fills the boxes without
  // another click.
  d.Open();
  Texts shown = Columns(d);
  EXPECT_FALSE(d.Combo(Cbo::Columns, 2).visible);  // a hidden box is passed over
  shown.erase(shown.begin() + 2);
  EXPECT_EQ(shown, (Texts{"1", "2", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_FALSE(d.Check(Chk::Appended, 8).value);
  EXPECT_TRUE(d.Option(Opt::Secondary, 0).value);
  // The secondary columns 3 and 4 do not fit in two, so there is no secondary data left. Here the
  // setting itself changes, and does so on opening, before any OK.
  EXPECT_EQ(s.gSecondaryDataType, SecondaryDataType::kNone);

  // One column: box 1 is among those cut, so the data are directions.
  App().format.gDataSource = WriteFile("1\r\n");
  d.Open();
  EXPECT_TRUE(d.Option(Opt::Primary, 1).value);
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).text, "1");
}

// Convention 3 needs a column for the sense. Setting that box to 0 leaves the description
// incomplete, and the warning appears on turning to the "Plot as:-" page.
TEST_F(FormatDialogTest, MismatchLabelWarnsWhileATypeIsToBeChosen) {
  App().settings.Conventions = 3;
  MakePlot();
  FileFormatModel& d = OpenImport(Table(3), 1);
  EXPECT_FALSE(d.lblDataMismatch().visible);
  d.ChooseComboEntry(Cbo::Columns, 2, 0);
  d.ClickTab(kPlotAsPage);
  EXPECT_TRUE(d.lblDataMismatch().visible);
  App().format.gTypeToChoose = false;
  // The page is left and chosen again so that the label is worked out anew with the flag cleared.
  d.ClickTab(kDataFormatsPage);
  d.ClickTab(kPlotAsPage);
  EXPECT_FALSE(d.lblDataMismatch().visible);
}

// The preview depends only on the file and is built all the same, but with no plot to describe,
// the column lists stay empty.
TEST_F(FormatDialogTest, WithoutACurrentPlotTheColumnBoxesAreLeftAlone) {
  FileFormatModel& d = OpenImport(Table(4), 1);
  EXPECT_TRUE(d.PreviewShown());
  EXPECT_EQ(d.Preview().Cols(), 4);
  EXPECT_TRUE(d.Combo(Cbo::Columns, 0).list.empty());
  EXPECT_FALSE(d.lblDataMismatch().visible);
}

TEST_F(FormatDialogTest, NoSourceHidesThePreviewAndTheHeadingsBox) {
  MakePlot();
  FileFormatModel& d = OpenImport(Table(4), 1);
  App().format.gTypeToChoose = false;
  d.PressButton(4);
  // A copy, because the same dialog is opened again before the comparison.
  const auto lists = d.Combo(Cbo::Columns, 1).list;
  OpenSettings(14);
  EXPECT_FALSE(d.PreviewShown());
  EXPECT_FALSE(d.Check(Chk::TableHeadings).visible);
  EXPECT_EQ(d.Combo(Cbo::Columns, 1).list, lists);
}

// The dialog works on two rows of symbols of its own, 0 and 1. These are copied from the slots of
// the coming data set on opening and written back when a plot type is pressed, so Cancel only has
// to drop them.
TEST_F(FormatDialogTest, ChosenSymbolsAreStoredOnlyByOk) {
  MakePlot(2);
  Settings& s = App().settings;
  const Table2<int16_t> before = s.SymbolArray;
  FileFormatModel& d = FileFormat();
  // Stands in for the symbol dialog: it fills both rows with colour, shape and size, and returns
  // true for accepted.
  App().hooks.chooseSymbols = [](Table2<int16_t>& sym) {
    sym(0, 0) = 4, sym(0, 1) = 7, sym(0, 2) = 9;
    sym(1, 0) = 5, sym(1, 1) = 8, sym(1, 2) = 3;
    return true;
  };
  OpenImport(Table(2), 0);
  // The new data will be the third data set: its symbols come from slots 3 and 4.
  EXPECT_EQ(d.DialogSymbols()(0, 1), before(3, 1));
  EXPECT_EQ(d.DialogSymbols()(1, 2), before(4, 2));
  d.PressButton(kChangeSymbolsButton);
  EXPECT_EQ(d.DialogSymbols()(0, 1), 7);
  EXPECT_TRUE(d.IsShown());
  d.PressButton(0);
  EXPECT_TRUE(s.SymbolArray == before);

  OpenImport(Table(2), 0);
  d.PressButton(kChangeSymbolsButton);
  // Directions contradict no plot type, so the button below closes the dialog without a question.
  App().settings.gPrimaryDataType = PrimaryDataType::kDirections;
  d.ClickOption(Opt::Primary, 4);
  d.PressDataType(DataType::kLines);
  EXPECT_FALSE(d.IsShown());
  // Row 0 went to slot 3 and row 1 to slot 4; slot 0, which belongs to data already plotted, is
  // untouched.
  EXPECT_EQ(s.SymbolArray(3, 1), 7);
  EXPECT_EQ(s.SymbolArray(4, 0), 5);
  EXPECT_EQ(s.SymbolArray(0, 1), before(0, 1));

  // A cancelled symbol choice changes nothing and does not cancel the dialog.
  App().hooks.chooseSymbols = [](Table2<int16_t>& sym) {
    // The symbol choice reports its cancelling through the same flag as this dialog, so the flag
    // has to be put back afterwards. The change made to the table must be dropped as well.
    App().format.gDialogCancelled = true;
    sym(0, 0) = 1;
    return false;
  };
  OpenImport(Table(2), 0);
  const Table2<int16_t> shown = d.DialogSymbols();
  d.PressButton(kChangeSymbolsButton);
  EXPECT_TRUE(d.DialogSymbols() == shown);
  EXPECT_FALSE(App().format.gDialogCancelled);
}

// The other tests open the model directly. This one takes the route of the program,
// ShowFileFormatDialog, with a runner that plays the user, then with one that has no script left,
// and last with no runner.
TEST_F(FormatDialogTest, ShowingGoesThroughTheDialogRunner) {
  MakePlot();
  App().format.gDataSource = Table(2);
  App().format.gFormatDialogMode = 0;
  App().format.gTypeToChoose = true;
  ScriptedDialogRunner scripted;
  Platform().dialogs = &scripted;
  // A script is used up by one showing, which is why the second call below finds none.
  scripted.scripts.push_back([](ModalDialog& dialog) {
    auto& d = static_cast<FileFormatModel&>(dialog);
    EXPECT_EQ(d.CurrentPage(), kPlotAsPage);
    d.PressDataType(DataType::kPlanes);
  });
  ShowFileFormatDialog();
  EXPECT_EQ(scripted.runs, 1);
  EXPECT_EQ(scripted.dismissed, 0);
  EXPECT_FALSE(App().format.gDialogCancelled);
  EXPECT_FALSE(App().format.gTypeToChoose);
  // The type button stores the columns as OK does, so no separate OK is needed.
  EXPECT_EQ(App().format.gColumnMap[0], Tagged(int16_t(1)));

  // A showing the script leaves open is closed as by the close box.
  ShowFileFormatDialog();
  EXPECT_EQ(scripted.dismissed, 1);
  EXPECT_TRUE(App().format.gDialogCancelled);

  // Without a runner and without a window nobody can answer: cancelled.
  Platform().dialogs = nullptr;
  // Set back to false, so that the value found below comes from this showing and not from the
  // dismissed one before it.
  App().format.gDialogCancelled = false;
  ShowFileFormatDialog();
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_FALSE(FileFormat().IsShown());
}

}  // namespace
}  // namespace tv
