#pragma once
// Rotating and unfolding the data of a plot in place: every valid datum of the
// shown set and its companion set (the other set of the same rows), the plot's
// shown girdles and its mean direction, by one of the rotation dialog's five
// operations. The data grid keeps the new orientations at full precision; the
// per-point arrays keep them in whole degrees, so the two differ by that
// rounding. Nothing is drawn here.
#include <array>
#include <cstdint>
#include <string>

namespace tv {

// The operations, by the number the rotation dialog and the plot record keep.
inline constexpr int16_t kUnfoldAboutAppendedAxis = 1;  // each row's appended line
inline constexpr int16_t kUnfoldAboutGivenAxis = 2;     // boxes 1, 2: axis plunge, azimuth
inline constexpr int16_t kRotateAboutAxis = 3;          // boxes 1, 2: axis; box 4: angle
inline constexpr int16_t kPlaneToVertical = 4;  // boxes 1, 2: plane; 3: pitch; 4: new strike
inline constexpr int16_t kLineToVertical = 5;   // boxes 1, 2: the line

// The dialog's boxes as typed, in degrees: angle[1..4] (txtRotAngle) and the
// pitch sense as a compass name (txtRotAngleSense). A box that holds no number
// counts as 0.
struct RotationBoxes {
  std::array<std::string, 5> angle{"", "0", "360", "0", "0"};
  std::string sense = "NE";
};

// Rotates the active plot's data by `option` (1..5) with the rotation
// dialog's boxes `boxes`. A negative option -1 or -2 first moves each shown line into
// its bed (the force flag of the unfolding options). Rows whose point is
// deleted or invalid are left alone, and so are rows of option 1 whose
// appended line is invalid; unfolding needs the plot to show its secondary
// data over primary planes (the dialog's guard) and does nothing otherwise.
void RotateData(int16_t option, const RotationBoxes& boxes);

// The strike direction of a plane of dip azimuth `dipAzimuth` (degrees) on the
// side of the compass name `sense`: of dip azimuth + 90 and dip azimuth - 90
// (each within 0..360) the one strictly nearer the sense, else the second. A
// text that is no compass name stands for north.
double PitchReferenceAzimuth(double dipAzimuth, const std::string& sense);

}  // namespace tv
