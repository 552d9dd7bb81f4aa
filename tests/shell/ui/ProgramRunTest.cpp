// The program as a user meets it, offscreen: the real start-up wiring, the
// intro window, a data file opened into a plot window with its poles drawn,
// closing plots with the right questions, and the exit.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "../../analysis/AnalysisPlots.h"
#include "../../platform/ui/PictureCheck.h"
#include "AppState.h"
#include "Hooks.h"
#include "RunningProgram.h"
#include "analysis/KinematicAxes.h"
#include "data/FormatDialogModel.h"
#include "platform/IniSettingsStore.h"
#include "platform/Services.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedPrinter.h"
#include "shell/PlotGestures.h"
#include "shell/SavePlotsDialog.h"
#include "shell/Wiring.h"
#include "shell/ui/IntroScreen.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PlotForm.h"
#include "shell/ui/ProgramRun.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

class ProgramRunTest : public RunningProgram {
 protected:
  QStringList MenuTitles() {
    QStringList titles;
    for (QAction* a : Main().menuBar()->actions())
      if (a->isVisible()) titles << a->text();
    return titles;
  }
  // A fixture opened as planes through the intro window's first start button.
  void OpenPlanesFromIntro(const std::string& name) {
    files.Queue(FileChoice{Fixture(name), 1});
    PlotAsPlanes();
    Main().Intro()->cmdStart[0]->click();
    QApplication::processEvents();
  }
  // Two rows of paired planes added to plot p, the current one; its Plot menu follows.
  void AddPairedPlanes(int32_t p) {
    using namespace analysis_plots;
    PlotRecord& r = Rec(p);
    r.PrimaryDataType = PrimaryDataType::kPlanes;
    r.SecondaryDataType = SecondaryDataType::kPlane;
    AddRow(30, 90, 60, 180);
    AddRow(80, 300, 20, 45);
    hook::SetPlotMenus();
    Main().MirrorAll();
  }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

// A long pass that moves the progress bar lets the windows repaint a few times
// a second, never at every step; a command that comes meanwhile is not run in
// the middle of the pass.
TEST_F(ProgramRunTest, ALongPassRepaintsTheWindowsAndRunsNoCommandMeanwhile) {
  Start();
  QWidget* area = Main().mdiArea->viewport();
  PaintCounter counter;
  area->installEventFilter(&counter);
  bool commandRan = false;
  bool barShown = true;
  constexpr int kSteps = 8;
  for (int step = 0; step < kSteps; ++step) {
    area->update();
    QMetaObject::invokeMethod(
        &Main(), [this, &commandRan] { Main().Run([&commandRan] { commandRan = true; }); },
        Qt::QueuedConnection);
    hook::ShowProgressBar(true, 0, kSteps, step);
    barShown = barShown && Main().progBar->isVisible() && Main().progBar->value() <= step;
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
  EXPECT_GE(counter.paints, 3);  // 640 ms of pass: a repaint every 200 ms
  EXPECT_LE(counter.paints, kSteps / 2);
  EXPECT_GE(Main().progBar->value(), kSteps / 2);
  EXPECT_TRUE(barShown);
  EXPECT_FALSE(commandRan);

  // Steps in quick succession repaint once at most.
  counter.paints = 0;
  for (int step = 0; step < 2000; ++step) {
    area->update();
    hook::ShowProgressBar(true, 0, 2000, step);
  }
  EXPECT_LE(counter.paints, 1);
  hook::ShowProgressBar(false);
  EXPECT_FALSE(Main().progBar->isVisible());
  EXPECT_TRUE(Main().panDipAzBox->isVisible());
  // Once the pass is over, commands run again.
  Main().Run([&commandRan] { commandRan = true; });
  EXPECT_TRUE(commandRan);
}

// A close that comes while a pass lets the windows repaint is refused: the
// window the pass is drawing on stays, and closes as usual afterwards.
TEST_F(ProgramRunTest, AWindowClosedDuringALongPassStaysOpenUntilThePassHasEnded) {
  // Enough poles for their drawing to show its progress.
  const fs::path file = folder / "many_planes.txt";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 140000; ++i) out << (i % 90) << '\t' << (i * 7) % 360 << "\r\n";
  }
  PlotAsPlanes();
  Start(file.string());
  ASSERT_EQ(PlotWindows().size(), 1u);
  QPointer<PlotSubWindow> sub = PlotWindows()[0];
  boxes.shown.clear();

  int closes = 0;
  bool duringPass = false;
  QTimer::singleShot(0, sub, [&] {
    ++closes;
    duringPass = Main().RepaintingDuringPass();
    EXPECT_FALSE(sub->close());
  });
  Main().Run([] { hook::ReplotActivePlot(true); });
  ASSERT_EQ(closes, 1);
  EXPECT_TRUE(duringPass);
  ASSERT_FALSE(sub.isNull());
  EXPECT_FALSE(sub->Unloaded());
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(PlotWindows().size(), 1u);
  EXPECT_EQ(sub->Form()->lblNumBox->text(), "140000");
  EXPECT_TRUE(boxes.shown.empty());

