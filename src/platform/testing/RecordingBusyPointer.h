#pragma once
// A busy pointer for tests: its state and every change asked of it.
#include <vector>

#include "platform/BusyPointer.h"

namespace tv {

class RecordingBusyPointer : public BusyPointer {
 public:
  void SetBusy(bool busy) override {
    busy_ = busy;
    changes.push_back(busy);
  }
  bool IsBusy() const override { return busy_; }

  std::vector<bool> changes;

 private:
  bool busy_ = false;
};

}  // namespace tv
