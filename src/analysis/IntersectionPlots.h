#pragma once
// Plots of the intersection lines of plane pairs: for every valid row of a
// plot whose primary and secondary data are both planes, the line the two
// planes share. The derived plot and its source know each other, so the
// command on the source again refreshes the same plot.
#include <cstdint>
#include <string>

namespace tv {

// On the active plot (nothing unless its primary and secondary data are
// planes): makes its intersection-line plot, or brings the one it has to the
// front, refilling it when that plot was changed since. Rows without a datum
// give no line; two planes that coincide give the line of plunge -90.
void MakeIntersectionPlot();

// The data description of an intersection-line plot: lines, no data yet.
void InitIntersectionPlotFormat(int32_t plot);

// "Plot 3: Intersection lines of planes in Plot2" for plot 3 made from plot 2.
std::string IntersectionPlotTitle(int32_t plot, int32_t source);

}  // namespace tv
