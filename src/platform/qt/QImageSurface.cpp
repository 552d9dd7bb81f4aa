#include "platform/qt/QImageSurface.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include <sys/mman.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
constexpr int kMostLayers = 16;
// Layers beyond this many bytes in all are not worth the memory.
constexpr long long kMostLayerBytes = 512LL << 20;

std::atomic<long long> gLayerBytes{0};

struct LayerMemory {
  void* at;
  std::size_t bytes;
};

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void FreeLayer(void* info) {
  const auto* memory = static_cast<LayerMemory*>(info);
  ::munmap(memory->at, memory->bytes);
  gLayerBytes -= static_cast<long long>(memory->bytes - kHugePage);
  delete memory;
}

// A transparent layer in memory of its own: the system clears each page on
// its first touch (most of a layer is never drawn on) and takes all of it
// back when the layer goes, whatever the allocator keeps. Where it can, it
// lays the layer on huge pages: a page fault each 2 MB, not each 4 KB.
QImage MakeLayer(QSize size) {
  const qsizetype stride = static_cast<qsizetype>(size.width()) * 4;
  const std::size_t bytes =
      static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height());
  const std::size_t mapped = bytes + kHugePage;
  void* at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return {};
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  uchar* pixels = static_cast<uchar*>(at) + (kHugePage - start % kHugePage) % kHugePage;
#ifdef MADV_HUGEPAGE
  if (bytes >= kHugePage) ::madvise(pixels, bytes, MADV_HUGEPAGE);
#endif
  auto* memory = new LayerMemory{at, mapped};
  gLayerBytes += static_cast<long long>(bytes);
  QImage layer(pixels, size.width(), size.height(), stride, QImage::Format_ARGB32_Premultiplied,
               FreeLayer, memory);
  if (layer.isNull()) FreeLayer(memory);
  return layer;
}

// The opaque pixels of a layer's row onto the picture's, four at a time where
// the processor can.
void LayRow(const QRgb* from, QRgb* to, int width) {
  int x = 0;
#ifdef __SSE2__
  // Signed comparison of the pixels with the sign bit flipped: alpha 255.
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const __m128i belowOpaque = _mm_set1_epi32(static_cast<int32_t>(0xFEFFFFFFu ^ 0x80000000u));
  for (; x + 4 <= width; x += 4) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
    const __m128i opaque = _mm_cmpgt_epi32(_mm_xor_si128(f, flip), belowOpaque);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                     _mm_or_si128(_mm_and_si128(opaque, f), _mm_andnot_si128(opaque, t)));
  }
#endif
  for (; x < width; ++x) to[x] = qAlpha(from[x]) == 255 ? from[x] : to[x];
}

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

QImageSurface::QImageSurface(QImage layer, double dpi)
    : PainterSurface(layer.width(), layer.height(), 1440 / Dpi(dpi), Dpi(dpi) / 96, true, false),
      image_(std::move(layer)) {}

long long QImageSurface::LayerBytesHeld() { return gLayerBytes.load(); }

namespace {

// The layers a drawing keeps between its batches, and the picture they are of.
struct KeptLayers {
  const QImageSurface* picture;
  std::vector<QImage> layers;
};

}  // namespace

std::vector<QImage> QImageSurface::TakeLayers(int count, const SideBySide& sideBySide) const {
  const long long layerBytes = static_cast<long long>(image_.width()) * image_.height() * 4;
  count = static_cast<int>(std::min<long long>({count, kMostLayers, kMostLayerBytes / layerBytes}));
  std::vector<QImage> layers;
  if (count < 2) return layers;
  if (sideBySide.kept && *sideBySide.kept) {
    auto* kept = static_cast<KeptLayers*>(sideBySide.kept->get());
    if (kept->picture == this) {
      for (QImage& layer : kept->layers)
        if (static_cast<int>(layers.size()) < count && layer.size() == image_.size())
          layers.push_back(std::move(layer));
      kept->layers.clear();
    }
  }
  while (static_cast<int>(layers.size()) < count) {
    layers.push_back(MakeLayer(image_.size()));
    if (layers.back().isNull()) return {};
  }
  return layers;
}

