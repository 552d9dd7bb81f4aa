#pragma once
// The busy pointer as the application's override cursor, set at most once.
#include "platform/BusyPointer.h"

namespace tv {

class QtBusyPointer : public BusyPointer {
 public:
  QtBusyPointer() = default;
  ~QtBusyPointer() override;
  QtBusyPointer(const QtBusyPointer&) = delete;
  QtBusyPointer& operator=(const QtBusyPointer&) = delete;

  void SetBusy(bool busy) override;
  bool IsBusy() const override { return busy_; }

 private:
  bool busy_ = false;
};

}  // namespace tv
