// Start-up to a shown main window, offscreen: the application object, the
// services and windows wired and checked, the settings read, the fonts and the
// printer probed, the intro window made, until the main window's show event.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "AppState.h"
#include "platform/Services.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ProgramRun.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the time of the first show event the watched window gets; later ones leave the time alone,
// so `at` means something only once `shown` is true.
class ShowWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !shown) {
      shown = true;
      at = Clock::now();
    }
    // False passes the event on, so the window still handles its own showing.
    return false;
  }
  bool shown = false;
  Clock::time_point at;
};

void StartupToShownMainWindow(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "tarvelin_startup_bench";
  std::filesystem::create_directories(folder);
  const std::string settings = (folder / "Tarvelin 9.ini").string();
  double first = -1;
  for (auto _ : state) {
    static char name[] = "tarvelin";
    // QApplication keeps using argc and argv, so both must outlive it.
    static char* argv[] = {name, nullptr};
    int argc = 1;
    const Clock::time_point start = Clock::now();
    auto app = std::make_unique<QApplication>(argc, argv);
    auto run = std::make_unique<tv::ProgramRun>(settings);
    if (!run->Wire().empty()) {
      state.SkipWithError("start-up left something empty");
      break;
    }
    ShowWatch watch;
    // The watch has to be in place before Main, during which the show event is expected.
    run->MainWindow().installEventFilter(&watch);
    run->Main("");
    if (!watch.shown) {
      state.SkipWithError("the main window was not shown");
      break;
    }
    const double seconds = std::chrono::duration<double>(watch.at - start).count();
    state.SetIterationTime(seconds);
    // The first start is kept apart from the average: 0.25 s is reported as 250.
    if (first < 0) first = seconds;
    // Teardown falls outside the measured time, and the run goes first because Qt widgets must not
    // outlive the application object.
    run.reset();
    app.reset();
    // Emptied services and a new state make the next pass wire everything again.
    tv::Platform() = tv::Services{};
    tv::ResetAppState();
  }
  state.counters["first_run_ms"] = first * 1000;
  std::filesystem::remove_all(folder);
}
BENCHMARK(StartupToShownMainWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
