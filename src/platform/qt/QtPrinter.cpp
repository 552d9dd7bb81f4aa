#include "platform/qt/QtPrinter.h"

#include <QAbstractPrintDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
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

// Why the folder `folder` cannot be made where it is missing: the refusal of
// the nearest folder above it that is there; empty when it can.
QString WhyFolderCannotBeMade(const QString& folder) {
  QString at = QDir::cleanPath(QDir(folder).absolutePath());
  struct stat st {};
  while (::stat(QFile::encodeName(at).constData(), &st) != 0) {
    if (errno != ENOENT) return QString::fromLocal8Bit(std::strerror(errno));
    const QString up = QFileInfo(at).path();
    if (up == at) return QString::fromLocal8Bit(std::strerror(ENOENT));
    at = up;
  }
  if (!S_ISDIR(st.st_mode)) return QString::fromLocal8Bit(std::strerror(ENOTDIR));
  if (::faccessat(AT_FDCWD, QFile::encodeName(at).constData(), W_OK | X_OK, AT_EACCESS) != 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  return QString();
}

// Qt's print dialog refuses a file whose folder is not there yet. The file
// the program proposes may lie in a documents folder a fresh home lacks,
// which the print makes (UsableDefaultTarget): that file is taken as long as
// its folder can be made, and nothing is made before the print. Every other
// file, and the rest of the dialog, is checked as Qt checks it. Where the
// dialog is not built as this expects, it is left as it is.
void TakeTheProposedFile(QPrintDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  auto* file = dialog.findChild<QLineEdit*>("filename");
  if (!buttons || !file || dialog.metaObject()->indexOfMethod("_q_checkFields()") < 0) return;
  QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file] {
    const QString path = file->text();
    const QFileInfo info(path);
    if (file->isEnabled() && path == QtPrinter::DefaultPdfPath() && !info.dir().exists()) {
      const QString why = WhyFolderCannotBeMade(info.absolutePath());
      if (why.isEmpty()) {
        dialog.accept();
      } else {
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QString("File %1 is not writable: its folder %2 cannot be made (%3)."
                                     "\nPlease choose a different file name.")
                                 .arg(path, info.absolutePath(), why));
      }
      return;
    }
    QMetaObject::invokeMethod(&dialog, "_q_checkFields");
  });
}

bool Taken(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// The n-th file of a name: "plots.pdf", "plots 2.pdf", "plots 3.pdf", ...
QString Numbered(const QString& target, int n) {
  if (n <= 1) return target;
  const QFileInfo info(target);
  const QString suffix = info.suffix();
  const QString name = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
  return info.dir().filePath(name + ' ' + QString::number(n) +
                             (suffix.isEmpty() ? QString() : '.' + suffix));
}

// The first of the target's numbered names from `from` on that no file has;
// empty when every one is taken.
QString UnusedName(const QString& target, int from = 1) {
  constexpr int kLastNumber = 1000000;
  for (int n = from; n <= kLastNumber; ++n) {
    QString candidate = Numbered(target, n);
    if (!Taken(candidate)) return candidate;
  }
  return QString();
}

// Moves the finished document to its file without replacing a file that
// came there meanwhile: then it takes the next free name. The name it ends
// under, empty when it could not be moved.
QString MoveToUnusedName(const QString& from, const QString& requested, QString target) {
  // Names taken between the look and the move, before giving up.
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts && !target.isEmpty(); ++attempt) {
    std::string reason;
    switch (MoveWithoutReplacing(ToCorePath(from), ToCorePath(target), reason)) {
      case PlaceResult::Placed:
        return target;
      case PlaceResult::Taken:
        target = UnusedName(requested);
        break;
      case PlaceResult::Failed:
        return QString();
    }
  }
  return QString();
}

// Makes the file the document is written to beside its target, under a name
// no file has ("plots.pdf.part", else "plots.pdf 2.part", ...): a file of
// that name is never overwritten. Within the file system's limit on names, a
// long target's part of it is shortened. Its name, and in `fd` the file made
// open for writing, the only way it is written; empty when none could be made.
QString MakePartialFile(const QString& target, int& fd) {
  constexpr int kAttempts = 1000;
  const QFileInfo info(target);
  const std::string folder = ToCorePath(info.absolutePath());
  const std::string name = ToCorePath(info.fileName());
  for (int n = 1; n <= kAttempts; ++n) {
    const std::string tail = (n == 1 ? std::string() : ' ' + std::to_string(n)) + ".part";
    QString candidate = info.dir().filePath(
        QFile::decodeName(QByteArray::fromStdString(NameWithin(folder, name, tail.size()) + tail)));
    fd = CurrentFileWriteLayer().CreateNew(ToCorePath(candidate), 0666);
    if (fd >= 0) return candidate;
    if (fd == -EEXIST) continue;
    return QString();  // not for want of a free name
  }
  fd = -1;
  return QString();
}

}  // namespace

