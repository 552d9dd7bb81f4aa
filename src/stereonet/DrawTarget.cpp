#include "stereonet/DrawTarget.h"

#include <climits>

#include "AppState.h"
#include "stereonet/StereonetState.h"

namespace tv {

Surface* PlotPicture(const StereonetState& state, long long plot) {
  if (plot < INT32_MIN || plot > INT32_MAX) return nullptr;
  auto it = state.pictures.find(static_cast<int32_t>(plot));
  return it == state.pictures.end() ? nullptr : it->second;
}

void SetPlotPicture(StereonetState& state, long long plot, Surface* picture) {
  if (plot < INT32_MIN || plot > INT32_MAX) return;
  if (picture) {
    state.pictures[static_cast<int32_t>(plot)] = picture;
  } else {
    state.pictures.erase(static_cast<int32_t>(plot));
  }
}

Surface* SurfaceFor(const StereonetState& state, Surface* picture) {
  return state.gPrinting ? state.printerPage : picture;
}

std::optional<Rgb> PaletteRgb(std::span<const int32_t> palette, long long index) {
  if (index < 0 || index >= static_cast<long long>(palette.size())) return std::nullopt;
  return static_cast<Rgb>(palette[static_cast<std::size_t>(index)]) & 0xFFFFFF;
}

Surface* PlotPicture(long long plot) { return PlotPicture(App().stereonet, plot); }

void SetPlotPicture(long long plot, Surface* picture) {
  SetPlotPicture(App().stereonet, plot, picture);
}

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
