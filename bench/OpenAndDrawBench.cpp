// A text file of n planes ("dip<tab>dip direction" lines) opened as a user
// opens it: from the press of Planes in the data-format window to the finished
// net, the file read, the grid sorted and indexed, the poles drawn on a
// 1000 x 1000 picture with the legend, statistics and count label; and the
// same plot switched to great circles, as the toolbar button does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "AppState.h"
#include "OpenedPlot.h"
#include "shell/PlotModes.h"

namespace tv {
namespace {

using bench::Application;
using bench::OpenedPlot;
using bench::PlanesFile;

void OpenAndDrawWith(benchmark::State& state, bool tenths) {
  const Application application;
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path path = PlanesFile(n, tenths);
  int32_t data = 0;
  for (auto _ : state) {
    OpenedPlot plot;
    state.SetIterationTime(plot.Open(path));
    data = App().plots.gPlotData(1).NumData;
    if (!plot.opened || data != static_cast<int32_t>(n))
      state.SkipWithError("the file did not open whole");
  }
  std::filesystem::remove(path);
  state.counters["planes"] = data;
}
void OpenAndDraw(benchmark::State& state) { OpenAndDrawWith(state, false); }
// The same with dips and directions in tenths of degrees: poles of few places
// in common, so that nearly every datum has an axis and a circle of its own.
void OpenAndDrawTenths(benchmark::State& state) { OpenAndDrawWith(state, true); }
BENCHMARK(OpenAndDraw)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndDrawTenths)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void DrawGreatCirclesWith(benchmark::State& state, bool tenths) {
  const Application application;
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path path = PlanesFile(n, tenths);
  OpenedPlot plot;
  plot.Open(path);
  if (!plot.opened) state.SkipWithError("the file did not open");
  for (auto _ : state) {
    state.PauseTiming();
    SetPlotSymbolMode(kPointsOption);
    state.ResumeTiming();
    SetPlotSymbolMode(kGreatCirclesOption);
  }
  std::filesystem::remove(path);
}
void DrawGreatCircles(benchmark::State& state) { DrawGreatCirclesWith(state, false); }
void DrawGreatCirclesTenths(benchmark::State& state) { DrawGreatCirclesWith(state, true); }
BENCHMARK(DrawGreatCircles)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DrawGreatCirclesTenths)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv
