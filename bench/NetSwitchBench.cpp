// A contour plot of planes switched from one net to the other, as the toolbar
// switches it: the grid rows placed on the new net, the data recalculated and
// the contours counted and drawn on the net they stand on, onto a 1000 x 1000
// picture. Time per switch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AppState.h"
#include "RasterSurface.h"
#include "StoredPlot.h"
#include "replot/Replot.h"
#include "shell/PlotModes.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

void SwitchNetOfContours(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  bench::MakeStoredPlot(n, DataType::kPlanes, SymbolMode::kContours, 4321, [](auto& next) {
    const auto dip = static_cast<int32_t>(next(91));
    const auto dir = static_cast<int32_t>(next(360));
    return bench::StoredPoint{dip, dir, std::to_string(90 - dip),
                              std::to_string((dir + 180) % 360)};
  });
  RasterSurface net(1000, 1000);
  net.Scale(-1100, 1100, 1100, -1100);
  net.SetFillColor(0xFFFFFF);
  RasterSurface legend(300, 1000);
  legend.Scale(0, 0, 660, -2200);
  SetPlotPicture(1, &net);
  SetLegendPicture(1, &legend);
  App().density.panGridDensity = "50";
  ReplotActivePlot(true);
  PlotType to = PlotType::kEqualAngle;
  for (auto _ : state) {
    SetPlotType(to);
    to = to == PlotType::kEqualAngle ? PlotType::kEqualArea : PlotType::kEqualAngle;
  }
  benchmark::DoNotOptimize(App().plots.gPlotData(1).DensityUnit);
  state.counters["s_per_plane"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  SetPlotPicture(1, nullptr);
  SetLegendPicture(1, nullptr);
}

BENCHMARK(SwitchNetOfContours)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv
