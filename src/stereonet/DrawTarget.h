#pragma once
// Where stereonet drawing goes: each plot's picture, or the printer page while a
// plot is being printed; and the palette colour a drawing is given by index.
#include <cstdint>
#include <optional>

#include "platform/Colour.h"

namespace tv {

class Surface;

// The picture of a plot's window, null when none is registered.
Surface* PlotPicture(long long plot);
// Registers (or with null, forgets) the picture of a plot's window; the window
// owns the surface and must forget it before it goes.
void SetPlotPicture(long long plot, Surface* picture);
// The legend picture of a plot's window, null when none is registered, and
// whether the window shows it (a hidden legend is neither drawn nor printed).
Surface* LegendPicture(long long plot);
bool LegendPictureVisible(long long plot);
// Registers (or with null, forgets) the legend picture, shown at first; the
// window tells when it hides or shows it again.
void SetLegendPicture(long long plot, Surface* picture);
void SetLegendPictureVisible(long long plot, bool visible);
// The picture that symbols of a plot are handed: its own, or while printing a
// plot without one, the printer page itself. Null when neither is there.
Surface* SymbolPicture(long long plot);
// The printer page while gPrinting is set (null when none was given), otherwise
// the picture.
Surface* SurfaceFor(Surface* picture);
// The current plot's picture.
Surface* CurrentPicture();
// The current plot's drawing target: SurfaceFor(CurrentPicture()).
Surface* CurrentTarget();

// ColourArray(index); nothing for an index outside 0..24.
std::optional<Rgb> PaletteRgb(long long index);

}  // namespace tv
