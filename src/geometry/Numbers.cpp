#include "geometry/Numbers.h"

#include "geometry/Tagged.h"

#include <array>
#include <bit>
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
      while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
        kept[static_cast<std::size_t>(i--)] = '0';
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

// |x| to 7 significant digits, halves to even: the digits n, a whole number
// of 10^6 to 10^7 - 1, and the power k with |x| 10^k near n. False for zero,
// NaN, the infinities and magnitudes beyond the exact powers of ten or below
// the normal range.
bool SevenDigits(float x, uint64_t& n, int& k) {
  uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  if (biased == 0xFF || biased == 0) return false;  // infinite, NaN, zero or subnormal
  const double a = std::fabs(static_cast<double>(x));
  // 10^k puts the seven digits before the point; the guess from the binary
  // exponent (times log10 2, rounded down) is put right below.
  k = 6 - ((biased - 127) * 78913 >> 18);
  double scaled = 0;
  for (;;) {
    if (k > kExactTen || k < -kExactTen) return false;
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
  n = static_cast<uint64_t>(scaled);
  const double rest = scaled - static_cast<double>(n);
  // Data fall either side of the half at random: added, not branched on.
  n += static_cast<uint64_t>(rest > 0.5);
  if (rest == 0.5) {
    const int side = SideOfHalf(x, k, n);
    if (side > 0 || (side == 0 && n % 2 == 1)) ++n;
  }
  if (n == 10000000) {
    n = 1000000;
    if (--k < -kExactTen) return false;
  }
  return true;
}

// SingleText by the library's general format: exact everywhere, slower.
std::size_t SingleTextExact(float x, char* out) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 7);
  std::size_t n = 0;
  for (const char* p = buf; p != r.ptr; ++p)
    out[n++] = *p == 'e' ? 'E' : *p == '.' ? RegionalDecimal() : *p;
  return n;
}

}  // namespace

namespace {

// "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int k = 0; k < 100; ++k) {
    pairs[2 * k] = static_cast<char>('0' + k / 10);
    pairs[2 * k + 1] = static_cast<char>('0' + k % 10);
  }
  return pairs;
}();

}  // namespace

std::size_t SingleTextInto(float x, char* out) {
  if (std::isnan(x)) {
    std::memcpy(out, "NaN", 3);
    return 3;
  }
  if (std::isinf(x)) {
    if (x < 0) {
      std::memcpy(out, "-Inf", 4);
      return 4;
    }
    std::memcpy(out, "Inf", 3);
    return 3;
  }
  if (x == 0) {
    out[0] = '0';
    return 1;
  }
  uint64_t digits = 0;
  int k = 0;
  if (!SevenDigits(x, digits, k)) return SingleTextExact(x, out);
  const auto n = static_cast<uint32_t>(digits);
  const int e = 6 - k;  // the decimal exponent of the first digit
  const char sep = RegionalDecimal();
  const uint32_t high = n / 10000, low = n % 10000;
  if constexpr (std::endian::native == std::endian::little) {
    // The text is put together in words, character k in byte k, and stored
    // whole: built byte by byte in memory it would be read back before the
    // bytes had all arrived.
    auto pair = [](uint32_t i) {
      uint16_t p = 0;
      std::memcpy(&p, &kDigitPairs[2 * i], 2);
      return uint64_t{p};
    };
    // The seven digits and a zero.
    const uint64_t d = uint64_t{'0' + high / 100} | pair(high % 100) << 8 | pair(low / 100) << 24 |
                       pair(low % 100) << 40 | uint64_t{'0'} << 56;
    // Shown up to the last digit that is not a zero.
    const int used =
        (63 - std::countl_zero((d ^ 0x3030303030303030ull) & 0x00FFFFFFFFFFFFFFull)) / 8 + 1;
    const uint64_t s = static_cast<unsigned char>(sep);
    std::size_t at = 0;
    if (x < 0) out[at++] = '-';
    auto store = [&](std::size_t where, auto word) {
      std::memcpy(out + at + where, &word, sizeof word);
    };
    if (e >= 7 || e < -4) {
      store(0, (d & 0xFF) | s << 8 | (d >> 8) << 16);
      const std::size_t mantissa = used > 1 ? static_cast<std::size_t>(used) + 1 : 1;
      const uint32_t a = static_cast<uint32_t>(std::abs(e));
      store(mantissa, static_cast<uint32_t>('E' | (e < 0 ? '-' : '+') << 8 | pair(a) << 16));
      return at + mantissa + 4;
    }
    if (e >= 0) {
      // The whole digits, the separator, the rest.
      const int whole = (e + 1) * 8;
      const uint64_t below = (uint64_t{1} << whole) - 1;
      store(0, (d & below) | s << whole | (d & ~below) << 8);
      return at +
             (used > e + 1 ? static_cast<std::size_t>(used) + 1 : static_cast<std::size_t>(e) + 1);
    }
    // "0", the separator, the zeros after it, the digits.
    const int lead = (1 - e) * 8;  // 2 to 5 characters
    const uint64_t start = ('0' | s << 8 | 0x3030303030300000ull) & ((uint64_t{1} << lead) - 1);
    store(0, start | d << lead);
    store(8, static_cast<uint32_t>(d >> (64 - lead)));
    return at + static_cast<std::size_t>(1 - e + used);
  } else {
    const char d[7] = {
        static_cast<char>('0' + high / 100),     static_cast<char>('0' + high / 10 % 10),
        static_cast<char>('0' + high % 10),      static_cast<char>('0' + low / 1000),
        static_cast<char>('0' + low / 100 % 10), static_cast<char>('0' + low / 10 % 10),
        static_cast<char>('0' + low % 10)};
    int used = 7;
    while (used > 1 && d[used - 1] == '0') --used;
    std::size_t at = 0;
    if (x < 0) out[at++] = '-';
    if (e >= 7 || e < -4) {
      out[at++] = d[0];
      if (used > 1) {
        out[at++] = sep;
        for (int j = 1; j < used; ++j) out[at++] = d[j];
      }
      out[at++] = 'E';
      out[at++] = e < 0 ? '-' : '+';
      const int a = std::abs(e);
      out[at++] = static_cast<char>('0' + a / 10);
      out[at++] = static_cast<char>('0' + a % 10);
    } else if (e >= 0) {
      for (int j = 0; j <= e; ++j) out[at++] = d[j];
      if (used > e + 1) {
        out[at++] = sep;
        for (int j = e + 1; j < used; ++j) out[at++] = d[j];
      }
    } else {
      out[at++] = '0';
      out[at++] = sep;
      for (int j = -1; j > e; --j) out[at++] = '0';
      for (int j = 0; j < used; ++j) out[at++] = d[j];
    }
    return at;
  }
}

