/*
 * Converts lines and planes between angles, direction cosines and texts, and solves for
 * intersections, common planes, pitches and hades. Planes are handled through their poles: the
 * cross product of two poles gives the common line, and that of two lines gives the pole of their
 * plane. The later functions build on this, so a pitch is found by projecting the line with
 * PlaneThroughLines and then IntersectPlanes. Some degenerate cases come back as coded values and
 * others as false, so callers need to check both where a function has both.
 */
#include "geometry/Spherical.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"

namespace tv {

namespace {

// The sign that turns a vector to point down (or north when horizontal). A
// vector along east-west is kept as it is.
double DownwardSign(double north, double down) {
  if (down != 0) return Sign(down);
  return north < 0 ? -1.0 : 1.0;
}

// The plunge of the line at angle b from the strike within a plane of this dip,
// and t, the horizontal angle between the strike and the line's trend.
bool PlungeAtAngleFromStrike(double b, double dip, double& plunge, double& t) {
  // Solves the right spherical triangle of strike, trend and line, where cos(b) = cos(t) *
  // cos(plunge). For a dip of 60 and b of 45, tan(t) is 0.5, so t is 26.6, r is 0.79 and the
  // plunge is 37.8.
  t = std::atan(std::tan(b) * std::cos(dip));
  const double ct = std::cos(t);
  if (ct == 0) return false;
  const double r = std::cos(b) / ct;
  // |r| cannot exceed 1 but for rounding, which would otherwise make no line at all.
  double q = 1 - r * r;
  if (q < 0) q = 0;
  const double root = std::sqrt(q);
  plunge = root == 0 ? 0.0 : kHalfPi - std::atan(r / root);
  return std::isfinite(plunge) && std::isfinite(t);
}

}  // namespace

// A negative plunge yields the exact opposite of the vector for the same trend and positive
// plunge: -30 toward 0 gives (-0.87, 0, -0.5). The sign of the trend is dropped.
void LineToDirCosines(double plunge, double trend, double& north, double& east, double& down) {
  double t = std::fabs(trend);
  if (plunge < 0) t += kPi;
  t = NormaliseRadians(t);
  north = std::cos(t) * std::cos(plunge);
  east = std::sin(t) * std::cos(plunge);
  down = std::sin(plunge);
}

void DirCosinesToLine(double north, double east, double down, double& plunge, double& trend) {
  // A vertical vector has no trend and would divide zero by zero below when down is 0 too. The
  // sign of down is not kept here.
  if (north == 0 && east == 0) {
    plunge = kHalfPi;
    trend = 0;
    return;
  }
  // Components of extreme size are scaled by a power of two (exact) so that the
  // squares below neither overflow nor vanish.
  const double big = std::fmax(std::fabs(north), std::fmax(std::fabs(east), std::fabs(down)));
  if (std::isfinite(big) && (big > 1e150 || big < 1e-150)) {
    int exponent = 0;
    // Brings the largest component into 0.5 to 1. Only ratios are used below, so a common factor
    // leaves both angles unchanged.
    std::frexp(big, &exponent);
    north = std::ldexp(north, -exponent);
    east = std::ldexp(east, -exponent);
    down = std::ldexp(down, -exponent);
  }
  plunge = std::atan(std::sqrt(down * down / (east * east + north * north)));
  trend = north == 0 ? Sign(east) * kHalfPi : std::atan(east / north);
  if (north < 0)
    trend += kPi;
  else if (trend < 0)
    trend += kTwoPi;
  // Mirrors LineToDirCosines: an upward vector is named by the trend of its opposite, downward
  // end, with a negative plunge.
  if (down < 0) {
    trend += kPi;
    plunge = -plunge;
  }
  trend = NormaliseRadians(trend);
}

double AzimuthFromComponents(double s, double c) {
  if (std::fabs(c) < 1e-10) {
    if (std::fabs(s) < 1e-10) return 0;
    return s > 0 ? kHalfPi : kThreeHalfPi;
  }
  const double t = std::atan(s / c);
  // An s of exactly zero with positive c reports north as 2 pi; 0 is the answer when both
  // components are negligible.
  if (s == 0) return c > 0 ? kTwoPi : kPi;
  if (c < 0) return t + kPi;
  if (s > 0) return t;
  return t + kTwoPi;
}

double AzimuthOfSegment(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  // Two coincident points also land here and read as pi/2.
  if (dy == 0) return dx < 0 ? kThreeHalfPi : kHalfPi;
  // The ratio is dx over dy because the angle runs clockwise from +y. A step of (1, -1) gives -45,
  // and the negative dy turns it to 135.
  const double t = std::atan(dx / dy);
  if (dy < 0) return t + kPi;
  return t < 0 ? t + kTwoPi : t;
}

void PlaneToPole(double dip, double dipDir, double& plunge, double& trend) {
  const double d = NormaliseRadians(std::fabs(dipDir));
  plunge = kHalfPi - std::fabs(dip);
  trend = d < kPi ? d + kPi : d - kPi;
}

// Unlike PlaneToPole, this neither drops the sign of the dip nor wraps the direction first, so it
// expects a dip of 0 to 90 and a direction within one turn.
void PlaneToPoleDeg(double dip, double dipDir, double& plunge, double& trend) {
  plunge = 90 - dip;
  trend = dipDir < 180 ? dipDir + 180 : dipDir - 180;
}

bool PlaneToPoleText(const std::string& dip, const std::string& dipDir, std::string& plunge,
                     std::string& trend) {
  auto d = ParseRegional(dip.empty() ? "0" : dip);
  auto a = ParseRegional(dipDir.empty() ? "0" : dipDir);
  // Both texts must parse before either output is written. Dip 30 and direction 200 then give
  // plunge 60 and trend 020.
  if (!d || !a) return false;
  plunge = GeneralNumber(90 - std::fabs(*d));
  trend = FormatNumber(*a >= 180 ? *a - 180 : *a + 180, "000");
  return true;
}

void PoleToPlane(double plunge, double trend, double& dip, double& dipDir) {
  dip = kHalfPi - std::fabs(plunge);
  dipDir = NormaliseRadians(trend - kPi);
}

void AngleBetweenLines(double plunge1, double trend1, double plunge2, double trend2, double& angle,
                       bool obtuse) {
  const double p1 = std::fabs(plunge1), p2 = std::fabs(plunge2);
  const double k = std::cos(trend1) * std::cos(p1) * std::cos(trend2) * std::cos(p2) +
                   std::cos(p1) * std::sin(trend1) * std::sin(trend2) * std::cos(p2) +
                   std::sin(p2) * std::sin(p1);
  angle = ArcCos(k);
  // An angle and its supplement describe the same pair of axes. Horizontal lines trending 0 and
  // 120 give 120, which becomes 60 unless the obtuse angle is wanted.
  if (!obtuse && angle > kHalfPi) angle = kPi - angle;
  if (obtuse && angle < kHalfPi) angle = kPi - angle;
}

void IntersectPlanes(double dip1, double dipDir1, double dip2, double dipDir2, double& plunge,
                     double& trend) {
  if (dip1 == 0 && dip2 == 0) {
    plunge = -kHalfPi;
    trend = 0;
    return;
  }
  // A horizontal plane has no real dip direction, so it borrows the other's. The next test then
  // returns the horizontal line along the tilted plane's strike.
  if (dip1 == 0)
    dipDir1 = dipDir2;
  else if (dip2 == 0)
    dipDir2 = dipDir1;
  if (dipDir1 == dipDir2) {
    trend = NormaliseRadians(dipDir1 + kHalfPi);
    plunge = dip1 == dip2 ? -kHalfPi : 0.0;
    return;
  }
  const double dd1 = NormaliseRadians(std::fabs(dipDir1));
  const double dd2 = NormaliseRadians(std::fabs(dipDir2));
  auto pole = [](double dip, double dd, double& n, double& e, double& d) {
    n = -std::sin(dip) * std::cos(dd);
    e = -std::sin(dip) * std::sin(dd);
    d = std::cos(dip);
    const double s = DownwardSign(n, d);
    n *= s, e *= s, d *= s;
  };
  double n1, e1, d1, n2, e2, d2;
  pole(dip1, dd1, n1, e1, d1);
  pole(dip2, dd2, n2, e2, d2);
  // The cross product of the poles, which may point up or down until scale settles it. Planes
  // dipping 45 toward 90 and 45 toward 180 give (0.5, -0.5, -0.5), turned to (-0.58, 0.58, 0.58):
  // plunge 35.3, trend 135.
  double cn = d1 * e2 - d2 * e1;
  double ce = n1 * d2 - d1 * n2;
  double cd = e1 * n2 - n1 * e2;
  const double length = std::sqrt(cn * cn + ce * ce + cd * cd);
  if (length == 0 || !std::isfinite(length)) {
    // Parallel poles: no single common line.
    plunge = -1;
    trend = NormaliseRadians(dd1 + kHalfPi);
    return;
  }
  const double scale = DownwardSign(cn, cd) / length;
  cn *= scale, ce *= scale, cd *= scale;
  plunge = ArcSin(cd);
  if (plunge > kHalfPi) plunge = kHalfPi;
  // A vertical line has no trend, and the division by cos(plunge) below would break down.
  if (plunge == kHalfPi) {
    trend = 0;
    return;
  }
  // x is only the acute angle from the north-south line; the signs of cn and ce choose the
  // quadrant.
  const double x = ArcSin(std::fabs(ce / std::cos(plunge)));
  if (ce == 0)
    trend = cn < 0 ? kPi : 0.0;
  else if (cn == 0)
    trend = ce > 0 ? kHalfPi : kThreeHalfPi;
  else if (cn > 0 && ce > 0)
    trend = x;
  else if (cn < 0 && ce > 0)
    trend = kPi - x;
  else if (cn < 0 && ce < 0)
    trend = x + kPi;
  else
    trend = kTwoPi - x;
}

bool PlaneThroughLines(double plunge1, double trend1, double plunge2, double trend2, double& dip,
                       double& dipDir) {
  const double t1 = NormaliseRadians(std::fabs(trend1));
  const double t2 = NormaliseRadians(std::fabs(trend2));
  // The coded dip comes with a true result, so the return value alone does not show that a plane
  // was found.
  if (plunge1 == plunge2 && t1 == t2) {
    dip = -kHalfPi;
    dipDir = 0;
    return true;
  }
  double n1, e1, d1, n2, e2, d2;
  LineToDirCosines(std::fabs(plunge1), t1, n1, e1, d1);
  LineToDirCosines(std::fabs(plunge2), t2, n2, e2, d2);
  double nn = e1 * d2 - d1 * e2;
  double ne = d1 * n2 - n1 * d2;
  double nd = n1 * e2 - e1 * n2;
  const double length = std::sqrt(nn * nn + ne * ne + nd * nd);
  if (length == 0 || !std::isfinite(length)) return false;
  const double scale = DownwardSign(nn, nd) / length;
  nn *= scale, ne *= scale, nd *= scale;
  // The vector is the downward pole, so its angle from vertical is the dip, and the dip direction
  // is opposite its trend. A pole leaning west (ne < 0) therefore means a plane dipping east.
  const double d = ArcCos(nd);
  double dd = 0;
  if (d != 0) {
    double q = std::fabs(ne) / std::sin(d);
    // Rounding can push the ratio just past 1, outside the range of an arcsine.
    if (q > 1) q = 1;
    const double x = ArcSin(q);
    if (ne == 0)
      dd = nn > 0 ? kPi : 0.0;
    else if (nn == 0)
      dd = ne > 0 ? kThreeHalfPi : kHalfPi;
    else if (nn < 0 && ne < 0)
      dd = x;
    else if (nn > 0 && ne < 0)
      dd = kPi - x;
    else if (nn > 0 && ne > 0)
      dd = kPi + x;
    else
      dd = kTwoPi - x;
  }
  dip = d;
  dipDir = dd;
  return true;
}

bool HadeToLine(double dip, double dipDir, double hade, double& plunge, double& trend) {
  const double dd = NormaliseRadians(std::fabs(dipDir));
  const double h = NormaliseRadians(hade);
  if (!std::isfinite(dd) || !std::isfinite(h) || !std::isfinite(dip)) return false;
  const double adip = std::fabs(dip);
  if (adip < 1e-15) {
    plunge = 0;
    // In a horizontal plane the hade is simply an angle added to the dip direction.
    trend = dd + h;
    if (trend > kTwoPi) trend -= kTwoPi;
    return true;
  }
  if (h < 1e-15 || std::fabs(h - kTwoPi) < 1e-15) {
    plunge = adip, trend = dd;
    return true;
  }
  if (std::fabs(h - kHalfPi) < 1e-15) {
    plunge = 0, trend = AddAnglesRad(dd, kHalfPi);
    return true;
  }
  if (std::fabs(h - kPi) < 1e-15) {
    plunge = -adip, trend = dd;
    return true;
  }
  if (std::fabs(h - kThreeHalfPi) < 1e-15) {
    plunge = 0, trend = AddAnglesRad(dd, kThreeHalfPi);
    return true;
  }
  // The strike end the line lies toward (degrees), the angle from it, the sign.
  const double ddDegrees = RadToDeg(dd);
  double strikeEnd, b, sign;
  if (h <= kHalfPi) {
    strikeEnd = ddDegrees + 90, b = kHalfPi - h, sign = 1;
  } else if (h <= kPi) {
    // Past the strike the line points upward, and the trend names its lower end, on the opposite
    // side. With a dip direction of 90, a hade of 120 gives strike end 0, b 30 and a negative
    // sign.
    strikeEnd = ddDegrees - 90, b = h - kHalfPi, sign = -1;
  } else if (h < kThreeHalfPi) {
    strikeEnd = ddDegrees + 90, b = kThreeHalfPi - h, sign = -1;
  } else {
    strikeEnd = ddDegrees - 90, b = h - kThreeHalfPi, sign = 1;
  }
  if (strikeEnd > 360) strikeEnd -= 360;
  if (strikeEnd < 0) strikeEnd += 360;
  double p = 0, t = 0;
  if (!PlungeAtAngleFromStrike(b, dip, p, t)) return false;
  // The target only chooses between two trends placed evenly about the dip direction. Rounding
  // down moves it by less than 45 degrees, so it stays on the same side.
  const double target = DegToRad(std::floor(strikeEnd / 45) * 45);
  trend = NearerAngle(NormaliseRadians(dd + (kHalfPi - t)), NormaliseRadians(dd - (kHalfPi - t)),
                      target);
  plunge = sign * p;
  return true;
}

bool PitchToLine(double dip, double dipDir, double pitch, const std::string& sense, double& plunge,
                 double& trend) {
  const double dd = NormaliseRadians(std::fabs(dipDir));
  if (!std::isfinite(dd) || !std::isfinite(dip) || !std::isfinite(pitch)) return false;
  // Only the eight main senses are known; any other reads as 0.
  static constexpr struct {
    const char* name;
    int degrees;
  } kSenses[] = {{"N", 360}, {"NE", 45},  {"E", 90},  {"SE", 135},
                 {"S", 180}, {"SW", 225}, {"W", 270}, {"NW", 315}};
  int senseDegrees = 0;
  for (const auto& s : kSenses)
    if (EqualIgnoringCase(sense, s.name)) senseDegrees = s.degrees;
  const double target = DegToRad(static_cast<double>(senseDegrees));
  const double p = std::fabs(pitch);
  double pl = 0, tr = 0;
  if (dip == 0) {
    tr = NearerAngle(NormaliseRadians(dd + p), NormaliseRadians(dd - p), target);
    // A plunge of 0 cannot carry the sign of the pitch, so the trend is reversed instead.
    if (pitch < 0) tr = NormaliseRadians(tr + kPi);
  } else if (p == kHalfPi) {
    pl = dip, tr = dd;
  } else {
    // h is the horizontal angle between the dip direction and the line. A zero pitch is the strike
    // itself, hence the right angle.
    double h = kHalfPi;
    if (p != 0) {
      double t = 0;
      if (!PlungeAtAngleFromStrike(p, dip, pl, t)) return false;
      h = kHalfPi - t;
    }
    tr = NearerAngle(NormaliseRadians(dd + h), NormaliseRadians(dd - h), target);
  }
  if (pitch != 0) pl *= Sign(pitch);
  plunge = pl;
  trend = tr;
  return true;
}

double PlungeOfTrendInPlane(double dip, double dipDir, double trend) {
  // A trend of 0 (north) counts as positive: its sign only marks an upward line.
  const double sign = trend < 0 ? -1.0 : 1.0;
  if (std::fabs(dip) == kHalfPi) return sign * kHalfPi;
  double p = 0, t = 0;
  // Cuts the plane with the vertical plane that contains the trend.
  IntersectPlanes(dip, std::fabs(dipDir), kHalfPi, std::fabs(trend) + kHalfPi, p, t);
  // The line of this trend points up when the trend looks more than a right angle
  // away from the dip direction, measured around the circle.
  double apart = std::fmod(std::fabs(std::fabs(trend) - std::fabs(dipDir)), kTwoPi);
  if (apart > kPi) apart = kTwoPi - apart;
  // Marks a line that really plunges the other way. In a plane dipping 30 toward 90, a trend of
  // 270 gives 30 + 90 = 120.
  if (apart > kHalfPi) p += kHalfPi;
  return std::fabs(p) * sign;
}

void PitchOfLineInPlane(double dip, double dipDir, double plunge, double trend, double& pitch,
                        std::string& sense, double& angle) {
  const double dd = NormaliseRadians(std::fabs(dipDir));
  const double tr = NormaliseRadians(trend);
  const double p = std::fabs(plunge);
  const double strikeEnd =
      NearerAngle(NormaliseRadians(dd + kHalfPi), NormaliseRadians(dd - kHalfPi), tr);
  if (strikeEnd <= kPi / 4 || strikeEnd > kSevenQuarterPi)
    sense = "N";
  else if (strikeEnd <= 3 * kPi / 4)
    sense = "E";
  else if (strikeEnd <= 5 * kPi / 4)
    sense = "S";
  else
    sense = "W";
  double polePlunge, poleTrend, perpDip, perpDipDir, projPlunge, projTrend;
  // The plane through the pole and the line stands square to the given plane, so their
  // intersection is the line's projection.
  PlaneToPole(dip, dd, polePlunge, poleTrend);
  if (!PlaneThroughLines(polePlunge, poleTrend, p, tr, perpDip, perpDipDir)) {
    angle = -kTwoPi;
    return;
  }
  IntersectPlanes(dip, dd, perpDip, perpDipDir, projPlunge, projTrend);
  // IntersectPlanes returns a negative plunge when it finds no single common line.
  if (projPlunge < 0) {
    angle = -kTwoPi;
    return;
  }
  double toPlane = 0, pitchAngle = 0;
  AngleBetweenLines(p, tr, projPlunge, projTrend, toPlane, false);
  AngleBetweenLines(projPlunge, projTrend, 0, strikeEnd, pitchAngle, false);
  if (!std::isfinite(toPlane) || !std::isfinite(pitchAngle)) {
    angle = -kTwoPi;
    return;
  }
  angle = toPlane;
  // A horizontal line keeps its positive pitch instead of being multiplied by the sign of zero.
  pitch = plunge != 0 ? pitchAngle * Sign(plunge) : pitchAngle;
}

}  // namespace tv
