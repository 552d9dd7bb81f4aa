/*
 * Drives the link menus against a scripted GIS and checks the commands and statements sent, the
 * link windows made, their captions and the state of their menus. A menu procedure takes an item's
 * index and turns it into a GIS command; window commands first name the link window as parent,
 * then read the new window's number, type and tables back into its record. LinkedFixture links the
 * program on construction, so the first link window already exists when a test starts. Answers are
 * scripted by the exact text of the expression.
 */
#include <gtest/gtest.h>

#include "LinkDoubles.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkSession.h"

namespace tv {
namespace {

// A linked program whose scripted GIS opens windows as the GIS does: each
// window command makes a window whose number WindowID(0) then answers.
struct LinkedFixture : LinkFixture {
  // Commands 602, 601 and 102 each produce the next window number, starting at 1, and script its
  // type: 2 for a browser after 601, otherwise 1. The number advances even when the command is
  // listed as failing, since that is checked last.
  LinkedFixture() {
    Gis().onMenuCommand = [this](int32_t command) {
      if (command == 602 || command == 601 || command == 102) {
        ++lastWindow;
        Gis().answers["WindowID(0)"] = std::to_string(lastWindow);
        const std::string w = std::to_string(lastWindow);
        Gis().answers["WindowInfo(" + w + ",3)"] = command == 601 ? "2" : "1";
      }
      return Gis().failingCommands.count(command) == 0;
    };
    LinkToMapInfo();
  }
  int lastWindow = 0;
};

TEST(LinkMenus, SeparatorsAndItemsWithoutAnActionDoNothing) {
  LinkedFixture f;
  f.Gis().SetTables({"Sites"});
  ReadMITables();
  // The copy is taken after linking and reading the tables, so the later comparison covers just
  // the menu calls.
  const auto statements = f.Gis().statements;
  // 4 and 9 are separators, while 11 and -1 lie outside the menu; the other lists mix such cases
  // with items that have no action.
  for (int16_t i : {4, 9, 11, -1}) RunMIFileCommand(i);
  for (int16_t i : {3, 4, 7}) RunMIQueryCommand(i);
  for (int16_t i : {2, 6, 7}) RunMISelectCommand(i);
  for (int16_t i : {8, -3}) RunMIMapCommand(i);
  for (int16_t i : {2, 4, 5, 6}) RunMIWindowCommand(i);
  EXPECT_TRUE(f.Gis().menuCommands.empty());
  EXPECT_EQ(f.Gis().statements, statements);
  EXPECT_TRUE(f.platform.boxes.shown.empty());
  // The one window is the one made by linking.
  EXPECT_EQ(f.host.made.size(), 1u);
}

TEST(LinkMenus, ItemsRunTheirGisCommands) {
  LinkedFixture f;
  // Pairs a menu procedure and item index with the GIS command number expected from it.
  struct Case {
    void (*run)(int16_t);
    int16_t index;
    int32_t command;
  };
  const Case cases[] = {
      {RunMIFileCommand, 5, 105},    {RunMIFileCommand, 6, 106},    {RunMIFileCommand, 7, 109},
      {RunMIFileCommand, 8, 609},    {RunMIQueryCommand, 0, 301},   {RunMIQueryCommand, 1, 302},
      {RunMIQueryCommand, 2, 303},   {RunMIQueryCommand, 5, 305},   {RunMIQueryCommand, 6, 306},
      {RunMISelectCommand, 3, 1701}, {RunMISelectCommand, 4, 1722}, {RunMISelectCommand, 5, 1703},
      {RunMIMapCommand, 0, 801},     {RunMIMapCommand, 1, 1705},    {RunMIMapCommand, 2, 1706},
      {RunMIMapCommand, 3, 805},     {RunMIMapCommand, 4, 806},     {RunMIMapCommand, 5, 807},
      {RunMIMapCommand, 6, 1702},    {RunMIMapCommand, 7, 1734},    {RunMIWindowCommand, 3, 610},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Clearing before each run makes the comparison show that exactly one command was sent.
    f.Gis().menuCommands.clear();
    c.run(c.index);
    EXPECT_EQ(f.Gis().menuCommands, std::vector<int32_t>{c.command});
  }
  f.Gis().statements.clear();
  // The first two Select items go out as statements, so they appear in the statements list and not
  // among the menu commands.
  RunMISelectCommand(0);
  RunMISelectCommand(1);
  EXPECT_EQ(f.Gis().statements,
            (std::vector<std::string>{"Run Menu Command ID 2001", "Run Menu Command ID 2002"}));
  EXPECT_TRUE(f.platform.boxes.shown.empty());
}

TEST(LinkMenus, AFailedCommandIsReportedByItsMenusMessage) {
  LinkedFixture f;
  // The failures cover both routes: 1722 fails as a menu command and 2002 as a statement, yet both
  // must give the Select menu's tool message. The other menus share the command message.
  f.Gis().failingCommands = {303, 806, 610, 1722};
  f.Gis().failingStatements = {"Run Menu Command ID 2002"};
  RunMIQueryCommand(2);
  RunMIMapCommand(4);
  RunMIWindowCommand(3);
  RunMISelectCommand(4);
  RunMISelectCommand(1);
  const std::string command =
      "Sorry - this MapInfo command has not been able to be processed properly";
  const std::string tool =
      "Sorry - this tool has not been able to be accessed from MapInfo properly";
  ASSERT_EQ(f.platform.boxes.shown.size(), 5u);
  const std::string expected[] = {command, command, command, tool, tool};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(f.platform.boxes.shown[i].text, expected[i]);
    EXPECT_EQ(f.platform.boxes.shown[i].title, "");
    EXPECT_EQ(f.platform.boxes.shown[i].icon, MsgIcon::None);
  }
}

TEST(LinkMenus, TheFirstNewWindowGoesIntoWindowOneAndTheNextIntoANewOne) {
  LinkedFixture f;
  f.Gis().SetTables({"Sites"});
  // The new window will be number 1, so its answers can be scripted ahead: one layer, which counts
  // as a table and is named Sites. The blank after the first comma is part of the expression.
  f.Gis().answers["MapperInfo(1,9)"] = "1";
  f.Gis().answers["LayerInfo(1, 1,3)"] = "T";
  f.Gis().answers["LayerInfo(1, 1,1)"] = "Sites";
  f.Gis().statements.clear();
  RunMIWindowCommand(1);
  // No second window is made, because the window that came with the link is still unused.
  EXPECT_EQ(f.host.made.size(), 1u);
  // The parent handle is 500 plus the link window's number: 501 here and 502 for the second window
  // below.
  EXPECT_EQ(f.Gis().statements, std::vector<std::string>{"Set Next Document Parent 501 Style 1"});
  EXPECT_EQ(f.Gis().menuCommands, std::vector<int32_t>{602});
  const LinkWindowInfo& one = f.M().gLinkWindowInfo[1];
  EXPECT_EQ(one.WindowType, kGisMapWindow);
  EXPECT_EQ(one.WindowID, "1");
  // Element 0 is an unused filler, so table names count from 1.
  EXPECT_EQ(one.Tables, (std::vector<std::string>{"", "Sites"}));
  EXPECT_EQ(f.Window(1).Caption, "MapInfo Tables: Sites");
  EXPECT_TRUE(f.M().gFirstWindowRequested);

  // A browser names its table through a single WindowInfo answer, where a map is read layer by
  // layer.
  f.Gis().answers["WindowInfo(2,10)"] = "Sites";
  RunMIWindowCommand(0);
  ASSERT_EQ(f.host.made.size(), 2u);
  EXPECT_EQ(f.M().gCurrentLinkWindow, 2);
  EXPECT_EQ(f.Gis().statements.back(), "Set Next Document Parent 502 Style 1");
  EXPECT_EQ(f.Gis().menuCommands.back(), 601);
  EXPECT_EQ(f.M().gLinkWindowInfo[2].WindowType, kGisBrowserWindow);
  EXPECT_EQ(f.Window(2).Caption, "MapInfo Tables: Sites");
}

// The made count runs across both links: 1 for the first link, 2 after linking again, 3 after the
// request. The second link's own window is not taken for the first request as it was before. The
// current window is 2, not 3, because window numbers are reused once the link is closed.
TEST(LinkMenus, AfterANewLinkEveryWindowRequestOpensAFurtherWindow) {
  LinkedFixture f;
  RunMIWindowCommand(1);
  CloseMapInfoLink();
  LinkToMapInfo();
  EXPECT_EQ(f.host.made.size(), 2u);
  RunMIWindowCommand(1);
  EXPECT_EQ(f.host.made.size(), 3u);
  EXPECT_EQ(f.M().gCurrentLinkWindow, 2);
}

TEST(LinkMenus, AFailedWindowCommandKeepsTheNewLinkWindow) {
  LinkedFixture f;
  RunMIWindowCommand(0);
  // Set after the first request, which has used window 1, so the failing request must have made
  // window 2 beforehand. That window stays open and the user sees one message.
  f.Gis().failingCommands = {602};
  RunMIWindowCommand(1);
  EXPECT_EQ(f.host.made.size(), 2u);
  EXPECT_TRUE(f.Window(2).open);
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  EXPECT_EQ(f.platform.boxes.shown[0].text,
            "Sorry - this MapInfo command has not been able to be processed properly");
}

TEST(LinkMenus, CaptionsFollowTheHostedWindow) {
  LinkedFixture f;
  LinkWindowInfo& record = f.M().gLinkWindowInfo[1];
  record.WindowID = "7";
  f.Gis().answers["WindowInfo(7,3)"] = "1";
  f.Gis().answers["MapperInfo(7,9)"] = "3";
  f.Gis().answers["LayerInfo(7, 1,3)"] = "T";
  f.Gis().answers["LayerInfo(7, 1,1)"] = "Sites";
  // The F marks a layer that is no table, so Cosmetic1 is left out and the caption joins the two
  // others with a semicolon.
  f.Gis().answers["LayerInfo(7, 2,3)"] = "F";
  f.Gis().answers["LayerInfo(7, 2,1)"] = "Cosmetic1";
  f.Gis().answers["LayerInfo(7, 3,3)"] = "T";
  f.Gis().answers["LayerInfo(7, 3,1)"] = "Faults";
  GetWindowTables();
  CheckMICaptions();
  EXPECT_EQ(f.Window(1).Caption, "MapInfo Tables: Sites; Faults");

  // A map without layers keeps its type, so the caption still has its prefix, with nothing after
  // it.
  f.Gis().answers["MapperInfo(7,9)"] = "0";
  GetWindowTables();
  CheckMICaptions();
  EXPECT_EQ(f.Window(1).Caption, "MapInfo Tables: ");

  f.Gis().answers["WindowInfo(7,3)"] = "2";
  f.Gis().answers["WindowInfo(7,10)"] = "Sites";
  GetWindowTables();
  CheckMICaptions();
  EXPECT_EQ(f.Window(1).Caption, "MapInfo Tables: Sites");

  // With no answer for the window's type, the record falls back to type 0 with just the filler in
  // Tables, and the caption returns to its default.
  f.Gis().answers.erase("WindowInfo(7,3)");
  GetWindowTables();
  CheckMICaptions();
  EXPECT_EQ(record.WindowType, 0);
  EXPECT_EQ(record.Tables, std::vector<std::string>{""});
  EXPECT_EQ(f.Window(1).Caption, "MapInfo link window");
}

// An answer from the GIS is checked before it is put into a further expression. Text that isn't a
// whole number is dropped: the identifier is stored empty and the type stays 0.
TEST(LinkMenus, AWindowIdentifierThatIsNoWholeNumberIsNeverWrittenIntoAnExpression) {
  LinkedFixture f;
  f.Gis().answers["WindowID(0)"] = "1,3) Or (1";
  // The fixture's hook would replace the scripted WindowID(0) answer with a proper number when
  // command 102 runs.
  f.Gis().onMenuCommand = nullptr;
  f.Gis().evaluated.clear();
  RunMIFileCommand(0);
  EXPECT_EQ(f.M().gLinkWindowInfo[1].WindowID, "");
  for (const std::string& e : f.Gis().evaluated)
    EXPECT_EQ(e.find("1,3) Or (1"), std::string::npos) << e;
  EXPECT_EQ(f.M().gLinkWindowInfo[1].WindowType, 0);
  EXPECT_EQ(f.Window(1).Caption, "MapInfo link window");
}

TEST(LinkMenus, OpeningATableShowsItInTheCurrentLinkWindow) {
  LinkedFixture f;
  // The table and window appear during the command itself, so the test passes only if the tables
  // and the window number are read after it returns.
  f.Gis().onMenuCommand = [&](int32_t command) {
    if (command == 102) {
      f.Gis().SetTables({"Sites"});
      f.Gis().answers["WindowID(0)"] = "12";
      f.Gis().answers["WindowInfo(12,3)"] = "2";
      f.Gis().answers["WindowInfo(12,10)"] = "Sites";
    }
    return true;
  };
  f.Gis().statements.clear();
  RunMIFileCommand(0);
  EXPECT_EQ(f.Gis().statements, std::vector<std::string>{"Set Next Document Parent 501 Style 1"});
  EXPECT_EQ(f.M().gMITables, (std::vector<std::string>{"", "Sites"}));
  EXPECT_EQ(f.M().gLinkWindowInfo[1].WindowID, "12");
  EXPECT_EQ(f.Window(1).Caption, "MapInfo Tables: Sites");
  EXPECT_TRUE(f.Window(1).Menus.mnuWindowTop.enabled);
  EXPECT_EQ(f.host.made.size(), 1u);

  // With no link window open a new one is made first.
  f.Window(1).Unload();
  RunMIFileCommand(1);
  // Unloading left no link window to hold the result, so the count goes from 1 to 2 before command
  // 108 is sent.
  EXPECT_EQ(f.host.made.size(), 2u);
  EXPECT_EQ(f.Gis().menuCommands.back(), 108);
}

TEST(LinkMenus, MenusAreOffWithoutTablesSaveFileItemsThatOpenOrClose) {
  LinkedFixture f;
  f.Gis().SetTables({});
  ReadMITables();
  UpdateMIMenus();
  const LinkMenus& m = f.Window(1).Menus;
  EXPECT_FALSE(m.mnuQueryTop.enabled);
  EXPECT_FALSE(m.mnuSelectTop.enabled);
  EXPECT_FALSE(m.mnuMapTop.enabled);
  EXPECT_FALSE(m.mnuTarvelinTop.enabled);
  EXPECT_FALSE(m.mnuWindowTop.enabled);
  // Items 7 and 8 start out enabled in a new window, so UpdateMIMenus has to switch them off; 4
  // and 9 are separators and are left out of both lists.
  for (int i : {2, 3, 5, 6, 7, 8})
    EXPECT_FALSE(m.mnuFile[static_cast<std::size_t>(i)].enabled) << i;
  for (int i : {0, 1, 10}) EXPECT_TRUE(m.mnuFile[static_cast<std::size_t>(i)].enabled) << i;
  EXPECT_TRUE(m.mnuFileTop.enabled);
}

TEST(LinkMenus, WithTablesTheMenusFollowTheWindowTypeAndTheCurrentPlot) {
  LinkedFixture f;
  f.Gis().SetTables({"Sites", "Faults"});
  ReadMITables();
  // Plot 0 means there is no current plot, which disables the two Tarvelin items that need one and
  // leaves the first available.
  App().plots.gCurrentPlot = 0;
  UpdateMIMenus();
  const LinkMenus& m = f.Window(1).Menus;
  EXPECT_TRUE(m.mnuQueryTop.enabled);
  EXPECT_TRUE(m.mnuQuery[6].enabled);
  EXPECT_TRUE(m.mnuTarvelinTop.enabled);
  EXPECT_TRUE(m.mnuWindowTop.enabled);
  EXPECT_TRUE(m.mnuTarvelin[0].enabled);
  EXPECT_FALSE(m.mnuTarvelin[1].enabled);
  EXPECT_FALSE(m.mnuTarvelin[2].enabled);
  // Not a map window: no Map or Select menu.
  EXPECT_FALSE(m.mnuMapTop.enabled);
  EXPECT_FALSE(m.mnuSelectTop.enabled);
  for (int i : {2, 3, 5, 6, 7, 8}) EXPECT_TRUE(m.mnuFile[static_cast<std::size_t>(i)].enabled) << i;

  // The map type brings in the Map and Select menus, and a nonzero current plot the remaining
  // Tarvelin items. Both take effect at the next UpdateMIMenus, not on assignment.
  f.M().gLinkWindowInfo[1].WindowType = kGisMapWindow;
  App().plots.gCurrentPlot = 3;
  UpdateMIMenus();
  EXPECT_TRUE(m.mnuMapTop.enabled);
  EXPECT_TRUE(m.mnuSelectTop.enabled);
  EXPECT_TRUE(m.mnuTarvelin[1].enabled);
  EXPECT_TRUE(m.mnuTarvelin[2].enabled);
}

TEST(LinkMenus, ItemsWithoutAnActionStayDisabledAndTheInfoToolHidden) {
  LinkedFixture f;
  f.Gis().SetTables({"Sites"});
  ReadMITables();
  f.M().gLinkWindowInfo[1].WindowType = kGisMapWindow;
  // The first pass runs with a table open and the second without, since the tables are cleared at
  // the end of the loop body. These items must stay off in both.
  for (int pass = 0; pass < 2; ++pass) {
    UpdateMIMenus();
    const LinkMenus& m = f.Window(1).Menus;
    EXPECT_FALSE(m.mnuQuery[3].enabled);
    EXPECT_FALSE(m.mnuWindow[4].enabled);
    EXPECT_FALSE(m.mnuWindow[5].enabled);
    EXPECT_FALSE(m.mnuSelect[6].enabled);
    EXPECT_FALSE(m.mnuSelect[6].visible);
    for (const LinkMenuItem* s :
         {&m.mnuFile[4], &m.mnuFile[9], &m.mnuQuery[4], &m.mnuSelect[2], &m.mnuWindow[2]})
      EXPECT_TRUE(s->separator);
    f.Gis().SetTables({});
    ReadMITables();
  }
}

// Checks the state before any UpdateMIMenus call, on a bare LinkMenus without a link.
TEST(LinkMenus, ANewWindowStartsAsThePartsSay) {
  LinkMenus m;
  EXPECT_EQ(m.mnuFile[0].caption, "&Open Table...");
  EXPECT_EQ(m.mnuFile[10].caption, "Close MapInfo Link");
  EXPECT_EQ(m.mnuTarvelin[2].caption, "&Add Table to current Tarvelin plot (unlinked)");
  for (int i : {2, 3, 5, 6}) EXPECT_FALSE(m.mnuFile[static_cast<std::size_t>(i)].enabled);
  for (int i : {0, 1, 7, 8, 10}) EXPECT_TRUE(m.mnuFile[static_cast<std::size_t>(i)].enabled);
  EXPECT_FALSE(m.mnuQuery[6].enabled);
  EXPECT_TRUE(m.mnuShowMIToolbar.checked);
}

TEST(LinkMenus, ShowMIToolbarTogglesTheSettingAndTheToolbarFromACheckedStart) {
  LinkedFixture f;
  std::vector<bool> shown;
  App().hooks.showMapInfoToolbar = [&](bool s) { shown.push_back(s); };
  // The setting is off while the menu item starts checked. A toggle flips the setting and then
  // makes the check follow it, so the first one leaves the item checked and turns the toolbar on;
  // the second turns both off.
  App().settings.MIToolbarShow = false;
  RecordingLinkWindow& w = f.Window(1);
  EXPECT_TRUE(w.Menus.mnuShowMIToolbar.checked);
  ToggleMIToolbar(w);
  EXPECT_TRUE(App().settings.MIToolbarShow);
  EXPECT_TRUE(w.Menus.mnuShowMIToolbar.checked);
  ToggleMIToolbar(w);
  EXPECT_FALSE(App().settings.MIToolbarShow);
  EXPECT_FALSE(w.Menus.mnuShowMIToolbar.checked);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST(LinkMenus, CloseAllUnloadsEveryLinkWindowButKeepsTheLink) {
  LinkedFixture f;
  f.Gis().SetTables({"Sites"});
  ReadMITables();
  RunMIWindowCommand(1);
  RunMIWindowCommand(0);
  RunMIFileCommand(3);
  EXPECT_EQ(f.Gis().menuCommands.back(), 104);
  EXPECT_EQ(f.M().gMITables, std::vector<std::string>{""});
  EXPECT_EQ(f.M().gCurrentLinkWindow, 0);
  // Slot 0 stands for no window, so the records are checked from 1. They stay in the list, marked
  // Closed and with their type reset.
  for (std::size_t n = 1; n < f.M().gLinkWindowInfo.size(); ++n) {
    EXPECT_TRUE(f.M().gLinkWindowInfo[n].Closed);
    EXPECT_EQ(f.M().gLinkWindowInfo[n].WindowType, 0);
  }
  EXPECT_NE(f.M().gMapInfoLinked, 0);
}

TEST(LinkMenus, CloseTableRereadsTheTables) {
  LinkedFixture f;
  f.Gis().SetTables({"Sites", "Faults"});
  ReadMITables();
  // The scripted GIS drops Sites when command 103 arrives, so the shorter list shows that the
  // tables were read again afterwards.
  f.Gis().onMenuCommand = [&](int32_t c) {
    if (c == 103) f.Gis().SetTables({"Faults"});
    return true;
  };
  RunMIFileCommand(2);
  EXPECT_EQ(f.M().gMITables, (std::vector<std::string>{"", "Faults"}));
}

TEST(LinkMenus, TheCloseLinkItemEndsTheLink) {
  LinkedFixture f;
  RunMIFileCommand(10);
  EXPECT_EQ(f.M().gMapInfoLinked, 0);
  EXPECT_EQ(f.M().gCurrentLinkWindow, 0);
}

// Uses a plain platform and host instead of LinkedFixture, so LinkToMapInfo is never called. The
// File command returns silently, while the Window and Map commands each report a failure; no link
// window is made.
TEST(LinkMenus, WithoutALinkCommandsDoNotReachForAGis) {
  FakePlatform platform;
  RecordingLinkHost host;
  App().mapinfo.linkWindowHost = &host;
  RunMIFileCommand(0);
  RunMIWindowCommand(1);
  RunMIMapCommand(1);
  EXPECT_TRUE(host.made.empty());
  EXPECT_EQ(platform.boxes.shown.size(), 2u);  // the Window and Map commands' failures
}

// The Tarvelin items' imports: tests/mapinfo/TableImportTest.cpp.
TEST(LinkMenus, TheMainWindowsCommandsReachTheLink) {
  LinkedFixture f;
  f.Gis().menuCommands.clear();
  // RunLinkCommand passes the index on to the chosen menu's procedure, so the numbers match those
  // procedures' own: Map item 1 gives 1705 and Select item 3 gives 1701.
  RunLinkCommand(MapInfoCommand::Map, 1);
  RunLinkCommand(MapInfoCommand::Select, 3);
  EXPECT_EQ(f.Gis().menuCommands, (std::vector<int32_t>{1705, 1701}));
  RunLinkCommand(MapInfoCommand::CloseLink, 0);
  EXPECT_EQ(f.M().gMapInfoLinked, 0);
  // Linking again through the same entry point works after the link has been closed.
  RunLinkCommand(MapInfoCommand::Link, 0);
  EXPECT_NE(f.M().gMapInfoLinked, 0);
}

}  // namespace
}  // namespace tv
