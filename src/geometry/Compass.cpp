/*
 * Converts between compass names, azimuths and quadrant notation by way of two parallel tables.
 * CompassToAzimuth is the lookup on which the quadrant readers and IsCompassText rest, and it
 * reports failure by overwriting its text argument. Both quadrant readers run the same scan in
 * ReadQuadrant and differ in the number syntax they accept and in how they report a failure: the
 * failure marker or an empty text. AzimuthToQuadrant goes the other way.
 */
#include "geometry/Compass.h"

#include <array>
#include <optional>

#include "geometry/Angles.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"

namespace tv {

namespace {

// Entry k belongs to entry k of kAzimuths, and CompassPointName exposes the same index, so both
// tables must keep one order.
constexpr std::array<const char*, 16> kNames = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
// Each point's azimuth with halves rounded up; north is written 360.
constexpr std::array<int, 16> kAzimuths = {360, 23,  45,  68,  90,  113, 135, 158,
                                           180, 203, 225, 248, 270, 293, 315, 338};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Compares characters as unsigned, so a byte above 127 ranks after '9' even where char is signed.
unsigned char Code(char c) { return static_cast<unsigned char>(c); }

// The three scans shared by both readers; nullopt for any failure.
std::optional<std::string> ReadQuadrant(const std::string& text, bool extended, bool commaFlag) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  std::string prefix, number, suffix;
  // Without `extended` a leading point falls into the prefix, so "N.5E" looks up "N." and fails.
  auto startsNumber = [&](char c) { return IsDigit(c) || (extended && (c == '.' || c == '\'')); };
  while (i < n && !startsNumber(text[i])) {
    if (text[i] != ' ') prefix += text[i];
    ++i;
  }
  if (i == n || prefix.empty()) return std::nullopt;
  while (i < n && Code(text[i]) <= Code('9')) {
    if (text[i] != ' ') number += text[i];
    ++i;
  }
  if (i == n) return std::nullopt;
  // The last character of the text is examined only when the suffix starts there.
  const std::size_t last = i == n - 1 ? i : n - 2;
  for (std::size_t j = i; j <= last; ++j) {
    if (Code(text[j]) < Code('9')) return std::nullopt;
    suffix += text[j];
  }
  if (suffix.empty()) return std::nullopt;
  int p = 0, s = 0;
  CompassToAzimuth(prefix, p);
  CompassToAzimuth(suffix, s);
  if (prefix == kFailureMarkerText || suffix == kFailureMarkerText) return std::nullopt;
  // North is 360 in the table but must count as 0 when the other letter lies on the east side.
  // "N30E" becomes 0 + 30 = 30, while "N30W" keeps 360 and gives 360 - 30 = 330.
  if (p == 360 && s < 180) p = 0;
  if (s == 360 && p < 180) s = 0;
  double degrees = 0;
  if (extended) {
    degrees = ParseLocaleNumber(number, commaFlag);
  } else {
    auto v = ParseRegional(number);
    if (!v) return std::nullopt;
    degrees = *v;
  }
  // The angle has no bound of its own: "N123E" turns 123 degrees from north
  // toward east and "S99W" reads 279. Only the range check of the result, after
  // it is brought into 0..360, applies.
  const double azimuth = p < s ? p + degrees : p - degrees;
  if (!IsUsableAngle(azimuth)) return std::nullopt;
  return GeneralNumber(NormaliseDegrees(azimuth));
}

}  // namespace

std::string CompassPointName(int index) {
  if (index < 0 || index > 15) return "";
  return kNames[static_cast<std::size_t>(index)];
}

void CompassToAzimuth(std::string& text, int& azimuth) {
  for (std::size_t k = 0; k < kNames.size(); ++k) {
    if (EqualIgnoringCase(text, kNames[k])) {
      azimuth = kAzimuths[k];
      return;
    }
  }
  // The azimuth left here equals that of a real "N", so callers have to test the text to detect a
  // failure.
  text = std::string(kFailureMarkerText);
  azimuth = 360;
}

bool IsCompassText(const std::string& text) {
  std::string copy = text;
  int azimuth = 0;
  CompassToAzimuth(copy, azimuth);
  return copy != kFailureMarkerText;
}

std::string AzimuthToQuadrant(const std::string& azimuth, bool commaFlag) {
  if (azimuth.find_first_not_of(' ') == std::string::npos) return "";
  const double a = NormaliseDegrees(ParseLocaleNumber(azimuth, commaFlag));
  if (a <= 90) return "N" + GeneralNumber(a) + "E";
  if (a <= 180) return "S" + GeneralNumber(180 - a) + "E";
  // Exactly 270 is left to the last line and reads N90W; 225 gives S45W.
  if (a < 270) return "S" + GeneralNumber(a - 180) + "W";
  return "N" + GeneralNumber(360 - a) + "W";
}

void QuadrantToAzimuthText(const std::string& text, std::string& result) {
  if (text.empty()) {
    result = "";
    return;
  }
  auto azimuth = ReadQuadrant(text, false, false);
  result = azimuth ? *azimuth : std::string(kFailureMarkerText);
}

std::string QuadrantToAzimuthTextEx(const std::string& text, bool commaFlag) {
  if (text.empty()) return "";
  return ReadQuadrant(text, true, commaFlag).value_or("");
}

}  // namespace tv
