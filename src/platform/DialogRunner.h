#pragma once
// Modal dialogs are shown through a runner, so that tests can script what the
// user does in them instead of waiting in a modal loop.
namespace tv {

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  // Shows the dialog and returns once it has been left (the platform's modal loop).
  virtual void Exec() = 0;
  // Shows the dialog and returns at once (scripted runs).
  virtual void Open() = 0;
  virtual bool IsShown() const = 0;
  // Leaves the dialog as its window's close box does.
  virtual void Dismiss() = 0;
};

class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // Returns when the dialog has been left.
  virtual void RunModal(ModalDialog& dialog) = 0;
};

}  // namespace tv
