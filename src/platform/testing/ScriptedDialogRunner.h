#pragma once
// Runs modal dialogs without a modal loop: each showing opens the dialog, hands
// it to the next queued script (which sets controls and presses buttons) and
// closes it with its close box when the script left it open.
#include <deque>
#include <functional>

#include "platform/DialogRunner.h"

namespace tv {

class ScriptedDialogRunner : public DialogRunner {
 public:
  using Script = std::function<void(ModalDialog&)>;

  void RunModal(ModalDialog& dialog) override {
    ++runs;
    dialog.Open();
    if (!scripts.empty()) {
      Script script = std::move(scripts.front());
      scripts.pop_front();
      if (script) script(dialog);
    }
    if (dialog.IsShown()) {
      ++dismissed;
      dialog.Dismiss();
    }
  }

  std::deque<Script> scripts;
  int runs = 0;
  int dismissed = 0;  // showings the scripts left open
};

}  // namespace tv
