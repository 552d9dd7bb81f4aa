#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/CopyingUpLayer.h"
#include "SavedPlots.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "data/Workspace.h"
#include "platform/AtomicFile.h"
#include "platform/TextFiles.h"

namespace tv {
namespace {

using namespace tv::testing;

// Confirms every data-format dialog as planes, so that each text file listed loads.
class ConfirmingRunner : public DialogRunner {
 public:
  void RunModal(ModalDialog& dialog) override {
    dialog.Open();
    if (auto* format = dynamic_cast<FileFormatModel*>(&dialog)) {
      format->ClickTab(kPlotAsPage);
      format->PressDataType(DataType::kPlanes);
    }
    if (dialog.IsShown()) dialog.Dismiss();
  }
};

class WorkspaceTest : public PlotsTest {
 protected:
  void SetUp() override {
    PlotsTest::SetUp();
    // Each file opened gets a plot of its own, whose window's data layer tab
    // is filled from it.
    App().hooks.addDataLayerTab = [this](int32_t plot, OpenMode, OpenResult) {
      opened.push_back(App().plots.gPlotData(plot).FilePath);
    };
    App().hooks.activatePlotWindow = [this](int32_t plot) {
      activated.push_back(plot);
      App().plots.gCurrentPlot = plot;
    };
    Platform().dialogs = &confirming;
    fs::create_directories(folder.path / "F" / "sub");
    fs::create_directories(folder.path / "G");
    fs::create_directories(folder.path / "F2");
  }

  // A plot with a binary plot file of its own.
  int32_t SavedPlot(const std::string& path) {
    const int32_t p = NewPlot();
    App().plots.gPlotData(p).FilePath = path;
    App().plots.gPlotSaveState(p) = kTrue16;
    return p;
  }

  std::string F(const std::string& name) const { return (folder.path / "F" / name).string(); }

