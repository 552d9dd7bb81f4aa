#pragma once
// The printer of the platform: a QPrinter on the system's default printer, or
// when the system has none, a PDF file. The print set-up is Qt's print dialog,
// which also offers printing to a PDF file. Each print to a PDF is a file of
// its own: the file asked for, or when that is taken, the first free one of
// its numbered names ("Tarvelin plots 2.pdf"). It is written beside that name,
// to a file made for it ("Tarvelin plots.pdf.part", else a numbered one), and
// moved there only once the document ended and is whole on the disk, so a
// failed, stopped or cut print (a full disk) leaves no broken file, and no
// print replaces a file, on any file system. The document is written only
// through the file made for it: what another put at its name meanwhile (a
// link, a pipe) is neither written, moved nor removed, and the print fails.
#include <QString>
#include <memory>
#include <string>

#include "platform/Printer.h"

class QPdfWriter;
class QPrinter;
class QWidget;

namespace tv {

class PdfFile;
class PrinterSurface;

class QtPrinter : public Printer {
 public:
  // pdfPath: the file printed to while the system has no printer.
  explicit QtPrinter(QWidget* parent = nullptr, const QString& pdfPath = DefaultPdfPath());
  ~QtPrinter() override;
  QtPrinter(const QtPrinter&) = delete;
  QtPrinter& operator=(const QtPrinter&) = delete;

  // "Tarvelin plots.pdf" in the user's documents folder.
  static QString DefaultPdfPath();

  std::string DeviceName() const override;
  std::string Port() const override;
  double PrintableWidth() const override;
  double PrintableHeight() const override;
  int16_t ShowSetupDialog() override;
  Surface* Page() override;
  bool EndDoc() override;
  void KillDoc() override;
  std::string PrintedFile() const override { return printedFile_; }

  // The device, for set-up by code (page size, orientation, output file).
  QPrinter& Device() { return *printer_; }
  bool PrintsToPdf() const;

 private:
  void CloseDocument();
  // Removes the file the document was written to, unless another took its name.
  void RemovePartialFile();

  QWidget* parent_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<PdfFile> pdfFile_;  // where the open PDF document is written
  std::unique_ptr<QPdfWriter> pdf_;   // its device
  std::unique_ptr<PrinterSurface> page_;
  QString requested_;  // the PDF file asked for
  QString target_;     // the PDF file the document is for: the requested one or a numbered one
  QString partial_;    // the file the open PDF document is written to
  std::string printedFile_;
};

}  // namespace tv
