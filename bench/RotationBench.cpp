// Rotating a plot of n planes about an inclined axis, as the rotation dialog's
// Rotate Plot runs it (grid rows, whole degrees and symbol codes rewritten),
// without the replot that follows. The plot is made once; each iteration turns
// the data on from where the last one left them, as repeated presses do.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "AppState.h"
#include "analysis/DataRotation.h"
#include "data/PointStore.h"
#include "shell/NewPlotDefaults.h"

namespace tv {
namespace {

// Planes of random dip and dip direction (whole degrees), loaded as the loader
// leaves them: arrays, symbol codes and their poles in the grid.
void MakePlanePlot(int32_t n) {
  ResetAppState();
  PlotStore& plots = App().plots;
  plots.PrepareSlots(2);
  plots.AddSlot();
  plots.gCurrentPlot = 1;
  SetNewFVariables(1);
  PlotRecord& r = plots.gPlotData(1);
  r.PlotType = PlotType::kEqualArea;
  r.DataType = DataType::kPlanes;
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kNone;
  std::mt19937 random(23);
  std::uniform_int_distribution<int> dips(0, 90), directions(0, 359);
  int32_t row = 0;
  for (int32_t i = 0; i < n; ++i) {
    ParsedLine values;
    values.dip = std::to_string(dips(random));
    values.azimuth = std::to_string(directions(random));
    values.appNumber = values.appText = values.appLinePlunge = kNotCarried;
    PrimaryDataType primary = PrimaryDataType::kPlanes;
    SecondaryDataType secondary = SecondaryDataType::kNone;
    bool outOfMemory = false, badLine = false, badNumber = false;
    StoreDataPoint(row, values, primary, secondary, false, outOfMemory, badLine, badNumber);
  }
  r.NumData = r.NumRows = r.NumAllRows = row;
}

void RotatePlanes(benchmark::State& state) {
  MakePlanePlot(static_cast<int32_t>(state.range(0)));
  RotationBoxes boxes;
  boxes.angle = {"", "35", "120", "0", "17"};
  for (auto _ : state) {
    RotateData(kRotateAboutAxis, boxes);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetAppState();
}
BENCHMARK(RotatePlanes)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
