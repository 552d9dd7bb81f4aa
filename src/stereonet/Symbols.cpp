/*
 * Draws one symbol, chosen by its type number, around a given point. PlotSymbol rejects bad input
 * first, then hands the surface, the size unit and the resolved colour to a primitive or a helper;
 * vertex tables hold the outlines in multiples of that unit. Drawing goes to the surface
 * SurfaceFor returns, while the fill and width to restore are read from the picture. Each branch
 * that changes that state puts it back itself, so a new branch must do the same.
 */
#include "stereonet/Symbols.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "geometry/Numbers.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

struct Offset {
  double dx, dy;
};

// The figure's vertices (x + unit dx, y + unit dy) joined in order; closed
// back to the first when asked.
template <std::size_t N>
void Polyline(Surface& s, double x, double y, double unit, const Offset (&v)[N], Rgb c,
              bool closed) {
  // The first segment needs two vertices, and it sets the position from which the LineTo calls
  // continue.
  static_assert(N >= 2);
  s.Line(x + unit * v[0].dx, y + unit * v[0].dy, x + unit * v[1].dx, y + unit * v[1].dy, c);
  for (std::size_t i = 2; i < N; ++i) s.LineTo(x + unit * v[i].dx, y + unit * v[i].dy, c);
  if (closed) s.LineTo(x + unit * v[0].dx, y + unit * v[0].dy, c);
}

constexpr Offset kCrossOutline[] = {{-2, 6}, {2, 6},   {2, 2},   {6, 2},   {6, -2}, {2, -2},
                                    {2, -6}, {-2, -6}, {-2, -2}, {-6, -2}, {-6, 2}, {-2, 2}};
constexpr Offset kTriangleUp[] = {{0, 4}, {-4, -4}, {4, -4}};
constexpr Offset kTriangleDown[] = {{-4, 4}, {0, -4}, {4, 4}};
constexpr Offset kDiamond[] = {{0, 4}, {-4, 0}, {0, -4}, {4, 0}};
constexpr Offset kStar[] = {{0, 2},    {0.5, 0.6},    {1.9, 0.6},   {0.7, -0.3}, {1.15, -1.7},
                            {0, -0.8}, {-1.15, -1.7}, {-0.7, -0.3}, {-1.9, 0.6}, {-0.5, 0.6}};
// Traced once inside and once outside the stroke, descender at the lower left.
constexpr Offset kBeta[] = {
    {-1.05, -5}, {-1, -4},    {-1, 1.5},   {-0.8, 2},    {-0.5, 2.35}, {0, 2.4},      {0.5, 2.35},
    {1, 2},      {1.1, 1.5},  {1, 1},      {0.8, 0.5},   {0.6, 0.1},   {0.1, 0.2},    {-0.2, 0},
    {0.1, -0.2}, {0.6, -0.1}, {0.9, -0.2}, {1, -0.4},    {1.3, -1},    {1.4, -1.5},   {1.3, -2},
    {1.2, -2.5}, {1, -2.8},   {0.8, -3},   {0, -3.1},    {-0.5, -2.9}, {-1, -2.6},    {-0.5, -3},
    {0, -3.2},   {0.5, -3.3}, {1, -3.1},   {1.5, -2.8},  {1.8, -2},    {1.9, -1.5},   {1.8, -1},
    {1.4, -0.5}, {1, -0.1},   {0.7, 0},    {1, 0.25},    {1.3, 0.6},   {1.5, 1},      {1.6, 1.5},
    {1.3, 2},    {1, 2.2},    {1.3, 2},    {0.5, 2.365}, {0, 2.5},     {-0.5, 2.365}, {-1, 2},
    {-1.2, 1.5}, {-1.2, -4},  {-1.35, -5}};

// What the call found on the picture, put back on the surface drawn on.
struct Kept {
  Rgb fillColour;
  int16_t fillStyle;
  int16_t drawWidth;
};

