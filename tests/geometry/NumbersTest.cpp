/*
 * Checks how numbers are read from text and written to it, under a period and under a comma as
 * decimal separator. The tables cover the lenient and the regional readers, rounding, patterns,
 * the general forms of 15 and 7 digits and the tagged value that chooses among them. The 7-digit
 * routines are compared with slower reference readings over floats of many magnitudes, since their
 * results must agree to the last character or bit. ScopedDecimalComma sets the separator for the
 * enclosing scope, so it must be alive when a text is written or read.
 */
#include "geometry/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "geometry/Tagged.h"

namespace tv {
namespace {

TEST(Val, ReadsTheLeadingNumberWithAPeriodOnly) {
  // Blanks, tabs and line ends are skipped even between digits, so a tab, 9, a line end and 1 read
  // as 91. Reading stops at the first character that does not fit, which makes 12,5 into 12 and 1e
  // into 1. D marks an exponent just as e does. Text without a number and a number too large for a
  // double both give 0.
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"45", 45},   {"  4 5 ", 45}, {"12.5abc", 12.5}, {"12,5", 12}, {"-3.2e2x", -320},
      {"1D2", 100}, {".5", 0.5},    {"-", 0},          {"abc", 0},   {"", 0},
      {"1e", 1},    {"+7", 7},      {"\t9\n1", 91},    {"1e400", 0},
  };
  for (auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.want) << c.text;
}

TEST(RegionalNumbers, FollowTheInjectedSeparator) {
  // The separator that is not the decimal one groups digits and is dropped wherever it stands
  // between them: under a period 12,5 reads as 125. It may not lead, so ,5 fails while .5 reads.
  // The whole text must be a number, so an unfinished exponent or a second decimal separator gives
  // no value.
  struct Case {
    const char* text;
    bool comma;
    std::optional<double> want;
  } cases[] = {
      {"12.5", false, 12.5},
      {"12,5", false, 125},
      {"1,234.5", false, 1234.5},
      {"12,5", true, 12.5},
      {"12.5", true, 125},
      {"1.234,5", true, 1234.5},
      {" -3 ", false, -3},
      {"1.234.5", false, std::nullopt},
      {"", false, std::nullopt},
      {"abc", true, std::nullopt},
      {"5e3", false, 5000},
      {"5e", false, std::nullopt},
      {",5", false, std::nullopt},
      {".5", false, 0.5},
      {"1e999", false, std::nullopt},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(ParseRegional(c.text), c.want) << c.text << " comma=" << c.comma;
    // IsNumeric must agree with ParseRegional, so that a text that passes the test can also be
    // read.
    EXPECT_EQ(IsNumeric(c.text), c.want.has_value()) << c.text;
  }
}

