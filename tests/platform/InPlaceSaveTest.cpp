// Saves that write a file in place: another user's file, or the user's own in
// a folder she cannot write. Each runs in a child process as that user.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "CopyingUpLayer.h"
#include "SaveFixture.h"
#include "platform/AtomicFile.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace savetest;

constexpr const char* kReplaced =
    "Another program replaced, made or removed the file while it was being saved";

// A layer that names each step of a save by what it acts on ("open target",
// "write copy", "sync new", "sync folder /x": the file saved, the copy of its
// previous content, the new content, a folder) and records them in order. At
// the step `at` it fails (`times` times; a write fails half done), or once
// the step is done it kills the save or stops it for its test.
struct StepLayer : FileWriteLayer {
  enum class Act { Fail, Kill, Stop };
  std::string at;
  Act act = Act::Fail;
  int times = 1;
  Pause pause;
  std::vector<std::string> steps;
  std::map<int, std::string> roles;

  std::string Role(int fd) const {
    const auto it = roles.find(fd);
    return it == roles.end() ? "other" : it->second;
  }
  static std::string Kind(const std::string& path) {
    return path.find("(previous content kept by Tarvelin") != std::string::npos ? "copy" : "new";
  }
  bool Fails(const std::string& step) {
    steps.push_back(step);
    if (step != at || act != Act::Fail || times == 0) return false;
    --times;
    return true;
  }
  void Done(const std::string& step) {
    if (step != at) return;
    if (act == Act::Kill) ::kill(::getpid(), SIGKILL);
    if (act == Act::Stop && times > 0) {
      --times;
      pause.Stop();
    }
  }
  int Made(int fd, const std::string& role, const std::string& step) {
    if (fd >= 0) roles[fd] = role;
    Done(step);
    return fd;
  }

  int CreateTemporary(const std::string& t, std::string& tmp, std::string& e) override {
    if (Fails("create new")) return e = "Permission denied", -1;
    return Made(FileWriteLayer::CreateTemporary(t, tmp, e), "new", "create new");
  }
  int CreatePrivate(const std::string& folder, const std::string& name, std::string& path,
                    std::string& e) override {
    if (Fails("create new")) return e = "Permission denied", -1;
    return Made(FileWriteLayer::CreatePrivate(folder, name, path, e), "new", "create new");
  }
  int CreateNew(const std::string& path, mode_t mode) override {
    const std::string step = "create " + Kind(path);
    if (Fails(step)) return -EACCES;
    return Made(FileWriteLayer::CreateNew(path, mode), Kind(path), step);
  }
  int OpenInPlace(const std::string& path, std::string& e) override {
    if (Fails("open target")) return e = "Permission denied", -1;
    return Made(FileWriteLayer::OpenInPlace(path, e), "target", "open target");
  }
  bool Lock(int fd, std::string& e) override {
    const std::string step = "lock " + Role(fd);
    steps.push_back(step);
    const bool locked = FileWriteLayer::Lock(fd, e);
    Done(step);
    return locked;
  }
  bool Truncate(int fd, off_t size, std::string& e) override {
    const std::string step = "truncate " + Role(fd);
    if (Fails(step)) return e = "Input/output error", false;
    const bool done = FileWriteLayer::Truncate(fd, size, e);
    Done(step);
    return done;
  }
  bool Write(int fd, const char* d, std::size_t n, std::string& e) override {
    const std::string step = "write " + Role(fd);
    if (Fails(step)) {
      FileWriteLayer::Write(fd, d, n / 2, e);
      return e = "No space left on device", false;
    }
    const bool done = FileWriteLayer::Write(fd, d, n, e);
    Done(step);
    return done;
  }
  bool Sync(int fd, std::string& e) override {
    const std::string step = "sync " + Role(fd);
    if (Fails(step)) return e = "Input/output error", false;
    const bool done = FileWriteLayer::Sync(fd, e);
    Done(step);
    return done;
  }
  bool SyncFolder(const std::string& folder, std::string& e) override {
    const std::string step = "sync folder " + folder;
    if (Fails(step)) return e = "Input/output error", false;
    const bool done = FileWriteLayer::SyncFolder(folder, e);
    Done(step);
    return done;
  }
  bool Close(int fd, std::string& e) override {
    steps.push_back("close " + Role(fd));
    roles.erase(fd);
    return FileWriteLayer::Close(fd, e);
  }
  void Remove(const std::string& path) override {
    steps.push_back("remove " + Kind(path));
    FileWriteLayer::Remove(path);
  }
  // The steps taken, one line each, a step repeated at once named once.
  std::string Taken() const {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i)
      if (i == 0 || steps[i] != steps[i - 1]) text += steps[i] + "\n";
    return text;
  }
};

