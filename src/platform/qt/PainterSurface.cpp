#include "platform/qt/PainterSurface.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "geometry/Constants.h"
#include "platform/qt/Text1252.h"

namespace tv {

namespace {

// A tab moves a text on to the next stop, every eight average characters of
// its font, as a text box sets them: Qt's own stops stand a fixed distance
// apart whatever the font's size.
constexpr qreal kCharactersPerTab = 8;

// Calls `run(piece, at)` for each piece of `text` between its tabs, `at` the
// piece's advance from the text's start; the advance of the whole text.
template <typename Run>
qreal ByTabStops(const QFontMetricsF& fm, const QString& text, Run run) {
  if (!text.contains(QLatin1Char('\t'))) {
    run(text, 0);
    return fm.horizontalAdvance(text);
  }
  const qreal stop = kCharactersPerTab * fm.averageCharWidth();
  qreal at = 0;
  bool first = true;
  for (const QString& piece : text.split(QLatin1Char('\t'))) {
    if (!first && stop > 0) at = (std::floor(at / stop + 1e-9) + 1) * stop;
    first = false;
    if (piece.isEmpty()) continue;
    run(piece, at);
    at += fm.horizontalAdvance(piece);
  }
  return at;
}

// Beyond this many pixels from the device a coordinate is clipped or the shape
// is left out, so the rasteriser never sees values it cannot hold.
constexpr double kFar = 1e7;
// Round shapes larger than this are left out: nothing of their outline near
// the device could be told from a straight line, and flattening them is slow.
constexpr double kMaxRadius = 4e6;

double Px(double v) { return std::nearbyint(v); }

// Liang-Barsky clipping of a segment to a rectangle; false when nothing is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom) {
  double t0 = 0, t1 = 1;
  double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  double nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  x2 = nx2;
  y2 = ny2;
  return true;
}

bool Far(double v) { return std::fabs(v) > kFar; }

}  // namespace

