// Pictures of the drawing layer, compared with their controls (net frames, every
// symbol, great circles), and the pixel checks that not-XOR figures erase
// themselves.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "PictureSheet.h"
#include "PixelCounts.h"
#include "editing/Selection.h"
#include "geometry/Constants.h"
#include "geometry/Projection.h"
#include "platform/qt/QImageSurface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/NetFrame.h"
#include "stereonet/Symbols.h"

namespace tv {
namespace {

using pictures::Fixture;
using pictures::Palette;
using pictures::PixelsOf;

// Plane and line angles are written in degrees in these tests, while the projection, girdle and
// symbol calls take radians, so angles pass through here first.
double Rad(double degrees) { return degrees * kPi / 180; }

// A plot picture as a plot window sets it up: net units, a grey picture, the
// background and axes colours of the plot-colours symbol slot.
void SetUpNetPicture(QImageSurface& s) {
  // The corners put the origin at the centre with y up. The span is 2200 units whatever the pixel
  // size, so on a 360 pixel picture one pixel is about 6 units.
  s.Scale(-1100, 1100, 1100, -1100);
  s.SetBackColor(MakeRgb(192, 192, 192));
  s.SetFillColor(Palette(App().settings.SymbolArray(17, 0)));
  s.SetForeColor(Palette(App().settings.SymbolArray(17, 1)));
  FontSpec font;
  font.name = "DejaVu Sans";
  font.size = 8;
  s.SetFont(font);
  ResetDrawStyle(s);
}

// Plot 1, current, of the given net, drawing on `picture`.
void MakeCurrentPlot(PlotType plotType, Surface* picture) {
  PlotStore& plots = App().plots;
  // A slot is added only when there is none, so repeated calls within a test reuse plot 1 and
  // change only its net and picture. Girdle rows and settings from an earlier call stay in force.
  if (plots.SlotCount() < 1) {
    plots.PrepareSlots(10);
    plots.AddSlot();
  }
  plots.gCurrentPlot = 1;
  plots.gPlotData(1).PlotType = plotType;
  SetPlotPicture(1, picture);
}

// Writes one girdle into plot 1, which must already exist. The plane is given by its pole in
// radians: plunge is 90 minus the dip, and azimuth is opposite the dip direction, so plane 40/070
// is stored as 50 and 250 degrees. The casts fix the type that Tagged receives for the last three
// columns.
void SetGirdleRow(int row, double polePlunge, double poleAzimuth, int colour, int style,
                  int width) {
  PlotRecord& r = App().plots.gPlotData(1);
  r.Girdles(2, row) = Tagged(polePlunge);
  r.Girdles(3, row) = Tagged(poleAzimuth);
  r.Girdles(4, row) = Tagged(static_cast<int16_t>(colour));
  r.Girdles(5, row) = Tagged(static_cast<int16_t>(style));
  r.Girdles(6, row) = Tagged(static_cast<int16_t>(width));
}

class DrawingPictures : public ::testing::Test {
 protected:
  // The application state is shared by the whole process, so it is reset on both sides: a test
  // neither inherits plots and settings nor leaves any behind.
  void SetUp() override { ResetAppState(); }
  void TearDown() override { ResetAppState(); }
};

// Four columns give one row of axes styles for each net, then a third row with the rose and the
// marquee. The order of the Add calls fixes the place of each picture in the control, so a new
// case belongs at the end.
TEST_F(DrawingPictures, NetFramesInEveryAxesStyleOnBothNetsAndARose) {
  Sheet sheet(4, 360);
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    for (int16_t style = 0; style <= 3; ++style) {
      QImageSurface pic(360, 360);
      SetUpNetPicture(pic);
      MakeCurrentPlot(net, &pic);
      App().settings.PlotAxesStyle = style;
      DrawPlotFrame();
      sheet.Add(pic.Image(), QString("%1, axes style %2")
                                 .arg(net == PlotType::kEqualArea ? "equal area" : "equal angle")
                                 .arg(style));
    }
  }
  QImageSurface rose(360, 360);
  SetUpNetPicture(rose);
  // PlotAxesStyle still holds 3 from the loop when the rose frame is drawn; the marquee picture
  // below sets it back to 0.
  MakeCurrentPlot(PlotType::kRose, &rose);
  DrawPlotFrame();
  sheet.Add(rose.Image(), "rose frame");

