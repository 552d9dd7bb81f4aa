#include "density/PointDensities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "AppState.h"
#include "data/ShownPoints.h"
#include "data/WorkerPool.h"
#include "density/CountingCone.h"
#include "density/Progress.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

// Rows of a pass are shared out in parts of this many.
constexpr int32_t kPartRows = 1 << 13;
// Plots of this many rows or more show the stages before the counting too.
constexpr int32_t kLeadFromRows = 1 << 16;
// An angle surely within the counting cone, whatever the rounding of its test.
constexpr double kSurelyWithin = static_cast<double>(kCountingCone) - 1e-6;
// Axes are found in this many parts of their key space side by side.
constexpr int kKeyParts = 16;
// The stages before the counting report their progress after this many rows.
constexpr int32_t kReportRows = 1 << 17;

uint64_t AxisKey(const DensityRow& d) {
  const float absPlunge = std::fabs(d.plunge);
  uint32_t p = 0, a = 0;
  std::memcpy(&p, &absPlunge, sizeof p);
  std::memcpy(&a, &d.azimuth, sizeof a);
  return static_cast<uint64_t>(p) << 32 | a;
}

uint64_t Mix(uint64_t key) {
  key ^= key >> 31;
  key *= 0x9E3779B97F4A7C15ull;
  return key ^ (key >> 29);
}

void SideBySide(WorkerPool* pool, int32_t from, int32_t to,
                const std::function<void(int32_t, int32_t)>& rows) {
  RunRows(pool, from, to, kPartRows, rows);
}

// The distinct axes of the valid rows 1..last, each the exact pair of single
// reals (absolute plunge, azimuth) with the number of rows on it, and the axis
// of every row (-1 for an invalid one). Keys are shared out among parts by
// their hash, so that each part numbers the axes of its own keys alone.
void FindAxes(const std::vector<DensityRow>& rows, int32_t last, WorkerPool* pool,
              std::vector<int32_t>& axisOf, std::vector<CountedAxis>& axes,
              const StageProgress& lead) {
  // Made a block at a time, as the keys are read: first touching the memory
  // of millions of rows takes long enough to want its progress shown.
  const std::size_t n = static_cast<std::size_t>(last) + 1;
  axisOf.clear();
  axisOf.reserve(n);
  std::vector<uint64_t> keys;
  std::vector<uint8_t> partOf;
  keys.reserve(n);
  partOf.reserve(n);
  auto ready = [&](int32_t, int32_t to) {
    const std::size_t size = static_cast<std::size_t>(to) + 1;
    axisOf.resize(size, -1);
    keys.resize(size, 0);
    partOf.resize(size, 0);
  };
  ready(0, 0);
  RunRowsReporting(
      pool, 1, last, kPartRows, kReportRows,
      [&](int32_t from, int32_t to) {
        for (int32_t r = from; r <= to; ++r) {
          const DensityRow& d = rows[static_cast<std::size_t>(r)];
          if (!d.valid) continue;
          keys[static_cast<std::size_t>(r)] = AxisKey(d);
          partOf[static_cast<std::size_t>(r)] =
              static_cast<uint8_t>(Mix(keys[static_cast<std::size_t>(r)]) >> 60);
        }
      },
      StagePart(lead, 0, 3), ready);
  // Each part's axes and its table of their keys, kept from block to block.
  struct Part {
    std::vector<CountedAxis> mine;
    std::vector<uint64_t> slotKeys = std::vector<uint64_t>(1024);
    std::vector<int32_t> slotAxis = std::vector<int32_t>(1024, -1);
  };
  std::vector<Part> found(kKeyParts);
  auto findPart = [&](int part, int32_t first, int32_t end) {
    std::vector<CountedAxis>& mine = found[static_cast<std::size_t>(part)].mine;
    std::vector<uint64_t>& slotKeys = found[static_cast<std::size_t>(part)].slotKeys;
    std::vector<int32_t>& slotAxis = found[static_cast<std::size_t>(part)].slotAxis;
    for (int32_t r = first; r <= end; ++r) {
      const std::size_t row = static_cast<std::size_t>(r);
      if (partOf[row] != part || !rows[row].valid) continue;
      if ((mine.size() + 1) * 2 > slotAxis.size()) {
        std::vector<uint64_t> oldKeys(slotKeys.size() * 2);
        std::vector<int32_t> oldAxis(slotAxis.size() * 2, -1);
        oldKeys.swap(slotKeys);
        oldAxis.swap(slotAxis);
        const std::size_t mask = slotAxis.size() - 1;
        for (std::size_t k = 0; k < oldAxis.size(); ++k) {
          if (oldAxis[k] < 0) continue;
          std::size_t h = Mix(oldKeys[k]) & mask;
          while (slotAxis[h] >= 0) h = (h + 1) & mask;
          slotKeys[h] = oldKeys[k];
          slotAxis[h] = oldAxis[k];
        }
      }
      const uint64_t key = keys[row];
      const std::size_t mask = slotAxis.size() - 1;
      std::size_t h = Mix(key) & mask;
      while (slotAxis[h] >= 0 && slotKeys[h] != key) h = (h + 1) & mask;
      if (slotAxis[h] < 0) {
        slotKeys[h] = key;
        slotAxis[h] = static_cast<int32_t>(mine.size());
        mine.push_back(CountedAxis{rows[row].plunge, rows[row].azimuth, 0});
      }
      ++mine[static_cast<std::size_t>(slotAxis[h])].count;
      axisOf[row] = slotAxis[h];
    }
  };
  const StageProgress finding = StagePart(lead, 1, 3);
  for (int32_t first = 1; first <= last; first += kReportRows) {
    const int32_t end = std::min(last, first + kReportRows - 1);
    if (pool) {
      pool->Run(kKeyParts, [&](int part) { findPart(part, first, end); });
    } else {
      for (int part = 0; part < kKeyParts; ++part) findPart(part, first, end);
    }
    if (finding) finding(end, last);
  }
  std::vector<int32_t> firstOf(kKeyParts + 1, 0);
  for (int part = 0; part < kKeyParts; ++part)
    firstOf[static_cast<std::size_t>(part) + 1] =
        firstOf[static_cast<std::size_t>(part)] +
        static_cast<int32_t>(found[static_cast<std::size_t>(part)].mine.size());
  axes.clear();
  axes.reserve(static_cast<std::size_t>(firstOf.back()));
  for (const Part& part : found) axes.insert(axes.end(), part.mine.begin(), part.mine.end());
  RunRowsReporting(
      pool, 1, last, kPartRows, kReportRows,
      [&](int32_t from, int32_t to) {
        for (int32_t r = from; r <= to; ++r) {
          int32_t& axis = axisOf[static_cast<std::size_t>(r)];
          if (axis >= 0) axis += firstOf[partOf[static_cast<std::size_t>(r)]];
        }
      },
      StagePart(lead, 2, 3));
}

