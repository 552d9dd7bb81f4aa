/*
 * Sets scale and colours before clearing, so that the new background fills the picture, then has
 * PlotSymbol draw at the origin.
 */
#include "stereonet/SymbolPreview.h"

#include "platform/Surface.h"
#include "stereonet/Symbols.h"

namespace tv {

void PaintSymbolPreview(Surface& picture, Rgb background, Rgb foreground, int16_t colour,
                        int16_t shape, int16_t size) {
  picture.Scale(-75, 75, 75, -75);
  picture.SetBackColor(background);
  picture.SetForeColor(foreground);
  picture.Cls();
  PlotSymbol(picture, 0, 0, colour, shape, size, 0, 0);
}

}  // namespace tv
