// Data lines through the parser, the point store, the grid rows and the sort,
// and whole files through the loader: time and bytes per point of the per-point
// arrays and the data grid.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/ColumnMap.h"
#include "data/LineParser.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "data/TextLoader.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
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
  BuildColumnMap(0, PrimaryDataType::kPlanes, SecondaryDataType::kNone, 0, 0, -1, 0,
                 App().format.gColumnMap, 1);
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
      ParseDataLine(line, v, items, PrimaryDataType::kPlanes, SecondaryDataType::kNone, 1, 0, 0,
                    map, app.settings.gFileDelimiter);
      PrimaryDataType primary = PrimaryDataType::kPlanes;
      SecondaryDataType secondary = SecondaryDataType::kNone;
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

// Planes as dip and dip direction in whole degrees, Fisher-distributed about
// one pole (kappa 20), each with a number of one decimal: the text of a file.
std::string FisherFile(std::size_t n) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  constexpr double kKappa = 20, kPi = 3.14159265358979323846;
  const double meanPlunge = 50 * kPi / 180, meanTrend = 130 * kPi / 180;
  const double mx = std::cos(meanPlunge) * std::cos(meanTrend);
  const double my = std::cos(meanPlunge) * std::sin(meanTrend), mz = std::sin(meanPlunge);
  // Two directions across the mean, to turn the samples about it.
  const double ax = -std::sin(meanTrend), ay = std::cos(meanTrend), az = 0;
  const double bx = my * az - mz * ay, by = mz * ax - mx * az, bz = mx * ay - my * ax;
  std::string text;
  text.reserve(n * 16);
  char buf[64];
  for (std::size_t k = 0; k < n; ++k) {
    const double u = uniform(random);
    const double w = 1 + std::log(u + (1 - u) * std::exp(-2 * kKappa)) / kKappa;
    const double s = std::sqrt(std::max(0.0, 1 - w * w)), phi = 2 * kPi * uniform(random);
    double x = w * mx + s * (std::cos(phi) * ax + std::sin(phi) * bx);
    double y = w * my + s * (std::cos(phi) * ay + std::sin(phi) * by);
    double z = w * mz + s * (std::cos(phi) * az + std::sin(phi) * bz);
    if (z < 0) x = -x, y = -y, z = -z;  // the lower hemisphere
    const double plunge = std::asin(std::min(1.0, z)) * 180 / kPi;
    double trend = std::atan2(y, x) * 180 / kPi;
    if (trend < 0) trend += 360;
    const long dip = std::lround(90 - plunge);
    const long direction = std::lround(std::fmod(trend + 180, 360)) % 360;
    std::snprintf(buf, sizeof buf, "%ld\t%ld\t%zu.%zu\n", dip, direction, k % 100, k % 10);
    text += buf;
  }
  return text;
}

// Answers every question as its default would.
class NoQuestions : public MessageBoxes {
 public:
  MsgAnswer show(const std::string&, const std::string&, MsgIcon, MsgButtons) override {
    ++shown;
    return MsgAnswer::Ok;
  }
  int shown = 0;
};

// One load of a file into a new plot, timed alone: the points it stored (-1
// when it failed), and what the memory grew by while it ran, at the end and
// at its peak.
struct Loaded {
  int32_t points = -1;
  long long liveBytes = 0, peakBytes = 0;
};

Loaded TimedLoad(benchmark::State& state, const std::string& path, MessageBoxes& boxes,
                 int threads) {
  state.PauseTiming();
  NewPlot();
  Platform().messages = &boxes;
  App().format.loading.threads = threads;
  const long long before = gLiveBytes.load();
  gPeakBytes = before;
  state.ResumeTiming();

  int32_t base = 0, valid = 0;
  bool ok = false;
  LoadTextData(base, valid, path, DataType::kPlanes, PrimaryDataType::kPlanes,
               SecondaryDataType::kNone, 1, FileJoin::kNewPlot, ok);

  state.PauseTiming();
  const Loaded loaded{ok ? valid : -1, gLiveBytes.load() - before, gPeakBytes.load() - before};
  state.ResumeTiming();
  return loaded;
}

