#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/MessageBoxes.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFlushSize = std::size_t(1) << 20;
// Writes of this size skip the buffer.
constexpr std::size_t kDirectSize = std::size_t(1) << 16;
constexpr off_t kWriteBackStep = off_t(4) << 20;
// How long a save waits for another save of the same file to end, and how
// often it looks.
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr auto kLockPoll = std::chrono::milliseconds(20);
constexpr const char* kBusy = "Another save of this file is under way";
constexpr const char* kNotRegular = "Not a regular file";
constexpr const char* kReplaced =
    "Another program replaced, made or removed the file while it was being saved";

std::string Reason(int code) { return std::strerror(code); }

constexpr const char* kCrLf = "\r\n";

FileWriteLayer& RealLayer() {
  static FileWriteLayer layer;
  return layer;
}

FileWriteLayer*& Installed() {
  static FileWriteLayer* layer = nullptr;
  return layer;
}

// A temporary file is the target's name, this mark and six random characters,
// so that one left behind by a crash is known for the program's own.
constexpr const char* kTemporaryMark = ".tarvelin-save-";
constexpr std::size_t kRandomPart = 6;
// Links followed before a loop of them is given up.
constexpr int kMaxLinks = 40;

// A link the system would not follow (fs.protected_symlinks): in a sticky
// folder all may write to, owned by neither the follower nor the folder's owner.
bool Planted(const fs::path& link) {
  struct stat own {};
  struct stat folder {};
  const fs::path parent = link.has_parent_path() ? link.parent_path() : fs::path(".");
  if (::lstat(link.c_str(), &own) != 0 || ::stat(parent.c_str(), &folder) != 0) return false;
  return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && own.st_uid != ::geteuid() &&
         own.st_uid != folder.st_uid;
}

// The file a path stands for: a symbolic link is followed (also when its
// target does not exist yet), so that the link stays and its target is replaced.
std::string FollowLinks(const std::string& target, std::string& error) {
  fs::path p(target);
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
    if (Planted(p)) {
      error = Reason(EACCES);
      return {};
    }
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  error = Reason(ELOOP);
  return {};
}

// A file the user made read-only is not replaced, even by a user the
// permissions do not bind: its owner write bit decides. The errno of the
// refusal ("Read-only file system" is the system's own), or 0.
int WriteRefusal(const struct stat& st, const std::string& path) {
  if ((st.st_mode & S_IWUSR) == 0) return EACCES;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool HasCapability(unsigned capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
  return (data[capability / 32].effective >> (capability % 32)) & 1u;
}

bool InGroup(gid_t group) {
  if (group == ::getegid()) return true;
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int n = std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0);
  return std::find(groups.begin(), groups.begin() + n, group) != groups.begin() + n;
}

// Whether a new file put in place of `file` by a rename keeps its owner and
// group: the user may rename in its folder and give the new file both.
bool ReplaceKeepsAll(const std::string& file, const struct stat& st) {
  const bool chown = HasCapability(CAP_CHOWN);
  if (st.st_uid != ::geteuid() && !chown) return false;
  if (!chown && !InGroup(st.st_gid)) return false;
  const fs::path p(file);
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0 ||
      ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return false;
  // A sticky folder lets only the file's or the folder's owner rename it.
  return !(dir.st_mode & S_ISVTX) || st.st_uid == ::geteuid() || dir.st_uid == ::geteuid() ||
         HasCapability(CAP_FOWNER);
}

// Tries at a name not yet taken before giving up.
constexpr int kNameAttempts = 100;

std::string RandomPart() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random = [] {
    const auto now =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t seed = now ^ (static_cast<uint64_t>(::getpid()) << 32);
    try {
      seed ^= std::random_device{}();
    } catch (const std::exception&) {
      // the clock and the process alone
    }
    return std::mt19937_64(seed);
  }();
  std::string part(kRandomPart, ' ');
  for (char& c : part) c = kChars[random() % (sizeof kChars - 1)];
  return part;
}

