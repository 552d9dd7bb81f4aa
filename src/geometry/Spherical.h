#pragma once
// Spherical geometry of lines and planes, in radians. A line is (plunge, trend):
// plunge downward from the horizontal, trend clockwise from north; a negative
// plunge names the upward end of the axis (|plunge|, trend). A plane is (dip,
// dip direction); its pole has plunge pi/2 - |dip| and the opposite trend.
// Direction cosines are (north, east, down). Degenerate cases are reported by
// out-of-range results (a negative plunge or dip, an angle of -2 pi).
#include <string>

namespace tv {

void LineToDirCosines(double plunge, double trend, double& north, double& east, double& down);
// Components of any length; (0, 0, d) gives (pi/2, 0).
void DirCosinesToLine(double north, double east, double down, double& plunge, double& trend);
// Direction in [0, 2 pi] of the vector with sine-like part s and cosine-like part c.
double AzimuthFromComponents(double s, double c);
// Direction of the segment 1 -> 2 clockwise from +y, in [0, 2 pi).
double AzimuthOfSegment(double x1, double y1, double x2, double y2);

void PlaneToPole(double dip, double dipDir, double& plunge, double& trend);
void PlaneToPoleDeg(double dip, double dipDir, double& plunge, double& trend);
// Degree texts: plunge as plain number text, trend written "000"; an empty text
// reads as 0. False (outputs untouched) when a text is not a regional number.
[[nodiscard]] bool PlaneToPoleText(const std::string& dip, const std::string& dipDir,
                                   std::string& plunge, std::string& trend);
void PoleToPlane(double plunge, double trend, double& dip, double& dipDir);

// Both lines taken downward; the acute angle, or with obtuse the obtuse one.
void AngleBetweenLines(double plunge1, double trend1, double plunge2, double trend2, double& angle,
                       bool obtuse);
// The common line, downward. Horizontal planes: (-pi/2, 0); one plane twice:
// (-pi/2, dipDir + pi/2); parallel poles otherwise: (-1, dipDir1 + pi/2).
void IntersectPlanes(double dip1, double dipDir1, double dip2, double dipDir2, double& plunge,
                     double& trend);
// The plane holding both lines; identical lines give (-pi/2, 0). False (outputs
// untouched) for two different lines on one axis: no single plane.
[[nodiscard]] bool PlaneThroughLines(double plunge1, double trend1, double plunge2, double trend2,
                                     double& dip, double& dipDir);
// The line in the plane at `hade`, a 0..2 pi angle within the plane from the
// down-dip direction toward the strike dipDir + pi/2. False when not computable.
[[nodiscard]] bool HadeToLine(double dip, double dipDir, double hade, double& plunge,
                              double& trend);
// The line in the plane at |pitch| from the strike end on the side of the sense
// (N, NE, E, SE, S, SW, W, NW; other texts read as azimuth 0); a negative pitch
// gives the upward direction. False when not computable.
[[nodiscard]] bool PitchToLine(double dip, double dipDir, double pitch, const std::string& sense,
                               double& plunge, double& trend);
// The plunge of the line of this trend in the plane, coded: a magnitude above
// pi/2 means the line plunges at |result| - pi/2 toward trend + pi; the sign
// follows the trend's sign.
double PlungeOfTrendInPlane(double dip, double dipDir, double trend);
// The line's pitch in the plane (signed by the plunge), the sense of the strike
// end it is measured from (N, E, S, W), and the line's angle to the plane;
// angle -2 pi (pitch untouched) when the line has no projection on the plane.
void PitchOfLineInPlane(double dip, double dipDir, double plunge, double trend, double& pitch,
                        std::string& sense, double& angle);

}  // namespace tv