// Whole files through the loader: the file read from disk, the lines parsed,
// the points and grid rows stored, as a user's load does after its dialog.
void LoadFileWith(benchmark::State& state, int threads) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tarvelin-load-bench-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path, std::ios::binary) << FisherFile(n);
  NoQuestions boxes;
  Loaded loaded;
  for (auto _ : state) {
    loaded = TimedLoad(state, path.string(), boxes, threads);
    if (loaded.points != static_cast<int32_t>(n))
      state.SkipWithError("the file did not load whole");
  }
  Platform().messages = nullptr;
  std::filesystem::remove(path);
  state.counters["points"] = loaded.points;
  state.counters["questions"] = boxes.shown;
  state.counters["bytes_per_point"] =
      static_cast<double>(loaded.liveBytes) / static_cast<double>(n);
  state.counters["extra_bytes_per_point"] =
      static_cast<double>(loaded.peakBytes - loaded.liveBytes) / static_cast<double>(n);
}

void LoadFile(benchmark::State& state) { LoadFileWith(state, 0); }
void LoadFileOneCore(benchmark::State& state) { LoadFileWith(state, 1); }

BENCHMARK(LoadFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadFileOneCore)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many small files one after another, as a workspace or a paste opens them:
// what each costs beyond its few lines.
void LoadSmallFiles(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  constexpr int kFiles = 100;
  std::vector<std::filesystem::path> paths;
  for (int k = 0; k < kFiles; ++k) {
    paths.push_back(
        std::filesystem::temp_directory_path() /
        ("tarvelin-small-bench-" + std::to_string(::getpid()) + "-" + std::to_string(k) + ".txt"));
    std::ofstream(paths.back(), std::ios::binary) << FisherFile(lines);
  }
  NoQuestions boxes;
  long long peak = 0;
  for (auto _ : state) {
    for (const auto& path : paths) {
      const Loaded loaded = TimedLoad(state, path.string(), boxes, 0);
      if (loaded.points != static_cast<int32_t>(lines))
        state.SkipWithError("a file did not load whole");
      peak = std::max(peak, loaded.peakBytes);
    }
  }
  Platform().messages = nullptr;
  for (const auto& path : paths) std::filesystem::remove(path);
  state.counters["files"] = kFiles;
  state.counters["peak_bytes_per_file"] = static_cast<double>(peak);
}

BENCHMARK(LoadSmallFiles)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid's sort alone, on the rows a load of n planes leaves.
void GridSort(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> lines = DataLines(n);
  NewPlot();
  AppState& app = App();
  int32_t row = 0;
  ParsedLine v;
  for (const std::string& line : lines) {
    v = ParsedLine{};
    v.appNumber = "TRUE";
    v.appText = v.appLinePlunge = kNotCarried;
    ParseDataLine(line, v, MaxArrayValue(app.format.gColumnMap), PrimaryDataType::kPlanes,
                  SecondaryDataType::kNone, 1, 0, 0, app.format.gColumnMap,
                  app.settings.gFileDelimiter);
    PrimaryDataType primary = PrimaryDataType::kPlanes;
    SecondaryDataType secondary = SecondaryDataType::kNone;
    bool oom = false, badLine = false, badNumber = false;
    StoreDataPoint(row, v, primary, secondary, false, oom, badLine, badNumber);
  }
  const DataGrid loaded = app.plots.grdData(app.plots.gCurrentPlot);
  for (auto _ : state) {
    state.PauseTiming();
    DataGrid grid = loaded;
    state.ResumeTiming();
    SortDataGrid(grid);
    benchmark::DoNotOptimize(grid.TextMatrix(1, 1));
    state.PauseTiming();
    grid = DataGrid();
    state.ResumeTiming();
  }
}

BENCHMARK(GridSort)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv
