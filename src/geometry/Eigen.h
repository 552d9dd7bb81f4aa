#pragma once
// Eigenvalues and eigenvectors of a real symmetric 3x3 matrix by cyclic Jacobi
// rotations, in 32-bit precision as the orientation statistics store them, and
// the fabric shape they give.
#include <array>

namespace tv {

// Indexes 1..3 are used; row and column 0 are ignored.
using Matrix3 = std::array<std::array<float, 4>, 4>;
// E[i][0] is the i-th eigenvalue (E[1][0] >= E[2][0] >= E[3][0] on convergence)
// and E[i][1..3] its unit eigenvector, components in the index order of A.
using EigenRows = std::array<std::array<float, 4>, 4>;

// Each off-diagonal pair of A counts as the mean of A[p][q] and A[q][p]. At most
// 31 sweeps; rows 1..3 of E are written, row 0 is left alone.
void JacobiEigen3(const Matrix3& a, EigenRows& e);

// A figure that cannot be computed (a logarithm of a ratio that is not
// positive, a zero divisor), as the statistics store it and print it.
inline constexpr float kNotComputable = 99999.0f;

// Woodcock's shape parameter gamma = ln(E3/E2) / ln(E2/E1) and strength
// parameter zeta = ln(E3/E1), from the normalised eigenvalues smallest first;
// kNotComputable where a ratio is not positive or a divisor is 0.
struct FabricShape {
  float gamma, zeta;
};
FabricShape ShapeParameters(float e1, float e2, float e3);
// ln(a / b), or kNotComputable.
float EigenLogRatio(float a, float b);

}  // namespace tv
