#include "geometry/Numbers.h"

#include "geometry/Tagged.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tv {

namespace {

bool gComma = false;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "digits[.digits][e[+-]digits]" (already normalised to C syntax) without
// any locale; nullopt when there is no digit or the value does not fit a double.
std::optional<double> ReadCNumber(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Decimal digits of |x| rounded to `significant` digits: digits without a point
// and the exponent of the first digit (x = 0.d1d2... * 10^(exp+1)).
struct Decimal {
  std::string digits;
  int exp = 0;
};

template <typename Float>
Decimal ToDecimal(Float x, int significant) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                         significant - 1);
  std::string s(buf, r.ptr);
  Decimal d;
  std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (IsDigit(s[i])) d.digits += s[i];
  d.exp = std::atoi(s.c_str() + e + 1);
  return d;
}

void StripTrailingZeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The general form shared by the 15- and 7-digit texts.
std::string GeneralForm(bool negative, Decimal d, int significant, bool leadingZero) {
  StripTrailingZeros(d.digits);
  if (d.digits == "0") return "0";
  const char sep = RegionalDecimal();
  std::string out = negative ? "-" : "";
  if (d.exp >= significant || d.exp < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += sep;
      out += d.digits.substr(1);
    }
    out += 'E';
    out += d.exp < 0 ? '-' : '+';
    int e = std::abs(d.exp);
    if (e < 10) out += '0';
    out += std::to_string(e);
    return out;
  }
  if (d.exp < 0) {
    if (leadingZero) out += '0';
    out += sep;
    out += std::string(static_cast<std::size_t>(-d.exp - 1), '0');
    out += d.digits;
    return out;
  }
  std::size_t whole = static_cast<std::size_t>(d.exp) + 1;
  if (d.digits.size() <= whole) {
    out += d.digits + std::string(whole - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, whole);
    out += sep;
    out += d.digits.substr(whole);
  }
  return out;
}

}  // namespace

void SetDecimalIsComma(bool comma) { gComma = comma; }
bool DecimalIsComma() { return gComma; }
char RegionalDecimal() { return gComma ? ',' : '.'; }
char RegionalThousands() { return gComma ? '.' : ','; }

double Val(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  std::size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') num += '-';
    ++i;
  }
  bool any = false;
  while (i < s.size() && IsDigit(s[i])) num += s[i++], any = true;
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && IsDigit(s[i])) num += s[i++], any = true;
  }
  if (!any) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    bool expDigits = false;
    while (j < s.size() && IsDigit(s[j])) ex += s[j++], expDigits = true;
    if (expDigits) num += ex;
  }
  if (num.back() == '.') num.pop_back();
  if (num == "-" || num.empty()) return 0;
  std::string body = num[0] == '-' ? num.substr(1) : num;
  if (!body.empty() && body[0] == '.') body = "0" + body;
  auto v = ReadCNumber(body);
  if (!v) return 0;
  return num[0] == '-' ? -*v : *v;
}

std::optional<double> ParseRegional(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  std::string_view s = text.substr(b, e - b);
  const char dec = RegionalDecimal(), thou = RegionalThousands();
  {
    // Plain integers, and decimals with a period separator, read as they stand.
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) ++i;
    std::size_t j = i;
    while (j < s.size() && IsDigit(s[j])) ++j;
    if (j > i && j == s.size() && j - i <= 15) {
      long long v = 0;
      for (std::size_t k = i; k < j; ++k) v = v * 10 + (s[k] - '0');
      const double d = static_cast<double>(v);
      return negative ? -d : d;
    }
    if (j > i && dec == '.' && j < s.size() && s[j] == '.') {
      std::size_t k = j + 1;
      while (k < s.size() && IsDigit(s[k])) ++k;
      if (k == s.size() && k > j + 1 && k - i - 1 <= 15) {
        // Up to 15 digits: the digits as a whole number, exact in a double, over
        // an exact power of ten is one correctly rounded division, the value
        // from_chars gives.
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        long long m = 0;
        for (std::size_t d = i; d < k; ++d)
          if (d != j) m = m * 10 + (s[d] - '0');
        const double v = static_cast<double>(m) / kPowers[k - j - 1];
        return negative ? -v : v;
      }
      if (k == s.size() && k > j + 1) {
        double v = 0;
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + k, v, std::chars_format::fixed);
        if (ec == std::errc() && p == s.data() + k && std::isfinite(v)) return negative ? -v : v;
      }
    }
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string num;
  bool any = false;
  while (i < s.size() && (IsDigit(s[i]) || (s[i] == thou && any))) {
    if (s[i] != thou) num += s[i], any = true;
    ++i;
  }
  if (i < s.size() && s[i] == dec) {
    num += '.';
    ++i;
    while (i < s.size() && IsDigit(s[i])) num += s[i++], any = true;
  }
  if (!any) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    ++i;
    num += 'e';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool expDigits = false;
    while (i < s.size() && IsDigit(s[i])) num += s[i++], expDigits = true;
    if (!expDigits) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  if (num[0] == '.') num = "0" + num;
  if (num.back() == '.') num.pop_back();
  auto v = ReadCNumber(num);
  if (!v) return std::nullopt;
  return negative ? -*v : *v;
}

bool IsNumeric(std::string_view text) { return ParseRegional(text).has_value(); }

std::string SwapDecimalSeparator(const std::string& text, bool commaFlag) {
  const char from = commaFlag ? '.' : ',';
  const char to = commaFlag ? ',' : '.';
  std::string out = text;
  std::size_t p = out.find(from);
  if (p != std::string::npos) out[p] = to;
  return out;
}

namespace {

// Where the foreign separator must become the regional one; npos for nowhere.
std::size_t ForeignSeparatorAt(const std::string& text, bool commaFlag) {
  // One pass over the text: this runs for every number of every data line.
  const char foreign = commaFlag ? '.' : ',', regional = commaFlag ? ',' : '.';
  std::size_t at = std::string::npos;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == regional) return std::string::npos;
    if (text[k] == foreign && at == std::string::npos) at = k;
  }
  return at;
}

}  // namespace

void UseRegionalSeparator(std::string& text, bool commaFlag) {
  const std::size_t at = ForeignSeparatorAt(text, commaFlag);
  if (at != std::string::npos) text[at] = commaFlag ? ',' : '.';
}

std::optional<double> ReadLocaleNumber(const std::string& text, bool commaFlag) {
  if (ForeignSeparatorAt(text, commaFlag) == std::string::npos) return ParseRegional(text);
  std::string s = text;
  UseRegionalSeparator(s, commaFlag);
  return ParseRegional(s);
}

double ParseLocaleNumber(const std::string& text, bool commaFlag) {
  if (text.empty()) return 0;
  return ReadLocaleNumber(text, commaFlag).value_or(0);
}

double ParseLocaleNumber(const char* text, bool commaFlag) {
  return ParseLocaleNumber(std::string(text ? text : ""), commaFlag);
}

double ParseLocaleNumber(double value, bool commaFlag) {
  if (!std::isfinite(value)) return 0;
  return ParseRegional(GeneralNumber(value)).value_or(0);
}

double ParseLocaleNumber(const Tagged& value, bool commaFlag) {
  switch (value.kind()) {
    case Tagged::Kind::Empty:
      return 0;
    case Tagged::Kind::Text:
      return ParseLocaleNumber(value.str(), commaFlag);
    case Tagged::Kind::Single:
      return ParseLocaleNumber(value.text(), commaFlag);
    default:
      return ParseLocaleNumber(*value.number(), commaFlag);
  }
}

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  double f = std::floor(x);
  double diff = x - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double Int(double x) { return std::floor(x); }

namespace {

// The whole number nearest x, ties to even, as RoundHalfEven gives it but for
// the sign of a zero, without its branches (the rounding of points and degrees
// runs once or twice per datum): below 2^52, adding 2^52 leaves no fraction,
// and the addition itself rounds to nearest, ties to even.
double NearestWhole(double x) {
  const double a = std::fabs(x);
  if (!(a < 0x1p52)) return x;  // whole already, or not finite
  return std::copysign((a + 0x1p52) - 0x1p52, x);
}

}  // namespace

