/*
 * Walks through texts to cut them into fields and lines, and compares, completes and sorts them.
 * The caller owns the 1-based position: NextToken finds the next delimiter with InStrAny and
 * leaves the position behind it, so repeated calls move on through the text. GetNextField and
 * WrapText are built on that walk. Comparisons without regard to case go through Upper, which
 * changes a to z alone, so accented letters match only when identical.
 */
#include "geometry/TextFields.h"

#include <algorithm>
#include <climits>

namespace tv {

namespace {

// Positions are 32-bit; anything past the last one is out of reach.
int32_t Len(const std::string& s) {
  return s.size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                        : static_cast<int32_t>(s.size());
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool IsEmptyElement(const Tagged& x) { return x.isEmpty() || (x.isText() && x.str().empty()); }

// The ordering of mixed values: numbers (truth values included) before texts;
// an empty value is 0 beside a number and "" beside a text.
bool Greater(const Tagged& a, const Tagged& b) {
  const bool aText = a.isText(), bText = b.isText();
  if (a.isEmpty() && b.isEmpty()) return false;
  // An empty a is never greater than a text, as "" sorts above nothing. Beside a number it counts
  // as 0, so it is greater than -1 but not greater than 0.
  if (a.isEmpty()) return bText ? std::string() > b.str() : 0.0 > *b.number();
  if (b.isEmpty()) return aText ? a.str() > std::string() : *a.number() > 0.0;
  if (aText && bText) return a.str() > b.str();
  if (aText != bText) return aText;
  return *a.number() > *b.number();
}

}  // namespace

int32_t InStrAny(int32_t start, const std::string& text, const std::string& chars, int compare) {
  if (start < 1) start = 1;
  const int32_t len = Len(text);
  for (int32_t i = start; i <= len; ++i) {
    const char c = text[static_cast<std::size_t>(i - 1)];
    for (char k : chars) {
      if (c == k || (compare == 1 && Upper(c) == Upper(k))) return i;
    }
  }
  return 0;
}

std::string NextToken(int32_t& pos, const std::string& text, const std::string& delims) {
  if (pos < 1) pos = 1;
  const int32_t len = Len(text);
  if (pos > len) return "";
  auto at = [&](int32_t p) { return text[static_cast<std::size_t>(p - 1)]; };
  while (pos <= len) {
    const char c = at(pos);
    const bool lineBreak = c == '\r' || c == '\n';
    // Any character that is neither a line break nor a delimiter starts the token. The test after
    // this one stops at a delimiter other than a blank, which then yields an empty token: "a,,b"
    // cut at "," gives "a", "" and "b", and pos goes to 3, 4 and 5.
    if (!lineBreak && delims.find(c) == std::string::npos) break;
    if (c != ' ' && !lineBreak) break;
    ++pos;
    if (pos <= len && at(pos) == '\n') ++pos;
  }
  if (pos > len) return "";
  const int32_t p = InStrAny(pos, text, delims);
  std::string token;
  if (p > 0) {
    token = text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(p - pos));
    pos = p + 1;
  } else {
    token = text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len - pos + 1));
    pos = len + 1;
  }
  return token;
}

void GetNextField(const std::string& line, int32_t& pos, std::string& field,
                  const std::string& delims) {
  const std::string d = delims.empty() ? std::string("\t,; ") : delims;
  // A line without trailing blanks is read in place, not copied.
  const bool trailing = !line.empty() && line.back() == ' ';
  // Only the end is cut off, so positions count the same in both texts and pos can be handed to
  // the next call with the untrimmed line.
  const std::string copy = trailing ? WithoutTrailingBlanks(line) : std::string();
  const std::string& trimmed = trailing ? copy : line;
  field = WithoutLeadingBlanks(NextToken(pos, trimmed, d));
  if (d == " ") {
    while (field.empty() && pos < Len(trimmed))
      field = WithoutLeadingBlanks(NextToken(pos, trimmed, d));
  }
}

std::string NthField(const std::string& text, const std::string& delimiter, int n) {
  if (text.empty() || n < 1) return "";
  if (delimiter.empty()) return n == 1 ? text : "";
  std::string rest = text;
  for (int k = 1; k < n; ++k) {
    const std::size_t p = rest.find(delimiter);
    if (p == std::string::npos) return "";
    rest = rest.substr(p + 1);
  }
  return rest.substr(0, rest.find(delimiter));
}

