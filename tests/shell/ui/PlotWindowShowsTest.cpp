// What a plot window shows on the screen, looked at in its widgets after each
// route that changes it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../../platform/GisFixture.h"
#include "../../platform/ui/WindowDriving.h"
#include "AppState.h"
#include "RunningProgram.h"
#include "analysis/ui/ClassificationDialog.h"
#include "analysis/ui/RotationDialog.h"
#include "analysis/ui/SmallCircleDialog.h"
#include "data/FormatDialogModel.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/TableImport.h"
#include "mapinfo/ui/GisLinkRun.h"
#include "mapinfo/ui/LinkWindow.h"
#include "platform/gis/GisSession.h"
#include "platform/gis/GisSessionAutomation.h"
#include "platform/qt/GisMapView.h"
#include "shell/ui/IntroScreen.h"
#include "shell/ui/PlotForm.h"

namespace tv {
namespace {

using tv::testing::FixtureSite;
using tv::testing::FixtureSites;
using tv::testing::GisFixture;

template <typename W>
W* TopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = dynamic_cast<W*>(w)) return found;
  return nullptr;
}

class PlotWindowShows : public RunningProgram {
 public:
  frmPlotForms* Form(int32_t plot) {
    for (PlotSubWindow* sub : PlotWindows())
      if (sub->Form()->Tag() == plot) return sub->Form();
    return nullptr;
  }
  // A GIS session already running, with the sites' table open in it.
  void OpenSitesInRunningGis(const GisFixture& tables) {
    int32_t error = 0;
    run->GisLink().Automation().Create(kGisProgId, error);
    session = run->GisLink().Automation().Session();
    ASSERT_NE(session, nullptr);
    std::string why;
    ASSERT_FALSE(session->OpenTables(tables.tab, why).empty()) << why;
  }
  // The data-format dialog confirmed with the sites' dips and dip directions as planes.
  void SitesAsPlanes() {
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kDataFormatsPage);
      f.TypeComboText(Cbo::Columns, 0, "2");
      f.TypeComboText(Cbo::Columns, 1, "3");
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kPlanes);
    });
  }

  std::shared_ptr<gis::GisSession> session;
};

constexpr QRgb kCovered = 0x010203;

// An image of a picture box with what may stand over the box blanked out: its
// own controls, the window's other controls and what lies outside the window.
QImage WithoutControls(QImage image, const PictureBox* box) {
  QRegion covered(image.rect());
  covered -= QRect(-box->pos(), box->parentWidget()->size());
  for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) covered += child->geometry();
  for (const QWidget* other :
       box->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (other != box && other->isVisible()) covered += other->geometry().translated(-box->pos());
  QPainter p(&image);
  for (const QRect& r : covered) p.fillRect(r, QColor(kCovered));
  return image;
}

// What the screen shows of a picture box: the pixels its window has painted,
// as the platform holds them (a grab would paint the box afresh).
QImage OnScreen(PictureBox* box) {
  QWidget* top = box->window();
  const QPoint at = box->mapTo(top, QPoint(0, 0));
  return WithoutControls(top->screen()
                             ->grabWindow(top->winId(), at.x(), at.y(), box->width(), box->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32),
                         box);
}

QRgb QtRgb(Rgb c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xFFFFFF; }

// What the box's picture holds, beside the controls.
QImage Drawn(PictureBox* box) { return WithoutControls(box->Surface().Image(), box); }

// Each route that draws on a plot's picture from outside the plot window: once
// events have run, the screen shows the picture as drawn.
struct DrawingRoute {
  const char* name;
  std::function<void(GeolPlotMain&)> draw;
};
const DrawingRoute kDrawingRoutes[] = {
    {"a small circle typed and shown",
     [](GeolPlotMain& main) {
       main.cmdSmallCircle->trigger();
       QApplication::processEvents();
       auto* dialog = TopLevel<frmSmallCircle>();
       ASSERT_TRUE(dialog && dialog->isVisible());
       driving::Type(dialog->txtSmallCircle[1], "10");
       driving::Type(dialog->txtSmallCircle[2], "225");
       driving::Type(dialog->txtSmallCircle[3], "30");
       dialog->chkSmallCircle[1]->click();
       ASSERT_TRUE(dialog->chkSmallCircle[1]->isChecked());
     }},
    {"the data turned in the rotation dialog",
     [](GeolPlotMain& main) {
       main.cmdRotateButton->trigger();
       QApplication::processEvents();
       auto* dialog = TopLevel<frmRotationMenu>();
       ASSERT_TRUE(dialog && dialog->isVisible());
       driving::Type(dialog->txtRotAngle[1], "0");
       driving::Type(dialog->txtRotAngle[2], "90");
       driving::Type(dialog->txtRotAngle[4], "40");
       dialog->cmdRotGo[1]->click();
     }},
    {"classes applied in the classification dialog",
     [](GeolPlotMain& main) {
       main.toggles.at({ToolbarGroup::Classification, 0})->trigger();
       QApplication::processEvents();
       auto* dialog = TopLevel<frmDataClassification>();
       ASSERT_TRUE(dialog && dialog->isVisible());
       dialog->optDataClassif[1]->click();
       driving::Type(dialog->cboNumClasses[0]->lineEdit(), "4");
       dialog->OKButton->click();
     }},
};

class DrawingRoutes : public PlotWindowShows, public ::testing::WithParamInterface<DrawingRoute> {};

