#pragma once
// The default drawing state and the frame of a plot's net.
#include <cstdint>

#include "data/DataKinds.h"
#include "platform/Colour.h"

namespace tv {

class Surface;

// Copy pen, solid lines, width 1, solid fill; colours are left alone.
void ResetDrawStyle(Surface& surface);
// The same on the printer page while printing, else on the current plot's picture.
void ResetDrawStyle();

// The lines of a net style (PlotAxesStyle 0..3; any other has none) in colour
// c: the centre cross, the outer ticks, the diameters with the plunge ticks
// projected for plotType, or nineteen diameters with those ticks.
void DrawNetStyle(Surface& s, int16_t style, PlotType plotType, Rgb c);

// Clears the current plot's picture (never the printer page) and draws the frame:
// the primitive with the axis marks of PlotAxesStyle, or a rose's background
// disc, and the north tick; then the standing marquee when this plot owns it.
// Leaves the picture in the default drawing state.
void DrawPlotFrame();

// The selection rectangle: draws the rectangle from (left, top) extending by width and height (net
// units) on the plot's picture: dotted, width 1, not-XOR, in the picture's foreground colour, so
// that drawing it twice erases it. Nothing for a closed slot or a plot without a picture. Leaves
// that picture in the default drawing state.
void DrawMarquee(int32_t plot, float left, float top, float width, float height);

}  // namespace tv
