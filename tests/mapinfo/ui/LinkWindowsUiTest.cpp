// The link with the GIS session of our own, on its real windows: link windows
// in a main window's document area hosting the session's map and browser of the
// GIS fixture, their menus, tools and sizes, and the table-choice dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "../../platform/GisFixture.h"
#include "../../platform/ui/PictureCheck.h"
#include "AppState.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/TableDialog.h"
#include "mapinfo/ui/GisLinkRun.h"
#include "mapinfo/ui/LinkWindow.h"
#include "mapinfo/ui/TableDialog.h"
#include "platform/gis/GisSession.h"
#include "platform/gis/GisSessionAutomation.h"
#include "platform/qt/GisBrowserView.h"
#include "platform/qt/GisMapView.h"
#include "platform/testing/FakePlatform.h"

namespace tv {
namespace {

using tv::testing::FixtureSites;
using tv::testing::GisFixture;

// Three rounds, because handling one event may post others. Qt's processEvents does not deliver
// deferred deletes, so these are sent by hand; without that, windows released by deleteLater would
// still be counted in the area.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Sends the press and the release straight to the widget, so both are handled before this returns
// and a test can check the result on its next line. The point is in the widget's own coordinates.
void Click(QWidget* w, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)),
                    Qt::LeftButton, Qt::LeftButton, modifiers);
  QApplication::sendEvent(w, &press);
  // On a release the second argument still names the left button, but the buttons held down are
  // none.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)),
                      Qt::LeftButton, Qt::NoButton, modifiers);
  QApplication::sendEvent(w, &release);
}

// Each character goes as a key press with key code 0, so the widget gets it from the event's text
// alone. That suits a line edit, not a widget that looks at key codes.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &key);
  }
}

// Pixels of a colour family in a picture.
int CountPixels(const QImage& image, bool (*test)(QColor)) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixelColor(x, y))) ++n;
  return n;
}
// The limits leave room for blended edge pixels: a red of 200, 60, 60 counts, while 180, 0, 0 does
// not, as the red must be above 180.
bool IsSelectedRed(QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }
bool IsLayerBlue(QColor c) { return c.blue() > 120 && c.red() < 80 && c.green() < 100; }

// Stands between the GIS and the link window it calls back: keeps each tool
// text and passes it on.
struct ToolTap : GisCallback {
  // Keeps the text before passing it on, so it is recorded whatever the link window then does with
  // it. `window` must be set before the tap is installed as callback.
  void HandleToolButton(const std::string& info) override {
    tools.push_back(info);
    window->HandleToolButton(info);
  }
  void SetStatusText(const std::string& text) override { window->SetStatusText(text); }
  std::shared_ptr<GisCallback> window;
  std::vector<std::string> tools;
};

// The surroundings of one test: a fake platform, the fixture's files, a shown main window and the
// link's runner on its document area. Tests reach the link through the global App() state, so one
// of these at a time is all that state can serve.
struct UiLink {
  UiLink() {
    ::unsetenv(gis::kNoGisVariable);
    // The area is made as a child of the main window, which deletes it; `area` is a plain pointer
    // to it.
    main.resize(1100, 800);
    area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    run = std::make_unique<GisLinkRun>(&main, area);
    App().hooks.showInfoLine = [this](const std::string& text) { infoLine = text; };
  }
  // A test may have closed the link itself or never got one, hence the check. The body runs before
  // any member is destroyed, so windows awaiting deletion go while the runner and main window
  // still exist.
  ~UiLink() {
    if (App().mapinfo.gMapInfoLinked != 0) CloseMapInfoLink();
    Settle();
  }
  // A session already running with the sites open, as a GIS the user started.
  gis::GisSession& RunningSession() {
    // To be called before LinkToMapInfo: with this session there the link attaches
    // (kLinkAttached), without it the link starts one of its own (kLinkStarted).
    int32_t error = 0;
    run->Automation().Create(kGisProgId, error);
    gis::GisSession& session = *run->Automation().Session();
    std::string why;
    EXPECT_FALSE(session.OpenTables(files.tab, why).empty()) << why;
    return session;
  }
  // Link windows count from 1, as do the entries of gLinkWindowInfo. A number out of range throws
  // from at(), but the cast is unchecked and relies on the windows being those of the Qt runner.
  QtLinkWindow& Link(int n) {
    return static_cast<QtLinkWindow&>(*App().mapinfo.gLinkWindows.at(static_cast<std::size_t>(n)));
  }
  // Null when the window hosts no map, so tests assert the result before they use it.
  GisMapView* MapIn(int n) { return Link(n).Form()->HostArea()->findChild<GisMapView*>(); }
  GisBrowserView* BrowserIn(int n) {
    return Link(n).Form()->HostArea()->findChild<GisBrowserView*>();
  }

