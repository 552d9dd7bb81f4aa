#pragma once

namespace tv {

// Sorts the current plot's grid by projected x, then y; maps each point to its
// new row; collects a standing selection again when the sort has renumbered
// its rows; then recounts the point densities and statistics.
void RebuildGridIndex();

}  // namespace tv
