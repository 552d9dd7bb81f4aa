#pragma once
// The petals of the current plot's rose from the radii just scaled: a filled
// pie slice per sector, in class bands for a classified rose, repeated half a
// turn away for axial data; then the zero circle and the mask of a half rose.
#include <cstdint>

namespace tv {

// Draws on the plot's picture, or the printer page while printing. histStyle
// has no effect (every style draws as a rose diagram); layer 0 is a simple or
// classified rose and the last layer of an overlaid one, 1 and 2 the earlier
// overlay layers (above 2 read as 0). An overlay layer narrowed to no width
// draws no petals.
void DrawRoseSector(int16_t histStyle, int16_t layer);

}  // namespace tv
