/*
 * Copies the plot and the selection state on construction. GiveUp writes those copies back, so the
 * object must be made before the reading changes anything.
 */
#include "editing/ReadingStart.h"

#include "AppState.h"
#include "platform/BusyPointer.h"

namespace tv {

ReadingStart::ReadingStart(int32_t plot)
    : plot_(plot),
      before_(TakeSnapshot(plot)),
      selection_(App().edit.gSelection),
      movingSelection_(App().edit.gMovingSelection) {}

void ReadingStart::GiveUp() const {
  RestoreSnapshot(plot_, before_);
  EditState& edit = App().edit;
  edit.gSelection = selection_;
  edit.gMovingSelection = movingSelection_;
  SetBusyPointer(false);
}

}  // namespace tv