  // A standing marquee is drawn with its plot's frame.
  QImageSurface marquee(360, 360);
  SetUpNetPicture(marquee);
  MakeCurrentPlot(PlotType::kEqualArea, &marquee);
  App().settings.PlotAxesStyle = 0;
  // Selection, marquee and hook must all be set before DrawPlotFrame. No call here draws the
  // marquee directly, so it appears only if the frame drawing reaches it through the hook.
  App().edit.gSelection = {1};
  App().edit.gMarquee = {0, -600, 700, 900, -500, 0, kMarqueeMark, 0, 0};
  App().hooks.redrawStandingMarquee = RedrawStandingMarquee;  // as the program installs it
  DrawPlotFrame();
  sheet.Add(marquee.Image(), "standing marquee");
  sheet.Check("stereonet-frames.png");
}

// A sheet with one unit a pixel and y up from the bottom-left corner.
class SymbolSheet {
 public:
  SymbolSheet(int width, int height) : s(width, height) {
    s.Scale(0, height, width, 0);
    s.SetBackColor(MakeRgb(192, 192, 192));
    s.SetFillColor(Palette(App().settings.SymbolArray(17, 0)));
    FontSpec font;
    font.name = "DejaVu Sans";
    font.size = 9;
    s.SetFont(font);
    ResetDrawStyle(s);
    // No net frame is drawn on this sheet, so it is cleared here, once its colours are set.
    s.Cls();
  }
  void Label(double x, double yFromTop, const std::string& text) {
    s.SetForeColor(kBlack);
    s.SetCurrentX(x);
    // Callers measure y downwards from the top, while the surface has y up. One unit is one pixel,
    // so the device height converts directly: on a sheet 1830 high, 10 from the top becomes 1820.
    s.SetCurrentY(s.DeviceHeight() - yFromTop);
    s.Print(text, false);
  }
  // The symbol at (x, y from the top), over a small white cross marking its point.
  void Symbol(double x, double yFromTop, int16_t colour, int16_t type, int16_t size,
              double angle = 0, double width = 0) {
    // PlotSymbol takes whole 16-bit coordinates, so fractions are cut off here and the cross uses
    // the same rounded point. The cross is drawn first so that it lies beneath the symbol.
    const auto px = static_cast<int16_t>(x);
    const auto py = static_cast<int16_t>(s.DeviceHeight() - yFromTop);
    s.Line(px - 3, py, px + 4, py, kWhite);
    s.Line(px, py - 3, px, py + 4, kWhite);
    PlotSymbol(s, px, py, colour, type, size, angle, width);
  }
  void Check(const QString& name) { EXPECT_TRUE(pictures::MatchesControl(s.Image(), name)); }
  // Public so that a test can draw its own guide lines on the sheet, in the same y-up coordinates.
  QImageSurface s;
};

// Strong colours of the default palette, none of the whites and pale yellows.
constexpr int16_t kSheetColours[] = {5, 6, 8, 9, 10, 15, 17, 18, 19, 21, 22, 24};

TEST_F(DrawingPictures, EveryShapeAtEverySize) {
  const std::vector<int16_t> sizes = {0, 1, 2, 3, 4, 5, 6, 8};
  const int cell = 100, left = 70, top = 30;
  // Eight sizes and eighteen types make the sheet 870 by 1830 pixels. The 18 has to agree with the
  // type loop below, or the last rows fall outside the picture.
  SymbolSheet sheet(left + cell * static_cast<int>(sizes.size()), top + cell * 18);
  sheet.Label(4, 10, "size:");
  for (std::size_t j = 0; j < sizes.size(); ++j)
    sheet.Label(left + cell * static_cast<double>(j) + cell / 2.0 - 4, 10,
                std::to_string(sizes[j]));
  for (int16_t type = 0; type <= 17; ++type) {
    const double y = top + cell * type + cell / 2.0;
    sheet.Label(4, y - 8, "type " + std::to_string(type));
    for (std::size_t j = 0; j < sizes.size(); ++j) {
      // Each symbol sits at the centre of its cell, the first at 120, 80 from the top left. The
      // twelve colours repeat after type 11, so type 13 takes entry 1, which is colour 6.
      sheet.Symbol(left + cell * static_cast<double>(j) + cell / 2.0, y, kSheetColours[type % 12],
                   type, sizes[j]);
    }
  }
  sheet.Check("stereonet-symbols.png");
}

TEST_F(DrawingPictures, SlipArrowsCountingCircleAndNumberLabels) {
  const int left = 70;
  SymbolSheet sheet(left + 8 * 130, 1000);
  sheet.Label(4, 10,
              "slip arrows at size 3, angles 0, 45, ... 315 degrees clockwise from north; "
              "the last at line width 3");
  for (int k = 0; k < 3; ++k) {
    const auto type = static_cast<int16_t>(50 + k);
    const double y = 140 + 230 * k;
    sheet.Label(4, y - 8, "type " + std::to_string(type));
    for (int a = 0; a < 8; ++a) {
      const double x = left + 130 * a + 65;
      sheet.s.Line(x, sheet.s.DeviceHeight() - y - 100, x, sheet.s.DeviceHeight() - y + 100,
                   MakeRgb(160, 160, 160));  // the north line through the point
      // The arrow goes on after its north line, so its angle can be read against it. Only the last
      // column, at 315 degrees, passes a line width of 3; the others pass 0.
      sheet.Symbol(x, y, static_cast<int16_t>(19 + k), type, 3, Rad(45 * a), a == 7 ? 3 : 0);
    }
  }
  sheet.Label(4, 770,
              "type 100 at sizes 1 and 9 (radius 100 always); labels 1001, 1025, 1999 "
              "at size 5");
  // With a radius of 100 about y 880 the circles reach from 780 to 980, which keeps them below the
  // caption at 770 and inside the sheet height of 1000. Both should come out equally large despite
  // sizes 1 and 9.
  sheet.Symbol(left + 120, 880, 19, 100, 1);
  sheet.Symbol(left + 350, 880, 8, 100, 9);
  const int16_t labels[] = {1001, 1025, 1999};
  for (int i = 0; i < 3; ++i) sheet.Symbol(left + 560 + 150 * i, 880, 5, labels[i], 5);
  sheet.Check("stereonet-symbols-more.png");
}

TEST_F(DrawingPictures, GreatCirclesOnBothNets) {
  struct Plane {
    double dip, dipDir;  // degrees
    int colour;
    const char* name;
  };
  // Planes given by dip and dip direction; each arc must bend towards its dip
  // direction.
  const std::vector<Plane> single = {
      {30, 90, 8, "30/090: bends east"},
      {60, 0, 19, "60/000: bends north"},
      {45, 225, 15, "45/225: bends south-west"},
      {90, 0, 7, "90/000: vertical, E-W strike"},
      {80, 130, 22, "80/130"},
      {0, 0, 21, "horizontal: the primitive"},
  };
  const std::vector<Plane> many = {
      {10, 45, 8, ""},   {30, 45, 9, ""},   {50, 45, 10, ""},  {70, 45, 15, ""}, {85, 45, 19, ""},
      {20, 300, 22, ""}, {40, 300, 23, ""}, {60, 300, 24, ""}, {75, 170, 6, ""}, {89, 260, 18, ""}};
  Sheet sheet(4, 360);
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    const QString netName = net == PlotType::kEqualArea ? "equal area" : "equal angle";
    auto drawPlanes = [&](const std::vector<Plane>& planes, QImageSurface& pic) {
      SetUpNetPicture(pic);
      MakeCurrentPlot(net, &pic);
      App().settings.PlotAxesStyle = 1;
      DrawPlotFrame();
      for (const Plane& p : planes) {
        double cx = 0, cy = 0, R = 0, a0 = 0, a1 = 0;
        // CalcGreatCircle takes the plane's pole. For 45/225 that is plunge 45 and azimuth 45; for
        // 30/090 it is plunge 60 and azimuth 270. The conditional keeps the azimuth from 0 up to,
        // but not including, 360.
        const double plunge = Rad(90 - p.dip);
        const double azimuth = Rad(p.dipDir + 180 >= 360 ? p.dipDir - 180 : p.dipDir + 180);
        // A failed assertion leaves only this lambda: the remaining planes of that picture are
        // skipped, but the test goes on to the next picture and the final comparison.
        ASSERT_TRUE(CalcGreatCircle(Projection(net), plunge, azimuth, cx, cy, R, a0, a1));
        DrawGreatCircle(cx, cy, R, static_cast<int16_t>(p.colour), a0, a1, kCopyPen, kDrawSolid, 2);
        // The dip point, where the arc must pass.
        int16_t x = 0, y = 0;
        // The line plunging at the dip angle towards the dip direction lies in the plane, so its
        // projection is on the arc. An arc bent to the wrong side visibly misses this symbol. For
        // the vertical plane the point is the centre of the net.
        ProjectPoint(Projection(net), Rad(p.dip), Rad(p.dipDir), x, y);
        PlotSymbol(pic, x, y, static_cast<int16_t>(p.colour), 7, 4, 0, 0);
      }
    };
    // Six single planes, the combined picture and the girdles make eight pictures for each net, so
    // each net fills two full rows of the sheet.
    for (const Plane& p : single) {
      QImageSurface pic(360, 360);
      drawPlanes({p}, pic);
      sheet.Add(pic.Image(), netName + " " + p.name);
    }
    QImageSurface pic(360, 360);
    drawPlanes(many, pic);
    sheet.Add(pic.Image(), netName + ": dips 10-85 to 045, 20-60 to 300, ...");

    // Girdles in their own pens, and the beta axis.
    QImageSurface girdles(360, 360);
    SetUpNetPicture(girdles);
    MakeCurrentPlot(net, &girdles);
    DrawPlotFrame();
    SetGirdleRow(0, Rad(50), Rad(250), 19, kDrawDash, 1);  // plane 40/070
    SetGirdleRow(1, Rad(20), Rad(0), 8, kDrawSolid, 3);    // plane 70/180
    SetGirdleRow(2, Rad(70), Rad(100), 15, kDrawDot, 1);   // plane 20/280
    SetGirdleRow(kBetaAxisRow, Rad(35), Rad(140), 22, 17, 4);
    // DrawGirdle is given only a row number. The plot, its net and its picture come from the
    // current plot, so MakeCurrentPlot and the rows above have to come first.
    for (int16_t row : {0, 1, 2}) DrawGirdle(row);
    DrawBetaAxis(true);
    sheet.Add(girdles.Image(), netName + ": girdles 40/070, 70/180, 20/280, beta");
  }
  sheet.Check("stereonet-great-circles.png");
}

