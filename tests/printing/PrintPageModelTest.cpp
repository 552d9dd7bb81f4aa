// The print page run headless: the page measured from the printer, the plots
// listed and placed, the default layouts, dragging and sizing circles with the
// sliders and boxes, the unit, printing the page and the printer set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppState.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "printing/PlotPrinting.h"
#include "printing/PrintPageModel.h"

namespace tv {
namespace {

constexpr double kPf = static_cast<double>(kPreviewFactor);

struct PrintedPlot {
  int32_t plot;
  double centreX, centreY, radius;  // twips on the page
};

class PrintPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Hooks& h = App().hooks;
    h.plotWindowCaption = [](int32_t p) {
      return p == 12 ? std::string("Plot 12: faults.txt") : "Plot " + std::to_string(p) + ":";
    };
    h.showInfoLine = [this](const std::string& t) { info.push_back(t); };
    // The statistics step of each stereonet printed on the printer's page
    // (not of the page laid out beforehand), which shows or hides both
    // statistics boxes of its window, tells where its net went.
    h.setStatsBox = [this](int32_t, int16_t box, const std::string&, bool) {
      if (box != 0) return;
      Surface* page = App().stereonet.printerPage;
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(App().stereonet.gPrinting);
      if (page != fake.printer.page.get()) return;
      printed.push_back({App().plots.gCurrentPlot, page->DeviceX(0), page->DeviceY(0),
                         page->DeviceX(1000) - page->DeviceX(0)});
    };
  }

  // Plots 1..n with data, each with a window; `active` the current one.
  void MakePlots(int n, int active) {
    PlotStore& plots = App().plots;
    plots.PrepareSlots(20);
    for (int i = 1; i <= n; ++i) {
      const int32_t p = plots.AddSlot();
      PlotRecord& r = plots.gPlotData(p);
      r.PlotType = PlotType::kEqualArea;
      r.NumData = 10;
    }
    plots.gCurrentPlot = active;
  }

  PrintPageModel& Open() {
    model.Open();
    return model;
  }

  // Each placed circle's centre and net diameter as the print gets them.
  static std::vector<std::array<double, 3>> NetsOf(const PrintPageModel& m) {
    std::vector<std::array<double, 3>> nets;
    for (int i = 0; i < m.ListCount(); ++i) {
      const PlotCircle& c = m.picPlotCircle(i);
      if (!c.visible) continue;
      nets.push_back({RoundHalfEven(c.box.left + c.box.width / 2),
                      RoundHalfEven(c.box.top + c.box.height / 2),
                      RoundHalfEven(c.box.width * kPf)});
    }
    return nets;
  }

  FakePlatform fake;
  PrintPageModel model;
  std::vector<std::string> info;
  std::vector<PrintedPlot> printed;
};

// ---------------------------------------------------------------- the page

TEST_F(PrintPageTest, ThePreviewTakesThePrintersPageAndOrientation) {
  MakePlots(1, 1);
  struct Case {
    double w, h;
    const char* orientation;
    double previewW, previewH;
  };
  const Case cases[] = {
      {11568, 16488, "Portrait", 2780 / static_cast<double>(static_cast<float>(16488.0 / 11568)),
       2780},
      {16488, 11568, "Landscape", 2780, static_cast<float>(11568.0 / 16488) * 2780.0},
      {12000, 12000, "Landscape", 2780, 2780},
  };
  for (const Case& c : cases) {
    fake.printer.width = c.w;
    fake.printer.height = c.h;
    PrintPageModel m;
    m.Open();
    ASSERT_TRUE(m.IsShown());
    EXPECT_EQ(m.lblDefaultPrinter(0), "Default Printer:");
    EXPECT_EQ(m.lblDefaultPrinter(1), "Scripted Printer on LPT1:");
    EXPECT_EQ(m.lblDefaultPrinter(2), c.orientation);
    EXPECT_NEAR(m.PreviewWidth(), c.previewW, 1e-6);
    EXPECT_NEAR(m.PreviewHeight(), c.previewH, 1e-6);
    EXPECT_EQ(m.PageWidth(), c.w);
    EXPECT_EQ(m.PageCentreX(), c.w / 2);
    EXPECT_EQ(m.PageCentreY(), c.h / 2);
    EXPECT_EQ(m.sldScale().min, 1247);
    EXPECT_EQ(m.SldCentre(0).min, 624);
    EXPECT_EQ(m.SldCentre(0).max, c.w);
    EXPECT_EQ(m.SldCentre(1).max, c.h);
  }
}

