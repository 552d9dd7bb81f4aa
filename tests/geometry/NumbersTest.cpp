#include "geometry/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geometry/Tagged.h"

namespace tv {
namespace {

TEST(Val, ReadsTheLeadingNumberWithAPeriodOnly) {
  struct Case { const char* text; double want; } cases[] = {
      {"45", 45},        {"  4 5 ", 45},    {"12.5abc", 12.5}, {"12,5", 12},   {"-3.2e2x", -320},
      {"1D2", 100},      {".5", 0.5},       {"-", 0},          {"abc", 0},     {"", 0},
      {"1e", 1},         {"+7", 7},         {"\t9\n1", 91},    {"1e400", 0},
  };
  for (auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.want) << c.text;
}

TEST(RegionalNumbers, FollowTheInjectedSeparator) {
  struct Case { const char* text; bool comma; std::optional<double> want; } cases[] = {
      {"12.5", false, 12.5},     {"12,5", false, 125},     {"1,234.5", false, 1234.5},
      {"12,5", true, 12.5},      {"12.5", true, 125},      {"1.234,5", true, 1234.5},
      {" -3 ", false, -3},       {"1.234.5", false, std::nullopt},
      {"", false, std::nullopt}, {"abc", true, std::nullopt}, {"5e3", false, 5000},
      {"5e", false, std::nullopt}, {",5", false, std::nullopt}, {".5", false, 0.5},
      {"1e999", false, std::nullopt},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(ParseRegional(c.text), c.want) << c.text << " comma=" << c.comma;
    EXPECT_EQ(IsNumeric(c.text), c.want.has_value()) << c.text;
  }
}

TEST(Rounding, HalvesGoToTheEvenNeighbourAndOverflowFails) {
  EXPECT_EQ(RoundToInt16(2.5), int16_t(2));
  EXPECT_EQ(RoundToInt16(3.5), int16_t(4));
  EXPECT_EQ(RoundToInt16(-2.5), int16_t(-2));
  EXPECT_EQ(RoundToInt16(-0.4), int16_t(0));
  EXPECT_EQ(RoundToInt16(32767.4), int16_t(32767));
  EXPECT_EQ(RoundToInt16(32767.5), std::nullopt);
  EXPECT_EQ(RoundToInt16(-32768.5), int16_t(-32768));
  EXPECT_EQ(RoundToInt16(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(RoundToInt32(2147483647.5), std::nullopt);
  EXPECT_EQ(RoundToInt32(-2147483648.4), int32_t(-2147483647 - 1));
  EXPECT_EQ(RoundToInt32(1e300), std::nullopt);
}

TEST(FormatNumber, PatternsPadAndRoundHalvesAwayFromZero) {
  struct Case { double x; const char* pattern; bool comma; const char* want; } cases[] = {
      {45, "000", false, "045"},      {7.6, "000", false, "008"},   {-45, "000", false, "-045"},
      {1234, "000", false, "1234"},   {2.5, "#0", false, "3"},      {-2.5, "#0", false, "-3"},
      {0.4, "#0", false, "0"},        {-0.4, "#0", false, "0"},     {3.25, "#0.0", false, "3.3"},
      {3.25, "#0.0", true, "3,3"},    {0.15, "#0.0", false, "0.2"}, {9.96, "#0.0", false, "10.0"},
      {0.04, "#0.0", false, "0.0"},   {359.99, "000", false, "360"}, {12, "#", false, "12"},
  };
  for (auto& c : cases) {
    ScopedDecimalComma regional(c.comma);
    EXPECT_EQ(FormatNumber(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
  }
}

TEST(FormatNumber, OptionalDecimalsAndFixedShowWhatIsSignificant) {
  struct Case { double x; const char* pattern; bool comma; const char* want; } cases[] = {
      {2.5, "Fixed", false, "2.50"},     {-0.004, "Fixed", false, "0.00"},
      {99999, "Fixed", true, "99999,00"}, {0.12345, "##0.0###", false, "0.1235"},
      {12, "##0.0###", false, "12.0"},   {0.5, "0.####", false, "0.5"},
      {5, "0.####", false, "5"},         {5.004, "0.##", true, "5"},
      {1.46, "0.#", false, "1.5"},       {2.4, "###", false, "2"},
      {0.4, "###", false, ""},           {0.0625, "0.000", false, "0.063"},
      {-0.3456, "#0.000", false, "-0.346"}, {30.04, "000.0", false, "030.0"},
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
  EXPECT_EQ(GeneralNumber(0.1 + 0.2), "0.3");
  EXPECT_EQ(GeneralNumber(1e-5), "1E-05");
  EXPECT_EQ(GeneralNumber(0.0001), "0.0001");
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

// The number a float's seven-digit text reads as, reckoned without the text:
// halves to even on the float's exact value, carries into a new digit, and
// every magnitude, against the text itself read back.
TEST(SingleValue, IsTheNumberOfTheSevenDigitText) {
  auto viaText = [](float x) { return ParseRegional(SingleText(x)).value_or(-1); };
  const float cases[] = {
      1.0471975512f, 0.5235988f, 5.4321234f, 6.2831855f, 4.712389f, -9999.0f, 1.0f, 0.1f,
      1000000.5f,   1000001.5f,  12345675.0f, 12345665.0f, 9999999.5f, 99999.995f, 1e-5f,
      1.5e-4f,      3.4e38f,     -3.4e38f,   1.17549435e-38f, 1e-45f, 7e-17f, 2e29f, 1e28f,
      16777215.0f,  0.099999994f, 9.999999e-5f};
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
    const uint32_t bits = seed ^ (seed >> 13);
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(SingleValue(x), viaText(x)) << SingleText(x) << " bits " << bits;
  }
  for (int tenth = -36000; tenth <= 36000; ++tenth) {
    const auto x = static_cast<float>(tenth * 3.14159265358979 / 1800);
    ASSERT_EQ(SingleValue(x), viaText(x)) << SingleText(x);
  }
  // Under a comma the text differs; its number does not.
  ScopedDecimalComma regional(true);
  EXPECT_EQ(SingleValue(0.5235988f), 0.5235988);
}

TEST(PrintFormSingle, LeadingBlankNoLeadingZeroTrailingBlank) {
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
  EXPECT_EQ(ParseTruth("-1"), true);
  EXPECT_EQ(ParseTruth("0"), false);
  EXPECT_EQ(ParseTruth("maybe"), std::nullopt);
}

TEST(Tagged, ArithmeticReadingAndText) {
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
  struct Case { const char* text; bool comma; double want; } cases[] = {
      {"12,5", false, 12.5},      {"12.5", false, 12.5},     {"12.5", true, 12.5},
      {"12,5", true, 12.5},       {"", false, 0},            {"abc", true, 0},
      {"1.234.5", false, 0},      {"1,234", false, 1.234},   {" -7 ", true, -7},
      {"1e300", false, 1e300},    {"1e999", false, 0},
      // A text that already holds the regional separator is not swapped: its other
      // separator groups thousands.
      {"1,234.5", false, 1234.5}, {"1.234,5", true, 1234.5},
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
    EXPECT_EQ(ParseLocaleNumber(0.1 + 0.2, comma), 0.3);
    EXPECT_EQ(ParseLocaleNumber(Tagged(int16_t(45)), comma), 45.0);
    EXPECT_EQ(ParseLocaleNumber(Tagged(), comma), 0.0);
    EXPECT_EQ(ParseLocaleNumber(Tagged(0.25f), comma), 0.25);
  }
}

TEST(SwapDecimalSeparator, ChangesOnlyTheFirstForeignSeparator) {
  EXPECT_EQ(SwapDecimalSeparator("1,5"), "1.5");
  EXPECT_EQ(SwapDecimalSeparator("1,5,6", false), "1.5,6");
  EXPECT_EQ(SwapDecimalSeparator("1.5", true), "1,5");
  EXPECT_EQ(SwapDecimalSeparator("1.5", false), "1.5");
  EXPECT_EQ(SwapDecimalSeparator("", true), "");
}

}  // namespace
}  // namespace tv
