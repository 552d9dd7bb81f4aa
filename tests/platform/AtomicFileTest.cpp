#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "CopyingUpLayer.h"
#include "LackingLayer.h"
#include "SaveFixture.h"
#include "platform/BinaryStreams.h"
#include "platform/Services.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace savetest;

// A layer whose steps named in `failing` fail ("group+attribute": both).
struct FailingLayer : FileWriteLayer {
  std::string failing;
  bool Fails(const std::string& step) const {
    return !failing.empty() && failing.find(step) != std::string::npos;
  }
  int CreateTemporary(const std::string& t, std::string& tmp, std::string& e) override {
    if (Fails("create")) return e = "Permission denied", -1;
    return FileWriteLayer::CreateTemporary(t, tmp, e);
  }
  bool Write(int fd, const char* d, std::size_t n, std::string& e) override {
    if (Fails("write")) return e = "No space left on device", false;
    return FileWriteLayer::Write(fd, d, n, e);
  }
  bool Sync(int fd, std::string& e) override {
    if (Fails("sync")) return e = "Input/output error", false;
    return FileWriteLayer::Sync(fd, e);
  }
  bool Close(int fd, std::string& e) override {
    const bool closed = FileWriteLayer::Close(fd, e);
    if (Fails("close")) return e = "Disk quota exceeded", false;
    return closed;
  }
  bool Rename(const std::string& f, const std::string& t, std::string& e) override {
    if (Fails("rename")) return e = "Read-only file system", false;
    return FileWriteLayer::Rename(f, t, e);
  }
  bool SetOwner(int fd, uid_t owner, std::string& e) override {
    if (Fails("owner")) return e = "Operation not permitted", false;
    return FileWriteLayer::SetOwner(fd, owner, e);
  }
  bool SetGroup(int fd, gid_t group, std::string& e) override {
    if (Fails("group")) return e = "Operation not permitted", false;
    return FileWriteLayer::SetGroup(fd, group, e);
  }
  bool SetMode(int fd, mode_t mode, std::string& e) override {
    if (Fails("mode")) return e = "Operation not permitted", false;
    return FileWriteLayer::SetMode(fd, mode, e);
  }
  bool SetAttribute(int fd, const std::string& name, const std::string& value,
                    std::string& e) override {
    const bool list = name == "system.posix_acl_access";
    if (Fails(list ? "acl" : "attribute")) return e = "Operation not supported", false;
    return FileWriteLayer::SetAttribute(fd, name, value, e);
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
      // the previous content a save cut short kept: the user's
      {"plot (previous content kept by Tarvelin 2024-03-01 10.15.00).tpx", true, false},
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

// What is not a regular file is not replaced: it stays as it was, and the
// save says why.
TEST(AtomicFile, OnlyARegularFileIsReplaced) {
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  struct Case {
    const char* what;
    std::function<bool()> make;
    fs::file_type kind;
    const char* error;
  } cases[] = {
      {"a pipe", [&] { return ::mkfifo(target.c_str(), 0600) == 0; }, fs::file_type::fifo,
       "Not a regular file"},
      {"a pipe a link leads to",
       [&] {
         return ::mkfifo((folder.path / "pipe").c_str(), 0600) == 0 &&
                ::symlink("pipe", target.c_str()) == 0;
       },
       fs::file_type::symlink, "Not a regular file"},
      {"a device (as root)",
       [&] { return ::mknod(target.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; },
       fs::file_type::character, "Not a regular file"},
      {"a folder", [&] { return fs::create_directory(target); }, fs::file_type::directory,
       "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder.path);
    fs::create_directories(folder.path);
    if (!c.make()) {
      if (::geteuid() == 0) ADD_FAILURE() << "could not make " << c.what;
      continue;
    }
    const std::vector<std::string> before = Names(folder.path);
    AtomicFile file(target.string());
    file.Write("new");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.error(), c.error);
    EXPECT_EQ(fs::symlink_status(target).type(), c.kind);
    EXPECT_EQ(Names(folder.path), before);
  }
}

// A file replaced, made or removed by another program between the look a
// save takes and its commit is not written over: the save says so.
TEST(AtomicFile, AFileReplacedWhileItIsSavedIsNotWrittenOver) {
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  const fs::path notes = folder.path / "notes.txt";
  auto put = [](const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  };
  struct Case {
    const char* what;
    bool there;  // the file was there when the save began
    std::function<void()> meanwhile;
    std::function<void()> check;  // what was put there is as it was put
  } cases[] = {
      {"a pipe", true,
       [&] {
         fs::remove(target);
         ::mkfifo(target.c_str(), 0600);
       },
       [&] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target))); }},
      {"a link to her notes", true,
       [&] {
         fs::remove(target);
         fs::create_symlink(notes, target);
       },
       [&] {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
         EXPECT_EQ(ReadAll(notes), "my notes");
       }},
      {"another save's file", true,
       [&] {
         put(folder.path / "theirs", "their save");
         fs::rename(folder.path / "theirs", target);
       },
       [&] { EXPECT_EQ(ReadAll(target), "their save"); }},
      {"removed", true, [&] { fs::remove(target); },
       [&] { EXPECT_FALSE(fs::exists(fs::symlink_status(target))); }},
      {"made where there was none", false, [&] { put(target, "their save"); },
       [&] { EXPECT_EQ(ReadAll(target), "their save"); }},
  };
  // On a file system of layers too, whose first opening for writing gives
  // the file a new birth.
  for (const bool layered : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (layered ? ", layered" : ""));
      fs::remove_all(folder.path);
      fs::create_directories(folder.path);
      put(notes, "my notes");
      if (c.there) put(target, "previous");
      CopyingUp<> layers;
      std::optional<ScopedFileWriteLayer> scoped;
      if (layered) scoped.emplace(layers);
      AtomicFile file(target.string());
      file.Write("new");
      c.meanwhile();
      EXPECT_FALSE(file.Commit());
      EXPECT_EQ(file.error(),
                "Another program replaced, made or removed the file while it was being saved");
      c.check();
      for (const std::string& name : Names(folder.path))
        EXPECT_EQ(name.find(".tarvelin-save-"), std::string::npos) << name;
    }
  }
}

// A file system of layers (an overlay) copies a file of its lower layer up
// when it is first opened for writing: the copy is a new file, born anew.
// A save that puts a new file in its place never opens it so: it is saved at
// its first try, as is the next, and nothing of it is copied up.
TEST(AtomicFile, AFileCopiedUpByItsFirstOpeningForWritingIsSavedAtTheFirstTry) {
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  std::ofstream(target, std::ios::binary) << "previous";
  CopyingUp<> layers;
  ScopedFileWriteLayer scoped(layers);
  for (const char* content : {"first", "second"}) {
    SCOPED_TRACE(content);
    AtomicFile file(target.string());
    file.Write(content);
    EXPECT_TRUE(file.Commit()) << file.error();
    EXPECT_FALSE(file.inPlace());
    EXPECT_EQ(ReadAll(target), content);
  }
  EXPECT_EQ(layers.copied.size(), 0u);
  EXPECT_EQ(folder.Files(), 1u);
}

