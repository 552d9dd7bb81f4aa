// A plot window's life: what loading sets, the save question when it closes,
// and what closing the last, the only rose or one of two plots leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "analysis/DerivedPlots.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "data/PlotSlots.h"
#include "data/Workspace.h"
#include "density/StatisticsBoxes.h"
#include "editing/UndoRecord.h"
#include "shell/MainCommands.h"
#include "shell/NewPlotDefaults.h"
#include "shell/SavePlotsDialog.h"
#include "shell/ToolDialogs.h"

namespace tv {
namespace {

using Script = ScriptedDialogRunner::Script;

Script Answer(int button) {
  return [button](ModalDialog& d) { static_cast<SavePlotsDialog&>(d).Click(button); };
}

class PlotFormsTest : public ShellTest {
 protected:
  // A plot read from a file and left as it was.
  int32_t PlotFromFile() {
    const int32_t plot = NewPlot();
    Record(plot).NumFiles = 1;
    Record(plot).NumData = 5;
    return plot;
  }
  int32_t ChangedPlot() {
    const int32_t plot = PlotFromFile();
    Record(plot).Changed = kTrue16;
    return plot;
  }
  bool IsOpen(int32_t plot) { return Record(plot).SlotClosed == kFalse16; }

  std::string DataFile(const std::string& name) {
    const std::string path = SaveFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << kField;
    return path;
  }
  // A file read as planes through the data-format dialog: a new plot, or
  // joined to the current one as the Open dialog's choice.
  OpenResult Read(OpenMode mode, const std::string& path) {
    runner.scripts.push_back([](ModalDialog& d) {
      auto& dialog = static_cast<FileFormatModel&>(d);
      dialog.ClickTab(kPlotAsPage);
      dialog.PressDataType(DataType::kPlanes);
    });
    if (mode != OpenMode::kFile) files.Queue(FileChoice{path, 1});
    return OpenPlot(mode, path);
  }

  // The plot closed by its close box, or the program by Quit, whose dialog
  // picks Save: the answers that follow the close question start with its
  // Yes where the plot alone closes.
  std::vector<MsgAnswer> CloseQuestionAnswers(bool quitting) {
    if (!quitting) return {MsgAnswer::Yes};  // "Save it?"
    runner.scripts.push_back(Answer(1));
    return {};
  }
  bool CloseOrQuit(bool quitting, int32_t plot) { return quitting ? CloseProgram() : Close(plot); }
  // Every plot still open closed without a word, as the program starts.
  void CloseAllUnasked() {
    App().shell.gAppClosing = kFalse16;
    App().shell.gSkipSavePrompts = kTrue16;
    for (int32_t p = 1; p <= App().plots.SlotCount(); ++p) {
      if (IsOpen(p)) {
        EXPECT_TRUE(Close(p));
      }
    }
    App().shell.gSkipSavePrompts = kFalse16;
  }

