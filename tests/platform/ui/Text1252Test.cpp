// Core text as the windows show it: Windows-1252 text, and text that carries
// file names, which the file system spells in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/Text1252.h"

namespace tv {
namespace {

TEST(Text1252, TextWithNamesShowsEachNameAsTheFileSystemSpellsItAndTheRestAs1252) {
  struct Case {
    const char* what;
    std::string core;
    QString shown;
  };
  const Case cases[] = {
      {"program text", "Plot 1: a&b.txt", "Plot 1: a&b.txt"},
      {"a name", "Plot 1: kerrokset \xE2\x80\x93 S\xC3\xA4kyl\xC3\xA4 (S0).txt",
       QString::fromUtf8("Plot 1: kerrokset \u2013 S\u00e4kyl\u00e4 (S0).txt")},
      {"a name beyond Windows-1252",
       "\xCF\x83"
       "1 \xE6\x95\xB0.txt\xF0\x9F\x98\x80",
       QString::fromUtf8("\u03c31 \u6570.txt\U0001F600")},
      {"data text", "S\xE4kyl\xE4 30\xB0 \x96 \x80",
       QString::fromUtf8("S\u00e4kyl\u00e4 30\u00b0 \u2013 \u20ac")},
      {"a name and data text in one message",
       "/data/S\xC3\xA4kyl\xC3\xA4.txt\r\nS\xE4kyl\xE4 30\xB0",
       QString::fromUtf8("/data/S\u00e4kyl\u00e4.txt\r\nS\u00e4kyl\u00e4 30\u00b0")},
      // Bytes that are no well-formed sequence are each a Windows-1252 character.
      {"an overlong sequence", "\xC0\xA4", QString::fromUtf8("\u00c0\u00a4")},
      {"a surrogate", "\xED\xA0\x80", QString::fromUtf8("\u00ed\u00a0\u20ac")},
      {"beyond the last code point", "\xF4\x90\x80\x80",
       QString::fromUtf8("\u00f4\u0090\u20ac\u20ac")},
      {"a sequence cut short", "a\xE2\x80", QString::fromUtf8("a\u00e2\u20ac")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FromCoreWithNames(c.core), c.shown);
  }
  // Plain core text is Windows-1252 throughout, and comes back as it was.
  const std::string data = "S\xC3\xA4kyl\xE4";
  EXPECT_EQ(FromCore(data), QString::fromUtf8("S\u00c3\u00a4kyl\u00e4"));
  EXPECT_EQ(ToCore(FromCore(data)), data);
}

}  // namespace
}  // namespace tv