fs::path FolderOf(const std::string& file) {
  const fs::path p(file);
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// A field of the mount table as written there: its blanks, tabs, new lines,
// backslashes, commas and equals signs as three octal digits.
std::string Unescaped(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

// A layer's path as the overlay took it: a backslash keeps the character
// after it (a comma, a colon, a backslash) from being read as a separator.
std::string OverlayUnescaped(const std::string& path) {
  std::string text;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\' && ++i == path.size()) break;
    text += path[i];
  }
  return text;
}

// Where the upper layer of the overlay holding `file` holds it, or would once
// it is copied up: read from the overlay's mount, and empty where this system
// does not see that layer (an overlay mounted for a container).
fs::path UpperPlace(const std::string& file) {
  std::error_code ec;
  const fs::path folder = fs::canonical(FolderOf(file), ec);
  struct stat dir {};
  if (ec || ::stat(folder.c_str(), &dir) != 0) return {};
  std::ifstream table("/proc/self/mountinfo");
  for (std::string line; std::getline(table, line);) {
    // id parent major:minor root point options [optional...] - type source super
    std::istringstream fields(line);
    std::string id, parent, device, root, point, options, field;
    fields >> id >> parent >> device >> root >> point >> options;
    while (fields >> field && field != "-") {
    }
    std::string type, source, super;
    fields >> type >> source >> super;
    unsigned major = 0, minor = 0;
    if (type != "overlay" || std::sscanf(device.c_str(), "%u:%u", &major, &minor) != 2 ||
        ::makedev(major, minor) != dir.st_dev)
      continue;
    const fs::path within = folder.lexically_relative(Unescaped(point));
    if (within.empty() || *within.begin() == "..") continue;
    std::istringstream list(super);
    for (std::string option; std::getline(list, option, ',');) {
      if (!option.starts_with("upperdir=")) continue;
      const fs::path upper = OverlayUnescaped(Unescaped(option.substr(9)));
      // The same folder as the overlay's own, not one of that name elsewhere.
      struct statvfs ours {
      }, theirs{};
      struct stat top {};
      if (::lstat(upper.c_str(), &top) != 0 || !S_ISDIR(top.st_mode) ||
          ::statvfs(upper.c_str(), &theirs) != 0 || ::statvfs(folder.c_str(), &ours) != 0 ||
          theirs.f_blocks != ours.f_blocks || theirs.f_frsize != ours.f_frsize)
        return {};
      return (upper / fs::path(Unescaped(root)).relative_path() / within /
              fs::path(file).filename())
          .lexically_normal();
    }
    return {};
  }
  return {};
}

// A file system's longest name; the usual one where it does not say.
std::size_t NameMax(const fs::path& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<std::size_t>(max) : 255;
}

// What every temporary file of `file` begins with.
std::string TemporaryPrefix(const std::string& file) {
  const std::string mark = kTemporaryMark;
  return NameWithin(FolderOf(file).string(), fs::path(file).filename().string(),
                    mark.size() + kRandomPart) +
         mark;
}

bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + kRandomPart && name.starts_with(prefix);
}

// Opens a new file named `prefix` and random characters; -1 with errno set.
int CreateNamed(const std::string& prefix, mode_t mode, std::string& made) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = prefix + RandomPart();
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      made = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The program's own folder in a folder of the user's: `variable` when it
// names one, else `underHome` in the home folder; empty when neither is known.
fs::path UserFolder(const char* variable, const char* underHome) {
  constexpr const char* kOwn = "Tarvelin 9";
  if (const char* set = std::getenv(variable); set && *set == '/') return fs::path(set) / kOwn;
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return fs::path(home) / underHome / kOwn;
  return {};
}

fs::path StateFolder() { return UserFolder("XDG_STATE_HOME", ".local/state"); }
fs::path CacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

// Where the new content of a file written in place may wait: beside it, else
// in the system's temporary folder, else in the user's cache folder. Beside
// a file of an overlay it takes room the file's copy up needs: it waits there
// only where no other folder takes it.
std::vector<fs::path> NewContentPlaces(const std::string& file, bool layered) {
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  std::vector<fs::path> places{FolderOf(file), ec ? fs::path("/tmp") : temporary};
  if (const fs::path cache = CacheFolder(); !cache.empty()) places.push_back(cache);
  if (layered) std::rotate(places.begin(), places.begin() + 1, places.end());
  return places;
}

// Where the previous content of a file written in place is kept: the user's
// state folder, else cache folder, else beside the file.
std::vector<fs::path> AsidePlaces(const std::string& file) {
  std::vector<fs::path> places;
  for (const fs::path& folder : {StateFolder(), CacheFolder()})
    if (!folder.empty()) places.push_back(folder);
  places.push_back(FolderOf(file));
  return places;
}

// Whether a folder (or, where it is not made yet, the nearest one above it)
// lives in memory and is emptied at a restart.
bool InMemory(const fs::path& folder) {
  fs::path p = folder;
  struct statfs st {};
  while (::statfs(p.c_str(), &st) != 0) {
    if (!p.has_parent_path() || p.parent_path() == p) return false;
    p = p.parent_path();
  }
  return st.f_type == TMPFS_MAGIC || st.f_type == static_cast<decltype(st.f_type)>(RAMFS_MAGIC);
}

// How far a folder came to taking a file, for the failure that tells the most.
constexpr int kPassedOver = 0;  // kept in memory
constexpr int kNotMade = 1;     // the folder or the file could not be made
constexpr int kNotWritten = 2;  // the file was made, its bytes not written

constexpr const char* kKeptInMemory = "A folder kept in memory, emptied at a restart";

// "2024-03-01 10.15.00", the local time now.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
  return text;
}

// The name a copy of the previous content of the file `name` is kept under in
// `folder`: "plot (previous content kept by Tarvelin 2024-03-01 10.15.00).txt",
// its n-th with " n" after the time. The extension stays, so that the copy
// opens as the file did; within the file system's limit the name before it is
// shortened.
std::string AsideName(const fs::path& folder, const std::string& name, const std::string& stamp,
                      int n) {
  constexpr std::size_t kLongestExtension = 16;
  std::string extension = fs::path(name).extension().string();
  if (extension.size() > kLongestExtension || extension.size() == name.size()) extension.clear();
  const std::string note = " (previous content kept by Tarvelin " + stamp +
                           (n > 1 ? " " + std::to_string(n) : std::string()) + ")";
  const std::string stem = name.substr(0, name.size() - extension.size());
  return NameWithin(folder.string(), stem, note.size() + extension.size()) + note + extension;
}

