#pragma once
// The rose's sector table: the current plot's data sorted into azimuth sectors
// and classes, weighted against sampling bias (Terzaghi), with the sums, vector
// sums and azimuths the statistics and petals are made from.
#include <cstdint>

namespace tv {

// A sector size brought into 1..360 (anything else, NaN included, to the nearer
// end), the number of whole sectors it fits into the circle and the remainder
// in whole degrees (halves to even). Sizes within a thousandth of a degree of
// filling the circle count as filling it, so 360/n always gives n sectors.
struct SectorLayout {
  double size = 10;
  int16_t sectors = 36;
  double remainder = 0;
};
SectorLayout SettleSectorSize(double size);
// The number of sectors a size makes, a smaller last sector counted, with the
// same allowance (360/39 makes 39, 25 makes 15). Sizes are first brought into
// 1..360.
int32_t SectorCount(double size);

// The azimuth (degrees, 0..360) at which axial data are counted: within the half
// turn (s0, s0 + 180] that begins at the lowest sector edge at or above 0, s0 =
// startAz modulo sectorSize, so that both ends of an axis fall in one sector.
// Any result above 360 is taken round once.
double FoldAxialAzimuth(double azimuth, double startAz, double sectorSize);

// The clockwise edge of sector 1 in degrees anticlockwise from east, 0..360.
double RoseStartAngle(double startAz, double sectorSize);
// The sector (1..sectors) holding an azimuth in degrees; sectors include their
// clockwise edge and are numbered anticlockwise from sector 1.
int32_t SectorOfAzimuth(double azimuth, double startAngle, double sectorSize, int32_t sectors);

// Terzaghi weight 1 / |sin alpha|, alpha (radians) raised to minAngle and then to
// one degree.
double TerzaghiWeight(double alpha, double minAngle);
// The angle between a strike or trend and the sampling line's trend (radians),
// 0..pi/2.
double StrikeTrendAngle(double strikeOrTrend, double samplingTrend);
// The angle between a plane (dip, dip direction) and a line, 0..pi/2.
double PlaneLineAngle(double dip, double dipDir, double plunge, double trend);

// Asks before a sector size that leaves a smaller last sector, unless one was
// accepted for the sector table built next; false when the user cancels. Once
// accepted, the next table built asks no more.
[[nodiscard]] bool AcceptSectorSize(double size);

// Builds the sector table of the current plot (gCurrentPlot) and writes its
// SectorSize, OddSectorSize, RoseTypeStats (and BiasOption for directions).
// Asks before making a smaller last sector; false when the user cancels (or no
// plot is current), with the table and record left as they were.
[[nodiscard]] bool CalculateRoseSectors();

}  // namespace tv
