// A sheet of every primitive and style, compared with its control: fill styles,
// draw styles, widths, arcs and text, on a scale whose y grows upward.
#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "PictureCheck.h"
#include "geometry/Constants.h"
#include "platform/qt/QImageSurface.h"

namespace tv {
namespace {

void Label(Surface& s, double x, double y, const std::string& text) {
  s.SetCurrentX(x);
  s.SetCurrentY(y);
  s.Print(text, false);
}

void DrawSheet(Surface& s) {
  s.Scale(0, 800, 1000, 0);  // y up, one unit a pixel
  s.SetBackColor(MakeRgb(192, 192, 192));
  s.Cls();
  FontSpec font;
  font.name = "DejaVu Sans";
  font.size = 8;
  s.SetFont(font);

  // Fill styles 0..7 in boxes, each labelled under it.
  Label(s, 10, 790, "Fill styles 0-7 (4 upward, 5 downward diagonal):");
  for (int i = 0; i < 8; ++i) {
    double x = 10 + i * 120;
    s.SetFillStyle(i);
    s.SetFillColor(MakeRgb(0, 0, 200));
    s.Box(x, 760, x + 100, 680, kBlack);
    s.SetFillStyle(kFillTransparent);
    Label(s, x, 675, "style " + std::to_string(i));
  }

  // Draw styles 0..5 at widths 1 and 3.
  Label(s, 10, 650, "Draw styles 0-5 at width 1 (left) and width 3 (right, dashes solid):");
  for (int i = 0; i <= 5; ++i) {
    double y = 625 - i * 18;
    s.SetDrawStyle(i);
    s.SetDrawWidth(1);
    s.Line(10, y, 410, y, MakeRgb(128, 0, 0));
    s.SetDrawWidth(3);
    s.Line(500, y, 900, y, MakeRgb(0, 96, 0));
    s.SetDrawStyle(kDrawSolid);
    s.SetDrawWidth(1);
    Label(s, 420, y + 7, std::to_string(i));
  }

  // Widths 1..6.
  Label(s, 10, 505, "Draw widths 1-6, dots of each width:");
  for (int w = 1; w <= 6; ++w) {
    double x = 10 + (w - 1) * 60;
    s.SetDrawWidth(w);
    s.Line(x, 480, x + 40, 440);
    s.PSet(x + 50, 460, MakeRgb(200, 0, 0));
  }
  s.SetDrawWidth(1);

  // Arcs: counter-clockwise with y up.
  Label(s, 10, 420, "Arcs (anticlockwise): 0 to pi/2, 3pi/2 to pi/2 (wraps), pi to 2pi,");
  Label(s, 10, 405,
        "pie pi/4 to 3pi/4 hatched, circle filled, ellipse 90 x 30, full arc 0 to 2pi:");
  s.SetDrawWidth(2);
  s.Line(40, 300, 120, 300, MakeRgb(160, 160, 160));  // +x axis of the first arc
  s.Arc(40, 300, 70, 0, kHalfPi, MakeRgb(200, 0, 0));
  s.Arc(200, 300, 70, 3 * kHalfPi, kHalfPi, MakeRgb(0, 0, 200));
  s.Arc(360, 300, 70, kPi, kTwoPi, MakeRgb(0, 128, 0));
  s.SetDrawWidth(1);
  s.SetFillStyle(kFillDiagonalCross);
  s.SetFillColor(MakeRgb(200, 0, 200));
  s.Pie(520, 260, 90, kPi / 4, 3 * kPi / 4, kBlack);
  s.SetFillStyle(kFillSolid);
  s.SetFillColor(MakeRgb(255, 255, 160));
  s.Circle(680, 300, 60, kBlack);
  s.SetFillStyle(kFillVertical);
  s.SetFillColor(MakeRgb(0, 128, 128));
  s.Ellipse(840, 300, 90, 30, kBlack);
  s.SetFillStyle(kFillTransparent);
  s.Arc(840, 300, 50, 0, kTwoPi, MakeRgb(200, 0, 0));

  // Text: several prints on one line, then lines going down.
  Label(s, 10, 200, "Text: ");
  s.SetForeColor(MakeRgb(0, 0, 160));
  s.Print("continues on the line, ", false);
  s.SetForeColor(kBlack);
  s.Print("then ends it.", true);
  s.SetCurrentX(10);
  FontSpec big = font;
  big.size = 14;
  big.bold = true;
  s.SetFont(big);
  s.Print("Next line, 14 pt bold, degree sign \xB0", true);
  big.bold = false;
  big.italic = true;
  big.underline = true;
  s.SetFont(big);
  s.SetCurrentX(10);
  s.Print("Italic underlined", true);
  s.SetFont(font);

  // Not-XOR: a box drawn once shows inverted, drawn twice vanishes.
  Label(s, 500, 200, "Not-XOR: box drawn once (left), twice (right):");
  s.SetDrawMode(kNotXorPen);
  s.SetFillStyle(kFillSolid);
  s.SetFillColor(MakeRgb(0, 0, 255));
  s.Box(500, 180, 600, 100, MakeRgb(255, 0, 0));
  s.Box(700, 180, 800, 100, MakeRgb(255, 0, 0));
  s.Box(700, 180, 800, 100, MakeRgb(255, 0, 0));
  s.SetDrawMode(kCopyPen);
  s.SetFillStyle(kFillTransparent);
  s.Box(699, 181, 801, 99, MakeRgb(96, 96, 96));
}

TEST(SurfaceSheet, WritesAPictureOfEveryPrimitive) {
  QImageSurface s(1000, 800);
  DrawSheet(s);
  EXPECT_TRUE(pictures::MatchesControl(s.Image(), "surface-sheet.png"));
  QImage back(QString(TARVELIN_OUTPUT) + "/surface-sheet.png");
  EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB32) == s.Image());
}

}  // namespace
}  // namespace tv
