// The controls that follow the active plot: View items, the girdle panel and
// grid caption, the statistics box, layer tabs and text boxes, the plot's
// symbols after the symbol table changed, and copying the plot's picture.
#include <gtest/gtest.h>

#include "../stereonet/TestPlot.h"
#include "ShellTestSupport.h"
#include "density/StatisticsBoxes.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/ActivePlotControls.h"
#include "shell/LayerTabs.h"
#include "shell/PlotMenus.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using namespace testing_plot;
using G = ToolbarGroup;

class ActivePlotControlsTest : public ShellTest {};

TEST_F(ActivePlotControlsTest, ABinaryPlotFileHasNoRawDataToView) {
  // The ending is compared without regard to case, and a name that is just TPX counts as a plot
  // file too. In a.tpxt the letters are there but not at the end, so its raw data can be viewed.
  // An empty name has none to view.
  const struct {
    const char* name;
    bool enabled;
  } cases[] = {{"planes.txt", true}, {"saved.TpX", false}, {"saved.tpx", false},
               {"TPX", false},       {"", false},          {"a.tpxt", true}};
  const int32_t plot = NewPlot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record(plot).FileName = c.name;
    UpdatePlotControls();
    EXPECT_EQ(Form(plot).mnuViewRawData.enabled, c.enabled);
  }
}

TEST_F(ActivePlotControlsTest, TheGirdlePanelAndGridCaptionFollowTheActivePlot) {
  const int32_t planes = NewPlot();
  Record(planes).DataType = DataType::kPlanes;
  Record(planes).GridDivisions = 40;
  // In the girdle table the column is the panel row, here 3. Row 1 of the table holds the text and
  // row 0 the tick.
  Record(planes).Girdles(1, 3) = Tagged(std::string("50/120"));
  Record(planes).Girdles(0, 3) = Tagged(true);
  const int32_t lines = NewPlot();
  Record(lines).DataType = DataType::kLines;
  Record(lines).GridDivisions = 0;

  Toolbar().panGirdleBoxVisible = true;  // as the main window shows it
  App().plots.gCurrentPlot = planes;
  UpdatePlotControls();
  // Held by reference, so the checks after each later update see the panel as it is then.
  const GirdlePanel& panel = App().shell.girdlePanel;
  EXPECT_EQ(panel.rows[9].caption, "Mean S");
  EXPECT_EQ(panel.rows[10].caption, "Beta axis");
  EXPECT_EQ(panel.rows[3].text, "50/120");
  EXPECT_TRUE(panel.rows[3].checked && panel.rows[3].enabled);
  EXPECT_FALSE(panel.rows[4].enabled);  // a user girdle without text
  // Row 0 can be ticked without any text in the plot's girdle table, unlike the user rows such as
  // 4.
  EXPECT_TRUE(panel.rows[0].enabled);
  EXPECT_EQ(App().density.panGridDensity, "40");

  App().plots.gCurrentPlot = lines;
  UpdatePlotControls();
  EXPECT_EQ(panel.rows[9].caption, "Mean equiv S");
  EXPECT_EQ(panel.rows[10].caption, "Girdle normal");
  // The text of the planes plot must not stay in the panel once the lines plot, which has no such
  // girdle, is active.
  EXPECT_TRUE(panel.rows[3].text.empty());
  EXPECT_FALSE(panel.rows[3].enabled);
  EXPECT_EQ(App().density.panGridDensity, "20");  // never below the smallest grid

  // A girdle fitted later gives its row text, and a user row can then be ticked.
  hook::SetGirdleBox(5, "30/200");
  EXPECT_EQ(panel.rows[5].text, "30/200");
  EXPECT_TRUE(panel.rows[5].enabled);
  hook::SetGirdleBox(5, "");
  EXPECT_FALSE(panel.rows[5].enabled);
  // Indexes outside the panel have to be ignored. No expectation follows, so the test passes by
  // these two calls returning.
  hook::SetGirdleBox(11, "beyond the panel");
  hook::SetGirdleBox(-1, "before it");
}

