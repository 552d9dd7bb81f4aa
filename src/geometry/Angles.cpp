/*
 * Reduces angles to one turn, compares directions on the circle, and converts between radians,
 * degrees and text. The degree and radian normalisers share one template, and the sums, shifts and
 * nearness tests build on the radian one. Functions on tagged values first ask for a number, and
 * each has its own answer when there is none: false, zero, the failure constant or the text
 * unchanged. The functions keep no state, so they can be called in any order.
 */
#include "geometry/Angles.h"

#include <cmath>
#include <limits>

#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

// Beyond this many turns the subtraction loop would run for a noticeable time (or
// forever once a turn is below the value's resolution), so the remainder is
// taken directly. Below it the loop is kept so results stay bit-identical.
constexpr double kLoopTurns = 4096;

// The type parameter keeps single-precision input in single arithmetic. NaN has to leave first,
// and infinity too, since subtracting a turn never brings it into range.
template <typename T>
T ReduceClosed(T x, T turn) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return std::numeric_limits<T>::quiet_NaN();
  if (std::fabs(x) > turn * static_cast<T>(kLoopTurns)) {
    T r = std::fmod(x, turn);
    // A zero remainder must land where the loop would have left it: a positive multiple on the
    // full turn, a negative one on 0.
    if (r == 0) return x > 0 ? turn : T(0);
    x = r;
  }
  do {
    if (x > turn) x -= turn;
    if (x < 0) x += turn;
  } while (x > turn || x < 0);
  return x;
}

// Exact for integers: positive multiples of 360 end at 360, negative ones at 0.
long long ReduceClosedInt(long long v) {
  if (v > 360) {
    long long r = v % 360;
    return r == 0 ? 360 : r;
  }
  if (v < 0) {
    // The remainder takes the sign of the dividend: -370 leaves -10, and adding 360 gives 350.
    long long r = v % 360;
    return r == 0 ? 0 : r + 360;
  }
  return v;
}

// A text formatted with a numeric pattern: non-numbers come back unchanged.
std::string FormatText(const std::string& s, std::string_view pattern) {
  auto v = ParseRegional(s);
  return v ? FormatNumber(*v, pattern) : s;
}

}  // namespace

double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

double NormaliseDegrees(double x) { return ReduceClosed(x, 360.0); }

double NormaliseRadians(double x) { return ReduceClosed(x, kTwoPi); }

bool IsUsableAngle(double x) { return std::isfinite(x) && std::fabs(x) < 1e15; }

bool NormaliseDegreesVar(Tagged& x) {
  switch (x.kind()) {
    case Tagged::Kind::Empty:
      return true;
    case Tagged::Kind::Int16:
      x = Tagged(static_cast<int16_t>(ReduceClosedInt(x.i16())));
      return true;
    case Tagged::Kind::Int32:
      x = Tagged(static_cast<int32_t>(ReduceClosedInt(x.i32())));
      return true;
    case Tagged::Kind::Truth:
      // True becomes the integer 359, the same result as reducing -1; False keeps its kind.
      if (x.truth()) x = Tagged(static_cast<int16_t>(359));
      return true;
    case Tagged::Kind::Single:
      x = Tagged(ReduceClosed(x.f32(), 360.0f));
      return true;
    case Tagged::Kind::Double:
      x = Tagged(NormaliseDegrees(x.f64()));
      return true;
    case Tagged::Kind::Text: {
      auto v = x.number();
      if (!v) return false;
      // Text that has to change comes back as a double, so "370" turns into the number 10 while
      // "45" stays text.
      if (*v > 360 || *v < 0) x = Tagged(NormaliseDegrees(*v));
      return true;
    }
  }
  return false;
}

bool NormaliseRadiansVar(Tagged& x) {
  if (x.isEmpty()) return true;
  auto v = x.number();
  if (!v) return false;
  if (*v > kTwoPi || *v < 0) x = Tagged(NormaliseRadians(*v));
  return true;
}

double AddAnglesRad(double a, double b) { return NormaliseRadians(a + b); }

double AzimuthMinus90(double x) { return NormaliseRadians(x - kHalfPi); }

double AzimuthToMathAngle(double x) {
  // North (0) gives pi/2 and south (pi) gives 5pi/2 - pi = 3pi/2.
  return x < kHalfPi ? kHalfPi - std::fabs(x) : kFiveHalfPi - std::fabs(x);
}