  // Once the pass is over the close goes ahead.
  EXPECT_TRUE(sub->close());
  QApplication::processEvents();
  EXPECT_TRUE(PlotWindows().empty());
}

TEST_F(ProgramRunTest, TheRealStartUpWiringLeavesNothingEmpty) {
  run = std::make_unique<ProgramRun>(settingsPath);
  EXPECT_EQ(run->Wire(), std::vector<std::string>{});
  EXPECT_EQ(MissingWiring(), std::vector<std::string>{});
}

TEST_F(ProgramRunTest, StartUpShowsTheMainAndIntroWindows) {
  std::ofstream(settingsPath) << "[FileMenuArray]\r\n1=/data/a&b.txt\r\n";
  Start();
  EXPECT_TRUE(Main().isVisible());
  EXPECT_EQ(Main().windowTitle(), "Tarvelin, ver 9.5.1");
  ASSERT_NE(Main().Intro(), nullptr);
  EXPECT_TRUE(Main().Intro()->isVisible());
  EXPECT_EQ(Main().Intro()->panCopyRite->text(),
            "Tarvelin, ver 9.5.1\nStereographic Projections \nand Rose Diagram Plots");
  EXPECT_EQ(Main().Intro()->pan3CopyRite->text(), "Version Date: April 9th, 2015");
  EXPECT_EQ(Main().Intro()->cmdStart[2]->text(), "Blank plot window");
  EXPECT_FALSE(Main().panToolbarBox->isVisible());
  EXPECT_EQ(MenuTitles(), (QStringList{"&File", "Edit", "&Plot", "&Help"}));
  EXPECT_EQ(Main().panInfoLine->text(),
            "<Alt> plus Left mouse button to add points; marquee-select to edit");
  // The recent file's "&" is shown, not taken as an access key.
  bool found = false;
  for (QAction* a : Main().menuBar()->actions().first()->menu()->actions())
    found |= a->text() == "/data/a&&b.txt";
  EXPECT_TRUE(found);
}

// A stored placement from a larger screen, or past its edges: the main window
// and the intro window over it open wholly on this screen.
struct StoredPlacementCase {
  const char* name;
  int left, top, width, height;  // twips
};
const StoredPlacementCase kStoredPlacements[] = {
    {"beyond the right and bottom edges", 40000, 30000, 9000, 6000},
    {"before the left and top edges", -20000, -9000, 9000, 6000},
    {"larger than the screen", 0, 0, 60000, 45000}};

class StoredPlacements : public ProgramRunTest,
                         public ::testing::WithParamInterface<StoredPlacementCase> {};