TEST(Rounding, HalvesGoToTheEvenNeighbourAndOverflowFails) {
  EXPECT_EQ(RoundToInt16(2.5), int16_t(2));
  EXPECT_EQ(RoundToInt16(3.5), int16_t(4));
  EXPECT_EQ(RoundToInt16(-2.5), int16_t(-2));
  EXPECT_EQ(RoundToInt16(-0.4), int16_t(0));
  EXPECT_EQ(RoundToInt16(32767.4), int16_t(32767));
  // The range applies to the rounded value: 32767.5 goes to the even 32768 and fails, while
  // -32768.5 goes to -32768 and still fits.
  EXPECT_EQ(RoundToInt16(32767.5), std::nullopt);
  EXPECT_EQ(RoundToInt16(-32768.5), int16_t(-32768));
  EXPECT_EQ(RoundToInt16(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(RoundToInt32(2147483647.5), std::nullopt);
  // The lowest int32 is written as a difference because 2147483648 does not fit an int before the
  // minus sign is applied.
  EXPECT_EQ(RoundToInt32(-2147483648.4), int32_t(-2147483647 - 1));
  EXPECT_EQ(RoundToInt32(1e300), std::nullopt);
}

TEST(FormatNumber, PatternsPadAndRoundHalvesAwayFromZero) {
  // Halves go away from zero here, so 2.5 gives 3 where RoundToInt16 gives 2. The half is judged
  // on the decimal digits: the double for 0.15 lies just below it, yet 0.2 is wanted. Zeros in the
  // pattern are a minimum width, so 1234 is not cut, and a value that rounds to zero loses its
  // minus sign.
  struct Case {
    double x;
    const char* pattern;
    bool comma;
    const char* want;
  } cases[] = {
      {45, "000", false, "045"},    {7.6, "000", false, "008"},    {-45, "000", false, "-045"},
      {1234, "000", false, "1234"}, {2.5, "#0", false, "3"},       {-2.5, "#0", false, "-3"},
      {0.4, "#0", false, "0"},      {-0.4, "#0", false, "0"},      {3.25, "#0.0", false, "3.3"},
      {3.25, "#0.0", true, "3,3"},  {0.15, "#0.0", false, "0.2"},  {9.96, "#0.0", false, "10.0"},
      {0.04, "#0.0", false, "0.0"}, {359.99, "000", false, "360"}, {12, "#", false, "12"},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(FormatNumber(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
  }
}

TEST(FormatNumber, OptionalDecimalsAndFixedShowWhatIsSignificant) {
  // A 0 after the point forces a digit and a # shows one only if it is significant: with ##0.0###,
  // 12 becomes 12.0 and 0.12345 becomes 0.1235. If no decimals remain, the separator goes too, so
  // 5.004 with 0.## is 5. Without a 0 before the point, a value that rounds to zero gives an empty
  // text.
  struct Case {
    double x;
    const char* pattern;
    bool comma;
    const char* want;
  } cases[] = {
      {2.5, "Fixed", false, "2.50"},
      {-0.004, "Fixed", false, "0.00"},
      {99999, "Fixed", true, "99999,00"},
      {0.12345, "##0.0###", false, "0.1235"},
      {12, "##0.0###", false, "12.0"},
      {0.5, "0.####", false, "0.5"},
      {5, "0.####", false, "5"},
      {5.004, "0.##", true, "5"},
      {1.46, "0.#", false, "1.5"},
      {2.4, "###", false, "2"},
      {0.4, "###", false, ""},
      {0.0625, "0.000", false, "0.063"},
      {-0.3456, "#0.000", false, "-0.346"},
      {30.04, "000.0", false, "030.0"},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(FormatNumber(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
  }
}

TEST(GeneralForms, FifteenAndSevenDigitTexts) {
  EXPECT_EQ(GeneralNumber(45), "45");
  EXPECT_EQ(GeneralNumber(22.5), "22.5");
  EXPECT_EQ(GeneralNumber(-0.5), "-0.5");
  // The sum is stored as 0.30000000000000004; fifteen digits round the excess away.
  EXPECT_EQ(GeneralNumber(0.1 + 0.2), "0.3");
  EXPECT_EQ(GeneralNumber(1e-5), "1E-05");
  EXPECT_EQ(GeneralNumber(0.0001), "0.0001");
  // 1e15 needs sixteen digits and so switches to the exponent form, while the fifteen digits of
  // the next value are written out. The 7-digit form switches in the same way between 1234567 and
  // 1e7.
  EXPECT_EQ(GeneralNumber(1e15), "1E+15");
  EXPECT_EQ(GeneralNumber(123456789012345.0), "123456789012345");
  EXPECT_EQ(GeneralNumber(3.14159265358979), "3.14159265358979");
  EXPECT_EQ(SingleText(1.0471975512f), "1.047198");
  EXPECT_EQ(SingleText(1234567.0f), "1234567");
  EXPECT_EQ(SingleText(1e7f), "1E+07");
  {
    ScopedDecimalComma regional(true);
    EXPECT_EQ(GeneralNumber(22.5), "22,5");
    EXPECT_EQ(SingleText(-0.25f), "-0,25");
  }
}

// The general format of 7 significant digits as the C library writes it, with
// the program's E and separator.
std::string SevenDigitReference(float x) {
  // NaN has to be sorted out first since it fails the comparisons that follow. Zero has its own
  // line because to_chars would write negative zero as -0, and the program writes 0.
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  if (x == 0) return "0";
  char buf[32];
  // Seven digits of the float's exact value, halves to even: 12345675 becomes 1.234568e+07 and
  // 12345665 becomes 1.234566e+07.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 7);
  std::string out(buf, r.ptr);
  for (char& c : out) c = c == 'e' ? 'E' : c == '.' ? RegionalDecimal() : c;
  return out;
}

TEST(GeneralForms, SevenDigitTextsOfFloatsEverywhereInTheirRange) {
  std::vector<float> values;
  // Every magnitude, finely: a stride through all bit patterns, and the
  // neighbours of each power of ten, where the exponent and the form change.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 10007)
    values.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits)));
  for (int k = -45; k <= 38; ++k) {
    float p = std::pow(10.0f, static_cast<float>(k));
    // Steps back 40 floats so that the 80 taken next cover both sides of the power of ten.
    for (int step = 0; step < 40; ++step) p = std::nextafter(p, 0.0f);
    for (int step = 0; step < 80;
         ++step, p = std::nextafter(p, std::numeric_limits<float>::infinity())) {
      values.push_back(p);
      values.push_back(-p);
    }
  }
  // Exact halves at the eighth digit round to the even neighbour; values just
  // beside them, and those that round up into a new exponent.
  for (float v : {1048576.5f, 1048577.5f, 12345675.0f, 12345665.0f, 9999999.5f, 99999995.0f, 0.5f,
                  0.25f, 0.125f, 8388607.5f, 16777215.0f, 9999999.0f, 999999.94f, 0.000099999997f,
                  0.0001f, 1e-5f, 3.4028235e38f, 1.17549435e-38f, 1e-45f})
    for (float w :
         {v, std::nextafter(v, 0.0f), std::nextafter(v, std::numeric_limits<float>::infinity())}) {
      values.push_back(w);
      values.push_back(-w);
    }
  values.push_back(std::numeric_limits<float>::infinity());
  values.push_back(-std::numeric_limits<float>::infinity());
  values.push_back(-0.0f);

  for (bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    std::size_t wrong = 0;
    for (float v : values) {
      const std::string want = SevenDigitReference(v);
      // The text is taken by the returned length, so the test does not count on a terminating zero
      // in the buffer.
      char buf[kSingleTextMax];
      const std::size_t n = SingleTextInto(v, buf);
      if (std::string(buf, n) != want || SingleText(v) != want) {
        // Mismatches are all counted but only the first ten are printed, which keeps a broad
        // failure readable.
        if (++wrong <= 10)
          ADD_FAILURE() << std::bit_cast<uint32_t>(v) << ": " << std::string(buf, n)
                        << " instead of " << want;
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

// A float's text is read back only when it is exactly the text SingleText
// writes for the float it reads as; compared with a full reading of every
// text, for the float's own texts and for texts one step away from them.
TEST(GeneralForms, AFloatTextReadsBackOnlyWhenItIsTheFloatsOwn) {
  // The reference reads the text in full, writes the value again with SingleText and accepts only
  // if the same text comes back: 0.5 passes, while 0.10 returns as 0.1 and fails. It also reports
  // which separator it met, or 0 for none.
  auto fullReading = [](const std::string& text, float& value, char& separator) {
    separator = 0;
    std::string c = text;
    for (char& ch : c) {
      if (ch != '.' && ch != ',') continue;
      // A second separator of either kind refuses the text, so neither is taken as a grouping
      // mark.
      if (separator != 0) return false;
      separator = ch;
      ch = '.';
    }
    const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), value);
    if (text.empty() || text.size() > 24 || ec != std::errc() || end != c.data() + c.size() ||
        std::isnan(value))
      return false;
    std::string again = SingleText(value);
    // SingleText writes the regional separator, so it is replaced by the one found in the input.
    // That lets 1,5 be read under a period as well.
    for (char& ch : again) ch = ch == RegionalDecimal() && separator != 0 ? separator : ch;
    return again == text;
  };
  std::vector<std::string> texts = {"0",       "-0",    "00",     "0.0",     "0.5",     ".5",
                                    "5.",      "-",     "",       "1e5",     "1E+07",   "12345678",
                                    "0.00001", "1E-05", "0.0001", "1234567", "9999999", "Inf",
                                    "-Inf",    "NaN",   "+3",     "1.5.2",   "0.10",    "007",
                                    "1,5",     "1.5,2", "-0,25",  "2,5E+07"};
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40009) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (std::isnan(v)) continue;
    const std::string own = SingleText(v);
    texts.push_back(own);
    // An added or removed character may yield another float's own text, as 12 becomes 120, or a
    // text no float writes, as 0.5 becomes 0.50. So the reference decides what is expected, not
    // the list.
    texts.push_back(own + "0");
    texts.push_back(own.substr(0, own.size() - 1));
    char buf[40];
    // Eight significant digits are one more than SingleText writes, which brings in near misses as
    // well as short values that print alike.
    std::snprintf(buf, sizeof buf, "%.8g", static_cast<double>(v));
    texts.push_back(buf);
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
    texts.push_back(buf);
  }
  for (bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    std::size_t wrong = 0, read = 0;
    for (const std::string& written : texts)
      for (const char separator : {'.', ','}) {
        std::string text = written;
        for (char& ch : text) ch = ch == '.' ? separator : ch;
        float want = 0, got = 0;
        char wantSeparator = 0, gotSeparator = 0;
        const bool expected = fullReading(text, want, wantSeparator);
        const bool actual = ReadSingleText(text, got, gotSeparator);
        read += actual;
        if (actual != expected ||
            (expected && (std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(want) ||
                          gotSeparator != wantSeparator)))
          if (++wrong <= 10) ADD_FAILURE() << '"' << text << "\" read " << actual << " " << got;
      }
    EXPECT_EQ(wrong, 0u);
    // Guards against passing because both readings refuse. Each float adds five texts, and its own
    // is tried with two separators, so about two readings for five texts are due, more than a
    // third.
    EXPECT_GT(read, texts.size() / 3);  // the floats' own texts at least
  }
}

// The number a float's seven-digit text reads as, reckoned without the text:
// halves to even on the float's exact value, carries into a new digit, and
// every magnitude, against the text itself read back.
TEST(SingleValue, IsTheNumberOfTheSevenDigitText) {
  // The value -1 stands for a text that cannot be read, so the comparison fails instead of
  // stopping the test.
  auto viaText = [](float x) { return ParseRegional(SingleText(x)).value_or(-1); };
  const float cases[] = {
      1.0471975512f, 0.5235988f, 5.4321234f,  6.2831855f,   4.712389f,       -9999.0f,   1.0f,
      0.1f,          1000000.5f, 1000001.5f,  12345675.0f,  12345665.0f,     9999999.5f, 99999.995f,
      1e-5f,         1.5e-4f,    3.4e38f,     -3.4e38f,     1.17549435e-38f, 1e-45f,     7e-17f,
      2e29f,         1e28f,      16777215.0f, 0.099999994f, 9.999999e-5f};
  for (const float x : cases) {
    EXPECT_EQ(SingleValue(x), viaText(x)) << SingleText(x);
    EXPECT_EQ(SingleValue(-x), -viaText(x)) << SingleText(x);
  }
  EXPECT_EQ(SingleValue(0.0f), 0);
  EXPECT_TRUE(std::isinf(SingleValue(std::numeric_limits<float>::infinity())));
  // Floats of every exponent, and the radians of whole and tenth degrees.
  uint32_t seed = 7;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    float x = 0;
    // The seed is fixed, so a failure repeats with the same floats. In a generator of this kind
    // the low bits repeat after short cycles, so high bits are mixed into them.
    const uint32_t bits = seed ^ (seed >> 13);
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(SingleValue(x), viaText(x)) << SingleText(x) << " bits " << bits;
  }
  // Covers ten full turns each way in steps of a tenth of a degree, since 36000 tenths are 3600
  // degrees.
  for (int tenth = -36000; tenth <= 36000; ++tenth) {
    const auto x = static_cast<float>(tenth * 3.14159265358979 / 1800);
    ASSERT_EQ(SingleValue(x), viaText(x)) << SingleText(x);
  }
  // Under a comma the text differs; its number does not.
  ScopedDecimalComma regional(true);
  // The wanted value is the double nearest to the decimal 0.5235988. Merely widening the float
  // would give a slightly different number and fail.
  EXPECT_EQ(SingleValue(0.5235988f), 0.5235988);
}

TEST(PrintFormSingle, LeadingBlankNoLeadingZeroTrailingBlank) {
  // The leading blank holds the place of a minus sign, so -0.25 has none. The zero before the
  // separator is dropped, but a plain 0 keeps its digit.
  EXPECT_EQ(PrintFormSingle(0.25f), " .25 ");
  EXPECT_EQ(PrintFormSingle(-0.25f), "-.25 ");
  EXPECT_EQ(PrintFormSingle(0.0f), " 0 ");
  EXPECT_EQ(PrintFormSingle(12.5f), " 12.5 ");
  ScopedDecimalComma regional(true);
  EXPECT_EQ(PrintFormSingle(12.5f), " 12,5 ");
}

TEST(Truth, TextsAndNumbers) {
  EXPECT_EQ(TruthText(true), "True");
  EXPECT_EQ(ParseTruth("TRUE"), true);
  EXPECT_EQ(ParseTruth("false"), false);
  // A number counts as true when it is not zero, and the words are matched without regard to case.
  EXPECT_EQ(ParseTruth("-1"), true);
  EXPECT_EQ(ParseTruth("0"), false);
  EXPECT_EQ(ParseTruth("maybe"), std::nullopt);
}

TEST(Tagged, ArithmeticReadingAndText) {
  // A value with nothing in it counts as 0, but an empty text has no number at all. True counts as
  // -1. Equality includes the kind held, so the same 1 in 16 and in 32 bits differs.
  EXPECT_EQ(Tagged().number(), 0.0);
  EXPECT_EQ(Tagged(int16_t(7)).number(), 7.0);
  EXPECT_EQ(Tagged(true).number(), -1.0);
  EXPECT_EQ(Tagged("12.5").number(), 12.5);
  EXPECT_EQ(Tagged("").number(), std::nullopt);
  EXPECT_EQ(Tagged("abc").number(), std::nullopt);
  EXPECT_EQ(Tagged(1.0471975512f).text(), "1.047198");
  EXPECT_EQ(Tagged(0.5).text(), "0.5");
  EXPECT_EQ(Tagged(false).text(), "False");
  EXPECT_EQ(Tagged().text(), "");
  EXPECT_FALSE(Tagged(int16_t(1)) == Tagged(int32_t(1)));
}

TEST(ParseLocaleNumber, ReadsEitherSeparatorUnderBothRegionalSettings) {
  // Either separator is taken as the decimal one when it stands alone: under a period 12,5 gives
  // 12.5 here, where ParseRegional gives 125. Unreadable or overflowing text gives 0, which a
  // caller cannot tell from a typed 0.
  struct Case {
    const char* text;
    bool comma;
    double want;
  } cases[] = {
      {"12,5", false, 12.5},
      {"12.5", false, 12.5},
      {"12.5", true, 12.5},
      {"12,5", true, 12.5},
      {"", false, 0},
      {"abc", true, 0},
      {"1.234.5", false, 0},
      {"1,234", false, 1.234},
      {" -7 ", true, -7},
      {"1e300", false, 1e300},
      {"1e999", false, 0},
      // A text that already holds the regional separator is not swapped: its other
      // separator groups thousands.
      {"1,234.5", false, 1234.5},
      {"1.234,5", true, 1234.5},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_DOUBLE_EQ(ParseLocaleNumber(c.text, c.comma), c.want) << c.text << " comma=" << c.comma;
    EXPECT_DOUBLE_EQ(ParseLocaleNumber(Tagged(c.text), c.comma), c.want) << c.text;
  }
}

TEST(ParseLocaleNumber, NumbersGoThroughTheirFifteenDigitText) {
  for (bool comma : {false, true}) {
    ScopedDecimalComma regional(comma);
    // Exact equality holds because the sum passes through its text 0.3 and is read again. The flag
    // matches the region in force, so the text is read with the separator it was written with.
    EXPECT_EQ(ParseLocaleNumber(0.1 + 0.2, comma), 0.3);
    EXPECT_EQ(ParseLocaleNumber(Tagged(int16_t(45)), comma), 45.0);
    EXPECT_EQ(ParseLocaleNumber(Tagged(), comma), 0.0);
    EXPECT_EQ(ParseLocaleNumber(Tagged(0.25f), comma), 0.25);
  }
}

TEST(SwapDecimalSeparator, ChangesOnlyTheFirstForeignSeparator) {
  // The target is a period unless the flag asks for a comma. Only the first foreign separator
  // changes, so 1,5,6 becomes 1.5,6.
  EXPECT_EQ(SwapDecimalSeparator("1,5"), "1.5");
  EXPECT_EQ(SwapDecimalSeparator("1,5,6", false), "1.5,6");
  EXPECT_EQ(SwapDecimalSeparator("1.5", true), "1,5");
  EXPECT_EQ(SwapDecimalSeparator("1.5", false), "1.5");
  EXPECT_EQ(SwapDecimalSeparator("", true), "");
}

}  // namespace
}  // namespace tv
