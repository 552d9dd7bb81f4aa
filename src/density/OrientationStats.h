#pragma once
// Orientation statistics of a set of lines or poles: the orientation tensor and
// its eigen analysis, the vector mean, and the fabric shape parameters. Angles
// are radians; vectors are (north, east, down). The stored results are 32-bit,
// as plot files keep them; sums are 64-bit.
//
// A value that cannot be computed (a zero resultant, a logarithm of a ratio that
// is not positive, a standard error without a value) is stored as the marker
// kNotComputable and nothing is drawn from it.
#include <array>
#include <cstdint>
#include <span>

#include "geometry/Eigen.h"
#include "geometry/Table2.h"

namespace tv {

struct PlotRecord;

// UniformityStat below 25 data, or when the sample is not rotationally symmetric.
inline constexpr double kNoUniformity = -1;
// Fewest data for the symmetry test and the standard error.
inline constexpr int64_t kMinSymmetryData = 25;
// -2 ln 0.05: the 95 % point of chi-squared with two degrees of freedom.
inline constexpr double kSymmetryThreshold = 5.991464547107982;

inline bool IsNotComputable(double x) { return x == static_cast<double>(kNotComputable); }

// Direction cosines of lines, remembered by exact value: stored orientations are
// whole degrees or tenths, so a plot holds few distinct angles and most lines
// reuse the sines and cosines of an earlier one. Results equal
// LineToDirCosines rounded to 32 bits.
class AxisCosines {
 public:
  AxisCosines();
  // The lower-hemisphere unit vector of the axis (|plunge|, azimuth).
  void Axis(double plunge, double azimuth, float& north, float& east, float& down);

 private:
  struct Entry {
    double key;
    double c, s;
  };
  static constexpr int kSlots = 3601;  // tenths of degrees 0..360
  bool Lookup(std::array<Entry, kSlots>& table, double x, double& c, double& s);
  std::array<Entry, kSlots> plunges_;
  std::array<Entry, kSlots> azimuths_;
};

// The sums of one pass over the data.
class OrientationSums {
 public:
  // polar: the data are polar lines, whose vector mean keeps each line's sense.
  explicit OrientationSums(bool polar) : polar_(polar) {}

  // One datum. A polar line of negative plunge counts in the vector mean as the
  // upward vector whose horizontal part points along its own azimuth; every
  // datum counts in the tensor as the lower-hemisphere axis (|plunge|, azimuth).
  void Add(double plunge, double azimuth);
  // The same for a datum whose axis (AxisCosines) is already known.
  void AddAxis(double plunge, double azimuth, float north, float east, float down);

  bool polar() const { return polar_; }
  int64_t count() const { return count_; }
  // The vector sum the mean resultant is taken from.
  std::array<double, 3> Resultant() const;
  // The orientation matrix sum x x^T, rows and columns 1..3 (north, east, down).
  std::array<std::array<double, 4>, 4> Tensor() const;
  // The mean fourth power of the cosines between the axes and the unit vector v
  // (north, east, down): the mean of (x . v)^4, from the fourth-order sums, so
  // that one pass serves whatever axis the eigen analysis finds.
  double FourthMomentAbout(const std::array<float, 3>& v) const;

 private:
  bool polar_;
  int64_t count_ = 0;
  double sn_ = 0, se_ = 0, sd_ = 0;  // lower-hemisphere axes
  double pn_ = 0, pe_ = 0, pd_ = 0;  // polar lines with their senses
  double nn_ = 0, ee_ = 0, dd_ = 0, ne_ = 0, nd_ = 0, ed_ = 0;
  std::array<double, 15> quartic_{};  // sums of n^a e^b d^c, a + b + c = 4
  AxisCosines cosines_;
};

// Stores the eigen analysis and vector mean of the sums into the record:
// EigenStats (rows 1..3 smallest to largest: eigenvalue / N, unit eigenvector),
// ShapeStats(k, 1..2) (plunge and trend of eigenvector k), MeanPlunge,
// MeanAzimuth, ResultantStats and the mean resultant length
// (MeanResultantLength(0)). N is the number of data summed. False (record
// untouched) when nothing was summed.
[[nodiscard]] bool StoreEigenStatistics(const OrientationSums& sums, PlotRecord& r);

// The order of three eigenvalues e[1..3]: the largest (ties keep the lower
// index), the smallest (likewise) and the middle one. Three equal values give
// the indexes 2, 3, 1 (smallest, middle, largest), so the three always differ.
struct EigenOrder {
  int smallest, middle, largest;
};
EigenOrder OrderEigenvalues(const std::array<float, 4>& e);

// The spherical standard error of the principal axis (Fisher, Lewis & Embleton
// 1987): kNoUniformity below 25 data or when the symmetry statistic
// T = 2N (E2 - E1)^2 / (1 - E3 + mu4) exceeds kSymmetryThreshold, otherwise
// sqrt((E3 - mu4) / N) / (E3 - E2), kNotComputable when that has no value. mu4 is
// the mean fourth power of the cosines between the data and the principal axis.
double UniformityStatistic(float e1, float e2, float e3, double mu4, int64_t n);

// Gamma and zeta from the record's eigenvalues, and UniformityStat from the n
// data the eigen analysis summed, whose mean fourth power about the principal
// axis is mu4 (read only from kMinSymmetryData data on).
void StoreShapeStatistics(double mu4, int64_t n, PlotRecord& r);
// The same from the sums of the data.
void StoreShapeStatistics(const OrientationSums& sums, PlotRecord& r);
// The record's principal eigenvector, EigenStats(3, 1..3).
std::array<float, 3> PrincipalAxis(const PlotRecord& r);

// The tensor, eigen and fabric statistics of plain arrays of data in one
// pass. False when there are no data.
[[nodiscard]] bool ComputeOrientationStatistics(std::span<const double> plunges,
                                                std::span<const double> azimuths, bool polar,
                                                PlotRecord& r);

}  // namespace tv