// Whether `steps` (one a line) holds `wanted` in that order.
bool InOrder(const std::string& steps, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const std::string& step : wanted) {
    at = steps.find(step + "\n", at);
    if (at == std::string::npos) return false;
    at += step.size();
  }
  return true;
}

bool InMemory(const fs::path& p) {
  struct statfs fs {};
  return ::statfs(p.c_str(), &fs) == 0 &&
         (fs.f_type == TMPFS_MAGIC || fs.f_type == static_cast<decltype(fs.f_type)>(RAMFS_MAGIC));
}

std::string Patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 % 251);
  return bytes;
}

// Every regular file under `folder` whose bytes are `bytes`.
std::vector<fs::path> Holding(const fs::path& folder, const std::string& bytes) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->file_size() == bytes.size() && ReadAll(it->path()) == bytes)
      found.push_back(it->path());
  return found;
}

constexpr const char* kNotKept =
    "\r\n\r\nIts previous content could not be kept aside, so the file was left as it was.";

// Her file in a folder she cannot write is written in place. A fault at any
// step leaves its previous content in the file or, once the file was cut, in
// a copy in her state folder, synced with that folder before the cut and
// named for what it is; a later save never takes that copy away. Run by
// root, she is Ann in root's folder; else the user herself, in a folder she
// made read-only.
TEST(InPlaceSave, ThePreviousContentSurvivesAFaultAtAnyStep) {
  const bool root = ::geteuid() == 0;
  const uid_t user = root ? kAnn : ::geteuid();
  const gid_t group = root ? kAnns : ::getegid();
  const std::string owned = std::to_string(user) + ":" + std::to_string(group);
  Folder folder;
  struct Writable {  // the folder, writable again for what the test does there
    fs::path folder;
    ~Writable() { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }
  } writable{folder.path};
  const fs::path target = folder.path / "plot.txt";
  const fs::path home = folder.Home(user);
  const fs::path tmp = home / "tmp";
  const fs::path state = home / ".local" / "state" / "Tarvelin 9";
  const std::string previous = Patterned(300000);
  const std::string fresh(200000, 'n');
  using Act = StepLayer::Act;
  struct Case {
    const char* at;
    Act act;
    int times;
    const char* file;  // what the file holds afterwards: "previous", "new", or "cut"
    bool copy;         // a copy of its previous content is kept in her state folder
    std::string told;  // what the save says ("{copy}" the copy's path); "" when saved
  } cases[] = {
      {"", Act::Fail, 0, "new", false, ""},
      {"open target", Act::Fail, 2, "previous", false, "Permission denied"},
      {"create copy", Act::Fail, 2, "previous", false,
       "Permission denied (" + state.string() + ")" + kNotKept},
      {"write copy", Act::Fail, 1, "new", false, ""},  // kept in her cache folder instead
      {"sync copy", Act::Fail, 1, "new", false, ""},
      {"sync copy", Act::Kill, 0, "previous", true, ""},
      {"truncate target", Act::Fail, 2, "previous", false, "Input/output error"},  // nothing cut
      {"truncate target", Act::Kill, 0, "cut", true, ""},
      {"write target", Act::Fail, 1, "previous", false, "No space left on device"},
      {"write target", Act::Fail, 2, "cut", true,  // and again while writing it back
       "No space left on device\r\n\r\nIts previous content is kept in {copy}"},
      {"write target", Act::Kill, 0, "cut", true, ""},
      {"sync target", Act::Fail, 1, "previous", false, "Input/output error"},
      {"sync target", Act::Kill, 0, "new", true, ""},
      {"write new", Act::Fail, 1, "new", false, ""},  // written in her cache folder instead
      {"write new", Act::Fail, 2, "previous", false,
       "No space left on device (" + tmp.string() + ")"},
      {"sync new", Act::Fail, 1, "new", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at) + (c.act == Act::Kill ? " killed" : " x") +
                 std::to_string(c.times));
    fs::permissions(folder.path, fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(home);
    folder.Home(user);
    fs::create_directories(tmp);
    Own(tmp, {user, group, 0700});
    fs::remove(target);
    std::ofstream(target, std::ios::binary) << previous;
    Own(target, {user, group, 0640});
    fs::permissions(folder.path,
                    fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write &
                        ~fs::perms::others_write,
                    fs::perm_options::replace);
    const ino_t inode = Inode(target);

    StepLayer layer;
    layer.at = c.at;
    layer.act = c.act;
    layer.times = c.times;
    SaveRun run = As(user, {group}, home);
    run.environment["TMPDIR"] = tmp.string();
    run.note = [&layer] { return layer.Taken(); };
    ChildSave child(run, target, fresh, &layer);
    const Outcome outcome = child.Finish();
    ASSERT_EQ(outcome.skipped, "");
    EXPECT_FALSE(outcome.hung);
    EXPECT_EQ(outcome.killed, c.act == Act::Kill);

    const std::vector<fs::path> copies = KeptCopies(state, "plot", ".txt");
    ASSERT_EQ(copies.size(), c.copy ? 1u : 0u);
    if (!outcome.killed) {
      std::string told = c.told;
      if (const std::size_t at = told.find("{copy}"); at != std::string::npos)
        told.replace(at, 6, copies.at(0).string());
      EXPECT_EQ(outcome.told, told);
      EXPECT_EQ(outcome.saved, told.empty());
      EXPECT_TRUE(outcome.inPlace);
    }
    const std::string now = ReadAll(target);
    if (std::string(c.file) == "previous") {
      EXPECT_TRUE(now == previous);
    } else if (std::string(c.file) == "new") {
      EXPECT_TRUE(now == fresh);
    } else {
      EXPECT_TRUE(now != previous && now != fresh);
    }
    EXPECT_EQ(Inode(target), inode);
    EXPECT_EQ(Described(target), owned + " 0640");
    // The previous content is in the file, or in the one copy kept, and nowhere else.
    std::vector<fs::path> holding = Holding(home, previous);
    if (c.copy) {
      EXPECT_EQ(holding, copies);
      EXPECT_EQ(Described(copies[0]), owned + " 0600");
    } else {
      EXPECT_EQ(holding, std::vector<fs::path>{});
    }
    if (std::string(c.at).empty()) {
      // The copy and its folder are on the disk before the file is cut, and
      // the file is opened once, locked, for the copy and the writing.
      EXPECT_TRUE(InOrder(outcome.noted, {"open target", "lock target", "create copy", "sync copy",
                                          "sync folder " + state.string(), "truncate target",
                                          "sync target", "remove copy"}))
          << outcome.noted;
      std::size_t opened = 0;
      for (std::size_t at = 0; (at = outcome.noted.find("open target\n", at)) != std::string::npos;
           ++at)
        ++opened;
      EXPECT_EQ(opened, 1u);
    }
    if (!c.copy) continue;
    // Her next save keeps what the cut one kept.
    const Outcome next = SaveAs(user, {group}, target, "next", home);
    EXPECT_TRUE(next.saved) << next.told;
    EXPECT_EQ(ReadAll(target), "next");
    EXPECT_EQ(KeptCopies(state, "plot", ".txt"), copies);
    EXPECT_TRUE(ReadAll(copies[0]) == previous);
  }
}

