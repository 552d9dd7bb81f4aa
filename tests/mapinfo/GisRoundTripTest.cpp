/*
 * Runs the program against its own in-process GIS session and passes a selection both ways: from a
 * drag on the map to the plot's points, and from a marquee on the net to the table's rows. The
 * fixture links the two and opens the site table; the test imports it into a plot, whose link then
 * pairs points with rows. Its steps build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "../platform/GisFixture.h"
#include "ImportDoubles.h"
#include "LinkDoubles.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/LinkedSelection.h"
#include "mapinfo/TableImport.h"
#include "platform/gis/GisSession.h"
#include "platform/gis/GisSessionAutomation.h"
#include "replot/Replot.h"
#include "stereonet/GridIndex.h"

namespace tv {
namespace {

// The program linked to its own GIS session, which has the 30 sites open.
class GisRoundTrip : public ShellTest {
 protected:
  // The GIS and the link window host must be in place before LinkToMapInfo, which starts the
  // session and uses both. The program's table list is read after the table is open, or the import
  // would not find it.
  void SetUp() override {
    ShellTest::SetUp();
    Platform().gis = &automation;
    App().mapinfo.linkWindowHost = &linkHost;
    LinkToMapInfo();
    ASSERT_TRUE(automation.Session());
    std::string why;
    tables = automation.Session()->OpenTables(files.tab, why);
    ASSERT_EQ(tables.size(), 1u) << why;
    ReadMITables();
  }
  // The link is closed first, while the platform and the fixture's automation and host still
  // exist.
  void TearDown() override {
    CloseMapInfoLink();
    ShellTest::TearDown();
  }

  // The first element of gSelection is the plot and the rest are grid rows, whose column 0 holds
  // the point number. The loop starts at 1, so an empty selection gives an empty set without
  // touching s[0].
  std::set<int32_t> SelectedPoints() {
    const std::vector<int32_t>& s = App().edit.gSelection;
    std::set<int32_t> points;
    for (std::size_t k = 1; k < s.size(); ++k)
      points.insert(std::stoi(App().plots.grdData(s[0]).TextMatrix(s[k], 0)));
    return points;
  }

  gis::GisSessionAutomation automation{nullptr};
  RecordingLinkHost linkHost;
  tv::testing::GisFixture files;
  std::vector<int32_t> tables;
};

TEST_F(GisRoundTrip, SitesSelectedOnTheMapAreSelectedOnTheNetAndBack) {
  gis::GisSession& session = *automation.Session();
  // The script must be queued before PasteMITable, which opens the format dialog that the script
  // fills in and confirms.
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(Record(plot).NumData, 30);
  const auto sites = tv::testing::FixtureSites();
  for (int32_t i = 1; i <= 30; ++i) {
    SCOPED_TRACE(i);
    // Points count from 1 in the plot and from 0 in the fixture's vector.
    EXPECT_EQ(App().plots.gDataDip(plot, i), sites[static_cast<std::size_t>(i - 1)].dip);
    EXPECT_EQ(App().plots.gDataAz(plot, i), sites[static_cast<std::size_t>(i - 1)].dipDirection);
  }
  RebuildGridIndex(App().edit.gSelection);

  // The sites in the two south-western columns of the two southern rows.
  const int32_t map = session.OpenMap(tables);
  ASSERT_GT(map, 0);
  LinkWindowInfo& record =
      App().mapinfo.gLinkWindowInfo.at(static_cast<std::size_t>(App().mapinfo.gCurrentLinkWindow));
  // The map was opened directly in the session, not through a menu command, so the current link
  // window's record is filled in by hand.
  record.WindowType = kGisMapWindow;
  record.WindowID = std::to_string(map);
  ASSERT_TRUE(session.Do("Run Menu Command ID 2002"));
  // The test calls nothing to fetch the selection: the tool's use alone must carry it from the
  // session into gSelection.
  session.UseCustomTool(map, {9.99, 60.99}, {10.06, 61.05}, false, false);
  EXPECT_EQ(SelectedPoints(), (std::set<int32_t>{1, 2, 7, 8}));
  EXPECT_EQ(App().edit.gSelection[0], plot);
  EXPECT_EQ(session.SelectedRows(), (std::set<int32_t>{1, 2, 7, 8}));
  EXPECT_EQ(App().edit.gHighlightShown, kTrue16);
  EXPECT_EQ(App().edit.highlightedRows, App().edit.gSelection);

  // A point marked on the net, then every point.
  MarqueeAround(plot, 9);
  SelectMIRowsFromPlot();
  // MarqueeAround resets gSelection to just the plot, so point 9 must have been found from the
  // marquee, a box of side 1 centred on the point.
  EXPECT_EQ(SelectedPoints(), std::set<int32_t>{9});
  EXPECT_EQ(session.SelectedRows(), std::set<int32_t>{9});
  EXPECT_EQ(session.SelectionTable(), tables[0]);
  // The negative height runs downwards: the box spans -1100 to 1100 on both axes and takes in the
  // whole net.
  MarqueeOn(plot, -1100, 1100, 2200, -2200);
  SelectMIRowsFromPlot();
  EXPECT_EQ(session.SelectedRows().size(), 30u);

  // A point that came from no row of the table: the map keeps no selection.
  std::shared_ptr<MITarLink> link = App().mapinfo.gMITarLinks.Item(std::to_string(plot));
  ASSERT_TRUE(link);
  // The rows are paired again for points 1 to 29, which leaves point 30 without one. All 30 rows
  // are still selected on the map at this stage, so an empty result shows that the old selection
  // was cleared.
  link->ClearRows();
  for (int32_t p = 1; p < 30; ++p) ASSERT_TRUE(link->AddRow(p, p));
  MarqueeAround(plot, 30);
  SelectMIRowsFromPlot();
  EXPECT_EQ(SelectedPoints(), std::set<int32_t>{30});
  EXPECT_TRUE(session.SelectedRows().empty());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tv
