// The Help menus: the help topics reach the help viewer, a viewer that fails
// is answered with one message, and the about box.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/HelpAndAbout.h"

namespace tv {
namespace {

class HelpAndAboutTest : public ShellTest {};

class HelpViewers : public HelpAndAboutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HelpViewers, HelpTopicsGoToTheViewerAndAFailureIsSaidOnce) {
  const bool works = GetParam();
  SCOPED_TRACE(works ? "viewer works" : "viewer fails");
  help.works = works;
  ShowHelp(0);
  ShowHelp(1);
  ShowHelp(2);
  // Commands 0 and 2 both ask for "contents", only 1 for "using help". The list is checked in both
  // runs, so a request must reach the viewer even when it then fails.
  EXPECT_EQ(help.shown, (std::vector<std::string>{"contents", "using help", "contents"}));
  // Three failed calls give three boxes, one each; a working viewer gives none. ASSERT stops the
  // test here, before boxes.shown[0] could be read from an empty list.
  ASSERT_EQ(boxes.shown.size(), works ? 0u : 3u);
  if (!works) {
    EXPECT_EQ(boxes.shown[0].title, "Tarvelin Help not displaying");
    EXPECT_EQ(boxes.shown[0].text,
              "There has been an error caused accessing Help and the attempt will be aborted. "
              "Please let the author know of any problem here");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  }
}

INSTANTIATE_TEST_SUITE_P(WorksOrFails, HelpViewers, ::testing::Values(true, false));

// No viewer at all is a failure too.
TEST_F(HelpAndAboutTest, NoHelpViewerAtAllIsAFailureToo) {
  // This takes the viewer pointer itself away, unlike help.works = false, where a viewer exists
  // and reports failure.
  Platform().help = nullptr;
  ShowHelp(0);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(HelpAndAboutTest, TheAboutBoxNamesTheVersionAndItsDate) {
  ShowAbout();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(boxes.shown[0].text,
            "Tarvelin, ver 9.5.1\r\n\r\nPlease acknowledge the author in any publication or "
            "figure arising from its use.\r\n\r\nDate of this version: April 9th, 2015");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
}

TEST_F(HelpAndAboutTest, EndingTheProgramClosesTheHelpWindows) {
  // The closing function is called directly, not through the program's exit, and must reach the
  // viewer exactly once.
  CloseAllHelpWindows();
  EXPECT_EQ(help.closed, 1);
}

}  // namespace
}  // namespace tv
