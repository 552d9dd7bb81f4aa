/*
 * Turns the surface's drawing hooks into a list of DrawCall records that tests can query. Each
 * hook calls Record, which appends an entry with the drawing state of that moment, then fills in
 * the geometry of its shape; fields the shape has no use for keep their defaults. The queries at
 * the end only read the list.
 */
#include "platform/testing/RecordingSurface.h"

#include <cmath>

namespace tv {

// The reference points into calls_ and may dangle once another record is added, so the hooks fill
// it in at once.
DrawCall& RecordingSurface::Record(DrawKind kind, Rgb colour) {
  DrawCall& c = calls_.emplace_back();
  c.kind = kind;
  c.colour = colour;
  c.drawMode = DrawMode();
  c.drawStyle = DrawStyle();
  c.drawWidth = DrawWidth();
  c.fillStyle = FillStyle();
  c.fillColour = FillColor();
  c.font = Font();
  c.afterX = CurrentX();
  c.afterY = CurrentY();
  return c;
}

void RecordingSurface::RenderCls() { Record(DrawKind::Cls, BackColor()); }

void RecordingSurface::RenderPoint(double x, double y, Rgb c) {
  DrawCall& d = Record(DrawKind::Point, c);
  d.x1 = x;
  d.y1 = y;
}

void RecordingSurface::RenderLine(double x1, double y1, double x2, double y2, Rgb c) {
  DrawCall& d = Record(DrawKind::Line, c);
  d.x1 = x1;
  d.y1 = y1;
  d.x2 = x2;
  d.y2 = y2;
}

void RecordingSurface::RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) {
  // Filled boxes are a kind of their own, so counting Box leaves them out.
  DrawCall& d = Record(filled ? DrawKind::FilledBox : DrawKind::Box, c);
  d.x1 = x1;
  d.y1 = y1;
  d.x2 = x2;
  d.y2 = y2;
}

void RecordingSurface::RenderCircle(double cx, double cy, double r, Rgb c) {
  DrawCall& d = Record(DrawKind::Circle, c);
  d.x1 = cx;
  d.y1 = cy;
  d.r = r;
}

void RecordingSurface::RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) {
  DrawCall& d = Record(DrawKind::Ellipse, c);
  d.x1 = cx;
  d.y1 = cy;
  d.rx = rx;
  d.ry = ry;
}

void RecordingSurface::RenderArc(double cx, double cy, double r, double a0, double a1, double sweep,
                                 Rgb c, bool pie) {
  DrawCall& d = Record(pie ? DrawKind::Pie : DrawKind::Arc, c);
  d.x1 = cx;
  d.y1 = cy;
  d.r = r;
  d.a0 = a0;
  d.a1 = a1;
  d.sweep = sweep;
}

void RecordingSurface::RenderText(double x, double y, const std::string& text, bool lineEnd) {
  // The hook is given no colour for text, so the current ForeColor is recorded.
  DrawCall& d = Record(DrawKind::Text, ForeColor());
  d.x1 = x;
  d.y1 = y;
  d.text = text;
  d.lineEnd = lineEnd;
}

// Returns copies, which stay valid after Clear or further drawing.
std::vector<DrawCall> RecordingSurface::CallsOf(DrawKind kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

std::size_t RecordingSurface::Count(DrawKind kind) const {
  std::size_t n = 0;
  for (const DrawCall& c : calls_) n += c.kind == kind ? 1 : 0;
  return n;
}

const DrawCall& RecordingSurface::Last() const {
  // Static, so the reference returned for an empty list stays valid; one to a real call lasts only
  // until the list changes.
  static const DrawCall kNone;
  return calls_.empty() ? kNone : calls_.back();
}

std::vector<std::string> RecordingSurface::Texts() const {
  std::vector<std::string> out;
  for (const DrawCall& c : calls_) {
    if (c.kind == DrawKind::Text) out.push_back(c.text);
  }
  return out;
}

bool RecordingSurface::HasLine(double x1, double y1, double x2, double y2, double tol) const {
  // The tolerance is absolute, applies to each coordinate and includes its limit.
  auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
  for (const DrawCall& c : calls_) {
    if (c.kind != DrawKind::Line) continue;
    // Both ends must match within one record: a line from (0, 0) to (10, 5) is also found as (10,
    // 5) to (0, 0), but two lines meeting halfway are not.
    if ((near(c.x1, x1) && near(c.y1, y1) && near(c.x2, x2) && near(c.y2, y2)) ||
        (near(c.x1, x2) && near(c.y1, y2) && near(c.x2, x1) && near(c.y2, y1))) {
      return true;
    }
  }
  return false;
}

}  // namespace tv
