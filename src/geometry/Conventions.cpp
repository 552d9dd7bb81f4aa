/*
 * Translates orientations between the internal pair of dip and dip direction and the written forms
 * selected by a convention code. OrientationText writes, going through DipDirToStrikeSense for the
 * strike conventions; ParseOrientationFields reads, first putting the fields in a fixed order,
 * then resolving quadrant notation, then turning a strike into a dip direction. That order
 * matters, since each step expects the result of the one before. Failures travel as empty texts,
 * as the failure marker or as a status, depending on the function.
 */
#include "geometry/Conventions.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "geometry/Angles.h"
#include "geometry/Compass.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"

namespace tv {

namespace {

const char* PlaneLabel(long long convention) {
  switch (convention) {
    case 1:
      return "Dip,Dip Dir'n";
    case 2:
      return "Dip Dir'n,Dip";
    case 3:
      return "Strike,Dip,Sense";
    case 4:
      return "Dip,Sense,Strike";
    case 5:
      return "Dip,Strike (RH rule)";
    case 6:
      return "Strike,Dip (RH rule)";
    default:
      return "";
  }
}

std::string Marker() { return std::string(kFailureMarkerText); }

// Of the two dip directions at right angles to a strike, the one on the side of
// the sense azimuth S (whole degrees, N = 360); c2 on equal distances.
double ChooseDipDir(double c1, double c2, int sense) {
  const double s = sense;
  // The first two cases measure across north, where a plain difference would be too large: c = 315
  // with S = 23 gives 360 - 315 + 23 = 68, and c = 45 with S = 338 gives 45 + 360 - 338 = 67.
  auto distance = [s](double c) {
    if (c > 270 && c - 270 > s) return 360 - c + s;
    if (c < 90 && c + 270 < s) return c + 360 - s;
    return std::fabs(c - s);
  };
  return distance(c1) < distance(c2) ? c1 : c2;
}

// The azimuth of an orientation text: quadrant notation for a negative code.
std::string AzimuthField(const std::string& value, int code, bool commaFlag) {
  return code < 0 ? AzimuthToQuadrant(value, commaFlag) : PadWholeDegrees(Tagged(value));
}

}  // namespace

void DecodeConvention(int16_t code, int16_t& plane, int16_t& trendFirst, int16_t& quadrant) {
  // Widened first so that abs also holds for the lowest 16-bit code. The remainder keeps the sign
  // of the code, hence the abs: -21 gives plane 1, trend first, quadrant notation.
  const int c = code;
  plane = static_cast<int16_t>(std::abs(c % 10));
  trendFirst = std::abs(c) > 10 ? 1 : 0;
  quadrant = c < 0 ? 1 : 0;
}

std::string ConventionText(int code) {
  const long long c = code;
  std::string out = "Planes as ";
  out += PlaneLabel(std::llabs(c % 10));
  out += "; Lines as ";
  out += std::llabs(c) > 10 ? "Trend,Plunge " : "Plunge,Trend ";
  out += c < 0 ? "(all in quadrant notation)" : "(all in azimuth notation)";
  return out;
}

std::string OrientationText(const std::string& value1, const std::string& delimiter,
                            const std::string& value2, int kind, int code, bool commaFlag) {
  const std::string& d = delimiter;
  if (kind == kDirectionKind) return AzimuthField(value2, code, commaFlag);
  const long long c = code;
  if (kind == kPlaneKind) {
    const long long m = std::llabs(c % 10);
    std::string strike, sense, azimuth;
    // Conventions above 2 write a strike, so the dip direction is converted first. With code 3 and
    // a comma, dip 30 and dip direction 135 become strike 45 and sense S, written "45,30S".
    if (m > 2) {
      DipDirToStrikeSense(value2, strike, sense, commaFlag);
      if (code < 0) {
        strike = AzimuthToQuadrant(strike, commaFlag);
        if (strike.empty()) return "";
      }
    } else {
      azimuth = AzimuthField(value2, code, commaFlag);
      if (azimuth.empty()) return "";
    }
    switch (m) {
      case 1:
        return value1 + d + azimuth;
      case 2:
        return azimuth + d + value1;
      case 3:
        return strike + d + value1 + sense;
      case 4:
        return value1 + sense + d + strike;
      case 5:
        return value1 + d + strike;
      case 6:
        return strike + d + value1;
      default:
        return "";
    }
  }
  const std::string trend = AzimuthField(value2, code, commaFlag);
  if (trend.empty()) return "";
  return std::llabs(c) > 10 ? trend + d + value1 : value1 + d + trend;
}

void DipDirToStrikeSense(const std::string& dipDir, std::string& strike, std::string& sense,
                         bool commaFlag) {
  if (dipDir.empty()) {
    strike = "000";
    return;
  }
  const double a = ParseLocaleNumber(dipDir, commaFlag);
  double s = NormaliseDegrees(a - 90);
  // A strike of north is written 360, not 0, as for dip direction 90.
  if (s == 0) s = 360;
  strike = GeneralNumber(s);
  // Whole-degree bands; fractions between two bands go to E (either neighbour
  // reads back to the same dip direction).
  if (a <= 45 || a > 314)
    sense = "N";
  else if (a < 135)
    sense = "E";
  else if (a <= 225)
    sense = "S";
  else
    sense = "W";
}

void SplitValueAndSense(std::string& value, std::string& sense) {
  sense = "";
  value = WithoutLeadingBlanks(value);
  if (IsNumeric(value)) return;
  std::size_t i = 0;
  while (i < value.size() && (value[i] == '+' || value[i] == '-' || value[i] == '.' ||
                              (value[i] >= '0' && value[i] <= '9')))
    ++i;
  // Text made only of number characters that still is no number, such as "1-2", is left whole with
  // an empty sense.
  if (i == value.size()) return;
  // The sense has to be copied out before the value is cut. The lookup that follows only validates
  // it; the azimuth is discarded.
  sense = WithoutLeadingBlanks(value.substr(i));
  value.resize(i);
  int azimuth = 0;
  CompassToAzimuth(sense, azimuth);
}

std::string StrikeToDipDirText(const std::string& strike, const std::string& sense,
                               bool commaFlag) {
  if (strike.empty()) return "";
  const bool withSense = !(sense.empty() || sense == " ");
  int senseAzimuth = 0;
  if (withSense) {
    // The lookup overwrites its argument on failure, so it works on a copy of the caller's sense.
    std::string copy = sense;
    CompassToAzimuth(copy, senseAzimuth);
    if (copy == kFailureMarkerText) return "";
  }
  const double a = ParseLocaleNumber(strike, commaFlag);
  if (!IsUsableAngle(a)) return "";
  // Strike 45 has the candidates 135 and 315; without a sense 135 is taken, and sense SE picks it
  // too, at distance 0 against 180.
  const double c1 = NormaliseDegrees(a + 90);
  if (!withSense) return GeneralNumber(c1);
  return GeneralNumber(ChooseDipDir(c1, NormaliseDegrees(a - 90), senseAzimuth));
}

bool StrikeSenseToDipDir(const std::string& strike, std::string& sense, std::string& dipDir) {
  if (strike.empty()) {
    sense = Marker();
    return true;
  }
  int senseAzimuth = 0;
  CompassToAzimuth(sense, senseAzimuth);
  // True is returned for these failures as well, so a caller must check both the result and the
  // sense before using dipDir.
  if (sense == kFailureMarkerText) return true;
  sense = WithoutLeadingBlanks(sense);
  auto a = ParseRegional(strike);
  if (!a) return false;
  if (!IsUsableAngle(*a)) {
    sense = Marker();
    return true;
  }
  dipDir = GeneralNumber(
      ChooseDipDir(NormaliseDegrees(*a + 90), NormaliseDegrees(*a - 90), senseAzimuth));
  return true;
}

bool StrikeRHToDipDirText(const std::string& strike, std::string& dipDir) {
  if (strike.empty()) {
    // An empty strike counts as 0, and 0 + 90 is 90.
    dipDir = "90";
    return true;
  }
  auto a = ParseRegional(strike);
  if (!a) return false;
  dipDir = IsUsableAngle(*a) ? GeneralNumber(NormaliseDegrees(*a + 90)) : Marker();
  return true;
}

void ParseOrientationFields(std::string& field1, std::string& field2, std::string& field3,
                            int16_t convention, int16_t quadrant, const std::string& delimiters,
                            int& status, bool commaFlag) {
  const bool withSense = convention == 3 || convention == 4;
  // After this swap field1 holds the dip, with any attached sense, whichever order was typed.
  if (convention == 2 || convention == 3 || convention == 6) std::swap(field1, field2);
  std::string sense;
  SplitValueAndSense(field1, sense);
  if (field1 == kFailureMarkerText) {
    status = -1;
    return;
  }
  if (withSense) {
    if (!sense.empty()) {
      // The sense was typed onto the dip, as in "30NE". An unknown one arrives here as the failure
      // marker and is refused below with -3.
      field3 = sense;
    } else {
      int32_t pos = 1;
      std::string first;
      GetNextField(field3, pos, first, delimiters);
      field3 = first;
      // With a separate sense, convention 4 still has the sense in field2 and the strike in
      // field3: "30", "NE", "45" becomes dip 30, strike 45, sense NE.
      if (convention == 4) std::swap(field2, field3);
    }
  }
  // Has to precede the strike step, which does arithmetic on a plain azimuth: "N30E" becomes 30
  // here and dip direction 120 under the right-hand rule.
  if (quadrant != 0) {
    std::string q = QuadrantToAzimuthTextEx(field2, commaFlag);
    if (q.empty()) {
      status = -2;
      return;
    }
    field2 = q;
  }
  if (convention == 5 || convention == 6) {
    // An empty strike reads as 0 like any empty field; a strike that cannot name
    // a direction is refused rather than read as 0.
    const bool typed = !field2.empty();
    field2 = StrikeToDipDirText(field2, "", commaFlag);
    if (typed && field2.empty()) {
      status = -3;
      return;
    }
  } else if (withSense) {
    // Here an empty strike is refused, unlike in conventions 5 and 6, whereas an empty sense is
    // accepted and gives strike + 90.
    field2 = StrikeToDipDirText(field2, field3, commaFlag);
    if (field2.empty()) {
      status = -3;
      return;
    }
  }
  // Limits apply to magnitudes, so a negative dip down to -90 passes. On success status keeps
  // whatever the caller put there, so it must be set beforehand.
  const double dip = ParseLocaleNumber(field1, commaFlag);
  const double azimuth = std::fabs(ParseLocaleNumber(field2, commaFlag));
  if (azimuth > 360 || std::fabs(dip) > 90) status = -1;
}

}  // namespace tv