TEST_P(DrawingRoutes, ThePictureOnScreenFollowsEveryDrawingRoute) {
  const DrawingRoute& route = GetParam();
  SCOPED_TRACE(route.name);
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  frmPlotForms* form = Form(1);
  ASSERT_NE(form, nullptr);
  PictureBox* net = form->picStereoArea;
  const QImage before = Drawn(net);
  ASSERT_TRUE(OnScreen(net) == before);
  route.draw(Main());
  QApplication::processEvents();
  EXPECT_FALSE(Drawn(net) == before);
  EXPECT_TRUE(OnScreen(net) == Drawn(net));
  EXPECT_TRUE(OnScreen(form->picLegendBox) == Drawn(form->picLegendBox));
}

INSTANTIATE_TEST_SUITE_P(Routes, DrawingRoutes, ::testing::ValuesIn(kDrawingRoutes));

TEST_F(PlotWindowShows, ThePictureOnScreenShowsASelectionPassedFromTheGisMap) {
  ::unsetenv(gis::kNoGisVariable);
  GisFixture tables;
  Start();
  Main().Intro()->cmdStart[2]->click();  // a blank plot first
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(OpenSitesInRunningGis(tables));
  Main().Run([] { LinkToMapInfo(); });
  ASSERT_EQ(App().mapinfo.gMapInfoLinked, kLinkAttached);
  // The only open table taken in as a new plot: dips and dip directions as planes.
  SitesAsPlanes();
  Main().Run([] { PasteMITable(kImportNewPlot); });
  const int32_t plot = App().plots.gCurrentPlot;
  frmPlotForms* form = Form(plot);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(App().plots.gPlotData(plot).NumData, 30);
  Main().Run([] { RunMIWindowCommand(1); });  // a map of the sites
  QApplication::processEvents();
  ASSERT_GE(App().mapinfo.gLinkWindows.size(), 2u);
  auto& link = static_cast<QtLinkWindow&>(*App().mapinfo.gLinkWindows[1]);
  GisMapView* map = link.Form()->HostArea()->findChild<GisMapView*>();
  ASSERT_NE(map, nullptr);

  PictureBox* net = form->picStereoArea;
  const QImage before = Drawn(net);
  ASSERT_TRUE(OnScreen(net) == before);
  // The link's own point tool on the eighth site selects its point on the plot.
  Main().Run([] { RunMISelectCommand(0); });
  const FixtureSite& site = FixtureSites()[7];
  const gis::Point p = gis::GisSession::ToPixel(*session->FindWindow(map->Id()), {site.x, site.y});
  driving::Click(map, QPointF(std::round(p.x), std::round(p.y)));
  QApplication::processEvents();
  ASSERT_EQ(App().edit.gSelection.size(), 2u);
  EXPECT_FALSE(Drawn(net) == before);
  EXPECT_TRUE(OnScreen(net) == Drawn(net));
  Main().Run([] { CloseMapInfoLink(); });
}

// Straight after start-up, before any start action, the GIS link takes a
// table in as a new plot: the plot window shows its points and their count,
// and its Edit menu offers them to Select All at once.
TEST_F(PlotWindowShows, AGisTableImportedBeforeAnyStartActionBecomesAPlot) {
  ::unsetenv(gis::kNoGisVariable);
  GisFixture tables;
  Start();
  ASSERT_FALSE(App().shell.IntroDone);
  ASSERT_NO_FATAL_FAILURE(OpenSitesInRunningGis(tables));
  Main().Run([] { RunLinkCommand(MapInfoCommand::Link, 0); });
  ASSERT_EQ(App().mapinfo.gMapInfoLinked, kLinkAttached);
  SitesAsPlanes();
  Main().toolMapInfo->actions()[1]->trigger();  // "Plot MapInfo Table in Tarvelin projection"
  QApplication::processEvents();
  const int32_t plot = App().plots.gCurrentPlot;
  frmPlotForms* form = Form(plot);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(App().plots.gPlotData(plot).NumData, 30);
  EXPECT_EQ(form->lblNumBox->text(), "30");
  QAction* selectAll = FormItem(form, "&Edit", "Select &All");
  ASSERT_NE(selectAll, nullptr);
  EXPECT_TRUE(selectAll->isEnabled());
  EXPECT_TRUE(boxes.shown.empty());
  // The first start action after it keeps the plot and its points.
  Main().Intro()->cmdStart[2]->click();
  QApplication::processEvents();
  ASSERT_EQ(App().plots.gPlotData(plot).NumData, 30);
  EXPECT_EQ(App().plots.gDataDip(plot, 1), FixtureSites()[0].dip);
  Main().Run([] { CloseMapInfoLink(); });
}

// Rows [first, last] of a picture in which some pixel of the columns
// [left, right) passes the test, each run of such rows one band.
std::vector<std::pair<int, int>> Bands(const QImage& image, int left, int right,
                                       const std::function<bool(QRgb)>& ink) {
  std::vector<std::pair<int, int>> bands;
  bool open = false;
  for (int y = 0; y < image.height(); ++y) {
    bool any = false;
    for (int x = std::max(0, left); x < std::min(right, image.width()) && !any; ++x)
      any = ink(image.pixel(x, y) & 0xFFFFFF);
    if (any && !open) bands.push_back({y, y});
    if (any) bands.back().second = y;
    open = any;
  }
  return bands;
}

// The class legend as the screen shows it, at the window's first size and in
// windows large and small: row by row, each class's sample stands within the
// rows of its own label.
class ClassLegendWindows : public PlotWindowShows, public ::testing::WithParamInterface<QSize> {};

