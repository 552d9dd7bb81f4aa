#pragma once
// Run-wide state of densities, contours and orientation statistics.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tv {

// A generator of values uniform in [0, 1), seeded from the clock.
std::function<double()> NewClockSeededUniform();

// The two statistics boxes of a plot window (0 the normal text, 1 the advanced
// text): what they hold and whether they show. The window mirrors them.
struct StatisticsBoxes {
  std::array<std::string, 2> text;
  std::array<bool, 2> visible{};
};

struct DensityState {
  // txtStatsBox(0..1) of each plot window, by plot number.
  std::map<int32_t, StatisticsBoxes> statsBoxes;
  // The statistics box new plots start with (true: the advanced one).
  bool gAdvancedStats = false;
  // The caption of the main window's grid-density panel: the divisions the
  // density grid is to have, as the slider set them.
  std::string panGridDensity = "20";
  // Makes the generator of one contouring pass, freshly seeded; tests install a
  // fixed one.
  std::function<std::function<double()>()> newContourRandom = NewClockSeededUniform;
};

}  // namespace tv