// The file a PDF document is written to. Qt's own file gives no word of a
// write the disk refused; here each goes through the file-write layer, and
// the first refusal is kept.
class PdfFile : public QIODevice {
 public:
  // Takes over `fd`, the file made for the document.
  explicit PdfFile(int fd) : layer_(CurrentFileWriteLayer()), fd_(fd) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
      device_ = st.st_dev;
      inode_ = st.st_ino;
      open(QIODevice::WriteOnly);
    }
  }
  ~PdfFile() override { Finish(); }
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // Forces the document to the disk and closes the file: false when any of
  // it was not written.
  bool Finish() {
    if (fd_ < 0) return false;
    std::string reason;
    if (error_.empty() && !isOpen()) error_ = "not open";
    if (error_.empty() && !layer_.Sync(fd_, reason)) error_ = reason;
    if (!layer_.Close(fd_, reason) && error_.empty()) error_ = reason;
    fd_ = -1;
    close();
    return error_.empty();
  }

  // Whether `path` still names the file the document went to, not another
  // put in its place (a link, a pipe) that must be neither moved nor removed.
  bool IsAt(const QString& path) const {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == device_ && st.st_ino == inode_;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (fd_ < 0 || !error_.empty()) return -1;
    if (size > 0 && !layer_.Write(fd_, data, static_cast<std::size_t>(size), error_)) return -1;
    return size;
  }

 private:
  FileWriteLayer& layer_;
  int fd_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string error_;
};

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
  // A path stays in the file system's own encoding.
  if (PrintsToPdf()) return ToCorePath(page_ ? target_ : printer_->outputFileName());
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
  TakeTheProposedFile(dialog);
  return dialog.exec() == QDialog::Accepted ? kPrinterSetupDone : kPrinterSetupCancelled;
}

Surface* QtPrinter::Page() {
  if (page_) return page_.get();
  if (PrintsToPdf()) {
    requested_ = printer_->outputFileName();
    if (requested_.isEmpty()) return nullptr;
    if (requested_ == DefaultPdfPath()) requested_ = UsableDefaultTarget(requested_);
    // Every print is a file of its own: an earlier one is never replaced.
    target_ = UnusedName(requested_);
    if (target_.isEmpty()) return nullptr;
    int fd = -1;
    partial_ = MakePartialFile(target_, fd);
    if (partial_.isEmpty()) return nullptr;
    // The document as the printer is set up, written where every write is checked.
    pdfFile_ = std::make_unique<PdfFile>(fd);
    pdf_ = std::make_unique<QPdfWriter>(pdfFile_.get());
    pdf_->setPdfVersion(printer_->pdfVersion());
    pdf_->setResolution(printer_->resolution());
    pdf_->setPageLayout(printer_->pageLayout());
    pdf_->setCreator(printer_->creator());
    pdf_->setTitle(printer_->docName());
  }
  // A PDF writer has no colour mode of its own: the surface draws the greys.
  page_ = std::make_unique<PrinterSurface>(
      pdf_ ? static_cast<QPagedPaintDevice*>(pdf_.get()) : printer_.get(),
      printer_->colorMode() == QPrinter::GrayScale);
  if (!page_->IsReady()) {
    page_.reset();
    RemovePartialFile();
    CloseDocument();
    return nullptr;
  }
  return page_.get();
}

bool QtPrinter::EndDoc() {
  if (!page_) return false;
  bool ok = page_->EndDoc();
  page_.reset();
  if (PrintsToPdf()) {
    // A document cut short (a full disk) is no print.
    ok = pdfFile_ && pdfFile_->Finish() && ok && pdfFile_->IsAt(partial_);
    if (ok) {
      target_ = MoveToUnusedName(partial_, requested_, target_);
      ok = !target_.isEmpty();
    }
    if (!ok) RemovePartialFile();
  }
  printedFile_ = ok && PrintsToPdf() ? ToCorePath(target_) : std::string();
  CloseDocument();
  return ok;
}

void QtPrinter::KillDoc() {
  if (!page_) return;
  page_->Discard();
  page_.reset();
  RemovePartialFile();
  CloseDocument();
}

void QtPrinter::RemovePartialFile() {
  if (pdfFile_ && pdfFile_->IsAt(partial_)) QFile::remove(partial_);
}

void QtPrinter::CloseDocument() {
  if (PrintsToPdf() && !requested_.isEmpty()) printer_->setOutputFileName(requested_);
  pdf_.reset();
  pdfFile_.reset();
  partial_.clear();
}

}  // namespace tv
