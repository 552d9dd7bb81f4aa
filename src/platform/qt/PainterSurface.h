#pragma once
// The drawing shared by the surfaces that paint through a QPainter: user
// coordinates are mapped to whole device pixels here and drawn without
// antialiasing at an identity transform, so the same call always covers the
// same pixels and hatches and dashes stay aligned to the device.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "platform/Surface.h"

class QPaintDevice;

namespace tv {

class PainterSurface : public Surface {
 public:
  // The Qt font a surface of this kind draws with.
  QFont QtFont() const;

 protected:
  // dashUnit: device pixels per pattern step of dashes and hatches.
  PainterSurface(double deviceWidth, double deviceHeight, double twipsPerPixel, double dashUnit,
                 bool notXor, bool textAntialias);

  // A painter ready for one primitive, or null when nothing can be drawn now.
  virtual QPainter* BeginPainting() = 0;
  virtual void EndPainting(QPainter* painter) = 0;
  // The device fonts are measured on.
  virtual QPaintDevice* FontDevice() const = 0;
  // Every colour drawn from now on as its grey (a printer set to greyscale).
  void SetGrey(bool grey) { grey_ = grey; }

  void RenderCls() override;
  void RenderPoint(double x, double y, Rgb c) override;
  void RenderLine(double x1, double y1, double x2, double y2, Rgb c) override;
  void RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) override;
  void RenderCircle(double cx, double cy, double r, Rgb c) override;
  void RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) override;
  void RenderArc(double cx, double cy, double r, double a0, double a1, double sweep, Rgb c,
                 bool pie) override;
  void RenderText(double x, double y, const std::string& text, bool lineEnd) override;
  double MeasureTextWidth(const std::string& text) const override;
  double MeasureTextHeight() const override;
  // A text's width in device pixels in the surface's font.
  virtual double TextPixels(const std::string& text) const;

 private:
  class Scope;
  QFontMetricsF Metrics() const;
  QColor Colour(Rgb c) const;
  QPen MakePen(Rgb c) const;
  QBrush MakeBrush() const;
  bool HatchByHand() const;
  void HatchShape(QPainter& p, const QPainterPath& shape) const;
  // The interior of a shape about to be drawn: a brush, or hatch lines on fine devices.
  void Fill(QPainter& p, const QPainterPath& shape) const;
  void SetMode(QPainter& p) const;
  void DrawRound(double cx, double cy, double rxPx, double ryPx, Rgb c);

  double dashUnit_;
  bool notXor_;
  bool textAntialias_;
  bool grey_ = false;
};

}  // namespace tv