// What both passes share: the rows' axes, the walk's groups and what each
// group adds to the count of its first row's axis.
struct Walk {
  std::unique_ptr<WorkerPool> pool;
  std::vector<int32_t> axisOf;
  std::vector<CountedAxis> axes;
  std::vector<int32_t> groupStart;  // and one past the last group
  std::vector<int32_t> extra;       // by group
  std::vector<int32_t> firstRowOf;  // the axes to count, by the row that meets each first
  int32_t Groups() const { return static_cast<int32_t>(groupStart.size()) - 1; }
};

// The walk runs from row 1 to the first group whose first row is invalid;
// the groups are runs of rows at one position. Data on one axis share its
// count, taken about the first row that meets the axis first in a group; the
// group's own rows count whole, so a group adds each of them the axis count
// leaves out.
void PrepareWalk(const std::vector<DensityRow>& rows, int32_t last, Walk& walk,
                 const StageProgress& lead) {
  if (last >= 2 * kPartRows) walk.pool = std::make_unique<WorkerPool>(0);
  FindAxes(rows, last, walk.pool.get(), walk.axisOf, walk.axes, StagePart(lead, 0, 3));
  std::vector<int32_t>& groupStart = walk.groupStart;
  const StageProgress grouping = StagePart(lead, 1, 3);
  int32_t reportAt = kReportRows;
  for (int32_t g = 1; g <= last && rows[static_cast<std::size_t>(g)].valid;) {
    if (grouping && g >= reportAt) {
      grouping(g, last);
      reportAt = g + kReportRows;
    }
    groupStart.push_back(g);
    const DensityRow& first = rows[static_cast<std::size_t>(g)];
    int32_t end = g + 1;
    while (end <= last && rows[static_cast<std::size_t>(end)].x == first.x &&
           rows[static_cast<std::size_t>(end)].y == first.y)
      ++end;
    g = end;
    if (g > last || !rows[static_cast<std::size_t>(g)].valid) groupStart.push_back(g);
  }
  if (groupStart.empty()) return;
  std::vector<char> met(walk.axes.size(), 0);
  for (int32_t k = 0; k < walk.Groups(); ++k) {
    const int32_t g = groupStart[static_cast<std::size_t>(k)];
    char& seen = met[static_cast<std::size_t>(walk.axisOf[static_cast<std::size_t>(g)])];
    if (!seen) walk.firstRowOf.push_back(g);
    seen = 1;
  }
  walk.extra.assign(static_cast<std::size_t>(walk.Groups()), 0);
  const auto extras = [&](int32_t from, int32_t to) {
    for (int32_t k = from; k <= to; ++k) {
      const int32_t i = groupStart[static_cast<std::size_t>(k)];
      const int32_t end = groupStart[static_cast<std::size_t>(k) + 1];
      const DensityRow& first = rows[static_cast<std::size_t>(i)];
      int32_t extra = 0;
      for (int32_t m = i + 1; m < end; ++m) {
        const DensityRow& d = rows[static_cast<std::size_t>(m)];
        // Close lines (a group's lie within a pixel or so, and data on one
        // axis at none) are surely within the cone: the angle between two
        // lines is at most the difference of their plunges plus that of their
        // azimuths.
        const double apart = std::fabs(std::fabs(static_cast<double>(first.plunge)) -
                                       std::fabs(static_cast<double>(d.plunge))) +
                             std::fabs(static_cast<double>(first.azimuth) - d.azimuth);
        const bool in =
            d.valid && (apart <= kSurelyWithin ||
                        WithinCountingCone(first.plunge, first.azimuth, d.plunge, d.azimuth));
        if (!in) ++extra;
      }
      walk.extra[static_cast<std::size_t>(k)] = extra;
    }
  };
  RunRowsReporting(walk.pool.get(), 0, walk.Groups() - 1, kPartRows, kReportRows, extras,
                   StagePart(lead, 2, 3));
}

