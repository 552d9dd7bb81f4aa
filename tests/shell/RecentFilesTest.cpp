// The list of files opened last: order, de-duplication, the limit of six, and
// the File menus of every open window following it.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/RecentFiles.h"

namespace tv {
namespace {

RecentList ListOf(const std::vector<std::string>& paths) {
  RecentList list;
  list[0] = std::to_string(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) list[i + 1] = paths[i];
  return list;
}

TEST(RecentListTest, APathMovesToTheTopAndTheListKeepsSix) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    V before;
    std::string path;
    bool changed;
    V after;
  } cases[] = {
      {"first into an empty list", {}, "/a", true, {"/a"}},
      {"already first", {"/a", "/b"}, "/a", false, {"/a", "/b"}},
      {"third moves up", {"/a", "/b", "/c", "/d"}, "/c", true, {"/c", "/a", "/b", "/d"}},
      {"last moves up", {"/a", "/b", "/c"}, "/c", true, {"/c", "/a", "/b"}},
      {"a seventh drops the sixth",
       {"/1", "/2", "/3", "/4", "/5", "/6"},
       "/7",
       true,
       {"/7", "/1", "/2", "/3", "/4", "/5"}},
      {"another letter case is another file",
       {"/data/A.txt"},
       "/data/a.txt",
       true,
       {"/data/a.txt", "/data/A.txt"}},
      {"an empty path", {"/a"}, "", false, {"/a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecentList list = ListOf(c.before);
    EXPECT_EQ(AddToRecentList(list, c.path), c.changed);
    EXPECT_EQ(RecentPaths(list), c.after);
    EXPECT_EQ(list[0], std::to_string(c.after.size()));
  }
}

TEST(RecentListTest, AStoredListIsReadOnlyAsFarAsItsCountAndFirstGap) {
  RecentList list = ListOf({"/a", "/b", "/c"});
  list[0] = "2";
  EXPECT_EQ(RecentPaths(list), (std::vector<std::string>{"/a", "/b"}));
  list[0] = "99";  // a count beyond the list is read as six
  list[2] = "";
  EXPECT_EQ(RecentPaths(list), (std::vector<std::string>{"/a"}));
  list[0] = "x";
  EXPECT_TRUE(RecentPaths(list).empty());
  // Adding to a list with a gap fills the list up to the gap only.
  list = ListOf({"/a", "", "/c"});
  ASSERT_TRUE(AddToRecentList(list, "/n"));
  EXPECT_EQ(RecentPaths(list), (std::vector<std::string>{"/n", "/a"}));
  EXPECT_EQ(list[0], "2");
}

class RecentFilesTest : public ShellTest {};

TEST_F(RecentFilesTest, EveryOpenWindowAndTheMainWindowShowTheList) {
  const int32_t first = NewPlot();
  const int32_t second = NewPlot();
  const int32_t closed = NewPlot();
  ASSERT_TRUE(Close(closed));
  AddRecentFile("/data/one.txt");
  AddRecentFile("/data/a&b.txt");
  for (const std::vector<MenuItem>* items :
       {&Form(first).mnuFilePrevious, &Form(second).mnuFilePrevious,
        &App().shell.mainMenus.mnuFilePrevious}) {
    ASSERT_EQ(items->size(), 3u);
    EXPECT_TRUE((*items)[0].visible);  // the separator
    EXPECT_EQ((*items)[1].caption, "/data/a&b.txt");
    EXPECT_EQ((*items)[2].caption, "/data/one.txt");
  }
  EXPECT_EQ(App().plots.gPlotData(closed).SlotClosed, kTrue16);
  EXPECT_EQ(App().shell.plotForms.count(closed), 0u);
  // A window made later starts with the list.
  NewPlot();
  EXPECT_EQ(host.windows.back()->recent,
            (std::vector<std::string>{"/data/a&b.txt", "/data/one.txt"}));
  EXPECT_EQ(App().settings.gRecentFiles[0], "2");
}

}  // namespace
}  // namespace tv
