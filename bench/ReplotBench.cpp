// A full replot of 50,000 planes, as poles and as great circles, onto a
// 1000 x 1000 picture: the frame, every data row through the pipeline, the
// legend and the girdle steps. The picture is the core's raster surface
// (RasterSurface.h), which rasterises each primitive as a picture would; the
// recalculation passes of other subsystems are not part of the drawing timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AppState.h"
#include "RasterSurface.h"
#include "StoredPlot.h"
#include "replot/Replot.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

// Planes of every dip and dip direction from a fixed sequence, stored as the
// loader stores them (arrays, codes, grid rows of their poles), then sorted.
void MakePlanes(int32_t n, SymbolMode symbolMode) {
  bench::MakeStoredPlot(n, DataType::kPlanes, symbolMode, 12345, [](auto& next) {
    const auto dip = static_cast<int32_t>(next(91));
    const auto dir = static_cast<int32_t>(next(360));
    return bench::StoredPoint{dip, dir, std::to_string(90 - dip),
                              std::to_string((dir + 180) % 360)};
  });
}

void Replot(benchmark::State& state, SymbolMode symbolMode) {
  const auto n = static_cast<int32_t>(state.range(0));
  MakePlanes(n, symbolMode);
  RasterSurface net(1000, 1000);
  net.Scale(-1100, 1100, 1100, -1100);
  net.SetBackColor(0xC0C0C0);
  net.SetFillColor(0xFFFFFF);
  RasterSurface legend(300, 1000);
  legend.Scale(0, 0, 660, -2200);
  SetPlotPicture(1, &net);
  SetLegendPicture(1, &legend);
  long long replots = 0;
  for (auto _ : state) {
    ReplotActivePlot(false);
    benchmark::DoNotOptimize(net.Pixels().data());
    ++replots;
  }
  const double perPlane = static_cast<double>(replots) * n;
  state.counters["segments_per_plane"] = static_cast<double>(net.SegmentsDrawn()) / perPlane;
  state.counters["pixels_per_plane"] = static_cast<double>(net.PixelsWritten()) / perPlane;
  // Seconds per plane, printed with an SI prefix (480n is 480 ns).
  state.counters["s_per_plane"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  SetPlotPicture(1, nullptr);
  SetLegendPicture(1, nullptr);
}

void ReplotPoles(benchmark::State& state) { Replot(state, SymbolMode::kPoints); }
void ReplotGreatCircles(benchmark::State& state) { Replot(state, SymbolMode::kGreatCircles); }

BENCHMARK(ReplotPoles)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplotGreatCircles)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