  // Members are destroyed in reverse order: the runner goes before the main window it was given,
  // and the platform goes last.
  FakePlatform platform;
  GisFixture files;
  QMainWindow main;
  QMdiArea* area = nullptr;
  std::unique_ptr<GisLinkRun> run;
  std::string infoLine;
};

TEST(GisLinkWindows, HostTheSessionsMapAndBrowserOfTheSites) {
  UiLink f;
  gis::GisSession& session = f.RunningSession();
  LinkToMapInfo();
  EXPECT_EQ(App().mapinfo.gMapInfoLinked, kLinkAttached);
  EXPECT_EQ(f.infoLine,
            "Either use 'Window_Open New Mapper/Browser' or 'File_Open' menu to select a MapInfo "
            "Table for linking");
  ASSERT_EQ(f.area->subWindowList().size(), 1);
  EXPECT_EQ(f.Link(1).Window()->windowTitle(), "MapInfo link window");

  // The map goes into the window the link already opened and the browser gets a new one, so the
  // two commands leave two windows, not three.
  RunMIWindowCommand(1);
  RunMIWindowCommand(0);
  Settle();
  ASSERT_EQ(f.area->subWindowList().size(), 2);
  EXPECT_EQ(f.Link(1).Window()->windowTitle(), "MapInfo Tables: sites");
  EXPECT_EQ(f.Link(2).Window()->windowTitle(), "MapInfo Tables: sites");
  EXPECT_EQ(App().mapinfo.gLinkWindowInfo[1].WindowType, kGisMapWindow);
  EXPECT_EQ(App().mapinfo.gLinkWindowInfo[2].WindowType, kGisBrowserWindow);
  GisMapView* map = f.MapIn(1);
  GisBrowserView* browser = f.BrowserIn(2);
  ASSERT_TRUE(map);
  ASSERT_TRUE(browser);
  EXPECT_EQ(map->geometry(), f.Link(1).Form()->HostArea()->rect());
  EXPECT_EQ(browser->model()->rowCount(), 30);
  EXPECT_EQ(browser->model()->columnCount(), 4);
  EXPECT_EQ(browser->model()->headerData(3, Qt::Horizontal).toString(), "RockType");
  EXPECT_EQ(browser->model()->index(0, 0).data().toString(), "S01");

  ASSERT_TRUE(App().mapinfo.gMIApp->Do("Select * From sites Where RowID = 3 or RowID = 4"));
  EXPECT_EQ(session.SelectedRows(), (std::set<int32_t>{3, 4}));
  Settle();
  // Taken before the windows are moved apart, so this picture shows the map alone as it was laid
  // out.
  const QImage picture = map->grab().toImage();
  // Lower bounds, not exact counts: they show that selected and plain symbols are both drawn,
  // without depending on each pixel.
  EXPECT_GT(CountPixels(picture, IsSelectedRed), 20);
  EXPECT_GT(CountPixels(picture, IsLayerBlue), 200);
  // Row IDs count from 1 and model rows from 0: the selected RowID 3 is row 2, which gets a
  // background, while row 0 is RowID 1 and gets none.
  EXPECT_TRUE(browser->model()->index(2, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(browser->model()->index(0, 0).data(Qt::BackgroundRole).isValid());

  // Moved apart as a user would, to see both.
  f.Link(2).Window()->move(10, 10);
  Settle();
  EXPECT_TRUE(pictures::MatchesControl(f.main.grab().toImage(), "gis-link-windows.png"));
  EXPECT_TRUE(pictures::MatchesControl(picture, "gis-map-window.png"));
}

TEST(GisLinkWindows, TheMapsToolsSelectAndCallTheLinkBack) {
  UiLink f;
  gis::GisSession& session = f.RunningSession();
  LinkToMapInfo();
  RunMIWindowCommand(1);
  Settle();
  GisMapView* map = f.MapIn(1);
  ASSERT_TRUE(map);
  // A reference into the session, not a copy: the zoom at the end of the test is read through it.
  const gis::Window& w = *session.FindWindow(map->Id());
  // Index 7 is the eighth site, hence RowID 8 in the checks below.
  const auto& site = FixtureSites()[7];
  const gis::Point p = gis::GisSession::ToPixel(w, {site.x, site.y});
  // Rounding to whole pixels moves the click up to half a pixel off the site on each axis, which
  // is why the coordinates below are compared with a tolerance of two pixels' worth of map units.
  const QPoint pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));

  RunMISelectCommand(3);  // the point select tool
  Click(map, pixel);
  EXPECT_EQ(session.SelectedRows(), std::set<int32_t>{8});
  EXPECT_EQ(f.infoLine, "1 record selected in sites");

  RunMISelectCommand(0);  // the custom point tool
  // Choosing the tool shows no message, so any box found after the click comes from the click.
  EXPECT_TRUE(f.platform.boxes.shown.empty());
  auto tap = std::make_shared<ToolTap>();
  // The tap takes the place of the link window as the session's callback and must hand each call
  // on to it, or the search checked below would not run.
  tap->window = App().mapinfo.gLinkWindows.at(1);
  App().mapinfo.gMIApp->SetCallback(tap);
  // Emptied so that the hits found afterwards stem from this click.
  App().mapinfo.gMISearchHits.clear();
  Click(map, pixel, Qt::ShiftModifier);
  ASSERT_EQ(tap->tools.size(), 1u);
  // The text is "MI:" followed by fields parted by commas, so substr(3) drops the prefix. NthField
  // counts from 1: the first two are the map coordinates, and the third is "T" for this click made
  // with Shift held.
  const std::string& info = tap->tools[0];
  EXPECT_EQ(info.rfind("MI:", 0), 0u);
  EXPECT_NEAR(Val(NthField(info.substr(3), ",", 1)), site.x, 2 * w.view.unitsPerPixel);
  EXPECT_NEAR(Val(NthField(info.substr(3), ",", 2)), site.y, 2 * w.view.unitsPerPixel);
  EXPECT_EQ(NthField(info.substr(3), ",", 3), "T");
  EXPECT_EQ(NthField(info.substr(3), ",", 7), "2001");
  // The link searched the map at the site clicked.
  const auto& hits = App().mapinfo.gMISearchHits;
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const MISearchHit& h) {
    return h.TableName == "sites" && h.RowID == "8";
  })) << hits.size();
  // No plot to take the selection: the user is told so.
  ASSERT_FALSE(f.platform.boxes.shown.empty());
  EXPECT_EQ(f.platform.boxes.shown.back().text, "You do not yet have any plots to link with.");
  // Remembered so that the last check can show that a click with the zoom tool brings no further
  // message.
  const std::size_t told = f.platform.boxes.shown.size();

  RunMIMapCommand(1);  // zoom-in
  const double before = w.view.unitsPerPixel;
  Click(map, pixel);
  // Zooming in halves the map units a pixel covers: a view at 10 units per pixel would go to 5.
  EXPECT_DOUBLE_EQ(w.view.unitsPerPixel, before / 2);
  EXPECT_EQ(f.platform.boxes.shown.size(), told);
}

TEST(GisLinkWindows, AHostedMapFollowsItsLinkWindowsSize) {
  UiLink f;
  f.RunningSession();
  LinkToMapInfo();
  RunMIWindowCommand(1);
  Settle();
  f.Link(1).Window()->resize(700, 520);
  Settle();
  GisMapView* map = f.MapIn(1);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->size(), f.Link(1).Form()->HostArea()->size());
  // Equal sizes alone would also hold if neither had grown; a window 700 wide leaves more than 600
  // for the map after its frame.
  EXPECT_GT(map->width(), 600);
}

TEST(GisLinkWindows, ClosingTheLinkTakesItsWindowsAndARelinkAttaches) {
  UiLink f;
  gis::GisSession& session = f.RunningSession();
  LinkToMapInfo();
  RunMIWindowCommand(1);
  RunMIWindowCommand(0);
  Settle();
  ASSERT_EQ(session.WindowIds().size(), 2u);
  // This command closes the link: its windows go from the document area and from the session
  // alike, but the session itself is not ended.
  RunMIFileCommand(10);
  Settle();
  EXPECT_TRUE(f.area->subWindowList().isEmpty());
  EXPECT_TRUE(session.WindowIds().empty());
  EXPECT_EQ(App().mapinfo.gMapInfoLinked, 0);
  // The session ran on and still has the table open.
  LinkToMapInfo();
  EXPECT_EQ(App().mapinfo.gMapInfoLinked, kLinkAttached);
  // Entry 0 is an empty placeholder, as tables are counted from 1.
  EXPECT_EQ(App().mapinfo.gMITables, (std::vector<std::string>{"", "sites"}));
  EXPECT_EQ(f.area->subWindowList().size(), 1);
}

TEST(GisLinkWindows, ClosingALinkWindowByItsCloseBoxUnloadsIt) {
  UiLink f;
  f.RunningSession();
  LinkToMapInfo();
  OpenMIWindowHost();
  Settle();
  f.Link(2).Window()->close();
  Settle();
  // The entry of a closed window stays in the list, marked Closed, and the current window falls
  // back to the first.
  EXPECT_TRUE(App().mapinfo.gLinkWindowInfo[2].Closed);
  EXPECT_EQ(App().mapinfo.gCurrentLinkWindow, 1);
  EXPECT_EQ(f.area->subWindowList().size(), 1);
}

