#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "geometry/Constants.h"
#include "platform/qt/QImageSurface.h"

namespace tv {
namespace {

QRgb Pixel(const QImageSurface& s, int x, int y) { return s.Image().pixel(x, y) & 0xFFFFFF; }
QRgb QtRgb(Rgb c) { return static_cast<QRgb>((RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c)); }

int CountPixels(const QImageSurface& s, QRgb colour) {
  int n = 0;
  for (int y = 0; y < s.Image().height(); ++y) {
    for (int x = 0; x < s.Image().width(); ++x) n += Pixel(s, x, y) == colour ? 1 : 0;
  }
  return n;
}

// A plot picture: net units from -1100 to 1100 with y up, on a picture that
// already holds a busy background, so that not-XOR drawing meets many colours.
class NetPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Scale(-1100, 1100, 1100, -1100);
    s.SetBackColor(MakeRgb(192, 192, 192));
    s.Cls();
    s.SetFillStyle(kFillSolid);
    for (int i = 0; i < 12; ++i) {
      s.SetFillColor(MakeRgb(20 * i, 255 - 20 * i, (i * 77) % 256));
      s.Circle(-900 + 160 * i, 300 - 50 * i, 250, MakeRgb(i * 20, 0, 200));
    }
    s.SetFillStyle(kFillTransparent);
  }
  QImageSurface s{301, 301};
};

TEST_F(NetPicture, NotXorDrawnTwiceLeavesEveryPixelAsItWas) {
  struct Case {
    const char* name;
    int style, width, fill;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"line", kDrawSolid, 1, kFillTransparent, [&] { s.Line(-1000, -900, 950, 870, 0x00FF00); }},
      {"dotted line", kDrawDot, 1, kFillTransparent, [&] { s.Line(-1000, 900, 1000, -700); }},
      {"dash-dot polyline", kDrawDashDot, 1, kFillTransparent,
       [&] {
         s.Line(-800, -800, 800, -600);
         s.LineTo(0, 900);
         s.LineTo(-800, -800);
       }},
      {"wide line", kDrawDash, 4, kFillTransparent, [&] { s.Line(-1000, 0, 1000, 100, 0xFF0000); }},
      {"circle", kDrawSolid, 1, kFillTransparent, [&] { s.Circle(0, 0, 1000); }},
      {"filled circle", kDrawSolid, 1, kFillSolid, [&] { s.Circle(100, -50, 700, 0x0000FF); }},
      {"hatched circle", kDrawDot, 1, kFillDiagonalCross, [&] { s.Circle(-100, 50, 600); }},
      {"ellipse", kDrawSolid, 2, kFillSolid, [&] { s.Ellipse(0, 0, 900, 300, 0x00FFFF); }},
      {"arc", kDrawSolid, 1, kFillTransparent, [&] { s.Arc(300, -200, 1234, 0.3, 2.9); }},
      {"wrapping dotted arc", kDrawDot, 1, kFillSolid, [&] { s.Arc(0, 0, 800, 5.5, 1.0); }},
      {"wide arc", kDrawSolid, 3, kFillTransparent,
       [&] { s.Arc(-50, 60000 - 1000, 60000, 4.6, 4.8); }},
      {"pie", kDrawSolid, 1, kFillUpwardDiagonal, [&] { s.Pie(0, 0, 900, 0.2, 1.9, 0xFF00FF); }},
      {"box", kDrawSolid, 1, kFillTransparent, [&] { s.Box(-500, 400, 600, -300); }},
      {"dashed marquee box", kDrawDash, 1, kFillTransparent, [&] { s.Box(-700, -400, 300, 650); }},
      {"hatched box", kDrawSolid, 1, kFillHorizontal, [&] { s.Box(-900, 900, 900, -900); }},
      {"filled box", kDrawSolid, 1, kFillTransparent,
       [&] { s.FilledBox(-40, -40, 40, 40, 0x123456); }},
      {"wide point", kDrawSolid, 5, kFillTransparent, [&] { s.PSet(333, 444, 0x00FFFF); }},
      {"point", kDrawSolid, 1, kFillTransparent, [&] { s.PSet(-333, 444, 0x000000); }},
  };
  const QImage before = s.Image().copy();
  // White in not-XOR mode leaves every pixel as it is: NOT(white XOR d) = d.
  s.SetDrawMode(kNotXorPen);
  s.Circle(0, 0, 500, kWhite);
  EXPECT_TRUE(s.Image() == before);
  for (const Case& c : cases) {
    s.SetDrawMode(kNotXorPen);
    s.SetDrawStyle(c.style);
    s.SetDrawWidth(c.width);
    s.SetFillStyle(c.fill);
    s.SetFillColor(0x3080F0);
    c.draw();
    EXPECT_FALSE(s.Image() == before) << c.name << " drew nothing";
    c.draw();
    EXPECT_TRUE(s.Image() == before) << c.name << " left pixels changed";
  }
}