TEST_P(ClassLegendWindows, EachClassSampleStandsBesideItsLabel) {
  const QSize size = GetParam();
  SCOPED_TRACE(size.width());
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  Main().resize(1600, 1000);
  frmPlotForms* form = Form(1);
  ASSERT_NE(form, nullptr);
  if (size.isValid()) {
    form->parentWidget()->resize(size);
    QApplication::processEvents();
    form->cmdResizeButton->click();
  }
  Main().toggles.at({ToolbarGroup::Classification, 0})->trigger();
  QApplication::processEvents();
  auto* dialog = TopLevel<frmDataClassification>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  dialog->optDataClassif[1]->click();
  driving::Type(dialog->cboNumClasses[0]->lineEdit(), "4");
  ASSERT_TRUE(dialog->chkShowOthers[0]->isChecked() && dialog->chkShowOthers[1]->isChecked());
  dialog->OKButton->click();
  QApplication::processEvents();

  PictureBox* legend = form->picLegendBox;
  const QImage shown = OnScreen(legend);
  driving::CheckPicture(shown, QString("class-legend-%1.png").arg(size.width()));
  const QRgb text = QtRgb(static_cast<Rgb>(App().settings.gFontColours[2]));
  const QRgb paper = QtRgb(legend->Surface().BackColor());
  auto isText = [text](QRgb c) { return c == text; };
  auto isSample = [text, paper](QRgb c) { return c != text && c != paper && c != kCovered; };
  const QImageSurface& s = legend->Surface();
  const int samplesEnd = static_cast<int>(s.DeviceX(55));
  const int textFrom = static_cast<int>(s.DeviceX(65));
  const auto labels = Bands(shown, textFrom, shown.width(), isText);
  const auto samples = Bands(shown, 0, samplesEnd, isSample);
  // The heading, then "> 23", four classes and "< 0".
  ASSERT_EQ(labels.size(), 7u);
  ASSERT_EQ(samples.size(), 6u);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const int middle = (samples[k].first + samples[k].second) / 2;
    EXPECT_GE(middle, labels[k + 1].first) << "entry " << k;
    EXPECT_LE(middle, labels[k + 1].second) << "entry " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(FirstLargeAndSmall, ClassLegendWindows,
                         ::testing::Values(QSize(), QSize(1100, 800), QSize(480, 360)));

// The statistics box shows every line whole, in the normal and the advanced
// box and in a second plot: no scrolling sideways, the box inside its window
// and the window inside the window area.
TEST_F(PlotWindowShows, TheStatisticsBoxFitsItsLongestLine) {
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  frmPlotForms* form = Form(1);
  ASSERT_NE(form, nullptr);
  for (int box : {0, 1}) {
    SCOPED_TRACE(box);
    if (box == 1) {
      QAction* advanced = nullptr;
      for (QAction* a : form->findChildren<QAction*>())
        if (a->text() == "Use Advanced Statistics Box") advanced = a;
      ASSERT_NE(advanced, nullptr);
      advanced->trigger();
    }
    QApplication::processEvents();
    QPlainTextEdit* edit = form->txtStatsBox[static_cast<std::size_t>(box)];
    ASSERT_TRUE(edit->isVisible());
    ASSERT_GT(edit->document()->blockCount(), 5);
    EXPECT_EQ(edit->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(edit->geometry().right(), form->width() - 1);
    const QRect area = Main().mdiArea->viewport()->rect();
    EXPECT_TRUE(area.contains(form->parentWidget()->geometry()));
  }
  driving::CheckPicture(Main().grab().toImage(), "plot-window-statistics.png");

  // A second plot, opened at the right edge of the area, makes room the same way.
  Main().resize(1280, 900);
  files.Queue(FileChoice{Fixture("planes_displacement.txt"), 1});
  PlanesWithValues();
  Main().cmdOpenButton->trigger();
  QApplication::processEvents();
  frmPlotForms* second = Form(2);
  ASSERT_NE(second, nullptr);
  // It takes the advanced box, as the plot before had it.
  QPlainTextEdit* edit = second->txtStatsBox[1];
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(edit->geometry().right(), second->width() - 1);
  EXPECT_TRUE(Main().mdiArea->viewport()->rect().contains(second->parentWidget()->geometry()));
  driving::CheckPicture(Main().grab().toImage(), "plot-windows-statistics.png");
}

// In a short plot window the statistics box ends at the window's bottom edge
// and scrolls, whether the window was laid out again at its new size or only
// made smaller.
class ShortWindows : public PlotWindowShows, public ::testing::WithParamInterface<bool> {};

TEST_P(ShortWindows, TheStatisticsBoxEndsWithinAShortWindow) {
  const bool replot = GetParam();
  SCOPED_TRACE(replot ? "laid out again" : "made smaller");
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  Main().resize(1280, 900);
  frmPlotForms* form = Form(1);
  ASSERT_NE(form, nullptr);
  QPlainTextEdit* edit = form->txtStatsBox[0];
  ASSERT_TRUE(edit->isVisible());
  form->parentWidget()->resize(900, 260);
  QApplication::processEvents();
  if (replot) form->cmdResizeButton->click();
  QApplication::processEvents();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_LE(edit->geometry().bottom(), form->height() - 1)
      << "box " << edit->y() << "+" << edit->height() << " in a window " << form->height()
      << " high";
  EXPECT_GT(edit->height(), 0);
  EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);
  // Taller again, the box takes its own height back.
  form->parentWidget()->resize(900, 900);
  QApplication::processEvents();
  form->cmdResizeButton->click();
  QApplication::processEvents();
  EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0);
}

