#pragma once
// Message boxes: title, text (lines joined by CR LF), icon and button set -> the answer.
#include <string>

namespace tv {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                         MsgButtons buttons) = 0;
};

// Shows a box through the installed message boxes. With none installed
// (before start-up, in tests without boxes) nothing is confirmed: the answer is
// the box's escape button.
MsgAnswer ShowMessage(const std::string& title, const std::string& text, MsgIcon icon,
                      MsgButtons buttons);

// The answer of a box's escape button: what closing the box says.
MsgAnswer EscapeAnswer(MsgButtons buttons);

// The usual title of the program's boxes.
inline constexpr const char* kVersionTitle = "Tarvelin, ver 9.5.1";

}  // namespace tv
