// Orientation statistics of n axes: the tensor and vector mean, the eigen
// analysis and the fabric parameters (both passes), from plain arrays; and the
// same from a plot's data grid, as a replot runs them, texts included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "AppState.h"
#include "data/PlotRecord.h"
#include "data/PointStore.h"
#include "density/DataStatistics.h"
#include "density/OrientationStats.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

struct Axes {
  std::vector<int> plungeDeg, azimuthDeg;  // whole degrees, as plots store them
  std::vector<double> plunges, azimuths;   // their radians through 32 bits, as grids hold them
};

// Fisher-distributed lines (kappa 20) about the mean 30 -> 120, in the lower
// hemisphere and rounded to whole degrees.
Axes FisherAxes(std::size_t n) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> u(0, 1);
  const double kappa = 20, mp = 30 * kPi / 180, mt = 120 * kPi / 180;
  double mn, me, md;
  LineToDirCosines(mp, mt, mn, me, md);
  const double an = -std::sin(mt), ae = std::cos(mt), ad = 0;
  const double bn = me * ad - md * ae, be = md * an - mn * ad, bd = mn * ae - me * an;
  Axes a;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = u(random);
    const double c = 1 + std::log(v + (1 - v) * std::exp(-2 * kappa)) / kappa;
    const double s = std::sqrt(std::max(0.0, 1 - c * c)), phi = 2 * kPi * u(random);
    double x = c * mn + s * (std::cos(phi) * an + std::sin(phi) * bn);
    double y = c * me + s * (std::cos(phi) * ae + std::sin(phi) * be);
    double z = c * md + s * (std::cos(phi) * ad + std::sin(phi) * bd);
    if (z < 0) x = -x, y = -y, z = -z;
    double plunge, trend;
    DirCosinesToLine(x, y, z, plunge, trend);
    const int p = static_cast<int>(std::lround(plunge * 180 / kPi));
    const int t = static_cast<int>(std::lround(trend * 180 / kPi)) % 360;
    a.plungeDeg.push_back(p);
    a.azimuthDeg.push_back(t);
    a.plunges.push_back(static_cast<float>(p * kPi / 180));
    a.azimuths.push_back(static_cast<float>(t * kPi / 180));
  }
  return a;
}

void OrientationStats(benchmark::State& state) {
  const Axes a = FisherAxes(static_cast<std::size_t>(state.range(0)));
  PlotRecord r;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeOrientationStatistics(a.plunges, a.azimuths, false, r));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OrientationStats)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// CalcDataStatistics on a plot whose grid holds the axes, as loaded.
void OrientationStatsFromGrid(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const Axes a = FisherAxes(static_cast<std::size_t>(n));
  ResetAppState();
  App().plots.PrepareSlots(2);
  App().plots.AddSlot();
  App().plots.gCurrentPlot = 1;
  PlotRecord& r = App().plots.gPlotData(1);
  r.PlotType = PlotType::kEqualArea;
  r.DataType = DataType::kLines;
  r.PrimaryDataType = PrimaryDataType::kLines;
  App().plots.Points(1).growMain(n);
  DataGrid& grid = App().plots.grdData(1);
  grid.SetRows(n + 1);
  for (int32_t i = 1; i <= n; ++i) {
    App().plots.gDataDip(1, i) = a.plungeDeg[static_cast<std::size_t>(i - 1)];
    grid.SetTextMatrix(i, 0, IntText(i));
    AddDataGridRow(grid, i, IntText(a.plungeDeg[static_cast<std::size_t>(i - 1)]),
                   IntText(a.azimuthDeg[static_cast<std::size_t>(i - 1)]));
  }
  r.NumRows = r.NumData = n;
  for (auto _ : state) {
    CalcDataStatistics();
    benchmark::DoNotOptimize(r.UniformityStat);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetAppState();
}
BENCHMARK(OrientationStatsFromGrid)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