TEST_P(StoredPlacements, TheMainWindowOpensWhollyOnTheScreenWhateverPlaceWasStored) {
  const StoredPlacementCase& c = GetParam();
  SCOPED_TRACE(c.name);
  std::ofstream(settingsPath) << "[StartUp]\r\nWinState=0\r\nWinLeft=" << c.left
                              << "\r\nWinTop=" << c.top << "\r\nWinWidth=" << c.width
                              << "\r\nWinHeight=" << c.height << "\r\n";
  Start();
  const QRect screen = Main().screen()->availableGeometry();
  for (QWidget* w : {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(Main().Intro())}) {
    ASSERT_TRUE(w && w->isVisible());
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << w->metaObject()->className() << " at " << frame.x() << "," << frame.y() << " "
        << frame.width() << "x" << frame.height() << " on " << screen.width() << "x"
        << screen.height();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredPlacements, ::testing::ValuesIn(kStoredPlacements));

// A missing data file, the folder itself, a missing workspace.
class CommandLinesWithoutAFile : public ProgramRunTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(CommandLinesWithoutAFile, ACommandLineThatNamesNoFileSaysSoAndOpensNothing) {
  const std::string name = GetParam();
  const std::string line = name.empty() ? folder.string() : (folder / name).string();
  SCOPED_TRACE(line);
  Start(line);
  EXPECT_TRUE(PlotWindows().empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "The indicated file cannot be opened");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(Main().Intro() && Main().Intro()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MissingFileFolderOrWorkspace, CommandLinesWithoutAFile,
                         ::testing::Values("missing.txt", "", "missing.twk"));

TEST_F(ProgramRunTest, NoCommandLineAtAllSaysNothing) {
  Start();
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProgramRunTest, ADataFileOpensIntoAPlotWindowWithItsPoles) {
  Start();
  OpenPlanesFromIntro("planes_c1.txt");
  EXPECT_EQ(Main().Intro(), nullptr);  // the first start action closes it
  ASSERT_EQ(PlotWindows().size(), 1u);
  PlotSubWindow* sub = PlotWindows()[0];
  frmPlotForms* form = sub->Form();
  EXPECT_EQ(sub->windowTitle(), "Plot 1: planes_c1   [Planes]     ");
  EXPECT_TRUE(Main().panToolbarBox->isVisible());
  EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Edit", "&Plot", "&View", "&Window", "&Help"}));
  EXPECT_TRUE(Main().toggles.at({ToolbarGroup::DataType, 1})->isChecked());
  EXPECT_FALSE(Main().toggles.at({ToolbarGroup::Symbol, 0})->isChecked());
  EXPECT_EQ(form->tabLayers->count(), 2);
  EXPECT_EQ(form->tabLayers->tabText(1), "Data Layer");
  // Half as wide as the main window, three quarters as high as wide, then
  // only as much wider as its statistics box needs.
  const int half = Main().width() / 2;
  EXPECT_NEAR(sub->height(), half * 3 / 4, 2);
  EXPECT_GE(sub->width(), half - 2);
  EXPECT_NEAR(
      sub->width(),
      std::max(half, form->txtStatsBox[0]->geometry().right() + 5 + sub->width() - form->width()),
      2);
  EXPECT_EQ(form->picStereoArea->width(), form->picStereoArea->height());

  // Each pole is drawn in black on the white net.
  const QImage& image = form->picStereoArea->Surface().Image();
  int black = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) black += image.pixel(x, y) == qRgb(0, 0, 0);
  EXPECT_GT(black, 5 * 9);  // five poles and the frame's lines
  EXPECT_TRUE(pictures::MatchesControl(image, "plot_window_planes_c1.png"));
  EXPECT_TRUE(pictures::MatchesControl(Main().grab().toImage(), "main_window_with_plot.png"));
  EXPECT_EQ(form->lblNumBox->text(), "5");  // the replot's count of valid data

  // A plot from a file, unchanged: it closes without a question.
  EXPECT_TRUE(sub->close());
  QApplication::processEvents();
  EXPECT_TRUE(boxes.shown.size() <= 1u);  // the load report
  EXPECT_TRUE(PlotWindows().empty());
  EXPECT_EQ(App().plots.gCurrentPlot, 0);
  EXPECT_FALSE(Main().panToolbarBox->isVisible());
  EXPECT_EQ(MenuTitles(), (QStringList{"&File", "Edit", "&Plot", "&Help"}));
}

TEST_F(ProgramRunTest, ThePlotWindowsPrinterSetUpMarksThePrinterReadyOnlyWhenConfirmed) {
  Start();
  OpenPlanesFromIntro("planes_c1.txt");
  ASSERT_EQ(PlotWindows().size(), 1u);
  QAction* setup = nullptr;
  for (QAction* a : PlotWindows()[0]->Form()->findChildren<QAction*>())
    if (a->text() == "Prin&ter Setup...") setup = a;
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->isEnabled());

  ScriptedPrinter printer;
  printer.setupAnswers = {kPrinterSetupCancelled, kPrinterSetupDone};
  Platform().printer = &printer;
  App().print.gPrinterReady = kFalse16;
  setup->trigger();
  EXPECT_EQ(printer.setups, 1);
  EXPECT_EQ(App().print.gPrinterReady, kFalse16);
  EXPECT_TRUE(boxes.shown.size() <= 1u);  // the load report; a cancel says nothing
  setup->trigger();
  EXPECT_EQ(App().print.gPrinterReady, kTrue16);
  Platform().printer = nullptr;
  EXPECT_TRUE(PlotWindows()[0]->close());
  QApplication::processEvents();
}

