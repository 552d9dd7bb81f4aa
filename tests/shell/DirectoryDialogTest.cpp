// The directory dialog on real folders, run headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "AppState.h"
#include "platform/testing/FakePlatform.h"
#include "shell/DirectoryDialog.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Drives the modal directory dialog against a small folder tree that SetUp builds on disk and
// TearDown deletes. Each test hands a script to Show, which queues it, opens the dialog and
// returns once the dialog has ended. Checks inside a script see the lists while the dialog is up;
// checks after Show see the path and the cancelled state it left behind. Both reach the dialog
// through DirectoryDialog(), so what a test sets there is still set after Show returns.
class DirectoryDialogTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    // The fixture's own address in the name keeps apart the folders of fixtures alive together in
    // one process.
    root = fs::temp_directory_path() /
           ("tarvelin_dirs_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // Also makes root and data on the way; the streams below create files but no folders.
    fs::create_directories(root / "data" / "faults");
    fs::create_directories(root / "Beds");
    fs::create_directories(root / ".hidden");
    std::ofstream(root / "b.txt") << "1";
    std::ofstream(root / "A.tpx") << "1";
    std::ofstream(root / "data" / "c.txt") << "1";
  }
  void TearDown() override { fs::remove_all(root); }

  std::string Path(const fs::path& p) const { return p.string(); }

  // Shows the dialog on `start`, the script acting in it.
  DirectoryDialogModel& Show(const std::string& start,
                             std::function<void(DirectoryDialogModel&)> script) {
    DirectoryDialogModel& d = DirectoryDialog();
    d.DirPath = start;
    // Queued before the dialog is shown, since the script has to act while the call below is still
    // running. The cast to a reference throws if some other dialog takes the script.
    runner.scripts.push_back(
        [script](ModalDialog& m) { script(dynamic_cast<DirectoryDialogModel&>(m)); });
    ShowDirectoryDialog();
    return d;
  }

  fs::path root;
};

TEST_F(DirectoryDialogTest, ItListsTheWayDownTheSubdirectoriesAndTheFiles) {
  Show(Path(root), [this](DirectoryDialogModel& d) {
    EXPECT_EQ(d.lstDirPath(), Path(root));
    EXPECT_EQ(d.txtDirectory(), Path(root));
    EXPECT_EQ(d.lstFile(), (std::vector<std::string>{"A.tpx", "b.txt"}));
    const std::vector<DirectoryEntry>& entries = d.lstDir();
    // Guards the indexing below: with fewer than three entries, size() - 3 would wrap round to a
    // huge index.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.front().name, "/");
    EXPECT_TRUE(entries.front().open);
    const DirectoryEntry& last = entries.back();
    EXPECT_EQ(last.name, "data");
    EXPECT_FALSE(last.open);
    EXPECT_EQ(entries[entries.size() - 2].name, "Beds");
    // Only Beds and data follow the root's own entry, so .hidden is left out of the list.
    EXPECT_EQ(entries[entries.size() - 3].path, Path(root));
    EXPECT_EQ(last.depth, entries[entries.size() - 3].depth + 1);
    d.ChooseDirectory(last.path);
    EXPECT_EQ(d.lstFile(), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(d.lstDir().back().name, "faults");
    d.PressButton(DirectoryDialogModel::kOkButton);
  });
  EXPECT_EQ(DirectoryDialog().DirPath, Path(root / "data"));
  EXPECT_FALSE(DirectoryDialog().Cancelled());
}

TEST_F(DirectoryDialogTest, AnEmptyStartIsTheCurrentDirectory) {
  const std::string current = fs::current_path().string();
  Show("", [](DirectoryDialogModel& d) { d.PressButton(DirectoryDialogModel::kOkButton); });
  EXPECT_EQ(DirectoryDialog().DirPath, current);
}

TEST_F(DirectoryDialogTest, CancelAndTheCloseBoxHandBackTheStart) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    const std::string start = Path(root) + "/";  // as the caller had it
    DirectoryDialogModel& d = Show(start, [this, closeBox](DirectoryDialogModel& m) {
      m.ChooseDirectory(Path(root / "Beds"));
      // For the close box the script just returns with no button pressed, which has to count as
      // cancelling.
      if (!closeBox) m.PressButton(DirectoryDialogModel::kCancelButton);
    });
    // Neither the move to Beds nor a tidied path comes back: the trailing slash is still there.
    EXPECT_EQ(d.DirPath, start);
    EXPECT_TRUE(d.Cancelled());
    EXPECT_EQ(d.txtDirectory(), "");
  }
}

TEST_F(DirectoryDialogTest, AMissingStartIsReplacedByTheCurrentDirectory) {
  const std::string current = fs::current_path().string();
  DirectoryDialogModel& d = Show(Path(root / "gone"), [current](DirectoryDialogModel& m) {
    EXPECT_EQ(m.lstDirPath(), current);
    m.PressButton(DirectoryDialogModel::kCancelButton);
  });
  // Cancelling hands back the replacement, not the missing folder the caller passed in.
  EXPECT_EQ(d.DirPath, current);
}

TEST_F(DirectoryDialogTest, ADriveGoesBackToItsOwnDirectory) {
  const std::string drive = Path(root);
  DirectoryDialog().SetDriveLister([drive] {
    return std::vector<std::string>{"/", drive, "/no/such/drive"};
  });
  Show(Path(root / "data" / "faults"), [this, drive](DirectoryDialogModel& d) {
    // The start lies under both "/" (0) and root (1); the closer one is expected, not the first
    // that matches.
    EXPECT_EQ(d.DriveIndex(), 1);
    d.ChooseDrive(0);
    EXPECT_EQ(d.DriveIndex(), 0);
    EXPECT_EQ(d.lstDirPath(), "/");
    EXPECT_EQ(d.txtDirectory(), "/");
    d.ChooseDrive(1);
    // Coming back to drive 1 shows data/faults, where it was left, rather than the drive's top
    // folder.
    EXPECT_EQ(d.lstDirPath(), Path(root / "data" / "faults"));
    // A drive that cannot be read keeps what was shown.
    d.ChooseDrive(2);
    EXPECT_EQ(d.DriveIndex(), 1);
    EXPECT_EQ(d.lstDirPath(), Path(root / "data" / "faults"));
    d.PressButton(DirectoryDialogModel::kOkButton);
  });
  // The lister sits in the dialog, not in the fixture, so TearDown would not remove it.
  DirectoryDialog().SetDriveLister({});
}

TEST_F(DirectoryDialogTest, AFolderThatIsNoDirectoryIsNotChosen) {
  Show(Path(root), [this](DirectoryDialogModel& d) {
    // One path is an existing file, the other does not exist; both leave root shown, and OK then
    // returns root.
    d.ChooseDirectory(Path(root / "b.txt"));
    d.ChooseDirectory(Path(root / "nothing"));
    EXPECT_EQ(d.lstDirPath(), Path(root));
    d.PressButton(DirectoryDialogModel::kOkButton);
  });
  EXPECT_EQ(DirectoryDialog().DirPath, Path(root));
}

}  // namespace
}  // namespace tv
