/*
 * Lets the user choose one of the tables open in the GIS and leaves the choice in the shared link
 * state. Each showing starts with Activate, which reads the tables afresh and may accept or cancel
 * before a window appears. Otherwise typing and clicking change the pending choice until OK stores
 * it or Cancel raises the shared cancel flag. Both ways end in HideDialog, which clears the shown
 * flag that Exec and Open test.
 */
#include "mapinfo/TableDialog.h"

#include <algorithm>

#include "AppState.h"
#include "Hooks.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "mapinfo/GisText.h"
#include "platform/GisAutomation.h"
#include "platform/Services.h"

namespace tv {

namespace {
constexpr int32_t kMaxTables = 32767;
}  // namespace

void MITableDialog::Exec() {
  // Set before Activate, which may clear it again by accepting or cancelling on its own.
  shown_ = true;
  Activate();
  if (!shown_) return;
  if (view_) {
    view_->ExecWindow();
    // A window closed behind the dialog's back leaves it as the close box does.
    if (shown_) PressCancel();
  } else {
    // Without a view nobody could answer, so the dialog counts as cancelled.
    PressCancel();
  }
}

void MITableDialog::Open() {
  shown_ = true;
  Activate();
  if (shown_ && view_) view_->OpenWindow();
}

void MITableDialog::Activate() {
  // Until the list is complete, ComboTyped ignores text that reaches it.
  ready_ = false;
  tableText_ = App().mapinfo.gMITableName;
  list_.clear();
  GisApplication* gis = App().mapinfo.gMIApp.get();
  // Without a GIS the count is 0, so the loop never uses the null pointer.
  const int32_t n = gis ? std::clamp(AnswerNumber(gis->Eval("NumTables()")), 0, kMaxTables) : 0;
  bool found = false;
  for (int32_t i = 1; i <= n; ++i) {
    std::string name = gis->Eval("TableInfo(" + IntText(i) + ",1)").value_or(std::string());
    if (name == tableText_) found = true;
    list_.push_back(std::move(name));
  }
  if (includeSelection_) {
    if (gis && AnswerNumber(gis->Eval("SelectionInfo(3)")) > 0) {
      // This entry does not set found, so a remembered "Selection" is normally chosen again only
      // by being first in the list.
      list_.insert(list_.begin(), "Selection");
    } else if (n == 0) {
      PressCancel();
      return;
    }
  } else if (n == 0) {
    PressCancel();
    return;
  }
  // A single table is taken without asking, unless the selection may be offered too.
  if (n == 1 && !includeSelection_) {
    tableText_ = list_[0];
    PressOK();
    return;
  }
  // A remembered table that is no longer open gives way to the first entry.
  if (tableText_.empty() || !found) tableText_ = list_.empty() ? std::string() : list_[0];
  comboText_ = tableText_;
  // Shown selected, so that typing replaces it.
  typedLength_ = 0;
  ready_ = true;
  Refresh();
}

void MITableDialog::ComboTyped(const std::string& text) {
  if (!ready_) return;
  if (list_.empty()) {
    comboText_ = text;
    typedLength_ = text.size();
    return;
  }
  // The typed text counts only through the entry completion selects.
  Take(ComboAutoComplete(text, list_));
  // If completion turns "Ro" into "Roads", the length kept is 2; it never exceeds the entry's own
  // length.
  typedLength_ = std::min(text.size(), comboText_.size());
  Refresh();
}

void MITableDialog::EntryClicked(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list_.size()) return;
  Take(list_[static_cast<std::size_t>(index)]);
  // The whole entry counts as typed, so none of it is left selected.
  typedLength_ = comboText_.size();
  Refresh();
}

void MITableDialog::Take(const std::string& entry) {
  tableText_ = entry;
  comboText_ = entry;
}

void MITableDialog::PressOK() {
  App().mapinfo.gMITableName = tableText_;
  HideDialog();
}

void MITableDialog::PressCancel() {
  App().format.gDialogCancelled = true;
  HideDialog();
}

void MITableDialog::HideDialog() {
  hook::HideModelessDialogs(true);
  // Cleared before the window is hidden, so Exec does not cancel a dialog already answered.
  shown_ = false;
  if (view_) view_->HideWindow();
  hook::HideModelessDialogs(false);
}

void MITableDialog::Refresh() {
  if (view_) view_->Refresh();
}

MITableDialog& TableDialog() {
  std::shared_ptr<MITableDialog>& dialog = App().mapinfo.tableDialog;
  if (!dialog) dialog = std::make_shared<MITableDialog>();
  return *dialog;
}

void ShowMITableDialog() {
  // Called for its effect: it makes the dialog if needed, so the pointer copied next is not null.
  TableDialog();
  // Held for the showing, should the program's state be replaced meanwhile.
  std::shared_ptr<MITableDialog> keep = App().mapinfo.tableDialog;
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(*keep);
  else
    keep->Exec();
}

}  // namespace tv
