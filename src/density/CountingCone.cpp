#include "density/CountingCone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "data/WorkerPool.h"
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

namespace {
// A tree of many ends reports after every so many are placed.
constexpr int64_t kReportEnds = 1 << 17;
}  // namespace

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

int32_t ConeIndex::BuildNode(int32_t begin, int32_t end, Placed& placed) {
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
    placed.done += end - begin;
    if (*placed.reported && placed.done >= placed.next) {
      (*placed.reported)(placed.done, static_cast<int64_t>(ends_.size()));
      placed.next = placed.done + kReportEnds;
    }
    return index;
  }
  int split = 0;
  for (int d = 1; d < 3; ++d)
    if (hi[d] - lo[d] > hi[split] - lo[split]) split = d;
  const int32_t mid = begin + (end - begin) / 2;
  std::nth_element(ends_.begin() + begin, ends_.begin() + mid, ends_.begin() + end,
                   [split](const End& a, const End& b) { return a.v[split] < b.v[split]; });
  const int32_t left = BuildNode(begin, mid, placed);
  const int32_t right = BuildNode(mid, end, placed);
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

void ConeIndex::Build(const std::function<void(int64_t, int64_t)>& reported) {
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
  Placed placed{&reported, 0, kReportEnds};
  if (!ends_.empty()) BuildNode(0, static_cast<int32_t>(ends_.size()), placed);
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

namespace {

// Disks are drawn for cones this much narrower and wider than the counting
// cone: an end between them is put to the test itself.
constexpr double kDiskMargin = 1e-6;
// Cells are taken as this much larger than they are, against rounding.
constexpr double kCellPad = 1e-9;
// The coarsest grid's side; each finer one doubles it.
constexpr int32_t kCoarsestSide = 64;

// The disk onto which the cone of half-angle `cone` about the unit vector
// (x, y, z) projects; false when the cone lies wholly above the horizon.
bool ConeDisk(double x, double y, double z, double cone, double& cx, double& cy, double& r) {
  const double across = std::sqrt(x * x + y * y);
  const double fromNadir = std::atan2(across, z);
  if (fromNadir - cone > kPiRadians / 2) return false;
  const double nearer = std::tan((fromNadir - cone) / 2);
  const double farther = std::tan((fromNadir + cone) / 2);
  const double ux = across > 0 ? x / across : 1, uy = across > 0 ? y / across : 0;
  cx = ux * (nearer + farther) / 2;
  cy = uy * (nearer + farther) / 2;
  r = (farther - nearer) / 2;
  return true;
}

int32_t CellOf(double v, double scale, int32_t side) {
  return std::clamp(static_cast<int32_t>(std::floor((v + 1) * scale)), 0, side - 1);
}

// Runs part(from, to) over from..to - 1 of 0..count, in parts side by side
// when a pool is given.
void SideBySide(WorkerPool* pool, int32_t count,
                const std::function<void(int32_t, int32_t)>& part) {
  RunRows(pool, 0, count - 1, 1 << 14, [&](int32_t from, int32_t last) { part(from, last + 1); });
}

}  // namespace

ConeCounter::ConeCounter(const std::vector<CountedAxis>& axes, WorkerPool* pool) : axes_(axes) {
  const auto n = static_cast<int32_t>(axes.size());
  // The finest grid holds about a quarter of an end per cell: across a
  // disk's edge fewer ends are tested one by one, for longer rows.
  const int32_t finest =
      std::clamp(static_cast<int32_t>(2 * std::sqrt(static_cast<double>(n))), 1, 2048);
  for (int32_t side = kCoarsestSide; side * 2 <= finest; side *= 2)
    grids_.push_back(Grid{side, side / 2.0, {}});
  grids_.push_back(Grid{finest, finest / 2.0, {}});
  Grid& fine = grids_.back();

  // Every axis's place in the projection and its cell on the finest grid, -1
  // for no line.
  std::vector<double>& px = placeX_;
  std::vector<double>& py = placeY_;
  px.assign(axes.size(), 0);
  py.assign(axes.size(), 0);
  std::vector<int32_t> cellOf(axes.size(), -1);
  SideBySide(pool, n, [&](int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      double x = 0, y = 0, z = 0;
      UnitVector(axes[k].plunge, axes[k].azimuth, x, y, z);
      if (!std::isfinite(x + y + z)) {
        px[k] = py[k] = std::numeric_limits<double>::quiet_NaN();
        continue;
      }
      if (z < 0) x = -x, y = -y, z = -z;  // the lower end
      px[k] = x / (1 + z);
      py[k] = y / (1 + z);
      cellOf[k] = CellOf(py[k], fine.scale, fine.side) * (fine.side + 1) +
                  CellOf(px[k], fine.scale, fine.side);
    }
  });
  const std::size_t cells =
      static_cast<std::size_t>(fine.side) * static_cast<std::size_t>(fine.side + 1);
  start_.assign(cells + 1, 0);
  for (const int32_t cell : cellOf)
    if (cell >= 0) ++start_[static_cast<std::size_t>(cell) + 1];
  for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  const auto ends = static_cast<std::size_t>(start_.back());
  x_.resize(ends);
  y_.resize(ends);
  axis_.resize(ends);
  count_.resize(ends);
  {
    std::vector<int32_t> next(start_.begin(), start_.end() - 1);
    for (int32_t i = 0; i < n; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      if (cellOf[k] < 0) continue;
      const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(cellOf[k])]++);
      x_[at] = px[k];
      y_[at] = py[k];
      axis_[at] = i;
      count_[at] = axes[k].count;
      total_ += axes[k].count;
    }
  }
  // Every grid's running sums along its rows.
  for (Grid& grid : grids_) {
    const std::size_t stride = static_cast<std::size_t>(grid.side) + 1;
    grid.before.assign(static_cast<std::size_t>(grid.side) * stride, 0);
    for (std::size_t k = 0; k < ends; ++k)
      grid.before[static_cast<std::size_t>(CellOf(y_[k], grid.scale, grid.side)) * stride +
                  static_cast<std::size_t>(CellOf(x_[k], grid.scale, grid.side)) + 1] += count_[k];
    SideBySide(pool, grid.side, [&](int32_t from, int32_t to) {
      for (int32_t row = from; row < to; ++row) {
        int32_t* sums = grid.before.data() + static_cast<std::size_t>(row) * stride;
        for (std::size_t c = 1; c < stride; ++c) sums[c] += sums[c - 1];
      }
    });
  }
}

