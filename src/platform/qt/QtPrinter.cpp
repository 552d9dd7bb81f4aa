#include "platform/qt/QtPrinter.h"

#include <QAbstractPrintDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cstdio>

#include "platform/qt/PrinterSurface.h"
#include "platform/qt/Text1252.h"

namespace tv {

namespace {

// A laser printer's resolution: the widths the drawing gives in printer
// pixels look on a PDF as they would on paper.
constexpr int kPdfResolution = 600;

double Twips(int pixels, int dpi) { return dpi > 0 ? pixels * 1440.0 / dpi : 0; }

// A fresh home may have no documents folder yet: it is made, and where it
// cannot be, the file goes to the home folder itself.
QString UsableDefaultTarget(const QString& target) {
  const QFileInfo info(target);
  if (info.dir().exists() || QDir().mkpath(info.absolutePath())) return target;
  return QDir::home().filePath(info.fileName());
}

}  // namespace

QtPrinter::QtPrinter(QWidget* parent, const QString& pdfPath)
    : parent_(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  if (QPrinterInfo::defaultPrinter().isNull() || printer_->printerName().isEmpty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(kPdfResolution);
    printer_->setOutputFileName(pdfPath);
  }
}

QtPrinter::~QtPrinter() { KillDoc(); }

QString QtPrinter::DefaultPdfPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return QDir(folder).filePath("Tarvelin plots.pdf");
}

bool QtPrinter::PrintsToPdf() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

std::string QtPrinter::DeviceName() const {
  if (PrintsToPdf()) return "PDF file";
  return ToCore(printer_->printerName());
}

std::string QtPrinter::Port() const {
  if (PrintsToPdf())
    return ToCore(QDir::toNativeSeparators(page_ ? target_ : printer_->outputFileName()));
  const QString location = QPrinterInfo(*printer_).location();
  return ToCore(location.isEmpty() ? QString("this computer") : location);
}

double QtPrinter::PrintableWidth() const {
  return Twips(printer_->width(), printer_->logicalDpiX());
}

double QtPrinter::PrintableHeight() const {
  return Twips(printer_->height(), printer_->logicalDpiY());
}

int16_t QtPrinter::ShowSetupDialog() {
  // A document half drawn for one printer cannot go on to another.
  KillDoc();
  QPrintDialog dialog(printer_.get(), parent_);
  dialog.setWindowTitle("Printer Setup");
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  return dialog.exec() == QDialog::Accepted ? kPrinterSetupDone : kPrinterSetupCancelled;
}

Surface* QtPrinter::Page() {
  if (page_) return page_.get();
  if (PrintsToPdf()) {
    target_ = printer_->outputFileName();
    if (target_.isEmpty()) return nullptr;
    if (target_ == DefaultPdfPath()) target_ = UsableDefaultTarget(target_);
    partial_ = target_ + ".part";
    printer_->setOutputFileName(partial_);
  }
  page_ = std::make_unique<PrinterSurface>(printer_.get());
  if (!page_->IsReady()) {
    page_.reset();
    CloseDocument();
    if (PrintsToPdf()) QFile::remove(partial_);
    return nullptr;
  }
  return page_.get();
}

bool QtPrinter::EndDoc() {
  if (!page_) return false;
  bool ok = page_->EndDoc();
  page_.reset();
  if (PrintsToPdf()) {
    // rename() replaces the target in one step.
    if (ok)
      ok = std::rename(QFile::encodeName(partial_).constData(),
                       QFile::encodeName(target_).constData()) == 0;
    if (!ok) QFile::remove(partial_);
  }
  printedFile_ = ok && PrintsToPdf() ? ToCore(QDir::toNativeSeparators(target_)) : std::string();
  CloseDocument();
  return ok;
}

void QtPrinter::KillDoc() {
  if (!page_) return;
  page_->Discard();
  page_.reset();
  if (PrintsToPdf()) QFile::remove(partial_);
  CloseDocument();
}

void QtPrinter::CloseDocument() {
  if (PrintsToPdf() && !target_.isEmpty()) printer_->setOutputFileName(target_);
  partial_.clear();
}

}  // namespace tv
