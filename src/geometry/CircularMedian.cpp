#include "geometry/CircularMedian.h"

#include <algorithm>
#include <bit>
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

double Gap(double g) { return g < 0 ? g + kTwoPi : g; }

// |pi - |a - m||: how far a lies from the direction opposite m.
double FromOpposite(double a, double m) { return std::fabs(kPi - std::fabs(a - m)); }

}  // namespace

namespace {

// The two half circles about the mean direction m: list A runs from m
// clockwise to the opposite direction o (both ends included) and ranks its
// members by nearness to m clockwise, as the test AngleInArc(m, x, c) does;
// list B holds the rest, ranked anticlockwise, AngleInArc(c, x, m). Among
// members equally near, the one met last in input order ranks first.
//
// Ranks are counted by weight. The members at given ranks are found without
// a copy of the list: one pass sums the weights of each list's members in
// many buckets of nearness (and counts both lists), a second ranks one by one
// only the members of the buckets that hold the ranks sought.
class HalfCircles {
 public:
  static constexpr int kA = 0, kB = 1;

  HalfCircles(double m, double o, std::size_t entries)
      : arc_(m, o),
        mArc_(arc_.Reading(m)),
        buckets_(std::clamp<std::size_t>(std::bit_ceil(std::max<std::size_t>(entries, 1)), 16,
                                         std::size_t(1) << 16)),
        weights_(4 * buckets_, 0.0) {}

  // An angle as the arc tests read it, and its list.
  double Reading(double x) const { return arc_.Reading(x); }
  int ListOf(double reading) const { return arc_.ContainsReading(reading) ? kA : kB; }

  // First pass: a member of weight w.
  void Count(double reading, double w) {
    const int list = ListOf(reading);
    total_[list] += w;
    weights_[Bucket(list, reading)] += w;
  }
  double Total(int list) const { return total_[list]; }

  // Between the passes: the ranks r1 <= r2 sought in a list.
  void Seek(int list, double r1, double r2) {
    Sought& s = sought_[list];
    s = Sought{r1, r2, true};
    const std::size_t first = static_cast<std::size_t>(list) * 2 * buckets_;
    double cumulative = 0;
    for (std::size_t b = first; b < first + 2 * buckets_; ++b) {
      if (s.from == kNone) s.before = cumulative;
      cumulative += weights_[b];
      if (s.from == kNone && cumulative >= r1) s.from = b;
      if (cumulative >= r2) {
        s.to = b;
        return;
      }
    }
  }

  // Second pass: entry `index` read as `reading`, with its angle and weight.
  void Offer(double reading, std::size_t index, double angle, double w) {
    const int list = ListOf(reading);
    const Sought& s = sought_[list];
    if (!s.wanted || s.to == kNone) return;
    const std::size_t b = Bucket(list, reading);
    if (b >= s.from && b <= s.to)
      candidates_[list].push_back({Key(list, reading), index, angle, w});
  }

  // After it: the angles at the ranks sought in a list; false when the list
  // holds less weight than r2.
  bool AtRanks(int list, double& x1, double& x2) {
    const Sought& s = sought_[list];
    if (s.to == kNone) return false;
    std::vector<Candidate>& c = candidates_[list];
    std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) {
      if (a.key != b.key) return a.key < b.key;
      return a.index > b.index;
    });
    bool found1 = false;
    double cumulative = s.before;
    for (const Candidate& one : c) {
      cumulative += one.weight;
      if (!found1 && cumulative >= s.r1) {
        x1 = one.angle;
        found1 = true;
      }
      if (cumulative >= s.r2) {
        x2 = one.angle;
        return found1;
      }
    }
    return false;
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t(0);
  struct Sought {
    double r1 = 0, r2 = 0;
    bool wanted = false;
    std::size_t from = kNone, to = kNone;
    double before = 0;
  };
  struct Candidate {
    std::pair<int, double> key;
    std::size_t index;
    double angle, weight;
  };