std::optional<int16_t> RoundToInt16(double x) {
  const double r = NearestWhole(x);
  if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(r);
}

std::optional<int32_t> RoundToInt32(double x) {
  const double r = NearestWhole(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
  return static_cast<int32_t>(r);
}

void WriteWholeNumber(std::string& out, double x, std::size_t minDigits) {
  const long long n = static_cast<long long>(std::fabs(x));
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const std::size_t length = n == 0 ? 0 : static_cast<std::size_t>(end - digits);
  // Made at once, zeros first: this writes every pole of a load.
  out.assign(std::max(minDigits, length) + (x < 0 ? 1 : 0), '0');
  if (x < 0) out[0] = '-';
  std::copy(digits, digits + length, out.end() - static_cast<std::ptrdiff_t>(length));
}

std::string FormatNumber(double x, std::string_view pattern) {
  if (pattern == "Fixed") pattern = "0.00";
  if (!std::isfinite(x)) return GeneralNumber(x);
  // Whole numbers under a whole pattern need no rounding: their digits as they are.
  if (std::fabs(x) < 1e15 && x == std::trunc(x) && pattern.find('.') == std::string_view::npos) {
    std::size_t minWhole = 0;
    for (char c : pattern)
      if (c == '0') ++minWhole;
    std::string out;
    WriteWholeNumber(out, x, minWhole);
    return out;
  }
  const int decimals = pattern.find('.') != std::string_view::npos
                           ? static_cast<int>(pattern.size() - pattern.find('.') - 1)
                           : 0;
  // Decimals written as "#" show only when significant.
  int minDecimals = 0;
  if (pattern.find('.') != std::string_view::npos)
    for (char c : pattern.substr(pattern.find('.') + 1))
      if (c == '0') ++minDecimals;
  std::size_t minWhole = 0;
  for (char c : pattern.substr(0, pattern.find('.')))
    if (c == '0') ++minWhole;
  // Round the 15-digit decimal text, half away from zero, at the pattern's place.
  Decimal d = ToDecimal(x, 15);
  std::string digits = d.digits;
  int exp = d.exp;
  // Place the digits so that the last kept digit is the given decimal.
  int keep = exp + 1 + decimals;  // digits kept from the front
  std::string kept;
  if (keep < 0) {
    kept = "";
  } else if (static_cast<std::size_t>(keep) >= digits.size()) {
    kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
  } else {
    kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
      // Carry the rounding up through the kept digits.
      int i = static_cast<int>(kept.size()) - 1;
      while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0)
        ++kept[static_cast<std::size_t>(i)];
      else
        kept = "1" + kept, ++exp;
    }
  }
  // kept now holds the value times 10^decimals as an integer text.
  std::size_t first = kept.find_first_not_of('0');
  kept = first == std::string::npos ? "" : kept.substr(first);
  bool zero = kept.empty();
  std::string frac, whole;
  if (static_cast<int>(kept.size()) <= decimals) {
    frac = std::string(static_cast<std::size_t>(decimals) - kept.size(), '0') + kept;
  } else {
    whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    frac = kept.substr(kept.size() - static_cast<std::size_t>(decimals));
  }
  if (whole.size() < minWhole) whole = std::string(minWhole - whole.size(), '0') + whole;
  std::string out = (x < 0 && !zero) ? "-" : "";
  out += whole;
  while (static_cast<int>(frac.size()) > minDecimals && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) {
    out += RegionalDecimal();
    out += frac;
  }
  return out;
}

std::string GeneralNumber(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  if (x == 0) return "0";
  // Whole numbers of up to 15 digits are written as they are.
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) return std::to_string(static_cast<long long>(x));
  return GeneralForm(x < 0, ToDecimal(x, 15), 15, true);
}