// The same two axes are used twice, swapped, so the ellipses cross at right angles. A larger
// second axis gives broader arms: type 5 passes 1.25 units, type 6 passes 2.5.
void FilledEllipses(Surface& s, double x, double y, double along, double across, Rgb c,
                    const Kept& kept) {
  s.SetFillStyle(kFillSolid);
  s.SetFillColor(c);
  s.Ellipse(x, y, across, along, c);
  s.Ellipse(x, y, along, across, c);
  s.SetFillStyle(kept.fillStyle);
  s.SetFillColor(kept.fillColour);
}

void FilledDisc(Surface& s, double x, double y, double r, Rgb c, const Kept& kept) {
  s.SetFillStyle(kFillSolid);
  s.SetFillColor(c);
  s.Circle(x, y, r, c);
  s.SetFillStyle(kept.fillStyle);
  s.SetFillColor(kept.fillColour);
}

// The arrow's head half-angle, as the single-precision 0.6 it has always been.
constexpr double kBarbAngle = static_cast<double>(0.6f);

// Draws an arrow whose angle is in radians from the +y axis towards +x. Type 50 starts at the
// point itself; 51 and 52 start at the rim of a filled or open circle. At size 1 and angle 0, type
// 51 runs from y + 4 to y + 32, with barbs 14 long.
void SlipArrow(Surface& s, int16_t type, double x, double y, double size, double angle,
               double lineWidth, Rgb c, const Kept& kept) {
  // Leaving here comes before any state is changed, and keeps a NaN width from reaching the cast
  // to int below, where it would be undefined.
  if (!std::isfinite(angle) || !std::isfinite(lineWidth)) return;
  const double sa = std::sin(angle);
  const double ca = std::cos(angle);
  double r0 = 0;
  double sx = x, sy = y;
  if (type == 51) {
    FilledDisc(s, x, y, 4 * size, c, kept);
  } else if (type == 52) {
    s.Circle(x, y, 4 * size, c);
  }
  if (type != 50) {
    r0 = 4 * size;
    // Only the start is rounded; the tip is measured from the rounded start, so the shaft keeps
    // its length. At the origin with size 2 and 30 degrees, (4, 6.93) becomes (4, 7).
    sx = RoundHalfEven(x + r0 * sa);
    sy = RoundHalfEven(y + r0 * ca);
  }
  const double length = 24 * size + r0;
  const double head = length / 2;
  // 0 means 1; the surface keeps widths within its own range.
  const double width = RoundHalfEven(lineWidth);
  // The upper limit is tested on the double, before the cast, so a huge width cannot overflow int.
  s.SetDrawWidth(width <= 1 ? 1
                            : (width >= kMaxDrawWidth ? kMaxDrawWidth : static_cast<int>(width)));
  const double tx = sx + length * sa;
  const double ty = sy + length * ca;
  s.Line(sx, sy, tx, ty, c);
  s.Line(tx, ty, tx - head * std::sin(angle + kBarbAngle), ty - head * std::cos(angle + kBarbAngle),
         c);
  s.Line(tx, ty, tx - head * std::sin(angle - kBarbAngle), ty - head * std::cos(angle - kBarbAngle),
         c);
  s.SetDrawWidth(kept.drawWidth);
}

void NumberLabel(Surface& s, double x, double y, int n, Rgb c) {
  const std::string text = std::to_string(n);
  s.PSet(x, y, c);
  s.SetCurrentX(x - s.TextWidth(text) / 2);
  s.SetCurrentY(y - s.TextHeight(text) / 2);
  s.Print(text, false);
}

// Every type let through here without a case of its own in PlotSymbol ends in the default branch
// as a number label, so that number is at least 1.
bool IsCatalogued(int16_t type) {
  if (type >= 0 && type <= 17) return true;
  if (type >= 50 && type <= 52) return true;
  if (type == kCountingCircleSymbol) return true;
  // A line annotation's type is not a number to print.
  return type > kNumberLabelBase && type != kPolylineSymbol;
}

}  // namespace

