/*
 * Turns drawing calls into checked calls on the Render functions of a derived surface. A primitive
 * checks its numbers, moves the current position and then renders, so a renderer gets its starting
 * point as arguments and must not look for it in the position. Text goes through the Measure
 * functions, whose unsigned extents take the sign of the user scale here. Batches of outlines are
 * checked one by one before they are handed on together, while parts go to the renderer as they
 * are.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/Constants.h"

namespace tv {

namespace {

bool Finite(double a) { return std::isfinite(a); }
bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
bool Finite(double a, double b, double c, double d) { return Finite(a, b) && Finite(c, d); }

// Devices of no size still get a usable mapping.
double PositiveOr1(double v) { return std::isfinite(v) && v > 0 ? v : 1; }

}  // namespace

Surface::Surface(double deviceWidth, double deviceHeight, double twipsPerPixel)
    : deviceWidth_(PositiveOr1(deviceWidth)),
      deviceHeight_(PositiveOr1(deviceHeight)),
      twipsPerPixel_(PositiveOr1(twipsPerPixel)) {
  // Needs the three checked members above: 200 pixels at 15 twips each give a scale width of 3000.
  SetTwipsScale();
}

void Surface::SetDeviceSize(double width, double height) {
  deviceWidth_ = PositiveOr1(width);
  deviceHeight_ = PositiveOr1(height);
  if (twipsScale_) SetTwipsScale();
}

void Surface::Scale(double x1, double y1, double x2, double y2) {
  if (!Finite(x1, y1, x2, y2)) return;
  double w = x2 - x1;
  double h = y2 - y1;
  // Two finite corners can still lie so far apart that their difference overflows, and a zero
  // extent would make DeviceX or DeviceY divide by zero.
  if (!Finite(w, h) || w == 0 || h == 0) return;
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = w;
  scaleHeight_ = h;
  twipsScale_ = false;
}

void Surface::SetTwipsScale() {
  scaleLeft_ = 0;
  scaleTop_ = 0;
  scaleWidth_ = deviceWidth_ * twipsPerPixel_;
  scaleHeight_ = deviceHeight_ * twipsPerPixel_;
  twipsScale_ = true;
}

void Surface::SetFillStyle(int style) {
  // Compared as an int before narrowing, so a large value cannot wrap into the valid range.
  if (style >= kFillSolid && style <= kFillDiagonalCross) fillStyle_ = static_cast<int16_t>(style);
}

void Surface::SetDrawMode(int mode) {
  if (mode == kCopyPen || mode == kNotXorPen) drawMode_ = static_cast<int16_t>(mode);
}

void Surface::SetDrawStyle(int style) {
  if (style >= kDrawSolid && style <= kDrawInvisible) drawStyle_ = static_cast<int16_t>(style);
}

void Surface::SetDrawWidth(int width) {
  drawWidth_ =
      static_cast<int16_t>(width < 1 ? 1 : (width > kMaxDrawWidth ? kMaxDrawWidth : width));
}

void Surface::SetFont(const FontSpec& font) {
  // Read before font_ is replaced, so that a size that is not finite leaves the old one in force
  // while the rest of the font changes.
  double size = font_.size;
  if (Finite(font.size)) size = font.size < 1 ? 1 : (font.size > 1000 ? 1000 : font.size);
  font_ = font;
  font_.size = static_cast<float>(size);
}

void Surface::SetCurrentX(double x) {
  if (Finite(x)) currentX_ = x;
}

void Surface::SetCurrentY(double y) {
  if (Finite(y)) currentY_ = y;
}

void Surface::Cls() {
  MoveTo(0, 0);
  textRight_ = 0;
  RenderCls();
}

void Surface::PSet(double x, double y, Rgb c) {
  if (!Finite(x, y)) return;
  MoveTo(x, y);
  RenderPoint(x, y, c & 0xFFFFFF);
}

void Surface::Line(double x1, double y1, double x2, double y2, Rgb c) {
  if (!Finite(x1, y1, x2, y2)) return;
  MoveTo(x2, y2);
  RenderLine(x1, y1, x2, y2, c & 0xFFFFFF);
}

// The old position is passed by value, so it survives as the start when Line moves the position.
// After ForgetPosition it is not a number, and Line then draws nothing.
void Surface::LineTo(double x, double y, Rgb c) { Line(currentX_, currentY_, x, y, c); }

void Surface::Box(double x1, double y1, double x2, double y2, Rgb c) {
  if (!Finite(x1, y1, x2, y2)) return;
  MoveTo(x2, y2);
  RenderBox(x1, y1, x2, y2, c & 0xFFFFFF, false);
}

void Surface::FilledBox(double x1, double y1, double x2, double y2, Rgb c) {
  if (!Finite(x1, y1, x2, y2)) return;
  MoveTo(x2, y2);
  RenderBox(x1, y1, x2, y2, c & 0xFFFFFF, true);
}

void Surface::Circle(double cx, double cy, double r, Rgb c) {
  if (!Finite(cx, cy) || !Finite(r) || r < 0) return;
  MoveTo(cx, cy);
  RenderCircle(cx, cy, r, c & 0xFFFFFF);
}

void Surface::Ellipse(double cx, double cy, double rx, double ry, Rgb c) {
  if (!Finite(cx, cy, rx, ry) || rx < 0 || ry < 0) return;
  MoveTo(cx, cy);
  RenderEllipse(cx, cy, rx, ry, c & 0xFFFFFF);
}

double Surface::ArcSweep(double a0, double a1) {
  double raw = a1 - a0;
  if (!Finite(a0, a1) || !Finite(raw)) return -1;
  if (raw >= kTwoPi) return kTwoPi;
  if (raw >= 0) return raw;
  // A negative difference lies above -2 pi after fmod, so one turn brings it into range: from 3
  // pi/2 to pi/2 the difference is -pi and the sweep pi.
  double s = std::fmod(raw, kTwoPi) + kTwoPi;
  // Exactly one or more whole turns backwards leave a remainder of zero, and a tiny negative one
  // can round up to 2 pi; both count as no sweep, not as a full circle.
  return s >= kTwoPi ? 0 : s;
}

void Surface::DrawArc(double cx, double cy, double r, double a0, double a1, Rgb c, bool pie) {
  if (!Finite(cx, cy) || !Finite(r) || r < 0) return;
  double sweep = ArcSweep(a0, a1);
  if (sweep < 0) return;
  MoveTo(cx, cy);
  // A zero sweep has still moved the position to the centre; just the rendering is left out.
  if (sweep > 0) RenderArc(cx, cy, r, a0, a1, sweep, c & 0xFFFFFF, pie);
}

void Surface::Arc(double cx, double cy, double r, double a0, double a1, Rgb c) {
  DrawArc(cx, cy, r, a0, a1, c, false);
}

void Surface::Pie(double cx, double cy, double r, double a0, double a1, Rgb c) {
  DrawArc(cx, cy, r, a0, a1, c, true);
}

void Surface::Outlines(const std::vector<Outline>& outlines, const SideBySide& sideBySide) {
  // A filtered copy, so renderers meet valid outlines with masked colours. The position moves
  // along with each valid outline and ends where single calls would have left it.
  std::vector<Outline> checked;
  checked.reserve(outlines.size());
  for (const Outline& o : outlines) {
    Outline c = o;
    c.colour &= 0xFFFFFF;
    if (o.kind == Outline::Kind::Line) {
      if (!Finite(o.x1, o.y1, o.x2, o.y2)) continue;
      MoveTo(o.x2, o.y2);
    } else {
      if (!Finite(o.x1, o.y1) || !Finite(o.r) || o.r < 0) continue;
      if (o.kind == Outline::Kind::Arc) {
        const double sweep = ArcSweep(o.a0, o.a1);
        if (sweep < 0) continue;
        MoveTo(o.x1, o.y1);
        // Dropped after the move, as in DrawArc, because renderers are promised a sweep above
        // zero.
        if (sweep == 0) continue;
      } else {
        MoveTo(o.x1, o.y1);
      }
    }
    checked.push_back(c);
  }
  if (!checked.empty()) RenderOutlines(checked, sideBySide);
}

void Surface::RenderOutline(const Outline& o) {
  switch (o.kind) {
    case Outline::Kind::Line:
      RenderLine(o.x1, o.y1, o.x2, o.y2, o.colour);
      break;
    case Outline::Kind::Circle:
      RenderCircle(o.x1, o.y1, o.r, o.colour);
      break;
    case Outline::Kind::Arc:
      // An Outline carries no sweep, so it is worked out again from the angles that passed the
      // check in Outlines.
      RenderArc(o.x1, o.y1, o.r, o.a0, o.a1, ArcSweep(o.a0, o.a1), o.colour, false);
      break;
  }
}

void Surface::RenderOutlines(const std::vector<Outline>& outlines, const SideBySide&) {
  for (const Outline& o : outlines) RenderOutline(o);
}

void Surface::DrawParts(int parts, const PartDrawing& draw, const SideBySide& sideBySide) {
  if (parts > 0) RenderParts(parts, draw, sideBySide);
}

void Surface::RenderParts(int parts, const PartDrawing& draw, const SideBySide&) {
  for (int part = 0; part < parts; ++part) draw(part, *this);
}

// Not-a-number marks the missing position. The setters refuse such values, and HasPosition wants
// both coordinates, so setting one alone does not restore it.
void Surface::ForgetPosition() { currentX_ = currentY_ = std::numeric_limits<double>::quiet_NaN(); }

bool Surface::HasPosition() const { return Finite(currentX_, currentY_); }

// Device size, twips per pixel and textRight_ stay this surface's own. With the twips flag taken
// over, a later SetDeviceSize works out the scale afresh from this device.
void Surface::TakeStateOf(const Surface& other) {
  twipsScale_ = other.twipsScale_;
  scaleLeft_ = other.scaleLeft_;
  scaleTop_ = other.scaleTop_;
  scaleWidth_ = other.scaleWidth_;
  scaleHeight_ = other.scaleHeight_;
  foreColor_ = other.foreColor_;
  backColor_ = other.backColor_;
  fillColor_ = other.fillColor_;
  fillStyle_ = other.fillStyle_;
  drawMode_ = other.drawMode_;
  drawStyle_ = other.drawStyle_;
  drawWidth_ = other.drawWidth_;
  font_ = other.font_;
  currentX_ = other.currentX_;
  currentY_ = other.currentY_;
}

namespace {

// Replaces byte for byte, so a CR LF pair becomes two blanks and counts as two when measured.
std::string OneLine(std::string_view text) {
  std::string s(text);
  for (char& ch : s) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  return s;
}

}  // namespace

void Surface::Print(std::string_view text, bool lineEnd) {
  std::string line = OneLine(text);
  // Kept before MoveTo below, since RenderText needs the place where the text starts.
  double x = currentX_;
  double y = currentY_;
  const double end = x + (scaleWidth_ < 0 ? -1 : 1) * MeasureTextWidth(line);
  // Compared in pixels because a mirrored scale runs backwards in user units: with ScaleLeft 100
  // and ScaleWidth -100 on 200 pixels, text 10 wide at x 50 ends at x 40, which is pixel 120,
  // right of its start at 100.
  textRight_ = std::max({textRight_, DeviceX(x), DeviceX(end)});
  if (lineEnd) {
    // TextHeight is signed, so the next line is lower on the device in either direction: with a
    // negative ScaleHeight and a height of 5, y goes from 40 to 35.
    MoveTo(scaleLeft_, y + TextHeight());
  } else {
    MoveTo(end, y);
  }
  RenderText(x, y, line, lineEnd);
}

double Surface::TextWidth(std::string_view text) const {
  return (scaleWidth_ < 0 ? -1 : 1) * MeasureTextWidth(OneLine(text));
}

double Surface::TextHeight(std::string_view) const {
  return (scaleHeight_ < 0 ? -1 : 1) * MeasureTextHeight();
}

}  // namespace tv
