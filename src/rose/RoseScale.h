#pragma once
// The rose's frame over its petals: axes or axis ticks for its shape, compass
// points, the scale as circles or tick marks, and the outer circle.
#include <string>

namespace tv {

// Most circles or ticks a scale draws; a finer interval draws none.
inline constexpr int kMaxScaleMarks = 200;

// The scale interval in percent for a scale text ("circ" or "tick", then "auto"
// or up to four characters of interval) and M, the largest petal in percent: an
// automatic interval by the size of M; a text of no number, or 0, gives M / 4
// rounded (1 up to M = 4). A value of M that cannot be rounded gives 0.
double RoseScaleInterval(const std::string& scaleSpec, double largestPercent, bool commaFlag);

// Draws on the current plot's picture (the printer page while printing) and
// rewrites RoseScaleSpec with the interval it settled ("circauto" -> "circ5").
// Tick marks lie at whole multiples of the interval up to M.
void DrawRoseScale();

}  // namespace tv