TEST_F(PrintPageTest, WithoutAPrinterTheDialogSaysSoAndDoesNotOpen) {
  MakePlots(1, 1);
  fake.printer.name.clear();
  RunPrintPageDialog();
  EXPECT_EQ(fake.runner.runs, 1);
  EXPECT_EQ(fake.runner.dismissed, 0);  // it never stood open
  EXPECT_FALSE(PrintPage().IsShown());
  ASSERT_EQ(fake.boxes.shown.size(), 1u);
  EXPECT_EQ(fake.boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(fake.boxes.shown[0].text,
            "Can't detect a default printer.\r\nYou will need to choose Printer Setup.. from the "
            "Files Menu before you can print any data.");
  EXPECT_EQ(fake.boxes.shown[0].icon, MsgIcon::Critical);
}

TEST_F(PrintPageTest, TheLargestCircleReachesA20UnitNetOnlyOnceAUnitIsKnown) {
  MakePlots(1, 1);
  // The shorter side, 11568, holds a 15 cm net's circle but not a 20 cm one's.
  PrintPageModel& m = Open();
  EXPECT_EQ(m.MaxCircleBox(), 11568);  // the first opening of a run knows no unit yet
  m.PressClose();
  m.Open();
  EXPECT_EQ(m.MaxCircleBox(), 12474);
  EXPECT_EQ(m.sldScale().max, 12474);
}

// ---------------------------------------------------------------- listing and placing

TEST_F(PrintPageTest, OpeningPlacesTheActivePlotAsA10cmNetInThePageCentre) {
  MakePlots(3, 2);
  PrintPageModel& m = Open();
  EXPECT_EQ(m.UnitTwips(), 567);
  EXPECT_EQ(m.cboScaleUnits().list, (std::vector<std::string>{"cms", "inches"}));
  EXPECT_EQ(m.cboScaleUnits().index, 0);
  EXPECT_FALSE(m.FitToPage());
  EXPECT_FALSE(m.cmdOK(2).visible);

  EXPECT_EQ(m.ListCount(), 3);
  EXPECT_EQ(m.PlacedCount(), 1);
  EXPECT_EQ(m.cboPlotName().list, (std::vector<std::string>{"#Plot 2:", " Plot 1:", " Plot 3:"}));
  EXPECT_EQ(m.cboPlotName().index, 0);
  const PlotCircle& c = m.picPlotCircle(0);
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.tag, "2");
  EXPECT_EQ(c.back, kCircleNavy);
  EXPECT_EQ(c.picture, kStereonetPicture);
  EXPECT_EQ(m.CircleSizes().at(0), 6237);  // 10 cm / 0.90909094
  EXPECT_EQ(m.txtScale().text, "10.0");
  // Shown in the centre boxes as "#0.0", and the circle follows those numbers.
  EXPECT_EQ(m.txtCentre(0).text, "10.2");
  EXPECT_EQ(m.txtCentre(1).text, "14.5");
  EXPECT_NEAR(c.box.left + c.box.width / 2, RoundHalfEven(10.2 * 567), 1e-9);
  EXPECT_NEAR(c.box.top + c.box.height / 2, RoundHalfEven(14.5 * 567), 1e-9);
  EXPECT_FALSE(m.picPlotCircle(1).visible);
  EXPECT_EQ(m.picPlotCircle(1).label, "Plot 1:");
}