// The counts of the axes firstRowOf[from..to), exactly.
void CountAxes(const std::vector<DensityRow>& rows, const Walk& walk, const ConeCounter& counter,
               int32_t from, int32_t to, std::vector<int32_t>& axisCount) {
  for (int32_t k = from; k < to; ++k) {
    const std::size_t row = static_cast<std::size_t>(walk.firstRowOf[static_cast<std::size_t>(k)]);
    axisCount[static_cast<std::size_t>(walk.axisOf[row])] =
        static_cast<int32_t>(counter.Count(rows[row].plunge, rows[row].azimuth));
  }
}

}  // namespace

std::vector<int32_t> PointDensityCounts(const std::vector<DensityRow>& rows, int32_t bound,
                                        const std::function<void(int32_t)>& onRow) {
  std::vector<int32_t> counts(rows.size(), 0);
  const int32_t last = std::min<int32_t>(bound, static_cast<int32_t>(rows.size()) - 1);
  if (last < 1) return counts;
  Walk walk;
  PrepareWalk(rows, last, walk, {});
  if (walk.Groups() <= 0) return counts;
  const ConeCounter counter(walk.axes, walk.pool.get());

  std::vector<int32_t> axisCount(walk.axes.size(), -1);
  constexpr int32_t kAxesPerPart = 256;
  const auto needed = static_cast<int32_t>(walk.firstRowOf.size());
  // A block at a time, so that the progress moves with the rows reached.
  const int32_t axesPerBlock = walk.pool ? std::max(1, needed / 150) : needed;
  for (int32_t block = 0; block < needed; block += axesPerBlock) {
    const int32_t blockEnd = std::min(needed, block + axesPerBlock);
    if (onRow) onRow(walk.firstRowOf[static_cast<std::size_t>(block)]);
    if (walk.pool) {
      walk.pool->Run((blockEnd - block - 1) / kAxesPerPart + 1, [&](int part) {
        const int32_t from = block + part * kAxesPerPart;
        CountAxes(rows, walk, counter, from, std::min(blockEnd, from + kAxesPerPart), axisCount);
      });
    } else {
      CountAxes(rows, walk, counter, block, blockEnd, axisCount);
    }
  }
  for (int32_t k = 0; k < walk.Groups(); ++k) {
    const int32_t i = walk.groupStart[static_cast<std::size_t>(k)];
    const int32_t count =
        axisCount[static_cast<std::size_t>(walk.axisOf[static_cast<std::size_t>(i)])] +
        walk.extra[static_cast<std::size_t>(k)];
    for (int32_t m = i; m < walk.groupStart[static_cast<std::size_t>(k) + 1]; ++m)
      counts[static_cast<std::size_t>(m)] = count;
  }
  return counts;
}

