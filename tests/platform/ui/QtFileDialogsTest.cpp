// The file dialog as Qt shows it: what each of the program's filters lists in
// a folder of real GIS tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <fstream>
#include <utility>

#include "../GisFixture.h"
#include "platform/gis/GisSession.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/testing/FakePlatform.h"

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

}  // namespace
}  // namespace tv
