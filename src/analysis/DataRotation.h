#pragma once
// Rotating and unfolding the data of a plot in place: every valid datum of the
// shown set and its companion set (the other set of the same rows), the plot's
// shown girdles and its mean direction, by one of the rotation dialog's five
// operations. The per-point arrays keep the new orientations in whole degrees,
// and the data grid what a load of those gives it, so that the plot counts and
// draws what it keeps. A fault (a plane with its slip line) is kept as the
// movement it was turned to. The next rotation of the plot turns a point on
// from its orientation before the rounding while the point still keeps what it
// was kept as, so that a turn and the turn back give the data back. Nothing
// is drawn here.
#include <array>
#include <cstdint>
#include <optional>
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

// Where the last rotation of the plot turned the set it showed of point
// `point`, before it was kept in whole degrees: plunge and trend in radians, a
// plane by its lower pole; nothing where it turned none, or the point keeps
// other orientations now. The next rotation turns the point on from there.
std::optional<std::array<double, 2>> ExactTurnOf(int32_t plot, int32_t point);
// Forgets what the rotations of the plot in slot `plot` kept of their turns
// (its slot closed or handed out).
void ForgetExactTurnsOf(int32_t plot);

// The strike direction of a plane of dip azimuth `dipAzimuth` (degrees) on the
// side of the compass name `sense`: of dip azimuth + 90 and dip azimuth - 90
// (each within 0..360) the one strictly nearer the sense, else the second. A
// text that is no compass name stands for north.
double PitchReferenceAzimuth(double dipAzimuth, const std::string& sense);

}  // namespace tv
