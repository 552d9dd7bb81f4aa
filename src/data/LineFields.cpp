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

// Where the next delimiter is from pos; npos when none is left. Read directly:
// fields are short, and the library's find_first_of asks memchr once per
// character of the line.
std::size_t NextDelimiter(std::string_view text, std::size_t pos, std::string_view delims) {
  if (delims.size() == 1) {
    for (; pos < text.size(); ++pos)
      if (text[pos] == delims[0]) return pos;
    return std::string_view::npos;
  }
  for (; pos < text.size(); ++pos)
    for (const char d : delims)
      if (text[pos] == d) return pos;
  return std::string_view::npos;
}

// The next token from pos (0-based) up to the next delimiter; pos moves past
// that delimiter. Blanks at pos are skipped first when they are delimiters,
// line breaks always.
std::string_view NextToken(std::size_t& pos, std::string_view text, std::string_view delims,
                           bool blankDelimits) {
  const std::size_t len = text.size();
  if (pos >= len) return {};
  while (pos < len) {
    const char c = text[pos];
    const bool lineBreak = IsLineBreak(c);
    if (!lineBreak && (c != ' ' || !blankDelimits)) break;
    ++pos;
    if (pos < len && text[pos] == '\n') ++pos;
  }
  if (pos >= len) return {};
  const std::size_t at = NextDelimiter(text, pos, delims);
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
  const bool blankDelimits = delims.find(' ') != std::string_view::npos;
  std::size_t pos = 0;
  int32_t read = 0;
  while (read < wanted && pos < text.size()) {
    ++read;
    std::string_view field = WithoutLeadingBlanks(NextToken(pos, text, delims, blankDelimits));
    // With a blank as the only delimiter, a run of blanks is one delimiter.
    if (blankOnly)
      while (field.empty() && pos + 1 < text.size())
        field = WithoutLeadingBlanks(NextToken(pos, text, delims, blankDelimits));
    fields[read] = field;
  }
  return read;
}

}  // namespace tv
