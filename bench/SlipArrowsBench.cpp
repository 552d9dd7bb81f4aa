// Slip arrows alone tried on faults shown by their planes as contours, and
// given up at the question of the switch to their slip lines, which leaves the
// plot as it was: with an overlay of the most lines an overlay counts (its rows
// go before the switch and come back when it is refused), and without one. The
// difference is what keeping and putting back the overlay's rows costs. And
// slip arrows on the planes made, over an overlay they replace or none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AppState.h"
#include "StoredPlot.h"
#include "analysis/SecondaryOverlays.h"
#include "platform/Services.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace tv {
namespace {

// Faults of every dip and dip direction, each with a slip line in its plane's
// dip direction, shown as contours of their planes' poles; and `overlaid` lines
// overlaid, as an overlay read from a file leaves them.
void MakeFaults(int32_t n, int32_t overlaid) {
  bench::MakeStoredPlot(n, DataType::kPlanes, SymbolMode::kContours, 777, [](auto& next) {
    const auto dip = static_cast<int32_t>(next(91));
    const auto dir = static_cast<int32_t>(next(360));
    return bench::StoredPoint{dip, dir, std::to_string(90 - dip),
                              std::to_string((dir + 180) % 360)};
  });
  PlotStore& plots = App().plots;
  PlotRecord& r = plots.gPlotData(1);
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kLine;
  PointArrays& p = plots.Points(1);
  p.growMain(n + overlaid);
  p.growSecondary(n + overlaid);
  for (int32_t i = 1; i <= n; ++i) {
    p.gSecDip(i) = p.gDataDip(i) / 2;
    p.gSecAz(i) = p.gDataAz(i);
  }
  if (overlaid == 0) return;
  DataGrid& grid = plots.grdData(1);
  for (int32_t i = n + 1; i <= n + overlaid; ++i) {
    p.gDataDip(i) = i % 90;
    p.gDataAz(i) = i % 360;
    p.gSecDip(i) = p.gSecAz(i) = kMissing;
    p.gPointSymbol(i) = p.gPointSymbol(1);
    AddDataGridRow(grid, i, std::to_string(i % 90), std::to_string(i % 360));
  }
  r.Overlays(0, 0) = 1;
  r.Overlays(1, 0) = static_cast<int16_t>(overlaid);
  r.Overlays(1, 1) = 1;
  r.NumAllRows = n + overlaid;
}

void SlipArrowsGivenUp(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto overlaid = static_cast<int32_t>(state.range(1));
  MakeFaults(n, overlaid);
  ScriptedMessageBoxes boxes;
  Platform().messages = &boxes;
  const PlotRecord& r = App().plots.gPlotData(1);
  for (auto _ : state) {
    if (overlaid > 0) boxes.answers.push_back(MsgAnswer::Ok);  // the overlay may go
    boxes.answers.push_back(MsgAnswer::Cancel);                // the switch is refused
    OverlaySecondaryOnPrimary(kSlipArrowsAlone);
    if (r.UseSecondary != kFalse16 || r.NumAllRows != n + overlaid)
      state.SkipWithError("the plot was changed");
    boxes.shown.clear();
  }
  state.counters["overlay_rows"] = overlaid;
  Platform().messages = nullptr;
  ResetAppState();
}
// A thousand faults show the overlay's part nearly alone.
BENCHMARK(SlipArrowsGivenUp)
    ->Args({1000000, 0})
    ->Args({1000000, INT16_MAX})
    ->Args({1000, 0})
    ->Args({1000, INT16_MAX})
    ->Unit(benchmark::kMillisecond);

// Slip arrows on the planes of the same faults, the most lines an overlay
// counts overlaid (which the arrows replace) or none; and the arrows chosen
// again over their own overlay. Each act starts from the plot made afresh.
void SlipArrowsOnPlanes(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto overlaid = static_cast<int32_t>(state.range(1));
  const bool again = state.range(2) != 0;
  ScriptedMessageBoxes boxes;
  Platform().messages = &boxes;
  for (auto _ : state) {
    state.PauseTiming();
    MakeFaults(n, overlaid);
    if (again) OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);
    state.ResumeTiming();
    OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);
    if (App().plots.gPlotData(1).SlipArrowMode != kSlipArrowsOnPlanes + 1)
      state.SkipWithError("no arrows");
  }
  state.counters["overlay_rows"] = overlaid;
  Platform().messages = nullptr;
  ResetAppState();
}
BENCHMARK(SlipArrowsOnPlanes)
    ->Args({1000000, 0, 0})
    ->Args({1000000, INT16_MAX, 0})
    ->Args({1000000, 0, 1})
    ->Args({30000, INT16_MAX, 0})
    ->Args({30000, 0, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
