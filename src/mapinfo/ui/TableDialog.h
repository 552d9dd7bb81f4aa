#pragma once
// The window of the table-choice dialog: it shows the program's one
// MITableDialog and passes the user's actions to it.
#include <QDialog>
#include <array>

#include "mapinfo/TableDialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace tv {

class frmMITableDialog : public QDialog, public MITableDialogView {
 public:
  explicit frmMITableDialog(QWidget* parent = nullptr);
  ~frmMITableDialog() override;

  // MITableDialogView
  void Refresh() override;
  void ExecWindow() override;
  void OpenWindow() override;
  void HideWindow() override;
  // Escape and the close box cancel.
  void reject() override;

  // The controls, for those that drive the window as a user would (tests).
  QGroupBox* fraMIDialog = nullptr;
  QComboBox* cboMITables = nullptr;
  std::array<QPushButton*, 2> cmdButtons{};  // 0 Cancel, 1 OK

 private:
  bool refreshing_ = false;
};

}  // namespace tv
