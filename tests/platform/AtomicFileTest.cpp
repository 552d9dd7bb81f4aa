#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/BinaryStreams.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() : path(fs::temp_directory_path() / ("tarvelin-atomic-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  std::size_t Files() const {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(path)) n += e.is_regular_file();
    return n;
  }
  fs::path path;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A layer whose step `failing` fails.
struct FailingLayer : FileWriteLayer {
  std::string failing;
  int CreateTemporary(const std::string& t, std::string& tmp, std::string& e) override {
    if (failing == "create") return e = "Permission denied", -1;
    return FileWriteLayer::CreateTemporary(t, tmp, e);
  }
  bool Write(int fd, const char* d, std::size_t n, std::string& e) override {
    if (failing == "write") return e = "No space left on device", false;
    return FileWriteLayer::Write(fd, d, n, e);
  }
  bool Sync(int fd, std::string& e) override {
    if (failing == "sync") return e = "Input/output error", false;
    return FileWriteLayer::Sync(fd, e);
  }
  bool Close(int fd, std::string& e) override {
    const bool closed = FileWriteLayer::Close(fd, e);
    if (failing == "close") return e = "Disk quota exceeded", false;
    return closed;
  }
  bool Rename(const std::string& f, const std::string& t, std::string& e) override {
    if (failing == "rename") return e = "Read-only file system", false;
    return FileWriteLayer::Rename(f, t, e);
  }
};

TEST(AtomicFile, AFailureAtAnyStepLeavesTheTargetAndNoTemporaryFile) {
  Folder folder;
  const fs::path target = folder.path / "plot.tpx";
  std::ofstream(target, std::ios::binary) << "previous";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  FailingLayer layer;
  ScopedFileWriteLayer scoped(layer);
  for (const char* step : {"create", "write", "sync", "close", "rename"}) {
    SCOPED_TRACE(step);
    layer.failing = step;
    AtomicFile file(target.string());
    file.Write(std::string(3 << 20, 'x'));  // past the buffer, so a write happens early
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(file.error().empty());
    EXPECT_EQ(ReadAll(target), "previous");
    EXPECT_EQ(folder.Files(), 1u);
  }
  layer.failing.clear();
  AtomicFile file(target.string());
  file.Write("new");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folder.Files(), 1u);
}

TEST(AtomicFile, AFileNeverCommittedIsNeverThere) {
  Folder folder;
  const fs::path target = folder.path / "new.twk";
  {
    AtomicFile file(target.string());
    file.Write("half");
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(folder.Files(), 0u);
  AtomicFile nowhere((folder.path / "no" / "such" / "folder.txt").string());
  EXPECT_FALSE(nowhere.ok());
  EXPECT_EQ(nowhere.error(), "No such file or directory");
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, ATargetWithoutItsOwnersWritePermissionIsRefused) {
  Folder folder;
  const fs::path target = folder.path / "plot.tpx";
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  struct Case {
    fs::perms perms;
    bool refused;
  } cases[] = {{readOnly, true},
               {fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write, true},
               {readOnly | fs::perms::owner_write, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.perms));
    fs::remove(target);
    std::ofstream(target, std::ios::binary) << "previous";
    fs::permissions(target, c.perms, fs::perm_options::replace);
    AtomicFile file(target.string());
    file.Write("new");
    EXPECT_EQ(file.Commit(), !c.refused);
    EXPECT_EQ(ReadAll(target), c.refused ? "previous" : "new");
    if (c.refused) {
      EXPECT_EQ(file.error(), "Permission denied");
    }
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, c.perms);
    EXPECT_EQ(Names(folder.path), std::vector<std::string>{"plot.tpx"});
  }
}

