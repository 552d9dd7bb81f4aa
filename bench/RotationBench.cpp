// Rotating a plot of n planes about an inclined axis, as the rotation dialog's
// Rotate Plot runs it (grid rows, whole degrees and symbol codes rewritten),
// without the replot that follows. The plot is made once; each iteration turns
// the data on from where the last one left them, as repeated presses do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "AppState.h"
#include "analysis/DataRotation.h"
#include "data/PointStore.h"
#include "geometry/Constants.h"
#include "shell/NewPlotDefaults.h"

namespace tv {
namespace {

// Planes of random dip and dip direction (whole degrees), loaded as the loader
// leaves them: arrays, symbol codes and their poles in the grid; with slip
// lines, faults: each plane with a line of random pitch in it, up or down.
void MakePlanePlot(int32_t n, bool slipLines = false) {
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
  r.SecondaryDataType = slipLines ? SecondaryDataType::kLine : SecondaryDataType::kNone;
  std::mt19937 random(23);
  std::uniform_int_distribution<int> dips(0, 90), directions(0, 359);
  std::uniform_real_distribution<double> pitches(-90, 90);
  int32_t row = 0;
  for (int32_t i = 0; i < n; ++i) {
    ParsedLine values;
    const int dip = dips(random), direction = directions(random);
    values.dip = std::to_string(dip);
    values.azimuth = std::to_string(direction);
    values.appNumber = values.appText = values.appLinePlunge = kNotCarried;
    PrimaryDataType primary = PrimaryDataType::kPlanes;
    SecondaryDataType secondary = r.SecondaryDataType;
    if (slipLines) {
      // The line at the pitch from the strike end 90 degrees anticlockwise of
      // the dip direction; a negative pitch points up, written by its lower end.
      const double pitch = pitches(random) * kPi / 180, d = dip * kPi / 180;
      const double plunge = std::asin(std::sin(d) * std::sin(pitch));
      const double along = std::atan2(std::cos(d) * std::sin(pitch), std::cos(pitch));
      const long trend = direction - 90 + std::lround(along * 180 / kPi) + (pitch < 0 ? 180 : 0);
      values.secondDip = std::to_string(std::lround(plunge * 180 / kPi));
      values.secondAzimuth = std::to_string((trend + 720) % 360);
    }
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

void RotateFaults(benchmark::State& state) {
  MakePlanePlot(static_cast<int32_t>(state.range(0)), true);
  RotationBoxes boxes;
  boxes.angle = {"", "35", "120", "0", "17"};
  for (auto _ : state) {
    RotateData(kRotateAboutAxis, boxes);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetAppState();
}
BENCHMARK(RotateFaults)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
