// A plot of both kinematic axes of 500 000 faults on one net (10^6 axes, its
// count of data the faults), made as the Plot menu makes it: Select All's
// rows collected, the axes of the eastern half deleted, and a point added by
// hand, which makes the axes a set of lines. Each pass is undone, untimed,
// before the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "AppState.h"
#include "StoredPlot.h"
#include "analysis/KinematicAxes.h"
#include "data/DataGrid.h"
#include "editing/AddedData.h"
#include "editing/EditActions.h"
#include "editing/Selection.h"
#include "editing/UndoRecord.h"
#include "platform/testing/FakePlatform.h"
#include "stereonet/DataPoints.h"

namespace tv {
namespace {

constexpr int32_t kFaults = 500'000;
constexpr int32_t kAxesPlot = 2;

// Plot 1 of faults, each slipping down its dip or (one in three) up it, and
// plot 2 of their axes; kept from one case to the next while intact.
class AxesOfFaults {
 public:
  // The plots, made when they are not there as made; nullptr when they
  // could not be.
  static AxesOfFaults* Ready() {
    static AxesOfFaults* made = nullptr;
    if (made && made->Intact()) return made;
    delete made;
    made = new AxesOfFaults();
    return made->Intact() ? made : nullptr;
  }
  ScriptedMessageBoxes& Boxes() { return platform_.boxes; }

 private:
  AxesOfFaults() {
    bench::MakeStoredPlot(kFaults, DataType::kPlanes, SymbolMode::kPoints, 4242, [](auto& next) {
      const auto dip = static_cast<int32_t>(1 + next(89));
      const auto dir = static_cast<int32_t>(next(360));
      return bench::StoredPoint{dip, dir, std::to_string(90 - dip),
                                std::to_string((dir + 180) % 360)};
    });
    PlotStore& plots = App().plots;
    PlotRecord& r = plots.gPlotData(1);
    r.PrimaryDataType = PrimaryDataType::kPlanes;
    r.SecondaryDataType = SecondaryDataType::kLine;
    PointArrays& p = plots.Points(1);
    p.growSecondary(kFaults);
    for (int32_t i = 1; i <= kFaults; ++i) {
      p.gSecDip(i) = i % 3 == 0 ? -p.gDataDip(i) : p.gDataDip(i);
      p.gSecAz(i) = p.gDataAz(i);
    }
    MakeKinematicPlot(kPAndTOnOnePlot);
  }

  bool Intact() const {
    const PlotStore& plots = App().plots;
    if (Platform().messages != &platform_.boxes || plots.gCurrentPlot != kAxesPlot ||
        !plots.IsSlot(kAxesPlot) || !plots.HasPointArrays(kAxesPlot))
      return false;
    const PlotRecord& r = plots.gPlotData(kAxesPlot);
    return r.AxisLabel == "P & T" && r.NumRows == 2 * kFaults && r.NumData == kFaults;
  }

  FakePlatform platform_;
};

// The rows whose axes stand east of the net's north-south line.
std::vector<int32_t> EasternRows() {
  const DataGrid& grid = App().plots.grdData(kAxesPlot);
  std::vector<int32_t> rows;
  for (int32_t row = 1; row < grid.Rows(); ++row)
    if (GridNumber(grid, row, 1) > 0) rows.push_back(row);
  return rows;
}

void BothAxesSelectAll(benchmark::State& state) {
  if (!AxesOfFaults::Ready()) {
    state.SkipWithError("the axes were not made");
    return;
  }
  EditSelection(EditMode::kSelectAll);
  for (auto _ : state) {
    SelectInMarquee();
    benchmark::DoNotOptimize(App().edit.gSelection.size());
  }
  state.counters["rows"] = static_cast<double>(App().edit.gSelection.size() - 1);
  EditSelection(EditMode::kUnselect);
}

void BothAxesDeleteEast(benchmark::State& state) {
  if (!AxesOfFaults::Ready()) {
    state.SkipWithError("the axes were not made");
    return;
  }
  const std::vector<int32_t> east = EasternRows();
  PlotStore& plots = App().plots;
  for (auto _ : state) {
    CutPoints cut;
    RemovePointRows(kAxesPlot, east, &cut);
    benchmark::DoNotOptimize(plots.gPlotData(kAxesPlot).NumData);
    state.PauseTiming();
    DataGrid& grid = plots.grdData(kAxesPlot);
    PointArrays& points = plots.Points(kAxesPlot);
    for (const PointBefore& p : cut.points) {
      points.gDataDip(p.point) = p.dip;
      const int32_t row = points.gPointGridRow(p.point);
      for (int col = 1; col <= 4; ++col)
        grid.SetTextMatrix(row, col, p.cells[static_cast<std::size_t>(col - 1)]);
    }
    PlotRecord& r = plots.gPlotData(kAxesPlot);
    r.NumData = cut.numData;
    r.NumRows = cut.numRows;
    r.NumAllRows = cut.numAllRows;
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(east.size());
}

void BothAxesAddPoint(benchmark::State& state) {
  AxesOfFaults* axes = AxesOfFaults::Ready();
  if (!axes) {
    state.SkipWithError("the axes were not made");
    return;
  }
  PlotStore& plots = App().plots;
  ScriptedMessageBoxes& boxes = axes->Boxes();
  for (auto _ : state) {
    boxes.answers.assign({MsgAnswer::Yes});
    AddStereoPointData("30", "120");
    benchmark::DoNotOptimize(plots.gPlotData(kAxesPlot).NumData);
    state.PauseTiming();
    PlotRecord& r = plots.gPlotData(kAxesPlot);
    r.AxisLabel = "P & T";
    r.NumRows = r.NumAllRows = 2 * kFaults;
    r.NumData = kFaults;
    r.NeedsRecalc = kFalse16;
    plots.grdData(kAxesPlot).SetRows(2 * kFaults + 1);
    boxes.shown.clear();
    state.ResumeTiming();
  }
}

void Millis(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

BENCHMARK(BothAxesSelectAll)->Apply(Millis);
BENCHMARK(BothAxesDeleteEast)->Apply(Millis);
BENCHMARK(BothAxesAddPoint)->Apply(Millis);

}  // namespace
}  // namespace tv
