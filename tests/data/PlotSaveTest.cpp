#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "../platform/CopyingUpLayer.h"
#include "SavedPlots.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "data/Workspace.h"
#include "editing/AddedData.h"
#include "geometry/Numbers.h"
#include "platform/AtomicFile.h"
#include "platform/TextFiles.h"

namespace tv {
namespace {

using namespace tv::testing;

class PlotSaveTest : public PlotsTest {
 protected:
  void SetUp() override {
    PlotsTest::SetUp();
    App().hooks.replotActivePlot = [this](bool recalc) { replots.push_back(recalc); };
    App().hooks.hideModelessDialogs = [this](bool hide) { hides.push_back(hide); };
  }

  // One plane (or line) plot of `rows` points, loaded from a text file.
  int32_t TextPlot(int32_t rows, PrimaryDataType primaryType = PrimaryDataType::kPlanes) {
    const int32_t p = NewPlot();
    PlotRecord& r = App().plots.gPlotData(p);
    r.PrimaryDataType = primaryType;
    FillPoints(p, rows, {});
    r.NumFiles = 1;
    r.FileNames[1] = folder / "source.txt";
    r.FilePath = r.FileNames[1];
    r.FileName = "source.txt";
    r.Changed = kTrue16;
    return p;
  }

  FileChoice Choose(const std::string& name) { return FileChoice{folder / name, 1}; }

  TempFolder folder{"plotsave"};
  std::vector<bool> replots, hides;
};

TEST_F(PlotSaveTest, TextLinesFollowTheConventions) {
  using P = PrimaryDataType;
  struct Case {
    int16_t conventions;
    PrimaryDataType primaryType;
    bool comma;
    std::string line;
  };
  const Case cases[] = {
      {1, P::kPlanes, false, "30\t045\t 2.5 \tschist"},
      {3, P::kPlanes, false, "315\t30N\t 2.5 \tschist"},
      {-1, P::kPlanes, false, "30\tN45E\t 2.5 \tschist"},
      {1, P::kLines, false, "30\t045\t 2.5 \tschist"},
      {11, P::kLines, true, "045\t30\t 2,5 \tschist"},
      {1, P::kDirections, false, "045\t 2.5 \tschist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScopedDecimalComma comma(c.comma);
    App().settings.Conventions = c.conventions;
    const int32_t p = NewPlot();
    PlotRecord& r = App().plots.gPlotData(p);
    r.PrimaryDataType = c.primaryType;
    r.NumericAppended = kTrue16;
    r.NonNumericAppended = kTrue16;
    FillPoints(p, 1, {});
    PointArrays& pts = App().plots.Points(p);
    pts.gDataDip(1) = 30;
    pts.gDataAz(1) = 45;
    pts.gAppNumValue(1) = 2.5f;
    pts.gAppNonNumValue(1) = "schist";
    const std::string path = folder / "one.txt";
    ASSERT_TRUE(WritePlotText(path, p));
    EXPECT_EQ(ReadAll(path), c.line + "\r\n");
  }
}

TEST_F(PlotSaveTest, SecondaryAndAppendedLinesFollowThePrimaryMeasurement) {
  const int32_t p = NewPlot();
  PlotRecord& r = App().plots.gPlotData(p);
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kPlane;
  r.LineAppended = kTrue16;
  FillPoints(p, 1, {});
  PointArrays& pts = App().plots.Points(p);
  pts.gDataDip(1) = 40;
  pts.gDataAz(1) = 200;
  pts.gSecDip(1) = 10;
  pts.gSecAz(1) = 5;
  pts.gAppLineDip(1) = 20;
  pts.gAppLineAz(1) = 300;
  const std::string path = folder / "two.txt";
  ASSERT_TRUE(WritePlotText(path, p));
  EXPECT_EQ(ReadAll(path), "40\t200\t10\t005\t20\t300\r\n");
  r.SecondaryDataType = SecondaryDataType::kLine;  // a line
  App().settings.Conventions = 11;
  ASSERT_TRUE(WritePlotText(path, p));
  EXPECT_EQ(ReadAll(path), "40\t200\t005\t10\t300\t20\r\n");
}

TEST_F(PlotSaveTest, InvalidPointsAreEmptyLinesWhenLinesAreKeptAndLeftOutOtherwise) {
  const int32_t p = TextPlot(10);
  PlotRecord& r = App().plots.gPlotData(p);
  r.HeaderLine = "dip\tdip direction";
  App().plots.Points(p).gDataDip(7) = -9999;  // row 3 already is
  const std::string path = folder / "lines.txt";

  App().format.gSaveLinesOption = true;
  ASSERT_TRUE(WritePlotText(path, p));
  std::vector<std::string> lines = SplitLines(ReadAll(path));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "dip\tdip direction");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[1], "7\t037");

