#pragma once
// Petal radii of one rose value kind, in net units measured outward from the
// zero circle, with the class segments of a classified rose.
#include <cstdint>

namespace tv {

// Fills gPetalRadii and gRoseMaxValue for value kind 0..6 (another kind scales
// nothing) and layer 0..2 of the current plot's rose; a layer above 0 is one
// class. The largest sector reaches the outer circle (radius 1000); with area
// weighting petal areas, not lengths, follow the values. A radius that cannot
// be formed (a negative value under the square root) is 0.
void ScaleRoseSectors(int16_t kind, int16_t layer);

}  // namespace tv