std::string SingleText(float x) {
  char buf[kSingleTextMax];
  return std::string(buf, SingleTextInto(x, buf));
}

namespace {

// Tens a float holds exactly.
constexpr float kFloatTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr uint64_t kWholeTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
// For decimal exponents -4 to 6: the largest binary exponent b at which the
// spacing of floats, 2^(b - 23), is below that of 7 digits, 10^(exponent - 6).
constexpr int kFinestBinary[] = {-11, -7, -4, -1, 3, 6, 9, 13, 16, 19, 22};

// ReadSingleText of texts without an exponent: "[-]digits[separator digits]"
// of at most 7 significant digits. The float is one exact whole number divided
// by an exact power of ten, which the float division rounds once, as a full
// reading would; the text is the float's own when it is in the fixed form the
// general format writes for its exponent and the float's 7 digits are its
// digits. Nothing when the full way must decide.
std::optional<bool> ReadShortSingleText(std::string_view text, char& separator, float& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = *p == '-';
  if (negative) ++p;
  auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  const char* const intStart = p;
  uint64_t whole = 0;
  // Too many digits wrap `whole` round; such texts are sent the full way below.
  for (; p < end && digit(*p); ++p) whole = whole * 10 + static_cast<uint64_t>(*p - '0');
  const std::size_t intDigits = static_cast<std::size_t>(p - intStart);
  std::size_t decimals = 0;
  if (p < end && (*p == '.' || *p == ',')) {
    separator = *p++;
    const char* const fracStart = p;
    for (; p < end && digit(*p); ++p) whole = whole * 10 + static_cast<uint64_t>(*p - '0');
    decimals = static_cast<std::size_t>(p - fracStart);
  }
  if (p != end || intDigits == 0 || decimals > 10 || intDigits + decimals > 18) return std::nullopt;
  if (whole == 0) {
    value = negative ? -0.0f : 0.0f;
    return text == "0";
  }
  int significant = 1;
  while (significant < 8 && whole >= kWholeTens[significant]) ++significant;
  if (significant > 7) return std::nullopt;
  value = static_cast<float>(whole) / kFloatTens[decimals];
  if (negative) value = -value;
  // The fixed form: no leading zero but the one before a fraction, a fraction
  // only with digits and without trailing zeros, and an exponent from -4 to 6.
  const int exponent = significant - 1 - static_cast<int>(decimals);
  if (exponent < -4 || exponent > 6) return false;
  if (exponent >= 0 ? *intStart == '0' : intDigits != 1) return false;
  if (separator != 0 && (decimals == 0 || end[-1] == '0')) return false;
  const uint32_t padded = static_cast<uint32_t>(whole) * kWholeTens[7 - significant];
  // The float lies within half its spacing of the decimal. Where that spacing
  // is below the spacing of 7 digits, the decimal is the float's 7 digits,
  // unless it is a power of ten, whose float may lie in the decade below.
  const int binary = static_cast<int>((std::bit_cast<uint32_t>(value) >> 23) & 0xFF) - 127;
  if (padded != 1000000 && binary <= kFinestBinary[exponent + 4]) return true;
  uint64_t digits = 0;
  int k = 0;
  if (!SevenDigits(value, digits, k)) return std::nullopt;
  return digits == padded && 6 - k == exponent;
}

}  // namespace

bool ReadSingleText(std::string_view text, float& value, char& separator) {
  separator = 0;
  if (text.empty() || text.size() > 24) return false;
  if (const std::optional<bool> read = ReadShortSingleText(text, separator, value)) return *read;
  separator = 0;
  char buf[32];
  for (std::size_t k = 0; k < text.size(); ++k) {
    buf[k] = text[k];
    if (text[k] != '.' && text[k] != ',') continue;
    if (separator != 0) return false;
    separator = text[k];
    buf[k] = '.';
  }
  const auto [end, ec] = std::from_chars(buf, buf + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != buf + text.size() || std::isnan(value)) return false;
  const std::size_t n = SingleTextInto(value, buf);
  const char regional = RegionalDecimal();
  if (separator != 0)
    for (std::size_t k = 0; k < n; ++k)
      if (buf[k] == regional) buf[k] = separator;
  return std::string_view(buf, n) == text;
}

namespace {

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
  if (std::isnan(x) || std::isinf(x) || x == 0) return x;
  uint64_t n = 0;
  int k = 0;
  if (!SevenDigits(x, n, k)) return SingleValueOfText(x);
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
