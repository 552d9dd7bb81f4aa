#pragma once
// 8-bit text files: lines end at CR LF, LF or CR when read; written files end
// lines with CR LF and replace their target only once fully written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Splits text into lines at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// Whole file as bytes; nullopt when it is not a readable regular file or is
// larger than maxBytes.
std::optional<std::string> ReadFileBytes(const std::string& path,
                                         std::size_t maxBytes = std::size_t(1) << 31);

// Reads lines one at a time from a file, without loading it whole.
class LineReader {
 public:
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  // The next line without its ending; false at the end of the file. A line
  // longer than maxLength is cut there (the rest of it is skipped) and
  // `truncated` reports it.
  bool next(std::string& line, bool* truncated = nullptr);
  void rewind();
  // A read failed (as opposed to the end of the file).
  bool failed() const { return file_ != nullptr && std::ferror(file_) != 0; }

  static constexpr std::size_t kMaxLength = 4u << 20;

 private:
  std::FILE* file_ = nullptr;
};

// Writes bytes to a temporary file beside the target and renames it over the
// target, so that a failed save leaves the previous file intact (AtomicFile.h
// for files written in pieces).
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// True when the exact path names a regular file (no wildcards).
bool IsRegularFile(const std::string& path);
// The same (the program's own name for it).
bool FileExists(const std::string& path);
// The name of the existing file or folder at the exact path, less its
// extension; "" when nothing is there.
std::string FileBaseName(const std::string& path);

// A file as it stands: which file the name leads to, its size and the times
// of its last change. A file written, replaced, moved or removed since has
// another stamp, or none.
struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modified = 0, modifiedNanoseconds = 0;
  int64_t changed = 0, changedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at `path`; nothing where none is there.
std::optional<FileStamp> StampOf(const std::string& path);

}  // namespace tv
