/*
 * Converts names, text and numbers between the program's form and the one used in GIS commands.
 * IdentifierOf makes a plain identifier of any text and UniqueName then keeps it apart from names
 * already in use, both within kMaxNameLength. Utf8To1252 replaces what it cannot express with a
 * question mark instead of failing. NumberText and ReadNumber ignore the system locale, so the
 * decimal separator is always a point.
 */
#include "platform/gis/GisNames.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "geometry/TextFields.h"

namespace tv::gis {

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Windows-1252 characters 0x80..0x9F; 0 where the code page has none.
constexpr char32_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string IdentifierOf(std::string_view name) {
  std::string id;
  for (char c : name) id += IsNameChar(c) ? c : '_';
  // Done before the cut, so that the added underscore counts towards the limit: "2nd-run" becomes
  // "_2nd_run".
  if (id.empty() || (id[0] >= '0' && id[0] <= '9')) id.insert(id.begin(), '_');
  if (id.size() > kMaxNameLength) id.resize(kMaxNameLength);
  return id;
}

std::string UniqueName(const std::string& name, const std::vector<std::string>& taken) {
  auto isTaken = [&](const std::string& candidate) {
    for (const std::string& t : taken)
      if (EqualIgnoringCase(t, candidate)) return true;
    return false;
  };
  if (!isTaken(name)) return name;
  for (int k = 2;; ++k) {
    const std::string suffix = "_" + std::to_string(k);
    // The name is shortened to make room for the suffix, which must survive whole to tell the
    // candidates apart. With "Roads" and "roads_2" taken, "Roads" becomes "Roads_3".
    std::string candidate = name.substr(0, kMaxNameLength - suffix.size()) + suffix;
    if (!isTaken(candidate)) return candidate;
  }
}

std::string Utf8To1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    std::size_t length = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      length = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      length = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool valid = i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += '?';
      // Only the lead byte is dropped and the bytes after it are read afresh, so a broken sequence
      // does not swallow a following ASCII character.
      ++i;
      continue;
    }
    i += length;
    // These codes are the same in both sets. Others go through the table, where the index gives
    // the byte: E2 82 AC decodes to 0x20AC, found at index 0, and becomes 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k)
      if (k1252High[k] != 0 && k1252High[k] == c) mapped = static_cast<char>(0x80 + k);
    out += mapped;
  }
  return out;
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 is written as 0.3.
std::string NumberText(double value) {
  char buffer[40];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<double> ReadNumber(std::string_view text) {
  if (text.empty() || text[0] == '+') return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used, and from_chars also accepts "inf" and "nan", which are refused
  // here.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace tv::gis