// Where the copy of the previous content goes: her state folder, made when
// missing, else her cache folder, else beside the file; never a folder kept
// in memory (the temporary folder on many systems), which a restart empties.
// The save is killed right after it cut the file; the child's own mounts go
// with it, as at a restart.
TEST(InPlaceSave, TheCopyOfThePreviousContentIsKeptOnLastingStorage) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as another user needs root to change user";
  Folder folder;
  const fs::path memory = folder.path / "memory";
  const fs::path noHome = folder.path / "no home";  // root's: nothing can be made in it
  struct Case {
    const char* what;
    uid_t saver;
    std::vector<gid_t> groups;
    Owned folder;
    bool ownHome;
    std::map<std::string, std::string> environment;  // "{home}" and "{memory}" as they are
    fs::path kept;                                   // relative to her home, else absolute
    std::string refused;                             // "" when the save went on
  } cases[] = {
      {"a home without state or cache folders, the temporary folder in memory",
       kAnn,
       {kAnns},
       {0, 0, 0755},
       true,
       {{"TMPDIR", "{memory}"}},
       ".local/state/Tarvelin 9",
       ""},
      {"a state folder of her choosing",
       kAnn,
       {kAnns},
       {0, 0, 0755},
       true,
       {{"XDG_STATE_HOME", "{home}/mine"}},
       "mine/Tarvelin 9",
       ""},
      {"a state folder in memory",
       kAnn,
       {kAnns},
       {0, 0, 0755},
       true,
       {{"XDG_STATE_HOME", "{memory}"}},
       ".cache/Tarvelin 9",
       ""},
      {"a colleague without a home to write to, in the group's folder",
       kBen,
       {kBens, kGeologists},
       {kAnn, kGeologists, 0775},
       false,
       {},
       "{folder}",
       ""},
      {"nowhere to keep it",
       kAnn,
       {kAnns},
       {0, 0, 0755},
       false,
       {},
       "",
       "Permission denied (" + (noHome / ".local" / "state" / "Tarvelin 9").string() + ")" +
           kNotKept},
  };
  std::vector<std::string> skipped;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path sub = folder.path / std::to_string(++n);
    fs::create_directories(sub);
    fs::create_directories(memory);
    fs::create_directories(noHome);
    const fs::path target = sub / "plot.txt";
    const std::string previous = Patterned(100000 + n);  // each case's own
    std::ofstream(target, std::ios::binary) << previous;
    Own(target, {kAnn, c.folder.user == 0 ? kAnns : kGeologists, 0664});
    Own(sub, c.folder);
    const fs::path home = c.ownHome ? folder.Home(c.saver) : noHome;
    bool inMemory = false;
    SaveRun run = As(c.saver, c.groups, home);
    for (auto [name, value] : c.environment) {
      for (const auto& [mark, path] : {std::pair{std::string("{home}"), home.string()},
                                       std::pair{std::string("{memory}"), memory.string()}})
        if (value.starts_with(mark)) {
          inMemory = inMemory || mark == "{memory}";
          value = path + value.substr(mark.size());
        }
      run.environment[name] = value;
    }
    if (inMemory && InMemory(folder.path)) {
      skipped.push_back(std::string(c.what) + " (the test's folder is itself in memory)");
      continue;
    }
    if (inMemory)
      run.prepare = [&] {
        std::string why = OwnMounts();
        if (why.empty()) why = MountInMemory(memory, "size=1m,mode=0777");
        return why;
      };
    StepLayer layer;
    layer.at = "truncate target";
    layer.act = StepLayer::Act::Kill;
    ChildSave child(run, target, "new", &layer);
    const Outcome outcome = child.Finish();
    if (!outcome.skipped.empty()) {
      skipped.push_back(std::string(c.what) + ": " + outcome.skipped);
      continue;
    }
    if (!c.refused.empty()) {
      EXPECT_FALSE(outcome.killed);
      EXPECT_EQ(outcome.told, c.refused);
      EXPECT_TRUE(ReadAll(target) == previous);
      EXPECT_EQ(Holding(sub, previous), std::vector<fs::path>{target});
      continue;
    }
    EXPECT_TRUE(outcome.killed) << outcome.told;
    const fs::path kept = c.kept == "{folder}" ? sub : home / c.kept;
    const std::vector<fs::path> copies = KeptCopies(kept, "plot", ".txt");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadAll(copies[0]) == previous);
    EXPECT_EQ(Holding(folder.homes, previous).size() + Holding(sub, previous).size(), 1u);
    // The owner's next save (in place, or by a new file) keeps it.
    const Outcome next = SaveAs(kAnn, {kAnns, kGeologists}, target, "next", folder.Home(kAnn));
    EXPECT_TRUE(next.saved) << next.told;
    EXPECT_EQ(ReadAll(target), "next");
    EXPECT_TRUE(ReadAll(copies[0]) == previous);
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped.size() << " cases: " << skipped[0];
}

