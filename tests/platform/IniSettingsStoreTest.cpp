/*
 * Exercises an INI-backed settings store against real files in a scratch folder. Most tests write
 * through one store, or lay down raw bytes first, then open a second store on the same path, so
 * what they check has passed through the disk and not just through the first store's memory.
 * Others compare the file's bytes directly, to pin down what a write leaves untouched. The last
 * test opens no store: it changes environment variables of the whole process and puts them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/IniSettingsStore.h"
#include "platform/TextFiles.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named from the process id and the test's name, so that tests run
// in parallel processes don't share a file.
class IniStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tarvelin-ini-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have died before its TearDown; its leftover file
    // would be read as this test's settings.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name = "Tarvelin 9.ini") const {
    return (dir_ / name).string();
  }
  static std::string contents(const std::string& path) {
    return ReadFileBytes(path).value_or("<none>");
  }

  fs::path dir_;
};

TEST_F(IniStore, KeysMatchWithoutCaseAndKeepTheirFirstSpelling) {
  IniSettingsStore store(file());
  store.write("StartUp", "Winleft", "120");
  EXPECT_EQ(store.read("StartUp", "WinLeft", "0"), "120");
  EXPECT_EQ(store.read("startup", "WINLEFT", "0"), "120");
  // A write under another spelling must update the existing entry: the section still has one key,
  // "Winleft", now holding 240.
  store.write("StartUp", "WinLeft", "240");
  auto section = store.readSection("StartUp");
  ASSERT_EQ(section.size(), 1u);
  EXPECT_EQ(section[0].first, "Winleft");
  EXPECT_EQ(section[0].second, "240");
  EXPECT_EQ(store.read("StartUp", "WinTop", "fallback"), "fallback");
  EXPECT_EQ(store.read("Nowhere", "WinTop", "fallback"), "fallback");
}

TEST_F(IniStore, SectionsListInStoredOrderAndSurviveReopening) {
  {
    IniSettingsStore store(file());
    store.write("FileMenuArray", "3", "/c.txt");
    store.write("FileMenuArray", "1", "/a.txt");
    store.write("StartUp", "gMaxPlots", "12");
    store.write("FileMenuArray", "2", "/b.txt");
  }
  // The first store is gone by now, so the order 3, 1, 2 can come only from the file. The StartUp
  // write between them must not split the section or reorder it.
  IniSettingsStore again(file());
  auto section = again.readSection("FileMenuArray");
  ASSERT_EQ(section.size(), 3u);
  EXPECT_EQ(section[0], (std::pair<std::string, std::string>{"3", "/c.txt"}));
  EXPECT_EQ(section[1].first, "1");
  EXPECT_EQ(section[2].first, "2");
  EXPECT_EQ(again.read("StartUp", "gMaxPlots", ""), "12");
}

TEST_F(IniStore, ValuesComeBackExactly) {
  const std::vector<std::string> values = {"\t",        "9.51 ",          " lead",        "a\\b",
                                           "C:\\x\\t",  "x=y;z",          "two\r\nlines", "",
                                           "\xe9t\xe9", "[not a section]"};
  {
    IniSettingsStore store(file());
    for (std::size_t i = 0; i < values.size(); ++i)
      store.write("S", "k" + std::to_string(i), values[i]);
  }
  IniSettingsStore again(file());
  // The default "<absent>" tells a key that was lost from one stored with an empty value, as k7
  // is.
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(again.read("S", "k" + std::to_string(i), "<absent>"), values[i]) << i;
}

TEST_F(IniStore, HandEditedFilesAreReadAndNothingInThemIsLost) {
  // Mixes CRLF, LF and a lone CR as line ends: the CR after "Conventions=3" must end that line for
  // [startup] to be seen as a section.
  std::ofstream(file(), std::ios::binary)
      << "; written by hand\r\nstray line\r\n[StartUp]\r\n  WinTop = 300 \r\nno equals here\r\n"
         "wintop=999\r\n=orphan\r\n[\r\n[DataFormats]\nConventions=3\r[startup]\nWinWidth=5000\n"
         "\x01\x02\xff garbage";
  IniSettingsStore store(file());
  EXPECT_EQ(store.read("StartUp", "WinTop", ""), "300");  // the first of a repeated key
  EXPECT_EQ(store.read("StartUp", "WinWidth", ""), "5000");
  EXPECT_EQ(store.read("DataFormats", "Conventions", ""), "3");
  auto section = store.readSection("StartUp");
  // Two keys, WinTop and WinWidth: the second [startup] block joins the first, while the repeated
  // wintop, the line without "=" and the one without a key add nothing.
  ASSERT_EQ(section.size(), 2u);
  EXPECT_EQ(section[1].first, "WinWidth");

  store.write("StartUp", "WinTop", "450");
  // The store is still open here: outside a batch, a write is in the file by the time it returns.
  std::string text = contents(file());
  for (const char* kept : {"; written by hand", "stray line", "no equals here", "wintop=999",
                           "=orphan", "garbage", "WinTop=450", "Conventions=3"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  // wintop=999 is still in the file, so 450 comes back only if the write changed the first of the
  // two lines.
  IniSettingsStore again(file());
  EXPECT_EQ(again.read("startup", "wintop", ""), "450");
}

TEST_F(IniStore, AFileItCannotReadIsNeverReplaced) {
  fs::create_directories(file());  // a folder where the file should be
  IniSettingsStore store(file());
  EXPECT_FALSE(store.writable());
  store.write("StartUp", "gMaxPlots", "5");
  EXPECT_EQ(store.read("StartUp", "gMaxPlots", ""), "5");  // kept for the run
  EXPECT_TRUE(fs::is_directory(file()));
}

// Thousands of keys, a section opened again under another spelling and keys
// repeated in another case: each key and section is found directly, so a
// file is read in time in proportion to its size.
TEST_F(IniStore, LargeFilesAreReadKeyByKey) {
  constexpr int kKeys = 40000;
  {
    std::ofstream out(file(), std::ios::binary);
    out << "[StartUp]\r\n";
    for (int k = 0; k < kKeys; ++k) {
      if (k == kKeys / 2) out << "[STARTUP]\r\n";
      out << "Key" << k << "=v" << k << "\r\n";
    }
    // Falls in the reopened [STARTUP] section and repeats Key7 in another case, so it must neither
    // replace v7 nor raise the count above 40000.
    out << "key7=repeated\r\n";
    for (int s = 0; s < 2000; ++s) out << "[Extra" << s << "]\r\nk=" << s << "\r\n";
  }
  IniSettingsStore store(file());
  EXPECT_TRUE(store.writable());
  EXPECT_EQ(store.read("StartUp", "KEY7", ""), "v7");
  EXPECT_EQ(store.read("startup", "key39999", ""), "v39999");
  EXPECT_EQ(store.read("extra1999", "K", ""), "1999");
  EXPECT_EQ(store.readSection("StartUp").size(), static_cast<std::size_t>(kKeys));
  store.write("Extra0", "k", "changed");
  store.write("StartUp", "New", "1");
  IniSettingsStore again(file());
  EXPECT_EQ(again.read("Extra0", "k", ""), "changed");
  EXPECT_EQ(again.read("StartUp", "new", ""), "1");
  EXPECT_EQ(again.read("StartUp", "Key7", ""), "v7");
}

TEST_F(IniStore, AFileLargerThanAnySettingsFileIsNeitherReadNorReplaced) {
  // The run of semicolons alone is 2 << 20 = 2097152 bytes. The setting stands before it, so
  // reading "10" below shows that not even the start of the file was used.
  const std::string big = "[StartUp]\r\ngMaxPlots=12\r\n" + std::string(2u << 20, ';') + "\r\n";
  std::ofstream(file(), std::ios::binary) << big;
  IniSettingsStore store(file());
  EXPECT_FALSE(store.writable());
  EXPECT_EQ(store.read("StartUp", "gMaxPlots", "10"), "10");
  store.write("StartUp", "gMaxPlots", "5");
  EXPECT_EQ(store.read("StartUp", "gMaxPlots", ""), "5");
  EXPECT_EQ(contents(file()), big);
}

TEST_F(IniStore, NewKeysGoBeforeASectionsTrailingBlankLines) {
  std::ofstream(file(), std::ios::binary) << "[A]\r\nx=1\r\n; note\r\n\r\n  \r\n[B]\r\ny=2\r\n";
  IniSettingsStore store(file());
  store.write("A", "z", "3");
  store.write("C", "w", "4");
  // z follows the note but precedes both the empty line and the one of two spaces, which keeps its
  // spaces. The rewritten file ends its lines with LF, and the new section C is set off by a blank
  // line.
  EXPECT_EQ(contents(file()), "[A]\nx=1\n; note\nz=3\n\n  \n[B]\ny=2\n\n[C]\nw=4\n");
}

TEST_F(IniStore, ABatchReachesTheDiskOnceAtItsEnd) {
  std::string path = (dir_ / "sub" / "dir" / "Tarvelin 9.ini").string();
  IniSettingsStore store(path);
  {
    // The batch lasts until the closing brace, and its end is what writes the file; the folders
    // "sub/dir" don't exist before that either.
    SettingsBatch batch(store);
    store.write("A", "x", "1");
    store.write("A", "y", "2");
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_TRUE(store.lastFlushOk());
  IniSettingsStore again(path);
  EXPECT_EQ(again.read("A", "y", ""), "2");
}

TEST_F(IniStore, DefaultPathFollowsTheXdgConfigFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because the setenv calls below may invalidate the text getenv returned.
  std::string old = saved ? saved : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(IniSettingsStore::DefaultPath(), "/tmp/cfg/Tarvelin 9.ini");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(IniSettingsStore::DefaultPath(), "/home/someone/.config/Tarvelin 9.ini");
  ::setenv("HOME", home.c_str(), 1);
  // A variable that was unset must be unset again, not left empty, for the tests that run later in
  // this process.
  if (saved)
    ::setenv("XDG_CONFIG_HOME", old.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tv
