#pragma once
// The one symbol library: every mark that stands at a single position.
#include <cstdint>

namespace tv {

class Surface;

inline constexpr int16_t kMaxSymbolSize = 99;
inline constexpr int16_t kCountingCircleSymbol = 100;
inline constexpr int16_t kNumberLabelBase = 1000;  // types above it print type - 1000
inline constexpr int16_t kPolylineSymbol = 10000;  // a line annotation, never drawn as a symbol

// Draws one symbol centred on (x, y) in ColourArray(colour): shapes 0..17, slip
// arrows 50..52 pointing `angle` radians clockwise from +y with lines
// `lineWidth` pixels wide (0 meaning 1), the counting circle 100 and number
// labels above 1000; size 0 draws as 1. It draws on the printer page while
// printing, else on the picture, and sets the fill colour, fill style and draw
// width it changes back to the picture's values on entry. The foreground colour
// is never changed: the net's frame and texts drawn later keep their own colour.
// A colour index outside 0..24, a size outside 0..kMaxSymbolSize, a type outside
// the catalogue (and the line annotation type 10000) draw nothing.
void PlotSymbol(Surface& picture, int16_t x, int16_t y, int16_t colour, int16_t type, int16_t size,
                double angle, double lineWidth);

}  // namespace tv
