// Data lines through the parser, the point store, the grid rows and the sort:
// time and bytes per point of the per-point arrays and the data grid.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "data/ColumnMap.h"
#include "data/LineParser.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "AppState.h"
#include "shell/NewPlotDefaults.h"

// Every allocation of the binary is counted by the bytes malloc really gives.
namespace {
std::atomic<long long> gLiveBytes{0};
std::atomic<long long> gPeakBytes{0};

void* Allocate(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  long long live = gLiveBytes += static_cast<long long>(malloc_usable_size(p));
  long long peak = gPeakBytes.load();
  while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
  }
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  gLiveBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace tv {
namespace {

// Planes as dip and dip direction with an appended number.
std::vector<std::string> DataLines(std::size_t n) {
  std::vector<std::string> lines;
  lines.reserve(n);
  char buf[64];
  for (std::size_t k = 0; k < n; ++k) {
    std::snprintf(buf, sizeof buf, "%zu\t%zu\t%zu.%zu", k % 91, (k * 37) % 361, k % 1000, k % 10);
    lines.emplace_back(buf);
  }
  return lines;
}

void NewPlot() {
  ResetAppState();
  App().plots.PrepareSlots(1);
  const int16_t plot = FindFreePlotSlot();
  App().plots.gCurrentPlot = plot;
  SetNewFVariables(plot);
  App().plots.gPlotData(plot).NumericAppended = -1;
  BuildColumnMap(0, 2, 0, 0, 0, -1, 0, App().format.gColumnMap, 1);
}

void LoadAndSort(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> lines = DataLines(n);
  double bytesPerPoint = 0, peakPerPoint = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NewPlot();
    const long long before = gLiveBytes.load();
    gPeakBytes = before;
    state.ResumeTiming();

    AppState& app = App();
    ColumnMap& map = app.format.gColumnMap;
    const int16_t items = MaxArrayValue(map);
    const int32_t plot = app.plots.gCurrentPlot;
    int32_t row = 0;
    ParsedLine v;  // one set of texts, reset for every line as a loader does
    for (const std::string& line : lines) {
      v.dip.clear();
      v.azimuth.clear();
      v.secondDip.clear();
      v.secondAzimuth.clear();
      v.appLineTrend.clear();
      v.appNumber = "TRUE";
      v.appText = v.appLinePlunge = kNotCarried;
      ParseDataLine(line, v, items, 2, 0, 1, 0, 0, map, app.settings.gFileDelimiter);
      int16_t primary = 2, secondary = 0;
      bool oom = false, badLine = false, badNumber = false;
      StoreDataPoint(row, v, primary, secondary, false, oom, badLine, badNumber);
      if (oom) state.SkipWithError("out of memory");
    }
    app.plots.gPlotData(plot).NumRows = row;
    SortDataGrid(app.plots.grdData(plot));
    benchmark::DoNotOptimize(app.plots.grdData(plot).TextMatrix(1, 1));

    state.PauseTiming();
    bytesPerPoint = static_cast<double>(gLiveBytes.load() - before) / static_cast<double>(n);
    peakPerPoint = static_cast<double>(gPeakBytes.load() - before) / static_cast<double>(n);
    state.ResumeTiming();
  }
  state.counters["bytes_per_point"] = bytesPerPoint;
  state.counters["peak_bytes_per_point"] = peakPerPoint;
  state.counters["points_per_second"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(LoadAndSort)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tv
