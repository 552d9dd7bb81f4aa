#pragma once
// The main window's progress bar over one pass, shown for as long as the object
// lives: a pass left by a failure or an exception takes its bar down as one
// that ends well does.
#include <cstdint>

namespace tv {

class ProgressBar {
 public:
  // Shows the bar over minimum..maximum at `value`.
  ProgressBar(int32_t minimum, int32_t maximum, int32_t value);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Moves the bar to `value`; nothing once it is down.
  void Show(int32_t value) const;
  // Takes the bar down; later calls do nothing.
  void Hide();

 private:
  int32_t minimum_, maximum_;
  bool shown_ = true;
};

}  // namespace tv
