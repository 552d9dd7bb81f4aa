/*
 * Moves bytes between files and the buffers behind the header's inline field accessors. The writer
 * empties its buffer before a large block goes straight to the file, so the file keeps call order.
 * In the reader, pos_ to end_ bounds the unread bytes in data_, while consumed_ counts bytes taken
 * against size_; Copy and Refill move only the first pair, as their callers have already counted
 * the bytes through Take.
 */
#include "platform/BinaryStreams.h"

#include "platform/AtomicFile.h"

namespace tv {

namespace {

constexpr std::size_t kRefillSize = std::size_t(1) << 16;

}  // namespace

void BinaryWriter::Grow(std::size_t n) {
  // Doubling keeps many small appends cheap, but a big request wins: 65536 bytes held plus 100000
  // more gives 165536, not 131072.
  const std::size_t wanted = std::max({capacity_ * 2, size_ + n, kRefillSize});
  auto bigger = std::make_unique_for_overwrite<char[]>(wanted);
  if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
  data_ = std::move(bigger);
  capacity_ = wanted;
}

void BinaryWriter::WriteThrough(std::string_view bytes) {
  Flush();
  file_->Write(bytes);
}

void BinaryWriter::Flush() {
  if (!file_ || size_ == 0) return;
  file_->Write(bytes());
  size_ = 0;
}

void BinaryReader::FillWindow(std::size_t n) {
  const std::size_t have = end_ - pos_;
  if (bufferSize_ < n) {
    const std::size_t wanted = std::max(n, kRefillSize);
    auto bigger = std::make_unique_for_overwrite<char[]>(wanted);
    if (have > 0) std::memcpy(bigger.get(), data_ + pos_, have);
    buffer_ = std::move(bigger);
    bufferSize_ = wanted;
  } else if (have > 0 && pos_ > 0) {
    // Source and destination share one buffer and may overlap, hence memmove.
    std::memmove(buffer_.get(), data_ + pos_, have);
  }
  data_ = buffer_.get();
  pos_ = 0;
  end_ = have;
  while (end_ < n) {
    const std::size_t got = std::fread(buffer_.get() + end_, 1, bufferSize_ - end_, file_);
    // At the end of the file Peek gets a shorter run, and the reader does not fail.
    if (got == 0) break;
    end_ += got;
  }
}

std::string_view BinaryReader::Peek(std::size_t n) {
  if (failed_) return {};
  const uint64_t left = size_ - consumed_;
  // A refill moves what is left to the front of the buffer, so it waits until
  // little is left.
  if (end_ - pos_ < std::min<uint64_t>(std::min(n, kMaxPeek), left) && file_)
    FillWindow(static_cast<std::size_t>(std::min<uint64_t>(kMaxPeek, left)));
  return {data_ + pos_, static_cast<std::size_t>(std::min<uint64_t>(end_ - pos_, left))};
}

bool BinaryReader::Refill() {
  if (!file_) {
    failed_ = true;
    return false;
  }
  if (!buffer_) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kRefillSize);
    bufferSize_ = kRefillSize;
  }
  // Overwrites the buffer from its start, so call this only once pos_ has reached end_.
  const std::size_t got = std::fread(buffer_.get(), 1, bufferSize_, file_);
  if (got == 0) {
    failed_ = true;
    return false;
  }
  data_ = buffer_.get();
  pos_ = 0;
  end_ = got;
  return true;
}

void BinaryReader::Copy(char* out, std::size_t n) {
  while (n > 0) {
    if (pos_ == end_ && !Refill()) {
      std::memset(out, 0, n);
      return;
    }
    const std::size_t k = std::min(n, end_ - pos_);
    std::memcpy(out, data_ + pos_, k);
    pos_ += k;
    out += k;
    n -= k;
  }
}

}  // namespace tv
