#pragma once
// A drawing surface that rasterises every primitive into a 32-bit pixel buffer
// without Qt, so that the core's drawing can be timed with the work a picture
// does per primitive: clipped lines, circle outlines and fills, boxes, and
// arcs flattened into segments. Lines are one pixel wide (a wider pen stamps a
// square per pixel); line styles draw solid; text is measured, not drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace tv {

class RasterSurface : public Surface {
 public:
  RasterSurface(int width, int height)
      : Surface(width, height, 15), w_(width), h_(height), pixels_(std::size_t(width) * height) {}

  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  // The work done so far: straight segments stepped and pixels written.
  long long SegmentsDrawn() const { return segments_; }
  long long PixelsWritten() const { return written_; }

 protected:
  void RenderCls() override { std::fill(pixels_.begin(), pixels_.end(), BackColor()); }
  void RenderPoint(double x, double y, Rgb c) override {
    Stamp(static_cast<int>(Round0(DeviceX(x))), static_cast<int>(Round0(DeviceY(y))), c);
  }
  void RenderLine(double x1, double y1, double x2, double y2, Rgb c) override {
    Segment(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2), c);
  }
  void RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) override {
    const double dx1 = DeviceX(x1), dy1 = DeviceY(y1), dx2 = DeviceX(x2), dy2 = DeviceY(y2);
    if (filled || FillStyle() == kFillSolid) FillRect(dx1, dy1, dx2, dy2, filled ? c : FillColor());
    Segment(dx1, dy1, dx2, dy1, c);
    Segment(dx2, dy1, dx2, dy2, c);
    Segment(dx2, dy2, dx1, dy2, c);
    Segment(dx1, dy2, dx1, dy1, c);
  }
  void RenderCircle(double cx, double cy, double r, Rgb c) override {
    const double rp = r * PixelsPerUnitX();
    Round(DeviceX(cx), DeviceY(cy), rp, rp, c);
  }
  void RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) override {
    Round(DeviceX(cx), DeviceY(cy), rx * PixelsPerUnitX(), ry * PixelsPerUnitY(), c);
  }
  void RenderArc(double cx, double cy, double r, double a0, double, double sweep, Rgb c,
                 bool pie) override {
    const double rx = r * PixelsPerUnitX(), ry = r * PixelsPerUnitY();
    const double dcx = DeviceX(cx), dcy = DeviceY(cy);
    const int n = Segments(sweep, std::max(rx, ry));
    // Stepped by rotation: one sine and cosine for the whole arc.
    const double step = sweep / n, cs = std::cos(step), sn = std::sin(step);
    double u = std::cos(a0), v = std::sin(a0);
    double px = dcx + rx * u, py = dcy - ry * v;
    if (pie) Segment(dcx, dcy, px, py, c);
    for (int i = 1; i <= n; ++i) {
      const double nu = u * cs - v * sn;
      v = u * sn + v * cs;
      u = nu;
      const double qx = dcx + rx * u, qy = dcy - ry * v;
      Segment(px, py, qx, qy, c);
      px = qx;
      py = qy;
    }
    if (pie) Segment(px, py, dcx, dcy, c);
  }
  void RenderText(double, double, const std::string& text, bool) override {
    textChars_ += text.size();
  }
  double MeasureTextWidth(const std::string& text) const override {
    return 7.0 * static_cast<double>(text.size()) / PixelsPerUnitX();
  }
  double MeasureTextHeight() const override { return 13.0 / PixelsPerUnitY(); }

 private:
  static long Round0(double x) { return std::lrint(x); }
  void Put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    ++written_;
    uint32_t& p = pixels_[std::size_t(y) * w_ + x];
    p = DrawMode() == kNotXorPen ? (~(p ^ c)) & 0xFFFFFF : c;
  }
  void Stamp(int x, int y, Rgb c) {
    const int w = DrawWidth();
    if (w <= 1) {
      Put(x, y, c);
      return;
    }
    for (int j = -w / 2; j < w - w / 2; ++j)
      for (int i = -w / 2; i < w - w / 2; ++i) Put(x + i, y + j, c);
  }
  // Clipped to the buffer (Liang-Barsky), then stepped pixel by pixel.
  void Segment(double x1, double y1, double x2, double y2, Rgb c) {
    ++segments_;
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + 1, w_ - x1, y1 + 1, h_ - y1};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return;
    }
    int ax = static_cast<int>(Round0(x1 + t0 * dx)), ay = static_cast<int>(Round0(y1 + t0 * dy));
    const int bx = static_cast<int>(Round0(x1 + t1 * dx)),
              by = static_cast<int>(Round0(y1 + t1 * dy));
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    const int ex = std::abs(bx - ax), ey = -std::abs(by - ay);
    int err = ex + ey;
    for (;;) {
      Stamp(ax, ay, c);
      if (ax == bx && ay == by) break;
      const int e2 = 2 * err;
      if (e2 >= ey) {
        err += ey;
        ax += sx;
      }
      if (e2 <= ex) {
        err += ex;
        ay += sy;
      }
    }
  }
  void FillRect(double x1, double y1, double x2, double y2, Rgb c) {
    const int l = std::max(0, static_cast<int>(Round0(std::min(x1, x2))));
    const int r = std::min(w_ - 1, static_cast<int>(Round0(std::max(x1, x2))));
    const int t = std::max(0, static_cast<int>(Round0(std::min(y1, y2))));
    const int b = std::min(h_ - 1, static_cast<int>(Round0(std::max(y1, y2))));
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) Put(x, y, c);
  }
  // An ellipse: its interior by the fill settings, then its outline.
  void Round(double cx, double cy, double rx, double ry, Rgb c) {
    if (FillStyle() == kFillSolid) {
      const int t = std::max(0, static_cast<int>(std::ceil(cy - ry)));
      const int b = std::min(h_ - 1, static_cast<int>(std::floor(cy + ry)));
      for (int y = t; y <= b; ++y) {
        const double v = (y - cy) / (ry > 0 ? ry : 1);
        const double half = rx * std::sqrt(std::max(0.0, 1 - v * v));
        const int l = std::max(0, static_cast<int>(std::ceil(cx - half)));
        const int r = std::min(w_ - 1, static_cast<int>(std::floor(cx + half)));
        for (int x = l; x <= r; ++x) Put(x, y, FillColor());
      }
    }
    const int n = Segments(6.283185307179586, std::max(rx, ry));
    const double step = 6.283185307179586 / n, cs = std::cos(step), sn = std::sin(step);
    double u = 1, v = 0;
    double px = cx + rx, py = cy;
    for (int i = 1; i <= n; ++i) {
      const double nu = u * cs - v * sn;
      v = u * sn + v * cs;
      u = nu;
      const double qx = cx + rx * u, qy = cy - ry * v;
      Segment(px, py, qx, qy, c);
      px = qx;
      py = qy;
    }
  }

  // Chords that stray at most a quarter pixel from the curve, as a flattened
  // curve of a raster engine does.
  static int Segments(double sweep, double radiusPixels) {
    if (radiusPixels <= 0.25) return 4;
    const double chord = 2 * std::acos(1 - 0.25 / radiusPixels);
    return std::clamp(static_cast<int>(std::ceil(sweep / chord)), 4, 4096);
  }

  int w_, h_;
  std::vector<uint32_t> pixels_;
  std::size_t textChars_ = 0;
  long long segments_ = 0;
  long long written_ = 0;
};

}  // namespace tv