// A file's extended attributes by name; false when they cannot be read. A
// file system without them has none.
using Attributes = std::map<std::string, std::string>;

template <typename List, typename Get>
bool ReadAttributes(List list, Get get, Attributes& attributes, std::string& error) {
  attributes.clear();
  std::vector<char> names;
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return true;
      error = Reason(errno);
      return false;
    }
    names.resize(static_cast<std::size_t>(size));
    const ssize_t listed = size > 0 ? list(names.data(), names.size()) : 0;
    if (listed >= 0) {
      names.resize(static_cast<std::size_t>(listed));
      break;
    }
    if (errno != ERANGE) {  // ERANGE: an attribute came meanwhile
      error = Reason(errno);
      return false;
    }
  }
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.data() + at);
    at += name.size() + 1;
    std::string value;
    for (;;) {
      ssize_t got = get(name.c_str(), nullptr, 0);
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        if (got > 0) got = get(name.c_str(), value.data(), value.size());
      }
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        attributes.emplace(name, std::move(value));
        break;
      }
      if (errno == ENODATA) break;  // gone meanwhile
      if (errno != ERANGE) {        // ERANGE: it grew meanwhile
        error = Reason(errno);
        return false;
      }
    }
  }
  return true;
}

bool AttributesOf(const std::string& path, Attributes& attributes, std::string& error) {
  return ReadAttributes(
      [&](char* list, std::size_t size) { return ::listxattr(path.c_str(), list, size); },
      [&](const char* name, void* value, std::size_t size) {
        return ::getxattr(path.c_str(), name, value, size);
      },
      attributes, error);
}

bool AttributesOf(int fd, Attributes& attributes, std::string& error) {
  return ReadAttributes([&](char* list, std::size_t size) { return ::flistxattr(fd, list, size); },
                        [&](const char* name, void* value, std::size_t size) {
                          return ::fgetxattr(fd, name, value, size);
                        },
                        attributes, error);
}

// The access control list lives in an attribute of its own name.
constexpr const char* kAccessList = "system.posix_acl_access";
// The system labels a new file itself.
bool SystemLabel(const std::string& name) { return name.starts_with("security."); }

// "its group", "its group and its access control list", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += "its " + items[i];
  }
  return text;
}

}  // namespace

int FileWriteLayer::CreateTemporary(const std::string& target, std::string& temporary,
                                    std::string& error) {
  const std::string prefix = (FolderOf(target) / TemporaryPrefix(target)).string();
  // The system gives a new file the user's mode (umask, a folder's default
  // ACL); the new bytes of an existing file stay private until its own mode
  // is copied.
  struct stat st {};
  const mode_t mode = ::stat(target.c_str(), &st) == 0
                          ? S_IRUSR | S_IWUSR
                          : S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
  const int fd = CreateNamed(prefix, mode, temporary);
  if (fd < 0) error = Reason(errno);
  return fd;
}

bool FileWriteLayer::Write(int fd, const char* data, std::size_t size, std::string& error) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t w = ::write(fd, data + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = w < 0 ? Reason(errno) : Reason(ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  // A large file goes to the disk while the rest is still being made, every
  // few megabytes, so that forcing it there at the end waits for little. Only
  // a hint: where it cannot be given, the end waits for all.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (end > 0 && (end - static_cast<off_t>(size)) / kWriteBackStep != end / kWriteBackStep)
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

bool FileWriteLayer::Sync(int fd, std::string& error) {
  if (::fsync(fd) == 0) return true;
  error = Reason(errno);
  return false;
}

bool FileWriteLayer::Close(int fd, std::string& error) {
  if (::close(fd) == 0) return true;
  error = Reason(errno);
  return false;
}

bool FileWriteLayer::SetGroup(int fd, gid_t group, std::string& error) {
  if (::fchown(fd, static_cast<uid_t>(-1), group) == 0) return true;
  error = Reason(errno);
  return false;
}

bool FileWriteLayer::SetMode(int fd, mode_t mode, std::string& error) {
  if (::fchmod(fd, mode) == 0) return true;
  error = Reason(errno);
  return false;
}

bool FileWriteLayer::SetAttribute(int fd, const std::string& name, const std::string& value,
                                  std::string& error) {
  if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0) return true;
  error = Reason(errno);
  return false;
}

bool FileWriteLayer::RemoveAttribute(int fd, const std::string& name, std::string& error) {
  if (::fremovexattr(fd, name.c_str()) == 0 || errno == ENODATA) return true;
  error = Reason(errno);
  return false;
}

bool FileWriteLayer::Rename(const std::string& from, const std::string& to, std::string& error) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  error = ec.message();
  return false;
}

bool FileWriteLayer::SyncFolder(const std::string& folder, std::string& error) {
  // A folder that cannot be opened (one the user may write to but not list)
  // cannot be forced; its rename stands all the same.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  int synced = 0;
  do {
    synced = ::fsync(fd);
  } while (synced != 0 && errno == EINTR);
  const int code = synced == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems have no way to force a folder (EINVAL): nothing more to do.
  if (code == 0 || code == EINVAL || code == EOPNOTSUPP) return true;
  error = Reason(code);
  return false;
}

