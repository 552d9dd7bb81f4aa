#pragma once
// The default drawing state and the frame of a plot's net.
namespace tv {

class Surface;

// Copy pen, solid lines, width 1, solid fill; colours are left alone.
void ResetDrawStyle(Surface& surface);
// The same on the printer page while printing, else on the current plot's picture.
void ResetDrawStyle();

// Clears the current plot's picture (never the printer page) and draws the frame:
// the primitive with the axis marks of PlotAxesStyle, or a rose's background
// disc, and the north tick; then the standing marquee when this plot owns it.
// Leaves the picture in the default drawing state.
void DrawPlotFrame();

}  // namespace tv