  TempFolder folder{"workspace"};
  std::vector<std::string> opened;
  std::vector<int32_t> activated;
  ConfirmingRunner confirming;
};

const char* const kHead =
    "Tarvelin Workspace\r\n"
    "[Version]: 9.5.1\r\n"
    "\r\n"
    "The following file paths can be edited as required. \r\n"
    "Pathnames are relative for files in or below the folder of this workspace file\r\n"
    "Files above this folder require the full pathname\r\n"
    "\r\n"
    "[Files List]:\r\n";

TEST_F(WorkspaceTest, EntriesInOrBelowTheWorkspaceFolderAreRelative) {
  SavedPlot(F("a.tpx"));
  SavedPlot(F("sub/b.tpx"));
  SavedPlot(folder / "G/c.tpx");
  SavedPlot(folder / "F2/d.tpx");
  const int32_t closed = SavedPlot(F("closed.tpx"));
  App().plots.gPlotData(closed).SlotClosed = kTrue16;
  const int32_t blank = SavedPlot("");

  files.Queue(FileChoice{F("work.twk"), 1});
  SaveWorkspace();
  EXPECT_EQ(ReadAll(F("work.twk")), std::string(kHead) + "     a.tpx\r\n     sub/b.tpx\r\n     " +
                                        (folder / "G/c.tpx") + "\r\n     " + (folder / "F2/d.tpx") +
                                        "\r\n[End Files List]: \r\n");
  EXPECT_TRUE(boxes.shown.empty()) << "plot " << blank;
  ASSERT_EQ(files.shown.size(), 1u);
  EXPECT_EQ(files.shown[0].request.title, "Save WorkSpace as:");
  EXPECT_EQ(files.shown[0].request.filter,
            "Tarvelin Workspace files (.twk)|*.twk|All files (*.*)|*.*|");

  EXPECT_EQ(WorkspaceEntry("/x.tpx", "/"), "x.tpx");
  EXPECT_EQ(WorkspaceEntry("/Data/x.tpx", "/data"), "/Data/x.tpx");
}

TEST_F(WorkspaceTest, UnsavedPlotsAreOfferedAndLeftOutOnNo) {
  const int32_t textOnly = NewPlot();
  App().plots.gPlotData(textOnly).FilePath = F("field.txt");
  const int32_t edited = SavedPlot(F("edited.tpx"));
  App().plots.gPlotData(edited).Changed = kTrue16;

  boxes.answers = {MsgAnswer::No, MsgAnswer::Yes};
  files.Queue(FileChoice{F("work.twk"), 1});
  SaveWorkspace();

  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin");
  EXPECT_EQ(boxes.shown[0].text,
            "Plot  1 has not yet been saved as a .tpx file\r\nSave it now?\r\n"
            "(If the answer is No it will be omitted from the workspace)");
  EXPECT_EQ(boxes.shown[1].text.substr(0, 31), "Plot  2 has unsaved edits\r\nSave");
  EXPECT_EQ(activated, std::vector<int32_t>{edited});
  EXPECT_EQ(ReadAll(F("edited.tpx")).substr(0, 3), "bin");
  EXPECT_EQ(App().plots.gPlotData(edited).Changed, kFalse16);
  EXPECT_EQ(ReadAll(F("work.twk")),
            std::string(kHead) + "     edited.tpx\r\n[End Files List]: \r\n");
}

// Yes to "not yet saved as a .tpx file" saves the plot as a plot file beside
// its data file, under the name the Save As dialog offers; the data file itself
// is never written.
TEST_F(WorkspaceTest, YesSavesATextPlotAsAPlotFileAndListsThatFile) {
  const std::string field = "Dip Dipdir\r\n30 045\r\n09 120\r\n";
  WriteAll(F("field.txt"), field);
  const int32_t plot = NewPlot();
  FillPoints(plot, 3, {});
  PlotRecord& r = App().plots.gPlotData(plot);
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.NumFiles = 1;
  r.FilePath = r.FileNames[1] = F("field.txt");
  r.FileName = "field.txt";

  // First the Save As dialog is cancelled: the plot is left out.
  boxes.answers = {MsgAnswer::Yes};
  files.Queue(FileChoice{F("work.twk"), 1});
  files.Queue(std::nullopt);
  SaveWorkspace();
  ASSERT_EQ(files.shown.size(), 2u);
  const FileDialogRequest& offered = files.shown[1].request;
  EXPECT_TRUE(files.shown[1].save);
  EXPECT_EQ(offered.title, "Save As");
  EXPECT_EQ(offered.fileName, F("field.tpx"));
  EXPECT_EQ(offered.filterIndex, 3);  // Tarvelin binary files
  // ".tpx" may be added to the name typed: the program asks about the file written.
  EXPECT_FALSE(offered.confirmOverwrite);
  EXPECT_EQ(ReadAll(F("work.twk")), std::string(kHead) + "[End Files List]: \r\n");
  EXPECT_EQ(r.FilePath, F("field.txt"));
  EXPECT_EQ(ReadAll(F("field.txt")), field);

  boxes.answers = {MsgAnswer::Yes};
  files.Queue(FileChoice{F("work.twk"), 1});
  files.Queue(FileChoice{F("field.tpx"), 3});
  SaveWorkspace();
  EXPECT_EQ(ReadAll(F("field.txt")), field);
  EXPECT_EQ(ReadAll(F("field.tpx")).substr(0, 3), "bin");
  EXPECT_EQ(r.FilePath, F("field.tpx"));
  EXPECT_EQ(App().plots.gPlotSaveState(plot), kTrue16);
  EXPECT_EQ(ReadAll(F("work.twk")),
            std::string(kHead) + "     field.tpx\r\n[End Files List]: \r\n");

  // Saved as a plot file, it is listed without a question next time.
  boxes.shown.clear();
  files.Queue(FileChoice{F("work.twk"), 1});
  SaveWorkspace();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ReadAll(F("work.twk")),
            std::string(kHead) + "     field.tpx\r\n[End Files List]: \r\n");
}

// The name chosen asks for the form written in any letter case, through Save
// As and through the workspace's question about a .tpx file; answering that
// question with a name without an extension gives a plot file of that name
// with ".tpx". What was written opens again with the plot's data: a plot file
// with its annotation and small circle, a text file with its points.
TEST_F(WorkspaceTest, ANameAsksForItsFormInAnyLetterCaseOnEitherRoute) {
  struct Case {
    std::string chosen;
    bool workspace;  // chosen in answer to the workspace's question
    std::string written;
    bool binary;
  };
  const Case cases[] = {
      {"a.tpx", false, "a.tpx", true}, {"b.TPX", false, "b.TPX", true},
      {"c.Tpx", false, "c.Tpx", true}, {"d", false, "d", false},
      {"e.tpx", true, "e.tpx", true},  {"f.TPX", true, "f.TPX", true},
      {"g.Tpx", true, "g.Tpx", true},  {"h", true, "h.tpx", true},
  };
  // The valid points of a plot, in order.
  auto points = [](int32_t plot) {
    std::vector<std::pair<int32_t, int32_t>> out;
    const PointArrays& pts = App().plots.Points(plot);
    for (int32_t i = 1; i <= App().plots.gPlotData(plot).NumRows; ++i)
      if (pts.gDataDip(i) != -9999) out.emplace_back(pts.gDataDip(i), pts.gDataAz(i));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen + (c.workspace ? " (workspace)" : " (Save As)"));
    App().plots.PrepareSlots(10);  // no plot of an earlier case
    WriteAll(F("field.txt"), "30 045\r\n");
    const int32_t plot = NewPlot();
    FillPoints(plot, 6, {});
    PlotRecord& r = App().plots.gPlotData(plot);
    r.PrimaryDataType = PrimaryDataType::kPlanes;
    r.NumFiles = 1;
    r.FilePath = r.FileNames[1] = F("field.txt");
    r.FileName = "field.txt";
    r.Changed = kTrue16;
    AnnotationsOf(r).Add(100, -200, 3, 5, 2, std::nullopt, "3");
    SmallCirclesOf(r).Item(1)->Angle = "30";
    SmallCirclesOf(r).Item(1)->AxisAz = "040";
    SmallCirclesOf(r).Item(1)->AxisPl = "65";
    const auto saved = points(plot);

    boxes.answers = {MsgAnswer::Yes};
    if (c.workspace) {
      files.Queue(FileChoice{F("work.twk"), 1});
      files.Queue(FileChoice{F(c.chosen), 3});
      SaveWorkspace();
      EXPECT_EQ(ReadAll(F("work.twk")),
                std::string(kHead) + "     " + c.written + "\r\n[End Files List]: \r\n");
    } else {
      files.Queue(FileChoice{F(c.chosen), 1});
      int16_t mode = kSaveAs;
      EXPECT_TRUE(SavePlot(mode));
    }
    EXPECT_EQ(r.FilePath, F(c.written));
    EXPECT_EQ(r.FileName, c.written);
    EXPECT_EQ(ReadAll(F(c.written)).rfind("bin", 0) == 0, c.binary);
    EXPECT_EQ(App().plots.gPlotSaveState(plot), c.binary ? kTrue16 : kFalse16);
    EXPECT_EQ(ReadAll(F("field.txt")), "30 045\r\n");

    opened.clear();
    if (c.workspace)
      OpenWorkspace(F("work.twk"));
    else
      EXPECT_EQ(OpenPlot(OpenMode::kFile, F(c.written)), OpenResult::kOpened);
    ASSERT_EQ(opened, std::vector<std::string>{F(c.written)});
    const int32_t again = App().plots.gCurrentPlot;
    ASSERT_NE(again, plot);
    EXPECT_EQ(points(again), saved);
    PlotRecord& a = App().plots.gPlotData(again);
    EXPECT_EQ(AnnotationsOf(a).Count(), c.binary ? 1 : 0);
    EXPECT_EQ(SmallCirclesOf(a).Item(1)->AxisAz, c.binary ? "040" : "");
  }
}

