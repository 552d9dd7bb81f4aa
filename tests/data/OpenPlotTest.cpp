// Opening data: limits, the Open dialog, what a file is, new, blank, merged
// and failed plots, and the controls that follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../shell/ShellTestSupport.h"
#include "data/FileFilters.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "data/Workspace.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Numbers.h"
#include "shell/ControlState.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using Script = ScriptedDialogRunner::Script;

// The cast is not checked, so use this only in scripts that run while the data-format dialog is
// open.
FileFormatModel& Dialog(ModalDialog& d) { return static_cast<FileFormatModel&>(d); }
// Makes a script that answers the data-format dialog. Pressing a data type on the Plot As page
// also confirms the dialog, so no further button is needed.
Script PlotAs(DataType type) {
  return [type](ModalDialog& d) {
    Dialog(d).ClickTab(kPlotAsPage);
    Dialog(d).PressDataType(type);
  };
}

// Gives each test an empty folder and a record of the names sent to the recent files list. Opening
// a file changes the current folder of the whole process, so that folder is saved first and put
// back at the end.
class OpenPlotTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved = fs::current_path();
    // The address of the fixture is part of the name, which keeps fixtures alive at the same time
    // in separate folders.
    folder = fs::temp_directory_path() /
             ("tarvelin_open_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder);
    App().hooks.addRecentFile = [this](const std::string& p) { recent.push_back(p); };
  }
  void TearDown() override {
    // Leave the folder before it is deleted. Otherwise the process would be left in a folder that
    // no longer exists, and the next test could not ask for its current folder.
    fs::current_path(saved);
    fs::remove_all(folder);
    ShellTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = folder / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Queues the answer to the next file dialog. With nothing queued the dialog counts as cancelled,
  // which several tests rely on.
  void Choose(const std::string& path) { files.Queue(FileChoice{path, 1}); }

  fs::path saved, folder;
  std::vector<std::string> recent;
};

struct FullPlotCase {
  OpenMode mode;
  int16_t files, overlays;
  const char* text;
};
// Merges are limited by the number of files. Overlays have two limits: 20 datasets, even with only
// 3 files, and 20 files in total, even with only 2 overlays.
const FullPlotCase kFullPlots[] = {
    {OpenMode::kMerge, 20, 0,
     "You can't have more than 20 files in any one plot.\r\nIf you want to use more data in "
     "this plot save the merged data as an ASCII Tarvelin file Then replot the data as a "
     "single file."},
    {OpenMode::kOverlay, 3, 20,
     "You can't overlay more than 20 datasets in any one plot.\r\nThis data set cannot be "
     "plotted."},
    {OpenMode::kOverlay, 20, 2,
     "You can't have more than 20 total files in any one plot.\r\nThis data set cannot be "
     "plotted."},
};

class FullPlots : public OpenPlotTest, public ::testing::WithParamInterface<FullPlotCase> {};

TEST_P(FullPlots, MergesAndOverlaysBeyondTheLimitsAreRefusedBeforeTheDialog) {
  const FullPlotCase& c = GetParam();
  SCOPED_TRACE(c.text);
  const int32_t plot = NewPlot();
  Record(plot).NumFiles = c.files;
  Record(plot).Overlays(0, 0) = c.overlays;
  EXPECT_EQ(OpenPlot(c.mode), OpenResult::kFailed);
  // The refusal must come before a file is asked for, so the user does not choose one in vain.
  EXPECT_TRUE(files.shown.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, c.text);
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
  // The refused overlay must not have been counted already.
  EXPECT_EQ(Record(plot).Overlays(0, 0), c.overlays);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullPlots, ::testing::ValuesIn(kFullPlots));

// Nineteen files still take a twentieth.
TEST_F(OpenPlotTest, NineteenFilesStillTakeATwentieth) {
  Record(NewPlot()).NumFiles = 19;
  OpenPlot(OpenMode::kMerge);
  // No file is queued, so the dialog is cancelled. That it was shown at all proves that the limit
  // let the merge through.
  EXPECT_EQ(files.shown.size(), 1u);
}

