#pragma once
// A printer page (a QPrinter or a QPdfWriter) with the surface's primitives.
// Paper cannot be inverted, so not-XOR drawing prints as copy: on white paper
// NOT(source XOR white) is the source colour anyway.
#include <QPainter>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/qt/PainterSurface.h"

class QPagedPaintDevice;

namespace tv {

class PrinterSurface : public PainterSurface {
 public:
  // Starts the document on the device, which must outlive the surface; the
  // scale is the printable area in twips; `grey` prints every colour as its grey.
  explicit PrinterSurface(QPagedPaintDevice* device, bool grey = false);
  ~PrinterSurface() override;

  // False when the device could not be opened for painting.
  bool IsReady() const { return painter_.isActive(); }
  // Ends the document and sends it; later drawing is ignored.
  bool EndDoc();
  // Abandons the document: a printer job is aborted, a PDF is left unfinished.
  void Discard();

 protected:
  QPainter* BeginPainting() override;
  void EndPainting(QPainter* painter) override;
  QPaintDevice* FontDevice() const override;
  // Kept for the document, by font: a page of plots measures the same texts
  // in the same fonts again and again, and the device's resolution stays.
  double TextPixels(const std::string& text) const override;

 private:
  QPagedPaintDevice* device_;
  QPainter painter_;
  struct Widths {
    FontSpec font;
    std::unordered_map<std::string, double> pixels;
  };
  mutable std::list<Widths> widths_;
};

}  // namespace tv
