#pragma once
// The question asked of each new or changed plot while the program closes with
// two or more plots open (frmSavePlotsDialog), and the fixed help text of the
// preferences (frmPrefHelp).
#include <cstdint>
#include <string>

#include "platform/DialogRunner.h"

namespace tv {

class SavePlotsDialog;

// The dialog's window: it shows the dialog's texts and passes its buttons'
// clicks to Click.
class SavePlotsDialogView {
 public:
  virtual ~SavePlotsDialogView() = default;
  // Shows the window; modal: returns once the dialog has hidden itself.
  virtual void ShowWindow(SavePlotsDialog& dialog, bool modal) = 0;
  virtual void HideWindow() = 0;
};

// Loaded afresh for each question. Its answer is the pressed button's index:
// 0 "Cancel", 1 "Yes", 2 "No", 3 "Exit - skip all"; the close box answers 0.
class SavePlotsDialog : public ModalDialog {
 public:
  static constexpr const char* kLabel1 =
      "To exit from Tarvelin immediately without saving data from any plots, press:  Exit-skip all";
  static constexpr const char* kButtons[4] = {"Cancel", "Yes", "No", "Exit - skip all"};

  // The window that shows it; none in tests that script the dialog.
  explicit SavePlotsDialog(SavePlotsDialogView* view = nullptr);

  std::string caption = "Tarvelin - unsaved plot";
  std::string lblMsg;
  std::string lblKeySelected;  // " " + the pressed index, or empty

  // cmdQueryButton(index): records the answer and hides the dialog.
  void Click(int index);
  // The dialog itself receives the focus: no answer yet.
  void GotFocus();
  // lblKeySelected read as a number, empty as 0.
  int16_t Answer() const;

  // ModalDialog
  void Exec() override;
  void Open() override;
  bool IsShown() const override { return shown_; }
  void Dismiss() override;

 private:
  void Hide();
  SavePlotsDialogView* view_;
  bool shown_ = false;
};

// The caption and text of the preferences help window.
inline constexpr const char* kPrefHelpCaption = "Help on changing Tarvelin preferences";
std::string PrefHelpText();

}  // namespace tv
