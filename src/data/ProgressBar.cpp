#include "data/ProgressBar.h"

#include "Hooks.h"

namespace tv {

ProgressBar::ProgressBar(int32_t minimum, int32_t maximum, int32_t value)
    : minimum_(minimum), maximum_(maximum) {
  hook::ShowProgressBar(true, minimum, maximum, value);
}

ProgressBar::~ProgressBar() {
  try {
    Hide();
  } catch (...) {
    // A window that failed to take its bar down cannot be helped from here.
  }
}

void ProgressBar::Show(int32_t value) const {
  if (shown_) hook::ShowProgressBar(true, minimum_, maximum_, value);
}

void ProgressBar::Hide() {
  if (!shown_) return;
  shown_ = false;
  hook::ShowProgressBar(false);
}

}  // namespace tv
