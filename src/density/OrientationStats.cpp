/*
 * Turns lines or poles into an orientation tensor, a vector mean, principal axes and shape
 * figures, and stores the results in a PlotRecord. OrientationSums takes the data in one pass,
 * with unit vectors from the AxisCosines cache, and gathers second- and fourth-order sums.
 * StoreEigenStatistics solves the tensor and writes the axes; StoreShapeStatistics then reads the
 * eigenvalues and principal axis back from that record, so it has to run second.
 * ComputeOrientationStatistics runs the whole chain in this order.
 */
#include "density/OrientationStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/PlotRecord.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Eigen.h"
#include "geometry/Spherical.h"

namespace tv {

namespace {

constexpr double kSlotsPerRadian = 1800.0 / kPi;  // slots of a tenth of a degree
// A mean resultant length below this is the rounding of 32-bit unit vectors.
constexpr float kZeroResultant = 1e-6f;

// Plunge and trend of a vector of any length; the marker for a zero vector.
void VectorToLine(double n, double e, double d, float& plunge, float& trend) {
  const double length = std::sqrt(n * n + e * e + d * d);
  // Written as a negation so that a NaN length is caught as well as zero.
  if (!(length > 0) || !std::isfinite(length)) {
    plunge = trend = kNotComputable;
    return;
  }
  double p = 0, t = 0;
  DirCosinesToLine(static_cast<float>(n / length), static_cast<float>(e / length),
                   static_cast<float>(d / length), p, t);
  plunge = static_cast<float>(p);
  trend = static_cast<float>(t);
}

}  // namespace

// NaN compares unequal to everything, itself included, so an empty slot matches no angle. A zero
// key would pass for the angle 0.
AxisCosines::AxisCosines() {
  const Entry none{std::numeric_limits<double>::quiet_NaN(), 0, 0};
  plunges_.fill(none);
  azimuths_.fill(none);
}

// An angle goes to the slot of its nearest tenth of a degree but is accepted only on an exact
// match. So 30 and 30.02 degrees share slot 300 and replace each other, and neither gets the
// other's cosines. The upper bound keeps k + 0.5 below 3601, the table's size.
bool AxisCosines::Lookup(std::array<Entry, kSlots>& table, double x, double& c, double& s) {
  const double k = x * kSlotsPerRadian;
  if (!(k >= 0 && k < kSlots - 0.5)) return false;
  Entry& e = table[static_cast<std::size_t>(k + 0.5)];
  if (e.key == x) {
    c = e.c;
    s = e.s;
    return true;
  }
  e.key = std::numeric_limits<double>::quiet_NaN();
  return false;
}

void AxisCosines::Axis(double plunge, double azimuth, float& north, float& east, float& down) {
  const double p = std::fabs(plunge);
  double cp, sp, ct, st;
  if (!Lookup(plunges_, p, cp, sp)) {
    cp = std::cos(p);
    sp = std::sin(p);
    const double k = p * kSlotsPerRadian;
    if (k >= 0 && k < kSlots - 0.5) plunges_[static_cast<std::size_t>(k + 0.5)] = {p, cp, sp};
  }
  // The key is the azimuth as given, while the cosines come from its normalised magnitude. A
  // negative azimuth has no slot and is worked out afresh each time.
  if (!Lookup(azimuths_, azimuth, ct, st)) {
    const double t = NormaliseRadians(std::fabs(azimuth));
    ct = std::cos(t);
    st = std::sin(t);
    const double k = azimuth * kSlotsPerRadian;
    if (k >= 0 && k < kSlots - 0.5)
      azimuths_[static_cast<std::size_t>(k + 0.5)] = {azimuth, ct, st};
  }
  north = static_cast<float>(ct * cp);
  east = static_cast<float>(st * cp);
  down = static_cast<float>(sp);
}

void OrientationSums::Add(double plunge, double azimuth) {
  float n, e, d;
  cosines_.Axis(plunge, azimuth, n, e, d);
  AddAxis(plunge, azimuth, n, e, d);
}

void OrientationSums::AddAxis(double plunge, double azimuth, float n, float e, float d) {
  ++count_;
  sn_ += n;
  se_ += e;
  sd_ += d;
  // These products are formed from 32-bit floats before they enter the 64-bit sums; the
  // fourth-order ones below are formed in 64 bits.
  nn_ += n * n;
  ee_ += e * e;
  dd_ += d * d;
  ne_ += n * e;
  nd_ += n * d;
  ed_ += e * d;
  const double x = n, y = e, z = d;
  const double xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z;
  // The order of these fifteen sums has to match the rows of kTerms in FourthMomentAbout, which
  // pairs them by index.
  quartic_[0] += xx * xx;
  quartic_[1] += yy * yy;
  quartic_[2] += zz * zz;
  quartic_[3] += xx * xy;
  quartic_[4] += xx * xz;
  quartic_[5] += yy * xy;
  quartic_[6] += yy * yz;
  quartic_[7] += zz * xz;
  quartic_[8] += zz * yz;
  quartic_[9] += xx * yy;
  quartic_[10] += xx * zz;
  quartic_[11] += yy * zz;
  quartic_[12] += xx * yz;
  quartic_[13] += yy * xz;
  quartic_[14] += zz * xy;
  if (!polar_) return;
  if (plunge >= 0) {
    pn_ += n;
    pe_ += e;
    pd_ += d;
    return;
  }
  // Turned to the opposite azimuth, the conversion makes it the upward vector
  // that leans toward its own azimuth.
  double vn, ve, vd;
  LineToDirCosines(plunge, NormaliseRadians(azimuth - kPi), vn, ve, vd);
  pn_ += static_cast<float>(vn);
  pe_ += static_cast<float>(ve);
  pd_ += static_cast<float>(vd);
}

std::array<double, 3> OrientationSums::Resultant() const {
  if (polar_) return {pn_, pe_, pd_};
  return {sn_, se_, sd_};
}

std::array<std::array<double, 4>, 4> OrientationSums::Tensor() const {
  std::array<std::array<double, 4>, 4> t{};
  t[1][1] = nn_;
  t[2][2] = ee_;
  t[3][3] = dd_;
  t[1][2] = t[2][1] = ne_;
  t[1][3] = t[3][1] = nd_;
  t[2][3] = t[3][2] = ed_;
  return t;
}

double OrientationSums::FourthMomentAbout(const std::array<float, 3>& v) const {
  if (count_ <= 0) return 0;
  // Exponents of n, e, d of each fourth-order sum and its multinomial weight.
  static constexpr int kTerms[15][4] = {{4, 0, 0, 1},  {0, 4, 0, 1},  {0, 0, 4, 1}, {3, 1, 0, 4},
                                        {3, 0, 1, 4},  {1, 3, 0, 4},  {0, 3, 1, 4}, {1, 0, 3, 4},
                                        {0, 1, 3, 4},  {2, 2, 0, 6},  {2, 0, 2, 6}, {0, 2, 2, 6},
                                        {2, 1, 1, 12}, {1, 2, 1, 12}, {1, 1, 2, 12}};
  // (x . v)^4 expands into these fifteen terms, whose weights add up to 81, 3 to the fourth. For v
  // = (1, 0, 0) only the first survives, since pow(0, 0) is 1 and higher powers of zero are 0; the
  // result is then the mean of n^4.
  double sum = 0;
  for (int k = 0; k < 15; ++k) {
    const int* term = kTerms[k];
    const double weight = term[3] * std::pow(static_cast<double>(v[0]), term[0]) *
                          std::pow(static_cast<double>(v[1]), term[1]) *
                          std::pow(static_cast<double>(v[2]), term[2]);
    sum += weight * quartic_[static_cast<std::size_t>(k)];
  }
  return sum / static_cast<double>(count_);
}

EigenOrder OrderEigenvalues(const std::array<float, 4>& e) {
  int largest = 1, smallest = 1;
  for (int k = 2; k <= 3; ++k) {
    if (e[k] > e[largest]) largest = k;
    if (e[k] < e[smallest]) smallest = k;
  }
  // Three equal values: any order serves, as long as each row is used once.
  if (smallest == largest) smallest = largest == 1 ? 2 : 1;
  // The indexes 1, 2 and 3 add up to 6, which gives the one left over: largest 1 and smallest 2
  // leave 3. Had smallest and largest both stayed 1, this would be 4, outside the rows.
  return {smallest, 6 - smallest - largest, largest};
}

bool StoreEigenStatistics(const OrientationSums& sums, PlotRecord& r) {
  if (sums.count() <= 0) return false;
  const float n = static_cast<float>(sums.count());

  // The vector mean. A zero resultant (two opposite horizontal lines) has no
  // direction: its direction is stored as not computable, its length as 0. The
  // unit vectors are 32-bit, so a resultant within their rounding of zero is
  // zero.
  const std::array<double, 3> v = sums.Resultant();
  float length = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  // The threshold grows with the number of data: 0.001 for 1000 of them.
  if (!(length > kZeroResultant * n) || !std::isfinite(length)) length = 0;
  if (length > 0) {
    double plunge = 0, trend = 0;
    DirCosinesToLine(static_cast<float>(v[0] / length), static_cast<float>(v[1] / length),
                     static_cast<float>(v[2] / length), plunge, trend);
    // An upward mean gets its trend turned by half a circle, undoing the turn AddAxis gives a
    // polar line of negative plunge, so that mean and data follow one convention.
    if (sums.polar() && plunge < 0) trend = NormaliseRadians(trend - kPi);
    r.ResultantStats[0] = static_cast<float>(plunge);
    r.ResultantStats[1] = static_cast<float>(trend);
  } else {
    r.ResultantStats[0] = r.ResultantStats[1] = kNotComputable;
  }
  const float meanLength = length / n;
  r.MeanResultantLength[0] = meanLength;
  r.ResultantStats[2] = 1 - meanLength;

  // The eigen analysis of the orientation matrix.
  const std::array<std::array<double, 4>, 4> t = sums.Tensor();
  Matrix3 m{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m[i][j] = static_cast<float>(t[i][j]);
  EigenRows e{};
  JacobiEigen3(m, e);
  const EigenOrder order = OrderEigenvalues({0, e[1][0], e[2][0], e[3][0]});
  const int rows[4] = {0, order.smallest, order.middle, order.largest};
  // The solver's rows go over in ascending order, so row 3 is the principal axis that later steps
  // read. Unit vectors give a tensor whose trace is n, so after the division the three eigenvalues
  // add up to about 1.
  for (int k = 1; k <= 3; ++k) {
    for (int c = 0; c <= 3; ++c) r.EigenStats(k, c) = e[rows[k]][c];
    r.EigenStats(k, 0) /= n;
    float plunge, trend;
    VectorToLine(r.EigenStats(k, 1), r.EigenStats(k, 2), r.EigenStats(k, 3), plunge, trend);
    r.ShapeStats(k, 1) = plunge;
    r.ShapeStats(k, 2) = trend;
  }

  // The mean principal orientation: the principal axis in the lower hemisphere,
  // for polar lines given the sense of their vector mean. A horizontal mean
  // counts as downward, so the axis keeps its plunge.
  r.MeanPlunge = std::fabs(r.ShapeStats(3, 1));
  // ResultantStats must be stored by now, as the sign is taken from the vector mean.
  if (sums.polar() && r.ResultantStats[0] < 0) r.MeanPlunge = -r.MeanPlunge;
  r.MeanAzimuth = r.ShapeStats(3, 2);
  return true;
}

double UniformityStatistic(float e1, float e2, float e3, double mu4, int64_t n) {
  if (n < kMinSymmetryData) return kNoUniformity;
  const double nn = static_cast<double>(n);
  // The denominator keeps E3 once, as the program always has.
  const double denominator = 1.0 - e3 + mu4;
  const double spread = static_cast<float>(e2 - e1);
  const double t = denominator == 0 ? static_cast<double>(kNotComputable)
                                    : 2 * nn * spread * spread / denominator;
  if (t > kSymmetryThreshold) return kNoUniformity;
  // With n = 100, E1 = 0.05, E2 = 0.10, E3 = 0.85 and mu4 = 0.75 the test value above is about
  // 0.56, below the threshold; the error is then sqrt(0.10 / 100) / 0.75, about 0.042.
  const double underRoot = (e3 - mu4) / nn;
  const double gap = static_cast<double>(e3) - e2;
  if (!(underRoot >= 0) || gap == 0) return kNotComputable;
  const double error = std::sqrt(underRoot) / gap;
  return std::isfinite(error) ? error : kNotComputable;
}

std::array<float, 3> PrincipalAxis(const PlotRecord& r) {
  return {r.EigenStats(3, 1), r.EigenStats(3, 2), r.EigenStats(3, 3)};
}

void StoreShapeStatistics(double mu4, int64_t n, PlotRecord& r) {
  const float e1 = r.EigenStats(1, 0), e2 = r.EigenStats(2, 0), e3 = r.EigenStats(3, 0);
  const FabricShape shape = ShapeParameters(e1, e2, e3);
  r.ShapeStats(0, 1) = shape.gamma;
  r.ShapeStats(0, 2) = shape.zeta;
  r.UniformityStat = UniformityStatistic(e1, e2, e3, mu4, n);
}

void StoreShapeStatistics(const OrientationSums& sums, PlotRecord& r) {
  // UniformityStatistic returns before it reads mu4 for so few data, so 0 can stand in and the
  // fifteen terms are not worked out.
  const double mu4 =
      sums.count() >= kMinSymmetryData ? sums.FourthMomentAbout(PrincipalAxis(r)) : 0;
  StoreShapeStatistics(mu4, sums.count(), r);
}

bool ComputeOrientationStatistics(std::span<const double> plunges, std::span<const double> azimuths,
                                  bool polar, PlotRecord& r) {
  // Surplus entries of the longer array are ignored.
  const std::size_t count = std::min(plunges.size(), azimuths.size());
  OrientationSums sums(polar);
  for (std::size_t i = 0; i < count; ++i) sums.Add(plunges[i], azimuths[i]);
  if (!StoreEigenStatistics(sums, r)) return false;
  StoreShapeStatistics(sums, r);
  return true;
}

}  // namespace tv