int ConeCounter::Disks(double x, double y, double z, double spread,
                       struct Disks (&disks)[2]) const {
  if (!std::isfinite(x + y + z) || x_.empty()) return 0;
  const double cone = static_cast<double>(kCountingCone);
  const double widest = cone + spread + kDiskMargin;
  if (widest >= kPiRadians / 4) return -1;  // too wide for one disk each
  int made = 0;
  // The cone about the line and about its other end: they never meet.
  for (const double end : {1.0, -1.0}) {
    struct Disks& d = disks[made];
    if (!ConeDisk(end * x, end * y, end * z, widest, d.outX, d.outY, d.outR)) continue;
    const double narrowest = cone - spread - kDiskMargin;
    if (narrowest <= 0 || !ConeDisk(end * x, end * y, end * z, narrowest, d.inX, d.inY, d.inR))
      d.inR = -1;
    ++made;
  }
  return made;
}

bool ConeCounter::Place(int32_t axis, double& px, double& py) const {
  const std::size_t k = static_cast<std::size_t>(axis);
  if (axis < 0 || k >= axes_.size()) return false;
  px = placeX_[k];
  py = placeY_[k];
  return std::isfinite(px + py);
}

bool ConeCounter::Project(float plunge, float azimuth, double& px, double& py) {
  double x = 0, y = 0, z = 0;
  UnitVector(plunge, azimuth, x, y, z);
  if (!std::isfinite(x + y + z)) return false;
  if (z < 0) x = -x, y = -y, z = -z;
  px = x / (1 + z);
  py = y / (1 + z);
  return true;
}

void ConeCounter::Unproject(double px, double py, double& x, double& y, double& z) {
  const double r2 = px * px + py * py;
  x = 2 * px / (1 + r2);
  y = 2 * py / (1 + r2);
  z = (1 - r2) / (1 + r2);
}

