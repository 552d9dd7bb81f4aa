#pragma once
// The replot driver and the stereonet pipeline: every layer of a plot drawn in
// one fixed order, its derived data recomputed only when something asks. It
// stands above the layers it drives (stereonet, densities, roses, editing and
// the analysis tools) and calls them directly.
#include <cstdint>
#include <string>

namespace tv {

struct PlotRecord;

// The stereonet pipeline on the current plot, drawing on its picture (or the
// printer page while printing); it does not clear the picture. Bottom to top:
// classified grid or contours; data symbols, great circles, beta intersections
// or density grid and contours; annotations, overlays, selection highlight (on
// the symbol path only); legend; statistics and mean mark; girdles; small
// circles; beta axis. A plot without overlays is re-sorted and recounted first
// when recalc, its NeedsRecalc or the rotation tool's gRecalcPlot asks; a plot
// with overlays never is. NeedsRecalc is clear before the girdles are drawn.
// A pass that recounts, is asked to or counts the density grid writes the
// statistics texts again once its layers have counted, before the legend.
void PlotStereoData(bool recalc);

// The count label of a plot: its valid data ("85 (/120)" when classified), or
// for a rose its total ("118 (120)" when classified).
std::string CountLabelText(const PlotRecord& r);

// The two operations that lower layers reach through the hooks of the same
// names (Hooks.h); shell/Wiring.cpp installs them.
// Redraws the current plot from a cleared picture with its frame: the stereonet
// pipeline, or the rose; then its count label. The busy pointer shows meanwhile.
// When recalc or the plot's NeedsRecalc asks, the figures of its appended
// values are taken again first (TakeAppendedFigures, data/PointStore.h).
void ReplotActivePlot(bool recalc);

// Draws the main rows from firstRow on as points (no sort or count runs), then
// the count and the legend; a rose is replotted instead.
void PlotNewPoints(int32_t firstRow);

}  // namespace tv
