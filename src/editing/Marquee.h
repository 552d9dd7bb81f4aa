#pragma once
// The selection rectangle on a plot's picture.
#include <cstdint>

namespace tv {

// Draws the rectangle from (left, top) extending by width and height (net units)
// on the plot's picture: dotted, width 1, not-XOR, in the picture's foreground
// colour, so that drawing it twice erases it. Nothing for a closed slot or a
// plot without a picture. Leaves that picture in the default drawing state.
void DrawMarquee(int32_t plot, float left, float top, float width, float height);

}  // namespace tv