TEST_F(ProgramRunTest, ThePlotMenusKinematicItemsMakeAxesPlotsOfTheirKind) {
  Start();
  Main().Intro()->cmdStart[2]->click();  // a blank plot
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  std::vector<QAction*> kinematic;
  for (QAction* top : Main().menuBar()->actions())
    if (top->text() == "&Plot" && top->menu())
      for (QAction* a : top->menu()->actions())
        if (a->text().contains("kinematic") || a->text().contains("kin&ematic"))
          kinematic.push_back(a);
  ASSERT_EQ(kinematic.size(), 3u);
  EXPECT_EQ(kinematic[0]->text(), "P &&& T &kinematic axes on single plot");
  EXPECT_EQ(kinematic[1]->text(), "P &&& T kin&ematic axes on separate plots");
  EXPECT_EQ(kinematic[2]->text(), "Contoured P && T kinematic a&xes");
  // Without slip lines each item only says so.
  for (QAction* a : kinematic) {
    boxes.shown.clear();
    a->trigger();
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u) << a->text().toStdString();
    EXPECT_EQ(boxes.shown[0].text.rfind("You don't have any Secondary line data", 0), 0u);
    EXPECT_EQ(PlotWindows().size(), 1u);
  }

  // Two faults with their slip lines: one plot of both axes, then a P and a T plot.
  using namespace analysis_plots;
  PlotRecord& r = Rec(1);
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kLine;
  AddRow(60, 90, 60, 90);
  AddRow(30, 300, 30, 300);
  boxes.shown.clear();
  kinematic[0]->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(PlotWindows().size(), 2u);
  EXPECT_EQ(Rec(2).AxisLabel, "P & T");
  EXPECT_EQ(Rec(2).NumRows, 4);
  App().plots.gCurrentPlot = 1;
  kinematic[1]->trigger();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 4u);
  EXPECT_EQ(Rec(3).AxisLabel, "P");
  EXPECT_EQ(Rec(4).AxisLabel, "T");
  EXPECT_EQ(Rec(4).NumRows, 2);
  // The T plot stands to the right of the P plot, level with it.
  std::map<int32_t, PlotSubWindow*> windows;
  for (PlotSubWindow* w : PlotWindows()) windows[w->Form()->Tag()] = w;
  ASSERT_TRUE(windows.count(3) && windows.count(4));
  EXPECT_EQ(windows[4]->y(), windows[3]->y());
  EXPECT_EQ(windows[4]->x(),
            SideBySideLeft(windows[3]->x(), windows[3]->width(), windows[4]->width(),
                           Main().mdiArea->viewport()->width()));
  EXPECT_GT(windows[4]->x(), windows[3]->x());
  // "Exit - skip all" of the question about the unsaved plots.
  runner.scripts.push_back([](ModalDialog& d) { static_cast<SavePlotsDialog&>(d).Click(3); });
  Main().close();
  QApplication::processEvents();
  EXPECT_TRUE(PlotWindows().empty());
}

// The plot of the lines where paired planes meet is captioned as lines.
TEST_F(ProgramRunTest, TheIntersectionLinePlotIsCaptionedAsLines) {
  Start();
  Main().Intro()->cmdStart[2]->click();  // a blank plot
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  using namespace analysis_plots;
  AddPairedPlanes(1);
  QAction* item = FormItem(PlotWindows()[0]->Form(), "&Plot", "Ne&w plot of intersection Lines");
  ASSERT_NE(item, nullptr);
  item->trigger();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 2u);
  PlotSubWindow* made = PlotWindows()[0]->Form()->Tag() == 2 ? PlotWindows()[0] : PlotWindows()[1];
  EXPECT_EQ(made->windowTitle(), "Plot 2: Intersection lines of planes in Plot1   [Lines]      ");
  EXPECT_EQ(Rec(2).NumData, 2);

  // Made again from the changed source, it keeps its caption.
  App().plots.gCurrentPlot = 1;
  Rec(2).Changed = kTrue16;
  item->trigger();
  QApplication::processEvents();
  EXPECT_EQ(PlotWindows().size(), 2u);
  EXPECT_EQ(made->windowTitle(), "Plot 2: Intersection lines of planes in Plot1   [Lines]      ");
  runner.scripts.push_back([](ModalDialog& d) { static_cast<SavePlotsDialog&>(d).Click(3); });
  Main().close();
  QApplication::processEvents();
}

// A plot of kinematic axes or of intersection lines just made stands in front
// holding its lines: its Edit menu offers Select All and the toolbar shows its
// kind of data at once, without another window brought forward first.
TEST_F(ProgramRunTest, ADerivedPlotJustMadeOffersItsLinesAtOnce) {
  Start();
  files.Queue(FileChoice{Fixture("faults_slip.txt"), 1});
  PlotFaultsWithSlipLines();
  Main().cmdOpenButton->trigger();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  using namespace analysis_plots;
  const auto offered = [this](int32_t plot, DataType type) {
    SCOPED_TRACE("plot " + std::to_string(plot));
    EXPECT_EQ(App().plots.gCurrentPlot, plot);
    ASSERT_NE(Main().ActiveForm(), nullptr);
    EXPECT_EQ(Main().ActiveForm()->Tag(), plot);
    EXPECT_GT(Rec(plot).NumData, 0);
    QAction* selectAll = MenuItem("&Edit", "Select &All");
    ASSERT_NE(selectAll, nullptr);
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_TRUE(App().shell.toolbar.Button(ToolbarGroup::DataType, Code(type)).pressed);
  };
  const auto choose = [this](const QString& caption) {
    QAction* item = MenuItem("&Plot", caption);
    ASSERT_NE(item, nullptr) << caption.toStdString();
    item->trigger();
    QApplication::processEvents();
  };
  choose("P &&& T &kinematic axes on single plot");
  ASSERT_EQ(Rec(2).AxisLabel, "P & T");
  offered(2, DataType::kPolarLines);

  Main().mdiArea->setActiveSubWindow(PlotWindows()[0]);
  QApplication::processEvents();
  ASSERT_EQ(App().plots.gCurrentPlot, 1);
  choose("P &&& T kin&ematic axes on separate plots");
  ASSERT_EQ(Rec(4).AxisLabel, "T");
  offered(4, DataType::kPolarLines);

  // Lines where paired planes meet.
  Main().cmdBlankButton->trigger();
  QApplication::processEvents();
  const int32_t pairs = App().plots.gCurrentPlot;
  AddPairedPlanes(pairs);
  choose("Ne&w plot of intersection Lines");
  ASSERT_EQ(Rec(pairs + 1).ParentPlot, pairs);
  offered(pairs + 1, DataType::kLines);

  runner.scripts.push_back([](ModalDialog& d) { static_cast<SavePlotsDialog&>(d).Click(3); });
  Main().close();
  QApplication::processEvents();
}

