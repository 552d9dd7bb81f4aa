#pragma once
// The table-choice dialog (frmMITableDialog): the user picks one of the tables
// open in the linked GIS. The list is asked of the GIS each time the dialog is
// shown; the choice comes back in gMITableName, a cancel in gDialogCancelled.
// Made on first use and kept, so its text and IncludeSelection last the run.
#include <string>
#include <vector>

#include "platform/DialogRunner.h"

namespace tv {

// What the dialog's window does for it.
class MITableDialogView {
 public:
  virtual ~MITableDialogView() = default;
  // Brings the window in step with the list and the combo box's text.
  virtual void Refresh() = 0;
  // Shows the window modally; returns once HideWindow has been called.
  virtual void ExecWindow() = 0;
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
};

class MITableDialog : public ModalDialog {
 public:
  void SetView(MITableDialogView* view) { view_ = view; }
  // Heads the list with "Selection" while the GIS has rows selected.
  void SetIncludeSelection(bool include) { includeSelection_ = include; }

  // ModalDialog: each showing fills the list first; the close box cancels.
  void Exec() override;
  void Open() override;
  bool IsShown() const override { return shown_; }
  void Dismiss() override { PressCancel(); }

  // The user's actions.
  void ComboTyped(const std::string& text);
  void EntryClicked(int index);
  void EntryDoubleClicked(int index) { EntryClicked(index); }
  void PressOK();
  void PressCancel();

  // What the window shows.
  const std::vector<std::string>& List() const { return list_; }
  const std::string& ComboText() const { return comboText_; }
  // How much of ComboText the user typed (the rest is completion).
  std::size_t TypedLength() const { return typedLength_; }
  // The entry the dialog holds, "" for none.
  const std::string& TableText() const { return tableText_; }

 private:
  // Fills the list from the GIS; may leave by itself with none or one table.
  void Activate();
  void Take(const std::string& entry);
  void HideDialog();
  void Refresh();

  MITableDialogView* view_ = nullptr;
  bool shown_ = false;
  bool ready_ = false;
  bool includeSelection_ = false;
  std::vector<std::string> list_;
  std::string tableText_;
  std::string comboText_;
  std::size_t typedLength_ = 0;
};

// The program's table-choice dialog, made when first asked for.
MITableDialog& TableDialog();
// Shows it modally through the platform's dialog runner.
void ShowMITableDialog();

}  // namespace tv
