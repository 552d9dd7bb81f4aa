// One plot on the printer page: its frame, its layers drawn while printing, and
// the texts beside it, on a recording page in the plot's net units.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppState.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Constants.h"
#include "geometry/Projection.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "printing/PlotPrinting.h"
#include "printing/PrintPageModel.h"
#include "printing/PrinterScale.h"
#include "shell/ControlState.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

constexpr Rgb kFill = MakeRgb(255, 255, 200);
constexpr Rgb kFrame = MakeRgb(0, 0, 128);

class PlotPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The windows' texts and the toolbar, as the shell answers for them.
    App().hooks.plotWindowTexts = PlotWindowTextsOf;
    App().hooks.statisticsButtonPressed = StatisticsButtonPressed;
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    other = plots.AddSlot();
    net = plots.AddSlot();
    rose = plots.AddSlot();
    plots.gPlotData(net).PlotType = PlotType::kEqualArea;
    plots.gPlotData(net).NumData = 57;
    plots.gPlotData(rose).PlotType = PlotType::kRose;
    plots.gPlotData(rose).NumData = 57;
    plots.gCurrentPlot = other;

    Settings& s = App().settings;
    s.SymbolArray(17, 0) = 3;
    s.SymbolArray(17, 1) = 4;
    s.ColourArray[3] = static_cast<int32_t>(kFill);
    s.ColourArray[4] = static_cast<int32_t>(kFrame);
    for (int i = 4; i <= 7; ++i) {
      s.gFonts[static_cast<std::size_t>(i)].name = "Font " + std::to_string(i);
      s.gFontColours[static_cast<std::size_t>(i)] = 10 + i;
    }
    App().print.gPrinterReady = kTrue16;
    App().stereonet.printerPage = &page;
    SetPrinterPlotScale(page, 5000, 6000, 4000);
  }

  PlotRecord& Record(int32_t plot) { return App().plots.gPlotData(plot); }
  PlotFormControls& Form(int32_t plot) { return App().shell.plotForms[plot]; }

  std::vector<DrawCall> TextsIn(const std::string& font) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : page.CallsOf(DrawKind::Text))
      if (c.font.name == font) out.push_back(c);
    return out;
  }

  FakePlatform fake;
  RecordingSurface page{11568, 16488, 1};
  int32_t other = 0, net = 0, rose = 0;
};

TEST_F(PlotPrintingTest, APlotWithoutDataPrintsNothing) {
  Record(net).NumData = 0;
  PrintPlotPage(net);
  EXPECT_TRUE(page.Calls().empty());
  EXPECT_FALSE(App().stereonet.gPrinting);
}

TEST_F(PlotPrintingTest, TheFrameOfEachNetStyleInTheFrameColours) {
  int16_t tick = 0, unused = 0;
  ProjectPoint(1, static_cast<float>(3 * kPi / 18), 0, unused, tick);
  struct Case {
    int16_t style;
    std::size_t lines;  // the north tick included
    std::vector<std::array<double, 4>> some;
  };
  const Case cases[] = {
      {0, 3, {{-50, 0, 50, 0}, {0, -50, 0, 50}}},
      {1, 6, {{-50, 0, 50, 0}, {-1000, 0, -1050, 0}, {1000, 0, 1050, 0}, {0, -1000, 0, -1050}}},
      {2, 35, {{-1000, 0, 1000, 0}, {0, -1000, 0, 1000}, {-20, double(tick), 20, double(tick)}}},
      {3, 52, {{0, 1000, 0, -1000}, {-20, -double(tick), 20, -double(tick)}}},
      {7, 1, {}},
  };
  for (const Case& c : cases) {
    page.Clear();
    App().settings.PlotAxesStyle = c.style;
    PrintPlotPage(net);
    const std::vector<DrawCall> circles = page.CallsOf(DrawKind::Circle);
    ASSERT_EQ(circles.size(), 1u) << c.style;
    EXPECT_EQ(circles[0].r, 1000);
    EXPECT_EQ(circles[0].colour, kFrame);
    EXPECT_EQ(circles[0].fillStyle, kFillSolid);
    EXPECT_EQ(circles[0].fillColour, kFill);
    EXPECT_EQ(circles[0].drawWidth, 2);
    const std::vector<DrawCall> lines = page.CallsOf(DrawKind::Line);
    EXPECT_EQ(lines.size(), c.lines) << c.style;
    for (const DrawCall& l : lines) EXPECT_EQ(l.colour, kFrame);
    EXPECT_TRUE(page.HasLine(0, 1000, 0, 1050));
    for (const auto& l : c.some) EXPECT_TRUE(page.HasLine(l[0], l[1], l[2], l[3], 0.01)) << c.style;
  }
  // Style 3 draws the east-west diameter twice, at 0 and at 180 degrees.
  App().settings.PlotAxesStyle = 3;
  page.Clear();
  PrintPlotPage(net);
  int eastWest = 0;
  for (const DrawCall& l : page.CallsOf(DrawKind::Line))
    if (std::fabs(l.y1) < 0.01 && std::fabs(l.y2) < 0.01 &&
        std::fabs(std::fabs(l.x1) - 1000) < 0.01)
      ++eastWest;
  EXPECT_EQ(eastWest, 2);
}

TEST_F(PlotPrintingTest, ARoseGetsOnlyTheNorthTickFromTheFrame) {
  PrintPlotPage(rose);
  ASSERT_FALSE(page.Calls().empty());
  const DrawCall& first = page.Calls()[0];
  EXPECT_EQ(first.kind, DrawKind::Line);
  EXPECT_EQ(first.x1, 0);
  EXPECT_EQ(first.y1, 1000);
  EXPECT_EQ(first.y2, 1050);
  EXPECT_EQ(first.colour, kFrame);
}

TEST_F(PlotPrintingTest, ThePlotIsCurrentAndPrintingOnlyWhileItIsDrawn) {
  // The statistics step shows or hides both statistics boxes of the plot.
  std::vector<std::pair<int32_t, bool>> seen;
  App().hooks.setStatsBox = [&seen](int32_t, int16_t box, const std::string&, bool) {
    if (box == 0) seen.emplace_back(App().plots.gCurrentPlot, App().stereonet.gPrinting);
  };
  PrintPlotPage(net);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(net, true));
  EXPECT_EQ(App().plots.gCurrentPlot, other);
  EXPECT_FALSE(App().stereonet.gPrinting);

  // Whatever interrupts the drawing, the screen drawing and the tools come back.
  App().hooks.setStatsBox = [](int32_t, int16_t, const std::string&, bool) {
    throw std::runtime_error("out of paper");
  };
  EXPECT_THROW(PrintPlotPage(net), std::runtime_error);
  EXPECT_EQ(App().plots.gCurrentPlot, other);
  EXPECT_FALSE(App().stereonet.gPrinting);
}

TEST_F(PlotPrintingTest, FabricDescriptionAndCountStandBesideTheNet) {
  Record(net).ViewOptions[1] = kTrue16;
  Record(net).ViewOptions[2] = kTrue16;
  Record(net).ViewOptions[4] = kTrue16;
  Form(net).fabricText = "Bedding";
  Form(net).descText = "Quarry\r\n\r\nnorth face";
  Form(net).countLabel = "57";
  PrintPlotPage(net);

  const std::vector<DrawCall> fabric = TextsIn("Font 7");
  ASSERT_EQ(fabric.size(), 1u);
  EXPECT_EQ(fabric[0].text, "Bedding");
  EXPECT_EQ(fabric[0].x1, -70 - 40);   // ends 40 units left of the north tick
  EXPECT_EQ(fabric[0].y1, 1010 + 20);  // just above the primitive
  EXPECT_EQ(fabric[0].colour, 17u);

  // The description from the line below the fabric, its own blank line left out.
  const std::vector<DrawCall> desc = TextsIn("Font 4");
  ASSERT_EQ(desc.size(), 2u);
  EXPECT_EQ(desc[0].text, "Quarry");
  EXPECT_EQ(desc[1].text, "north face");
  EXPECT_EQ(desc[0].x1, 1000);
  EXPECT_EQ(desc[1].x1, 1000);
  EXPECT_EQ(desc[0].y1, 1010);
  EXPECT_EQ(desc[1].y1, 990);

  const std::vector<DrawCall> count = TextsIn("Font 5");
  ASSERT_EQ(count.size(), 1u);
  EXPECT_EQ(count[0].text, "57");
  EXPECT_EQ(count[0].x1, -(10 + 600));  // centred on x = -600
  EXPECT_EQ(count[0].y1, -950);
}

TEST_F(PlotPrintingTest, ADescriptionWiderThan1000UnitsIsWrapped) {
  Record(net).ViewOptions[2] = kTrue16;
  // 100 characters, 1000 units with the page's metrics: unwrapped.
  const std::string exact = std::string(49, 'a') + " " + std::string(50, 'b');
  Form(net).descText = exact;
  PrintPlotPage(net);
  ASSERT_EQ(TextsIn("Font 4").size(), 1u);
  EXPECT_EQ(TextsIn("Font 4")[0].text, exact);

  page.Clear();
  std::string words;
  for (int i = 0; i < 30; ++i) words += (i ? " " : "") + std::string("stratified");
  Form(net).descText = words;
  PrintPlotPage(net);
  const std::vector<DrawCall> lines = TextsIn("Font 4");
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (const DrawCall& l : lines) {
    EXPECT_LE(l.text.size(), 100u);  // as many characters as 1000 units of "m"
    EXPECT_EQ(l.x1, 1000);
    joined += l.text;  // each cut line keeps the blank it was cut after
  }
  EXPECT_EQ(joined, words);
}

