#pragma once
// Shows modal dialogs in the platform's modal loop.
#include "platform/DialogRunner.h"

namespace tv {

class QtDialogRunner : public DialogRunner {
 public:
  void RunModal(ModalDialog& dialog) override { dialog.Exec(); }
};

}  // namespace tv
