#pragma once
// What a plot looks like before data, a plot file or a tool has touched it.
#include <cstdint>

namespace tv {

// Gives the record of `plot` (the current plot when omitted) the defaults of a
// new plot, cuts its data grid to the heading row and gives it its four
// small-circle sets. Running it twice leaves the same record.
void SetNewFVariables(int32_t plot);
void SetNewFVariables();

}  // namespace tv
