#include "data/ShownPoints.h"

#include <algorithm>

#include "data/DataKinds.h"
#include "data/PlotRecord.h"
#include "data/PointArrays.h"
#include "data/WorkerPool.h"
#include "geometry/Constants.h"

namespace tv {

namespace {

// The last main point whose arrays can answer: beyond it none holds the set.
int32_t LastAnswerable(const PlotRecord& r, const PointArrays& points, bool secondary) {
  int32_t last = std::min(r.NumRows, points.capacity());
  if (secondary) last = std::min(last, points.secCapacity());
  return last;
}

// Words of this many bits are filled side by side, a part at a time.
constexpr int32_t kPartWords = 1 << 10;

}  // namespace

bool ShowsSecondarySet(const PlotRecord& r) {
  return r.UseSecondary != kFalse16 && r.SecondaryDataType != SecondaryDataType::kNone;
}

bool MainPointHoldsShownSet(const PlotRecord& r, const PointArrays& points, long long i) {
  return ShownInOrder(r, points).Holds(i);
}

ShownInOrder::ShownInOrder(const PlotRecord& r, const PointArrays& points)
    : points_(&points),
      secondary_(ShowsSecondarySet(r)),
      last_(LastAnswerable(r, points, secondary_)) {}

ShownMainPoints::ShownMainPoints(const PlotRecord& r, const PointArrays& points, int32_t first,
                                 int32_t last, WorkerPool* pool) {
  const bool secondary = ShowsSecondarySet(r);
  first_ = std::max(first, 1);
  last_ = std::min(last, LastAnswerable(r, points, secondary));
  if (first_ > last_) return;
  base_ = first_ & ~int64_t{63};
  const auto words = static_cast<int32_t>(((last_ - base_) >> 6) + 1);
  bits_.assign(static_cast<std::size_t>(words), 0);
  // Each word is made in a register from the points it stands for, read a
  // run at a time; the parts write words apart, so they can be made side by
  // side.
  auto fill = [&](int32_t fromWord, int32_t toWord) {
    int64_t i = std::max(base_ + (int64_t{fromWord} << 6), first_);
    const int64_t end = std::min(base_ + (int64_t{toWord} << 6) + 63, last_);
    while (i <= end) {
      const ConstPointRun run =
          points.Run(static_cast<int32_t>(i), static_cast<int32_t>(end - i + 1));
      if (run.count <= 0) break;
      for (int32_t k = 0; k < run.count;) {
        const auto at = static_cast<uint64_t>(i + k - base_);
        const int32_t from = static_cast<int32_t>(at & 63);
        const int32_t n = std::min(64 - from, run.count - k);
        uint64_t word = 0;
        if (secondary) {
          for (int32_t j = 0; j < n; ++j)
            word |= static_cast<uint64_t>((run.dip[k + j] != kMissing) &
                                          (run.secDip[k + j] != kMissing) &
                                          (run.secAz[k + j] != kMissing))
                    << (from + j);
        } else {
          for (int32_t j = 0; j < n; ++j)
            word |= static_cast<uint64_t>(run.dip[k + j] != kMissing) << (from + j);
        }
        bits_[at >> 6] |= word;
        k += n;
      }
      i += run.count;
    }
  };
  RunRows(pool, 0, words - 1, kPartWords, fill);
}

bool HoldsBothSets(const PointArrays& points, long long i) {
  return i >= 1 && i <= points.capacity() && points.gDataDip(i) != kMissing &&
         i <= points.secCapacity() && points.gSecDip(i) != kMissing && points.gSecAz(i) != kMissing;
}

bool CountsFaults(const PlotRecord& r) { return r.AxisLabel == kBothAxesLabel; }

int32_t PairedAxisRows(const PlotRecord& r) {
  if (!CountsFaults(r)) return 0;
  return std::clamp(std::min(r.FaultAxisRows, r.NumRows), 0, INT32_MAX - 1) & ~1;
}

int32_t FindFaultAxisRows(const PlotRecord& r, const PointArrays& points) {
  const ShownInOrder shown(r, points);
  const int32_t pairs = std::min(r.NumRows, points.capacity()) / 2;
  // counts[m]: the count with the first m pairs taken as faults. Taking one
  // more pair lowers it by one where both its rows are drawn.
  std::vector<int32_t> counts(static_cast<std::size_t>(pairs) + 1);
  counts[0] = CountDrawnMainPoints(r, points);
  for (int32_t m = 1; m <= pairs; ++m)
    counts[static_cast<std::size_t>(m)] =
        counts[static_cast<std::size_t>(m - 1)] -
        static_cast<int32_t>(shown.Holds(2 * m - 1) && shown.Holds(2 * m));
  int32_t low = 0, high = pairs;
  const auto first = std::find(counts.begin(), counts.end(), r.NumData);
  if (first != counts.end()) {
    low = static_cast<int32_t>(first - counts.begin());
    high = low;
    while (high < pairs && counts[static_cast<std::size_t>(high) + 1] == r.NumData) ++high;
  }
  // From the first choice that gives the count (from none where none does),
  // a pair is taken for a fault's where a row is drawn as its axis would be,
  // and none after a row drawn as no axis of its place.
  int32_t taken = low;
  for (int32_t m = low + 1; m <= high; ++m) {
    const int32_t p = points.gDataDip(2 * m - 1), t = points.gDataDip(2 * m);
    const bool pHeld = p != kMissing, tHeld = t != kMissing;
    if ((pHeld && p < 0) || (tHeld && t > 0)) break;
    if (pHeld || tHeld) taken = m;
  }
  return 2 * taken;
}

int32_t DrawnRowBound(const PlotRecord& r) { return CountsFaults(r) ? r.NumRows : r.NumData; }

int32_t DataCountStep(const PlotRecord& r, const PointArrays& points, long long i, bool before,
                      bool now) {
  const int32_t step = static_cast<int32_t>(now) - static_cast<int32_t>(before);
  if (step == 0 || i < 1 || i > PairedAxisRows(r)) return step;
  const long long other = i % 2 == 1 ? i + 1 : i - 1;
  return MainPointHoldsShownSet(r, points, other) ? 0 : step;
}

int32_t CountDrawnMainPoints(const PlotRecord& r, const PointArrays& points) {
  const ShownInOrder shown(r, points);
  int32_t count = 0;
  for (int32_t i = 1; i <= r.NumRows; ++i) count += static_cast<int32_t>(shown.Holds(i));
  return count;
}

}  // namespace tv
