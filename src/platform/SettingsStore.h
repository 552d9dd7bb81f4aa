#pragma once
// The per-user settings store: text values by section and key. Keys compare
// without regard to letter case; nothing is ever deleted.
#include <string>
#include <utility>
#include <vector>

namespace tv {

// The application name the settings are kept under.
inline constexpr const char* kSettingsAppName = "Tarvelin 9";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored value, or `fallback` when the section or key is absent.
  virtual std::string read(const std::string& section, const std::string& key,
                           const std::string& fallback) const = 0;
  virtual void write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
  // Every key and value of a section, in stored order (empty when absent).
  virtual std::vector<std::pair<std::string, std::string>> readSection(
      const std::string& section) const = 0;

  // Writes between begin and end may be kept until end, so that a group of
  // writes reaches the disk once. Batches nest.
  virtual void beginBatch() {}
  virtual void endBatch() {}
};

// Holds a batch open for a scope.
class SettingsBatch {
 public:
  explicit SettingsBatch(SettingsStore& store) : store_(store) { store_.beginBatch(); }
  ~SettingsBatch() { store_.endBatch(); }
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;

 private:
  SettingsStore& store_;
};

}  // namespace tv
