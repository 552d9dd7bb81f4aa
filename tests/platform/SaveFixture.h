#pragma once
// Folders, owners and saves run by other users in child processes, for the
// tests of saving a file.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"

namespace tv::savetest {

namespace fs = std::filesystem;

// Users and groups that need no entry in the system's lists.
constexpr uid_t kAnn = 1001, kBen = 1002, kCarl = 1003;
constexpr gid_t kAnns = 1001, kBens = 1002, kCarls = 1003, kGeologists = 2001, kOthers = 2002,
                kField = 3001;

// A folder of the test's own, gone at its end; users' homes stand beside it.
struct Folder {
  Folder()
      : path(fs::temp_directory_path() / ("tarvelin-atomic-" + std::to_string(::getpid()))),
        homes(path.string() + "-homes") {
    fs::remove_all(path);
    fs::remove_all(homes);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::remove_all(homes, ec);
  }
  std::size_t Files() const {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(path)) n += e.is_regular_file();
    return n;
  }
  // A home of the user's own, without cache or state folders at first.
  fs::path Home(uid_t user) const {
    const fs::path home = homes / std::to_string(user);
    if (!fs::exists(home)) {
      fs::create_directories(home);
      if ((user != ::geteuid() && ::chown(home.c_str(), user, static_cast<gid_t>(user)) != 0) ||
          ::chmod(home.c_str(), 0700) != 0)
        ADD_FAILURE() << "no home for " << user;
    }
    return home;
  }
  fs::path path, homes;
};

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A mode as it is written: "0640".
inline std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777u);
  return text;
}

struct Owned {
  uid_t user;
  gid_t group;
  unsigned mode;
};

inline void Own(const fs::path& p, const Owned& o) {
  ASSERT_EQ(::chown(p.c_str(), o.user, o.group), 0) << p;
  ASSERT_EQ(::chmod(p.c_str(), o.mode), 0) << p;
}

// "1001:2001 0664".
inline std::string Described(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return "missing";
  return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " + Octal(st.st_mode);
}

inline ino_t Inode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Makes the child's mounts its own, so that what it mounts is seen by no
// other process and goes with it: "" or why it could not.
inline std::string OwnMounts() {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("no mounts of its own: ") + strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mounts not private: ") + strerror(errno);
  return "";
}

