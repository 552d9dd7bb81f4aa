// Point densities and gridded densities (the finest grid, 150 divisions) of
// Fisher-distributed axes, kappa 20 about 30 -> 120, stored as whole degrees
// as loaded data are: time per call on both nets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "AppState.h"
#include "FisherAxes.h"
#include "data/PointStore.h"
#include "density/CountingCone.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "geometry/Numbers.h"
#include "shell/NewPlotDefaults.h"

namespace tv {
namespace {

// Plot 1 on the net, holding n axes in its arrays and its sorted grid.
void MakeFisherPlot(PlotType net, int64_t n) {
  ResetAppState();
  PlotStore& plots = App().plots;
  plots.PrepareSlots(1);
  const int32_t plot = plots.AddSlot();
  plots.gCurrentPlot = plot;
  SetNewFVariables(plot);
  PlotRecord& r = plots.gPlotData(plot);
  r.PlotType = net;
  r.DataType = DataType::kLines;
  const auto lines = bench_data::FisherLines(static_cast<std::size_t>(n), 20, 30, 120, 2024);
  const int32_t count = static_cast<int32_t>(n);
  plots.Points(plot).growMain(count);
  DataGrid& grid = plots.grdData(plot);
  for (int32_t i = 1; i <= count; ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    AddDataGridRow(grid, i, IntText(std::llround(l.plunge)), IntText(std::llround(l.trend)));
  }
  grid.SortRows();
  r.NumData = r.NumRows = r.NumAllRows = count;
  App().density.panGridDensity = "150";  // the finest grid
}

void PointDensities(benchmark::State& state, PlotType net) {
  MakeFisherPlot(net, state.range(0));
  for (auto _ : state) CalcPointDensities();
  benchmark::DoNotOptimize(App().plots.gPlotData(1).MaxPointDensity);
  state.counters["points_per_second"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void GridDensities(benchmark::State& state, PlotType net) {
  MakeFisherPlot(net, state.range(0));
  for (auto _ : state) CalcGridDensities();
  benchmark::DoNotOptimize(App().plots.gPlotData(1).DensityUnit);
  if (App().plots.gPlotData(1).GridDivisions != 150) state.SkipWithError("not the finest grid");
  state.counters["points_per_second"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {1'000, 10'000, 50'000, 100'000, 1'000'000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(PointDensities, EqualArea, PlotType::kEqualArea)->Apply(Sizes);
BENCHMARK_CAPTURE(PointDensities, EqualAngle, PlotType::kEqualAngle)->Apply(Sizes);
BENCHMARK_CAPTURE(GridDensities, EqualArea, PlotType::kEqualArea)->Apply(Sizes);
BENCHMARK_CAPTURE(GridDensities, EqualAngle, PlotType::kEqualAngle)->Apply(Sizes);

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// The same workload with the axes kept to a thousandth of a degree: every
// datum its own axis.
void MakeFractionalFisherPlot(PlotType net, int64_t n) {
  MakeFisherPlot(net, 1);
  PlotStore& plots = App().plots;
  const auto lines = bench_data::FisherLines(static_cast<std::size_t>(n), 20, 30, 120, 2024);
  const int32_t count = static_cast<int32_t>(n);
  plots.Points(1).growMain(count);
  DataGrid& grid = plots.grdData(1);
  char p[32], t[32];
  for (int32_t i = 1; i <= count; ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    std::snprintf(p, sizeof p, "%.3f", l.plunge);
    std::snprintf(t, sizeof t, "%.3f", l.trend);
    AddDataGridRow(grid, i, p, t);
  }
  grid.SortRows();
  PlotRecord& r = plots.gPlotData(1);
  r.NumData = r.NumRows = r.NumAllRows = count;
}

void FractionalPointDensities(benchmark::State& state) {
  MakeFractionalFisherPlot(PlotType::kEqualArea, state.range(0));
  for (auto _ : state) CalcPointDensities();
}
void FractionalGridDensities(benchmark::State& state) {
  MakeFractionalFisherPlot(PlotType::kEqualArea, state.range(0));
  for (auto _ : state) CalcGridDensities();
}
BENCHMARK(FractionalPointDensities)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(FractionalGridDensities)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// The counts of the cone about each of n distinct poles of planes with dips
// and dip directions spread evenly, on one thread: the time per count.
void ConeCountsWith(benchmark::State& state, bool classes) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<CountedAxis> axes(n);
  uint32_t seed = 2024;
  for (CountedAxis& a : axes) {
    seed = seed * 1664525u + 1013904223u;
    const double dip = (seed >> 8) % 901 / 10.0;
    seed = seed * 1664525u + 1013904223u;
    const double direction = (seed >> 8) % 3600 / 10.0;
    a.plunge = static_cast<float>((90 - dip) * 3.14159265358979 / 180);
    a.azimuth = static_cast<float>(std::fmod(direction + 180, 360) * 3.14159265358979 / 180);
    a.count = 1;
  }
  // In the order of a sorted grid: by column of the net, then row.
  std::vector<std::pair<std::pair<long, double>, CountedAxis>> placed;
  for (const CountedAxis& a : axes) {
    const double r = std::sqrt(1 - std::sin(a.plunge));
    placed.push_back({{std::lround(500 * r * std::sin(a.azimuth)), r * std::cos(a.azimuth)}, a});
  }
  std::sort(placed.begin(), placed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < n; ++k) axes[k] = placed[k].second;
  const ConeCounter counter(axes);
  // Settled within one density class: between doublings of 1 % of the data.
  std::vector<int64_t> steps = {1, 2};
  for (double t = n / 100.0; t < 2.0 * n; t *= 2)
    steps.push_back(static_cast<int64_t>(std::ceil(t)));
  const std::function<bool(int64_t, int64_t)> settled = [&steps](int64_t low, int64_t high) {
    return std::upper_bound(steps.begin(), steps.end(), low) ==
           std::upper_bound(steps.begin(), steps.end(), high);
  };
  // Runs of neighbours from places all over the net.
  constexpr std::size_t kRun = 256;
  std::size_t run = 0;
  int64_t total = 0;
  for (auto _ : state) {
    const std::size_t from = (run++ * 7919 * kRun) % (n - kRun);
    for (std::size_t k = from; k < from + kRun; ++k)
      total += classes ? counter.Bound(axes[k].plunge, axes[k].azimuth, settled).low
                       : counter.Count(axes[k].plunge, axes[k].azimuth);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRun));
  benchmark::DoNotOptimize(total);
}
void ConeCounts(benchmark::State& state) { ConeCountsWith(state, false); }
// The same, each bounded only as far as its density class needs.
void ConeClasses(benchmark::State& state) { ConeCountsWith(state, true); }
BENCHMARK(ConeCounts)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConeClasses)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tv
