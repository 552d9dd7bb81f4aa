#include "geometry/CircularMedian.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

constexpr double kFailed = -1;

// Axial directions are doubled and brought back into one turn, so that opposite
// directions coincide and the arc tests see angles within the circle.
double Doubled(double x) { return NormaliseRadians(2 * x); }

// An angle as the arc test reads it: magnitude, with a full turn read as 0.
double ArcValue(double x) {
  const double a = std::fabs(x);
  return a == kTwoPi ? 0.0 : a;
}

// The first `count` elements of `members` in the order the repeated nearest-first
// scans take them: by the given nearness key, and among equal keys the element
// met last in input order first.
template <typename Key>
std::vector<double> Ranked(const std::vector<double>& x, const std::vector<std::size_t>& members,
                           std::size_t count, Key key) {
  std::vector<std::size_t> order = members;
  count = std::min(count, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
                    [&](std::size_t i, std::size_t j) {
                      auto ki = key(x[i]), kj = key(x[j]);
                      if (ki != kj) return ki < kj;
                      return i > j;
                    });
  std::vector<double> out;
  for (std::size_t r = 0; r < count; ++r) out.push_back(x[order[r]]);
  return out;
}

double Gap(double g) { return g < 0 ? g + kTwoPi : g; }

}  // namespace

double CircularMedianA(const std::vector<double>& values, int32_t n, double mean, bool axial) {
  if (n < 0 || values.size() < static_cast<std::size_t>(n) + 1 || !std::isfinite(mean))
    return kFailed;
  const double m = axial ? Doubled(mean) : mean;
  const double o = NormaliseRadians(m + kPi);
  std::vector<double> x;
  std::vector<std::size_t> onA, onB;
  for (int32_t i = 1; i <= n; ++i) {
    const double v = values[static_cast<std::size_t>(i)];
    if (!std::isfinite(v)) return kFailed;
    x.push_back(axial ? Doubled(v) : v);
    (AngleInArc(m, x.back(), o) ? onA : onB).push_back(x.size() - 1);
  }
  const long long d = static_cast<long long>(onA.size()) - static_cast<long long>(onB.size());
  const std::size_t k = static_cast<std::size_t>((d < 0 ? -d : d) / 2 + 1);
  const double mArc = ArcValue(m);
  // Nearness to m clockwise (list A) and anticlockwise (list B), as the arc tests
  // AngleInArc(m, x, c) and AngleInArc(c, x, m) order them.
  auto clockwise = [mArc](double v) {
    const double a = ArcValue(v);
    return std::pair<int, double>(a < mArc ? 1 : 0, a);
  };
  auto anticlockwise = [mArc](double v) {
    const double a = ArcValue(v);
    return std::pair<int, double>(a > mArc ? 1 : 0, -a);
  };
  double median = 0;
  if (d == 0) {
    const auto a = Ranked(x, onA, 1, clockwise);
    const auto b = Ranked(x, onB, 1, anticlockwise);
    const double nearA = a.empty() ? o : a[0];
    const double nearB = b.empty() ? o : b[0];
    median = nearB + Gap(nearA - nearB) / 2;
  } else if (d > 0) {
    const auto a = Ranked(x, onA, k, clockwise);
    if (a.size() < k || (n % 2 == 0 && k < 2)) return kFailed;
    median = n % 2 != 0 ? a[k - 1] : a[k - 2] + Gap(a[k - 1] - a[k - 2]) / 2;
  } else {
    const auto b = Ranked(x, onB, k, anticlockwise);
    if (b.size() < k || (n % 2 == 0 && k < 2)) return kFailed;
    median = n % 2 != 0 ? b[k - 1] : b[k - 1] + Gap(b[k - 2] - b[k - 1]) / 2;
  }
  const double r = NormaliseRadians(median);
  if (!std::isfinite(r)) return kFailed;
  return axial ? r / 2 : r;
}