INSTANTIATE_TEST_SUITE_P(LaidOutAgainOrMadeSmaller, ShortWindows, ::testing::Bool());

// After the points are deleted or cut, the window shows no statistics of
// them and counts none; Undo Cut brings both back.
class AllPointsRemoved : public PlotWindowShows,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(AllPointsRemoved, APlotWhosePointsAreAllRemovedShowsNoStatisticsOfThem) {
  const char* removal = GetParam();
  SCOPED_TRACE(removal);
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  frmPlotForms* form = Form(1);
  ASSERT_NE(form, nullptr);
  QPlainTextEdit* box = form->txtStatsBox[0];
  ASSERT_TRUE(box->isVisible());
  ASSERT_TRUE(box->toPlainText().startsWith("No. of Data = 5")) << box->toPlainText().toStdString();
  ASSERT_EQ(form->lblNumBox->text(), "5");
  for (const char* item : {"Select &All", removal}) {
    QAction* action = MenuItem("&Edit", item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    QApplication::processEvents();
  }
  EXPECT_EQ(form->lblNumBox->text(), "0");
  for (QPlainTextEdit* each : form->txtStatsBox) {
    EXPECT_FALSE(each->isVisible());
    EXPECT_EQ(each->toPlainText().toStdString(), "");
  }
  if (std::string(removal) == "Cu&t") {
    QAction* undo = MenuItem("&Edit", "&Undo Cut");
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->lblNumBox->text(), "5");
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->toPlainText().startsWith("No. of Data = 5"))
        << box->toPlainText().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(DeleteAndCut, AllPointsRemoved, ::testing::Values("&Delete", "Cu&t"));

// Both items under Edit > Rotate Data... open the rotation dialog on the
// active plot, as the toolbar's Rotate button does.
class RotateDataItems : public PlotWindowShows,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(RotateDataItems, TheRotateDataItemsOpenTheRotationDialog) {
  const char* item = GetParam();
  SCOPED_TRACE(item);
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  frmPlotForms* form = Form(1);
  ASSERT_NE(form, nullptr);
  QAction* action = nullptr;
  for (QAction* a : form->findChildren<QAction*>())
    if (a->text() == item) action = a;
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  auto* dialog = TopLevel<frmRotationMenu>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle().toStdString().rfind("Rotate: Plot 1", 0), 0u)
      << dialog->windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothItems, RotateDataItems,
                         ::testing::Values("&Other Rotations...",
                                           "&Unfold to horizontal about lineation"));

// The menu bar keeps the active plot window's menus while a tool dialog of
// that plot has the focus, and after the dialog closes.
TEST_F(PlotWindowShows, TheMenuBarKeepsThePlotsMenusWhileAToolDialogIsUsed) {
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  ASSERT_NE(MenuItem("&File", "&Save As..."), nullptr);
  Main().cmdRotateButton->trigger();
  QApplication::processEvents();
  auto* dialog = TopLevel<frmRotationMenu>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  dialog->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), dialog);
  EXPECT_NE(MenuItem("&File", "&Save As..."), nullptr);
  EXPECT_NE(MenuItem("&Edit", "&Delete"), nullptr);
  dialog->cmdRotGo[0]->click();  // Cancel
  QApplication::processEvents();
  // Without a window manager the activation need not come back to the main
  // window: the program is left without an active window.
  QEvent away(QEvent::ApplicationDeactivate);
  QApplication::sendEvent(qApp, &away);
  QApplication::processEvents();
  ASSERT_EQ(Main().mdiArea->activeSubWindow(), nullptr);
  EXPECT_NE(MenuItem("&File", "&Save As..."), nullptr);
  EXPECT_NE(MenuItem("&Plot", "&Rose Diagram"), nullptr);
  EXPECT_EQ(App().plots.gCurrentPlot, 1);
}

// Each tool window and data window opens wholly on a small screen, wherever
// its own place would put it.
struct ToolWindowRoute {
  const char* name;
  std::function<void(PlotWindowShows&)> open;
};
const ToolWindowRoute kToolWindowRoutes[] = {
    {"small circles", [](PlotWindowShows& t) { t.Main().cmdSmallCircle->trigger(); }},
    {"rotation", [](PlotWindowShows& t) { t.Main().cmdRotateButton->trigger(); }},
    {"classification",
     [](PlotWindowShows& t) {
       t.Main().toggles.at({ToolbarGroup::Classification, 0})->trigger();
     }},
    {"rose",
     [](PlotWindowShows& t) {
       t.Main().toggles.at({ToolbarGroup::PlotType, 3})->trigger();
     }},
    {"raw data",
     [](PlotWindowShows& t) {
       QAction* item = t.MenuItem("&View", "&View Raw File Data");
       ASSERT_NE(item, nullptr);
       item->trigger();
     }},
    {"processed data, opened three times",
     [](PlotWindowShows& t) {
       for (int i = 0; i < 3; ++i) {
         QAction* item = t.MenuItem("&View", "Vie&w/Edit/Select processed plot data");
         ASSERT_NE(item, nullptr);
         item->trigger();
         QApplication::processEvents();
         for (QWidget* w : QApplication::topLevelWidgets())
           if (qobject_cast<QDialog*>(w) && w->isVisible() && w != t.Main().Intro()) w->close();
         QApplication::processEvents();
       }
       t.MenuItem("&View", "Vie&w/Edit/Select processed plot data")->trigger();
     }},
};

