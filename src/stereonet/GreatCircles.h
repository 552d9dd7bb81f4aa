#pragma once
// Planes as great circles on the net, the plot's girdles and its beta axis.
#include <cstdint>
#include <optional>

#include "platform/Surface.h"

namespace tv {

// A radius of this or more stands for a straight diameter.
inline constexpr double kStraightCircleRadius = 60000;
inline constexpr int kBetaAxisRow = 10;

// The great circle of the plane whose pole is given (radians), in net units:
// - a vertical plane: R = 60000, (cx, cy) the projected pole, a0 = a1 = 0;
// - a centre of exactly (0, 0): the primitive, R = 1000, a0 = 0, a1 = 2 pi;
// - otherwise the arc of centre (cx, cy) and radius R running counter-clockwise
//   from a0 to a1 (from +x, in [0, 2 pi)): from the strike end at dip direction
//   + 90 degrees through the dip point to the other strike end.
// False, with every output NaN, when the pole is not finite.
bool CalcGreatCircle(int32_t projection, double polePlunge, double poleAzimuth, double& cx,
                     double& cy, double& R, double& a0, double& a1);

// Draws such a circle in ColourArray(colour) with the pen given, on the printer
// page while printing, else on the current plot's picture, and leaves that
// surface in the default drawing state. Nothing is drawn (and nothing changed)
// for a colour index outside 0..24, a mode other than 10 and 13, a style outside
// 0..5, a width outside 1..kMaxDrawWidth or a geometry that is not finite.
void DrawGreatCircle(double cx, double cy, double R, int16_t colour, double a0, double a1,
                     int16_t drawMode, int16_t drawStyle, int16_t drawWidth);
// What DrawGreatCircle draws for such a circle: a diameter, the primitive or an
// arc, in its palette colour; nothing for a colour or geometry it refuses.
std::optional<Outline> GreatCircleOutline(double cx, double cy, double R, int16_t colour, double a0,
                                          double a1);

// Draws girdle row 0..10 of the current plot not-XOR in its own colour, style
// and width (0 drawn as 1), so that a second call erases it; nothing on a rose.
// When the plot's derived data are stale it is first replotted; a caller that
// has just toggled the row's shown flag passes afterToggle, and then nothing
// more is drawn after such a replot, which already drew the row as flagged.
void DrawGirdle(int16_t row, bool afterToggle = false);

// Draws (show) or paints over in the background colour (hide) the beta axis
// symbol of girdle row 10, and stores show as the row's shown flag.
void DrawBetaAxis(bool show);

}  // namespace tv
