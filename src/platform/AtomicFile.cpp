#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
// permissions do not bind: its owner write bit decides.
bool WriteProtected(const struct stat& st, const std::string& path) {
  if (!S_ISREG(st.st_mode)) return false;  // the rename says what is wrong
  return (st.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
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

// Where a private copy may go: beside the file, else the user's cache folder,
// else the system's temporary folder.
std::vector<fs::path> PrivateFolders(const std::string& file) {
  std::vector<fs::path> folders{FolderOf(file)};
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    folders.emplace_back(cache);
  else if (const char* home = std::getenv("HOME"); home && *home == '/')
    folders.push_back(fs::path(home) / ".cache");
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  folders.push_back(ec ? fs::path("/tmp") : temporary);
  return folders;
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
  // The path is the file its links led to: a link put there since is not followed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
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
  if (::stat(file_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (WriteProtected(st, file_)) {
      Fail(Reason(EACCES));
      return;
    }
    inPlace_ = !ReplaceKeepsAll(file_, st);
  }
  if (!inPlace_) {
    fd_ = layer_.CreateTemporary(file_, temporary_, reason);
  } else {
    // The new content waits whole in a private file of the user's.
    std::string first;
    for (const fs::path& folder : PrivateFolders(file_)) {
      fd_ = layer_.CreatePrivate(folder.string(), fs::path(file_).filename().string(), temporary_,
                                 reason);
      if (fd_ >= 0) break;
      if (first.empty()) first = reason;
    }
    reason = first;
  }
  if (fd_ < 0) Fail(reason.empty() ? "Unknown error" : reason);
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
    std::string reason;
    if (ok() && !layer_.Write(fd_, bytes.data(), bytes.size(), reason)) Fail(reason);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushSize) Flush();
}

void AtomicFile::Flush() {
  if (!ok() || buffer_.empty()) return;
  std::string reason;
  if (!layer_.Write(fd_, buffer_.data(), buffer_.size(), reason)) Fail(reason);
  buffer_.clear();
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
    layer_.Close(fd_, ignored);  // read only since it was forced to the disk
    fd_ = -1;
    layer_.Remove(temporary_);
    RemoveLeftovers();
    return true;
  }
  if (ok()) KeepAttributes();
  std::string reason;
  if (ok() && !layer_.Sync(fd_, reason)) Fail(reason);
  if (fd_ >= 0) {
    std::string closeReason;
    if (!layer_.Close(fd_, closeReason) && ok()) Fail(closeReason);
    fd_ = -1;
  }
  if (ok() && !layer_.Rename(temporary_, file_, reason)) Fail(reason);
  if (!ok()) {
    Abandon();
    return false;
  }
  done_ = true;
  // The new name is on the disk only once its folder is.
  if (!layer_.SyncFolder(FolderOf(file_).string(), reason)) {
    Fail(reason);
    return false;
  }
  RemoveLeftovers();
  if (!warning_.empty()) ShowMessage("", warning_, MsgIcon::Exclamation, MsgButtons::Ok);
  return true;
}

// The group, the extended attributes (the access control list among them) and
// the mode of the file replaced; the mode last, so that it and the list agree
// as they did on the file replaced.
void AtomicFile::KeepAttributes() {
  struct stat target {};
  struct stat made {};
  if (::stat(file_.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return;  // a new file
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
  if (!AttributesOf(file_, theirs, reason)) {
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

// Copies the whole of the file open as `from` to the end of `to`.
bool AtomicFile::CopyInto(int from, int to, std::string& reason) {
  if (::lseek(from, 0, SEEK_SET) != 0) {
    reason = Reason(errno);
    return false;
  }
  std::vector<char> buffer(kDirectSize);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = Reason(errno);
      return false;
    }
    if (got == 0) return true;
    if (!layer_.Write(to, buffer.data(), static_cast<std::size_t>(got), reason)) return false;
  }
}

// Writes the new content, whole and on the disk in the temporary file, over
// the target's own, so the target keeps its inode and all that was set on it.
// Its previous content goes first to a private file, and back should the
// writing fail.
bool AtomicFile::ReplaceInPlace() {
  std::string reason;
  if (!layer_.Sync(fd_, reason)) {
    Fail(reason);
    return false;
  }
  const int previous = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (previous < 0) {
    Fail(Reason(errno));
    return false;
  }
  std::string kept;
  int backup = -1;
  std::string first;
  for (const fs::path& folder : PrivateFolders(file_)) {
    backup =
        layer_.CreatePrivate(folder.string(), fs::path(file_).filename().string(), kept, reason);
    if (backup >= 0) break;
    if (first.empty()) first = reason;
  }
  if (backup < 0) reason = first;
  const bool saved =
      backup >= 0 && CopyInto(previous, backup, reason) && layer_.Sync(backup, reason);
  ::close(previous);
  std::string ignored;
  if (!saved) {
    if (backup >= 0) {
      layer_.Close(backup, ignored);
      layer_.Remove(kept);
    }
    Fail(reason);
    return false;
  }
  // Writes the file open as `from` over the target.
  auto writeOver = [&](int from, std::string& why) {
    const int out = layer_.OpenInPlace(file_, why);
    if (out < 0) return false;
    bool written =
        layer_.Truncate(out, 0, why) && CopyInto(from, out, why) && layer_.Sync(out, why);
    std::string closeReason;
    if (!layer_.Close(out, closeReason) && written) {
      why = closeReason;
      written = false;
    }
    return written;
  };
  bool written = writeOver(fd_, reason);
  if (!written) {
    std::string restoreReason;
    if (!writeOver(backup, restoreReason)) {
      // The previous content is not lost: the user is told where it is.
      layer_.Close(backup, ignored);
      Fail(reason + kCrLf + kCrLf + "Its previous content is kept in " + kept);
      return false;
    }
  }
  layer_.Close(backup, ignored);
  layer_.Remove(kept);
  if (!written) Fail(reason);
  return written;
}

// Temporary files of this target that a save cut short (a crash, a kill) left
// behind; those made after this save began may be another save's, still going.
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