TEST_F(PrintPageTest, OnlyTheActivePlotAndTheNineLowestOtherOpenPlotsAreListed) {
  MakePlots(13, 12);
  App().plots.gPlotData(3).SlotClosed = kTrue16;
  PrintPageModel& m = Open();
  EXPECT_EQ(m.ListCount(), 10);
  std::vector<std::string> tags;
  for (int i = 0; i < 10; ++i) tags.push_back(m.picPlotCircle(i).tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"12", "1", "2", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(m.picPlotCircle(0).label, "Plot 12");  // the first 7 characters
  EXPECT_EQ(m.picPlotCircle(1).label, "Plot 1:");
}

TEST_F(PrintPageTest, WithoutAnActivePlotNothingIsPlacedAtFirst) {
  MakePlots(2, 0);
  PrintPageModel& m = Open();
  EXPECT_EQ(m.ListCount(), 2);
  EXPECT_EQ(m.PlacedCount(), 0);
  EXPECT_EQ(m.cboPlotName().list, (std::vector<std::string>{" Plot 1:", " Plot 2:"}));
}

TEST_F(PrintPageTest, AManualPlotLandsOnTheFirstAndBothTakeTheirLegendAreas) {
  MakePlots(2, 1);
  App().plots.gPlotData(2).ViewOptions[3] = kTrue16;  // a legend
  App().plots.gPlotData(2).PlotType = PlotType::kRose;
  PrintPageModel& m = Open();
  m.ChoosePlotEntry(1);
  EXPECT_EQ(m.PlacedCount(), 2);
  const PlotCircle& a = m.picPlotCircle(0);
  const PlotCircle& b = m.picPlotCircle(1);
  EXPECT_EQ(b.picture, kRosePicture);
  EXPECT_FALSE(a.legendVisible);
  ASSERT_TRUE(b.legendVisible);
  // The second lands in the page centre. The first stands where its boxes'
  // numbers put it when it was selected; the second shows the same numbers,
  // so its boxes do not change and it stays where it landed.
  EXPECT_DOUBLE_EQ(b.box.left + b.box.width / 2, m.PageCentreX());
  EXPECT_DOUBLE_EQ(b.box.top + b.box.height / 2, m.PageCentreY());
  EXPECT_DOUBLE_EQ(a.box.left + a.box.width / 2, RoundHalfEven(Val(m.txtCentre(0).text) * 567));
  EXPECT_DOUBLE_EQ(a.box.top + a.box.height / 2, RoundHalfEven(Val(m.txtCentre(1).text) * 567));
  EXPECT_EQ(b.box.width, a.box.width);
  EXPECT_DOUBLE_EQ(b.legend.left, b.box.left + b.box.width);
  EXPECT_DOUBLE_EQ(b.legend.width, b.box.width / 2);
  EXPECT_EQ(b.back, kCircleNavy);
  EXPECT_EQ(a.back, kCircleGrey);
  EXPECT_EQ(m.cboPlotName().list[1], "# Plot 2:");
}

// ---------------------------------------------------------------- default layouts

TEST(CircleLayoutTest, DefaultPlacesKeepTheMarginsAndGaps) {
  const double w = 11568, h = 16488;  // portrait
  const float tall = static_cast<float>(h / w), wide = static_cast<float>(w / h);
  struct Case {
    int n;
    bool portrait;
    int32_t size;
    std::vector<std::array<int32_t, 2>> places;
  };
  const int32_t cx = 5784, cy = 8244;  // the portrait page's centre
  const int32_t lx = 8244, ly = 5784;  // the landscape page's
  const Case cases[] = {
      {1, true, 10368, {{600, 3060}}},
      {1, false, 10368, {{lx - 5184, 600}}},
      // a column on a portrait page, 600 above the first and below the last
      {3, true, 4829, {{3370, 600}, {3370, 5830}, {3370, 11058}}},
      // a row on a landscape page
      {3, false, 4829, {{600, 3370}, {5830, 3370}, {11058, 3370}}},
      {4,
       true,
       4984,
       {{cx - 4984 - 200, cy - 4984 - 200},
        {cx + 200, cy - 4984 - 200},
        {cx - 4984 - 200, cy + 200},
        {cx + 200, cy + 200}}},
      // landscape, three columns of two filled column by column
      {6,
       false,
       4829,
       {{600, ly - 5029},
        {600, ly + 200},
        {5830, ly - 5029},
        {5830, ly + 200},
        {11058, ly - 5029},
        {11058, ly + 200}}},
  };
  for (const Case& c : cases) {
    const CircleLayout layout = c.portrait ? DefaultCircleLayout(c.n, w, h, tall, cx, cy)
                                           : DefaultCircleLayout(c.n, h, w, wide, lx, ly);
    EXPECT_EQ(layout.size, c.size) << c.n << (c.portrait ? " portrait" : " landscape");
    EXPECT_EQ(layout.places, c.places) << c.n << (c.portrait ? " portrait" : " landscape");
  }
  EXPECT_TRUE(DefaultCircleLayout(0, w, h, tall, cx, cy).places.empty());
  EXPECT_TRUE(DefaultCircleLayout(11, w, h, tall, cx, cy).places.empty());

  // Every layout stays on the page, its circles apart by at least the gap.
  for (int n = 1; n <= 10; ++n) {
    for (bool portrait : {true, false}) {
      const double pw = portrait ? w : h, ph = portrait ? h : w;
      const CircleLayout l = DefaultCircleLayout(n, pw, ph, portrait ? tall : wide,
                                                 portrait ? cx : lx, portrait ? cy : ly);
      ASSERT_EQ(l.places.size(), static_cast<std::size_t>(n));
      for (std::size_t a = 0; a < l.places.size(); ++a) {
        EXPECT_GE(l.places[a][0], 599) << n;
        EXPECT_GE(l.places[a][1], 599) << n;
        EXPECT_LE(l.places[a][0] + l.size, pw - 599) << n;
        EXPECT_LE(l.places[a][1] + l.size, ph - 599) << n;
        for (std::size_t b = a + 1; b < l.places.size(); ++b) {
          const bool apartX = std::abs(l.places[a][0] - l.places[b][0]) >= l.size + 399;
          const bool apartY = std::abs(l.places[a][1] - l.places[b][1]) >= l.size + 399;
          EXPECT_TRUE(apartX || apartY) << n << ": " << a << " and " << b;
        }
      }
    }
  }
}

TEST_F(PrintPageTest, AddAllInManualFitLaysEveryPlotOutAsFitToPageWould) {
  MakePlots(3, 1);
  PrintPageModel& m = Open();
  m.PressAddAll();
  EXPECT_FALSE(m.FitToPage());
  EXPECT_EQ(m.PlacedCount(), 3);
  const CircleLayout expected = DefaultCircleLayout(
      3, m.PageWidth(), m.PageHeight(), m.PageAspect(), m.PageCentreX(), m.PageCentreY());
  for (int i = 0; i < 3; ++i) {
    const PlotCircle& c = m.picPlotCircle(i);
    EXPECT_EQ(c.box.width, expected.size);
    EXPECT_EQ(c.box.left, expected.places[static_cast<std::size_t>(i)][0]);
    EXPECT_EQ(c.box.top, expected.places[static_cast<std::size_t>(i)][1]);
    EXPECT_EQ(m.CircleSizes().at(static_cast<std::size_t>(i)), expected.size);
    EXPECT_EQ(m.cboPlotName().list[static_cast<std::size_t>(i)][0], '#');
  }
  // The controls show the current circle, the last one placed, as laid out.
  ASSERT_EQ(m.SelectedCircle(), 2);
  const PlotCircle& current = m.picPlotCircle(2);
  EXPECT_EQ(m.sldScale().value, expected.size);
  EXPECT_EQ(m.txtScale().text,
            FormatNumber(expected.size * static_cast<double>(kPreviewFactor) / 567, "#0.0"));
  EXPECT_EQ(m.SldCentre(0).value, RoundHalfEven(current.box.left + expected.size / 2.0));
  EXPECT_EQ(m.SldCentre(1).value, RoundHalfEven(current.box.top + expected.size / 2.0));
  EXPECT_EQ(m.txtCentre(1).text, FormatNumber(m.SldCentre(1).value / 567.0, "#0.0"));
}

TEST_F(PrintPageTest, RemoveInFitToPageLeavesAGapAndRestoresTheEntry) {
  MakePlots(3, 1);
  PrintPageModel& m = Open();
  m.ClickScaleOption(0);
  EXPECT_FALSE(m.sldScale().enabled);
  EXPECT_FALSE(m.txtCentre(1).enabled);
  m.PressAddAll();
  const PageRect first = m.picPlotCircle(0).box;
  const PageRect third = m.picPlotCircle(2).box;
  m.PressCircle(1, 10, 10);
  m.PressRemove();
  EXPECT_EQ(m.PlacedCount(), 2);
  EXPECT_FALSE(m.picPlotCircle(1).visible);
  EXPECT_EQ(m.cboPlotName().list[1], " Plot 2:");
  EXPECT_EQ(m.SelectedCircle(), 0);
  EXPECT_EQ(m.picPlotCircle(0).box.top, first.top);
  EXPECT_EQ(m.picPlotCircle(2).box.top, third.top);
  m.PressRemove();
  m.PressRemove();
  EXPECT_EQ(m.PlacedCount(), 0);
  EXPECT_EQ(m.cboPlotName().index, -1);
  EXPECT_EQ(m.cboPlotName().list, (std::vector<std::string>{"Plot 1:", " Plot 2:", " Plot 3:"}));
  m.PressRemove();  // nothing left to take off
  EXPECT_EQ(m.PlacedCount(), 0);
  // The next placement lays the page out again.
  m.ChoosePlotEntry(2);
  EXPECT_EQ(m.picPlotCircle(2).box.width, m.PageWidth() - 1200);
}

TEST_F(PrintPageTest, ChoosingAPlacedPlotsEntryMakesItsCircleTheOneTheControlsMove) {
  MakePlots(4, 2);
  for (bool fit : {false, true}) {
    SCOPED_TRACE(fit ? "Fit to Page" : "Manual Fit");
    PrintPageModel m;
    m.Open();
    if (fit) m.ClickScaleOption(0);
    m.PressAddAll();
    m.PressCircle(0, 10, 10);  // plot 2's circle is current
    m.DropOnCircle(0, 10, 10);
    const PageRect first = m.picPlotCircle(0).box;
    const PageRect fourth = m.picPlotCircle(3).box;

    m.ChoosePlotEntry(3);  // "# Plot 4:"
    EXPECT_EQ(m.SelectedCircle(), 3);
    EXPECT_EQ(m.cboPlotName().index, 3);
    EXPECT_EQ(m.picPlotCircle(3).back, kCircleNavy);
    EXPECT_EQ(m.picPlotCircle(0).back, kCircleGrey);
    EXPECT_EQ(m.PlacedCount(), 4);
    if (fit) {
      m.PressRemove();
      EXPECT_FALSE(m.picPlotCircle(3).visible);
      EXPECT_TRUE(m.picPlotCircle(0).visible);
    } else {
      // The boxes show the chosen circle, and what is typed moves it alone.
      EXPECT_EQ(m.txtScale().text, FormatNumber(fourth.width * kPf / 567, "#0.0"));
      EXPECT_EQ(m.txtCentre(0).text, FormatNumber((fourth.left + fourth.width / 2) / 567, "#0.0"));
      m.TypeSizeText("5");
      m.TypeCentreText(1, "4");
      EXPECT_EQ(m.picPlotCircle(3).box.width, RoundHalfEven(5 * 567 / kPf));
      EXPECT_DOUBLE_EQ(m.picPlotCircle(3).box.top + m.picPlotCircle(3).box.height / 2, 4 * 567);
      EXPECT_EQ(m.picPlotCircle(0).box.width, first.width);
      EXPECT_EQ(m.picPlotCircle(0).box.top, first.top);
    }
    // Choosing the current circle's own entry again changes nothing.
    const int beeps = m.Beeps();
    m.ChoosePlotEntry(fit ? 0 : 3);
    EXPECT_EQ(m.SelectedCircle(), fit ? 0 : 3);
    EXPECT_EQ(m.Beeps(), beeps);
  }
}

// Wherever the circles are laid out again or another circle becomes the
// current one, the size and centre controls show the current circle as it
// stands, in either mode; in Fit to Page nothing the controls show moves it.
TEST_F(PrintPageTest, TheSizeAndCentreControlsShowTheCurrentCircleAfterEveryRoute) {
  struct Route {
    const char* name;
    std::function<void(PrintPageModel&)> act;
  };
  const Route routes[] = {
      {"Fit to Page, then Manual Fit",
       [](PrintPageModel& m) {
         m.ClickScaleOption(0);
         m.ClickScaleOption(1);
       }},
      {"Add All, Fit to Page, then Manual Fit",
       [](PrintPageModel& m) {
         m.PressAddAll();
         m.ClickScaleOption(0);
         m.ClickScaleOption(1);
       }},
      {"a circle moved by hand, then Fit to Page",
       [](PrintPageModel& m) {
         m.TypeCentreText(0, "5");
         m.ClickScaleOption(0);
       }},
      {"Fit to Page, Add All",
       [](PrintPageModel& m) {
         m.ClickScaleOption(0);
         m.PressAddAll();
       }},
      {"Fit to Page, a plot placed from the list",
       [](PrintPageModel& m) {
         m.ClickScaleOption(0);
         m.ChoosePlotEntry(2);
       }},
      {"Fit to Page, Add All, another circle pressed",
       [](PrintPageModel& m) {
         m.ClickScaleOption(0);
         m.PressAddAll();
         m.PressCircle(0, 10, 10);
         m.EndDrag();
       }},
      {"Fit to Page, Add All, the current circle dragged",
       [](PrintPageModel& m) {
         m.ClickScaleOption(0);
         m.PressAddAll();
         m.PressCircle(2, 100, 100);
         m.DropOnPage(3000, 4000);
       }},
      {"Fit to Page, Add All, the current circle removed",
       [](PrintPageModel& m) {
         m.ClickScaleOption(0);
         m.PressAddAll();
         m.PressRemove();
       }},
      {"Add All, the current circle removed",
       [](PrintPageModel& m) {
         m.PressAddAll();
         m.PressRemove();
       }},
      {"Fit to Page, Add All, then inches",
       [](PrintPageModel& m) {
         m.ClickScaleOption(0);
         m.PressAddAll();
         m.ChooseUnitEntry(1);
       }},
  };
  MakePlots(3, 1);
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    PrintPageModel m;
    m.Open();
    route.act(m);
    const PlotCircle& c = m.picPlotCircle(m.SelectedCircle());
    ASSERT_TRUE(c.visible);
    const double unit = m.UnitTwips();
    EXPECT_EQ(m.sldScale().value, RoundHalfEven(c.box.width));
    EXPECT_EQ(m.txtScale().text, FormatNumber(RoundHalfEven(c.box.width) * kPf / unit, "#0.0"));
    const double centre[2] = {c.box.left + c.box.width / 2, c.box.top + c.box.height / 2};
    for (int j : {0, 1}) {
      EXPECT_EQ(m.SldCentre(j).value, RoundHalfEven(centre[j])) << j;
      EXPECT_EQ(m.txtCentre(j).text, FormatNumber(RoundHalfEven(centre[j]) / unit, "#0.0")) << j;
    }
    EXPECT_EQ(m.sldScale().enabled, !m.FitToPage());
  }
}

