/*
 * Sets petal radii by hand, calls DrawRoseSector and compares the pies and circles it records in
 * the picture with worked angles, radii, colours and fills. DrawRoseSector takes its input from
 * shared state: the plot record holds the options, App().rose the start angle and the radius
 * table. Recorded calls pile up until picture.Clear(), so a test clears before it counts a second
 * drawing, and pies are indexed in drawing order. Angles are in radians; with a start azimuth of 0
 * the first sector ends at 90 degrees and later ones follow at growing angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RosePlotFixture.h"
#include "rose/PetalDrawing.h"
#include "rose/RoseSectors.h"

namespace tv {
namespace {

constexpr double kDeg = kPi / 180;

class PetalDrawing : public RoseTest {
 protected:
  void SetUp() override {
    RoseTest::SetUp();
    SetTrends({10});  // data present; the radii below are what is drawn
  }
  // nS sectors of 360/nS degrees starting at azimuth 0, each petal `radius`
  // long; nC classes, each band `band` long.
  void SetRadii(int nS, double radius, int nC = 1, double band = 0) {
    PlotRecord& r = Record();
    r.SectorSize = 360.0 / nS;
    r.OddSectorSize = 0;
    App().rose.gRoseStartAngle = RoseStartAngle(0, r.SectorSize);
    // Sectors and classes count from 1, hence one more row and column. Column 0 holds the petal's
    // whole radius, columns 1 to nC its bands.
    App().rose.gPetalRadii =
        Table2<double>(static_cast<std::size_t>(nS) + 1, static_cast<std::size_t>(nC) + 1, 0.0);
    for (int s = 1; s <= nS; ++s) {
      App().rose.gPetalRadii(s, 0) = radius;
      // With a single class the band columns stay 0, and the petal is expected from column 0
      // alone.
      for (int c = 1; c <= nC && nC > 1; ++c) App().rose.gPetalRadii(s, c) = band;
    }
  }
  std::vector<DrawCall> Pies() const { return picture.CallsOf(DrawKind::Pie); }
  // The mask keeps the low 24 bits, so the top byte of a palette entry takes no part in
  // comparisons with recorded colours.
  static Rgb Colour(int row, int column = 0) {
    const Settings& s = App().settings;
    return static_cast<Rgb>(s.PaletteColour(s.SymbolArray(row, column))) & 0xFFFFFF;
  }
};

// Sector 5 is emptied, so 35 of the 36 sectors draw: 35 pies for polar lines and 70 for lines,
// where a petal is followed at once by its twin at 80 + 180 = 260 degrees.
TEST_F(PetalDrawing, PolarDataDrawOnePetalAxialDataTwo) {
  SetRadii(36, 500);
  App().rose.gPetalRadii(5, 0) = 0;
  Record().DataType = DataType::kPolarLines;
  DrawRoseSector(0, 0);
  auto pies = Pies();
  ASSERT_EQ(pies.size(), 35u);
  EXPECT_EQ(pies[0].r, 500);
  EXPECT_EQ(pies[0].fillColour, Colour(16));
  EXPECT_EQ(pies[0].fillStyle, App().settings.SymbolArray(16, 1));
  EXPECT_NEAR(pies[0].a0, 80 * kDeg, 1e-12);
  // The empty sector leaves its place: sector 6 starts 50 degrees on.
  EXPECT_NEAR(pies[4].a0, 130 * kDeg, 1e-12);

  picture.Clear();
  Record().DataType = DataType::kLines;
  DrawRoseSector(0, 0);
  pies = Pies();
  ASSERT_EQ(pies.size(), 70u);
  EXPECT_NEAR(pies[1].a0, 260 * kDeg, 1e-12);  // half a turn away
  EXPECT_NEAR(pies[1].sweep, 10 * kDeg, 1e-12);
}

// The first sector spans 60 to 90 degrees. Half its width is 15, and centring leaves (30 - 15) / 2
// = 7.5 on both sides: 67.5, then 30 more for the next petal.
TEST_F(PetalDrawing, SectorFractionCentresNarrowerPetals) {
  SetRadii(12, 400);
  Record().DataType = DataType::kPolarLines;
  Record().SectorFraction = 50;
  DrawRoseSector(0, 0);
  const auto pies = Pies();
  ASSERT_EQ(pies.size(), 12u);
  for (const auto& p : pies) EXPECT_NEAR(p.sweep, 15 * kDeg, 1e-12);
  EXPECT_NEAR(pies[0].a0, 67.5 * kDeg, 1e-12);
  EXPECT_NEAR(pies[1].a0, 97.5 * kDeg, 1e-12);
}

// The zero circle is a percentage of the outer radius of 1000: 10 gives 100, and a petal of 300
// then reaches 400.
TEST_F(PetalDrawing, ZeroCircleBlanksTheCentre) {
  SetRadii(4, 300);
  Record().ZeroCircle = 10;
  DrawRoseSector(0, 0);
  const auto circles = picture.CallsOf(DrawKind::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].r, 100);
  EXPECT_EQ(circles[0].fillStyle, kFillSolid);
  EXPECT_EQ(circles[0].fillColour, Colour(17, 0));
  EXPECT_EQ(circles[0].colour, Colour(17, 1));
  EXPECT_EQ(Pies()[0].r, 400);  // petals grow from the zero circle
  EXPECT_EQ(picture.FillColor(), Colour(17, 0));

  picture.Clear();
  Record().ZeroCircle = 0;
  DrawRoseSector(0, 0);
  EXPECT_EQ(picture.Count(DrawKind::Circle), 0u);
}

// Bands are drawn from the outside in, with running sums as radii: 100 + 200 + 300 = 600, then
// 300, then 100. An erasing pie goes before each inner band, because that band is narrower and
// would otherwise leave the outer fill showing at its sides. The widths are 1, 3/5 and 1/5 of the
// sector, centred, so the second band starts (1 - 3/5) / 2 = 1/5 in.
TEST_F(PetalDrawing, SteppedClassBandsNarrowInwards) {
  SetRadii(36, 600, 3);
  App().rose.gPetalRadii(1, 1) = 100;
  App().rose.gPetalRadii(1, 2) = 200;
  App().rose.gPetalRadii(1, 3) = 300;
  // Only sector 1 keeps a length, so all five pies belong to one petal.
  for (int s = 2; s <= 36; ++s) App().rose.gPetalRadii(s, 0) = 0;
  Record().DataType = DataType::kPolarLines;
  Record().SteppedSegments = kTrue16;
  DrawRoseSector(0, 0);
  const auto pies = Pies();
  ASSERT_EQ(pies.size(), 5u);  // three bands, two erasures
  const double W = 10 * kDeg;
  EXPECT_EQ(pies[0].r, 600);
  EXPECT_NEAR(pies[0].sweep, W, 1e-12);
  EXPECT_EQ(pies[0].fillColour, Colour(26));
  // Erase inside the next band's radius, just short of it, with a wide pen.
  EXPECT_EQ(pies[1].r, 295);
  EXPECT_EQ(pies[1].drawWidth, 3);
  EXPECT_EQ(pies[1].fillStyle, kFillSolid);
  EXPECT_EQ(pies[1].fillColour, Colour(17, 0));
  EXPECT_EQ(pies[2].r, 300);
  EXPECT_NEAR(pies[2].sweep, W * 3 / 5, 1e-12);
  EXPECT_NEAR(pies[2].a0, 80 * kDeg + W / 5, 1e-12);
  EXPECT_EQ(pies[2].drawWidth, 1);
  EXPECT_EQ(pies[3].r, 95);
  EXPECT_EQ(pies[4].r, 100);
  EXPECT_NEAR(pies[4].sweep, W / 5, 1e-12);
  EXPECT_EQ(pies[4].fillColour, Colour(24));

  // All class radii 0: nothing, though the petal has a length.
  for (int c = 1; c <= 3; ++c) App().rose.gPetalRadii(1, c) = 0;
  picture.Clear();
  DrawRoseSector(0, 0);
  EXPECT_EQ(picture.Count(DrawKind::Pie), 0u);
}

// The band sums are 300 and 100. The outer band and its twin come first, then both are erased up
// to 100, then the inner band and its twin fill that space.
TEST_F(PetalDrawing, ClassifiedAxialTwinsAreOutlinedInTheAxesColour) {
  SetRadii(36, 300, 2);
  Record().DataType = DataType::kLines;
  App().rose.gPetalRadii(1, 1) = 100;
  App().rose.gPetalRadii(1, 2) = 200;
  for (int s = 2; s <= 36; ++s) App().rose.gPetalRadii(s, 0) = 0;
  DrawRoseSector(0, 0);
  const auto pies = Pies();
  ASSERT_EQ(pies.size(), 6u);  // band, twin, two erasures, band, twin
  EXPECT_EQ(pies[0].colour, Colour(16));
  EXPECT_EQ(pies[1].colour, Colour(17, 1));
  EXPECT_EQ(pies[2].r, 100);  // erased inside the inner band, not stepped
  EXPECT_EQ(pies[2].drawWidth, 1);
}

TEST_F(PetalDrawing, TheOddSectorPetalKeepsInsideItsSector) {
  Record().DataType = DataType::kPolarLines;
  Record().SectorSize = 35;
  ASSERT_TRUE(App().rose.gPetalRadii.cells().empty());
  // The message box answer must be queued before CalculateRoseSectors runs. 360 is 10 x 35 + 10,
  // which gives the short eleventh sector.
  fake.boxes.answers = {MsgAnswer::Ok};
  ASSERT_TRUE(CalculateRoseSectors());  // 11 sectors, the last of 10 degrees
  // Row 0 plus 11 sectors. SetRadii won't do here: it would store an even sector size and reset
  // the odd one to 0.
  App().rose.gPetalRadii = Table2<double>(12, 2, 300.0);
  Record().SectorFraction = 50;
  DrawRoseSector(0, 0);
  const auto pies = Pies();
  ASSERT_EQ(pies.size(), 11u);
  // The last sector spans 45 to 55 degrees. Half the regular width, 17.5, would not fit, so the
  // petal takes 6 degrees and leaves 2 free on both sides.
  EXPECT_NEAR(pies[10].a0, 47 * kDeg, 1e-12);  // 55 - 10 + 2
  EXPECT_NEAR(pies[10].sweep, 6 * kDeg, 1e-12);
  EXPECT_NEAR(pies[0].sweep, 17.5 * kDeg, 1e-12);
}

// The call order matters: layer 2 comes first at full width, and layers 1 and 0 lose a quarter of
// the sector each, 90, 67.5 and 45 degrees. Layer 0 on top of overlays takes fill row 38, whereas
// alone it takes row 16.
TEST_F(PetalDrawing, OverlayLayersNarrowAndTakeTheirOwnFills) {
  SetRadii(4, 500);
  Record().DataType = DataType::kPolarLines;
  for (int16_t layer : {2, 1, 0}) DrawRoseSector(0, layer);
  const auto pies = Pies();
  ASSERT_EQ(pies.size(), 12u);
  EXPECT_NEAR(pies[0].sweep, 90 * kDeg, 1e-12);
  EXPECT_NEAR(pies[4].sweep, 67.5 * kDeg, 1e-12);
  EXPECT_NEAR(pies[8].sweep, 45 * kDeg, 1e-12);
  EXPECT_EQ(pies[0].fillColour, Colour(36));
  EXPECT_EQ(pies[4].fillColour, Colour(37));
  EXPECT_EQ(pies[8].fillColour, Colour(38));
  EXPECT_EQ(App().rose.gRoseFlags[2], kFalse16);

  // A layer narrowed to nothing draws no petals.
  picture.Clear();
  // Layer 2 still draws its four petals at 40 percent; layer 0 would be left with 40 - 50 = -10
  // percent.
  Record().SectorFraction = 40;
  DrawRoseSector(0, 2);
  DrawRoseSector(0, 0);
  EXPECT_EQ(picture.Count(DrawKind::Pie), 4u);
}

// The mask has the full radius of 1000 and must be the last call, since it covers petals already
// drawn. Where `to` is below `from` the pie runs on past a full turn: half 3 goes from 2 pi to 3
// pi, again a sweep of pi.
TEST_F(PetalDrawing, HalfRosesMaskTheOtherHalf) {
  struct Case {
    int16_t half;
    double from, to;
  } cases[] = {
      {1, kPi, kTwoPi}, {2, kPi / 2, 3 * kPi / 2}, {3, kTwoPi, kPi}, {4, 3 * kPi / 2, kPi / 2}};
  for (const auto& c : cases) {
    SetRadii(4, 500);
    picture.Clear();
    Record().RoseHalf = c.half;
    DrawRoseSector(0, 0);
    const DrawCall& mask = picture.Last();
    ASSERT_EQ(mask.kind, DrawKind::Pie);
    EXPECT_EQ(mask.r, 1000);
    EXPECT_EQ(mask.a0, c.from);
    EXPECT_EQ(mask.a1, c.to);
    EXPECT_NEAR(mask.sweep, kPi, 1e-12);
    EXPECT_EQ(mask.fillStyle, kFillSolid);
    EXPECT_EQ(mask.colour, Colour(17, 0));
  }
}

TEST_F(PetalDrawing, EveryHistogramStyleDrawsAsARose) {
  SetRadii(8, 500);
  DrawRoseSector(0, 0);
  const auto plain = Pies();
  for (int16_t style : {1, 2, 3}) {
    picture.Clear();
    DrawRoseSector(style, 0);
    const auto pies = Pies();
    ASSERT_EQ(pies.size(), plain.size());
    for (std::size_t i = 0; i < pies.size(); ++i) EXPECT_EQ(pies[i].a0, plain[i].a0);
  }
}

TEST_F(PetalDrawing, NothingWithoutDataAndTheFillStyleComesBack) {
  SetRadii(4, 500);
  picture.SetFillStyle(kFillCross);
  DrawRoseSector(0, 0);
  EXPECT_EQ(picture.FillStyle(), kFillCross);
  picture.Clear();
  // The radius table still holds four petals, so the empty picture comes from the data count
  // alone.
  Record().NumData = 0;
  DrawRoseSector(0, 1);
  EXPECT_TRUE(picture.Calls().empty());
  EXPECT_EQ(App().rose.gRoseFlags[2], kFalse16);
}

}  // namespace
}  // namespace tv