// A plot file saved again as text no longer holds the plot's overlays and
// annotations: the workspace asks about it rather than list the text file.
TEST_F(WorkspaceTest, APlotFileSavedAsTextIsAskedAboutAgain) {
  const int32_t plot = SavedPlot(F("a.tpx"));
  FillPoints(plot, 3, {});
  App().plots.gPlotData(plot).PrimaryDataType = PrimaryDataType::kPlanes;
  files.Queue(FileChoice{F("a.txt"), 2});
  int16_t mode = kSaveAs;
  ASSERT_TRUE(SavePlot(mode));
  EXPECT_EQ(App().plots.gPlotSaveState(plot), kFalse16);

  boxes.answers = {MsgAnswer::No};
  files.Queue(FileChoice{F("work.twk"), 1});
  SaveWorkspace();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.substr(0, 45), "Plot  1 has not yet been saved as a .tpx file");
  EXPECT_EQ(ReadAll(F("work.twk")), std::string(kHead) + "[End Files List]: \r\n");
}

TEST_F(WorkspaceTest, APlotWhoseSaveDidNotHappenIsLeftOut) {
  struct RenameFails : FileWriteLayer {
    std::string failing;  // the file whose write fails
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
      if (to != failing) return FileWriteLayer::Rename(from, to, error);
      error = "Input/output error";
      return false;
    }
  } layer;
  ScopedFileWriteLayer scoped(layer);
  layer.failing = F("edited.tpx");

  // Overlays on a text file: Yes, then the Save As dialog cancelled.
  const int32_t overlaid = NewPlot();
  PlotRecord& o = App().plots.gPlotData(overlaid);
  FillPoints(overlaid, 3, {2});
  o.PrimaryDataType = PrimaryDataType::kPlanes;
  o.NumFiles = 1;
  o.FilePath = o.FileNames[1] = F("field.txt");
  // An edited plot whose binary file cannot be written.
  const int32_t edited = SavedPlot(F("edited.tpx"));
  App().plots.gPlotData(edited).Changed = kTrue16;
  WriteAll(F("edited.tpx"), "the previous file");
  // A plain text plot that saves as a plot file.
  const int32_t text = NewPlot();
  FillPoints(text, 2, {});
  App().plots.gPlotData(text).PrimaryDataType = PrimaryDataType::kPlanes;
  App().plots.gPlotData(text).FilePath = F("plain.txt");

  boxes.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
  files.Queue(FileChoice{F("work.twk"), 1});
  files.Queue(std::nullopt);  // the Save As dialog of the overlaid plot
  files.Queue(FileChoice{F("plain.tpx"), 3});
  SaveWorkspace();

  EXPECT_EQ(activated, (std::vector<int32_t>{overlaid, edited, text}));
  EXPECT_EQ(ReadAll(F("work.twk")),
            std::string(kHead) + "     plain.tpx\r\n[End Files List]: \r\n");
  EXPECT_FALSE(fs::exists(F("plain.txt")));
  EXPECT_EQ(o.FilePath, F("field.txt"));
  EXPECT_FALSE(fs::exists(F("field.tpx")));
  EXPECT_EQ(ReadAll(F("edited.tpx")), "the previous file");
  EXPECT_EQ(App().plots.gPlotData(edited).Changed, kTrue16);
}