// Choosing the unit in Fit to Page rewrites the boxes without moving any
// circle: the layout stays as fitted.
TEST_F(PrintPageTest, TheUnitChosenInFitToPageMovesNoCircle) {
  MakePlots(3, 1);
  PrintPageModel& m = Open();
  m.ClickScaleOption(0);
  m.PressAddAll();
  const auto nets = NetsOf(m);
  const std::vector<int32_t> sizes = m.CircleSizes();
  for (int unit : {1, 0}) {
    m.ChooseUnitEntry(unit);
    EXPECT_EQ(NetsOf(m), nets) << unit;
    EXPECT_EQ(m.CircleSizes(), sizes) << unit;
    EXPECT_EQ(m.Beeps(), 0);
  }
}

// ---------------------------------------------------------------- sizes and centres

TEST_F(PrintPageTest, ASizeThatIsNoNumberOrOutOfRangeBeeps) {
  MakePlots(1, 1);
  PrintPageModel& m = Open();
  const PageRect before = m.picPlotCircle(0).box;
  m.TypeSizeText("abc");
  EXPECT_EQ(m.Beeps(), 1);
  EXPECT_EQ(m.txtScale().text, "10.0");
  EXPECT_EQ(m.picPlotCircle(0).box.width, before.width);

  m.TypeSizeText("0.5");
  EXPECT_EQ(m.Beeps(), 2);
  EXPECT_EQ(m.txtScale().text, GeneralNumber(1247 * kPf / 567));
  EXPECT_EQ(m.txtScale().text.substr(0, 8), "1.999358");
  EXPECT_EQ(m.sldScale().value, 1247);
  const PlotCircle& c = m.picPlotCircle(0);
  EXPECT_EQ(c.box.width, 1247);
  // The circle keeps its centre.
  EXPECT_NEAR(c.box.left + c.box.width / 2, before.left + before.width / 2, 0.5);

  m.TypeSizeText("99");
  EXPECT_EQ(m.Beeps(), 3);
  EXPECT_EQ(m.txtScale().text, GeneralNumber(m.MaxCircleBox() * kPf / 567));
  EXPECT_EQ(m.picPlotCircle(0).box.width, m.MaxCircleBox());

  m.TypeSizeText("8");
  EXPECT_EQ(m.Beeps(), 3);
  EXPECT_EQ(m.picPlotCircle(0).box.width, RoundHalfEven(8 * 567 / kPf));
  EXPECT_EQ(m.CircleSizes()[0], RoundHalfEven(8 * 567 / kPf));
}