void QImageSurface::LayOn(std::vector<QImage>& layers, const std::vector<QRect>& boxes,
                          const SideBySide& sideBySide) {
  EndHeldPainter();
  Changed();
  // The pixels a layer was drawn on are opaque; bands of rows are laid side by side.
  const int height = image_.height();
  const auto bands = static_cast<int>(layers.size());
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  // Taken here, not in the bands: a QImage's non-const pixel access detaches
  // it, which writes to its shared data, and the bands would do so at once.
  std::vector<uchar*> layerBits;
  std::vector<qsizetype> layerStrides;
  for (QImage& layer : layers) {
    layerBits.push_back(layer.bits());
    layerStrides.push_back(layer.bytesPerLine());
  }
  sideBySide(bands, [&](int band) {
    const int top = height * band / bands, bottom = height * (band + 1) / bands;
    for (std::size_t k = 0; k < layers.size(); ++k) {
      const QRect& box = boxes[k];
      for (int y = std::max(top, box.top()); y < std::min(bottom, box.bottom() + 1); ++y) {
        auto* from = reinterpret_cast<QRgb*>(layerBits[k] + layerStrides[k] * y) + box.left();
        auto* to = reinterpret_cast<QRgb*>(bits + stride * y) + box.left();
        LayRow(from, to, box.width());
        std::fill(from, from + box.width(), 0u);  // transparent again for the next batch
      }
    }
  });
  // Kept with the drawing for its next batch; they go when it is done.
  if (sideBySide.kept) {
    auto kept = std::make_shared<KeptLayers>(KeptLayers{this, std::move(layers)});
    *sideBySide.kept = std::move(kept);
  }
  layers.clear();
  // Whatever follows a drawing on the picture follows this one.
  if (QPainter* p = BeginPainting()) EndPainting(p);
}

void QImageSurface::Touch(double x0, double y0, double x1, double y1, double reach) {
  if (!layer_) return;
  const double left = std::min(DeviceX(x0), DeviceX(x1)) - reach,
               right = std::max(DeviceX(x0), DeviceX(x1)) + reach;
  const double top = std::min(DeviceY(y0), DeviceY(y1)) - reach,
               bottom = std::max(DeviceY(y0), DeviceY(y1)) + reach;
  const QRect all = image_.rect();
  if (!(left <= right && top <= bottom)) {
    touched_ = all;  // not a number: the whole layer
    return;
  }
  auto clampTo = [](double v, int low, int high) {
    return static_cast<int>(
        std::clamp(std::floor(v), static_cast<double>(low), static_cast<double>(high)));
  };
  const QRect box(
      QPoint(clampTo(left, all.left(), all.right()), clampTo(top, all.top(), all.bottom())),
      QPoint(clampTo(right, all.left(), all.right()), clampTo(bottom, all.top(), all.bottom())));
  touched_ = touched_.isNull() ? box : touched_.united(box);
}

void QImageSurface::RenderPoint(double x, double y, Rgb c) {
  Touch(x, y, x, y, Reach());
  PainterSurface::RenderPoint(x, y, c);
}

void QImageSurface::RenderLine(double x1, double y1, double x2, double y2, Rgb c) {
  Touch(x1, y1, x2, y2, Reach());
  PainterSurface::RenderLine(x1, y1, x2, y2, c);
}

void QImageSurface::RenderBox(double x1, double y1, double x2, double y2, Rgb c, bool filled) {
  Touch(x1, y1, x2, y2, Reach());
  PainterSurface::RenderBox(x1, y1, x2, y2, c, filled);
}

void QImageSurface::RenderCircle(double cx, double cy, double r, Rgb c) {
  const double ry = r * PixelsPerUnitX() / PixelsPerUnitY();
  Touch(cx - r, cy - ry, cx + r, cy + ry, Reach());
  PainterSurface::RenderCircle(cx, cy, r, c);
}

void QImageSurface::RenderEllipse(double cx, double cy, double rx, double ry, Rgb c) {
  Touch(cx - rx, cy - ry, cx + rx, cy + ry, Reach());
  PainterSurface::RenderEllipse(cx, cy, rx, ry, c);
}

void QImageSurface::RenderArc(double cx, double cy, double r, double a0, double a1, double sweep,
                              Rgb c, bool pie) {
  const double ry = r * PixelsPerUnitX() / PixelsPerUnitY();
  Touch(cx - r, cy - ry, cx + r, cy + ry, Reach());
  PainterSurface::RenderArc(cx, cy, r, a0, a1, sweep, c, pie);
}

