/*
 * Checks and converts names and numbers passing between the program and GIS statements. A failed
 * check gives false or an empty optional, which callers test before building a statement;
 * AnswerNumber gives 0 instead.
 */
#include "mapinfo/GisText.h"

#include <charconv>
#include <cmath>

#include "geometry/Numbers.h"

namespace tv {

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IsGisIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 63 || !IsLetter(name[0])) return false;
  for (char c : name)
    if (!IsLetter(c) && !IsDigit(c)) return false;
  return true;
}

std::optional<int32_t> GisWholeNumber(std::string_view text) {
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k)
    if (!IsDigit(text[k])) return std::nullopt;
  // Digits alone do not bound the value: 2147483648 passes the loop above, and from_chars then
  // reports it as out of range.
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> GisNumberText(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Sign, 15 digits, period and exponent fit: "-1.23456789012345e-300" takes 22 characters.
  char buffer[40];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  if (ec != std::errc()) return std::nullopt;
  return std::string(buffer, end);
}

int32_t AnswerNumber(const std::optional<std::string>& answer) {
  if (!answer) return 0;
  return RoundToInt32(Val(*answer)).value_or(0);
}

}  // namespace tv