// Two saves of one file at once write one after the other: the second waits
// for the first to write its content whole, in place or by a new file.
TEST(InPlaceSave, TwoSavesOfOneFileAtOnceWriteOneAfterTheOther) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as other users needs root to change user";
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  const fs::path link = folder.path / "plot link.txt";  // the file saved, under another name
  const std::string first(150000, 'b'), second(250000, 'c');
  struct Case {
    const char* what;
    uid_t saver;
    std::vector<gid_t> groups;
    bool inPlace;
  } cases[] = {
      {"two colleagues, both in place", kCarl, {kCarls, kGeologists}, true},
      {"a colleague in place, then the owner by a new file", kAnn, {kAnns, kGeologists}, false},
  };
  Own(folder.path, {kAnn, kGeologists, 0775});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(target);
    fs::remove(link);
    std::ofstream(target, std::ios::binary) << Patterned(300000);
    Own(target, {kAnn, kGeologists, 0664});
    fs::create_hard_link(target, link);
    // Ben's save stops once it cut the file.
    StepLayer layer;
    layer.at = "truncate target";
    layer.act = StepLayer::Act::Stop;
    ChildSave ben(As(kBen, {kBens, kGeologists}, folder.Home(kBen)), target, first, &layer,
                  &layer.pause);
    ASSERT_TRUE(ben.Stopped());
    ChildSave other(As(c.saver, c.groups, folder.Home(c.saver)), target, second);
    EXPECT_FALSE(other.Ended(1000)) << "saved while Ben's save was writing the file";
    ben.Go();
    const Outcome bens = ben.Finish();
    const Outcome others = other.Finish();
    EXPECT_TRUE(bens.saved) << bens.told;
    EXPECT_TRUE(bens.inPlace);
    EXPECT_TRUE(others.saved) << others.told;
    EXPECT_EQ(others.inPlace, c.inPlace);
    EXPECT_TRUE(ReadAll(target) == second);
    // Ben's content was whole in the file he wrote before the other replaced it.
    EXPECT_TRUE(ReadAll(link) == (c.inPlace ? second : first));
    EXPECT_EQ(Holding(folder.homes, first), std::vector<fs::path>{});
  }
}

