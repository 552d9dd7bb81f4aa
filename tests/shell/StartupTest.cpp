// Start-up, the start actions of the intro window and File menu, and the
// layout of a plot window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "data/FormatDialogModel.h"
#include "density/StatisticsBoxes.h"
#include "shell/MainCommands.h"
#include "shell/PlotLayout.h"
#include "shell/Startup.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Each path is tried against a real folder, so a name counts only if it leads to a file on disk.
// The blank in "site 1.txt" lets the same file serve for the plain, the quoted and the split
// command line.
TEST(Startup, OnlyACommandLineNamingAnExistingFileOpensIt) {
  const fs::path dir = fs::temp_directory_path() / "tarvelin_cmdline";
  fs::create_directories(dir / "a folder");
  const std::string file = (dir / "site 1.txt").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the first lookup.
  std::ofstream(file) << "30\t045\r\n";
  EXPECT_EQ(GetCommandLineFile(file), file);
  // Quotes around the path are taken off, so the result equals the bare path.
  EXPECT_EQ(GetCommandLineFile("\"" + file + "\""), file);
  EXPECT_EQ(GetCommandLineFile(""), "");
  EXPECT_EQ(GetCommandLineFile((dir / "missing.txt").string()), "");
  EXPECT_EQ(GetCommandLineFile((dir / "a folder").string()), "");
  // As a pattern this would match "site 1.txt", yet it must give nothing: the text has to name one
  // file.
  EXPECT_EQ(GetCommandLineFile((dir / "*.txt").string()), "");
  // A single quote mark has no partner and no path after it; the answer is empty, as for no
  // command line.
  EXPECT_EQ(GetCommandLineFile("\""), "");
  // The arguments are one path, split by the shell at its blanks.
  EXPECT_EQ(GetCommandLineFile(CommandLineText({(dir / "site").string(), "1.txt"})), file);
  fs::remove_all(dir);
}

// Adds nothing to ShellTest but a suite name of its own; the parameterised command line tests
// build on it too.
class StartupTest : public ShellTest {};

// Runs the initialisation twice, first without and then with a printer's font list, because the
// printer fonts are taken from the environment only when there is a printer.
TEST_F(StartupTest, InitialisationReadsSettingsRecentFilesFontsAndThePrinter) {
  store.write("FileMenuArray", "1", "/data/a&b.txt");
  store.write("FileMenuArray", "2", "/data/c.txt");
  store.write("FileMenuArray", "3", "/data/d.txt");
  // Stored in lower case while the screen font list has "DejaVu Sans", to show that the match
  // ignores case and that the stored spelling is kept.
  store.write("Fonts", "FontName0", "dejavu sans");
  store.write("StartUp", "gMaxPlots", "7");
  FontEnvironment env;
  env.screenFonts = {"DejaVu Sans", "Liberation Serif"};
  // A printer font alone does not make a printer: printerFonts is still unset, so the first run
  // must leave gPrinterReady false and must not take over "Courier".
  env.printerFont.name = "Courier";
  InitialiseProgram(env);
  const Settings& s = App().settings;
  EXPECT_EQ(s.gMaxPlots, 7);
  const auto& items = App().shell.mainMenus.mnuFilePrevious;
  // Three stored files make four items, since item 0 holds no file and file n sits at index n. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].visible);
  EXPECT_EQ(items[1].caption, "/data/a&b.txt");  // the path itself; the window escapes "&"
  EXPECT_EQ(items[3].caption, "/data/d.txt");
  EXPECT_EQ(s.gFonts[0].name, "dejavu sans");  // installed, whatever its case
  EXPECT_EQ(s.gFonts[1], IntroFont());         // not installed: the intro window's font
  EXPECT_EQ(App().print.gPrinterReady, kFalse16);
  EXPECT_NE(s.gFonts[4].name, "Courier");  // no printer: printer fonts as read

  Start();
  // The only change to env between the two runs. With a font list the printer counts as ready, and
  // gFonts[4] now takes the printer's own font.
  env.printerFonts = std::vector<std::string>{"Courier"};
  InitialiseProgram(env);
  EXPECT_EQ(App().print.gPrinterReady, kTrue16);
  EXPECT_EQ(App().settings.gFonts[4].name, "Courier");
}

