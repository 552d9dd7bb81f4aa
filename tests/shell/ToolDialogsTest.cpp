#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AppState.h"
#include "shell/ToolDialogs.h"

namespace tv {
namespace {

class LoggedDialog : public ToolDialogWindow {
 public:
  LoggedDialog(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
  void HideWindow() override { log_.push_back(std::string("hide ") + name_); }
  void ShowModeless() override { log_.push_back(std::string("show ") + name_); }
  void Minimise() override { log_.push_back(std::string("minimise ") + name_); }
  void Unload() override { log_.push_back(std::string("unload ") + name_); }

 private:
  std::vector<std::string>& log_;
  const char* name_;
};

class ToolDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    ShellState& s = App().shell;
    s.toolDialogWindows[static_cast<int>(ToolDialog::Rose)] = &rose;
    s.toolDialogWindows[static_cast<int>(ToolDialog::SmallCircle)] = &small;
    s.toolDialogWindows[static_cast<int>(ToolDialog::Rotation)] = &rotation;
    s.toolDialogWindows[static_cast<int>(ToolDialog::Classification)] = &classes;
  }
  // Runs before the fixture's members are destroyed, while the window pointers put into the shell
  // state still point to live dialogs.
  void TearDown() override { ResetAppState(); }

  // Declared ahead of the dialogs, which hold a reference to it: members are destroyed in reverse
  // order, so the log outlives them.
  std::vector<std::string> log;
  LoggedDialog rose{log, "rose"}, small{log, "small"}, rotation{log, "rotation"},
      classes{log, "classes"};
};

using Log = std::vector<std::string>;

TEST_F(ToolDialogsTest, NothingOpenNothingHiddenNothingShown) {
  HideModelessDialogs(true);
  HideModelessDialogs(false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(App().shell.gHiddenToolDialogs, (std::array<int16_t, 4>{}));

  // Open dialogs are not shown by a show half that remembers nothing.
  App().rose.gRoseDialogOpen = -1;
  HideModelessDialogs(false);
  EXPECT_TRUE(log.empty());
}

TEST_F(ToolDialogsTest, HiddenDialogsComeBackInTheirOrder) {
  ShellState& s = App().shell;
  App().analysis.gClassifDialogOpen = -1;
  App().rose.gRoseDialogOpen = -1;  // open, even while its window is hidden for a stereonet
  HideModelessDialogs(true);
  // The classification flag was set first, yet rose is hidden first: the order is fixed by the
  // dialogs, not by when they were opened. In the array -1 marks a remembered dialog, here the
  // first and the last slot, and the open flag itself stays -1.
  EXPECT_EQ(log, (Log{"hide rose", "hide classes"}));
  EXPECT_EQ(s.gHiddenToolDialogs, (std::array<int16_t, 4>{-1, 0, 0, -1}));
  EXPECT_EQ(App().rose.gRoseDialogOpen, -1);
  log.clear();
  HideModelessDialogs(false);
  EXPECT_EQ(log, (Log{"show rose", "show classes"}));
  EXPECT_EQ(s.gHiddenToolDialogs, (std::array<int16_t, 4>{}));
}

TEST_F(ToolDialogsTest, HideHalvesAccumulateUntilOneShowHalf) {
  ShellState& s = App().shell;
  App().analysis.gRotationDialogOpen = -1;
  HideModelessDialogs(true);
  App().analysis.gSmallCircleDialogOpen = -1;
  HideModelessDialogs(true);
  // Drops the hide entries, so that the next comparison sees the show calls alone.
  log.clear();
  HideModelessDialogs(false);
  EXPECT_EQ(log, (Log{"show rotation", "show small"}));
  log.clear();
  HideModelessDialogs(false);  // the outer show half of nested brackets
  EXPECT_TRUE(log.empty());

  // A dialog flagged open without a window yet is remembered all the same.
  s.toolDialogWindows = {};
  App().analysis.gClassifDialogOpen = -1;
  HideModelessDialogs(true);
  // With the window pointers emptied there is nothing to hide, but the slot must still be set, and
  // the show half must clear it without a window to show.
  EXPECT_EQ(s.gHiddenToolDialogs[static_cast<int>(ToolDialog::Classification)], -1);
  HideModelessDialogs(false);
  EXPECT_EQ(s.gHiddenToolDialogs, (std::array<int16_t, 4>{}));
}

}  // namespace
}  // namespace tv