TEST_F(NetPicture, DrawingKeepsTheStateAndMovesOnlyThePosition) {
  s.SetDrawMode(kNotXorPen);
  s.SetDrawStyle(kDrawDashDot);
  s.SetDrawWidth(2);
  s.SetFillStyle(kFillCross);
  s.SetFillColor(0x00FF00);
  s.SetForeColor(0x0000FF);
  s.Circle(10, 20, 300);
  EXPECT_EQ(s.CurrentX(), 10);
  EXPECT_EQ(s.CurrentY(), 20);
  s.Line(1, 2, 3, 4);
  s.Print("Legend", false);
  EXPECT_EQ(s.DrawMode(), kNotXorPen);
  EXPECT_EQ(s.DrawStyle(), kDrawDashDot);
  EXPECT_EQ(s.DrawWidth(), 2);
  EXPECT_EQ(s.FillStyle(), kFillCross);
  EXPECT_EQ(s.FillColor(), 0x00FF00u);
  EXPECT_EQ(s.ForeColor(), 0x0000FFu);
  EXPECT_DOUBLE_EQ(s.CurrentX(), 3 + s.TextWidth("Legend"));
  EXPECT_EQ(s.CurrentY(), 4);
  EXPECT_GT(s.TextWidth("Legend"), 0);
  EXPECT_LT(s.TextHeight(), 0);  // y grows upward
  s.Print("Next", true);
  EXPECT_DOUBLE_EQ(s.CurrentY(), 4 + s.TextHeight());
  EXPECT_EQ(s.CurrentX(), -1100);
}

TEST(QImageSurface, UserScaleMapsOntoPixelsWithYUp) {
  QImageSurface s(221, 221);
  s.Scale(-1100, 1100, 1100, -1100);
  s.Cls();
  const Rgb red = MakeRgb(255, 0, 0);
  s.PSet(0, 1000, red);  // 100 units below the top edge: pixel row 10
  s.PSet(1000, 0, red);  // pixel 210.95 right of the left edge, on the middle row
  s.PSet(-1100, 1100, red);
  EXPECT_EQ(Pixel(s, 110, 10), QtRgb(red));
  EXPECT_EQ(Pixel(s, 211, 110), QtRgb(red));
  EXPECT_EQ(Pixel(s, 0, 0), QtRgb(red));
  EXPECT_EQ(CountPixels(s, QtRgb(red)), 3);

  // Text measures in user units: a longer text is wider, the height is one line.
  EXPECT_NEAR(s.TextWidth("MMMM"), 2 * s.TextWidth("MM"), 1e-6 + s.TextWidth("M"));
  EXPECT_NEAR(-s.TextHeight() * s.PixelsPerUnitY(),
              QFontMetricsF(QFont(s.QtFont(), const_cast<QImage*>(&s.Image()))).height(), 1e-9);
}

