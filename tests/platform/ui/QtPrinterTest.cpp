#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <string>
#include <vector>

#include "../LackingLayer.h"
#include "platform/AtomicFile.h"
#include "platform/Surface.h"
#include "platform/qt/QtPrinter.h"

namespace tv {
namespace {

void PrintToPdf(QtPrinter& printer, const QString& file) {
  QPrinter& device = printer.Device();
  device.setOutputFormat(QPrinter::PdfFormat);
  device.setOutputFileName(file);
  device.setResolution(150);
  device.setPageSize(QPageSize(QPageSize::A4));
}

QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The files of a folder, sorted by their bytes: "a.pdf | b.pdf".
std::string Files(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  names.sort();
  return names.join(" | ").toStdString();
}

std::string Native(const QString& file) { return QDir::toNativeSeparators(file).toStdString(); }

// A file that comes to the chosen name while the page is drawn stays as it
// came, whatever the file system lacks; the print takes the next free name.
TEST(QtPrinter, APrintNeverReplacesAFileThatCameMeanwhile) {
  const QByteArray theirs("their file\0\xFF\r\n", 14);
  struct Case {
    const char* what;
    int renameRefusal, linkRefusal;
  } cases[] = {
      {"renames without replacing", 0, 0},        {"no such rename (NFS)", EINVAL, 0},
      {"no such rename (old kernel)", ENOSYS, 0}, {"nor links", EOPNOTSUPP, EPERM},
      {"nor links (SMB)", EINVAL, EOPNOTSUPP},
  };
  LackingLayer layer;
  ScopedFileWriteLayer scoped(layer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layer.renameRefusal = c.renameRefusal;
    layer.linkRefusal = c.linkRefusal;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("plots.pdf");
    QtPrinter printer(nullptr, pdf);
    PrintToPdf(printer, pdf);
    Surface* page = printer.Page();
    ASSERT_NE(page, nullptr);
    page->Circle(0, 0, 100);
    Put(pdf, theirs);
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(Contents(pdf), theirs);
    EXPECT_EQ(printer.PrintedFile(), Native(dir.filePath("plots 2.pdf")));
    EXPECT_TRUE(Contents(dir.filePath("plots 2.pdf")).startsWith("%PDF"));
    EXPECT_EQ(Files(dir.path()), "plots 2.pdf | plots.pdf");
  }
}

// A file under the name the document is first written to is never
// overwritten, nor removed when the print ends or is given up.
TEST(QtPrinter, ThePartialFileNeverOverwritesAFileOfItsName) {
  const QByteArray theirs("their part\0", 11);
  for (const bool ended : {true, false}) {
    SCOPED_TRACE(ended ? "ended" : "given up");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("plots.pdf");
    Put(pdf + ".part", theirs);
    Put(dir.filePath("plots.pdf 2.part"), theirs + "2");
    QtPrinter printer(nullptr, pdf);
    PrintToPdf(printer, pdf);
    Surface* page = printer.Page();
    ASSERT_NE(page, nullptr);
    page->Circle(0, 0, 100);
    if (ended) {
      ASSERT_TRUE(printer.EndDoc());
      EXPECT_EQ(printer.PrintedFile(), Native(pdf));
      EXPECT_TRUE(Contents(pdf).startsWith("%PDF"));
    } else {
      printer.KillDoc();
      EXPECT_FALSE(QFile::exists(pdf));
    }
    EXPECT_EQ(Contents(pdf + ".part"), theirs);
    EXPECT_EQ(Contents(dir.filePath("plots.pdf 2.part")), theirs + "2");
    EXPECT_EQ(Files(dir.path()),
              std::string(ended ? "plots.pdf | " : "") + "plots.pdf 2.part | plots.pdf.part");
  }
}

}  // namespace
}  // namespace tv
