// The passes over a plot's points that ask which points the plot draws, on
// 10^6 points opened from a file as a user opens them and replotted once
// (the grid sorted, so that its rows name their points out of order): the
// statistics, point densities, gridded densities and the rose's sectors.
// Faults shown by their slip lines, one in a hundred without one; and
// planes alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/FormatDialogModel.h"
#include "data/FormatRules.h"
#include "data/OpenPlot.h"
#include "data/TextLoader.h"
#include "density/DataStatistics.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "platform/testing/FakePlatform.h"
#include "replot/Replot.h"
#include "rose/RoseSectors.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

constexpr int32_t kPoints = 1'000'000;

enum class Shown { kSlipLines, kPlanesAlone };

// n faults "dip, dip direction, slip plunge, slip trend", every hundredth
// without its slip line; or n planes alone.
std::filesystem::path DataFile(Shown shown, int32_t n) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tarvelin-shown-" + std::string(shown == Shown::kSlipLines ? "faults-" : "planes-") +
       std::to_string(n) + "-" + std::to_string(::getpid()) + ".txt");
  if (std::filesystem::exists(path)) return path;
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  std::string text;
  char line[64];
  for (int32_t i = 1; i <= n; ++i) {
    const uint32_t dip = next(91), direction = next(360);
    int written = 0;
    if (shown == Shown::kPlanesAlone) {
      written = std::snprintf(line, sizeof line, "%u\t%u\r\n", dip, direction);
    } else if (i % 100 == 0) {
      written = std::snprintf(line, sizeof line, "%u\t%u\t-9999\t-9999\r\n", dip, direction);
    } else {
      const uint32_t plunge = next(91), trend = next(360);
      written =
          std::snprintf(line, sizeof line, "%u\t%u\t%u\t%u\r\n", dip, direction, plunge, trend);
    }
    text.append(line, static_cast<std::size_t>(written));
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Plot 1 holding the points of `shown`, opened through the data-format dialog
// and replotted; kept from one run of a case to the next while nothing else
// has taken the program's state.
class OpenedPoints {
 public:
  static bool Ready(Shown shown) {
    // Never let go at exit: the program's state may be another case's by then.
    static OpenedPoints* opened = nullptr;
    if (opened && opened->shown_ == shown && opened->Intact()) return true;
    delete opened;
    opened = new OpenedPoints(shown);
    return opened->Intact();
  }

 private:
  explicit OpenedPoints(Shown shown) : shown_(shown), path_(DataFile(shown, kPoints).string()) {
    InstallCoreHooks(App().hooks);
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.gCurrentPlot = plots.AddSlot();
    SetNewFVariables(plots.gCurrentPlot);
    plots.gPlotData(plots.gCurrentPlot).FilePath = path_;
    const bool faults = shown == Shown::kSlipLines;
    Settings& s = App().settings;
    s.Conventions = 1;
    s.gPrimaryDataType = PrimaryDataType::kPlanes;
    s.gSecondaryDataType = faults ? SecondaryDataType::kLine : SecondaryDataType::kNone;
    platform_.runner.scripts.push_back([faults](ModalDialog& d) {
      auto& dialog = static_cast<FileFormatModel&>(d);
      dialog.ClickTab(kDataFormatsPage);
      dialog.ClickOption(Opt::Primary, Code(PrimaryDataType::kPlanes));
      dialog.ClickCheck(Chk::SecondaryData, 0, faults);
      if (faults) {
        dialog.ClickOption(Opt::Secondary, Code(SecondaryDataType::kLine));
        for (int box : {3, 4})
          if (dialog.Combo(Cbo::Columns, box).text == "0")
            dialog.TypeComboText(Cbo::Columns, box, std::to_string(box));
      }
      dialog.ClickTab(kPlotAsPage);
      if (faults) dialog.ClickCheck(Chk::SecondaryData, 0, true);
      dialog.PressDataType(faults ? DataType::kLines : DataType::kPlanes);
    });
    if (LoadTextFile(OpenMode::kFile, path_) != OpenResult::kOpened) return;
    ReplotActivePlot(true);
  }

  bool Intact() const {
    const PlotStore& plots = App().plots;
    if (Platform().messages != &platform_.boxes || Platform().dialogs != &platform_.runner ||
        plots.gCurrentPlot != 1 || !plots.IsSlot(1) || !plots.HasPointArrays(1))
      return false;
    const PlotRecord& r = plots.gPlotData(1);
    const bool slipLines = shown_ == Shown::kSlipLines;
    return r.FilePath == path_ && r.NumRows == kPoints && (r.UseSecondary != 0) == slipLines &&
           r.NumData == (slipLines ? kPoints - kPoints / 100 : kPoints);
  }

  FakePlatform platform_;
  Shown shown_;
  std::string path_;
};

template <typename Pass>
void Timed(benchmark::State& state, Shown shown, Pass pass) {
  if (!OpenedPoints::Ready(shown)) {
    state.SkipWithError("the points were not opened as described");
    return;
  }
  for (auto _ : state) pass();
  state.counters["points"] = static_cast<double>(App().plots.gPlotData(1).NumData);
}

void ShownStatistics(benchmark::State& state, Shown shown) {
  Timed(state, shown, [] {
    CalcDataStatistics();
    benchmark::DoNotOptimize(App().plots.gPlotData(1).MeanPlunge);
  });
}

void ShownPointDensities(benchmark::State& state, Shown shown) {
  Timed(state, shown, [] {
    CalcPointDensities();
    benchmark::DoNotOptimize(App().plots.gPlotData(1).MaxPointDensity);
  });
}

void ShownGriddedDensities(benchmark::State& state, Shown shown) {
  Timed(state, shown, [] {
    CalcGridDensities();
    benchmark::DoNotOptimize(App().plots.gPlotData(1).DensityUnit);
  });
}

void ShownRose(benchmark::State& state, Shown shown) {
  Timed(state, shown, [&state] {
    if (!CalculateRoseSectors()) state.SkipWithError("sector table refused");
    benchmark::DoNotOptimize(App().rose.gSectorTotals(0, 0));
  });
}

// The best of the repetitions too: what a loaded machine lets through.
void Millis(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

BENCHMARK_CAPTURE(ShownStatistics, SlipLines, Shown::kSlipLines)->Apply(Millis);
BENCHMARK_CAPTURE(ShownStatistics, PlanesAlone, Shown::kPlanesAlone)->Apply(Millis);
BENCHMARK_CAPTURE(ShownPointDensities, SlipLines, Shown::kSlipLines)->Apply(Millis);
BENCHMARK_CAPTURE(ShownPointDensities, PlanesAlone, Shown::kPlanesAlone)->Apply(Millis);
BENCHMARK_CAPTURE(ShownGriddedDensities, SlipLines, Shown::kSlipLines)->Apply(Millis);
BENCHMARK_CAPTURE(ShownGriddedDensities, PlanesAlone, Shown::kPlanesAlone)->Apply(Millis);
BENCHMARK_CAPTURE(ShownRose, SlipLines, Shown::kSlipLines)->Apply(Millis);
BENCHMARK_CAPTURE(ShownRose, PlanesAlone, Shown::kPlanesAlone)->Apply(Millis);

}  // namespace
}  // namespace tv