TEST_F(ActivePlotControlsTest, TheAdvancedStatisticsBoxFollowsThePlotsMode) {
  const int32_t plot = NewPlot();
  PlotRecord& r = Record(plot);
  // Two settings work together: view option 5 says whether statistics are shown, and StatsBoxMode
  // which of the two boxes shows them.
  r.ViewOptions[5] = kTrue16;
  r.StatsBoxMode = kTrue16;
  UpdatePlotControls();
  EXPECT_TRUE(StatisticsBoxVisible(plot, kAdvancedStatsBox));
  EXPECT_TRUE(App().density.gAdvancedStats);
  // The caption names the box that a click would switch to, not the one on show.
  EXPECT_EQ(Form(plot).mnuViewAdvStats.caption, "Use Normal Statistics Box");

  // The View item switches to the normal box and back.
  Toolbar().SetValue(G::Display, 5, true);
  SwitchStatisticsBox();
  // The plot's own mode and the application-wide flag have to change together, and one box must go
  // as the other appears.
  EXPECT_EQ(r.StatsBoxMode, kFalse16);
  EXPECT_FALSE(App().density.gAdvancedStats);
  EXPECT_TRUE(StatisticsBoxVisible(plot, kNormalStatsBox));
  EXPECT_FALSE(StatisticsBoxVisible(plot, kAdvancedStatsBox));
  EXPECT_EQ(Form(plot).mnuViewAdvStats.caption, "Use Advanced Statistics Box");

  // Statistics hidden: the View option hides whichever box is the plot's.
  SetLegendOption(5, false);
  EXPECT_FALSE(StatisticsBoxVisible(plot, kNormalStatsBox));
  EXPECT_FALSE(Form(plot).mnuViewLegends[5].checked);
  EXPECT_EQ(r.ViewOptions[5], kFalse16);
}

TEST_F(ActivePlotControlsTest, ViewOptionsShowAndHideTheWindowsBoxes) {
  const int32_t plot = NewPlot();
  Picture(plot);
  PlotFormControls& f = Form(plot);
  // Each option number is also the index of its menu item, so one table serves to check both the
  // box and its tick.
  const struct {
    int16_t option;
    bool PlotFormControls::*shown;
  } views[] = {{1, &PlotFormControls::txtFabricBoxVisible},
               {2, &PlotFormControls::txtDescBoxVisible},
               {4, &PlotFormControls::lblNumBoxVisible}};
  for (const auto& b : views) {
    SCOPED_TRACE(b.option);
    // Hidden first and then shown, so the second half sees a real change whatever state the new
    // plot began in.
    SetLegendOption(b.option, false);
    EXPECT_FALSE(f.*b.shown);
    EXPECT_FALSE(f.mnuViewLegends[static_cast<std::size_t>(b.option)].checked);
    SetLegendOption(b.option, true);
    EXPECT_TRUE(f.*b.shown);
  }
  // The rose's options redraw a rose only.
  SetLegendOption(7, false);
  // The choice is stored in the record even while the plot is a stereonet, but nothing is redrawn
  // until the plot is a rose.
  EXPECT_EQ(Record(plot).ShowMeanArrow, kFalse16);
  EXPECT_TRUE(Replots(plot).empty());
  Record(plot).PlotType = PlotType::kRose;
  SetLegendOption(7, true);
  // Exactly one replot, asked for with false.
  EXPECT_EQ(Replots(plot), std::vector<bool>{false});
}

TEST_F(ActivePlotControlsTest, UserEditsOfTheTextBoxesMarkThePlotChanged) {
  const int32_t plot = NewPlot();
  PlotRecord& r = Record(plot);
  // Cleared first, so that a set flag further down can have come from the edits alone.
  r.Changed = kFalse16;
  // The last argument tells a user's edit from a text set by the program. With false the text is
  // stored and the plot stays unchanged; with true, as below, it is marked as changed.
  PlotTextChanged(plot, PlotTextBox::Fabric, "S1 cleavage", false);
  EXPECT_EQ(r.FabricText, "S1 cleavage");
  EXPECT_EQ(r.Changed, kFalse16);
  PlotTextChanged(plot, PlotTextBox::Description, "Quarry <b>north</b>", true);
  EXPECT_EQ(r.DescText, "Quarry <b>north</b>");
  EXPECT_EQ(Form(plot).descText, "Quarry <b>north</b>");
  EXPECT_EQ(r.Changed, kTrue16);
  // An emptied box is an edit like any other: the empty text replaces the old one.
  PlotTextChanged(plot, PlotTextBox::Fabric, "", true);  // emptied
  EXPECT_EQ(r.FabricText, "");

  PlotTextBoxFocused(PlotTextBox::Fabric);
  EXPECT_EQ(infoLines.back(), "Enter name of structural fabric");
}