void FileWriteLayer::Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

int FileWriteLayer::RenameNoReplace(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                          : errno;
}

int FileWriteLayer::Link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool FileWriteLayer::SetOwner(int fd, uid_t owner, std::string& error) {
  if (::fchown(fd, owner, static_cast<gid_t>(-1)) == 0) return true;
  error = Reason(errno);
  return false;
}

int FileWriteLayer::CreatePrivate(const std::string& folder, const std::string& name,
                                  std::string& path, std::string& error) {
  const int fd =
      CreateNamed((fs::path(folder) / TemporaryPrefix((fs::path(folder) / name).string())).string(),
                  S_IRUSR | S_IWUSR, path);
  if (fd < 0) error = Reason(errno);
  return fd;
}

int FileWriteLayer::OpenInPlace(const std::string& path, std::string& error) {
  // The path is the file its links led to: a link put there since is not
  // followed, and a pipe is not waited on.
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) error = Reason(errno);
  return fd;
}

bool FileWriteLayer::Truncate(int fd, off_t size, std::string& error) {
  if (::ftruncate(fd, size) == 0) return true;
  error = Reason(errno);
  return false;
}

int FileWriteLayer::CreateNew(const std::string& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  return fd >= 0 ? fd : -errno;
}

bool FileWriteLayer::Lock(int fd, std::string& error) {
  const auto until = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const int code = errno;
    if (code == EINTR) continue;
    if (code != EWOULDBLOCK) return true;  // no locks on this file system
    if (std::chrono::steady_clock::now() >= until) {
      error = kBusy;
      return false;
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

int FileWriteLayer::Look(int folder, const char* path, int flags, unsigned mask, struct statx& st) {
  return ::statx(folder, path, flags, mask, &st) == 0 ? 0 : errno;
}

bool FileWriteLayer::Layered(const std::string& path) {
  struct statfs st {};
  return ::statfs(path.c_str(), &st) == 0 &&
         st.f_type == static_cast<decltype(st.f_type)>(OVERLAYFS_SUPER_MAGIC);
}

off_t FileWriteLayer::RoomToCopyUp(const std::string& path) {
  const fs::path upper = UpperPlace(path);
  if (upper.empty()) return -1;
  struct stat st {};
  if (::lstat(upper.c_str(), &st) == 0) {
    // Its metadata alone copied up: the data follow at the first write.
    if (!(S_ISREG(st.st_mode) && st.st_blocks == 0 && st.st_size > 0)) return -1;
  } else if (errno != ENOENT && errno != ENOTDIR) {
    return -1;
  }
  struct statvfs room {};
  if (::statvfs(path.c_str(), &room) != 0) return -1;
  const auto blocks = HasCapability(CAP_SYS_RESOURCE) ? room.f_bfree : room.f_bavail;
  return static_cast<off_t>(blocks * room.f_frsize);
}

std::string NameWithin(const std::string& folder, const std::string& name, std::size_t added) {
  const std::size_t max = NameMax(folder.empty() ? fs::path(".") : fs::path(folder));
  const std::size_t room = max > added ? max - added : 0;
  if (name.size() <= room) return name;
  std::size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

FileWriteLayer& CurrentFileWriteLayer() {
  FileWriteLayer* layer = Installed();
  return layer ? *layer : RealLayer();
}

ScopedFileWriteLayer::ScopedFileWriteLayer(FileWriteLayer& layer) : saved_(Installed()) {
  Installed() = &layer;
}

ScopedFileWriteLayer::~ScopedFileWriteLayer() { Installed() = saved_; }

AtomicFile::Identity AtomicFile::Identity::From(FileWriteLayer& layer, int folder, const char* path,
                                                int flags, bool regularOnly) {
  struct statx st {};
  if (const int refused = layer.Look(folder, path, flags, STATX_TYPE | STATX_INO | STATX_BTIME, st);
      refused != 0) {
    // A system without it (an old kernel, a sandbox): the file's place alone.
    struct stat old {};
    if ((refused != ENOSYS && refused != EPERM) || ::fstatat(folder, path, &old, flags) != 0 ||
        (regularOnly && !S_ISREG(old.st_mode)))
      return {};
    return {true, old.st_dev, old.st_ino, old.st_mode & S_IFMT};
  }
  if (regularOnly && !S_ISREG(st.stx_mode)) return {};
  Identity id;
  id.exists = true;
  id.device = ::makedev(st.stx_dev_major, st.stx_dev_minor);
  id.inode = st.stx_ino;
  id.type = st.stx_mode & S_IFMT;
  if (st.stx_mask & STATX_BTIME) {
    id.born = st.stx_btime.tv_sec;
    id.bornNanoseconds = st.stx_btime.tv_nsec;
  }
  return id;
}

AtomicFile::Identity AtomicFile::Identity::At(FileWriteLayer& layer, const std::string& path) {
  return From(layer, AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, false);
}

AtomicFile::Identity AtomicFile::Identity::Of(FileWriteLayer& layer, int fd) {
  return From(layer, fd, "", AT_EMPTY_PATH, true);
}

void AtomicFile::Refusals::Add(int r, const fs::path& where, const std::string& why) {
  if (r <= rank) return;
  rank = r;
  folder = where.string();
  reason = why.empty() ? "Unknown error" : why;
}

std::string AtomicFile::Refusals::Told() const {
  return rank < 0 ? std::string("Unknown error") : reason + " (" + folder + ")";
}

AtomicFile::AtomicFile(std::string target)
    : target_(std::move(target)), layer_(CurrentFileWriteLayer()) {
  if (target_.empty()) {
    error_ = "No file name";
    return;
  }
  std::string reason;
  file_ = FollowLinks(target_, reason);
  if (file_.empty()) {
    Fail(reason);
    return;
  }
  struct stat st {};
  if (::lstat(file_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      Fail(S_ISDIR(st.st_mode) ? Reason(EISDIR) : kNotRegular);
      return;
    }
    if (const int refusal = WriteRefusal(st, file_)) {
      Fail(Reason(refusal));
      return;
    }
    inPlace_ = !ReplaceKeepsAll(file_, st);
    // An overlay copies a file of its lower layer up, as a new file born
    // now, when it is first opened for writing: replaced, the file is never
    // opened for writing, so that the upper layer need not hold its copy and
    // the new file at once; written in place, only once the new content is
    // known to fit.
    layered_ = layer_.Layered(file_);
    found_ = Identity::At(layer_, file_);
  }
  if (!inPlace_) {
    fd_ = layer_.CreateTemporary(file_, temporary_, reason);
    if (fd_ < 0) Fail(reason);
    return;
  }
  places_ = NewContentPlaces(file_, layered_);
  NextPlace();
}

AtomicFile::~AtomicFile() {
  if (!done_) Abandon();
}

void AtomicFile::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  if (error_.empty()) error_ = "Unknown error";
}

void AtomicFile::Write(std::string_view bytes) {
  if (!ok()) return;
  if (bytes.size() >= kDirectSize) {
    // Large enough to go straight to the file, after what was buffered.
    Flush();
    if (ok()) Put(bytes.data(), bytes.size());
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushSize) Flush();
}

void AtomicFile::Flush() {
  if (!ok() || buffer_.empty()) return;
  Put(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void AtomicFile::Put(const char* data, std::size_t size) {
  std::string reason;
  while (!layer_.Write(fd_, data, size, reason))
    if (!MoveOn(reason)) return;
  written_ += static_cast<off_t>(size);
}

// The folder the new content waits in could not take it (a full disk): it
// goes on in the next one that can, when it waits to be written in place.
bool AtomicFile::MoveOn(const std::string& reason) {
  if (!inPlace_) {
    Fail(reason);
    return false;
  }
  refusals_.Add(kNotWritten, places_[place_], reason);
  ++place_;
  return NextPlace();
}

// Puts the new content so far in a private file in the first of the places
// from place_ on that takes it; fails the save when none does, naming the
// folder whose failure tells the most.
bool AtomicFile::NextPlace() {
  const std::string name = fs::path(file_).filename().string();
  for (; place_ < places_.size(); ++place_) {
    const fs::path& folder = places_[place_];
    std::string reason, path;
    if (folder == CacheFolder() && !MakeFolder(folder, reason)) {
      refusals_.Add(kNotMade, folder, reason);
      continue;
    }
    const int fd = layer_.CreatePrivate(folder.string(), name, path, reason);
    if (fd < 0) {
      refusals_.Add(kNotMade, folder, reason);
      continue;
    }
    if (fd_ >= 0 && !CopyInto(fd_, fd, written_, reason)) {
      refusals_.Add(kNotWritten, folder, reason);
      std::string ignored;
      layer_.Close(fd, ignored);
      layer_.Remove(path);
      continue;
    }
    if (fd_ >= 0) {
      std::string ignored;
      layer_.Close(fd_, ignored);
      layer_.Remove(temporary_);
    }
    fd_ = fd;
    temporary_ = path;
    return true;
  }
  Fail(refusals_.Told());
  return false;
}

// Makes `folder` and what it lacks of the folders above it, private to the
// user, each on the disk with the folder that holds it.
bool AtomicFile::MakeFolder(const fs::path& folder, std::string& reason) {
  std::vector<fs::path> missing;
  struct stat st {};
  for (fs::path p = folder; ::stat(p.c_str(), &st) != 0; p = p.parent_path()) {
    if (errno != ENOENT) {
      reason = Reason(errno);
      return false;
    }
    missing.push_back(p);
    if (!p.has_parent_path() || p.parent_path() == p) break;
  }
  if (missing.empty() && !S_ISDIR(st.st_mode)) {
    reason = Reason(ENOTDIR);
    return false;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), S_IRWXU) != 0 && errno != EEXIST) {
      reason = Reason(errno);
      return false;
    }
    if (!layer_.SyncFolder(it->parent_path().string(), reason)) return false;
  }
  return true;
}

bool AtomicFile::Unchanged() const { return Identity::At(layer_, file_) == found_; }

// Opens and locks the file a new one replaces, so that no save writes it in
// place meanwhile, once sure it is still the file this save found: its
// descriptor, or -1 when there is none to hold (a new file, one its owner
// may not read) or the save failed.
int AtomicFile::HoldTarget() {
  if (!Unchanged()) {
    Fail(kReplaced);
    return -1;
  }
  if (!found_.exists) return -1;
  // Open for writing where it may be (an exclusive lock over NFS needs it),
  // else for reading; on an overlay for reading, which leaves the file in its
  // layer.
  std::string ignored;
  int fd = layered_ ? -1 : layer_.OpenInPlace(file_, ignored);
  if (fd < 0) fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (!Unchanged()) Fail(kReplaced);
    return -1;
  }
  if (LockFound(fd)) return fd;
  layer_.Close(fd, ignored);
  return -1;
}

