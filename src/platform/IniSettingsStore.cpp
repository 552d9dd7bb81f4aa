#include "platform/IniSettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "geometry/TextFields.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

// Settings files are small; anything larger is not ours to load or replace.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool ValidName(const std::string& s, bool isSection) {
  if (s.empty() || s != Trim(s)) return false;
  for (char c : s)
    if (c == '\r' || c == '\n' || (isSection ? c == ']' : c == '=')) return false;
  return isSection || (s[0] != '[' && s[0] != ';' && s[0] != '#');
}

}  // namespace

IniSettingsStore::IniSettingsStore(std::string path) : path_(std::move(path)) {
  sections_.push_back({});
  std::error_code ec;
  if (path_.empty()) {
    writable_ = false;
    return;
  }
  if (!std::filesystem::exists(path_, ec) && !ec) return;  // a first start
  if (auto bytes = ReadFileBytes(path_, kMaxFileBytes)) {
    parse(*bytes);
  } else {
    writable_ = false;
  }
}

IniSettingsStore::~IniSettingsStore() {
  if (dirty_) flush();
}

std::string IniSettingsStore::DefaultPath() {
  namespace fs = std::filesystem;
  fs::path dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    dir = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::string(kSettingsAppName) + ".ini";
    dir = fs::path(home) / ".config";
  }
  return (dir / (std::string(kSettingsAppName) + ".ini")).string();
}

std::string IniSettingsStore::EscapeValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    bool edge = i == 0 || i + 1 == value.size();
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case ' ':
        out += edge ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string IniSettingsStore::UnescapeValue(const std::string& stored) {
  std::string s = Trim(stored);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char n = s[i + 1];
    switch (n) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 's':
        out += ' ';
        break;
      default:
        out += '\\';
        out += n;  // not ours: kept as typed
    }
    ++i;
  }
  return out;
}

void IniSettingsStore::parse(const std::string& text) {
  Section* current = &sections_[0];
  for (const std::string& raw : SplitLines(text)) {
    std::string t = Trim(raw);
    if (!t.empty() && t[0] == '[') {
      std::size_t close = t.rfind(']');
      std::string name = close == std::string::npos ? "" : Trim(t.substr(1, close - 1));
      if (!name.empty()) {
        current = findSection(name);
        if (!current) {
          sections_.push_back({name, {}});
          current = &sections_.back();
        }
        continue;
      }
    }
    Line line;
    line.raw = raw;
    std::size_t eq = raw.find('=');
    if (!t.empty() && t[0] != ';' && t[0] != '#' && eq != std::string::npos) {
      std::string key = Trim(raw.substr(0, eq));
      bool duplicate = false;
      for (const Line& l : current->lines)
        if (l.entry && EqualIgnoringCase(l.key, key)) duplicate = true;
      // A repeated key stays in the file but the first one is the value.
      if (!key.empty() && !duplicate) {
        line.entry = true;
        line.key = key;
        line.value = UnescapeValue(raw.substr(eq + 1));
      }
    }
    current->lines.push_back(std::move(line));
  }
}

std::string IniSettingsStore::serialise() const {
  std::string out;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (s > 0) out += "[" + sections_[s].name + "]\n";
    for (const Line& l : sections_[s].lines)
      out += (l.entry ? l.key + "=" + EscapeValue(l.value) : l.raw) + "\n";
  }
  return out;
}

const IniSettingsStore::Section* IniSettingsStore::findSection(const std::string& name) const {
  for (std::size_t s = 1; s < sections_.size(); ++s)
    if (EqualIgnoringCase(sections_[s].name, name)) return &sections_[s];
  return nullptr;
}

IniSettingsStore::Section* IniSettingsStore::findSection(const std::string& name) {
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

std::string IniSettingsStore::read(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
  if (const Section* s = findSection(section))
    for (const Line& l : s->lines)
      if (l.entry && EqualIgnoringCase(l.key, key)) return l.value;
  return fallback;
}

std::vector<std::pair<std::string, std::string>> IniSettingsStore::readSection(
    const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (const Section* s = findSection(section))
    for (const Line& l : s->lines)
      if (l.entry) out.emplace_back(l.key, l.value);
  return out;
}

void IniSettingsStore::write(const std::string& section, const std::string& key,
                             const std::string& value) {
  if (!ValidName(section, true) || !ValidName(key, false)) return;
  Section* s = findSection(section);
  if (!s) {
    Section& last = sections_.back();
    bool anything = sections_.size() > 1 || !last.lines.empty();
    bool endsBlank =
        !last.lines.empty() && !last.lines.back().entry && Trim(last.lines.back().raw).empty();
    if (anything && !endsBlank) last.lines.push_back({});  // a blank line between sections
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  Line* found = nullptr;
  for (Line& l : s->lines)
    if (l.entry && EqualIgnoringCase(l.key, key)) found = &l;
  if (found) {
    if (found->value == value) return;
    found->value = value;
  } else {
    // New keys go after the section's last entry, before trailing blank lines.
    std::size_t at = s->lines.size();
    while (at > 0 && !s->lines[at - 1].entry && Trim(s->lines[at - 1].raw).empty()) --at;
    Line l;
    l.entry = true;
    l.key = key;
    l.value = value;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
  }
  dirty_ = true;
  if (batchDepth_ == 0) flush();
}

void IniSettingsStore::beginBatch() { ++batchDepth_; }

void IniSettingsStore::endBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  if (batchDepth_ == 0 && dirty_) flush();
}

void IniSettingsStore::flush() {
  dirty_ = false;
  if (!writable_) return;
  std::error_code ec;
  std::filesystem::path p(path_);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  lastFlushOk_ = WriteFileAtomically(path_, serialise());
}

}  // namespace tv
