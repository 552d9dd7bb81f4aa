#include "stereonet/DrawTarget.h"

#include "AppState.h"

namespace tv {

Surface* PlotPicture(long long plot) {
  const auto& pictures = App().stereonet.pictures;
  if (plot < INT32_MIN || plot > INT32_MAX) return nullptr;
  auto it = pictures.find(static_cast<int32_t>(plot));
  return it == pictures.end() ? nullptr : it->second;
}

void SetPlotPicture(long long plot, Surface* picture) {
  if (plot < INT32_MIN || plot > INT32_MAX) return;
  auto& pictures = App().stereonet.pictures;
  if (picture) {
    pictures[static_cast<int32_t>(plot)] = picture;
  } else {
    pictures.erase(static_cast<int32_t>(plot));
  }
}

Surface* SurfaceFor(Surface* picture) {
  const StereonetState& s = App().stereonet;
  return s.gPrinting ? s.printerPage : picture;
}

Surface* CurrentPicture() { return PlotPicture(App().plots.gCurrentPlot); }

Surface* CurrentTarget() { return SurfaceFor(CurrentPicture()); }

std::optional<Rgb> PaletteRgb(long long index) {
  const Palette& palette = App().settings.ColourArray;
  if (index < 0 || index >= static_cast<long long>(palette.size())) return std::nullopt;
  return static_cast<Rgb>(palette[static_cast<std::size_t>(index)]) & 0xFFFFFF;
}

}  // namespace tv
