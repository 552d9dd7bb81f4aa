#pragma once
// Run-wide state of densities, contours and orientation statistics.
#include <cstdint>
#include <functional>

namespace tv {

// A generator of values uniform in [0, 1), seeded from the clock.
std::function<double()> NewClockSeededUniform();

struct DensityState {
  // Makes the generator of one contouring pass, freshly seeded; tests install a
  // fixed one.
  std::function<std::function<double()>()> newContourRandom = NewClockSeededUniform;
};

}  // namespace tv