// On a file system of layers (an overlay), the first save over a workspace
// and over the plot file it offers to save, both in its lower layer, is done
// at once, though opening each for writing would copy it up, born anew:
// replaced, neither is copied up.
TEST_F(WorkspaceTest, AWorkspaceAndItsPlotFileInAnOverlaysLowerLayerAreSavedAtTheFirstTry) {
  const int32_t edited = SavedPlot(F("edited.tpx"));
  App().plots.gPlotData(edited).Changed = kTrue16;
  WriteAll(F("edited.tpx"), "the previous file");
  WriteAll(F("work.twk"), "the previous workspace");
  CopyingUp<> layers;
  ScopedFileWriteLayer scoped(layers);
  boxes.answers = {MsgAnswer::Yes};
  files.Queue(FileChoice{F("work.twk"), 1});
  SaveWorkspace();
  ASSERT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text;  // the offer to save it
  EXPECT_EQ(ReadAll(F("edited.tpx")).rfind("bin", 0), 0u);
  EXPECT_EQ(App().plots.gPlotData(edited).Changed, kFalse16);
  EXPECT_EQ(ReadAll(F("work.twk")),
            std::string(kHead) + "     edited.tpx\r\n[End Files List]: \r\n");
  EXPECT_EQ(layers.copied.size(), 0u);
}

