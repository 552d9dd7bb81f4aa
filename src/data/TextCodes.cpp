/*
 * Interns texts by counted use: a lookup tries the code given last, then the index, and only then
 * takes a freed slot or appends one. Index keys view the entries' own texts, so a text may change
 * only while it is out of the index.
 */
#include "data/TextCodes.h"

namespace tv {

// Takes slot 0 for the empty text, so codes handed out start at 1.
TextCodes::TextCodes() { entries_.emplace_back(); }

TextCodes::TextCodes(const TextCodes& other) : entries_(other.entries_), free_(other.free_) {
  RebuildIndex();
}

TextCodes& TextCodes::operator=(const TextCodes& other) {
  if (this != &other) {
    entries_ = other.entries_;
    free_ = other.free_;
    last_ = other.last_;
    RebuildIndex();
  }
  return *this;
}

// Copied keys would view the other object's texts; freed slots, having no uses, stay out.
void TextCodes::RebuildIndex() {
  index_.clear();
  for (std::size_t code = 1; code < entries_.size(); ++code)
    if (entries_[code].uses > 0) index_.emplace(entries_[code].text, static_cast<uint32_t>(code));
}

uint32_t TextCodes::Use(std::string_view text, uint32_t uses) {
  if (text.empty()) return 0;
  if (last_ != 0 && entries_[last_].text == text) {
    entries_[last_].uses += uses;
    return last_;
  }
  if (const auto found = index_.find(text); found != index_.end()) {
    entries_[found->second].uses += uses;
    return last_ = found->second;
  }
  uint32_t code = 0;
  if (!free_.empty()) {
    code = free_.back();
    // Assigned before the pop, so a failed allocation leaves the code on the free list.
    entries_[code].text.assign(text);
    free_.pop_back();
  } else {
    entries_.push_back({std::string(text), 0});
    code = static_cast<uint32_t>(entries_.size() - 1);
  }
  entries_[code].uses = uses;
  index_.emplace(entries_[code].text, code);
  return last_ = code;
}

void TextCodes::Reuse(uint32_t code, uint32_t uses) {
  if (code != 0) entries_[code].uses += uses;
}

void TextCodes::Release(uint32_t code) {
  if (code == 0) return;
  Entry& e = entries_[code];
  if (e.uses > 1) {
    --e.uses;
    return;
  }
  // Erased first, while the key's text is still intact.
  index_.erase(e.text);
  if (code == last_) last_ = 0;
  e.uses = 0;
  e.text.clear();
  e.text.shrink_to_fit();
  free_.push_back(code);
}

}  // namespace tv
