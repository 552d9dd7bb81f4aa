#pragma once
// The mouse pointer's busy state. It is a state, not a stack: setting busy twice
// and normal once leaves the normal pointer.
#include "platform/Services.h"

namespace tv {

class BusyPointer {
 public:
  virtual ~BusyPointer() = default;
  virtual void SetBusy(bool busy) = 0;
  virtual bool IsBusy() const = 0;
};

// The busy (true) or normal pointer; nothing without an installed pointer.
inline void SetBusyPointer(bool busy) {
  if (BusyPointer* pointer = Platform().busy) pointer->SetBusy(busy);
}

}  // namespace tv