// A text file gets one caption whichever way it is opened: the Open dialog
// (the intro's first button), the command line or the recent files.
TEST_F(ProgramRunTest, ATextFileIsCaptionedAlikeHoweverItIsOpened) {
  const std::string expected = "Plot 1: planes_c1   [Planes]     ";
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  ASSERT_EQ(PlotWindows().size(), 1u);
  EXPECT_EQ(PlotWindows()[0]->windowTitle().toStdString(), expected);
  EXPECT_TRUE(PlotWindows()[0]->close());
  QApplication::processEvents();
  ASSERT_TRUE(PlotWindows().empty());

  // The recent file the load left on the File menu.
  QAction* recent = nullptr;
  for (QAction* a : Main().menuBar()->actions().first()->menu()->actions())
    if (a->text().endsWith("planes_c1.txt")) recent = a;
  ASSERT_NE(recent, nullptr);
  PlotAsPlanes();
  recent->trigger();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  EXPECT_EQ(PlotWindows()[0]->windowTitle().toStdString(), expected);
  EXPECT_TRUE(PlotWindows()[0]->close());
  QApplication::processEvents();
  ASSERT_TRUE(PlotWindows().empty());

  // File > Open.
  QAction* open = MenuItem("&File", "&Open...");
  ASSERT_NE(open, nullptr);
  files.Queue(FileChoice{Fixture("planes_c1.txt"), 1});
  PlotAsPlanes();
  open->trigger();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  EXPECT_EQ(PlotWindows()[0]->windowTitle().toStdString(), expected);
}

// Cancelling the data-format dialog of a file being opened leaves the window
// made for it as a blank plot, named as one.
TEST_F(ProgramRunTest, AWindowMadeForACancelledLoadIsLeftAsABlankPlot) {
  Start();
  files.Queue(FileChoice{Fixture("planes_c1.txt"), 1});
  runner.scripts.push_back([](ModalDialog& d) { static_cast<FileFormatModel&>(d).PressCancel(); });
  Main().Intro()->cmdStart[0]->click();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  EXPECT_EQ(PlotWindows()[0]->windowTitle().toStdString(), "Plot 1: Untitled   [Planes]     ");
  const PlotRecord& r = App().plots.gPlotData(1);
  EXPECT_EQ(r.NumData, 0);
  EXPECT_TRUE(r.FileNames[1].empty());
  EXPECT_TRUE(r.FilePath.empty());
}

// File > Blank after a plot of one data type, then File > Merge of a file of
// the other: the blank plot's window names the data the merge gave it, as it
// will when saved and opened again.
TEST_F(ProgramRunTest, ABlankPlotsWindowNamesWhatAMergeGaveIt) {
  const std::string data = (folder / "t3.txt").string();
  std::ofstream(data, std::ios::binary) << "30\t045\r\n60\t120\r\n45\t200\r\n";
  const struct {
    DataType first, merged;
    const char* caption;
  } cases[] = {
      {DataType::kLines, DataType::kPlanes, "Plot 2: Untitled + t3   [Planes]     "},
      {DataType::kPlanes, DataType::kLines, "Plot 2: Untitled + t3   [Lines]      "},
  };
  auto plotAs = [this](DataType type) {
    runner.scripts.push_back([type](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kDataFormatsPage);
      f.ClickOption(Opt::Primary, Code(type == DataType::kPlanes ? PrimaryDataType::kPlanes
                                                                 : PrimaryDataType::kLines));
      f.ClickTab(kPlotAsPage);
      f.PressDataType(type);
    });
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // The plots of the case before go unsaved.
    boxes.answers.assign(2, MsgAnswer::No);
    for (PlotSubWindow* w : PlotWindows()) ASSERT_TRUE(w->close());
    QApplication::processEvents();
    ASSERT_TRUE(PlotWindows().empty());
    boxes.answers.clear();
    files.Queue(FileChoice{data, 1});
    plotAs(c.first);
    QAction* open = MenuItem("&File", "&Open...");
    ASSERT_NE(open, nullptr);
    open->trigger();
    QApplication::processEvents();
    ASSERT_EQ(PlotWindows().size(), 1u);

    QAction* blank = FormItem(PlotWindows()[0]->Form(), "&File", "&Blank");
    ASSERT_NE(blank, nullptr);
    blank->trigger();
    QApplication::processEvents();
    ASSERT_EQ(PlotWindows().size(), 2u);
    PlotSubWindow* window = PlotWindows()[1];
    ASSERT_EQ(App().plots.gCurrentPlot, 2);
    ASSERT_EQ(App().plots.gPlotData(2).DataType, c.first);

    QAction* merge = FormItem(window->Form(), "&File", "&Merge...");
    ASSERT_NE(merge, nullptr);
    files.Queue(FileChoice{data, 1});
    plotAs(c.merged);
    merge->trigger();
    QApplication::processEvents();
    EXPECT_EQ(App().plots.gPlotData(2).NumData, 3);
    EXPECT_EQ(App().plots.gPlotData(2).DataType, c.merged);
    EXPECT_EQ(window->windowTitle().toStdString(), c.caption);
  }
}

