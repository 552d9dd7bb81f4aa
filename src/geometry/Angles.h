#pragma once
// Angle arithmetic and units. Azimuths run clockwise from north; a full turn is
// kept at its upper end (360 stays 360, 2 pi stays 2 pi). Computations use the
// library's pi literal (Constants.h), so results match stored files.
#include <optional>
#include <string>

#include "geometry/Constants.h"
#include "geometry/Tagged.h"

namespace tv {

// -1, 0 or +1; both zeros give 0.
double Sign(double x);

// Into the closed range 0..360 (0..2 pi): 720 -> 360, -360 -> 0, 370 -> 10.
// Huge magnitudes are reduced at once; a non-finite value gives NaN.
double NormaliseDegrees(double x);
double NormaliseRadians(double x);

// In-place forms on a tagged value: an integer stays an integer in degrees, an
// empty value stays empty, a number held as text is left as text unless it has
// to change. False (value untouched) when the value does not read as a number.
[[nodiscard]] bool NormaliseDegreesVar(Tagged& x);
[[nodiscard]] bool NormaliseRadiansVar(Tagged& x);

// The texts the library's conversions can still place on the circle: beyond
// 15 significant digits a number no longer names a direction.
bool IsUsableAngle(double x);

double AddAnglesRad(double a, double b);  // a + b, normalised
double AzimuthMinus90(double x);          // x - pi/2, normalised
// Clockwise-from-north azimuth as an anticlockwise-from-east angle (east -> 2 pi).
double AzimuthToMathAngle(double x);
// Clockwise angle from `from` to `to`, in [0, full turn).
double ClockwiseAngleDiff(double from, double to, bool degrees = false);
// Whether `angle` lies on the arc running clockwise from `start` to `end`, ends
// included. Callers pass angles within one full turn.
bool AngleInArc(double start, double angle, double end, bool degrees = false);
// The same test for many angles against one arc, without branches that depend
// on the angle: the arc's ends are read once.
class ArcTest {
 public:
  ArcTest(double start, double end, bool degrees = false)
      : turn_(degrees ? 360.0 : kTwoPi),
        start_(Reading(start)),
        end_(Reading(end)),
        within_(start_ <= end_) {}
  // An angle as the test reads it: its magnitude, with a full turn read as 0.
  double Reading(double x) const {
    const double a = x < 0 ? -x : x;
    return a == turn_ ? 0.0 : a;
  }
  // AngleInArc(start, angle, end) for an angle already read (Reading).
  bool ContainsReading(double b) const {
    const bool afterStart = b >= start_, beforeEnd = b <= end_;
    return within_ ? (afterStart & beforeEnd) : (afterStart | beforeEnd);
  }
  bool Contains(double angle) const { return ContainsReading(Reading(angle)); }

 private:
  double turn_, start_, end_;
  bool within_;
};
// Whichever of a and b (as passed) lies angularly nearer target; a on a tie.
double NearerAngle(double a, double b, double target);
// Clipping arc sine and arc cosine: arguments beyond +-1 read as +-1.
double ArcSin(double x);
double ArcCos(double x);
double Distance2D(double x1, double y1, double x2, double y2);

// Unit conversions. The tagged forms take what callers hold as text.
double RadToDeg(double x);
double RadToDeg(const Tagged& x);  // 0 when x does not read as a number
// Whole degrees written "000"; nullopt when they do not fit 16 bits.
std::optional<std::string> RadToDegText(const Tagged& x);
// Whole degrees as plain text ("45", "-3"), "0" for a non-number; nullopt when
// they do not fit 16 bits.
std::optional<std::string> RadToDegIntText(const Tagged& x);
double DegToRad(double x);
double DegToRad(const Tagged& x);  // 9999 when x does not read as a number
// The same for a text, without making a tagged value of it (per-point paths).
double DegToRadText(std::string_view degrees);
double DegToRadInt(int16_t n);
// "" and texts that are not regional numbers give 0.
double DegTextToRad(const std::string& s);

// Whole part padded to three digits, at most two fraction characters kept
// ('7.256' -> '007.25', '45,5' -> '045,5').
std::string PadWholeDegrees(const Tagged& x);
// "#0" for a whole number, otherwise "#0.0".
std::string FormatWholeOrTenth(const Tagged& x);
// The text of x reads as a number and x equals its 32-bit rounding.
bool IsWholeNumber(const Tagged& x);

}  // namespace tv