class ToolWindows : public PlotWindowShows,
                    public ::testing::WithParamInterface<ToolWindowRoute> {};

TEST_P(ToolWindows, EveryToolWindowOpensWhollyOnTheScreen) {
  const ToolWindowRoute& route = GetParam();
  SCOPED_TRACE(route.name);
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  const QRect screen = Main().screen()->availableGeometry();
  std::vector<QWidget*> before;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before.push_back(w);
  route.open(*this);
  QApplication::processEvents();
  int opened = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || std::find(before.begin(), before.end(), w) != before.end()) continue;
    ++opened;
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << w->metaObject()->className() << " at " << frame.x() << "," << frame.y() << " "
        << frame.width() << "x" << frame.height() << " on " << screen.width() << "x"
        << screen.height();
  }
  EXPECT_GE(opened, 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, ToolWindows, ::testing::ValuesIn(kToolWindowRoutes));

// Plots opened one after another, each beside or below the ones before, stand
// inside the main window's window area.
TEST_F(PlotWindowShows, NewPlotWindowsOpenInsideTheWindowArea) {
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  for (int i = 0; i < 3; ++i) {
    Main().cmdBlankButton->trigger();
    QApplication::processEvents();
    files.Queue(FileChoice{Fixture("planes_displacement.txt"), 1});
    PlanesWithValues();
    Main().cmdOpenButton->trigger();
    QApplication::processEvents();
  }
  const QRect area = Main().mdiArea->viewport()->rect();
  int windows = 0;
  for (QMdiSubWindow* w : Main().mdiArea->subWindowList()) {
    auto* sub = dynamic_cast<PlotSubWindow*>(w);
    if (!sub || sub->Unloaded()) continue;
    ++windows;
    EXPECT_TRUE(area.contains(sub->geometry()))
        << sub->windowTitle().toStdString() << " at " << sub->x() << "," << sub->y() << " "
        << sub->width() << "x" << sub->height() << " in " << area.width() << "x" << area.height();
  }
  EXPECT_EQ(windows, 4);  // each blank plot gave way to the file opened after it
}

// Window > Cascade with four plots, as they opened and after Window > Tile:
// each window takes the size a new plot window gets (the main window's area
// has room for it), one step right of and below the one before, inside the
// area and with its plot in view; the window on top stays on top.
TEST_F(PlotWindowShows, CascadedWindowsKeepTheSizeOfANewPlotWindow) {
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  Main().resize(1280, 900);
  for (int i = 0; i < 3; ++i) {
    files.Queue(FileChoice{Fixture("planes_displacement.txt"), 1});
    PlanesWithValues();
    Main().cmdOpenButton->trigger();
    QApplication::processEvents();
  }
  ASSERT_EQ(PlotWindows().size(), 4u);
  const Settings& settings = App().settings;
  const int wide = static_cast<int>(std::lround(settings.PlotWinWidth * Main().width() / 100.0));
  const int high = static_cast<int>(std::lround(settings.PlotWinAspect * wide));
  for (const char* before : {"as opened", "Tile &Vertically", "Tile &Horizontally"}) {
    SCOPED_TRACE(before);
    if (std::string(before) != "as opened") {
      QAction* tile = MenuItem("&Window", before);
      ASSERT_NE(tile, nullptr);
      tile->trigger();
      QApplication::processEvents();
    }
    QMdiSubWindow* active = Main().mdiArea->activeSubWindow();
    QAction* cascade = MenuItem("&Window", "&Cascade");
    ASSERT_NE(cascade, nullptr);
    cascade->trigger();
    QApplication::processEvents();
    const QRect area = Main().mdiArea->viewport()->rect();
    ASSERT_GE(area.width(), wide + 3 * 40);
    ASSERT_GE(area.height(), high + 3 * 40);
    std::vector<PlotSubWindow*> windows;
    for (QMdiSubWindow* w : Main().mdiArea->subWindowList(QMdiArea::StackingOrder))
      if (auto* sub = dynamic_cast<PlotSubWindow*>(w); sub && !sub->Unloaded())
        windows.push_back(sub);
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows.back(), active);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      PlotSubWindow* sub = windows[i];
      SCOPED_TRACE(sub->windowTitle().toStdString());
      const QRect g = sub->geometry();
      // Wider where the statistics box needs it, as a new window is.
      EXPECT_GE(g.width(), wide - 1);
      EXPECT_NEAR(g.height(), high, 1);
      EXPECT_TRUE(area.contains(g))
          << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
      // The client area is the window less its title bar and frame.
      const frmPlotForms* form = sub->Form();
      EXPECT_GE(form->height(), g.height() - 40);
      EXPECT_GT(form->picStereoArea->height(), g.height() / 2);
      if (i > 0) {
        const QPoint step = g.topLeft() - windows[i - 1]->geometry().topLeft();
        EXPECT_GT(step.x(), 0);
        EXPECT_GT(step.y(), 0);
        EXPECT_EQ(step, windows[1]->geometry().topLeft() - windows[0]->geometry().topLeft());
      }
    }
  }
}

