#pragma once
// The main window's progress bar over a pass of many small steps. A pass of a
// million steps would spend longer redrawing the bar than working, so a value
// is passed on only when it has moved by a two-hundredth of the range, and at
// the last step.
#include <cstdint>
#include <functional>

#include "data/ProgressBar.h"

namespace tv {

// How far a stage of work has got, done of all; called on the pass's own
// thread now and then, so that a long stage keeps the bar moving.
using StageProgress = std::function<void(int64_t done, int64_t all)>;

// Stage k of n of a larger stage, each taking an equal share of it.
StageProgress StagePart(const StageProgress& whole, int k, int n);

class PassProgress {
 public:
  // Shows the bar over minimum..maximum in place of the orientation readout.
  // With a lead share above 0, that share of the bar goes to the stages of
  // work before the steps minimum..maximum (ShowLead), and the steps take
  // the rest of it.
  PassProgress(int32_t minimum, int32_t maximum, double leadShare = 0);
  // Whether the step `value` is due to be shown; the caller then shows it
  // (with its status text) through ShowValue.
  bool Due(int32_t value) const;
  void ShowValue(int32_t value);
  // The stages before the steps: done of all of them.
  void ShowLead(int64_t done, int64_t all);
  StageProgress Lead() {
    return [this](int64_t done, int64_t all) { ShowLead(done, all); };
  }
  // Hides the bar and shows the readout again; so does the end of the object,
  // however the pass ends.
  void Finish();

 private:
  // The bar's value at a step.
  int64_t BarValue(int32_t value) const;

  int64_t stride_;
  int64_t next_;
  int32_t minimum_, maximum_;
  int64_t last_;
  int64_t lead_;  // of the bar's range
  ProgressBar bar_;
};

}  // namespace tv
