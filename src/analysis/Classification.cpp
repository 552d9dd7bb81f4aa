/*
 * Classifies the active plot's points, works out the statistics of its appended and gridded
 * values, and picks the statistics the limit procedures start from. The results are kept in the
 * plot's record, so AppendedDataStats has to run after the points or grid values change and before
 * ClassValueSource reads a mean or deviation. With no active plot or no point arrays, the two
 * procedures that write leave the record as it was.
 */
#include "analysis/Classification.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "data/PointStore.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

bool ClassTableUnset(const Table2<Tagged>& table) {
  // A table too small to hold (1, 1) counts as never filled, and the test keeps the two reads
  // below inside the table. A cell there that holds no number makes the table count as filled.
  if (!table.contains(1, 1)) return true;
  const std::optional<double> a = table(0, 1).number();
  const std::optional<double> b = table(1, 1).number();
  return a && b && *a == kUnsetClassTable && *b == kUnsetClassTable;
}

// ---------------------------------------------------------------- assignment

void AssignDataClasses(ClassifMode mode) {
  if (mode == ClassifMode::kNotClassified) return;
  AppState& app = App();
  PlotStore& plots = app.plots;
  PlotRecord* r = plots.CurrentRecord();
  if (!r || !plots.HasPointArrays(plots.gCurrentPlot)) return;
  r->NumClassified = AssignPointClasses(mode, *r, plots.Points(plots.gCurrentPlot),
                                        app.settings.SymbolArray, DecimalIsComma());
}

// ---------------------------------------------------------------- statistics

void AppendedDataStats() {
  PlotStore& store = App().plots;
  const PlotStore& plots = store;  // reading the grid values makes none
  const int32_t plot = plots.gCurrentPlot;
  PlotRecord* r = store.CurrentRecord();
  if (!r || r->NumData <= 0 || !plots.HasPointArrays(plot)) return;
  const MeanAndDeviation appended = SampleStatistics(CountedNumbers(*r, plots.Points(plot)));
  r->AppendedMean = appended.mean;
  r->AppendedStdDev = appended.deviation;

  std::vector<double> layer[kGridValueKinds];
  const int last = std::clamp(r->GridDivisions + 2, 0, kDensityNodes - 1);
  for (int x = 0; x <= last; ++x) {
    for (int y = 0; y <= last; ++y) {
      const double v0 = plots.gGridValues(x, y, 0, plot);
      // The marker in the mean layer decides for both layers, so a node without a mean is left out
      // of the sums too and both lists keep the same length.
      if (v0 == kNotComputedLow) continue;
      layer[0].push_back(v0);
      layer[1].push_back(plots.gGridValues(x, y, 1, plot));
    }
  }
  const MeanAndDeviation means = SampleStatistics(layer[0]);
  const MeanAndDeviation sums = SampleStatistics(layer[1]);
  r->GridValueRange(0, kGridMeanColumn) = means.mean;
  r->GridValueRange(1, kGridMeanColumn) = sums.mean;
  r->GridValueRange(0, kGridDeviationColumn) = means.deviation;
  r->GridValueRange(1, kGridDeviationColumn) = sums.deviation;
}

// ---------------------------------------------------------------- limit procedures

ValueSource ClassValueSource(const PlotRecord& r, int16_t presentation, int16_t gridKind) {
  ValueSource s;
  if (presentation == 0) {
    s.minimum = r.AppendedRange(0, 0);
    s.maximum = r.AppendedRange(0, 1);
    s.mean = r.AppendedMean;
    s.deviation = r.AppendedStdDev;
  } else {
    const int k = gridKind == 1 ? 1 : 0;
    s.minimum = r.GridValueRange(k, 0);
    s.maximum = r.GridValueRange(k, 1);
    s.mean = r.GridValueRange(k, kGridMeanColumn);
    s.deviation = r.GridValueRange(k, kGridDeviationColumn);
  }
  return s;
}

}  // namespace tv
