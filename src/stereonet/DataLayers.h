#pragma once
// Layers drawn row by row from the current plot's data grid: planes as great
// circles, the overlay data sets, and the beta intersections of plane pairs.
#include <cstdint>

namespace tv {

// The great circle of the plane whose pole stands (as projected) in grid row
// `row`, in the colour of the point's code and with the pen given. A pole that
// comes back from its rounded position just beyond the primitive (plunge down
// to -0.05) is drawn as a vertical plane; one further out draws nothing.
void PlotDataGreatCircle(int32_t row, int32_t plot, int16_t drawStyle, int16_t drawMode,
                         int16_t drawWidth);

// Every row 1..last of the plot that holds a datum as PlotDataGreatCircle draws
// it solid, copying, one pixel wide, in the order of the rows: a large plot's
// circles are made on every core and drawn side by side where the picture
// can, with the progress bar moving.
void PlotDataGreatCircles(int32_t plot, int32_t last);

// Every overlay of the current plot after the main rows, each in its own mode:
// below 1 great circles (solid, copy pen, width 1), otherwise point symbols by
// their codes. Only the main set and the first overlay carry slip arrows; the
// plot's slip-arrow flag is as it was afterwards. Nothing on a rose.
void PlotOverlayLayers();

// A symbol of symbol table row 1 at the intersection of every pair of planes of
// the current plot's main rows that hold a datum; two identical planes meet at
// the centre.
void PlotBetaIntersections();

}  // namespace tv