TEST(QImageSurface, ArcsRunCounterClockwiseAsSeenWithYUp) {
  QImageSurface s(201, 201);
  s.Scale(-100, 100, 100, -100);
  s.Cls();
  const QRgb black = QtRgb(kBlack);
  auto quadrantCounts = [&] {
    int q[4] = {0, 0, 0, 0};  // upper right, upper left, lower left, lower right on screen
    for (int y = 0; y < 201; ++y) {
      for (int x = 0; x < 201; ++x) {
        if (Pixel(s, x, y) != black || x == 100 || y == 100) continue;
        q[x > 100 ? (y < 100 ? 0 : 3) : (y < 100 ? 1 : 2)]++;
      }
    }
    return std::array<int, 4>{q[0], q[1], q[2], q[3]};
  };
  s.Arc(0, 0, 80, 0, kHalfPi);  // east to north
  auto q = quadrantCounts();
  EXPECT_GT(q[0], 100);
  EXPECT_EQ(q[1] + q[2] + q[3], 0);

  s.Cls();
  s.Arc(0, 0, 80, 3 * kHalfPi, kHalfPi);  // south through east to north
  q = quadrantCounts();
  EXPECT_GT(q[0], 100);
  EXPECT_GT(q[3], 100);
  EXPECT_EQ(q[1] + q[2], 0);

  // A y-down scale turns the same arc upside down on the device.
  s.Scale(-100, -100, 100, 100);
  s.Cls();
  s.Arc(0, 0, 80, 0, kHalfPi);
  q = quadrantCounts();
  EXPECT_GT(q[3], 100);
  EXPECT_EQ(q[0] + q[1] + q[2], 0);
}

// Style 4 rises to the right as seen, style 5 falls, whatever way y runs.
TEST(QImageSurface, DiagonalHatchesFollowTheDevice) {
  for (double top : {100.0, -100.0}) {
    QImageSurface s(101, 101);
    s.Scale(-50, top / 2, 50, -top / 2);
    for (int style : {kFillUpwardDiagonal, kFillDownwardDiagonal}) {
      s.Cls();
      s.SetFillStyle(style);
      s.SetFillColor(kBlack);
      s.SetDrawStyle(kDrawInvisible);
      s.Box(-50, -50, 50, 50);
      int rising = 0, falling = 0, painted = 0;
      for (int y = 10; y < 90; ++y) {
        for (int x = 10; x < 90; ++x) {
          if (Pixel(s, x, y) != QtRgb(kBlack)) continue;
          ++painted;
          rising += Pixel(s, x + 1, y - 1) == QtRgb(kBlack);
          falling += Pixel(s, x + 1, y + 1) == QtRgb(kBlack);
        }
      }
      ASSERT_GT(painted, 100);
      if (style == kFillUpwardDiagonal) {
        EXPECT_EQ(rising, painted) << top;
        EXPECT_EQ(falling, 0) << top;
      } else {
        EXPECT_EQ(falling, painted) << top;
        EXPECT_EQ(rising, 0) << top;
      }
    }
  }
}

TEST(QImageSurface, DashesOnlyAtWidthOneAndInvisibleStyleHidesOutlines) {
  auto draw = [](int style, int width) {
    QImageSurface s(120, 40);
    s.Scale(0, 0, 120, 40);
    s.Cls();
    s.SetDrawStyle(style);
    s.SetDrawWidth(width);
    s.Line(5, 20, 115, 20);
    return s.Image().copy();
  };
  EXPECT_FALSE(draw(kDrawDash, 1) == draw(kDrawSolid, 1));
  EXPECT_FALSE(draw(kDrawDot, 1) == draw(kDrawDash, 1));
  for (int style : {kDrawDash, kDrawDot, kDrawDashDot, kDrawDashDotDot}) {
    EXPECT_TRUE(draw(style, 3) == draw(kDrawSolid, 3)) << style;
  }
  QImageSurface blank(120, 40);
  blank.Cls();
  EXPECT_TRUE(draw(kDrawInvisible, 1) == blank.Image());
  EXPECT_TRUE(draw(kDrawInvisible, 4) == blank.Image());

  // The fill of an outlined shape still shows under the invisible style.
  QImageSurface s(50, 50);
  s.Scale(0, 0, 50, 50);
  s.Cls();
  s.SetDrawStyle(kDrawInvisible);
  s.SetFillStyle(kFillSolid);
  s.SetFillColor(MakeRgb(0, 0, 255));
  s.Circle(25, 25, 10, kBlack);
  EXPECT_EQ(Pixel(s, 25, 25), QtRgb(MakeRgb(0, 0, 255)));
  EXPECT_EQ(CountPixels(s, QtRgb(kBlack)), 0);
}