TEST_F(OpenPlotTest, CancellingTheDialogLeavesEveryPlotAsItWas) {
  EXPECT_EQ(OpenPlot(OpenMode::kNew), OpenResult::kCancelled);  // no plot yet
  ASSERT_EQ(files.shown.size(), 1u);
  // A cancelled file dialog takes no slot; the plot is made only after a file has been chosen.
  EXPECT_EQ(App().plots.SlotCount(), 0);
  EXPECT_EQ(App().plots.gCurrentPlot, 0);
  const int32_t plot = NewPlot();
  Record(plot).NumData = 4;
  EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kCancelled);
  EXPECT_EQ(App().plots.SlotCount(), 1);
  EXPECT_EQ(Record(plot).NumData, 4);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(recent.empty());
}

TEST_F(OpenPlotTest, TheDialogStartsWhereTheSettingsSayAndRemembersTheChoice) {
  Settings& s = App().settings;
  // The starting folder has three sources. The first dialog uses the last used path and sets
  // gUseLastDir, the next one uses the current folder, and a FilesDirectory in the settings takes
  // the place of both.
  s.LastUsedPath = "/last/used";
  OpenPlot(OpenMode::kNew);
  ASSERT_EQ(files.shown.size(), 1u);
  const FileDialogRequest& first = files.shown[0].request;
  EXPECT_EQ(first.title, "New File");
  EXPECT_EQ(first.folder, "/last/used");
  EXPECT_EQ(first.filter, kOpenFileFilter);
  EXPECT_EQ(first.filterIndex, 1);
  EXPECT_TRUE(first.mustExist);
  EXPECT_TRUE(App().format.gUseLastDir);

  fs::current_path(folder);
  OpenPlot(OpenMode::kNew);
  EXPECT_EQ(fs::path(files.shown[1].request.folder), fs::current_path());

  s.FilesDirectory = "/data/home";
  NewPlot();
  OpenPlot(OpenMode::kOverlay);
  EXPECT_EQ(files.shown[2].request.folder, "/data/home");
  EXPECT_EQ(files.shown[2].request.title, "Overlay File");

  // After OK the file's folder is the current folder and the last used one.
  fs::create_directories(folder / "sub");
  const std::string path = Write("sub/plot.tpx", "bin9.5");
  // Moved away again, so that the folder found afterwards can only have been set by the opening.
  fs::current_path(saved);
  Choose(path);
  OpenPlot(OpenMode::kNew);
  EXPECT_EQ(fs::current_path(), folder / "sub");
  EXPECT_EQ(s.LastUsedPath, (folder / "sub").string());
  // The chosen .tpx file moves the filter to entry 3 for the next dialog.
  EXPECT_EQ(App().format.gOpenFilterIndex, 3);
}

TEST(OpenPlotFilters, TheStartingFilterFollowsTheExtensionChosen) {
  const struct {
    const char* name;
    int16_t index;
  } cases[] = {{"a.tpx", 3}, {"a.TpX", 3}, {"a.txt", 2}, {"a", 1}, {"a.dat", 4}, {"a.b.txt", 4}};
  // The second argument is the filter in use, which stays when the name does not decide. Case does
  // not matter for .tpx, a name without a dot gives 1, and "a.b.txt" keeps the 4 although it ends
  // in .txt.
  for (const auto& c : cases) EXPECT_EQ(FilterIndexAfterChoice(c.name, 4), c.index) << c.name;
}

