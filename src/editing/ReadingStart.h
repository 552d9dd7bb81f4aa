#pragma once
// Where a reading of data into a plot (a paste, a GIS table) started, so that
// a reading given up at any of its dialogs or questions leaves nothing of
// itself: the plot as it stood before (data/PlotSnapshot.h), and the
// selection the reading emptied.
#include <cstdint>
#include <vector>

#include "data/PlotSnapshot.h"

namespace tv {

class ReadingStart {
 public:
  // The plot and the selection as they stand now.
  explicit ReadingStart(int32_t plot);
  // Puts them back (the plot's description, rows, found values, caption and
  // controls with it) and the normal pointer.
  void GiveUp() const;

 private:
  int32_t plot_;
  PlotSnapshot before_;
  std::vector<int32_t> selection_;
  int16_t movingSelection_;
};

}  // namespace tv
