#pragma once
// Compass names and quadrant notation ('N30E', 'S45W'). Conversions that cannot
// read their input hand back the failure marker, a text of the single control
// character 27, which callers compare against.
#include <string>
#include <string_view>

namespace tv {

inline constexpr std::string_view kFailureMarkerText{"\x1b", 1};

// N, NNE, NE, ... NNW for 0..15; any other index gives "".
std::string CompassPointName(int index);
// The whole-degree azimuth of one of the 16 names (any letter case, no
// trimming; N is 360). Any other text is replaced by the failure marker and
// the azimuth becomes 360.
void CompassToAzimuth(std::string& text, int& azimuth);
bool IsCompassText(const std::string& text);

// An azimuth text in degrees as quadrant notation (0 -> 'N0E', 270 -> 'N90W',
// 360 -> 'N0W'); "" for an empty or blank text. Numbers are read with either
// decimal separator and written in the general form.
std::string AzimuthToQuadrant(const std::string& azimuth, bool commaFlag);
// Quadrant notation as an azimuth text; result "" for an empty text and the
// failure marker for anything unreadable (or too large to name a direction).
void QuadrantToAzimuthText(const std::string& text, std::string& result);
// The same reading that also lets the number start with "." or "'" and accepts
// either decimal separator; every failure gives "".
std::string QuadrantToAzimuthTextEx(const std::string& text, bool commaFlag);

}  // namespace tv
