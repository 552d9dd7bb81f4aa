#include "density/CountingCone.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/Spherical.h"

namespace tv {

namespace {

// The dot product of two unit vectors is the cosine of AngleBetweenLines to
// about 1e-15; the test rounds the angle to a single real (steps of 1.5e-8 at
// the cone). Outside a band of 1e-7 radians about the cone the cosine decides;
// inside it the test itself does.
const double kSureIn = std::cos(static_cast<double>(kCountingCone) - 1e-7);
const double kSureOut = std::cos(static_cast<double>(kCountingCone) + 1e-7);
// The angles within which (and beyond which) a whole branch is taken, with a
// wider margin than single axes: a branch's cone is known to about 2e-8.
constexpr double kBranchIn = static_cast<double>(kCountingCone) - 2e-7;
constexpr double kBranchOut = static_cast<double>(kCountingCone) + 2e-7;
constexpr double kPiRadians = 3.141592653589793;
// Ends per leaf of the tree.
constexpr int32_t kLeafEnds = 12;

uint64_t AxisKey(float absPlunge, float azimuth) {
  uint32_t p = 0, a = 0;
  std::memcpy(&p, &absPlunge, sizeof p);
  std::memcpy(&a, &azimuth, sizeof a);
  return static_cast<uint64_t>(p) << 32 | a;
}

std::size_t Hash(uint64_t key, std::size_t mask) {
  key ^= key >> 31;
  key *= 0x9E3779B97F4A7C15ull;
  key ^= key >> 29;
  return static_cast<std::size_t>(key) & mask;
}

void UnitVector(float plunge, float azimuth, double& x, double& y, double& z) {
  const double p = std::fabs(static_cast<double>(plunge));
  const double a = azimuth;
  x = std::cos(p) * std::cos(a);
  y = std::cos(p) * std::sin(a);
  z = std::sin(p);
}

}  // namespace

bool WithinCountingCone(double plunge1, double trend1, double plunge2, double trend2) {
  double angle = 0;
  AngleBetweenLines(plunge1, trend1, plunge2, trend2, angle, false);
  return std::fabs(static_cast<float>(angle)) <= kCountingCone;
}

void ConeIndex::Grow() {
  const std::size_t size = keys_.empty() ? 1024 : keys_.size() * 2;
  keys_.assign(size, 0);
  slots_.assign(size, -1);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const uint64_t key = AxisKey(std::fabs(axes_[i].plunge), axes_[i].azimuth);
    std::size_t h = Hash(key, mask);
    while (slots_[h] >= 0) h = (h + 1) & mask;
    keys_[h] = key;
    slots_[h] = static_cast<int32_t>(i);
  }
}

int32_t ConeIndex::Add(float plunge, float azimuth, bool hasValue, double value) {
  if ((axes_.size() + 1) * 2 > keys_.size()) Grow();
  const uint64_t key = AxisKey(std::fabs(plunge), azimuth);
  const std::size_t mask = keys_.size() - 1;
  std::size_t h = Hash(key, mask);
  while (slots_[h] >= 0 && keys_[h] != key) h = (h + 1) & mask;
  if (slots_[h] < 0) {
    Axis a{plunge, azimuth, 0, 0, 0, 0, 0, 0};
    UnitVector(plunge, azimuth, a.x, a.y, a.z);
    keys_[h] = key;
    slots_[h] = static_cast<int32_t>(axes_.size());
    axes_.push_back(a);
  }
  Axis& a = axes_[static_cast<std::size_t>(slots_[h])];
  ++a.count;
  if (hasValue) {
    ++a.valueCount;
    a.valueSum += value;
  }
  return slots_[h];
}

