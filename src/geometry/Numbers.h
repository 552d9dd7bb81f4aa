#pragma once
// Every number <-> text conversion the program relies on, with the semantics
// users' files and stored settings were written under.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

class Tagged;

// The regional decimal separator: read once at start-up, injectable in tests.
void SetDecimalIsComma(bool comma);
bool DecimalIsComma();
char RegionalDecimal();    // ',' or '.'
char RegionalThousands();  // the other one

// Sets the regional separator for the lifetime of a scope (tests).
class ScopedDecimalComma {
 public:
  explicit ScopedDecimalComma(bool comma) : saved_(DecimalIsComma()) { SetDecimalIsComma(comma); }
  ~ScopedDecimalComma() { SetDecimalIsComma(saved_); }
  ScopedDecimalComma(const ScopedDecimalComma&) = delete;
  ScopedDecimalComma& operator=(const ScopedDecimalComma&) = delete;

 private:
  bool saved_;
};

// The leading-number reading: blanks, tabs and line feeds are dropped, then the
// longest leading number is read with the period as the only decimal separator
// (an exponent E or D is accepted); nothing readable gives 0.
double Val(std::string_view text);

// The lenient regional number test: surrounding blanks, a leading sign, the
// regional thousands separator within the whole part, the regional decimal
// separator and an exponent (E or D) are accepted. "12,5" reads as 125 under a
// period separator.
bool IsNumeric(std::string_view text);
// The regional number reading with the same syntax; nullopt when not a number.
std::optional<double> ParseRegional(std::string_view text);

// Reading of numbers typed or stored with either decimal separator. The first
// occurrence of the separator that is not the regional one (per commaFlag) is
// swapped for it, unless the text already holds the regional one ("1,234.5"
// under a period is a thousands-separated number, not a decimal to swap).
// Empty text and anything that does not read as a number give 0. A number is
// taken through its 15-digit text, as the stored forms are.
double ParseLocaleNumber(const std::string& text, bool commaFlag);
// The same reading, telling an unreadable text apart from 0.
std::optional<double> ReadLocaleNumber(const std::string& text, bool commaFlag);
double ParseLocaleNumber(const char* text, bool commaFlag);
double ParseLocaleNumber(double value, bool commaFlag);
double ParseLocaleNumber(const Tagged& value, bool commaFlag);
// With commaFlag the first "." becomes ","; without it the first "," becomes ".".
std::string SwapDecimalSeparator(const std::string& text, bool commaFlag = false);
// Makes a text what the regional reading must see: the first foreign separator
// swapped, unless the text already holds the regional one (then the other one
// is a thousands separator).
void UseRegionalSeparator(std::string& text, bool commaFlag);

// Rounds half to even; nullopt when out of range or not finite (an overflow).
std::optional<int16_t> RoundToInt16(double x);
std::optional<int32_t> RoundToInt32(double x);
// Half to even without a range check, for values already known to fit.
double RoundHalfEven(double x);
// The whole number at or below x (-2.5 gives -3), as the program's rules cut.
double Int(double x);

// Format patterns: "0" a digit always shown, "#" a digit shown only when
// significant, "." the regional separator ("000", "#0", "#0.0", "##0.0###",
// "0.####"; "Fixed" is "0.00"). Halves round away from zero as the platform's
// format patterns do. Without a decimal left to show the separator is left out
// ("0.##" writes 5 as "5").
std::string FormatNumber(double x, std::string_view pattern);
// FormatNumber of a whole x (|x| < 1e15) under a whole pattern of minDigits
// "0"s, written into out in its room (a zero has no digits beyond those).
void WriteWholeNumber(std::string& out, double x, std::size_t minDigits);

// Up to 15 significant digits, E-notation outside 1e-4 .. 1e15 ("1E-05",
// "1E+15"): the text of a 64-bit float and the "General Number" form.
std::string GeneralNumber(double x);
// Up to 7 significant digits: the text of a 32-bit float ("1.047198").
std::string SingleText(float x);
// The same text written into out, which has room for kSingleTextMax
// characters; returns its length.
inline constexpr std::size_t kSingleTextMax = 16;
std::size_t SingleTextInto(float x, char* out);
// The float whose text this is, with '.' or ',' (one of them at most) in place
// of the regional separator: true only when SingleText of the float read, with
// that separator, gives back exactly this text. separator is then the one the
// text holds, 0 for none.
bool ReadSingleText(std::string_view text, float& value, char& separator);
// The number SingleText(x) reads as (1.047198 for 1.0471975512f), reckoned
// without the text; NaN and the infinities as they are.
double SingleValue(float x);
// The print form of a 32-bit float: leading blank for values >= 0, no leading
// zero before the separator, one trailing blank (" .25 ", "-1.5 ").
std::string PrintFormSingle(float x);
// Integer text without padding ("45", "-3").
std::string IntText(long long n);

// Truth texts of the settings store and the platform's truth conversion.
std::string TruthText(bool b);  // "True" / "False"
// "True"/"False" in any case, or a number (non-zero is true); nullopt otherwise.
std::optional<bool> ParseTruth(std::string_view text);

}  // namespace tv
