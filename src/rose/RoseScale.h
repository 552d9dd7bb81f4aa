#pragma once
// The rose's frame over its petals: axes or axis ticks for its shape, compass
// points, the scale as circles or tick marks, and the outer circle.
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Most circles or ticks a scale draws; a finer interval draws none.
inline constexpr int kMaxScaleMarks = 200;

// The scale interval in percent for a scale text ("circ" or "tick", then "auto"
// or up to four characters of interval) and M, the largest petal in percent: an
// automatic interval by the size of M; a text of no number, or 0, gives M / 4
// rounded (1 up to M = 4). A value of M that cannot be rounded gives 0.
double RoseScaleInterval(const std::string& scaleSpec, double largestPercent, bool commaFlag);

// A compass point's label on the rose's frame: its name and its top-left
// corner, net units.
struct CompassLabel {
  std::string name;
  double x = 0, y = 0;
};

// The labels a rose of shape `half` (RoseHalf) shows when compass points are on.
std::vector<CompassLabel> RoseCompassLabels(int16_t half);

// Draws on the current plot's picture (the printer page while printing) and
// rewrites RoseScaleSpec with the interval it settled ("circauto" -> "circ5").
// Tick marks lie at whole multiples of the interval up to M.
void DrawRoseScale();

}  // namespace tv
