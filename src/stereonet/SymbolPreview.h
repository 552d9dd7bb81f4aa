#pragma once
// The symbol pictures of the data-format dialog: a picture scaled from -75 to 75
// both ways, cleared in its background colour, with the symbol at its centre.
#include <cstdint>

#include "platform/Colour.h"

namespace tv {

class Surface;

// colour is a palette index, shape and size as a symbol-table slot holds them.
void PaintSymbolPreview(Surface& picture, Rgb background, Rgb foreground, int16_t colour,
                        int16_t shape, int16_t size);

}  // namespace tv
