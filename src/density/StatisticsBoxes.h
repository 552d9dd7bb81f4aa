#pragma once
// The two statistics boxes of each plot window (0 normal, 1 advanced): their
// texts and visibility are kept here and mirrored into the window; and the
// finishing step of a plot's statistics layer, which shows the plot's box,
// prints its text while printing, and on a rose draws the mean-direction arrow
// and the arc of the 95 % confidence interval outside the outer circle.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Colour.h"

namespace tv {

struct PlotRecord;
class Surface;

inline constexpr int kNormalStatsBox = 0;
inline constexpr int kAdvancedStatsBox = 1;

// Box 0 or 1 of a plot; any other box holds nothing.
const std::string& StatisticsBoxText(int32_t plot, int box);
bool StatisticsBoxVisible(int32_t plot, int box);
// Each change goes on to the plot's window.
void SetStatisticsBoxText(int32_t plot, int box, const std::string& text);
void SetStatisticsBoxVisible(int32_t plot, int box, bool visible);
// A plot window closes: its boxes go with it.
void ForgetStatisticsBoxes(int32_t plot);

// Puts the text of a box of a plot on the clipboard, alone. False when there
// is no clipboard or no such box.
[[nodiscard]] bool CopyStatisticsToClipboard(int32_t plot, int box);

// The statistics layer of the active plot (nothing for a plot without data):
// the box of its StatsBoxMode shows exactly while its statistics are shown
// (ViewOptions(5)) and the other box hides; while printing a shown text goes
// on the page; a rose other than a mean-value or value-variance rose gets its
// mean-direction overlay on the picture or page.
void ShowStatisticsAndMeanOverlay();

// The mean-direction arrow (ShowMeanArrow) and confidence arc (ShowMeanArc) of
// a rose, in net units: the arrow in the surface's colour with its head on the
// outer circle, the arc at radius 1090 in arcColour (the surface's colour when
// none). An axial mean is drawn on the half of the rose that is shown. Nothing
// is drawn about a mean direction that has no value, and no arc without a
// confidence interval.
void DrawMeanDirectionOverlay(Surface& s, const PlotRecord& r, std::optional<Rgb> arcColour);

}  // namespace tv