TEST_F(PlotPrintingTest, ARoseHeaderNamesItsCountAndWrapsItsDescription) {
  PlotFormControls& form = Form(rose);
  Record(rose).ViewOptions[4] = kTrue16;
  form.fabricText = "Winds";
  form.descText = "Supercalifragilisticexpialidocious gust";
  App().plots.gCurrentPlot = rose;
  page.SetForeColor(MakeRgb(1, 2, 3));
  PrintPlotHeaderText();

  const std::vector<std::string> texts = page.Texts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "57 Data");
  const std::vector<DrawCall> printed = page.CallsOf(DrawKind::Text);
  const DrawCall& count = printed[0];
  EXPECT_EQ(count.x1, -700);
  EXPECT_EQ(count.y1, -950);
  EXPECT_EQ(count.font.name, "Font 6");
  const DrawCall& fabric = printed[1];
  EXPECT_EQ(fabric.text, "Winds");
  EXPECT_EQ(fabric.x1, -25);
  EXPECT_NEAR(fabric.y1, 1100 + 20.0 / 3, 1e-9);
  // A first word wider than the reference line comes after an empty line.
  EXPECT_EQ(texts[2], "");
  EXPECT_EQ(texts[3], "Supercalifragilisticexpialidocious ");
  EXPECT_EQ(texts[4], "gust ");
  const DrawCall& firstLine = printed[2];
  EXPECT_EQ(firstLine.x1, 900);
  EXPECT_EQ(firstLine.y1, 1100);
  EXPECT_EQ(page.ForeColor(), MakeRgb(1, 2, 3));

  // Nothing without a printer or without data; hidden boxes print nothing.
  page.Clear();
  form.txtFabricBoxVisible = false;
  form.txtDescBoxVisible = false;
  PrintPlotHeaderText();
  EXPECT_EQ(page.Texts(), (std::vector<std::string>{"57 Data"}));
  page.Clear();
  App().print.gPrinterReady = kFalse16;
  PrintPlotHeaderText();
  EXPECT_TRUE(page.Calls().empty());
}

// A rose's description keeps the lines the user typed, as a net's does: each
// is wrapped at the width of the reference line on its own, empty ones left
// out, whichever line end the text holds.
TEST_F(PlotPrintingTest, ARoseDescriptionKeepsTheLinesItWasTypedIn) {
  PlotFormControls& form = Form(rose);
  form.fabricText = "";
  App().plots.gCurrentPlot = rose;
  const std::vector<std::string> expected{"Bedding ",
                                          "north face ",
                                          "of the quarry, ",
                                          "below the sandstone ",
                                          "and above the shale ",
                                          "of the lower beds ",
                                          "Last "};
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
    form.descText = "Bedding" + end + "north face" + end +
                    "of the quarry, below the sandstone and above the shale of the lower beds" +
                    end + end + "Last";
    page.Clear();
    PrintPlotHeaderText();
    const std::vector<DrawCall> printed = page.CallsOf(DrawKind::Text);
    ASSERT_EQ(page.Texts(), expected);
    // One under the other, in one column.
    for (std::size_t i = 1; i < printed.size(); ++i) {
      EXPECT_EQ(printed[i].x1, printed[0].x1) << printed[i].text;
      EXPECT_DOUBLE_EQ(printed[i].y1, printed[i - 1].y1 - RecordingSurface::kLineHeight)
          << printed[i].text;
    }
  }
}

TEST_F(PlotPrintingTest, TheStatisticsTextLeavesOutBlankLines) {
  SetStatisticsBoxText(net, kNormalStatsBox, "N = 57\r\n\r\nMean 123/45\r\n");
  SetStatisticsBoxText(net, kAdvancedStatsBox, "Eigenvalues\r\n");
  SetStatisticsBoxText(rose, kNormalStatsBox, "Circular mean 090\r\n");
  App().plots.gCurrentPlot = net;

  PrintStatisticsText();  // the toolbar does not show statistics
  EXPECT_TRUE(page.Calls().empty());

  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  PrintStatisticsText();
  EXPECT_EQ(page.Texts(), (std::vector<std::string>{"N = 57", "Mean 123/45"}));
  for (const DrawCall& c : page.CallsOf(DrawKind::Text)) {
    EXPECT_EQ(c.x1, 1020);
    EXPECT_EQ(c.font.name, "Font 5");
  }

  page.Clear();
  Record(net).StatsBoxMode = kTrue16;
  PrintStatisticsText();
  EXPECT_EQ(page.Texts(), (std::vector<std::string>{"Eigenvalues"}));

  page.Clear();
  Record(rose).StatsBoxMode = kTrue16;  // a rose has the normal box only
  App().plots.gCurrentPlot = rose;
  PrintStatisticsText();
  EXPECT_EQ(page.Texts(), (std::vector<std::string>{"Circular mean 090"}));

  page.Clear();
  Record(rose).NumData = 0;
  PrintStatisticsText();
  EXPECT_TRUE(page.Calls().empty());
}

