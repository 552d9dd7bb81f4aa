#pragma once
// What the rose's drawing routines share: where they draw, with which font, and
// the colours and fills of the rose rows of the symbol table.
#include <cstdint>

#include "platform/Colour.h"

namespace tv {

class Surface;

// Symbol table rows of the rose.
inline constexpr int kRoseFillRow = 16;         // simple or classified rose petals
inline constexpr int kRoseColoursRow = 17;      // column 0 background, column 1 axes and circles
inline constexpr int kRoseClassRowBase = 23;    // petal class k fills with row 23 + k
inline constexpr int kRoseOverlayRowBase = 38;  // overlay layer L fills with row 38 - L

// The printer page while printing, else `picture`; null when there is none.
// Gives it the font of a screen slot (0 general, 2 legend), or the printer's
// slot 4 higher while printing, and with textColour that slot's text colour.
Surface* RoseSurface(Surface* picture, int screenSlot, bool textColour);

// ColourArray of column 0 of a symbol table row (black for a bad index).
Rgb RowColour(int row);
// Column 1 of a symbol table row: a fill style, 1 (transparent) when not 0..7.
int16_t RowFillStyle(int row);
// The rose background and the axes-and-circles colour (row 17).
Rgb RoseBackground();
Rgb RoseAxesColour();

// Whole net units, halves to even; 0 for what does not fit 32 bits.
long long WholeUnits(double x);

}  // namespace tv