// Data copied in another program while a plot window stands open can be
// pasted at once: the Edit menu follows the clipboard, not only the window's
// activation.
TEST_F(ProgramRunTest, TheEditMenuOffersWhatTheClipboardHoldsAsItChanges) {
  QApplication::clipboard()->clear();
  Start();
  Main().cmdBlankButton->trigger();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  frmPlotForms* form = PlotWindows()[0]->Form();
  const auto pasteItem = [form]() -> QAction* {
    for (const char* caption : {"&Paste", "&Paste external data", "&Paste selection"})
      if (QAction* a = FormItem(form, "&Edit", caption)) return a;
    return nullptr;
  };
  ASSERT_NE(pasteItem(), nullptr);
  EXPECT_FALSE(pasteItem()->isEnabled());

  QApplication::clipboard()->setText("30\t045\r\n60\t120\r\n");
  QApplication::processEvents();
  ASSERT_NE(pasteItem(), nullptr);
  EXPECT_EQ(pasteItem()->text(), "&Paste external data");
  EXPECT_TRUE(pasteItem()->isEnabled());

  QApplication::clipboard()->clear();
  QApplication::processEvents();
  ASSERT_NE(pasteItem(), nullptr);
  EXPECT_FALSE(pasteItem()->isEnabled());
}

TEST_F(ProgramRunTest, TheGirdlePanelTakesATypedGirdleAndTheReadoutFollowsTheMouse) {
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  ASSERT_EQ(PlotWindows().size(), 1u);
  Main().ShowGirdlePanel(true);
  QApplication::processEvents();
  ASSERT_TRUE(Main().panGirdleBox->isVisible());
  EXPECT_EQ(Main().chkGirdle[9]->text(), "Mean S");
  EXPECT_FALSE(Main().chkGirdle[1]->isEnabled());

  // The user focuses box 1, types a plane and leaves the box.
  QLineEdit* box = Main().txtGirdle[1];
  QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(box, &in);
  EXPECT_EQ(App().shell.gActiveGirdle, 1);
  EXPECT_EQ(box->palette().color(QPalette::Base), QColor(128, 0, 0));
  EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 255, 0));
  EXPECT_TRUE(Main().cmdGirdle[1]->isEnabled());
  for (const char* key : {"3", "0", "/", "1", "2", "0"}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(box, &press);
  }
  EXPECT_EQ(box->text(), "30/120");
  EXPECT_TRUE(Main().chkGirdle[1]->isEnabled());
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(box, &out);
  const PlotRecord& r = App().plots.gPlotData(1);
  EXPECT_NEAR(r.Girdles(2, 1).number().value_or(0), 60 * 3.14159265358979 / 180, 1e-6);
  Main().chkGirdle[1]->click();
  EXPECT_TRUE(r.Girdles(0, 1).number().value_or(0) != 0);

  // Box 0 is computed: typing into it changes nothing.
  QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString("7"));
  QApplication::sendEvent(Main().txtGirdle[0], &typed);
  EXPECT_EQ(Main().txtGirdle[0]->text(), QString::fromStdString(r.Girdles(1, 0).text()));

  // One step of the slider: the caption and the slider show 30.
  Main().sldGridDensity->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QApplication::processEvents();
  EXPECT_EQ(Main().panGridDensity->text(), "30");
  EXPECT_EQ(Main().sldGridDensity->value(), 30);

  PlotPictureMouseMove(1, 0, 0, 500, 500);
  EXPECT_EQ(Main().panDipAzBox->text(), "30-045  (Pole to Plane: 60/225)");
  EXPECT_TRUE(pictures::MatchesControl(Main().grab().toImage(), "main_window_girdle_panel.png"));
}