TEST_F(PrintPageTest, InchesRewriteTheBoxesAndTheCircleTakesTheRoundedNumbers) {
  MakePlots(2, 1);
  PrintPageModel& m = Open();
  m.ChoosePlotEntry(1);
  m.MoveCentreSlider(0, 4000);  // circle 1 to the left: "7.1" cm
  EXPECT_EQ(m.txtCentre(0).text, "7.1");
  const PageRect other = m.picPlotCircle(0).box;
  m.ChooseUnitEntry(1);
  EXPECT_EQ(m.UnitTwips(), 1440);
  EXPECT_EQ(m.txtScale().text, "3.9");  // a net of 10 cm
  EXPECT_EQ(m.txtCentre(0).text, "2.8");
  const PlotCircle& c = m.picPlotCircle(1);
  EXPECT_EQ(c.box.width, RoundHalfEven(3.9 * 1440 / kPf));
  EXPECT_NEAR(c.box.left + c.box.width / 2, RoundHalfEven(2.8 * 1440), 1e-9);
  EXPECT_EQ(m.picPlotCircle(0).box.width, other.width);
  EXPECT_EQ(m.picPlotCircle(0).box.left, other.left);
}

TEST_F(PrintPageTest, CentreSlidersKeepTheCircleOnThePage) {
  MakePlots(1, 1);
  PrintPageModel& m = Open();
  const double w = m.picPlotCircle(0).box.width;
  m.MoveCentreSlider(0, static_cast<int32_t>(m.PageWidth()));
  EXPECT_EQ(m.Beeps(), 1);
  // Set back to keep the circle on the page, then to what its box shows.
  EXPECT_EQ(m.txtCentre(0).text, FormatNumber(RoundHalfEven(m.PageWidth() - w / 2) / 567, "#0.0"));
  EXPECT_EQ(m.SldCentre(0).value, RoundHalfEven(Val(m.txtCentre(0).text) * 567));
  EXPECT_NEAR(m.picPlotCircle(0).box.left + w, m.PageWidth(), 600);  // at the box's one decimal
  m.MoveCentreSlider(1, 700);
  EXPECT_EQ(m.Beeps(), 2);
  EXPECT_EQ(m.SldCentre(1).value, RoundHalfEven(w / 2));
  m.MoveCentreSlider(1, 9000);
  EXPECT_EQ(m.Beeps(), 2);
  EXPECT_EQ(m.txtCentre(1).text, FormatNumber(9000.0 / 567, "#0.0"));
}

