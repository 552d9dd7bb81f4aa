#pragma once
// Axes drawn from a Fisher distribution about a mean line, as lines of the
// lower hemisphere in degrees: the workload of the density benchmarks (and of
// the density tests). Sampled by cos t = 1 + ln(u + (1 - u) e^(-2 kappa)) / kappa
// about the mean; kappa 0 gives axes uniform over the hemisphere.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/Constants.h"
#include "geometry/Spherical.h"

namespace tv::bench_data {

struct Line {
  double plunge, trend;  // degrees
};

inline std::vector<Line> FisherLines(std::size_t n, double kappa, double meanPlunge,
                                     double meanTrend, uint32_t seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> u(0, 1);
  double mn = 0, me = 0, md = 0;
  LineToDirCosines(meanPlunge * kPi / 180, meanTrend * kPi / 180, mn, me, md);
  // Two unit vectors across the mean.
  double an = -me, ae = mn, norm = std::hypot(an, ae);
  if (norm < 1e-9) an = 1, ae = 0, norm = 1;
  an /= norm, ae /= norm;
  const double ad = 0;
  const double bn = me * ad - md * ae, be = md * an - mn * ad, bd = mn * ae - me * an;
  std::vector<Line> lines;
  lines.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    double dn = 0, de = 0, dd = 0;
    const double phi = 2 * kPi * u(engine);
    if (kappa > 0) {
      const double v = u(engine);
      const double c = 1 + std::log(v + (1 - v) * std::exp(-2 * kappa)) / kappa;
      const double s = std::sqrt(std::max(0.0, 1 - c * c));
      dn = c * mn + s * (std::cos(phi) * an + std::sin(phi) * bn);
      de = c * me + s * (std::cos(phi) * ae + std::sin(phi) * be);
      dd = c * md + s * (std::cos(phi) * ad + std::sin(phi) * bd);
    } else {
      dd = u(engine);  // uniform in the down component: uniform on the hemisphere
      const double s = std::sqrt(1 - dd * dd);
      dn = s * std::cos(phi), de = s * std::sin(phi);
    }
    if (dd < 0) dn = -dn, de = -de, dd = -dd;
    double plunge = 0, trend = 0;
    DirCosinesToLine(dn, de, dd, plunge, trend);
    lines.push_back({plunge * 180 / kPi, trend * 180 / kPi});
  }
  return lines;
}

}  // namespace tv::bench_data
