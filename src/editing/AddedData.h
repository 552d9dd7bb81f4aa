#pragma once
// Data typed or clicked in by the user: a point added to the current plot, and
// a user girdle typed into the girdle panel.
#include <cstdint>
#include <string>

namespace tv {

// Adds one measurement (whole-degree texts: dip or plunge, then dip direction
// or trend) as a new point of the current plot and draws it. A plot linked to a
// GIS table or holding kinematic axes asks first and loses its link; on a plot
// with overlays the point joins the last overlay as a line. A point that cannot
// be stored leaves the plot as it was.
void AddStereoPointData(const std::string& dipText, const std::string& azText);

// The answer that tells the girdle panel a typed girdle was refused.
inline constexpr const char* kGirdleTextError = "Error";

// Reads text (a plane in the current conventions) into girdle row n of the
// current plot: its pole and its style. An empty text clears the row's text and
// pole. On a text it cannot read it warns and sets text to "Error"; otherwise
// text loses only its leading blanks.
void ParseGirdleTextBox(std::string& text, int16_t n);

}  // namespace tv
