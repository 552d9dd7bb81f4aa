#pragma once
// Rotations of lines about axes, in radians, for the rotation, unfolding and
// small-circle tools. Lines follow Spherical.h (a negative plunge names the
// upward end of the axis).

namespace tv {

// The rotation about the horizontal line perpendicular to axisTrend that brings
// the axis (|axisPlunge|, axisTrend) to vertical, applied to the line. The same
// call with axisTrend + pi undoes it.
void RotateAxisToVertical(double plunge, double trend, double axisPlunge, double axisTrend,
                          double& newPlunge, double& newTrend);
// Turns the line about the axis by angle, clockwise seen from above along the
// downward axis (for a vertical axis the angle adds to the trend).
void RotateLineAboutAxis(double plunge, double trend, double angle, double axisPlunge,
                         double axisTrend, double& newPlunge, double& newTrend);
// Turns the line about the horizontal east-west axis; a positive angle turns
// north toward down.
void RotateLineAboutEastAxis(double plunge, double trend, double angle, double& newPlunge,
                             double& newTrend);
// Turns the fold axis horizontal, then the bed horizontal about its strike, and
// applies both turns to the line (an overturned bed, dip < 0, turns the other
// way). A bed dip of 0 returns the line unchanged.
void UnfoldLineAboutFoldAxis(double plunge, double trend, double bedDip, double bedDipDir,
                             double axisPlunge, double axisTrend, double& newPlunge,
                             double& newTrend);
// Stands the plane up about its strike, turns it within itself until the line
// at `pitch` from the strike end pitchFromAzimuth lies horizontal, then turns
// everything about the vertical so that this line trends along newStrike.
void RotatePlaneToVertical(double plunge, double trend, double newStrike, double planeDip,
                           double planeDipDir, double pitch, double pitchFromAzimuth,
                           double& newPlunge, double& newTrend);

}  // namespace tv