TEST_F(PrintPageTest, TypedCentres) {
  MakePlots(1, 1);
  PrintPageModel& m = Open();
  PageRect box = m.picPlotCircle(0).box;

  m.FocusCentreBox(0);
  m.TypeCentreText(0, "abc");
  EXPECT_EQ(m.Beeps(), 1);
  EXPECT_EQ(m.txtCentre(0).text, "10.2");
  EXPECT_EQ(m.picPlotCircle(0).box.left, box.left);

  // Beyond the page: the page's extent, without a beep, and the circle there.
  m.TypeCentreText(1, "50");
  EXPECT_EQ(m.Beeps(), 1);
  EXPECT_EQ(m.txtCentre(1).text, FormatNumber(m.PageHeight() / 567, "#0.0"));
  EXPECT_EQ(m.SldCentre(1).value, m.PageHeight());
  box = m.picPlotCircle(0).box;
  EXPECT_DOUBLE_EQ(box.top + box.height / 2, m.PageHeight());

  // A typed centre may put part of the circle beyond the edge.
  m.TypeCentreText(0, "2");
  EXPECT_DOUBLE_EQ(m.picPlotCircle(0).box.left, 1134 - box.width / 2);
  // Below the slider's least value the slider stays in its range.
  m.TypeCentreText(0, "0.5");
  EXPECT_EQ(m.SldCentre(0).value, 624);
  m.TypeCentreText(0, "-3");
  EXPECT_EQ(m.SldCentre(0).value, 624);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(0).box.left, 624 - box.width / 2);
}

// ---------------------------------------------------------------- dragging

TEST_F(PrintPageTest, DraggedCirclesStopAtThePageEdges) {
  MakePlots(2, 1);
  PrintPageModel& m = Open();
  m.ClickScaleOption(0);
  m.ChoosePlotEntry(1);
  const double w = m.picPlotCircle(1).box.width;

  m.PressCircle(1, 100, 200);
  EXPECT_EQ(m.picPlotCircle(1).back, kCircleBlack);
  EXPECT_EQ(m.SelectedCircle(), 1);
  EXPECT_EQ(m.GrabX(), 100);
  EXPECT_EQ(m.DraggedCircle(), 1);
  m.DropOnPage(m.PageWidth() + 500, 3000);
  EXPECT_EQ(m.DraggedCircle(), -1);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.left, m.PageWidth() - w);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.top, 2800);

  m.PressCircle(1, 100, 200);
  m.DropOnPage(50, 30);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.left, 0);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.top, 0);

  // A move of less than its size: dropped on itself, in its own coordinates.
  m.PressCircle(1, 100, 100);
  m.DropOnCircle(1, 400, 700);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.left, 300);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.top, 600);

  // Dropped on the other circle: it lands where it was let go on the page.
  const PageRect target = m.picPlotCircle(0).box;
  m.PressCircle(1, 100, 100);
  m.DropOnCircle(0, 50, 60);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.left, target.left + 50 - 100);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.top, target.top + 60 - 100);

  // No drag, no drop.
  const PageRect still = m.picPlotCircle(1).box;
  m.DropOnPage(0, 0);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.left, still.left);

  // In Manual Fit the centre boxes show the new centre, and the circle stands
  // at the numbers they show.
  m.ClickScaleOption(1);
  const double manual = m.picPlotCircle(1).box.width;  // as the size box shows it
  m.PressCircle(1, 100, 100);
  m.DropOnPage(2000, 3000);
  const double centre = 1900 + manual / 2;
  EXPECT_EQ(m.txtCentre(0).text, FormatNumber(centre / 567, "#0.0"));
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.left + manual / 2,
                   RoundHalfEven(Val(m.txtCentre(0).text) * 567));
}

TEST_F(PrintPageTest, AClickShowsTheCirclesSizeInManualFit) {
  MakePlots(2, 1);
  PrintPageModel& m = Open();
  m.ChoosePlotEntry(1);
  m.TypeSizeText("5");
  m.PressCircle(0, 10, 10);
  m.DropOnCircle(0, 10, 10);
  m.ClickCircle(0);
  EXPECT_EQ(m.txtScale().text, "10.0");
  EXPECT_EQ(m.SelectedCircle(), 0);
  EXPECT_EQ(m.picPlotCircle(1).box.width, RoundHalfEven(5 * 567 / kPf));
}