// Locks the file open as `fd`, waiting out another save of it, once sure it is
// the file this save found; the save fails otherwise.
bool AtomicFile::LockFound(int fd) {
  std::string reason;
  if (!layer_.Lock(fd, reason)) {
    Fail(reason);
  } else if (Identity::Of(layer_, fd) != found_ || !Unchanged()) {
    Fail(kReplaced);
  }
  return ok();
}

bool AtomicFile::Commit() {
  if (done_) return ok();
  Flush();
  if (inPlace_) {
    if (!ok() || !ReplaceInPlace()) {
      Abandon();
      return false;
    }
    done_ = true;
    std::string ignored;
    layer_.Close(fd_, ignored);
    fd_ = -1;
    layer_.Remove(temporary_);
    RemoveLeftovers();
    return true;
  }
  const int held = ok() ? HoldTarget() : -1;
  if (ok()) KeepAttributes(held);
  std::string reason;
  if (ok() && !layer_.Sync(fd_, reason)) Fail(reason);
  if (fd_ >= 0) {
    std::string closeReason;
    if (!layer_.Close(fd_, closeReason) && ok()) Fail(closeReason);
    fd_ = -1;
  }
  // Looked at once more, the moment before it is replaced.
  if (ok() && !Unchanged()) Fail(kReplaced);
  if (ok() && !layer_.Rename(temporary_, file_, reason)) Fail(reason);
  std::string ignored;
  if (!ok()) {
    if (held >= 0) layer_.Close(held, ignored);
    Abandon();
    return false;
  }
  done_ = true;
  // The new name is on the disk only once its folder is.
  const bool named = layer_.SyncFolder(FolderOf(file_).string(), reason);
  if (held >= 0) layer_.Close(held, ignored);
  if (!named) {
    Fail(reason);
    return false;
  }
  RemoveLeftovers();
  if (!warning_.empty()) ShowMessage("", warning_, MsgIcon::Exclamation, MsgButtons::Ok);
  return true;
}

