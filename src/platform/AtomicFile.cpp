#include "platform/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFlushSize = std::size_t(1) << 20;
// Writes of this size skip the buffer.
constexpr std::size_t kDirectSize = std::size_t(1) << 16;
constexpr off_t kWriteBackStep = off_t(4) << 20;

std::string Reason(int code) { return std::strerror(code); }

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

// The file a path stands for: a symbolic link is followed (also when its
// target does not exist yet), so that the link stays and its target is replaced.
std::string FollowLinks(const std::string& target, std::string& error) {
  fs::path p(target);
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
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
bool WriteProtected(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;  // a new file
  if (!S_ISREG(st.st_mode)) return false;            // the rename says what is wrong
  return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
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

bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
  const std::string prefix = targetName + kTemporaryMark;
  return name.size() == prefix.size() + kRandomPart && name.starts_with(prefix);
}

}  // namespace

int FileWriteLayer::CreateTemporary(const std::string& target, std::string& temporary,
                                    std::string& error) {
  const std::string prefix =
      (FolderOf(target) / (fs::path(target).filename().string() + kTemporaryMark)).string();
  // The system gives a new file the user's mode (umask, a folder's default
  // ACL); the new bytes of an existing file stay private until its own mode
  // is copied.
  struct stat st {};
  const mode_t mode = ::stat(target.c_str(), &st) == 0
                          ? S_IRUSR | S_IWUSR
                          : S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = prefix + RandomPart();
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporary = name;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  error = Reason(errno);
  return -1;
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

void FileWriteLayer::CopyPermissions(const std::string& target, const std::string& temporary) {
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  if (ec || !fs::exists(status)) return;
  fs::permissions(temporary, status.permissions(), ec);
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
  if (WriteProtected(file_)) {
    Fail(Reason(EACCES));
    return;
  }
  fd_ = layer_.CreateTemporary(file_, temporary_, reason);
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
  std::string reason;
  if (ok() && !layer_.Sync(fd_, reason)) Fail(reason);
  if (fd_ >= 0) {
    std::string closeReason;
    if (!layer_.Close(fd_, closeReason) && ok()) Fail(closeReason);
    fd_ = -1;
  }
  if (ok()) {
    layer_.CopyPermissions(file_, temporary_);
    if (!layer_.Rename(temporary_, file_, reason)) Fail(reason);
  }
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
  return true;
}

// Temporary files of this target that a save cut short (a crash, a kill) left
// behind; those made after this save began may be another save's, still going.
void AtomicFile::RemoveLeftovers() {
  const fs::path folder = FolderOf(file_);
  const std::string name = fs::path(file_).filename().string();
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (!IsTemporaryOf(it->path().filename().string(), name)) continue;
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

}  // namespace tv
