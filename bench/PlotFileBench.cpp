// Saving and reading back a binary plot file of many points: time, and the
// file's size against what the item widths require.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "AppState.h"
#include "PlotFileFixture.h"
#include "data/PlotFile.h"
#include "platform/AtomicFile.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

fs::path BenchFile(const char* name) {
  return fs::temp_directory_path() /
         (std::string("tarvelin-bench-") + std::to_string(::getpid()) + name);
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

// The file layer the program uses, with the time spent forcing the written
// file to the disk (the one step whose time is the disk's, not the program's).
class TimedSync : public FileWriteLayer {
 public:
  bool Sync(int fd, std::string& error) override {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = FileWriteLayer::Sync(fd, error);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
  }
  double seconds = 0;
};

// The whole file read into a buffer of its size fresh from the system, as
// numpy.load reads an array's bytes: the buffer asked to be laid on huge pages.
bool ReadPlainly(const fs::path& path) {
  const auto size = static_cast<std::size_t>(fs::file_size(path));
  constexpr std::size_t kHugePage = std::size_t(2) << 20;
  void* at =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return false;
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  char* bytes = static_cast<char*>(at) + (kHugePage - start % kHugePage) % kHugePage;
  ::madvise(bytes, size, MADV_HUGEPAGE);
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  const bool whole = f && std::fread(bytes, 1, size, f) == size;
  if (f) std::fclose(f);
  benchmark::DoNotOptimize(bytes);
  ::munmap(at, size + kHugePage);
  return whole;
}

void BinarySave(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const long long required = bench::MakePlotFilePlots(n) + FixedBytes();
  const fs::path path = BenchFile(".tpx");
  TimedSync layer;
  ScopedFileWriteLayer timed(layer);
  for (auto _ : state)
    if (!WritePlotFile(path.string(), 1)) state.SkipWithError("the save failed");
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  state.counters["required_bytes"] = static_cast<double>(required);
  state.counters["sync_ms"] = 1000 * layer.seconds / static_cast<double>(state.iterations());
  fs::remove(path);
}

// `bothAxes`: the plot tagged as one of both kinematic axes of each fault,
// its rows in pairs, whose read finds again which rows are the axes.
void ReadBack(benchmark::State& state, bool bothAxes) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  bench::MakePlotFilePlots(n);
  if (bothAxes) {
    PlotRecord& r = App().plots.gPlotData(1);
    r.AxisLabel = "P & T";
    r.NumData = n / 2;
  }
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
  // Side by side with each read, the same bytes read plainly into a fresh
  // buffer: what reading the file costs at the least.
  double readMs = 0, plainMs = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    std::string version;
    if (!ReadPlotFile(path.string(), 2, version)) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(App().plots.gPlotData(2).NumRows);
    const auto read = std::chrono::steady_clock::now();
    readMs += std::chrono::duration<double, std::milli>(read - begin).count();
    state.PauseTiming();
    const auto plainStart = std::chrono::steady_clock::now();
    if (!ReadPlainly(path)) state.SkipWithError("the plain read failed");
    plainMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - plainStart)
            .count();
    state.ResumeTiming();
  }
  if (App().plots.gPlotData(2).NumRows != n) state.SkipWithError("points missing");
  const auto reads = static_cast<double>(state.iterations());
  state.counters["read_ms"] = readMs / reads;
  state.counters["plain_read_ms"] = plainMs / reads;
  state.counters["times_plain"] = readMs / plainMs;
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  fs::remove(path);
}

void BinaryRead(benchmark::State& state) { ReadBack(state, false); }
void BinaryReadBothAxes(benchmark::State& state) { ReadBack(state, true); }

BENCHMARK(BinarySave)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryRead)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryReadBothAxes)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