TEST_F(WorkspaceTest, AWorkspaceThatCannotBeWrittenSaysSoAndKeepsTheOldOne) {
  SavedPlot(F("a.tpx"));
  WriteAll(F("work.twk"), "the previous workspace");
  struct Layer : FileWriteLayer {
    bool failCreate = false;
    int CreateTemporary(const std::string& target, std::string& temporary,
                        std::string& error) override {
      if (!failCreate) return FileWriteLayer::CreateTemporary(target, temporary, error);
      error = "Permission denied";
      return -1;
    }
    bool Rename(const std::string&, const std::string&, std::string& error) override {
      error = "Input/output error";
      return false;
    }
  } layer;
  ScopedFileWriteLayer scoped(layer);
  for (bool failCreate : {true, false}) {
    layer.failCreate = failCreate;
    boxes.shown.clear();
    files.Queue(FileChoice{F("work.twk"), 1});
    SaveWorkspace();
    EXPECT_EQ(ReadAll(F("work.twk")), "the previous workspace");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Tarvelin");
    EXPECT_EQ(boxes.shown[0].text,
              "There has been a problem. Workspace has not been saved.\r\n\r\n" + F("work.twk") +
                  "\r\n" + (failCreate ? "Permission denied" : "Input/output error"));
  }
}

TEST_F(WorkspaceTest, OpeningListsEveryFoundEntryAndNamesTheMissingOnes) {
  WriteAll(F("a.txt"), "30\t120\r\n");
  FillPoints(NewPlot(), 3, {});
  ASSERT_TRUE(WritePlotFile(F("sub/b.tpx"), App().plots.gCurrentPlot));
  WriteAll(F("fake.tpx"), "not a plot file");
  WriteAll(F("fake.TPX"), "not a plot file either");
  WriteAll(F("empty.txt"), "");
  WriteAll(folder / "G/c.txt", "10\t20\r\n");
  WriteAll(F("work.twk"), std::string(kHead) +
                              "\r\n"
                              "     a.txt\r\n"
                              "\tsub/b.tpx\r\n"
                              "     fake.tpx\r\n"
                              "     fake.TPX\r\n"
                              "     empty.txt\r\n"
                              "     missing.txt\r\n"
                              "  " +
                              (folder / "G/c.txt") +
                              "\r\n"
                              "[End Files List]: \r\n"
                              "     a.txt\r\n");
  fs::current_path(folder.path / "G");  // entries go by the workspace's folder, not this one
  OpenWorkspace(F("work.twk"));
  EXPECT_EQ(opened, (std::vector<std::string>{F("a.txt"), F("sub/b.tpx"), folder / "G/c.txt"}));
  // The empty file's own message, then one naming every entry not opened.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "The indicated file cannot be opened");
  EXPECT_EQ(boxes.shown[1].text,
            "These files listed in the workspace could not be found:\r\nmissing.txt\r\n\r\n"
            "These files listed in the workspace are not Tarvelin plot files and have not been "
            "opened:\r\nfake.tpx\r\nfake.TPX\r\n\r\n"
            "These files listed in the workspace have not been opened:\r\nempty.txt");
}

