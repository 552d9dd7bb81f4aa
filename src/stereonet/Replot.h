#pragma once
// The redraws other subsystems ask for. The replot driver installs them through
// the hooks of StereonetState; until it does, nothing is redrawn.
#include <cstdint>

namespace tv {

// Redraws the active plot (recalc: derived data first); false when no replot
// is installed.
bool ReplotActivePlot(bool recalc);
// Draws the current plot's points from point firstRow on and brings its data
// count and legend up to date.
void PlotNewPoints(int32_t firstRow);

}  // namespace tv