TEST(AtomicFile, ASymbolicLinkIsFollowedAndItsTargetReplaced) {
  Folder folder;
  fs::create_directories(folder.path / "real");
  const fs::path real = folder.path / "real" / "plot.tpx";
  std::ofstream(real, std::ios::binary) << "previous";
  struct Case {
    const char* what;
    fs::path link, to;  // the link and what it holds
    fs::path replaced;  // the file that must hold the new bytes
  } cases[] = {
      {"absolute", folder.path / "abs.tpx", real, real},
      {"relative", folder.path / "rel.tpx", "real/plot.tpx", real},
      {"chain", folder.path / "chain.tpx", "abs.tpx", real},
      {"not yet there", folder.path / "dangling.tpx", "real/new.tpx",
       folder.path / "real" / "new.tpx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_symlink(c.to, c.link);
    AtomicFile file(c.link.string());
    file.Write(c.what);
    ASSERT_TRUE(file.Commit()) << file.error();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.link)));
    EXPECT_EQ(fs::read_symlink(c.link), c.to);
    EXPECT_EQ(ReadAll(c.replaced), c.what);
    EXPECT_EQ(ReadAll(c.link), c.what);
  }
  EXPECT_EQ(Names(folder.path / "real"), (std::vector<std::string>{"new.tpx", "plot.tpx"}));

  // A loop of links names the reason and writes nothing.
  fs::create_symlink("loop2.tpx", folder.path / "loop1.tpx");
  fs::create_symlink("loop1.tpx", folder.path / "loop2.tpx");
  AtomicFile loop((folder.path / "loop1.tpx").string());
  loop.Write("x");
  EXPECT_FALSE(loop.Commit());
  EXPECT_EQ(loop.error(), "Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.path / "loop1.tpx")));
}

TEST(AtomicFile, TemporaryFilesLeftByACrashGoAtTheNextSave) {
  Folder folder;
  const fs::path target = folder.path / "plot.tpx";
  std::ofstream(target, std::ios::binary) << "previous";
  {
    AtomicFile file(target.string());
    file.Write("half");
    // While it is written, the temporary file names its target and the program.
    const std::vector<std::string> names = Names(folder.path);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].substr(0, 23), "plot.tpx.tarvelin-save-");
    EXPECT_EQ(names[1].size(), 29u);
  }
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
  struct Leftover {
    const char* name;
    bool old;
    bool removed;
  } leftovers[] = {
      {"plot.tpx.tarvelin-save-a1B2c3", true, true},
      {"plot.tpx.tarvelin-save-zzzzzz", true, true},
      {"plot.tpx.tarvelin-save-abc", true, false},      // not one of ours
      {"plot.tpx.tarvelin-save-abcdefg", true, false},  // not one of ours
      {"other.tpx.tarvelin-save-a1B2c3", true, false},  // another file's
      {"plot.tpx.a1B2c3", true, false},                 // the user's
      {"plot.tpx.tarvelin-save-n0w0n0", false, false},  // another save, still going
  };
  for (const Leftover& l : leftovers) {
    std::ofstream(folder.path / l.name, std::ios::binary) << "left";
    fs::last_write_time(folder.path / l.name, l.old ? old : later);
  }
  // A failed save removes nothing.
  FailingLayer layer;
  layer.failing = "rename";
  {
    ScopedFileWriteLayer scoped(layer);
    AtomicFile file(target.string());
    file.Write("failed");
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(Names(folder.path).size(), std::size(leftovers) + 1);

  AtomicFile file(target.string());
  file.Write("new");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadAll(target), "new");
  for (const Leftover& l : leftovers)
    EXPECT_EQ(fs::exists(folder.path / l.name), !l.removed) << l.name;
}

// The umask of the process for the lifetime of the object.
struct ScopedUmask {
  explicit ScopedUmask(mode_t mask) : saved(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved); }
  mode_t saved;
};

// A mode as it is written: "0640".
std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777u);
  return text;
}
std::string Mode(const fs::path& p) {
  return Octal(static_cast<unsigned>(fs::status(p).permissions() & fs::perms::all));
}

TEST(AtomicFile, ANewFileTakesTheUmaskAndAnExistingFileKeepsItsMode) {
  Folder folder;
  const fs::path made = folder.path / "new.tpx";
  const fs::path kept = folder.path / "kept.tpx";
  const fs::perms keptMode = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read |
                             fs::perms::others_write;  // 0646
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{002}, mode_t{0}}) {
    SCOPED_TRACE("umask " + Octal(mask));
    ScopedUmask scoped(mask);
    fs::remove(made);
    {
      AtomicFile file(made.string());
      file.Write("new");
      ASSERT_TRUE(file.Commit()) << file.error();
    }
    EXPECT_EQ(Mode(made), Octal(0666 & ~mask));

    fs::remove(kept);
    std::ofstream(kept, std::ios::binary) << "previous";
    fs::permissions(kept, keptMode, fs::perm_options::replace);
    AtomicFile file(kept.string());
    file.Write("replaced");
    ASSERT_TRUE(file.Commit()) << file.error();
    EXPECT_EQ(ReadAll(kept), "replaced");
    EXPECT_EQ(Mode(kept), "0646");
  }

  // While it is written, the new content of a private file is as private.
  ScopedUmask open(0);
  std::ofstream(kept, std::ios::binary) << "secret";
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  AtomicFile file(kept.string());
  file.Write("still secret");
  std::vector<std::string> temporary;
  for (const auto& e : fs::directory_iterator(folder.path))
    if (e.path().filename().string().starts_with("kept.tpx.")) temporary.push_back(Mode(e.path()));
  ASSERT_EQ(temporary.size(), 1u);
  EXPECT_EQ(temporary[0], "0600");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Mode(kept), "0600");
}

