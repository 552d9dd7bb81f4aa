#pragma once
// The window of the rotation dialog: a top-most tool window that shows the
// state of the program's one RotationDialogModel and passes every user action
// to it; the model drives the window back through RotationDialogView. Made once
// at start-up; hidden and shown with the other tool dialogs.
#include <QWidget>
#include <array>
#include <memory>

#include "analysis/RotationDialog.h"
#include "shell/ToolDialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv {

class frmRotationMenu : public QWidget, public RotationDialogView, public ToolDialogWindow {
 public:
  explicit frmRotationMenu(QWidget* parent = nullptr);
  ~frmRotationMenu() override;

  RotationDialogModel& Model() { return *model_; }

  // RotationDialogView
  void Refresh() override;
  Geometry ScreenGeometry() override;
  void PlaceTopMost(int left, int top) override;
  bool IsMinimised() const override;
  void OpenWindow() override;
  // Also ToolDialogWindow's.
  void HideWindow() override;
  // ToolDialogWindow
  void ShowModeless() override;
  void Minimise() override;
  void Unload() override;

  // The controls, for those that drive the window as a user would (tests).
  std::array<QRadioButton*, kRotationOptions + 1> optRotate{};  // 1..5
  QCheckBox* chkUnfoldOption = nullptr;
  std::array<QGroupBox*, kRotationPanels> fraAngleBoxes{};  // 0..2, titled fraAngleHead
  QGroupBox* fraOptions = nullptr;                          // fraAngleHead(4)
  std::array<QLabel*, kRotationLabels> lblRotMenu{};
  std::array<QLineEdit*, 5> txtRotAngle{};  // 1..4
  QLineEdit* txtRotAngleSense = nullptr;
  QLabel* lblRotInfo = nullptr;
  std::array<QPushButton*, 2> cmdRotGo{};  // 0 Cancel, 1 Rotate Plot

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* MakeBox(int box, QWidget* parent);
  int BoxOf(QObject* watched) const;

  std::shared_ptr<RotationDialogModel> model_;
  bool refreshing_ = false;
};

}  // namespace tv