TEST_F(StartupTest, WithNoRecentFilesTheMenuIsLeftAlone) {
  InitialiseProgram(FontEnvironment{});
  const auto& items = App().shell.mainMenus.mnuFilePrevious;
  // Only item 0 is left and it stays hidden, whereas with recent files it is shown above them.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0].visible);
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kEqualArea);
  EXPECT_EQ(App().plots.gNewDataType, DataType::kPlanes);
  EXPECT_EQ(App().edit.gSelection, std::vector<int32_t>{0});
}

TEST_F(StartupTest, TheFirstStartActionClosesTheIntroWindowAndNeverAPlot) {
  // Start() marks the intro window as done, so the test has to undo that to stand at the point
  // where the program has just come up.
  App().shell.IntroDone = false;
  IntroButtonStart(2);
  EXPECT_EQ(host.introClosed, 1);
  EXPECT_TRUE(App().shell.IntroDone);
  EXPECT_EQ(App().plots.gCurrentPlot, 1);
  // A later action closes the empty current plot first; the Blank button does not.
  IntroButtonStart(2);
  // Still 1: with IntroDone set, a later start action does not close the intro window again.
  EXPECT_EQ(host.introClosed, 1);
  EXPECT_EQ(CountOpenPlots(), 1);
  EXPECT_EQ(App().plots.gCurrentPlot, 1);  // the closed slot was taken again
  // With data in it the current plot is no longer empty, so the next start action leaves it open
  // and adds a second plot beside it.
  Record(1).NumData = 3;
  IntroButtonStart(2);
  EXPECT_EQ(CountOpenPlots(), 2);
}

// Command lines naming, in the test's own folder, what is there or not.
struct CommandLineCase {
  const char* name;
  // Also the value IntroDone should have afterwards: a file that opens ends the intro, a refused
  // one leaves it waiting.
  bool opened;
};
// Two kinds of missing file, a folder that does exist, and one real file. The names are joined to
// the test's own folder at run time, as that folder is not known here.
const CommandLineCase kCommandLines[] = {
    {"missing.txt", false}, {"a folder", false}, {"missing.twk", false}, {"site.txt", true}};

class CommandLines : public StartupTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLines, TheCommandLinesFileOpensAndAnyOtherCommandLineSaysItCannot) {
  const fs::path dir = SaveFolder();
  fs::create_directories(dir / "a folder");
  // Made for every case, so the cases differ only in the name they ask for. The single line is one
  // reading, hence the NumData of 1 below.
  std::ofstream(dir / "site.txt") << "30\t045\r\n";
  const CommandLineCase& c = GetParam();
  const std::string line = (dir / c.name).string();
  SCOPED_TRACE(line);
  App().shell.IntroDone = false;
  // Queued before the call because the dialog runs modally inside OpenCommandLineFile and must
  // find its answers ready. The cast relies on the format dialog being the one that comes up; in
  // the refused cases the script is not used.
  runner.scripts.push_back([](ModalDialog& d) {
    auto& format = static_cast<FileFormatModel&>(d);
    format.ClickTab(kPlotAsPage);
    format.PressDataType(DataType::kPlanes);
  });
  OpenCommandLineFile(line);
  EXPECT_EQ(App().shell.IntroDone, c.opened);
  if (c.opened) {
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(App().plots.SlotCount(), 1);
    EXPECT_EQ(Record(1).FilePath, line);
    EXPECT_EQ(Record(1).NumData, 1);
  } else {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The indicated file cannot be opened");
    EXPECT_EQ(boxes.shown[0].title, "Tarvelin");
    // A refused file must not leave an empty plot slot behind.
    EXPECT_EQ(App().plots.SlotCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLines, ::testing::ValuesIn(kCommandLines));

// An empty line is the ordinary start without a file, so it must not bring up the message that a
// wrong name does.
TEST_F(StartupTest, AnEmptyCommandLineSaysNothing) {
  OpenCommandLineFile("");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartupTest, StartActionsByCode) {
  App().shell.mainMenus.mnuFilePrevious = RecentFileItems({"/x/one.txt", "/x/two.txt"});
  IntroButtonStart(1);  // a rose diagram
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kRose);
  ASSERT_EQ(files.shown.size(), 1u);
  EXPECT_EQ(files.shown[0].request.title, "New File");
  IntroButtonStart(5);
  EXPECT_EQ(files.shown.size(), 2u);
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kRose);  // stays for later plots