// The group, the extended attributes (the access control list among them) and
// the mode of the file replaced, open as `held` (else by its name); the mode
// last, so that it and the list agree as they did on the file replaced.
void AtomicFile::KeepAttributes(int held) {
  struct stat target {};
  struct stat made {};
  const int looked = held >= 0 ? ::fstat(held, &target) : ::stat(file_.c_str(), &target);
  if (looked != 0 || !S_ISREG(target.st_mode)) return;  // a new file
  if (::fstat(fd_, &made) != 0) return;
  std::vector<std::string> lost;
  std::string why;
  auto lose = [&](const std::string& what, const std::string& reason) {
    if (std::find(lost.begin(), lost.end(), what) == lost.end()) lost.push_back(what);
    if (why.empty()) why = reason;
  };
  auto named = [](const std::string& attribute) {
    return attribute == kAccessList ? "access control list" : "extended attributes";
  };
  std::string reason;
  if (target.st_uid != made.st_uid && !layer_.SetOwner(fd_, target.st_uid, reason))
    lose("owner", reason);
  // A group not kept takes its permissions with it: the new file's group
  // (the user's, the folder's) must not gain them.
  mode_t mode = target.st_mode & 07777;
  bool groupLost = false;
  if (target.st_gid != made.st_gid && !layer_.SetGroup(fd_, target.st_gid, reason)) {
    lose("group", reason);
    groupLost = true;
    mode &= ~mode_t{S_IRWXG | S_ISGID};
  }
  Attributes theirs, ours;
  if (!(held >= 0 ? AttributesOf(held, theirs, reason) : AttributesOf(file_, theirs, reason))) {
    lose("extended attributes", reason);
  } else {
    // What the new file got of its folder (an inherited access control list)
    // and the file replaced did not have.
    if (!AttributesOf(fd_, ours, reason)) ours.clear();
    for (const auto& [name, value] : ours)
      if (!SystemLabel(name) && !theirs.contains(name) &&
          !layer_.RemoveAttribute(fd_, name, reason))
        lose(named(name), reason);
    for (const auto& [name, value] : theirs) {
      const auto same = ours.find(name);
      if (same != ours.end() && same->second == value) continue;
      if (!layer_.SetAttribute(fd_, name, value, reason)) lose(named(name), reason);
    }
  }
  if (!layer_.SetMode(fd_, mode, reason)) lose("permissions", reason);
  if (!lost.empty())
    warning_ = "The file was saved, but " + Listed(lost) + " could not be kept." +
               (groupLost ? " The permissions of its group were taken off, so that no other "
                            "group has them."
                          : "") +
               kCrLf + kCrLf + target_ + kCrLf + why;
}