// Where the main window's area has no room for the size of a new plot
// window, cascaded windows take what it has, and still each one shows its
// plot and stands inside the area.
TEST_F(PlotWindowShows, CascadedWindowsInASmallAreaTakeWhatItHas) {
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  for (int i = 0; i < 5; ++i) {
    files.Queue(FileChoice{Fixture("planes_displacement.txt"), 1});
    PlanesWithValues();
    Main().cmdOpenButton->trigger();
    QApplication::processEvents();
  }
  App().settings.PlotWinWidth = 90;
  Main().resize(700, 520);
  QApplication::processEvents();
  QAction* cascade = MenuItem("&Window", "&Cascade");
  ASSERT_NE(cascade, nullptr);
  cascade->trigger();
  QApplication::processEvents();
  const QRect area = Main().mdiArea->viewport()->rect();
  const std::vector<PlotSubWindow*> windows = PlotWindows();
  ASSERT_EQ(windows.size(), 6u);
  for (PlotSubWindow* sub : windows) {
    SCOPED_TRACE(sub->windowTitle().toStdString());
    const QRect g = sub->geometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height()
                                  << " in " << area.width() << "x" << area.height();
    EXPECT_GE(g.width(), area.width() / 2);
    EXPECT_GE(g.height(), area.height() / 2);
    EXPECT_GT(sub->Form()->picStereoArea->height(), g.height() / 3);
  }
}

// Window > Tile Horizontally and Tile Vertically with 2, 6 and 10 plots of
// planes, their statistics shown: every window stands whole in the window
// area and in view (none over another), each as large as its share of the
// area allows, side by side or one above another while shares show a plot,
// else in rows and columns as the platform tiles them. The program widens no
// tiled window afterwards, and each lays its plot out inside itself when its
// "Replot into current window" button is pressed.
TEST_F(PlotWindowShows, TiledWindowsAreAllInView) {
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  Main().resize(1640, 1000);
  QApplication::processEvents();
  struct Tile {
    const char* item;
    bool sideBySide;
  };
  int opened = 1;
  for (int count : {2, 6, 10}) {
    for (; opened < count; ++opened) {
      files.Queue(FileChoice{Fixture("planes_displacement.txt"), 1});
      PlanesWithValues();
      Main().cmdOpenButton->trigger();
      QApplication::processEvents();
    }
    ASSERT_EQ(PlotWindows().size(), static_cast<std::size_t>(count));
    for (const Tile& tile : {Tile{"Tile &Horizontally", true}, Tile{"Tile &Vertically", false}}) {
      SCOPED_TRACE(std::to_string(count) + " windows, " + tile.item);
      // Each window first at the size of a new one, so that the tiling must
      // make it smaller.
      QAction* cascade = MenuItem("&Window", "&Cascade");
      ASSERT_NE(cascade, nullptr);
      cascade->trigger();
      QApplication::processEvents();
      QAction* item = MenuItem("&Window", tile.item);
      ASSERT_NE(item, nullptr);
      item->trigger();
      QApplication::processEvents();

      const QRect area = Main().mdiArea->viewport()->rect();
      const std::vector<PlotSubWindow*> windows = PlotWindows();
      bool statistics = false;
      for (PlotSubWindow* sub : windows)
        statistics = statistics || sub->Form()->txtStatsBox[0]->isVisible();
      EXPECT_TRUE(statistics);
      // Two share the area in one line; 1600 by 850 pixels show no six plots
      // in one line, and six or ten stand in three lines as the platform
      // tiles them (of 2, 2, 2 and of 3, 3, 4).
      const bool strips = count == 2;
      const int lines = strips ? 2 : 3;
      const int across = tile.sideBySide ? area.width() : area.height();
      // What shows of each window: its frame less the windows above it.
      QRegion above;
      long long covered = 0;
      std::set<int> starts;
      QList<QMdiSubWindow*> stacked = Main().mdiArea->subWindowList(QMdiArea::StackingOrder);
      std::reverse(stacked.begin(), stacked.end());  // the top one first
      for (QMdiSubWindow* w : stacked) {
        const QRect g = w->geometry();
        SCOPED_TRACE(w->windowTitle().toStdString() + " at " + std::to_string(g.x()) + "," +
                     std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
                     std::to_string(g.height()) + " in " + std::to_string(area.width()) + "x" +
                     std::to_string(area.height()));
        EXPECT_TRUE(area.contains(g));
        EXPECT_TRUE((QRegion(g) - above) == QRegion(g));  // whole in view
        above += g;
        covered += static_cast<long long>(g.width()) * g.height();
        starts.insert(tile.sideBySide ? g.x() : g.y());
        // Its share: the area split into lines, each line into its windows.
        EXPECT_GE(tile.sideBySide ? g.width() : g.height(), across / lines - 1);
        if (strips) {
          EXPECT_EQ(tile.sideBySide ? g.height() : g.width(),
                    tile.sideBySide ? area.height() : area.width());
        }
      }
      EXPECT_EQ(covered, static_cast<long long>(area.width()) * area.height());
      EXPECT_EQ(static_cast<int>(starts.size()), lines);

      // Laid out for its size, each window's plot stands inside it, and no
      // window moves or grows.
      std::vector<QRect> tiled;
      for (PlotSubWindow* sub : windows) tiled.push_back(sub->geometry());
      for (PlotSubWindow* sub : windows) {
        frmPlotForms* form = sub->Form();
        EXPECT_TRUE(form->cmdResizeButton->isVisible());
        Main().mdiArea->setActiveSubWindow(sub);
        QApplication::processEvents();
        form->cmdResizeButton->click();
        QApplication::processEvents();
        // The layout takes the window's lengths with its frame: a pixel of
        // rounding either way.
        const QRect picture = form->picStereoArea->geometry();
        EXPECT_LE(picture.right(), form->width());
        EXPECT_LE(picture.bottom(), form->height());
        EXPECT_GT(picture.width(), 0);
      }
      for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(windows[i]->geometry(), tiled[i]) << windows[i]->windowTitle().toStdString();
    }
  }
}

