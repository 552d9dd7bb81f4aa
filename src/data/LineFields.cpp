#include "data/LineFields.h"

namespace tv {

namespace {

constexpr std::string_view kAnyDelimiter = "\t,; ";

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::string_view WithoutLeadingBlanks(std::string_view s) {
  std::size_t k = 0;
  while (k < s.size() && s[k] == ' ') ++k;
  return s.substr(k);
}

// The next token from pos (0-based) up to the next delimiter; pos moves past
// that delimiter. Blanks at pos are skipped first when they are delimiters,
// line breaks always.
std::string_view NextToken(std::size_t& pos, std::string_view text, std::string_view delims) {
  const std::size_t len = text.size();
  if (pos >= len) return {};
  while (pos < len) {
    const char c = text[pos];
    const bool lineBreak = IsLineBreak(c);
    if (!lineBreak && (c != ' ' || delims.find(' ') == std::string_view::npos)) break;
    ++pos;
    if (pos < len && text[pos] == '\n') ++pos;
  }
  if (pos >= len) return {};
  const std::size_t at = text.find_first_of(delims, pos);
  std::string_view token;
  if (at != std::string_view::npos) {
    token = text.substr(pos, at - pos);
    pos = at + 1;
  } else {
    token = text.substr(pos);
    pos = len;
  }
  return token;
}

}  // namespace

int32_t CutLineFields(std::string_view text, int32_t wanted, std::string_view delimiters,
                      std::string_view* fields) {
  const std::string_view delims = delimiters.empty() ? kAnyDelimiter : delimiters;
  const bool blankOnly = delims == " ";
  std::size_t pos = 0;
  int32_t read = 0;
  while (read < wanted && pos < text.size()) {
    ++read;
    std::string_view field = WithoutLeadingBlanks(NextToken(pos, text, delims));
    // With a blank as the only delimiter, a run of blanks is one delimiter.
    if (blankOnly)
      while (field.empty() && pos + 1 < text.size())
        field = WithoutLeadingBlanks(NextToken(pos, text, delims));
    fields[read] = field;
  }
  return read;
}

}  // namespace tv
