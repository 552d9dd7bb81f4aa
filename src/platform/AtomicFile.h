#pragma once
// Replacing a file without ever destroying the previous one: the new content
// goes to a temporary file beside the target, is flushed to the disk and only
// then renamed over the target. Any failure on the way leaves the target as it
// was and removes the temporary file. A symbolic link is followed and its
// target replaced, except where the system itself would refuse to follow it: a
// link in a sticky folder all may write to, owned by neither the user nor the
// folder's owner ("Permission denied"). A target without its owner's write
// permission, or one the user may not write, is refused with the system's
// reason ("Permission denied", "Read-only file system"). Only a regular file is
// replaced: a pipe, a device or a socket is refused ("Not a regular file"). A
// file replaced, made or removed by another program between the look a save
// takes at the start and its commit is not written over; nor is one another
// save holds locked once a while has passed: the save says so. Nothing a save
// opens is waited on (a pipe put in the file's place). A file an overlay
// still holds in its lower layer becomes a new file when it is first opened
// for writing (copied up, born anew): a save that writes it in place opens it
// so only once its previous content is kept aside and the new content is
// known to fit, and writes it only where the file opened is the one it held
// (not one another program put in its place meanwhile); one that replaces it
// never opens it for writing, so that the upper layer need not hold the old
// file and the new at once.
//
// A temporary file is named for its target ("plot.tpx.tarvelin-save-" and six
// characters, the target's part shortened to keep within the file system's
// limit on names). Only these are a save's leftovers: one that a crash left
// beside its target goes at the next successful replacement of that target.
//
// The new file keeps what the user set on the one it replaces: its owner, its
// mode, its group and its extended attributes, among them its access control
// list. A file the user may write but not replace with one of the same owner
// and group (another user's file, a file in a folder the user cannot write or
// in a sticky shared one, a group the user is not in) is written in place
// instead, so the file keeps its inode and with it all that was set on it, and
// its other hard links see the new content. The new content waits whole in a
// private file (beside the target, else in the system's temporary folder,
// else in the user's cache folder: wherever there is room for it; beside a
// file of an overlay last, since there it takes room the copy up needs). The
// target is opened once, locked for the whole writing, its previous content
// copied to a private file on lasting storage (the user's state folder, else
// cache folder, made when missing, else beside the target; never a folder
// kept in memory, which a restart empties), named for what it is ("plot
// (previous content kept by Tarvelin 2024-03-01 10.15.00).txt") and on the
// disk with its folder before the target is cut. Should writing the new
// content fail, the previous is written back; only where that fails too is
// the copy left, and the error names it. Should another program (one that
// takes no lock) replace or remove the target while it is written, the save
// fails and says so: what it wrote reached no name, and the copy is kept. A
// copy a save cut short (a crash, a kill) left is the user's, never a
// leftover. A save that renames a new file over its target takes the same
// lock first, so that it never replaces a file while another save writes it
// in place.
//
// What a replacement cannot keep (a group it failed to set) does not stop the
// save: the user is told what was not kept; a group's permissions go with the
// group, so that no other group gains them. A file with more than one hard link
// that is replaced is replaced under the name given; its other names keep the
// previous content.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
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
  // Opens an existing file for writing in place and for reading it, its
  // content untouched; a link is not followed, and nothing is waited on.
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
  // What the system says of a file (statx, with `mask`): 0, or the errno.
  virtual int Look(int folder, const char* path, int flags, unsigned mask, struct statx& st);
  // Whether the file system of `path` holds files in layers and copies one
  // up from a lower layer, as a new file, when it is first opened for
  // writing (an overlay).
  virtual bool Layered(const std::string& path);
  // For a file of an overlay whose data lie in a lower layer only, to be
  // copied up when it is first opened for writing: the room its upper layer
  // has left. -1 where the data are up already, or where this cannot be told.
  virtual off_t RoomToCopyUp(const std::string& path);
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
  // Flushes, locks the target, gives the new file what the target had,
  // forces it to the disk, closes, renames over the target and forces the
  // folder to the disk. Should only that last step fail, the target holds the
  // new bytes but the save is not reported done. Done, but with something of
  // the target not kept, it tells the user so in a message box. Written in
  // place, the new bytes are forced to the disk, the target opened and locked,
  // its own bytes copied aside, the target cut and written, and forced; should
  // any of that fail, its previous bytes are written back (or, failing that,
  // the error names where they are kept).
  [[nodiscard]] bool Commit();
  // Gives up: the temporary file goes, the target stays as it was.
  void Abandon();

 private:
  // Which file a name stands for: its device, inode, type and time of birth
  // (an inode freed is soon given to another file), or that nothing has it.
  struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t type = 0;
    int64_t born = 0, bornNanoseconds = 0;  // 0 where the file system does not say
    bool operator==(const Identity&) const = default;
    // A link itself, not what it leads to.
    static Identity At(FileWriteLayer& layer, const std::string& path);
    static Identity Of(FileWriteLayer& layer, int fd);  // a regular file open as fd
    static Identity From(FileWriteLayer& layer, int folder, const char* path, int flags,
                         bool regularOnly);
  };
  // Why no folder took a file of the save's own: the failure that tells the
  // most, and the folder.
  struct Refusals {
    int rank = -1;
    std::string reason, folder;
    void Add(int rank, const std::filesystem::path& folder, const std::string& reason);
    std::string Told() const;
  };

  void Flush();
  void Put(const char* data, std::size_t size);
  bool MoveOn(const std::string& reason);
  bool NextPlace();
  void Fail(std::string reason);
  void RemoveLeftovers();
  void KeepAttributes(int held);
  bool Unchanged() const;
  int HoldTarget();
  bool LockFound(int fd);
  bool ReplaceInPlace();
  int KeepAside(int target, std::string& kept);
  bool MakeFolder(const std::filesystem::path& folder, std::string& reason);
  bool CopyInto(int from, int to, off_t size, std::string& reason);

  std::string target_;
  std::string file_;  // the target, or what its symbolic links lead to
  Identity found_;    // what file_ was when the save began
  std::string temporary_;
  std::filesystem::file_time_type started_ = std::filesystem::file_time_type::clock::now();
  FileWriteLayer& layer_;
  int fd_ = -1;
  off_t written_ = 0;  // bytes in the temporary file
  // Written in place: the folders the new content may wait in, the one it is
  // in, and why those before it did not take it.
  std::vector<std::filesystem::path> places_;
  std::size_t place_ = 0;
  Refusals refusals_;
  std::string buffer_;
  std::string error_;
  std::string warning_;
  bool done_ = false;
  bool inPlace_ = false;
  bool layered_ = false;  // the file lies on an overlay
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
