#include "data/LineBlocks.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/TextFiles.h"

namespace tv {

namespace {

constexpr std::size_t kLongest = LineReader::kMaxLength;

// The first CR or LF in [p, end), or end.
const char* LineEnd(const char* p, const char* end) {
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r') return p;
  return end;
}

}  // namespace

BlockLineReader::BlockLineReader(const std::string& path, std::size_t blockBytes) {
  if (IsRegularFile(path)) file_ = std::fopen(path.c_str(), "rb");
  std::size_t size = std::clamp<std::size_t>(blockBytes, 64, kLongest + 1);
  // A small file takes room for itself, not a whole block: one byte more, so
  // that the first read already meets its end. Nothing is cleared, as only
  // what was read is looked at.
  std::error_code ec;
  const uintmax_t bytes = file_ ? std::filesystem::file_size(path, ec) : 0;
  if (!ec && bytes < size - 1)
    size = std::max<std::size_t>(static_cast<std::size_t>(bytes) + 1, 64);
  buffer_ = std::make_unique_for_overwrite<char[]>(size);
  size_ = size;
}

BlockLineReader::~BlockLineReader() {
  if (file_) std::fclose(file_);
}

void BlockLineReader::Fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (atEnd_ || !file_ || end_ == size_) return;
  const std::size_t wanted = size_ - end_;
  const std::size_t got = std::fread(buffer_.get() + end_, 1, wanted, file_);
  end_ += got;
  if (got < wanted) {
    atEnd_ = true;
    failed_ = std::ferror(file_) != 0;
  }
}

void BlockLineReader::Grow() {
  const std::size_t size = std::min(size_ * 2, kLongest + 1);
  auto bigger = std::make_unique_for_overwrite<char[]>(size);
  std::memcpy(bigger.get(), buffer_.get(), end_);
  buffer_ = std::move(bigger);
  size_ = size;
}

bool BlockLineReader::NextLines(std::vector<Line>& lines) {
  lines.clear();
  if (!file_) return false;
  for (;;) {
    Fill();
    const char* data = buffer_.get();
    const char* p = data + begin_;
    const char* const end = data + end_;
    if (lineFeedPending_ && p < end) {
      if (*p == '\n') ++p;
      lineFeedPending_ = false;
    }
    if (skipping_) {
      // The rest of a line cut short, up to its ending.
      const char* q = LineEnd(p, end);
      if (q < end) {
        skipping_ = false;
        if (*q == '\r') {
          if (q + 1 < end) {
            if (q[1] == '\n') ++q;
          } else if (!atEnd_) {
            lineFeedPending_ = true;
          }
        }
        p = q + 1;
      } else {
        p = end;
      }
    }
    if (!skipping_) {
      for (;;) {
        const char* q = LineEnd(p, end);
        if (q == end) break;
        lines.push_back({std::string_view(p, static_cast<std::size_t>(q - p)), false});
        if (*q == '\r') {
          if (q + 1 < end) {
            if (q[1] == '\n') ++q;
          } else if (!atEnd_) {
            lineFeedPending_ = true;
          }
        }
        p = q + 1;
      }
    }
    begin_ = static_cast<std::size_t>(p - data);
    if (!lines.empty()) return true;
    const std::size_t left = end_ - begin_;
    if (atEnd_) {
      if (left == 0 || skipping_) {
        begin_ = end_;
        return false;
      }
      // The last line, without an ending.
      lines.push_back({std::string_view(data + begin_, std::min(left, kLongest)), left > kLongest});
      begin_ = end_;
      return true;
    }
    if (skipping_) continue;
    if (left > kLongest) {
      // Longer than any line is read: its start comes alone, the rest is dropped.
      lines.push_back({std::string_view(data + begin_, kLongest), true});
      begin_ = end_;
      skipping_ = true;
      return true;
    }
    if (begin_ == 0 && end_ == size_) Grow();  // a line longer than a block
  }
}

}  // namespace tv
