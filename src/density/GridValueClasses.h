#pragma once
// The classes of gridded appended values when a plot is classified by value
// ranges: the limits of its class table and which excess classes it shows.
#include <array>
#include <cstdint>

namespace tv {

struct PlotRecord;

inline constexpr int32_t kMaxValueClasses = 10;

struct GridValueClasses {
  int32_t count = 0;               // c, 0..kMaxValueClasses
  std::array<double, 12> limit{};  // 1..c the lower limits, 11 the top limit
  bool lowShown = false;           // values below limit 1 form class 1
  bool highShown = false;          // values above the top form class c + 2
};

// Column 0 of the plot's class table; a class count outside 0..10 is brought
// within it.
GridValueClasses ReadGridValueClasses(const PlotRecord& r);
// The class of a node's value, -1 for none: 1 below the first limit (when
// shown), m for a value from limit m - 1 up to below limit m, c + 1 from the
// last limit up to the top, c + 2 above the top (when shown); the no-value
// marker has no class.
int32_t GridValueClass(double v, const GridValueClasses& classes);

}  // namespace tv
