#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "ImportDoubles.h"
#include "editing/Selection.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/LinkedSelection.h"
#include "mapinfo/TableImport.h"
#include "replot/Replot.h"
#include "stereonet/GridIndex.h"

namespace tv {
namespace {

// A plot of 30 sites imported from "Sites", its grid sorted so that grid rows
// and point numbers differ, and a map in link window 1 with the GIS id 7.
class LinkedSelection : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    Open("Sites", Sites(30));
    runner.scripts.push_back(PlanesFromColumns(2, 3));
    PasteMITable(kImportNewPlot);
    plot = App().plots.gCurrentPlot;
    RebuildGridIndex(App().edit.gSelection);
    MapInfoState& m = App().mapinfo;
    m.gLinkWindows.assign(2, nullptr);
    m.gLinkWindowInfo.assign(2, LinkWindowInfo{});
    m.gLinkWindowInfo[1].WindowType = kGisMapWindow;
    m.gLinkWindowInfo[1].WindowID = "7";
    m.gCurrentLinkWindow = 1;
    Gis().statements.clear();
  }

  // The search the GIS answers with these hits (table, row).
  void Hits(const std::string& search,
            const std::vector<std::pair<std::string, std::string>>& hits) {
    Gis().answers[search] = std::to_string(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
      const std::string at = "SearchInfo(" + std::to_string(i + 1) + ",";
      Gis().answers[at + "1)"] = hits[i].first;
      Gis().answers[at + "2)"] = hits[i].second;
    }
  }
  int32_t GridRowOf(int32_t plotNumber, int32_t point) {
    return App().plots.gPointGridRow(plotNumber, point);
  }
  // The points of the selected grid rows, in order.
  std::vector<int32_t> SelectedPoints() {
    const std::vector<int32_t>& s = App().edit.gSelection;
    std::vector<int32_t> points;
    const DataGrid& grid = App().plots.grdData(s.at(0));
    for (std::size_t k = 1; k < s.size(); ++k)
      points.push_back(std::stoi(grid.TextMatrix(s[k], 0)));
    return points;
  }
  std::vector<std::string> Selects() { return StatementsStarting("Select"); }
  // The selection is marked on the net, every row of it.
  void ExpectHighlighted() {
    EXPECT_EQ(App().edit.gHighlightShown, kTrue16);
    EXPECT_EQ(App().edit.highlightedRows, App().edit.gSelection);
  }
  // A point's place on the net.
  std::pair<double, double> At(int32_t point) {
    const DataGrid& grid = App().plots.grdData(plot);
    const int32_t row = GridRowOf(plot, point);
    return {Val(grid.TextMatrix(row, 1)), Val(grid.TextMatrix(row, 2))};
  }
  // Whether something was drawn on the picture centred at a point's place.
  static bool DrawnAt(const RecordingSurface& picture, std::pair<double, double> at) {
    for (const DrawCall& c : picture.Calls()) {
      const bool twoCorners =
          c.kind == DrawKind::Box || c.kind == DrawKind::FilledBox || c.kind == DrawKind::Line;
      const double x = twoCorners ? (c.x1 + c.x2) / 2 : c.x1,
                   y = twoCorners ? (c.y1 + c.y2) / 2 : c.y1;
      if (c.kind != DrawKind::Cls && std::abs(x - at.first) < 1 && std::abs(y - at.second) < 1)
        return true;
    }
    return false;
  }

  int32_t plot = 0;
};

TEST_F(LinkedSelection, GridRowsAndPointsDifferAfterTheSort) {
  int32_t moved = 0;
  for (int32_t p = 1; p <= 30; ++p) moved += GridRowOf(plot, p) != p;
  EXPECT_GT(moved, 0);
}

