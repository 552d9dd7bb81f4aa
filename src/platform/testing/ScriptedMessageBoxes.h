/*
 * Answers message boxes without showing any: show() logs the request first, then takes the oldest
 * queued answer, or one chosen by the buttons.
 */
#pragma once
// Records every box shown and answers from a queue (the default answer when empty).
#include <deque>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"

namespace tv {

class ScriptedMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string title, text;
    MsgIcon icon;
    MsgButtons buttons;
  };

  MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                 MsgButtons buttons) override {
    shown.push_back({title, text, icon, buttons});
    if (answers.empty()) return defaultAnswer(buttons);
    // Not checked against the buttons: a queued No answers even an Ok box.
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }

  static MsgAnswer defaultAnswer(MsgButtons b) {
    switch (b) {
      case MsgButtons::Ok:
      case MsgButtons::OkCancel:
        return MsgAnswer::Ok;
      case MsgButtons::YesNo:
      case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
      // Ignore, not Retry, so an empty queue cannot keep a retry loop going.
      case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Ignore;
    }
    // Reached only by a value outside the cases above.
    return MsgAnswer::Ok;
  }

  std::deque<MsgAnswer> answers;
  std::vector<Shown> shown;
};

}  // namespace tv
