/*
 * Both windows expose their controls as public pointers, which Qt's parent-child ownership deletes
 * with the window.
 */
#pragma once
// The save-plots question (frmSavePlotsDialog) and the preferences help window
// (frmPrefHelp).
#include <QDialog>
#include <array>

#include "shell/SavePlotsDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tv {

class frmSavePlotsDialog : public QDialog, public SavePlotsDialogView {
 public:
  explicit frmSavePlotsDialog(QWidget* parent = nullptr);

  // SavePlotsDialogView
  void ShowWindow(SavePlotsDialog& dialog, bool modal) override;
  void HideWindow() override;

  QLabel* lblMsg = nullptr;
  QLabel* Label1 = nullptr;
  std::array<QPushButton*, 4> cmdQueryButton{};

 private:
  // Not owned: it must outlive the showing. Null between questions, when clicks are ignored; after
  // a modeless showing only HideWindow clears it.
  SavePlotsDialog* dialog_ = nullptr;
};

class frmPrefHelp : public QDialog {
 public:
  explicit frmPrefHelp(QWidget* parent = nullptr);
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace tv