  App().format.gSaveLinesOption = false;
  ASSERT_TRUE(WritePlotText(path, p));
  const std::string text = ReadAll(path);
  lines = SplitLines(text);
  // Without the lines kept, the invalid points are not written at all.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], "14\t074");
  EXPECT_EQ(lines[2], "28\t148");
  EXPECT_EQ(lines[5], "56\t296");
  EXPECT_EQ(text.find("9999"), std::string::npos);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // CR LF line ends
}

TEST_F(PlotSaveTest, ProposedNamesCutTheNameBeforeItsFirstDot) {
  const std::pair<std::pair<std::string, std::string>, std::string> cases[] = {
      {{"", "bin"}, "Tarvelin 9.tpx"},
      {{"", "asc"}, "Tarvelin 9.tpx"},
      {{"site.2024.txt", "asc"}, "site.txt"},
      {{"site", "bin"}, "site.tpx"},
      {{"/data/v1.2/site.txt", "bin"}, "/data/v1.2/site.tpx"},
      {{"/home/me/.cache/x", "asc"}, "/home/me/.cache/x.txt"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(MakePlotFileName(in.first, in.second), out) << in.first;
}

TEST_F(PlotSaveTest, SaveWithoutAFileAsksForOneAndTheNameDecidesTheKind) {
  struct Case {
    std::string name;
    bool binary;
  };
  const Case cases[] = {{"a.tpx", true}, {"b.TPX", true}, {"c.txt", false}, {"footpx", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t p = TextPlot(3);
    PlotRecord& r = App().plots.gPlotData(p);
    r.FilePath.clear();
    r.NumFiles = 0;
    files.shown.clear();
    replots.clear();
    files.Queue(Choose(c.name));
    int16_t mode = kSaveCurrent;
    SavePlot(mode);
    EXPECT_EQ(mode, kSaveAs);
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_TRUE(files.shown[0].save);
    EXPECT_EQ(files.shown[0].request.title, "Save As");
    // The program asks before replacing a file, about the file it writes.
    EXPECT_FALSE(files.shown[0].request.confirmOverwrite);
    const std::string saved = ReadAll(folder / c.name);
    EXPECT_EQ(saved.rfind("bin9.5", 0) == 0, c.binary);
    EXPECT_EQ(r.FilePath, folder / c.name);
    EXPECT_EQ(r.FileName, c.name);
    EXPECT_EQ(r.PlotTitle, "Plot " + std::to_string(p) + ": " + c.name + std::string(20, ' '));
    EXPECT_EQ(r.NumFiles, 1);
    EXPECT_EQ(r.Changed, kFalse16);
    EXPECT_EQ(App().plots.gPlotSaveState(p), c.binary ? kTrue16 : kFalse16);
    EXPECT_EQ(replots, std::vector<bool>{false});
    EXPECT_EQ(fs::current_path(), folder.path);
  }
  EXPECT_EQ(hides, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(PlotSaveTest, OverlaysAskFirstAndNoProposesABinaryFile) {
  const int32_t p = TextPlot(4);
  PlotRecord& r = App().plots.gPlotData(p);
  FillPoints(p, 4, {2, 2});
  r.FilePath = folder / "over.txt";
  r.FileNames[1] = folder / "site.2024.txt";

  boxes.answers = {MsgAnswer::No};
  int16_t mode = kSaveCurrent;
  SavePlot(mode);  // the Save As dialog then cancelled
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_NE(boxes.shown[0].text.find("Only the primary data set will be saved as an ASCII file. "
                                     "The added overlayed data in this plot will be not be saved."),
            std::string::npos);
  ASSERT_EQ(files.shown.size(), 1u);
  EXPECT_EQ(files.shown[0].request.fileName, folder / "site.tpx");
  EXPECT_FALSE(fs::exists(folder / "over.txt"));
  EXPECT_FALSE(fs::exists(folder / "site.tpx"));
  EXPECT_EQ(r.FilePath, folder / "over.txt");  // not the file never written
  EXPECT_EQ(r.Changed, kTrue16);

  r.FilePath = folder / "over.txt";
  boxes.answers = {MsgAnswer::Yes};
  mode = kSaveCurrent;
  SavePlot(mode);
  EXPECT_EQ(SplitLines(ReadAll(folder / "over.txt")).size(), 3u);  // the valid main rows only
  EXPECT_EQ(r.Changed, kFalse16);
}

TEST_F(PlotSaveTest, SaveAllAsksForNamesOnlyWhereItMustAndGoesOnAfterACancel) {
  const int32_t withFile = TextPlot(2);
  const int32_t withoutFile = TextPlot(2);
  App().plots.gPlotData(withoutFile).FilePath.clear();
  const int32_t merged = TextPlot(2);
  PlotRecord& m = App().plots.gPlotData(merged);
  m.FilePath.clear();
  m.NumFiles = 2;
  m.FileNames[1] = folder / "first.txt";
  m.FileName = "first.txt";
  const int32_t closed = TextPlot(2);
  App().plots.gPlotData(closed).SlotClosed = kTrue16;

  files.Queue(std::nullopt);         // the plot without a file: cancelled
  boxes.answers = {MsgAnswer::Yes};  // the merged plot: store it as first.tpx
  int16_t mode = kSaveAll;
  SavePlot(mode);

  EXPECT_EQ(files.shown.size(), 1u);
  EXPECT_EQ(App().plots.gPlotData(withFile).Changed, kFalse16);
  EXPECT_EQ(App().plots.gPlotData(withoutFile).Changed, kTrue16);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "This plot contains data from more than one file.\r\n"
            "Do you wish to store the entire data set in:\r\n" +
                folder / "first.tpx");
  EXPECT_EQ(ReadAll(folder / "first.tpx").rfind("bin", 0), 0u);
  EXPECT_EQ(App().plots.gPlotSaveState(merged), kTrue16);
  EXPECT_EQ(App().plots.gPlotData(closed).Changed, kTrue16);
  EXPECT_TRUE(replots.empty());
}

// On a file system of layers (an overlay), a file of its lower layer is
// copied up, born anew, when it is first opened for writing: the first save
// of a plot over it, as text or as a plot file, is done at once, and a file
// replaced is never copied up.
TEST_F(PlotSaveTest, APlotsFileInAnOverlaysLowerLayerIsSavedAtTheFirstTry) {
  const std::vector<std::string> names{"plot.txt", "plot.tpx"};
  for (const std::string& name : names) WriteAll(folder / name, "the previous file");
  CopyingUp<> layers;
  ScopedFileWriteLayer scoped(layers);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const int32_t p = TextPlot(3);
    PlotRecord& r = App().plots.gPlotData(p);
    r.FilePath = folder / name;
    boxes.shown.clear();
    int16_t mode = kSaveCurrent;
    EXPECT_TRUE(SavePlot(mode));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    EXPECT_EQ(ReadAll(r.FilePath).rfind("bin", 0) == 0, name == "plot.tpx") << ReadAll(r.FilePath);
    EXPECT_NE(ReadAll(r.FilePath), "the previous file");
    EXPECT_EQ(r.Changed, kFalse16);
  }
  EXPECT_EQ(layers.copied.size(), 0u);
}

// A write whose last step, the rename over the target, fails.
struct RenameFails : FileWriteLayer {
  bool Rename(const std::string&, const std::string&, std::string& error) override {
    error = "No space left on device";
    return false;
  }
};

TEST_F(PlotSaveTest, AFailedSaveKeepsTheOldFileAndThePlotUnsaved) {
  RenameFails layer;
  for (const std::string name : {"kept.tpx", "kept.txt"}) {
    SCOPED_TRACE(name);
    const int32_t p = TextPlot(3);
    PlotRecord& r = App().plots.gPlotData(p);
    r.FilePath = folder / name;
    WriteAll(r.FilePath, "the previous file");
    boxes.shown.clear();
    {
      ScopedFileWriteLayer scoped(layer);
      int16_t mode = kSaveCurrent;
      SavePlot(mode);
    }
    EXPECT_EQ(ReadAll(r.FilePath), "the previous file");
    EXPECT_EQ(r.Changed, kTrue16);
    EXPECT_EQ(App().plots.gPlotSaveState(p), kFalse16);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(r.FilePath + "\r\nNo space left on device"),
              std::string::npos);
  }
}

// A save of a plot large enough to show its progress, failing midway: the disk
// refusing a write, a write that throws, or a text the file cannot hold. The
// bar goes down however the save ends, before the message says why.
TEST_F(PlotSaveTest, ASaveThatFailsMidwayTakesItsProgressBarDown) {
  struct Disk : FileWriteLayer {
    std::size_t room = 0;  // bytes written before the disk is full
    bool throws = false;   // a full disk throws rather than says so
    bool Write(int fd, const char* data, std::size_t size, std::string& error) override {
      if (size <= room) {
        room -= size;
        return FileWriteLayer::Write(fd, data, size, error);
      }
      if (throws) throw std::bad_alloc();
      error = "No space left on device";
      return false;
    }
  };
  struct Case {
    const char* what;
    bool fullDisk, throws, longText;
    std::string reason;
  };
  const Case cases[] = {
      {"the disk full midway", true, false, false, "No space left on device"},
      {"a write that throws midway", true, true, false, "std::bad_alloc"},
      {"a description the file cannot hold", false, false, true,
       "The plot holds a text of more than 32767 characters."},
  };
  std::vector<bool> bar;  // each call: shown or hidden
  App().hooks.showProgressBar = [&bar](bool shown, int32_t, int32_t, int32_t) {
    bar.push_back(shown);
  };
  // Whether the bar stood when the message came.
  struct Messages : ScriptedMessageBoxes {
    const std::vector<bool>* bar = nullptr;
    bool barUp = false;
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override {
      barUp = !bar->empty() && bar->back();
      return ScriptedMessageBoxes::show(title, text, icon, buttons);
    }
  } messages;
  messages.bar = &bar;
  Platform().messages = &messages;
  const int32_t p = TextPlot(1 << 17);
  PlotRecord& r = App().plots.gPlotData(p);
  r.FilePath = folder / "large.tpx";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(r.FilePath, "the previous file");
    r.DescText = c.longText ? std::string(40000, 'd') : "Quarry";
    bar.clear();
    messages.shown.clear();
    Disk disk;
    disk.room = std::size_t(1) << 20;
    disk.throws = c.throws;
    {
      std::optional<ScopedFileWriteLayer> scoped;
      if (c.fullDisk) scoped.emplace(disk);
      int16_t mode = kSaveCurrent;
      EXPECT_FALSE(SavePlot(mode));
    }
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(bar.front());
    EXPECT_FALSE(bar.back());
    EXPECT_EQ(std::count(bar.begin(), bar.end(), false), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(messages.barUp);
    EXPECT_NE(messages.shown[0].text.find(r.FilePath + "\r\n" + c.reason), std::string::npos)
        << messages.shown[0].text;
    EXPECT_EQ(ReadAll(r.FilePath), "the previous file");
    EXPECT_EQ(r.Changed, kTrue16);
  }
  Platform().messages = &boxes;
}

TEST_F(PlotSaveTest, APlotWhoseFileIsNotWrittenKeepsItsFileNamesAndCaption) {
  RenameFails failing;
  struct Case {
    const char* what;
    std::string path;  // the plot's file before the save; "" none
    int16_t numFiles;
    std::vector<MsgAnswer> answers;
    std::optional<std::string> chosen;  // the Save As dialog's choice; none: cancelled
    bool writeFails;
    int16_t mode;
  };
  const Case cases[] = {
      {"overlays, No, Save As cancelled",
       "over.txt",
       1,
       {MsgAnswer::No},
       std::nullopt,
       false,
       kSaveCurrent},
      {"overlays, No, the write fails",
       "over.txt",
       1,
       {MsgAnswer::No},
       "over.tpx",
       true,
       kSaveCurrent},
      {"no file yet, the write fails", "", 0, {}, "new.tpx", true, kSaveCurrent},
      {"Save As another name, the write fails", "old.txt", 1, {}, "other.txt", true, kSaveAs},
      {"merged files stored as one, the write fails",
       "",
       2,
       {MsgAnswer::Yes},
       std::nullopt,
       true,
       kSaveAll},
  };
  std::vector<std::string> captions;
  App().hooks.setPlotCaption = [&] {
    captions.push_back(App().plots.gPlotData(App().plots.gCurrentPlot).PlotTitle);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t p = TextPlot(4);
    PlotRecord& r = App().plots.gPlotData(p);
    if (std::string(c.what).starts_with("overlays")) FillPoints(p, 4, {2});
    r.FilePath = c.path.empty() ? "" : folder / c.path;
    r.NumFiles = c.numFiles;
    r.FileNames[1] = folder / "first.txt";
    r.FileName = "first.txt";
    r.PlotTitle = "Plot " + std::to_string(p) + ": first.txt";
    if (!c.path.empty()) WriteAll(r.FilePath, "the previous file");
    const std::string path = r.FilePath, name = r.FileName, title = r.PlotTitle;
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    files.shown.clear();
    files.Queue(c.chosen ? std::optional<FileChoice>(Choose(*c.chosen)) : std::nullopt);
    captions.clear();
    int16_t mode = c.mode;
    bool written;
    {
      std::optional<ScopedFileWriteLayer> scoped;
      if (c.writeFails) scoped.emplace(failing);
      written = SavePlot(mode);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(r.FilePath, path);
    EXPECT_EQ(r.FileNames[1], folder / "first.txt");
    EXPECT_EQ(r.FileName, name);
    EXPECT_EQ(r.NumFiles, c.numFiles);
    EXPECT_EQ(r.PlotTitle, title);
    if (!captions.empty()) {
      EXPECT_EQ(captions.back(), title);
    }
    EXPECT_EQ(r.Changed, kTrue16);
    EXPECT_EQ(App().plots.gPlotSaveState(p), kFalse16);
    if (!c.path.empty()) {
      EXPECT_EQ(ReadAll(path), "the previous file");
    }
    if (c.chosen) {
      EXPECT_FALSE(fs::exists(folder / *c.chosen));
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder.path))
      EXPECT_TRUE(e.path().extension() == ".txt") << e.path();  // nothing half-written
    App().plots.gPlotData(p).SlotClosed = kTrue16;
  }
}

TEST_F(PlotSaveTest, SaveAllWritesEachPlotWithItsOwnStatistics) {
  // The replot recalculates the current plot: its mean plunge tells whose it was.
  std::vector<std::pair<int32_t, bool>> replotted;
  App().hooks.replotActivePlot = [&](bool recalc) {
    const int32_t current = App().plots.gCurrentPlot;
    replotted.emplace_back(current, recalc);
    PlotRecord& r = App().plots.gPlotData(current);
    if (recalc) r.MeanPlunge = 0.25f * static_cast<float>(current);
    r.NeedsRecalc = kFalse16;
  };
  const int32_t first = TextPlot(3);
  const int32_t second = TextPlot(3);
  const int32_t third = TextPlot(3);
  for (int32_t p : {first, second, third})
    App().plots.gPlotData(p).FilePath = folder / ("p" + std::to_string(p) + ".tpx");
  App().plots.gPlotData(second).NeedsRecalc = kTrue16;
  App().plots.gCurrentPlot = first;
  int16_t mode = kSaveAll;
  EXPECT_TRUE(SavePlot(mode));
  EXPECT_EQ(replotted, (std::vector<std::pair<int32_t, bool>>{{second, true}}));
  EXPECT_EQ(App().plots.gCurrentPlot, first);
  // Read back, the second plot's file holds its own statistics.
  const int32_t read = NewPlot();
  std::string version;
  ASSERT_TRUE(ReadPlotFile(folder / ("p" + std::to_string(second) + ".tpx"), read, version));
  EXPECT_EQ(App().plots.gPlotData(read).MeanPlunge, 0.25f * static_cast<float>(second));
  EXPECT_EQ(App().plots.gPlotData(first).MeanPlunge, 0.0f);
}

TEST_F(PlotSaveTest, AReadOnlyFileIsKeptAndALinkedFileIsReplacedThroughItsLink) {
  fs::create_directories(folder.path / "real");
  for (const std::string name : {"plot.tpx", "plot.txt"}) {
    SCOPED_TRACE(name);
    // Read-only: the message, and everything as it was.
    const int32_t p = TextPlot(3);
    PlotRecord& r = App().plots.gPlotData(p);
    r.FilePath = folder / ("locked-" + name);
    WriteAll(r.FilePath, "the previous file");
    fs::permissions(r.FilePath, fs::perms::owner_read | fs::perms::group_read,
                    fs::perm_options::replace);
    const std::string title = r.PlotTitle;
    boxes.shown.clear();
    int16_t mode = kSaveCurrent;
    EXPECT_FALSE(SavePlot(mode));
    EXPECT_EQ(ReadAll(r.FilePath), "the previous file");
    EXPECT_EQ(r.FilePath, folder / ("locked-" + name));
    EXPECT_EQ(r.PlotTitle, title);
    EXPECT_EQ(r.Changed, kTrue16);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(r.FilePath + "\r\nPermission denied"), std::string::npos);

    // A link: it stays a link, and the file it leads to holds the plot.
    const fs::path real = folder.path / "real" / name;
    WriteAll(real, "the previous file");
    const fs::path link = folder.path / ("link-" + name);
    fs::create_symlink(real, link);
    r.FilePath = link.string();
    mode = kSaveCurrent;
    EXPECT_TRUE(SavePlot(mode));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_NE(ReadAll(real), "the previous file");
    EXPECT_EQ(ReadAll(real).rfind("bin", 0) == 0, name == "plot.tpx");
    EXPECT_EQ(r.FilePath, link.string());
    EXPECT_EQ(r.Changed, kFalse16);
  }
}

// The user's own file in a folder he cannot write is his to write: it is
// saved in place, and a file new to that folder is refused.
TEST_F(PlotSaveTest, AReadOnlyFolderTakesNoNewFileButTheUsersOwnIsSaved) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const int32_t p = TextPlot(3);
  PlotRecord& r = App().plots.gPlotData(p);
  r.FilePath = folder / "locked.tpx";
  WriteAll(r.FilePath, "the previous file");
  fs::permissions(folder.path,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  int16_t mode = kSaveCurrent;
  SavePlot(mode);
  EXPECT_NE(ReadAll(r.FilePath), "the previous file");
  EXPECT_EQ(r.Changed, kFalse16);
  EXPECT_TRUE(boxes.shown.empty());

  r.FilePath = folder / "new.tpx";
  r.Changed = kTrue16;
  SavePlot(mode);
  fs::permissions(folder.path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(fs::exists(r.FilePath));
  EXPECT_EQ(r.Changed, kTrue16);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("Permission denied"), std::string::npos);
}

// A plot read from a data file, its format described as planes.
class DataFileSaveTest : public PlotSaveTest {
 protected:
  int32_t OpenAsPlanes(const std::string& path) {
    runner.scripts.push_back([](ModalDialog& d) {
      auto& dialog = static_cast<FileFormatModel&>(d);
      dialog.ClickTab(kPlotAsPage);
      dialog.PressDataType(DataType::kPlanes);
    });
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened) << path;
    const int32_t p = App().plots.gCurrentPlot;
    App().plots.gDataDip(p, 1) = 33;  // an edit
    App().plots.gPlotData(p).Changed = kTrue16;
    boxes.shown.clear();
    return p;
  }
  // A file merged or overlaid into the current plot, chosen in the Open dialog.
  OpenResult Join(OpenMode mode, const std::string& path) {
    runner.scripts.push_back([](ModalDialog& d) {
      auto& dialog = static_cast<FileFormatModel&>(d);
      dialog.ClickTab(kPlotAsPage);
      dialog.PressDataType(DataType::kPlanes);
    });
    files.Queue(FileChoice{path, 1});
    return OpenPlot(mode);
  }
  bool Save(int16_t mode) { return SavePlot(mode); }
  std::vector<std::string> Questions() const {
    std::vector<std::string> out;
    for (const auto& b : boxes.shown) out.push_back(b.text);
    return out;
  }

  static constexpr const char* kField =
      "# Field notes, site 4 (after Smith 1998)\r\n"
      "Dip\tDipDir\r\n"
      "12.5\t200.25\r\n"
      "fault F3: rake 040\r\n"
      "30\t045\r\n";
};

// Saving over a data file the program read drops what is not a point and
// rounds to whole degrees: it asks first, and keeps the file on No or Cancel.
TEST_F(DataFileSaveTest, SavingOverADataFileAsksFirstAndKeepsItUnlessTheAnswerIsYes) {
  const std::string source = folder / "field.txt";
  WriteAll(source, kField);
  const int32_t p = OpenAsPlanes(source);

  for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::No}) {
    SCOPED_TRACE(answer == MsgAnswer::No ? "No" : "Cancel");
    boxes.shown.clear();
    files.shown.clear();
    boxes.answers = {answer};
    EXPECT_FALSE(Save(kSaveCurrent));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    const std::string& text = boxes.shown[0].text;
    EXPECT_EQ(text.rfind(source + "\r\n", 0), 0u) << text;
    for (const char* named : {"comments", "could not be read", "whole degrees", "Save As"})
      EXPECT_NE(text.find(named), std::string::npos) << named;
    // No offers Save As, here cancelled.
    EXPECT_EQ(files.shown.size(), answer == MsgAnswer::No ? 1u : 0u);
    EXPECT_EQ(ReadAll(source), kField);
    EXPECT_EQ(App().plots.gPlotData(p).FilePath, source);
    EXPECT_EQ(App().plots.gPlotData(p).Changed, kTrue16);
  }

  // Yes once: the file is the program's now, saved again without a question.
  boxes.shown.clear();
  boxes.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(Save(kSaveCurrent));
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(ReadAll(source).rfind("33\t", 0), 0u) << ReadAll(source);
  App().plots.gDataDip(p, 1) = 34;
  EXPECT_TRUE(Save(kSaveCurrent));
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(ReadAll(source).rfind("34\t", 0), 0u);
}