double ClockwiseAngleDiff(double from, double to, bool degrees) {
  const double turn = degrees ? 360.0 : kTwoPi;
  double a = std::fabs(from), b = std::fabs(to);
  if (a == turn) a = 0;
  if (b == turn) b = 0;
  if (a == b) return 0;
  double d = b - a;
  // A negative difference means the way crosses north: from 350 to 10 degrees gives 360 - 350 + 10
  // = 20.
  return d > 0 ? d : turn - a + b;
}

bool AngleInArc(double start, double angle, double end, bool degrees) {
  return ArcTest(start, end, degrees).Contains(angle);
}

double NearerAngle(double a, double b, double target) {
  const double na = NormaliseRadians(a), nb = NormaliseRadians(b);
  const double nt = NormaliseRadians(target);
  double d1 = NormaliseRadians(std::fabs(na - nt));
  // The shorter way round counts: readings of 350 and 10 degrees differ by 340, which folds to 20.
  if (d1 > kPi) d1 = kTwoPi - d1;
  double d2 = NormaliseRadians(std::fabs(nb - nt));
  if (d2 > kPi) d2 = kTwoPi - d2;
  return d2 < d1 ? b : a;
}

double ArcSin(double x) {
  if (x == 0) return 0;
  if (std::fabs(x) > 1) x = Sign(x);
  // The ends are answered here because the quotient below would divide by zero at 1 and -1.
  if (std::fabs(x) == 1) return Sign(x) * kHalfPi;
  return std::atan(x / std::sqrt(1 - x * x));
}

double ArcCos(double x) {
  if (std::fabs(x) > 1) x = Sign(x);
  if (x == 1) return 0;
  if (x == -1) return kPi;
  return kHalfPi - std::atan(x / std::sqrt(1 - x * x));
}

double Distance2D(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double RadToDeg(double x) { return x * 180 / kPi; }

double RadToDeg(const Tagged& x) {
  auto v = x.number();
  return v ? RadToDeg(*v) : 0.0;
}

std::optional<std::string> RadToDegText(const Tagged& x) {
  // A non-number converts to 0 first, so it is written "000"; nullopt is left for values out of
  // range.
  auto whole = RoundToInt16(RadToDeg(x));
  if (!whole) return std::nullopt;
  return FormatNumber(*whole, "000");
}

std::optional<std::string> RadToDegIntText(const Tagged& x) {
  auto v = x.number();
  if (!v) return std::string("0");
  auto whole = RoundToInt16(RadToDeg(*v));
  if (!whole) return std::nullopt;
  return IntText(*whole);
}

double DegToRad(double x) {
  double r = x * kPi / 180;
  // An overflowing or NaN result becomes the failure constant, so callers get a finite number.
  return std::isfinite(r) ? r : kFailedParse;
}

double DegToRad(const Tagged& x) {
  auto v = x.number();
  return v ? DegToRad(*v) : kFailedParse;
}

double DegToRadText(std::string_view degrees) {
  auto v = ParseRegional(degrees);
  return v ? DegToRad(*v) : kFailedParse;
}

double DegToRadInt(int16_t n) { return n * kPi / 180; }

double DegTextToRad(const std::string& s) {
  if (s.empty()) return 0;
  auto v = ParseRegional(s);
  return v ? *v * kPi / 180 : 0.0;
}

std::string PadWholeDegrees(const Tagged& x) {
  const std::string s = x.text();
  const std::size_t p = s.find_first_of(".,");
  if (p == std::string::npos) return FormatText(s, "000");
  const std::string whole = p == 0 ? "000" : FormatText(s.substr(0, p), "000");
  // The fraction is cut, not rounded, and the separator found is kept; ".5" becomes "000.5".
  return whole + s[p] + s.substr(p + 1, 2);
}

bool IsWholeNumber(const Tagged& x) {
  auto fromText = ParseRegional(x.text());
  if (!fromText) return false;
  const double value = x.isText() ? *fromText : x.number().value_or(*fromText);
  // Values outside 32 bits fail to round and count as not whole, so FormatWholeOrTenth writes them
  // with a decimal.
  auto rounded = RoundToInt32(value);
  return rounded && static_cast<double>(*rounded) == value;
}

std::string FormatWholeOrTenth(const Tagged& x) {
  if (x.isEmpty()) return "";
  if (x.isText() && !ParseRegional(x.str())) return x.str();
  auto v = x.isText() ? ParseRegional(x.str()) : x.number();
  if (!v) return x.text();
  return FormatNumber(*v, IsWholeNumber(x) ? "#0" : "#0.0");
}

}  // namespace tv
