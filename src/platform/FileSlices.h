#pragma once
// A file opened for reading at any position: slices of it can be read on
// several threads at once, each into its own part of memory.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

class FileSlices {
 public:
  // Opens a regular file; ok() tells whether it could be.
  explicit FileSlices(const std::string& path);
  ~FileSlices();
  FileSlices(const FileSlices&) = delete;
  FileSlices& operator=(const FileSlices&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Its size when it was opened.
  uint64_t size() const { return size_; }
  // Bytes at..at + n - 1 into out; false when they cannot all be read (a
  // read error, or a file cut shorter since it was opened).
  bool Read(uint64_t at, char* out, std::size_t n) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace tv