namespace {

// The counts at which the class changes: 1, 2, then the first count of each
// class above; a count below 1 has none.
std::vector<int64_t> ClassSteps(int32_t numData, float base, int64_t most) {
  std::vector<int64_t> steps = {1, 2};
  auto classOf = [&](int64_t count) {
    const auto c = static_cast<int32_t>(count);
    return PointDensityClass(c, PointDensity(c, numData), base);
  };
  while (steps.back() < most) {
    // The class only grows with the count: the first count beyond this class.
    const int32_t current = classOf(steps.back());
    int64_t low = steps.back(), high = most + 1;
    while (high - low > 1) {
      const int64_t mid = low + (high - low) / 2;
      (classOf(mid) == current ? low : high) = mid;
    }
    if (high > most) break;
    steps.push_back(high);
  }
  return steps;
}

// One line whose count is wanted: its place, and the least and most its
// groups add to the count.
struct Query {
  float plunge = 0, azimuth = 0;
  double px = 0, py = 0;
  bool line = false;
  int32_t fewest = 0, most = 0;
  int32_t low = 0, high = -1;  // bounds on its axis count once settled
};

// Queries by the cells of a quadtree over the projection: a cell of level l
// is one of 4^l, its queries those whose code begins with its number.
constexpr int kQuadLevels = 10;

uint32_t Spread(uint32_t v) {
  v &= 0x3FF;
  v = (v | (v << 8)) & 0x00FF00FF;
  v = (v | (v << 4)) & 0x0F0F0F0F;
  v = (v | (v << 2)) & 0x33333333;
  v = (v | (v << 1)) & 0x55555555;
  return v;
}

uint32_t QuadCode(double px, double py) {
  constexpr double kSide = 1 << kQuadLevels;
  const auto cell = [](double v) {
    return static_cast<uint32_t>(std::clamp((v + 1) / 2 * kSide, 0.0, kSide - 1));
  };
  return Spread(cell(px)) | Spread(cell(py)) << 1;
}

}  // namespace