// Mounts a file system in memory at `at` (after OwnMounts): "" or why not.
inline std::string MountInMemory(const fs::path& at, const std::string& options) {
  if (::mount("tarvelin-test", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return std::string("no tmpfs: ") + strerror(errno);
  return "";
}

// A layer's path as an overlay's options take it: a comma, a colon and a
// backslash each after a backslash.
inline std::string LayerOption(const fs::path& p) {
  std::string escaped;
  for (const char c : p.string()) {
    if (c == ',' || c == ':' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Mounts an overlay of the folder `lower` under `upper` (its work folder
// `work`) at `at`, with the further options `more` (",index=on"), after
// OwnMounts: "" or why not.
inline std::string MountOverlay(const fs::path& lower, const fs::path& upper, const fs::path& work,
                                const fs::path& at, const std::string& more = "") {
  const std::string options = "lowerdir=" + LayerOption(lower) + ",upperdir=" + LayerOption(upper) +
                              ",workdir=" + LayerOption(work) + more;
  if (::mount("overlay", at.c_str(), "overlay", 0, options.c_str()) != 0)
    return std::string("no overlay: ") + strerror(errno);
  return "";
}

// What a save run as another user reports.
struct Outcome {
  bool saved = false;
  bool inPlace = false;
  std::string told;     // the error, or the warning of a save done
  bool killed = false;  // killed on its way, as by a crash
  bool hung = false;    // still waiting when it was stopped
  std::string skipped;  // why the child could not set the save up
  std::string noted;    // what the run's `note` said once the save ended
};

// Where a save in a child process stops to let its test act: it tells the
// test, and goes on at its word (or after ten seconds).
struct Pause {
  int tell = -1, wait = -1;
  void Stop() const {
    if (tell < 0) return;
    const char c = 's';
    if (::write(tell, &c, 1) != 1) return;
    pollfd p{wait, POLLIN, 0};
    if (::poll(&p, 1, 10000) == 1) {
      char got;
      if (::read(wait, &got, 1) < 0) return;
    }
  }
};

// How a child process saves: as whom, in what environment, after what
// preparation (as root, in the child: "" or why it could not be made).
struct SaveRun {
  uid_t user = 0;
  std::vector<gid_t> groups{0};
  std::map<std::string, std::string> environment;  // "" unsets
  std::function<std::string()> prepare;
  std::function<std::string()> note;  // read in the child once the save ended
};

// A run as `user` in `groups` (the first its own) at `home`, with no other
// cache, state or temporary folder named.
inline SaveRun As(uid_t user, std::vector<gid_t> groups, const fs::path& home) {
  SaveRun run;
  run.user = user;
  run.groups = std::move(groups);
  run.environment = {
      {"HOME", home.string()}, {"XDG_STATE_HOME", ""}, {"XDG_CACHE_HOME", ""}, {"TMPDIR", ""}};
  return run;
}

// Saves `content` to `target` in a child process as `run` says, through
// `layer` when one is given; the child stops where `pause` is put in the layer.
class ChildSave {
 public:
  ChildSave(const SaveRun& run, const fs::path& target, const std::string& content,
            FileWriteLayer* layer = nullptr, Pause* pause = nullptr) {
    int report[2], tell[2], go[2];
    if (::pipe(report) != 0 || ::pipe(tell) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report[0]);
      ::close(tell[0]);
      ::close(go[1]);
      if (pause) *pause = Pause{tell[1], go[0]};
      ::alarm(30);  // a save that waits for ever is stopped, and seen to have hung
      std::string said = "U";
      const std::string why = run.prepare ? run.prepare() : std::string();
      if (!why.empty()) {
        said = "S" + why;
      } else {
        for (const auto& [name, value] : run.environment) {
          if (value.empty())
            ::unsetenv(name.c_str());
          else
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // A user who is not root saves as herself.
        const bool herself = ::geteuid() != 0 && ::geteuid() == run.user;
        if (herself || (::setgroups(run.groups.size(), run.groups.data()) == 0 &&
                        ::setgid(run.groups[0]) == 0 && ::setuid(run.user) == 0)) {
          std::optional<ScopedFileWriteLayer> scoped;
          if (layer) scoped.emplace(*layer);
          AtomicFile file(target.string());
          file.Write(content);
          const bool saved = file.Commit();
          said = std::string("R") + (saved ? "1" : "0") + (file.inPlace() ? "1" : "0") +
                 (saved ? file.warning() : file.error()) + '\0' +
                 (run.note ? run.note() : std::string());
        }
      }
      const ssize_t written = ::write(report[1], said.data(), said.size());
      ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(report[1]);
    ::close(tell[1]);
    ::close(go[0]);
    report_ = report[0];
    told_ = tell[0];
    go_ = go[1];
  }
  ~ChildSave() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
    }
    for (int fd : {report_, told_, go_})
      if (fd >= 0) ::close(fd);
  }
  ChildSave(const ChildSave&) = delete;
  ChildSave& operator=(const ChildSave&) = delete;

  // Whether the save reached its pause within ten seconds.
  bool Stopped() {
    pollfd p{told_, POLLIN, 0};
    char c;
    return ::poll(&p, 1, 10000) == 1 && ::read(told_, &c, 1) == 1;
  }
  void Go() {
    const char c = 'g';
    if (::write(go_, &c, 1) != 1) ADD_FAILURE() << "the paused save was not let go";
  }
  // Whether the save ended within `ms` milliseconds.
  bool Ended(int ms) {
    if (reaped_) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) return reaped_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
  Outcome Finish() {
    Outcome outcome;
    if (pid_ < 0) return outcome.skipped = "no child", outcome;
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(report_, buffer, sizeof buffer)) > 0;)
      said.append(buffer, static_cast<std::size_t>(got));
    if (!reaped_) ::waitpid(pid_, &status_, 0);
    reaped_ = true;
    if (WIFSIGNALED(status_)) {
      (WTERMSIG(status_) == SIGALRM ? outcome.hung : outcome.killed) = true;
      return outcome;
    }
    if (said.starts_with("S")) {
      outcome.skipped = said.substr(1);
    } else if (said.size() < 3 || said[0] != 'R') {
      outcome.skipped = "the child could not become the user";
    } else {
      outcome.saved = said[1] == '1';
      outcome.inPlace = said[2] == '1';
      const std::size_t end = said.find('\0', 3);
      outcome.told = said.substr(3, end - 3);
      if (end != std::string::npos) outcome.noted = said.substr(end + 1);
    }
    return outcome;
  }

 private:
  pid_t pid_ = -1;
  int report_ = -1, told_ = -1, go_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// Saves `content` to `target` as `user` in `groups` (the first its own), at
// home in `home`, with the file-write layer in place now.
inline Outcome SaveAs(uid_t user, const std::vector<gid_t>& groups, const fs::path& target,
                      const std::string& content, const fs::path& home) {
  ChildSave child(As(user, groups, home), target, content, &CurrentFileWriteLayer());
  return child.Finish();
}

// The name a copy of a file's previous content is kept under begins with the
// name of the file before its extension ("plot" of "plot.txt") and this, and
// ends with its extension.
inline bool KeptCopyOf(const std::string& copy, const std::string& stem, const std::string& ext) {
  const std::string mark = stem + " (previous content kept by Tarvelin ";
  return copy.starts_with(mark) && copy.ends_with(")" + ext) &&
         copy.size() > mark.size() + 1 + ext.size();
}

// The copies of a file's previous content in `folder`.
inline std::vector<fs::path> KeptCopies(const fs::path& folder, const std::string& stem,
                                        const std::string& ext) {
  std::vector<fs::path> copies;
  for (const std::string& name : Names(folder))
    if (KeptCopyOf(name, stem, ext)) copies.push_back(folder / name);
  return copies;
}

}  // namespace tv::savetest
