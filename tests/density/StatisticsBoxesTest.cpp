/*
 * Checks what ShowStatisticsAndMeanOverlay draws and shows for plot 1, with the drawing calls
 * recorded on a surface instead of painted. The fixture sets up a rose for which both the mean
 * arrow and the confidence arc appear; a test alters a few fields of the record, calls the
 * function again and reads the recorded lines, arcs and box states. The recording keeps earlier
 * calls, so a test that counts the shapes of a second drawing clears the picture first. The last
 * test covers copying a box's text to the clipboard and needs no plot.
 */
#include "density/StatisticsBoxes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AppState.h"
#include "geometry/Constants.h"
#include "geometry/Projection.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "rose/RoseCode.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

double Rad(double degrees) { return degrees * kPi / 180; }
double Deg(double radians) { return radians * 180 / kPi; }

constexpr Rgb kCircleColour = 0x123456;

// Plot 1 is the current plot, with a picture; the window's box calls and the
// printing of the statistics are recorded.
class StatisticsOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().plots.PrepareSlots(5);
    App().plots.AddSlot();
    App().plots.gCurrentPlot = 1;
    SetPlotPicture(1, &picture);
    // The arc's colour is found in two steps: the symbol table gives the index 7, and the colour
    // table holds the colour there. The arc test expects this colour.
    App().settings.SymbolArray(17, 1) = 7;
    App().settings.ColourArray[7] = static_cast<int32_t>(kCircleColour);
    App().hooks.printStatisticsText = [this] { ++printed; };
    App().hooks.setStatsBox = [this](int32_t plot, int16_t box, const std::string&, bool shown) {
      windowShows[box] = shown;
      EXPECT_EQ(plot, 1);
    };
    PlotRecord& r = Rec();
    r.NumData = 40;
    r.PlotType = PlotType::kRose;
    r.DataType = DataType::kPolarLines;
    r.RoseCode = 0;
    // This option switches the statistics on; with kFalse16 both boxes hide and nothing is
    // printed.
    r.ViewOptions[5] = kTrue16;
    r.ShowMeanArrow = kTrue16;
    r.ShowMeanArc = kTrue16;
    r.MeanResultantDir[0] = Rad(120);
    r.CircDispersion = 0.5;
    r.RoseTypeStats(rkFrequency, rsWeightedTotal) = 40;
  }
  static PlotRecord& Rec() { return App().plots.gPlotData(1); }
  // The direction of the arrow drawn: the azimuth of the rim point all three
  // lines start from.
  double ArrowAzimuth() const {
    const auto lines = picture.CallsOf(DrawKind::Line);
    EXPECT_EQ(lines.size(), 3u);
    if (lines.empty()) return -1;
    // With x as the first argument the angle runs clockwise from north. West of north it is
    // negative, so -60 becomes 300.
    double a = Deg(std::atan2(lines[0].x1, lines[0].y1));
    return a < 0 ? a + 360 : a;
  }

  FakePlatform fake;
  RecordingSurface picture;
  int printed = 0;
  bool windowShows[2] = {false, false};
};

TEST_F(StatisticsOverlayTest, ArrowStandsOutsideTheCircleWithItsHeadOnIt) {
  ShowStatisticsAndMeanOverlay();
  const auto lines = picture.CallsOf(DrawKind::Line);
  ASSERT_EQ(lines.size(), 3u);
  const double theta = Rad(120);
  int16_t x0, y0, x, y;
  ASSERT_TRUE(ProjectPoint(3, 0, theta, x0, y0));
  for (const DrawCall& l : lines) {
    EXPECT_EQ(l.x1, x0);
    EXPECT_EQ(l.y1, y0);
    EXPECT_EQ(l.drawWidth, 2);
  }
  // The first line is the shaft and ends farther out than its start; the other two are the strokes
  // of the head. Coordinates are whole numbers, hence the tolerance of 1.
  ASSERT_TRUE(ProjectPoint(3, -15.9, theta, x, y));
  EXPECT_NEAR(std::hypot(x, y), 1091.26, 1);
  EXPECT_EQ(lines[0].x2, x);
  EXPECT_EQ(lines[0].y2, y);
  EXPECT_NEAR(std::hypot(lines[1].x2, lines[1].y2), 1020.8, 1);
  // The arrow is drawn at width 2, and the surface must be back at width 1 for whatever is drawn
  // next.
  EXPECT_EQ(picture.DrawWidth(), 1);
}