void PlotSymbol(Surface& picture, int16_t x, int16_t y, int16_t colour, int16_t type, int16_t size,
                double angle, double lineWidth) {
  Surface* target = SurfaceFor(&picture);
  if (!target) return;
  Surface& s = *target;
  // Taken before the first setter runs, since on screen the surface drawn on may be this very
  // picture.
  const Kept kept{picture.FillColor(), picture.FillStyle(), picture.DrawWidth()};
  const std::optional<Rgb> found = PaletteRgb(colour);
  if (!found) return;
  if (size < 0 || size > kMaxSymbolSize) return;
  if (!IsCatalogued(type)) return;
  const Rgb c = *found;
  // Size 0 is accepted and drawn like size 1, so no figure collapses to a point.
  const double u = size == 0 ? 1 : size;  // the size unit s
  const double px = x, py = y;

  switch (type) {
    case 0:
      break;
    case 1:
      s.PSet(px, py, c);
      break;
    case 2:
      FilledDisc(s, px, py, 4 * u, c, kept);
      break;
    case 3:
      s.SetFillStyle(kFillSolid);
      s.FilledBox(px - 4 * u, py - 4 * u, px + 4 * u, py + 4 * u, c);
      s.SetFillStyle(kept.fillStyle);
      break;
    case 4:
      s.SetFillStyle(kFillSolid);
      // Two overlapping bars, 4 by 12 units and 12 by 4, fill the same shape that type 9 outlines
      // with kCrossOutline.
      s.FilledBox(px - 2 * u, py + 6 * u, px + 2 * u, py - 6 * u, c);
      s.FilledBox(px - 6 * u, py + 2 * u, px + 6 * u, py - 2 * u, c);
      s.SetFillStyle(kept.fillStyle);
      break;
    case 5:
      FilledEllipses(s, px, py, 5 * u, 1.25 * u, c, kept);
      break;
    case 6:
      FilledEllipses(s, px, py, 5 * u, 2.5 * u, c, kept);
      break;
    case 7:
      s.Circle(px, py, 4 * u, c);
      break;
    case 8:
      s.Box(px - 4 * u, py - 4 * u, px + 4 * u, py + 4 * u, c);
      break;
    case 9:
      Polyline(s, px, py, u, kCrossOutline, c, true);
      break;
    case 10:
      Polyline(s, px, py, u, kTriangleUp, c, true);
      break;
    case 11:
      Polyline(s, px, py, u, kTriangleDown, c, true);
      break;
    case 12:
      Polyline(s, px, py, u, kDiamond, c, true);
      break;
    case 13:
      Polyline(s, px, py, 3 * u, kStar, c, true);
      break;
    case 14:
      s.Line(px - 5 * u, py, px + 5 * u, py, c);
      s.Line(px, py - 5 * u, px, py + 5 * u, c);
      break;
    case 15:
      s.Line(px - 4 * u, py + 4 * u, px + 4 * u, py - 4 * u, c);
      s.Line(px - 4 * u, py - 4 * u, px + 4 * u, py + 4 * u, c);
      break;
    case 16: {
      // Dividing by 1.4, close to the square root of 2, makes the diagonal arms about as long as
      // the upright ones: at u = 2, d is 7.14 and the arm 10.1 against 10.
      const double d = 5 * u / 1.4;
      s.Line(px - 5 * u, py, px + 5 * u, py, c);
      s.Line(px, py - 5 * u, px, py + 5 * u, c);
      s.Line(px - d, py + d, px + d, py - d, c);
      s.Line(px - d, py - d, px + d, py + d, c);
      break;
    }
    case 17:
      s.SetDrawWidth(2);
      // Left open because the trace ends beside its start, at the foot of the descender; closing
      // it would add a stroke across that foot.
      Polyline(s, px, py, 2 * u, kBeta, c, false);
      s.SetDrawWidth(kept.drawWidth);
      break;
    case 50:
    case 51:
    case 52:
      SlipArrow(s, type, px, py, u, angle, lineWidth, c, kept);
      break;
    case kCountingCircleSymbol:
      // The radius ignores the size: 100 against a net radius of 1000 covers 1% of the net's area.
      s.Circle(px, py, 100, c);
      break;
    default:
      NumberLabel(s, px, py, type - kNumberLabelBase, c);
      break;
  }
}

}  // namespace tv
