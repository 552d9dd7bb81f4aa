#pragma once
// The main window's progress bar over a pass of many small steps. A pass of a
// million steps would spend longer redrawing the bar than working, so a value
// is passed on only when it has moved by a two-hundredth of the range, and at
// the last step.
#include <cstdint>

namespace tv {

class PassProgress {
 public:
  // Shows the bar over minimum..maximum in place of the orientation readout.
  PassProgress(int32_t minimum, int32_t maximum);
  // Whether `value` is due to be shown; the caller then shows it (with its
  // status text) through ShowValue.
  bool Due(int32_t value) const;
  void ShowValue(int32_t value);
  // Hides the bar and shows the readout again.
  void Finish();

 private:
  int64_t stride_;
  int64_t next_;
  int32_t minimum_, maximum_;
  int64_t last_;
};

}  // namespace tv
