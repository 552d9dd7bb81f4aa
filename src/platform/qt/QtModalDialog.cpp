/*
 * Turns a modal run into a yes or no, read from the result the dialog's finished signal stored.
 */
#include "platform/qt/QtModalDialog.h"

#include "platform/Services.h"

namespace tv {

bool QtModalDialog::Run() {
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(*this);
  else
    Exec();
  return Accepted();
}

}  // namespace tv
