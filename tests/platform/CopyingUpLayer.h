#pragma once
// A file system that holds its files in layers, as an overlay does: a file of
// the lower layer is copied up to the upper one when it is first opened for
// writing, and the copy keeps its device and inode but is born anew. Files a
// save makes are in the upper layer from their birth. Files are told apart by
// their inodes, which a file a save replaced frees for the next file made: a
// test makes the lower layer's files before it saves.
//
// Given room, the upper layer holds at most that many bytes of the files of
// the folder `mounted`: a write or a copy up that needs more fails, "No space
// left on device", as on an overlay whose upper layer is a small file system.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

namespace tv {

template <typename Base = FileWriteLayer>
struct CopyingUp : Base {
  using File = std::pair<dev_t, ino_t>;
  std::set<File> upper;   // made there, or copied up
  std::set<File> copied;  // copied up, born anew
  off_t room = 0;         // none: no limit
  std::filesystem::path mounted;

  static File Of(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? File{st.st_dev, st.st_ino} : File{};
  }
  int Made(int fd) {
    if (fd >= 0) upper.insert(Of(fd));
    return fd;
  }

  // The bytes the upper layer holds of the files in `mounted`, and whether
  // `file` is one of them.
  off_t Held(const File& file, bool& among) const {
    off_t held = 0;
    among = false;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(mounted, ec), end; !ec && it != end;
         it.increment(ec)) {
      struct stat st {};
      if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      const File f{st.st_dev, st.st_ino};
      if (!upper.contains(f)) continue;
      held += st.st_size;
      among = among || f == file;
    }
    return held;
  }
  off_t Held() const {
    bool among = false;
    return Held(File{}, among);
  }

  bool Layered(const std::string&) override { return true; }
  bool Write(int fd, const char* data, std::size_t size, std::string& error) override {
    if (room > 0) {
      struct stat st {};
      bool among = false;
      const off_t held = Held(Of(fd), among);
      const off_t end = ::lseek(fd, 0, SEEK_CUR) + static_cast<off_t>(size);
      if (among && ::fstat(fd, &st) == 0 && end > st.st_size && held + end - st.st_size > room) {
        error = std::strerror(ENOSPC);
        return false;
      }
    }
    return Base::Write(fd, data, size, error);
  }
  int OpenInPlace(const std::string& path, std::string& error) override {
    struct stat st {};
    if (room > 0 && ::stat(path.c_str(), &st) == 0 && !upper.contains({st.st_dev, st.st_ino}) &&
        std::filesystem::path(path).parent_path() == mounted && Held() + st.st_size > room) {
      error = std::strerror(ENOSPC);
      return -1;
    }
    const int fd = Base::OpenInPlace(path, error);
    if (fd >= 0 && upper.insert(Of(fd)).second) copied.insert(Of(fd));
    return fd;
  }
  off_t RoomToCopyUp(const std::string& path) override {
    struct stat st {};
    if (room <= 0 || ::stat(path.c_str(), &st) != 0 || upper.contains({st.st_dev, st.st_ino}) ||
        std::filesystem::path(path).parent_path() != mounted)
      return -1;
    return room - Held();
  }
  int CreateTemporary(const std::string& target, std::string& temporary,
                      std::string& error) override {
    return Made(Base::CreateTemporary(target, temporary, error));
  }
  int CreatePrivate(const std::string& folder, const std::string& name, std::string& path,
                    std::string& error) override {
    return Made(Base::CreatePrivate(folder, name, path, error));
  }
  int CreateNew(const std::string& path, mode_t mode) override {
    return Made(Base::CreateNew(path, mode));
  }
  int Look(int folder, const char* path, int flags, unsigned mask, struct statx& st) override {
    const int refused = Base::Look(folder, path, flags, mask, st);
    if (refused == 0 &&
        copied.contains({::makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino})) {
      st.stx_mask |= STATX_BTIME;
      st.stx_btime.tv_sec += 1;  // after the file it copies
    }
    return refused;
  }
};

}  // namespace tv