// ---------------------------------------------------------------- printing

TEST_F(PrintPageTest, PrintingWithNothingPlacedDoesNothing) {
  MakePlots(1, 1);
  PrintPageModel& m = Open();
  m.PressRemove();
  m.PressPrint();
  EXPECT_EQ(fake.printer.started, 0);
  EXPECT_FALSE(m.cmdOK(2).visible);
  EXPECT_TRUE(fake.boxes.shown.empty());
}

TEST_F(PrintPageTest, EachPlacedCircleIsPrintedAboutItsCentreInCircleOrder) {
  MakePlots(3, 2);
  App().settings.gFonts[4].name = "Printer General";
  PrintPageModel& m = Open();
  m.ChoosePlotEntry(2);  // plot 3, placed second
  m.ChoosePlotEntry(1);  // plot 1
  m.TypeCentreText(0, "6");
  m.PressPrint();
  EXPECT_EQ(fake.printer.started, 1);
  EXPECT_EQ(fake.printer.ended, 1);
  EXPECT_EQ(fake.printer.killed, 0);
  EXPECT_TRUE(m.cmdOK(2).visible);
  EXPECT_EQ(info.back(), "Print another selection or <Close> to return to main plot");
  EXPECT_TRUE(fake.boxes.shown.empty());
  EXPECT_FALSE(App().stereonet.gPrinting);
  EXPECT_EQ(App().stereonet.printerPage, nullptr);
  EXPECT_EQ(App().plots.gCurrentPlot, 2);

  const auto nets = NetsOf(m);
  ASSERT_EQ(printed.size(), 3u);
  const int32_t order[] = {2, 1, 3};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(printed[k].plot, order[k]);
    EXPECT_NEAR(printed[k].centreX, nets[k][0], 1.5);
    EXPECT_NEAR(printed[k].centreY, nets[k][1], 1.5);
    EXPECT_NEAR(printed[k].radius, nets[k][2] / 2, 1.5);
  }
  // A net never fills its circle.
  EXPECT_LT(nets[0][2], m.picPlotCircle(0).box.width);
  EXPECT_EQ(fake.printer.page->Font().name, "Printer General");

  // The page stays as it was, ready to print again.
  m.PressPrint();
  EXPECT_EQ(fake.printer.ended, 2);
  EXPECT_EQ(printed.size(), 6u);
  m.PressStopPrinting();
  EXPECT_FALSE(m.cmdOK(2).visible);
}

// A plot some of whose texts the page has no clear room for by its net,
// whole and at any size, or a description that it holds only in a column of
// one or two words a line: the page is printed all the same, the texts where
// they overlap least, and the user is told which texts of which plots stand
// so, and what is true of them: a count keeps its size.
TEST_F(PrintPageTest, APageWithoutClearRoomForAPlotsTextsIsPrintedAndSaysWhichTexts) {
  MakePlots(2, 1);
  App().hooks.setStatsBox = [](int32_t, int16_t, const std::string&, bool) {};
  App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
  App().hooks.statisticsButtonPressed = [] { return true; };
  // Words wider than the page, which no smaller size or cut brings onto it;
  // words of which no line of the page holds two.
  const std::string wide(3000, 'W');
  const std::string half(200, 'W');
  std::string count, description;
  App().hooks.plotWindowTexts = [&count, &description](int32_t plot, PlotWindowTexts& t) {
    t = PlotWindowTexts{};
    if (plot == 2) {
      t.countLabel = count;
      t.description = description;
    }
    return true;
  };
  constexpr const char* kStatistics =
      "These stand at the smallest size where they overlap least:\r\nPlot 2: (the statistics)";
  constexpr const char* kCount =
      "These stand at their own size where they overlap least:\r\nPlot 2: (the count)";
  constexpr const char* kColumn =
      "These stand clear, but in a column of one or two words a line:\r\nPlot 2: (the "
      "description)";
  struct Case {
    const char* name;
    bool wideStatistics, wideCount, columnDescription;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"statistics wider than the page", true, false, false, {kStatistics}},
      {"a count wider than the page", false, true, false, {kCount}},
      {"a description of words two of which no line holds", false, false, true, {kColumn}},
      {"all three", true, true, true, {kStatistics, kCount, kColumn}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotRecord& r = App().plots.gPlotData(2);
    r.ViewOptions[2] = c.columnDescription ? kTrue16 : kFalse16;
    r.ViewOptions[4] = c.wideCount ? kTrue16 : kFalse16;
    r.ViewOptions[5] = kTrue16;
    SetStatisticsBoxText(2, kNormalStatsBox,
                         "No. of Data = 10\r\n" + (c.wideStatistics ? wide : std::string()));
    count = c.wideCount ? wide : "10";
    description.clear();
    for (int i = 0; i < 5; ++i) description += (i ? " " : "") + half;
    fake.boxes = ScriptedMessageBoxes{};
    fake.printer = ScriptedPrinter{};
    info.clear();
    PrintPageModel m;
    m.Open();
    m.PressAddAll();
    m.PressPrint();
    EXPECT_EQ(fake.printer.started, 1);
    EXPECT_EQ(fake.printer.ended, 1);
    EXPECT_EQ(fake.printer.killed, 0);
    std::vector<std::string> texts;
    for (const DrawCall& d : fake.printer.page->CallsOf(DrawKind::Text)) texts.push_back(d.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No. of Data = 10"), texts.end());
    if (c.wideStatistics) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), wide), texts.end());
    }
    ASSERT_EQ(fake.boxes.shown.size(), 1u);
    EXPECT_EQ(fake.boxes.shown[0].title, "Tarvelin, ver 9.5.1");
    std::string told = "The page was printed, but some texts had no clear room by their plots.";
    for (const std::string& t : c.told) told += "\r\n" + t;
    EXPECT_EQ(fake.boxes.shown[0].text,
              told +
                  "\r\nTo give them room, make these plots smaller, move them apart or print "
                  "fewer plots on the page.");
    EXPECT_EQ(fake.boxes.shown[0].icon, MsgIcon::Exclamation);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), "Print another selection or <Close> to return to main plot");
    EXPECT_FALSE(App().stereonet.gPrinting);
    EXPECT_EQ(App().plots.gCurrentPlot, 1);

    // With room for them the same page prints without a word.
    SetStatisticsBoxText(2, kNormalStatsBox, "No. of Data = 10\r\n");
    count = "10";
    description = "Quarry north face";
    m.PressPrint();
    EXPECT_EQ(fake.printer.ended, 2);
    EXPECT_EQ(fake.boxes.shown.size(), 1u);
    m.PressClose();
  }
}