TEST_F(OpenPlotTest, FilesAreKnownByTheirNameAndFirstBytes) {
  fs::create_directories(folder / "dir");
  // A name ending in .twk is a workspace even if no such file exists, but the ending is matched in
  // lower case only: caps.TWK is judged by its contents and is text. The word "workspace" counts
  // in the first line only, in upper or lower case. The binary sample gives its length, 9, because
  // a plain literal would end at the zero byte.
  const struct {
    std::string path;
    OpenedFileKind kind;
  } cases[] = {
      {(folder / "missing.twk").string(), OpenedFileKind::Workspace},
      {Write("caps.TWK", "30\t045\r\n"), OpenedFileKind::Text},
      {Write("list.txt", "My Tarvelin WorkSpace\r\nmore"), OpenedFileKind::Workspace},
      {Write("list2.txt", "Tarvelin workspace"), OpenedFileKind::Workspace},
      {Write("later.txt", "30\t045\r\nworkspace\r\n"), OpenedFileKind::Text},
      {Write("plot.dat", std::string("bin9.5\0\1\2", 9)), OpenedFileKind::Binary},
      {Write("data.txt", "30\t045\r\n"), OpenedFileKind::Text},
      {Write("empty.txt", ""), OpenedFileKind::Unreadable},
      {(folder / "dir").string(), OpenedFileKind::Unreadable},
      {(folder / "nothing.txt").string(), OpenedFileKind::Unreadable},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfFile(c.path), c.kind) << c.path;
}

// An empty file, or the folder itself.
class UnopenableFiles : public OpenPlotTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnopenableFiles, AFileThatCannotBeOpenedMakesNoPlot) {
  // True stands for the folder itself and false for a file of no bytes.
  const std::string path = GetParam() ? folder.string() : Write("empty.txt", "");
  EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kFailed);
  ASSERT_EQ(boxes.shown.size(), 1u) << path;
  EXPECT_EQ(boxes.shown[0].text, "The indicated file cannot be opened");
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(App().plots.SlotCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EmptyFileOrFolder, UnopenableFiles, ::testing::Bool());

TEST_F(OpenPlotTest, ABinaryFileChosenForAMergeOpensAsItsOwnPlotOnlyWhenConfirmed) {
  const std::string path = Write("p.tpx", "bin9.5....");
  const int32_t plot = NewPlot();
  Record(plot).NumData = 2;
  boxes.answers = {MsgAnswer::Cancel};
  // No file is queued yet, so this call ends at the file dialog and the Cancel answer stays in
  // place for the box of the next call.
  OpenPlot(OpenMode::kMerge);  // Cancel: nothing happens
  Choose(path);
  EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kCancelled);
  ASSERT_GE(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, path);
  EXPECT_EQ(boxes.shown[0].text,
            "You can't Merge this type of file with this plot.\r\nLoad file as a separate plot?");
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
  // Refusing the separate plot must not leave an empty slot behind.
  EXPECT_EQ(App().plots.SlotCount(), 1);

  // The Cancel answer has been used up, and the box is now taken as confirmed. The file holds
  // little more than its mark, so only the new slot is checked and not the result of reading it.
  Choose(path);
  OpenPlot(OpenMode::kMerge);  // OK: a new plot for the binary reader
  EXPECT_EQ(App().plots.SlotCount(), 2);
  // The plot that was to receive the merge keeps its own data.
  EXPECT_EQ(Record(plot).NumData, 2);
}

TEST_F(OpenPlotTest, ABlankPlotIsTitledWithItsNumber) {
  // Three plots come first, so that the number in the title is that of the slot and not a fixed 1.
  for (int i = 0; i < 3; ++i) NewPlot();
  App().plots.gNewDataType = DataType::kLines;
  EXPECT_EQ(OpenPlot(OpenMode::kBlank), OpenResult::kOpened);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(plot, 4);
  EXPECT_EQ(Record(plot).PlotTitle, "Plot 4: Untitled");
  // The type in brackets is padded to 13 characters: "[Lines]" has 7 and gets 6 blanks, "[Planes]"
  // has 8 and gets 5.
  EXPECT_EQ(Form(plot).caption, "Plot 4: Untitled   [Lines]      ");
  EXPECT_EQ(Record(plot).PrimaryDataType, PrimaryDataType::kLines);
  EXPECT_TRUE(files.shown.empty());
  // A blank plot has no file, so none is offered and nothing goes to the recent files.
  EXPECT_TRUE(recent.empty());
  EXPECT_EQ(Form(plot).tabs.size(), 2u);
}