TEST_F(LinkedSelection, APointClickSelectsItsPointAndSendsOneStatement) {
  Hits("SearchPoint(7,1.5,2)", {{"Sites", "4"}});
  HandleToolButton("MI:1.5,2,F,F,1.5,2,2001");
  EXPECT_EQ(App().edit.gSelection, (std::vector<int32_t>{plot, GridRowOf(plot, 4)}));
  EXPECT_EQ(Selects(), std::vector<std::string>{"Select * From Sites Where RowID = 4"});
  ExpectHighlighted();
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LinkedSelection, AMarqueeSelectsOnlyTheRowsOfThePlotsTableInTheOrderFound) {
  // Row 31 has no point in the plot: it is selected in the GIS only.
  Hits("SearchRect(7,1.5,2.25,3.5,4.75)",
       {{"Faults", "2"}, {"Sites", "9"}, {"Faults", "3"}, {"Sites", "31"}, {"Sites", "3"}});
  {
    ScopedDecimalComma comma(true);
    HandleToolButton("MI:1.5,2.25,F,F,3.5,4.75,2002");
  }
  EXPECT_EQ(SelectedPoints(), (std::vector<int32_t>{9, 3}));
  EXPECT_EQ(Selects(), std::vector<std::string>{
                           "Select * From Sites Where RowID = 9 or RowID = 31 or RowID = 3"});
  ExpectHighlighted();
}

TEST_F(LinkedSelection, AClickOnABrowserSearchesNothingAndReusesTheLastHits) {
  Hits("SearchPoint(7,1,1)", {{"Sites", "5"}});
  HandleToolButton("MI:1,1,F,F,1,1,2001");
  App().mapinfo.gLinkWindowInfo[1].WindowType = kGisBrowserWindow;
  const std::size_t evaluated = Gis().evaluated.size();
  HandleToolButton("MI:3,3,F,F,3,3,2001");
  EXPECT_EQ(Gis().evaluated.size(), evaluated);
  EXPECT_EQ(SelectedPoints(), std::vector<int32_t>{5});
  EXPECT_EQ(Selects().size(), 2u);
}

TEST_F(LinkedSelection, ACallbackTextThatCannotBeReadSelectsNothing) {
  struct Case {
    const char* info;
    int32_t error;  // left with the GIS
  };
  const Case cases[] = {
      {"MI:1,2,F,F", kToolTextNotRead},            // no tool field
      {"MI:1,2,F,F,3,4,two", kToolTextNotRead},    // a tool that is no number
      {"MI:1,2,F,F,3,4,99999", kToolTextNotRead},  // beyond 16 bits
      {"XX:1,2,F,F,1,2,2001", 0},                  // not a tool's text at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    Gis().lastError = 0;
    Gis().evaluated.clear();
    HandleToolButton(c.info);
    EXPECT_EQ(Gis().lastError, c.error);
    EXPECT_TRUE(Gis().evaluated.empty());
    EXPECT_TRUE(Gis().statements.empty());
    EXPECT_EQ(App().edit.gSelection, std::vector<int32_t>{plot});
  }
}

TEST_F(LinkedSelection, RowNumbersAndNamesThatAreNotPlainAreNeverSent) {
  Hits("SearchPoint(7,1,1)", {{"Sites", "4 or 1=1"}, {"Sites", "6"}});
  HandleToolButton("MI:1,1,F,F,1,1,2001");
  EXPECT_EQ(Selects(), std::vector<std::string>{"Select * From Sites Where RowID = 6"});
  EXPECT_EQ(SelectedPoints(), std::vector<int32_t>{6});

  // A window id that is not a whole number is not written into a search.
  App().mapinfo.gLinkWindowInfo[1].WindowID = "7,1";
  Gis().evaluated.clear();
  HandleToolButton("MI:1,1,F,F,1,1,2001");
  EXPECT_TRUE(Gis().evaluated.empty());
  EXPECT_EQ(Gis().lastError, kToolTextNotRead);
}

TEST_F(LinkedSelection, HitsOfAnotherPlotsTableMakeThatPlotCurrent) {
  Open("Wells", Sites(5));
  App().mapinfo.gMITableName = "Wells";
  runner.scripts.push_back([](ModalDialog& d) { static_cast<MITableDialog&>(d).PressOK(); });
  runner.scripts.push_back(PlanesFromColumns(2, 3));
  PasteMITable(kImportNewPlot);
  const int32_t wells = App().plots.gCurrentPlot;
  ASSERT_NE(wells, plot);
  Gis().statements.clear();

  Hits("SearchPoint(7,1,1)", {{"Faults", "1"}, {"Sites", "2"}, {"Sites", "8"}});
  HandleToolButton("MI:1,1,F,F,1,1,2001");
  EXPECT_EQ(App().plots.gCurrentPlot, plot);
  EXPECT_EQ(App().edit.gSelection[0], plot);
  EXPECT_EQ(SelectedPoints(), (std::vector<int32_t>{2, 8}));
  EXPECT_EQ(Selects(),
            std::vector<std::string>{"Select * From Sites Where RowID = 2 or RowID = 8"});
  EXPECT_TRUE(boxes.shown.empty());

  Hits("SearchPoint(7,2,2)", {{"Faults", "1"}});
  HandleToolButton("MI:2,2,F,F,2,2,2001");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "None of the currently opened Tarvelin plots contain the selected MapInfo Table.");
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
}

