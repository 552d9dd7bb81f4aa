// Saving and reading back a binary plot file of many points: time, and the
// file's size against what the item widths require.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "data/PlotFile.h"
#include "data/PlotSlots.h"
#include "shell/Wiring.h"
#include "AppState.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

fs::path BenchFile(const char* name) {
  return fs::temp_directory_path() / (std::string("tarvelin-bench-") + std::to_string(::getpid()) + name);
}

// Two plots: plot 1 with n planes as a text file leaves them (points, symbols
// and grid rows), plot 2 empty to read into. Returns the bytes that the items
// of the points and grid rows require.
long long MakePlots(int32_t n) {
  ResetAppState();
  InstallCoreHooks(App().hooks);
  App().plots.PrepareSlots(2);
  NewPlotWindow();
  NewPlotWindow();
  App().plots.gCurrentPlot = 1;
  int16_t flag = kFalse16;
  EnsurePointArrays(flag, n);
  PlotStore& store = App().plots;
  PlotRecord& r = store.gPlotData(1);
  r.NumData = r.NumRows = r.NumAllRows = n;
  DataGrid& grid = store.grdData(1);
  grid.SetRows(n + 1);
  long long required = 0;
  char cell[5][24];
  for (int32_t i = 1; i <= n; ++i) {
    PointArrays& p = store.Points(1);
    p.gDataDip(i) = i % 91;
    p.gDataAz(i) = (i * 37) % 361;
    p.gPointDensityClass(i) = i % 9;
    p.gPointGridRow(i) = i;
    p.gPointSymbol(i) = "070105";
    required += 4 * 4 + 2 + 6;
    std::snprintf(cell[0], sizeof cell[0], "%d", i);
    std::snprintf(cell[1], sizeof cell[1], "%d", (i * 7) % 2000 - 1000);
    std::snprintf(cell[2], sizeof cell[2], "%d", (i * 13) % 2000 - 1000);
    std::snprintf(cell[3], sizeof cell[3], "0.%04d", i % 10000);
    std::snprintf(cell[4], sizeof cell[4], "%d.%06d", i % 6, i % 1000000);
    for (int c = 0; c < 5; ++c) {
      grid.SetTextMatrix(i, c, cell[c]);
      required += 2 + static_cast<long long>(std::string(cell[c]).size());
    }
  }
  return required;
}

// The file of the same plot without its points: the items that do not grow.
long long FixedBytes() {
  PlotRecord& r = App().plots.gPlotData(1);
  const PlotRecord saved = r;
  r.NumData = r.NumRows = r.NumAllRows = 0;
  const fs::path empty = BenchFile("-empty.tpx");
  if (!WritePlotFile(empty.string(), 1)) return -1;
  r = saved;
  const long long size = static_cast<long long>(fs::file_size(empty));
  fs::remove(empty);
  return size;
}

void BinarySave(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const long long required = MakePlots(n) + FixedBytes();
  const fs::path path = BenchFile(".tpx");
  for (auto _ : state)
    if (!WritePlotFile(path.string(), 1)) state.SkipWithError("the save failed");
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  state.counters["required_bytes"] = static_cast<double>(required);
  fs::remove(path);
}

void BinaryRead(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  MakePlots(n);
  const fs::path path = BenchFile("-read.tpx");
  if (!WritePlotFile(path.string(), 1)) state.SkipWithError("the save failed");
  // The first reads of a run also pay for the memory they are the first to
  // touch (about 150 bytes a point); the timed ones find it freed by the read
  // before, as reads in a running program do.
  const auto start = std::chrono::steady_clock::now();
  std::string first;
  if (!ReadPlotFile(path.string(), 2, first)) state.SkipWithError("the read failed");
  state.counters["first_read_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!ReadPlotFile(path.string(), 2, first)) state.SkipWithError("the read failed");
  for (auto _ : state) {
    std::string version;
    if (!ReadPlotFile(path.string(), 2, version)) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(App().plots.gPlotData(2).NumRows);
  }
  if (App().plots.gPlotData(2).NumRows != n) state.SkipWithError("points missing");
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  fs::remove(path);
}

BENCHMARK(BinarySave)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryRead)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
