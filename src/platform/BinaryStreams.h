#pragma once
// Little-endian binary fields as the program's files store them: 16- and 32-bit
// integers, 32- and 64-bit IEEE floats and raw bytes, with no padding.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace tv {

class AtomicFile;

// A field's little-endian bytes at p, and back: for passes that convert many
// fields in place.
template <typename T>
inline void StoreLE(char* p, T v) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
  } else {
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    for (std::size_t i = 0; i < sizeof v; ++i) p[i] = static_cast<char>(b[sizeof v - 1 - i]);
  }
}
template <typename T>
inline T LoadLE(const char* p) {
  static_assert(std::is_arithmetic_v<T>);
  T v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    unsigned char b[sizeof v];
    for (std::size_t i = 0; i < sizeof v; ++i)
      b[i] = static_cast<unsigned char>(p[sizeof v - 1 - i]);
    std::memcpy(&v, b, sizeof v);
  }
  return v;
}

// Writes fields into a buffer that is handed to the file every megabyte; without
// a file the buffer keeps everything (bytes()).
class BinaryWriter {
 public:
  explicit BinaryWriter(AtomicFile* file = nullptr) : file_(file) {}

  void I16(int16_t v) { Put(v); }
  void I32(int32_t v) { Put(v); }
  void I64(int64_t v) { Put(v); }
  void U8(uint8_t v) { Put(v); }
  void F32(float v) { Put(v); }
  void F64(double v) { Put(v); }
  // Many bytes go to the file without a copy into the buffer.
  void Bytes(std::string_view bytes) {
    if (file_ && bytes.size() >= kDirectSize) {
      WriteThrough(bytes);
      return;
    }
    if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
  }
  // Room for n more bytes, to be filled in place before the next call; the
  // caller may give back what it did not use (Unextend).
  char* Extend(std::size_t n) {
    if (file_ && size_ >= kFlushSize) Flush();
    if (capacity_ - size_ < n) Grow(n);
    char* at = data_.get() + size_;
    size_ += n;
    return at;
  }
  void Unextend(std::size_t n) { size_ -= std::min(n, size_); }
  // Room for n more bytes made at once, for a writer that knows about how
  // much it will write.
  void Reserve(std::size_t n) {
    if (capacity_ - size_ < n) Grow(n);
  }
  // Drops what a writer without a file keeps, keeping its room.
  void Clear() { size_ = 0; }
  // Hands what is buffered to the file.
  void Flush();

  std::string_view bytes() const { return {data_.get(), size_}; }

 private:
  static constexpr std::size_t kFlushSize = std::size_t(1) << 20;
  static constexpr std::size_t kDirectSize = std::size_t(1) << 16;
  void WriteThrough(std::string_view bytes);
  template <typename T>
  void Put(T v) {
    StoreLE(Extend(sizeof v), v);
  }
  void Grow(std::size_t n);

  AtomicFile* file_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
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

  int16_t I16() { return Get<int16_t>(); }
  int32_t I32() { return Get<int32_t>(); }
  int64_t I64() { return Get<int64_t>(); }
  uint8_t U8() { return Get<uint8_t>(); }
  float F32() { return Get<float>(); }
  double F64() { return Get<double>(); }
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

  // For passes over many fields at once: the bytes read ahead as one run in
  // memory, not yet taken; at least n of them (n at most kMaxPeek) unless the
  // input ends sooner. Valid until the next call; take what was used with
  // Advance.
  static constexpr std::size_t kMaxPeek = std::size_t(4) << 20;
  std::string_view Peek(std::size_t n);
  // Takes n bytes of those Peek gave.
  void Advance(std::size_t n) {
    if (!Take(n)) return;
    pos_ += n;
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
  template <typename T>
  T Get() {
    constexpr std::size_t n = sizeof(T);
    if (!Take(n)) return T{};
    if (end_ - pos_ >= n) {
      const T v = LoadLE<T>(data_ + pos_);
      pos_ += n;
      return v;
    }
    char b[n];
    Copy(b, n);
    if (failed_) return T{};
    return LoadLE<T>(b);
  }
  void Copy(char* out, std::size_t n);
  bool Refill();
  // Makes room for n bytes from the current position in the buffer and reads
  // as many as the file gives.
  void FillWindow(std::size_t n);

  const char* data_ = nullptr;
  std::size_t pos_ = 0, end_ = 0;  // within data_
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // not cleared: only what was read is looked at
  std::size_t bufferSize_ = 0;
  std::string scratch_;
  uint64_t size_ = 0, consumed_ = 0;
  bool failed_ = false;
};

}  // namespace tv