TEST(QImageSurface, FilledBoxTakesTheLineColourWhateverTheFill) {
  QImageSurface s(40, 40);
  s.Scale(0, 0, 40, 40);
  s.Cls();
  s.SetFillStyle(kFillTransparent);
  s.FilledBox(10, 10, 19, 14, MakeRgb(0, 128, 0));
  EXPECT_EQ(CountPixels(s, QtRgb(MakeRgb(0, 128, 0))), 10 * 5);
}

TEST(QImageSurface, ResizeKeepsThePictureAndAUserScale) {
  QImageSurface s(50, 50);
  s.Scale(0, 0, 100, 100);
  s.Cls();
  s.PSet(20, 20, MakeRgb(255, 0, 0));
  s.SetBackColor(MakeRgb(0, 0, 255));
  s.Resize(80, 60);
  EXPECT_EQ(s.Image().size(), QSize(80, 60));
  EXPECT_EQ(Pixel(s, 10, 10), QtRgb(MakeRgb(255, 0, 0)));
  EXPECT_EQ(Pixel(s, 70, 55), QtRgb(MakeRgb(0, 0, 255)));
  EXPECT_EQ(s.ScaleWidth(), 100);
  EXPECT_EQ(s.DeviceX(100), 80);

  QImageSurface t(50, 50);  // a twips scale follows the device
  t.Resize(100, 10);
  EXPECT_EQ(t.ScaleWidth(), 1500);
  EXPECT_EQ(t.ScaleHeight(), 150);
}

// Whatever changes the pixels tells the one who shows them; state changes and
// measuring do not, and neither does a resize to the size it has.
TEST(QImageSurface, EveryChangeOfThePixelsIsReported) {
  struct Case {
    const char* name;
    std::function<void(QImageSurface&)> act;
    bool changes;
  };
  const Case cases[] = {
      {"clear", [](QImageSurface& s) { s.Cls(); }, true},
      {"point", [](QImageSurface& s) { s.PSet(10, 10); }, true},
      {"line", [](QImageSurface& s) { s.Line(0, 0, 90, 40); }, true},
      {"box", [](QImageSurface& s) { s.Box(5, 5, 30, 30); }, true},
      {"circle", [](QImageSurface& s) { s.Circle(50, 50, 20); }, true},
      {"ellipse", [](QImageSurface& s) { s.Ellipse(50, 50, 20, 10); }, true},
      {"arc", [](QImageSurface& s) { s.Arc(50, 50, 20, 0, 1.5); }, true},
      {"text", [](QImageSurface& s) { s.Print("N", true); }, true},
      {"resize", [](QImageSurface& s) { s.Resize(60, 40); }, true},
      {"colours and position",
       [](QImageSurface& s) {
         s.SetForeColor(MakeRgb(255, 0, 0));
         s.SetCurrentX(20);
       },
       false},
      {"measuring text", [](QImageSurface& s) { (void)s.TextWidth("Mean"); }, false},
      {"resize to its size", [](QImageSurface& s) { s.Resize(100, 100); }, false},
  };
  for (const Case& c : cases) {
    QImageSurface s(100, 100);
    s.Scale(0, 0, 100, 100);
    int reports = 0;
    s.SetChangeHandler([&reports] { ++reports; });
    c.act(s);
    EXPECT_EQ(reports > 0, c.changes) << c.name;
  }
}

