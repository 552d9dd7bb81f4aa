/*
 * Paints a whole document through one QPainter, opened in the constructor and kept until EndDoc,
 * Discard or the destructor ends it. Drawing borrows it between BeginPainting and EndPainting, and
 * gets null once it has ended or if it never opened. Text widths come from a cache by font, filled
 * as texts are first measured.
 */
#include "platform/qt/PrinterSurface.h"

#include <algorithm>

#include <QPagedPaintDevice>
#include <QPrinter>

namespace tv {

namespace {

// At 600 dpi the constructor gets 1440 / 600 = 2.4 twips per pixel and a dash unit of 600 / 96 =
// 6.25 pixels.
double Dpi(QPagedPaintDevice* d) { return d && d->logicalDpiX() > 0 ? d->logicalDpiX() : 1440; }

}  // namespace

PrinterSurface::PrinterSurface(QPagedPaintDevice* device, bool grey)
    : PainterSurface(device ? device->width() : 1, device ? device->height() : 1,
                     1440 / Dpi(device), Dpi(device) / 96, false, true),
      device_(device) {
  SetGrey(grey);
  if (device_) painter_.begin(device_);
}

PrinterSurface::~PrinterSurface() {
  if (painter_.isActive()) painter_.end();
}

bool PrinterSurface::EndDoc() {
  if (!painter_.isActive()) return false;
  return painter_.end();
}

void PrinterSurface::Discard() {
  // Abort comes before end(), which would otherwise finish the job and let it print.
  if (auto* printer = dynamic_cast<QPrinter*>(device_)) printer->abort();
  if (painter_.isActive()) painter_.end();
}

QPainter* PrinterSurface::BeginPainting() {
  if (!painter_.isActive()) return nullptr;
  // Paired with the restore in EndPainting, so one primitive's pen, brush or mode does not reach
  // the next.
  painter_.save();
  return &painter_;
}

void PrinterSurface::EndPainting(QPainter* painter) { painter->restore(); }

QPaintDevice* PrinterSurface::FontDevice() const { return device_; }

double PrinterSurface::TextPixels(const std::string& text) const {
  const FontSpec& font = Font();
  // A size that equals no other (not a number) is measured each time.
  if (!(font.size == font.size)) return PainterSurface::TextPixels(text);
  auto it = std::find_if(widths_.begin(), widths_.end(),
                         [&font](const Widths& w) { return w.font == font; });
  if (it == widths_.end()) {
    constexpr std::size_t kMostFonts = 256;
    // The list runs from last used to longest unused, so a 257th font drops the stalest one with
    // its widths.
    if (widths_.size() >= kMostFonts) widths_.pop_back();
    widths_.push_front({font, {}});
    it = widths_.begin();
  } else if (it != widths_.begin()) {
    // The font last used first: a layout keeps to one font for a while.
    widths_.splice(widths_.begin(), widths_, it);
    it = widths_.begin();
  }
  if (const auto found = it->pixels.find(text); found != it->pixels.end()) return found->second;
  const double pixels = PainterSurface::TextPixels(text);
  it->pixels.emplace(text, pixels);
  return pixels;
}

}  // namespace tv
