#pragma once
// The window of the directory dialog (frmDirectoryDialog): a drive list, the
// directory list of the chosen drive, the files of the chosen directory and its
// path. It shows the state of the program's one DirectoryDialogModel and passes
// every user action to it; made once by the program.
#include <QDialog>
#include <array>
#include <memory>

#include "shell/DirectoryDialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tv {

// The roots of the mounted volumes that can be read, as the file system names them.
std::vector<std::string> MountedDrives();

class frmDirectoryDialog : public QDialog, public DirectoryDialogView {
 public:
  explicit frmDirectoryDialog(QWidget* parent = nullptr);
  ~frmDirectoryDialog() override;

  DirectoryDialogModel& Model() { return *model_; }

  // DirectoryDialogView
  void Refresh() override;
  void ExecWindow() override;
  void OpenWindow() override;
  void HideWindow() override;
  // Escape and the close box leave as Cancel.
  void reject() override;

  QComboBox* lstDrive = nullptr;
  QListWidget* lstDir = nullptr;
  QListWidget* lstFile = nullptr;
  QLineEdit* txtDirectory = nullptr;
  std::array<QPushButton*, 2> cmdOK{};  // 1 OK, 0 Cancel

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::shared_ptr<DirectoryDialogModel> model_;
  bool refreshing_ = false;
};

}  // namespace tv
