#include "data/FastLines.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "data/LineFields.h"
#include "data/PlotRecord.h"
#include "data/PointStore.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"

namespace tv {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Most fraction digits of an orientation read here: the pole's trend is then
// rounded exactly as its three-digit text rounds it.
constexpr int kAngleFraction = 6;
// Most digits of any number read here: each is then one exact division, the
// value the regional reading gives.
constexpr int kMostDigits = 15;

// A plain number: an optional minus, digits, and the regional separator with
// digits. Other forms ("+5", "1e3", "1,234" under a period, blanks) are left to
// the line-by-line path.
bool PlainNumber(std::string_view s, char decimal, int maxFraction, double& value) {
  std::size_t k = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++k;
  uint64_t m = 0;
  int digits = 0, fraction = 0;
  const std::size_t start = k;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9')
    m = m * 10 + static_cast<uint64_t>(s[k++] - '0');
  digits = static_cast<int>(k - start);
  if (digits == 0) return false;
  if (k < s.size()) {
    if (s[k] != decimal) return false;
    const std::size_t after = ++k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9')
      m = m * 10 + static_cast<uint64_t>(s[k++] - '0');
    fraction = static_cast<int>(k - after);
    if (fraction == 0 || k != s.size() || fraction > maxFraction) return false;
    digits += fraction;
  }
  if (digits > kMostDigits) return false;
  const double v =
      fraction == 0 ? static_cast<double>(m) : static_cast<double>(m) / kPowersOfTen[fraction];
  value = negative ? -v : v;
  return true;
}

// The plunge of a plane's pole as the store reads it back from its 15-digit text.
// The text is made once for each dip a thread meets: a file holds few
// distinct dips (901 in tenths of degrees).
double PolePlunge(double dip) {
  const double v = 90 - std::fabs(dip);
  if (v == std::trunc(v)) return v;
  struct Known {
    double plunge = std::numeric_limits<double>::quiet_NaN(), read = 0;
  };
  thread_local std::array<Known, 1024> known;
  Known& slot = known[static_cast<std::size_t>(std::fabs(dip) * 10) & (known.size() - 1)];
  if (slot.plunge == v) return slot.read;
  char buf[40];
  const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  double read = 0;
  std::from_chars(buf, written.ptr, read, std::chars_format::general);
  slot = {v, read};
  return read;
}

// The trend of a plane's pole as read back from its "000" text: the opposite
// direction rounded half away from zero (no text is "-0").
double PoleTrend(double azimuth) {
  const double x = azimuth >= 180 ? azimuth - 180 : azimuth + 180;
  if (x == std::trunc(x)) return x;
  const double r = std::round(x);
  return r == 0 ? 0.0 : r;
}

}  // namespace

std::optional<FastLineFormat> FastFormatOf(const PlotRecord& record, int16_t fields,
                                           PrimaryDataType primaryType,
                                           SecondaryDataType secondaryType, int16_t planeConvention,
                                           int16_t quadrant, bool plotSecondary,
                                           const PointFields& held, const ColumnMap& columnMap,
                                           const std::string& delimiters, bool decimalIsComma) {
  if (fields < 1 || quadrant != 0 || secondaryType != SecondaryDataType::kNone || plotSecondary ||
      held.secondary || held.line || held.text)
    return std::nullopt;
  // Points of another kind than the plot's main points become its kind one by one.
  if (record.Overlays(0, 0) == 0 && !JoinsAsRead(record, primaryType)) return std::nullopt;
  FastLineFormat f;
  if (primaryType == PrimaryDataType::kDirections && record.Overlays(0, 0) == 0) {
    f.kind = FastLineFormat::Kind::Directions;
  } else if (primaryType == PrimaryDataType::kPlanes) {
    if (HasSense(planeConvention) || IsRightHandRule(planeConvention)) return std::nullopt;
    f.kind = FastLineFormat::Kind::Planes;
  } else {
    f.kind = FastLineFormat::Kind::Lines;
  }
  f.fields = fields;
  auto column = [&](int slot) {
    const int32_t c = SlotColumn(columnMap[static_cast<std::size_t>(slot)]);
    return c >= 1 && c <= fields ? c : -1;
  };
  f.dipColumn = column(kDipSlot);
  f.azimuthColumn = column(kAzimuthSlot);
  if (f.azimuthColumn < 0 || (f.kind != FastLineFormat::Kind::Directions && f.dipColumn < 0))
    return std::nullopt;
  if (held.number) {
    f.numberColumn = column(kNumberSlot);
    if (f.numberColumn < 0) return std::nullopt;
  }
  f.pole = HeldAsPole(record, primaryType, secondaryType, plotSecondary);
  f.projection = Projection(record.PlotType);
  f.decimal = decimalIsComma ? ',' : '.';
  f.delimiters = delimiters;
  return f;
}

bool ReadFastLine(std::string_view line, const FastLineFormat& f, FastPoint& point) {
  std::size_t b = 0, e = line.size();
  while (b < e && line[b] == ' ') ++b;
  while (e > b && line[e - 1] == ' ') --e;
  const std::string_view text = line.substr(b, e - b);
  // Blank, parameter and comment lines are the line-by-line path's.
  if (text.empty() || text[0] == '/' || text[0] == ';' || text[0] == '*') return false;
  constexpr int32_t kMostFields = 64;
  if (f.fields > kMostFields) return false;
  std::string_view fields[kMostFields + 1];
  if (CutLineFields(text, f.fields, f.delimiters, fields) != f.fields) return false;

  double dip = 0, azimuth = 0;
  if (!PlainNumber(fields[f.azimuthColumn], f.decimal, kAngleFraction, azimuth)) return false;
  if (f.kind == FastLineFormat::Kind::Directions) {
    if (azimuth < 0 || azimuth > 360) return false;
  } else {
    if (!PlainNumber(fields[f.dipColumn], f.decimal, kAngleFraction, dip)) return false;
    if (std::fabs(dip) > 90 || std::fabs(azimuth) > 360) return false;
  }
  point.number = kMissing;
  if (f.numberColumn >= 0) {
    double number = 0;
    if (!PlainNumber(fields[f.numberColumn], f.decimal, kMostDigits, number)) return false;
    point.number = static_cast<float>(number);
  }

  point.dip = static_cast<int32_t>(RoundHalfEven(dip));
  point.azimuth = static_cast<int32_t>(RoundHalfEven(azimuth));
  const double plunge = f.pole ? PolePlunge(dip) : dip;
  const double trend = f.pole ? PoleTrend(azimuth) : azimuth;
  point.upward = std::signbit(plunge);  // "-0" too

  const double p = DegToRad(plunge), a = DegToRad(trend);
  const float pf = static_cast<float>(p), af = static_cast<float>(a);
  int16_t x = 0, y = 0;
  if (p == kFailedParse || a == kFailedParse || !ProjectPoint(f.projection, pf, af, x, y))
    point.cells = {9999, 9999, -9999.0f, 0.0f};
  else
    point.cells = {x, y, pf, af};
  return true;
}

}  // namespace tv
