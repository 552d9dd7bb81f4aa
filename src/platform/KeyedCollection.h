#pragma once
// An ordered collection of shared objects, reached by 1-based position or by a
// text key (compared without regard to case). An object may be held without a
// key; a key already present is refused.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/TextFields.h"

namespace tv {

template <typename T>
class KeyedCollection {
 public:
  using Ptr = std::shared_ptr<T>;

 private:
  struct Entry {
    Ptr item;
    std::string key;  // "" when held without a key
  };

 public:
  // Appends the item, under `key` unless it is empty; false (nothing added)
  // when the item is null or the key is already present.
  bool Add(Ptr item, const std::string& key) {
    if (!item || (!key.empty() && byKey_.contains(CaseBlindKey(key)))) return false;
    if (!key.empty()) byKey_.emplace(CaseBlindKey(key), item);
    entries_.push_back({std::move(item), key});
    return true;
  }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // Null when there is no such position or key.
  Ptr Item(int32_t position) const {
    return valid(position) ? entries_[static_cast<std::size_t>(position - 1)].item : nullptr;
  }
  Ptr Item(const std::string& key) const {
    if (key.empty()) return nullptr;
    const auto it = byKey_.find(CaseBlindKey(key));
    return it == byKey_.end() ? nullptr : it->second;
  }
  // The key an item was added under ("" for none, or for no such position).
  std::string KeyAt(int32_t position) const {
    return valid(position) ? entries_[static_cast<std::size_t>(position - 1)].key : std::string();
  }
  // False when there is no such position or key.
  bool Remove(int32_t position) {
    if (!valid(position)) return false;
    const std::string& key = entries_[static_cast<std::size_t>(position - 1)].key;
    if (!key.empty()) byKey_.erase(CaseBlindKey(key));
    entries_.erase(entries_.begin() + (position - 1));
    return true;
  }
  bool Remove(const std::string& key) {
    int i = find(key);
    if (i < 0) return false;
    byKey_.erase(CaseBlindKey(key));
    entries_.erase(entries_.begin() + i);
    return true;
  }

  class const_iterator {
   public:
    explicit const_iterator(typename std::vector<Entry>::const_iterator it) : it_(it) {}
    const Ptr& operator*() const { return it_->item; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }

   private:
    typename std::vector<Entry>::const_iterator it_;
  };
  const_iterator begin() const { return const_iterator(entries_.begin()); }
  const_iterator end() const { return const_iterator(entries_.end()); }

 private:
  bool valid(int32_t position) const { return position >= 1 && position <= Count(); }
  int find(const std::string& key) const {
    if (key.empty()) return -1;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (!entries_[i].key.empty() && EqualIgnoringCase(entries_[i].key, key))
        return static_cast<int>(i);
    return -1;
  }
  std::vector<Entry> entries_;
  // The keyed items by CaseBlindKey, so that a look-up by key (and every Add)
  // needs no pass over thousands of items read from a file.
  std::unordered_map<std::string, Ptr> byKey_;
};

}  // namespace tv
