/*
 * Reads 8-bit text, whole or line by line, and answers questions about paths, with failures
 * reported as false, an empty optional or an empty string instead of an exception. The readers go
 * through IsRegularFile first, so a directory or an empty path is never opened. LineReader owns
 * one open file and moves its position with every call of next, and rewind starts again at the
 * top. Writing is handed to AtomicFile, which takes the bytes and then commits.
 */
#include "platform/TextFiles.h"

#include "geometry/TextFields.h"
#include "platform/AtomicFile.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace tv {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF is skipped as one break, so "a\r\n\nb" gives "a", "" and "b".
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool IsRegularFile(const std::string& path) {
  // The system would read a name only up to a NUL, and so find another file.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
  if (!IsRegularFile(path)) return std::nullopt;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[65536];
  std::size_t n;
  bool tooBig = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Checked before appending, so the result never outgrows the limit; a file of exactly maxBytes
    // is still accepted.
    if (out.size() + n > maxBytes) {
      tooBig = true;
      break;
    }
    out.append(buf, n);
  }
  // The error flag must be read before fclose, after which the stream is gone.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (tooBig || failed) return std::nullopt;
  return out;
}

LineReader::LineReader(const std::string& path) {
  if (IsRegularFile(path)) file_ = std::fopen(path.c_str(), "rb");
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

void LineReader::rewind() {
  if (file_) std::rewind(file_);
}

bool LineReader::next(std::string& line, bool* truncated) {
  line.clear();
  if (truncated) *truncated = false;
  if (!file_) return false;
  int c = std::getc(file_);
  // Only an end before any character counts as no line, so an unfinished last line is still
  // returned.
  if (c == EOF) return false;
  while (c != EOF && c != '\n' && c != '\r') {
    if (line.size() < kMaxLength)
      line += static_cast<char>(c);
    else if (truncated)
      *truncated = true;
    // Reading goes on past the cut, so that the next call starts at the next line.
    c = std::getc(file_);
  }
  if (c == '\r') {
    int d = std::getc(file_);
    // After a lone CR this character belongs to the next line and is put back.
    if (d != '\n' && d != EOF) std::ungetc(d, file_);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  return file.Commit();
}

bool FileExists(const std::string& path) { return IsRegularFile(path); }

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || path.find('\0') != std::string::npos || ::stat(path.c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileStamp{st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
                   st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

std::string FileBaseName(const std::string& path) {
  if (path.empty()) return "";
  // Trailing slashes go first because filename() of "a/b/" is empty; a lone "/" is kept.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  std::error_code ec;
  const std::filesystem::path p(trimmed);
  if (!std::filesystem::exists(p, ec) || ec) return "";
  const std::string name = p.filename().string();
  return name.substr(0, name.size() - ExtensionOf(name).size());
}

}  // namespace tv
