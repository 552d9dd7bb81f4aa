/*
 * Checks the 3 by 3 eigenvalue routine by the properties a decomposition must have and, for simple
 * matrices, by exact values. Make builds the input, JacobiEigen3 fills rows 1 to 3 of the result,
 * and ExpectDecomposition tests order, orthonormality and the eigenvector equation. Indices count
 * from 1: column 0 of a result row holds the eigenvalue and columns 1 to 3 its unit vector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Eigen.h"

namespace tv {
namespace {

// Shifts a zero-based table to indices 1 to 3; row and column 0 stay zero from the initialisation.
Matrix3 Make(const double (&m)[3][3]) {
  Matrix3 a{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i + 1][j + 1] = static_cast<float>(m[i][j]);
  return a;
}

// Eigenvalues sorted, rows orthonormal, and A v = lambda v within 32-bit precision.
void ExpectDecomposition(const Matrix3& a, const EigenRows& e, double tolerance) {
  EXPECT_GE(e[1][0], e[2][0]);
  EXPECT_GE(e[2][0], e[3][0]);
  for (int i = 1; i <= 3; ++i) {
    for (int k = 1; k <= 3; ++k) {
      double dot = 0;
      for (int j = 1; j <= 3; ++j) dot += static_cast<double>(e[i][j]) * e[k][j];
      EXPECT_NEAR(dot, i == k ? 1.0 : 0.0, tolerance) << i << " " << k;
    }
    for (int r = 1; r <= 3; ++r) {
      double av = 0;
      // Averages a[r][j] with a[j][r], as the routine does, so that an unsymmetric input can be
      // checked too. Summing in double keeps the check from adding 32-bit rounding of its own.
      for (int j = 1; j <= 3; ++j) av += 0.5 * (static_cast<double>(a[r][j]) + a[j][r]) * e[i][j];
      EXPECT_NEAR(av, static_cast<double>(e[i][0]) * e[i][r], tolerance) << "vector " << i;
    }
  }
}

TEST(JacobiEigen3, DiagonalComesBackSortedWithAxisVectors) {
  const Matrix3 a = Make({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
  EigenRows e{};
  e[0][0] = 77;  // row 0 is not the routine's
  JacobiEigen3(a, e);
  EXPECT_EQ(e[1][0], 3.0f);
  EXPECT_EQ(e[2][0], 2.0f);
  EXPECT_EQ(e[3][0], 1.0f);
  // The sign of an eigenvector is free, so its size along the axis is compared.
  EXPECT_EQ(std::fabs(e[1][3]), 1.0f);  // eigenvalue 3 lies along the third axis
  EXPECT_EQ(std::fabs(e[2][2]), 1.0f);
  EXPECT_EQ(std::fabs(e[3][1]), 1.0f);
  EXPECT_EQ(e[0][0], 77.0f);
  ExpectDecomposition(a, e, 1e-7);
}

TEST(JacobiEigen3, MultipleOfIdentityNeedsNoRotation) {
  const Matrix3 a = Make({{2, 0, 0}, {0, 2, 0}, {0, 0, 2}});
  EigenRows e{};
  JacobiEigen3(a, e);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(e[i][0], 2.0f);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(e[i][j], i == j ? 1.0f : 0.0f);
  }
}

TEST(JacobiEigen3, GeneralAndRepeatedEigenvalues) {
  // An orientation tensor of a girdle-like set (trace 1).
  const Matrix3 tensor = Make({{0.45, 0.12, -0.05}, {0.12, 0.35, 0.08}, {-0.05, 0.08, 0.20}});
  EigenRows e{};
  JacobiEigen3(tensor, e);
  ExpectDecomposition(tensor, e, 2e-6);
  EXPECT_NEAR(e[1][0] + e[2][0] + e[3][0], 1.0, 1e-6);

  // The lower block has eigenvalues 1.5 + 0.5 and 1.5 - 0.5, so 2 occurs twice. Vectors for a
  // double eigenvalue are not unique, which is why the properties are checked and not fixed
  // vectors.
  const Matrix3 repeated = Make({{2, 0, 0}, {0, 1.5, 0.5}, {0, 0.5, 1.5}});  // 2, 2, 1
  JacobiEigen3(repeated, e);
  ExpectDecomposition(repeated, e, 1e-6);
  EXPECT_NEAR(e[1][0], 2, 1e-6);
  EXPECT_NEAR(e[2][0], 2, 1e-6);
  EXPECT_NEAR(e[3][0], 1, 1e-6);

  // A diagonal entry of -1 forces at least one negative eigenvalue, so the order must go by signed
  // value and not by size.
  const Matrix3 negative = Make({{-1, 2, 0.5}, {2, 0.5, -1}, {0.5, -1, 3}});
  JacobiEigen3(negative, e);
  ExpectDecomposition(negative, e, 1e-5);
}

TEST(JacobiEigen3, OffDiagonalPairsCountAsTheirMean) {
  // Each pair differs but has the mean used in the next matrix: 0.2 and 0.4 give 0.3, 0.1 and 0.3
  // give 0.2.
  Matrix3 skew = Make({{1, 0.2, 0.1}, {0.4, 2, 0.3}, {0.3, 0.1, 3}});
  const Matrix3 mean = Make({{1, 0.3, 0.2}, {0.3, 2, 0.2}, {0.2, 0.2, 3}});
  EigenRows e1{}, e2{};
  JacobiEigen3(skew, e1);
  JacobiEigen3(mean, e2);
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j) EXPECT_NEAR(e1[i][j], e2[i][j], 1e-6) << i << " " << j;
  ExpectDecomposition(skew, e1, 1e-5);
}

TEST(JacobiEigen3, NonFiniteInputEnds) {
  const Matrix3 a = Make({{NAN, 1, 0}, {1, 2, 0}, {0, 0, 3}});
  EigenRows e{};
  JacobiEigen3(a, e);  // returns after its last sweep, and the result shows the fault
  // NaN compares false with everything, so sorting gives it no fixed row, and a NaN in one of the
  // three is enough.
  EXPECT_TRUE(std::isnan(e[1][0]) || std::isnan(e[2][0]) || std::isnan(e[3][0]));
}

}  // namespace
}  // namespace tv
