#pragma once
// Little-endian binary fields as the program's files store them: 16- and 32-bit
// integers, 32- and 64-bit IEEE floats and raw bytes, with no padding.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class AtomicFile;

// Writes fields into a buffer that is handed to the file every megabyte; without
// a file the buffer keeps everything (bytes()).
class BinaryWriter {
 public:
  explicit BinaryWriter(AtomicFile* file = nullptr) : file_(file) {}

  void I16(int16_t v) { Unsigned(static_cast<uint16_t>(v), 2); }
  void I32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
  void I64(int64_t v) { Unsigned(static_cast<uint64_t>(v), 8); }
  void U8(uint8_t v) { Unsigned(v, 1); }
  void F32(float v) { Unsigned(std::bit_cast<uint32_t>(v), 4); }
  void F64(double v) { Unsigned(std::bit_cast<uint64_t>(v), 8); }
  void Bytes(std::string_view bytes) {
    buffer_.append(bytes);
    if (file_ && buffer_.size() >= kFlushSize) Flush();
  }
  // Hands what is buffered to the file.
  void Flush();

  const std::string& bytes() const { return buffer_; }

 private:
  static constexpr std::size_t kFlushSize = std::size_t(1) << 20;
  void Unsigned(uint64_t v, int n) {
    char b[8];
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    buffer_.append(b, static_cast<std::size_t>(n));
    if (file_ && buffer_.size() >= kFlushSize) Flush();
  }

  AtomicFile* file_;
  std::string buffer_;
};

// Reads fields from bytes in memory or from an open file of known size. A field
// that lies partly or wholly past the end (or a failed read) reads as 0 or "",
// and the reader stays failed from then on; callers check failed() and weigh
// every count against remaining() before they act on it.
class BinaryReader {
 public:
  explicit BinaryReader(std::string_view bytes)
      : data_(bytes.data()), end_(bytes.size()), size_(bytes.size()) {}
  // Reads the file from its current position; size is what is left in it.
  BinaryReader(std::FILE* file, uint64_t size) : file_(file), size_(size) {}
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;

  bool failed() const { return failed_; }
  // Bytes left to read.
  uint64_t remaining() const { return failed_ ? 0 : size_ - consumed_; }

  int16_t I16() { return static_cast<int16_t>(Unsigned(2)); }
  int32_t I32() { return static_cast<int32_t>(Unsigned(4)); }
  int64_t I64() { return static_cast<int64_t>(Unsigned(8)); }
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  float F32() { return std::bit_cast<float>(static_cast<uint32_t>(Unsigned(4))); }
  double F64() { return std::bit_cast<double>(Unsigned(8)); }
  // Exactly n bytes, or "" with the reader failed.
  std::string Text(std::size_t n) {
    std::string out;
    if (!Take(n)) return out;
    out.resize(n);
    Copy(out.data(), n);
    return out;
  }
  // The same as a view, valid until the next read.
  std::string_view View(std::size_t n) {
    if (!Take(n)) return {};
    if (end_ - pos_ >= n) {
      const std::string_view v(data_ + pos_, n);
      pos_ += n;
      return v;
    }
    scratch_.resize(n);
    Copy(scratch_.data(), n);
    return scratch_;
  }
  void Skip(std::size_t n) {
    if (!Take(n)) return;
    while (n > 0) {
      const std::size_t k = std::min(n, end_ - pos_);
      pos_ += k;
      n -= k;
      if (n > 0 && !Refill()) return;
    }
  }

 private:
  // Checks that n more bytes exist, failing the reader otherwise.
  bool Take(uint64_t n) {
    if (failed_ || n > size_ - consumed_) {
      failed_ = true;
      return false;
    }
    consumed_ += n;
    return true;
  }
  uint64_t Unsigned(int n) {
    if (!Take(static_cast<uint64_t>(n))) return 0;
    unsigned char b[8];
    if (end_ - pos_ >= static_cast<std::size_t>(n)) {
      std::memcpy(b, data_ + pos_, static_cast<std::size_t>(n));
      pos_ += static_cast<std::size_t>(n);
    } else {
      Copy(reinterpret_cast<char*>(b), static_cast<std::size_t>(n));
    }
    if (failed_) return 0;
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, b, static_cast<std::size_t>(n));
    } else {
      for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    }
    return v;
  }
  void Copy(char* out, std::size_t n);
  bool Refill();

  const char* data_ = nullptr;
  std::size_t pos_ = 0, end_ = 0;  // within data_
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::string scratch_;
  uint64_t size_ = 0, consumed_ = 0;
  bool failed_ = false;
};

}  // namespace tv