// A save in place that finds another file at the name once it comes to write
// (the owner's save by a new file, a pipe, a link, nothing) writes nothing,
// never waits on a pipe, and says so.
TEST(InPlaceSave, AFileReplacedBeforeItIsWrittenInPlaceIsLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as other users needs root to change user";
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  const fs::path notes = folder.path / "notes.txt";
  const std::string previous = Patterned(100000);
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    std::function<void()> check;
  } cases[] = {
      {"the owner's save by a new file",
       [&] {
         const Outcome hers = SaveAs(kAnn, {kAnns, kGeologists}, target, "hers", folder.Home(kAnn));
         EXPECT_TRUE(hers.saved) << hers.told;
       },
       [&] { EXPECT_EQ(ReadAll(target), "hers"); }},
      {"a pipe",
       [&] {
         fs::remove(target);
         ::mkfifo(target.c_str(), 0666);
       },
       [&] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target))); }},
      {"a link to her notes",
       [&] {
         fs::remove(target);
         fs::create_symlink(notes, target);
       },
       [&] { EXPECT_EQ(ReadAll(notes), "my notes"); }},
      {"nothing", [&] { fs::remove(target); },
       [&] { EXPECT_FALSE(fs::exists(fs::symlink_status(target))); }},
  };
  Own(folder.path, {kAnn, kGeologists, 0775});
  // Also where the file system, an overlay, gives the file a new birth when
  // Ben's save first opens it for writing.
  for (const bool layered : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (layered ? ", layered" : ""));
      fs::remove(target);
      std::ofstream(notes) << "my notes";
      std::ofstream(target, std::ios::binary) << previous;
      Own(target, {kAnn, kGeologists, 0664});
      StepLayer plain;
      CopyingUp<StepLayer> layers;
      StepLayer& layer = layered ? layers : plain;
      layer.at = "sync new";  // the first step of the commit
      layer.act = StepLayer::Act::Stop;
      ChildSave ben(As(kBen, {kBens, kGeologists}, folder.Home(kBen)), target, "Ben's", &layer,
                    &layer.pause);
      ASSERT_TRUE(ben.Stopped());
      c.meanwhile();
      ben.Go();
      const Outcome outcome = ben.Finish();
      EXPECT_FALSE(outcome.hung);
      EXPECT_FALSE(outcome.saved);
      EXPECT_EQ(outcome.told, kReplaced);
      c.check();
      EXPECT_EQ(Holding(folder.homes, previous), std::vector<fs::path>{});
      EXPECT_EQ(KeptCopies(folder.path, "plot", ".txt"), std::vector<fs::path>{});
    }
  }
}

