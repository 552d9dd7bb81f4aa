#pragma once
// A persistent picture: everything drawn stays in an RGB32 image until it is
// cleared, so widgets, the clipboard and PNG files all take the same pixels.
#include <QImage>
#include <functional>
#include <optional>
#include <vector>

#include "platform/qt/PainterSurface.h"

namespace tv {

class QImageSurface : public PainterSurface {
 public:
  // Sizes below 1 pixel become 1; dpi sets the twips scale and font sizes.
  QImageSurface(int width, int height, double dpi = 96);

  const QImage& Image() const { return image_; }
  // Keeps what fits at the top-left corner; new area is painted in BackColor.
  void Resize(int width, int height);
  void HoldDevice(bool held) override;
  // Called before every change of the pixels (a primitive, a clear, a resize;
  // once for all that a held device draws), so that whatever shows the image
  // can schedule its repaint.
  void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }
  // Bytes of the layers that drawings side by side hold at this moment, in
  // all pictures together: none once each drawing is done.
  static long long LayerBytesHeld();

 protected:
  QPainter* BeginPainting() override;
  void EndPainting(QPainter* painter) override;
  QPaintDevice* FontDevice() const override { return const_cast<QImage*>(&image_); }
  // Many solid one-pixel outlines drawn in copy mode go in runs, each run drawn
  // on a layer of its own side by side; the layers are laid on the picture in
  // their order, so every pixel takes the colour of the last outline on it.
  void RenderOutlines(const std::vector<Outline>& outlines, const SideBySide& sideBySide) override;
  // Parts drawn in copy mode go on layers of their own side by side, laid on
  // the picture in their order likewise.
  void RenderParts(int parts, const PartDrawing& draw, const SideBySide& sideBySide) override;
  // A layer's primitives, each widening the device box it was drawn in.
  void RenderPoint(double x, double y, Rgb c) override;
  void RenderLine(double x1, double y1, double x2, double y2, Rgb c) override;
  void RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) override;
  void RenderCircle(double cx, double cy, double r, Rgb c) override;
  void RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) override;
  void RenderArc(double cx, double cy, double r, double a0, double a1, double sweep, Rgb c,
                 bool pie) override;
  void RenderText(double x, double y, const std::string& text, bool lineEnd) override;

 private:
  // A surface drawing on a layer of this one's size.
  QImageSurface(QImage layer, double dpi);
  // Up to `count` transparent layers of the picture's size, fewer where they
  // would take too much memory; none when fewer than two could be had. Those
  // the drawing kept from its last batch are taken first.
  std::vector<QImage> TakeLayers(int count, const SideBySide& sideBySide) const;
  // Lays the layers on the picture in their order, band by band side by
  // side, each within its box, and leaves them transparent with the drawing
  // for its next batch.
  void LayOn(std::vector<QImage>& layers, const std::vector<QRect>& boxes,
             const SideBySide& sideBySide);
  // Widens the box drawn in by the device box of user x0..x1, y0..y1, and
  // `reach` pixels around it.
  void Touch(double x0, double y0, double x1, double y1, double reach);
  // Pixels a primitive may reach beyond its geometry: its pen and rounding.
  double Reach() const { return DrawWidth() + 3.0; }

  void EndHeldPainter();
  void Changed() const {
    if (changed_) changed_();
  }

  QImage image_;
  std::optional<QPainter> painter_;
  bool held_ = false;
  std::function<void()> changed_;
  // A layer's box of pixels drawn in, while it is a layer.
  bool layer_ = false;
  QRect touched_;
};

}  // namespace tv
