#pragma once
// Small circles on the stereonet: the cone of lines at a fixed angle about an
// axis. They are drawn not-XOR straight onto the plot picture, so a set is
// erased by drawing its last drawing once more with the same pen; each set
// remembers that drawing (SmallCircle::LastPlot*).
#include <cstdint>
#include <optional>

namespace tv {

class SmallCircle;
class Surface;

// The rubber-band circle the plot window draws while a small circle is picked
// with the mouse: palette colour 9, 50 segments, dotted, width 1.
inline constexpr int16_t kPickCircleColour = 9;
inline constexpr int32_t kPickCircleSegments = 50;
inline constexpr int16_t kPickCircleStyle = 2;

// A set's typed texts as the drawing reads them, in radians.
struct SmallCircleCone {
  double plunge = 0;
  double azimuth = 0;
  double angle = 0;
  int16_t segments = 0;  // 20 for a cone below 0.1 radian, else 100
};

// The plunge and cone angle read with either decimal separator (0 when empty or
// not a number); the axis direction as degrees or quadrant notation ("N34W").
// Nothing when the direction cannot be read: such a set is never drawn.
std::optional<SmallCircleCone> ConeOfSet(const SmallCircle& set, bool commaFlag);

// Draws set 1..4 of the current plot on its picture, erasing the set's previous
// drawing first when its axis or angle changed since; with erase, a shown set is
// erased instead and marked hidden (a hidden one is drawn). While printing, the
// set goes onto the printer page as it is now and the set itself is left
// untouched.
void DrawSmallCircles(int16_t setNumber, bool erase);

// Draws one small circle about the axis (radians; a negative plunge names the
// upward end) as `segments` chords, in ColourArray(colour) with the pen given, on
// the printer page while printing, else on `surface`. Parts of the cone above
// the horizontal appear at their lower ends, so a circle that crosses the
// primitive re-enters on the opposite side as a new stroke. Nothing for a cone
// angle of 0, fewer than one segment, no surface or a colour outside 0..24.
// Leaves the draw mode and a transparent fill in force, style 0 and width 1.
void DrawSmallCircleCurve(Surface* surface, double axisPlunge, double axisAzimuth, double coneAngle,
                          int16_t colour, int32_t segments, int16_t drawMode, int16_t lineStyle,
                          int16_t lineWidth);

// Whether set 1..4 of the current plot is shown (false when there is none).
bool SmallCircleVisible(int16_t setNumber);

// After a set was read from a plot file: its last drawing becomes what drawing
// its texts and line properties gives, so that the next replot or erase meets
// exactly the circle on the picture. The segment count read is kept.
void SetLastDrawingFromTexts(SmallCircle& set);

}  // namespace tv
