#pragma once
// The found appended values of a plot: the range of its appended numbers and the
// first distinct numbers and texts met while its points are stored.
#include <cstdint>
#include <vector>

#include "data/PlotRecord.h"

namespace tv {

// Starts a new scan for `plot`: minima and maxima at their not-yet-computed
// marks, no distinct values found.
void ResetFoundAppendedValues(int32_t plot);

// What the points of a plot have given its record: the counts and the appended
// values found in them. Taken before a reading joins the plot and put back when
// the reading is read again, discarded or undone, so that the found values are
// never those of points the plot does not keep.
struct PointsTally {
  int32_t numData = 0, numRows = 0, numAllRows = 0;
  Table2<Tagged> foundTypes{2, kFoundValues};
  Table2<double> appendedRange{2, 2};
  int16_t decimalSuspect = 0;  // judged from the found values
};
PointsTally TallyOf(const PlotRecord& r);
void RestoreTally(PlotRecord& r, const PointsTally& tally);

// The mean and sample standard deviation of numbers in their order: both 0
// for none, the deviation 0 for one.
struct MeanAndDeviation {
  double mean = 0, deviation = 0;
};
MeanAndDeviation SampleStatistics(const std::vector<double>& values);

}  // namespace tv