// An overlay whose upper layer has room for one file only (a live system, a
// container's): a file of its lower layer is saved by a new file put in its
// place, and written in place by a colleague. Replaced, it is never copied
// up, so the new file has the room; a save that does not fit leaves the
// file as it was and nothing it made in the upper layer.
TEST(AtomicFile, AnUpperLayerWithRoomForOneFileTakesTheSaveOnBothRoads) {
  const bool root = ::geteuid() == 0;
  const uid_t her = root ? kAnn : ::geteuid();
  const gid_t hers = root ? kAnns : ::getegid();
  Folder folder;
  if (root) Own(folder.path, {kAnn, kGeologists, 0775});
  const fs::path target = folder.path / "plot.txt";
  const std::string previous(300000, 'p');
  constexpr off_t kRoom = 450000;
  struct Case {
    const char* what;
    bool colleague;  // written in place
    std::size_t size;
    const char* told;  // "" when saved
    std::size_t copied;
    bool up = false;  // copied up before the save
  } cases[] = {
      {"her own save", false, 300000, "", 0},
      {"her own save, too large for the room", false, 500000, "No space left on device", 0},
      {"a colleague's save", true, 300000, "", 1},
      {"a colleague's save, too large for the room", true, 500000, "No space left on device", 0},
      {"a colleague's save of a file copied up before", true, 400000, "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.colleague && !root) GTEST_SKIP() << "saving as another user needs root to change user";
    const bool saved = std::string(c.told).empty();
    for (const std::string& name : Names(folder.path)) fs::remove(folder.path / name);
    std::ofstream(target, std::ios::binary) << previous;
    if (root) Own(target, {kAnn, kGeologists, 0664});
    CopyingUp<> layers;
    layers.room = kRoom;
    layers.mounted = folder.path;
    if (c.up) {
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      layers.upper.insert({st.st_dev, st.st_ino});
    }
    SaveRun run = c.colleague ? As(kBen, {kBens, kGeologists}, folder.Home(kBen))
                              : As(her, {hers, kGeologists}, folder.Home(her));
    // What the upper layer holds once the save ended: files copied up, bytes.
    run.note = [&layers] {
      return std::to_string(layers.copied.size()) + " " + std::to_string(layers.Held());
    };
    const std::string fresh(c.size, 'n');
    ChildSave child(run, target, fresh, &layers);
    const Outcome outcome = child.Finish();
    ASSERT_EQ(outcome.skipped, "");
    EXPECT_EQ(outcome.saved, saved) << outcome.told;
    EXPECT_EQ(outcome.inPlace, c.colleague);
    if (!saved) {
      EXPECT_EQ(outcome.told, c.told);
    }
    const std::size_t held = saved ? c.size : c.up ? previous.size() : 0;
    EXPECT_EQ(outcome.noted, std::to_string(c.copied) + " " + std::to_string(held));
    EXPECT_TRUE(ReadAll(target) == (saved ? fresh : previous));
    EXPECT_EQ(Names(folder.path), std::vector<std::string>{"plot.txt"});
  }
}

// A file on a file system mounted read-only: the save says so, for its owner,
// for root and for a new file.
TEST(AtomicFile, ASaveOnAReadOnlyFileSystemSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  Folder folder;
  const fs::path disk = folder.path / "disk";
  fs::create_directories(disk);
  struct Case {
    const char* what;
    uid_t saver;
    const char* name;
  } cases[] = {{"her own file", kAnn, "plot.txt"},
               {"root saving her file", 0, "plot.txt"},
               {"a new file", kAnn, "new.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun run = As(c.saver, {c.saver}, folder.Home(c.saver));
    run.prepare = [&] {
      std::string why = OwnMounts();
      if (why.empty()) why = MountInMemory(disk, "size=1m,mode=0777");
      if (!why.empty()) return why;
      std::ofstream(disk / "plot.txt") << "previous";
      if (::chown((disk / "plot.txt").c_str(), kAnn, kAnns) != 0 ||
          ::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("not made read-only");
      return std::string();
    };
    ChildSave child(run, disk / c.name, "new");
    const Outcome outcome = child.Finish();
    if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.told, "Read-only file system");
  }
}

// A layer that lets another program act once, at a moment of the save: once
// it has written its first bytes (to its own new file), after its first look
// at the target; and, written in place, once it has made the copy of the
// target's previous content, just before it opens the target for writing,
// just before it cuts it, or once it has written it whole, before the last
// sync.
struct ActingLayer : FileWriteLayer {
  enum class Moment { Written, Aside, Opening, Cutting, Syncing };
  std::function<void()> meanwhile;
  Moment at = Moment::Written;
  int target = -1;
  void Act(Moment now) {
    if (meanwhile && now == at) std::exchange(meanwhile, nullptr)();
  }
  bool Write(int fd, const char* data, std::size_t size, std::string& error) override {
    const bool done = FileWriteLayer::Write(fd, data, size, error);
    Act(Moment::Written);
    return done;
  }
  int CreateNew(const std::string& path, mode_t mode) override {
    const int fd = FileWriteLayer::CreateNew(path, mode);
    Act(Moment::Aside);
    return fd;
  }
  int OpenInPlace(const std::string& path, std::string& error) override {
    Act(Moment::Opening);
    return target = FileWriteLayer::OpenInPlace(path, error);
  }
  bool Truncate(int fd, off_t size, std::string& error) override {
    Act(Moment::Cutting);
    return FileWriteLayer::Truncate(fd, size, error);
  }
  bool Sync(int fd, std::string& error) override {
    if (fd == target) Act(Moment::Syncing);
    return FileWriteLayer::Sync(fd, error);
  }
};

// Empties each folder, making it where it is not.
void Emptied(std::initializer_list<fs::path> folders) {
  for (const fs::path& p : folders) {
    fs::remove_all(p);
    fs::create_directories(p);
  }
}

// Her file "plot.txt" in `folder`, holding `bytes`, for her and her group to
// write, in a folder they may write.
void AnnsFile(const fs::path& folder, const std::string& bytes) {
  std::ofstream(folder / "plot.txt", std::ios::binary) << bytes;
  Own(folder / "plot.txt", {kAnn, kGeologists, 0664});
  Own(folder, {kAnn, kGeologists, 0775});
}

// In a child, after OwnMounts: an overlay of `lower` at `merged`, its upper
// layer and work folder in `base` (a file system in memory of `size` where
// one is given), with the further options `options`. The upper layer is hers
// and her group's, as the overlay's own folder is its upper layer's. "" or
// why it could not be made.
std::string AnnsOverlay(const fs::path& lower, const fs::path& base, const fs::path& merged,
                        const std::string& size = "", const std::string& options = "") {
  if (!size.empty()) {
    const std::string why = MountInMemory(base, "size=" + size + ",mode=0755");
    if (!why.empty()) return why;
  }
  fs::create_directories(base / "upper");
  fs::create_directories(base / "work");
  if (::chown((base / "upper").c_str(), kAnn, kGeologists) != 0 ||
      ::chmod((base / "upper").c_str(), 0775) != 0)
    return "no upper layer of hers";
  return MountOverlay(lower, base / "upper", base / "work", merged, options);
}

// A file of an overlay's lower layer, saved through the overlay mounted: by
// its owner (a new file put in its place) and by a colleague (written in
// place). The first opening for writing copies the file up, born anew: the
// save is done at its first try, and the lower layer keeps what it held. A
// file another program replaces or removes meanwhile is still not written.
TEST(AtomicFile, AFileOfAnOverlaysLowerLayerIsSavedAtTheFirstTry) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  Folder folder;
  const fs::path lower = folder.path / "lower", merged = folder.path / "merged";
  const fs::path target = merged / "plot.txt";
  struct Case {
    const char* what;
    uid_t saver;
    gid_t group;
    bool inPlace;
    const char* meanwhile;  // "", "replaced" or "removed"
    bool aside = false;     // meanwhile: as its previous content is kept aside
  } cases[] = {
      {"her own file", kAnn, kAnns, false, ""},
      {"a colleague's file", kBen, kBens, true, ""},
      {"her own file, replaced meanwhile", kAnn, kAnns, false, "replaced"},
      {"a colleague's file, replaced meanwhile", kBen, kBens, true, "replaced"},
      {"her own file, removed meanwhile", kAnn, kAnns, false, "removed"},
      {"a colleague's file, removed meanwhile", kBen, kBens, true, "removed"},
      {"a colleague's file, replaced as it is kept aside", kBen, kBens, true, "replaced", true},
      {"a colleague's file, removed as it is kept aside", kBen, kBens, true, "removed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Emptied({lower, folder.path / "upper", folder.path / "work", merged});
    AnnsFile(lower, "previous");
    SaveRun run = As(c.saver, {c.group, kGeologists}, folder.Home(c.saver));
    run.prepare = [&] {
      std::string why = OwnMounts();
      return why.empty() ? AnnsOverlay(lower, folder.path, merged) : why;
    };
    // What the overlay and its lower layer hold once the save is done.
    run.note = [&] {
      return (fs::exists(target) ? ReadAll(target) : "none") + "|" + ReadAll(lower / "plot.txt");
    };
    ActingLayer layer;
    if (c.aside) layer.at = ActingLayer::Moment::Aside;
    const std::string meanwhile = c.meanwhile;
    if (meanwhile == "replaced") {
      layer.meanwhile = [&] {
        std::ofstream(merged / "edited.txt", std::ios::binary) << "her editor's";
        fs::rename(merged / "edited.txt", target);
      };
    } else if (meanwhile == "removed") {
      layer.meanwhile = [&] { fs::remove(target); };
    }
    ChildSave child(run, target, "new", &layer);
    const Outcome outcome = child.Finish();
    if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
    EXPECT_EQ(outcome.inPlace, c.inPlace);
    if (meanwhile.empty()) {
      EXPECT_TRUE(outcome.saved) << outcome.told;
      EXPECT_EQ(outcome.noted, "new|previous");
    } else {
      EXPECT_FALSE(outcome.saved);
      EXPECT_EQ(
          outcome.told.rfind(
              "Another program replaced, made or removed the file while it was being saved", 0),
          0u)
          << outcome.told;
      EXPECT_EQ(outcome.noted,
                (meanwhile == "replaced" ? "her editor's" : "none") + std::string("|previous"));
    }
  }
}

// The same on an overlay mounted whose upper layer is a small file system in
// memory, with room for one copy of the file: her own save (a new file put in
// its place) and a colleague's (written in place) are done; her save too
// large for the room is refused, and leaves the file as it was and no copy
// of it in the upper layer, also where the upper layer's path holds what
// the overlay's options escape, and where the copy of the file's previous
// content kept aside would take the room (a home on the overlay itself, as
// in a container). The lower layer keeps what it held.
TEST(AtomicFile, AnOverlaysSmallUpperLayerTakesTheSaveOnBothRoads) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  Folder folder;
  const fs::path lower = folder.path / "lower", merged = folder.path / "merged view";
  const fs::path target = merged / "plot.txt";
  const std::string previous(600000, 'p');
  struct Case {
    const char* what;
    uid_t saver;
    gid_t group;
    bool inPlace;
    std::size_t size;
    bool saved;
    bool up = false;  // copied up before the save
    // Blanks, which the mount table writes as octal digits.
    const char* disk = "the disk";
    bool homeUp = false;  // the saver's home on the overlay
  } cases[] = {
      {"her own file", kAnn, kAnns, false, 600000, true},
      {"her own file, a save too large for the room", kAnn, kAnns, false, 1100000, false},
      {"a colleague's file", kBen, kBens, true, 600000, true},
      {"a colleague's file, a save too large for the room", kBen, kBens, true, 1100000, false},
      {"a colleague's file copied up before", kBen, kBens, true, 900000, true, true},
      {"a colleague's file, a save too large for the room, commas, colons and backslashes "
       "in the upper layer's path",
       kBen, kBens, true, 1100000, false, false, "the disk, a:b\\c"},
      {"a colleague's file, his home on the overlay", kBen, kBens, true, 300000, false, false,
       "the disk", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path disk = folder.path / c.disk, copy = disk / "upper" / "plot.txt";
    const fs::path home = merged / "home";
    Emptied({lower, disk, merged});
    AnnsFile(lower, previous);
    const std::string fresh(c.size, 'n');
    SaveRun run = As(c.saver, {c.group, kGeologists}, c.homeUp ? home : folder.Home(c.saver));
    run.prepare = [&] {
      std::string why = OwnMounts();
      if (why.empty()) why = AnnsOverlay(lower, disk, merged, "1m");
      if (!why.empty()) return why;
      if (c.homeUp && (!fs::create_directory(home) || ::chown(home.c_str(), c.saver, c.group) != 0))
        return std::string("no home on the overlay");
      if (c.up) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return std::string("not copied up: ") + strerror(errno);
        ::close(fd);
      }
      return std::string();
    };
    // What the overlay shows and what its upper layer holds once the save ended.
    run.note = [&] {
      auto held = [&](const fs::path& p) -> std::string {
        if (!fs::exists(p)) return "none";
        const std::string bytes = ReadAll(p);
        return bytes == fresh ? "new" : bytes == previous ? "previous" : "other";
      };
      return held(target) + "|" + held(copy);
    };
    ChildSave child(run, target, fresh);
    const Outcome outcome = child.Finish();
    if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
    EXPECT_EQ(outcome.inPlace, c.inPlace);
    EXPECT_EQ(outcome.saved, c.saved) << outcome.told;
    if (!c.saved) {
      EXPECT_EQ(outcome.told, "No space left on device");
    }
    EXPECT_EQ(outcome.noted, c.saved ? "new|new" : c.up ? "previous|previous" : "previous|none");
    EXPECT_TRUE(ReadAll(lower / "plot.txt") == previous);
  }
}

// What a file holds, as the tests of another program's acts tell it: "none"
// where nothing has its name.
std::string Held(const fs::path& p, const std::string& previous, const std::string& fresh) {
  if (!fs::exists(fs::symlink_status(p))) return "none";
  const std::string bytes = ReadAll(p);
  return bytes == previous ? "previous" : bytes == fresh ? "new" : bytes;
}

// What another program that takes no lock (an editor, a sync client) does to
// a file, and what the name holds afterwards: "her editor's" with its owner
// and mode as the program made it, or nothing.
struct OtherAct {
  const char* what;
  void (*act)(const fs::path& file);
  const char* now;
};

// Her editor's file, made by the other program.
void Edited(const fs::path& p) {
  std::ofstream(p, std::ios::binary) << "her editor's";
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

std::vector<OtherAct> OtherActs() {
  return {
      {"a new file renamed over it",
       [](const fs::path& t) {
         Edited(t.parent_path() / "edited.txt");
         fs::rename(t.parent_path() / "edited.txt", t);
       },
       "her editor's 1002:1002 0640"},
      {"the editor's way",
       [](const fs::path& t) {
         fs::rename(t, t.string() + "~");
         Edited(t);
       },
       "her editor's 1002:1002 0640"},
      {"removed", [](const fs::path& t) { fs::remove(t); }, "none missing"},
  };
}

// Another program that takes no lock (an editor, a sync client) acts on a
// colleague's file while his save writes it in place: it puts a new file in
// its place by a rename, or the editor's way (the old file renamed to
// "plot.txt~", the new one written under the name), or removes it. At every
// moment of the save, on an overlay as on a plain folder, the save says so and
// the other program's file stays as it made it, its owner and mode too. Acted
// on before it was cut, the file is not cut, and the copy of its previous
// content goes; once cut, the copy stays and the message names it.
TEST(AtomicFile, AnotherProgramsActDuringASaveInPlaceIsNoticedOnAnOverlayAsOnAPlainFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  using Moment = ActingLayer::Moment;
  Folder folder;
  const fs::path plain = folder.path / "plain", lower = folder.path / "lower",
                 merged = folder.path / "merged";
  const fs::path state = folder.Home(kBen) / ".local" / "state" / "Tarvelin 9";
  const std::string previous(100000, 'p'), fresh(150000, 'n');
  const std::string replaced =
      "Another program replaced, made or removed the file while it was being saved";
  struct When {
    const char* what;
    Moment at;
    bool cut;  // the save has cut the file by then
  } moments[] = {
      {"as the new content is written", Moment::Written, false},
      {"as the previous content is kept aside", Moment::Aside, false},
      {"just before the file is opened for writing", Moment::Opening, false},
      {"just before the file is cut", Moment::Cutting, true},
      {"once the file is written, before the last sync", Moment::Syncing, true},
  };
  const std::vector<OtherAct> acts = OtherActs();
  for (const bool layered : {false, true}) {
    const fs::path target = (layered ? merged : plain) / "plot.txt";
    for (const When& when : moments) {
      for (const OtherAct& act : acts) {
        SCOPED_TRACE(std::string(act.what) + ", " + when.what + (layered ? ", on an overlay" : ""));
        fs::remove_all(state);
        Emptied({plain, lower, folder.path / "upper", folder.path / "work", merged});
        AnnsFile(layered ? lower : plain, previous);
        SaveRun run = As(kBen, {kBens, kGeologists}, folder.Home(kBen));
        run.prepare = [&] {
          std::string why = OwnMounts();
          return why.empty() && layered ? AnnsOverlay(lower, folder.path, merged) : why;
        };
        // What the name, the editor's "~" name and the folder hold once the
        // save ended, and what the lower layer holds.
        run.note = [&] {
          std::string names;
          for (const std::string& name : Names(target.parent_path())) names += name + " ";
          return Held(target, previous, fresh) + " " + Described(target) + "|" +
                 Held(target.string() + "~", previous, fresh) + "|" + names + "|" +
                 (layered ? Held(lower / "plot.txt", previous, fresh) : "");
        };
        ActingLayer layer;
        layer.at = when.at;
        layer.meanwhile = [&] { act.act(target); };
        ChildSave child(run, target, fresh, &layer);
        const Outcome outcome = child.Finish();
        if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
        EXPECT_TRUE(outcome.inPlace);
        EXPECT_FALSE(outcome.saved);
        const std::vector<fs::path> copies = KeptCopies(state, "plot", ".txt");
        if (when.cut) {
          ASSERT_EQ(copies.size(), 1u) << outcome.told;
          EXPECT_TRUE(ReadAll(copies[0]) == previous);
          EXPECT_EQ(outcome.told,
                    replaced + "\r\n\r\nIts previous content is kept in " + copies[0].string());
        } else {
          EXPECT_EQ(copies, std::vector<fs::path>{});
          EXPECT_EQ(outcome.told, replaced);
        }
        const bool editors = std::string(act.what) == "the editor's way";
        const bool gone = std::string(act.now) == "none missing";
        const std::string names =
            std::string(gone ? "" : "plot.txt ") + (editors ? "plot.txt~ " : "");
        EXPECT_EQ(outcome.noted, std::string(act.now) + "|" +
                                     (editors ? when.cut ? "new" : "previous" : "none") + "|" +
                                     names + "|" + (layered ? "previous" : ""));
      }
    }
  }
}

// Overlays of every kind: their layers on one file system or on two, with an
// index of the files copied up, with inode numbers kept across file systems,
// each on and off, and with a file's metadata copied up before its data. A
// colleague's save in place is done, the file copied up at its first opening
// for writing; a file another program put in its place just before that
// opening is not written, and the save says so.
TEST(AtomicFile, OnOverlaysOfEveryKindASaveInPlaceWritesTheFileItHeld) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  Folder folder;
  const fs::path lower = folder.path / "lower", merged = folder.path / "merged",
                 disk = folder.path / "disk", memory = folder.path / "memory";
  const fs::path target = merged / "plot.txt";
  const std::string previous(100000, 'p'), fresh(150000, 'n');
  struct Kind {
    const char* what;
    bool twoSystems;  // the upper layer in memory, the lower on the disk
    const char* options;
  } kinds[] = {
      {"one file system", false, ""},
      {"one file system, index on", false, ",index=on"},
      {"one file system, index off", false, ",index=off"},
      {"one file system, inode numbers kept", false, ",xino=on"},
      {"one file system, inode numbers not kept", false, ",xino=off"},
      {"one file system, its metadata copied up first", false, ",metacopy=on"},
      {"two file systems", true, ""},
      {"two file systems, index on", true, ",index=on"},
      {"two file systems, index on, inode numbers not kept", true, ",index=on,xino=off"},
      {"two file systems, inode numbers kept", true, ",xino=on"},
      {"two file systems, inode numbers not kept", true, ",xino=off"},
  };
  // A file removed is no other file to tell apart.
  std::vector<OtherAct> acts = OtherActs();
  acts.back() = OtherAct{"nothing done", nullptr, "new 1001:2001 0664"};
  for (const Kind& kind : kinds) {
    for (const OtherAct& act : acts) {
      SCOPED_TRACE(std::string(kind.what) + ", " + act.what);
      Emptied({lower, merged, disk, memory});
      AnnsFile(lower, previous);
      SaveRun run = As(kBen, {kBens, kGeologists}, folder.Home(kBen));
      run.prepare = [&] {
        std::string why = OwnMounts();
        if (why.empty())
          why = AnnsOverlay(lower, kind.twoSystems ? memory : disk, merged,
                            kind.twoSystems ? "8m" : "", kind.options);
        // Its owner and mode set again: the metadata copied up alone.
        if (why.empty() && std::string(kind.options) == ",metacopy=on" &&
            ::chmod(target.c_str(), 0664) != 0)
          why = std::string("not copied up: ") + strerror(errno);
        return why;
      };
      run.note = [&] {
        return Held(target, previous, fresh) + " " + Described(target) + "|" +
               Held(lower / "plot.txt", previous, fresh);
      };
      ActingLayer layer;
      layer.at = ActingLayer::Moment::Opening;
      if (act.act) layer.meanwhile = [&] { act.act(target); };
      ChildSave child(run, target, fresh, &layer);
      const Outcome outcome = child.Finish();
      if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
      EXPECT_TRUE(outcome.inPlace);
      EXPECT_EQ(outcome.saved, !act.act) << outcome.told;
      if (act.act) {
        EXPECT_EQ(outcome.told,
                  "Another program replaced, made or removed the file while it was being saved");
      }
      EXPECT_EQ(outcome.noted, std::string(act.now) + "|previous");
    }
  }
}

// Fills the file system of `folder` to its last byte: "" or why not.
std::string Fill(const fs::path& folder) {
  const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("no filler: ") + strerror(errno);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const int code = errno;
  ::close(fd);
  return code == ENOSPC ? "" : std::string("not filled: ") + strerror(code);
}

// A colleague's file on an overlay, saved in place where neither the
// temporary folder (full, too small, not his to write) nor his cache folder
// (not his to write, full, or none named: no home) can take the new content:
// it waits beside the file, and the save is done, the file keeping its owner
// and mode. The room of the upper layer is measured with that content in it:
// where the new content and the file copied up would not fit there together,
// the save says so before the file is copied up and leaves nothing there.
TEST(AtomicFile, ASaveInPlaceOnAnOverlayWaitsBesideTheFileWhereNoOtherFolderTakesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  Folder folder;
  const fs::path lower = folder.path / "lower", disk = folder.path / "disk",
                 merged = folder.path / "merged", temp = folder.path / "temp",
                 cache = folder.path / "cache";
  const fs::path target = merged / "plot.txt", copy = disk / "upper" / "plot.txt";
  const std::string previous(300000, 'p');
  // Each folder that cannot take it, as set up in the child (as root): ""
  // or why it could not be.
  struct Unusable {
    const char* what;
    std::function<std::string(const fs::path&)> make;
  };
  auto small = [](const fs::path& at) { return MountInMemory(at, "size=64k,mode=0777"); };
  auto full = [&](const fs::path& at) {
    const std::string why = small(at);
    return why.empty() ? Fill(at) : why;
  };
  auto unwritable = [](const fs::path&) { return std::string(); };  // root's, 0755
  const Unusable temps[] = {
      {"the temporary folder full", full},
      {"the temporary folder too small", small},
      {"the temporary folder not his to write", unwritable},
  };
  const Unusable caches[] = {
      {"his cache folder not his to write", unwritable},
      {"his cache folder full", full},
      {"no home, no cache folder named", nullptr},
  };
  struct Case {
    std::string what;
    const Unusable *temp, *cache;
    const char* upperSize;
    std::size_t size;
    bool saved;
  };
  std::vector<Case> cases;
  for (const Unusable& t : temps)
    for (const Unusable& c : caches)
      cases.push_back({std::string(t.what) + ", " + c.what, &t, &c, "8m", 400000, true});
  cases.push_back({"an upper layer with room for the new content beside the file and its copy up",
                   &temps[2], &caches[0], "1m", 400000, true});
  cases.push_back(
      {"an upper layer without room for the new content beside the file and its "
       "copy up",
       &temps[2], &caches[0], "1m", 600000, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Emptied({lower, disk, merged, temp, cache});
    AnnsFile(lower, previous);
    const std::string fresh(c.size, 'n');
    SaveRun run = As(kBen, {kBens, kGeologists}, folder.Home(kBen));
    run.environment["TMPDIR"] = temp.string();
    if (c.cache->make) {
      run.environment["XDG_CACHE_HOME"] = cache.string();
    } else {
      run.environment["HOME"] = "";
    }
    run.prepare = [&] {
      std::string why = OwnMounts();
      if (why.empty()) why = c.temp->make(temp);
      if (why.empty() && c.cache->make) why = c.cache->make(cache);
      return why.empty() ? AnnsOverlay(lower, disk, merged, c.upperSize) : why;
    };
    // What the overlay shows, its owner and mode, what else its folder holds,
    // and what the upper layer holds of it, once the save ended.
    run.note = [&] {
      std::string names;
      for (const std::string& name : Names(merged)) names += name + " ";
      return Held(target, previous, fresh) + " " + Described(target) + "|" + names + "|" +
             Held(copy, previous, fresh);
    };
    ChildSave child(run, target, fresh);
    const Outcome outcome = child.Finish();
    if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
    EXPECT_TRUE(outcome.inPlace);
    EXPECT_EQ(outcome.saved, c.saved) << outcome.told;
    if (c.saved) {
      EXPECT_EQ(outcome.noted, "new 1001:2001 0664|plot.txt |new");
    } else {
      EXPECT_EQ(outcome.told, "No space left on device");
      EXPECT_EQ(outcome.noted, "previous 1001:2001 0664|plot.txt |none");
    }
    EXPECT_TRUE(ReadAll(lower / "plot.txt") == previous);
    EXPECT_EQ(KeptCopies(folder.Home(kBen) / ".local" / "state" / "Tarvelin 9", "plot", ".txt"),
              std::vector<fs::path>{});
  }
}

// The umask of the process for the lifetime of the object.
struct ScopedUmask {
  explicit ScopedUmask(mode_t mask) : saved(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved); }
  mode_t saved;
};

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

// What a user may have set on a file besides its bytes.
struct SetOnFile {
  gid_t group = 0;
  std::string mode;
  std::map<std::string, std::string> attributes;
};

SetOnFile SetOn(const fs::path& p) {
  SetOnFile set;
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return set;
  set.group = st.st_gid;
  set.mode = Octal(st.st_mode);
  char names[4096];
  const ssize_t listed = ::listxattr(p.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < listed;) {
    const std::string name(names + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    char value[4096];
    const ssize_t size = ::getxattr(p.c_str(), name.c_str(), value, sizeof value);
    set.attributes[name] = std::string(value, size > 0 ? static_cast<std::size_t>(size) : 0);
  }
  return set;
}

// A group other than the process's own that it may give its files; -1 when
// it has none (a user in one group only).
gid_t OtherGroup() {
  const gid_t own = ::getegid();
  if (::geteuid() == 0) {
    ::setgrent();
    gid_t other = static_cast<gid_t>(-1);
    while (const group* g = ::getgrent())
      if (g->gr_gid != own) {
        other = g->gr_gid;
        break;
      }
    ::endgrent();
    return other;
  }
  gid_t groups[256];
  const int n = ::getgroups(256, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] != own) return groups[i];
  return static_cast<gid_t>(-1);
}

// An access control list as the system stores it: beside owner, group and
// others, user 1 may read and write (so the mask is read and write).
std::string AccessList(bool forFolder = false) {
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  const Entry entries[] = {{0x01, 6, 0xFFFFFFFF},
                           {0x02, 6, 1},
                           {0x04, 4, 0xFFFFFFFF},
                           {0x10, 6, 0xFFFFFFFF},
                           {0x20, forFolder ? uint16_t{4} : uint16_t{0}, 0xFFFFFFFF}};
  std::string bytes("\x02\x00\x00\x00", 4);
  for (const Entry& e : entries) {
    const unsigned char b[8] = {
        static_cast<unsigned char>(e.tag),      static_cast<unsigned char>(e.tag >> 8),
        static_cast<unsigned char>(e.perm),     static_cast<unsigned char>(e.perm >> 8),
        static_cast<unsigned char>(e.id),       static_cast<unsigned char>(e.id >> 8),
        static_cast<unsigned char>(e.id >> 16), static_cast<unsigned char>(e.id >> 24)};
    bytes.append(reinterpret_cast<const char*>(b), sizeof b);
  }
  return bytes;
}

constexpr const char* kAccessList = "system.posix_acl_access";

bool SetAttribute(const fs::path& p, const std::string& name, const std::string& value) {
  return ::setxattr(p.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

// What the file system of a folder lets a test set on its files.
struct Support {
  explicit Support(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream(probe) << "probe";
    attributes = SetAttribute(probe, "user.probe", "1");
    accessLists = SetAttribute(probe, kAccessList, AccessList());
    group = OtherGroup();
    if (group != static_cast<gid_t>(-1) && ::chown(probe.c_str(), static_cast<uid_t>(-1), group))
      group = static_cast<gid_t>(-1);
    fs::remove(probe);
  }
  bool attributes, accessLists;
  gid_t group;
  bool Has(bool otherGroup, bool userAttribute, bool accessList) const {
    return (!otherGroup || group != static_cast<gid_t>(-1)) && (!userAttribute || attributes) &&
           (!accessList || accessLists);
  }
};

// Message boxes that record what the user is shown, for the lifetime of the object.
struct ShownBoxes {
  ShownBoxes() { Platform().messages = &boxes; }
  ~ShownBoxes() { Platform().messages = nullptr; }
  ScriptedMessageBoxes boxes;
};

// A file set up as a user may have left it: another group, a mode, a note in
// an attribute of the user's, an access control list.
void MakeFile(const fs::path& file, gid_t group, unsigned mode,
              const std::map<std::string, std::string>& attributes) {
  std::ofstream(file, std::ios::binary) << "previous";
  if (group != static_cast<gid_t>(-1)) {
    ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
  }
  ASSERT_EQ(::chmod(file.c_str(), mode), 0);
  for (const auto& [name, value] : attributes) ASSERT_TRUE(SetAttribute(file, name, value)) << name;
}

TEST(AtomicFile, AReplacedFileKeepsItsGroupAttributesAndAccessList) {
  Folder folder;
  const Support support(folder.path);
  const gid_t own = static_cast<gid_t>(-1);
  const std::string note = std::string("Quarry wall\0 2", 14);
  struct Case {
    const char* what;
    bool otherGroup;
    unsigned mode;
    std::map<std::string, std::string> attributes;
    bool folderGivesAList;  // the folder's default list would give the new file one
  };
  const Case cases[] = {
      {"group", true, 0664, {}, false},
      {"group and set-group-ID bit", true, 02664, {}, false},
      {"user attributes", false, 0640, {{"user.note", note}, {"user.empty", ""}}, false},
      {"access list", false, 0640, {{kAccessList, AccessList()}}, false},
      {"all at once", true, 0660, {{kAccessList, AccessList()}, {"user.note", note}}, false},
      {"no list where the folder gives one", false, 0644, {}, true},
  };
  std::vector<std::string> skipped;
  ShownBoxes shown;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool accessList = c.folderGivesAList || c.attributes.contains(kAccessList);
    const bool userAttribute = c.attributes.size() > (c.attributes.contains(kAccessList) ? 1u : 0u);
    if (!support.Has(c.otherGroup, userAttribute, accessList)) {
      skipped.push_back(c.what);
      continue;
    }
    const fs::path sub = folder.path / std::to_string(++n);
    fs::create_directories(sub);
    const fs::path target = sub / "plot.tpx";
    MakeFile(target, c.otherGroup ? support.group : own, c.mode, c.attributes);
    if (c.folderGivesAList) {
      ASSERT_TRUE(SetAttribute(sub, "system.posix_acl_default", AccessList(true)));
    }
    const SetOnFile before = SetOn(target);

    AtomicFile file(target.string());
    file.Write("new");
    ASSERT_TRUE(file.Commit()) << file.error();
    EXPECT_EQ(ReadAll(target), "new");
    const SetOnFile after = SetOn(target);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.attributes, before.attributes);
    EXPECT_EQ(file.warning(), "");
    EXPECT_EQ(Names(sub), std::vector<std::string>{"plot.tpx"});
  }
  EXPECT_TRUE(shown.boxes.shown.empty());
  if (!skipped.empty())
    GTEST_SKIP() << "the file system of " << folder.path << " or the user cannot set "
                 << (support.group == own ? "another group " : "")
                 << (support.attributes ? "" : "user attributes ")
                 << (support.accessLists ? "" : "access lists ") << "(" << skipped.size()
                 << " cases)";
}

TEST(AtomicFile, WhatCannotBeKeptIsToldAndTheSaveStands) {
  Folder folder;
  const Support support(folder.path);
  if (!support.Has(true, true, true))
    GTEST_SKIP() << "needs another group, user attributes and access lists on " << folder.path;
  const fs::path target = folder.path / "plot.tpx";
  const std::map<std::string, std::string> attributes = {{kAccessList, AccessList()},
                                                         {"user.note", "Quarry wall"}};
  struct Case {
    const char* failing;
    const char* told;  // "" when nothing is lost
    const char* reason;
  } cases[] = {
      {"", "", ""},
      {"owner", "its owner", "Operation not permitted"},  // another user's file, saved by root
      {"group", "its group", "Operation not permitted"},
      {"attribute", "its extended attributes", "Operation not supported"},
      {"acl", "its access control list", "Operation not supported"},
      {"mode", "its permissions", "Operation not permitted"},
      {"group+attribute", "its group and its extended attributes", "Operation not permitted"},
      {"group+attribute+acl", "its group, its access control list and its extended attributes",
       "Operation not permitted"},
  };
  FailingLayer layer;
  ScopedFileWriteLayer scoped(layer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    fs::remove(target);
    MakeFile(target, support.group, 0640, attributes);
    if (std::string(c.failing) == "owner") {
      if (::geteuid() != 0) continue;  // only root replaces another user's file
      ASSERT_EQ(::chown(target.c_str(), 1001, static_cast<gid_t>(-1)), 0);
    }
    const SetOnFile before = SetOn(target);
    ShownBoxes shown;
    layer.failing = c.failing;
    AtomicFile file(target.string());
    file.Write("new");
    ASSERT_TRUE(file.Commit()) << file.error();
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(Names(folder.path), std::vector<std::string>{"plot.tpx"});
    const SetOnFile after = SetOn(target);
    // What could be kept was.
    if (!layer.Fails("group")) {
      EXPECT_EQ(after.group, before.group);
    }
    if (!layer.Fails("attribute")) {
      EXPECT_EQ(after.attributes.at("user.note"), before.attributes.at("user.note"));
    }
    if (layer.Fails("group")) {
      // Its group's permissions went with it (the list's mask among them).
      EXPECT_EQ(after.mode, "0600");
    } else if (!layer.Fails("acl") && !layer.Fails("mode")) {
      EXPECT_EQ(after.attributes.at(kAccessList), before.attributes.at(kAccessList));
      EXPECT_EQ(after.mode, before.mode);
    }
    if (*c.told == '\0') {
      EXPECT_EQ(file.warning(), "");
      EXPECT_TRUE(shown.boxes.shown.empty());
      continue;
    }
    const std::string told =
        std::string("The file was saved, but ") + c.told + " could not be kept." +
        (layer.Fails("group")
             ? " The permissions of its group were taken off, so that no other group has them."
             : "") +
        "\r\n\r\n" + target.string() + "\r\n" + c.reason;
    EXPECT_EQ(file.warning(), told);
    ASSERT_EQ(shown.boxes.shown.size(), 1u);
    EXPECT_EQ(shown.boxes.shown[0].text, told);
    EXPECT_EQ(shown.boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(shown.boxes.shown[0].buttons, MsgButtons::Ok);
  }
}

TEST(MoveWithoutReplacing, NeverReplacesAFileOnAnyFileSystem) {
  Folder folder;
  const fs::path from = folder.path / "plots.pdf.part";
  const fs::path to = folder.path / "plots.pdf";
  std::string document(200000, '\0');
  for (std::size_t i = 0; i < document.size(); ++i) document[i] = static_cast<char>(i * 7 % 251);
  const std::string theirs("their file\0\xFF", 12);
  struct Case {
    const char* what;
    int renameRefusal, linkRefusal;
    std::vector<std::string> steps;
  } cases[] = {
      {"renames without replacing", 0, 0, {"rename"}},
      {"no such rename (NFS)", EINVAL, 0, {"rename", "link"}},
      {"no such rename (old kernel)", ENOSYS, 0, {"rename", "link"}},
      {"nor links", EOPNOTSUPP, EPERM, {"rename", "link"}},
      {"nor links (SMB)", EINVAL, EOPNOTSUPP, {"rename", "link"}},
  };
  LackingLayer layer;
  ScopedFileWriteLayer scoped(layer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layer.renameRefusal = c.renameRefusal;
    layer.linkRefusal = c.linkRefusal;
    for (const bool taken : {false, true}) {
      SCOPED_TRACE(taken ? "taken" : "free");
      fs::remove_all(folder.path);
      fs::create_directories(folder.path);
      std::ofstream(from, std::ios::binary) << document;
      if (taken) std::ofstream(to, std::ios::binary) << theirs;
      layer.steps.clear();
      std::string error;
      const PlaceResult result = MoveWithoutReplacing(from.string(), to.string(), error);
      EXPECT_EQ(layer.steps, c.steps);
      if (taken) {
        EXPECT_EQ(result, PlaceResult::Taken);
        EXPECT_EQ(ReadAll(to), theirs);
        EXPECT_TRUE(ReadAll(from) == document);
      } else {
        EXPECT_EQ(result, PlaceResult::Placed) << error;
        EXPECT_TRUE(ReadAll(to) == document);
        EXPECT_EQ(Names(folder.path), std::vector<std::string>{"plots.pdf"});
      }
    }
  }
  // Copied, only the file itself is read: a pipe put in its place is not
  // waited on, a link is not followed.
  layer.renameRefusal = EINVAL;
  layer.linkRefusal = EPERM;
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a link");
    fs::remove_all(folder.path);
    fs::create_directories(folder.path);
    std::ofstream(folder.path / "notes.txt") << "my notes";
    if (pipe)
      ASSERT_EQ(::mkfifo(from.c_str(), 0600), 0);
    else
      fs::create_symlink(folder.path / "notes.txt", from);
    const int writer = pipe ? ::open(from.c_str(), O_RDWR | O_NONBLOCK) : -1;
    ::alarm(10);  // waiting on the pipe ends the test
    std::string error;
    EXPECT_EQ(MoveWithoutReplacing(from.string(), to.string(), error), PlaceResult::Failed);
    ::alarm(0);
    if (writer >= 0) ::close(writer);
    EXPECT_FALSE(fs::exists(fs::symlink_status(to)));
  }
  fs::remove_all(folder.path);
  fs::create_directories(folder.path);
  std::ofstream(from, std::ios::binary) << document;

  // Refused for another reason: nothing moves, and the reason is told.
  layer.renameRefusal = EACCES;
  std::string error;
  EXPECT_EQ(MoveWithoutReplacing(from.string(), (folder.path / "other.pdf").string(), error),
            PlaceResult::Failed);
  EXPECT_EQ(error, "Permission denied");
  EXPECT_TRUE(ReadAll(from) == document);
  EXPECT_FALSE(fs::exists(folder.path / "other.pdf"));
}

// Files a save may leave behind: its temporary files beside the target or in
// the temporary folder, and any file in the users' homes.
std::vector<std::string> Leftovers(const fs::path& folder, const std::string& name,
                                   const fs::path& homes) {
  std::vector<std::string> found;
  for (const fs::path& f : {folder, fs::temp_directory_path()})
    for (const auto& e : fs::directory_iterator(f))
      if (e.path().filename().string().starts_with(name + ".tarvelin-save-"))
        found.push_back(e.path().string());
  std::error_code ec;
  for (fs::recursive_directory_iterator it(homes, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) found.push_back(it->path().string());
  return found;
}

TEST(AtomicFile, ASaveByAnyUserWhoMayWriteTheFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as other users needs root to change user";
  Folder folder;
  const std::string name = "plot-" + std::to_string(::getpid()) + ".txt";
  struct Case {
    const char* what;
    Owned folder, file;
    uid_t saver;
    std::vector<gid_t> groups;
    const char* error;  // "" when saved
    bool inPlace;
  } cases[] = {
      {"root saves a user's file", {0, 0, 0755}, {kAnn, kAnns, 0640}, 0, {0}, "", false},
      {"a colleague in the file's group",
       {kAnn, kGeologists, 0775},
       {kAnn, kGeologists, 0664},
       kBen,
       {kBens, kGeologists},
       "",
       true},
      {"her own file in a folder she cannot write",
       {0, 0, 0755},
       {kAnn, kAnns, 0644},
       kAnn,
       {kAnns},
       "",
       true},
      {"a group's file in a sticky shared folder",
       {0, 0, 01777},
       {kAnn, kGeologists, 0664},
       kBen,
       {kBens, kGeologists},
       "",
       true},
      {"a group she is not in, in a set-group folder",
       {kAnn, kField, 02775},
       {kAnn, kOthers, 0664},
       kAnn,
       {kAnns, kField},
       "",
       true},
      {"her own file in her own folder",
       {kAnn, kAnns, 0755},
       {kAnn, kAnns, 0640},
       kAnn,
       {kAnns},
       "",
       false},
      {"a file he may not write",
       {0, 0, 0777},
       {kAnn, kAnns, 0644},
       kBen,
       {kBens},
       "Permission denied",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path sub = folder.path / c.what;
    fs::create_directories(sub);
    const fs::path target = sub / name;
    const fs::path link = folder.path / (std::string(c.what) + ".link");
    std::ofstream(target, std::ios::binary) << "previous content, longer than the new";
    fs::create_hard_link(target, link);
    Own(target, c.file);
    Own(sub, c.folder);
    const std::string before = Described(target);
    const ino_t inode = Inode(target);

    const Outcome outcome = SaveAs(c.saver, c.groups, target, "new", folder.Home(c.saver));
    EXPECT_EQ(outcome.saved, *c.error == '\0') << outcome.told;
    EXPECT_EQ(outcome.saved ? "" : outcome.told, c.error);
    EXPECT_EQ(outcome.inPlace, c.inPlace);
    EXPECT_EQ(ReadAll(target), outcome.saved ? "new" : "previous content, longer than the new");
    EXPECT_EQ(Described(target), before);
    // Written in place, the file is the same one under every name.
    if (c.inPlace) {
      EXPECT_EQ(Inode(target), inode);
      EXPECT_EQ(ReadAll(link), "new");
    }
    if (outcome.saved) {
      EXPECT_EQ(outcome.told, "");  // nothing was lost, nothing is said
    }
    EXPECT_EQ(Leftovers(sub, name, folder.homes), std::vector<std::string>{});
    // Her file stays hers to write.
    if (c.file.user != c.saver && outcome.saved) {
      const Outcome hers =
          SaveAs(c.file.user, {c.file.group}, target, "hers again", folder.Home(c.file.user));
      EXPECT_TRUE(hers.saved) << hers.told;
      EXPECT_EQ(ReadAll(target), "hers again");
      EXPECT_EQ(Described(target), before);
    }
  }
}

TEST(AtomicFile, ALinkAnotherUserPlantedInAStickySharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  Folder folder;
  const fs::path notes = folder.path / "notes.txt";
  const fs::path shared = folder.path / "shared";
  const fs::path link = shared / "plot.txt";
  struct Case {
    const char* what;
    uid_t linkOwner;
    Owned folder;
    bool refused;
  } cases[] = {
      {"another user's link", kBen, {kAnn, kAnns, 01777}, true},
      {"the saver's own link", 0, {kAnn, kAnns, 01777}, false},
      {"the folder owner's link", kAnn, {kAnn, kAnns, 01777}, false},
      {"a folder without the sticky bit", kBen, {kAnn, kAnns, 0777}, false},
      {"a sticky folder only its group may write", kBen, {kAnn, kAnns, 01775}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(shared);
    fs::create_directories(shared);
    std::ofstream(notes, std::ios::binary) << "my notes";
    fs::create_symlink(notes, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
    Own(shared, c.folder);
    AtomicFile file(link.string());
    file.Write("plot");
    EXPECT_EQ(file.Commit(), !c.refused);
    EXPECT_EQ(file.error(), c.refused ? "Permission denied" : "");
    EXPECT_EQ(ReadAll(notes), c.refused ? "my notes" : "plot");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  }
}

TEST(AtomicFile, ANameNearTheFileSystemsLimitSavesAndItsLeftoversGo) {
  Folder folder;
  // 245 bytes: a letter and 80 three-byte characters, so that the longest
  // temporary part falls inside a character.
  std::string name = "a";
  for (int i = 0; i < 80; ++i) name += "\xE2\x82\xAC";
  name += ".txt";
  const fs::path target = folder.path / name;
  if (!std::ofstream(target, std::ios::binary)) GTEST_SKIP() << "no name of 245 bytes here";
  fs::remove(target);
  const std::size_t max = static_cast<std::size_t>(::pathconf(folder.path.c_str(), _PC_NAME_MAX));
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "replaced" : "new");
    AtomicFile file(target.string());
    file.Write("new");
    ASSERT_TRUE(file.ok()) << file.error();
    std::vector<std::string> names = Names(folder.path);
    std::erase(names, name);
    ASSERT_EQ(names.size(), 1u);
    const std::string temporary = names[0];
    EXPECT_LE(temporary.size(), max);
    const std::size_t mark = temporary.find(".tarvelin-save-");
    ASSERT_NE(mark, std::string::npos);
    // Whole characters of the target's name, as many as fit.
    EXPECT_EQ(mark, 1 + (max - 22) / 3 * 3);
    EXPECT_EQ(temporary.substr(0, mark), name.substr(0, mark));
    ASSERT_TRUE(file.Commit()) << file.error();
    EXPECT_EQ(ReadAll(target), "new");
  }
  const std::string leftover = name.substr(0, 1 + (max - 22) / 3 * 3) + ".tarvelin-save-a1B2c3";
  std::ofstream(folder.path / leftover, std::ios::binary) << "left";
  fs::last_write_time(folder.path / leftover,
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  AtomicFile file(target.string());
  file.Write("newer");
  ASSERT_TRUE(file.Commit()) << file.error();
  EXPECT_EQ(Names(folder.path), std::vector<std::string>{name});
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