TEST_F(DataFileSaveTest, AFileTheProgramWroteIsSavedAgainWithoutAQuestion) {
  const std::string source = folder / "field.txt";
  WriteAll(source, kField);
  const int32_t p = OpenAsPlanes(source);
  for (const char* name : {"copy.txt", "copy.tpx"}) {
    SCOPED_TRACE(name);
    files.Queue(Choose(name));
    ASSERT_TRUE(Save(kSaveAs));
    App().plots.gPlotData(p).Changed = kTrue16;
    ASSERT_TRUE(Save(kSaveCurrent));
    EXPECT_EQ(App().plots.gPlotData(p).FilePath, folder / name);
  }
  EXPECT_TRUE(boxes.shown.empty()) << Questions().front();
  EXPECT_EQ(ReadAll(source), kField);

  // What was agreed for a closed plot is not the next plot's in its slot.
  for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::Cancel}) {
    MarkSlotClosed(App().plots.gCurrentPlot);
    WriteAll(source, kField);
    ASSERT_EQ(OpenAsPlanes(source), p);
    boxes.answers = {answer};
    EXPECT_EQ(Save(kSaveCurrent), answer == MsgAnswer::Yes);
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
  EXPECT_EQ(ReadAll(source), kField);
}

TEST_F(DataFileSaveTest, SaveAllAsksForEachDataFile) {
  const std::string first = folder / "first.txt", second = folder / "second.txt";
  WriteAll(first, kField);
  WriteAll(second, kField);
  OpenAsPlanes(first);
  OpenAsPlanes(second);
  boxes.answers = {MsgAnswer::Cancel, MsgAnswer::Yes};
  EXPECT_FALSE(Save(kSaveAll));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text.rfind(first, 0), 0u);
  EXPECT_EQ(boxes.shown[1].text.rfind(second, 0), 0u);
  EXPECT_EQ(ReadAll(first), kField);
  EXPECT_EQ(ReadAll(second).rfind("33\t", 0), 0u);
}

// Merged files stored as one plot file: the question names the file Yes
// writes, and an existing file there is replaced only after a question.
TEST_F(DataFileSaveTest, MergedFilesStoredAsOneNameTheFileWrittenAndAskBeforeReplacingIt) {
  fs::create_directories(folder.path / "a");
  fs::create_directories(folder.path / "b");
  const std::string a = folder / "a/A.txt", b = folder / "b/B.txt";
  WriteAll(a, kField);
  WriteAll(b, kField);
  ASSERT_EQ(OpenPlot(OpenMode::kBlank), OpenResult::kOpened);
  const int32_t p = App().plots.gCurrentPlot;
  ASSERT_EQ(Join(OpenMode::kMerge, a), OpenResult::kOpened);
  ASSERT_EQ(Join(OpenMode::kMerge, b), OpenResult::kOpened);
  PlotRecord& r = App().plots.gPlotData(p);
  const std::string written = folder / "a/A.tpx";

  struct Case {
    const char* what;
    bool exists;
    std::vector<MsgAnswer> answers;
    bool replaced;
  };
  const Case cases[] = {
      {"a file there, kept: Save As offers it, cancelled",
       true,
       {MsgAnswer::Yes, MsgAnswer::No},
       false},
      {"a file there, replaced", true, {MsgAnswer::Yes, MsgAnswer::Yes}, true},
      {"no file there", false, {MsgAnswer::Yes}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.FilePath.clear();
    r.Changed = kTrue16;
    fs::remove(written);
    if (c.exists) WriteAll(written, "the previous plot file");
    boxes.shown.clear();
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    files.shown.clear();
    EXPECT_EQ(Save(kSaveAll), c.replaced);
    ASSERT_EQ(boxes.shown.size(), c.answers.size());
    EXPECT_EQ(boxes.shown[0].text,
              "This plot contains data from more than one file.\r\n"
              "Do you wish to store the entire data set in:\r\n" +
                  written);
    if (c.exists) {
      EXPECT_EQ(boxes.shown[1].text, "A.tpx already exists.\r\nDo you want to replace it?");
    }
    ASSERT_EQ(files.shown.size(), c.replaced ? 0u : 1u);
    if (!c.replaced) {
      EXPECT_EQ(files.shown[0].request.fileName, written);
    }
    EXPECT_EQ(ReadAll(written).rfind("bin", 0) == 0, c.replaced);
    if (c.exists && !c.replaced) {
      EXPECT_EQ(ReadAll(written), "the previous plot file");
    }
    EXPECT_EQ(r.Changed, c.replaced ? kFalse16 : kTrue16);
    EXPECT_EQ(ReadAll(a), kField);
    EXPECT_EQ(ReadAll(b), kField);
  }
}

// Whatever road leads a save to the data file a plot was read from, the one
// question before it is the data-file question, and only Yes replaces it.
TEST_F(DataFileSaveTest, EveryRoadToTheDataFileReadAsksTheDataFileQuestion) {
  const std::string source = folder / "field.txt";
  struct Road {
    const char* what;
    int16_t mode;
    bool chooses;    // the Save As dialog names the data file
    bool otherPlot;  // a plot not read from it is saved
  };
  const Road roads[] = {
      {"Save As, the data file chosen", kSaveAs, true, false},
      {"Save All", kSaveAll, false, false},
      {"Save As of another plot, the data file chosen", kSaveAs, true, true},
  };
  for (const Road& road : roads) {
    for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}) {
      SCOPED_TRACE(std::string(road.what) + (answer == MsgAnswer::Yes  ? ", Yes"
                                             : answer == MsgAnswer::No ? ", No"
                                                                       : ", Cancel"));
      WriteAll(source, kField);
      const int32_t read = OpenAsPlanes(source);
      const int32_t saved = road.otherPlot ? TextPlot(2) : read;
      App().plots.gCurrentPlot = saved;
      boxes.answers = {answer};
      files.shown.clear();
      if (road.chooses) files.Queue(FileChoice{source, 1});
      const bool written = Save(road.mode);
      EXPECT_EQ(written, answer == MsgAnswer::Yes);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text.rfind(source + "\r\nwas read as data.", 0), 0u)
          << boxes.shown[0].text;
      EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
      // No offers the Save As dialog (here cancelled).
      EXPECT_EQ(files.shown.size(), (road.chooses ? 1u : 0u) + (answer == MsgAnswer::No ? 1u : 0u));
      for (const auto& shown : files.shown) EXPECT_FALSE(shown.request.confirmOverwrite);
      EXPECT_EQ(ReadAll(source) == kField, answer != MsgAnswer::Yes);
      if (road.otherPlot && answer == MsgAnswer::Yes) {
        // The plot read from the file is in no file now.
        EXPECT_EQ(App().plots.gPlotData(read).Changed, kTrue16);
      }
      MarkSlotClosed(read);
      if (saved != read) MarkSlotClosed(saved);
    }
  }
}

// Every file a plot read as data (opened, merged or overlaid into it) is asked
// about before a save replaces it, whichever road leads there: the file
// chosen in Save As, a blank plot's Save and Save All. Only Yes replaces it; a text save
// over an overlaid file says that its points will be in no file.
TEST_F(DataFileSaveTest, EveryFileReadIntoAPlotIsAskedAboutBeforeASaveReplacesIt) {
  const std::string a = folder / "A.txt", b = folder / "B.txt";
  struct Case {
    const char* what;
    bool blank;        // the plot starts blank, else from A
    OpenMode join;     // how B (or, into a blank plot, A) joins it
    bool chooseFirst;  // Save As chooses A, else B
    int16_t mode;
  };
  const Case cases[] = {
      {"A read, B merged, Save As B", false, OpenMode::kMerge, false, kSaveAs},
      {"A read, B overlaid, Save As B", false, OpenMode::kOverlay, false, kSaveAs},
      {"A read, B merged, Save As A", false, OpenMode::kMerge, true, kSaveAs},
      {"blank, A merged, Save choosing A", true, OpenMode::kMerge, true, kSaveCurrent},
      {"blank, A merged, Save As A", true, OpenMode::kMerge, true, kSaveAs},
      {"blank, A merged, Save All choosing A", true, OpenMode::kMerge, true, kSaveAll},
  };
  for (const Case& c : cases) {
    for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}) {
      SCOPED_TRACE(std::string(c.what) + (answer == MsgAnswer::Yes  ? ", Yes"
                                          : answer == MsgAnswer::No ? ", No"
                                                                    : ", Cancel"));
      WriteAll(a, kField);
      WriteAll(b, kField);
      int32_t p = 0;
      if (c.blank) {
        ASSERT_EQ(OpenPlot(OpenMode::kBlank), OpenResult::kOpened);
        p = App().plots.gCurrentPlot;
        ASSERT_EQ(Join(c.join, a), OpenResult::kOpened);
      } else {
        p = OpenAsPlanes(a);
        ASSERT_EQ(Join(c.join, b), OpenResult::kOpened);
      }
      const std::string chosen = c.chooseFirst ? a : b;
      const bool overlaid = c.join == OpenMode::kOverlay && !c.chooseFirst;
      boxes.shown.clear();
      files.shown.clear();
      files.Queue(FileChoice{chosen, 1});
      // A plot with an overlay is first asked whether to save its primary
      // data only (Yes), then the data-file question.
      const bool withOverlay = c.join == OpenMode::kOverlay;
      boxes.answers = {answer};
      if (withOverlay) boxes.answers.push_front(MsgAnswer::Yes);
      EXPECT_EQ(Save(c.mode), answer == MsgAnswer::Yes);
      ASSERT_EQ(boxes.shown.size(), withOverlay ? 2u : 1u);
      const std::string& question = boxes.shown.back().text;
      EXPECT_EQ(question.rfind(chosen + "\r\nwas read as data.", 0), 0u) << question;
      EXPECT_EQ(boxes.shown.back().buttons, MsgButtons::YesNoCancel);
      EXPECT_EQ(question.find("overlaid") != std::string::npos, overlaid) << question;
      EXPECT_EQ(files.shown.size(), answer == MsgAnswer::No ? 2u : 1u);
      for (const std::string& file : {a, b})
        EXPECT_EQ(ReadAll(file) == kField, answer != MsgAnswer::Yes || file != chosen) << file;
      EXPECT_EQ(App().plots.gPlotData(p).Changed, answer == MsgAnswer::Yes ? kFalse16 : kTrue16);
      MarkSlotClosed(p);
    }
  }
}

