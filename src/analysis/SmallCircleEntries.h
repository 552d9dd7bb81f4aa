#pragma once
// A plot's four small-circle sets as plot files hold them, and back.
#include "data/PlotFile.h"

namespace tv {

struct PlotRecord;

// Sets 1 to 4 of the plot; false when one of them is missing.
[[nodiscard]] bool SmallCircleSetEntries(PlotRecord& record, SmallCircleEntries& sets);

// Fills sets 1 to 4 (made where missing) from a file: their style and texts,
// their tags "1" to "4", and the last drawing the texts describe, from which
// the set is erased before it is drawn again.
void SetSmallCircleSetEntries(PlotRecord& record, const SmallCircleEntries& sets);

}  // namespace tv
