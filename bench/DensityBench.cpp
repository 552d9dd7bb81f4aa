// Point densities and gridded densities (the finest grid, 150 divisions) of
// Fisher-distributed axes, kappa 20 about 30 -> 120, stored as whole degrees
// as loaded data are: time per call on both nets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AppState.h"
#include "FisherAxes.h"
#include "data/PointStore.h"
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