// The question a plot with overlays saved as text asks before anything else,
// its window's caption first.
std::string OverlaysQuestion(const std::string& caption) {
  return caption +
         ":\r\nOnly the primary data set will be saved as an ASCII file. The added overlayed "
         "data in this plot will be not be saved.\r\nIf you wish to preserve the entire plot for "
         "later use in Tarvelin save it as a binary Tarvelin file (*.tpx)\r\nContinue and save "
         "primary dataset only?\r\n";
}

// A plot read from a text file, another file overlaid on it, saved as text
// over the file it was read from: whichever road leads there, it is first
// asked whether to save its primary data only. No there proposes a plot file
// and asks nothing of the data file; the data-file question follows only
// where the write does, and only Yes to both replaces the file.
TEST_F(DataFileSaveTest, APlotWithOverlaysIsAskedAboutThemBeforeTheDataFileItWouldReplace) {
  App().hooks.plotWindowCaption = [](int32_t p) { return App().plots.gPlotData(p).PlotTitle; };
  const std::string plot = folder / "plot.txt", over = folder / "over.txt";
  struct Road {
    const char* what;
    int16_t mode;
    bool chooses;    // the Save As dialog names the plot's file
    bool workspace;  // the workspace's offer to save the plot, else SavePlot
  };
  const Road roads[] = {
      {"Save", kSaveCurrent, false, false},
      {"Save As", kSaveAs, true, false},
      {"Save All", kSaveAll, false, false},
      {"the workspace's offer, the plot's file chosen", kSaveCurrent, true, true},
  };
  struct Answers {
    const char* what;
    MsgAnswer overlays;
    std::optional<MsgAnswer> dataFile;  // none: not asked
  };
  const Answers answers[] = {
      {"No: a plot file proposed, cancelled", MsgAnswer::No, std::nullopt},
      {"Yes, then Cancel", MsgAnswer::Yes, MsgAnswer::Cancel},
      {"Yes, then No: Save As, cancelled", MsgAnswer::Yes, MsgAnswer::No},
      {"Yes, then Yes", MsgAnswer::Yes, MsgAnswer::Yes},
  };
  for (const Road& road : roads) {
    for (const Answers& a : answers) {
      SCOPED_TRACE(std::string(road.what) + ", " + a.what);
      WriteAll(plot, kField);
      WriteAll(over, kField);
      const int32_t p = OpenAsPlanes(plot);
      ASSERT_EQ(Join(OpenMode::kOverlay, over), OpenResult::kOpened);
      // The window's caption names the file chosen in the Save As dialog.
      const std::string caption =
          road.chooses ? "Plot " + std::to_string(p) + ": plot.txt" + std::string(20, ' ')
                       : App().plots.gPlotData(p).PlotTitle;
      boxes.shown.clear();
      files.shown.clear();
      const std::size_t first = road.workspace ? 1 : 0;  // after "Save it now?"
      boxes.answers.clear();
      if (road.workspace) boxes.answers.push_back(MsgAnswer::Yes);
      boxes.answers.push_back(a.overlays);
      if (a.dataFile) boxes.answers.push_back(*a.dataFile);
      if (road.workspace) files.Queue(FileChoice{folder / "work.twk", 1});
      if (road.chooses) files.Queue(FileChoice{plot, 1});
      if (road.workspace) {
        SaveWorkspace();
      } else {
        Save(road.mode);
      }
      ASSERT_EQ(boxes.shown.size(), first + (a.dataFile ? 2u : 1u)) << Questions().back();
      EXPECT_EQ(boxes.shown[first].title, caption);
      EXPECT_EQ(boxes.shown[first].text, OverlaysQuestion(caption));
      EXPECT_EQ(boxes.shown[first].buttons, MsgButtons::YesNo);
      if (a.dataFile) {
        EXPECT_EQ(boxes.shown[first + 1].text.rfind(plot + "\r\nwas read as data.", 0), 0u)
            << boxes.shown[first + 1].text;
        EXPECT_EQ(boxes.shown[first + 1].text.find("overlaid"), std::string::npos);
      }
      const bool written = a.dataFile == MsgAnswer::Yes;
      EXPECT_EQ(ReadAll(plot) == kField, !written);
      EXPECT_EQ(ReadAll(over), kField);
      EXPECT_EQ(App().plots.gPlotData(p).Changed, written ? kFalse16 : kTrue16);
      // No to the overlays' question proposes the plot file, No to the
      // data-file question the file itself.
      if (a.overlays == MsgAnswer::No) {
        ASSERT_FALSE(files.shown.empty());
        EXPECT_EQ(files.shown.back().request.fileName, folder / "plot.tpx");
      } else if (a.dataFile == MsgAnswer::No) {
        ASSERT_FALSE(files.shown.empty());
        EXPECT_EQ(files.shown.back().request.fileName, plot);
      }
      EXPECT_FALSE(fs::exists(folder / "plot.tpx"));
      MarkSlotClosed(p);
    }
  }
}