TEST(QImageSurface, HugeAndDegenerateShapesNeitherHangNorCrash) {
  QImageSurface s(200, 200);
  s.Scale(-1100, 1100, 1100, -1100);
  s.Cls();
  QElapsedTimer timer;
  timer.start();
  s.SetFillStyle(kFillSolid);
  s.Circle(0, 0, 1e300);
  s.Circle(1e200, 0, 1e200);
  s.Ellipse(0, 0, 1e12, 3);
  s.Arc(0, 0, 1e15, 0, 1);
  s.Pie(0, 0, 1e9, 0, 1);
  s.Line(-1e300, -1e300, 1e300, 1e299);
  s.Line(-1e18, 5, 1e18, 5);
  s.Box(-1e300, 1e300, 1e300, -1e300);
  s.FilledBox(-1e300, 5, 1e300, -5);
  s.PSet(1e300, 0);
  s.SetCurrentX(1e300);
  s.Print("far", false);
  s.Circle(0, 0, 0);
  s.Scale(0, 0, 1e-300, 1e-300);
  s.Circle(0, 0, 1);
  s.Line(0, 0, 1, 1);
  EXPECT_LT(timer.elapsed(), 5000);
  // The long horizontal line near y = 5 crosses the whole picture.
  int dark = 0;
  s.Scale(-1100, 1100, 1100, -1100);
  for (int x = 0; x < 200; ++x) dark += Pixel(s, x, static_cast<int>(s.DeviceY(5) + 0.5)) == 0;
  EXPECT_GT(dark, 150);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Thousands of overlapping outlines of many colours, as a large plot's great
// circles: arcs of every size (some far off the picture), diameters and the
// primitive, from a fixed sequence.
std::vector<Outline> ManyOutlines(std::size_t n) {
  std::vector<Outline> outlines;
  uint32_t seed = 99;
  auto next = [&seed](double range) {
    seed = seed * 1664525u + 1013904223u;
    return range * ((seed >> 8) / 16777216.0);
  };
  for (std::size_t k = 0; k < n; ++k) {
    Outline o;
    o.colour = MakeRgb(static_cast<int>(next(256)), static_cast<int>(next(256)),
                       static_cast<int>(next(256)));
    const double pick = next(1);
    if (pick < 0.1) {
      o.kind = Outline::Kind::Line;
      o.x1 = next(2400) - 1200, o.y1 = next(2400) - 1200, o.x2 = -o.x1, o.y2 = -o.y1;
    } else if (pick < 0.12) {
      o.kind = Outline::Kind::Circle;
      o.r = 1000;
    } else {
      o.kind = Outline::Kind::Arc;
      o.x1 = next(6000) - 3000, o.y1 = next(6000) - 3000, o.r = 200 + next(4000);
      o.a0 = next(2 * kPi), o.a1 = next(2 * kPi);
    }
    outlines.push_back(o);
  }
  return outlines;
}

void MakeNet(QImageSurface& s) {
  s.Scale(-1100, 1100, 1100, -1100);
  s.SetBackColor(MakeRgb(192, 192, 192));
  s.Cls();
  s.SetDrawMode(kCopyPen);
  s.SetFillStyle(kFillTransparent);
}

// Side by side on `threads` threads at once: each part on a thread of its own.
Surface::SideBySide OnThreads(int threads) {
  return {threads, [](int parts, const std::function<void(int)>& work) {
            std::vector<std::thread> running;
            for (int part = 0; part < parts; ++part) running.emplace_back(work, part);
            for (std::thread& t : running) t.join();
          }};
}

// A batch shared out over threads leaves every pixel as the outlines drawn one
// after another leave it; a held device draws the same as a fresh one per call.
TEST(QImageSurface, OutlinesSideBySideDrawTheSamePixelsAsOneByOne) {
  const std::vector<Outline> outlines = ManyOutlines(20000);
  QImageSurface oneByOne(400, 400);
  MakeNet(oneByOne);
  for (const Outline& o : outlines) {
    if (o.kind == Outline::Kind::Line) oneByOne.Line(o.x1, o.y1, o.x2, o.y2, o.colour);
    if (o.kind == Outline::Kind::Circle) oneByOne.Circle(o.x1, o.y1, o.r, o.colour);
    if (o.kind == Outline::Kind::Arc) oneByOne.Arc(o.x1, o.y1, o.r, o.a0, o.a1, o.colour);
  }
  struct Case {
    const char* what;
    Surface::SideBySide sideBySide;
    bool held;
  };
  const Case cases[] = {{"side by side", OnThreads(16), false},
                        {"three threads", OnThreads(3), false},
                        {"one thread", {}, false},
                        {"held device", {}, true}};
  for (const Case& c : cases) {
    QImageSurface batch(400, 400);
    MakeNet(batch);
    if (c.held) batch.HoldDevice(true);
    batch.Outlines(outlines, c.sideBySide);
    if (c.held) batch.HoldDevice(false);
    int differing = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) differing += Pixel(batch, x, y) != Pixel(oneByOne, x, y);
    EXPECT_EQ(differing, 0) << c.what;
    EXPECT_EQ(batch.CurrentX(), oneByOne.CurrentX()) << c.what;
  }
  // The outlines reach most of the picture, in many colours.
  EXPECT_LT(CountPixels(oneByOne, QtRgb(MakeRgb(192, 192, 192))), 400 * 400 / 2);
}