TEST_F(StatisticsOverlayTest, AxialMeanIsDrawnOnTheHalfShownAndPolarNeverMoves) {
  using D = DataType;
  // For kLines both ends of the mean are the same axis, so the arrow may turn by 180 degrees: half
  // 1 takes 120 to 300, and half 3 takes 60 to 240 but leaves 120 alone. For kPolarLines the
  // direction has a sense and stays.
  struct Case {
    DataType dataType;
    int16_t half;
    double mean, drawn;
  } cases[] = {
      {D::kLines, 1, 120, 300},      {D::kLines, 0, 120, 120},    {D::kLines, 2, 120, 120},
      {D::kLines, 3, 60, 240},       {D::kLines, 3, 120, 120},    {D::kLines, 4, 60, 240},
      {D::kPolarLines, 1, 120, 120}, {D::kPolarLines, 4, 60, 60},
  };
  for (const Case& c : cases) {
    // ArrowAzimuth expects exactly three lines, so those of the previous case must go.
    picture.Clear();
    Rec().DataType = c.dataType;
    Rec().RoseHalf = c.half;
    Rec().MeanResultantDir[0] = Rad(c.mean);
    ShowStatisticsAndMeanOverlay();
    SCOPED_TRACE(c.half);
    EXPECT_NEAR(ArrowAzimuth(), c.drawn, 0.1);
  }
}

TEST_F(StatisticsOverlayTest, ConfidenceArcSpansTheIntervalAboutTheMean) {
  Rec().ShowMeanArrow = kFalse16;
  ShowStatisticsAndMeanOverlay();
  auto arcs = picture.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  // Half the interval: 1.9604 * sqrt(0.5 / 40) = 0.2192, whose arc sine is 0.221 radians or 12.66
  // degrees.
  const double c = std::asin(1.9604 * std::sqrt(0.5 / 40));
  EXPECT_EQ(arcs[0].r, 1090);
  EXPECT_EQ(arcs[0].colour, kCircleColour);
  // Arc angles run anticlockwise from the x axis, so an azimuth becomes 90 minus itself: 120 +
  // 12.66 = 132.66 gives -42.66, and a full turn is added to make 317.34.
  EXPECT_NEAR(arcs[0].sweep, 2 * c, 1e-6);
  // The arc runs anticlockwise from the azimuth mean + c to mean - c.
  EXPECT_NEAR(arcs[0].a0, kHalfPi - (Rad(120) + c) + 2 * kPi, 1e-6);
  EXPECT_EQ(picture.Count(DrawKind::Line), 0u);

  // Axial data: the dispersion is that of the doubled angles, so half the angle.
  picture.Clear();
  Rec().DataType = DataType::kPlanes;
  ShowStatisticsAndMeanOverlay();
  arcs = picture.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].sweep, c, 1e-6);

  // A wide spread clips to plus and minus 90 degrees.
  picture.Clear();
  Rec().DataType = DataType::kPolarLines;
  // 1.9604 * sqrt(100 / 40) is about 3.1, beyond what an arc sine accepts.
  Rec().CircDispersion = 100;
  ShowStatisticsAndMeanOverlay();
  arcs = picture.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].sweep, kPi, 1e-6);
}

TEST_F(StatisticsOverlayTest, NothingIsDrawnFromValuesThatHaveNone) {
  Rec().RoseTypeStats(rkFrequency, rsWeightedTotal) = 0.4;  // rounds to no data
  ShowStatisticsAndMeanOverlay();
  EXPECT_EQ(picture.Count(DrawKind::Arc), 0u);
  EXPECT_EQ(picture.Count(DrawKind::Line), 3u);
  picture.Clear();
  // The marker in place of a mean direction stops the arrow as well as the arc.
  Rec().MeanResultantDir[0] = 99999;
  ShowStatisticsAndMeanOverlay();
  EXPECT_TRUE(picture.Calls().empty());
}

