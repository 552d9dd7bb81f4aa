#pragma once
// A file opened for reading at any position: slices of it can be read on
// several threads at once, each into its own part of memory.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

// Memory for a large block of bytes, taken from the system and given back
// whole: where the system has huge pages, it fills a page of 2 MB at a time
// instead of faulting in each of 4 KB on first touch. The memory of the last
// block given back is kept for the next one, for the system to take back
// whenever it needs it: a block made again of memory still there is not
// cleared page by page once more. Its bytes start undefined.
class ByteBlock {
 public:
  // Throws std::bad_alloc.
  explicit ByteBlock(std::size_t size);
  ~ByteBlock();
  ByteBlock(const ByteBlock&) = delete;
  ByteBlock& operator=(const ByteBlock&) = delete;

  char* data() { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* mapped_ = nullptr;
  std::size_t mappedSize_ = 0;
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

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