TEST_F(DrawingPictures, GirdlesAndTheMarqueeDrawnTwiceLeaveThePictureAsItWas) {
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    QImageSurface pic(301, 301);
    SetUpNetPicture(pic);
    MakeCurrentPlot(net, &pic);
    App().settings.PlotAxesStyle = 3;
    DrawPlotFrame();
    // Something under the girdles: symbols and a data great circle.
    for (int i = 0; i < 12; ++i) {
      // Twelve symbols run from -800, 300 down to 740, -360 in changing colours and shapes, so
      // erasing must restore mixed pixels and not just a plain background.
      PlotSymbol(pic, static_cast<int16_t>(-800 + 140 * i), static_cast<int16_t>(300 - 60 * i),
                 static_cast<int16_t>(6 + i), static_cast<int16_t>(2 + i % 6), 9, 0, 0);
    }
    double cx, cy, R, a0, a1;
    ASSERT_TRUE(CalcGreatCircle(Projection(net), Rad(25), Rad(10), cx, cy, R, a0, a1));
    // Drawn with the copy pen and before the snapshot, so this circle is part of the picture that
    // must survive.
    DrawGreatCircle(cx, cy, R, 19, a0, a1, kCopyPen, kDrawSolid, 2);

    SetGirdleRow(0, Rad(40), Rad(80), 8, kDrawSolid, 1);
    SetGirdleRow(3, Rad(10), Rad(200), 15, kDrawDashDot, 1);
    SetGirdleRow(5, Rad(65), Rad(300), 22, kDrawSolid, 4);
    // A pole plunge of 0 stands for a vertical plane and one of 90 degrees for a horizontal one,
    // the two limits of the great circle geometry.
    SetGirdleRow(6, 0, Rad(45), 24, kDrawDot, 1);    // vertical
    SetGirdleRow(9, kHalfPi, 0, 10, kDrawSolid, 2);  // horizontal
    // The deep copy keeps its own pixels, so later drawing on the surface cannot change the
    // reference.
    const QImage before = pic.Image().copy();
    for (int16_t row : {0, 3, 5, 6, 9}) {
      DrawGirdle(row);
      // Without this check a girdle that draws nothing would pass the erase check. The snapshot is
      // not renewed between rows, so a girdle that leaves pixels behind makes later rows fail too;
      // look at the first failure.
      EXPECT_FALSE(pic.Image() == before) << "row " << row << " drew nothing";
      DrawGirdle(row);
      EXPECT_TRUE(pic.Image() == before) << "net " << Code(net) << " row " << row;
    }
    DrawMarquee(1, -500, 600, 800, -900);
    EXPECT_FALSE(pic.Image() == before);
    DrawMarquee(1, -500, 600, 800, -900);
    EXPECT_TRUE(pic.Image() == before) << "marquee";
  }
}

}  // namespace
}  // namespace tv