TEST_F(ProgramRunTest, TheExitAsksAboutChangedPlotsAndCancelKeepsTheProgramRunning) {
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  ASSERT_EQ(PlotWindows().size(), 1u);
  Main().cmdBlankButton->trigger();
  ASSERT_EQ(PlotWindows().size(), 2u);
  App().plots.gPlotData(1).Changed = kTrue16;
  App().plots.gPlotData(2).NumData = 1;  // typed in, never saved
  boxes.shown.clear();

  runner.scripts.push_back([](ModalDialog& d) { static_cast<SavePlotsDialog&>(d).Click(0); });
  Main().close();
  QApplication::processEvents();
  EXPECT_TRUE(Main().isVisible());
  EXPECT_EQ(PlotWindows().size(), 2u);
  EXPECT_EQ(App().shell.gAppClosing, 0);
  EXPECT_EQ(IniSettingsStore(settingsPath).read("StartUp", "LastUsedVersion", "none"), "none");

  // "Exit - skip all": no further question, and the exit settings are written.
  runner.scripts.push_back([](ModalDialog& d) { static_cast<SavePlotsDialog&>(d).Click(3); });
  Main().close();
  QApplication::processEvents();
  EXPECT_FALSE(Main().isVisible());
  EXPECT_TRUE(PlotWindows().empty());
  EXPECT_TRUE(boxes.shown.empty());
  IniSettingsStore stored(settingsPath);
  EXPECT_EQ(stored.read("StartUp", "LastUsedVersion", ""), "9.51 ");
}

TEST_F(ProgramRunTest, TogglesShowTheirModelAndAClickRunsTheHandlerOnce) {
  Start();
  // The plot-type handler takes equal angle as the type of the plots to come.
  QAction* equalAngle = Main().toggles.at({ToolbarGroup::PlotType, 2});
  equalAngle->trigger();
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kEqualAngle);
  EXPECT_TRUE(equalAngle->isChecked());
  EXPECT_FALSE(Main().toggles.at({ToolbarGroup::PlotType, 1})->isChecked());
  EXPECT_TRUE(App().shell.toolbar.Button(ToolbarGroup::PlotType, 2).pressed);
  App().plots.gNewPlotType = PlotType::kEqualArea;
  equalAngle->trigger();  // pressing the pressed button of a set changes nothing
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kEqualArea);
  EXPECT_TRUE(equalAngle->isChecked());
}

TEST_F(ProgramRunTest, ThePlotMenuSwitchesTheDataTypeAndThePlotImageIsCopiedOnWhite) {
  Start();
  OpenPlanesFromIntro("planes_c1.txt");
  ASSERT_EQ(PlotWindows().size(), 1u);
  const int32_t plot = App().plots.gCurrentPlot;

  QAction* lines = MenuItem("&Plot", "&Lines");
  ASSERT_NE(lines, nullptr);
  lines->trigger();
  QApplication::processEvents();
  EXPECT_EQ(App().plots.gPlotData(plot).DataType, DataType::kLines);
  EXPECT_TRUE(Main().toggles.at({ToolbarGroup::DataType, 2})->isChecked());
  EXPECT_TRUE(MenuItem("&Plot", "&Lines")->isChecked());
  EXPECT_FALSE(MenuItem("&Plot", "&Planes")->isChecked());
  EXPECT_TRUE(MenuItem("&View", "&View Raw File Data")->isEnabled());

  QApplication::clipboard()->clear();
  QAction* copy = MenuItem("&File", "Copy plot &image to Clipboard");
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  QApplication::processEvents();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.pixel(1, 1), qRgb(255, 255, 255));  // outside the net: white, not grey
  // The window's own picture has its background back.
  const QImage& own = PlotWindows()[0]->Form()->picStereoArea->Surface().Image();
  EXPECT_NE(own.pixel(1, 1), qRgb(255, 255, 255));
}

