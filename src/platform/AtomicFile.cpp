#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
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

bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
  const std::string prefix = targetName + kTemporaryMark;
  return name.size() == prefix.size() + kRandomPart && name.starts_with(prefix);
}

}  // namespace

int FileWriteLayer::CreateTemporary(const std::string& target, std::string& temporary,
                                    std::string& error) {
  const fs::path t(target);
  const fs::path folder = t.has_parent_path() ? t.parent_path() : fs::path(".");
  const std::string pattern =
      (folder / (t.filename().string() + kTemporaryMark + std::string(kRandomPart, 'X'))).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = Reason(errno);
    return -1;
  }
  temporary = name.data();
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

void FileWriteLayer::CopyPermissions(const std::string& target, const std::string& temporary) {
  std::error_code ec;
  const fs::perms perms = fs::exists(target, ec) ? fs::status(target, ec).permissions()
                                                 : (fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
  fs::permissions(temporary, perms, ec);
}

bool FileWriteLayer::Rename(const std::string& from, const std::string& to, std::string& error) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  error = ec.message();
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
  RemoveLeftovers();
  return true;
}

// Temporary files of this target that a save cut short (a crash, a kill) left
// behind; those made after this save began may be another save's, still going.
void AtomicFile::RemoveLeftovers() {
  const fs::path file(file_);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string name = file.filename().string();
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
