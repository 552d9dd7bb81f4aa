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

namespace {
std::optional<int32_t> PlotKey(long long plot) {
  if (plot < INT32_MIN || plot > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(plot);
}
}  // namespace

Surface* LegendPicture(long long plot) {
  const auto& legends = App().stereonet.legends;
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return nullptr;
  auto it = legends.find(*key);
  return it == legends.end() ? nullptr : it->second.picture;
}

bool LegendPictureVisible(long long plot) {
  const auto& legends = App().stereonet.legends;
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return false;
  auto it = legends.find(*key);
  return it != legends.end() && it->second.picture && it->second.visible;
}

void SetLegendPicture(long long plot, Surface* picture) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return;
  auto& legends = App().stereonet.legends;
  if (picture) {
    legends[*key] = {picture, true};
  } else {
    legends.erase(*key);
  }
}

void SetLegendPictureVisible(long long plot, bool visible) {
  const std::optional<int32_t> key = PlotKey(plot);
  if (!key) return;
  auto& legends = App().stereonet.legends;
  auto it = legends.find(*key);
  if (it != legends.end()) it->second.visible = visible;
}

Surface* SymbolPicture(long long plot) {
  Surface* picture = PlotPicture(plot);
  return picture ? picture : SurfaceFor(nullptr);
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
