/*
 * Runs the text loader end to end against doubles of the platform and checks what it leaves: plot
 * counts, point values, grid texts, message boxes, replots and captions. A test writes a data
 * file, queues scripts for the data-format dialog and answers for the message boxes, then calls
 * Load, which prepares the plot and hands the file to LoadTextFile. The hooks installed by Fresh
 * record what the loader asks of the shell. The program state is one global App(), so a test that
 * runs several cases calls Fresh before each and queues its answers after that. Failed loads are
 * judged by comparing StateOf before and after, block reading by comparing LoadFingerprint with
 * that of a line-by-line load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AppState.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PointArrays.h"
#include "data/PointStore.h"
#include "data/TextLoader.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/FixedClipboard.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/RecordingBusyPointer.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "shell/NewPlotDefaults.h"
#include "shell/PlotModes.h"
#include "shell/ToolDialogs.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using D = DataType;
using Script = ScriptedDialogRunner::Script;

std::string Fixture(const std::string& name) { return std::string(TARVELIN_FIXTURES) + "/" + name; }

// The cast is unchecked, so a script using it may be queued only where the data-format dialog is
// the one that will run; on another dialog the behaviour would be undefined.
FileFormatModel& Dialog(ModalDialog& d) { return static_cast<FileFormatModel&>(d); }

// The user chooses what to plot the data as.
Script PlotAs(DataType type, std::function<void(FileFormatModel&)> before = {}) {
  // Both arguments are captured by value because the script runs later, inside the load, when the
  // arguments of PlotAs are gone.
  return [type, before](ModalDialog& d) {
    // The default `before` is an empty function, and calling an empty std::function throws, hence
    // the test.
    if (before) before(Dialog(d));
    // `before` may have left the dialog on another page, so the page with the data types is
    // brought up just before one is pressed.
    Dialog(d).ClickTab(kPlotAsPage);
    Dialog(d).PressDataType(type);
  };
}

// The data-format dialog confirmed with OK on its first open page.
Script ConfirmWith(std::function<void(FileFormatModel&)> change) {
  // Captured by value for the same reason as in PlotAs: the dialog runs after ConfirmWith has
  // returned.
  return [change](ModalDialog& d) {
    FileFormatModel& f = Dialog(d);
    if (change) change(f);
    // `change` may end on any page; going back to the data-formats page first means button 4 is
    // always pressed from the same one.
    f.ClickTab(kDataFormatsPage);
    f.PressButton(4);
  };
}

// One plot's loaded state, for comparing a plot before and after a load.
struct PlotState {
  int32_t numData, numRows, numAllRows;
  int16_t numFiles, overlays;
  // Two entries for each row of Overlays, so row k is at 2k and 2k + 1. Row 0 comes first and
  // holds the number of overlays, not an overlay.
  std::vector<int16_t> overlayRows;
  std::vector<std::string> fileNames;
  std::string title, fileName, header;
  // Cells row by row, the heading row included: cell (row, c) is at row * DataGrid::kColumns + c.
  std::vector<std::string> grid;
  std::vector<int32_t> dips, azimuths;
  std::vector<std::string> symbols;
  // Numbers and texts alternate: entry 2k is found number k, entry 2k + 1 is found text k.
  std::vector<std::string> found;
  // Compares member by member, so a member added to the struct takes part at once, but tells
  // nothing until StateOf fills it.
  bool operator==(const PlotState&) const = default;
};

// Takes a copy of everything it reads, so the result stays as it was while a later load changes
// the plot. The plot must have its grid and, if it has rows, its point arrays.
PlotState StateOf(int32_t plot) {
  PlotStore& store = App().plots;
  const PlotRecord& r = store.gPlotData(plot);
  // The initialisers go by position: five counts, two empty lists, three texts, five empty lists.
  // A member moved in PlotState must be moved here too, or two lists or texts of the same type
  // swap places unnoticed.
  PlotState s{r.NumData, r.NumRows, r.NumAllRows, r.NumFiles, r.Overlays(0, 0),
              {},        {},        r.PlotTitle,  r.FileName, r.HeaderLine,
              {},        {},        {},           {},         {}};
  // Runs through kMaxOverlays inclusive because overlays are numbered from 1 and row 0 holds their
  // count.
  for (int k = 0; k <= kMaxOverlays; ++k) {
    s.overlayRows.push_back(r.Overlays(k, 0));
    s.overlayRows.push_back(r.Overlays(k, 1));
  }
  for (const std::string& f : r.FileNames) s.fileNames.push_back(f);
  const DataGrid& g = store.grdData(plot);
  for (int32_t row = 0; row < g.Rows(); ++row)
    for (int c = 0; c < DataGrid::kColumns; ++c) s.grid.push_back(g.TextMatrix(row, c));
  // Points are numbered from 1, and NumAllRows takes in the overlaid points after the main ones,
  // so a stray change to an overlay shows as well.
  for (int32_t i = 1; i <= r.NumAllRows; ++i) {
    s.dips.push_back(store.gDataDip(plot, i));
    s.azimuths.push_back(store.gDataAz(plot, i));
    s.symbols.push_back(store.gPointSymbol(plot, i));
  }
  // Found values are compared by their text, which makes a cell emptied or refilled by a failed
  // load visible.
  for (int k = 0; k < kFoundValues; ++k) {
    s.found.push_back(r.FoundTypes(0, k).text());
    s.found.push_back(r.FoundTypes(1, k).text());
  }
  return s;
}

// Holds the recorders and helpers shared by the tests. FakePlatform supplies the boxes, the dialog
// runner and the busy pointer; the members below add what the shell hooks are told. The usual
// order is Fresh, then answers and settings, then Load, then the checks.
class TextLoaderTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override { Fresh(); }
  // `folder` stays empty until WriteFile is first used, and then there is nothing to remove.
  void TearDown() override {
    if (!folder.empty()) fs::remove_all(folder);
  }

  // Starts the program state over within one test. The private folder is kept, so a path written
  // before the call can be loaded again after it.
  void Fresh() {
    InstallFakes();
    InstallCoreHooks(App().hooks);
    App().plots.PrepareSlots(10);
    // These replace whatever InstallCoreHooks may have set, so they have to come after it. They
    // capture `this` and so are good only while the fixture object lives.
    App().hooks.replotActivePlot = [this](bool recalc) { replots.push_back(recalc); };
    App().hooks.plotNewPoints = [this](int32_t row) { newPoints.push_back(row); };
    // The title is copied at the moment of the call, so a caption that is changed and later set
    // back leaves both texts in the list.
    App().hooks.setPlotCaption = [this] {
      captions.push_back(App().plots.gPlotData(App().plots.gCurrentPlot).PlotTitle);
    };
    App().hooks.pressToolbarButton = [this](ToolbarGroup g, int16_t i) {
      presses.emplace_back(g, i);
    };
    // The lists belong to the fixture, not to the program state, so they are emptied by hand;
    // otherwise the next case would be compared with the records of the last one.
    replots.clear();
    newPoints.clear();
    captions.clear();
    presses.clear();
  }

  // A file in a private folder.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    // The folder is made at the first file and its name carries the address of the fixture object,
    // so two fixtures alive in one process do not share it.
    if (folder.empty()) {
      folder = fs::temp_directory_path() /
               ("tarvelin_loader_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
      fs::create_directories(folder);
    }
    const fs::path path = folder / name;
    // Binary mode writes the line endings exactly as given, which the tests of CR, LF and CR LF
    // need. The stream is a temporary, so the file is flushed and closed by the end of this
    // statement, before the loader opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // The file opening data hands to the loader, as chosen in the Open dialog.
  void Choose(const std::string& path) { chosen = path; }
  // The path last given to Choose; tests that call LoadTextFile themselves pass it on.
  std::string chosen;
  // Adds a slot, makes it the current plot and gives it its defaults. The first plot after Fresh
  // has number 1, which is why many checks below read plot 1 directly.
  int32_t MakePlot() {
    PlotStore& plots = App().plots;
    const int32_t plot = plots.AddSlot();
    // The plot is made current before its defaults are set, and it stays current for the load that
    // follows.
    plots.gCurrentPlot = plot;
    SetNewFVariables(plot);
    return plot;
  }
  // kNew and kFile get a new plot of their own; kMerge and kOverlay work on the plot that is
  // current, so a test must load one first. The script serves the first dialog that the load
  // opens.
  OpenResult Load(OpenMode mode, const std::string& path, Script script) {
    if (mode == OpenMode::kNew || mode == OpenMode::kFile) {
      MakePlot();
      App().plots.gPlotData(App().plots.gCurrentPlot).FilePath = path;
    }
    // The loader expects the count of overlays to include the one being loaded. With one overlay
    // present the count goes from 1 to 2 here, and a load that fails has to bring it back to 1, as
    // the comparisons with StateOf demand.
    if (mode == OpenMode::kOverlay) ++Record().Overlays(0, 0);
    Choose(path);
    // Queued behind any scripts already waiting. An empty script counts as the user cancelling the
    // dialog, which is how the cancelled cases are made.
    runner.scripts.push_back(std::move(script));
    return LoadTextFile(mode, mode == OpenMode::kFile ? path : chosen);
  }
  OpenResult LoadNew(const std::string& path, DataType type = DataType::kPlanes) {
    return Load(OpenMode::kNew, path, PlotAs(type));
  }

  // Looks the current plot up at each call, so after a second plot is made it answers for that
  // one. Dip and Az do the same.
  PlotRecord& Record() { return App().plots.gPlotData(App().plots.gCurrentPlot); }
  // Points count from 1 and include non-data lines, which read as -9999: with one parameter line
  // at the top the first measurement is Dip(2).
  int32_t Dip(int32_t i) { return App().plots.gDataDip(App().plots.gCurrentPlot, i); }
  int32_t Az(int32_t i) { return App().plots.gDataAz(App().plots.gCurrentPlot, i); }
  // The texts in the order shown, so comparing the whole list also proves that no further box
  // appeared.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes.shown) t.push_back(b.text);
    return t;
  }

  // One entry for each replot asked for, holding its recalculation flag.
  std::vector<bool> replots;
  // The first row of each batch of points handed on for plotting, one entry per file when further
  // files are loaded.
  std::vector<int32_t> newPoints;
  std::vector<std::string> captions;
  std::vector<std::pair<ToolbarGroup, int16_t>> presses;
  fs::path folder;
};

const std::string kCrLf = "\r\n";
// Serves for any single non-data line: a parameter line, a comment, or a heading line that the
// dialog was not told of.
const std::string kOneParameterLine =
    "1 non-data (blank, comments, etc.) lines were found in this file.\r\n";

// ---------------------------------------------------------------- conventions

TEST_F(TextLoaderTest, EveryConventionAndQuadrantNotationLoadTheSamePlanes) {
  // Each file and the convention that its own parameter line sets; the measurements are the same
  // planes written in seven ways.
  const std::pair<const char*, int16_t> conventions[] = {
      {"planes_c1.txt", 1}, {"planes_c2.txt", 2}, {"planes_c3.txt", 3},       {"planes_c4.txt", 4},
      {"planes_c5.txt", 5}, {"planes_c6.txt", 6}, {"planes_quadrant.txt", -1}};
  const int32_t dips[] = {30, 60, 45, 80, 10};
  const int32_t azimuths[] = {45, 120, 270, 200, 330};
  // The grid left by the first file is the measure for the other six, so the grid must show the
  // planes in one form whatever the file's convention.
  std::vector<std::string> firstGrid;
  for (const auto& [name, code] : conventions) {
    Fresh();
    // The setting is made to differ from the file's code: 1 for the file of code 2, else 2. A
    // loader that ignored the switch would fail for every file.
    App().settings.Conventions = code == 2 ? 1 : 2;  // the file's switch decides
    ASSERT_EQ(LoadNew(Fixture(name)), OpenResult::kOpened) << name;
    EXPECT_EQ(App().settings.Conventions, code) << name;
    const PlotRecord& r = Record();
    EXPECT_EQ(r.NumData, 5) << name;
    EXPECT_EQ(r.NumRows, 6) << name;  // the parameter line is point 1
    EXPECT_EQ(r.NumAllRows, 6) << name;
    EXPECT_EQ(Dip(1), -9999) << name;
    // A line without data keeps its text where a measurement has its symbol.
    EXPECT_EQ(App().plots.gPointSymbol(1, 1), "/C" + IntText(code)) << name;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Dip(i + 2), dips[i]) << name << " " << i;
      EXPECT_EQ(Az(i + 2), azimuths[i]) << name << " " << i;
    }
    std::vector<std::string> grid;
    // Row 0 and column 0 are left out of the comparison; the six rows are the parameter line and
    // the five planes.
    for (int32_t row = 1; row <= 6; ++row)
      for (int c = 1; c <= 4; ++c) grid.push_back(App().plots.grdData(1).TextMatrix(row, c));
    if (firstGrid.empty()) firstGrid = grid;
    EXPECT_EQ(grid, firstGrid) << name;
    EXPECT_EQ(Texts(), std::vector<std::string>{kOneParameterLine}) << name;
  }
}

TEST_F(TextLoaderTest, ConventionSwitchOverridesTheSettingAndZeroLeavesIt) {
  struct Case {
    const char* text;
    int16_t setting, expected;
  } cases[] = {
      {"/C-21\r\n30\tN45E\r\n", 2, -21},  // dip first, dip direction in quadrant notation
      {"/C0\r\n045\t30\r\n", 2, 2},
      {"/C-20\r\n045\t30\r\n", 2, 2},  // no plane convention of that number: ignored
  };
  // Point 1 is the switch line and point 2 the measurement. Under setting 2 the line "045 30"
  // reads as azimuth 45 and dip 30, so the two cases whose switch is ignored still give the same
  // plane as "30 N45E" under -21.
  for (const Case& c : cases) {
    Fresh();
    App().settings.Conventions = c.setting;
    ASSERT_EQ(LoadNew(WriteFile("conv.txt", c.text)), OpenResult::kOpened) << c.text;
    EXPECT_EQ(App().settings.Conventions, c.expected) << c.text;
    EXPECT_EQ(Record().NumData, 1) << c.text;
    EXPECT_EQ(Dip(2), 30) << c.text;
    EXPECT_EQ(Az(2), 45) << c.text;
  }
}

TEST_F(TextLoaderTest, HeadingLineIsDroppedWhenTheDialogMarksIt) {
  const std::string path = WriteFile("heads.txt", "Dip\tDir\r\n30\t045\r\n60\t120\r\n");
  // Runs before PlotAs presses the data type, so the heading box is already ticked when the dialog
  // closes.
  auto headings = [](FileFormatModel& d) {
    d.ClickTab(kDataFormatsPage);
    d.ClickCheck(Chk::TableHeadings, 0, true);
  };
  ASSERT_EQ(Load(OpenMode::kNew, path, PlotAs(D::kPlanes, headings)), OpenResult::kOpened);
  EXPECT_EQ(Record().HeaderLine, "Dip\tDir");
  // The heading line makes no point: of three lines two become rows, and the first measurement is
  // point 1.
  EXPECT_EQ(Record().NumRows, 2);
  EXPECT_EQ(Dip(1), 30);
  EXPECT_TRUE(boxes.shown.empty());

  // Unmarked, the heading line is a non-data line of its own.
  Fresh();
  // The same file without the tick: three rows, two of them data, and the heading reported as a
  // non-data line. The file is still there because Fresh keeps the folder.
  ASSERT_EQ(LoadNew(path), OpenResult::kOpened);
  EXPECT_EQ(Record().HeaderLine, "");
  EXPECT_EQ(Record().NumRows, 3);
  EXPECT_EQ(Record().NumData, 2);
  EXPECT_EQ(Texts(), std::vector<std::string>{kOneParameterLine});
}

TEST_F(TextLoaderTest, ParameterLinesGiveTextsPlotTypeAndAppendedColumns) {
  std::vector<std::tuple<int32_t, PlotTextBox, std::string>> boxesSet;
  // Records into a local list by reference, so this hook is good only for loads made within this
  // test body.
  App().hooks.setPlotTextBox = [&](int32_t plot, PlotTextBox box, const std::string& text) {
    boxesSet.emplace_back(plot, box, text);
  };
  App().settings.gFileNumericAppended = true;  // no "/L": a new plot's file has no number
  const std::string path =
      WriteFile("params.txt",
                ";measured 2014\r\n/N2\t/FFolded beds\t/DNorth limb\r\n\r\n/W1\r\n"
                "30\t045\tA\r\n60\t120\tB\r\n");
  ASSERT_EQ(LoadNew(path), OpenResult::kOpened);
  const PlotRecord& r = Record();
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kEqualAngle);
  EXPECT_FALSE(App().settings.gFileNumericAppended);
  EXPECT_EQ(r.NonNumericAppended, kTrue16);
  EXPECT_EQ(r.NumericAppended, kFalse16);
  EXPECT_EQ(r.FabricText, "Folded beds");
  EXPECT_EQ(r.DescText, "North limb");
  // Six lines, six points: four non-data lines, then the data at points 5 and 6. The third column
  // is read as text because of the "/W1" line.
  EXPECT_EQ(App().plots.gAppNonNumValue(1, 6), "B");
  using Set = std::tuple<int32_t, PlotTextBox, std::string>;
  // Set in the order in which the texts stand on the parameter line, each with the number of its
  // plot.
  EXPECT_EQ(boxesSet, (std::vector<Set>{{1, PlotTextBox::Fabric, "Folded beds"},
                                        {1, PlotTextBox::Description, "North limb"}}));
  using Press = std::pair<ToolbarGroup, int16_t>;
  EXPECT_EQ(presses, (std::vector<Press>{{ToolbarGroup::Display, 1}, {ToolbarGroup::Display, 2}}));
  // Comment, parameter, blank and parameter line: four non-data lines, four points.
  EXPECT_EQ(r.NumRows, 6);
  EXPECT_EQ(r.NumData, 2);
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "4 non-data (blank, comments, etc.) lines were found in this file.\r\n"});
  EXPECT_EQ(r.PlotTitle, "Plot 1: params");
  EXPECT_EQ(captions, std::vector<std::string>{"Plot 1: params"});
  // One replot and one caption for the whole load, however many parameter lines the file has.
  EXPECT_EQ(replots, std::vector<bool>{true});
  EXPECT_FALSE(busy.IsBusy());
}

TEST_F(TextLoaderTest, DirectionsMakeAWindRoseFromTheAppendedColumnName) {
  const std::string path = Fixture("winds.txt");
  // Names the appended column only; the plot type and the wind directions follow from that name,
  // not from the data type pressed, which is lines.
  auto name = [](FileFormatModel& d) {
    d.ClickTab(kAppendedDataPage);
    d.TypeComboText(Cbo::AppName, 1, "Mean wind speed");
  };
  ASSERT_EQ(Load(OpenMode::kFile, path, PlotAs(D::kLines, name)), OpenResult::kOpened);
  const PlotRecord& r = Record();
  EXPECT_EQ(r.FileName, "winds");
  EXPECT_EQ(r.PlotTitle, "Plot 1: winds");
  // The name "Mean wind speed" turns data described as lines into directions, with a rose as the
  // plot type and rose code 4, the same code as in WindRoseNamesSetTheRoseCode.
  EXPECT_EQ(r.PrimaryDataType, PrimaryDataType::kDirections);
  EXPECT_EQ(r.PlotType, PlotType::kRose);
  EXPECT_EQ(r.RoseCode, 4);
  EXPECT_EQ(r.NumData, 4);
  EXPECT_EQ(App().plots.gAppNonNumValue(1, 5), "3");
  using Press = std::pair<ToolbarGroup, int16_t>;
  EXPECT_EQ(presses, (std::vector<Press>{{ToolbarGroup::PlotType, 3}}));
}

// One file, one name: chosen in the Open dialog or named on the command line
// or in the recent files, a text file names its plot without its extension.
TEST_F(TextLoaderTest, EveryWayOfOpeningATextFileNamesItsPlotAlike) {
  const std::string path = WriteFile("bedding_fold.txt", "30\t045\r\n60\t120\r\n");
  // kNew hands the loader the path chosen in a dialog and kFile the path itself; both must end in
  // the same file name, title and single caption.
  for (OpenMode mode : {OpenMode::kNew, OpenMode::kFile}) {
    Fresh();
    captions.clear();
    ASSERT_EQ(Load(mode, path, PlotAs(D::kPlanes)), OpenResult::kOpened);
    const PlotRecord& r = Record();
    EXPECT_EQ(r.FileName, "bedding_fold") << OpenModeWord(mode);
    EXPECT_EQ(r.PlotTitle, "Plot " + IntText(App().plots.gCurrentPlot) + ": bedding_fold")
        << OpenModeWord(mode);
    EXPECT_EQ(captions.size(), 1u) << OpenModeWord(mode);
  }
  // A merged file is named alike.
  ASSERT_EQ(
      Load(OpenMode::kMerge, WriteFile("cleavage.dat.txt", "45\t270\r\n"), PlotAs(D::kPlanes)),
      OpenResult::kOpened);
  // The title leaves out both endings of "cleavage.dat.txt", not just the last one. The merge goes
  // into the plot of the loop's last pass.
  EXPECT_EQ(Record().PlotTitle,
            "Plot " + IntText(App().plots.gCurrentPlot) + ": bedding_fold + cleavage");
}

TEST_F(TextLoaderTest, WindRoseNamesSetTheRoseCode) {
  // Each name counts only when its column is really appended. The text name gives 4 and the number
  // name gives 1, letter case does not matter, and the name must be complete: "wind speed" without
  // "mean" gives 0. With both matching, the number's rule is applied last and its 1 stands.
  struct Case {
    const char* numberName;
    bool number;
    const char* textName;
    bool text;
    int16_t code;
  } cases[] = {
      {"value", false, "MEAN Wind speed", true, 4},
      {"value", false, "Mean wind speed", false, 0},  // no appended text
      {"Mean wind frequency", true, "type", false, 1},
      {"mean wind frequency", true, "mean wind speed", true, 1},  // the second rule wins
      {"wind frequency", true, "wind speed", true, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    // StoreFormatInPlotRecord writes to the current plot, so there must be one. The settings are
    // filled in directly here, without a file or a dialog.
    MakePlot();
    Settings& s = App().settings;
    s.gFileAppNumName = c.numberName;
    s.gFileNumericAppended = c.number;
    s.gFileAppNonNumName = c.textName;
    s.gFileNonNumericAppended = c.text;
    StoreFormatInPlotRecord();
    EXPECT_EQ(Record().RoseCode, c.code) << c.numberName << " / " << c.textName;
  }
}

// ---------------------------------------------------------------- invalid lines

const std::string kAri =
    "\r\n\r\nABORT this file altogether; RETRY after adjusting the FileFormat settings; or IGNORE "
    "this line and continue?";

// `n` includes the offending line itself: for "30 045" followed by "45" the text says 2. `k` is
// the number of columns that the format needs.
std::string Code3Text(int n, const std::string& line, int k) {
  return "The following line has been found after " + IntText(n) +
         " lines of data have been processed:\r\n" + line +
         "\r\nYou have indicated that there are at least " + IntText(k) +
         " columns of data in this file but this line does not appear to contain that many "
         "columns.\r\nEither ignore the problem, or reset the appropriate settings in the File "
         "Format menu and then continue or, if this is not the problem, then check your raw data "
         "file." +
         kAri;
}
// Takes the convention in force when the line was read, which a switch in the file may have
// changed from the setting.
std::string Code5Text(const std::string& line, int16_t convention) {
  return "The following line of invalid orientation data (not in a recognizable format) has been "
         "detected:\r\n" +
         line +
         "\r\nCheck that you have indicated the appropriate file structure in the File Format "
         "menu and that the following Data Conventions are correct:\r\n   " +
         ConventionText(convention) +
         "\r\n\r\nIf this is not the problem, then check that your raw data file does not "
         "contain illegal values" +
         kAri;
}
std::string Code6Text(const std::string& line) {
  return "Critical orientation information appears to be missing from your data.\r\nThe "
         "following is the first invalid line detected:\r\n" +
         line +
         "\r\nEither reset the appropriate settings in the File Format menu and then continue or, "
         "if this is not the problem, check your raw data file." +
         kAri;
}
// Has no tail about abort, retry and ignore, as its box offers only OK and Cancel.
std::string Code4Text(const std::string& line) {
  return "Incorrect quadrant notation has been detected in the following line of data:\r\n" + line +
         "\r\nContinue with more data from this file?";
}
// The line on invalid data is always there; the one on non-data lines is added only for a count
// above 0, as the real report does.
std::string InvalidReport(int invalid, int nonData = 0) {
  std::string t =
      IntText(invalid) + " invalid data have been detected and have not been plotted.\r\n";
  if (nonData > 0)
    t += IntText(nonData) + " non-data (blank, comments, etc.) lines were found in this file.\r\n";
  return t;
}

TEST_F(TextLoaderTest, FirstInvalidLineIsExplainedByItsCodeAndLaterOnesOnlyCounted) {
  // `valid` is the number of good measurements and `report` the last box. `buttons` is compared
  // only when there is an explanation, so the value in the "unknown" case has no effect.
  struct Case {
    const char* name;
    std::string text;
    std::string explanation;  // empty: no box before the report
    MsgButtons buttons;
    int valid;
    std::string report;
  } cases[] = {
      {"too few columns", "30\t045\r\n45\r\n95\t100\r\n60\t120\r\n", Code3Text(2, "45", 2),
       MsgButtons::AbortRetryIgnore, 2, InvalidReport(2)},
      {"not orientation", "30\t045\r\n95\t100\r\n\t100\r\n", Code5Text("95\t100", 1),
       MsgButtons::AbortRetryIgnore, 1, InvalidReport(2)},
      {"missing", "30\t045\r\n\t100\r\n95\t100\r\n", Code6Text("\t100"),
       MsgButtons::AbortRetryIgnore, 1, InvalidReport(2)},
      {"quadrant", "/C-1\r\n30\tN45E\r\n30\tN45X\r\n30\tN45Y\r\n30\tS10W\r\n",
       Code4Text("30\tN45X"), MsgButtons::OkCancel, 2, InvalidReport(2, 1)},
      {"unknown", "/C5\r\n30\tabc\r\n95\t180\r\n30\t315\r\n", "", MsgButtons::Ok, 1,
       InvalidReport(2, 1)},
  };
  // In the "quadrant" case the switch line is the one non-data line, N45E and S10W are valid, and
  // N45X and N45Y are invalid. Only N45X is explained, and the report then counts both. No answers
  // are queued, so the reply of the fake boxes must let the load go on.
  for (const Case& c : cases) {
    Fresh();
    ASSERT_EQ(LoadNew(WriteFile("invalid.txt", c.text)), OpenResult::kOpened) << c.name;
    std::vector<std::string> expected;
    // The line "30 abc" under "/C5" is invalid but has no explanation, and the invalid line after
    // it gets none either; the report is then the only box.
    if (!c.explanation.empty()) expected.push_back(c.explanation);
    expected.push_back(c.report);
    EXPECT_EQ(Texts(), expected) << c.name;
    if (!c.explanation.empty()) {
      EXPECT_EQ(boxes.shown[0].buttons, c.buttons) << c.name;
      EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question) << c.name;
      EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1") << c.name;
    }
    EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Exclamation) << c.name;
    EXPECT_EQ(Record().NumData, c.valid) << c.name;
    // Every line is a point, valid or not, and an invalid one keeps its text.
    const int32_t lines = static_cast<int32_t>(SplitLines(c.text).size());
    EXPECT_EQ(Record().NumRows, lines) << c.name;
    // Points count from 1 and the split lines from 0, hence i - 1. Valid points are skipped since
    // they hold a symbol in place of the line's text.
    for (int32_t i = 1; i <= lines; ++i) {
      if (Dip(i) == -9999) {
        EXPECT_EQ(App().plots.gPointSymbol(1, i), SplitLines(c.text)[i - 1]) << c.name;
      }
    }
  }
}

// Values such as "1,2,3" pass the lenient number test but read as no number
// with either decimal separator: not a measurement, rather than one at 0.
TEST_F(TextLoaderTest, ThousandsSeparatedNonsenseIsNotOrientationData) {
  // The first line is a parameter line, so the three data lines are points 2 to 4, and only "20
  // 100" is a measurement. Had the others been read as 0, NumData would be 3.
  ASSERT_EQ(LoadNew(WriteFile("odd.txt", "/13\r\n30\t1,2,3\r\n10\t0,,\r\n20\t100\r\n"), D::kLines),
            OpenResult::kOpened);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown[0].text, Code5Text("30\t1,2,3", 1));
  // The two odd lines count as invalid and read as -9999, so they can't appear as directions to
  // the north.
  EXPECT_EQ(Record().NumData, 1);
  EXPECT_EQ(Dip(2), -9999);  // point 1 is the parameter line
  EXPECT_EQ(Dip(3), -9999);
  EXPECT_EQ(Dip(4), 20);
  EXPECT_EQ(Az(4), 100);
}

// A line whose appended number is missing still gives its appended text.
TEST_F(TextLoaderTest, AMissingAppendedNumberKeepsTheLinesText) {
  ASSERT_EQ(
      Load(OpenMode::kNew, WriteFile("text.txt", "030\t45\t\tschist\r\n20\t100\t5\tslate\r\n"),
           PlotAs(D::kLines,
                  [](FileFormatModel& d) {
                    d.ClickTab(kDataFormatsPage);
                    d.ClickOption(Opt::Primary, 3);
                    d.ClickTab(kAppendedDataPage);
                    d.ClickCheck(Chk::Appended, 8, true);
                    d.ClickCheck(Chk::Appended, 9, true);
                    // Box 8 is the appended number, read from column 3, and box 9 the appended
                    // text, from column 4. In the first line column 3 is empty: the number becomes
                    // -9999 while "schist" is still taken from column 4.
                    d.ChooseComboEntry(Cbo::Columns, 8, 3);
                    d.ChooseComboEntry(Cbo::Columns, 9, 4);
                  })),
      OpenResult::kOpened);
  // A missing appended number does not make the orientation invalid, so both lines count.
  EXPECT_EQ(Record().NumData, 2);
  EXPECT_EQ(App().plots.gAppNonNumValue(1, 1), "schist");
  EXPECT_EQ(App().plots.gAppNumValue(1, 1), -9999.0f);
  EXPECT_EQ(App().plots.gAppNonNumValue(1, 2), "slate");
}

TEST_F(TextLoaderTest, AbortOrCancelOfTheFirstInvalidLineAbandonsTheFile) {
  struct Case {
    std::string text;
    // The answer has to be one that the box offers: wrong quadrant notation asks with OK and
    // Cancel, the other explanations with Abort, Retry and Ignore.
    MsgAnswer answer;
  } cases[] = {{"30\t045\r\n95\t100\r\n60\t120\r\n", MsgAnswer::Abort},
               {"/C-1\r\n30\tN45E\r\n30\tN45X\r\n", MsgAnswer::Cancel}};
  for (const Case& c : cases) {
    Fresh();
    boxes.answers.push_back(c.answer);
    EXPECT_EQ(LoadNew(WriteFile("abandon.txt", c.text)), OpenResult::kFailed);
    EXPECT_EQ(boxes.shown.size(), 1u);  // no report
    // In both cases one good line has been stored before the bad one turns up, so giving up must
    // also take out rows already loaded. The grid goes back to its heading row alone.
    EXPECT_EQ(Record().NumAllRows, 0);
    EXPECT_EQ(App().plots.grdData(1).Rows(), 1);
    EXPECT_TRUE(replots.empty());
    EXPECT_FALSE(busy.IsBusy());
  }
}

TEST_F(TextLoaderTest, RetryReadsTheFileAgainWithTheNewSettings) {
  // Dip directions first, read as dips: the first data line is not orientation data.
  const std::string path = WriteFile("swapped.txt", ";site 4\r\n120\t60\r\n270\t45\r\n");
  boxes.answers.push_back(MsgAnswer::Retry);
  // The scripts are used in the order queued: the first serves the dialog that opens the file, the
  // second the dialog brought up by Retry.
  runner.scripts.push_back(PlotAs(D::kPlanes));
  runner.scripts.push_back([&](ModalDialog& d) {
    // The dialog of a retry must show the same file and open at the data formats, where the
    // columns are set.
    EXPECT_EQ(App().format.gDataSource, path);
    EXPECT_EQ(Dialog(d).CurrentPage(), kDataFormatsPage);
    // Box 0 takes the dip from column 2 and box 1 the azimuth from column 1, so "120 60" becomes
    // dip 60 and azimuth 120.
    Dialog(d).TypeComboText(Cbo::Columns, 0, "2");
    Dialog(d).TypeComboText(Cbo::Columns, 1, "1");
    Dialog(d).PressButton(4);
  });
  MakePlot();
  Choose(path);
  // Called directly because Load would queue one more script behind the two above.
  ASSERT_EQ(LoadTextFile(OpenMode::kNew, chosen), OpenResult::kOpened);
  // The second reading starts its counts again: the comment line is reported once, though it was
  // read twice.
  EXPECT_EQ(Texts(), (std::vector<std::string>{Code5Text("120\t60", 1), kOneParameterLine}));
  const PlotRecord& r = Record();
  // Three rows for three lines. Rows left over from the first reading would make the number larger
  // and shift the points checked below.
  EXPECT_EQ(r.NumRows, 3);
  EXPECT_EQ(r.NumData, 2);
  EXPECT_EQ(App().plots.grdData(1).Rows(), 4);
  EXPECT_EQ(Dip(2), 60);
  EXPECT_EQ(Az(2), 120);
  EXPECT_EQ(r.ColumnMap[0], Tagged(int16_t(2)));
  EXPECT_EQ(r.ColumnMap[1], Tagged(int16_t(1)));

  // A retry whose dialog is cancelled abandons the file.
  Fresh();
  // LoadNew queues a single script, used up by the first dialog, so the dialog of the retry finds
  // none and counts as cancelled. Two runs show that it was opened.
  boxes.answers.push_back(MsgAnswer::Retry);
  EXPECT_EQ(LoadNew(path), OpenResult::kFailed);
  EXPECT_EQ(runner.runs, 2);
  EXPECT_EQ(Record().NumAllRows, 0);
  EXPECT_EQ(App().plots.grdData(1).Rows(), 1);
}

// ---------------------------------------------------------------- decimal separators

std::string DecimalQuestion(const std::string& line, bool comma) {
  // `comma` is the separator of the system, not the one found in the line.
  return "The Appended numeric data in the following line appears to contain an incorrect "
         "decimal delimiter:\r\n" +
         line + "\r\nYour Windows Regional Settings are set to use a " +
         (comma ? "comma " : "period ") +
         "as the decimal delimiter!\r\n(Unless indicated otherwise, any decimal data containing "
         "such delimiter will not be included in plots using the Appended data).\r\n\r\nABORT "
         "this file altogether; RETRY by converting all similar values into the current decimal "
         "setting; or IGNORE this line and continue?\r\n\r\n[Permanent conversion of such data "
         "can be set in the Preferences dialog]";
}

TEST_F(TextLoaderTest, DecimalQuestionTextAndAnswers) {
  for (bool comma : {false, true}) {
    // Changes the decimal separator for this scope only, so the next pass starts from its own
    // choice.
    ScopedDecimalComma regional(comma);
    // The value carries the separator that is foreign to the setting, behind the mark "ERROR D:"
    // that the function takes it with.
    const std::string value = comma ? "ERROR D:12.5" : "ERROR D:12,5";
    struct Case {
      MsgAnswer answer;
      // What comes back for each answer: the word ABORT, the value unchanged with its mark, or the
      // value converted without the mark. With a period in use, Retry turns "ERROR D:12,5" into
      // "12.5" and also switches conversion on for the values that follow.
      std::string result;
      bool converts;
    } cases[] = {{MsgAnswer::Abort, "ABORT", false},
                 {MsgAnswer::Ignore, value, false},
                 {MsgAnswer::Retry, comma ? "12,5" : "12.5", true}};
    for (const Case& c : cases) {
      Fresh();
      boxes.answers.push_back(c.answer);
      EXPECT_EQ(AskDecimalDelimiterAction(value, "30\t045\tx"), c.result);
      EXPECT_EQ(App().settings.ConvertDecimals, c.converts);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, DecimalQuestion("30\t045\tx", comma));
      EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::AbortRetryIgnore);
      EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
      EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
    }
  }
}

TEST_F(TextLoaderTest, ForeignDecimalCommaIsQuestionedOncePerFile) {
  ScopedDecimalComma regional(false);
  // The parameter line makes column 3 an appended number and column 4 an appended text. It is
  // point 1, so the two data lines are points 2 and 3.
  const std::string text = "/L1\t/W1\r\n30\t045\t12,5\t0,5\r\n60\t120\t3,25\tx,y\r\n";
  const std::string first = "30\t045\t12,5\t0,5";
  struct Case {
    const char* name;
    bool convertDecimals;
    MsgAnswer answer;
    OpenResult result;
    int questions;
    float value1, value2;
    const char* text1;
  } cases[] = {
      {"ignore", false, MsgAnswer::Ignore, OpenResult::kOpened, 1, -9999, -9999, "0,5"},
      {"retry converts", false, MsgAnswer::Retry, OpenResult::kOpened, 1, 12.5f, 3.25f, "0.5"},
      {"abort", false, MsgAnswer::Abort, OpenResult::kFailed, 1, 0, 0, ""},
      {"preference converts", true, MsgAnswer::Abort, OpenResult::kOpened, 0, 12.5f, 3.25f, "0.5"},
  };
  for (const Case& c : cases) {
    Fresh();
    App().settings.ConvertDecimals = c.convertDecimals;
    // Where the preference already converts, the queued Abort must stay unused: the load succeeds
    // only if no decimal question was asked.
    boxes.answers.push_back(c.answer);
    ASSERT_EQ(LoadNew(WriteFile("commas.txt", text)), c.result) << c.name;
    // Only boxes that begin with the text of the question are counted, since the load report uses
    // the same list. rfind with position 0 tests just the start of the text.
    int questions = 0;
    for (const auto& b : boxes.shown)
      if (b.text.rfind("The Appended numeric data", 0) == 0) {
        ++questions;
        EXPECT_EQ(b.text, DecimalQuestion(first, false)) << c.name;
      }
    EXPECT_EQ(questions, c.questions) << c.name;
    // An abandoned file has no points to look at.
    if (c.result != OpenResult::kOpened) continue;
    EXPECT_FLOAT_EQ(App().plots.gAppNumValue(1, 2), c.value1) << c.name;
    EXPECT_FLOAT_EQ(App().plots.gAppNumValue(1, 3), c.value2) << c.name;
    // Conversion reaches the appended text as well when it is a number: "0,5" becomes "0.5", while
    // "x,y" stays as it is.
    EXPECT_EQ(App().plots.gAppNonNumValue(1, 2), c.text1) << c.name;
    EXPECT_EQ(App().plots.gAppNonNumValue(1, 3), "x,y") << c.name;  // not a number: kept
  }

  // The next file is asked about again.
  Fresh();
  const std::string path = WriteFile("commas.txt", text);
  ASSERT_EQ(LoadNew(path), OpenResult::kOpened);
  // The second file goes into the same plot without a Fresh between, so having been asked for the
  // first file must not silence the question for the next.
  ASSERT_EQ(Load(OpenMode::kMerge, WriteFile("more_commas.txt", text), PlotAs(D::kPlanes)),
            OpenResult::kOpened);
  int questions = 0;
  for (const auto& b : boxes.shown) questions += b.text.rfind("The Appended numeric", 0) == 0;
  EXPECT_EQ(questions, 2);
}

// The result is 2 when commas are the foreign separator and 1 when periods are, but only if more
// than half of the found values use it: two of three give 2, one of two gives 0. Values without a
// separator, or no values, give 0.
TEST_F(TextLoaderTest, CheckDecimalDelimitersJudgesTheFoundValues) {
  struct Case {
    bool comma;
    std::vector<std::string> found;
    int16_t result;
  } cases[] = {
      {false, {"1,5", "2,5", "3.5"}, 2},
      {false, {"1,5", "2.5", "3", "4.5"}, 0},  // the foreign one is not the most
      {false, {"1,5", "2.5"}, 0},              // half is not most
      {false, {"1,000.5", "2,5", "7,25"}, 2},
      {true, {"1.5", "2.5", "3,5"}, 1},
      {true, {"1,5", "2,5"}, 0},
      {false, {"10", "20"}, 0},
      {false, {}, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    ScopedDecimalComma regional(c.comma);
    MakePlot();
    // Written straight into the record as found values, so no file has to be loaded.
    for (std::size_t k = 0; k < c.found.size(); ++k) Record().FoundTypes(1, k) = Tagged(c.found[k]);
    EXPECT_EQ(CheckDecimalDelimiters(1), c.result) << ::testing::PrintToString(c.found);
    // With an argument of 0 the answer is 0 in each of the cases, whatever was put in above.
    EXPECT_EQ(CheckDecimalDelimiters(0), 0);
  }
}

// ---------------------------------------------------------------- the load report

TEST_F(TextLoaderTest, ReportNamesInvalidAppendedValues) {
  // The remainder i % 24 is 5 for i = 5, 29, 53, 77 and 101, which makes the 5 bad numbers among
  // 120 lines.
  std::string text;
  for (int i = 0; i < 120; ++i)
    text += "30\t045\t" + std::string(i % 24 == 5 ? "x" : "1.5") + "\r\n";
  auto appended = [](FileFormatModel& d) {
    d.ClickTab(kAppendedDataPage);
    d.ClickCheck(Chk::Appended, 8, true);
    d.TypeComboText(Cbo::Columns, 8, "3");
  };
  ASSERT_EQ(Load(OpenMode::kNew, WriteFile("numbers.txt", text), PlotAs(D::kPlanes, appended)),
            OpenResult::kOpened);
  // A bad appended number leaves the orientation valid, so all 120 lines count and the report
  // speaks of 5 of the 120.
  ASSERT_EQ(Record().NumData, 120);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{
                "5 of the 120 lines of valid orientation data were found to contain invalid "
                "appended numeric data. These data will not be included in some types of rose "
                "diagram or classified plots.\r\nThe full data set will be included in all other "
                "plot types."});
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
}

TEST_F(TextLoaderTest, ReportPartsFollowEachOtherInOrder) {
  LoadResults r;
  r.source = "site.txt";
  r.valid = 40;
  r.invalid = 2;
  r.nonData = 3;
  r.badAppendedNumbers = 4;
  r.badAppendedLines = 1;
  // Starts as true so that the call must set it to false itself; false means that the file need
  // not be read again.
  bool retry = true;
  ReportLoadResults(r, retry);
  EXPECT_FALSE(retry);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{
                "2 invalid data have been detected and have not been plotted.\r\n"
                "3 non-data (blank, comments, etc.) lines were found in this file.\r\n"
                "4 of the 40 lines of valid orientation data were found to contain invalid "
                "appended numeric data. These data will not be included in some types of rose "
                "diagram or classified plots.\r\n"
                "1 of the 40 lines of valid orientation data were found to contain invalid "
                "appended line data. These data will not be able to be used in calculations "
                "requiring such data (e.g. Sample line bias corrections, unfolding data, etc.\r\n"
                "The full data set will be included in all other plot types."});

  // Nothing to say, or data pasted: no box.
  boxes.shown.clear();
  ReportLoadResults(LoadResults{0, 7, 1, DataType::kPlanes, "site.txt"}, retry);
  // `r` still holds its invalid and bad values; only its source is changed, and that alone keeps
  // the report away.
  r.source = "PasteData";
  ReportLoadResults(r, retry);
  EXPECT_TRUE(boxes.shown.empty());

  // Full: the message names the real limit and that the file was cut there.
  LoadResults full;
  // The number in the message is the sum of what the plot held and what this file added: 3,999,000
  // + 1,000 = 4,000,000. The 3 invalid lines are not mentioned, as this message takes the place of
  // the usual report.
  full.numData = 3999000;
  full.valid = 1000;
  full.outOfMemory = true;
  full.invalid = 3;
  ReportLoadResults(full, retry);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
  EXPECT_EQ(boxes.shown[0].text,
            "An 'Out of Memory' error has been encountered after 4000000 data points have been "
            "entered in this plot.\r\nIt is probable that you have reached the limit of either "
            "the absolute maximum number of data points (4000000) allowed or the number allowed "
            "by your memory configuration. \r\n(If it is the latter then try restarting Tarvelin "
            "and reduce the setting at the opening screen for the maximum number of plots "
            "allowed).\r\n\r\nWe will try to proceed by truncating further data addition.\r\n"
            "The rest of this file has not been read.");
}

// `limit` chooses between a file given up after 1000 lines and one read to its end; `planes` says
// what the user chose to plot the data as.
std::string NothingPlotted(bool limit, int16_t convention, bool planes) {
  return std::string(limit ? "The first 1000 datalines were found to contain invalid data and no "
                             "data were plotted."
                           : "All datalines were found to contain invalid data and no data were "
                             "plotted.") +
         "\r\nCheck that the data structure set in the Data Format dialog is consistent with the "
         "clipboard data.\r\nNote that the currently set Data Conventions are:\r\n" +
         ConventionText(convention) +
         "\r\nand you have indicated that you are plotting your data as " +
         (planes ? "Planes." : "Lines.");
}

TEST_F(TextLoaderTest, FileWithoutValidDataOffersTheDialogAgain) {
  App().settings.Conventions = 12;
  App().settings.gPrimaryDataType = PrimaryDataType::kLines;  // lines, plotted as lines
  const std::string path = WriteFile("nothing.txt", ";a\r\n95\t100\r\n");
  ASSERT_EQ(LoadNew(path, D::kLines), OpenResult::kOpened);  // the dialog offered again is closed
  // Two boxes: the explanation of the first invalid line and then the report that nothing was
  // plotted, after which the dialog is offered again.
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{Code5Text("95\t100", 12), NothingPlotted(false, 12, false)}));
  EXPECT_EQ(runner.runs, 2);
  // Closing the dialog offered again is not a cancelled load: the plot stays open with its two
  // rows and no data, and the flag must not carry over to the next load.
  EXPECT_FALSE(App().format.gDialogCancelled);
  EXPECT_EQ(Record().NumData, 0);
  EXPECT_EQ(Record().NumRows, 2);

  // Confirming it reads the file again with the settings confirmed.
  Fresh();
  runner.scripts.push_back(PlotAs(D::kPlanes));
  // Swaps the columns, so that "120 60", whose first number is no dip, is read as dip 60 and
  // azimuth 120 the second time.
  runner.scripts.push_back(ConfirmWith([](FileFormatModel& d) {
    d.TypeComboText(Cbo::Columns, 0, "2");
    d.TypeComboText(Cbo::Columns, 1, "1");
  }));
  MakePlot();
  Choose(WriteFile("swapped.txt", "120\t60\r\n"));
  ASSERT_EQ(LoadTextFile(OpenMode::kNew, chosen), OpenResult::kOpened);
  EXPECT_EQ(boxes.shown.size(), 2u);  // the explanation and the first report only
  EXPECT_EQ(Record().NumData, 1);
  // The row of the first reading is gone: the one measurement is point 1.
  EXPECT_EQ(Dip(1), 60);
}

TEST_F(TextLoaderTest, LineLimitsStopOnlyFilesThatShowNoData) {
  // Three files for one rule: 1200 invalid lines and no data; 2000 comments before the data; and
  // 4500 useless lines after a first good one. Only the first may be cut short.
  std::string invalid, comments, mixed;
  for (int i = 0; i < 1200; ++i) invalid += "95\t100\r\n";
  for (int i = 0; i < 2000; ++i) comments += "; note " + std::to_string(i) + "\r\n";
  comments += "30\t045\r\n60\t120\r\n";
  mixed = "30\t045\r\n";
  for (int i = 0; i < 1500; ++i) mixed += "95\t100\r\nno digits here\r\n\r\n";
  mixed += "60\t120\r\n";

  ASSERT_EQ(LoadNew(WriteFile("invalid.txt", invalid)), OpenResult::kOpened);
  // Reading stops at the 1000th line, so the last 200 lines make no rows.
  EXPECT_EQ(Record().NumRows, 1000);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{Code5Text("95\t100", 1), NothingPlotted(true, 1, true)}));

  Fresh();
  ASSERT_EQ(LoadNew(WriteFile("comments.txt", comments)), OpenResult::kOpened);
  EXPECT_EQ(Record().NumData, 2);
  // Comment lines do not count toward the limit, so the two measurements after 2000 of them are
  // still reached.
  EXPECT_EQ(Record().NumRows, 2002);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{
                "2000 non-data (blank, comments, etc.) lines were found in this file.\r\n"});

  Fresh();
  ASSERT_EQ(LoadNew(WriteFile("mixed.txt", mixed)), OpenResult::kOpened);
  EXPECT_EQ(Record().NumData, 2);
  EXPECT_EQ(Dip(Record().NumRows), 60);
  // Each of the 1500 rounds adds one invalid line and two non-data lines, one without digits and
  // one blank, which gives 1500 and 3000.
  EXPECT_EQ(boxes.shown.back().text, InvalidReport(1500, 3000));

  // Digit-free lines before any data count toward the limit.
  Fresh();
  std::string words;
  for (int i = 0; i < 1100; ++i) words += "no data here\r\n";
  ASSERT_EQ(LoadNew(WriteFile("words.txt", words)), OpenResult::kOpened);
  EXPECT_EQ(Record().NumRows, 1000);
  // Lines without digits are not explained as invalid data, so the message that nothing was
  // plotted is the only box.
  EXPECT_EQ(Texts(), std::vector<std::string>{NothingPlotted(true, 1, true)});
}

TEST_F(TextLoaderTest, LinesEndAtCrLfLfOrCr) {
  const std::string endings[] = {"\r\n", "\n", "\r"};
  for (const std::string& e : endings) {
    Fresh();
    // The doubled ending makes one blank line, so there are four rows and three measurements. CR
    // LF must count as one ending, or there would be more rows, and the last line is read though
    // nothing ends it.
    ASSERT_EQ(LoadNew(WriteFile("ends.txt", "30\t045" + e + "60\t120" + e + e + "45\t270")),
              OpenResult::kOpened);
    EXPECT_EQ(Record().NumRows, 4);
    EXPECT_EQ(Record().NumData, 3);
    EXPECT_EQ(Az(4), 270);
  }
}

TEST_F(TextLoaderTest, ReadFailureAbandonsTheFileWithTheErrorBox) {
  MakePlot();
  // `valid` starts at 5 to show that the call sets it to 0 even though the file can't be opened.
  int32_t base = 0, valid = 5;
  bool ok = true;
  // Calls the reading step itself, without the dialog or the choice of a file; the plot made above
  // is the current one and receives the data.
  LoadTextData(
      base, valid,
      (folder.empty() ? fs::temp_directory_path() : folder).string() + "/no_such_tarvelin_file.txt",
      DataType::kPlanes, PrimaryDataType::kPlanes, SecondaryDataType::kNone, 1, FileJoin::kNewPlot,
      ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(valid, 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
  EXPECT_EQ(boxes.shown[0].text,
            "The following error has occurred in loading this data:\r\nFile not found\r\nafter 0 "
            "valid new data have been loaded.\r\nFurther processing of the file will have to be "
            "aborted.\r\nCheck the data on file and try replotting. If problems persist then "
            "contact the author.");
}

// ---------------------------------------------------------------- reading in blocks

// Everything a load leaves behind, as one text: the plot's counts and found
// values, every per-point value (floats to the bit), the grid's texts before
// and after its sort, and every message box shown.
std::string LoadFingerprint(OpenResult result,
                            const std::vector<ScriptedMessageBoxes::Shown>& shown) {
  // The order of the parts is fixed and each is labelled, so the first difference between two
  // texts shows what went apart: a box, a count, a point or a grid cell.
  std::ostringstream out;
  out << "result " << static_cast<int>(result) << '\n';
  for (const auto& b : shown)
    out << "box " << b.title << '|' << b.text << '|' << static_cast<int>(b.buttons) << '\n';
  PlotStore& store = App().plots;
  const int32_t plot = store.gCurrentPlot;
  // A load that was abandoned may leave no point arrays; the result and the boxes are then all
  // there is to compare.
  if (plot < 1 || !store.IsSlot(plot) || !store.HasPointArrays(plot)) return out.str();
  const PlotRecord& r = store.gPlotData(plot);
  out << "counts " << r.NumData << ' ' << r.NumRows << ' ' << r.NumAllRows << ' ' << r.NumFiles
      << ' ' << r.NumericAppended << ' ' << r.NonNumericAppended << ' ' << r.PointArraysFull << ' '
      << r.PlotTitle << '\n';
  for (int kind = 0; kind < 2; ++kind)
    for (int k = 0; k < kFoundValues; ++k) out << "found " << r.FoundTypes(kind, k).text() << '\n';
  for (int kind = 0; kind < 2; ++kind)
    out << "range " << std::hexfloat << r.AppendedRange(kind, 0) << ' ' << r.AppendedRange(kind, 1)
        << std::defaultfloat << '\n';
  // The stored values are read directly, past the grid, so a difference that the grid's texts
  // would hide still shows.
  const PointArrays& p = store.Points(plot);
  for (int32_t i = 1; i <= r.NumAllRows; ++i) {
    out << i << ' ' << p.gDataDip(i) << ' ' << p.gDataAz(i) << ' ' << p.gPointSymbol(i) << ' '
        << p.gPointBaseSymbol(i) << ' ' << p.gPointDensityClass(i) << ' ' << p.gPointGridRow(i);
    // The optional fields are printed only as far as their arrays reach, which also brings out a
    // load that made an array where the other did not.
    if (p.secCapacity() >= i) out << " sec " << p.gSecDip(i) << ' ' << p.gSecAz(i);
    if (p.appLineCapacity() >= i) out << " line " << p.gAppLineDip(i) << ' ' << p.gAppLineAz(i);
    // Hexadecimal form gives the float exactly, so values that differ in the last bit, or 0.0 and
    // -0.0, don't print alike.
    if (p.appNumCapacity() >= i)
      out << ' ' << std::hexfloat << p.gAppNumValue(i) << std::defaultfloat;
    if (p.appTextCapacity() >= i) out << ' ' << p.gAppNonNumValue(i);
    out << '\n';
  }
  DataGrid& grid = store.grdData(plot);
  // The unsorted grid has to come first because the sort changes the grid in place. After this
  // function the plot's grid is left sorted.
  for (bool sorted : {false, true}) {
    if (sorted) SortDataGrid(grid);
    for (int32_t row = 0; row < grid.Rows(); ++row) {
      out << (sorted ? "sorted" : "grid");
      for (int c = 0; c < DataGrid::kColumns; ++c) out << '|' << grid.TextMatrix(row, c);
      out << '\n';
    }
  }
  return out.str();
}

// Planes in tenths of degrees, the dips of a few places met again and again.
std::string TenthsLines(int count, uint32_t seed) {
  // The numbers come from a simple generator on 32-bit unsigned values, whose overflow wraps by
  // definition, so one seed gives the same text in every run.
  std::string text;
  for (int k = 0; k < count; ++k) {
    seed = seed * 1664525u + 1013904223u;
    // Tenths from 0 to 900, that is dips of 0.0 to 90.0: 457 is written as "45.7". Directions run
    // from 0.0 to 360.0 in the same way. The shift drops the low bits, which repeat soonest in
    // such a generator.
    const uint32_t dip = (seed >> 8) % 901;
    seed = seed * 1664525u + 1013904223u;
    const uint32_t direction = (seed >> 8) % 3601;
    text += std::to_string(dip / 10) + "." + std::to_string(dip % 10) + "\t" +
            std::to_string(direction / 10) + "." + std::to_string(direction % 10) + "\r\n";
  }
  return text;
}

// Data lines with every other kind of line strewn among them, ended by CR LF,
// LF or CR in turn; numbers written with `decimal`.
std::string StrewnLines(int count, uint32_t seed, char decimal) {
  // Lines that test the edges of what a plain number line may be: signs, blanks around the fields,
  // exponents, too many digits, a number beyond the range of a float, a missing or an extra
  // column, and the foreign separator.
  const char* odd[] = {"",
                       "; a comment",
                       "/FFabric",
                       "95\t100\t2.5",  // no such dip
                       "30\t045",       // the number missing
                       "30\t045\t1.5\textra",
                       "+30\t045\t1.5",
                       "  30 \t 045 \t 2.5  ",
                       "30\t045\tx",
                       "-10\t200\t1.5",
                       "90\t360\t0.0",
                       "0\t0\t-0.0",
                       "45.25\t359.5\t7.5",
                       "44.5\t180.5\t0.1",
                       "30\t045\t12,5",  // the foreign separator: the question
                       "30,5\t045\t1.5",
                       "1e1\t045\t1.5",
                       "12345678901234567\t1\t1",
                       "30\t045\t3.4028236e38",
                       "30\t045\t123456789012345678",
                       "N30E\t045\t1.5",
                       "30\t-045\t1.5",
                       "7\t7\t.5"};
  const char* endings[] = {"\r\n", "\n", "\r"};
  uint32_t state = seed;
  // Gives a number from 0 to n - 1 and moves the state on, so each call changes all that follow.
  auto next = [&state](uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  std::string text;
  for (int k = 0; k < count; ++k) {
    std::string line;
    // About one line in six is an odd one; the others hold a valid dip, direction and number.
    if (next(6) == 0) {
      line = odd[next(std::size(odd))];
    } else {
      line = std::to_string(next(91)) + "\t" + std::to_string(next(361)) + "\t" +
             std::to_string(next(1000)) + "." + std::to_string(next(10));
    }
    // For a decimal comma the two separators trade places: "2.5" becomes "2,5", and "12,5" becomes
    // "12.5", so the foreign separator stays foreign under either setting.
    for (char& c : line)
      if (c == '.' && decimal != '.')
        c = decimal;
      else if (c == ',' && decimal != '.')
        c = '.';
    // An empty line ended by LF that follows a line ended by CR forms a single CR LF in the text,
    // so the number of lines read can be less than `count`.
    text += line + endings[next(3)];
  }
  return text;
}

TEST_F(TextLoaderTest, ReadingInBlocksLeavesWhatReadingLineByLineLeaves) {
  using Answers = std::vector<MsgAnswer>;
  // `answers` are queued afresh for each way of reading; where the list is empty the boxes reply
  // by default.
  struct Case {
    std::string name, text;
    DataType type;  // what the data are plotted as
    bool comma;
    Answers answers;
    std::function<void(FileFormatModel&)> dialog;
  };
  auto headings = [](FileFormatModel& d) {
    d.ClickTab(kDataFormatsPage);
    d.ClickCheck(Chk::TableHeadings, 0, true);
  };
  // Read in binary mode so that the fixture's own line endings survive the copy made by WriteFile.
  auto read = [](const std::string& name) {
    std::ifstream in(Fixture(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // 1100 lines without data, digit-free and invalid in turn, stand before the only good one. Both
  // ways of reading must give up at the same line and never reach the measurement.
  std::string invalidFirst = "/L1\n";
  for (int i = 0; i < 1100; ++i) invalidFirst += i % 2 ? "95\t100\t1.5\r\n" : "no data\r\n";
  invalidFirst += "30\t045\t1.5\r\n";
  // Here a good line comes first, so the limit does not apply and all 1500 invalid lines are
  // passed through.
  std::string manyInvalid = "/L1\n30\t045\t1.5\n";
  for (int i = 0; i < 1500; ++i)
    manyInvalid += "95\t100\t1.5\n30\t" + std::to_string(i % 361) + "\t2.5\n";
  std::vector<Case> cases = {
      {"planes",
       "/L1\r\n" + StrewnLines(600, 1, '.'),
       D::kPlanes,
       false,
       {MsgAnswer::Ignore, MsgAnswer::Retry},
       {}},
      {"planes, foreign decimal ignored",
       "/L1\r\n" + StrewnLines(600, 2, '.'),
       D::kPlanes,
       false,
       {MsgAnswer::Ignore, MsgAnswer::Ignore},
       {}},
      {"planes, foreign decimal abandons",
       "/L1\r\n" + StrewnLines(600, 2, '.'),
       D::kPlanes,
       false,
       {MsgAnswer::Ignore, MsgAnswer::Abort},
       {}},
      {"first invalid line abandons",
       "/L1\r\n" + StrewnLines(600, 3, '.'),
       D::kPlanes,
       false,
       {MsgAnswer::Abort},
       {}},
      {"lines", "/L1\n" + StrewnLines(600, 4, '.'), D::kLines, false, {}, {}},
      {"polar lines", "/L1\r" + StrewnLines(600, 5, '.'), D::kPolarLines, false, {}, {}},
      {"without a number", StrewnLines(600, 6, '.'), D::kPlanes, false, {}, {}},
      {"regional comma",
       "/L1\r\n" + StrewnLines(600, 7, ','),
       D::kPlanes,
       true,
       {MsgAnswer::Ignore, MsgAnswer::Retry},
       {}},
      {"heading line",
       "Dip\tDir\tValue\r\n/L1\r\n" + StrewnLines(300, 8, '.'),
       D::kPlanes,
       false,
       {},
       headings},
      {"invalid lines first reach the limit", invalidFirst, D::kPlanes, false, {}, {}},
      {"invalid lines among data", manyInvalid, D::kPlanes, false, {}, {}},
      {"many lines", "/L1\r\n" + StrewnLines(30000, 9, '.'), D::kPlanes, false, {}, {}},
      {"planes in tenths", TenthsLines(20000, 10), D::kPlanes, false, {}, {}},
  };
  // Only the fixture whose name begins with "fi" holds lines; "faults_slip.txt" also begins with f
  // but is loaded as planes, hence the test of the second letter.
  for (const char* name : {"planes_c1.txt", "planes_c2.txt", "planes_c3.txt", "planes_c4.txt",
                           "planes_c5.txt", "planes_c6.txt", "planes_quadrant.txt",
                           "fisher_k20_lines.txt", "winds.txt", "faults_slip.txt"})
    cases.push_back({name,
                     read(name),
                     name[0] == 'f' && name[1] == 'i' ? D::kLines : D::kPlanes,
                     false,
                     {},
                     {}});

  struct Way {
    bool plainLines;
    int threads;
    std::size_t blockBytes;
  };
  // The line-by-line way must stay first, since its result is the reference for the rest. A
  // generated data line takes at most 14 bytes, so blocks of 64 or 77 bytes hold only a few lines
  // and the text is cut many times; only the longest texts fill more than one block of 65,536
  // bytes.
  const Way ways[] = {{false, 1, 0},   {true, 1, 64},      {true, 1, 77},
                      {true, 1, 1000}, {true, 3, 1 << 16}, {true, 0, 1 << 20}};
  for (const Case& c : cases) {
    ScopedDecimalComma regional(c.comma);
    std::string reference;
    for (const Way& way : ways) {
      Fresh();
      // Set after Fresh, as the loading options are part of the program state that each pass
      // starts anew.
      App().format.loading = {way.plainLines, way.threads, way.blockBytes};
      // Replaces the queue, so answers left unused by one way cannot slip into the next.
      boxes.answers.assign(c.answers.begin(), c.answers.end());
      const OpenResult result =
          Load(OpenMode::kNew, WriteFile("strewn.txt", c.text), PlotAs(c.type, c.dialog));
      // The number of replots is added because it is recorded by the fixture and not found in the
      // plot.
      const std::string print =
          LoadFingerprint(result, boxes.shown) + "replots " + std::to_string(replots.size()) + "\n";
      if (!way.plainLines) {
        reference = print;
        continue;
      }
      EXPECT_EQ(print, reference) << c.name << ", blocks of " << way.blockBytes << " on "
                                  << way.threads << " threads";
    }
  }
}

// ---------------------------------------------------------------- merges and overlays

// A file merged into or overlaid on a plot whose data carry fields the file
// may not hold (a secondary set, an appended line, number and text) leaves,
// read in blocks, what it leaves read line by line: every field of every point.
TEST_F(TextLoaderTest, MergedOrOverlaidFilesReadInBlocksLeaveWhatLineByLineLeaves) {
  // Describes eight columns: 1 and 2 the planes, 3 and 4 the secondary lines, 5 and 6 the appended
  // line, 7 the number and 8 the text.
  auto rich = [](FileFormatModel& d) {
    d.ClickTab(kDataFormatsPage);
    d.ClickCheck(Chk::SecondaryData, 0, true);
    d.ClickOption(Opt::Secondary, Code(SecondaryDataType::kLine));
    // Boxes 3 and 4 are filled with their own numbers only if the dialog shows them as unset
    // ("0").
    for (int box : {3, 4})
      if (d.Combo(Cbo::Columns, box).text == "0")
        d.TypeComboText(Cbo::Columns, box, std::to_string(box));
    d.ClickTab(kAppendedDataPage);
    d.ClickCheck(Chk::Appended, 6, true);
    d.ClickCheck(Chk::Appended, 8, true);
    d.ClickCheck(Chk::Appended, 9, true);
    // The column of each appended box is its number less one: boxes 6 and 7 take columns 5 and 6,
    // box 8 column 7 and box 9 column 8.
    for (int box : {6, 7, 8, 9}) d.TypeComboText(Cbo::Columns, box, std::to_string(box - 1));
  };
  // The inner function captures `number` by value, since it runs in the dialog after the call that
  // made it is over. It clears the boxes as well as ticking them, so nothing that the first load
  // ticked remains.
  auto plain = [](bool number) {
    return [number](FileFormatModel& d) {
      d.ClickTab(kDataFormatsPage);
      d.ClickCheck(Chk::SecondaryData, 0, false);
      d.ClickTab(kAppendedDataPage);
      d.ClickCheck(Chk::Appended, 6, false);
      d.ClickCheck(Chk::Appended, 9, false);
      d.ClickCheck(Chk::Appended, 8, number);
      if (number) d.ChooseComboEntry(Cbo::Columns, 8, 3);
    };
  };
  struct Way {
    bool plainLines;
    int threads;
    std::size_t blockBytes;
  };
  // Line by line comes first again and gives the reference for the two ways of reading in blocks.
  const Way ways[] = {{false, 1, 0}, {true, 1, 77}, {true, 3, 1 << 16}};
  const std::string source =
      "30\t045\t20\t060\t25\t050\t2.5\tschist\r\n60\t120\t10\t200\t5\t210\t-1\tgneiss\r\n";
  for (const OpenMode mode : {OpenMode::kMerge, OpenMode::kOverlay}) {
    for (const bool number : {false, true}) {
      const std::string name = std::string(mode == OpenMode::kMerge ? "merge" : "overlay") +
                               (number ? " with a number" : " without a number");
      // A new reference for each pairing of mode and format; the texts of a merge and an overlay
      // differ by design.
      std::string reference;
      for (const Way& way : ways) {
        Fresh();
        App().format.loading = {way.plainLines, way.threads, way.blockBytes};
        ASSERT_EQ(Load(OpenMode::kNew, WriteFile("rich.txt", source), PlotAs(D::kPlanes, rich)),
                  OpenResult::kOpened);
        // The comparison means something only if the plot really has the fields that the second
        // file lacks, so this is made sure of before the load under test.
        ASSERT_EQ(Record().LineAppended, kTrue16);
        ASSERT_EQ(Record().NonNumericAppended, kTrue16);
        ASSERT_EQ(Record().SecondaryDataType, SecondaryDataType::kLine);
        // The primary set shown: the plain lines may be read in blocks.
        if (Record().UseSecondary != kFalse16) ToggleSecondaryData();
        ASSERT_EQ(Record().UseSecondary, kFalse16);
        // Drops the boxes of the first load, so that the fingerprint speaks for the merge or
        // overlay alone.
        boxes.shown.clear();
        boxes.answers.assign({MsgAnswer::Ignore, MsgAnswer::Ignore});
        const OpenResult result = Load(mode, WriteFile("strewn.txt", StrewnLines(600, 11, '.')),
                                       PlotAs(D::kPlanes, plain(number)));
        ASSERT_EQ(result, OpenResult::kOpened) << name;
        const std::string print = LoadFingerprint(result, boxes.shown);
        if (!way.plainLines) {
          reference = print;
          continue;
        }
        EXPECT_EQ(print, reference)
            << name << ", blocks of " << way.blockBytes << " on " << way.threads << " threads";
      }
    }
  }
}

TEST_F(TextLoaderTest, MergeAndOverlayAddTheirRowsToTheCurrentPlot) {
  const std::string a = WriteFile("a.txt", "30\t045\r\n60\t120\r\n");
  const std::string b = WriteFile("b.txt", "45\t270\r\n;x\r\n80\t200\r\n");
  const std::string c = WriteFile("c.txt", "10\t330\r\n");
  ASSERT_EQ(LoadNew(a), OpenResult::kOpened);
  ASSERT_EQ(Load(OpenMode::kMerge, b, PlotAs(D::kPlanes)), OpenResult::kOpened);
  PlotRecord& r = Record();
  // Two measurements from each file give 4; the comment line in b.txt is a row but no measurement,
  // so there are 5 rows.
  EXPECT_EQ(r.NumData, 4);
  EXPECT_EQ(r.NumRows, 5);
  EXPECT_EQ(r.NumAllRows, 5);
  EXPECT_EQ(r.NumFiles, 2);
  EXPECT_EQ(r.FileNames[2], b);
  EXPECT_EQ(r.PlotTitle, "Plot 1: a + b");
  EXPECT_EQ(Az(5), 200);

  ASSERT_EQ(Load(OpenMode::kOverlay, c, PlotAs(D::kLines)), OpenResult::kOpened);
  EXPECT_EQ(r.NumData, 4);
  // An overlay adds to NumAllRows and to its own count in Overlays, never to the main rows: 5
  // stay, and the total goes to 6. The grid has one row more for its headings.
  EXPECT_EQ(r.NumRows, 5);
  EXPECT_EQ(r.NumAllRows, 6);
  EXPECT_EQ(r.Overlays(0, 0), 1);
  EXPECT_EQ(r.Overlays(1, 0), 1);
  EXPECT_EQ(r.Overlays(1, 1), 2);
  EXPECT_EQ(r.PlotTitle, "Plot 1: a + b + c");
  EXPECT_EQ(App().plots.grdData(1).Rows(), 7);
  EXPECT_EQ(replots, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(busy.IsBusy());
}

// Plain lineations overlaid on a plot whose data carry an appended number:
// the overlay's own format holds no number, so none is missing from its lines.
// Its points keep the number as missing, as an overlay point always has.
TEST_F(TextLoaderTest, AnOverlaysOwnFormatDecidesWhetherItsLinesHoldAppendedValues) {
  // Makes the dialog script with the appended number in column 3 or without any; the box is set
  // either way, so the main file's format does not carry over.
  auto withNumber = [](bool number) {
    return [number](FileFormatModel& d) {
      d.ClickTab(kDataFormatsPage);
      d.ClickOption(Opt::Primary, 3);
      d.ClickTab(kAppendedDataPage);
      d.ClickCheck(Chk::Appended, 8, number);
      if (number) d.ChooseComboEntry(Cbo::Columns, 8, 3);
    };
  };
  const std::string main = WriteFile("main.txt", "30\t045\t0.5\r\n60\t120\t2\r\n");
  ASSERT_EQ(Load(OpenMode::kNew, main, PlotAs(D::kLines, withNumber(true))), OpenResult::kOpened);
  ASSERT_EQ(Record().NumericAppended, kTrue16);
  // Only boxes from the overlays are wanted below.
  boxes.shown.clear();

  std::string lines;
  for (int i = 0; i < 120; ++i) lines += IntText(i % 90) + "\t" + IntText(i * 3) + "\r\n";
  ASSERT_EQ(Load(OpenMode::kOverlay, WriteFile("lineation.txt", lines),
                 PlotAs(D::kLines, withNumber(false))),
            OpenResult::kOpened);
  EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(Texts());
  PlotRecord& r = Record();
  EXPECT_EQ(r.Overlays(1, 0), 120);
  EXPECT_EQ(r.NumericAppended, kTrue16);
  // The main file has points 1 and 2, so overlay line i is point i + 3: the first is point 3 with
  // dip 0, the last (i = 119) point 122 with azimuth 3 * 119 = 357.
  EXPECT_EQ(Dip(3), 0);
  EXPECT_EQ(Az(122), 357);
  for (int32_t i : {3, 60, 122}) EXPECT_EQ(App().plots.gAppNumValue(1, i), -9999.0f) << i;
  // The main set's numbers are as they were.
  EXPECT_EQ(App().plots.gAppNumValue(1, 1), 0.5f);
  // The range still runs from 0.5 to 2: the -9999 of the overlaid points must not be taken for a
  // value.
  EXPECT_EQ(r.AppendedRange(0, 0), 0.5);
  EXPECT_EQ(r.AppendedRange(0, 1), 2);

  // An overlay whose format holds a number still has its bad numbers told.
  ASSERT_EQ(Load(OpenMode::kOverlay, WriteFile("more.txt", "20\t100\tx\r\n25\t110\t3\r\n"),
                 PlotAs(D::kLines, withNumber(true))),
            OpenResult::kOpened);
  // Exactly one box since the clearing above, so it belongs to the second overlay, whose "x" is
  // the one bad number in two lines.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("1 of the 2 lines of valid orientation data", 0), 0u)
      << boxes.shown[0].text;
}

// Plain planes merged into a plot whose data carry an appended number: the
// file is described without a number, so none is missing from its lines; its
// points keep the number as missing. A merged file whose format holds a number
// still has its bad numbers told.
TEST_F(TextLoaderTest, AMergedFilesOwnFormatDecidesWhetherItsLinesHoldAppendedValues) {
  // As in the overlay's case, but merged points join the main set, so the plot's own counts and
  // range are at stake.
  auto withNumber = [](bool number) {
    return [number](FileFormatModel& d) {
      d.ClickTab(kAppendedDataPage);
      d.ClickCheck(Chk::Appended, 8, number);
      if (number) d.ChooseComboEntry(Cbo::Columns, 8, 3);
    };
  };
  const std::string main = WriteFile("main.txt", "30\t045\t0.5\r\n60\t120\t2\r\n");
  ASSERT_EQ(Load(OpenMode::kNew, main, PlotAs(D::kPlanes, withNumber(true))), OpenResult::kOpened);
  ASSERT_EQ(Record().NumericAppended, kTrue16);
  boxes.shown.clear();

  ASSERT_EQ(Load(OpenMode::kMerge, WriteFile("plain.txt", "40\t100\r\n50\t200\r\n10\t300\r\n"),
                 PlotAs(D::kPlanes, withNumber(false))),
            OpenResult::kOpened);
  EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(Texts());
  PlotRecord& r = Record();
  // Two measurements and three merged ones. The plot keeps its appended number although the merged
  // file has none.
  EXPECT_EQ(r.NumData, 5);
  EXPECT_EQ(r.NumericAppended, kTrue16);
  EXPECT_EQ(Az(5), 300);
  for (int32_t i : {3, 4, 5}) EXPECT_EQ(App().plots.gAppNumValue(1, i), -9999.0f) << i;
  EXPECT_EQ(App().plots.gAppNumValue(1, 2), 2.0f);
  EXPECT_EQ(r.AppendedRange(0, 0), 0.5);
  EXPECT_EQ(r.AppendedRange(0, 1), 2);

  ASSERT_EQ(Load(OpenMode::kMerge, WriteFile("more.txt", "20\t100\tx\r\n25\t110\t3\r\n"),
                 PlotAs(D::kPlanes, withNumber(true))),
            OpenResult::kOpened);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("1 of the 2 lines of valid orientation data", 0), 0u)
      << boxes.shown[0].text;
  // The last file gives points 6 and 7. Point 6 has the bad "x"; point 7 has 3, which also raises
  // the upper end of the range from 2 to 3.
  EXPECT_EQ(App().plots.gAppNumValue(1, 7), 3.0f);
  EXPECT_EQ(r.AppendedRange(0, 1), 3);
}

// The distinct appended values a plot has found are its own: a blank plot
// made, another plot given its defaults as a close does, or the plot saved
// and read back leaves them whole, and a later merge adds to them.
TEST_F(TextLoaderTest, AMergeAddsToThePlotsOwnFoundValuesWhateverOtherPlotsDid) {
  auto appended = [](FileFormatModel& d) {
    d.ClickTab(kAppendedDataPage);
    d.ClickCheck(Chk::Appended, 8, true);
    d.ClickCheck(Chk::Appended, 9, true);
    d.ChooseComboEntry(Cbo::Columns, 8, 3);
    d.ChooseComboEntry(Cbo::Columns, 9, 4);
  };
  // What happens between the load and the merge. Each step must end with the plot to be merged
  // into as the current one.
  struct Step {
    const char* name;
    std::function<void()> between;
  } steps[] = {
      {"nothing between", [] {}},
      {"a blank plot made",
       [this] {
         // MakePlot makes the new plot current, so plot 1 has to be put back for the merge to go
         // into it.
         MakePlot();
         App().plots.gCurrentPlot = 1;
       }},
      {"another plot closed",
       [this] {
         const int32_t other = MakePlot();
         App().plots.gCurrentPlot = 1;
         // Gives the other plot its defaults while plot 1 is current; only the plot named may lose
         // its found values.
         SetNewFVariables(other);
       }},
      {"the plot saved and reopened",
       [this] {
         // The empty file only supplies a path in the private folder; the plot is then written
         // over it.
         const std::string tpx = WriteFile("sediments.tpx", "");
         // A failing ASSERT inside the function returns from the function only, not from the test,
         // which then goes on to the merge.
         ASSERT_TRUE(WritePlotFile(tpx, 1));
         // The saved plot is read into a new one, which stays current. The merge and the checks
         // therefore work on the reopened copy, not on plot 1.
         MakePlot();
         std::string version;
         ASSERT_TRUE(ReadPlotFile(tpx, App().plots.gCurrentPlot, version));
       }},
  };
  for (const Step& s : steps) {
    Fresh();
    ASSERT_EQ(Load(OpenMode::kNew,
                   WriteFile("sediments.txt",
                             "30\t045\t1.5\tSand\r\n20\t100\t2\tClay\r\n25\t110\t3\tSilt\r\n"),
                   PlotAs(D::kPlanes, appended)),
              OpenResult::kOpened)
        << s.name;
    s.between();
    // Offers one new value of each kind and one already found: 7 and "Gravel" are added, 2 is not
    // repeated, and "clay" counts as "Clay" with the first spelling kept.
    ASSERT_EQ(
        Load(OpenMode::kMerge, WriteFile("more.txt", "40\t100\t7\tGravel\r\n50\t200\t2\tclay\r\n"),
             PlotAs(D::kPlanes, appended)),
        OpenResult::kOpened)
        << s.name;
    std::vector<std::string> numbers, texts;
    for (int k = 0; k < kFoundValues; ++k) {
      numbers.push_back(Record().FoundTypes(0, k).text());
      texts.push_back(Record().FoundTypes(1, k).text());
    }
    // The unused places must be empty too, so the four values are followed by kFoundValues - 4
    // empty texts. This also catches a value stored twice.
    const std::vector<std::string> none(kFoundValues - 4);
    std::vector<std::string> wantNumbers{"1.5", "2", "3", "7"},
        wantTexts{"Sand", "Clay", "Silt", "Gravel"};
    wantNumbers.insert(wantNumbers.end(), none.begin(), none.end());
    wantTexts.insert(wantTexts.end(), none.begin(), none.end());
    EXPECT_EQ(numbers, wantNumbers) << s.name;
    EXPECT_EQ(texts, wantTexts) << s.name;
  }
}

TEST_F(TextLoaderTest, MergingTheSameFileTwiceIsRefused) {
  const std::string a = WriteFile("a.txt", "30\t045\r\n60\t120\r\n");
  ASSERT_EQ(LoadNew(a), OpenResult::kOpened);
  // Taken before the second load. The refusal has to leave title, list of files and counts as they
  // are, not only the points.
  const PlotState before = StateOf(1);
  boxes.shown.clear();
  EXPECT_EQ(Load(OpenMode::kMerge, a, PlotAs(D::kPlanes)), OpenResult::kFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "You have already plotted this file");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(StateOf(1), before);
  // The one replot is that of the first load; a refused merge asks for none.
  EXPECT_EQ(replots.size(), 1u);
}

// Every way a load into an existing plot can fail leaves the plot as it was
// before opening data touched it.
TEST_F(TextLoaderTest, FailedMergeOrOverlayLeavesThePlotAsItWas) {
  const std::string good = "45\t270\r\n80\t200\r\n";
  // The invalid line comes third, so two good lines are already in the plot when the question is
  // asked and have to be taken out again.
  const std::string bad = "45\t270\r\n80\t200\r\n95\t100\r\n10\t330\r\n";
  struct Case {
    const char* name;
    OpenMode mode;
    OpenResult result;
    std::string text;
    std::vector<MsgAnswer> answers;
    // An empty script stands for a dialog that the user cancels. That gives kCancelled, while
    // giving up after the dialog gives kFailed.
    Script script;
    int16_t overlays;     // before opening data
    std::string lastBox;  // how the last box shown begins
  } cases[] = {
      {"merge aborted",
       OpenMode::kMerge,
       OpenResult::kFailed,
       bad,
       {MsgAnswer::Abort},
       PlotAs(D::kPlanes),
       0,
       "The following line"},
      {"merge aborted, plot with an overlay",
       OpenMode::kMerge,
       OpenResult::kFailed,
       bad,
       {MsgAnswer::Abort},
       PlotAs(D::kPlanes),
       1,
       "The following line"},
      {"merge retry cancelled",
       OpenMode::kMerge,
       OpenResult::kFailed,
       bad,
       {MsgAnswer::Retry},
       PlotAs(D::kPlanes),
       0,
       "The following line"},
      {"merge dialog cancelled",
       OpenMode::kMerge,
       OpenResult::kCancelled,
       good,
       {},
       nullptr,
       0,
       ""},
      // The dialog's own question first, then the loader's.
      {"merge of lines refused",
       OpenMode::kMerge,
       OpenResult::kFailed,
       good,
       {MsgAnswer::Ok, MsgAnswer::Cancel},
       PlotAs(D::kLines),
       0,
       "You are trying to merge"},
      {"overlay aborted",
       OpenMode::kOverlay,
       OpenResult::kFailed,
       bad,
       {MsgAnswer::Abort},
       PlotAs(D::kPlanes),
       0,
       "The following line"},
      {"overlay aborted, second overlay",
       OpenMode::kOverlay,
       OpenResult::kFailed,
       bad,
       {MsgAnswer::Abort},
       PlotAs(D::kPlanes),
       1,
       "The following line"},
      {"overlay dialog cancelled",
       OpenMode::kOverlay,
       OpenResult::kCancelled,
       good,
       {},
       nullptr,
       1,
       ""},
  };
  for (const Case& c : cases) {
    Fresh();
    ASSERT_EQ(LoadNew(WriteFile("base.txt", "30\t045\r\n60\t120\r\n;x\r\n")), OpenResult::kOpened);
    if (c.overlays > 0) {
      ASSERT_EQ(Load(OpenMode::kOverlay, WriteFile("o.txt", "20\t100\r\n"), PlotAs(D::kPlanes)),
                OpenResult::kOpened);
    }
    // The files carry no appended values, so a found value is planted by hand to show that a
    // failed load brings the found values back as well.
    Record().FoundTypes(1, 0) = Tagged("kept");
    boxes.shown.clear();
    // Has to be taken before Load, which raises the count of overlays for an overlay; the failure
    // must undo that step too.
    const PlotState before = StateOf(1);
    const std::size_t replotsBefore = replots.size();
    captions.clear();
    for (MsgAnswer a : c.answers) boxes.answers.push_back(a);
    EXPECT_EQ(Load(c.mode, WriteFile("more.txt", c.text), c.script), c.result) << c.name;
    EXPECT_EQ(StateOf(1), before) << c.name;
    // Compares only as many characters as `lastBox` has. An empty one therefore matches whether or
    // not a box was shown.
    EXPECT_EQ(boxes.shown.empty() ? "" : boxes.shown.back().text.substr(0, c.lastBox.size()),
              c.lastBox)
        << c.name;
    EXPECT_EQ(replots.size(), replotsBefore) << c.name;
    // A caption changed on the way is set back.
    if (!captions.empty()) {
      EXPECT_EQ(captions.back(), before.title) << c.name;
    }
    EXPECT_FALSE(busy.IsBusy()) << c.name;
    // The list of switch values is back to a single entry, so nothing from the abandoned file's
    // parameter lines is left for the next load.
    EXPECT_TRUE(App().format.gSwitchValues.size() == 1) << c.name;
  }
}

// An overlay counts its rows in 16 bits. A file that would take it past
// 32,767 lines is not plotted, and the user is told of that limit, not of
// the memory's: an overlay of it is given up, the plot left as it was; a
// further file its parameter lines name is left out of the overlay.
TEST_F(TextLoaderTest, AnOverlayTooLargeForItsCountSaysSo) {
  const std::string kTooLarge =
      "You can't overlay more than 32767 lines in any one dataset.\r\n"
      "This data set cannot be plotted.";
  auto lines = [](int32_t n) {
    std::string text;
    for (int32_t i = 0; i < n; ++i)
      text += std::to_string(i % 90) + "\t" + std::to_string(i % 360) + "\r\n";
    return text;
  };
  ASSERT_EQ(LoadNew(WriteFile("planes.txt", "30\t045\r\n60\t120\r\n")), OpenResult::kOpened);
  // Loading may mark the plot as changed; the mark is cleared so that one set by the failed
  // overlay would show.
  Record().Changed = kFalse16;
  boxes.shown.clear();
  const PlotState before = StateOf(1);
  // 40,000 lines are more than the 32,767 that the overlay's 16-bit count can hold, so nothing of
  // the file may stay.
  EXPECT_EQ(Load(OpenMode::kOverlay, WriteFile("lines.txt", lines(40'000)), PlotAs(D::kLines)),
            OpenResult::kFailed);
  EXPECT_TRUE(StateOf(1) == before);
  EXPECT_EQ(Record().Changed, kFalse16);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().text, kTooLarge);
  EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Critical);

  WriteFile("more.txt", lines(5'000));
  boxes.shown.clear();
  // The parameter line names the further file and is itself a row, so the overlay has 30,001 rows.
  // The 5,000 lines of more.txt would make 35,001, past the limit, and that file alone is left
  // out.
  ASSERT_EQ(Load(OpenMode::kOverlay, WriteFile("first.txt", "/Xmore.txt\r\n" + lines(30'000)),
                 PlotAs(D::kLines)),
            OpenResult::kOpened);
  EXPECT_EQ(Record().Overlays(0, 0), 1);
  EXPECT_EQ(Record().Overlays(1, 0), 30'001);
  // The two main planes and the 30,001 rows of the overlay. NumFiles counts the main file and
  // first.txt only.
  EXPECT_EQ(Record().NumAllRows, 2 + 30'001);
  EXPECT_EQ(Record().NumFiles, 2);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().text, kTooLarge);
}

TEST_F(TextLoaderTest, OverlayOfAFileAlreadyInThePlotAsksWhenThereAreOverlays) {
  const std::string a = WriteFile("a.txt", "30\t045\r\n");
  ASSERT_EQ(LoadNew(a), OpenResult::kOpened);
  ASSERT_EQ(Load(OpenMode::kOverlay, a, PlotAs(D::kPlanes)),
            OpenResult::kOpened);  // the first overlay: no question
  EXPECT_TRUE(boxes.shown.empty());
  const PlotState before = StateOf(1);
  // The question comes only now that the plot has an overlay. Cancel ends the load as a failure
  // and the raised count of overlays goes back.
  boxes.answers.push_back(MsgAnswer::Cancel);
  EXPECT_EQ(Load(OpenMode::kOverlay, a, PlotAs(D::kPlanes)), OpenResult::kFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "This plot already contains data from this file. \r\nDo you really want to include "
            "additional data from the same file?");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(StateOf(1), before);

  ASSERT_EQ(Load(OpenMode::kOverlay, a, PlotAs(D::kPlanes)), OpenResult::kOpened);
  // No answer is queued this time, and the default reply lets the load go on. The file now counts
  // three times: as main data and as two overlays.
  EXPECT_EQ(Record().Overlays(0, 0), 2);
  EXPECT_EQ(Record().NumFiles, 3);
}

TEST_F(TextLoaderTest, MergingLinesIntoPlanesAsksFirst) {
  ASSERT_EQ(LoadNew(WriteFile("a.txt", "30\t045\r\n")), OpenResult::kOpened);
  ASSERT_EQ(Load(OpenMode::kMerge, WriteFile("b.txt", "60\t120\r\n"), PlotAs(D::kLines)),
            OpenResult::kOpened);
  ASSERT_FALSE(boxes.shown.empty());
  // The last box is looked at because the dialog asks a question of its own before the loader
  // does.
  EXPECT_EQ(boxes.shown.back().text,
            "You are trying to merge data you have indicated are lines with plane data in this "
            "plot\r\nContinue anyway?\r\n(This will transform your data into the form already in "
            "this plot)");
  EXPECT_EQ(boxes.shown.back().buttons, MsgButtons::OkCancel);
  EXPECT_EQ(Record().NumData, 2);

  Fresh();
  // The data are described as lines and then plotted as lines, so the plot holds line data and the
  // question is worded the other way round.
  App().settings.gPrimaryDataType = PrimaryDataType::kLines;
  ASSERT_EQ(LoadNew(WriteFile("a.txt", "30\t045\r\n"), D::kLines), OpenResult::kOpened);
  ASSERT_EQ(Load(OpenMode::kMerge, WriteFile("b.txt", "60\t120\r\n"), PlotAs(D::kPlanes)),
            OpenResult::kOpened);
  // The first 86 characters are the first sentence, which is all that differs in this direction.
  EXPECT_EQ(
      boxes.shown.back().text.substr(0, 86),
      "You are trying to merge data you have indicated are planes with line data in this plot");
}

TEST_F(TextLoaderTest, FullPlotTakesNoMergedData) {
  ASSERT_EQ(LoadNew(WriteFile("a.txt", "30\t045\r\n")), OpenResult::kOpened);
  // The mark for full arrays is set by hand, which spares the test from loading data up to the
  // limit.
  Record().PointArraysFull = kTrue16;
  const PlotState before = StateOf(1);
  EXPECT_EQ(Load(OpenMode::kMerge, WriteFile("b.txt", "60\t120\r\n"), PlotAs(D::kPlanes)),
            OpenResult::kFailed);
  EXPECT_EQ(boxes.shown.back().text,
            "This plot already contains the maximum no. of data allowed by your memory "
            "configuration. You cannot add any more data.");
  EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Critical);
  EXPECT_EQ(StateOf(1), before);
}

// ---------------------------------------------------------------- further files

TEST_F(TextLoaderTest, FurtherFilesAreLoadedFromBesideTheDataFile) {
  ASSERT_EQ(LoadNew(Fixture("x_main.txt")), OpenResult::kOpened);
  const PlotRecord& r = Record();
  EXPECT_EQ(r.NumFiles, 2);
  EXPECT_EQ(r.FileNames[1], Fixture("x_main.txt"));
  EXPECT_EQ(r.FileNames[2], (fs::path(TARVELIN_FIXTURES) / "x_more.txt").string());
  EXPECT_EQ(r.NumData, 5);
  EXPECT_EQ(r.NumRows, 6);
  EXPECT_EQ(r.NumAllRows, 6);
  EXPECT_EQ(Az(6), 330);
  // The main file's points start at 1 and the further file's at 4, so each file is handed on as
  // its own batch, while the replot below happens once for both.
  EXPECT_EQ(newPoints, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(replots, std::vector<bool>{true});
  // The missing file and the file itself are passed over without a word.
  EXPECT_EQ(Texts(), std::vector<std::string>{kOneParameterLine});
  EXPECT_TRUE(App().format.gSwitchValues.size() == 1);
}

TEST_F(TextLoaderTest, AbandonedFurtherFileLeavesThePlotWithTheOthers) {
  WriteFile("bad.txt", "45\t270\r\n95\t100\r\n");
  WriteFile("good.txt", "80\t200\r\n");
  const std::string main = WriteFile("main.txt", "/Xbad.txt\t/Xgood.txt\r\n30\t045\r\n");
  // The answers are used in the order of the boxes: the main file reports its parameter line, then
  // the bad line in bad.txt brings the question that is answered with Abort.
  boxes.answers.push_back(MsgAnswer::Ok);  // the main file's report
  boxes.answers.push_back(MsgAnswer::Abort);
  ASSERT_EQ(LoadNew(main), OpenResult::kOpened);
  const PlotRecord& r = Record();
  EXPECT_EQ(r.NumFiles, 2);
  // The abandoned file gives its place in the list back, so good.txt becomes file 2 and place 3
  // stays empty.
  EXPECT_EQ(r.FileNames[2], (folder / "good.txt").string());
  EXPECT_EQ(r.FileNames[3], "");
  EXPECT_EQ(r.NumData, 2);
  // The parameter line, the main measurement and that of good.txt. The valid first line of bad.txt
  // was already loaded and is taken out again, so point 3 has azimuth 200 and not 270.
  EXPECT_EQ(r.NumRows, 3);
  EXPECT_EQ(App().plots.grdData(1).Rows(), 4);
  EXPECT_EQ(Az(3), 200);

  // The parameter line is itself a row of the plot, so a failed further file is
  // only left out.
  Fresh();
  WriteFile("bad.txt", "45\t270\r\n95\t100\r\n");
  runner.scripts.push_back(PlotAs(D::kPlanes));
  runner.scripts.push_back(nullptr);  // the dialog offered again after the main file: closed
  boxes.answers.push_back(MsgAnswer::Ok);
  boxes.answers.push_back(MsgAnswer::Abort);
  MakePlot();
  Choose(WriteFile("params_only.txt", "/Xbad.txt\t/C1\r\n"));
  // The file has no measurements, so the dialog is offered again before the further file is read.
  // That takes the empty script, and the second answer is left for bad.txt.
  ASSERT_EQ(LoadTextFile(OpenMode::kNew, chosen), OpenResult::kOpened);
  EXPECT_EQ(Record().NumFiles, 1);
  EXPECT_EQ(Record().NumAllRows, 1);
  EXPECT_EQ(App().plots.grdData(1).Rows(), 2);
  EXPECT_EQ(boxes.shown.size(), 2u);
}

// ---------------------------------------------------------------- tool dialogs

class RecordingToolDialog : public ToolDialogWindow {
 public:
  // The log is kept by reference and must outlive the dialog; in the test it is declared first and
  // so destroyed last.
  explicit RecordingToolDialog(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  void HideWindow() override { log_.push_back("hide " + name_); }
  void ShowModeless() override { log_.push_back("show " + name_); }
  void Minimise() override { log_.push_back(std::string("minimise ") + name_); }
  void Unload() override { log_.push_back(std::string("unload ") + name_); }

 private:
  // Shared with the test's own entries, which is what makes the order of hiding, asking and
  // showing visible in one list.
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(TextLoaderTest, ToolDialogsAreHiddenWhileTheFileLoads) {
  std::vector<std::string> log;
  RecordingToolDialog rose(log, "rose");
  // The shell is given a plain pointer to a local object, so the loads must happen while `rose` is
  // alive.
  App().shell.toolDialogWindows[static_cast<int>(ToolDialog::Rose)] = &rose;
  App().rose.gRoseDialogOpen = -1;
  // Logs its own entry while the data-format dialog runs, which proves that the tool dialog was
  // hidden before it and shown only after it.
  runner.scripts.push_back([&](ModalDialog& d) {
    log.push_back("dialog");
    Dialog(d).PressDataType(DataType::kPlanes);
  });
  MakePlot();
  Choose(WriteFile("a.txt", "30\t045\r\n"));
  EXPECT_EQ(LoadTextFile(OpenMode::kNew, chosen), OpenResult::kOpened);
  EXPECT_EQ(log, (std::vector<std::string>{"hide rose", "dialog", "show rose"}));

  // Cancelled too.
  log.clear();
  MakePlot();
  // No script is queued, so the data-format dialog counts as cancelled; the tool dialog must come
  // back on this way out too.
  EXPECT_EQ(LoadTextFile(OpenMode::kNew, chosen), OpenResult::kCancelled);
  EXPECT_EQ(log, (std::vector<std::string>{"hide rose", "show rose"}));
}

}  // namespace
}  // namespace tv
