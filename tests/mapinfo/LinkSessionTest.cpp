/*
 * Runs the link from start to close and checks the statements sent to the GIS, the message boxes,
 * the window list and the calls to the main window's hooks. LinkToMapInfo obtains the GIS,
 * installs the tools and opens window 1, OpenMIWindowHost adds further windows, and
 * CloseMapInfoLink takes everything down. The state lives in App(), so each test first builds a
 * LinkFixture and sets any scripted mode or refusal before it starts the link.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LinkDoubles.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkSession.h"

namespace tv {
namespace {

// The main window's side, as the hooks see it.
struct MainWindowRecord {
  // The hooks capture this record's address, so it must neither move nor go away while the link
  // can still call them. Tests make it after the fixture and before LinkToMapInfo, so that the
  // calls made during the start are caught.
  MainWindowRecord() {
    Hooks& h = App().hooks;
    h.showInfoLine = [this](const std::string& t) { infoLine = t; };
    h.showMapInfoToolbar = [this](bool show) { toolbar.push_back(show); };
    h.showMainMapInfoMenu = [this] { ++menuShown; };
    h.resetLinkItems = [this] { ++linkItemsReset; };
  }
  std::string infoLine;
  std::vector<bool> toolbar;
  int menuShown = 0;
  int linkItemsReset = 0;
};

// Compared as a whole, spaces included. IDs 2001 and 2002 come back later, as the last field of
// the tool's callback text and in the Run Menu Command statements.
const char* const kButtonPad =
    "Create ButtonPad \"Custom Tools\" As ToolButton ID 2001 DrawMode 34 Calling OLE "
    "\"HandleToolButton\" "
    "ToolButton ID 2002 DrawMode 32 Calling OLE \"HandleToolButton\"";
const char* const kShortcut =
    "Create Menu \"MapperShortcut\" ID 17 As \"Selector\" Calling 1701, \"Marquee Select\" Calling "
    "1722, "
    "\"Zoom-in\" Calling 1705, \"Zoom-out\" Calling 1706, \"Grabber\" Calling 1702, \"Find "
    "Selection\" "
    "Calling 306, \"Layer Control...\" Calling 801 ";

TEST(StartingTheLink, InstallsToolsAndMenuThenOpensWindowOne) {
  LinkFixture f;
  MainWindowRecord main;
  f.Gis().SetTables({});
  // The setting is what the toolbar hook receives: false here, while ReadsTheOpenTables leaves the
  // setting alone and expects true.
  App().settings.MIToolbarShow = false;
  LinkToMapInfo();

  EXPECT_EQ(f.M().gMapInfoLinked, kLinkStarted);
  EXPECT_EQ(f.M().gMIApp, f.platform.gis.app);
  ASSERT_TRUE(f.M().gMapInfoLink);
  // The list is compared in full and in order, so it also shows that opening window 1 sends no
  // statement of its own.
  EXPECT_EQ(f.Gis().statements,
            (std::vector<std::string>{"Set Application Window 77", kButtonPad, kShortcut}));
  ASSERT_EQ(f.host.made.size(), 1u);
  EXPECT_EQ(f.M().gCurrentLinkWindow, 1);
  EXPECT_EQ(f.Window(1).Tag, "1");
  EXPECT_TRUE(f.Window(1).open);
  // The window became the GIS's callback object when it was activated.
  EXPECT_EQ(f.Gis().Callback().get(), &f.Window(1));
  EXPECT_EQ(main.menuShown, 1);
  EXPECT_EQ(main.toolbar, std::vector<bool>{false});
  // No table open.
  EXPECT_EQ(main.infoLine, "Use 'File_Open' to select a MapInfo Table for linking");
  // Entry 0 is an empty placeholder, so tables count from 1 and a list of one entry means that no
  // table is open.
  EXPECT_EQ(f.M().gMITables, std::vector<std::string>{""});
  EXPECT_TRUE(f.platform.boxes.shown.empty());
}

TEST(StartingTheLink, ReadsTheOpenTables) {
  LinkFixture f;
  MainWindowRecord main;
  f.Gis().SetTables({"Sites", "Faults"});
  LinkToMapInfo();
  EXPECT_EQ(f.M().gMITables, (std::vector<std::string>{"", "Sites", "Faults"}));
  EXPECT_EQ(main.infoLine,
            "Either use 'Window_Open New Mapper/Browser' or 'File_Open' menu to select a MapInfo "
            "Table for linking");
  EXPECT_EQ(main.toolbar, std::vector<bool>{true});
}

TEST(StartingTheLink, ASecondLinkIsRefusedAndOpensNoWindow) {
  LinkFixture f;
  MainWindowRecord main;
  LinkToMapInfo();
  // Taken between the two calls, so that the last check proves the refused link sent nothing to
  // the GIS.
  const std::size_t statements = f.Gis().statements.size();
  LinkToMapInfo();
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  EXPECT_EQ(f.platform.boxes.shown[0].text, "You already are linked to a MapInfo session");
  EXPECT_EQ(f.platform.boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(f.platform.boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(f.host.made.size(), 1u);
  EXPECT_EQ(f.Gis().statements.size(), statements);
}

TEST(StartingTheLink, AnUnavailableGisLeavesNoLinkState) {
  LinkFixture f;
  MainWindowRecord main;
  f.platform.gis.mode = ScriptedGisAutomation::Mode::NotRegistered;
  LinkToMapInfo();
  EXPECT_EQ(f.M().gMapInfoLinked, 0);
  EXPECT_FALSE(f.M().gMapInfoLink);
  EXPECT_FALSE(f.M().gMIApp);
  EXPECT_TRUE(f.host.made.empty());
  EXPECT_EQ(main.menuShown, 0);
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  EXPECT_EQ(
      f.platform.boxes.shown[0].text,
      "Could not find a Registered MapInfo Application\r\nThe link will have to be abandoned.");
}

TEST(StartingTheLink, AFirstWindowThatCannotBeMadeAbandonsTheLink) {
  LinkFixture f;
  MainWindowRecord main;
  // The GIS is obtained without trouble here and only the window fails, so the link has to undo
  // what it has already set up.
  f.host.refuse = true;
  LinkToMapInfo();
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  EXPECT_EQ(
      f.platform.boxes.shown[0].text,
      "An error has occurred trying to open a new MapInfo Window.\r\nThe MapInfo link will have "
      "to be abandoned.");
  EXPECT_EQ(f.platform.boxes.shown[0].icon, MsgIcon::Critical);
  EXPECT_EQ(f.M().gMapInfoLinked, 0);
  EXPECT_FALSE(f.M().gMIApp);
  EXPECT_EQ(f.M().gCurrentLinkWindow, 0);
  EXPECT_EQ(main.menuShown, 0);
  // The single toolbar call is the one that hides it; the start never got as far as showing the
  // toolbar or the menu.
  EXPECT_EQ(main.toolbar, std::vector<bool>{false});
}

TEST(StartingTheLink, ALaterLinkAttachesToTheGisStartedBefore) {
  LinkFixture f;
  MainWindowRecord main;
  LinkToMapInfo();
  EXPECT_EQ(f.M().gMapInfoLinked, kLinkStarted);
  CloseMapInfoLink();
  LinkToMapInfo();
  EXPECT_EQ(f.M().gMapInfoLinked, kLinkAttached);
  // Closing lets go of the GIS without ending it. The second link finds it running, so the link
  // type changes to attached and the count of starts stays at 1.
  EXPECT_EQ(f.platform.gis.starts, 1);
  // Its windows are numbered from 1 again.
  EXPECT_EQ(f.M().gCurrentLinkWindow, 1);
  // Slot 0 is unused, so two entries mean one window.
  EXPECT_EQ(f.M().gLinkWindows.size(), 2u);
}

TEST(LinkWindows, EachNewWindowSitsFurtherLeftAndHigher) {
  LinkFixture f;
  LinkToMapInfo();
  ASSERT_TRUE(OpenMIWindowHost());
  ASSERT_TRUE(OpenMIWindowHost());
  // Main window 12000 x 9000 twips, information line 300, toolbar 420.
  RecordingLinkWindow& one = f.Window(1);
  // The size is 5/12 of the main window: 12000 gives 5000 and 9000 gives 3750. Window 1 then lies
  // at left 12000 - 5400 = 6600 and top 9000 - 5170 = 3830, where the 900 is three times the
  // information line's 300.
  EXPECT_DOUBLE_EQ(one.width, 5000);
  EXPECT_DOUBLE_EQ(one.height, 3750);
  EXPECT_DOUBLE_EQ(one.left, 12000 - (5000 + 400));
  EXPECT_DOUBLE_EQ(one.top, 9000 - (900 + 3750 + 420 + 100));
  RecordingLinkWindow& three = f.Window(3);
  // Window 3 is two steps on from window 1, which makes 400 to the left and 100 up for each step.
  EXPECT_DOUBLE_EQ(one.left - three.left, 800);
  EXPECT_DOUBLE_EQ(one.top - three.top, 200);
  EXPECT_EQ(three.Tag, "3");
  EXPECT_EQ(f.M().gCurrentLinkWindow, 3);
}

TEST(LinkWindows, PlacesRoundToWholeTwips) {
  LinkFixture f;
  f.host.metrics = {1001, 1003, 15.5, 7.25};
  LinkToMapInfo();
  RecordingLinkWindow& one = f.Window(1);
  // x = 417.083.. + 400 -> 817, y = 46.5 + 417.916.. + 7.25 + 100 -> 572.
  EXPECT_DOUBLE_EQ(one.left, 1001 - 817);
  // The offset of 571.67 rounds up to 572, so the top is 431; cutting off the fraction would give
  // 571 and a top of 432. The left offset of 817.08 rounds down, so rounding up throughout would
  // fail as well.
  EXPECT_DOUBLE_EQ(one.top, 1003 - 572);
}

TEST(LinkWindows, UnloadingMovesTheCurrentWindowToTheHighestOpenOne) {
  LinkFixture f;
  LinkToMapInfo();
  OpenMIWindowHost();
  OpenMIWindowHost();
  f.Window(3).Unload();
  EXPECT_EQ(f.M().gCurrentLinkWindow, 2);
  EXPECT_TRUE(f.M().gLinkWindowInfo[3].Closed);
  // Window 1 is not the current one, so unloading it leaves window 2 current.
  f.Window(1).Unload();
  EXPECT_EQ(f.M().gCurrentLinkWindow, 2);
  // A further window keeps counting while one is open.
  OpenMIWindowHost();
  // Windows 1 and 3 are closed, but their numbers are not given out again while window 2 is open,
  // so the new window is 4.
  EXPECT_EQ(f.M().gCurrentLinkWindow, 4);
  f.Window(4).Unload();
  f.Window(2).Unload();
  EXPECT_EQ(f.M().gCurrentLinkWindow, 0);
  // The GIS has no link window left to call back.
  EXPECT_EQ(f.Gis().Callback(), nullptr);
  // With no window open the numbering starts afresh and the old entries are dropped: both lists
  // hold the unused slot 0 and window 1.
  OpenMIWindowHost();
  EXPECT_EQ(f.M().gCurrentLinkWindow, 1);
  EXPECT_EQ(f.M().gLinkWindows.size(), 2u);
  EXPECT_EQ(f.M().gLinkWindowInfo.size(), 2u);
}

TEST(LinkWindows, ActivationMakesAWindowCurrentAndTheCallbackObject) {
  LinkFixture f;
  LinkToMapInfo();
  OpenMIWindowHost();
  f.Window(1).Activate();
  EXPECT_EQ(f.M().gCurrentLinkWindow, 1);
  EXPECT_EQ(f.Gis().Callback().get(), &f.Window(1));
  // A window without a number, or one of an earlier link, changes nothing.
  RecordingLinkWindow stranger(9);
  // The first attempt carries no number. The second carries that of a real window, so a link that
  // went by the Tag alone would make window 2 current.
  stranger.Activate();
  stranger.Tag = "2";
  stranger.Activate();
  stranger.Unload();
  EXPECT_EQ(f.M().gCurrentLinkWindow, 1);
  EXPECT_FALSE(f.M().gLinkWindowInfo[2].Closed);
}

TEST(LinkWindows, ClosingTheLinkUnloadsEveryOpenWindowWhicheverIsActive) {
  LinkFixture f;
  MainWindowRecord main;
  LinkToMapInfo();
  OpenMIWindowHost();
  OpenMIWindowHost();
  // This leaves 1 and 3 open with 1 current, so a close that dealt only with the current window,
  // or only with those numbered below it, would miss window 3.
  f.Window(2).Unload();
  f.Window(1).Activate();
  auto kept = f.host.made;
  App().plots.gCurrentPlot = 0;
  f.M().gMITarLinks.Add(3, "Sites", nullptr);
  CloseMapInfoLink();
  for (auto& window : kept) EXPECT_FALSE(window->open);
  EXPECT_EQ(f.M().gCurrentLinkWindow, 0);
  EXPECT_EQ(f.M().gMapInfoLinked, 0);
  EXPECT_FALSE(f.M().gMIApp);
  EXPECT_FALSE(f.M().gMapInfoLink);
  for (std::size_t n = 1; n < f.M().gLinkWindows.size(); ++n) EXPECT_FALSE(f.M().gLinkWindows[n]);
  // No plot stays linked to a table of the closed link.
  EXPECT_EQ(f.M().gMITarLinks.Count(), 0);
  // Only the last call counts here, since starting the link has already called the hook.
  EXPECT_EQ(main.toolbar.back(), false);
  // The windows offer linking again, once.
  EXPECT_EQ(main.linkItemsReset, 1);
}

TEST(LinkWindows, AMapWindowFollowsItsLinkWindowsSize) {
  LinkFixture f;
  LinkToMapInfo();
  // The scripted GIS answers by the exact text of the expression. This one asks for the handle of
  // its front window, and that handle is what the link passes to MoveWindow.
  f.Gis().answers["WindowInfo(FrontWindow(),12)"] = "4242";
  RecordingLinkWindow& one = f.Window(1);
  one.innerWidth = 640;
  one.innerHeight = 480;
  // A window that hosts nothing yet, and a browser, are not resized.
  LinkWindowResize(one);
  // The type is set by hand because no mapper or browser is opened in this test; it alone decides
  // whether a resize is passed on.
  f.M().gLinkWindowInfo[1].WindowType = kGisBrowserWindow;
  LinkWindowResize(one);
  EXPECT_TRUE(f.host.moves.empty());
  f.M().gLinkWindowInfo[1].WindowType = kGisMapWindow;
  LinkWindowResize(one);
  ASSERT_EQ(f.host.moves.size(), 1u);
  EXPECT_EQ(f.host.moves[0].handle, 4242);
  // The map starts at the link window's inner corner and takes its whole inner size, 640 by 480.
  EXPECT_EQ(f.host.moves[0].left, 0);
  EXPECT_EQ(f.host.moves[0].top, 0);
  EXPECT_EQ(f.host.moves[0].width, 640);
  EXPECT_EQ(f.host.moves[0].height, 480);
  EXPECT_FALSE(f.host.moves[0].repaint);
  // Minimised, or with an answer that is no handle, nothing moves.
  one.minimised = true;
  LinkWindowResize(one);
  one.minimised = false;
  // The text begins with digits, so a reader that stopped at the first other character would take
  // it for handle 12 and move a window.
  f.Gis().answers["WindowInfo(FrontWindow(),12)"] = "12 Or 1";
  LinkWindowResize(one);
  f.Gis().answers.erase("WindowInfo(FrontWindow(),12)");
  LinkWindowResize(one);
  EXPECT_EQ(f.host.moves.size(), 1u);
}

TEST(LinkWindows, StatusTextsOfTheGisGoToTheInformationLine) {
  LinkFixture f;
  MainWindowRecord main;
  LinkToMapInfo();
  auto callback = f.Gis().Callback();
  ASSERT_TRUE(callback);
  callback->SetStatusText("Zoom: 12 km");
  EXPECT_EQ(main.infoLine, "Zoom: 12 km");
}

TEST(LinkWindows, TheCustomToolsAreOpenToTheGis) {
  LinkFixture f;
  LinkToMapInfo();
  // Drops the statements sent at the start, so that the comparison sees only the two tool
  // commands.
  f.Gis().statements.clear();
  f.Window(1).mnuPointSelect();
  f.Window(1).mnuMarqueeSelect();
  EXPECT_EQ(f.Gis().statements,
            (std::vector<std::string>{"Run Menu Command ID 2001", "Run Menu Command ID 2002"}));
  // A click of the point tool on a map searches the map at the clicked place.
  f.M().gLinkWindowInfo[1].WindowType = kGisMapWindow;
  f.M().gLinkWindowInfo[1].WindowID = "7";
  f.M().gCurrentLinkWindow = 1;
  // The search is built from the window's WindowID and the first two numbers of the tool text: 7
  // with 1.5 and 2 gives SearchPoint(7,1.5,2). The answer "0" means no hits, so no rows have to be
  // scripted.
  f.Gis().answers["SearchPoint(7,1.5,2)"] = "0";
  f.Gis().Callback()->HandleToolButton("MI:1.5,2,F,F,1.5,2,2001");
  EXPECT_EQ(std::count(f.Gis().evaluated.begin(), f.Gis().evaluated.end(), "SearchPoint(7,1.5,2)"),
            1);
  EXPECT_EQ(f.Gis().LastErrorCode(), 0);
  // A text the link cannot read is answered with an error code.
  f.Gis().Callback()->HandleToolButton("MI:1.5,2,F,F,1.5,2,x");
  EXPECT_NE(f.Gis().LastErrorCode(), 0);
}

}  // namespace
}  // namespace tv
