#pragma once
// Texts kept once each and named by a 32-bit code: a plot's points share a
// handful of symbol codes, so each point keeps a code, not a text. Code 0 is
// the empty text. A text no point uses any more is dropped and its code reused.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {

class TextCodes {
 public:
  TextCodes();
  TextCodes(const TextCodes& other);
  TextCodes& operator=(const TextCodes& other);
  TextCodes(TextCodes&&) noexcept = default;
  TextCodes& operator=(TextCodes&&) noexcept = default;

  // The code of a text, counted as used `uses` more times.
  uint32_t Use(std::string_view text, uint32_t uses = 1);
  // Counts a code as used `uses` more times.
  void Reuse(uint32_t code, uint32_t uses = 1);
  // One use of a code less; the text goes when none is left.
  void Release(uint32_t code);
  const std::string& Text(uint32_t code) const { return entries_[code].text; }
  // Texts kept besides the empty one.
  std::size_t Count() const { return index_.size(); }

 private:
  struct Entry {
    std::string text;
    uint64_t uses = 0;
  };
  void RebuildIndex();

  std::deque<Entry> entries_;  // never moves an entry: the index views their texts
  std::unordered_map<std::string_view, uint32_t> index_;
  std::vector<uint32_t> free_;
  uint32_t last_ = 0;  // the code Use gave last (0: none); points in a row share one
};

}  // namespace tv
