#pragma once
// A text file's lines read a block at a time: lines end at CR LF, LF or CR, as
// LineReader reads them, but a whole block of them comes from one read and
// each is a view into the block, not a copy.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class BlockLineReader {
 public:
  // blockBytes: how much is read at once (a line longer than that still comes
  // whole, up to LineReader::kMaxLength).
  BlockLineReader(const std::string& path, std::size_t blockBytes);
  ~BlockLineReader();
  BlockLineReader(const BlockLineReader&) = delete;
  BlockLineReader& operator=(const BlockLineReader&) = delete;

  bool isOpen() const { return file_ != nullptr; }

  struct Line {
    std::string_view text;   // without its line ending
    bool truncated = false;  // the line was longer than kMaxLength and is cut there
  };
  // The next lines of the file, in order, valid until the next call; false
  // (and none) at the end of the file or after a read failure.
  bool NextLines(std::vector<Line>& lines);
  // A read failed (as opposed to the end of the file).
  bool failed() const { return failed_; }

 private:
  void Fill();

  std::FILE* file_ = nullptr;
  void Grow();

  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t begin_ = 0, end_ = 0;  // bytes read and not yet made lines
  bool atEnd_ = false;               // nothing more to read
  bool failed_ = false;
  bool lineFeedPending_ = false;  // a CR ended the last block's last line: skip an LF next
  bool skipping_ = false;         // dropping the rest of a line cut at kMaxLength
};

}  // namespace tv
