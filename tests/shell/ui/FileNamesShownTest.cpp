// File names shown as the file system spells them (UTF-8 here) wherever a name
// reaches the screen: the plot window's caption, of a data file and of a plot
// file opened again, the recent files, a message box naming a file, and the
// information line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "RunningProgram.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "platform/qt/QtMessageBoxes.h"
#include "shell/ui/IntroScreen.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// "kerrokset – Säkylä (S0)" as the file system spells it, and as it is shown.
const std::string kName = "kerrokset \xE2\x80\x93 S\xC3\xA4kyl\xC3\xA4 (S0)";
const std::string kShownName =
    QString::fromUtf8("kerrokset \u2013 S\u00e4kyl\u00e4 (S0)").toStdString();

struct SeenBox {
  std::string title, text;
};

// What the message box that `action` brings up shows, as the user reads it;
// the box is then closed as its close box does.
SeenBox SeenInTheBox(const std::function<void()>& action) {
  SeenBox seen;
  bool found = false;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || found) return;
    found = true;
    seen = {box->windowTitle().toStdString(), box->text().toStdString()};
    box->reject();
  });
  timer.start();
  action();
  timer.stop();
  EXPECT_TRUE(found) << "no message box";
  return seen;
}

class FileNamesShownTest : public RunningProgram {
 protected:
  frmPlotForms* Form() { return PlotWindows().empty() ? nullptr : PlotWindows()[0]->Form(); }
  std::string Caption() {
    return PlotWindows().empty() ? std::string() : PlotWindows()[0]->windowTitle().toStdString();
  }
  // The plot window's recent files, as its File menu shows them.
  std::vector<std::string> RecentFiles() {
    std::vector<std::string> out;
    if (QMenu* file = FormMenu(Form(), "&File"))
      for (QAction* a : file->actions())
        if (a->text().startsWith('/')) out.push_back(a->text().toStdString());
    return out;
  }
};

TEST_F(FileNamesShownTest, ANameIsShownAsTheFileSystemSpellsIt) {
  const std::string text = (folder / (kName + ".txt")).string();
  std::ofstream(text, std::ios::binary) << "30\t045\r\n09\t120\r\n";
  const std::string shownFolder = folder.string();
  Start();
  files.Queue(FileChoice{text, 1});
  PlotAsPlanes();
  Main().Intro()->cmdStart[0]->click();
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  EXPECT_EQ(Caption().rfind("Plot 1: " + kShownName + "   [Planes]", 0), 0u) << Caption();
  EXPECT_EQ(RecentFiles(), std::vector<std::string>{shownFolder + "/" + kShownName + ".txt"});

  // Saved as a plot file under the same name, closed, and opened again.
  const std::string plotFile = (folder / (kName + ".tpx")).string();
  files.Queue(FileChoice{plotFile, 3});
  Main().Run([] {
    int16_t mode = kSaveAs;
    SavePlot(mode);
  });
  EXPECT_EQ(Caption().rfind("Plot 1: " + kShownName + ".tpx", 0), 0u) << Caption();
  ASSERT_TRUE(PlotWindows()[0]->close());
  QApplication::processEvents();
  ASSERT_TRUE(PlotWindows().empty());
  Main().Run([&plotFile] { OpenPlot(OpenMode::kFile, plotFile); });
  QApplication::processEvents();
  ASSERT_EQ(PlotWindows().size(), 1u);
  EXPECT_EQ(Caption().rfind("Plot 1: " + kShownName + ".tpx", 0), 0u) << Caption();
  EXPECT_EQ(RecentFiles(), (std::vector<std::string>{shownFolder + "/" + kShownName + ".tpx",
                                                     shownFolder + "/" + kShownName + ".txt"}));

  // Messages that name the file, in their title and in their text.
  QtMessageBoxes shown(&Main());
  Platform().messages = &shown;
  files.Queue(FileChoice{plotFile, 3});
  const SeenBox merge = SeenInTheBox([this] { Main().Run([] { OpenPlot(OpenMode::kMerge); }); });
  EXPECT_EQ(merge.title, shownFolder + "/" + kShownName + ".tpx");
  fs::permissions(plotFile, fs::perms::owner_read, fs::perm_options::replace);
  const SeenBox failed = SeenInTheBox([this] {
    Main().Run([] {
      int16_t mode = kSaveCurrent;
      SavePlot(mode);
    });
  });
  EXPECT_NE(failed.text.find(shownFolder + "/" + kShownName + ".tpx\nPermission denied"),
            std::string::npos)
      << failed.text;
  Platform().messages = &boxes;
  fs::permissions(plotFile, fs::perms::owner_all, fs::perm_options::replace);

  // The information line naming a printed file.
  hook::ShowInfoLine("Printed to " + (folder / (kName + ".pdf")).string() + ".");
  EXPECT_EQ(Main().panInfoLine->text().toStdString(),
            "Printed to " + shownFolder + "/" + kShownName + ".pdf.");
}

}  // namespace
}  // namespace tv
