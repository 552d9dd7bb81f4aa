#pragma once
// Run-wide state of densities, contours and orientation statistics.
#include <cstdint>

namespace tv {

struct DensityState {};

}  // namespace tv
