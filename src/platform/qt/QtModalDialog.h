#pragma once
// A Qt dialog shown as a modal dialog of the program: through the platform's
// dialog runner, so that tests script it instead of waiting in its modal loop.
#include <QDialog>
#include <QObject>

#include "platform/DialogRunner.h"

namespace tv {

class QtModalDialog : public ModalDialog {
 public:
  explicit QtModalDialog(QDialog& dialog) : dialog_(dialog) {
    QObject::connect(&dialog_, &QDialog::finished, &dialog_,
                     [this](int result) { result_ = result; });
  }

  void Exec() override { dialog_.exec(); }
  void Open() override {
    result_ = QDialog::Rejected;
    dialog_.show();
  }
  bool IsShown() const override { return dialog_.isVisible(); }
  void Dismiss() override { dialog_.reject(); }

  // Through the installed runner (its own modal loop when none is); true when
  // the dialog was accepted.
  bool Run();
  QDialog& Dialog() { return dialog_; }
  bool Accepted() const { return result_ == QDialog::Accepted; }

 private:
  QDialog& dialog_;
  int result_ = QDialog::Rejected;
};

}  // namespace tv