// A blank plot made after a plot of one data type takes the description of
// the first file merged or overlaid into it: its caption, toolbar and Plot menu
// name what it holds from then on, not what the blank plot was made as.
struct BlankJoinCase {
  const char* what;
  DataType before, joined;
  OpenMode mode;
  const char* caption;
};
const BlankJoinCase kBlankJoins[] = {
    {"planes merged after a plot of lines", DataType::kLines, DataType::kPlanes, OpenMode::kMerge,
     "Plot 2: Untitled + b   [Planes]     "},
    {"lines merged after a plot of planes", DataType::kPlanes, DataType::kLines, OpenMode::kMerge,
     "Plot 2: Untitled + b   [Lines]      "},
    {"planes overlaid after a plot of lines", DataType::kLines, DataType::kPlanes,
     OpenMode::kOverlay, "Plot 2: Untitled + b   [Planes]     "},
};
// The test library finds this overload by the type of its argument and shows the case by its
// description instead of its raw bytes.
void PrintTo(const BlankJoinCase& c, std::ostream* out) { *out << c.what; }

class BlankJoins : public OpenPlotTest, public ::testing::WithParamInterface<BlankJoinCase> {};

TEST_P(BlankJoins, ABlankPlotIsCaptionedByWhatTheFirstFileJoiningItGaveIt) {
  const BlankJoinCase& c = GetParam();
  const std::string text = "30\t045\r\n60\t120\r\n";
  // Opening this file first leaves its data type behind as the one the next blank plot is made
  // with. The check of DataType further down makes sure of that; without it the test could pass
  // with nothing to change.
  runner.scripts.push_back(PlotAs(c.before));
  ASSERT_EQ(OpenPlot(OpenMode::kFile, Write("a.txt", text)), OpenResult::kOpened);
  ASSERT_EQ(OpenPlot(OpenMode::kBlank), OpenResult::kOpened);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(plot, 2);
  ASSERT_EQ(Record(plot).DataType, c.before);

  // Two dialogs follow in one call: the file dialog takes the queued choice, then the data-format
  // dialog runs the script. Both must be ready before OpenPlot is called.
  Choose(Write("b.txt", text));
  runner.scripts.push_back(PlotAs(c.joined));
  ASSERT_EQ(OpenPlot(c.mode), OpenResult::kOpened);
  EXPECT_EQ(Record(plot).DataType, c.joined);
  EXPECT_EQ(Form(plot).caption, c.caption);
  // Both types are looked at, because the old button and menu entry must be released as well as
  // the new ones set.
  for (DataType type : {DataType::kPlanes, DataType::kLines}) {
    EXPECT_EQ(Toolbar().Button(ToolbarGroup::DataType, Code(type)).pressed, type == c.joined);
    EXPECT_EQ(Form(plot).mnuPlotDataType[static_cast<std::size_t>(Code(type))].checked,
              type == c.joined);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlankJoins, ::testing::ValuesIn(kBlankJoins));

// A file read again under another description is captioned by that one.
TEST_F(OpenPlotTest, AFileReadAgainIsCaptionedAsItsRetryDescribesIt) {
  // Site names read as plunges: no line holds data, and the report offers the format again.
  const std::string path = Write("sites.txt", "A\t30\t045\r\nB\t60\t120\r\n");
  // The scripts run in the order in which they were added, one for each data-format dialog. The
  // second dialog comes up within the same OpenPlot call, so both are queued first. This one takes
  // columns 1 and 2, which makes the site names "A" and "B" the plunges.
  runner.scripts.push_back([](ModalDialog& d) {
    Dialog(d).ClickTab(kDataFormatsPage);
    Dialog(d).ClickOption(Opt::Primary, Code(PrimaryDataType::kLines));
    Dialog(d).TypeComboText(Cbo::Columns, 0, "1");
    Dialog(d).TypeComboText(Cbo::Columns, 1, "2");
    PlotAs(DataType::kLines)(d);
  });
  // The retry moves to columns 2 and 3, where both rows hold a dip and an azimuth, so both are
  // kept.
  runner.scripts.push_back([](ModalDialog& d) {
    Dialog(d).ClickTab(kDataFormatsPage);
    Dialog(d).ClickOption(Opt::Primary, Code(PrimaryDataType::kPlanes));
    Dialog(d).TypeComboText(Cbo::Columns, 0, "2");
    Dialog(d).TypeComboText(Cbo::Columns, 1, "3");
    PlotAs(DataType::kPlanes)(d);
  });
  ASSERT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(Record(plot).NumData, 2);
  ASSERT_EQ(Record(plot).DataType, DataType::kPlanes);
  // The file name appears without its extension, and the type is that of the second description
  // and not the lines of the first.
  EXPECT_EQ(Form(plot).caption, "Plot 1: sites   [Planes]     ");
  EXPECT_TRUE(Toolbar().Button(ToolbarGroup::DataType, Code(DataType::kPlanes)).pressed);
}

TEST_F(OpenPlotTest, ADataFileBecomesANewPlotWithItsCaptionAndRecentFile) {
  const std::string path = std::string(TARVELIN_FIXTURES) + "/planes_c1.txt";
  Choose(path);
  runner.scripts.push_back(PlotAs(DataType::kPlanes));
  EXPECT_EQ(OpenPlot(OpenMode::kNew), OpenResult::kOpened);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(plot, 1);
  EXPECT_GT(Record(plot).NumData, 0);
  EXPECT_EQ(Record(plot).FilePath, path);
  EXPECT_EQ(Form(plot).caption, "Plot 1: planes_c1   [Planes]     ");
  EXPECT_EQ(recent, std::vector<std::string>{path});
  // The same index, 1, picks planes in the toolbar group and in the Plot menu.
  EXPECT_TRUE(Toolbar().Button(ToolbarGroup::DataType, 1).pressed);
  EXPECT_TRUE(Form(plot).mnuPlotDataType[1].checked);
  EXPECT_EQ(App().plots.gPlotSaveState(plot), kFalse16);
}

TEST_F(OpenPlotTest, ACancelledLoadLeavesABlankNewPlotAndNoRecentFile) {
  const std::string path = Write("a.txt", "30\t045\r\n");
  App().plots.gNewDataType = DataType::kPlanes;
  // The data-format dialog is closed unconfirmed.
  EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kCancelled);
  // Unlike a cancelled file dialog, a cancelled data-format dialog comes after the slot has been
  // taken. The plot therefore stays, as a blank one of the current new data type.
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(plot, 1);
  EXPECT_EQ(Record(plot).NumData, 0);
  EXPECT_EQ(Record(plot).PrimaryDataType, PrimaryDataType::kPlanes);
  EXPECT_FALSE(StatisticsBoxVisible(plot, 1));
  EXPECT_TRUE(recent.empty());
  // Named as a blank plot, and holding no file that a save would write over.
  EXPECT_EQ(Record(plot).PlotTitle, "Plot 1: Untitled");
  EXPECT_EQ(Form(plot).caption, "Plot 1: Untitled   [Planes]     ");
  EXPECT_TRUE(Record(plot).FilePath.empty());
  // The first file of a plot is at index 1.
  EXPECT_TRUE(Record(plot).FileNames[1].empty());
}

