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

QPainter* QImageSurface::BeginPainting() {
  Changed();
  painter_.emplace();
  if (!painter_->begin(&image_)) {
    painter_.reset();
    return nullptr;
  }
  return &*painter_;
}

void QImageSurface::EndPainting(QPainter*) {
  if (painter_) painter_->end();
  painter_.reset();
}

}  // namespace tv
