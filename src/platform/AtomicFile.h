#pragma once
// Replacing a file without ever destroying the previous one: the new content
// goes to a temporary file beside the target, is flushed to the disk and only
// then renamed over the target. Any failure on the way leaves the target as it
// was and removes the temporary file. A symbolic link is followed and its
// target replaced; a target without its owner's write permission is refused
// ("Permission denied"). A temporary file is named for its target
// ("plot.tpx.tarvelin-save-" and six characters); one that a crash left behind
// goes at the next successful replacement of that target.
//
// The new file keeps what the user set on the one it replaces: its mode, its
// group and its extended attributes, among them its access control list.
// What cannot be kept (a group the user is not in) does not stop the save: the
// user is told what was not kept. A file with more than one hard link is
// replaced under the name given; its other names keep the previous content.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace tv {

// The steps of writing a file, each of which can fail. The real ones act on the
// file system; a test puts in a layer of its own (ScopedFileWriteLayer) to make
// one step fail or act as a file system that lacks one. On failure a step sets
// `error` to the reason as the user should read it ("Permission denied", "No
// space left on device").
class FileWriteLayer {
 public:
  virtual ~FileWriteLayer() = default;
  // Creates a new, empty temporary file in the folder of `target`; returns an
  // open descriptor and its path, or -1. For a target not there yet it takes
  // the mode a new file gets; otherwise it is private to its owner until it
  // is given the target's mode.
  virtual int CreateTemporary(const std::string& target, std::string& temporary,
                              std::string& error);
  virtual bool Write(int fd, const char* data, std::size_t size, std::string& error);
  // Forces what was written to the disk.
  virtual bool Sync(int fd, std::string& error);
  virtual bool Close(int fd, std::string& error);
  // What the temporary file takes of the file it replaces.
  virtual bool SetGroup(int fd, gid_t group, std::string& error);
  virtual bool SetMode(int fd, mode_t mode, std::string& error);
  virtual bool SetAttribute(int fd, const std::string& name, const std::string& value,
                            std::string& error);
  virtual bool RemoveAttribute(int fd, const std::string& name, std::string& error);
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error);
  // Forces the folder's entries (the name a rename gave) to the disk.
  virtual bool SyncFolder(const std::string& folder, std::string& error);
  virtual void Remove(const std::string& path);
  // Renames `from` to `to` unless a file has that name, and links `from` as
  // `to` unless one has: 0 or the errno of the refusal (EEXIST when taken;
  // EINVAL, ENOSYS, EOPNOTSUPP, EPERM where the file system lacks the step).
  virtual int RenameNoReplace(const std::string& from, const std::string& to);
  virtual int Link(const std::string& from, const std::string& to);
};

// The layer in use: the real one unless a test replaced it.
FileWriteLayer& CurrentFileWriteLayer();

// Puts a layer in place for the lifetime of the object (tests).
class ScopedFileWriteLayer {
 public:
  explicit ScopedFileWriteLayer(FileWriteLayer& layer);
  ~ScopedFileWriteLayer();
  ScopedFileWriteLayer(const ScopedFileWriteLayer&) = delete;
  ScopedFileWriteLayer& operator=(const ScopedFileWriteLayer&) = delete;

 private:
  FileWriteLayer* saved_;
};

// A file written in pieces and put in place by Commit. Until then the target is
// untouched; an AtomicFile destroyed without a successful Commit removes its
// temporary file. After the first failure every further call does nothing and
// error() tells the first reason.
class AtomicFile {
 public:
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // After a successful Commit: what the replaced file had that the new one
  // could not keep, as the user was told ("The file was saved, but its group
  // could not be kept." and the reason); empty when everything was kept.
  const std::string& warning() const { return warning_; }
  const std::string& target() const { return target_; }

  void Write(std::string_view bytes);
  // Flushes, gives the new file what the target had, forces it to the disk,
  // closes, renames over the target and forces the folder to the disk. Should
  // only that last step fail, the target holds the new bytes but the save is
  // not reported done. Done, but with something of the target not kept, it
  // tells the user so in a message box.
  [[nodiscard]] bool Commit();
  // Gives up: the temporary file goes, the target stays as it was.
  void Abandon();

 private:
  void Flush();
  void Fail(std::string reason);
  void RemoveLeftovers();
  void KeepAttributes();

  std::string target_;
  std::string file_;  // the target, or what its symbolic links lead to
  std::string temporary_;
  std::filesystem::file_time_type started_ = std::filesystem::file_time_type::clock::now();
  FileWriteLayer& layer_;
  int fd_ = -1;
  std::string buffer_;
  std::string error_;
  std::string warning_;
  bool done_ = false;
};

// How moving a file to a name without replacing one ended.
enum class PlaceResult { Placed, Taken, Failed };

// Moves the file `from` to the name `to` unless a file has that name (then
// Taken, and `from` stays). Never replaces a file, on any file system: where
// it cannot rename without replacing, `from` is linked as `to` and unlinked;
// where it cannot link either, it is copied to a file made under that name
// only if none has it. Failed sets `error`.
PlaceResult MoveWithoutReplacing(const std::string& from, const std::string& to,
                                 std::string& error);

}  // namespace tv
