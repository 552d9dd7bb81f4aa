#include "geometry/Projection.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

// The radius factor of the angle c from the vertical, for a primitive of 1.
double RadiusFactor(int32_t projection, double c) {
  if (projection == kEqualAngleNet) return std::tan(c / 2);
  return std::sqrt(1 - std::cos(c));
}

}  // namespace

bool ProjectPointExact(int32_t projection, double plunge, double azimuth, double& x, double& y) {
  x = 0;
  y = 0;
  if (!std::isfinite(plunge) || !std::isfinite(azimuth)) return false;
  double c = kHalfPi - std::fabs(plunge);
  double f = RadiusFactor(projection, c);
  double px = f * std::sin(azimuth) * 1000;
  double py = f * std::cos(azimuth) * 1000;
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  x = px;
  y = py;
  return true;
}

bool ProjectPoint(int32_t projection, double plunge, double azimuth, int16_t& x, int16_t& y) {
  x = 0;
  y = 0;
  double px = 0, py = 0;
  if (!ProjectPointExact(projection, plunge, azimuth, px, py)) return false;
  auto rx = RoundToInt16(px);
  auto ry = RoundToInt16(py);
  if (!rx || !ry) return false;
  x = *rx;
  y = *ry;
  return true;
}

void XYToOrientation(int32_t projection, int32_t x, int32_t y, double& plunge, double& azimuth) {
  const double fx = x;
  const double fy = y;
  const double r = std::sqrt(fx * fx + fy * fy);

  // Outside the primitive: the antipode folded back inside it.
  double X = fx;
  double Y = fy;
  if (r > 1000) {
    double g = fx == 0 ? kHalfPi : std::fabs(std::atan(fy / fx));
    double d = 2000 - r;
    X = -Sign(fx) * d * std::cos(g);
    Y = -Sign(fy) * d * std::sin(g);
  }

  double az = Y == 0 ? Sign(X) * kHalfPi : std::atan(X / Y);

  // sin(az) is 0 only when X is 0, and then cos(az) is +-1: no quotient below
  // can have a zero divisor.
  double c = 0;
  const double s = std::sin(az);
  const double co = std::cos(az);
  if (projection == kEqualAreaNet) {
    double cosC = s == 0 ? 1 - Y * Y / (1e6 * co * co) : 1 - X * X / (1e6 * s * s);
    c = ArcCos(cosC);
  } else {
    c = s == 0 ? 2 * std::atan(Y / (1000 * co)) : 2 * std::atan(X / (1000 * s));
  }
  double p = kHalfPi - std::fabs(c);

  if (Sign(az) == -1) {
    az += (Sign(X) == -1 || Sign(Y) == 1) ? kTwoPi : kPi;
  } else if (Sign(Y) == -1 || Sign(X) == -1) {
    az += kPi;
  }

  plunge = r > 1000 ? -p : p;
  azimuth = az;
}

}  // namespace tv
