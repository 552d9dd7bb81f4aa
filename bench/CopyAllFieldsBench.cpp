// Edit > Copy all fields of a whole selection: 10^6 faults shown by their
// planes, as a user opens them; and the 32,767 lines of an overlay on them
// (the most rows an overlay holds), each written as the line it draws.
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
#include "editing/DataClipboard.h"
#include "platform/testing/FakePlatform.h"
#include "replot/Replot.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

constexpr int32_t kFaults = 1'000'000;
constexpr int32_t kOverlaid = 32'767;

// n lines of `columns` random whole degrees (dips and plunges 0..90,
// directions 0..359, in turn).
std::filesystem::path DataFile(const std::string& name, int32_t n, int columns) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tarvelin-copy-" + name + "-" + std::to_string(::getpid()) + ".txt");
  if (std::filesystem::exists(path)) return path;
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  std::string text;
  char field[16];
  for (int32_t i = 1; i <= n; ++i) {
    for (int c = 0; c < columns; ++c) {
      const int written =
          std::snprintf(field, sizeof field, c == 0 ? "%u" : "\t%u", next(c % 2 == 0 ? 91 : 360));
      text.append(field, static_cast<std::size_t>(written));
    }
    text += "\r\n";
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The data-format dialog answered: planes, with slip lines when `faults`,
// plotted as planes; or lines.
void Describe(FakePlatform& platform, bool faults, bool lines) {
  Settings& s = App().settings;
  s.Conventions = 1;
  s.gPrimaryDataType = lines ? PrimaryDataType::kLines : PrimaryDataType::kPlanes;
  s.gSecondaryDataType = faults ? SecondaryDataType::kLine : SecondaryDataType::kNone;
  platform.runner.scripts.push_back([faults, lines](ModalDialog& d) {
    auto& dialog = static_cast<FileFormatModel&>(d);
    dialog.ClickTab(kDataFormatsPage);
    dialog.ClickOption(Opt::Primary,
                       Code(lines ? PrimaryDataType::kLines : PrimaryDataType::kPlanes));
    dialog.ClickCheck(Chk::SecondaryData, 0, faults);
    if (faults) {
      dialog.ClickOption(Opt::Secondary, Code(SecondaryDataType::kLine));
      for (int box : {3, 4})
        if (dialog.Combo(Cbo::Columns, box).text == "0")
          dialog.TypeComboText(Cbo::Columns, box, std::to_string(box));
    }
    dialog.ClickTab(kPlotAsPage);
    if (faults) dialog.ClickCheck(Chk::SecondaryData, 0, false);
    dialog.PressDataType(lines ? DataType::kLines : DataType::kPlanes);
  });
}

// Plot 1: the faults, replotted, then the lines overlaid; kept from one case
// to the next while nothing else has taken the program's state.
class FaultsWithOverlay {
 public:
  static bool Ready() {
    static FaultsWithOverlay* opened = nullptr;
    if (opened && opened->Intact()) return true;
    delete opened;
    opened = new FaultsWithOverlay;
    return opened->Intact();
  }

 private:
  FaultsWithOverlay() : path_(DataFile("faults", kFaults, 4).string()) {
    InstallCoreHooks(App().hooks);
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.gCurrentPlot = plots.AddSlot();
    SetNewFVariables(plots.gCurrentPlot);
    plots.gPlotData(plots.gCurrentPlot).FilePath = path_;
    Describe(platform_, true, false);
    if (LoadTextFile(OpenMode::kFile, path_) != OpenResult::kOpened) return;
    ReplotActivePlot(true);
    Describe(platform_, false, true);
    platform_.files.Queue(FileChoice{DataFile("lines", kOverlaid, 2).string(), 1});
    (void)OpenPlot(OpenMode::kOverlay);
  }

  bool Intact() const {
    const PlotStore& plots = App().plots;
    if (Platform().messages != &platform_.boxes || plots.gCurrentPlot != 1 || !plots.IsSlot(1))
      return false;
    const PlotRecord& r = plots.gPlotData(1);
    return r.FilePath == path_ && r.NumRows == kFaults && r.NumAllRows == kFaults + kOverlaid;
  }

  FakePlatform platform_;
  std::string path_;
};

// Every grid row of points first..last selected.
void Select(int32_t first, int32_t last) {
  std::vector<int32_t>& selection = App().edit.gSelection;
  selection.assign(1, 1);
  const PointArrays& points = App().plots.Points(1);
  for (int32_t i = first; i <= last; ++i) selection.push_back(points.gPointGridRow(i));
}

void CopyAllFields(benchmark::State& state, bool overlaid) {
  if (!FaultsWithOverlay::Ready()) {
    state.SkipWithError("the points were not opened as described");
    return;
  }
  if (overlaid)
    Select(kFaults + 1, kFaults + kOverlaid);
  else
    Select(1, kFaults);
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = DataClipboardText(true);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["rows"] = static_cast<double>(App().edit.gSelection.size() - 1);
  state.counters["bytes"] = static_cast<double>(size);
}

void Millis(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

BENCHMARK_CAPTURE(CopyAllFields, OwnFaults, false)->Apply(Millis);
BENCHMARK_CAPTURE(CopyAllFields, OverlaidLines, true)->Apply(Millis);

}  // namespace
}  // namespace tv