// Copies the first `size` bytes (all when negative) of the file open as
// `from` to the end of `to`.
bool AtomicFile::CopyInto(int from, int to, off_t size, std::string& reason) {
  if (::lseek(from, 0, SEEK_SET) != 0) {
    reason = Reason(errno);
    return false;
  }
  std::vector<char> buffer(kDirectSize);
  for (off_t left = size; size < 0 || left > 0;) {
    const std::size_t want =
        size < 0
            ? buffer.size()
            : static_cast<std::size_t>(std::min<off_t>(left, static_cast<off_t>(buffer.size())));
    const ssize_t got = ::read(from, buffer.data(), want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = Reason(errno);
      return false;
    }
    if (got == 0) return size < 0;
    if (!layer_.Write(to, buffer.data(), static_cast<std::size_t>(got), reason)) return false;
    left -= got;
  }
  return true;
}

// Copies the file open as `target` to a private file on lasting storage, on
// the disk with its folder's entry for it, before anything of the target is
// cut: its descriptor and in `kept` its path, or -1 with the save failed.
int AtomicFile::KeepAside(int target, std::string& kept) {
  Refusals refusals;
  const bool fileInMemory = InMemory(FolderOf(file_));
  const std::string name = fs::path(file_).filename().string();
  const std::string stamp = Stamp();
  std::string ignored;
  for (const fs::path& folder : AsidePlaces(file_)) {
    std::string reason;
    if (!fileInMemory && InMemory(folder)) {
      refusals.Add(kPassedOver, folder, kKeptInMemory);
      continue;
    }
    if (folder != FolderOf(file_) && !MakeFolder(folder, reason)) {
      refusals.Add(kNotMade, folder, reason);
      continue;
    }
    int fd = -EEXIST;
    for (int n = 1; n <= kNameAttempts && fd == -EEXIST; ++n) {
      kept = (folder / AsideName(folder, name, stamp, n)).string();
      fd = layer_.CreateNew(kept, S_IRUSR | S_IWUSR);
    }
    if (fd < 0) {
      refusals.Add(kNotMade, folder, Reason(-fd));
      continue;
    }
    if (CopyInto(target, fd, -1, reason) && layer_.Sync(fd, reason) &&
        layer_.SyncFolder(folder.string(), reason))
      return fd;
    refusals.Add(kNotWritten, folder, reason);
    layer_.Close(fd, ignored);
    layer_.Remove(kept);
  }
  kept.clear();
  Fail(refusals.Told() + kCrLf + kCrLf +
       "Its previous content could not be kept aside, so the file was left as it was.");
  return -1;
}

// Writes the new content, whole and on the disk in the temporary file, over
// the target's own, so the target keeps its inode and all that was set on it.
// The target is opened once and locked while it is copied aside and written;
// should the writing fail, its previous content is written back.
bool AtomicFile::ReplaceInPlace() {
  std::string reason;
  while (!layer_.Sync(fd_, reason))
    if (!MoveOn(reason)) return false;
  if (!Unchanged()) {
    Fail(kReplaced);
    return false;
  }
  std::string ignored;
  std::string kept;
  int copy = -1;
  // Opening it copies a file of an overlay's lower layer up: a copy that the
  // new content could not then follow would stay in the upper layer. So it is
  // held for reading, locked and kept aside first (its copy aside may take
  // room of that layer too, as the new content does where it waits beside
  // the file), and opened for writing only where the new content still fits.
  int held = -1;
  if (layered_) {
    auto fits = [&] {
      const off_t room = layer_.RoomToCopyUp(file_);
      return room < 0 || room >= written_;
    };
    if (!fits()) {
      Fail(Reason(ENOSPC));
      return false;
    }
    held = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (held < 0) {
      Fail(Unchanged() ? Reason(errno) : kReplaced);
      return false;
    }
    copy = LockFound(held) ? KeepAside(held, kept) : -1;
    if (copy >= 0 && !fits()) Fail(Reason(ENOSPC));
    if (ok() && !Unchanged()) Fail(kReplaced);
    if (!ok()) {
      if (copy >= 0) {
        layer_.Close(copy, ignored);
        layer_.Remove(kept);
      }
      layer_.Close(held, ignored);
      return false;
    }
  }
  const int target = layer_.OpenInPlace(file_, reason);
  // What the name led to when it was opened for writing may be a file another
  // program put in its place since the last look: only the file held is
  // written. Both are looked at after the copy up, which gave the file a new
  // birth (and, by the overlay's own account, may give it another inode where
  // its layers lie on two file systems).
  const bool another =
      target >= 0 && held >= 0 && Identity::Of(layer_, target) != Identity::Of(layer_, held);
  if (target < 0 || another) {
    Fail(!another && Unchanged() ? reason : kReplaced);
    if (another) layer_.Close(target, ignored);
    if (held >= 0) {
      layer_.Close(copy, ignored);
      layer_.Remove(kept);
      layer_.Close(held, ignored);
    }
    return false;
  }
  if (held >= 0) {
    // The file this save found, copied up: the lock held on it stays with it.
    found_ = Identity::Of(layer_, target);
  } else {
    copy = LockFound(target) ? KeepAside(target, kept) : -1;
    if (copy < 0) {
      layer_.Close(target, ignored);
      return false;
    }
  }
  // Closed last: with it goes the lock of a file held for reading.
  auto release = [&] {
    layer_.Close(target, ignored);
    if (held >= 0) layer_.Close(held, ignored);
  };
  bool cut = false;  // a truncation that fails leaves the file as it was
  auto writeFrom = [&](int from, std::string& why) {
    if (!layer_.Truncate(target, 0, why)) return false;
    cut = true;
    if (::lseek(target, 0, SEEK_SET) != 0) {
      why = Reason(errno);
      return false;
    }
    return CopyInto(from, target, -1, why) && layer_.Sync(target, why);
  };
  // A program that takes no lock (an editor, a sync client) may have replaced
  // or removed the file meanwhile: nothing of it is cut then, and content
  // written after it reached no name is reported so, its copy kept.
  if (!Unchanged()) {
    layer_.Close(copy, ignored);
    layer_.Remove(kept);
    release();
    Fail(kReplaced);
    return false;
  }
  const bool written = writeFrom(fd_, reason);
  if (written && !Unchanged()) {
    layer_.Close(copy, ignored);
    release();
    Fail(std::string(kReplaced) + kCrLf + kCrLf + "Its previous content is kept in " + kept);
    return false;
  }
  if (!written && cut) {
    std::string again;
    if (!writeFrom(copy, again)) {
      // The previous content is not lost: the user is told where it is.
      layer_.Close(copy, ignored);
      release();
      Fail(reason + kCrLf + kCrLf + "Its previous content is kept in " + kept);
      return false;
    }
  }
  layer_.Close(copy, ignored);
  layer_.Remove(kept);
  release();  // and with it the lock
  if (!written) Fail(reason);
  return written;
}

