// A text file of n planes ("dip<tab>dip direction" lines) opened as a user
// opens it: from the press of Planes in the data-format window to the finished
// net, the file read, the grid sorted and indexed, the poles drawn on a
// 1000 x 1000 picture with the legend, statistics and count label; and the
// same plot switched to great circles, as the toolbar button does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AppState.h"
#include "data/TextLoader.h"
#include "data/ui/FileFormatDialog.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "shell/NewPlotDefaults.h"
#include "shell/PlotModes.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;

// The application the Qt cases run under, for one run of a case: made unless
// there is one, and gone at the end of the run, after the windows and pictures
// of the case, as a program's application outlives its windows.
class Application {
 public:
  Application() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  char name_[15] = "tarvelin_bench";
  char* argv_[2] = {name_, nullptr};
  int argc_ = 1;
  std::unique_ptr<QApplication> app_;
};

// Planes of every dip and dip direction from a fixed sequence, in whole degrees
// or with tenths.
std::filesystem::path PlanesFile(std::size_t n, bool tenths = false) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tarvelin-planes-" + std::to_string(n) + (tenths ? "-tenths-" : "-") +
       std::to_string(::getpid()) + ".txt");
  if (std::filesystem::exists(path)) return path;
  std::string text;
  text.reserve(n * 8);
  uint32_t seed = 2024;
  char line[32];
  for (std::size_t k = 0; k < n; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const unsigned dip = (seed >> 8) % (tenths ? 901 : 91);
    seed = seed * 1664525u + 1013904223u;
    const unsigned direction = (seed >> 8) % (tenths ? 3600 : 360);
    const int written = tenths ? std::snprintf(line, sizeof line, "%u.%u\t%u.%u\n", dip / 10,
                                               dip % 10, direction / 10, direction % 10)
                               : std::snprintf(line, sizeof line, "%u\t%u\n", dip, direction);
    text.append(line, static_cast<std::size_t>(written));
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The program's state with the platform doubles, a new plot 1 with the net
// and legend pictures of a plot window, and the data-format window that the
// load shows, scripted to press Planes.
class OpenedPlot : public FakePlatform {
 public:
  OpenedPlot() : net(1000, 1000), legend(300, 1000) {
    InstallCoreHooks(App().hooks);
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.gCurrentPlot = plots.AddSlot();
    SetNewFVariables(1);
    const Settings& s = App().settings;
    net.Scale(-1100, 1100, 1100, -1100);
    net.SetBackColor(0xC0C0C0);
    net.SetFillColor(static_cast<Rgb>(s.PaletteColour(s.SymbolArray(17, 0))));
    ResetDrawStyle(net);
    legend.Scale(0, 0, 660, -2200);
    SetPlotPicture(1, &net);
    SetLegendPicture(1, &legend);
  }
  ~OpenedPlot() {
    SetPlotPicture(1, nullptr);
    SetLegendPicture(1, nullptr);
  }
  // Opens the file; the time from the press of Planes to the drawn net.
  double Open(const std::filesystem::path& path) {
    frmFileFormat window;
    Clock::time_point pressed;
    runner.scripts.push_back([&window, &pressed](ModalDialog&) {
      pressed = Clock::now();
      window.cmdDataType[1]->click();  // plot as planes
    });
    const OpenResult result = LoadTextFile(OpenMode::kFile, path.string());
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    opened = result == OpenResult::kOpened;
    return seconds;
  }
  QImageSurface net, legend;
  bool opened = false;
};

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