TEST(GisLinkWindows, MenusShowTheirModel) {
  UiLink f;
  f.RunningSession();
  LinkToMapInfo();
  RunMIWindowCommand(1);
  Settle();
  frmMapinfo& form = *f.Link(1).Form();
  EXPECT_FALSE(form.mnuQuery[3]->isEnabled());
  EXPECT_FALSE(form.mnuSelect[6]->isVisible());
  EXPECT_FALSE(form.mnuWindow[4]->isEnabled());
  EXPECT_TRUE(form.mnuFile[4]->isSeparator());
  EXPECT_TRUE(form.mnuMapTop->menuAction()->isEnabled());
  EXPECT_EQ(form.mnuFile[0]->text(), "&Open Table...");
  ASSERT_TRUE(form.mnuShowMIToolbar->isCheckable());
  EXPECT_TRUE(form.mnuShowMIToolbar->isChecked());
  // Set first so that the trigger has a known start: it must turn the setting from true to false
  // and take the check mark off.
  App().settings.MIToolbarShow = true;
  form.mnuShowMIToolbar->trigger();
  EXPECT_FALSE(App().settings.MIToolbarShow);
  EXPECT_FALSE(form.mnuShowMIToolbar->isChecked());
  // Without a plot the two items that work on one are off.
  App().plots.gCurrentPlot = 0;
  // The plot number was changed directly, so the menus are brought up to date by hand before their
  // states are read.
  UpdateMIMenus();
  EXPECT_TRUE(form.mnuTarvelin[0]->isEnabled());
  EXPECT_FALSE(form.mnuTarvelin[1]->isEnabled());
}

TEST(GisLinkWindows, OpeningATableFromTheLinkWindowsFileMenu) {
  UiLink f;
  LinkToMapInfo();
  EXPECT_EQ(App().mapinfo.gMapInfoLinked, kLinkStarted);
  EXPECT_EQ(f.infoLine, "Use 'File_Open' to select a MapInfo Table for linking");
  // Queued before the menu item is triggered, as the choice answers the file dialog the item asks
  // for.
  f.platform.files.Queue(FileChoice{f.files.gpkg, 1});
  f.Link(1).Form()->mnuFile[0]->trigger();
  Settle();
  EXPECT_EQ(App().mapinfo.gMITables, (std::vector<std::string>{"", "sites"}));
  EXPECT_EQ(f.Link(1).Window()->windowTitle(), "MapInfo Tables: sites");
  EXPECT_TRUE(f.MapIn(1));
  EXPECT_TRUE(f.Link(1).Form()->mnuWindowTop->menuAction()->isEnabled());
}

TEST(GisLinkWindows, TheTableDialogCompletesTypingToAListedTable) {
  UiLink f;
  gis::GisSession& session = f.RunningSession();
  std::string why;
  session.OpenTables(f.files.WriteShapes("shapes.gpkg"), why);
  LinkToMapInfo();
  frmMITableDialog* window = f.run->TableDialogWindow();
  ASSERT_TRUE(window);
  QString completed, selected;
  bool shown = false;
  // Queued now and run while ShowMITableDialog has the dialog open. It captures locals by
  // reference, which holds because that call ends within this test.
  f.platform.runner.scripts.push_back([&](ModalDialog&) {
    shown = window->isVisible();
    // Typing "ou" completes to "outcrop", with the added "tcrop" selected so that further typing
    // would replace it.
    Type(window->cboMITables->lineEdit(), "ou");
    completed = window->cboMITables->currentText();
    selected = window->cboMITables->lineEdit()->selectedText();
    window->cmdButtons[1]->click();
  });
  App().format.gDialogCancelled = false;
  ShowMITableDialog();
  EXPECT_TRUE(shown);
  EXPECT_EQ(completed, "outcrop");
  EXPECT_EQ(selected, "tcrop");
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(App().mapinfo.gMITableName, "outcrop");
  EXPECT_FALSE(App().format.gDialogCancelled);
  // The window was hidden, not destroyed, so its list and titles can still be read.
  EXPECT_EQ(window->cboMITables->count(), 4);
  EXPECT_EQ(window->fraMIDialog->title(), "Choose MapInfo Table:");
  EXPECT_EQ(window->windowTitle(), "Select MapInfo Table");
}

TEST(GisLinkWindows, TheSwitchMakesTheSessionUnavailable) {
  // The switch is set after this, since the constructor clears it, and cleared again right after
  // the link attempt so that it does not reach other tests.
  UiLink f;
  ::setenv(gis::kNoGisVariable, "1", 1);
  LinkToMapInfo();
  ::unsetenv(gis::kNoGisVariable);
  EXPECT_EQ(App().mapinfo.gMapInfoLinked, 0);
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  EXPECT_EQ(
      f.platform.boxes.shown[0].text,
      "Could not find a Registered MapInfo Application\r\nThe link will have to be abandoned.");
  EXPECT_TRUE(f.area->subWindowList().isEmpty());
}

}  // namespace
}  // namespace tv