void QImageSurface::RenderText(double x, double y, const std::string& text, bool lineEnd) {
  if (layer_) touched_ = image_.rect();
  PainterSurface::RenderText(x, y, text, lineEnd);
}

void QImageSurface::RenderOutlines(const std::vector<Outline>& outlines,
                                   const SideBySide& sideBySide) {
  const auto most = static_cast<int>(std::min<std::size_t>(outlines.size() / kOutlinesSideBySide,
                                                           static_cast<std::size_t>(kMostLayers)));
  std::vector<QImage> layers;
  if (sideBySide && most >= 2 && DrawMode() == kCopyPen && DrawStyle() == kDrawSolid &&
      DrawWidth() == 1 && FillStyle() == kFillTransparent)
    layers = TakeLayers(std::min(most, sideBySide.threads), sideBySide);
  if (layers.empty()) {
    const bool wasHeld = held_;
    held_ = true;
    PainterSurface::RenderOutlines(outlines, sideBySide);
    if (!wasHeld) EndHeldPainter();
    return;
  }
  EndHeldPainter();
  // Run k holds outlines [k n / runs, (k + 1) n / runs): the runs keep the order.
  const auto runs = static_cast<std::size_t>(layers.size());
  const std::size_t n = outlines.size();
  sideBySide(static_cast<int>(runs), [&](int run) {
    QImage& layer = layers[static_cast<std::size_t>(run)];
    QPainter painter(&layer);
    // Under a clip of the whole layer Qt draws a solid opaque pen's pixels
    // straight into the image, where without one it passes each through its
    // span blending: the same pixels, at a fraction of the work.
    painter.setClipRect(layer.rect());
    tLayerPainter = &painter;
    const std::size_t from = n * static_cast<std::size_t>(run) / runs;
    const std::size_t to = n * static_cast<std::size_t>(run + 1) / runs;
    for (std::size_t k = from; k < to; ++k) RenderOutline(outlines[k]);
    tLayerPainter = nullptr;
  });
  LayOn(layers, std::vector<QRect>(layers.size(), image_.rect()), sideBySide);
}

void QImageSurface::RenderParts(int parts, const PartDrawing& draw, const SideBySide& sideBySide) {
  std::vector<QImage> layers;
  const bool plainFill = FillStyle() == kFillSolid || FillStyle() == kFillTransparent;
  if (sideBySide && parts >= 2 && DrawMode() == kCopyPen && plainFill)
    layers = TakeLayers(std::min(parts, sideBySide.threads), sideBySide);
  if (layers.empty()) {
    Surface::RenderParts(parts, draw, sideBySide);
    return;
  }
  EndHeldPainter();
  // As many layers as threads draw at once: layer k takes parts
  // [k parts / layers, (k + 1) parts / layers) in their order.
  const auto groups = static_cast<int>(layers.size());
  const double dpi = image_.dotsPerMeterX() * 0.0254;
  std::vector<std::unique_ptr<QImageSurface>> on;
  for (QImage& layer : layers) {
    on.push_back(std::unique_ptr<QImageSurface>(new QImageSurface(std::move(layer), dpi)));
    on.back()->TakeStateOf(*this);
    on.back()->ForgetPosition();
    on.back()->layer_ = true;
  }
  sideBySide(groups, [&](int group) {
    QImageSurface& layer = *on[static_cast<std::size_t>(group)];
    layer.HoldDevice(true);
    for (int part = parts * group / groups; part < parts * (group + 1) / groups; ++part)
      draw(part, layer);
    layer.HoldDevice(false);
  });
  // The position is where the last part that drew left it.
  for (auto layer = on.rbegin(); layer != on.rend(); ++layer) {
    if (!(*layer)->HasPosition()) continue;
    SetCurrentX((*layer)->CurrentX());
    SetCurrentY((*layer)->CurrentY());
    break;
  }
  std::vector<QRect> boxes;
  for (std::size_t k = 0; k < on.size(); ++k) {
    layers[k] = std::move(on[k]->image_);
    boxes.push_back(on[k]->touched_);
  }
  on.clear();
  LayOn(layers, boxes, sideBySide);
}

}  // namespace tv