  // Nearness as a pair that grows with it: past the far end of the turn's
  // numbering or not, then the distance (negative in list B).
  std::pair<int, double> Key(int list, double v) const {
    return list == kA ? std::pair<int, double>(v < mArc_ ? 1 : 0, v)
                      : std::pair<int, double>(v > mArc_ ? 1 : 0, -v);
  }
  // Buckets in the order of the keys within each list: the members past the
  // far end after the others, and within each part by the distance, which
  // lies in 0 to 2 pi for angles in a turn (anything beyond counts as 2 pi).
  std::size_t Bucket(int list, double v) const {
    const auto [past, distance] = Key(list, v);
    const double scaled = v * (static_cast<double>(buckets_) / kTwoPi);
    std::size_t b =
        scaled < static_cast<double>(buckets_) ? static_cast<std::size_t>(scaled) : buckets_ - 1;
    if (list == kB) b = buckets_ - 1 - b;  // nearer as the reading falls
    return (static_cast<std::size_t>(list) * 2 + static_cast<std::size_t>(past)) * buckets_ + b;
  }

  ArcTest arc_;
  double mArc_;
  std::size_t buckets_;
  std::vector<double> weights_;  // by list, part and bucket
  double total_[2] = {0, 0};
  Sought sought_[2];
  std::vector<Candidate> candidates_[2];
};

// The median of entry(0..size-1), each an angle and a weight; see
// CircularMedianA.
template <typename Entry>
double MedianOf(const Entry& entry, std::size_t size, double mean, bool axial) {
  if (!std::isfinite(mean)) return kFailed;
  const double m = axial ? Doubled(mean) : mean;
  const double o = NormaliseRadians(m + kPi);
  HalfCircles lists(m, o, size);
  // Each angle as the arc tests take it: doubled for axial data.
  auto angleOf = [&](double angle) { return axial ? Doubled(angle) : angle; };
  for (std::size_t i = 0; i < size; ++i) {
    const auto [angle, weight] = entry(i);
    if (!std::isfinite(angle) || !std::isfinite(weight) || weight < 0) return kFailed;
    if (weight > 0) lists.Count(lists.Reading(angleOf(angle)), weight);
  }
  const double countA = lists.Total(HalfCircles::kA), countB = lists.Total(HalfCircles::kB);
  const double n = countA + countB;
  const bool odd = std::fmod(n, 2) != 0;
  const double d = countA - countB;
  const double k = std::floor(std::fabs(d) / 2) + 1;
  if (d != 0 && !odd && k < 2) return kFailed;
  // d = 0: the nearest of each list; otherwise ranks k (and k - 1 for an even
  // count) of the longer list.
  const int longer = d > 0 ? HalfCircles::kA : HalfCircles::kB;
  if (d == 0) {
    lists.Seek(HalfCircles::kA, 1, 1);
    lists.Seek(HalfCircles::kB, 1, 1);
  } else {
    lists.Seek(longer, odd ? k : k - 1, k);
  }
  for (std::size_t i = 0; i < size; ++i) {
    const auto [angle, weight] = entry(i);
    if (weight == 0) continue;
    const double x = angleOf(angle);
    lists.Offer(lists.Reading(x), i, x, weight);
  }
  double median = 0;
  if (d == 0) {
    double nearA = o, nearB = o, unused = 0;
    if (!lists.AtRanks(HalfCircles::kA, unused, nearA)) nearA = o;
    if (!lists.AtRanks(HalfCircles::kB, unused, nearB)) nearB = o;
    median = nearB + Gap(nearA - nearB) / 2;
  } else {
    double before = 0, atK = 0;
    if (!lists.AtRanks(longer, before, atK)) return kFailed;
    if (odd)
      median = atK;
    else if (longer == HalfCircles::kA)
      median = before + Gap(atK - before) / 2;
    else
      median = atK + Gap(before - atK) / 2;
  }
  const double r = NormaliseRadians(median);
  if (!std::isfinite(r)) return kFailed;
  return axial ? r / 2 : r;
}

}  // namespace

double CircularMedianA(const std::vector<double>& values, int32_t n, double mean, bool axial) {
  if (n < 0 || values.size() < static_cast<std::size_t>(n) + 1) return kFailed;
  return MedianOf(
      [&values](std::size_t i) { return std::pair<double, double>(values[i + 1], 1.0); },
      static_cast<std::size_t>(n), mean, axial);
}

double CircularMedianA(const std::vector<WeightedAngle>& values, double mean, bool axial) {
  return MedianOf(
      [&values](std::size_t i) {
        return std::pair<double, double>(values[i].angle, values[i].weight);
      },
      values.size(), mean, axial);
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
