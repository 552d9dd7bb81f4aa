/*
 * Draws the class key of a classified rose on recording surfaces and checks the boxes, labels,
 * order and fills that come out. The fixture gives the legend a scale that runs downward into
 * negative y, and a growth hook that both notes the request and lengthens that scale. The tests
 * set RoseCode and the class table, call DrawRoseClassKey and read the recorded calls back.
 * Printing state sits in the shared App() object, so the test that switches it on also switches it
 * off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RosePlotFixture.h"
#include "rose/RoseClassKey.h"

namespace tv {
namespace {

class RoseClassKey : public RoseTest {
 protected:
  void SetUp() override {
    RoseTest::SetUp();
    // A legend picture as a plot window scales it: 0 at the top, twips downward.
    legend.Scale(0, 0, 3000, -3000);
    // The key is laid out from the current position: with y at -400 the first box has its top at
    // -410.
    legend.SetCurrentX(0);
    legend.SetCurrentY(-400);
    App().hooks.growLegendPicture = [this](int32_t plot, int32_t twips) {
      growths.emplace_back(plot, twips);
      // ScaleHeight is negative here, so subtracting lengthens the legend downward: -700 less 800
      // gives -1500.
      legend.Scale(0, 0, 3000, legend.ScaleHeight() - twips);
    };
  }
  // Value ranges 10, 20, 30 with top 40 and both excess classes.
  void SetRanges(int excess = 3) {
    // The tens digit 1 selects classification by value ranges; the units digit 0 is a frequency
    // rose.
    Record().RoseCode = 10;
    // The first index picks the value ranges. Along the second, 0 holds the count, 1 to 3 the
    // lower limits, 11 the top limit and 12 the excess classes.
    Table2<Tagged>& t = Record().ClassTable;
    t(0, 0) = Tagged(int16_t{3});
    t(0, 1) = Tagged(10.0);
    t(0, 2) = Tagged(20.0);
    t(0, 3) = Tagged(30.0);
    t(0, 11) = Tagged(40.0);
    // The excess value is a pair of bits: 1 adds the class below the first limit, 2 the class
    // above the top, 3 both.
    t(0, 12) = Tagged(static_cast<int16_t>(excess));
  }
  std::vector<double> Heights() const {
    std::vector<double> h;
    // y falls toward the bottom of the legend, so top minus bottom gives a positive height.
    for (const auto& b : legend.CallsOf(DrawKind::Box)) h.push_back(b.y1 - b.y2);
    return h;
  }
  static Rgb Colour(int row) {
    const Settings& s = App().settings;
    return static_cast<Rgb>(s.PaletteColour(s.SymbolArray(row, 0))) & 0xFFFFFF;
  }
  RecordingSurface legend{200, 200};
};

TEST_F(RoseClassKey, AnUnclassifiedRoseDrawsNoKey) {
  DrawRoseClassKey(legend);
  EXPECT_TRUE(legend.Calls().empty());
  EXPECT_TRUE(growths.empty());
}

TEST_F(RoseClassKey, ValueRangesFromTheTopClassDown) {
  SetRanges();
  DrawRoseClassKey(legend);
  EXPECT_EQ(legend.Texts(), (std::vector<std::string>{"> 40", "30-40", "20-30", "10-20", "< 10"}));
  const auto boxes = legend.CallsOf(DrawKind::Box);
  ASSERT_EQ(boxes.size(), 5u);
  // The fills start at symbol row 24 for the lowest class, so a key drawn from the top down reads
  // them backwards from 28.
  const int rows[] = {28, 27, 26, 25, 24};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes[i].fillColour, Colour(rows[i]));
    EXPECT_EQ(boxes[i].colour, kBlack);
    EXPECT_EQ(boxes[i].x1, 0);
    EXPECT_EQ(boxes[i].x2, 120);
    // Each box is 70 high with a gap of 15, which makes the pitch 85: the third top is -410 - 170
    // = -580.
    EXPECT_EQ(boxes[i].y1, -410 - 85 * i);
  }
  EXPECT_EQ(Heights(), (std::vector<double>(5, 70)));
  const auto labels = legend.CallsOf(DrawKind::Text);
  EXPECT_EQ(labels[0].x1, 135);
  EXPECT_EQ(labels[0].y1, -405);
  EXPECT_TRUE(growths.empty());
}

TEST_F(RoseClassKey, SteppedBoxesNarrowLikeTheBands) {
  SetRanges();
  Record().SteppedSegments = kTrue16;
  DrawRoseClassKey(legend);
  // The step is 70 / 5 = 14, so each lower class loses 14 units of height.
  EXPECT_EQ(Heights(), (std::vector<double>{70, 56, 42, 28, 14}));
  // Each box centred in its 70-unit row, its label at the row's top.
  const auto boxes = legend.CallsOf(DrawKind::Box);
  const auto labels = legend.CallsOf(DrawKind::Text);
  EXPECT_EQ(boxes[1].y1, -495);
  // The 56-unit box is inset (70 - 56) / 2 = 7 in its row and the label starts 5 above the row,
  // hence 12 above the box.
  EXPECT_EQ(labels[1].y1, -495 + 5 + 7);

  // Four boxes: 70 / 4 = 17.5 rounds to 18.
  legend.Clear();
  legend.SetCurrentY(-400);
  SetRanges(1);
  DrawRoseClassKey(legend);
  EXPECT_EQ(Heights(), (std::vector<double>{70, 52, 34, 16}));
}

TEST_F(RoseClassKey, TextTypesWithOtherData) {
  Record().RoseCode = 20;
  Table2<Tagged>& t = Record().ClassTable;
  t(1, 0) = Tagged(int16_t{3});
  // A zero here means the types are names, to be matched as text, and not numbers.
  t(2, 0) = Tagged(int16_t{0});
  t(2, 1) = Tagged("joint");
  t(2, 2) = Tagged("fault");
  t(2, 3) = Tagged("vein");
  // Names have no below and above: even with both bits set, one "Other data" entry is drawn.
  t(1, 12) = Tagged(int16_t{3});
  DrawRoseClassKey(legend);
  EXPECT_EQ(legend.Texts(), (std::vector<std::string>{"vein", "fault", "joint", "Other data"}));
}

TEST_F(RoseClassKey, ALongKeyGrowsTheLegendOnceAndDrawsAgain) {
  SetRanges();
  legend.Scale(0, 0, 3000, -700);
  DrawRoseClassKey(legend);
  ASSERT_EQ(growths.size(), 1u);
  EXPECT_EQ(growths[0], std::make_pair(int32_t{1}, int32_t{800}));
  EXPECT_EQ(legend.Count(DrawKind::Box), 10u);           // drawn twice
  // Index 5 is the first box of the second pass. It must return to the starting position instead
  // of carrying on below the first pass.
  EXPECT_EQ(legend.CallsOf(DrawKind::Box)[5].y1, -410);  // from the same place
  EXPECT_EQ(App().rose.gRoseFlags[3], kFalse16);

  // Only the last label runs over: 500; a key too long even then is not grown again.
  growths.clear();
  legend.Clear();
  legend.Scale(0, 0, 3000, -760);  // the boxes end at -750, the last label at -765
  legend.SetCurrentY(-400);
  // This hook only notes the request and leaves the scale alone, so the key is still too long on
  // the second pass. One growth and ten boxes show that the second pass draws without asking
  // again.
  App().hooks.growLegendPicture = [this](int32_t plot, int32_t twips) {
    growths.emplace_back(plot, twips);
  };
  DrawRoseClassKey(legend);
  ASSERT_EQ(growths.size(), 1u);
  EXPECT_EQ(growths[0].second, 500);
  EXPECT_EQ(legend.Count(DrawKind::Box), 10u);
}

TEST_F(RoseClassKey, PrintedBesideTheNetInThePrinterLegendFont) {
  SetRanges(0);
  RecordingSurface page;
  page.Scale(-1100, 1100, 1100, -1100);
  page.SetCurrentY(200);
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  App().settings.gFonts[6].name = "Printer Legend";
  DrawRoseClassKey(legend);
  EXPECT_TRUE(legend.Calls().empty());
  const auto boxes = page.CallsOf(DrawKind::Box);
  ASSERT_EQ(boxes.size(), 3u);
  // The page's right edge is at 1100, so the key stands 50 units outside it.
  EXPECT_EQ(boxes[0].x1, 1150);
  EXPECT_EQ(boxes[0].y1, 190);
  EXPECT_EQ(page.CallsOf(DrawKind::Text)[0].font.name, "Printer Legend");
  App().stereonet.gPrinting = false;
  // The page is a local of this test; App() must not keep a pointer to it once the test returns.
  App().stereonet.printerPage = nullptr;
}

TEST_F(RoseClassKey, FillStateComesBack) {
  SetRanges();
  legend.SetFillStyle(kFillTransparent);
  legend.SetFillColor(0x123456);
  legend.SetDrawWidth(4);
  DrawRoseClassKey(legend);
  EXPECT_EQ(legend.FillStyle(), kFillTransparent);
  EXPECT_EQ(legend.FillColor(), 0x123456u);
  EXPECT_EQ(legend.DrawWidth(), 4);
  // The boxes are outlined with width 1 although the caller had set 4, so the old width has to be
  // put back afterwards.
  EXPECT_EQ(legend.CallsOf(DrawKind::Box)[0].drawWidth, 1);
}

}  // namespace
}  // namespace tv
