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

int32_t DrawnRowBound(const PlotRecord& r) { return CountsFaults(r) ? r.NumRows : r.NumData; }

int32_t DataCountStep(const PlotRecord& r, const PointArrays& points, long long i, bool before,
                      bool now) {
  const int32_t step = static_cast<int32_t>(now) - static_cast<int32_t>(before);
  if (step == 0 || !CountsFaults(r) || i < 1 || i > r.NumRows) return step;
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