// A program that takes no lock (an editor, a sync client) may replace or
// remove the file while it is written in place: the save then wrote a file
// no name leads to. It says so, and the copy of the previous content stays.
TEST(InPlaceSave, AFileReplacedOrRemovedWhileItIsWrittenInPlaceIsReported) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as other users needs root to change user";
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  const fs::path state = folder.Home(kBen) / ".local" / "state" / "Tarvelin 9";
  const std::string previous = Patterned(200000);
  struct Case {
    const char* what;
    const char* at;  // the step after which the other program acts
    std::function<void()> meanwhile;
    const char* now;  // what the name holds afterwards; null: nothing
  } cases[] = {
      {"replaced by a rename while written", "write target",
       [&] {
         std::ofstream(folder.path / "edited.txt", std::ios::binary) << "her editor's";
         fs::rename(folder.path / "edited.txt", target);
       },
       "her editor's"},
      {"removed while written", "write target", [&] { fs::remove(target); }, nullptr},
      {"replaced once written, before the last sync", "sync target",
       [&] {
         std::ofstream(folder.path / "edited.txt", std::ios::binary) << "her editor's";
         fs::rename(folder.path / "edited.txt", target);
       },
       "her editor's"},
  };
  Own(folder.path, {kAnn, kGeologists, 0775});
  // Also where the file system, an overlay, gives the file a new birth when
  // Ben's save first opens it for writing.
  for (const bool layered : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (layered ? ", layered" : ""));
      fs::remove_all(state);
      fs::remove(target);
      std::ofstream(target, std::ios::binary) << previous;
      Own(target, {kAnn, kGeologists, 0664});
      StepLayer plain;
      CopyingUp<StepLayer> layers;
      StepLayer& layer = layered ? layers : plain;
      layer.at = c.at;
      layer.act = StepLayer::Act::Stop;
      ChildSave ben(As(kBen, {kBens, kGeologists}, folder.Home(kBen)), target,
                    std::string(150000, 'b'), &layer, &layer.pause);
      ASSERT_TRUE(ben.Stopped());
      c.meanwhile();
      ben.Go();
      const Outcome outcome = ben.Finish();
      EXPECT_FALSE(outcome.hung);
      EXPECT_TRUE(outcome.inPlace);
      EXPECT_FALSE(outcome.saved);
      const std::vector<fs::path> copies = KeptCopies(state, "plot", ".txt");
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_TRUE(ReadAll(copies[0]) == previous);
      EXPECT_EQ(outcome.told, std::string(kReplaced) + "\r\n\r\nIts previous content is kept in " +
                                  copies[0].string());
      if (c.now) {
        EXPECT_EQ(ReadAll(target), c.now);
      } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
      }
    }
  }
}

