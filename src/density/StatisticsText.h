#pragma once
// The statistics texts of a plot window: the normal text (counts, means,
// girdles, appended and grid values of a stereonet; counts, scale, maxima and
// the mean direction of a rose) and the advanced text, which is the normal text
// followed by the eigen analysis of a stereonet or the circular statistics of a
// rose. Plain text, lines ending in CR LF; angles in the record are radians and
// are written in degrees. A value stored as not computable is written as 99999.
#include <cstdint>
#include <optional>
#include <string>

namespace tv {

struct PlotRecord;

// How orientations and numbers are written.
struct TextConventions {
  int16_t code = 1;  // ConventionCode; negative: directions in quadrant notation
  std::string planeSeparator = "/";
  std::string lineSeparator = "-";
  bool comma = false;  // the regional decimal separator is not a period
};
// Conventions, PlaneSeparator, LineSeparator and the regional separator now.
TextConventions CurrentTextConventions();

// The normal text of a stereonet (either net) or rose.
std::string NormalStatisticsText(const PlotRecord& r, const TextConventions& tc);
// boxText (what the advanced box holds, normally the normal text) followed by
// the advanced block. The text never ends with a line break.
std::string AdvancedStatisticsText(const std::string& boxText, const PlotRecord& r,
                                   const TextConventions& tc);

// The half-angle (radians) of the 95 % confidence interval of a rose's mean
// direction, arcsin(1.9604 sqrt(dispersion / n)), at most pi/2. Axial data
// (planes and lines) have the dispersion of their doubled angles, so their
// half-angle is halved. Nothing when n is not positive or the dispersion has no
// value.
std::optional<double> MeanDirectionConfidence(double n, double dispersion, bool axial);

// The text of a girdle row of the record after the orientation statistics:
// row 0 the calculated girdle and row 9 the mean plane (planes), row 10 the beta
// axis or girdle normal (a line); from the row's pole plunge and azimuth.
std::string GirdleRowText(const PlotRecord& r, int row, const TextConventions& tc);

// Write the texts of the active plot into its statistics boxes: the normal
// text into both boxes; then the advanced block onto box 1, whose visibility,
// gAdvancedStats and the View item's caption follow the plot's StatsBoxMode
// (a rose never uses the advanced box).
void BuildStatisticsText();
void BuildAdvancedStatisticsText();
// Both texts of the active plot written again from its record, as the two
// builders write them, and nothing else: which box shows, gAdvancedStats and
// the View item stay. A plot without valid data keeps its texts.
void RewriteStatisticsTexts();

}  // namespace tv