// A layer that records its steps, and can fail forcing the folder.
struct RecordingLayer : FileWriteLayer {
  std::vector<std::string> steps;
  bool folderFails = false;
  bool Sync(int fd, std::string& e) override {
    steps.push_back("sync");
    return FileWriteLayer::Sync(fd, e);
  }
  bool Rename(const std::string& f, const std::string& t, std::string& e) override {
    steps.push_back("rename to " + fs::path(t).filename().string());
    return FileWriteLayer::Rename(f, t, e);
  }
  bool SyncFolder(const std::string& folder, std::string& e) override {
    steps.push_back("sync folder " + folder);
    if (folderFails) return e = "Input/output error", false;
    return FileWriteLayer::SyncFolder(folder, e);
  }
};

TEST(AtomicFile, TheFolderGoesToTheDiskAfterTheRenameOrTheSaveIsNotDone) {
  Folder folder;
  fs::create_directories(folder.path / "real");
  const fs::path link = folder.path / "link.tpx";
  fs::create_symlink("real/plot.tpx", link);
  RecordingLayer layer;
  ScopedFileWriteLayer scoped(layer);
  {
    AtomicFile file(link.string());
    file.Write("new");
    ASSERT_TRUE(file.Commit()) << file.error();
  }
  // The folder that got the new name: the one the link leads to.
  EXPECT_EQ(layer.steps,
            (std::vector<std::string>{"sync", "rename to plot.tpx",
                                      "sync folder " + folder.path.string() + "/real"}));
  EXPECT_EQ(ReadAll(link), "new");

  layer.steps.clear();
  layer.folderFails = true;
  AtomicFile file(link.string());
  file.Write("newer");
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.error(), "Input/output error");
  EXPECT_FALSE(file.Commit());  // asked again, still not done
  EXPECT_EQ(layer.steps.size(), 3u);
  EXPECT_EQ(Names(folder.path / "real"), std::vector<std::string>{"plot.tpx"});
}

TEST(BinaryStreams, FieldsAreLittleEndianAndAReadPastTheEndFails) {
  BinaryWriter w;
  w.I16(-2);
  w.I32(0x01020304);
  w.F32(1.5f);
  w.F64(-0.25);
  w.Bytes("bin");
  const std::string b(w.bytes());
  ASSERT_EQ(b.size(), 2u + 4 + 4 + 8 + 3);
  EXPECT_EQ(b.substr(0, 6), std::string("\xFE\xFF\x04\x03\x02\x01", 6));

  BinaryReader r(b);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.I32(), 0x01020304);
  EXPECT_EQ(r.F32(), 1.5f);
  EXPECT_EQ(r.F64(), -0.25);
  EXPECT_EQ(r.remaining(), 3u);
  EXPECT_EQ(r.I32(), 0);  // one byte short
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.Text(1), "");
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(BinaryStreams, AFileIsReadAcrossItsBuffers) {
  Folder folder;
  const fs::path path = folder.path / "big.bin";
  BinaryWriter w;
  for (int32_t i = 0; i < 50000; ++i) {
    w.I32(i);
    w.Bytes(i % 3 ? "ab" : "");
  }
  std::ofstream(path, std::ios::binary) << w.bytes();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  BinaryReader r(f, fs::file_size(path));
  bool same = true;
  for (int32_t i = 0; i < 50000 && same; ++i) {
    same = r.I32() == i;
    if (i % 3) same = same && r.Text(2) == "ab";
  }
  EXPECT_TRUE(same);
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.remaining(), 0u);
  r.U8();
  EXPECT_TRUE(r.failed());
  std::fclose(f);
}

}  // namespace
}  // namespace tv
