// The directory dialog's window hands back the directory chosen in its list as
// the file system names it, UTF-8 or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "AppState.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "shell/ui/DirectoryDialog.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory of its own; the process id in the name keeps test programs
// running at the same time apart.
class DirectoryWindowTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    top = (fs::temp_directory_path() / ("tarvelin-dirs-" + std::to_string(getpid()))).string();
    fs::create_directories(top);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure without throwing, so the clean-up cannot
    // raise an exception out of TearDown.
    std::error_code ec;
    fs::remove_all(top, ec);
  }
  std::string top;
};

TEST_F(DirectoryWindowTest, AFolderChosenInTheListIsHandedBackByItsBytes) {
  // "Äijä" in Latin-1 and in UTF-8, side by side.
  for (const std::string name : {"\xC4ij\xE4", "\xC3\x84ij\xC3\xA4"}) {
    SCOPED_TRACE(name);
    const std::string folder = top + "/" + name;
    fs::create_directories(folder);
    frmDirectoryDialog window;
    DirectoryDialog().DirPath = top;
    // Runs while ShowDirectoryDialog below is waiting, so capturing the locals by reference holds.
    // A failed ASSERT leaves only this script.
    runner.scripts.push_back([&](ModalDialog&) {
      ASSERT_TRUE(window.isVisible());
      QListWidgetItem* item = nullptr;
      for (int i = 0; i < window.lstDir->count(); ++i)
        if (window.lstDir->item(i)->text().trimmed() == QFile::decodeName(name.c_str()))
          item = window.lstDir->item(i);
      // The item stays null when no entry matches, and must not be passed on to the signal.
      ASSERT_NE(item, nullptr);
      emit window.lstDir->itemClicked(item);
      QApplication::processEvents();
      // Compared as bytes: "\xC4ij\xE4" is not valid UTF-8, so under a UTF-8 locale the list shows
      // replacement characters, and the path could not be rebuilt from the shown text.
      EXPECT_EQ(DirectoryDialog().lstDirPath(), folder);
      window.cmdOK[DirectoryDialogModel::kOkButton]->click();
    });
    ShowDirectoryDialog();
    EXPECT_FALSE(DirectoryDialog().Cancelled());
    EXPECT_EQ(DirectoryDialog().DirPath, folder);
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace tv
