// The rose's sector table with 3-D bias weights, and the circular median, for a
// million directions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "AppState.h"
#include "geometry/CircularMedian.h"
#include "geometry/Constants.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "rose/RoseSectors.h"
#include "rose/RoseStatistics.h"

namespace tv {
namespace {

// Answers every question with No: the median is always computed.
class AlwaysNo : public MessageBoxes {
 public:
  MsgAnswer show(const std::string&, const std::string&, MsgIcon, MsgButtons) override {
    return MsgAnswer::No;
  }
};

// n planes (whole degrees, clustered about two directions) in plot 1, the
// current plot, with a value and, when grouped, a frequency up to 10^4.
void MakeRosePlot(int32_t n, bool grouped) {
  ResetAppState();
  PlotStore& plots = App().plots;
  plots.PrepareSlots(1);
  plots.AddSlot();
  plots.gCurrentPlot = 1;
  PlotRecord& r = plots.gPlotData(1);
  r.PlotType = PlotType::kRose;
  r.DataType = DataType::kPlanes;
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SectorSize = 10;
  r.GroupedData = TruthFlag(grouped);
  PointArrays& p = plots.Points(1);
  if (!p.growMain(n) || !p.growAppNum(n)) return;
  std::mt19937 random(20);
  std::normal_distribution<double> spread(0, 25);
  std::uniform_int_distribution<int> dips(5, 85), frequency(1, 10'000);
  for (int32_t i = 1; i <= n; ++i) {
    const double centre = i % 3 == 0 ? 60 : 240;
    int az = static_cast<int>(std::lround(centre + spread(random))) % 360;
    if (az < 0) az += 360;
    p.gDataDip(i) = dips(random);
    p.gDataAz(i) = az;
    p.gAppNumValue(i) = static_cast<float>(grouped ? frequency(random) : i % 100);
  }
  r.NumRows = r.NumAllRows = r.NumData = n;
  r.NumericAppended = kTrue16;
}

void SectorTable(benchmark::State& state, bool grouped) {
  const auto n = static_cast<int32_t>(state.range(0));
  MakeRosePlot(n, grouped);
  PlotRecord& r = App().plots.gPlotData(1);
  r.BiasOption = 1;  // 3-D
  r.BiasPlunge = 30;
  r.BiasTrend = 120;
  for (auto _ : state) {
    if (!CalculateRoseSectors()) state.SkipWithError("sector table refused");
    benchmark::DoNotOptimize(App().rose.gSectorTotals(0, 0));
  }
  state.counters["azimuth_entries"] = static_cast<double>(App().rose.gRoseAzimuths.size());
  state.counters["frequency_total"] = App().rose.gSectorTotals(0, 0);
}

void RoseSectors(benchmark::State& state) { SectorTable(state, false); }
// Grouped data: frequencies up to 10^4, five billion in all, in the same memory.
void RoseSectorsGrouped(benchmark::State& state) { SectorTable(state, true); }

void RoseMedian(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  MakeRosePlot(n, false);
  AlwaysNo no;
  Platform().messages = &no;
  if (!CalculateRoseSectors()) state.SkipWithError("sector table refused");
  for (auto _ : state) {
    CalcRoseStatistics(0);
    benchmark::DoNotOptimize(App().plots.gPlotData(1).CircMedian);
  }
  Platform().messages = nullptr;
}

// The median helper alone on a million distinct directions, each counted once:
// what the median costs when directions are not whole degrees.
void CircularMedianOfDistinctDirections(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::mt19937 random(21);
  std::normal_distribution<double> spread(0, 0.6);
  std::vector<WeightedAngle> values(n);
  for (auto& v : values) v.angle = std::fmod(kTwoPi + 1 + spread(random), kTwoPi);
  for (auto _ : state) benchmark::DoNotOptimize(CircularMedianA(values, 1.0, false));
}

// A million distinct directions, skewed so that the median lies well away from
// the mean direction (which is passed, as the rose statistics pass theirs):
// the ranking then reaches deep into one half circle.
void CircularMedianDistinct(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::mt19937 random(22);
  std::normal_distribution<double> main(1.0, 0.3), tail(2.6, 0.5);
  std::vector<WeightedAngle> values(n);
  double s = 0, c = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double a = std::fmod(kTwoPi + (k % 10 < 7 ? main(random) : tail(random)), kTwoPi);
    values[k].angle = a;
    s += std::sin(a);
    c += std::cos(a);
  }
  const double mean = std::fmod(std::atan2(s, c) + kTwoPi, kTwoPi);
  double median = 0;
  for (auto _ : state) benchmark::DoNotOptimize(median = CircularMedianA(values, mean, false));
  state.counters["median"] = median;
  state.counters["mean"] = mean;
}

BENCHMARK(RoseSectors)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RoseSectorsGrouped)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RoseMedian)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CircularMedianDistinct)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CircularMedianOfDistinctDirections)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tv