  IntroButtonStart(92);  // the second recent file, which is gone
  // The count has not moved: a recent file is opened by its stored path, without a file dialog.
  EXPECT_EQ(files.shown.size(), 2u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "The indicated file cannot be opened");

  App().settings.LastUsedWSpaceFileTitle = "old.twk";
  IntroButtonStart(6);  // the workspace dialog, cancelled: nothing opens
  // The one box is still that of the missing recent file, so cancelling the workspace dialog adds
  // no message.
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(StartupTest, TheDataConventionsDialogRunsForSettingsOnly) {
  std::vector<int16_t> modes;
  runner.scripts.push_back([&](ModalDialog&) { modes.push_back(App().format.gFormatDialogMode); });
  ShowDataConventions(13);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_EQ(App().format.gDataSource, "None");
  EXPECT_FALSE(App().format.gDialogCancelled);
}

TEST_F(StartupTest, PrintingWithoutAPrinterIsRefused) {
  ShowPrintPage();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "The Print Page setup window is not available until a Default Printer is setup in "
            "the Windows Control Panel.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
  // The refusal comes before any dialog is run, and printPage stays unset with it.
  EXPECT_EQ(runner.runs, 0);
  EXPECT_FALSE(App().print.printPage);
  App().print.gPrinterReady = kTrue16;
  ShowPrintPage();
  // The print page dialog was shown modally.
  EXPECT_EQ(runner.runs, 1);
  EXPECT_TRUE(App().print.printPage);
  // The whole list is compared, so this also shows that the refused call above wrote no info line.
  EXPECT_EQ(infoLines, std::vector<std::string>{
                           "Note that plot area images shown do NOT include legends, etc."});
}

TEST_F(StartupTest, TheExitWritesTheExitSettingsOnce) {
  NewPlot();
  ASSERT_TRUE(CloseProgram());
  EXPECT_FALSE(store.writes.empty());
  bool lastVersion = false;
  // Looks through all the writes, so the test does not depend on the order in which the settings
  // are stored.
  for (const auto& w : store.writes) lastVersion |= w.key == "LastUsedVersion";
  EXPECT_TRUE(lastVersion);
}

TEST(PlotLayout, PictureAndBoxesForAWindowOfAGivenSize) {
  struct Case {
    double width, height;
    // The picture is square, its side the smaller of width - 500 and height - 700. For 9600 by
    // 7200 that is 6500, against 9100 across; for 6000 by 9000 it is 5500, against 8300. A height
    // of 600 would give -100, so the window is grown to 1700 and the side becomes 1000.
    double picture, grownTo;  // grownTo 0: not grown
    // Above a side of 6000 the fabric button is 367 wide and stands to the right of the resize
    // button, at -1000 + 700 = -300. At 6000 or less it is 200 wide at -1000, the resize button's
    // own left edge; the last case pins that limit.
    double fabricLeft, fabricWidth;
  } cases[] = {
      {9600, 7200, 7200 - 400 - 300, 0, -1000 + 700, 367},  // landscape: as high as it allows
      {6000, 9000, 6000 - 200 - 300, 0, -1000, 200},        // portrait: as wide as it allows
      {9600, 600, 1400 + 300 - 400 - 300, 1400 + 300, -1000, 200},  // too low: grown
      {9000, 6700, 6000, 0, -1000, 200},                            // a picture of exactly 6000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    PlotFormLayoutInput in;
    in.windowWidth = c.width;
    in.windowHeight = c.height;
    in.tabHeight = 300;
    in.descWidth = 1500;
    in.legendWidth = 2000;
    in.legendHeight = 500;
    in.statsWidth = 2400;
    in.statsHeight = 1800;
    in.resizeButtonLeft = -1000;
    in.resizeButtonWidth = 700;
    in.fabricButtonDown = true;
    const PlotFormLayout out = ArrangePlotForm(in);
    ASSERT_TRUE(out.arranged);
    EXPECT_EQ(out.picture.width, c.picture);
    EXPECT_EQ(out.picture.height, c.picture);
    EXPECT_EQ(out.picture.top, 300);
    EXPECT_EQ(out.tabWidth, c.picture);
    // windowHeight is empty when the window keeps its height, which the table writes as 0.
    EXPECT_EQ(out.windowHeight.value_or(0), c.grownTo);
    const double p = c.picture;
    EXPECT_EQ(out.desc, (TwipRect{p - p / 10, 315, 1500, p / 7}));
    // A legend lower than half the picture is raised to that half: 500 becomes 3250 for a side of
    // 6500. For a side of 1000 the half is 500, which is not more than 500, and the height
    // expected is 2000.
    EXPECT_EQ(out.legend, (TwipRect{p + 20, 315 + p / 7, 2000, 500 < p / 2 ? p / 2 : 2000}));
    // The picture is 2200 units across, so this gives the legend the same units per twip as the
    // plot: 2000 / 6500 * 2200 is about 677. The height below is negative because y runs upwards.
    EXPECT_DOUBLE_EQ(out.legendScaleWidth, 2000 / p * 2200);
    EXPECT_DOUBLE_EQ(out.legendScaleHeight, -(out.legend.height / 2000) * out.legendScaleWidth);
    EXPECT_EQ(out.stats0, (TwipRect{p + 20, out.legend.bottom(), 2400, 1800}));
    // Both statistics boxes share one corner under the legend, but this one is 3000 wide whatever
    // statsWidth says.
    EXPECT_EQ(out.stats1, (TwipRect{p + 20, out.legend.bottom(), 3000, 1800}));
    EXPECT_EQ(out.fabricLeft, c.fabricLeft);
    EXPECT_EQ(out.fabricWidth, c.fabricWidth);
    EXPECT_EQ(out.numBoxLeft, -700);
    EXPECT_EQ(out.numBoxTop, -900);
    EXPECT_FALSE(out.hideFabric);
    EXPECT_TRUE(out.hideDesc);
  }
  // A minimised window is not arranged: only the picture's top is set, below the tabs, and its
  // width stays 0.
  PlotFormLayoutInput minimised;
  minimised.minimised = true;
  minimised.tabHeight = 300;
  const PlotFormLayout out = ArrangePlotForm(minimised);
  EXPECT_FALSE(out.arranged);
  EXPECT_EQ(out.picture.top, 300);
  EXPECT_EQ(out.picture.width, 0);
}

// Tiled windows fill the area, none over another: in one line while each
// share is at least the least window, else in lines of floor(sqrt(n)).
TEST(PlotLayout, TiledWindowsFillTheAreaNoneOverAnother) {
  using T = Tiling;
  // Side by side, 4 windows in 1596 have 399 each, under the least 430, so they go two to a
  // column; in 2400 they have 600 each and stay in one line. Where the count does not divide
  // evenly, the last line takes the rest: 7 gives 2, 2, 3 and 10 gives 3, 3, 4.
  struct Case {
    int count, width, height;
    Tiling tiling;
    WindowPlace least;
    std::vector<int> lines;  // windows in each column (side by side) or row
  } cases[] = {
      {1, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {1}},
      {2, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {1, 1}},
      {3, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {1, 1, 1}},
      {3, 1200, 800, T::kSideBySide, {0, 0, 430, 470}, {1, 1, 1}},  // the platform's too
      {4, 2400, 800, T::kSideBySide, {0, 0, 430, 470}, {1, 1, 1, 1}},
      {4, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {2, 2}},
      {6, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {2, 2, 2}},
      {6, 1596, 800, T::kOneAboveAnother, {0, 0, 430, 470}, {2, 2, 2}},
      {6, 1596, 3000, T::kOneAboveAnother, {0, 0, 430, 470}, {1, 1, 1, 1, 1, 1}},
      {7, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {2, 2, 3}},
      {10, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {3, 3, 4}},
      {10, 1596, 800, T::kOneAboveAnother, {0, 0, 430, 470}, {3, 3, 4}},
      {2, 1596, 800, T::kOneAboveAnother, {0, 0, 430, 470}, {1, 1}},
      {16, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {4, 4, 4, 4}},
      {99, 1596, 800, T::kSideBySide, {0, 0, 430, 470}, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.width) + "x" +
                 std::to_string(c.height) +
                 (c.tiling == T::kSideBySide ? " side by side" : " one above another"));
    const std::vector<WindowPlace> places =
        TilePlaces(c.count, c.width, c.height, c.tiling, c.least);
    ASSERT_EQ(places.size(), static_cast<std::size_t>(c.count));
    long long covered = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const WindowPlace& p = places[i];
      EXPECT_GE(p.left, 0);
      EXPECT_GE(p.top, 0);
      EXPECT_GT(p.width, 0);
      EXPECT_GT(p.height, 0);
      EXPECT_LE(p.left + p.width, c.width);
      EXPECT_LE(p.top + p.height, c.height);
      covered += static_cast<long long>(p.width) * p.height;
      for (std::size_t j = 0; j < i; ++j) {
        const WindowPlace& q = places[j];
        // Two windows are apart when one ends where the other begins, or before, on either axis;
        // shared edges are allowed.
        const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left ||
                           p.top + p.height <= q.top || q.top + q.height <= p.top;
        EXPECT_TRUE(apart) << i << " over " << j;
      }
    }
    // Every window lies inside the area and none overlaps another, so equal areas leave no room
    // for a gap. This catches pixels lost when a share is rounded down.
    EXPECT_EQ(covered, static_cast<long long>(c.width) * c.height);
    // The windows of each line, in the order given, one line after another.
    const bool side = c.tiling == T::kSideBySide;
    std::vector<int> lines;
    // No window starts below 0, so the first one always opens a line and lines.back() has an entry
    // to count in.
    int start = -1;
    for (const WindowPlace& p : places) {
      const int at = side ? p.left : p.top;
      if (at != start) lines.push_back(0);
      start = at;
      ++lines.back();
    }
    EXPECT_EQ(lines, c.lines);
  }
  EXPECT_TRUE(TilePlaces(0, 1596, 800, T::kSideBySide, {}).empty());
  // Six side by side in 1596 pixels: three columns of two, as wide as can be.
  EXPECT_EQ(TilePlaces(6, 1596, 800, T::kSideBySide, {0, 0, 430, 470}),
            (std::vector<WindowPlace>{{0, 0, 532, 400},
                                      {0, 400, 532, 400},
                                      {532, 0, 532, 400},
                                      {532, 400, 532, 400},
                                      {1064, 0, 532, 400},
                                      {1064, 400, 532, 400}}));
}

