/*
 * Passes a message to the installed message boxes, or answers as if the box had been closed.
 */
#include "platform/MessageBoxes.h"

#include "platform/Services.h"

namespace tv {

MsgAnswer ShowMessage(const std::string& title, const std::string& text, MsgIcon icon,
                      MsgButtons buttons) {
  if (MessageBoxes* boxes = Platform().messages) return boxes->show(title, text, icon, buttons);
  return EscapeAnswer(buttons);
}

MsgAnswer EscapeAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return MsgAnswer::Ok;
    case MsgButtons::YesNo:
      return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore:
      return MsgAnswer::Abort;
    // Takes in OkCancel and YesNoCancel, and gives a value outside the enum an answer too.
    default:
      return MsgAnswer::Cancel;
  }
}

}  // namespace tv