TEST_F(PrintPageTest, APageWrittenToAFileSaysWhereItWent) {
  MakePlots(1, 1);
  struct Case {
    std::string file;
    std::string info;
  };
  const Case cases[] = {
      {"", "Print another selection or <Close> to return to main plot"},
      {"/home/ann/Documents/Tarvelin plots.pdf",
       "Printed to /home/ann/Documents/Tarvelin plots.pdf. Print another selection or <Close> to "
       "return to main plot"},
  };
  for (const Case& c : cases) {
    fake.printer.file = c.file;
    PrintPageModel& m = Open();
    m.PressPrint();
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), c.info);
    m.PressClose();
  }
}

TEST_F(PrintPageTest, AFailedPrintSaysSoAndLeavesTheScreenDrawing) {
  MakePlots(2, 1);
  PrintPageModel& m = Open();
  m.PressAddAll();

  fake.printer.failStart = true;
  m.PressPrint();
  ASSERT_EQ(fake.boxes.shown.size(), 1u);
  EXPECT_EQ(fake.boxes.shown[0].text,
            "There has been an unknown problem printing these plots to your printer.");
  EXPECT_EQ(fake.boxes.shown[0].icon, MsgIcon::None);
  EXPECT_TRUE(m.cmdOK(2).visible);

  // A failure half-way: the document is abandoned, drawing goes to the screen
  // again and the active plot is the active plot again.
  fake.printer.failStart = false;
  App().hooks.setStatsBox = [](int32_t, int16_t, const std::string&, bool) {
    throw std::runtime_error("printer gone");
  };
  m.PressPrint();
  EXPECT_EQ(fake.boxes.shown.size(), 2u);
  EXPECT_EQ(fake.printer.started, 1);
  EXPECT_EQ(fake.printer.killed, 1);
  EXPECT_FALSE(fake.printer.DocumentOpen());
  EXPECT_FALSE(App().stereonet.gPrinting);
  EXPECT_EQ(App().stereonet.printerPage, nullptr);
  EXPECT_EQ(App().plots.gCurrentPlot, 1);

  // A document the printer refuses at its end.
  App().hooks.setStatsBox = [](int32_t, int16_t, const std::string&, bool) {};
  fake.printer.failEnd = true;
  m.PressPrint();
  EXPECT_EQ(fake.boxes.shown.size(), 3u);
  EXPECT_EQ(std::count(info.begin(), info.end(),
                       "Print another selection or <Close> to return to main plot"),
            0);
}

// ---------------------------------------------------------------- printer set-up

TEST_F(PrintPageTest, PrinterSetUpMeasuresThePageAgainAndKeepsTheCircles) {
  MakePlots(2, 1);
  PrintPageModel& m = Open();
  m.PressAddAll();
  const PageRect before = m.picPlotCircle(1).box;

  fake.printer.setupAnswers = {kPrinterSetupCancelled};
  m.PressPrinterSetup();
  EXPECT_EQ(m.lblDefaultPrinter(2), "Portrait");

  fake.printer.setupAnswers = {kPrinterSetupDone};
  fake.printer.onConfirm = [](ScriptedPrinter& p) {
    std::swap(p.width, p.height);
    p.name = "Plotter";
  };
  m.PressPrinterSetup();
  EXPECT_EQ(App().print.gPrinterReady, kTrue16);
  EXPECT_EQ(m.lblDefaultPrinter(1), "Plotter on LPT1:");
  EXPECT_EQ(m.lblDefaultPrinter(2), "Landscape");
  EXPECT_EQ(m.PageWidth(), 16488);
  EXPECT_EQ(m.PageCentreX(), 8244);
  EXPECT_DOUBLE_EQ(m.picPlotCircle(1).box.top, before.top);  // now reaching beyond the page
  EXPECT_GT(m.picPlotCircle(1).box.top + before.height, m.PageHeight());
  EXPECT_TRUE(fake.boxes.shown.empty());

  fake.printer.setupAnswers = {28};
  m.PressPrinterSetup();
  ASSERT_EQ(fake.boxes.shown.size(), 1u);
  EXPECT_TRUE(m.IsShown());
}

}  // namespace
}  // namespace tv
