#include "platform/BinaryStreams.h"

#include "platform/AtomicFile.h"

namespace tv {

void BinaryWriter::Flush() {
  if (!file_ || buffer_.empty()) return;
  file_->Write(buffer_);
  buffer_.clear();
}

bool BinaryReader::Refill() {
  if (!file_) {
    failed_ = true;
    return false;
  }
  if (buffer_.empty()) buffer_.resize(std::size_t(1) << 16);
  const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (got == 0) {
    failed_ = true;
    return false;
  }
  data_ = buffer_.data();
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
