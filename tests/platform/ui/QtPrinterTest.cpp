#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Lines enough that the document outgrows a small disk: their places do not
// compress away.
void DrawMuch(Surface& page) {
  unsigned seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16 & 0x3FFF; };
  for (int i = 0; i < 20000; ++i) page.Line(next(), next(), next(), next());
}

// A disk that fills after `room` bytes of the document, or fails to force it there.
struct FullDisk : FileWriteLayer {
  std::size_t room = 0;
  bool syncFails = false;
  bool Write(int fd, const char* data, std::size_t size, std::string& error) override {
    const std::size_t fits = std::min(size, room);
    room -= fits;
    if (fits > 0 && !FileWriteLayer::Write(fd, data, fits, error)) return false;
    if (fits < size) return error = "No space left on device", false;
    return true;
  }
  bool Sync(int fd, std::string& error) override {
    if (syncFails) return error = "Input/output error", false;
    return FileWriteLayer::Sync(fd, error);
  }
};

// A full page printed into `folder`, where the disk cannot take it whole: the
// print fails and leaves no file.
void ExpectAPrintCutShortRefused(const QString& folder) {
  const QString pdf = QDir(folder).filePath("plots.pdf");
  QtPrinter printer(nullptr, pdf);
  PrintToPdf(printer, pdf);
  Surface* page = printer.Page();
  ASSERT_NE(page, nullptr);
  DrawMuch(*page);
  EXPECT_FALSE(printer.EndDoc());
  EXPECT_EQ(printer.PrintedFile(), "");
  EXPECT_EQ(Files(folder), "");
}