  static constexpr const char* kField = "# site 4\r\n30\t045\r\n40\t120\r\n";
};

TEST_F(PlotFormsTest, LoadingAWindowSetsItsItemsAndPressesTheStatisticsButton) {
  const int32_t first = NewPlot();
  EXPECT_EQ(Record(first).FirstResize, kTrue16);
  const PlotFormControls& f = Form(first);
  EXPECT_TRUE(f.mnuFileSave[0].enabled && f.mnuFileSave[1].enabled && f.mnuFileSave[3].enabled);
  EXPECT_TRUE(f.mnuFilePrint[0].enabled);
  EXPECT_FALSE(f.mnuFileSave[2].enabled);  // "Save &All" with one plot
  EXPECT_FALSE(StatisticsBoxVisible(first, 1));
  EXPECT_EQ(f.mnuViewAdvStats.caption, "Use Advanced Statistics Box");
  EXPECT_EQ(f.selectedTab, 2);
  EXPECT_TRUE(Toolbar().Button(ToolbarGroup::Display, 5).pressed);
  // Its handler showed the plot's statistics box.
  EXPECT_TRUE(StatisticsBoxVisible(first, 0));
  EXPECT_TRUE(f.mnuViewLegends[5].checked);
  const int32_t second = NewPlot();
  EXPECT_TRUE(Form(first).mnuFileSave[2].enabled);
  EXPECT_TRUE(Form(second).mnuFileSave[2].enabled);
}

struct ClosedPlotCase {
  const char* what;
  int16_t numFiles, changed;
  int32_t numData;
  const char* axisLabel;
  bool asked;
};
const ClosedPlotCase kClosedPlots[] = {
    {"read from a file, unchanged", 1, kFalse16, 5, "", false},
    {"read from a file, edited", 1, kTrue16, 5, "", true},
    {"pasted or typed, never saved", 0, kFalse16, 3, "", true},
    {"empty and new", 0, kFalse16, 0, "", false},
    {"derived kinematic axes, changed", 0, kTrue16, 3, "P & T", false},
    {"derived P axes", 0, kFalse16, 3, "P", false},
};

class ClosedPlots : public PlotFormsTest, public ::testing::WithParamInterface<ClosedPlotCase> {};

TEST_P(ClosedPlots, OnlyNewOrChangedPlotsAreAskedAbout) {
  const ClosedPlotCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const int32_t plot = NewPlot();
  PlotRecord& r = Record(plot);
  r.NumFiles = c.numFiles;
  r.Changed = c.changed;
  r.NumData = c.numData;
  r.AxisLabel = c.axisLabel;
  boxes.answers = {MsgAnswer::No};
  EXPECT_TRUE(Close(plot));
  EXPECT_EQ(boxes.shown.size(), c.asked ? 1u : 0u);
  EXPECT_FALSE(IsOpen(plot));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedPlots, ::testing::ValuesIn(kClosedPlots));

struct SaveQuestionCase {
  const char* what;
  bool closing;
  int plots;  // open when the question comes
  bool dialog;
};
const SaveQuestionCase kSaveQuestions[] = {
    {"one plot closed by hand", false, 1, false},
    {"two plots, one closed by hand", false, 2, false},
    {"program closing with one plot", true, 1, false},
    {"program closing with two plots", true, 2, true},
};

class SaveQuestions : public PlotFormsTest,
                      public ::testing::WithParamInterface<SaveQuestionCase> {};

TEST_P(SaveQuestions, TheQuestionIsABoxUnlessTheProgramClosesWithTwoOrMorePlots) {
  const SaveQuestionCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const int32_t plot = ChangedPlot();
  if (c.plots == 2) PlotFromFile();
  App().shell.gAppClosing = c.closing ? kTrue16 : kFalse16;
  runner.scripts.push_back(Answer(2));
  boxes.answers = {MsgAnswer::No};
  EXPECT_TRUE(Close(plot));
  EXPECT_EQ(runner.runs, c.dialog ? 1 : 0);
  ASSERT_EQ(boxes.shown.size(), c.dialog ? 0u : 1u);
  if (!c.dialog) {
    EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
    EXPECT_EQ(boxes.shown[0].text,
              "Plot " + std::to_string(plot) +
                  ":\r\nThe data in this plot is new or has been changed and has not been "
                  "saved.\r\nSave it?");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveQuestions, ::testing::ValuesIn(kSaveQuestions));

struct SavePlotsAnswerCase {
  int answer;
  bool closes, saved, stillClosing, skipAll;
};
const SavePlotsAnswerCase kSavePlotsAnswers[] = {
    {0, false, false, false, false},  // Cancel
    {1, true, true, true, false},     // Yes
    {2, true, false, true, false},    // No
    {3, true, false, true, true},     // Exit - skip all
};

class SavePlotsAnswers : public PlotFormsTest,
                         public ::testing::WithParamInterface<SavePlotsAnswerCase> {};

TEST_P(SavePlotsAnswers, EachAnswerOfTheSavePlotsDialogDoesItsOwnThing) {
  const SavePlotsAnswerCase& c = GetParam();
  SCOPED_TRACE(c.answer);
  const int32_t plot = ChangedPlot();
  PlotFromFile();
  App().shell.gAppClosing = kTrue16;
  std::string caption;
  runner.scripts.push_back([&](ModalDialog& d) {
    caption = static_cast<SavePlotsDialog&>(d).caption;
    static_cast<SavePlotsDialog&>(d).Click(c.answer);
  });
  EXPECT_EQ(Close(plot), c.closes);
  EXPECT_EQ(caption, "Tarvelin   Plot 1:\r\n");
  EXPECT_EQ(IsOpen(plot), !c.closes);
  EXPECT_EQ(saves.size(), c.saved ? 1u : 0u);
  EXPECT_EQ(App().shell.gAppClosing != 0, c.stillClosing);
  EXPECT_EQ(App().shell.gSkipSavePrompts != 0, c.skipAll);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavePlotsAnswers, ::testing::ValuesIn(kSavePlotsAnswers));

// Data that no single file holds, from merges and overlays; the plot as one
// file read is not asked about.
struct JoinedPlotCase {
  const char* what;
  bool blank;  // the joins go into a blank plot, else into a file read
  std::vector<OpenMode> joins;
  int16_t saveMode;  // the save after which closing asks nothing
};
const JoinedPlotCase kJoinedPlots[] = {
    {"a file read, nothing joined", false, {}, kSaveAs},
    {"a file read, another merged", false, {OpenMode::kMerge}, kSaveAs},
    {"a file read, another overlaid", false, {OpenMode::kOverlay}, kSaveAs},
    {"a blank plot, a file merged", true, {OpenMode::kMerge}, kSaveCurrent},
    {"a blank plot, two files merged", true, {OpenMode::kMerge, OpenMode::kMerge}, kSaveAll},
};

void PrintTo(const JoinedPlotCase& c, std::ostream* os) { *os << c.what; }

class JoinedPlots : public PlotFormsTest, public ::testing::WithParamInterface<JoinedPlotCase> {};

TEST_P(JoinedPlots, AreAskedAboutOnEveryCloseUntilSaved) {
  const JoinedPlotCase& c = GetParam();
  SCOPED_TRACE(c.what);
  if (c.blank) {
    ASSERT_EQ(OpenPlot(OpenMode::kBlank), OpenResult::kOpened);
  } else {
    ASSERT_EQ(Read(OpenMode::kFile, DataFile("read.txt")), OpenResult::kOpened);
  }
  for (std::size_t i = 0; i < c.joins.size(); ++i)
    ASSERT_EQ(Read(c.joins[i], DataFile("joined" + std::to_string(i) + ".txt")),
              OpenResult::kOpened);
  const int32_t plot = App().plots.gCurrentPlot;
  const bool asked = !c.joins.empty();

  // Closed by hand, and at Quit as the only plot: the box; Cancel keeps it.
  for (bool quitting : {false, true}) {
    SCOPED_TRACE(quitting ? "Quit" : "Close");
    boxes.shown.clear();
    boxes.answers = {MsgAnswer::Cancel};
    if (!asked) {
      EXPECT_TRUE(Close(plot));
      EXPECT_TRUE(boxes.shown.empty());
      return;
    }
    EXPECT_FALSE(CloseOrQuit(quitting, plot));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("has not been saved"), std::string::npos);
    EXPECT_TRUE(IsOpen(plot));
  }
  // At Quit with another plot open: the save-plots dialog.
  const int32_t other = PlotFromFile();
  const int runs = runner.runs;
  runner.scripts.push_back(Answer(0));
  EXPECT_FALSE(CloseProgram());
  EXPECT_EQ(runner.runs, runs + 1);
  EXPECT_TRUE(IsOpen(plot));

  // Saved, the plot closes without a question.
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  boxes.answers = {MsgAnswer::Yes};  // a blank plot's merges stored as one plot file
  int16_t mode = c.saveMode;
  EXPECT_TRUE(SavePlot(mode));
  EXPECT_EQ(boxes.shown.size(), c.saveMode == kSaveAll ? 1u : 0u);
  boxes.shown.clear();
  EXPECT_TRUE(Close(plot));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(Close(other));
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinedPlots, ::testing::ValuesIn(kJoinedPlots));

// The close question's Yes proposes the file the plot was read from: saving
// over that data file, or over a file merged into the plot, asks the question
// File > Save asks, whichever question led there, and the plot stays open
// unless the file is written.
TEST_F(PlotFormsTest, TheCloseQuestionsSaveAsksBeforeReplacingTheDataFileRead) {
  // The first Save As dialog of each case takes the name proposed, or the
  // merged file; another is cancelled.
  std::string merged;
  files.onShow = [this, &merged](const ScriptedFileDialogs::Shown& shown) {
    if (shown.save && files.shown.size() == 1)
      files.Queue(FileChoice{merged.empty() ? shown.request.fileName : merged, 1});
  };
  struct Case {
    const char* what;
    bool quitting;             // Quit with another plot open: the save-plots dialog
    MsgAnswer dataFileAnswer;  // to the data-file question
    bool replaced;
    bool mergedChosen = false;  // a file merged into the plot is chosen
  };
  const Case cases[] = {
      {"closed, Cancel", false, MsgAnswer::Cancel, false},
      {"closed, No: Save As again, cancelled", false, MsgAnswer::No, false},
      {"closed, Yes", false, MsgAnswer::Yes, true},
      {"Quit, Cancel", true, MsgAnswer::Cancel, false},
      {"Quit, Yes", true, MsgAnswer::Yes, true},
      {"closed, the merged file chosen, Cancel", false, MsgAnswer::Cancel, false, true},
      {"closed, the merged file chosen, Yes", false, MsgAnswer::Yes, true, true},
      {"Quit, the merged file chosen, No", true, MsgAnswer::No, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string read = DataFile("field.txt");
    ASSERT_EQ(Read(OpenMode::kFile, read), OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    merged = c.mergedChosen ? DataFile("merged.txt") : "";
    if (c.mergedChosen) {
      ASSERT_EQ(Read(OpenMode::kMerge, merged), OpenResult::kOpened);
    }
    const std::string path = c.mergedChosen ? merged : read;
    App().plots.gDataDip(plot, 1) = 33;
    Record(plot).Changed = kTrue16;
    PlotFromFile();  // another plot, as it was read
    boxes.shown.clear();
    files.shown.clear();
    std::vector<MsgAnswer> answers = CloseQuestionAnswers(c.quitting);
    answers.push_back(c.dataFileAnswer);
    boxes.answers.assign(answers.begin(), answers.end());
    EXPECT_EQ(CloseOrQuit(c.quitting, plot), c.replaced);
    ASSERT_EQ(boxes.shown.size(), answers.size());
    const std::string& question = boxes.shown.back().text;
    EXPECT_EQ(question.rfind(path + "\r\nwas read as data.", 0), 0u) << question;
    ASSERT_FALSE(files.shown.empty());
    EXPECT_EQ(files.shown[0].request.fileName, read);
    EXPECT_EQ(files.shown.size(), c.dataFileAnswer == MsgAnswer::No ? 2u : 1u);
    EXPECT_EQ(Contents(path) == kField, !c.replaced);
    EXPECT_EQ(Contents(read) == kField, !c.replaced || c.mergedChosen);
    EXPECT_EQ(IsOpen(plot), !c.replaced);
    if (c.replaced) {
      EXPECT_EQ(Contents(path).rfind("33\t", 0), 0u);
    }
    CloseAllUnasked();
  }
}

// The close question's Yes on a plot with an overlay, read from a text file
// and saved over it: whether to save its primary data only is asked first,
// and its No proposes a plot file; the data-file question follows only its
// Yes. Through Close and through Quit.
TEST_F(PlotFormsTest, TheCloseQuestionsSaveOfAPlotWithOverlaysAsksAboutThemFirst) {
  // The first Save As dialog takes the name proposed; another is cancelled.
  files.onShow = [this](const ScriptedFileDialogs::Shown& shown) {
    if (shown.save && files.shown.size() == 1) files.Queue(FileChoice{shown.request.fileName, 1});
  };
  struct Case {
    const char* what;
    bool quitting;
    MsgAnswer overlays;
    std::optional<MsgAnswer> dataFile;  // none: not asked
  };
  const Case cases[] = {
      {"closed, No: a plot file proposed", false, MsgAnswer::No, std::nullopt},
      {"closed, Yes, Yes", false, MsgAnswer::Yes, MsgAnswer::Yes},
      {"Quit, No: a plot file proposed", true, MsgAnswer::No, std::nullopt},
      {"Quit, Yes, Cancel", true, MsgAnswer::Yes, MsgAnswer::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string read = DataFile("field.txt");
    ASSERT_EQ(Read(OpenMode::kFile, read), OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    ASSERT_EQ(Read(OpenMode::kOverlay, DataFile("over.txt")), OpenResult::kOpened);
    PlotFromFile();  // another plot, as it was read
    boxes.shown.clear();
    files.shown.clear();
    std::vector<MsgAnswer> answers = CloseQuestionAnswers(c.quitting);
    const std::size_t first = answers.size();
    answers.push_back(c.overlays);
    if (c.dataFile) answers.push_back(*c.dataFile);
    boxes.answers.assign(answers.begin(), answers.end());
    const bool replaced = c.dataFile == MsgAnswer::Yes;
    EXPECT_EQ(CloseOrQuit(c.quitting, plot), replaced);
    ASSERT_EQ(boxes.shown.size(), answers.size());
    EXPECT_NE(boxes.shown[first].text.find(
                  ":\r\nOnly the primary data set will be saved as an ASCII file. The added "
                  "overlayed data in this plot will be not be saved.\r\n"),
              std::string::npos)
        << boxes.shown[first].text;
    if (c.dataFile) {
      EXPECT_EQ(boxes.shown[first + 1].text.rfind(read + "\r\nwas read as data.", 0), 0u);
    }
    ASSERT_FALSE(files.shown.empty());
    EXPECT_EQ(files.shown[0].request.fileName, read);
    if (c.overlays == MsgAnswer::No) {
      ASSERT_EQ(files.shown.size(), 2u);
      EXPECT_EQ(files.shown[1].request.fileName, SaveFolder() + "/field.tpx");
    }
    EXPECT_EQ(Contents(read) == kField, !replaced);
    EXPECT_EQ(IsOpen(plot), !replaced);
    CloseAllUnasked();
  }
}

TEST_F(PlotFormsTest, ClosingTheDialogByItsCloseBoxCancels) {
  const int32_t plot = ChangedPlot();
  PlotFromFile();
  App().shell.gAppClosing = kTrue16;
  runner.scripts.push_back(nullptr);  // the runner closes it by its close box
  EXPECT_FALSE(Close(plot));
  EXPECT_EQ(runner.dismissed, 1);
  EXPECT_TRUE(IsOpen(plot));
  EXPECT_EQ(App().shell.gAppClosing, kFalse16);
}

TEST_F(PlotFormsTest, YesSavesTheClosingWindowsPlotNotTheActiveOne) {
  const int32_t closing = ChangedPlot();
  const int32_t active = PlotFromFile();
  ASSERT_EQ(App().plots.gCurrentPlot, active);
  boxes.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(Close(closing));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].mode, 1);
  EXPECT_EQ(saves[0].plot, closing);
  EXPECT_EQ(App().plots.gCurrentPlot, active);  // not the closed slot
}

TEST_F(PlotFormsTest, ASaveThatDidNotHappenKeepsTheWindowAndStopsTheExit) {
  const int32_t plot = ChangedPlot();
  saveSucceeds = false;  // the Save As dialog was cancelled, or the write failed
  App().shell.gAppClosing = kTrue16;
  boxes.answers = {MsgAnswer::Yes};
  EXPECT_FALSE(Close(plot));
  EXPECT_TRUE(IsOpen(plot));
  EXPECT_EQ(Record(plot).NumData, 5);
  EXPECT_EQ(App().shell.gAppClosing, kFalse16);
}

TEST_F(PlotFormsTest, SkipAllClosesEveryLaterPlotOfTheExitWithoutAQuestion) {
  for (int i = 0; i < 3; ++i) ChangedPlot();
  runner.scripts.push_back(Answer(3));
  EXPECT_TRUE(CloseProgram());
  EXPECT_EQ(runner.runs, 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(CountOpenPlots(), 0);
}

TEST_F(PlotFormsTest, CancellingTheOnlyPlotsQuestionKeepsTheProgramRunning) {
  const int32_t plot = ChangedPlot();
  boxes.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(CloseProgram());
  EXPECT_TRUE(IsOpen(plot));
  EXPECT_EQ(App().shell.gAppClosing, kFalse16);
  // Settings are written only when the program really ends.
  EXPECT_TRUE(store.writes.empty());

  // One of two plots closed afterwards asks through the box again.
  const int32_t other = PlotFromFile();
  (void)other;
  boxes.answers = {MsgAnswer::No};
  EXPECT_TRUE(Close(plot));
  EXPECT_EQ(runner.runs, 0);
  EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(PlotFormsTest, ClosingTheLastPlotLeavesNoPlotControls) {
  const int32_t plot = PlotFromFile();
  ShellState& shell = App().shell;
  ASSERT_TRUE(Toolbar().panToolbarBoxVisible);
  Toolbar().SetValue(ToolbarGroup::Display, 0, true);
  Toolbar().panGirdleBoxVisible = true;
  App().rose.gRoseDialogOpen = App().analysis.gRotationDialogOpen =
      App().analysis.gClassifDialogOpen = -1;
  EXPECT_TRUE(Close(plot));
  EXPECT_EQ(App().plots.gCurrentPlot, 0);
  EXPECT_FALSE(Toolbar().panToolbarBoxVisible);
  EXPECT_FALSE(Toolbar().Button(ToolbarGroup::Display, 0).pressed);
  EXPECT_EQ(App().rose.gRoseDialogOpen, 0);
  EXPECT_EQ(App().analysis.gRotationDialogOpen, 0);
  EXPECT_EQ(App().analysis.gClassifDialogOpen, 0);
  EXPECT_EQ(shell.plotForms.count(plot), 0u);
  // The slot holds a fresh record, without annotations or circle sets.
  EXPECT_EQ(Record(plot).NumData, 0);
  EXPECT_TRUE(Record(plot).FilePath.empty());
  EXPECT_FALSE(Record(plot).PlotAnnotations);
  EXPECT_FALSE(Record(plot).PlotSmallCircles);
}

TEST_F(PlotFormsTest, ClosingTheOnlyRosePlotUnloadsTheRoseDialogButKeepsClassification) {
  const int32_t rose = PlotFromFile();
  Record(rose).PlotType = PlotType::kRose;
  const int32_t stereo = PlotFromFile();
  const int32_t third = PlotFromFile();
  App().rose.gRoseDialogOpen = App().analysis.gClassifDialogOpen = -1;
  EXPECT_TRUE(Close(rose));
  EXPECT_EQ(App().rose.gRoseDialogOpen, 0);
  EXPECT_EQ(App().analysis.gClassifDialogOpen, -1);
  EXPECT_TRUE(Form(stereo).mnuFileSave[2].enabled);
  EXPECT_TRUE(Close(third));
  EXPECT_FALSE(Form(stereo).mnuFileSave[2].enabled);  // one plot left
}

TEST_F(PlotFormsTest, AClosedSlotIsTakenAgainWithAFreshWindowState) {
  const int32_t first = PlotFromFile();
  PlotFromFile();
  Form(first).caption = "old";
  EXPECT_TRUE(Close(first));
  EXPECT_EQ(NewPlot(), first);
  EXPECT_EQ(Form(first).caption, "");
  EXPECT_EQ(Record(first).FirstResize, kTrue16);
}

TEST_F(PlotFormsTest, APlotInAReusedSlotIsAskedAboutInAWorkspace) {
  const int32_t first = PlotFromFile();
  PlotFromFile();
  App().plots.gPlotSaveState(first) = kTrue16;  // read from its binary plot file
  EXPECT_TRUE(Close(first));
  EXPECT_EQ(App().plots.gPlotSaveState(first), kFalse16);

  // The next plot in that slot comes from a text file: the workspace asks.
  ASSERT_EQ(NewPlot(), first);
  Record(first).FilePath = SaveFolder() + "/field.txt";
  Record(first).NumFiles = 1;
  App().plots.gPlotSaveState(2) = kTrue16;
  Record(2).FilePath = SaveFolder() + "/other.tpx";
  saveSucceeds = false;
  files.Queue(FileChoice{SaveFolder() + "/work.twk", 1});
  boxes.answers = {MsgAnswer::No};
  SaveWorkspace();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.substr(0, 46), "Plot  1 has not yet been saved as a .tpx file\r");
}

TEST_F(PlotFormsTest, ClosingAPlotEndsTheSelectionItOwnsAndItsGisLink) {
  const int32_t other = PlotFromFile();
  const int32_t plot = PlotFromFile();
  EditState& edit = App().edit;
  // Rows chosen in its processed window, highlighted, under a marquee.
  edit.gSelection = {plot, 1, 2};
  edit.gMarquee[6] = kMarqueeMark;
  edit.gNoSelectionYet = true;
  edit.gMovingSelection = kTrue16;
  edit.gHighlightShown = kTrue16;
  edit.highlightedRows = {plot, 1, 2};
  edit.dataWindows[1].tag = plot;
  Record(plot).LinkedToMapInfo = kTrue16;
  ASSERT_TRUE(App().mapinfo.gMITarLinks.Add(plot, "Sites", nullptr));
  EXPECT_TRUE(Close(plot));
  EXPECT_EQ(edit.gMarquee[6], 0);
  EXPECT_EQ(edit.gSelection, std::vector<int32_t>{0});
  EXPECT_FALSE(edit.gNoSelectionYet);
  EXPECT_EQ(edit.gMovingSelection, kFalse16);
  EXPECT_EQ(edit.gHighlightShown, kFalse16);
  EXPECT_EQ(edit.highlightedRows, std::vector<int32_t>{0});
  EXPECT_EQ(edit.dataWindows[1].tag, 0);
  EXPECT_EQ(App().mapinfo.gMITarLinks.Count(), 0);

  // Another plot's selection stays through a close, and through the closed
  // slot taken again.
  edit.gSelection = {other, 3};
  edit.gNoSelectionYet = true;
  edit.gHighlightShown = kTrue16;
  const int32_t third = PlotFromFile();
  EXPECT_TRUE(Close(third));
  ASSERT_EQ(NewPlot(), third);
  EXPECT_EQ(edit.gSelection, (std::vector<int32_t>{other, 3}));
  EXPECT_TRUE(edit.gNoSelectionYet);
  EXPECT_EQ(edit.gHighlightShown, kTrue16);

  // The defaults a slot takes when it is handed out own no selection either.
  edit.gSelection = {third, 4};
  SetNewFVariables(third);
  EXPECT_EQ(edit.gSelection, std::vector<int32_t>{0});
  EXPECT_FALSE(edit.gNoSelectionYet);
}

TEST_F(PlotFormsTest, ClosingAPlotUndoesOnlyTheLinksToIt) {
  const int32_t source = PlotFromFile();
  const int32_t intersections = PlotFromFile();
  const int32_t axes = PlotFromFile();
  Record(source).ChildPlot = static_cast<int16_t>(intersections);
  Record(intersections).ParentPlot = static_cast<int16_t>(source);
  Record(axes).ParentPlot = static_cast<int16_t>(source);
  Record(axes).AxisLabel = "P & T";
  // The kinematic plot was never the source's intersection plot.
  EXPECT_TRUE(Close(axes));
  EXPECT_EQ(Record(source).ChildPlot, intersections);
  // Plots made from a closed source no longer name its slot.
  EXPECT_TRUE(Close(source));
  EXPECT_EQ(Record(intersections).ParentPlot, 0);
}

// What other parts of the program keep of "the plot in slot n", each set for a
// plot and for another open plot; the route frees or hands out the slot.
enum class SlotRoute { WindowClosed, ClosedWithoutWindow, HandedOutAgain };
struct SlotRouteCase {
  const char* how;
  SlotRoute route;
};
const SlotRouteCase kSlotRouteCases[] = {
    {"its window closed", SlotRoute::WindowClosed},
    {"closed without its window", SlotRoute::ClosedWithoutWindow},
    {"marked closed some other way, then handed out", SlotRoute::HandedOutAgain},
};

class SlotRoutes : public PlotFormsTest, public ::testing::WithParamInterface<SlotRouteCase> {};

TEST_P(SlotRoutes, EveryHolderForgetsThePlotOfTheSlotAndOnlyIt) {
  const SlotRouteCase& c = GetParam();
  SCOPED_TRACE(c.how);
  const int32_t plot = PlotFromFile();
  const int32_t other = PlotFromFile();
  const int32_t derived = PlotFromFile();
  EditState& edit = App().edit;
  edit.gSelection = {plot, 1, 2};
  edit.gMarquee[6] = kMarqueeMark;
  edit.highlightedRows = {plot, 1};
  edit.undoRecord = std::make_shared<UndoRecord>();
  edit.undoRecord->plot = plot;
  edit.dataWindows[0].tag = plot;
  edit.dataWindows[1].tag = other;
  // A link left in the collection though the record no longer says so.
  ASSERT_TRUE(App().mapinfo.gMITarLinks.Add(plot, "Sites", nullptr));
  ASSERT_TRUE(App().mapinfo.gMITarLinks.Add(other, "Roads", nullptr));
  Record(other).LinkedToMapInfo = kTrue16;
  Record(plot).ChildPlot = static_cast<int16_t>(derived);
  Record(derived).ParentPlot = static_cast<int16_t>(plot);
  Record(other).ChildPlot = static_cast<int16_t>(plot);
  const SlotPlot before = PlotInSlot(plot);

  switch (c.route) {
    case SlotRoute::WindowClosed:
      EXPECT_TRUE(Close(plot));
      break;
    case SlotRoute::ClosedWithoutWindow:
      App().plots.SetPlotWindow(plot, nullptr);
      ClosePlotWindow(plot);
      break;
    case SlotRoute::HandedOutAgain:
      Record(plot).SlotClosed = kTrue16;
      EXPECT_EQ(NewPlot(), plot);
      break;
  }
  EXPECT_FALSE(PlotInSlot(plot) == before);
  EXPECT_EQ(edit.gSelection, std::vector<int32_t>{0});
  EXPECT_NE(edit.gMarquee[6], kMarqueeMark);
  EXPECT_EQ(edit.highlightedRows, std::vector<int32_t>{0});
  EXPECT_EQ(edit.undoRecord, nullptr);
  EXPECT_EQ(edit.dataWindows[0].tag, 0);
  EXPECT_EQ(App().mapinfo.gMITarLinks.Item(std::to_string(plot)), nullptr);
  EXPECT_EQ(Record(plot).LinkedToMapInfo, kFalse16);
  EXPECT_EQ(Record(derived).ParentPlot, 0);
  EXPECT_EQ(Record(other).ChildPlot, 0);

  // The other plot keeps what is its own.
  EXPECT_EQ(edit.dataWindows[1].tag, other);
  EXPECT_NE(App().mapinfo.gMITarLinks.Item(std::to_string(other)), nullptr);
  EXPECT_EQ(Record(other).LinkedToMapInfo, kTrue16);
  EXPECT_EQ(Record(other).SlotClosed, kFalse16);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotRoutes, ::testing::ValuesIn(kSlotRouteCases));

TEST(SavePlotsDialog, AnswersAndTexts) {
  SavePlotsDialog d;
  EXPECT_EQ(d.caption, "Tarvelin - unsaved plot");
  EXPECT_EQ(d.lblMsg,
            "The data in this plot is new or has been changed and has not been saved!\r\n\r\n"
            "                Press Yes to save it");
  for (int i = 0; i <= 3; ++i) {
    d.Open();
    d.Click(i);
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(d.lblKeySelected, " " + std::to_string(i));
    EXPECT_EQ(d.Answer(), i);
  }
  d.Open();  // a new showing starts without an answer
  EXPECT_EQ(d.lblKeySelected, "");
  d.Dismiss();
  EXPECT_EQ(d.Answer(), 0);
  const std::string help = PrefHelpText();
  EXPECT_EQ(help.substr(0, 66),
            "For objects such as symbols, lines, roses, and plot backgrounds:\r\n");
  EXPECT_NE(help.find("with the \r\nmouse.\r\n"), std::string::npos);
  EXPECT_EQ(help.substr(help.size() - 17), "box is checked.\r\n");
}

}  // namespace
}  // namespace tv
