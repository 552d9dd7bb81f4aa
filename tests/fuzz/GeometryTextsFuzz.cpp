// Measurement texts through the geometry library's readers and writers:
// numbers, quadrant and compass notation, senses, strikes and whole planes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "geometry/Angles.h"
#include "geometry/Compass.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"

// Feeds three arbitrary texts and a convention code through the geometry library's readers and
// writers, mainly to show up crashes. Only two results are checked by value: degrees read as
// radians and a quadrant read as an azimuth. The decimal comma is set first, and the same flag
// goes to the calls that take it, so both agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  FuzzedDataProvider in(data, size);
  const bool comma = in.ConsumeBool();
  SetDecimalIsComma(comma);
  const int16_t code = in.ConsumeIntegral<int16_t>();
  const int kind = in.ConsumeIntegralInRange<int>(0, 2);
  const std::string a = in.ConsumeRandomLengthString(256);
  const std::string b = in.ConsumeRandomLengthString(256);
  const std::string c = in.ConsumeRemainingBytesAsString();

  (void)Val(a);
  (void)IsNumeric(a);
  (void)ParseLocaleNumber(a, comma);
  if (const std::optional<double> v = ReadLocaleNumber(b, comma)) {
    (void)FormatNumber(*v, "000");
    (void)FormatNumber(*v, "#0.0");
    (void)GeneralNumber(*v);
    (void)PrintFormSingle(static_cast<float>(*v));
    (void)RoundToInt16(*v);
  }
  const double radians = DegToRadText(a);
  fuzz::Require(radians == 9999 || std::isfinite(radians), "degrees read as finite radians");

  std::string result = "unset";
  QuadrantToAzimuthText(a, result);
  // An empty result or the failure marker passes unchecked. Anything else must parse as a number,
  // and both 0 and 360 are accepted.
  if (!result.empty() && result != kFailureMarkerText) {
    const std::optional<double> azimuth = ParseRegional(result);
    fuzz::Require(azimuth && *azimuth >= 0 && *azimuth <= 360, "a quadrant reads within 0..360");
  }
  (void)QuadrantToAzimuthTextEx(b, comma);
  (void)AzimuthToQuadrant(a, comma);
  // Working copies, so that a and b reach the later calls as they were drawn.
  std::string compass = b;
  int azimuth = 0;
  CompassToAzimuth(compass, azimuth);
  std::string value = a, sense;
  SplitValueAndSense(value, sense);
  (void)StrikeToDipDirText(a, b, comma);
  std::string senseText = b, dipDir = "x";
  (void)StrikeSenseToDipDir(a, senseText, dipDir);
  (void)StrikeRHToDipDirText(a, dipDir);
  std::string strike;
  DipDirToStrikeSense(a, strike, sense, comma);
  (void)OrientationText(a, ",", b, kind, code, comma);
  (void)ConventionText(code);

  std::string f1 = a, f2 = b, f3 = c;
  int status = 0;
  int16_t plane = 0, trendFirst = 0, quadrant = 0;
  // Must come before the parse, which uses the plane and quadrant decoded here.
  DecodeConvention(code, plane, trendFirst, quadrant);
  ParseOrientationFields(f1, f2, f3, plane, quadrant, "\t,; ", status, comma);

  int32_t pos = 1;
  std::string field;
  // Positions count from 1, so an empty c makes no call. The limit of eight ends the loop even if
  // pos does not advance.
  for (int k = 0; k < 8 && pos <= static_cast<int32_t>(c.size()); ++k)
    GetNextField(c, pos, field, b.empty() ? "\t" : b);
  return 0;
}