// The legend of every symbol mode, in the plot window as it opens, laid out
// again and maximised: every line of it ends inside the legend box, which
// stands whole in the window. Beta intersections name the count whole: "10
// intersections of 5 planes", "19701 intersections of 199 planes".
TEST_F(PlotWindowShows, TheLegendBoxHoldsEveryLineOfItsText) {
  const std::filesystem::path planes = folder / "199 planes.txt";
  {
    std::ofstream out(planes);
    for (int i = 0; i < 199; ++i) out << 10 + i * 37 % 80 << "\t" << i * 53 % 360 << "\r\n";
  }
  const std::filesystem::path five = folder / "5 planes.txt";
  std::ofstream(five) << "30\t045\r\n60\t120\r\n45\t270\r\n80\t200\r\n20\t330\r\n";
  struct Mode {
    const char* what;
    ToolbarGroup group;
    int button;
    bool text;  // whether its legend has any
  };
  const Mode modes[] = {
      {"great circles", ToolbarGroup::Symbol, 0, false},
      {"points", ToolbarGroup::Symbol, 1, false},
      {"beta intersections", ToolbarGroup::Symbol, 2, true},
      {"point densities", ToolbarGroup::Symbol, 3, true},
      {"gridded densities", ToolbarGroup::Symbol, 4, true},
      {"contours", ToolbarGroup::Symbol, 5, true},
      {"contours and gridded densities", ToolbarGroup::Symbol, 6, true},
      {"polar lines", ToolbarGroup::DataType, 3, true},
  };
  PlotAsPlanes();
  Start(five.string());
  Main().resize(1280, 900);
  files.Queue(FileChoice{planes.string(), 1});
  PlotAsPlanes();
  Main().cmdOpenButton->trigger();
  QApplication::processEvents();
  for (const int32_t plot : {1, 2}) {
    frmPlotForms* form = Form(plot);
    ASSERT_NE(form, nullptr);
    const std::string count = plot == 1 ? "5" : "199";
    PictureBox* legend = form->picLegendBox;
    for (const char* window : {"as opened", "laid out again", "maximised"}) {
      SCOPED_TRACE(std::string(window) + ", " + count + " planes");
      QMdiSubWindow* sub = static_cast<QMdiSubWindow*>(form->parentWidget());
      Main().mdiArea->setActiveSubWindow(sub);
      if (std::string(window) == "maximised") sub->showMaximized();
      QApplication::processEvents();
      if (std::string(window) != "as opened") form->cmdResizeButton->click();
      QApplication::processEvents();
      for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        Main().toggles.at({m.group, m.button})->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(legend->isVisible());
        QImageSurface& s = legend->Surface();
        EXPECT_EQ(s.TextRight() > 0, m.text);
        EXPECT_LE(s.TextRight(), legend->width());
        EXPECT_LE(legend->geometry().right(), form->width() - 1);
        if (m.button == 2 && m.group == ToolbarGroup::Symbol) {
          const std::string line =
              plot == 1 ? "10 intersections of 5 planes" : "19701 intersections of 199 planes";
          EXPECT_LE(s.DeviceX(s.ScaleLeft() + s.TextWidth(line)), legend->width()) << line;
        }
        if (m.group == ToolbarGroup::DataType) {  // back to planes, shown as points
          Main().toggles.at({ToolbarGroup::DataType, 1})->trigger();
          QApplication::processEvents();
        }
      }
      if (std::string(window) == "maximised") sub->showNormal();
    }
  }
}

// Whether the plot before had its statistics shown or not, a plot that
// receives data shows its statistics box, with the statistics button down.
struct DataRoute {
  const char* name;
  std::function<void(PlotWindowShows&)> make;
};
const DataRoute kDataRoutes[] = {
    {"a file opened",
     [](PlotWindowShows& t) {
       t.files.Queue(FileChoice{Fixture("planes_displacement.txt"), 1});
       t.PlanesWithValues();
       t.Main().cmdOpenButton->trigger();
     }},
    {"data pasted into a blank plot",
     [](PlotWindowShows& t) {
       QApplication::clipboard()->setText("30\t045\r\n60\t120\r\n45\t270\r\n80\t200\r\n");
       t.Main().cmdBlankButton->trigger();
       QApplication::processEvents();
       t.PlotAsPlanes();
       QAction* paste = t.MenuItem("&Edit", "&Paste external data");
       ASSERT_NE(paste, nullptr);
       paste->trigger();
     }},
    {"P and T axes derived from faults",
     [](PlotWindowShows& t) {
       t.files.Queue(FileChoice{Fixture("faults_slip.txt"), 1});
       t.PlotFaultsWithSlipLines();
       t.Main().cmdOpenButton->trigger();
       QApplication::processEvents();
       QAction* axes = t.MenuItem("&Plot", "P &&& T &kinematic axes on single plot");
       ASSERT_NE(axes, nullptr);
       axes->trigger();
     }},
};

class PlotsReceivingData : public PlotWindowShows,
                           public ::testing::WithParamInterface<std::tuple<DataRoute, bool>> {};

