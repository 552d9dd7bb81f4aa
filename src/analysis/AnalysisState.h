#pragma once
// Run-wide state of the analysis tools: rotation, small circles, kinematic axes, intersections and classification.
#include <cstdint>

namespace tv {

struct AnalysisState {};

}  // namespace tv