TEST_F(OpenPlotTest, ACancelledFormatLeavesTheNextFileToTheSettingsItFound) {
  // A file of planes opened on its own: what the next one must come up as.
  const std::string planes = Write("planes.txt", "30\t045\r\n60\t120\r\n45\t270\r\n");
  bool planeShown = false;
  auto plotAsPlanes = [&planeShown](ModalDialog& d) {
    // What the dialog offers has to be noted before the buttons are pressed, since pressing the
    // type closes it. The flag is captured by reference and is reset before the script is used
    // again.
    planeShown = Dialog(d).Option(Opt::Primary, 5).value && Dialog(d).Option(Opt::Primary, 2).value;
    Dialog(d).ClickTab(kPlotAsPage);
    Dialog(d).PressDataType(DataType::kPlanes);
  };
  runner.scripts.push_back(plotAsPlanes);
  OpenPlot(OpenMode::kFile, planes);
  ASSERT_TRUE(planeShown);
  // The first file was opened undisturbed, so its plot type and secondary type are what the later
  // openings are compared with.
  const PlotType plotType = Record(1).PlotType;
  const SecondaryDataType secondary = App().settings.gSecondaryDataType;

  // A comma-separated file with a heading line: read at tabs it has one
  // column, and the dialog falls back to directions. Cancel, from either page.
  const std::string headed = Write("headed.csv", "dip,dipdir,name\r\n30,045,a\r\n60,120,b\r\n");
  // Cancel has its own button on each page: 0 on the page shown first, 1 on the data formats page,
  // which must be brought up before it is pressed.
  for (int cancelButton : {0, 1}) {
    SCOPED_TRACE(cancelButton);
    bool fellBack = false;
    runner.scripts.push_back([&fellBack, cancelButton](ModalDialog& d) {
      // Proves that the dialog did change the primary type before it was cancelled. Otherwise the
      // settings checked below would have had nothing to be restored from.
      fellBack = Dialog(d).Option(Opt::Primary, 4).value;
      if (cancelButton == 1) Dialog(d).ClickTab(kDataFormatsPage);
      Dialog(d).PressButton(cancelButton);
    });
    EXPECT_EQ(OpenPlot(OpenMode::kFile, headed), OpenResult::kCancelled);
    ASSERT_TRUE(fellBack);
    // The fallback to directions must not remain in the settings, because the next dialog starts
    // from them.
    EXPECT_EQ(App().settings.gPrimaryDataType, PrimaryDataType::kPlanes);
    EXPECT_EQ(App().settings.gSecondaryDataType, secondary);

    planeShown = false;
    runner.scripts.push_back(plotAsPlanes);
    OpenPlot(OpenMode::kFile, planes);
    const int32_t plot = App().plots.gCurrentPlot;
    EXPECT_TRUE(planeShown);
    EXPECT_EQ(Record(plot).NumData, 3);
    EXPECT_EQ(Record(plot).PrimaryDataType, PrimaryDataType::kPlanes);
    EXPECT_EQ(Record(plot).PlotType, plotType);  // a net, not a rose
  }
}