TEST_F(StatisticsOverlayTest, OnlyRosesOfDirectionsGetTheOverlay) {
  for (int16_t code : {2, 3, 12}) {
    Rec().RoseCode = code;
    ShowStatisticsAndMeanOverlay();
  }
  // The code goes back to 0 so that the plot type alone keeps the overlay away.
  Rec().RoseCode = 0;
  Rec().PlotType = PlotType::kEqualArea;
  ShowStatisticsAndMeanOverlay();
  EXPECT_TRUE(picture.Calls().empty());
}

TEST_F(StatisticsOverlayTest, BoxOfTheModeShowsWhileStatisticsAreShown) {
  Rec().PlotType = PlotType::kEqualArea;
  // The mode picks the box: kTrue16 shows box 1, kFalse16 box 0, and the other one is hidden.
  Rec().StatsBoxMode = kTrue16;
  ShowStatisticsAndMeanOverlay();
  EXPECT_TRUE(StatisticsBoxVisible(1, 1));
  EXPECT_FALSE(StatisticsBoxVisible(1, 0));
  EXPECT_TRUE(windowShows[1]);
  EXPECT_FALSE(windowShows[0]);

  Rec().StatsBoxMode = kFalse16;
  ShowStatisticsAndMeanOverlay();
  EXPECT_TRUE(StatisticsBoxVisible(1, 0));
  EXPECT_FALSE(StatisticsBoxVisible(1, 1));

  Rec().ViewOptions[5] = kFalse16;
  ShowStatisticsAndMeanOverlay();
  EXPECT_FALSE(StatisticsBoxVisible(1, 0));
  EXPECT_FALSE(StatisticsBoxVisible(1, 1));
  EXPECT_EQ(printed, 0);

  // A plot left without data shows no statistics of the data it had.
  Rec().ViewOptions[5] = kTrue16;
  Rec().NumData = 0;
  // Both boxes are filled and shown beforehand, so that finding them empty and hidden proves the
  // call did it.
  for (int box : {0, 1}) {
    SetStatisticsBoxText(1, box, "No. of Data = 4\r\n");
    SetStatisticsBoxVisible(1, box, true);
  }
  ShowStatisticsAndMeanOverlay();
  for (int box : {0, 1}) {
    EXPECT_EQ(StatisticsBoxText(1, box), "") << box;
    EXPECT_FALSE(StatisticsBoxVisible(1, box)) << box;
  }
}

TEST_F(StatisticsOverlayTest, PrintingPutsTheTextAndOverlayOnThePage) {
  RecordingSurface page;
  // While printing, the overlay goes to the printer page and the picture receives nothing.
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  ShowStatisticsAndMeanOverlay();
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(page.Count(DrawKind::Line), 3u);
  EXPECT_EQ(page.Count(DrawKind::Arc), 1u);
  EXPECT_TRUE(picture.Calls().empty());
  Rec().ViewOptions[5] = kFalse16;
  ShowStatisticsAndMeanOverlay();
  EXPECT_EQ(printed, 1);
}

TEST(StatisticsBoxes, CopyPutsTheBoxTextAloneOnTheClipboard) {
  FakePlatform fake;
  fake.clipboard.setText("old");
  SetStatisticsBoxText(2, 0, "normal");
  SetStatisticsBoxText(2, 1, "advanced");
  EXPECT_TRUE(CopyStatisticsToClipboard(2, 1));
  EXPECT_EQ(fake.clipboard.text(), "advanced");
  EXPECT_TRUE(CopyStatisticsToClipboard(2, 0));
  EXPECT_EQ(fake.clipboard.text(), "normal");
  // There is no box 2: the copy reports failure and leaves the clipboard as it was.
  EXPECT_FALSE(CopyStatisticsToClipboard(2, 2));
  EXPECT_EQ(fake.clipboard.text(), "normal");
  ForgetStatisticsBoxes(2);
  EXPECT_EQ(StatisticsBoxText(2, 0), "");
}

}  // namespace
}  // namespace tv