TEST_F(WorkspaceTest, AListWithoutItsEndMarkerOpensEveryEntry) {
  WriteAll(F("a.txt"), "30\t120\r\n");
  WriteAll(F("b.txt"), "30\t120\r\n");
  for (const char* last : {"     b.txt\r\n", "     b.txt", "     b.txt\r\n\r\n"}) {
    SCOPED_TRACE(last);
    opened.clear();
    WriteAll(F("work.twk"),
             std::string("Tarvelin Workspace\r\n[Files List]:\r\n     a.txt\r\n") + last);
    OpenWorkspace(F("work.twk"));
    EXPECT_EQ(opened, (std::vector<std::string>{F("a.txt"), F("b.txt")}));
  }
  opened.clear();
  WriteAll(F("work.twk"), "Tarvelin Workspace\r\n[Files List]:\r\n");
  OpenWorkspace(F("work.twk"));
  WriteAll(F("work.twk"), "Tarvelin Workspace\r\n     a.txt\r\n");
  OpenWorkspace(F("work.twk"));  // no list at all
  EXPECT_TRUE(opened.empty());

  opened.clear();
  OpenWorkspace(F("absent.twk"));
  OpenWorkspace(folder / "F");  // a folder is no workspace
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WorkspaceTest, WorkspacesListedInAWorkspaceArePassedOverAndNamed) {
  // Opening goes through the program's own opening of files, as from the
  // command line; a workspace among the entries would open the list again.
  WriteAll(F("a.txt"), "30\t120\r\n");
  WriteAll(F("named.txt"), "My own workspace\r\n     a.txt\r\n");  // one by its first line
  const std::string list = std::string(kHead) + "     a.txt\r\n";
  WriteAll(F("self.twk"), list + "     self.twk\r\n[End Files List]: \r\n");
  WriteAll(F("one.twk"), list + "     sub/two.twk\r\n     named.txt\r\n[End Files List]: \r\n");
  WriteAll(F("sub/two.twk"), std::string(kHead) + "     " + F("one.twk") + "\r\n");
  struct Case {
    std::string workspace, named;
  } cases[] = {{"self.twk", "self.twk"}, {"one.twk", "sub/two.twk\r\nnamed.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workspace);
    opened.clear();
    boxes.shown.clear();
    EXPECT_EQ(OpenPlot(OpenMode::kFile, F(c.workspace)), OpenResult::kWorkspace);
    // The workspace itself, then its one data file; never a workspace again.
    EXPECT_EQ(opened, (std::vector<std::string>{F("a.txt")}));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text,
              "These workspaces listed in the workspace have not been opened:\r\n" + c.named);
  }

  // Missing files and workspaces in one message.
  WriteAll(F("both.twk"), list + "     gone.txt\r\n     self.twk\r\n");
  opened.clear();
  boxes.shown.clear();
  OpenWorkspace(F("both.twk"));
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().text,
            "These files listed in the workspace could not be found:\r\ngone.txt\r\n\r\n"
            "These workspaces listed in the workspace have not been opened:\r\nself.twk");
}

TEST_F(WorkspaceTest, TheDialogRemembersTheChoiceAndForgetsACancel) {
  App().settings.LastUsedPath = folder / "G";
  files.Queue(FileChoice{F("work.twk"), 1});
  WorkspaceFileDialog("open");
  ASSERT_EQ(files.shown.size(), 1u);
  EXPECT_FALSE(files.shown[0].save);
  EXPECT_EQ(files.shown[0].request.title, "Open WorkSpace:");
  EXPECT_EQ(files.shown[0].request.folder, folder / "G");
  const Settings& s = App().settings;
  EXPECT_EQ(s.LastUsedWorkSpaceFileName, F("work.twk"));
  EXPECT_EQ(s.LastUsedWorkSpacePath, (folder.path / "F").string());
  EXPECT_EQ(s.LastUsedWSpaceFileTitle, "work.twk");
  EXPECT_TRUE(App().format.gUseLastDir);
  EXPECT_EQ(fs::current_path(), folder.path / "F");

  WorkspaceFileDialog("Save");                   // cancelled
  EXPECT_EQ(files.shown[1].request.folder, "");  // the current folder
  EXPECT_EQ(files.shown[1].request.fileName, F("work.twk"));
  EXPECT_EQ(s.LastUsedWSpaceFileTitle, "");
  EXPECT_TRUE(boxes.shown.empty());

  files.Queue(FileChoice{F("work.twk"), 1});
  WorkspaceFileDialog("Save");
  WorkspaceFileDialog("Print");
  EXPECT_FALSE(App().format.gUseLastDir);
  EXPECT_EQ(s.LastUsedWSpaceFileTitle, "");
  EXPECT_EQ(files.shown.size(), 3u);
}

}  // namespace
}  // namespace tv
