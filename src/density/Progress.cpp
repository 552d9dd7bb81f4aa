#include "density/Progress.h"

#include <algorithm>

#include "Hooks.h"

namespace tv {

PassProgress::PassProgress(int32_t minimum, int32_t maximum)
    : stride_(std::max<int64_t>(1, (static_cast<int64_t>(maximum) - minimum) / 200)),
      next_(minimum),
      minimum_(minimum),
      maximum_(maximum),
      last_(static_cast<int64_t>(maximum) - 1) {
  hook::ShowProgressBar(true, minimum, maximum, minimum);
}

bool PassProgress::Due(int32_t value) const { return value >= next_ || value == last_; }

void PassProgress::ShowValue(int32_t value) {
  hook::ShowProgressBar(true, minimum_, maximum_, value);
  next_ = static_cast<int64_t>(value) + stride_;
}

void PassProgress::Finish() { hook::ShowProgressBar(false); }

}  // namespace tv