std::string WrapText(const std::string& text, int width, bool hyphenate) {
  if (text.empty()) return "";
  const std::size_t w = width < 1 ? 1 : static_cast<std::size_t>(width);
  std::string out;
  int32_t pos = 1;
  while (pos <= Len(text)) {
    // NextToken skips a whole run of line breaks, so empty lines of the text do not appear in the
    // result.
    std::string line = NextToken(pos, text, "\r\n");
    if (line.empty()) break;  // only a run of line breaks at the end is left
    if (line.size() <= w) {
      out += line + "\r\n";
      continue;
    }
    while (!line.empty()) {
      std::string piece = line.substr(0, w);
      // The search runs backward and cuts behind the blank it finds. With width 8, "the quick
      // brown" first gives "the quic", which shrinks to "the "; "quick brown" is left for the next
      // round.
      const std::size_t look = std::min<std::size_t>(7, piece.size());
      for (std::size_t k = piece.size(); k > piece.size() - look; --k) {
        if (piece[k - 1] == ' ') {
          piece.resize(k);
          break;
        }
      }
      line.erase(0, piece.size());
      // A piece cut at a blank is shorter than w or ends in that blank, so it gets no hyphen.
      if (hyphenate && piece.size() == w && piece.back() != ' ') piece += '-';
      out += piece + "\r\n";
    }
  }
  return out;
}

void SortArray(std::vector<Tagged>& a, bool ascending) {
  if (a.size() < 2) return;
  const std::size_t hi = a.size() - 1;
  bool exchanged = true;
  if (ascending) {
    for (std::size_t last = hi; exchanged && last > 0; --last) {
      exchanged = false;
      for (std::size_t j = 0; j < last; ++j) {
        // An empty a[j + 1] stays where it is even beside a larger value. An empty a[j] can still
        // move back past a negative number, because Greater counts it as 0.
        if (!IsEmptyElement(a[j + 1]) && Greater(a[j], a[j + 1])) {
          std::swap(a[j], a[j + 1]);
          exchanged = true;
        }
      }
    }
  } else {
    for (std::size_t f = 0; exchanged && f < hi; ++f) {
      exchanged = false;
      // Runs from the back so that larger values travel to the front; the guard is on a[j - 1],
      // the element an exchange would move back.
      for (std::size_t j = hi; j > f; --j) {
        if (!IsEmptyElement(a[j - 1]) && Greater(a[j], a[j - 1])) {
          std::swap(a[j - 1], a[j]);
          exchanged = true;
        }
      }
    }
  }
}

std::string StripLeadingControlChars(const std::string& text) {
  // Codes are compared as unsigned, since bytes above 127 could otherwise count as negative and be
  // stripped.
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 33) ++i;
  return text.substr(i);
}

std::string ExtensionOf(const std::string& name) {
  const std::size_t p = name.find('.');
  return p == std::string::npos ? std::string() : name.substr(p);
}

std::string ComboAutoComplete(const std::string& text, const std::vector<std::string>& list) {
  if (list.empty()) return text;
  auto samePrefix = [](const std::string& a, const std::string& b, std::size_t n) {
    if (a.size() < n || b.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
  };
  // A longer match beats an earlier place in the list: "abx" against "apple" and "abc" finds
  // nothing at n = 3 and "abc" at n = 2. An empty text skips the loop and gets the first entry.
  for (std::size_t n = text.size(); n >= 1; --n) {
    for (const std::string& entry : list)
      if (samePrefix(entry, text, n)) return entry;
  }
  return list.front();
}

std::string WithoutLeadingBlanks(const std::string& s) {
  std::size_t p = s.find_first_not_of(' ');
  return p == std::string::npos ? std::string() : s.substr(p);
}

std::string WithoutTrailingBlanks(const std::string& s) {
  std::size_t p = s.find_last_not_of(' ');
  return p == std::string::npos ? std::string() : s.substr(0, p + 1);
}

bool HasDigit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& tail) {
  // The length test has to come first: the subtraction is unsigned and would wrap for a tail
  // longer than the text.
  return text.size() >= tail.size() &&
         EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

std::string CaseBlindKey(std::string text) {
  for (char& c : text) c = Upper(c);
  return text;
}

std::string LowerCase1252(std::string text) {
  for (char& ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // These capitals lie 0x20 below their small letters, as 0xC4 does below 0xE4. 0xD7 is the
    // multiplication sign and has no small form.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
      ch = static_cast<char>(c + 0x20);
    else if (c == 0x8A || c == 0x8C || c == 0x8E)  // S, OE, Z with caron or ligature
      ch = static_cast<char>(c + 0x10);
    else if (c == 0x9F)  // Y with diaeresis
      ch = static_cast<char>(0xFF);
  }
  return text;
}

}  // namespace tv
