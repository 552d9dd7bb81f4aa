/*
 * Converts between the core's 8-bit text and Qt's Unicode strings. Both directions share the kHigh
 * table: From1252 indexes it by byte, and ToCore searches it for the character. FromCoreWithNames
 * asks Utf8SequenceAt first and goes to From1252 only for a byte that starts no well-formed
 * sequence.
 */
#include "platform/qt/Text1252.h"

#include <QFile>

namespace tv {

namespace {
// Code points of bytes 0x80..0x9F; 0 where Windows-1252 has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a byte is its own code point: 0xE9 gives U+00E9, while 0x80 gives U+20AC from
// the table.
QChar From1252(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return QChar(kHigh[c - 0x80] ? kHigh[c - 0x80] : char16_t(c));
  return QChar(char16_t(c));
}

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of two to four bytes at `at`
// (shortest form, no surrogates, at most U+10FFFF), or 0.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative.
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b = byte(at);
  // `at` must lie inside the text, or this subtraction wraps round.
  const std::size_t left = text.size() - at;
  if (b >= 0xC2 && b <= 0xDF) return left >= 2 && Continuation(byte(at + 1)) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    // The length is tested first, so a sequence cut off by the end of the text reads nothing past
    // it.
    if (left < 3 || !Continuation(byte(at + 1)) || !Continuation(byte(at + 2))) return 0;
    const unsigned char second = byte(at + 1);
    if (b == 0xE0 && second < 0xA0) return 0;   // overlong
    if (b == 0xED && second >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4 || !Continuation(byte(at + 1)) || !Continuation(byte(at + 2)) ||
        !Continuation(byte(at + 3)))
      return 0;
    const unsigned char second = byte(at + 1);
    if (b == 0xF0 && second < 0x90) return 0;   // overlong
    if (b == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

QString FromCore(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (unsigned char c : text) out += From1252(c);
  return out;
}

QString FromCoreWithNames(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t sequence = c < 0x80 ? 0 : Utf8SequenceAt(text, i);
    if (sequence == 0) {
      // Only one byte is passed over, since the next may start a sequence: E9 C3 A9 gives U+00E9
      // twice, first from the table, then from UTF-8.
      out += From1252(c);
      ++i;
    } else {
      out += QString::fromUtf8(text.data() + i, static_cast<qsizetype>(sequence));
      i += sequence;
    }
  }
  return out;
}

std::string ToCore(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar q : text) {
    char16_t u = q.unicode();
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
      out += static_cast<char>(u);
      continue;
    }
    char mapped = '?';
    // Here u is at least 0x80, so the table's 0 entries cannot match.
    for (int i = 0; i < 32; ++i)
      if (kHigh[i] == u) mapped = static_cast<char>(0x80 + i);
    out += mapped;
  }
  return out;
}

// Bypasses ToCore, whose "?" would change the name.
std::string ToCorePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace tv
