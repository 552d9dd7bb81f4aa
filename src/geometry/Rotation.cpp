/*
 * Turns lines by way of direction cosines: a line becomes a north, east, down vector, the vector
 * is turned, and DirCosinesToLine reads plunge and trend back. One primitive stands an axis
 * upright and another turns about east-west; the other functions chain them, shifting trends so
 * that the axis or pole lies where the primitive expects it. The order of turns matters, because
 * each starts from the position the previous one left.
 */
#include "geometry/Rotation.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Spherical.h"

namespace tv {

void RotateAxisToVertical(double plunge, double trend, double axisPlunge, double axisTrend,
                          double& newPlunge, double& newTrend) {
  // A horizontal line on the rotation axis stays where it is.
  if (std::fabs(plunge) < 1e-6 &&
      (std::fabs(trend - AddAnglesRad(axisTrend, kHalfPi)) < 1e-6 ||
       std::fabs(trend - AddAnglesRad(axisTrend, kThreeHalfPi)) < 1e-6)) {
    newPlunge = plunge;
    newTrend = trend;
    return;
  }
  double n, e, d;
  LineToDirCosines(plunge, trend, n, e, d);
  const double sa = std::sin(std::fabs(axisPlunge)), ca = std::cos(std::fabs(axisPlunge));
  const double st = std::sin(axisTrend), ct = std::cos(axisTrend);
  // The axis trend now plays the part of north. For an axis plunging 30 north and a horizontal
  // line trending north, along is 1 and d is 0, so n2 is 0.5 and d2 is 0.87: the line plunges 60.
  const double along = ct * n + st * e;
  const double n2 = sa * along - ca * d;
  const double e2 = ct * e - st * n;
  const double d2 = ca * along + sa * d;
  double p = 0, t = 0;
  DirCosinesToLine(n2, e2, d2, p, t);
  t = AddAnglesRad(t, axisTrend - kTwoPi);
  if (std::fabs(p) < 1e-6) {
    // Snapped to horizontal, the line keeps pointing the way it points: a line
    // a whisker above the horizontal is written with its trend turned, and
    // would otherwise come out reversed, whichever way it pointed before.
    if (p < 0) t = AddAnglesRad(t, kPi);
    p = 0;
  } else if (std::fabs(p - kHalfPi) < 1e-6) {
    p = kHalfPi;
  }
  newPlunge = p;
  newTrend = t;
}

void RotateLineAboutAxis(double plunge, double trend, double angle, double axisPlunge,
                         double axisTrend, double& newPlunge, double& newTrend) {
  axisPlunge = std::fabs(axisPlunge);
  // The trend of a vertical axis means nothing, so the turn is a plain addition to the line's
  // trend.
  if (std::fabs(axisPlunge - kHalfPi) < 1e-7) {
    newTrend = AddAnglesRad(trend, angle);
    newPlunge = plunge;
    return;
  }
  double p1 = 0, t1 = 0;
  RotateAxisToVertical(plunge, trend, axisPlunge, axisTrend, p1, t1);
  t1 = AddAnglesRad(t1, angle);
  // Undoes the first tilt, so it needs the same axis plunge with the trend reversed.
  RotateAxisToVertical(p1, t1, axisPlunge, NormaliseRadians(axisTrend + kPi), newPlunge, newTrend);
}

void RotateLineAboutEastAxis(double plunge, double trend, double angle, double& newPlunge,
                             double& newTrend) {
  double t = std::fabs(trend);
  if (plunge < 0) t += kPi;
  t = NormaliseRadians(t);
  const double n = std::cos(t) * std::cos(plunge);
  const double e = std::sin(t) * std::cos(plunge);
  const double d = std::sin(plunge);
  const double n2 = std::cos(angle) * n - std::sin(angle) * d;
  const double d2 = std::sin(angle) * n + std::cos(angle) * d;
  DirCosinesToLine(n2, e, d2, newPlunge, newTrend);
  newTrend = NormaliseRadians(newTrend);
}

void UnfoldLineAboutFoldAxis(double plunge, double trend, double bedDip, double bedDipDir,
                             double axisPlunge, double axisTrend, double& newPlunge,
                             double& newTrend) {
  if (bedDip == 0) {
    newPlunge = plunge;
    newTrend = trend;
    return;
  }
  double pp = 0, pt = 0;
  PlaneToPole(std::fabs(bedDip), bedDipDir, pp, pt);
  const double t = AddAnglesRad(trend, -axisTrend);
  const double poleTrend = AddAnglesRad(pt, -axisTrend);
  double p1 = 0, t1 = 0, pp2 = 0, pt2 = 0;
  RotateLineAboutEastAxis(plunge, t, -axisPlunge, p1, t1);
  RotateLineAboutEastAxis(pp, poleTrend, -axisPlunge, pp2, pt2);
  const double t2 = AddAnglesRad(t1, -pt2);
  // The pole now trends north, so 90 minus its plunge stands it upright: a plunge of 60 needs 30.
  // An overturned bed turns the other way by 60 + 90 = 150.
  const double a = bedDip > 0 ? kHalfPi - std::fabs(pp2) : -(std::fabs(pp2) + kHalfPi);
  double t3 = 0;
  RotateLineAboutEastAxis(p1, t2, a, newPlunge, t3);
  newTrend = AddAnglesRad(t3, axisTrend + pt2);
}

void RotatePlaneToVertical(double plunge, double trend, double newStrike, double planeDip,
                           double planeDipDir, double pitch, double pitchFromAzimuth,
                           double& newPlunge, double& newTrend) {
  double p1 = 0, t1 = 0, p2 = 0, t2 = 0;
  RotateAxisToVertical(plunge, trend, std::fabs(planeDip), planeDipDir, p1, t1);
  // In the upright plane, the line square to the pitch line plunges 90 - pitch toward the opposite
  // strike end. Standing it upright lays the pitch line flat.
  const double away = NormaliseRadians(pitchFromAzimuth - kPi);
  RotateAxisToVertical(p1, t1, kHalfPi - pitch, away, p2, t2);
  // The pitch line now lies horizontal along pitchFromAzimuth; this turn takes it
  // to newStrike whichever of the two is larger.
  newPlunge = p2;
  newTrend = AddAnglesRad(t2, newStrike - pitchFromAzimuth);
}

}  // namespace tv
