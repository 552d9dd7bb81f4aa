/*
 * Diagonalises a symmetric 3x3 matrix by repeated plane rotations and derives logarithmic shape
 * figures from eigenvalues. Rotations are computed in 64 bits but stored in 32, and the
 * convergence test relies on that rounding. The ratio functions pass an absent result along as an
 * empty optional until Stored turns it into kNotComputable.
 */
#include "geometry/Eigen.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tv {

namespace {

// Stores a 64-bit result in 32 bits; beyond the float range it becomes infinite.
float Narrow(double x) {
  if (std::fabs(x) > std::numeric_limits<float>::max())
    return std::copysign(std::numeric_limits<float>::infinity(),
                         static_cast<float>(x > 0 ? 1 : -1));
  return static_cast<float>(x);
}

// ln(a / b) with the quotient held in 32 bits, as the stored eigenvalues are;
// nothing when b is 0 or the quotient is not positive.
std::optional<double> LogOfRatio(float a, float b) {
  if (b == 0) return std::nullopt;
  const float q = a / b;
  // Written as a negated comparison so that NaN is rejected too.
  if (!(q > 0) || !std::isfinite(q)) return std::nullopt;
  return std::log(static_cast<double>(q));
}

float Stored(std::optional<double> x) {
  if (!x || !std::isfinite(*x) || std::fabs(*x) > std::numeric_limits<float>::max())
    return kNotComputable;
  return static_cast<float>(*x);
}

}  // namespace

float EigenLogRatio(float a, float b) { return Stored(LogOfRatio(a, b)); }

FabricShape ShapeParameters(float e1, float e2, float e3) {
  FabricShape shape{kNotComputable, kNotComputable};
  const std::optional<double> r1 = LogOfRatio(e2, e1), r2 = LogOfRatio(e3, e2);
  // Equal e1 and e2 make the divisor 0, so gamma stays not computable while zeta may still exist.
  // Values 0.1, 0.3 and 0.6 give gamma = ln 2 / ln 3, about 0.63, and zeta = ln 6, about 1.79.
  if (r1 && r2 && *r1 != 0) shape.gamma = Stored(*r2 / *r1);
  shape.zeta = Stored(LogOfRatio(e3, e1));
  return shape;
}

void JacobiEigen3(const Matrix3& a, EigenRows& v) {
  Matrix3 w{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      w[i][j] = a[i][j];
      v[i][j] = i == j ? 1.0f : 0.0f;
    }
  constexpr int kPairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
  for (int sweep = 1;; ++sweep) {
    int leftAlone = 0;
    for (const auto& pair : kPairs) {
      const int p = pair[0], q = pair[1];
      const double h = (static_cast<double>(w[p][q]) + w[q][p]) / 2;
      const double d = static_cast<double>(w[p][p]) - w[q][q];
      const double r = std::sqrt(4 * h * h + d * d);
      // h is negligible when adding 100|h| leaves both diagonal values unchanged
      // in 32 bits.
      auto unchanged = [&](float diag) {
        return std::fabs(Narrow(100 * std::fabs(h) + diag)) == std::fabs(diag);
      };
      const bool negligible = unchanged(w[p][p]) && unchanged(w[q][q]);
      // A negligible pair in ascending order is still rotated, which swaps it: diagonal 1 and 3
      // with h = 0 gives s = 1, c = 0 and leaves 3 before 1. This is what sorts the eigenvalues.
      if (r == 0 || (negligible && d >= 0)) {
        ++leftAlone;
        continue;
      }
      double s, c;
      // Branching on the sign of d makes the square root add magnitudes instead of cancelling
      // them, and keeps the divisor away from 0.
      if (d < 0) {
        s = std::sqrt((r - d) / (2 * r));
        if (h < 0) s = -s;
        c = h / (r * s);
      } else {
        c = std::sqrt((r + d) / (2 * r));
        s = h / (r * c);
      }
      if (s == 0) continue;
      // Rows must be finished before the columns, which read the rotated rows. The eigenvectors in
      // v take only the row rotation.
      for (int k = 1; k <= 3; ++k) {
        const double wp = w[p][k], wq = w[q][k];
        w[p][k] = Narrow(s * wq + c * wp);
        w[q][k] = Narrow(c * wq - s * wp);
      }
      for (int k = 1; k <= 3; ++k) {
        const double wp = w[k][p], wq = w[k][q];
        w[k][p] = Narrow(s * wq + c * wp);
        w[k][q] = Narrow(c * wq - s * wp);
        const double vp = v[p][k], vq = v[q][k];
        v[p][k] = Narrow(s * vq + c * vp);
        v[q][k] = Narrow(c * vq - s * vp);
      }
    }
    // Stops after a sweep that rotated nothing, or after sweep 31 with the values as they then
    // stand.
    if (leftAlone == 3 || sweep > 30) break;
  }
  for (int i = 1; i <= 3; ++i) v[i][0] = w[i][i];
}

}  // namespace tv
