#pragma once
// The settings store as one INI file per user: sections and keys keep the order
// and spelling they were first written in, keys match without regard to case,
// and the file is replaced whole on each flush so a failed write never loses it.
#include <string>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace tv {

class IniSettingsStore : public SettingsStore {
 public:
  // Reads the file at `path` when it exists. A file that exists but cannot be
  // read is never overwritten: the store then keeps its values in memory only.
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
    bool entry = false;  // a key=value line; otherwise kept verbatim in `raw`
    std::string key, value, raw;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  void parse(const std::string& text);
  std::string serialise() const;
  void flush();
  const Section* findSection(const std::string& name) const;
  Section* findSection(const std::string& name);

  std::string path_;
  bool writable_ = true;
  bool lastFlushOk_ = true;
  int batchDepth_ = 0;
  bool dirty_ = false;
  // sections_[0] holds the lines before the first section header.
  std::vector<Section> sections_;
};

}  // namespace tv
