#pragma once
// Replacing a file without ever destroying the previous one: the new content
// goes to a temporary file beside the target, is flushed to the disk and only
// then renamed over the target. Any failure on the way leaves the target as it
// was and removes the temporary file. A symbolic link is followed and its
// target replaced, except where the system itself would refuse to follow it: a
// link in a sticky folder all may write to, owned by neither the user nor the
// folder's owner ("Permission denied"). A target without its owner's write
// permission, or one the user may not write, is refused ("Permission denied").
// A temporary file is named for its target ("plot.tpx.tarvelin-save-" and six
// characters, the target's part shortened to keep within the file system's
// limit on names); one that a crash left behind goes at the next successful
// replacement of that target.
//
// The new file keeps what the user set on the one it replaces: its owner, its
// mode, its group and its extended attributes, among them its access control
// list. A file the user may write but not replace with one of the same owner
// and group (another user's file, a file in a folder the user cannot write or
// in a sticky shared one, a group the user is not in) is written in place
// instead: its previous content is first copied to a private file (beside it,
// else in the user's cache folder or the system's temporary one) and written
// back should writing the new content fail, so the file keeps its inode and
// with it all that was set on it, and its other hard links see the new content.
// What a replacement cannot keep (a group it failed to set) does not stop the
// save: the user is told what was not kept; a group's permissions go with the
// group, so that no other group gains them. A file with more than one hard link
// that is replaced is replaced under the name given; its other names keep the
// previous content.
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
  virtual bool SetOwner(int fd, uid_t owner, std::string& error);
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
  // A new, empty file private to its owner (mode 0600) in `folder`, named as a
  // temporary file of `name`: an open descriptor and its path, or -1.
  virtual int CreatePrivate(const std::string& folder, const std::string& name, std::string& path,
                            std::string& error);
  // Opens an existing file for writing in place, its content untouched.
  virtual int OpenInPlace(const std::string& path, std::string& error);
  virtual bool Truncate(int fd, off_t size, std::string& error);
  // A new file under exactly the name `path`, made only where nothing has that
  // name (a link there is not followed), open for reading and writing: its
  // descriptor, or minus the errno of the refusal (-EEXIST: the name is taken).
  virtual int CreateNew(const std::string& path, mode_t mode);
  // Takes the exclusive lock a save holds on the file it writes, waiting a
  // while for another save to let go of it; false, with the reason, when it
  // did not. A file system without locks writes the file unlocked.
  virtual bool Lock(int fd, std::string& error);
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
  // Written in place rather than replaced (known once constructed).
  bool inPlace() const { return inPlace_; }
  // Flushes, gives the new file what the target had, forces it to the disk,
  // closes, renames over the target and forces the folder to the disk. Should
  // only that last step fail, the target holds the new bytes but the save is
  // not reported done. Done, but with something of the target not kept, it
  // tells the user so in a message box. Written in place, the new bytes are
  // forced to the disk, the target's own copied aside, the target cut and
  // written, and forced; should any of that fail, its previous bytes are
  // written back (or, failing that, the error names where they are kept).
  [[nodiscard]] bool Commit();
  // Gives up: the temporary file goes, the target stays as it was.
  void Abandon();

 private:
  void Flush();
  void Fail(std::string reason);
  void RemoveLeftovers();
  void KeepAttributes();
  bool ReplaceInPlace();
  bool CopyInto(int from, int to, std::string& reason);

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
  bool inPlace_ = false;
};

// The start of the file name `name` that leaves room for `added` bytes more
// within the limit the file system of `folder` sets on a name, cut between
// whole characters.
std::string NameWithin(const std::string& folder, const std::string& name, std::size_t added);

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
