#include "geometry/CircularMedian.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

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

// Members of one half circle in the order the repeated nearest-first scans take
// them: by the given nearness key, and among equal keys the element met last in
// input order first. Only as many are ordered as reach cumulative weight `need`.
template <typename Key>
std::vector<std::size_t> Ranked(const std::vector<double>& x, const std::vector<double>& weight,
                                std::vector<std::size_t> members, double need, Key key) {
  // With every weight at least 1 the first `need` members are enough.
  bool wholeCounts = true;
  for (std::size_t i : members) wholeCounts = wholeCounts && weight[i] >= 1;
  std::size_t count = members.size();
  if (wholeCounts && need < static_cast<double>(count)) count = static_cast<std::size_t>(need);
  std::partial_sort(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(count),
                    members.end(), [&](std::size_t i, std::size_t j) {
                      auto ki = key(x[i]), kj = key(x[j]);
                      if (ki != kj) return ki < kj;
                      return i > j;
                    });
  members.resize(count);
  return members;
}

// The angle at 1-based rank r of a ranked list counted by weight; nothing when the
// list holds fewer.
std::optional<double> AtRank(const std::vector<double>& x, const std::vector<double>& weight,
                             const std::vector<std::size_t>& ranked, double r) {
  double cumulative = 0;
  for (std::size_t i : ranked) {
    cumulative += weight[i];
    if (cumulative >= r) return x[i];
  }
  return std::nullopt;
}

double Gap(double g) { return g < 0 ? g + kTwoPi : g; }

// |pi - |a - m||: how far a lies from the direction opposite m.
double FromOpposite(double a, double m) { return std::fabs(kPi - std::fabs(a - m)); }

}  // namespace

double CircularMedianA(const std::vector<double>& values, int32_t n, double mean, bool axial) {
  if (n < 0 || values.size() < static_cast<std::size_t>(n) + 1) return kFailed;
  std::vector<WeightedAngle> list;
  list.reserve(static_cast<std::size_t>(n));
  for (int32_t i = 1; i <= n; ++i) list.push_back({values[static_cast<std::size_t>(i)], 1});
  return CircularMedianA(list, mean, axial);
}

double CircularMedianA(const std::vector<WeightedAngle>& values, double mean, bool axial) {
  if (!std::isfinite(mean)) return kFailed;
  const double m = axial ? Doubled(mean) : mean;
  const double o = NormaliseRadians(m + kPi);
  std::vector<double> x, weight;
  x.reserve(values.size());
  weight.reserve(values.size());
  std::vector<std::size_t> onA, onB;
  double countA = 0, countB = 0;
  for (const WeightedAngle& v : values) {
    if (!std::isfinite(v.angle) || !std::isfinite(v.weight) || v.weight < 0) return kFailed;
    if (v.weight == 0) continue;
    x.push_back(axial ? Doubled(v.angle) : v.angle);
    weight.push_back(v.weight);
    const bool a = AngleInArc(m, x.back(), o);
    (a ? onA : onB).push_back(x.size() - 1);
    (a ? countA : countB) += v.weight;
  }
  const double n = countA + countB;
  const bool odd = std::fmod(n, 2) != 0;
  const double d = countA - countB;
  const double k = std::floor(std::fabs(d) / 2) + 1;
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
    const auto nearA = AtRank(x, weight, Ranked(x, weight, onA, 1, clockwise), 1);
    const auto nearB = AtRank(x, weight, Ranked(x, weight, onB, 1, anticlockwise), 1);
    const double a = nearA.value_or(o), b = nearB.value_or(o);
    median = b + Gap(a - b) / 2;
  } else {
    if (!odd && k < 2) return kFailed;
    const bool onASide = d > 0;
    const auto ranked = onASide ? Ranked(x, weight, onA, k, clockwise)
                                : Ranked(x, weight, onB, k, anticlockwise);
    const auto atK = AtRank(x, weight, ranked, k);
    if (!atK) return kFailed;
    if (odd) {
      median = *atK;
    } else {
      const double before = *AtRank(x, weight, ranked, k - 1);
      median = onASide ? before + Gap(*atK - before) / 2 : *atK + Gap(before - *atK) / 2;
    }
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
    sum += FromOpposite(a, m);
  }
  const double r = kPi - sum / count;
  if (!std::isfinite(r)) return kFailed;
  return axial ? r / 2 : r;
}

double CircularMeanDeviation(const std::vector<WeightedAngle>& values, double direction,
                             bool axial) {
  if (!std::isfinite(direction)) return kFailed;
  const double m = axial ? Doubled(direction) : direction;
  double sum = 0, count = 0;
  for (const WeightedAngle& v : values) {
    if (!(v.weight >= 0)) return kFailed;
    sum += v.weight * FromOpposite(axial ? Doubled(v.angle) : v.angle, m);
    count += v.weight;
  }
  if (count == 0) return kFailed;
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
    sum += classes(1, i) * FromOpposite(a, m);
  }
  const double r = kPi - sum / count;
  if (!std::isfinite(r)) return kFailed;
  return axial ? r / 2 : r;
}

}  // namespace tv