std::string SingleText(float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  if (x == 0) return "0";
  // The shortest form of 7 significant digits is the general format's own.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 7);
  std::string out(buf, r.ptr);
  for (char& c : out) {
    if (c == 'e')
      c = 'E';
    else if (c == '.')
      c = RegionalDecimal();
  }
  return out;
}

namespace {

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactTen = 22;

// Whether |x| 10^k lies below (-1), on (0) or above (1) n + 1/2, from the
// float's exact binary value.
int SideOfHalf(float x, int k, uint64_t n) {
  int e = 0;
  const double m = std::frexp(std::fabs(static_cast<double>(x)), &e);
  // |x| = M * 2^E with a whole M of 24 bits.
  const auto M = static_cast<unsigned __int128>(std::ldexp(m, 24));
  const int E = e - 24;
  unsigned __int128 num = M, den = 1;
  if (k >= 0) {
    for (int i = 0; i < k; ++i) num *= 10;
  } else {
    for (int i = 0; i < -k; ++i) den *= 10;
  }
  if (E >= 0) {
    num <<= E;
  } else {
    den <<= -E;
  }
  // Compare num / den with n + 1/2, that is 2 num with (2n + 1) den.
  const unsigned __int128 lhs = 2 * num, rhs = (2 * static_cast<unsigned __int128>(n) + 1) * den;
  return lhs < rhs ? -1 : lhs > rhs ? 1 : 0;
}

// SingleValue through the library's own exact conversions, for magnitudes no
// measurement has.
double SingleValueOfText(float x) {
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 7);
  double value = 0;
  std::from_chars(buf, written.ptr, value);
  return value;
}

}  // namespace

double SingleValue(float x) {
  uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  if (biased == 0xFF || (bits & 0x7FFFFFFFu) == 0) return x;  // infinite, NaN or zero
  if (biased == 0) return SingleValueOfText(x);                // below the normal range
  const double a = std::fabs(static_cast<double>(x));
  // 10^k puts the seven digits before the point; the guess from the binary
  // exponent (times log10 2, rounded down) is put right below.
  int k = 6 - ((biased - 127) * 78913 >> 18);
  double scaled = 0;
  for (;;) {
    if (k > kExactTen || k < -kExactTen) return SingleValueOfText(x);
    // One correctly rounded operation on exact operands: the result lies on
    // the same side of every half-way point and power of ten as the exact one.
    scaled = k >= 0 ? a * kExactPowersOfTen[k] : a / kExactPowersOfTen[-k];
    if (scaled < 1e6) {
      ++k;
    } else if (scaled > 1e7) {
      --k;
    } else {
      break;
    }
  }
  auto n = static_cast<uint64_t>(scaled);
  const double rest = scaled - static_cast<double>(n);
  // Data fall either side of the half at random: added, not branched on.
  n += static_cast<uint64_t>(rest > 0.5);
  if (rest == 0.5) {
    const int side = SideOfHalf(x, k, n);
    if (side > 0 || (side == 0 && n % 2 == 1)) ++n;
  }
  if (n == 10000000) {
    n = 1000000;
    if (--k < -kExactTen) return SingleValueOfText(x);
  }
  const double v = k >= 0 ? static_cast<double>(n) / kExactPowersOfTen[k]
                          : static_cast<double>(n) * kExactPowersOfTen[-k];
  return std::copysign(v, static_cast<double>(x));
}

std::string PrintFormSingle(float x) {
  std::string body;
  if (std::isnan(x) || std::isinf(x))
    body = SingleText(x);
  else if (x == 0)
    body = "0";
  else
    body = GeneralForm(x < 0, ToDecimal(x, 7), 7, false);
  if (body[0] != '-') body = " " + body;
  return body + " ";
}

std::string IntText(long long n) { return std::to_string(n); }

std::string TruthText(bool b) { return b ? "True" : "False"; }

std::optional<bool> ParseTruth(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t') s += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (s == "true") return true;
  if (s == "false") return false;
  if (auto v = ParseRegional(text)) return *v != 0;
  return std::nullopt;
}

}  // namespace tv
