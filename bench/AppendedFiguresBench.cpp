// The replot that recalculates, on 10^6 faults shown by their slip lines (one
// in a hundred without one) that carry an appended number (a thousand
// distinct values) and an appended text (six, one of them a number), with no
// picture to draw on: the passes every edit of the points ends in; and the
// appended values' figures taken again alone, as that replot takes them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AppState.h"
#include "StoredPlot.h"
#include "data/PointStore.h"
#include "replot/Replot.h"

namespace tv {
namespace {

void MakeFaults(int32_t n) {
  bench::MakeStoredPlot(n, DataType::kLines, SymbolMode::kPoints, 777, [](auto& next) {
    const auto plunge = static_cast<int32_t>(next(91));
    const auto trend = static_cast<int32_t>(next(360));
    // The slip line is drawn; a fault without one keeps a row off the net.
    if (next(100) == 0) return bench::StoredPoint{-1, trend, "", ""};
    return bench::StoredPoint{plunge, trend, std::to_string(plunge), std::to_string(trend)};
  });
  PlotStore& plots = App().plots;
  PlotRecord& r = plots.gPlotData(1);
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kLine;
  r.UseSecondary = kTrue16;
  r.NumericAppended = r.NonNumericAppended = kTrue16;
  PointArrays& points = plots.Points(1);
  points.growSecondary(n);
  points.growAppNum(n);
  points.growAppText(n);
  const char* const rocks[] = {"granite", "schist", "gneiss", "Granite", "2.5", "marble"};
  uint32_t seed = 4242;
  int32_t counted = 0;
  for (int32_t i = 1; i <= n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The stored plunge -1 marks a fault without its slip line.
    const bool slip = points.gDataDip(i) >= 0;
    points.gSecDip(i) = slip ? points.gDataDip(i) : kMissing;
    points.gSecAz(i) = slip ? points.gDataAz(i) : kMissing;
    points.gDataDip(i) = 60;
    points.gAppNumValue(i) = static_cast<float>((seed >> 8) % 1000) / 10;
    points.gAppNonNumValue(i) = rocks[(seed >> 20) % 6];
    if (slip) ++counted;
  }
  r.NumData = counted;
  ScanAppendedValues(0);
  for (int32_t i = 1; i <= n; ++i)
    if (points.gSecDip(i) != kMissing) ScanAppendedValues(i);
}

void RecalculatedReplot(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  MakeFaults(n);
  for (auto _ : state) ReplotActivePlot(true);
  benchmark::DoNotOptimize(App().plots.gPlotData(1).AppendedRange(0, 1));
}

void AppendedFigures(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  MakeFaults(n);
  for (auto _ : state) TakeAppendedFigures(1);
  benchmark::DoNotOptimize(App().plots.gPlotData(1).AppendedMean);
}

BENCHMARK(RecalculatedReplot)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AppendedFigures)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv
