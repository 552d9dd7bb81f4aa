#pragma once
// frmDirectoryDialog: picking a directory by drive and directory lists. The
// caller sets DirPath, shows the dialog modally and reads DirPath back; Cancel
// and the close box hand back the directory the dialog started in. The dialog
// object, with DirPath and Cancelled, lasts the whole run; only its window
// comes and goes.
//
// Paths are the file system's own bytes. Drives are the mounted volumes the
// drive lister names (their roots); without one the file system root is the
// only drive.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DialogRunner.h"

namespace tv {

class DirectoryDialogModel;

class DirectoryDialogView {
 public:
  virtual ~DirectoryDialogView() = default;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // Shows the window modally; returns once HideWindow has been called.
  virtual void ExecWindow() = 0;
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
};

// One line of the directory list: the directories from the drive's root down
// to the chosen one (open), then the chosen one's subdirectories.
struct DirectoryEntry {
  std::string name;  // the root's whole path, else the last part
  std::string path;
  int depth = 0;
  bool open = false;
  bool operator==(const DirectoryEntry&) const = default;
};

class DirectoryDialogModel : public ModalDialog {
 public:
  static constexpr const char* kCaption = "frmDirectoryDialog";
  static constexpr int kOkButton = 1;
  static constexpr int kCancelButton = 0;

  DirectoryDialogModel();

  // Properties.
  std::string DirPath;
  bool Cancelled() const { return cancelled_; }

  void AttachView(DirectoryDialogView* view) { view_ = view; }
  // The mounted volumes, asked at each activation.
  void SetDriveLister(std::function<std::vector<std::string>()> lister) {
    driveLister_ = std::move(lister);
  }

  // ModalDialog. Exec without a window cannot wait for a user: it leaves as the
  // close box does.
  void Exec() override;
  void Open() override;
  bool IsShown() const override { return shown_; }
  void Dismiss() override;  // the close box: as Cancel

  // Control states.
  const std::vector<std::string>& lstDrive() const { return drives_; }
  int DriveIndex() const { return driveIndex_; }
  const std::string& lstDirPath() const { return dirPath_; }
  const std::vector<DirectoryEntry>& lstDir() const { return dirEntries_; }
  const std::vector<std::string>& lstFile() const { return files_; }
  const std::string& txtDirectory() const { return txtDirectory_; }

  // What the user does.
  void ChooseDrive(int index);
  void ChooseDirectory(const std::string& path);
  void PressButton(int index);  // cmdOK: 1 OK, 0 Cancel

 private:
  void Activate();
  void Hide();
  // Shows `path` in the directory and file lists; false, with nothing changed,
  // when it is no directory that can be read.
  bool SetDirectory(const std::string& path);
  int DriveOf(const std::string& path) const;
  void Refresh();

  DirectoryDialogView* view_ = nullptr;
  std::function<std::vector<std::string>()> driveLister_;
  bool shown_ = false;
  bool cancelled_ = false;
  std::string startPath_;
  std::vector<std::string> drives_;
  int driveIndex_ = -1;
  // The directory last shown on each drive: choosing the drive goes back to it.
  std::map<std::string, std::string> driveDirectory_;
  std::string dirPath_;
  std::vector<DirectoryEntry> dirEntries_;
  std::vector<std::string> files_;
  std::string txtDirectory_;
};

// The program's one directory dialog, made when first asked for.
DirectoryDialogModel& DirectoryDialog();
// Shows it modally through the platform's dialog runner (its own modal loop when
// none is installed).
void ShowDirectoryDialog();

}  // namespace tv
