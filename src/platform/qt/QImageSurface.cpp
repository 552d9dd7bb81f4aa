#include "platform/qt/QImageSurface.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr int kMaxSide = 32767;

int Side(int v) { return std::clamp(v, 1, kMaxSide); }

double Dpi(double dpi) { return std::isfinite(dpi) && dpi >= 1 ? dpi : 96; }

QImage MakeImage(int width, int height, double dpi, Rgb back) {
  QImage image(Side(width), Side(height), QImage::Format_RGB32);
  int dpm = static_cast<int>(std::lround(Dpi(dpi) / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(QColor(RedOf(back), GreenOf(back), BlueOf(back)));
  return image;
}

}  // namespace

QImageSurface::QImageSurface(int width, int height, double dpi)
    : PainterSurface(Side(width), Side(height), 1440 / Dpi(dpi), Dpi(dpi) / 96, true, false),
      image_(MakeImage(width, height, dpi, BackColor())) {}

void QImageSurface::Resize(int width, int height) {
  EndHeldPainter();
  if (Side(width) == image_.width() && Side(height) == image_.height()) return;
  Changed();
  QImage next = MakeImage(width, height, image_.dotsPerMeterX() * 0.0254, BackColor());
  {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  SetDeviceSize(image_.width(), image_.height());
}

namespace {

// The layer this thread draws a run of outlines on, while it does.
thread_local QPainter* tLayerPainter = nullptr;

constexpr std::size_t kOutlinesSideBySide = 1024;
constexpr std::size_t kMostRuns = 16;
// Layers beyond this many bytes in all are not worth the memory.
constexpr long long kMostLayerBytes = 512LL << 20;

}  // namespace

QPainter* QImageSurface::BeginPainting() {
  // A run's layer: the picture changes when the runs are laid on it.
  if (tLayerPainter) return tLayerPainter;
  if (held_ && painter_) return &*painter_;
  Changed();
  painter_.emplace();
  if (!painter_->begin(&image_)) {
    painter_.reset();
    return nullptr;
  }
  return &*painter_;
}

void QImageSurface::EndPainting(QPainter* painter) {
  if (painter == tLayerPainter || held_) return;
  if (painter_) painter_->end();
  painter_.reset();
}

void QImageSurface::EndHeldPainter() {
  if (!held_) return;
  held_ = false;
  if (painter_) EndPainting(&*painter_);
}

void QImageSurface::HoldDevice(bool held) {
  if (held) {
    held_ = true;
  } else {
    EndHeldPainter();
  }
}

void QImageSurface::RenderOutlines(const std::vector<Outline>& outlines,
                                   const SideBySide& sideBySide) {
  const int runs = static_cast<int>(std::min(outlines.size() / kOutlinesSideBySide, kMostRuns));
  const long long layerBytes = static_cast<long long>(image_.width()) * image_.height() * 4;
  std::vector<QImage> layers;
  if (sideBySide && runs >= 2 && DrawMode() == kCopyPen && DrawStyle() == kDrawSolid &&
      DrawWidth() == 1 && FillStyle() == kFillTransparent && layerBytes * runs <= kMostLayerBytes) {
    for (int run = 0; run < runs; ++run) {
      layers.emplace_back(image_.size(), QImage::Format_ARGB32_Premultiplied);
      if (layers.back().isNull()) {
        layers.clear();
        break;
      }
    }
  }
  if (layers.empty()) {
    const bool wasHeld = held_;
    held_ = true;
    PainterSurface::RenderOutlines(outlines, sideBySide);
    if (!wasHeld) EndHeldPainter();
    return;
  }
  EndHeldPainter();
  // Run k holds outlines [k n / runs, (k + 1) n / runs): the runs keep the order.
  const std::size_t n = outlines.size();
  sideBySide(runs, [&](int run) {
    QImage& layer = layers[static_cast<std::size_t>(run)];
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    tLayerPainter = &painter;
    const std::size_t from = n * static_cast<std::size_t>(run) / static_cast<std::size_t>(runs);
    const std::size_t to = n * static_cast<std::size_t>(run + 1) / static_cast<std::size_t>(runs);
    for (std::size_t k = from; k < to; ++k) RenderOutline(outlines[k]);
    tLayerPainter = nullptr;
  });
  // The pixels a run drew on are opaque; bands of rows are laid side by side.
  const int height = image_.height(), width = image_.width();
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  sideBySide(runs, [&](int band) {
    const int top = height * band / runs, bottom = height * (band + 1) / runs;
    for (const QImage& layer : layers) {
      for (int y = top; y < bottom; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(bits + stride * y);
        for (int x = 0; x < width; ++x)
          if (qAlpha(from[x]) == 255) to[x] = from[x];
      }
    }
  });
  // Whatever follows a drawing on the picture follows this one.
  if (QPainter* p = BeginPainting()) EndPainting(p);
}

}  // namespace tv
