// How long the long passes leave the window without a word of progress: a plot
// of n planes (dips and directions in tenths of degrees, so that nearly every
// datum is an axis of its own) opened as a user opens it, then shown as great
// circles, point densities, gridded densities and contours, recalculated,
// rotated, shown as a rose, saved and read back as a binary plot file. Every
// report the main window's progress bar gets is timed; gap_ms is the longest
// time without one within a command, from its start to its end, and
// <command>_gap_ms and <command>_ms give each command's longest gap and time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppState.h"
#include "OpenedPlot.h"
#include "analysis/DataRotation.h"
#include "data/PlotFile.h"
#include "replot/Replot.h"
#include "shell/PlotModes.h"

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path BenchFile(const std::string& name) {
  return fs::temp_directory_path() / ("tarvelin-gaps-" + std::to_string(::getpid()) + "-" + name);
}

// The times of the progress bar's reports during one command.
class ProgressTimes {
 public:
  ProgressTimes() {
    App().hooks.showProgressBar = [this](bool, int32_t, int32_t, int32_t) {
      times_.push_back(Clock::now());
    };
  }
  // Runs the command; its longest gap and its time, in milliseconds.
  void Time(const char* name, benchmark::State& state, const std::function<void()>& command) {
    times_.clear();
    const Clock::time_point start = Clock::now();
    command();
    const Clock::time_point end = Clock::now();
    double longest = 0;
    Clock::time_point last = start;
    for (const Clock::time_point t : times_) {
      longest = std::max(longest, std::chrono::duration<double, std::milli>(t - last).count());
      last = t;
    }
    longest = std::max(longest, std::chrono::duration<double, std::milli>(end - last).count());
    const std::string prefix(name);
    state.counters[prefix + "_gap_ms"] = longest;
    state.counters[prefix + "_ms"] = std::chrono::duration<double, std::milli>(end - start).count();
    gap = std::max(gap, longest);
  }
  double gap = 0;

 private:
  std::vector<Clock::time_point> times_;
};

void ProgressGaps(benchmark::State& state) {
  const bench::Application application;
  const auto n = static_cast<std::size_t>(state.range(0));
  const fs::path text = bench::PlanesFile(n, true);
  const fs::path binary = BenchFile("plot.tpx");
  for (auto _ : state) {
    bench::OpenedPlot plot;
    ProgressTimes times;
    times.Time("open", state, [&] { plot.Open(text); });
    bool ok = plot.opened;
    if (!ok || App().plots.gPlotData(1).NumData != static_cast<int32_t>(n)) {
      state.SkipWithError("the file did not open whole");
      break;
    }
    times.Time("circles", state, [] { SetPlotSymbolMode(kGreatCirclesOption); });
    times.Time("pointdens", state, [] { SetPlotSymbolMode(kBetaOption + 1); });
    times.Time("griddens", state, [] { SetPlotSymbolMode(kBetaOption + 2); });
    times.Time("contours", state, [] { SetPlotSymbolMode(kBetaOption + 3); });
    times.Time("points", state, [] { SetPlotSymbolMode(kPointsOption); });
    times.Time("recalc", state, [] { ReplotActivePlot(true); });
    times.Time("rotate", state, [] {
      RotationBoxes boxes;
      boxes.angle = {"", "35", "120", "0", "17"};
      RotateData(kRotateAboutAxis, boxes);
      App().analysis.gRecalcPlot = 1;
      App().plots.gPlotData(1).GridDivisions = 0;
      ReplotActivePlot(true);
      App().analysis.gRecalcPlot = 0;
    });
    times.Time("rose", state, [] { SetPlotType(PlotType::kRose); });
    times.Time("net", state, [] { SetPlotType(PlotType::kEqualArea); });
    times.Time("save", state, [&] { ok = WritePlotFile(binary.string(), 1); });
    std::string version;
    App().plots.AddSlot();
    times.Time("read", state, [&] { ok = ok && ReadPlotFile(binary.string(), 2, version); });
    if (!ok) state.SkipWithError("the binary plot file did not save and read");
    state.counters["gap_ms"] = times.gap;
  }
  fs::remove(text);
  fs::remove(binary);
}
BENCHMARK(ProgressGaps)->Arg(2'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
