/*
 * Finds the surface that stereonet drawing goes to, and the colour behind a palette index. Plot
 * and legend pictures sit in two maps of the stereonet state, keyed by plot number, and a plot
 * without an entry yields null. SurfaceFor swaps the picture it is given for the printer page
 * while gPrinting is set. The functions that take a state or a palette do the work; the overloads
 * without one pass them the program's own from App().
 */
#include "stereonet/DrawTarget.h"

#include <climits>

#include "AppState.h"
#include "platform/FontSpec.h"
#include "stereonet/StereonetState.h"

namespace tv {

namespace {

// A plain cast would wrap, so that 4294967297 found plot 1; a number beyond 32 bits counts as a
// plot with no entry instead.
std::optional<int32_t> PlotKey(long long plot) {
  if (plot < INT32_MIN || plot > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(plot);
}

}  // namespace

Surface* PlotPicture(const StereonetState& state, long long plot) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return nullptr;
  auto it = state.pictures.find(*key);
  return it == state.pictures.end() ? nullptr : it->second;
}

void SetPlotPicture(StereonetState& state, long long plot, Surface* picture) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return;
  if (picture) {
    state.pictures[*key] = picture;
  } else {
    state.pictures.erase(*key);
  }
}

Surface* LegendPicture(const StereonetState& state, long long plot) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return nullptr;
  auto it = state.legends.find(*key);
  return it == state.legends.end() ? nullptr : it->second.picture;
}

bool LegendPictureVisible(const StereonetState& state, long long plot) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return false;
  auto it = state.legends.find(*key);
  return it != state.legends.end() && it->second.picture && it->second.visible;
}

void SetLegendPicture(StereonetState& state, long long plot, Surface* picture) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return;
  if (picture) {
    // The whole entry is replaced, so registering a picture again also shows a legend that was
    // hidden.
    state.legends[*key] = {picture, true};
  } else {
    state.legends.erase(*key);
  }
}

void SetLegendPictureVisible(StereonetState& state, long long plot, bool visible) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return;
  auto it = state.legends.find(*key);
  // A plot without a legend is skipped, not given an entry; a flag set before registration is
  // therefore lost.
  if (it != state.legends.end()) it->second.visible = visible;
}

Surface* SymbolPicture(const StereonetState& state, long long plot) {
  Surface* picture = PlotPicture(state, plot);
  // A registered picture wins even while printing; only the fallback looks at gPrinting.
  return picture ? picture : SurfaceFor(state, nullptr);
}

Surface* SurfaceFor(const StereonetState& state, Surface* picture) {
  return state.gPrinting ? state.printerPage : picture;
}

FontSpec PrinterLegendFont() {
  constexpr std::size_t kPrinterLegendFont = 6;
  const AppState& app = App();
  FontSpec font = app.settings.gFonts[kPrinterLegendFont];
  // Scales the local copy, so repeated calls do not shrink the stored font further.
  font.size = static_cast<float>(font.size * app.stereonet.printedLegendScale);
  return font;
}

std::optional<Rgb> PaletteRgb(std::span<const int32_t> palette, long long index) {
  // Compared as signed numbers before the cast, so -1 is refused and does not become a huge index.
  if (index < 0 || index >= static_cast<long long>(palette.size())) return std::nullopt;
  // The mask drops the top byte: 0x01FF8000 gives 0xFF8000.
  return static_cast<Rgb>(palette[static_cast<std::size_t>(index)]) & 0xFFFFFF;
}

Surface* PlotPicture(long long plot) { return PlotPicture(App().stereonet, plot); }

void SetPlotPicture(long long plot, Surface* picture) {
  SetPlotPicture(App().stereonet, plot, picture);
}

Surface* LegendPicture(long long plot) { return LegendPicture(App().stereonet, plot); }

bool LegendPictureVisible(long long plot) { return LegendPictureVisible(App().stereonet, plot); }

void SetLegendPicture(long long plot, Surface* picture) {
  SetLegendPicture(App().stereonet, plot, picture);
}

void SetLegendPictureVisible(long long plot, bool visible) {
  SetLegendPictureVisible(App().stereonet, plot, visible);
}

Surface* SymbolPicture(long long plot) { return SymbolPicture(App().stereonet, plot); }

Surface* SurfaceFor(Surface* picture) { return SurfaceFor(App().stereonet, picture); }

std::optional<Rgb> PaletteRgb(long long index) {
  return PaletteRgb(App().settings.ColourArray, index);
}

Surface* CurrentPicture() {
  const AppState& app = App();
  return PlotPicture(app.stereonet, app.plots.gCurrentPlot);
}

Surface* CurrentTarget() { return SurfaceFor(App().stereonet, CurrentPicture()); }

}  // namespace tv
