// The file dialog as Qt shows it: what each of the program's filters lists in
// a folder of real GIS tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <utility>

#include "../GisFixture.h"
#include "platform/gis/GisSession.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace tv {
namespace {

// The names the dialog offers in its folder, joined with commas. The folder is
// read in the background: its names are taken once it has been read and they
// have come through the filter, or after a while when nothing comes.
std::string Listed(QFileDialog& dialog, const QString& folder) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!model) return "<no model>";
  bool loaded = false;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, model,
                   [&loaded, folder](const QString& path) { loaded = loaded || path == folder; });
  const QModelIndex parent = model->index(folder);
  auto names = [&] {
    QStringList out;
    for (int r = 0; r < model->rowCount(parent); ++r) {
      const QModelIndex index = model->index(r, 0, parent);
      if (model->isDir(index) || !(model->flags(index) & Qt::ItemIsEnabled)) continue;
      out << model->fileName(index);
    }
    out.sort();
    return out.join(',').toStdString();
  };
  QElapsedTimer timer;
  timer.start();
  qint64 loadedAt = -1;
  while (timer.elapsed() < 10000) {
    if (model->canFetchMore(parent)) model->fetchMore(parent);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (loaded && loadedAt < 0) loadedAt = timer.elapsed();
    if (loadedAt >= 0 && (!names().empty() || timer.elapsed() - loadedAt > 2000)) break;
  }
  // Let the last names come through.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return names();
}

TEST(QtFileDialogs, TheGisOpenTableFiltersListTheirTablesSideBySide) {
  FakePlatform fake;
  tv::testing::GisFixture fixture;  // sites.tab (with its .dat, .map, .id) and sites.gpkg
  std::ofstream(fixture.folder + "/notes.txt") << "not a table\n";

  // The filter the GIS session asks the dialog for.
  gis::GisSession session;
  session.RunMenuCommand(102);  // File > Open Table
  ASSERT_EQ(fake.files.shown.size(), 1u);
  FileDialogRequest request = fake.files.shown[0].request;
  request.folder = fixture.folder;

  struct Case {
    int16_t filter;
    const char* listed;
  };
  const Case cases[] = {
      {1, "sites.gpkg,sites.tab"},
      {2, "sites.tab"},
      {3, "sites.gpkg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    request.filterIndex = c.filter;
    QtFileDialogs::Configure(dialog, request, false);
    EXPECT_EQ(Listed(dialog, QString::fromStdString(fixture.folder)), c.listed);
  }
  EXPECT_EQ(QtFileDialogs::NameFilters(request.filter).first().toStdString(),
            "GIS tables (*.tab *.mif *.gpkg *.shp *.csv)");
}

TEST(QtFileDialogs, EachCaptionShowsItsPatternsOnce) {
  struct Case {
    const char* filter;
    const char* filters;  // joined with "|"
  };
  const Case cases[] = {
      {"Text files (*.txt)|*.txt|All files (*.*)|*.*", "Text files (*.txt)|All files (*.*)"},
      {"Tarvelin Workspace files (.twk)|*.twk", "Tarvelin Workspace files (.twk) (*.twk)"},
      {"Tables (*.tab; *.mif)|*.tab; *.mif", "Tables (*.tab *.mif)"},
      {"Plots|*.tpx;*.txt;", "Plots (*.tpx *.txt)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QtFileDialogs::NameFilters(c.filter).join('|').toStdString(), c.filters) << c.filter;
}

// A folder and a file named in Latin-1 ("\xC4ij\xE4", "S\xE4kyl\xE4.txt"), bytes
// that are not UTF-8: Qt shows them decoded, with replacement characters.
TEST(QtFileDialogs, SaveAsKeepsTheBytesOfTheNamesItWasGiven) {
  FakePlatform fake;
  namespace fs = std::filesystem;
  const std::string top =
      (fs::temp_directory_path() / ("tarvelin-latin-" + std::to_string(getpid()))).string();
  const std::string folder = top + "/\xC4ij\xE4";
  const std::string name = "S\xE4kyl\xE4.txt";
  fs::create_directories(folder);
  std::ofstream(folder + "/" + name) << "45\t120\r\n";

  // Each showing: Save, the name as proposed.
  int shown = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (++shown > 5) return static_cast<QDialog*>(dialog)->reject();
    static_cast<QDialog*>(dialog)->accept();  // Save, as its button
  });
  timer.start();

  QtFileDialogs dialogs;
  FileDialogRequest request;
  request.title = "Save As";
  request.filter = "Text files (*.txt)|*.txt";
  request.confirmOverwrite = true;
  request.folder = folder;
  request.fileName = name;
  // The proposal accepted is the file itself: the question comes first, and
  // No shows the dialog again.
  fake.boxes.answers = {MsgAnswer::No, MsgAnswer::Yes};
  std::optional<FileChoice> choice = dialogs.Save(request);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, folder + "/" + name);
  EXPECT_EQ(shown, 2);
  ASSERT_EQ(fake.boxes.shown.size(), 2u);
  EXPECT_EQ(fake.boxes.shown[0].text, name + " already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(fake.boxes.shown[0].buttons, MsgButtons::YesNo);

  // The proposal as a whole path, in a folder the dialog cannot show.
  request.fileName = folder + "/" + name;
  request.folder.clear();
  fake.boxes.answers = {MsgAnswer::Yes};
  choice = dialogs.Save(request);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, folder + "/" + name);
  EXPECT_EQ(fake.boxes.shown.size(), 3u);
  EXPECT_EQ(shown, 3);
  timer.stop();
  std::error_code ec;
  fs::remove_all(top, ec);
}

}  // namespace
}  // namespace tv