// Temporary files of this target's new content that a save cut short (a
// crash, a kill) left beside it; those made after this save began may be
// another save's, still going. A copy of a previous content is never one.
void AtomicFile::RemoveLeftovers() {
  const fs::path folder = FolderOf(file_);
  const std::string prefix = TemporaryPrefix(file_);
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (!IsTemporaryOf(it->path().filename().string(), prefix)) continue;
    if (!it->is_regular_file(entryError) || entryError) continue;
    const auto written = fs::last_write_time(it->path(), entryError);
    if (!entryError && written < started_) leftovers.push_back(it->path());
  }
  for (const fs::path& p : leftovers) layer_.Remove(p.string());
}

void AtomicFile::Abandon() {
  if (done_) return;
  done_ = true;
  if (fd_ >= 0) {
    std::string ignored;
    layer_.Close(fd_, ignored);
    fd_ = -1;
  }
  if (!temporary_.empty()) layer_.Remove(temporary_);
  buffer_.clear();
  if (error_.empty()) error_ = "Abandoned";
}

PlaceResult MoveWithoutReplacing(const std::string& from, const std::string& to,
                                 std::string& error) {
  FileWriteLayer& layer = CurrentFileWriteLayer();
  auto failed = [&](int code) {
    error = Reason(code);
    return PlaceResult::Failed;
  };
  int code = layer.RenameNoReplace(from, to);
  if (code == 0) return PlaceResult::Placed;
  if (code == EEXIST) return PlaceResult::Taken;
  if (code != EINVAL && code != ENOSYS && code != EOPNOTSUPP) return failed(code);
  // A file system that cannot rename without replacing (NFS, SMB): a link
  // is refused where the name is taken.
  code = layer.Link(from, to);
  if (code == 0) {
    layer.Remove(from);
    return PlaceResult::Placed;
  }
  if (code == EEXIST) return PlaceResult::Taken;
  if (code != EPERM && code != EOPNOTSUPP && code != ENOSYS) return failed(code);
  // Nor links: a copy under the name, made only where none is.
  // Only the file itself: a link or a pipe put in its place is not read.
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return failed(errno);
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    error = kNotRegular;
    return PlaceResult::Failed;
  }
  const mode_t mode = st.st_mode & 0777;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (out < 0) {
    code = errno;
    ::close(in);
    return code == EEXIST ? PlaceResult::Taken : failed(code);
  }
  std::vector<char> buffer(kDirectSize);
  bool copied = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Reason(errno);
      copied = false;
    }
    if (got <= 0) break;
    if (!layer.Write(out, buffer.data(), static_cast<std::size_t>(got), error)) {
      copied = false;
      break;
    }
  }
  ::close(in);
  copied = copied && layer.Sync(out, error);
  std::string closeError;
  if (!layer.Close(out, closeError) && copied) {
    error = closeError;
    copied = false;
  }
  if (!copied) {
    layer.Remove(to);  // made here: nobody else's
    return PlaceResult::Failed;
  }
  layer.Remove(from);
  return PlaceResult::Placed;
}

}  // namespace tv
