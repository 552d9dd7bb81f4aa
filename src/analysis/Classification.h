#pragma once
// Classification of a plot's data by their appended values: the classes of the
// active plot's data under its class table (data/ClassAssignment.h holds the
// table's layout and the class of one value), the statistics of the appended
// values, and the procedures that propose class limits from those statistics.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/AppendedValues.h"
#include "data/ClassAssignment.h"
#include "data/ClassLimits.h"
#include "data/DataKinds.h"
#include "geometry/Table2.h"
#include "geometry/Tagged.h"
#include "geometry/TextFields.h"

namespace tv {

struct PlotRecord;

// The appended-value statistics of the gridded values (AppendedStats) are
// columns 2 and 3 of GridValueRange: (k, 2) the mean and (k, 3) the sample
// deviation of grid layer k (0 node means, 1 node sums).
inline constexpr int kGridMeanColumn = 2;
inline constexpr int kGridDeviationColumn = 3;
// A class table whose rows 1 of columns 0 and 1 both hold this was never filled.
inline constexpr double kUnsetClassTable = 999999;

// Whether a class table was never filled (rows 1 of columns 0 and 1 both unset).
bool ClassTableUnset(const Table2<Tagged>& table);

// Gives every datum 1..NumRows of the active plot its class under the plot's
// table and `mode` (the plot's ClassifMode), as AssignPointClasses does, and
// counts the classified data in NumClassified. Mode 0, or no active plot,
// changes nothing.
void AssignDataClasses(ClassifMode mode);

// Mean and sample standard deviation of the active plot's appended numbers
// (AppendedMean, AppendedStdDev) over the points it counts (CountedNumbers),
// and of the two layers of its gridded values over the nodes
// 0..GridDivisions + 2 holding a value (GridValueRange columns 2 and 3).
// Nothing happens while the plot holds no data; a mean over nothing is 0, and
// so is a deviation over fewer than two values.
void AppendedDataStats();

// The appended numbers (presentation 0), or grid layer `gridKind` of the
// gridded values (presentations 1..4).
ValueSource ClassValueSource(const PlotRecord& r, int16_t presentation, int16_t gridKind);

}  // namespace tv
