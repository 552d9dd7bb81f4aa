#pragma once
// Gridded densities: the number of data within the counting cone about the
// line of every node of a square grid over the net, the contour levels drawn
// from them, the mean and sum of the appended values counted at each node, and
// the nodes drawn as symbols.
#include <cstdint>
#include <vector>

namespace tv {

struct PlotRecord;

inline constexpr int16_t kMinGridDivisions = 20;
inline constexpr int16_t kMaxGridDivisions = 150;
// A node where no counted datum has a value.
inline constexpr double kNoGridValue = -999999999999999;

// The grid of n divisions: a step of 2000 / n net units (halves to even) and
// n + 3 nodes a side from one step outside the primitive, c(k) = -(1000 +
// step) + k step. n is taken within 1..kMaxGridDivisions.
struct DensityGridGeometry {
  explicit DensityGridGeometry(int32_t divisions);
  int32_t n;
  int32_t step;
  std::vector<int32_t> c;  // n + 3 node coordinates
};

// One more than the larger radial reach of the counting cone on the net, inward
// from the primitive and outward from the centre: nodes farther than 1000 + this
// from the centre count nothing.
int32_t GridNodeWindow(int32_t plotType);

// The line counted about at node (x, y): the node's own inside the primitive;
// outside it, the line at the point 2000 - r from the centre in the opposite
// direction (the same axis, reached across the primitive). False for a node
// beyond 1000 + window.
bool GridNodeLine(int32_t plotType, int32_t x, int32_t y, int32_t window, float& plunge,
                  float& azimuth);

// The density of the lowest contour level and grid class: 100 / numData
// rounded up (unless its fraction is below 0.0001), at least 1.
int16_t GridDensityBase(int32_t numData);
// Levels 1, 2, 4 ... times the base while below the whole part of the largest
// node density, at most nine.
void SetContourLevels(PlotRecord& r, int16_t base);

// Whether the plot's density grid must be counted again before it is drawn:
// the slider asks for other divisions, the number of data changed, the data
// did, or the grid was counted on the other net or before the data were last
// recalculated.
bool DensityGridIsStale(const PlotRecord& r);
// The density grid of the current plot, with its appended values when the
// data carry numbers.
void CalcGridDensities();
// The current plot's density grid drawn as node symbols: density classes, or
// the classes of the gridded values when the plot is classified by value
// ranges.
void PlotGridDensities();

}  // namespace tv
