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

 private:
  // A surface drawing on a layer of this one's size.
  QImageSurface(QImage layer, double dpi);
  // Up to `count` transparent layers of the picture's size, kept between
  // batches; none when they would take too much memory.
  std::vector<QImage> TakeLayers(int count);
  // Lays the layers on the picture in their order, band by band side by
  // side, and keeps them for the next batch.
  void LayOn(std::vector<QImage>& layers, const SideBySide& sideBySide);

  void EndHeldPainter();
  void Changed() const {
    if (changed_) changed_();
  }

  QImage image_;
  std::optional<QPainter> painter_;
  bool held_ = false;
  std::function<void()> changed_;
  std::vector<QImage> spareLayers_;
};

}  // namespace tv