TEST_F(StartupTest, TheFirstNormalResizeSizesTheWindowAndLaterOnesOfferTheReplotButton) {
  const int32_t plot = NewPlot();
  // A maximised window is not resized and does not use up the first resize, so FirstResize must
  // still be set for the next call.
  EXPECT_EQ(PlotFormResized(plot, {100, 100}, false, 20000), std::nullopt);  // maximised
  EXPECT_EQ(Record(plot).FirstResize, kTrue16);
  // The given 100 by 100 is ignored: the width is PlotWinWidth, 50 per cent of 20000, and the
  // height three quarters of that.
  EXPECT_EQ(PlotFormResized(plot, {100, 100}, true, 20000), (WindowSize{10000, 7500}));
  EXPECT_FALSE(Form(plot).cmdResizeButtonVisible);

  // The statistics button is down from the window's load: the boxes are
  // brought up to date, empty for a plot without data.
  SetStatisticsBoxText(plot, 0, "stale");
  // No size comes back this time: the window keeps the size it was given, and the replot button is
  // offered instead.
  EXPECT_EQ(PlotFormResized(plot, {12000, 6000}, true, 20000), std::nullopt);
  EXPECT_TRUE(Form(plot).cmdResizeButtonVisible);
  EXPECT_EQ(StatisticsBoxText(plot, 0), "");
  EXPECT_EQ(App().settings.PlotWinWidth, 50);  // not remembered without gPlotWinLast

  App().settings.gPlotWinLast = true;
  PlotFormResized(plot, {12000, 6000}, true, 20000);
  // 12000 of 20000 is 60 per cent, and 6000 / 12000 gives the aspect of 0.5 below.
  EXPECT_EQ(App().settings.PlotWinWidth, 60);
  EXPECT_FLOAT_EQ(App().settings.PlotWinAspect, 0.5f);
}

}  // namespace
}  // namespace tv