TEST_F(ActivePlotControlsTest, TheAnnotationTabChoosesTheAnnotationLayer) {
  const int32_t plot = NewPlot();
  LayerTabClicked(plot, 1);
  // The marker and the edit layer must move together: tab 1 shows the marker and makes layer 1 the
  // edited one, and tab 2 undoes both.
  EXPECT_TRUE(Form(plot).shpAnnUpVisible);
  EXPECT_EQ(App().edit.gEditLayer, 1);
  LayerTabClicked(plot, 2);  // the data layer
  EXPECT_FALSE(Form(plot).shpAnnUpVisible);
  EXPECT_EQ(App().edit.gEditLayer, 2);
  EXPECT_EQ(Form(plot).selectedTab, 2);
}

TEST_F(ActivePlotControlsTest, PointSymbolsAreRebuiltFromTheSymbolTable) {
  const int32_t plot = NewPlot();
  AddPoint(40, 100);
  AddPoint(-20, 200);
  AddInvalidRow();
  PointArrays& p = App().plots.Points(plot);
  // Set after the rows are added, to show that the rebuild passes over the invalid row and leaves
  // its symbol alone.
  p.gPointSymbol(3) = "keep";
  Table2<int16_t>& t = App().settings.SymbolArray;
  // Each of the three numbers becomes two digits with a leading zero where needed, so 3, 12 and 7
  // give 031207.
  t(0, 0) = 3;
  t(0, 1) = 12;
  t(0, 2) = 7;
  t(1, 0) = 11;
  ResetPointSymbolCodes();
  EXPECT_EQ(p.gPointSymbol(1), "031207");
  EXPECT_EQ(p.gPointBaseSymbol(1), "031207");
  // The point with the negative dip takes its symbol from row 1 of the table. Just the first
  // number of that row is set here, so just the first two digits are compared.
  EXPECT_EQ(p.gPointSymbol(2).str().substr(0, 2), "11");
  EXPECT_EQ(p.gPointBaseSymbol(2), p.gPointSymbol(2));
  EXPECT_EQ(p.gPointSymbol(3), "keep");
}

TEST_F(ActivePlotControlsTest, ThePlotImageIsCopiedOnWhiteAndGetsItsBackgroundBack) {
  const int32_t plot = NewPlot();
  RecordingSurface net(400, 400);
  net.SetBackColor(0xC0C0C0);
  SetPlotPicture(plot, &net);
  // The annotation marker is switched on beforehand, so that the check after the copy can tell
  // whether it was put back.
  LayerTabClicked(plot, 1);
  ASSERT_TRUE(CopyPlotPicture(kPlotImage));
  ASSERT_TRUE(clipboard.image.has_value());
  // The fake clipboard noted the background at the moment of copying, so it is white here although
  // the surface itself has its grey again on the lines below.
  EXPECT_EQ(clipboard.image->background, kWhite);
  EXPECT_EQ(clipboard.image->picture, &net);
  EXPECT_EQ(net.BackColor(), 0xC0C0C0u);
  // Replotted on white for the copy, then on its own background again.
  const std::vector<DrawCall> clears = net.CallsOf(DrawKind::Cls);
  // One clearing for the copy and one for the way back; a further replot, or a missing one, would
  // fail here.
  ASSERT_EQ(clears.size(), 2u);
  EXPECT_EQ(clears[0].colour, kWhite);
  EXPECT_EQ(clears[1].colour, 0xC0C0C0u);
  EXPECT_TRUE(Form(plot).shpAnnUpVisible);  // the marker is back
  // No legend picture: nothing to copy.
  clipboard.image.reset();
  EXPECT_FALSE(CopyPlotPicture(kLegendImage));
  EXPECT_FALSE(clipboard.image.has_value());
  // The surface is a local of this test, so the plot has to let go of its pointer before the
  // surface is destroyed.
  SetPlotPicture(plot, nullptr);
}

}  // namespace
}  // namespace tv
