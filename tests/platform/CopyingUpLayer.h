#pragma once
// A file system that holds its files in layers, as an overlay does: a file of
// the lower layer is copied up to the upper one when it is first opened for
// writing, and the copy keeps its device and inode but is born anew. Files a
// save makes are in the upper layer from their birth. Files are told apart by
// their inodes, which a file a save replaced frees for the next file made: a
// test makes the lower layer's files before it saves.
#include <set>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/AtomicFile.h"

namespace tv {

template <typename Base = FileWriteLayer>
struct CopyingUp : Base {
  using File = std::pair<dev_t, ino_t>;
  std::set<File> upper;   // made there, or copied up
  std::set<File> copied;  // copied up, born anew

  static File Of(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? File{st.st_dev, st.st_ino} : File{};
  }
  int Made(int fd) {
    if (fd >= 0) upper.insert(Of(fd));
    return fd;
  }

  bool Layered(const std::string&) override { return true; }
  int OpenInPlace(const std::string& path, std::string& error) override {
    const int fd = Base::OpenInPlace(path, error);
    if (fd >= 0 && upper.insert(Of(fd)).second) copied.insert(Of(fd));
    return fd;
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