// The data-file question's line about points overlaid from the file says
// where they are: in a plot file saved from the plot that still holds them
// as they are, else in no file once the text is written. A plot file
// written over, removed or rewritten by another plot since, an overlaid
// point changed since, or the file overlaid once more since, keeps them no
// more; a point added or another file overlaid since changes none of them.
TEST_F(DataFileSaveTest, TheDataFileQuestionSaysWhetherAPlotFileKeepsThePointsOverlaidFromIt) {
  const std::string a = folder / "A.txt", b = folder / "B.txt", field = folder / "field.tpx";
  const std::string inNoFile =
      "\r\nThe points overlaid from it are not kept by a text file: "
      "after this save they will be in no file.\r\n";
  const std::string inField =
      "\r\nThe points overlaid from it are not kept by a text file; the "
      "plot file " +
      field + " saved from this plot keeps them.\r\n";
  struct Case {
    const char* what;
    bool savedAsPlotFile;  // Save As field.tpx once B is overlaid
    std::function<void(int32_t)> since;
    bool kept;
  };
  const Case cases[] = {
      {"never saved as a plot file", false, [](int32_t) {}, false},
      {"saved as a plot file, its primary data changed since", true,
       [](int32_t p) { App().plots.gDataDip(p, 2) = 44; }, true},
      {"saved as a plot file, another file overlaid since", true,
       [&](int32_t) {
         WriteAll(folder / "C.txt", kField);
         ASSERT_EQ(Join(OpenMode::kOverlay, folder / "C.txt"), OpenResult::kOpened);
       },
       true},
      {"saved as a plot file, a point added since (it joins the overlay)", true,
       [](int32_t p) {
         const int32_t rows = App().plots.gPlotData(p).NumAllRows;
         AddStereoPointData("20", "100");
         EXPECT_EQ(App().plots.gPlotData(p).NumAllRows, rows + 1);
       },
       true},
      {"saved as a plot file, B overlaid again since", true,
       [&](int32_t) { ASSERT_EQ(Join(OpenMode::kOverlay, b), OpenResult::kOpened); }, false},
      {"saved as a plot file, an overlaid point changed since", true,
       [](int32_t p) { App().plots.gDataDip(p, App().plots.gPlotData(p).NumRows + 1) += 1; },
       false},
      {"saved as a plot file, written over by another program", true,
       [&](int32_t) { WriteAll(field, "another program's"); }, false},
      {"saved as a plot file, removed", true, [&](int32_t) { fs::remove(field); }, false},
      {"saved as a plot file, another plot saved over it", true,
       [&](int32_t) {
         const int32_t other = TextPlot(2);
         files.Queue(FileChoice{field, 1});
         boxes.answers.push_front(MsgAnswer::Yes);  // replace field.tpx
         ASSERT_TRUE(Save(kSaveAs));
         MarkSlotClosed(other);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(a, kField);
    WriteAll(b, kField);
    fs::remove(field);
    const int32_t p = OpenAsPlanes(a);
    ASSERT_EQ(Join(OpenMode::kOverlay, b), OpenResult::kOpened);
    if (c.savedAsPlotFile) {
      files.Queue(FileChoice{field, 1});
      ASSERT_TRUE(Save(kSaveAs));
    }
    App().plots.gCurrentPlot = p;
    c.since(p);
    App().plots.gPlotData(p).Changed = kTrue16;
    App().plots.gCurrentPlot = p;
    boxes.shown.clear();
    // Yes to saving the primary data only; Cancel to replacing B.
    boxes.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    files.Queue(FileChoice{b, 1});
    EXPECT_FALSE(Save(kSaveAs));
    ASSERT_EQ(boxes.shown.size(), 2u);
    const auto asked = std::ranges::find_if(boxes.shown, [&](const auto& shown) {
      return shown.text.starts_with(b + "\r\nwas read as data.");
    });
    ASSERT_NE(asked, boxes.shown.end()) << Questions().front();
    EXPECT_NE(asked->text.find(c.kept ? inField : inNoFile), std::string::npos) << asked->text;
    EXPECT_EQ(ReadAll(b), kField);
    MarkSlotClosed(p);
  }
}

// A plot saved over the file that holds another open plot as it was saved
// says so, and that plot counts as unsaved afterwards: two plots read from one
// data file or opened from one plot file, saved together or one after the
// other.
TEST_F(DataFileSaveTest, ASaveOverAnotherPlotsSaveNamesItAndLeavesItUnsaved) {
  struct Case {
    const char* what;
    bool plotFile;  // both opened from one plot file, else from one data file
    bool oneByOne;  // Save of each, else Save All
    MsgAnswer second;
  };
  const Case cases[] = {
      {"data file, Save All, Yes", false, false, MsgAnswer::Yes},
      {"data file, Save All, No", false, false, MsgAnswer::No},
      {"data file, Save All, Cancel", false, false, MsgAnswer::Cancel},
      {"data file, Save then Save, Yes", false, true, MsgAnswer::Yes},
      {"plot file, Save All, Yes", true, false, MsgAnswer::Yes},
      {"plot file, Save then Save, Cancel", true, true, MsgAnswer::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder / (c.plotFile ? "field.tpx" : "field.txt");
    if (c.plotFile) {
      const int32_t made = TextPlot(3);
      ASSERT_TRUE(WritePlotFile(path, made));
      MarkSlotClosed(made);
    } else {
      WriteAll(path, kField);
    }
    int32_t plots[2];
    for (int32_t& p : plots) {
      if (c.plotFile) {
        ASSERT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
        p = App().plots.gCurrentPlot;
        App().plots.gPlotData(p).Changed = kTrue16;
      } else {
        p = OpenAsPlanes(path);
      }
    }
    App().plots.gDataDip(plots[0], 1) = 33;
    App().plots.gDataDip(plots[1], 1) = 44;
    boxes.shown.clear();
    // Yes to the data-file question; the plot file's first save asks nothing.
    boxes.answers = {MsgAnswer::Yes, c.second};
    if (c.plotFile) boxes.answers.pop_front();
    files.shown.clear();
    if (c.oneByOne) {
      for (int32_t p : plots) {
        App().plots.gCurrentPlot = p;
        Save(kSaveCurrent);
      }
    } else {
      Save(kSaveAll);
    }
    // The first save asks only about a data file read.
    ASSERT_EQ(boxes.shown.size(), c.plotFile ? 1u : 2u);
    const std::string first =
        "Plot " + std::to_string(plots[0]) + ": field" + (c.plotFile ? ".tpx" : "");
    EXPECT_EQ(boxes.shown.back().text,
              path + "\r\nholds " + first +
                  " as it was last saved. Saving this plot over it replaces that save, and " +
                  first +
                  " will count as unsaved until it is saved again.\r\n\r\n"
                  "Yes: replace this file\r\n"
                  "No: save the plot under another name (Save As)\r\n"
                  "Cancel: do not save");
    EXPECT_EQ(files.shown.size(), c.second == MsgAnswer::No ? 1u : 0u);
    const bool replaced = c.second == MsgAnswer::Yes;
    const int32_t held = replaced ? plots[1] : plots[0];
    std::string version;
    const int32_t reread = NewPlot();
    if (c.plotFile) {
      ASSERT_TRUE(ReadPlotFile(path, reread, version));
      EXPECT_EQ(App().plots.gDataDip(reread, 1), held == plots[0] ? 33 : 44);
    } else {
      EXPECT_EQ(ReadAll(path).rfind(held == plots[0] ? "33\t" : "44\t", 0), 0u) << ReadAll(path);
    }
    EXPECT_EQ(App().plots.gPlotData(plots[0]).Changed, replaced ? kTrue16 : kFalse16);
    EXPECT_EQ(App().plots.gPlotData(plots[1]).Changed, replaced ? kFalse16 : kTrue16);
    for (int32_t p : {plots[0], plots[1], reread}) MarkSlotClosed(p);
  }
}

// A plot file keeps its kind under any name: a backup opened by its content
// is saved as a plot file, with its annotation and small circle.
TEST_F(DataFileSaveTest, APlotFileUnderAnyNameIsSavedAsAPlotFile) {
  for (const char* name : {"plot.tpx.bak", "plot.tpx~", "plot (1).tpx.old"}) {
    SCOPED_TRACE(name);
    const int32_t made = TextPlot(4);
    PlotRecord& m = App().plots.gPlotData(made);
    AnnotationsOf(m).Add(100, -200, 3, 5, 2, std::nullopt, "3");
    SmallCirclesOf(m).Item(1)->AxisAz = "040";
    const std::string path = folder / name;
    ASSERT_TRUE(WritePlotFile(path, made));

    ASSERT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    const int32_t p = App().plots.gCurrentPlot;
    App().plots.gDataDip(p, 1) = 33;
    App().plots.gPlotData(p).Changed = kTrue16;
    boxes.shown.clear();
    ASSERT_TRUE(Save(kSaveCurrent));
    EXPECT_TRUE(boxes.shown.empty()) << Questions().front();
    ASSERT_EQ(ReadAll(path).rfind("bin", 0), 0u);

    ASSERT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    const int32_t again = App().plots.gCurrentPlot;
    PlotRecord& a = App().plots.gPlotData(again);
    EXPECT_EQ(App().plots.gDataDip(again, 1), 33);
    EXPECT_EQ(AnnotationsOf(a).Count(), 1);
    EXPECT_EQ(SmallCirclesOf(a).Item(1)->AxisAz, "040");
  }
}

// The name written is the name asked about: a plot file's name typed without
// an extension takes ".tpx", and the question about replacing a file is about
// the file with it.
TEST_F(PlotSaveTest, ThePlotFileReplacedIsTheOneAskedAbout) {
  struct Case {
    std::string typed, written;
    bool exists;
  };
  const Case cases[] = {
      {".tpx", ".tpx.tpx", true},       {"field", "field.tpx", true},
      {"field.TPX", "field.TPX", true}, {"field.txt", "field.txt", true},
      {"new", "new.tpx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
      if (!c.exists && answer == MsgAnswer::No) continue;
      fs::remove(folder / c.typed);
      fs::remove(folder / c.written);
      if (c.written != c.typed) WriteAll(folder / c.typed, "what was typed");
      if (c.exists) WriteAll(folder / c.written, "the file to be replaced");
      const int32_t p = TextPlot(3);
      boxes.shown.clear();
      boxes.answers = {answer};
      files.shown.clear();
      files.Queue(Choose(c.typed));
      const bool written = SavePlotAsPlotFile(p);
      // The dialog asks nothing itself: its name is not the one written.
      ASSERT_FALSE(files.shown.empty());
      EXPECT_FALSE(files.shown[0].request.confirmOverwrite);
      ASSERT_EQ(boxes.shown.size(), c.exists ? 1u : 0u);
      if (c.exists) {
        EXPECT_EQ(boxes.shown[0].text, fs::path(c.written).filename().string() +
                                           " already exists.\r\nDo you want to replace it?");
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
      }
      const bool replaced = !c.exists || answer == MsgAnswer::Yes;
      EXPECT_EQ(written, replaced);
      // No goes back to the dialog (here cancelled).
      EXPECT_EQ(files.shown.size(), replaced ? 1u : 2u);
      if (c.written != c.typed) {
        EXPECT_EQ(ReadAll(folder / c.typed), "what was typed");
      }
      if (replaced) {
        EXPECT_EQ(App().plots.gPlotData(p).FilePath, folder / c.written);
        EXPECT_NE(ReadAll(folder / c.written), "the file to be replaced");
      } else {
        EXPECT_EQ(ReadAll(folder / c.written), "the file to be replaced");
        EXPECT_EQ(App().plots.gPlotData(p).FilePath, folder / "source.txt");
      }
      App().plots.gPlotData(p).SlotClosed = kTrue16;
    }
  }
}

}  // namespace
}  // namespace tv
