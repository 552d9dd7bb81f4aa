#pragma once
// How orientations are written. The convention code's |code| mod 10 is the plane
// convention (1 "Dip,Dip Dir'n", 2 "Dip Dir'n,Dip", 3 "Strike,Dip,Sense",
// 4 "Dip,Sense,Strike", 5 "Dip,Strike (RH rule)", 6 "Strike,Dip (RH rule)");
// |code| > 10 writes lines trend first; a negative code writes every azimuth in
// quadrant notation. All angles here are degrees held as texts.
#include <cstdint>
#include <string>

namespace tv {

// Plane conventions, |code| mod 10.
inline constexpr int16_t kDipDipDirection = 1;  // "Dip,Dip Dir'n"
inline constexpr int16_t kDipDirectionDip = 2;  // "Dip Dir'n,Dip"
inline constexpr int16_t kStrikeDipSense = 3;   // "Strike,Dip,Sense"
inline constexpr int16_t kDipSenseStrike = 4;   // "Dip,Sense,Strike"
inline constexpr int16_t kDipStrikeRH = 5;      // "Dip,Strike (RH rule)"
inline constexpr int16_t kStrikeDipRH = 6;      // "Strike,Dip (RH rule)"

// Lines are written trend first when |code| exceeds this.
inline constexpr int kTrendFirstAbove = 10;

// Whether a plane convention writes a sense beside the dip (3 and 4).
constexpr bool HasSense(int planeConvention) {
  return planeConvention == kStrikeDipSense || planeConvention == kDipSenseStrike;
}
// Whether a plane convention gives the strike by the right-hand rule (5 and 6).
constexpr bool IsRightHandRule(int planeConvention) {
  return planeConvention == kDipStrikeRH || planeConvention == kStrikeDipRH;
}

// A code the program can read orientations under: its plane convention is one
// of the six. Line order and notation follow from any such code, so a data
// file's "/C-21" is as good as -11.
constexpr bool IsKnownConvention(int code) {
  const int plane = (code < 0 ? -code : code) % 10;
  return plane >= kDipDipDirection && plane <= kStrikeDipRH;
}

// plane = |code mod 10|; trendFirst and quadrant are 1 or 0.
void DecodeConvention(int16_t code, int16_t& plane, int16_t& trendFirst, int16_t& quadrant);
// "Planes as Dip,Dip Dir'n; Lines as Trend,Plunge (all in azimuth notation)".
std::string ConventionText(int code);

// Measurement kinds of OrientationText.
inline constexpr int kDirectionKind = 0;
inline constexpr int kPlaneKind = 1;  // any other kind is a line

// One measurement as text. value1 is the dip or plunge (written as passed),
// value2 the dip direction, trend or direction. "" when a quadrant conversion
// fails or the plane convention is unknown.
std::string OrientationText(const std::string& value1, const std::string& delimiter,
                            const std::string& value2, int kind, int code, bool commaFlag = false);

// The three typed fields of one plane as field1 = dip and field2 = dip direction
// in azimuth notation (field3 keeps the sense in conventions 3 and 4). status is
// written only on failure: -1 not a valid plane, -2 not quadrant notation, -3 the
// strike or sense gives no dip direction.
void ParseOrientationFields(std::string& field1, std::string& field2, std::string& field3,
                            int16_t convention, int16_t quadrant, const std::string& delimiters,
                            int& status, bool commaFlag = false);

// The strike (dip direction - 90, written 1..360 in the general number form)
// and the sense letter N, E, S or W. An empty dip direction gives strike "000"
// and leaves the sense.
void DipDirToStrikeSense(const std::string& dipDir, std::string& strike, std::string& sense,
                         bool commaFlag = false);
// '45NE' -> "45" and "NE"; a sense that is not a compass name becomes the
// failure marker.
void SplitValueAndSense(std::string& value, std::string& sense);

// The dip direction of a strike: strike + 90 without a sense, otherwise the
// candidate on the sense's side. "" for an empty strike, a sense that is not a
// compass name, or a strike too large to name a direction.
std::string StrikeToDipDirText(const std::string& strike, const std::string& sense = "",
                               bool commaFlag = false);
// Strike and a required sense to a dip direction. Failures are marked on the
// sense (failure marker) and leave dipDir: an empty strike, an unknown sense, a
// strike too large to name a direction. False when the strike is not a
// regional number (the caller's own error).
[[nodiscard]] bool StrikeSenseToDipDir(const std::string& strike, std::string& sense,
                                       std::string& dipDir);
// Right-hand-rule strike to dip direction: "" gives "90"; a strike too large to
// name a direction gives the failure marker. False when the strike is not a
// regional number (dipDir untouched).
[[nodiscard]] bool StrikeRHToDipDirText(const std::string& strike, std::string& dipDir);

}  // namespace tv
