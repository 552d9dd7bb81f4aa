#pragma once
// The program-wide selection: which plot owns it and the selection rectangle
// (the marquee) drawn on that plot's picture.
#include <array>
#include <cstdint>
#include <vector>

namespace tv {

// gMarquee elements 5 and 6 hold this exact value to mark a press pending and a
// standing marquee.
inline constexpr float kMarqueeMark = 9999.0f;

struct EditState {
  // Element 0 the plot that owns the selection, 1.. the selected grid rows.
  std::vector<int32_t> gSelection{0};
  // (0) 1 while dragging; (1) left, (2) top, (3) width, (4) height in net units;
  // (5), (6) the moving corner while dragging, (6) kMarqueeMark while a marquee
  // stands; (7), (8) the press point.
  std::array<float, 9> gMarquee{};
  // The selection was made in a data window.
  bool gGridSelection = false;
  // A standing selection that follows its plot's grid when it is re-sorted.
  int16_t gMovingSelection = 0;
  // The highlight marks of the selection are drawn.
  int16_t gHighlightShown = 0;
};

}  // namespace tv
