#pragma once
// Lower-hemisphere projection of orientations onto the net and back. Net units:
// origin at the centre, x east, y north, primitive circle of radius 1000.
#include <cstdint>

namespace tv {

inline constexpr int32_t kEqualAreaNet = 1;   // Schmidt; also any type but 2 when projecting
inline constexpr int32_t kEqualAngleNet = 2;  // Wulff; also any type but 1 in XYToOrientation

// Plunge and azimuth in radians; the sign of the plunge does not matter. The
// position is rounded half to even. False (and (0, 0)) when the input is not
// finite or the position lies beyond the 16-bit range, which no plunge within
// +-pi/2 reaches.
bool ProjectPoint(int32_t projection, double plunge, double azimuth, int16_t& x, int16_t& y);
// The same without rounding; false (and (0, 0)) when the result is not finite.
bool ProjectPointExact(int32_t projection, double plunge, double azimuth, double& x, double& y);
// A net position back to plunge and azimuth (radians, azimuth in [0, 2 pi)).
// Outside the primitive the answer is the upward end (negative plunge) of the
// axis whose lower-hemisphere point lies at radius 2000 - r on the same ray.
void XYToOrientation(int32_t projection, int32_t x, int32_t y, double& plunge, double& azimuth);

}  // namespace tv