// Parts drawn on layers side by side leave every pixel as the parts drawn one
// after another leave it: overlapping filled, outlined, wide and dashed shapes
// in many colours, each part keeping the state it found but the position.
TEST(QImageSurface, PartsSideBySideDrawTheSamePixelsAsOneByOne) {
  uint32_t seed = 5;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  struct Shape {
    int kind, style;
    double x, y, size;
    Rgb colour;
  };
  std::vector<Shape> shapes;
  for (int k = 0; k < 6000; ++k)
    shapes.push_back(Shape{next(7), next(8), next(2000) - 1000.0, next(2000) - 1000.0,
                           5.0 + next(60), MakeRgb(next(256), next(256), next(256))});
  auto drawShape = [](Surface& on, const Shape& sh) {
    const int16_t fill = on.FillStyle();
    const Rgb fillColour = on.FillColor();
    const int16_t width = on.DrawWidth(), style = on.DrawStyle();
    switch (sh.kind) {
      case 0:
        on.PSet(sh.x, sh.y, sh.colour);
        break;
      case 1:
        on.SetFillStyle(sh.style % 2);
        on.SetFillColor(sh.colour ^ 0x00FF00);
        on.Circle(sh.x, sh.y, sh.size, sh.colour);
        break;
      case 2:
        on.FilledBox(sh.x, sh.y, sh.x + sh.size, sh.y - sh.size / 2, sh.colour);
        break;
      case 3:
        on.SetFillStyle(sh.style % 2);
        on.Box(sh.x, sh.y, sh.x + sh.size, sh.y + sh.size, sh.colour);
        break;
      case 4:
        on.SetDrawWidth(1 + sh.style);
        on.Line(sh.x, sh.y, sh.x + 3 * sh.size, sh.y - sh.size, sh.colour);
        break;
      case 5:
        on.SetDrawStyle(sh.style % 5);
        on.Line(sh.x, sh.y, sh.x - 2 * sh.size, sh.y + 4 * sh.size, sh.colour);
        on.LineTo(sh.x, sh.y + sh.size, sh.colour);
        break;
      default:
        on.SetFillStyle(kFillSolid);
        on.SetFillColor(sh.colour);
        on.Ellipse(sh.x, sh.y, sh.size, sh.size / 3, sh.colour);
        break;
    }
    on.SetFillStyle(fill);
    on.SetFillColor(fillColour);
    on.SetDrawWidth(width);
    on.SetDrawStyle(style);
  };
  constexpr int kParts = 7;
  auto part = [&](int k, Surface& on) {
    const std::size_t n = shapes.size();
    for (std::size_t i = n * k / kParts; i < n * (k + 1) / kParts; ++i) drawShape(on, shapes[i]);
  };
  // The parts one after another, once and twice.
  QImageSurface once(400, 400), twice(400, 400);
  for (QImageSurface* s : {&once, &twice}) {
    MakeNet(*s);
    s->SetFillColor(MakeRgb(250, 250, 0));
  }
  for (int k = 0; k < kParts; ++k) part(k, once);
  for (int k = 0; k < 2 * kParts; ++k) part(k % kParts, twice);
  // More threads than parts, a thread per part, and fewer threads than parts
  // (each then draws a run of parts on one layer), and none.
  for (const int threads : {16, kParts, 3, 2, 0}) {
    QImageSurface parts(400, 400);
    MakeNet(parts);
    parts.SetFillColor(MakeRgb(250, 250, 0));
    // Twice, so that a second batch starts as clear as the first.
    for (const QImageSurface* oneByOne : {&once, &twice}) {
      parts.DrawParts(kParts, part, threads > 0 ? OnThreads(threads) : Surface::SideBySide{});
      int differing = 0;
      for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) differing += Pixel(parts, x, y) != Pixel(*oneByOne, x, y);
      EXPECT_EQ(differing, 0) << "threads " << threads;
      EXPECT_EQ(parts.CurrentX(), oneByOne->CurrentX());
      EXPECT_EQ(parts.CurrentY(), oneByOne->CurrentY());
      EXPECT_EQ(parts.FillColor(), oneByOne->FillColor());
    }
  }
  EXPECT_LT(CountPixels(once, QtRgb(MakeRgb(192, 192, 192))), 400 * 400 / 2);
}

