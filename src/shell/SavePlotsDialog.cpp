/*
 * Asks a question whose answer travels as text, and builds the preferences help text. Exec and
 * Open clear the old answer before showing the window; a click records its button and hides the
 * dialog, after which Answer can be read. The shown flag lets the window be hidden once per
 * showing, whichever way the dialog ends.
 */
#include "shell/SavePlotsDialog.h"

#include "geometry/Numbers.h"

namespace tv {

SavePlotsDialog::SavePlotsDialog(SavePlotsDialogView* view) : view_(view) {
  lblMsg =
      "The data in this plot is new or has been changed and has not been saved!\r\n\r\n"
      "                Press Yes to save it";
}

void SavePlotsDialog::Click(int index) {
  // Recorded before hiding, because hiding ends the modal wait in Exec: button 2 leaves " 2", read
  // back as 2.
  lblKeySelected = " " + IntText(index);
  Hide();
}

void SavePlotsDialog::GotFocus() { lblKeySelected.clear(); }

int16_t SavePlotsDialog::Answer() const { return static_cast<int16_t>(Val(lblKeySelected)); }

void SavePlotsDialog::Exec() {
  shown_ = true;
  GotFocus();
  // Without a view nothing waits, so the dialog is dismissed at once and answers 0.
  if (view_) view_->ShowWindow(*this, true);
  // A window closed behind the dialog's back answers as its close box does.
  if (shown_) Dismiss();
}

void SavePlotsDialog::Open() {
  shown_ = true;
  GotFocus();
  if (view_) view_->ShowWindow(*this, false);
}

void SavePlotsDialog::Dismiss() { Hide(); }

void SavePlotsDialog::Hide() {
  if (!shown_) return;
  // Cleared first, so a call back from the view's HideWindow returns at once.
  shown_ = false;
  if (view_) view_->HideWindow();
}

std::string PrefHelpText() {
  static constexpr const char* kLines[] = {
      "For objects such as symbols, lines, roses, and plot backgrounds:",
      "FIRST select the object that you wish to change by selecting it with the ", "mouse.",
      "(This will move a RED box around your selection).",
      "THEN click on the colour well, or symbol array, or the size slider, etc, to ",
      "change the property of your selected object. ", "",
      "For selection options in which a GREEN box outlines the current setting, ",
      "simply select which of the other available options is required. This will move ",
      "the green box to your current selection.", "",
      // One sentence, split for width.
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "The changes made will affect the current plot, and any plots made subsequently during "
      "this Tarvelin session.",
      "Most changes, however, will not be retained to future sessions unless the Save settings "
      "box is checked."};
  std::string text;
  // An empty entry gives a blank line.
  for (const char* line : kLines) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace tv
