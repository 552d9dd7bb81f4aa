/*
 * Drives a GisSession through the texts, menu commands and view events it answers, with fakes in
 * place of windows, dialogs and the callback object. Each session test builds a SessionFixture,
 * opens table files from GisFixture, acts through Do, Eval, RunMenuCommand or direct calls, and
 * then reads the outcome back from the session or from what the fakes recorded. Dialog answers
 * have to be queued before the command that asks for them; with nothing queued the dialog counts
 * as cancelled. Tables, records and search results are numbered from 1. The last two tests cover
 * GisSessionAutomation, which hands out one shared session and obeys an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "GisFixture.h"
#include "geometry/Numbers.h"
#include "platform/gis/GisSession.h"
#include "platform/gis/GisSessionAutomation.h"
#include "platform/testing/FakePlatform.h"

namespace tv::gis {
namespace {

using tv::testing::FixtureSites;
using tv::testing::GisFixture;

// Stands in for a window on the screen and only notes what the session asked of it. FakeUi owns
// the object, so its flags can still be read after the session has detached and closed it.
struct FakeView final : GisView {
  explicit FakeView(int64_t h) : handle(h) {}
  int64_t Handle() const override { return handle; }
  void Refresh() override { ++refreshes; }
  bool SaveImage(const std::string& path) override {
    saved = path;
    return true;
  }
  void Detach() override { detached = true; }
  void Close() override { closed = true; }
  int64_t handle;
  int refreshes = 0;
  bool detached = false, closed = false;
  std::string saved;
};

// Answers the session's requests for windows and choices from values the test sets beforehand, and
// records what was asked. Views are kept behind unique_ptr, so a FakeView pointer taken by a test
// stays valid when the vector grows.
struct FakeUi : GisSessionUi {
  GisView* CreateView(GisSession& session, int32_t id, int64_t parent, int64_t owner) override {
    // The size is read before the new view is added, so handles run 9000, 9001 and so on in the
    // order of creation.
    views.push_back(std::make_unique<FakeView>(9000 + static_cast<int64_t>(views.size())));
    parents.push_back(parent);
    owners.push_back(owner);
    // The size is reported before the view is returned, so the session must already know the
    // window by this id. The map tests count on these 400 by 300 pixels for their scales.
    session.ViewResized(id, 400, 300);
    return views.back().get();
  }
  std::optional<int> ChooseTable(const std::string&,
                                 const std::vector<std::string>& names) override {
    offered.push_back(names);
    // An empty queue is the user pressing Cancel. The names are recorded before this check, so a
    // cancelled question is still seen in offered.
    if (choices.empty()) return std::nullopt;
    auto c = choices.front();
    choices.pop_front();
    return c;
  }
  void LayerControl(GisSession&, int32_t) override { ++layerControls; }
  // Gives back newView whatever the current view is; while newView is unset this is a cancelled
  // dialog.
  std::optional<MapView> ChangeView(const MapView&, double) override { return newView; }

  std::vector<std::unique_ptr<FakeView>> views;
  std::vector<int64_t> parents, owners;
  std::deque<std::optional<int>> choices;
  std::vector<std::vector<std::string>> offered;
  int layerControls = 0;
  std::optional<MapView> newView;
};

struct RecordingCallback : GisCallback {
  void HandleToolButton(const std::string& info) override {
    // The text is stored before the throw, so a failing call is recorded as well.
    tools.push_back(info);
    if (fail) throw std::runtime_error("callback failed");
  }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  std::vector<std::string> tools, status;
  bool fail = false;
};

// Holds one session with its fakes and table files. Members are destroyed in reverse order, so the
// session goes first, while the views, files and platform it may still use are alive; keep session
// as the last member.
struct SessionFixture {
  SessionFixture() : session(&ui) {}
  int32_t Open(const std::string& path) {
    std::string error;
    auto ids = session.OpenTables(path, error);
    EXPECT_FALSE(ids.empty()) << error;
    // A failed opening is reported above without ending the test, and 0 is returned in place of
    // reading an empty list.
    return ids.empty() ? 0 : ids[0];
  }
  // Turns a failed expression into a text no table would give, so a comparison fails with a
  // readable message and need not unwrap an optional.
  std::string Eval(const std::string& e) { return session.Eval(e).value_or("<failed>"); }

  FakePlatform platform;
  GisFixture files;
  FakeUi ui;
  GisSession session;
};

TEST(GisSession, ReadsTheSitesFromATabAndAGeoPackageAlike) {
  // Both formats have to give the same answers, so one body runs for each, with a new session
  // every time.
  for (bool tab : {true, false}) {
    SCOPED_TRACE(tab ? "TAB" : "GeoPackage");
    SessionFixture f;
    f.Open(tab ? f.files.tab : f.files.gpkg);
    EXPECT_EQ(f.Eval("NumTables()"), "1");
    EXPECT_EQ(f.Eval("TableInfo(1,1)"), "sites");
    EXPECT_EQ(f.Eval("TableInfo(sites,3)"), "1");
    EXPECT_EQ(f.Eval("TableInfo(sites,4)"), "4");
    EXPECT_EQ(f.Eval("TableInfo(sites,8)"), "30");
    const char* const names[] = {"Site", "Dip", "DipDir", "RockType"};
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(f.Eval("ColumnInfo(sites,\"COL" + std::to_string(i) + "\",1)"), names[i - 1]);
    ASSERT_TRUE(f.session.Do("Fetch First From sites"));
    const auto sites = FixtureSites();
    for (const auto& site : sites) {
      // ASSERT stops the loop at the first wrong row; otherwise one early end of table would be
      // reported again for every remaining site.
      ASSERT_EQ(f.Eval("EOT(sites)"), "F");
      EXPECT_EQ(f.Eval("sites.Site"), site.name);
      EXPECT_EQ(f.Eval("sites.Col(2)"), std::to_string(site.dip));
      EXPECT_EQ(f.Eval("sites.DipDir"), std::to_string(site.dipDirection));
      EXPECT_EQ(f.Eval("sites.rocktype"), site.rock);
      // This also has to succeed on the last site: stepping past row 30 is no error, it only turns
      // EOT from F to T.
      ASSERT_TRUE(f.session.Do("Fetch Next From sites"));
    }
    EXPECT_EQ(f.Eval("EOT(sites)"), "T");
    // Fetching by record number.
    ASSERT_TRUE(f.session.Do("Fetch Rec 17 From sites"));
    // Records count from 1 and the vector from 0, so record 17 is sites[16].
    EXPECT_EQ(f.Eval("sites.Col(1)"), sites[16].name);
    EXPECT_EQ(f.session.LastErrorCode(), 0);
  }
}

TEST(GisSession, AFailedStatementOrExpressionLeavesAnErrorCode) {
  SessionFixture f;
  f.Open(f.files.tab);
  struct Case {
    bool statement;
    const char* text;
    int32_t code;
  };
  // The cases share one session and run in order. The expression that expects no fetched row
  // relies on the statements above it failing without moving to a row, so a fetch that succeeds
  // must not be put before it.
  const Case cases[] = {
      {true, "Fetch Rec 31 From sites", kErrorOutOfRange},
      {true, "Fetch Rec 0 From sites", kErrorOutOfRange},
      {true, "Fetch First From faults", kErrorNoTable},
      {true, "Close All", kErrorNotUnderstood},
      {false, "sites.Col(1)", kErrorOutOfRange},  // no row fetched yet
      {false, "sites.Col(5)", kErrorOutOfRange},
      {false, "sites.Strike", kErrorOutOfRange},
      {false, "TableInfo(2,1)", kErrorNoTable},
      {false, "TableInfo(sites,2)", kErrorNotSupported},
      {false, "WindowID(0)", kErrorNoWindow},
      {false, "WindowInfo(FrontWindow(),12)", kErrorNoWindow},
      {false, "SearchInfo(1,1)", kErrorOutOfRange},
      {false, "Dip", kErrorNotUnderstood},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared before each case, so that a code left by the case before cannot pass for this one's.
    f.session.SetLastErrorCode(0);
    if (c.statement)
      EXPECT_FALSE(f.session.Do(c.text));
    else
      EXPECT_FALSE(f.session.Eval(c.text));
    EXPECT_EQ(f.session.LastErrorCode(), c.code);
  }
  // The caller clears it; a later success does not.
  f.session.SetLastErrorCode(0);
  EXPECT_TRUE(f.session.Do("Fetch First From sites"));
  EXPECT_EQ(f.session.LastErrorCode(), 0);
}

TEST(GisSession, NamesWithQuotesBlanksAndStatementWordsBecomePlainIdentifiers) {
  SessionFixture f;
  // The file name, the layer name and the column names all hold characters an identifier cannot
  // have. Each quote and each blank becomes one underscore: the blank and quote before x give two,
  // and so do the quote and blank after it, which makes Select__x__From.
  const std::string path =
      f.files.WriteSites("Select \"x\" From.tab", "MapInfo File", "Select \"x\" From",
                         {"Site name", "dip \"x\"", "From", "Where 1"});
  f.Open(path);
  EXPECT_EQ(f.Eval("TableInfo(1,1)"), "Select__x__From");
  EXPECT_EQ(f.Eval("ColumnInfo(Select__x__From,\"COL1\",1)"), "Site_name");
  // Here the closing quote ends the name, so one underscore follows the x where the table's name
  // had two.
  EXPECT_EQ(f.Eval("ColumnInfo(Select__x__From,\"COL2\",1)"), "dip__x_");
  EXPECT_EQ(f.Eval("ColumnInfo(Select__x__From,\"COL3\",1)"), "From");
  EXPECT_EQ(f.Eval("ColumnInfo(Select__x__From,\"COL4\",1)"), "Where_1");
  ASSERT_TRUE(f.session.Do("Fetch Rec 2 From Select__x__From"));
  // From is the third column, which holds the dip direction, and record 2 is the fixture's second
  // site.
  EXPECT_EQ(f.Eval("Select__x__From.From"), std::to_string(FixtureSites()[1].dipDirection));
  EXPECT_EQ(f.Eval("Select__x__From.Where_1"), FixtureSites()[1].rock);
  // The names as they stand in the file are not names in the session.
  EXPECT_FALSE(f.session.Do("Fetch First From Select \"x\" From"));
  EXPECT_FALSE(f.session.Eval("Select__x__From.dip \"x\""));
  // A second table of the same name gets a name of its own.
  f.Open(f.files.gpkg);
  f.Open(f.files.WriteSites("sites copy.gpkg", "GPKG", "sites"));
  EXPECT_EQ(f.Eval("TableInfo(2,1)"), "sites");
  // The layer inside this file is also called sites, a name already taken by table 2; the name
  // given comes from the file, with its blank replaced.
  EXPECT_EQ(f.Eval("TableInfo(3,1)"), "sites_copy");
  f.Open(f.files.WriteSites("2 sites.gpkg", "GPKG", "sites"));
  // A name starting with a digit gets an underscore in front, since the language refuses a word
  // like 12abc as a table.
  EXPECT_EQ(f.Eval("TableInfo(4,1)"), "_2_sites");
}

TEST(GisSession, OpeningTheSameFileAgainGivesItsTables) {
  SessionFixture f;
  const int32_t id = f.Open(f.files.tab);
  // The second opening returns the id of the first and adds no table, which the count below
  // confirms.
  EXPECT_EQ(f.Open(f.files.tab), id);
  EXPECT_EQ(f.session.TableCount(), 1);
  std::string error;
  EXPECT_TRUE(f.session.OpenTables(f.files.folder + "/missing.tab", error).empty());
  EXPECT_FALSE(error.empty());
  // The stream is a temporary that is closed at the end of this statement, so the text is on disk
  // before the session reads the file.
  std::ofstream(f.files.folder + "/junk.tab") << "not a table";
  EXPECT_TRUE(f.session.OpenTables(f.files.folder + "/junk.tab", error).empty());
}

TEST(GisSession, ReadsLinesRegionsAndTablesWithoutShapes) {
  SessionFixture f;
  std::string error;
  const auto ids = f.session.OpenTables(f.files.WriteShapes("shapes.gpkg"), error);
  // One file can hold several layers, and each becomes a table. The count is asserted because the
  // ids are indexed below.
  ASSERT_EQ(ids.size(), 3u) << error;
  EXPECT_EQ(f.Eval("TableInfo(1,1)"), "fault");
  EXPECT_EQ(f.Eval("TableInfo(2,1)"), "outcrop");
  EXPECT_EQ(f.Eval("TableInfo(3,1)"), "notes");
  EXPECT_EQ(f.session.TableById(ids[0])->shapes[0].kind, ShapeKind::Line);
  EXPECT_EQ(f.session.TableById(ids[1])->shapes[0].kind, ShapeKind::Region);
  EXPECT_FALSE(f.session.TableById(ids[2])->Mappable());
  // A map shows the two tables with shapes; the other gets a browser.
  const int32_t map = f.session.OpenMap(ids);
  // All three ids were passed, but the table without shapes adds no layer, so the map answers 2.
  EXPECT_EQ(f.Eval("MapperInfo(" + std::to_string(map) + ",9)"), "2");
  // HitsAt takes the window itself and not its id, so the window is looked up once for both
  // points.
  const Window& w = *f.session.FindWindow(map);
  EXPECT_EQ(f.session.HitsAt(w, {10.12, 61.07}).size(), 1u);  // inside the outcrop only
  EXPECT_EQ(f.session.HitsAt(w, {10.1, 61.05}).size(),
            2u);  // on the fault and the outcrop's corner
}

TEST(GisSession, WindowsOpenInTheParentNamedBeforeThem) {
  SessionFixture f;
  f.Open(f.files.tab);
  ASSERT_TRUE(f.session.Do("Set Application Window 77"));
  ASSERT_TRUE(f.session.Do("Set Next Document Parent 501 Style 1"));
  // No table choice is queued, so this command and 601 below must settle on the only open table
  // without an answer from ChooseTable.
  ASSERT_TRUE(f.session.RunMenuCommand(602));
  const std::string map = f.Eval("WindowID(0)");
  EXPECT_EQ(f.Eval("WindowInfo(" + map + ",3)"), "1");
  EXPECT_EQ(f.Eval("MapperInfo(" + map + ",9)"), "1");
  EXPECT_EQ(f.Eval("LayerInfo(" + map + ", 1,3)"), "T");
  EXPECT_EQ(f.Eval("LayerInfo(" + map + ", 1,1)"), "sites");
  // 9000 is the handle FakeUi gives its first view, so the session passes on the view's own
  // handle.
  EXPECT_EQ(f.Eval("WindowInfo(FrontWindow(),12)"), "9000");
  // A map has no single table to name, so the attribute that gives the browser's table further
  // down fails for it.
  EXPECT_FALSE(f.session.Eval("WindowInfo(" + map + ",10)"));
  // The parent holds for one window.
  ASSERT_TRUE(f.session.RunMenuCommand(601));
  const std::string browser = f.Eval("WindowID(0)");
  EXPECT_NE(browser, map);
  EXPECT_EQ(f.Eval("WindowInfo(" + browser + ",3)"), "2");
  EXPECT_EQ(f.Eval("WindowInfo(" + browser + ",10)"), "sites");
  // The parent is used up by the map, so the browser is created with parent 0. The application
  // window, in contrast, stays set and owns both.
  EXPECT_EQ(f.ui.parents, (std::vector<int64_t>{501, 0}));
  EXPECT_EQ(f.ui.owners, (std::vector<int64_t>{77, 77}));
  // Only child windows are made.
  EXPECT_FALSE(f.session.Do("Set Next Document Parent 501 Style 2"));
  // Bringing a window forward makes it the front window.
  f.session.ViewActivated(std::stoi(map));
  EXPECT_EQ(f.Eval("WindowID(0)"), map);
  // A window gone with its parent is gone for the session too.
  f.session.ViewGone(std::stoi(map));
  EXPECT_FALSE(f.session.Eval("WindowInfo(" + map + ",3)"));
  // With the front window gone, the browser still open takes its place.
  EXPECT_EQ(f.Eval("WindowID(0)"), browser);
}

TEST(GisSession, SearchesFindTheSitesUnderAPointOrInARectangle) {
  SessionFixture f;
  f.Open(f.files.gpkg);
  const int32_t map = f.session.OpenMap({f.session.TableId(1)});
  const std::string w = std::to_string(map);
  const auto sites = FixtureSites();
  EXPECT_EQ(f.Eval("SearchPoint(" + w + ",10.05,61)"), "1");
  EXPECT_EQ(f.Eval("SearchInfo(1,1)"), "sites");
  // SearchInfo reads the results of the latest search: the first argument is the result, counted
  // from 1, and here the answer is the row, so the site at x 10.05 is row 2.
  EXPECT_EQ(f.Eval("SearchInfo(1,2)"), "2");
  // Finding nothing is a valid answer of 0, not a failed expression.
  EXPECT_EQ(f.Eval("SearchPoint(" + w + ",0,0)"), "0");
  // The first row of sites: x 10.0 .. 10.25 step 0.05 at y 61.
  EXPECT_EQ(f.Eval("SearchRect(" + w + ",9.99,60.99,10.26,61.01)"), "6");
  EXPECT_EQ(f.Eval("SearchInfo(6,2)"), "6");
  // The corners are given from high to low and still cover all 30 sites, so their order does not
  // matter.
  EXPECT_EQ(f.Eval("SearchRect(" + w + ",11,62,9,60)"), "30");
  // A decimal comma is no number of the session's.
  EXPECT_FALSE(f.session.Eval("SearchPoint(" + w + ",10,05,61)"));
}

TEST(GisSession, ASelectStatementSelectsTheRowsTheTableHas) {
  SessionFixture f;
  f.Open(f.files.tab);
  // With nothing selected the count is 0 and the expression still succeeds.
  EXPECT_EQ(f.Eval("SelectionInfo(3)"), "0");
  ASSERT_TRUE(f.session.Do(
      "Select * From sites Where RowID = 3 or RowID = 5 or RowID = -9999 or RowID = 31"));
  // Four rows were asked for, but the table has 30, so -9999 and 31 are dropped without failing
  // the statement and rows 3 and 5 remain.
  EXPECT_EQ(f.Eval("SelectionInfo(3)"), "2");
  EXPECT_TRUE(f.session.IsSelected(f.session.TableId(1), 3));
  EXPECT_TRUE(f.session.IsSelected(f.session.TableId(1), 5));
  EXPECT_FALSE(f.session.Do("Select * From faults Where RowID = 3"));
  // The refused statement on an unknown table leaves the earlier selection as it was.
  EXPECT_EQ(f.Eval("SelectionInfo(3)"), "2");
}

TEST(GisSession, CustomToolsCallTheCallbackObjectWithPeriodDecimals) {
  // Set before anything else, so the session works under a decimal comma for the whole test. The
  // coordinates sent to the callback are separated by commas, so a 10.05 written as 10,05 would
  // shift every field after it.
  ScopedDecimalComma comma(true);
  SessionFixture f;
  f.Open(f.files.tab);
  auto callback = std::make_shared<RecordingCallback>();
  f.session.SetCallback(callback);
  ASSERT_TRUE(
      f.session.Do("Create ButtonPad \"Custom Tools\" As ToolButton ID 2001 DrawMode 34 Calling "
                   "OLE \"HandleToolButton\" "
                   "ToolButton ID 2002 DrawMode 32 Calling OLE \"HandleToolButton\""));
  const int32_t map = f.session.OpenMap({f.session.TableId(1)});
  // Running a pad button's id as a menu command makes it the current tool, and UseCustomTool then
  // reports that id as the last field.
  ASSERT_TRUE(f.session.Do("Run Menu Command ID 2001"));
  EXPECT_EQ(f.session.CurrentTool(), 2001);
  f.session.UseCustomTool(map, {10.05, 61.5}, {0, 0}, true, false);
  ASSERT_TRUE(f.session.Do("Run Menu Command ID 2002"));
  f.session.UseCustomTool(map, {-1.25, 2}, {3.5, 1e-05}, false, true);
  // Tool 2001 has draw mode 34 and repeats its first point, ignoring the {0, 0} it was given. Tool
  // 2002 has draw mode 32 and sends both points. The two flags stand between the points as T or F,
  // in the order they were passed.
  EXPECT_EQ(callback->tools, (std::vector<std::string>{"MI:10.05,61.5,T,F,10.05,61.5,2001",
                                                       "MI:-1.25,2,F,T,3.5,1e-05,2002"}));
  // What the callback object throws stays with it.
  callback->fail = true;
  EXPECT_NO_THROW(f.session.UseCustomTool(map, {1, 2}, {3, 4}, false, false));
  // A tool with another draw mode or method is refused.
  EXPECT_FALSE(f.session.Do(
      "Create ButtonPad \"X\" As ToolButton ID 2003 DrawMode 35 Calling OLE \"HandleToolButton\""));
  EXPECT_FALSE(f.session.Do(
      "Create ButtonPad \"X\" As ToolButton ID 2003 DrawMode 34 Calling OLE \"Shell\""));
  // The refused pads must not have left a button behind, so their id is not a command either.
  EXPECT_FALSE(f.session.Do("Run Menu Command ID 2003"));
  // Once the callback object is gone nothing is called.
  callback.reset();
  EXPECT_NO_THROW(f.session.UseCustomTool(map, {1, 2}, {3, 4}, false, false));
}

TEST(GisSession, TheShortcutMenuRunsItsCommands) {
  SessionFixture f;
  f.Open(f.files.tab);
  ASSERT_TRUE(
      f.session.Do("Create Menu \"MapperShortcut\" ID 17 As \"Zoom-in\" Calling 1705, \"Grabber\" "
                   "Calling 1702 "));
  // Asserted before the items are indexed.
  ASSERT_EQ(f.session.ShortcutMenu().size(), 2u);
  EXPECT_EQ(f.session.ShortcutMenu()[1].caption, "Grabber");
  const int32_t map = f.session.OpenMap({f.session.TableId(1)});
  f.session.RunShortcut(map, f.session.ShortcutMenu()[1].command);
  // The item's command number ends in the same tool change as choosing the tool directly.
  EXPECT_EQ(f.session.CurrentTool(), kToolGrabber);
  // Only the map's shortcut menu can be defined; a menu under another name is refused though its
  // items are well formed.
  EXPECT_FALSE(f.session.Do("Create Menu \"Other\" ID 3 As \"Zoom-in\" Calling 1705"));
}

TEST(GisSession, MapToolsSelectAndMoveTheView) {
  SessionFixture f;
  f.Open(f.files.tab);
  const int32_t id = f.session.OpenMap({f.session.TableId(1)});
  // A reference and not a copy: the view checks below read w after each command and see its
  // changes. It holds as long as the window stays open.
  const Window& w = *f.session.FindWindow(id);
  const int32_t table = f.session.TableId(1);
  // The whole table fits the window.
  for (const auto& s : FixtureSites()) {
    // Map coordinates go to pixels here, and each site has to fall strictly inside the 400 by 300
    // window that FakeUi reported.
    const Point p = GisSession::ToPixel(w, {s.x, s.y});
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 400);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, 300);
  }
  f.session.ClickSelect(id, {10.0, 61.0}, false);
  EXPECT_EQ(f.session.SelectedRows(), std::set<int32_t>{1});
  // With the last argument true a click toggles: row 2 is added here, and clicking the selected
  // row 1 next takes it out again.
  f.session.ClickSelect(id, {10.05, 61.0}, true);
  EXPECT_EQ(f.session.SelectedRows(), (std::set<int32_t>{1, 2}));
  f.session.ClickSelect(id, {10.0, 61.0}, true);
  EXPECT_EQ(f.session.SelectedRows(), std::set<int32_t>{2});
  f.session.RectSelect(id, {9.9, 60.9}, {10.07, 61.05}, false);
  EXPECT_EQ(f.session.SelectedRows(), (std::set<int32_t>{1, 2, 7, 8}));
  // The radius is just above the 0.05 step between neighbours, so row 2 is reached, while row 8,
  // which the rectangle had taken, lies too far off.
  f.session.RadiusSelect(id, {10.0, 61.0}, 0.051, false);
  EXPECT_EQ(f.session.SelectedRows(), (std::set<int32_t>{1, 2, 7}));
  f.session.ClickSelect(id, {0, 0}, false);
  // A plain click on empty ground clears the selection, and table 0 stands for no selection.
  EXPECT_EQ(f.session.SelectionTable(), 0);
  EXPECT_TRUE(f.session.SelectedRows().empty());
  (void)table;

  const MapView start = w.view;
  // Zooming by 2 halves the ground covered by a pixel and moves the centre to the given point.
  f.session.ZoomBy(id, {10.1, 61.1}, 2);
  EXPECT_DOUBLE_EQ(w.view.unitsPerPixel, start.unitsPerPixel / 2);
  EXPECT_DOUBLE_EQ(w.view.centreX, 10.1);
  // The shift is subtracted from the centre, as the ground is dragged and not the window: 10.1 -
  // 0.01 gives 10.09 and 61.1 + 0.02 gives 61.12.
  f.session.Pan(id, 0.01, -0.02);
  EXPECT_DOUBLE_EQ(w.view.centreX, 10.09);
  EXPECT_DOUBLE_EQ(w.view.centreY, 61.12);
  f.session.ZoomToRect(id, {10, 61}, {10.4, 61.2});
  // The rectangle needs 0.4 / 400 = 0.001 units per pixel across and 0.2 / 300, about 0.00067,
  // down. The larger is taken, so that all of it fits.
  EXPECT_DOUBLE_EQ(w.view.unitsPerPixel, 0.001);
  ASSERT_TRUE(f.session.RunMenuCommand(806));  // the view before
  // 61.12 is the centre that Pan left, so the command undoes the zoom to the rectangle alone.
  EXPECT_DOUBLE_EQ(w.view.centreY, 61.12);
  ASSERT_TRUE(f.session.RunMenuCommand(807));  // the whole layer again
  EXPECT_DOUBLE_EQ(w.view.unitsPerPixel, start.unitsPerPixel);
  // This is what the dialog will answer; command 805 puts it in place of the window's view.
  f.ui.newView = MapView{5, 6, 0.5};
  ASSERT_TRUE(f.session.RunMenuCommand(805));
  EXPECT_DOUBLE_EQ(w.view.centreX, 5);
  ASSERT_TRUE(f.session.RunMenuCommand(801));
  EXPECT_EQ(f.ui.layerControls, 1);
  // A tool's menu command number is also the value CurrentTool reports for it.
  for (int32_t tool : {1701, 1702, 1703, 1705, 1706, 1722}) {
    ASSERT_TRUE(f.session.RunMenuCommand(tool));
    EXPECT_EQ(f.session.CurrentTool(), tool);
  }
  // Select All takes the front map's top layer; Find Selection zooms to it.
  ASSERT_TRUE(f.session.RunMenuCommand(303));
  EXPECT_EQ(f.Eval("SelectionInfo(3)"), "30");
  ASSERT_TRUE(f.session.RunMenuCommand(306));
  ASSERT_TRUE(f.session.RunMenuCommand(610));
  // Queries, finding and dragging the map elsewhere are not offered.
  for (int32_t command : {301, 302, 305, 1734, 999}) {
    // Cleared in each round, so that every command has to set the code itself.
    f.session.SetLastErrorCode(0);
    EXPECT_FALSE(f.session.RunMenuCommand(command)) << command;
    EXPECT_EQ(f.session.LastErrorCode(), kErrorNotSupported);
  }
}

TEST(GisSession, OpeningATableFromTheFileMenuShowsItInANewWindow) {
  SessionFixture f;
  // Queued answers are used up one by one: the second run of command 102 below finds none left and
  // is the cancelled dialog.
  f.platform.files.Queue(FileChoice{f.files.tab, 1});
  ASSERT_TRUE(f.session.RunMenuCommand(102));
  EXPECT_EQ(f.Eval("NumTables()"), "1");
  const std::string w = f.Eval("WindowID(0)");
  EXPECT_EQ(f.Eval("WindowInfo(" + w + ",3)"), "1");
  // Cancel opens nothing and is no failure.
  ASSERT_TRUE(f.session.RunMenuCommand(102));
  EXPECT_EQ(f.Eval("NumTables()"), "1");
  // A table without shapes opens in a browser.
  std::string error;
  f.platform.files.Queue(FileChoice{f.files.WriteShapes("shapes.gpkg"), 1});
  ASSERT_TRUE(f.session.RunMenuCommand(102));
  // The shapes file adds its three tables to the one already open.
  EXPECT_EQ(f.Eval("NumTables()"), "4");
  // A file that is no table: the session says so and the command fails.
  std::ofstream(f.files.folder + "/junk.tab") << "!table\nnothing";
  f.platform.files.Queue(FileChoice{f.files.folder + "/junk.tab", 1});
  EXPECT_FALSE(f.session.RunMenuCommand(102));
  EXPECT_GT(f.session.LastErrorCode(), 0);
  // The count covers the whole test, so the openings that worked or were cancelled showed no
  // message.
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the phrase.
  EXPECT_EQ(f.platform.boxes.shown[0].text.rfind("Unable to open table ", 0), 0u);
}

// A table chosen in the file dialog is opened by the name the file system
// gives it, whatever its letters; a table that cannot be opened is named so
// in the message.
TEST(GisSession, ATableIsOpenedByItsNameAsTheFileSystemSpellsIt) {
  SessionFixture f;
  // The letters outside ASCII are given as escaped bytes, so the name does not depend on the
  // encoding of the source. A hex escape swallows all hex digits after it, so a changed name must
  // not put a digit or a letter from a to f straight behind one.
  const std::string name = "kerrokset \xE2\x80\x93 S\xC3\xA4kyl\xC3\xA4 (S0)";
  f.platform.files.Queue(FileChoice{f.files.WriteShapes(name + ".gpkg"), 1});
  ASSERT_TRUE(f.session.RunMenuCommand(102));
  // The streamed part is evaluated only when the check fails, and then a first box exists to be
  // read.
  EXPECT_TRUE(f.platform.boxes.shown.empty()) << f.platform.boxes.shown[0].text;
  EXPECT_EQ(f.Eval("NumTables()"), "3");
  const std::string junk = f.files.folder + "/" + name + ".tab";
  std::ofstream(junk) << "!table\nnothing";
  f.platform.files.Queue(FileChoice{junk, 1});
  EXPECT_FALSE(f.session.RunMenuCommand(102));
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  // The path has to stand in the message byte for byte, with the full stop straight after it.
  EXPECT_EQ(f.platform.boxes.shown[0].text.rfind("Unable to open table " + junk + ".\r\n", 0), 0u);
}

TEST(GisSession, ClosingATableClosesItsBrowsersAndLayers) {
  SessionFixture f;
  f.Open(f.files.tab);
  f.Open(f.files.WriteShapes("shapes.gpkg"));
  const int32_t sites = f.session.TableId(1);
  const int32_t browser = f.session.OpenBrowser(sites);
  const int32_t map = f.session.OpenMap({sites, f.session.TableId(2)});
  const int32_t sitesOnly = f.session.OpenMap({sites});
  // Views are numbered in the order the windows were opened: browser 0, shared map 1, map with
  // sites only 2. The pointers are taken before the closing, while all three windows are open.
  FakeView* browserView = f.ui.views[0].get();
  FakeView* onlyView = f.ui.views[2].get();
  // The answer is a position in the offered list, counted from 0, so this picks sites.
  f.ui.choices.push_back(0);
  ASSERT_TRUE(f.session.RunMenuCommand(103));
  EXPECT_EQ(f.ui.offered.back(), (std::vector<std::string>{"sites", "fault", "outcrop", "notes"}));
  EXPECT_EQ(f.session.TableCount(), 3);
  EXPECT_FALSE(f.session.FindWindow(browser));
  EXPECT_FALSE(f.session.FindWindow(sitesOnly));
  EXPECT_TRUE(browserView->detached && browserView->closed);
  EXPECT_TRUE(onlyView->closed);
  ASSERT_TRUE(f.session.FindWindow(map));
  // The shared map loses the sites layer but keeps fault, so it stays open; the map that showed
  // nothing but sites was closed with its table.
  EXPECT_EQ(f.session.FindWindow(map)->layers.size(), 1u);
  // Cancel closes nothing.
  ASSERT_TRUE(f.session.RunMenuCommand(103));
  EXPECT_EQ(f.session.TableCount(), 3);
  ASSERT_TRUE(f.session.RunMenuCommand(104));
  EXPECT_EQ(f.session.TableCount(), 0);
  // Closing all tables takes the remaining map with it, so no window outlives its data.
  EXPECT_TRUE(f.session.WindowIds().empty());
}

TEST(GisSession, SavesACopyOfATable) {
  SessionFixture f;
  f.Open(f.files.tab);
  // The extension chosen in the dialog decides the format; an unknown one is refused at the end of
  // the test.
  for (const char* name : {"copy.gpkg", "copy.tab", "copy.shp"}) {
    SCOPED_TRACE(name);
    const std::string target = f.files.folder + "/" + name;
    f.platform.files.Queue(FileChoice{target, 1});
    ASSERT_TRUE(f.session.RunMenuCommand(106));
    // A new session reads the copy back in each round, so the table is number 1 and the name copy
    // is free every time.
    GisSession other;
    std::string error;
    ASSERT_FALSE(other.OpenTables(target, error).empty()) << error;
    EXPECT_EQ(other.Eval("TableInfo(1,8)"), "30");
    ASSERT_TRUE(other.Do("Fetch Rec 30 From copy"));
    // Record 30 is the last, so the copy is checked to its end and not only by its row count.
    EXPECT_EQ(other.Eval("copy.Col(4)"), FixtureSites()[29].rock);
  }
  // Nothing of the writing is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(f.files.folder))
    EXPECT_EQ(entry.path().filename().string().rfind(".tarvelin-save", 0), std::string::npos);
  f.platform.files.Queue(FileChoice{f.files.folder + "/copy.xyz", 1});
  EXPECT_FALSE(f.session.RunMenuCommand(106));
}

TEST(GisSession, AWorkspaceOpensItsTablesAndRunsNothingElse) {
  SessionFixture f;
  f.Open(f.files.tab);
  f.Open(f.files.WriteShapes("shapes.gpkg"));
  const std::string workspace = f.files.folder + "/field.wor";
  // The same path is queued twice in this test: first as the place to save to, then, after all
  // tables are closed, as the file to open.
  f.platform.files.Queue(FileChoice{workspace, 1});
  ASSERT_TRUE(f.session.RunMenuCommand(109));
  ASSERT_TRUE(f.session.RunMenuCommand(104));
  f.platform.files.Queue(FileChoice{workspace, 1});
  ASSERT_TRUE(f.session.RunMenuCommand(108));
  EXPECT_EQ(f.Eval("NumTables()"), "4");
  EXPECT_EQ(f.Eval("TableInfo(1,1)"), "sites");
  // Eval gives this marker on failure, so the check means that the workspace also brought up a
  // window.
  EXPECT_NE(f.Eval("WindowID(0)"), "<failed>");

  // Relative paths are taken from the workspace's folder; other lines are not run.
  ASSERT_TRUE(f.session.RunMenuCommand(104));
  const std::string marker = f.files.folder + "/ran";
  // The middle line names a table by file name alone, which is found only if the path is resolved
  // against the folder of the workspace. The Run Application line before it must be passed over
  // without stopping the reading.
  std::ofstream(f.files.folder + "/other.wor")
      << "!Workspace\r\nRun Application \"" << marker
      << "\"\r\nOpen Table \"sites.tab\" As S Interactive\r\n"
         "Set Next Document Parent 1 Style 1\r\n";
  f.platform.files.Queue(FileChoice{f.files.folder + "/other.wor", 1});
  ASSERT_TRUE(f.session.RunMenuCommand(108));
  EXPECT_EQ(f.Eval("NumTables()"), "1");
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::ofstream(f.files.folder + "/empty.wor") << "!Workspace\r\n";
  f.platform.files.Queue(FileChoice{f.files.folder + "/empty.wor", 1});
  // A workspace that opens no table makes the command fail, unlike a cancelled dialog.
  EXPECT_FALSE(f.session.RunMenuCommand(108));
}

// A workspace names its tables in quotes, one a line: a table whose path holds
// a quote or a line break cannot be named, and the user is told which were left out.
TEST(GisSession, AWorkspaceSavedWithoutSomeTablesNamesThem) {
  SessionFixture f;
  f.Open(f.files.tab);
  // The two files are valid tables and open normally; only their paths cannot be written in a
  // workspace line.
  const std::string quoted = f.files.WriteSites("quoted\"sites.gpkg", "GPKG", "quoted");
  const std::string broken = f.files.WriteSites("line\nbreak.gpkg", "GPKG", "broken");
  f.Open(quoted);
  f.Open(broken);
  const std::string workspace = f.files.folder + "/field.wor";
  f.platform.files.Queue(FileChoice{workspace, 1});
  // The command reports failure because the workspace is incomplete, yet the file is written, as
  // opening it further down shows.
  EXPECT_FALSE(f.session.RunMenuCommand(109));
  ASSERT_EQ(f.platform.boxes.shown.size(), 1u);
  // The paths are listed one to a line in the order the tables were opened, with no line break
  // after the last.
  EXPECT_EQ(f.platform.boxes.shown[0].text,
            "The workspace was saved without these tables, as their paths hold a quote or a "
            "line break:\r\n" +
                quoted + "\r\n" + broken);
  EXPECT_EQ(f.platform.boxes.shown[0].icon, MsgIcon::Exclamation);

  // The tables it could name open from it.
  ASSERT_TRUE(f.session.RunMenuCommand(104));
  f.platform.files.Queue(FileChoice{workspace, 1});
  ASSERT_TRUE(f.session.RunMenuCommand(108));
  EXPECT_EQ(f.Eval("NumTables()"), "1");
  EXPECT_EQ(f.Eval("TableInfo(1,1)"), "sites");

  // With every table named, the saving is a plain success.
  f.platform.files.Queue(FileChoice{workspace, 1});
  EXPECT_TRUE(f.session.RunMenuCommand(109));
  // The one box is still the warning from the first saving, so this saving showed none.
  EXPECT_EQ(f.platform.boxes.shown.size(), 1u);
}

TEST(GisSession, SavesTheFrontWindowAsAPicture) {
  SessionFixture f;
  // Without a window there is nothing to save, so the command fails before any file is queued.
  EXPECT_FALSE(f.session.RunMenuCommand(609));
  f.Open(f.files.tab);
  f.session.OpenMap({f.session.TableId(1)});
  f.platform.files.Queue(FileChoice{f.files.folder + "/map.png", 1});
  ASSERT_TRUE(f.session.RunMenuCommand(609));
  // The map is the only window and so the last view created; the path reaches it just as the
  // dialog gave it.
  EXPECT_EQ(f.ui.views.back()->saved, f.files.folder + "/map.png");
}

TEST(GisSessionAutomation, StartsOnceAndIsAttachedToAfterwards) {
  ::unsetenv(kNoGisVariable);
  // The variable is cleared first, as one set in the environment the tests run in would make the
  // session count as unregistered. No user interface is given, since no window is opened here.
  GisSessionAutomation automation(nullptr);
  // Asking for a running session does not start one; only Create does.
  EXPECT_EQ(automation.GetRunning(kGisProgId), nullptr);
  int32_t error = 0;
  auto started = automation.Create(kGisProgId, error);
  ASSERT_TRUE(started);
  // The program name is matched in any letter case and leads to the same session object.
  EXPECT_EQ(automation.GetRunning("mapinfo.APPLICATION"), started);
  // A second Create does not start another session but returns the one that is running.
  EXPECT_EQ(automation.Create(kGisProgId, error), started);
  EXPECT_EQ(automation.Create("Other.application", error), nullptr);
  EXPECT_EQ(error, kGisNotRegistered);
}

// The variable is looked up on every call, so one automation object can be switched back and
// forth. It belongs to the whole process, so it has to be removed again before the test ends.
TEST(GisSessionAutomation, TheSwitchMakesTheSessionUnregistered) {
  GisSessionAutomation automation(nullptr);
  ::setenv(kNoGisVariable, "1", 1);
  int32_t error = 0;
  EXPECT_EQ(automation.Create(kGisProgId, error), nullptr);
  EXPECT_EQ(error, kGisNotRegistered);
  ::setenv(kNoGisVariable, "0", 1);
  // The value 0 counts as not set, while 1 before it and yes after it both switch the session off.
  EXPECT_TRUE(automation.Create(kGisProgId, error));
  ::setenv(kNoGisVariable, "yes", 1);
  // The session created just above exists but is hidden while the switch is on.
  EXPECT_EQ(automation.GetRunning(kGisProgId), nullptr);
  ::unsetenv(kNoGisVariable);
  // With the variable removed the session is found again without a new Create, so the switch hid
  // it and did not end it.
  EXPECT_TRUE(automation.GetRunning(kGisProgId));
}

}  // namespace
}  // namespace tv::gis