TEST_F(LinkedSelection, APlotWithoutALinkIsToldSoAndTheSearchGoesOn) {
  App().mapinfo.gMITarLinks.Remove(std::to_string(plot));
  Hits("SearchPoint(7,1,1)", {{"Sites", "2"}});
  HandleToolButton("MI:1,1,F,F,1,1,2001");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text,
            "The current Tarvelin plot does not yet contain any linked MapInfo tables.\r\n"
            "Either reselect a plot that does contain linked Tables or add \r\n"
            "a new linked plot");
  EXPECT_EQ(boxes.shown[1].text.rfind("None of the currently opened", 0), 0u);
}

TEST_F(LinkedSelection, AStatementTheGisRefusesIsReportedAndNothingIsHighlighted) {
  Hits("SearchPoint(7,1,1)", {{"Sites", "2"}});
  Gis().onDo = [](const std::string&) { return false; };
  HandleToolButton("MI:1,1,F,F,1,1,2001");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "There has been a problem linking this selection - attempt abandoned");
  EXPECT_EQ(App().edit.gHighlightShown, kFalse16);
  EXPECT_LE(App().edit.highlightedRows.size(), 1u);
}

TEST_F(LinkedSelection, ANewSelectionTakesTheOldHighlightAndMarqueeOff) {
  EditState& edit = App().edit;
  ReplotPicture& net = Picture(plot);
  edit.gSelection = {plot, GridRowOf(plot, 1), GridRowOf(plot, 7)};
  HighlightSelection(true);
  edit.gMarquee[6] = kMarqueeMark;
  net.Clear();
  Hits("SearchPoint(7,1,1)", {{"Sites", "2"}});
  HandleToolButton("MI:1,1,F,F,1,1,2001");
  // The marks of points 1 and 7 were drawn over; point 2's is the one left.
  EXPECT_TRUE(DrawnAt(net, At(1)));
  EXPECT_TRUE(DrawnAt(net, At(7)));
  EXPECT_TRUE(DrawnAt(net, At(2)));
  EXPECT_EQ(edit.highlightedRows, (std::vector<int32_t>{plot, GridRowOf(plot, 2)}));
  ExpectHighlighted();
  EXPECT_EQ(edit.gMarquee[6], 0.0f);
  EXPECT_EQ(SelectedPoints(), std::vector<int32_t>{2});
}

TEST_F(LinkedSelection, PointsSelectedOnTheNetSelectTheirRowsInOneStatement) {
  // A marquee over the whole net takes every point, the last from no GIS row.
  const int32_t extra = Record(plot).NumRows;  // a point whose row pair is dropped
  ASSERT_TRUE(LinkOf(plot));
  LinkOf(plot)->ClearRows();
  for (int32_t p = 1; p < extra; ++p) ASSERT_TRUE(LinkOf(plot)->AddRow(p, p));
  MarqueeOn(plot, -1100, 1100, 2200, -2200);
  SelectMIRowsFromPlot();
  // Each point's row once, in the order of the net's grid.
  std::string expected;
  const DataGrid& grid = App().plots.grdData(plot);
  for (int32_t row = 1; row <= extra; ++row) {
    const std::string point = grid.TextMatrix(row, 0);
    if (point == std::to_string(extra)) continue;
    expected += (expected.empty() ? "Select * From Sites Where RowID = " : " or RowID = ") + point;
  }
  EXPECT_EQ(App().edit.gSelection.size(), static_cast<std::size_t>(extra) + 1);
  EXPECT_EQ(Selects(), std::vector<std::string>{expected});
  ExpectHighlighted();

  // Only points without a GIS row: the GIS's selection is replaced by none.
  Gis().statements.clear();
  MarqueeAround(plot, extra);
  SelectMIRowsFromPlot();
  EXPECT_EQ(SelectedPoints(), std::vector<int32_t>{extra});
  EXPECT_EQ(Selects(), std::vector<std::string>{"Select * From Sites Where RowID = -9999"});
  ExpectHighlighted();
  // An empty marquee, off the net: nothing more than taking the highlight off.
  Gis().statements.clear();
  MarqueeOn(plot, 1050, 1090, 20, -20);
  SelectMIRowsFromPlot();
  EXPECT_TRUE(Selects().empty());
  EXPECT_EQ(App().edit.gHighlightShown, kFalse16);
  EXPECT_EQ(App().edit.highlightedRows.size(), 1u);
}