double CircularMedianB(const Table2<double>& classes, int32_t n, int32_t total, double mean,
                       bool axial) {
  if (n < 0 || classes.size1() < 2 || classes.size2() < static_cast<std::size_t>(n) + 1)
    return kFailed;
  const double half = total / 2.0;
  // 1-based: direction and cumulative count of each class used.
  std::vector<double> dir{0};
  std::vector<long long> cumulative{0};
  for (int32_t i = 1; i <= n; ++i) {
    double direction = classes(0, i);
    if (axial) {
      if (!(direction < kPi)) continue;
      direction *= 2;
    }
    auto sum = RoundToInt32(static_cast<double>(cumulative.back()) + classes(1, i));
    if (!sum) return kFailed;
    dir.push_back(direction);
    cumulative.push_back(*sum);
  }
  const std::size_t used = dir.size() - 1;
  if (used % 2 != 0 || used < 2 || classes.size2() < 3) return kFailed;
  // Axial classes are doubled, and so is the step between them.
  const double width = NormaliseRadians(classes(0, 1) - classes(0, 2));
  const double w = axial ? NormaliseRadians(2 * width) : width;
  const std::size_t halfN = used / 2;
  // v(j): the count in the half circle of the halfN classes after class j.
  auto v = [&](std::size_t j) {
    return static_cast<double>(cumulative[j + halfN] - cumulative[j]);
  };
  std::size_t j = 0;
  for (std::size_t c = 1; c <= halfN; ++c) {
    if (v(c) <= half) {
      j = c;
      break;
    }
  }
  if (j == 0) return kFailed;
  // Before class 1 the half circle is that of classes 1..halfN (v(0)), so a
  // crossing in the first step interpolates like any other.
  const double before = j == 1 ? static_cast<double>(cumulative[halfN]) : v(j - 1);
  const double step = before - v(j);
  if (!(step > 0)) return kFailed;
  const double f = (half - v(j)) / step;
  const double base =
      AngleInArc(dir[j], mean, dir[j + 1]) ? dir[j] : NormaliseRadians(dir[j] + kPi);
  const double r = NormaliseRadians(f * w + base);
  if (!std::isfinite(r)) return kFailed;
  return axial ? r / 2 : r;
}

double CircularMeanDeviation(const std::vector<double>& values, double count, double direction,
                             bool axial) {
  auto rounded = RoundToInt32(count);
  if (!rounded || count == 0 || !std::isfinite(direction)) return kFailed;
  const int32_t nr = *rounded;
  if (nr > 0 && values.size() < static_cast<std::size_t>(nr) + 1) return kFailed;
  const double m = axial ? Doubled(direction) : direction;
  double sum = 0;
  for (int32_t i = 1; i <= nr; ++i) {
    const double v = values[static_cast<std::size_t>(i)];
    const double a = axial ? Doubled(v) : v;
    sum += std::fabs(kPi - std::fabs(a - m));
  }
  const double r = kPi - sum / count;
  if (!std::isfinite(r)) return kFailed;
  return axial ? r / 2 : r;
}

double CircularMeanDeviation(const Table2<double>& classes, double count, double direction,
                             bool axial) {
  if (classes.size1() < 2 || classes.size2() < 1 || !std::isfinite(direction)) return kFailed;
  auto classCount = RoundToInt32(classes(0, 0));
  if (!classCount) return kFailed;
  const int32_t nc = *classCount;
  if (nc < 2) return kPi;
  if (classes.size2() < static_cast<std::size_t>(nc) + 1 || count == 0) return kFailed;
  const double m = axial ? Doubled(direction) : direction;
  const double w = ClockwiseAngleDiff(classes(0, 2), classes(0, 1));
  double sum = 0;
  for (int32_t i = 1; i <= nc; ++i) {
    double a = NormaliseRadians(classes(0, i) + w / 2);
    if (axial) a = Doubled(a);
    sum += classes(1, i) * std::fabs(kPi - std::fabs(a - m));
  }
  const double r = kPi - sum / count;
  if (!std::isfinite(r)) return kFailed;
  return axial ? r / 2 : r;
}

}  // namespace tv
