#include "platform/qt/PrinterSurface.h"

#include <QPagedPaintDevice>
#include <QPrinter>

namespace tv {

namespace {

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
  if (auto* printer = dynamic_cast<QPrinter*>(device_)) printer->abort();
  if (painter_.isActive()) painter_.end();
}

QPainter* PrinterSurface::BeginPainting() {
  if (!painter_.isActive()) return nullptr;
  painter_.save();
  return &painter_;
}

void PrinterSurface::EndPainting(QPainter* painter) { painter->restore(); }

QPaintDevice* PrinterSurface::FontDevice() const { return device_; }

}  // namespace tv
