/*
 * Keeps a plot's found appended values in step with its points. One function clears the ranges and
 * found values before a scan, a pair copies counts and findings out of a record and back, and an
 * independent helper computes a mean and sample deviation.
 */
#include "data/AppendedValues.h"

#include <cmath>

#include "AppState.h"
#include "geometry/Constants.h"

namespace tv {

void ResetFoundAppendedValues(int32_t plot) {
  PlotStore& store = App().plots;
  if (!store.IsSlot(plot)) return;
  PlotRecord& r = store.gPlotData(plot);
  for (int kind = 0; kind < 2; ++kind) {
    // Index 0 is the minimum and 1 the maximum; ValueSource::Unset recognises an untouched range
    // by this same pair of marks.
    r.AppendedRange(kind, 0) = kNotComputedHigh;
    r.AppendedRange(kind, 1) = kNotComputedLow;
  }
  r.FoundTypes.fill(Tagged(std::string()));
}

PointsTally TallyOf(const PlotRecord& r) {
  return {r.NumData, r.NumRows, r.NumAllRows, r.FoundTypes, r.AppendedRange, r.DecimalSuspect};
}

void RestoreTally(PlotRecord& r, const PointsTally& tally) {
  r.NumData = tally.numData;
  r.NumRows = tally.numRows;
  r.NumAllRows = tally.numAllRows;
  r.FoundTypes = tally.foundTypes;
  r.AppendedRange = tally.appendedRange;
  r.DecimalSuspect = tally.decimalSuspect;
}

MeanAndDeviation SampleStatistics(const std::vector<double>& values) {
  MeanAndDeviation s;
  if (values.empty()) return s;
  double sum = 0;
  for (double v : values) sum += v;
  s.mean = sum / static_cast<double>(values.size());
  if (values.size() < 2) return s;
  double squares = 0;
  for (double v : values) squares += (v - s.mean) * (v - s.mean);
  // Dividing by n - 1 is why a single value has already returned: 2 and 4 give mean 3, squares 2,
  // deviation 1.414.
  s.deviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
  return s;
}

}  // namespace tv