class PainterSurface::Scope {
 public:
  explicit Scope(PainterSurface& s) : s_(s), p_(s.BeginPainting()) {
    if (p_) {
      p_->setRenderHint(QPainter::Antialiasing, false);
      p_->setRenderHint(QPainter::TextAntialiasing, s.textAntialias_);
      p_->setBackgroundMode(Qt::TransparentMode);
      p_->resetTransform();
    }
  }
  ~Scope() {
    if (p_) s_.EndPainting(p_);
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  QPainter* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  QPainter& operator*() const { return *p_; }

 private:
  PainterSurface& s_;
  QPainter* p_;
};

PainterSurface::PainterSurface(double deviceWidth, double deviceHeight, double twipsPerPixel,
                               double dashUnit, bool notXor, bool textAntialias)
    : Surface(deviceWidth, deviceHeight, twipsPerPixel),
      dashUnit_(dashUnit >= 1 ? dashUnit : 1),
      notXor_(notXor),
      textAntialias_(textAntialias) {}

QFont PainterSurface::QtFont() const {
  const FontSpec& f = Font();
  QFont q(FromCore(f.name));
  q.setPointSizeF(f.size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikethrough);
  if (!textAntialias_) q.setStyleStrategy(QFont::NoAntialias);
  return q;
}

void PainterSurface::SetMode(QPainter& p) const {
  p.setCompositionMode(notXor_ && DrawMode() == kNotXorPen
                           ? QPainter::RasterOp_NotSourceXorDestination
                           : QPainter::CompositionMode_SourceOver);
}

QColor PainterSurface::Colour(Rgb c) const {
  if (grey_) {
    const int g = qGray(RedOf(c), GreenOf(c), BlueOf(c));
    return QColor(g, g, g);
  }
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QPen PainterSurface::MakePen(Rgb c) const {
  if (DrawStyle() == kDrawInvisible) return QPen(Qt::NoPen);
  int w = DrawWidth();
  QPen pen(Colour(c));
  pen.setCosmetic(true);
  if (w > 1) {
    // Wide pens are round and always solid.
    pen.setWidth(w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }
  pen.setWidth(1);
  // Flat caps leave a line's last pixel out, so lines joined end to end touch
  // each pixel once also in not-XOR mode.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  QList<qreal> pattern;
  switch (DrawStyle()) {
    case kDrawDash:
      pattern = {8, 4};
      break;
    case kDrawDot:
      pattern = {2, 2};
      break;
    case kDrawDashDot:
      pattern = {8, 3, 2, 3};
      break;
    case kDrawDashDotDot:
      pattern = {8, 3, 2, 3, 2, 3};
      break;
    default:
      break;
  }
  if (!pattern.isEmpty()) {
    for (qreal& v : pattern) v *= dashUnit_;
    pen.setDashPattern(pattern);
  }
  return pen;
}

QBrush PainterSurface::MakeBrush() const {
  Qt::BrushStyle style = Qt::NoBrush;
  switch (FillStyle()) {
    case kFillSolid:
      style = Qt::SolidPattern;
      break;
    case kFillHorizontal:
      style = Qt::HorPattern;
      break;
    case kFillVertical:
      style = Qt::VerPattern;
      break;
    // Qt's backward diagonal rises to the right on the device.
    case kFillUpwardDiagonal:
      style = Qt::BDiagPattern;
      break;
    case kFillDownwardDiagonal:
      style = Qt::FDiagPattern;
      break;
    case kFillCross:
      style = Qt::CrossPattern;
      break;
    case kFillDiagonalCross:
      style = Qt::DiagCrossPattern;
      break;
    default:
      break;
  }
  return QBrush(Colour(FillColor()), style);
}

bool PainterSurface::HatchByHand() const {
  return dashUnit_ > 1 && FillStyle() >= kFillHorizontal && FillStyle() <= kFillDiagonalCross;
}

// Qt's hatch patterns repeat every 8 device pixels, too fine to see on paper,
// and brush transforms do not reach every paint engine; a fine device gets
// the same hatch drawn as lines 8 steps apart, aligned to the device.
void PainterSurface::HatchShape(QPainter& p, const QPainterPath& shape) const {
  const double step = 8 * dashUnit_;
  QRectF area = shape.boundingRect().intersected(
      QRectF(-step, -step, DeviceWidth() + 2 * step, DeviceHeight() + 2 * step));
  if (area.isEmpty()) return;
  const int style = FillStyle();
  const bool horizontal = style == kFillHorizontal || style == kFillCross;
  const bool vertical = style == kFillVertical || style == kFillCross;
  const bool rising = style == kFillUpwardDiagonal || style == kFillDiagonalCross;
  const bool falling = style == kFillDownwardDiagonal || style == kFillDiagonalCross;
  const double l = area.left(), t = area.top(), r = area.right(), b = area.bottom();
  auto first = [step](double v) { return std::floor(v / step) * step; };
  p.save();
  p.setClipPath(shape, Qt::IntersectClip);
  QPen pen(Colour(FillColor()));
  pen.setCosmetic(true);
  pen.setWidthF(dashUnit_);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (horizontal) {
    for (double y = first(t); y <= b; y += step) p.drawLine(QPointF(l, y), QPointF(r, y));
  }
  if (vertical) {
    for (double x = first(l); x <= r; x += step) p.drawLine(QPointF(x, t), QPointF(x, b));
  }
  if (rising) {  // x + y = c
    for (double c = first(l + t); c <= r + b; c += step) {
      p.drawLine(QPointF(c - b, b), QPointF(c - t, t));
    }
  }
  if (falling) {  // x - y = c
    for (double c = first(l - b); c <= r - t; c += step) {
      p.drawLine(QPointF(c + t, t), QPointF(c + b, b));
    }
  }
  p.restore();
}

void PainterSurface::Fill(QPainter& p, const QPainterPath& shape) const {
  if (HatchByHand()) {
    HatchShape(p, shape);
    p.setBrush(Qt::NoBrush);
  } else {
    p.setBrush(MakeBrush());
  }
}

void PainterSurface::RenderCls() {
  Scope p(*this);
  if (!p) return;
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRectF(0, 0, DeviceWidth(), DeviceHeight()), Colour(BackColor()));
}

void PainterSurface::RenderPoint(double x, double y, Rgb c) {
  double dx = Px(DeviceX(x)), dy = Px(DeviceY(y));
  if (Far(dx) || Far(dy)) return;
  Scope p(*this);
  if (!p) return;
  SetMode(*p);
  QPen pen(Colour(c));
  pen.setCosmetic(true);
  pen.setWidth(DrawWidth());
  pen.setCapStyle(DrawWidth() > 1 ? Qt::RoundCap : Qt::SquareCap);
  p->setPen(pen);
  p->drawPoint(QPointF(dx, dy));
}

void PainterSurface::RenderLine(double x1, double y1, double x2, double y2, Rgb c) {
  if (DrawStyle() == kDrawInvisible) return;
  double dx1 = DeviceX(x1), dy1 = DeviceY(y1), dx2 = DeviceX(x2), dy2 = DeviceY(y2);
  // Only an absurdly small scale sends a finite point to infinity.
  if (!std::isfinite(dx1) || !std::isfinite(dy1) || !std::isfinite(dx2) || !std::isfinite(dy2)) {
    return;
  }
  if (Far(dx1) || Far(dy1) || Far(dx2) || Far(dy2)) {
    double m = DrawWidth() + 2.0;
    if (!ClipSegment(dx1, dy1, dx2, dy2, -m, -m, DeviceWidth() + m, DeviceHeight() + m)) return;
  }
  Scope p(*this);
  if (!p) return;
  SetMode(*p);
  p->setPen(MakePen(c));
  p->drawLine(QPointF(Px(dx1), Px(dy1)), QPointF(Px(dx2), Px(dy2)));
}

void PainterSurface::RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) {
  // Corners far off the device are pulled in to just beyond its edge.
  double m = DrawWidth() + 2.0;
  auto clampX = [&](double v) { return std::clamp(Px(DeviceX(v)), -m, DeviceWidth() + m); };
  auto clampY = [&](double v) { return std::clamp(Px(DeviceY(v)), -m, DeviceHeight() + m); };
  double l = clampX(x1), r = clampX(x2), t = clampY(y1), b = clampY(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  Scope p(*this);
  if (!p) return;
  SetMode(*p);
  if (filled) {
    // Both corner pixels belong to the box; one fill, so not-XOR stays exact.
    p->fillRect(QRectF(l, t, r - l + 1, b - t + 1), Colour(c));
    return;
  }
  QRectF rect(l, t, r - l, b - t);
  QPainterPath shape;
  shape.addRect(rect);
  Fill(*p, shape);
  p->setPen(MakePen(c));
  p->drawRect(rect);
}

void PainterSurface::DrawRound(double cx, double cy, double rxPx, double ryPx, Rgb c) {
  if (rxPx > kMaxRadius || ryPx > kMaxRadius) return;
  double dx = Px(DeviceX(cx)), dy = Px(DeviceY(cy));
  double rx = Px(rxPx), ry = Px(ryPx);
  double m = DrawWidth() + 2.0;
  if (dx + rx < -m || dx - rx > DeviceWidth() + m || dy + ry < -m || dy - ry > DeviceHeight() + m) {
    return;
  }
  Scope p(*this);
  if (!p) return;
  SetMode(*p);
  QRectF rect(dx - rx, dy - ry, 2 * rx, 2 * ry);
  QPainterPath shape;
  shape.addEllipse(rect);
  Fill(*p, shape);
  p->setPen(MakePen(c));
  p->drawEllipse(rect);
}

void PainterSurface::RenderCircle(double cx, double cy, double r, Rgb c) {
  DrawRound(cx, cy, r * PixelsPerUnitX(), r * PixelsPerUnitX(), c);
}

void PainterSurface::RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) {
  DrawRound(cx, cy, rx * PixelsPerUnitX(), ry * PixelsPerUnitY(), c);
}

void PainterSurface::RenderArc(double cx, double cy, double r, double a0, double, double sweep,
                               Rgb c, bool pie) {
  double rPx = r * PixelsPerUnitX();
  if (rPx > kMaxRadius) return;
  double dx = Px(DeviceX(cx)), dy = Px(DeviceY(cy));
  double rr = Px(rPx);
  double m = DrawWidth() + 2.0;
  if (dx + rr < -m || dx - rr > DeviceWidth() + m || dy + rr < -m || dy - rr > DeviceHeight() + m) {
    return;
  }
  // Qt's angles run counter-clockwise as seen on the device; the user frame may
  // be mirrored in x, in y or in both.
  bool xRight = ScaleWidth() > 0;
  bool yUp = ScaleHeight() < 0;
  double start = a0 * 180 / kPi;
  if (!xRight) start = 180 - start;
  if (!yUp) start = -start;
  double span = sweep * 180 / kPi;
  if (xRight != yUp) span = -span;
  QRectF rect(dx - rr, dy - rr, 2 * rr, 2 * rr);
  QPainterPath path;
  if (pie) {
    path.moveTo(dx, dy);
    path.arcTo(rect, start, span);
    path.closeSubpath();
  } else {
    path.arcMoveTo(rect, start);
    path.arcTo(rect, start, span);
  }
  Scope p(*this);
  if (!p) return;
  SetMode(*p);
  if (pie)
    Fill(*p, path);
  else
    p->setBrush(Qt::NoBrush);
  p->setPen(MakePen(c));
  p->drawPath(path);
}

void PainterSurface::RenderText(double x, double y, const std::string& text, bool) {
  double dx = Px(DeviceX(x)), dy = Px(DeviceY(y));
  if (Far(dx) || Far(dy) || text.empty()) return;
  Scope p(*this);
  if (!p) return;
  QFont font = FontDevice() ? QFont(QtFont(), FontDevice()) : QtFont();
  QFontMetricsF fm = Metrics();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setFont(font);
  p->setPen(Colour(ForeColor()));
  ByTabStops(fm, FromCore(text), [&](const QString& run, qreal at) {
    p->drawText(QPointF(dx + at, dy + fm.ascent()), run);
  });
}

QFontMetricsF PainterSurface::Metrics() const {
  QPaintDevice* device = FontDevice();
  return device ? QFontMetricsF(QFont(QtFont(), device), device) : QFontMetricsF(QtFont());
}

double PainterSurface::TextPixels(const std::string& text) const {
  return ByTabStops(Metrics(), FromCore(text), [](const QString&, qreal) {});
}

double PainterSurface::MeasureTextWidth(const std::string& text) const {
  return TextPixels(text) / PixelsPerUnitX();
}

double PainterSurface::MeasureTextHeight() const { return Metrics().height() / PixelsPerUnitY(); }

}  // namespace tv
