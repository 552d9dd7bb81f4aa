#pragma once
// A plot window's gesture state on its picture, kept by the window and never
// saved: a selection move, a small circle picked by dragging, an annotation
// line being drawn.
#include <array>
#include <cstdint>
#include <string>

namespace tv {

struct PlotGestureState {
  // [0] -1 while a selection move is in progress; [1], [2] its press point;
  // [3], [4] the marquee's left and top minus that point.
  std::array<float, 5> MoveDragRecord{};
  // The left button went down while the small-circle dialog took the mouse.
  bool SmallCirclePressed = false;
  // A provisional small circle is on the picture.
  bool SmallCircleDrawn = false;
  // An Alt press on the annotation layer started a rubber-band line from
  // AnnotationLineStart; AnnotationLineEnd is where the line drawn last ends.
  bool AnnotationLineStarted = false;
  std::array<int16_t, 2> AnnotationLineStart{};
  std::array<int16_t, 2> AnnotationLineEnd{};
  // The provisional small circle drawn last: cone angle, axis plunge and axis
  // azimuth (radians).
  std::array<float, 3> ProvisionalCircle{};
  // The key of the annotation added last with the mouse.
  std::string AnnotationKey;
};

}  // namespace tv