TEST_P(PlotsReceivingData, EveryPlotThatReceivesDataShowsItsStatistics) {
  const auto& [route, before] = GetParam();
  SCOPED_TRACE(std::string(route.name) +
               (before ? ", statistics shown before" : ", hidden before"));
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  QAction* statistics = Main().toggles.at({ToolbarGroup::Display, 5});
  ASSERT_TRUE(statistics->isChecked());
  if (!before) statistics->trigger();
  ASSERT_EQ(statistics->isChecked(), before);
  const int32_t previous = App().plots.gCurrentPlot;
  route.make(*this);
  QApplication::processEvents();
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_NE(plot, previous);
  ASSERT_GT(App().plots.gPlotData(plot).NumData, 0);
  EXPECT_TRUE(statistics->isChecked());
  EXPECT_NE(App().plots.gPlotData(plot).ViewOptions[5], kFalse16);
  frmPlotForms* form = Form(plot);
  ASSERT_NE(form, nullptr);
  QPlainTextEdit* box = form->txtStatsBox[0];
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(box->toPlainText().startsWith("No. of Data = ")) << box->toPlainText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(RoutesWithStatisticsShownOrHidden, PlotsReceivingData,
                         ::testing::Combine(::testing::ValuesIn(kDataRoutes), ::testing::Bool()));

// A plot whose statistics are shown keeps its statistics box beside the net
// through every road of an overlay: a file overlaid as lines or by its slip
// lines, an overlay given up at its question, and Save As of an overlaid plot
// cancelled. The box stands while the statistics button is down, with the
// numbers a refresh of the plot gives.
struct OverlayRoute {
  const char* name;
  std::function<void(PlotWindowShows&)> act;
};
// The data-format dialog confirmed with the file's lines plotted as lines.
void LinesAsLines(PlotWindowShows& t) {
  t.runner.scripts.push_back([](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kLines));
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kLines);
  });
}
// Faults overlaid: their slip lines in columns 3 and 4, drawn when `bySlipLines`.
void OverlayFaults(PlotWindowShows& t, bool bySlipLines) {
  t.files.Queue(FileChoice{Fixture("faults_slip.txt"), 1});
  t.runner.scripts.push_back([bySlipLines](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kAppendedDataPage);
    f.ClickCheck(Chk::Appended, 8, false);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kPlanes));
    f.ClickCheck(Chk::SecondaryData, 0, true);
    f.ClickOption(Opt::Secondary, Code(SecondaryDataType::kLine));
    f.TypeComboText(Cbo::Columns, 3, "3");
    f.TypeComboText(Cbo::Columns, 4, "4");
    f.ClickTab(kPlotAsPage);
    f.ClickCheck(Chk::SecondaryData, 0, bySlipLines);
    f.PressDataType(bySlipLines ? DataType::kLines : DataType::kPlanes);
  });
  QAction* overlay = t.MenuItem("&File", "Overla&y ...");
  ASSERT_NE(overlay, nullptr);
  overlay->trigger();
}
void OverlayLines(PlotWindowShows& t) {
  t.files.Queue(FileChoice{Fixture("fisher_k20_lines.txt"), 1});
  LinesAsLines(t);
  QAction* overlay = t.MenuItem("&File", "Overla&y ...");
  ASSERT_NE(overlay, nullptr);
  overlay->trigger();
}
const OverlayRoute kOverlayRoutes[] = {
    {"lines overlaid", OverlayLines},
    {"faults overlaid by their slip lines", [](PlotWindowShows& t) { OverlayFaults(t, true); }},
    {"faults overlaid, the question about their slip lines answered No",
     [](PlotWindowShows& t) {
       t.boxes.answers = {MsgAnswer::No};
       OverlayFaults(t, false);
     }},
    {"Save As of an overlaid plot cancelled",
     [](PlotWindowShows& t) {
       OverlayLines(t);
       QApplication::processEvents();
       QAction* saveAs = t.MenuItem("&File", "&Save As...");
       ASSERT_NE(saveAs, nullptr);
       t.boxes.answers.clear();
       saveAs->trigger();
     }},
};
void PrintTo(const OverlayRoute& r, std::ostream* out) { *out << r.name; }

class OverlaidPlots : public PlotWindowShows, public ::testing::WithParamInterface<OverlayRoute> {};

TEST_P(OverlaidPlots, KeepTheStatisticsBoxWhileItsButtonIsDown) {
  const OverlayRoute& route = GetParam();
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  frmPlotForms* form = Form(1);
  ASSERT_NE(form, nullptr);
  QAction* statistics = Main().toggles.at({ToolbarGroup::Display, 5});
  QPlainTextEdit* box = form->txtStatsBox[0];
  ASSERT_TRUE(statistics->isChecked());
  ASSERT_TRUE(box->isVisible());
  const QString before = box->toPlainText();
  ASSERT_TRUE(before.startsWith("No. of Data = ")) << before.toStdString();

  route.act(*this);
  QApplication::processEvents();
  EXPECT_TRUE(statistics->isChecked());
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(form->txtStatsBox[1]->isVisible());
  EXPECT_EQ(box->toPlainText().toStdString(), before.toStdString());

  QAction* refresh = MenuItem("&Edit", "&Refresh Plot");
  ASSERT_NE(refresh, nullptr);
  refresh->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->toPlainText().toStdString(), before.toStdString());
  // The button released and pressed again hides and shows the box.
  statistics->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(box->isVisible());
  statistics->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(box->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EachRoad, OverlaidPlots, ::testing::ValuesIn(kOverlayRoutes));

}  // namespace
}  // namespace tv
