/*
 * Turns the counts of a long pass into movements of a progress bar, few enough not to slow the
 * pass. The bar's range can be split: a lead part filled by ShowLead, then the steps, which
 * BarValue squeezes into the rest. Both parts move next_, the bar value that the next redraw waits
 * for, so the lead has to run before the steps.
 */
#include "density/Progress.h"

#include <algorithm>
#include <cmath>

namespace tv {

StageProgress StagePart(const StageProgress& whole, int k, int n) {
  if (!whole || n <= 0) return {};
  return [whole, k, n](int64_t done, int64_t all) {
    if (all <= 0) return;
    constexpr int64_t kScale = 1 << 20;
    const int64_t within = std::clamp<int64_t>(done * kScale / all, 0, kScale);
    // Stages count from 0: stage 1 of 4, half done, reports 1.5 * 2^20 of 4 * 2^20, which is 37.5
    // % of the whole.
    whole(static_cast<int64_t>(k) * kScale + within, static_cast<int64_t>(n) * kScale);
  };
}

PassProgress::PassProgress(int32_t minimum, int32_t maximum, double leadShare)
    : stride_(std::max<int64_t>(1, (static_cast<int64_t>(maximum) - minimum) / 200)),
      next_(minimum),
      minimum_(minimum),
      maximum_(maximum),
      last_(static_cast<int64_t>(maximum) - 1),
      lead_(0),
      bar_(minimum, maximum, minimum) {
  const int64_t range = static_cast<int64_t>(maximum) - minimum;
  if (leadShare > 0 && range > 0)
    lead_ =
        static_cast<int64_t>(std::lround(std::min(leadShare, 1.0) * static_cast<double>(range)));
}

int64_t PassProgress::BarValue(int32_t value) const {
  if (lead_ == 0) return value;
  const int64_t range = static_cast<int64_t>(maximum_) - minimum_;
  const int64_t step = static_cast<int64_t>(value) - minimum_;
  // With steps 0..1000 and a lead of 300, step 500 gives 300 + 500 * 700 / 1000 = 650. A lead
  // above 0 implies a range above 0, so the division holds.
  return minimum_ + lead_ + step * (range - lead_) / range;
}

bool PassProgress::Due(int32_t value) const { return BarValue(value) >= next_ || value == last_; }

void PassProgress::ShowValue(int32_t value) {
  const int64_t bar = BarValue(value);
  bar_.Show(static_cast<int32_t>(bar));
  next_ = bar + stride_;
}

void PassProgress::ShowLead(int64_t done, int64_t all) {
  if (lead_ == 0 || all <= 0) return;
  const int64_t bar = minimum_ + lead_ * std::clamp<int64_t>(done, 0, all) / all;
  if (bar < next_) return;
  bar_.Show(static_cast<int32_t>(bar));
  next_ = bar + stride_;
}

void PassProgress::Finish() { bar_.Hide(); }

}  // namespace tv
