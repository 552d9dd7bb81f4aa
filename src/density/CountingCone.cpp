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
// The chord of the widest angle that can pass, with room for rounding.
const double kReach = std::sqrt(2 - 2 * kSureOut) + 1e-6;

constexpr double kCellSize = 0.1;
constexpr double kCellOrigin = -1.1;
constexpr int kCellsPerSide = 22;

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

int ConeIndex::Cell(double v) {
  const double f = (v - kCellOrigin) / kCellSize;
  if (!(f >= 0)) return 0;  // NaN too
  if (f >= kCellsPerSide) return kCellsPerSide - 1;
  return static_cast<int>(f);
}

std::size_t ConeIndex::CellIndex(int i, int j, int k) {
  return (static_cast<std::size_t>(k) * kCellsPerSide + static_cast<std::size_t>(j)) *
             kCellsPerSide +
         static_cast<std::size_t>(i);
}

void ConeIndex::Build() {
  keys_ = {};
  slots_ = {};
  const std::size_t cells = static_cast<std::size_t>(kCellsPerSide) * kCellsPerSide * kCellsPerSide;
  cellStart_.assign(cells + 1, 0);
  auto cellOf = [](double x, double y, double z) { return CellIndex(Cell(x), Cell(y), Cell(z)); };
  for (const Axis& a : axes_) {
    ++cellStart_[cellOf(a.x, a.y, a.z) + 1];
    ++cellStart_[cellOf(-a.x, -a.y, -a.z) + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  ends_.assign(axes_.size() * 2, End{});
  std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const Axis& a = axes_[i];
    const int32_t axis = static_cast<int32_t>(i);
    ends_[next[cellOf(a.x, a.y, a.z)]++] = End{a.x, a.y, a.z, axis};
    ends_[next[cellOf(-a.x, -a.y, -a.z)]++] = End{-a.x, -a.y, -a.z, axis};
  }
}

void ConeIndex::Within(float plunge, float azimuth, std::vector<int32_t>& found) const {
  found.clear();
  if (cellStart_.empty()) return;
  double qx = 0, qy = 0, qz = 0;
  UnitVector(plunge, azimuth, qx, qy, qz);
  if (!std::isfinite(qx + qy + qz)) return;
  const double q[3] = {qx, qy, qz};
  int lo[3], hi[3];
  for (int d = 0; d < 3; ++d) {
    lo[d] = Cell(q[d] - kReach);
    hi[d] = Cell(q[d] + kReach);
  }
  const double reach2 = kReach * kReach;
  // The squared distance from the line's point to a cell's span along one axis.
  auto gap2 = [](double v, int cell) {
    const double a = kCellOrigin + cell * kCellSize, b = a + kCellSize;
    const double g = v < a ? a - v : (v > b ? v - b : 0);
    return g * g;
  };
  for (int k = lo[2]; k <= hi[2]; ++k) {
    const double gz = gap2(qz, k);
    if (gz > reach2) continue;
    for (int j = lo[1]; j <= hi[1]; ++j) {
      const double gyz = gz + gap2(qy, j);
      if (gyz > reach2) continue;
      for (int i = lo[0]; i <= hi[0]; ++i) {
        if (gyz + gap2(qx, i) > reach2) continue;
        const std::size_t c = CellIndex(i, j, k);
        for (uint32_t e = cellStart_[c]; e < cellStart_[c + 1]; ++e) {
          const End& end = ends_[e];
          const double dot = qx * end.x + qy * end.y + qz * end.z;
          if (dot <= kSureOut) continue;
          const Axis& a = axes_[static_cast<std::size_t>(end.axis)];
          if (dot >= kSureIn || WithinCountingCone(plunge, azimuth, a.plunge, a.azimuth))
            found.push_back(end.axis);
        }
      }
    }
  }
}

}  // namespace tv