DensityClasses PointDensityClasses(const std::vector<DensityRow>& rows, int32_t bound,
                                   int32_t numData, const std::function<void(int32_t)>& onRow,
                                   const StageProgress& lead) {
  DensityClasses result;
  result.classOf.assign(rows.size(), -1);
  const int32_t last = std::min<int32_t>(bound, static_cast<int32_t>(rows.size()) - 1);
  if (last < 1 || numData <= 0) return result;
  Walk walk;
  PrepareWalk(rows, last, walk, StagePart(lead, 0, 2));
  if (walk.Groups() <= 0) return result;
  const StageProgress counting = StagePart(lead, 1, 2);
  const ConeCounter counter(walk.axes, walk.pool.get());
  if (counting) counting(1, 3);
  const float base = PointDensityBase(numData);
  const std::vector<int64_t> steps = ClassSteps(numData, base, static_cast<int64_t>(last) + 1);
  auto stepOf = [&steps](int64_t count) {
    return std::upper_bound(steps.begin(), steps.end(), count) - steps.begin();
  };
  // The class of the counts below the first step (none) and from each step on.
  std::vector<int32_t> classOfStep = {-1};
  for (const int64_t step : steps) {
    const auto count = static_cast<int32_t>(step);
    classOfStep.push_back(PointDensityClass(count, PointDensity(count, numData), base));
  }

  // The queries, one per axis to count.
  const auto n = static_cast<int32_t>(walk.firstRowOf.size());
  std::vector<Query> queries(static_cast<std::size_t>(n));
  std::vector<int32_t> queryOf(walk.axes.size(), -1);
  for (int32_t k = 0; k < n; ++k) {
    const std::size_t row = static_cast<std::size_t>(walk.firstRowOf[static_cast<std::size_t>(k)]);
    queryOf[static_cast<std::size_t>(walk.axisOf[row])] = k;
    Query& q = queries[static_cast<std::size_t>(k)];
    q.plunge = rows[row].plunge;
    q.azimuth = rows[row].azimuth;
    q.fewest = INT32_MAX;
    q.most = INT32_MIN;
  }
  if (counting) counting(2, 3);
  for (int32_t g = 0; g < walk.Groups(); ++g) {
    const int32_t axis =
        walk.axisOf[static_cast<std::size_t>(walk.groupStart[static_cast<std::size_t>(g)])];
    Query& q = queries[static_cast<std::size_t>(queryOf[static_cast<std::size_t>(axis)])];
    q.fewest = std::min(q.fewest, walk.extra[static_cast<std::size_t>(g)]);
    q.most = std::max(q.most, walk.extra[static_cast<std::size_t>(g)]);
  }

  // Queries in quadtree order; lines that are no line count nothing.
  std::vector<uint32_t> codes(static_cast<std::size_t>(n));
  SideBySide(walk.pool.get(), 0, n - 1, [&](int32_t from, int32_t to) {
    for (int32_t k = from; k <= to; ++k) {
      Query& q = queries[static_cast<std::size_t>(k)];
      const std::size_t row =
          static_cast<std::size_t>(walk.firstRowOf[static_cast<std::size_t>(k)]);
      q.line = counter.Place(walk.axisOf[row], q.px, q.py);
      if (!q.line) q.low = q.high = 0;
      codes[static_cast<std::size_t>(k)] = q.line ? QuadCode(q.px, q.py) : 0;
    }
  });
  constexpr std::size_t kCodes = std::size_t{1} << (2 * kQuadLevels);
  std::vector<int32_t> codeStart(kCodes + 1, 0);
  for (int32_t k = 0; k < n; ++k)
    if (queries[static_cast<std::size_t>(k)].line)
      ++codeStart[codes[static_cast<std::size_t>(k)] + 1];
  for (std::size_t c = 1; c <= kCodes; ++c) codeStart[c] += codeStart[c - 1];
  std::vector<int32_t> order(static_cast<std::size_t>(codeStart[kCodes]));
  {
    std::vector<int32_t> next(codeStart.begin(), codeStart.end() - 1);
    for (int32_t k = 0; k < n; ++k)
      if (queries[static_cast<std::size_t>(k)].line)
        order[static_cast<std::size_t>(next[codes[static_cast<std::size_t>(k)]]++)] = k;
  }

  // A cell's queries settle together when the bounds of the cone about every
  // line of the cell, plus what their groups add, lie within one class.
  auto settleCell = [&](auto& self, int level, uint32_t number, int grid) -> void {
    const int shift = 2 * (kQuadLevels - level);
    const int32_t from = codeStart[static_cast<std::size_t>(number) << shift];
    const int32_t to = codeStart[static_cast<std::size_t>(number + 1) << shift];
    if (from == to) return;
    if (to - from == 1 || level == kQuadLevels) {
      for (int32_t at = from; at < to; ++at) {
        Query& q = queries[static_cast<std::size_t>(order[static_cast<std::size_t>(at)])];
        const ConeCounter::Bounds b = counter.Bound(
            q.plunge, q.azimuth,
            [&](int64_t low, int64_t high) {
              return stepOf(low + q.fewest) == stepOf(high + q.most);
            },
            grid);
        q.low = static_cast<int32_t>(b.low);
        q.high = static_cast<int32_t>(b.high);
      }
      return;
    }
    // The cell's square, its centre and how far its lines lie from the centre.
    const double side = 2.0 / (1 << level);
    uint32_t cx = 0, cy = 0;
    for (int bit = 0; bit < level; ++bit) {
      cx |= ((number >> (2 * bit)) & 1u) << bit;
      cy |= ((number >> (2 * bit + 1)) & 1u) << bit;
    }
    const double left = -1 + cx * side, low = -1 + cy * side;
    if (level >= 4) {
      const double nearX = std::clamp(0.0, left, left + side),
                   nearY = std::clamp(0.0, low, low + side);
      // The projection stretches angles by at most 2 / (1 + r^2) at radius r.
      const double stretch = 2 / (1 + nearX * nearX + nearY * nearY);
      const double spread = stretch * side * 0.70710678118654757 * (1 + 1e-9) + 1e-12;
      int32_t fewest = INT32_MAX, most = INT32_MIN;
      for (int32_t at = from; at < to; ++at) {
        const Query& q = queries[static_cast<std::size_t>(order[static_cast<std::size_t>(at)])];
        fewest = std::min(fewest, q.fewest);
        most = std::max(most, q.most);
      }
      double x = 0, y = 0, z = 0;
      ConeCounter::Unproject(left + side / 2, low + side / 2, x, y, z);
      // A smaller cell starts from the grid its parent ended on.
      const ConeCounter::Bounds b = counter.BoundAround(
          x, y, z, spread,
          [&](int64_t lo, int64_t hi) { return stepOf(lo + fewest) == stepOf(hi + most); }, grid);
      if (stepOf(b.low + fewest) == stepOf(b.high + most)) {
        for (int32_t at = from; at < to; ++at) {
          Query& q = queries[static_cast<std::size_t>(order[static_cast<std::size_t>(at)])];
          q.low = static_cast<int32_t>(b.low);
          q.high = static_cast<int32_t>(b.high);
        }
        return;
      }
    }
    for (uint32_t child = 0; child < 4; ++child) self(self, level + 1, number * 4 + child, grid);
  };
  // The cells of one level, a block of about equal numbers of queries at a
  // time side by side, so that the progress moves.
  constexpr int kBlockLevel = 6;
  constexpr uint32_t kBlockCells = 1u << (2 * kBlockLevel);
  constexpr int kBlockShift = 2 * (kQuadLevels - kBlockLevel);
  const int32_t total = codeStart[kCodes];
  const int32_t perBlock = std::max(1, total / 150);
  if (onRow) onRow(1);
  for (uint32_t block = 0; block < kBlockCells;) {
    uint32_t end = block + 1;
    while (end < kBlockCells && codeStart[static_cast<std::size_t>(end) << kBlockShift] -
                                        codeStart[static_cast<std::size_t>(block) << kBlockShift] <
                                    perBlock)
      ++end;
    auto cell = [&](int k) {
      settleCell(settleCell, kBlockLevel, block + static_cast<uint32_t>(k), 0);
    };
    if (walk.pool) {
      walk.pool->Run(static_cast<int>(end - block), cell);
    } else {
      for (int k = 0; k < static_cast<int>(end - block); ++k) cell(k);
    }
    if (onRow) {
      const int32_t done = codeStart[static_cast<std::size_t>(end) << kBlockShift];
      onRow(static_cast<int32_t>(1 + static_cast<int64_t>(last - 1) * done / std::max(1, total)));
    }
    block = end;
  }

  // The largest count. The highest count some group must reach is a floor
  // to it; the lines whose bounds reach highest are counted, which lifts the
  // floor, and every other line whose bounds still reach above it is bounded
  // again on a finer grid, side by side, until none does.
  std::vector<int8_t> levelOf(static_cast<std::size_t>(n),
                              -1);  // the grid a query's bounds came from
  auto refine = [&](const std::vector<int32_t>& which, bool exact) {
    constexpr int32_t kPerPart = 64;
    const auto count = static_cast<int32_t>(which.size());
    auto part = [&](int p) {
      for (int32_t at = p * kPerPart; at < std::min(count, (p + 1) * kPerPart); ++at) {
        const std::size_t k = static_cast<std::size_t>(which[static_cast<std::size_t>(at)]);
        Query& q = queries[k];
        // Lines left open by the coarse grids skip the coarsest.
        const int level =
            exact ? counter.Levels() - 1 : std::max<int>(levelOf[k] + 1, counter.Levels() - 3);
        levelOf[k] = static_cast<int8_t>(level);
        const ConeCounter::Bounds b = counter.BoundOn(q.plunge, q.azimuth, level);
        // A coarser grid's bounds may be the narrower on one side.
        q.low = std::max(q.low, static_cast<int32_t>(b.low));
        q.high = std::min(q.high, static_cast<int32_t>(b.high));
      }
    };
    const int parts = (count + kPerPart - 1) / kPerPart;
    if (walk.pool) {
      walk.pool->Run(parts, part);
    } else {
      for (int p = 0; p < parts; ++p) part(p);
    }
  };
  // The floor only rises: a line once below it stays below.
  std::vector<int32_t> open(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) open[static_cast<std::size_t>(k)] = k;
  int64_t most = 0;
  for (const Query& q : queries) most = std::max(most, static_cast<int64_t>(q.low) + q.most);
  auto reach = [&](int32_t k) {
    const Query& q = queries[static_cast<std::size_t>(k)];
    return static_cast<int64_t>(q.high) + q.most;
  };
  auto reachAbove = [&](std::vector<int32_t>& which) {
    for (const int32_t k : which) {
      const Query& q = queries[static_cast<std::size_t>(k)];
      most = std::max(most, static_cast<int64_t>(q.low) + q.most);
    }
    std::erase_if(which, [&](int32_t k) { return reach(k) <= most; });
    return !which.empty();
  };
  constexpr std::size_t kCountedFirst = 256;
  std::vector<int32_t> highest;
  while (reachAbove(open)) {
    highest.assign(open.begin(), open.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(open.size(), kCountedFirst)));
    if (open.size() > kCountedFirst) {
      std::vector<int32_t> sorted = open;
      std::nth_element(sorted.begin(), sorted.begin() + kCountedFirst, sorted.end(),
                       [&](int32_t a, int32_t b) { return reach(a) > reach(b); });
      highest.assign(sorted.begin(), sorted.begin() + kCountedFirst);
    }
    refine(highest, true);
    if (reachAbove(open)) refine(open, false);
  }
  result.mostCount = static_cast<int32_t>(std::max<int64_t>(most, 0));

  SideBySide(walk.pool.get(), 0, walk.Groups() - 1, [&](int32_t from, int32_t to) {
    for (int32_t g = from; g <= to; ++g) {
      const int32_t i = walk.groupStart[static_cast<std::size_t>(g)];
      const Query& q = queries[static_cast<std::size_t>(
          queryOf[static_cast<std::size_t>(walk.axisOf[static_cast<std::size_t>(i)])])];
      // Every count within the bounds has one class.
      const int32_t count = q.low + walk.extra[static_cast<std::size_t>(g)];
      const int32_t densityClass = classOfStep[static_cast<std::size_t>(stepOf(count))];
      for (int32_t m = i; m < walk.groupStart[static_cast<std::size_t>(g) + 1]; ++m)
        result.classOf[static_cast<std::size_t>(m)] = densityClass;
    }
  });
  return result;
}

