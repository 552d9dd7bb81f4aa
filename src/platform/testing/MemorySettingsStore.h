/*
 * Keeps settings as a list of sections, each a list of key and value pairs in the order first
 * written. Reading and writing both go through find, which compares section names without regard
 * to case, as the key loops do. Beside the current values, writes keeps each call as it was made.
 */
#pragma once
// An in-memory settings store for tests: the same key rules as the file store,
// and a log of every write in order.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/TextFields.h"
#include "platform/SettingsStore.h"

namespace tv {

class MemorySettingsStore : public SettingsStore {
 public:
  struct Write {
    std::string section, key, value;
    bool operator==(const Write&) const = default;
  };

  std::string read(const std::string& section, const std::string& key,
                   const std::string& fallback) const override {
    if (const Section* s = find(section))
      for (const auto& [k, v] : s->entries)
        if (EqualIgnoringCase(k, key)) return v;
    return fallback;
  }

  void write(const std::string& section, const std::string& key,
             const std::string& value) override {
    // Logged before the lookup, so a write that changes nothing is still recorded, with the
    // caller's own spelling.
    writes.push_back({section, key, value});
    Section* s = find(section);
    if (!s) {
      sections_.push_back({section, {}});
      // The pointer is taken after push_back, which may move the sections.
      s = &sections_.back();
    }
    for (auto& [k, v] : s->entries)
      if (EqualIgnoringCase(k, key)) {
        // The first spelling and position stay: writing "Back" = 1, then "BACK" = 2, leaves one
        // entry "Back" = 2 and two records in writes.
        v = value;
        return;
      }
    s->entries.emplace_back(key, value);
  }

  std::vector<std::pair<std::string, std::string>> readSection(
      const std::string& section) const override {
    if (const Section* s = find(section)) return s->entries;
    return {};
  }

  // Keys written, in order, ignoring values.
  std::vector<std::string> writtenKeys() const {
    // A key written twice appears twice.
    std::vector<std::string> keys;
    for (const Write& w : writes) keys.push_back(w.key);
    return keys;
  }

  std::vector<Write> writes;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Section* find(const std::string& name) const {
    for (const Section& s : sections_)
      if (EqualIgnoringCase(s.name, name)) return &s;
    return nullptr;
  }
  Section* find(const std::string& name) {
    for (Section& s : sections_)
      if (EqualIgnoringCase(s.name, name)) return &s;
    return nullptr;
  }
  std::vector<Section> sections_;
};

}  // namespace tv