TEST_F(OpenPlotTest, AppendedTextsWithTheOtherSeparatorAreWarnedOfOncePerRun) {
  ScopedDecimalComma regional(false);
  // The /W1 line announces the appended text, so the third column is read as text, where a comma
  // is allowed, and not as a number.
  const std::string path =
      Write("w.txt", "/W1\r\n30\t045\t1,5\r\n60\t120\t2,5\r\n45\t200\t3,5\r\n");
  const std::string warning =
      "Apparent decimal values in your Appended data do not appear to use period decimal "
      "delimiters as indicated in your Windows regional settings.\r\nThese may give unexpected "
      "results if used as numeric values in certain types of plots!\r\n[Use the Preferences "
      "dialog to set automatic conversion of such data]";
  auto warnings = [&] {
    int n = 0;
    // Other boxes may appear too, so only those with exactly this text are counted; each match
    // adds one.
    for (const auto& b : boxes.shown) n += b.text == warning;
    return n;
  };
  runner.scripts.push_back(PlotAs(DataType::kPlanes));
  OpenPlot(OpenMode::kFile, path);
  ASSERT_EQ(Record(1).NumData, 3);
  EXPECT_EQ(Record(1).DecimalSuspect, 2);
  EXPECT_EQ(warnings(), 1);
  runner.scripts.push_back(PlotAs(DataType::kPlanes));
  OpenPlot(OpenMode::kFile, path);
  // The count covers both openings, so a 1 here means that the second one stayed silent.
  EXPECT_EQ(warnings(), 1);

  // Begins a new run, which also clears the boxes collected so far. The warning could now appear
  // again, but with conversion on, "1,5" becomes "1.5" and there is nothing to warn of.
  Start();
  App().settings.ConvertDecimals = true;
  runner.scripts.push_back(PlotAs(DataType::kPlanes));
  OpenPlot(OpenMode::kFile, path);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(OpenPlotTest, NoFreeSlotMakesNoPlot) {
  // The limit and the prepared slots are both set to two, so two plots fill everything.
  App().settings.gMaxPlots = 2;
  App().plots.PrepareSlots(2);
  NewPlot();
  NewPlot();
  // Adding the plots may have shown boxes of its own; from here on only the refusal is counted.
  boxes.shown.clear();
  EXPECT_EQ(OpenPlot(OpenMode::kBlank), OpenResult::kFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.substr(0, 21), "You now have 2 plots ");
  EXPECT_EQ(App().plots.SlotCount(), 2);
  // The plot selected before stays selected when no new one can be made.
  EXPECT_EQ(App().plots.gCurrentPlot, 2);
}

// A plot opened by a relative name (the command line, a recent file, a
// workspace opened by its bare name) is saved back to its own file wherever the
// file dialogs have left the current folder since; a file of the same name in
// that folder is left alone.
struct RelativeOpenCase {
  const char* name;
  const char* from;  // the current folder at the opening
  const char* path;
  bool text;
  // Defaults to false, so only the row with the link has to name it.
  bool throughLink = false;  // the name goes up from a link to a folder inside A
};
// Every row leads to the data in folder A. They differ in the current folder at the opening, in
// how the name gets to A, and in whether the file is text, binary or listed in a workspace.
const RelativeOpenCase kRelativeOpens[] = {
    {"a bare name", "A", "data.tpx", false},
    {"a name in this folder", "A", "./data.tpx", false},
    {"a name from a folder beside", "B", "../A/data.tpx", false},
    {"a text file by a bare name", "A", "data.txt", true},
    {"a workspace by a bare name", "A", "work.twk", false},
    {"a name up from a link", ".", "L/../data.tpx", false, true},
};

void PrintTo(const RelativeOpenCase& c, std::ostream* out) { *out << c.name; }

class RelativeOpens : public OpenPlotTest,
                      public ::testing::WithParamInterface<RelativeOpenCase> {};

TEST_P(RelativeOpens, SaveWritesBackToTheFileOpenedWhateverTheCurrentFolder) {
  const RelativeOpenCase& c = GetParam();
  SCOPED_TRACE(c.name);
  fs::create_directories(folder / "A");
  fs::create_directories(folder / "B");
  fs::create_directories(folder / "A" / "deep");
  // The link lies in the test folder but leads to A/deep. "L/../data.tpx" is therefore A/data.tpx
  // for the system, while removing "L/.." as text would name a data.tpx in the test folder itself,
  // where there is none.
  fs::create_directory_symlink(folder / "A" / "deep", folder / "L");
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path text = folder / "A" / "data.txt";
  const fs::path binary = folder / "A" / "data.tpx";
  std::ofstream(text, std::ios::binary) << "30\t045\r\n60\t120\r\n";
  // The text file is opened as plot 1 only to write its binary twin, so the file under test
  // becomes plot 2.
  runner.scripts.push_back(PlotAs(DataType::kPlanes));
  ASSERT_EQ(OpenPlot(OpenMode::kFile, text.string()), OpenResult::kOpened);
  ASSERT_TRUE(WritePlotFile(binary.string(), App().plots.gCurrentPlot));
  // The workspace lists its plot by bare name, which has to be looked up beside the workspace.
  std::ofstream(folder / "A" / "work.twk", std::ios::binary)
      << "Tarvelin Workspace\r\n[Files List]:\r\n     data.tpx\r\n[End Files List]: \r\n";
  const std::string unrelated = "another plot of the same name";
  // Files of the same names in B would be overwritten if a save went by the current folder.
  for (const char* name : {"data.tpx", "data.txt"})
    std::ofstream(folder / "B" / name, std::ios::binary) << unrelated;

  fs::current_path(folder / c.from);
  // Only the text file brings up the data-format dialog. A script queued for the others would be
  // left unused.
  if (c.text) runner.scripts.push_back(PlotAs(DataType::kPlanes));
  OpenPlot(OpenMode::kFile, c.path);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(plot, 2);
  const fs::path original = c.text ? text : binary;
  // The system goes up from where the link leads, not from the link's folder.
  const fs::path opened = c.throughLink ? folder / c.path : original;
  // The record must hold the full path, because a relative one would change its meaning with the
  // current folder. "../A/data.tpx" from B becomes the plain path in A, but the name through the
  // link keeps its "..".
  EXPECT_EQ(Record(plot).FilePath, opened.string());
  // For the workspace row the last recent file is the plot it lists, not the workspace.
  EXPECT_EQ(recent.back(), opened.string());

  // A dialog elsewhere leaves the current folder in B; the plot is edited.
  fs::current_path(folder / "B");
  // The dip goes from 30 to 33, so the file that received the save can be told by its contents.
  // Writing the array directly does not mark the plot as changed, so the flag is set by hand.
  App().plots.gDataDip(plot, 1) = 33;
  Record(plot).Changed = kTrue16;
  if (c.text) boxes.answers = {MsgAnswer::Yes};  // the data file read may be replaced
  // SavePlot takes its mode by reference, so it needs a variable.
  int16_t mode = kSaveCurrent;
  ASSERT_TRUE(SavePlot(mode));
  // A plot that knows its file is saved without asking for a name.
  EXPECT_TRUE(files.shown.empty());
  // The file of the same name in the current folder is untouched.
  EXPECT_TRUE(read(folder / "B" / "data.tpx") == unrelated);
  EXPECT_TRUE(read(folder / "B" / "data.txt") == unrelated);
  if (c.text) {
    EXPECT_EQ(read(text), "33\t045\r\n60\t120\r\n");
  } else {
    // The binary file is read into another slot, so the value found comes from the disk and not
    // from the edited plot. This adds a third plot.
    const int32_t again = NewPlot();
    std::string version;
    ASSERT_TRUE(ReadPlotFile(binary.string(), again, version));
    EXPECT_EQ(App().plots.gDataDip(again, 1), 33);
  }

  // A workspace in A lists the plot by its name in that folder.
  if (c.throughLink) return;
  App().plots.gPlotSaveState(plot) = kTrue16;
  // Plot 1 and the third plot, if the binary check made one, are marked closed so that the
  // workspace lists only the plot under test.
  App().plots.gPlotData(1).SlotClosed = kTrue16;
  if (App().plots.SlotCount() > 2) App().plots.gPlotData(3).SlotClosed = kTrue16;
  files.Queue(FileChoice{(folder / "A" / "again.twk").string(), 1});
  SaveWorkspace();
  const std::string listed = read(folder / "A" / "again.twk");
  // The name must follow the line's indent directly, with no folder before it, and the end mark
  // must come next. This shows that the name is relative to the workspace's own folder and that no
  // other plot is listed after it.
  EXPECT_NE(listed.find(std::string("\r\n     ") + (c.text ? "data.txt" : "data.tpx") +
                        "\r\n[End Files List]: "),
            std::string::npos)
      << listed;
}

INSTANTIATE_TEST_SUITE_P(Cases, RelativeOpens, ::testing::ValuesIn(kRelativeOpens));

}  // namespace
}  // namespace tv