// A file system of layers (an overlay) copies a file of its lower layer up
// when it is first opened for writing: the copy keeps device and inode but is
// born anew. The save in place that makes the copy is no other program's
// act: it is saved at its first try. Run by root, she is Ann in root's
// folder; else the user herself, in a folder she made read-only.
TEST(InPlaceSave, AFileCopiedUpByItsFirstOpeningForWritingIsSavedAtTheFirstTry) {
  const bool root = ::geteuid() == 0;
  const uid_t user = root ? kAnn : ::geteuid();
  const gid_t group = root ? kAnns : ::getegid();
  Folder folder;
  struct Writable {  // the folder, writable again for what the test does there
    fs::path folder;
    ~Writable() { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }
  } writable{folder.path};
  const fs::path target = folder.path / "plot.txt";
  const std::string previous = Patterned(100000), fresh(80000, 'n');
  std::ofstream(target, std::ios::binary) << previous;
  Own(target, {user, group, 0640});
  fs::permissions(
      folder.path,
      fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write & ~fs::perms::others_write,
      fs::perm_options::replace);
  const ino_t inode = Inode(target);
  CopyingUp<> layers;
  ChildSave child(As(user, {group}, folder.Home(user)), target, fresh, &layers);
  const Outcome outcome = child.Finish();
  ASSERT_EQ(outcome.skipped, "");
  EXPECT_TRUE(outcome.saved) << outcome.told;
  EXPECT_TRUE(outcome.inPlace);
  EXPECT_TRUE(ReadAll(target) == fresh);
  EXPECT_EQ(Inode(target), inode);
  EXPECT_EQ(Holding(folder.homes, previous), std::vector<fs::path>{});
}

// A file another save holds locked is left as it is once the wait for it
// ends, and the save says so.
TEST(InPlaceSave, AFileLockedByAnotherSaveIsNotWrittenMeanwhile) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as another user needs root to change user";
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  std::ofstream(target, std::ios::binary) << "previous";
  Own(target, {kAnn, kAnns, 0640});
  const int held = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const Outcome outcome = SaveAs(kAnn, {kAnns}, target, "new", folder.Home(kAnn));
  ::close(held);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.told, "Another save of this file is under way");
  EXPECT_EQ(ReadAll(target), "previous");
  EXPECT_EQ(Holding(folder.homes, "previous"), std::vector<fs::path>{});
}

// The new content of a save in place goes where there is room for it: a full
// temporary folder (small, in memory) gives way to her cache folder.
TEST(InPlaceSave, NewContentTheTemporaryFolderCannotHoldIsWrittenElsewhere) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as another user needs root to change user";
  Folder folder;
  const fs::path target = folder.path / "plot.txt";
  const fs::path memory = folder.path / "memory";
  fs::create_directories(memory);
  std::ofstream(target, std::ios::binary) << "previous";
  Own(target, {kAnn, kAnns, 0640});
  const std::string fresh = Patterned(400000);
  SaveRun run = As(kAnn, {kAnns}, folder.Home(kAnn));
  run.environment["TMPDIR"] = memory.string();
  run.prepare = [&] {
    std::string why = OwnMounts();
    if (why.empty()) why = MountInMemory(memory, "size=64k,mode=0777");
    return why;
  };
  ChildSave child(run, target, fresh);
  const Outcome outcome = child.Finish();
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_TRUE(outcome.saved) << outcome.told;
  EXPECT_TRUE(outcome.inPlace);
  EXPECT_TRUE(ReadAll(target) == fresh);
  EXPECT_EQ(Holding(folder.homes, fresh), std::vector<fs::path>{});
}

}  // namespace
}  // namespace tv