// Statistics too wide for the page at their place beside the net stand
// beside it lower down, as near its rim as they may; where the page has no
// room right of the net, they move where it holds them.
TEST_F(PlotPrintingTest, StatisticsTooWideForThePageBesideTheNetMoveWhereThePageHoldsThem) {
  const std::string shorter = "No. of Data = 57";
  const std::string longer(60, 'W');  // 600 units wide on the recording page
  SetStatisticsBoxText(net, kNormalStatsBox, shorter + "\r\n" + longer + "\r\n");
  App().plots.gCurrentPlot = net;
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  enum class Where { Beside, LowerDown, Below, AboveTheNet };
  struct Case {
    const char* name;
    int32_t cx, cy, d;  // the net's centre and diameter, page twips
    Where where;
  };
  // The page is 11568 by 16488 twips.
  const Case cases[] = {
      {"room beside the net", 5000, 6000, 4000, Where::Beside},
      // 0.2 units a twip: the page ends about 1314 units right of the centre
      // and 2097 below it.
      {"room beside the net lower down", 5000, 6000, 10000, Where::LowerDown},
      // The page ends 600 units right of the centre.
      {"room only below the net", 8568, 6000, 10000, Where::Below},
      // 1/7 unit a twip: the page ends 600 units right of the centre, 1040
      // below it and 1053 left of it; the two lines end 20 units above the
      // north tick.
      {"no room below or beside either", 7368, 16488 - 7280, 14000, Where::AboveTheNet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.Clear();
    SetPrinterPlotScale(page, c.cx, c.cy, c.d);
    page.SetCurrentY(700);
    PrintStatisticsText();
    const std::vector<DrawCall> texts = page.CallsOf(DrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    const double right = page.ScaleLeft() + page.ScaleWidth();
    const double bottom = page.ScaleTop() + page.ScaleHeight();
    EXPECT_DOUBLE_EQ(texts[1].y1, texts[0].y1 - RecordingSurface::kLineHeight);
    if (c.where == Where::LowerDown) {
      // Right of the net, clear of its rim, below the current line.
      EXPECT_LT(texts[0].y1, 700);
      EXPECT_DOUBLE_EQ(texts[1].x1, texts[0].x1);
      const double lowest = std::fabs(texts[1].y1 - RecordingSurface::kLineHeight);
      const double level = std::min(std::fabs(texts[0].y1), lowest);
      EXPECT_GE(texts[0].x1, std::sqrt(1000.0 * 1000 - level * level) + 20 - 1e-9);
      EXPECT_LE(texts[0].x1, 1020);
    } else {
      EXPECT_DOUBLE_EQ(texts[0].y1, c.where == Where::Below         ? -1050
                                    : c.where == Where::AboveTheNet ? 1050 + 20 + 40
                                                                    : 700);
    }
    const double x = c.where == Where::Beside ? 1020 : -1000;
    for (const DrawCall& t : texts) {
      if (c.where != Where::LowerDown) {
        EXPECT_DOUBLE_EQ(t.x1, x);
      }
      EXPECT_LE(t.x1 + RecordingSurface::kCharWidth * static_cast<double>(t.text.size()), right);
      EXPECT_GE(t.y1 - RecordingSurface::kLineHeight, bottom);
    }
  }
}

// The description follows the statistics' rule: beside the net where the page
// holds it, at its place or lower down by the rim, else below the net, else
// above it; where the statistics stand already it begins after them, half a
// line apart, wherever the drawing in between left the printer's current
// line.
TEST_F(PlotPrintingTest, ADescriptionTooWideForThePageBesideTheNetMovesWhereThePageHoldsIt) {
  const std::string description(60, 'W');  // 600 units wide: not wrapped
  Record(net).ViewOptions[2] = kTrue16;
  Record(net).ViewOptions[5] = kTrue16;  // the statistics printed beside the net
  Form(net).descText = description;
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  enum class Where { Beside, LowerDown, Below, AboveTheNet };
  struct Case {
    const char* name;
    int32_t cx, cy, d;  // the net's centre and diameter, page twips
    bool statistics;    // the statistics, as wide, printed before it
    Where where;
  };
  // The page is 11568 by 16488 twips.
  const Case cases[] = {
      {"room beside the net", 5000, 6000, 4000, false, Where::Beside},
      {"beside the net after the statistics", 5000, 6000, 4000, true, Where::Beside},
      // 0.2 units a twip: the page ends about 1314 units right of the centre
      // and 2097 below it.
      {"room beside the net lower down", 5000, 6000, 10000, false, Where::LowerDown},
      // The page ends 600 units right of the centre.
      {"room only below the net", 8568, 6000, 10000, false, Where::Below},
      {"below the net after the statistics", 8568, 6000, 10000, true, Where::Below},
      // 1/7 unit a twip: the page ends 600 units right of the centre, 1040
      // below it and 1053 left of it.
      {"no room below or beside either", 7368, 16488 - 7280, 14000, false, Where::AboveTheNet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStatisticsBoxText(net, kNormalStatsBox, c.statistics ? "N = 57\r\n" + description : "");
    App().hooks.printStatisticsText = [this] {
      PrintStatisticsText();
      page.Line(0, 0, 0, 1090, kBlack);  // a line drawn after them ends above them
    };
    page.Clear();
    SetPrinterPlotScale(page, c.cx, c.cy, c.d);
    page.SetCurrentY(700);
    PrintPlotPage(net);
    const std::vector<DrawCall> desc = TextsIn("Font 4");
    ASSERT_EQ(desc.size(), 1u);
    const double right = page.ScaleLeft() + page.ScaleWidth();
    const double bottom = page.ScaleTop() + page.ScaleHeight();
    if (c.where == Where::LowerDown) {
      // Right of the net, clear of its rim.
      const double level =
          std::min(std::fabs(desc[0].y1), std::fabs(desc[0].y1 - RecordingSurface::kLineHeight));
      EXPECT_GE(desc[0].x1, std::sqrt(1000.0 * 1000 - level * level) + 20 - 1e-9);
      EXPECT_LE(desc[0].x1, 1000);
    } else {
      EXPECT_DOUBLE_EQ(desc[0].x1, c.where == Where::Beside ? 1000 : -1000);
    }
    if (c.where == Where::AboveTheNet) {
      EXPECT_DOUBLE_EQ(desc[0].y1, 1050 + 20 + 20);  // its line ends 20 units above the tick
    }
    EXPECT_LE(desc[0].x1 + RecordingSurface::kCharWidth * static_cast<double>(description.size()),
              right);
    EXPECT_GE(desc[0].y1 - RecordingSurface::kLineHeight, bottom);
    const std::vector<DrawCall> statistics = TextsIn("Font 5");
    if (c.statistics) {
      ASSERT_EQ(statistics.size(), 2u);
      if (c.where == Where::Below) {
        EXPECT_DOUBLE_EQ(statistics[0].y1, -1050);
      }
      // Half a line below the statistics' last one, as a text of its own
      // (and a pixel more, which a printer may move either by).
      const double after = statistics[1].y1 - RecordingSurface::kLineHeight * 1.5;
      EXPECT_LE(desc[0].y1, after);
      EXPECT_GE(desc[0].y1, after - 1);
    } else if (c.where == Where::Below) {
      EXPECT_DOUBLE_EQ(desc[0].y1, -1050);
    }
  }
}

// A page whose texts measure as on paper: the glyphs keep their size in twips
// whatever the plot's scale, 11 twips a character and 23 a line for each
// point of the font's size.
class PaperPage : public RecordingSurface {
 public:
  explicit PaperPage(double width = 11568, double height = 16488)
      : RecordingSurface(width, height, 1) {}

 protected:
  double MeasureTextWidth(const std::string& text) const override {
    return 11.0 * Font().size * static_cast<double>(text.size()) / PixelsPerUnitX();
  }
  double MeasureTextHeight() const override { return 23.0 * Font().size / PixelsPerUnitY(); }
};

struct TextBox {
  std::string text;
  double left, top, right, bottom;
};

// Where the texts printed with a net stand on the page, whatever the net's
// place and size: never over the net, never off the paper, never over each
// other, and every line printed in its order, in a smaller font only where
// the page has no room for it at its own size. The legend stands beside the
// net where the page holds it, at its own place or lower down by the rim,
// else where the statistics would go. A page that has no clear room for them
// prints them all the same, over the net, and says so.
TEST_F(PlotPrintingTest, TheTextsBesideAPrintedNetStayOffItAndOnThePage) {
  PaperPage paper;
  App().stereonet.printerPage = &paper;
  RecordingSurface legendPicture;
  std::vector<std::string> statistics;
  std::string statisticsText;
  for (int i = 1; i <= 14; ++i) {
    statistics.push_back("Statistics line " + std::to_string(i) + " of the plot's data");
    statisticsText += statistics.back() + "\r\n";
  }
  SetStatisticsBoxText(net, kNormalStatsBox, statisticsText);
  const std::vector<std::string> description = {"Quarry north face, bench 3", "bedding planes"};
  Form(net).descText = description[0] + "\r\n" + description[1];
  Form(net).fabricText = "S0";
  Form(net).countLabel = "57 (of 60)";
  for (std::size_t view : {1u, 2u, 4u, 5u}) Record(net).ViewOptions[view] = kTrue16;
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  App().hooks.printStatisticsText = [] { PrintStatisticsText(); };

  // Beside: in the column the texts have there; Right: right of the net, level
  // with it.
  enum class Where { Beside, Right, Below, Left, Above, Anywhere };
  struct Case {
    const char* name;
    int32_t cx, cy, d;  // the net's centre and diameter, page twips
    bool legend;        // a key of 'down' and 'up' plunges
    Where legendAt;     // where the legend stands
    Where where;        // where the statistics begin
    bool shrunk;        // in a smaller font than the settings give
    bool clear;         // every text clear of the net
  };
  // The page is 11568 by 16488 twips.
  const Case cases[] = {
      {"left half of the page", 3500, 5000, 4500, true, Where::Beside, Where::Beside, false, true},
      // The legend lower down by the rim; the description after the
      // statistics, at its full size rather than smaller beside the net.
      {"right half of the page", 8500, 5000, 4500, true, Where::Right, Where::Below, false, true},
      {"right half near the foot", 8500, 16488 - 2700, 4500, true, Where::Right, Where::Left, false,
       true},
      // The statistics beside the legend.
      {"small net near the foot", 3000, 16488 - 1300, 1800, true, Where::Beside, Where::Right,
       false, true},
      {"small net at the top right", 10500, 1200, 1800, true, Where::Below, Where::Below, false,
       true},
      // A net wider than the page with about 350 units below it: the
      // statistics stand there at their full size in columns side by side.
      {"room below only for columns side by side", 5784, 6043, 14900, false, Where::Anywhere,
       Where::Below, false, true},
      // No room at all beside the net: the statistics, the description and
      // the legend are printed whole all the same, and the page says so.
      {"a net covering the page", 5784, 8244, 30000, true, Where::Anywhere, Where::Anywhere, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record(net).SymbolMode = c.legend ? SymbolMode::kPolarPoints : SymbolMode::kPoints;
    SetLegendPicture(net, c.legend ? &legendPicture : nullptr);
    paper.Clear();
    SetPrinterPlotScale(paper, c.cx, c.cy, c.d);
    PrintPlotPage(net);

    const double pageLeft = paper.ScaleLeft(), pageRight = paper.ScaleLeft() + paper.ScaleWidth();
    const double pageTop = paper.ScaleTop(), pageBottom = paper.ScaleTop() + paper.ScaleHeight();
    std::vector<TextBox> all, statisticsBoxes, legendBoxes;
    std::vector<std::string> printedStatistics, printedDescription;
    bool smaller = false;
    for (const DrawCall& t : paper.CallsOf(DrawKind::Text)) {
      paper.SetFont(t.font);
      const double w = std::fabs(paper.TextWidth(t.text)), h = std::fabs(paper.TextHeight());
      const TextBox box{t.text, t.x1, t.y1, t.x1 + w, t.y1 - h};
      all.push_back(box);
      const FontSpec& own = App().settings.gFonts[static_cast<std::size_t>(t.font.name[5] - '0')];
      if (t.font.size < own.size) smaller = true;
      // The fabric and the count, where the net puts them.
      if (t.font.name == "Font 7" || t.text == Form(net).countLabel) continue;
      if (t.font.name == "Font 6") {
        legendBoxes.push_back(box);
      } else if (t.font.name == "Font 5") {
        printedStatistics.push_back(t.text);
        statisticsBoxes.push_back(box);
      } else {
        printedDescription.push_back(t.text);
      }
      // On the paper.
      EXPECT_GE(box.left, pageLeft - 1e-6) << box.text;
      EXPECT_LE(box.right, pageRight + 1e-6) << box.text;
      EXPECT_LE(box.top, pageTop + 1e-6) << box.text;
      EXPECT_GE(box.bottom, pageBottom - 1e-6) << box.text;
      // Off the net: the box's nearest point to the centre lies on or outside the rim.
      const double nx = std::clamp(0.0, box.left, box.right);
      const double ny = std::clamp(0.0, box.bottom, box.top);
      if (c.clear) {
        EXPECT_GE(std::hypot(nx, ny), 1000 - 1e-6) << box.text;
      }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const double across =
            std::min(all[i].right, all[j].right) - std::max(all[i].left, all[j].left);
        const double down =
            std::min(all[i].top, all[j].top) - std::max(all[i].bottom, all[j].bottom);
        // The legend's lines stand a whole unit apart.
        EXPECT_FALSE(across > 1 && down > 1)
            << "\"" << all[i].text << "\" over \"" << all[j].text << "\"";
      }
    }
    EXPECT_EQ(smaller, c.shrunk);
    EXPECT_EQ(printedStatistics, statistics);
    // Wrapped where it is wider than 1000 units, each cut line keeping its blank.
    std::string joined;
    for (const std::string& line : printedDescription) joined += line;
    EXPECT_EQ(joined, description[0] + description[1]);
    EXPECT_EQ(legendBoxes.size(), c.legend ? 2u : 0u);
    const PrintState::TextOutcome& outcome = App().print.textOutcomes[net];
    for (const PlotText text : {PlotText::Statistics, PlotText::Description})
      EXPECT_EQ(outcome.unclear[static_cast<std::size_t>(text)], !c.clear);
    EXPECT_EQ(outcome.unclear[static_cast<std::size_t>(PlotText::Legend)], c.legend && !c.clear);

    const auto standsAt = [](const TextBox& first, Where where) {
      switch (where) {
        case Where::Beside:
          EXPECT_GT(first.left, 1000);
          break;
        case Where::Right:
          EXPECT_GT(first.left, 0);
          EXPECT_LE(std::fabs((first.top + first.bottom) / 2), 1000);
          break;
        case Where::Below:
          EXPECT_LE(first.top, -1050);
          break;
        case Where::Left:
          EXPECT_LT(first.right, -1000);
          break;
        case Where::Above:
          EXPECT_GT(first.bottom, 1000);
          break;
        case Where::Anywhere:
          break;
      }
    };
    // The whole of a text.
    const auto block = [](const std::vector<TextBox>& boxes) {
      TextBox b = boxes.front();
      for (const TextBox& t : boxes) {
        b.left = std::min(b.left, t.left);
        b.top = std::max(b.top, t.top);
        b.right = std::max(b.right, t.right);
        b.bottom = std::min(b.bottom, t.bottom);
      }
      return b;
    };
    if (!statisticsBoxes.empty()) standsAt(block(statisticsBoxes), c.where);
    if (!legendBoxes.empty()) standsAt(block(legendBoxes), c.legendAt);
    // Beside the net, at the places they have there: the legend from 200
    // units above the centre, the statistics below it, half the larger line
    // of the two apart, and not much more.
    if (c.legendAt == Where::Beside) {
      EXPECT_DOUBLE_EQ(legendBoxes.front().top, 200);
    }
    if (c.where == Where::Beside) {
      EXPECT_DOUBLE_EQ(statisticsBoxes.front().left, 1020);
      const double line = std::max(statisticsBoxes.front().top - statisticsBoxes.front().bottom,
                                   legendBoxes.back().top - legendBoxes.back().bottom);
      const double gap = legendBoxes.back().bottom - statisticsBoxes.front().top;
      EXPECT_GE(gap, line / 2);
      EXPECT_LE(gap, line * 1.5);
    }
  }
}

// A paper page that keeps where each text stands on the sheet, in twips.
class SheetPage : public PaperPage {
 public:
  using PaperPage::PaperPage;
  std::vector<TextBox> texts;
  // For each text: the plot being printed and the font it was printed in.
  std::vector<int32_t> plots;
  std::vector<FontSpec> fonts;

 protected:
  void RenderText(double x, double y, const std::string& text, bool lineEnd) override {
    PaperPage::RenderText(x, y, text, lineEnd);
    const double left = DeviceX(x), top = DeviceY(y);
    texts.push_back({text, left, top, left + std::fabs(TextWidth(text)) * PixelsPerUnitX(),
                     top + std::fabs(TextHeight()) * PixelsPerUnitY()});
    plots.push_back(App().plots.gCurrentPlot);
    fonts.push_back(Font());
  }
};

std::vector<std::string> WordsIn(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char ch : text + " ") {
    if (ch != ' ' && ch != '\r' && ch != '\n') {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// A fabric name is its plot's title: above its net where the sheet holds it
// there, at a smaller size rather than beside the net; never between its net
// and the net below, where it would read as that net's title, but elsewhere
// by its own net, or named.
TEST_F(PlotPrintingTest, AFabricNameStandsAboveItsNetAndNeverAsTheTitleOfTheNetBelow) {
  SheetPage sheet;  // 11568 by 16488 twips
  App().stereonet.printerPage = &sheet;
  const int32_t lower = App().plots.AddSlot();
  for (const int32_t plot : {net, lower}) {
    Record(plot).PlotType = PlotType::kEqualArea;
    Record(plot).NumData = 57;
    Record(plot).ViewOptions[1] = kTrue16;
    Form(plot).fabricText = "Bedding " + std::to_string(plot) + ", north quarry face";
  }
  struct Case {
    const char* name;
    std::vector<PlacedPlot> placed;
    bool above;  // the upper net's fabric name stands above it
  };
  const Case cases[] = {
      // 170 twips above the net, the name 230 high at its size; room left of it.
      {"a little room above, much beside", {{net, 8000, 3170, 6000}}, true},
      // Two wide nets one above the other, the upper at the paper's top edge.
      {"no room above, room below above the next net",
       {{net, 5784, 5100, 10000}, {lower, 5784, 11388, 10000}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.texts.clear();
    sheet.plots.clear();
    sheet.fonts.clear();
    const std::vector<UnclearTexts> unclear = PrintPlotsOnPage(sheet, c.placed);
    const PlacedPlot& upper = c.placed.front();
    std::optional<TextBox> fabric;
    for (std::size_t i = 0; i < sheet.texts.size(); ++i)
      if (sheet.plots[i] == upper.plot && sheet.fonts[i].name == "Font 7") fabric = sheet.texts[i];
    ASSERT_TRUE(fabric.has_value());
    const double top = upper.cy - upper.d / 2.0;
    if (c.above) {
      // The page's scale, rounded, may move the net a twip.
      EXPECT_LE(fabric->bottom, top + 1) << "above its net";
      EXPECT_GT(fabric->right, upper.cx - upper.d / 2.0) << "over its net";
      EXPECT_TRUE(unclear.empty());
    }
    if (c.placed.size() < 2) continue;
    const PlacedPlot& next = c.placed[1];
    const bool overNext =
        fabric->top >= upper.cy + upper.d / 2.0 && fabric->bottom <= next.cy - next.d / 2.0 &&
        fabric->left < next.cx + next.d / 2.0 && fabric->right > next.cx - next.d / 2.0;
    EXPECT_FALSE(overNext) << "the title of the net below";
  }
}

// Plots printed together on one sheet, or one alone where its texts have
// little room: every text stands on the paper, apart from every other, off
// every net and its ticks (a count inside its own), and every word the plot
// windows show is printed whole.
TEST_F(PlotPrintingTest, ThePlotsOfAPageKeepEveryTextApartOffTheNetsAndOnThePaper) {
  SheetPage sheet;
  App().stereonet.printerPage = &sheet;
  RecordingSurface legendPicture;
  const int32_t third = App().plots.AddSlot();
  const int32_t plots[] = {other, net, third};
  // The plots the cases place.
  ASSERT_EQ(std::vector<int32_t>(std::begin(plots), std::end(plots)),
            (std::vector<int32_t>{1, 2, 4}));
  for (const int32_t plot : plots) {
    Record(plot).PlotType = PlotType::kEqualArea;
    Record(plot).NumData = 57;
    Record(plot).SymbolMode = SymbolMode::kPolarPoints;  // a legend of 'down' and 'up'
    SetLegendPicture(plot, &legendPicture);
    for (std::size_t view : {1u, 2u, 4u, 5u}) Record(plot).ViewOptions[view] = kTrue16;
    Form(plot).fabricText = "S0 plot" + std::to_string(plot);
    Form(plot).countLabel = "57/" + std::to_string(plot);
  }
  App().settings.PlotAxesStyle = 1;  // ticks east, south and west of the rim
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  App().hooks.printStatisticsText = [] { PrintStatisticsText(); };

  struct Case {
    const char* name;
    std::vector<PlacedPlot> placed;  // centres and diameters in twips
    int statisticsLines, descriptionWords;
    const char* statisticsTail;  // lengthens each statistics line
  };
  // The sheet is 11568 by 16488 twips.
  const Case cases[] = {
      {"two plots one above the other",
       {{1, 5784, 4300, 6800}, {2, 5784, 12200, 6800}},
       30,
       30,
       ""},
      {"three plots one above the other",
       {{1, 5784, 2900, 4600}, {2, 5784, 8244, 4600}, {4, 5784, 13600, 4600}},
       30,
       30,
       ""},
      {"two plots side by side", {{1, 2900, 8244, 5000}, {2, 8668, 8244, 5000}}, 30, 30, ""},
      {"three plots in two rows",
       {{1, 2900, 4100, 5000}, {2, 8668, 4100, 5000}, {4, 2900, 12300, 5000}},
       20,
       20,
       ""},
      {"one plot fitted to the page", {{2, 5784, 8244, 10500}}, 60, 30, ""},
      {"statistics below the net, the description beside it",
       {{2, 10318, 4000, 4000}},
       12,
       30,
       " of the bedding poles"},
      {"a small net at the top of the page", {{2, 10800, 700, 1800}}, 14, 8, ""},
      // The count's place lies off the paper.
      {"a net reaching past the lower left corner", {{2, 300, 16300, 3000}}, 14, 8, ""},
      {"a 2 cm net with a long description", {{2, 3000, 6000, 1134}}, 8, 40, ""},
  };
  const char* kinds[] = {"Quarry",  "north",  "face,",      "bench", "bedding", "planes",
                         "dipping", "gently", "south-east", "below", "the",     "sandstone"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int> wanted;
    for (const PlacedPlot& p : c.placed) {
      const std::string n = std::to_string(p.plot);
      std::string description, statistics;
      for (int i = 0; i < c.descriptionWords; ++i)
        description += (i ? " " : "") + std::string(kinds[i % 12]);
      for (int k = 1; k <= c.statisticsLines; ++k)
        statistics += "Axis E" + std::to_string(k) + "p" + n +
                      " plunge/trend = " + std::to_string(k * 7 % 90) + "/" +
                      std::to_string(k * 37 % 360) + c.statisticsTail + "\r\n";
      Form(p.plot).descText = description;
      SetStatisticsBoxText(p.plot, kNormalStatsBox, statistics);
      for (const std::string* text :
           {&Form(p.plot).fabricText, &Form(p.plot).countLabel, &description, &statistics})
        for (const std::string& w : WordsIn(*text)) ++wanted[w];
    }
    sheet.texts.clear();
    PrintPlotsOnPage(sheet, c.placed);

    std::map<std::string, int> printed;
    for (const TextBox& t : sheet.texts)
      for (const std::string& w : WordsIn(t.text)) ++printed[w];
    for (const auto& [w, n] : wanted) EXPECT_GE(printed[w], n) << "\"" << w << "\"";

    for (std::size_t i = 0; i < sheet.texts.size(); ++i) {
      const TextBox& t = sheet.texts[i];
      EXPECT_GE(t.left, -1e-6) << t.text;
      EXPECT_LE(t.right, 11568 + 1e-6) << t.text;
      EXPECT_GE(t.top, -1e-6) << t.text;  // y downwards here
      EXPECT_LE(t.bottom, 16488 + 1e-6) << t.text;
      for (const PlacedPlot& p : c.placed) {
        const double r = p.d / 2.0;
        const double nx = std::clamp<double>(p.cx, t.left, t.right) - p.cx;
        const double ny = std::clamp<double>(p.cy, t.top, t.bottom) - p.cy;
        if (t.text == Form(p.plot).countLabel && std::hypot(nx, ny) < r) continue;
        EXPECT_GE(std::hypot(nx, ny), r - 1) << "\"" << t.text << "\" on the net of " << p.plot;
        const double tick = 1.05 * r;
        const TextBox ticks[] = {{"north", p.cx - 1.0, p.cy - tick, p.cx + 1.0, p.cy - r},
                                 {"east", p.cx + r, p.cy - 1.0, p.cx + tick, p.cy + 1.0},
                                 {"south", p.cx - 1.0, p.cy + r, p.cx + 1.0, p.cy + tick},
                                 {"west", p.cx - tick, p.cy - 1.0, p.cx - r, p.cy + 1.0}};
        for (const TextBox& k : ticks) {
          EXPECT_FALSE(std::min(t.right, k.right) > std::max(t.left, k.left) + 1e-6 &&
                       std::min(t.bottom, k.bottom) > std::max(t.top, k.top) + 1e-6)
              << "\"" << t.text << "\" over the " << k.text << " tick of " << p.plot;
        }
      }
      for (std::size_t j = i + 1; j < sheet.texts.size(); ++j) {
        const TextBox& o = sheet.texts[j];
        EXPECT_FALSE(std::min(t.right, o.right) > std::max(t.left, o.left) + 1e-6 &&
                     std::min(t.bottom, o.bottom) > std::max(t.top, o.top) + 1e-6)
            << "\"" << t.text << "\" over \"" << o.text << "\"";
      }
    }
  }
}

// Whether every point of a text's box (sheet twips) lies nearer the rim of
// net `own` than the rim of any other net on the page.
bool InRegionOf(const TextBox& t, const std::vector<PlacedPlot>& placed, std::size_t own) {
  const auto toRim = [](const PlacedPlot& p, double x, double y) {
    return std::hypot(x - p.cx, y - p.cy) - p.d / 2.0;
  };
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double f = static_cast<double>(i) / kSteps;
    const double x = t.left + f * (t.right - t.left), y = t.top + f * (t.bottom - t.top);
    const std::array<std::array<double, 2>, 4> edge = {
        {{x, t.top}, {x, t.bottom}, {t.left, y}, {t.right, y}}};
    for (const auto& [px, py] : edge) {
      const double near = toRim(placed[own], px, py);
      for (std::size_t k = 0; k < placed.size(); ++k)
        if (k != own && toRim(placed[k], px, py) < near - 1) return false;
    }
  }
  return true;
}

// Which net a line stands by: the one nearer whose rim most of its points
// stand than any other's, by more than a pixel; none where that holds of no
// net.
std::optional<std::size_t> LineStandsBy(const TextBox& t, const std::vector<PlacedPlot>& placed) {
  const auto toRim = [](const PlacedPlot& p, double x, double y) {
    return std::hypot(x - p.cx, y - p.cy) - p.d / 2.0;
  };
  constexpr int kAcross = 24, kDown = 4;
  std::vector<int> nearest(placed.size(), 0);
  for (int i = 0; i < kAcross; ++i)
    for (int j = 0; j < kDown; ++j) {
      const double x = t.left + (t.right - t.left) * (i + 0.5) / kAcross;
      const double y = t.top + (t.bottom - t.top) * (j + 0.5) / kDown;
      std::vector<double> d;
      for (const PlacedPlot& p : placed) d.push_back(toRim(p, x, y));
      const auto k = static_cast<std::size_t>(std::min_element(d.begin(), d.end()) - d.begin());
      bool clearly = true;
      for (std::size_t o = 0; o < d.size(); ++o) clearly = clearly && (o == k || d[o] - d[k] > 1);
      if (clearly) ++nearest[k];
    }
  const auto most = std::max_element(nearest.begin(), nearest.end());
  if (2 * *most <= kAcross * kDown) return std::nullopt;
  return static_cast<std::size_t>(most - nearest.begin());
}

// Whether the page names a plot's text as standing by another plot's net,
// whether it overlaps or not.
bool NamedByOther(const std::vector<UnclearTexts>& unclear, int32_t plot, PlotText text) {
  return std::any_of(unclear.begin(), unclear.end(), [&](const UnclearTexts& u) {
    const auto names = [text](const auto& b) { return b.first == text; };
    return u.plot == plot && (std::any_of(u.byOther.begin(), u.byOther.end(), names) ||
                              std::any_of(u.overlappingBy.begin(), u.overlappingBy.end(), names));
  });
}

bool BoxesMeet(const TextBox& a, const TextBox& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > 1e-6 &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 1e-6;
}

bool MeetsDisc(const TextBox& t, const PlacedPlot& p) {
  const double nx = std::clamp<double>(p.cx, t.left, t.right) - p.cx;
  const double ny = std::clamp<double>(p.cy, t.top, t.bottom) - p.cy;
  return std::hypot(nx, ny) < p.d / 2.0 - 1;
}

// The kinds of plot a page of several holds, in the order they are placed.
enum class PlotKind { Girdle, Types, Ranges, Rose, Kinematic, Polar };

// Pages of two to six plots, fitted to an upright or a lying sheet or of
// different sizes, holding plots classified by types and by values (with
// their class legends), a rose, kinematic axes, described and with their
// statistics: each text a plot prints lies nearer its own net than any other,
// on the paper and off every net, meets no other text, and its statistics,
// its legend and its description each stand whole in one place on one side
// of its net, the statistics every line in order.
TEST_F(PlotPrintingTest, EachPlotsTextsStandWholeOnOneSideOfItsOwnNet) {
  RecordingSurface legendPicture;
  App().settings.PlotAxesStyle = 1;  // ticks east, south and west of the rim
  App().settings.ShowCompassPoints = true;
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
  App().hooks.printPlotHeaderText = [] { PrintPlotHeaderText(); };

  const PlotKind kinds[] = {PlotKind::Girdle, PlotKind::Types,     PlotKind::Ranges,
                            PlotKind::Rose,   PlotKind::Kinematic, PlotKind::Polar};
  std::map<int32_t, std::string> descriptions;
  std::vector<int32_t> plots;
  PlotStore& store = App().plots;
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    const int32_t plot = i == 0 ? other : i == 1 ? net : i == 2 ? rose : store.AddSlot();
    plots.push_back(plot);
    PlotRecord& r = Record(plot);
    r = PlotRecord{};
    r.PlotType = PlotType::kEqualArea;
    r.SymbolMode = SymbolMode::kPoints;
    r.NumData = 33 + static_cast<int32_t>(i) * 44;
    for (std::size_t view : {1u, 2u, 3u, 4u, 5u}) r.ViewOptions[view] = kTrue16;
    SetLegendPicture(plot, &legendPicture);
    const std::string n = std::to_string(r.NumData);
    Form(plot).fabricText = "S" + std::to_string(i);
    Form(plot).countLabel = n + " (/" + n + ")";
    Form(plot).descText = "";
    std::vector<std::string> lines = {"No. of Data = " + n,
                                      "Mean Principal Orientation = " + n + "/207",
                                      "Mean Resultant dir'n = 2/" + n,
                                      "Mean Resultant length = 0.61",
                                      "         (Variance = 0.39)",
                                      "Calculated. girdle: 90/" + n,
                                      "Calculated beta axis: 0-" + n};
    switch (kinds[i]) {
      case PlotKind::Girdle:
        descriptions[plot] = "Quarry north face, bench 3, bedding planes of plot " + n;
        Form(plot).descText = descriptions[plot];
        break;
      case PlotKind::Types:
        r.ClassifMode = ClassifMode::kByTextTypes;
        r.AppNonNumName = "Rock";
        r.ClassTable(1, 0) = int32_t{3};
        r.ClassTable(2, 1) = "bed";
        r.ClassTable(2, 2) = "joint";
        r.ClassTable(2, 3) = "vein";
        r.ClassTable(1, 12) = int32_t{1};
        lines.resize(3);
        break;
      case PlotKind::Ranges:
        r.ClassifMode = ClassifMode::kByValueRanges;
        r.AppNumName = "Sense";
        r.ClassTable(0, 0) = int32_t{2};
        r.ClassTable(0, 1) = int32_t{-1};
        r.ClassTable(0, 2) = int32_t{0};
        r.ClassTable(0, 11) = int32_t{1};
        r.ClassTable(0, 12) = int32_t{3};
        for (const char* extra : {"Min.Appended value: -1", "Max.Appended value: 1",
                                  "Mean Appended value: 0.0638", "StdDev. of Appended values: 1"})
          lines.push_back(extra + std::string(" of ") + n);
        break;
      case PlotKind::Rose: {
        r.PlotType = PlotType::kRose;
        r.DataType = DataType::kLines;
        r.PrimaryDataType = PrimaryDataType::kLines;
        r.SectorSize = 10;
        r.SectorFraction = 100;
        r.BiasMinAngle = 5;
        r.RoseScaleSpec = "circauto";
        PointArrays& points = store.Points(plot);
        ASSERT_TRUE(points.growMain(36));
        for (int32_t k = 1; k <= 36; ++k) {
          points.gDataDip(k) = 45;
          points.gDataAz(k) = (k * 10 + (k % 3) * 3) % 360;
        }
        r.NumRows = r.NumAllRows = r.NumData = 36;
        r.ViewOptions[2] = kFalse16;  // its legend in the legend font alone
        r.ViewOptions[4] = kFalse16;
        Form(plot).txtFabricBoxVisible = true;
        lines = {"Axial (non-polar) data",    "No. of Data = 36",
                 "Sector angle = 10",         "Scale: tick interval = 3%  [1.2 data]",
                 "Maximum = 17.5%  [7 data]", "Mean Resultant dir'n  = 100-280"};
        break;
      }
      case PlotKind::Kinematic:
        r.AxisLabel = "P & T";
        break;
      case PlotKind::Polar:
        r.SymbolMode = SymbolMode::kPolarPoints;
        lines.resize(4);
        break;
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    SetStatisticsBoxText(plot, kNormalStatsBox, text);
  }

  // A page fitted as the print page lays out n plots.
  const auto fitted = [&plots](int n, double w, double h) {
    const CircleLayout layout =
        DefaultCircleLayout(n, w, h, static_cast<float>(h / w), static_cast<int32_t>(w / 2),
                            static_cast<int32_t>(h / 2));
    std::vector<PlacedPlot> placed;
    for (int k = 0; k < n; ++k) {
      const auto& at = layout.places[static_cast<std::size_t>(k)];
      placed.push_back({plots[static_cast<std::size_t>(k)], at[0] + layout.size / 2,
                        at[1] + layout.size / 2,
                        static_cast<int32_t>(std::lround(layout.size * 10.0 / 11))});
    }
    return placed;
  };
  struct Case {
    std::string name;
    double width, height;  // the sheet, twips
    std::vector<PlacedPlot> placed;
  };
  constexpr double kShort = 11568, kLong = 16488;
  std::vector<Case> cases;
  for (int n = 2; n <= 6; ++n) {
    cases.push_back(
        {std::to_string(n) + " plots upright", kShort, kLong, fitted(n, kShort, kLong)});
    cases.push_back({std::to_string(n) + " plots lying", kLong, kShort, fitted(n, kLong, kShort)});
  }
  cases.push_back({"a large plot and two small ones upright",
                   kShort,
                   kLong,
                   {{plots[1], 5784, 5000, 7000},
                    {plots[2], 2600, 12800, 3200},
                    {plots[3], 8600, 12800, 3200}}});
  cases.push_back({"a large plot and three small ones lying",
                   kLong,
                   kShort,
                   {{plots[0], 5000, 5784, 7000},
                    {plots[1], 11500, 2500, 2600},
                    {plots[2], 11500, 6200, 2600},
                    {plots[4], 11500, 9700, 2200}}});

  int sideBySide = 0;  // pairs of texts that stand side by side
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetPage sheet(c.width, c.height);
    App().stereonet.printerPage = &sheet;
    const std::vector<UnclearTexts> unclear = PrintPlotsOnPage(sheet, c.placed);
    const std::vector<TextBox>& texts = sheet.texts;
    ASSERT_FALSE(texts.empty());

    // The marks that stand with a net (its fabric name, its count, a rose's
    // compass points), which its own texts may step past.
    const auto markOf = [&](std::size_t i, int32_t plot) {
      const bool roseMark =
          sheet.fonts[i].name == "Font 4" && Record(sheet.plots[i]).PlotType == PlotType::kRose;
      return sheet.plots[i] == plot && (sheet.fonts[i].name == "Font 7" || roseMark ||
                                        texts[i].text == Form(plot).countLabel);
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const TextBox& t = texts[i];
      EXPECT_GE(t.left, -1e-6) << t.text;
      EXPECT_LE(t.right, c.width + 1e-6) << t.text;
      EXPECT_GE(t.top, -1e-6) << t.text;
      EXPECT_LE(t.bottom, c.height + 1e-6) << t.text;
      std::size_t own = c.placed.size();
      for (std::size_t k = 0; k < c.placed.size(); ++k)
        if (c.placed[k].plot == sheet.plots[i]) own = k;
      ASSERT_LT(own, c.placed.size()) << t.text;
      // Nearer its own net than any other, unless the page says where it stands.
      const std::string& font = sheet.fonts[i].name;
      const PlotText text = t.text == Form(sheet.plots[i]).countLabel ? PlotText::Count
                            : font == "Font 5"                        ? PlotText::Statistics
                            : font == "Font 6"                        ? PlotText::Legend
                            : font == "Font 7"                        ? PlotText::Fabric
                                                                      : PlotText::Description;
      if (!NamedByOther(unclear, sheet.plots[i], text)) {
        EXPECT_TRUE(InRegionOf(t, c.placed, own))
            << "\"" << t.text << "\" of plot " << sheet.plots[i] << " nearer another net";
      }
      for (std::size_t k = 0; k < c.placed.size(); ++k) {
        if (k != own || !markOf(i, c.placed[k].plot)) {
          EXPECT_FALSE(MeetsDisc(t, c.placed[k])) << "\"" << t.text << "\" on a net";
        }
      }
      for (std::size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(BoxesMeet(t, texts[j]))
            << "\"" << t.text << "\" over \"" << texts[j].text << "\"";
    }

    // One block of a plot: stands off its net in one place, meeting no other
    // text but the marks of its own net.
    const auto whole = [&](const PlacedPlot& p, const std::vector<std::size_t>& block,
                           const char* what) {
      if (block.empty()) return;
      TextBox box{what, 1e18, 1e18, -1e18, -1e18};
      for (const std::size_t i : block) {
        box.left = std::min(box.left, texts[i].left);
        box.top = std::min(box.top, texts[i].top);
        box.right = std::max(box.right, texts[i].right);
        box.bottom = std::max(box.bottom, texts[i].bottom);
      }
      EXPECT_FALSE(MeetsDisc(box, p)) << what << " of plot " << p.plot << " about its net";
      for (std::size_t j = 0; j < texts.size(); ++j)
        if (std::find(block.begin(), block.end(), j) == block.end() && !markOf(j, p.plot)) {
          EXPECT_FALSE(BoxesMeet(box, texts[j]))
              << what << " of plot " << p.plot << " about \"" << texts[j].text << "\"";
        }
    };
    for (const PlacedPlot& p : c.placed) {
      const bool isRose = Record(p.plot).PlotType == PlotType::kRose;
      std::vector<std::size_t> stats, legend, description;
      std::string printedStatistics, printedDescription;
      std::vector<float> sizes;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (sheet.plots[i] != p.plot || texts[i].text == Form(p.plot).countLabel) continue;
        const std::string& font = sheet.fonts[i].name;
        if (font == "Font 5") {
          stats.push_back(i);
          printedStatistics += texts[i].text;
          sizes.push_back(sheet.fonts[i].size);
        } else if (font == "Font 6") {
          legend.push_back(i);
        } else if (font == "Font 4" && !isRose) {
          description.push_back(i);
          printedDescription += texts[i].text;
        }
      }
      // A rose's statistics are made anew as it is drawn.
      std::string wanted = StatisticsBoxText(p.plot, kNormalStatsBox);
      wanted.erase(std::remove_if(wanted.begin(), wanted.end(),
                                  [](char ch) { return ch == '\r' || ch == '\n'; }),
                   wanted.end());
      std::string squeezed = printedStatistics;
      squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
      wanted.erase(std::remove(wanted.begin(), wanted.end(), ' '), wanted.end());
      EXPECT_EQ(squeezed, wanted) << "the statistics of plot " << p.plot;
      EXPECT_TRUE(std::adjacent_find(sizes.begin(), sizes.end(), std::not_equal_to<>()) ==
                  sizes.end());
      whole(p, stats, "the statistics");
      whole(p, legend, "the legend");
      whole(p, description, "the description");
      EXPECT_EQ(printedDescription.empty(), descriptions[p.plot].empty());
    }

    // Texts side by side keep a gutter of two ems (20 twips a point) of the
    // larger font between them, the marks of a rose aside; beside the count,
    // a short label, two ems of the other text's font. So do texts of two
    // plots, that no line of one reads on into a neighbour's.
    const auto textOf = [&](std::size_t i) {
      return texts[i].text == Form(sheet.plots[i]).countLabel ? std::string("count")
                                                              : sheet.fonts[i].name;
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        if (sheet.plots[i] == sheet.plots[j] && textOf(i) == textOf(j)) continue;
        const bool roseMarks =
            (Record(sheet.plots[i]).PlotType == PlotType::kRose &&
             sheet.fonts[i].name == "Font 4") ||
            (Record(sheet.plots[j]).PlotType == PlotType::kRose && sheet.fonts[j].name == "Font 4");
        const double down =
            std::min(texts[i].bottom, texts[j].bottom) - std::max(texts[i].top, texts[j].top);
        if (roseMarks || down <= 1e-6) continue;
        ++sideBySide;
        const double across =
            std::max(texts[i].left, texts[j].left) - std::min(texts[i].right, texts[j].right);
        const double em = textOf(i) == "count" ? sheet.fonts[j].size
                          : textOf(j) == "count"
                              ? sheet.fonts[i].size
                              : std::max(sheet.fonts[i].size, sheet.fonts[j].size);
        EXPECT_GE(across, 2 * 20 * em - 1)
            << "\"" << texts[i].text << "\" of plot " << sheet.plots[i] << " beside \""
            << texts[j].text << "\" of plot " << sheet.plots[j];
      }
  }
  EXPECT_GT(sideBySide, 0);
}

// Statistics too tall for one column by their net go on into a further
// column only where a unit of the text begins, so that none is cut inside: a
// table (a heading ending in a colon, its rows of tabs), a mean with the
// variance under it, a rule with the line under it.
TEST_F(PlotPrintingTest, StatisticsGoOnIntoAFurtherColumnOnlyWhereAUnitBegins) {
  SheetPage sheet;  // 11568 by 16488 twips
  App().stereonet.printerPage = &sheet;
  PlotRecord& r = Record(net);
  r.ViewOptions = {};
  r.ViewOptions[5] = kTrue16;
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
  // Units of unequal length, too tall together for one column at any size.
  std::string text;
  std::vector<std::string> lines, starts;
  const auto unit = [&](const std::vector<std::string>& of) {
    starts.push_back(of.front());
    for (const std::string& line : of) {
      lines.push_back(line);
      text += line + "\r\n";
    }
  };
  for (int k = 1; k <= 7; ++k) {
    std::vector<std::string> table{"Table " + std::to_string(k) + " of axes:"};
    for (int row = 0; row < 4 + k % 4; ++row)
      table.push_back(std::to_string(k * 7 + row) + ".125\t" + std::to_string(row * 13 % 90) +
                      ".5\t(0." + std::to_string(100 + row * 37) + ")");
    unit(table);
    unit({"Mean Resultant length = 0." + std::to_string(40 + k),
          "         (Variance = 0." + std::to_string(60 - k) + ")"});
    unit({"Calculated. girdle: " + std::to_string(k * 11) + "/" + std::to_string(k * 29)});
    if (k % 3 == 0) unit({std::string(25, '_'), "Min. mean grid value: 0." + std::to_string(k)});
  }
  SetStatisticsBoxText(net, kNormalStatsBox, text);
  PrintPlotsOnPage(sheet, {{net, 5784, 8244, 10500}});

  std::vector<std::string> printed, columnStarts;
  std::optional<double> columnLeft;
  for (std::size_t i = 0; i < sheet.texts.size(); ++i) {
    if (sheet.fonts[i].name != "Font 5") continue;
    printed.push_back(sheet.texts[i].text);
    if (!columnLeft || std::fabs(sheet.texts[i].left - *columnLeft) > 1e-6)
      columnStarts.push_back(sheet.texts[i].text);
    columnLeft = sheet.texts[i].left;
  }
  EXPECT_EQ(printed, lines);
  EXPECT_GE(columnStarts.size(), 2u);
  for (const std::string& first : columnStarts)
    EXPECT_NE(std::find(starts.begin(), starts.end(), first), starts.end())
        << "a column begins with \"" << first << "\" inside a unit";
}

// The plots of a user's six files of planes with a number and a type
// appended, as new plot windows show them: two classified by ten types, two
// by the number in ten equal ranges, two plain; their statistics as the
// program writes them.
struct UsersPlot {
  int rows;
  enum class Classes { None, Types, Ranges } classes;
};
constexpr UsersPlot kUsersPlots[] = {
    {253, UsersPlot::Classes::Ranges}, {3, UsersPlot::Classes::None},
    {94, UsersPlot::Classes::Types},   {33, UsersPlot::Classes::Ranges},
    {40, UsersPlot::Classes::None},    {120, UsersPlot::Classes::Types}};

// Every page Add All lays out for one to six of a user's plots, on A4 and
// Letter, upright and lying, with the margins of a print set up or those the
// program's printer gives the sheet, with no texts of their own, with
// descriptions of 30 words or with a fabric name of about 50 characters, is
// printed whole: every line of every plot's statistics, legend, description
// and fabric name. Each text stands on the paper, off every net, apart from
// every other text, whole in one place, a plot alone upright at its full
// size; a description stands in lines, not in a column of one or two words a
// line. A text that has no such room is named in what the page returns, and
// only such a text stands over anything or in a column.
TEST_F(PlotPrintingTest, EveryPageOfAUsersPlotsIsPrintedWholeAndSaysWhereTextsOverlap) {
  RecordingSurface legendPicture;
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
  for (int i = 4; i <= 7; ++i) App().settings.gFonts[static_cast<std::size_t>(i)].size = 10;
  const char* types[] = {"bed",   "joint", "vein", "cleavage",  "fault",
                         "shear", "dyke",  "sill", "foliation", "fracture"};
  const char* words[] = {"Quarry",  "north",  "face,",      "bench", "bedding", "planes",
                         "dipping", "gently", "south-east", "below", "the",     "sandstone"};
  std::string thirtyWords;
  for (int i = 0; i < 30; ++i) thirtyWords += (i ? " " : "") + std::string(words[i % 12]);
  const std::string fabricName = "Bedding, north quarry face, Kirkby Moor Formation";

  PlotStore& store = App().plots;
  std::vector<int32_t> plots{other, net, rose};
  while (plots.size() < std::size(kUsersPlots)) plots.push_back(store.AddSlot());
  for (std::size_t i = 0; i < plots.size(); ++i) {
    const int32_t plot = plots[i];
    const UsersPlot& u = kUsersPlots[i];
    PlotRecord& r = Record(plot);
    r = PlotRecord{};
    r.PlotType = PlotType::kEqualArea;
    r.SymbolMode = SymbolMode::kPoints;
    r.NumData = u.rows;
    for (std::size_t view : {1u, 2u, 3u, 4u, 5u}) r.ViewOptions[view] = kTrue16;
    SetLegendPicture(plot, &legendPicture);
    const std::string n = std::to_string(u.rows);
    Form(plot).countLabel = n + " (/" + n + ")";
    std::vector<std::string> lines = {
        "No. of Data = " + n,           "Mean Principal Orientation = 7/" + n,
        "Mean Resultant dir'n = 5/280", "Mean Resultant length = 0.59",
        "         (Variance = 0.41)",   "Calculated. girdle: 83/096",
        "Calculated beta axis: 7-276"};
    if (u.classes == UsersPlot::Classes::Types) {
      r.ClassifMode = ClassifMode::kByTextTypes;
      r.AppNonNumName = "type";
      r.ClassTable(1, 0) = int32_t{10};
      for (int k = 1; k <= 10; ++k) r.ClassTable(2, k) = std::string(types[k - 1]);
      r.ClassTable(1, 12) = int32_t{1};
    } else if (u.classes == UsersPlot::Classes::Ranges) {
      r.ClassifMode = ClassifMode::kByValueRanges;
      r.AppNumName = "value";
      r.ClassTable(0, 0) = int32_t{10};
      for (int k = 1; k <= 10; ++k) r.ClassTable(0, k) = int32_t{(k - 1) * 10};
      r.ClassTable(0, 11) = int32_t{100};
      r.ClassTable(0, 12) = int32_t{3};
      for (const char* extra :
           {"Min.Appended value: 0.1", "Max.Appended value: 99.9", "Mean Appended value: 49.0051",
            "StdDev. of Appended values: 28.31"})
        lines.push_back(extra);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    SetStatisticsBoxText(plot, kNormalStatsBox, text);
  }

  enum class Texts { None, Descriptions, FabricNames };
  struct Paper {
    const char* name;
    double width, height;  // the printable area upright, twips: margins of 12 and 15 mm
  };
  constexpr double kOwnMargins = 2 * 3.53;  // mm
  const Paper papers[] = {{"A4", 186 / 25.4 * 1440, 267 / 25.4 * 1440},
                          {"Letter", (215.9 - 24) / 25.4 * 1440, (279.4 - 30) / 25.4 * 1440},
                          {"A4 with the printer's margins", (210 - kOwnMargins) / 25.4 * 1440,
                           (297 - kOwnMargins) / 25.4 * 1440},
                          {"Letter with the printer's margins", (215.9 - kOwnMargins) / 25.4 * 1440,
                           (279.4 - kOwnMargins) / 25.4 * 1440}};
  int unclearPages = 0;
  for (const Texts texts : {Texts::None, Texts::Descriptions, Texts::FabricNames}) {
    for (std::size_t i = 0; i < plots.size(); ++i) {
      Form(plots[i]).descText = texts == Texts::Descriptions ? thirtyWords : "";
      Form(plots[i]).fabricText = texts == Texts::FabricNames ? fabricName : "";
    }
    for (int n = 1; n <= 6; ++n) {
      for (const Paper& paper : papers) {
        for (const bool lying : {false, true}) {
          const double w = lying ? paper.height : paper.width;
          const double h = lying ? paper.width : paper.height;
          SCOPED_TRACE(std::to_string(n) + " plots on " + paper.name +
                       (lying ? " lying" : " upright") +
                       (texts == Texts::Descriptions  ? ", described"
                        : texts == Texts::FabricNames ? ", with fabric names"
                                                      : ""));
          // Add All after the n-th file was opened: its plot first, then the
          // others in their order.
          const CircleLayout layout = DefaultCircleLayout(
              n, std::round(w), std::round(h), static_cast<float>(h / w),
              static_cast<int32_t>(std::lround(w / 2)), static_cast<int32_t>(std::lround(h / 2)));
          std::vector<PlacedPlot> placed;
          for (int k = 0; k < n; ++k) {
            const int32_t plot = plots[static_cast<std::size_t>(k == 0 ? n - 1 : k - 1)];
            const auto& at = layout.places[static_cast<std::size_t>(k)];
            placed.push_back({plot, at[0] + layout.size / 2, at[1] + layout.size / 2,
                              static_cast<int32_t>(std::lround(layout.size * 10.0 / 11))});
          }
          SheetPage sheet(std::round(w), std::round(h));
          App().stereonet.printerPage = &sheet;
          const std::vector<UnclearTexts> unclear = PrintPlotsOnPage(sheet, placed);
          // A text that stands by another plot's net where its own has no room
          // is named so; only that may leave a page without clear room.
          if (std::any_of(unclear.begin(), unclear.end(), [](const UnclearTexts& u) {
                return !u.overlapping.empty() || !u.inColumn.empty();
              }))
            ++unclearPages;
          const auto listed = [&unclear](int32_t plot, PlotText text, bool inColumn) {
            return std::any_of(unclear.begin(), unclear.end(), [&](const UnclearTexts& u) {
              const std::vector<PlotText>& list = inColumn ? u.inColumn : u.overlapping;
              return u.plot == plot && std::find(list.begin(), list.end(), text) != list.end();
            });
          };
          const auto reported = [&listed](int32_t plot, PlotText text) {
            return listed(plot, text, false);
          };

          // Each printed line: its plot, its text and its place.
          struct Printed {
            std::size_t at;  // in sheet.texts
            std::size_t net;
            PlotText text;
          };
          std::vector<Printed> printed;
          for (std::size_t i = 0; i < sheet.texts.size(); ++i) {
            std::size_t own = placed.size();
            for (std::size_t k = 0; k < placed.size(); ++k)
              if (placed[k].plot == sheet.plots[i]) own = k;
            ASSERT_LT(own, placed.size()) << sheet.texts[i].text;
            const std::string& font = sheet.fonts[i].name;
            const PlotText text = sheet.texts[i].text == Form(sheet.plots[i]).countLabel
                                      ? PlotText::Count
                                  : font == "Font 5" ? PlotText::Statistics
                                  : font == "Font 6" ? PlotText::Legend
                                  : font == "Font 7" ? PlotText::Fabric
                                                     : PlotText::Description;
            printed.push_back({i, own, text});
          }
          for (std::size_t k = 0; k < placed.size(); ++k) {
            const int32_t plot = placed[k].plot;
            SCOPED_TRACE("plot " + std::to_string(plot));
            std::string statistics, description, fabric;
            std::vector<std::size_t> descriptionWords;
            int legendLines = 0;
            std::vector<std::size_t> blocks[kPlotTexts];
            for (const Printed& p : printed) {
              if (p.net != k) continue;
              const std::string& line = sheet.texts[p.at].text;
              blocks[static_cast<std::size_t>(p.text)].push_back(p.at);
              if (p.text == PlotText::Statistics) statistics += line;
              if (p.text == PlotText::Description) {
                description += line;
                descriptionWords.push_back(WordsIn(line).size());
              }
              // A plot alone on an upright sheet has room above and below
              // its net for every text at its full size.
              if (n == 1 && !lying) {
                EXPECT_FLOAT_EQ(sheet.fonts[p.at].size, 10) << line;
              }
              if (p.text == PlotText::Fabric) fabric += line;
              if (p.text == PlotText::Legend) ++legendLines;
            }
            // Every line of each text, in its order.
            std::string wanted = StatisticsBoxText(plot, kNormalStatsBox);
            std::erase_if(wanted, [](char ch) { return ch == '\r' || ch == '\n'; });
            EXPECT_EQ(statistics, wanted);
            EXPECT_EQ(WordsIn(description), WordsIn(Form(plot).descText));
            // In lines, unless named: most lines where the description was
            // cut (all but its last) hold more than two words.
            bool inColumn = false;
            if (descriptionWords.size() > 2) {
              descriptionWords.pop_back();
              std::sort(descriptionWords.begin(), descriptionWords.end());
              inColumn = descriptionWords[descriptionWords.size() / 2] <= 2;
            }
            EXPECT_EQ(inColumn, listed(plot, PlotText::Description, true))
                << description << " in " << descriptionWords.size() + 1 << " lines";
            EXPECT_EQ(fabric, Form(plot).fabricText);
            const ClassifMode classes = Record(plot).ClassifMode;
            EXPECT_EQ(legendLines, classes == ClassifMode::kNotClassified ? 0
                                   : classes == ClassifMode::kByTextTypes ? 12
                                                                          : 13);
            // Each text clear of the page's nets and other texts stands whole.
            for (std::size_t t = 0; t < kPlotTexts; ++t) {
              if (blocks[t].empty() || t == static_cast<std::size_t>(PlotText::Count) ||
                  reported(plot, static_cast<PlotText>(t)))
                continue;
              TextBox box{"", 1e18, 1e18, -1e18, -1e18};
              for (const std::size_t i : blocks[t]) {
                box.left = std::min(box.left, sheet.texts[i].left);
                box.top = std::min(box.top, sheet.texts[i].top);
                box.right = std::max(box.right, sheet.texts[i].right);
                box.bottom = std::max(box.bottom, sheet.texts[i].bottom);
              }
              EXPECT_FALSE(MeetsDisc(box, placed[k])) << "text " << t << " about its net";
              for (const Printed& o : printed) {
                const bool itself = o.net == k && static_cast<std::size_t>(o.text) == t;
                if (!itself && !reported(placed[o.net].plot, o.text)) {
                  EXPECT_FALSE(BoxesMeet(box, sheet.texts[o.at]))
                      << "text " << t << " about \"" << sheet.texts[o.at].text << "\"";
                }
              }
            }
          }
          // A line stands over something only where its text is named.
          for (const Printed& p : printed) {
            const TextBox& t = sheet.texts[p.at];
            const bool named = reported(placed[p.net].plot, p.text);
            bool over = t.left < -1e-6 || t.right > sheet.DeviceWidth() + 1e-6 || t.top < -1e-6 ||
                        t.bottom > sheet.DeviceHeight() + 1e-6;
            for (std::size_t k = 0; k < placed.size(); ++k)
              if (!(p.text == PlotText::Count && k == p.net) && MeetsDisc(t, placed[k]))
                over = true;
            for (const Printed& o : printed)
              if (&o != &p && !(o.net == p.net && o.text == p.text) &&
                  BoxesMeet(t, sheet.texts[o.at]) && !reported(placed[o.net].plot, o.text))
                over = true;
            if (!named) {
              EXPECT_FALSE(over) << "\"" << t.text << "\" of plot " << placed[p.net].plot;
            }
          }
          // A text stands by another plot's net, most of its lines, only
          // where the page names it so, overlapping or not.
          for (std::size_t k = 0; k < placed.size(); ++k)
            for (std::size_t text = 0; text < kPlotTexts; ++text) {
              std::size_t lines = 0, own = 0, byAnother = 0;
              for (const Printed& p : printed) {
                if (p.net != k || static_cast<std::size_t>(p.text) != text) continue;
                ++lines;
                const std::optional<std::size_t> by = LineStandsBy(sheet.texts[p.at], placed);
                if (by && *by == k) ++own;
                if (by && *by != k) ++byAnother;
              }
              const bool named = NamedByOther(unclear, placed[k].plot, static_cast<PlotText>(text));
              SCOPED_TRACE("text " + std::to_string(text) + " of plot " +
                           std::to_string(placed[k].plot) + ": " + std::to_string(byAnother) +
                           " of " + std::to_string(lines) + " lines by another net, " +
                           std::to_string(own) + " by its own");
              if (named) {
                EXPECT_LT(2 * own, lines);
              } else {
                EXPECT_LE(2 * byAnother, lines);
              }
            }
          // A named text stands over something.
          for (const UnclearTexts& u : unclear) {
            for (const PlotText text : u.overlapping) {
              bool over = false;
              for (const Printed& p : printed) {
                if (placed[p.net].plot != u.plot || p.text != text) continue;
                const TextBox& t = sheet.texts[p.at];
                if (t.left < -1e-6 || t.right > sheet.DeviceWidth() + 1e-6 || t.top < -1e-6 ||
                    t.bottom > sheet.DeviceHeight() + 1e-6)
                  over = true;
                for (std::size_t k = 0; k < placed.size(); ++k)
                  if (MeetsDisc(t, placed[k])) over = true;
                for (const Printed& o : printed)
                  if (!(o.net == p.net && o.text == p.text) && BoxesMeet(t, sheet.texts[o.at]))
                    over = true;
              }
              EXPECT_TRUE(over) << "plot " << u.plot << " text " << static_cast<int>(text);
            }
          }
        }
      }
    }
  }
  // Even the most crowded of these pages has clear room for every text.
  EXPECT_EQ(unclearPages, 0);
}

// A print lays its page out before it prints it: what only measures the page
// changes nothing in the windows, so that a class legend too long for its
// window's legend picture grows the picture once a print, as drawing it on the
// page does.
TEST_F(PlotPrintingTest, LayingOutAPageOfPlotsChangesTheirWindowsNoMoreThanPrintingIt) {
  RecordingSurface legendPicture;
  legendPicture.Scale(0, 0, 1000, -30);  // shorter than any class legend
  std::vector<int32_t> grown;
  App().hooks.growLegendPicture = [&grown](int32_t plot, int32_t) { grown.push_back(plot); };
  for (const int32_t plot : {other, net}) {
    PlotRecord& r = Record(plot);
    r.PlotType = PlotType::kEqualArea;
    r.NumData = 57;
    r.ViewOptions[3] = kTrue16;
    r.ClassifMode = ClassifMode::kByTextTypes;
    r.AppNonNumName = "Rock";
    r.ClassTable(1, 0) = int32_t{3};
    r.ClassTable(2, 1) = "bed";
    r.ClassTable(2, 2) = "joint";
    r.ClassTable(2, 3) = "vein";
    SetLegendPicture(plot, &legendPicture);
  }
  SheetPage sheet;
  App().stereonet.printerPage = &sheet;
  // Two small nets whose legends have room only when made smaller.
  EXPECT_TRUE(
      PrintPlotsOnPage(sheet, {{other, 1500, 8000, 2000}, {net, 4500, 8000, 2000}}).empty());
  EXPECT_EQ(grown, (std::vector<int32_t>{other, net}));
  EXPECT_FALSE(App().stereonet.printTrial);
}

// A rose's description begins beside its fabric name, at its own place
// where the page holds it; it never runs over the rose nor off the paper.
TEST_F(PlotPrintingTest, ARoseDescriptionStaysOnThePageAndOffTheRose) {
  PaperPage paper;
  App().stereonet.printerPage = &paper;
  App().plots.gCurrentPlot = rose;
  Form(rose).fabricText = "";
  Record(rose).ViewOptions[4] = kTrue16;  // the count, inside the rose
  struct Case {
    const char* name;
    int32_t cx, cy, d;  // the rose's centre and diameter, page twips
    int words;          // of the description
    bool atItsPlace;    // from (900, 1100)
  };
  const Case cases[] = {
      {"left half of the page", 3500, 5000, 4500, 12, true},
      {"right half of the page", 8500, 5000, 4500, 12, false},
      {"a description longer than the room above the rose", 3500, 5000, 4500, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string words;
    for (int i = 0; i < c.words; ++i) words += (i ? " " : "") + std::string("sandstone");
    Form(rose).descText = words;
    paper.Clear();
    SetPrinterPlotScale(paper, c.cx, c.cy, c.d);
    PrintPlotHeaderText();
    const std::vector<DrawCall> texts = paper.CallsOf(DrawKind::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "57 Data");
    const double right = paper.ScaleLeft() + paper.ScaleWidth();
    const double bottom = paper.ScaleTop() + paper.ScaleHeight();
    std::string joined;
    for (std::size_t i = 1; i < texts.size(); ++i) {
      const DrawCall& t = texts[i];
      joined += t.text;
      paper.SetFont(t.font);
      const double w = std::fabs(paper.TextWidth(t.text)), h = std::fabs(paper.TextHeight());
      EXPECT_GE(t.x1, paper.ScaleLeft() - 1e-6) << t.text;
      EXPECT_LE(t.x1 + w, right + 1e-6) << t.text;
      EXPECT_LE(t.y1, paper.ScaleTop() + 1e-6) << t.text;
      EXPECT_GE(t.y1 - h, bottom - 1e-6) << t.text;
      const double nx = std::clamp(0.0, t.x1, t.x1 + w);
      const double ny = std::clamp(0.0, t.y1 - h, t.y1);
      EXPECT_GE(std::hypot(nx, ny), 1000 - 1e-6) << t.text;
    }
    EXPECT_EQ(joined, words + " ");  // every word, each line ending in a blank
    if (c.atItsPlace) {
      EXPECT_DOUBLE_EQ(texts[1].x1, 900);
      EXPECT_DOUBLE_EQ(texts[1].y1, 1100);
    } else {
      EXPECT_FALSE(texts[1].x1 == 900 && texts[texts.size() - 1].x1 == 900);
    }
  }
}

// A rose's compass points stand on the page with its frame: what is printed
// beside the rose steps past them.
TEST_F(PlotPrintingTest, TheTextsBesideARoseStepPastItsCompassPoints) {
  PaperPage paper;
  App().stereonet.printerPage = &paper;
  App().settings.ShowCompassPoints = true;
  PlotRecord& r = Record(rose);
  r.DataType = DataType::kLines;
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.SectorSize = 10;
  r.SectorFraction = 100;
  r.BiasMinAngle = 5;
  r.RoseScaleSpec = "circauto";
  PointArrays& points = App().plots.Points(rose);
  ASSERT_TRUE(points.growMain(36));
  for (int32_t i = 1; i <= 36; ++i) {
    points.gDataDip(i) = 45;
    points.gDataAz(i) = (i * 10 + (i % 3) * 3) % 360;
  }
  r.NumRows = r.NumAllRows = r.NumData = 36;
  std::string statistics;
  for (int i = 1; i <= 16; ++i) statistics += "Sector " + std::to_string(i) + " of the rose\r\n";
  SetStatisticsBoxText(rose, kNormalStatsBox, statistics);
  r.ViewOptions[5] = kTrue16;
  Form(rose).fabricText = "S0 BEDDING";
  Form(rose).txtFabricBoxVisible = true;
  App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  App().hooks.printPlotHeaderText = [] { PrintPlotHeaderText(); };
  App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
  SetPrinterPlotScale(paper, 3500, 5000, 4500);
  PrintPlotPage(rose);

  std::vector<TextBox> compass, others, statisticsBoxes;
  for (const DrawCall& t : paper.CallsOf(DrawKind::Text)) {
    paper.SetFont(t.font);
    const double w = std::fabs(paper.TextWidth(t.text)), h = std::fabs(paper.TextHeight());
    const TextBox box{t.text, t.x1, t.y1, t.x1 + w, t.y1 - h};
    (t.font.name == "Font 4" ? compass : others).push_back(box);
    if (t.font.name == "Font 5") statisticsBoxes.push_back(box);
  }
  ASSERT_EQ(compass.size(), 16u);
  // The statistics run down beside the rose past the east-north-east point.
  ASSERT_FALSE(statisticsBoxes.empty());
  EXPECT_EQ(compass[3].text, "ENE");
  EXPECT_LT(statisticsBoxes.back().bottom, compass[3].bottom);
  for (const TextBox& t : statisticsBoxes) EXPECT_GT(t.left, 1000) << t.text;
  for (const TextBox& t : others) {
    for (const TextBox& c : compass) {
      const double across = std::min(t.right, c.right) - std::max(t.left, c.left);
      const double down = std::min(t.top, c.top) - std::max(t.bottom, c.bottom);
      EXPECT_FALSE(across > 0 && down > 0) << "\"" << t.text << "\" over \"" << c.text << "\"";
    }
  }
}
}  // namespace
}  // namespace tv