void ConeCounter::CountOn(const Grid& grid, bool exact, const struct Disks& d, float plunge,
                          float azimuth, int64_t& low, int64_t& high) const {
  const int32_t side = grid.side;
  const double scale = grid.scale, cell = 1 / scale, sideCells = side;
  const std::size_t stride = static_cast<std::size_t>(side) + 1;
  const int32_t first = CellOf(d.outY - d.outR, scale, side);
  const int32_t last = CellOf(d.outY + d.outR, scale, side);
  const double in2 = d.inR < 0 ? -1 : d.inR * d.inR, out2 = d.outR * d.outR;
  const double* xs = x_.data();
  const double* ys = y_.data();
  const int32_t* counts = count_.data();
  int64_t sure = 0, reach = 0;
  // The ends of cells a..b put to the test.
  auto test = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = a; k < b; ++k) {
      const double ix = xs[k] - d.inX, iy = ys[k] - d.inY;
      if (ix * ix + iy * iy <= in2) {
        sure += counts[k];
        continue;
      }
      const double ox = xs[k] - d.outX, oy = ys[k] - d.outY;
      if (ox * ox + oy * oy > out2) continue;
      const CountedAxis& axis = axes_[static_cast<std::size_t>(axis_[k])];
      if (WithinCountingCone(plunge, azimuth, axis.plunge, axis.azimuth)) sure += counts[k];
    }
  };
  // Cells of a row by their edges, within 0..side, padded against rounding:
  // from the one holding the outer disk's left edge to one past the one
  // holding its right edge, and from the first whose left edge lies within
  // the inner disk to one past the last whose right edge does. In cells from
  // the left edge of the projection.
  auto down = [side, sideCells](double c) {
    return c <= 0 ? 0 : (c >= sideCells ? side : static_cast<int32_t>(c));
  };
  auto up = [side, sideCells](double c) {
    if (c <= 0) return 0;
    if (c >= sideCells) return side;
    const auto whole = static_cast<int32_t>(c);
    return whole + (whole < c ? 1 : 0);
  };
  const double outCentre = (d.outX + 1) * scale, inCentre = (d.inX + 1) * scale;
  const double pad = kCellPad * scale;
  for (int32_t row = first; row <= last; ++row) {
    const double rowLow = row * cell - 1 - kCellPad, rowHigh = rowLow + cell + 2 * kCellPad;
    const double nearOut = std::max(0.0, std::max(rowLow - d.outY, d.outY - rowHigh));
    const double reachOut = std::sqrt(std::max(0.0, out2 - nearOut * nearOut)) * scale;
    const int32_t outFrom = down(outCentre - reachOut - pad);
    const int32_t outTo = std::min(side, down(outCentre + reachOut + pad) + 1);
    int32_t inFrom = outFrom, inTo = outFrom;
    const double farIn = std::max(std::fabs(rowLow - d.inY), std::fabs(rowHigh - d.inY));
    if (farIn < d.inR) {
      const double reachIn = std::sqrt(in2 - farIn * farIn) * scale;
      inFrom = std::clamp(up(inCentre - reachIn + pad), outFrom, outTo);
      inTo = std::clamp(down(inCentre + reachIn - pad), inFrom, outTo);
    }
    const int32_t* sums = grid.before.data() + static_cast<std::size_t>(row) * stride;
    sure += sums[inTo] - sums[inFrom];
    if (!exact) {
      reach += sums[outTo] - sums[outFrom];
      continue;
    }
    const int32_t* starts = start_.data() + static_cast<std::size_t>(row) * stride;
    test(static_cast<std::size_t>(starts[outFrom]), static_cast<std::size_t>(starts[inFrom]));
    test(static_cast<std::size_t>(starts[inTo]), static_cast<std::size_t>(starts[outTo]));
  }
  low += sure;
  high += exact ? sure : reach;
}

int64_t ConeCounter::Count(float plunge, float azimuth) const {
  return Bound(plunge, azimuth, {}).low;
}

ConeCounter::Bounds ConeCounter::Bound(float plunge, float azimuth,
                                       const std::function<bool(int64_t, int64_t)>& settled,
                                       int fromLevel) const {
  double x = 0, y = 0, z = 0;
  UnitVector(plunge, azimuth, x, y, z);
  struct Disks disks[2];
  const int made = Disks(x, y, z, 0, disks);
  Bounds b;
  for (int level = settled ? std::clamp(fromLevel, 0, Levels() - 1) : Levels() - 1;
       made > 0 && level < Levels(); ++level) {
    b = BoundOn(disks, made, level, plunge, azimuth);
    if (level + 1 == Levels() || settled(b.low, b.high)) break;
  }
  return b;
}

ConeCounter::Bounds ConeCounter::BoundOn(float plunge, float azimuth, int level) const {
  double x = 0, y = 0, z = 0;
  UnitVector(plunge, azimuth, x, y, z);
  struct Disks disks[2];
  const int made = Disks(x, y, z, 0, disks);
  return BoundOn(disks, made, std::clamp(level, 0, Levels() - 1), plunge, azimuth);
}

ConeCounter::Bounds ConeCounter::BoundOn(const struct Disks (&disks)[2], int made, int level,
                                         float plunge, float azimuth) const {
  Bounds b;
  const bool exact = level + 1 == Levels();
  const Grid& grid = grids_[static_cast<std::size_t>(exact ? level - 1 : level)];  // the finest
  for (int k = 0; k < made; ++k) CountOn(grid, exact, disks[k], plunge, azimuth, b.low, b.high);
  return b;
}

ConeCounter::Bounds ConeCounter::BoundAround(double x, double y, double z, double spread,
                                             const std::function<bool(int64_t, int64_t)>& settled,
                                             int& level) const {
  struct Disks disks[2];
  const int made = Disks(x, y, z, spread, disks);
  if (made < 0) return Bounds{0, total_};
  Bounds b;
  for (level = std::clamp(level, 0, Levels() - 2); made > 0; ++level) {
    b = Bounds{};
    const Grid& grid = grids_[static_cast<std::size_t>(level)];
    for (int k = 0; k < made; ++k) CountOn(grid, false, disks[k], 0, 0, b.low, b.high);
    // Finer cells than the spread narrow the bounds little.
    if (settled(b.low, b.high) || 1 / grid.scale < spread || level + 2 == Levels()) break;
  }
  return b;
}

}  // namespace tv
