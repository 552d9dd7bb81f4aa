/*
 * Keeps settings as key=value lines under [section] headers, in memory, and writes them back as a
 * whole file. The constructor loads the file through parse, reads are answered from memory, and
 * write changes one line and flushes at once or, inside a batch, when the outermost batch ends.
 * Lines that are not entries are kept as text, so comments survive a rewrite. The maps hold
 * positions in sections_ and in each section's lines, so removing or reordering elements there
 * would make lookups hit the wrong ones.
 */
#include "platform/IniSettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "geometry/TextFields.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

// The program's own file holds about 700 keys (some 20 KB); one far larger is
// not ours to load or replace, and reading it would cost start-up memory and
// time in proportion.
constexpr std::size_t kMaxFileBytes = 1u << 20;

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// The letters of a key or section name in one case: names that compare equal
// without regard to case fold to the same text.
std::string Folded(const std::string& s) {
  std::string out = s;
  // Only A to Z fold; other bytes must match exactly, whatever the locale.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return out;
}

// Accepts only names that parse would read back unchanged. A key "a=b" would return as key "a",
// edge blanks would be trimmed away, and a key starting with ';' or '#' would become a comment.
bool ValidName(const std::string& s, bool isSection) {
  if (s.empty() || s != Trim(s)) return false;
  for (char c : s)
    if (c == '\r' || c == '\n' || (isSection ? c == ']' : c == '=')) return false;
  return isSection || (s[0] != '[' && s[0] != ';' && s[0] != '#');
}

}  // namespace

IniSettingsStore::IniSettingsStore(std::string path) : path_(std::move(path)) {
  // The nameless first section takes the lines before any header. It is not in sectionIndex_, so
  // lookups by name miss it, but serialise still writes it out.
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
    // The file is there but could not be loaded, or its state is unknown: flush must not replace
    // it with the few settings held in memory.
    writable_ = false;
  }
}

IniSettingsStore::~IniSettingsStore() {
  // Saves the changes of a batch that was never ended.
  if (dirty_) flush();
}

std::string IniSettingsStore::DefaultPath() {
  namespace fs = std::filesystem;
  fs::path dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, since it would make the settings depend on the current
  // folder. Without HOME as well, the result is a bare file name.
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
    // UnescapeValue trims its input, so a space at either end must be written as \s to survive: "
    // a b " becomes "\sa b\s".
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
  // Trimming comes before decoding, so blanks typed around the value go while an escaped \s stays.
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
    // Skips the escape's second character, so that in \\n the second backslash does not start a
    // newline escape.
    ++i;
  }
  return out;
}

void IniSettingsStore::parse(const std::string& text) {
  Section* current = &sections_[0];
  for (std::string& raw : SplitLines(text)) {
    std::string t = Trim(raw);
    if (!t.empty() && t[0] == '[') {
      std::size_t close = t.rfind(']');
      // The last ']' closes the header. One with no ']' or an empty name falls through and is
      // treated as an ordinary line.
      std::string name = close == std::string::npos ? "" : Trim(t.substr(1, close - 1));
      if (!name.empty()) {
        // A section name met again continues the earlier section, so its lines are merged there
        // when the file is written.
        current = findSection(name);
        if (!current) current = &addSection(name);
        continue;
      }
    }
    if (t.empty()) {
      current->trailing.push_back(std::move(raw));
      continue;
    }
    // More text follows, so the blank lines held back were inside the section; they join its lines
    // in their original place.
    for (std::string& blank : current->trailing)
      current->lines.push_back({false, std::move(blank), {}});
    current->trailing.clear();
    Line line;
    std::size_t eq = raw.find('=');
    if (t[0] != ';' && t[0] != '#' && eq != std::string::npos) {
      std::string key = Trim(raw.substr(0, eq));
      // A repeated key stays in the file but the first one is the value.
      if (!key.empty() && current->entries.try_emplace(Folded(key), current->lines.size()).second) {
        line.entry = true;
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
        line.value = UnescapeValue(raw.substr(eq + 1));
        line.text = std::move(key);
      }
    }
    if (!line.entry) line.text = std::move(raw);
    // This push must land at the position just stored in entries.
    current->lines.push_back(std::move(line));
  }
}

std::string IniSettingsStore::serialise() const {
  std::string out;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (s > 0) out += "[" + sections_[s].name + "]\n";
    for (const Line& l : sections_[s].lines) {
      // Entries are rebuilt, so "Name = x" comes out as "Name=x"; other lines go out as read.
      out += l.entry ? l.text + "=" + EscapeValue(l.value) : l.text;
      out += '\n';
    }
    for (const std::string& blank : sections_[s].trailing) out += blank + '\n';
  }
  return out;
}

const IniSettingsStore::Section* IniSettingsStore::findSection(const std::string& name) const {
  auto it = sectionIndex_.find(Folded(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniSettingsStore::Section* IniSettingsStore::findSection(const std::string& name) {
  // as_const picks the const overload; without it this would call itself forever. The cast is
  // valid because the store itself is not const here.
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

IniSettingsStore::Section& IniSettingsStore::addSection(const std::string& name) {
  // The size before the push is the new section's position.
  sectionIndex_.emplace(Folded(name), sections_.size());
  sections_.push_back({name, {}, {}, {}});
  return sections_.back();
}

const IniSettingsStore::Line* IniSettingsStore::findEntry(const Section& section,
                                                          const std::string& key) {
  auto it = section.entries.find(Folded(key));
  return it == section.entries.end() ? nullptr : &section.lines[it->second];
}

std::string IniSettingsStore::read(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
  if (const Section* s = findSection(section))
    if (const Line* l = findEntry(*s, key)) return l->value;
  return fallback;
}

std::vector<std::pair<std::string, std::string>> IniSettingsStore::readSection(
    const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (const Section* s = findSection(section))
    for (const Line& l : s->lines)
      if (l.entry) out.emplace_back(l.text, l.value);
  return out;
}

void IniSettingsStore::write(const std::string& section, const std::string& key,
                             const std::string& value) {
  if (!ValidName(section, true) || !ValidName(key, false)) return;
  Section* s = findSection(section);
  if (!s) {
    Section& last = sections_.back();
    // An empty file gets no blank line ahead of its first section.
    bool anything = sections_.size() > 1 || !last.lines.empty() || !last.trailing.empty();
    if (anything && last.trailing.empty())
      last.trailing.emplace_back();  // a blank line between sections
    s = &addSection(section);
  }
  if (const Line* found = findEntry(*s, key)) {
    // An unchanged value leaves the store clean and costs no file write.
    if (found->value == value) return;
    s->lines[s->entries.at(Folded(key))].value = value;
  } else {
    // After the section's last line, before its trailing blank lines.
    s->entries.emplace(Folded(key), s->lines.size());
    s->lines.push_back({true, key, value});
  }
  dirty_ = true;
  if (batchDepth_ == 0) flush();
}

void IniSettingsStore::beginBatch() { ++batchDepth_; }

void IniSettingsStore::endBatch() {
  // Batches nest: only the outermost end writes, and an extra end does not take the depth below
  // zero.
  if (batchDepth_ > 0) --batchDepth_;
  if (batchDepth_ == 0 && dirty_) flush();
}

void IniSettingsStore::flush() {
  dirty_ = false;
  if (!writable_) return;
  std::error_code ec;
  std::filesystem::path p(path_);
  // On a first start the settings folder may not exist yet.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  lastFlushOk_ = WriteFileAtomically(path_, serialise());
}

}  // namespace tv
