#pragma once
// Where stereonet drawing goes: each plot's picture, or the printer page while a
// plot is being printed; and the palette colour a drawing is given by index.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Colour.h"

namespace tv {

class Surface;
struct FontSpec;
struct StereonetState;

// The picture of a plot's window, null when none is registered.
Surface* PlotPicture(const StereonetState& state, long long plot);
// Registers (or with null, forgets) the picture of a plot's window; the window
// owns the surface and must forget it before it goes.
void SetPlotPicture(StereonetState& state, long long plot, Surface* picture);
// The legend picture of a plot's window, null when none is registered, and
// whether the window shows it (a hidden legend is neither drawn nor printed).
Surface* LegendPicture(const StereonetState& state, long long plot);
bool LegendPictureVisible(const StereonetState& state, long long plot);
// Registers (or with null, forgets) the legend picture, shown at first; the
// window tells when it hides or shows it again.
void SetLegendPicture(StereonetState& state, long long plot, Surface* picture);
void SetLegendPictureVisible(StereonetState& state, long long plot, bool visible);
// The picture that symbols of a plot are handed: its own, or while printing a
// plot without one, the printer page itself. Null when neither is there.
Surface* SymbolPicture(const StereonetState& state, long long plot);
// The printer page while gPrinting is set (null when none was given), otherwise
// the picture.
Surface* SurfaceFor(const StereonetState& state, Surface* picture);
// The printer legend font, gFonts(6), at the share of its size the printed
// page gives the legend.
FontSpec PrinterLegendFont();
// palette[index] (colours as 0x00BBGGRR); nothing for an index outside it.
std::optional<Rgb> PaletteRgb(std::span<const int32_t> palette, long long index);

// The same on the program's state, for the named drawing operations and the
// windows: the stereonet state and the palette ColourArray.
Surface* PlotPicture(long long plot);
void SetPlotPicture(long long plot, Surface* picture);
Surface* LegendPicture(long long plot);
bool LegendPictureVisible(long long plot);
void SetLegendPicture(long long plot, Surface* picture);
void SetLegendPictureVisible(long long plot, bool visible);
Surface* SymbolPicture(long long plot);
Surface* SurfaceFor(Surface* picture);
std::optional<Rgb> PaletteRgb(long long index);
// The current plot's picture.
Surface* CurrentPicture();
// The current plot's drawing target: SurfaceFor(CurrentPicture()).
Surface* CurrentTarget();

}  // namespace tv
