#pragma once
// A plot as it stood before a reading joined it, to be put back whole when the
// reading is given up: a plot without points takes the description of the
// data joining it, and a reading that joins nothing leaves none of it behind.
#include <cstdint>

#include "data/DataKinds.h"
#include "data/PlotRecord.h"

namespace tv {

// The record (description, counts and found values), the rows of the grid, and
// the plot type a plot of no file takes next, which a reading of directions
// sets. Rows beyond the grid's count and points beyond NumAllRows hold nothing
// the program reads, so they are not kept.
struct PlotSnapshot {
  PlotRecord record;
  int32_t gridRows = 1;
  PlotType newPlotType{};
};

PlotSnapshot TakeSnapshot(int32_t plot);

// Puts the plot back as it was taken; when it is the current plot, its
// caption, toolbar and Plot menu show it as it is again.
void RestoreSnapshot(int32_t plot, const PlotSnapshot& snapshot);

}  // namespace tv