int32_t ConeIndex::BuildNode(int32_t begin, int32_t end) {
  Node node{};
  double lo[3], hi[3], sum[3] = {0, 0, 0};
  for (int d = 0; d < 3; ++d) lo[d] = hi[d] = ends_[static_cast<std::size_t>(begin)].v[d];
  for (int32_t e = begin; e < end; ++e) {
    const End& x = ends_[static_cast<std::size_t>(e)];
    for (int d = 0; d < 3; ++d) {
      lo[d] = std::min(lo[d], x.v[d]);
      hi[d] = std::max(hi[d], x.v[d]);
      sum[d] += x.v[d];
    }
  }
  // The branch's cone: about the mean direction, out to its farthest end,
  // measured by the chord (exact for small angles).
  node.allIn = 2;
  node.allOut = -2;
  const double norm = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (norm > 1e-6 * (end - begin)) {
    for (int d = 0; d < 3; ++d) node.axis[d] = sum[d] / norm;
    double chord2 = 0;
    for (int32_t e = begin; e < end; ++e) {
      const End& x = ends_[static_cast<std::size_t>(e)];
      const double dx = x.v[0] - node.axis[0], dy = x.v[1] - node.axis[1],
                   dz = x.v[2] - node.axis[2];
      chord2 = std::max(chord2, dx * dx + dy * dy + dz * dz);
    }
    const double spread = 2 * std::asin(std::min(1.0, std::sqrt(chord2) / 2)) + 1e-12;
    if (spread < kBranchIn) node.allIn = std::cos(kBranchIn - spread);
    if (kBranchOut + spread < kPiRadians) node.allOut = std::cos(kBranchOut + spread);
  }
  node.begin = begin;
  node.end = end;
  node.left = node.right = -1;
  const int32_t index = static_cast<int32_t>(nodes_.size());
  nodes_.push_back(node);
  if (end - begin <= kLeafEnds) {
    for (int32_t e = begin; e < end; ++e) {
      const Axis& a = axes_[static_cast<std::size_t>(ends_[static_cast<std::size_t>(e)].axis)];
      nodes_.back().totals.count += a.count;
      nodes_.back().totals.valueCount += a.valueCount;
      nodes_.back().totals.valueSum += a.valueSum;
    }
    return index;
  }
  int split = 0;
  for (int d = 1; d < 3; ++d)
    if (hi[d] - lo[d] > hi[split] - lo[split]) split = d;
  const int32_t mid = begin + (end - begin) / 2;
  std::nth_element(ends_.begin() + begin, ends_.begin() + mid, ends_.begin() + end,
                   [split](const End& a, const End& b) { return a.v[split] < b.v[split]; });
  const int32_t left = BuildNode(begin, mid);
  const int32_t right = BuildNode(mid, end);
  Node& n = nodes_[static_cast<std::size_t>(index)];
  n.left = left;
  n.right = right;
  for (const int32_t child : {left, right}) {
    const ConeTotals& t = nodes_[static_cast<std::size_t>(child)].totals;
    n.totals.count += t.count;
    n.totals.valueCount += t.valueCount;
    n.totals.valueSum += t.valueSum;
  }
  return index;
}

void ConeIndex::Build() {
  keys_ = {};
  slots_ = {};
  ends_.clear();
  ends_.reserve(axes_.size() * 2);
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const Axis& a = axes_[i];
    if (!std::isfinite(a.x + a.y + a.z)) continue;  // no line, nothing near it
    const int32_t axis = static_cast<int32_t>(i);
    ends_.push_back(End{{a.x, a.y, a.z}, axis});
    ends_.push_back(End{{-a.x, -a.y, -a.z}, axis});
  }
  nodes_.clear();
  if (!ends_.empty()) BuildNode(0, static_cast<int32_t>(ends_.size()));
}

ConeTotals ConeIndex::Count(float plunge, float azimuth) const {
  ConeTotals totals;
  if (nodes_.empty()) return totals;
  double q[3];
  UnitVector(plunge, azimuth, q[0], q[1], q[2]);
  if (!std::isfinite(q[0] + q[1] + q[2])) return totals;
  auto add = [&totals](const ConeTotals& t) {
    totals.count += t.count;
    totals.valueCount += t.valueCount;
    totals.valueSum += t.valueSum;
  };
  int32_t stack[128];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--depth])];
    const double toAxis = q[0] * node.axis[0] + q[1] * node.axis[1] + q[2] * node.axis[2];
    if (toAxis <= node.allOut) continue;
    if (toAxis >= node.allIn) {
      add(node.totals);
      continue;
    }
    if (node.left >= 0) {
      stack[depth++] = node.left;
      stack[depth++] = node.right;
      continue;
    }
    for (int32_t e = node.begin; e < node.end; ++e) {
      const End& end = ends_[static_cast<std::size_t>(e)];
      const double dot = q[0] * end.v[0] + q[1] * end.v[1] + q[2] * end.v[2];
      if (dot <= kSureOut) continue;
      const Axis& a = axes_[static_cast<std::size_t>(end.axis)];
      if (dot >= kSureIn || WithinCountingCone(plunge, azimuth, a.plunge, a.azimuth))
        add(ConeTotals{a.count, a.valueCount, a.valueSum});
    }
  }
  return totals;
}

}  // namespace tv
