#pragma once
#include <cstdint>
#include <vector>

namespace tv {

// Sorts the current plot's grid by projected x, then y; maps each point to its
// new row; collects a standing selection again when the sort has renumbered
// its rows (`selection`, the program's: element 0 its plot, 1.. the rows); then
// recounts the point densities and statistics.
void RebuildGridIndex(std::vector<int32_t>& selection);

}  // namespace tv