float PointDensity(int32_t count, int32_t numData) {
  return static_cast<float>(static_cast<double>(static_cast<int64_t>(count) * 100) / numData);
}

float PointDensityBase(int32_t numData) {
  const float unit = static_cast<float>(100.0 / numData);
  return unit >= 1 ? std::floor(unit) : 1.0f;
}

int32_t PointDensityClass(int32_t count, float density, float base) {
  if (count == 1) return 0;
  if (density < base) return 2;
  const float ratio = density / base;
  return static_cast<int32_t>(std::floor(std::log(static_cast<double>(ratio)) / std::log(2.0))) + 3;
}

void CalcPointDensities() {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  PlotRecord& r = plots.gPlotData(plot);
  const int32_t numData = r.NumData;
  if (numData <= 0) return;

  const float unit = static_cast<float>(100.0 / numData);
  float highest = unit;

  // A large plot's rows are read, and their axes found and grouped, before the
  // first is counted: half the bar goes to that.
  PassProgress progress(1, r.NumRows + 1, r.NumRows >= kLeadFromRows ? 0.5 : 0);
  const StageProgress lead = progress.Lead();
  const bool comma = DecimalIsComma();
  const int32_t bound = DrawnRowBound(r);
  const std::vector<DensityRow> rows = ReadDensityRows(r, plots.PointsOf(plot), plots.grdData(plot),
                                                       bound, comma, StagePart(lead, 0, 4));
  const DensityClasses classes = PointDensityClasses(
      rows, bound, numData,
      [&progress](int32_t row) {
        if (!progress.Due(row)) return;
        hook::ShowInfoLine(" Please wait - calculating point densities " + IntText(row));
        progress.ShowValue(row);
      },
      [&lead](int64_t done, int64_t all) { lead(all + 3 * done, 4 * all); });

  PointArrays* points = plots.HasPointArrays(plot) ? &plots.Points(plot) : nullptr;
  if (classes.mostCount >= 1) highest = std::max(highest, PointDensity(classes.mostCount, numData));
  for (std::size_t m = 1; m < rows.size(); ++m) {
    const int32_t densityClass = classes.classOf[m];
    if (densityClass < 0) continue;
    const int32_t datum = rows[m].datum;
    if (points && datum >= 0 && datum <= points->capacity())
      points->gPointDensityClass(datum) = densityClass;
  }
  r.MaxPointDensity = highest;

  hook::ShowInfoLine("");
  progress.Finish();
}

}  // namespace tv