TEST_F(LinkedSelection, ALongSelectionIsSentWhole) {
  std::vector<std::pair<std::string, std::string>> hits;
  std::string expected = "Select * From Sites Where RowID = 1";
  // Rows 31 to 60 have no points in the plot.
  for (int i = 1; i <= 60; ++i) {
    hits.emplace_back("Sites", std::to_string(i));
    if (i > 1) expected += " or RowID = " + std::to_string(i);
  }
  Hits("SearchRect(7,0,0,9,9)", hits);
  HandleToolButton("MI:0,0,F,F,9,9,2002");
  ASSERT_GT(expected.size(), 480u);
  EXPECT_EQ(Selects(), std::vector<std::string>{expected});
  EXPECT_EQ(App().edit.gSelection.size(), 31u);
}

// Closing the link leaves the plot unlinked, whatever selection stands on it:
// rows the GIS picked go with their highlight, a marquee's rows stay under the
// marquee without the highlight the link gave them, and rows chosen in the
// data window keep their highlight.
class SelectionsAtClose;
struct SelectionAtClose {
  const char* how;
  std::function<void(SelectionsAtClose&)> make;
  bool rowsKept, highlightKept;
};

class SelectionsAtClose : public LinkedSelection,
                          public ::testing::WithParamInterface<SelectionAtClose> {
 public:
  using LinkedSelection::Hits;
  using LinkedSelection::plot;
};

const SelectionAtClose kSelectionsAtClose[] = {
    {"rows picked with the GIS's point tool",
     [](SelectionsAtClose& t) {
       t.Hits("SearchPoint(7,1,1)", {{"Sites", "4"}});
       HandleToolButton("MI:1,1,F,F,1,1,2001");
     },
     false, false},
    {"a marquee passed to the GIS",
     [](SelectionsAtClose& t) {
       MarqueeOn(t.plot, -1100, 1100, 2200, -2200);
       App().edit.gMarquee[6] = kMarqueeMark;
       SelectMIRowsFromPlot();
     },
     true, false},
    {"rows chosen in the data window",
     [](SelectionsAtClose& t) {
       App().edit.gSelection = {t.plot, App().plots.gPointGridRow(t.plot, 3)};
       App().edit.gNoSelectionYet = true;
       HighlightSelection(true);
     },
     true, true},
};

TEST_P(SelectionsAtClose, ClosingTheLinkUnlinksThePlotAndTakesOffTheLinksHighlight) {
  const SelectionAtClose& c = GetParam();
  SCOPED_TRACE(c.how);
  c.make(*this);
  const std::vector<int32_t> rows = App().edit.gSelection;
  ASSERT_GT(rows.size(), 1u);
  ASSERT_EQ(App().edit.gHighlightShown, kTrue16);
  ASSERT_TRUE(LinkOf(plot));
  CloseMapInfoLink();
  EXPECT_EQ(Record(plot).LinkedToMapInfo, kFalse16);
  EXPECT_FALSE(LinkOf(plot));
  EXPECT_EQ(App().edit.gSelection, c.rowsKept ? rows : std::vector<int32_t>{plot});
  EXPECT_EQ(App().edit.gHighlightShown, c.highlightKept ? kTrue16 : kFalse16);
  EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionsAtClose, ::testing::ValuesIn(kSelectionsAtClose));

}  // namespace
}  // namespace tv