// The menus and keys of a plot window as the user drives them: a marquee drawn
// on a freshly opened plot, the Delete key, Edit > Delete chosen on the menu
// bar, and the File menu's title clicked afterwards.
// Edit > Delete is chosen on the menu bar, or on the Edit menu a right click
// pops up on the picture, which is the menu bar's own Edit menu.
// Through the menu bar's Edit menu, or the one a right click opens.
class MarqueedPointEdits : public ProgramRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MarqueedPointEdits, TheDeleteKeyAndTheMenusActOnTheMarqueedPoints) {
  const bool popup = GetParam();
  SCOPED_TRACE(popup ? "right-click Edit menu" : "menu bar");
  Start();
  OpenPlanesFromIntro("planes_c1.txt");
  ASSERT_EQ(PlotWindows().size(), 1u);
  const std::size_t dialogsBefore = files.shown.size();
  const int32_t plot = App().plots.gCurrentPlot;
  QWidget* picture = PlotWindows()[0]->Form()->picStereoArea;
  auto mouse = [](QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
    QApplication::processEvents();
  };
  auto click = [&](QWidget* to, QPoint at) {
    mouse(to, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(to, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  };
  // A marquee from one point of the picture to another.
  auto marquee = [&](QPoint from, QPoint to) {
    mouse(picture, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(picture, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::LeftButton);
    mouse(picture, QEvent::MouseMove, to, Qt::LeftButton, Qt::LeftButton);
    mouse(picture, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  };
  const int w = picture->width(), h = picture->height();
  ASSERT_EQ(App().plots.gPlotData(plot).NumData, 5);
  // The middle of the net, where three of the five poles lie.
  marquee(QPoint(w / 4, h / 4), QPoint(w * 3 / 4, h * 3 / 4));
  ASSERT_NE(App().edit.gMarquee[6], 0.0f);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(picture, &del);  // the picture clicked has the focus
  QApplication::processEvents();
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 2);

  // The whole picture, then Delete on the Edit menu.
  marquee(QPoint(1, 1), QPoint(w - 2, h - 2));
  QMenuBar* bar = Main().menuBar();
  auto top = [&](const QString& title) -> QAction* {
    for (QAction* a : bar->actions())
      if (a->isVisible() && a->text() == title) return a;
    return nullptr;
  };
  QAction* edit = top("&Edit");
  ASSERT_NE(edit, nullptr);
  if (popup)
    mouse(picture, QEvent::MouseButtonRelease, QPoint(w / 2, h / 2), Qt::RightButton, Qt::NoButton);
  else
    click(bar, bar->actionGeometry(edit).center());
  ASSERT_TRUE(edit->menu()->isVisible());
  QAction* remove = MenuItem("&Edit", "&Delete");
  ASSERT_NE(remove, nullptr);
  ASSERT_TRUE(remove->isEnabled());
  click(edit->menu(), edit->menu()->actionGeometry(remove).center());
  EXPECT_FALSE(edit->menu()->isVisible());
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 0);

  // The File menu's title opens the File menu, and nothing else.
  QAction* file = top("&File");
  ASSERT_NE(file, nullptr);
  click(bar, bar->actionGeometry(file).center());
  EXPECT_TRUE(file->menu()->isVisible());
  EXPECT_EQ(files.shown.size(), dialogsBefore);
  EXPECT_EQ(PlotWindows().size(), 1u);
  file->menu()->hide();
}

INSTANTIATE_TEST_SUITE_P(MenuBarOrPopup, MarqueedPointEdits, ::testing::Bool());

// Closing the GIS link from one plot window resets the link items of every
// window, and the main window's once the last plot has gone.
TEST_F(ProgramRunTest, ClosingTheGisLinkFromOnePlotWindowOffersLinkingAgainInEveryWindow) {
  Start();
  QAction* link = MenuItem("&File", "&MapInfo Link...");
  ASSERT_NE(link, nullptr);
  link->trigger();
  QApplication::processEvents();
  ASSERT_NE(App().mapinfo.gMapInfoLinked, 0);
  Main().cmdBlankButton->trigger();
  Main().cmdBlankButton->trigger();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 2u);
  for (PlotSubWindow* sub : PlotWindows()) {
    ASSERT_NE(FormItem(sub->Form(), "&File", "Clos&e MapInfo Link"), nullptr);
    EXPECT_TRUE(FormItem(sub->Form(), "&File", "Clos&e MapInfo Link")->isEnabled());
    EXPECT_TRUE(FormMenu(sub->Form(), "&MapInfo")->menuAction()->isVisible());
  }

  FormItem(PlotWindows()[1]->Form(), "&File", "Clos&e MapInfo Link")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(App().mapinfo.gMapInfoLinked, 0);
  for (PlotSubWindow* sub : PlotWindows()) {
    SCOPED_TRACE(sub->Form()->Tag());
    EXPECT_TRUE(FormItem(sub->Form(), "&File", "Lin&k to Mapinfo...")->isEnabled());
    EXPECT_FALSE(FormItem(sub->Form(), "&File", "Clos&e MapInfo Link")->isEnabled());
    EXPECT_FALSE(FormMenu(sub->Form(), "&MapInfo")->menuAction()->isVisible());
  }
  EXPECT_TRUE(pictures::MatchesControl(Main().grab().toImage(), "main_window_after_gis_link.png"));

  for (PlotSubWindow* sub : PlotWindows()) EXPECT_TRUE(sub->close());
  QApplication::processEvents();
  ASSERT_TRUE(PlotWindows().empty());
  EXPECT_FALSE(MenuTitles().contains("&MapInfo"));
  EXPECT_TRUE(MenuItem("&File", "&MapInfo Link...")->isEnabled());
  EXPECT_FALSE(MenuItem("&File", "&Unload MapInfo Link...")->isEnabled());
}

}  // namespace
}  // namespace tv
