#pragma once
// The settings store as one INI file per user: sections and keys keep the order
// and spelling they were first written in, keys match without regard to case,
// and the file is replaced whole on each flush so a failed write never loses it.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace tv {

class IniSettingsStore : public SettingsStore {
 public:
  // Reads the file at `path` when it exists, in time and memory in proportion
  // to its size. A file that exists but cannot be read, or is larger than any
  // settings file of the program (1 MB), is never overwritten: the store then
  // keeps its values in memory only.
  explicit IniSettingsStore(std::string path);
  ~IniSettingsStore() override;
  IniSettingsStore(const IniSettingsStore&) = delete;
  IniSettingsStore& operator=(const IniSettingsStore&) = delete;

  // "$XDG_CONFIG_HOME/Tarvelin 9.ini", or "~/.config/Tarvelin 9.ini".
  static std::string DefaultPath();

  std::string read(const std::string& section, const std::string& key,
                   const std::string& fallback) const override;
  void write(const std::string& section, const std::string& key, const std::string& value) override;
  std::vector<std::pair<std::string, std::string>> readSection(
      const std::string& section) const override;
  void beginBatch() override;
  void endBatch() override;

  const std::string& path() const { return path_; }
  bool writable() const { return writable_; }
  // False when the last attempt to write the file failed.
  bool lastFlushOk() const { return lastFlushOk_; }

  // The file text for a store's contents, and back (exposed for tests).
  static std::string EscapeValue(const std::string& value);
  static std::string UnescapeValue(const std::string& stored);

 private:
  struct Line {
    bool entry = false;  // a key=value line; otherwise `text` is kept verbatim
    std::string text;    // the key of an entry, else the line as it was read
    std::string value;
  };
  // Keys and section names are looked up by their letters in one case, so
  // that reading a file and every look-up take time in proportion to the text.
  using Index = std::unordered_map<std::string, std::size_t>;
  struct Section {
    std::string name;
    std::vector<Line> lines;
    // Blank lines after the last other line: new keys go before them.
    std::vector<std::string> trailing;
    Index entries;  // folded key -> its line
  };

  void parse(const std::string& text);
  std::string serialise() const;
  void flush();
  const Section* findSection(const std::string& name) const;
  Section* findSection(const std::string& name);
  Section& addSection(const std::string& name);
  static const Line* findEntry(const Section& section, const std::string& key);

  std::string path_;
  bool writable_ = true;
  bool lastFlushOk_ = true;
  int batchDepth_ = 0;
  bool dirty_ = false;
  // sections_[0] holds the lines before the first section header.
  std::vector<Section> sections_;
  Index sectionIndex_;  // folded name -> its section
};

}  // namespace tv
