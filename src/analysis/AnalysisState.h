#pragma once
// Run-wide state of the analysis tools: rotation, small circles, kinematic axes, intersections and classification.
#include <cstdint>

namespace tv {

struct AnalysisState {
  // The plot the rotation tool is replotting with recalculation, 0 otherwise.
  int32_t gRecalcPlot = 0;
};

}  // namespace tv