// A print the disk could not take whole is no print: none is reported, and
// no cut file is left under its name nor beside it.
TEST(QtPrinter, APrintCutShortIsReportedAndLeavesNoFile) {
  struct Case {
    const char* what;
    std::size_t room;
    bool syncFails;
  } cases[] = {
      {"full at 64 KiB", 65536, false},
      {"full at its first byte", 0, false},
      {"the disk fails to keep it", std::size_t(-1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FullDisk disk;
    disk.room = c.room;
    disk.syncFails = c.syncFails;
    ScopedFileWriteLayer scoped(disk);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExpectAPrintCutShortRefused(dir.path());
  }

  // The same on a disk that is truly full: a small file system of its own.
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  if (::mount("tarvelin-test", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "a small tmpfs could not be mounted: " << std::strerror(errno);
  struct Unmount {
    std::string folder;
    ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
  } unmount{folder};
  ExpectAPrintCutShortRefused(dir.path());
}

// Puts another's file at the partial file's name as soon as the print made it:
// a link to the user's other file, or a pipe (kept open for reading, so that
// nothing waits on it).
struct PlantedAtThePart : FileWriteLayer {
  bool pipe = false;
  std::string other;
  int reader = -1;
  ~PlantedAtThePart() override {
    if (reader >= 0) ::close(reader);
  }
  int CreateNew(const std::string& path, mode_t mode) override {
    const int fd = FileWriteLayer::CreateNew(path, mode);
    if (fd < 0) return fd;
    ::unlink(path.c_str());
    if (pipe) {
      if (::mkfifo(path.c_str(), 0600) == 0) reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    } else if (::symlink(other.c_str(), path.c_str()) != 0) {
      ADD_FAILURE() << "no link made";
    }
    return fd;
  }
};

// A print writes only the file it made: what took its name meanwhile is
// neither written through nor moved to the printed name, and no print is
// reported.
TEST(QtPrinter, APrintWritesOnlyTheFileItMade) {
  namespace fs = std::filesystem;
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a link to the user's thesis");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString thesis = dir.filePath("thesis.txt");
    Put(thesis, "Chapter one");
    const QString pdf = dir.filePath("plots.pdf");
    PlantedAtThePart layer;
    layer.pipe = pipe;
    layer.other = thesis.toStdString();
    ScopedFileWriteLayer scoped(layer);
    QtPrinter printer(nullptr, pdf);
    PrintToPdf(printer, pdf);
    Surface* page = printer.Page();
    ASSERT_NE(page, nullptr);
    page->Circle(0, 0, 100);
    EXPECT_FALSE(printer.EndDoc());
    EXPECT_EQ(printer.PrintedFile(), "");
    EXPECT_EQ(Contents(thesis), "Chapter one");
    EXPECT_FALSE(fs::exists(fs::symlink_status(pdf.toStdString())));
    const fs::file_status planted = fs::symlink_status((pdf + ".part").toStdString());
    EXPECT_EQ(planted.type(), pipe ? fs::file_type::fifo : fs::file_type::symlink);
  }
}

// A name the file system takes prints under it, though the partial file's
// name must be shorter.
TEST(QtPrinter, ANameNearTheFileSystemsLimitPrints) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // 252 bytes: with ".part" past the usual limit of 255.
  QString name = "ab";
  for (int i = 0; i < 82; ++i) name += QChar(0x20AC);
  name += ".pdf";
  const QString pdf = dir.filePath(name);
  if (!QFile(pdf).open(QIODevice::WriteOnly)) GTEST_SKIP() << "no name of 252 bytes here";
  QFile::remove(pdf);
  QtPrinter printer(nullptr, pdf);
  PrintToPdf(printer, pdf);
  Surface* page = printer.Page();
  ASSERT_NE(page, nullptr);
  page->Circle(0, 0, 100);
  const QStringList partial = QDir(dir.path()).entryList(QDir::Files);
  ASSERT_EQ(partial.size(), 1);
  EXPECT_TRUE(partial[0].endsWith(".part"));
  EXPECT_TRUE(name.startsWith(partial[0].chopped(5)));
  ASSERT_TRUE(printer.EndDoc());
  EXPECT_EQ(printer.PrintedFile(), Native(pdf));
  EXPECT_TRUE(Contents(pdf).startsWith("%PDF"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

// An environment variable set for the lifetime of the object.
struct ScopedVariable {
  ScopedVariable(const char* variable, const QString& value)
      : name(variable), had(qEnvironmentVariableIsSet(variable)), saved(qgetenv(variable)) {
    qputenv(name, QFile::encodeName(value));
  }
  ~ScopedVariable() {
    if (had)
      qputenv(name, saved);
    else
      qunsetenv(name);
  }
  const char* name;
  bool had;
  QByteArray saved;
};

// The printer set-up as a user takes it: OK with the file it proposes. The
// file proposed, the texts of the message boxes shown over it (each closed
// at once) and the set-up's answer; a set-up that stays open after OK is
// cancelled.
struct SetupAnswer {
  QString proposed;
  QStringList told;
  int16_t result = -1;
};
SetupAnswer PressOk(QtPrinter& printer) {
  SetupAnswer answer;
  bool pressed = false;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      answer.told << box->text();
      box->buttons().front()->click();
    } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
      if (pressed) {
        dialog->reject();
        return;
      }
      pressed = true;
      if (auto* file = dialog->findChild<QLineEdit*>("filename"); file && file->isEnabled())
        answer.proposed = file->text();
      // Pressed once this look is over: a timer does not fire again while it
      // runs, and a message box at OK would wait for it.
      QMetaObject::invokeMethod(
          dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
          &QAbstractButton::click, Qt::QueuedConnection);
    }
  });
  look.start();
  answer.result = printer.ShowSetupDialog();
  return answer;
}

// On a fresh home without a documents folder, the printer set-up proposes
// "Tarvelin plots.pdf" in that folder and takes it at OK without making the
// folder; the print makes it and writes that very file. Where the folder
// cannot be made (a file has its name), the set-up refuses it and says why;
// with the folder there it takes the file as it always did.
TEST(QtPrinter, TheSetupTakesTheFileItProposesInAFolderThePrintMakes) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    const char* documents;  // "": none, "folder" or "file"
    bool taken;
  } cases[] = {
      {"a fresh home", "", true},
      {"a home with its documents folder", "folder", true},
      {"a file named as the documents folder", "file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScopedVariable homeVariable("HOME", home.path());
    ScopedVariable config("XDG_CONFIG_HOME", home.filePath(".config"));
    const QString documents = home.filePath("Documents");
    if (std::string(c.documents) == "folder") {
      ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    }
    if (std::string(c.documents) == "file") Put(documents, "notes");
    const QString pdf = QDir(documents).filePath("Tarvelin plots.pdf");
    ASSERT_EQ(QtPrinter::DefaultPdfPath(), pdf);
    QtPrinter printer;
    if (!printer.PrintsToPdf()) GTEST_SKIP() << "a system printer is set up here";

    const SetupAnswer answer = PressOk(printer);
    EXPECT_EQ(answer.proposed, pdf);
    if (c.taken) {
      EXPECT_EQ(answer.result, kPrinterSetupDone);
      EXPECT_EQ(answer.told.join(" | ").toStdString(), "");
      EXPECT_EQ(fs::exists(documents.toStdString()), std::string(c.documents) == "folder");
      Surface* page = printer.Page();
      ASSERT_NE(page, nullptr);
      page->Circle(0, 0, 100);
      ASSERT_TRUE(printer.EndDoc());
      EXPECT_EQ(printer.PrintedFile(), Native(pdf));
      EXPECT_TRUE(Contents(pdf).startsWith("%PDF"));
    } else {
      EXPECT_EQ(answer.result, kPrinterSetupCancelled);
      ASSERT_EQ(answer.told.size(), 1);
      EXPECT_TRUE(answer.told[0].contains(pdf)) << answer.told[0].toStdString();
      EXPECT_TRUE(answer.told[0].contains(std::strerror(ENOTDIR))) << answer.told[0].toStdString();
      EXPECT_EQ(Contents(documents), "notes");
    }
  }
}

// A printer set to greyscale prints every colour as its grey; in colour the
// same page keeps its red.
TEST(QtPrinter, APrinterSetToGreyscalePrintsGreys) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "greyscale" : "colour");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("plots.pdf");
    QtPrinter printer(nullptr, pdf);
    PrintToPdf(printer, pdf);
    printer.Device().setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color);
    Surface* page = printer.Page();
    ASSERT_NE(page, nullptr);
    page->FilledBox(0, 0, 2880, 2880, 0x0000FF);  // red, two inches square
    ASSERT_TRUE(printer.EndDoc());
    QProcess render;
    render.start(pdftoppm, {"-r", "20", "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0);
    const QImage image(dir.filePath("page.png"));
    ASSERT_FALSE(image.isNull());
    int inked = 0, red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == Qt::white) continue;
        ++inked;
        if (c.red() > c.green() + 60) ++red;
      }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(red > 0, !grey);
  }
}

}  // namespace
}  // namespace tv
