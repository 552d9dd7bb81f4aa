#pragma once
// Run-wide state of the GIS link.
#include <cstdint>

namespace tv {

struct MapInfoState {};

}  // namespace tv