// A drawing side by side takes one layer of the picture's size per thread
// that draws at once (no more than it has parts or runs of outlines for),
// keeps them from one batch to the next, and holds none once it is done.
TEST(QImageSurface, SideBySideDrawingHoldsALayerPerThreadUntilItIsDone) {
  constexpr int kSide = 300;
  constexpr long long kLayerBytes = 4LL * kSide * kSide;
  const std::vector<Outline> outlines = ManyOutlines(20000);  // 19 runs of 1024
  struct Case {
    bool outlines;
    int parts, threads;
    long long layers;
  };
  const Case cases[] = {{true, 0, 2, 2},  {true, 0, 5, 5},  {true, 0, 64, 16},
                        {false, 9, 4, 4}, {false, 3, 8, 3}, {false, 40, 40, 16}};
  for (const Case& c : cases) {
    QImageSurface picture(kSide, kSide);
    MakeNet(picture);
    const long long before = QImageSurface::LayerBytesHeld();
    std::vector<long long> held;  // at each run side by side
    {
      const Surface::SideBySide threads = OnThreads(c.threads);
      const Surface::SideBySide watched{c.threads,
                                        [&](int parts, const std::function<void(int)>& work) {
                                          held.push_back(QImageSurface::LayerBytesHeld() - before);
                                          threads(parts, work);
                                        }};
      // Two batches of one drawing.
      for (int batch = 0; batch < 2; ++batch) {
        if (c.outlines) {
          picture.Outlines(outlines, watched);
        } else {
          picture.DrawParts(
              c.parts, [](int part, Surface& on) { on.Circle(100 * part - 900, 0, 300, 0xFF); },
              watched);
        }
      }
    }
    ASSERT_FALSE(held.empty());
    for (const long long bytes : held)
      EXPECT_EQ(bytes, c.layers * kLayerBytes)
          << c.outlines << " parts " << c.parts << " threads " << c.threads;
    EXPECT_EQ(QImageSurface::LayerBytesHeld(), before) << c.threads;
  }
}

}  // namespace
}  // namespace tv
