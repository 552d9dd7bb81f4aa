/*
 * Two Qt widgets. One is a small box that paints its own off-screen surface; the other holds the
 * controls and has two faces, a RoseDialogView for the model and a ToolDialogWindow for the code
 * that shows and hides the tool windows. The Build functions make the pages, with small factories
 * for labels, frames, boxes, sliders and buttons beneath them. Two flags, refreshing_ and
 * leavingCombo_, are shared by address with the wiring_ member.
 */
#pragma once
// The window of the rose dialog: a top-most tool window with three tabs that
// shows the state of the program's one RoseDialogModel and passes every user
// action to it; the model drives the window back through RoseDialogView. Made
// once for the run; hidden and shown with the other tool dialogs.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/MirrorWidgets.h"
#include "platform/qt/QImageSurface.h"
#include "rose/RoseDialog.h"
#include "shell/ToolDialogs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace tv {

// A fill-pattern preview: shows its picture and reports double clicks.
class RosePatternBox : public QWidget {
 public:
  RosePatternBox(int width, int height, QWidget* parent);
  // Hands out the box's own surface by reference, so the reference must not be kept longer than
  // the box.
  QImageSurface& Surface() { return surface_; }
  // Starts empty. Calling an empty std::function throws std::bad_function_call, so it must be
  // assigned or tested before a call.
  std::function<void()> doubleClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImageSurface surface_;
};

// There is no Q_OBJECT here, so the class can declare no signals or slots of its own and
// qobject_cast cannot be used to reach it.
class frmRoseDiag : public QWidget, public RoseDialogView, public ToolDialogWindow {
 public:
  explicit frmRoseDiag(QWidget* parent = nullptr);
  ~frmRoseDiag() override;

  // Dereferences model_ without a test, so model_ must be set before the first call. The reference
  // does not share ownership.
  RoseDialogModel& Model() { return *model_; }

  // RoseDialogView
  void Refresh() override;
  void PlaceWindow() override;
  void ShowView() override;
  void HideView() override;
  void Beep() override;
  void GiveFocus(RoseFocus control) override;
  // ToolDialogWindow
  void HideWindow() override;
  void ShowModeless() override;
  void Minimise() override;
  void Unload() override;

  // The controls, for those that drive the window as a user would (tests).
  QTabWidget* tabRose = nullptr;
  // The control pointers start null and do not express ownership: a Qt widget is deleted by its
  // parent widget, so they must not be deleted separately.
  QPushButton* cmdRoseGo = nullptr;
  QPushButton* cmdPreferences = nullptr;
  std::array<QGroupBox*, kRoseFrames> fraRoseDialog{};
  std::array<QLabel*, kRoseLabels> lblRoseDialog{};
  std::array<QRadioButton*, 3> optRoseClassif{};
  std::array<QRadioButton*, kRoseShapeOptions> optRoseOptions{};
  std::array<QRadioButton*, kRoseTypeOptions> optRoseType{};
  QLabel* lblCheckSectorSize = nullptr;
  QComboBox* cboNumSectors = nullptr;
  QLineEdit* txtRoseSectSize = nullptr;
  QLineEdit* txtRoseStartAz = nullptr;
  QLineEdit* txtSectorWidth = nullptr;
  QLineEdit* txtZeroCircle = nullptr;
  QSlider* sldRoseSectSize = nullptr;
  QSlider* sldRoseStartAz = nullptr;
  QSlider* sldrSectorWidth = nullptr;
  QSlider* sldrZeroCircle = nullptr;
  std::array<QComboBox*, 2> cboNumClasses{};
  QComboBox* cboRange = nullptr;
  QComboBox* cboType = nullptr;
  std::array<RosePatternBox*, kRosePreviews> picPlotBox{};
  // One element more than there are boxes, so that box n sits at index n. Element 0 starts null; a
  // loop over the whole array has to skip or test it. The other arrays sized with + 1 follow the
  // same rule.
  std::array<QLineEdit*, kRoseLimitBoxes + 1> txtRange{};      // 1..20
  std::array<QLineEdit*, kRoseLimitBoxes + 1> txtTypeRange{};  // 1..20
  std::array<QLineEdit*, kRoseTypeBoxes + 1> txtType{};        // 1..11
  std::array<QLabel*, kRoseClassRows + 1> lblRanges{};         // 1..10
  std::array<QLabel*, kRoseClassRows + 1> lblTypes{};          // 1..10
  std::array<QCheckBox*, 4> chkShowOthers{};
  QCheckBox* chkTypeNumeric = nullptr;
  QCheckBox* chkCaseSensitive = nullptr;
  std::array<QRadioButton*, 2> optSegShape{};
  QCheckBox* chkRoseOuterCircle = nullptr;
  std::array<QRadioButton*, 2> optScale{};
  QComboBox* cboScaleInt = nullptr;
  std::array<QRadioButton*, 4> optHistStyle{};
  QCheckBox* chkRoseWeight = nullptr;
  QGroupBox* fraBias = nullptr;
  std::array<QRadioButton*, 4> optBias{};
  QCheckBox* chkBiasAppended = nullptr;
  QLabel* lblBiasLine = nullptr;
  std::array<QLineEdit*, 3> txtBias{};

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Qt passes in the events of objects on which this window was installed as a filter. Returning
  // true stops the event there; returning false lets the watched control handle it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildTypePage();
  QWidget* BuildClassPage();
  QWidget* BuildStylePage();
  void BuildBias(QWidget* page);
  void BuildLimitRows(QGroupBox* frame, bool types);
  QLabel* Label(int index, QWidget* parent, int x, int y, int width);
  QGroupBox* Frame(int index, QWidget* parent, int x, int y, int width, int height);
  QLineEdit* SettingBox(RoseSetting setting, QWidget* parent, int x, int y, int width,
                        const char* name, const char* tip);
  QSlider* SettingSlider(RoseSetting setting, QWidget* parent, int x, int y, int width,
                         const char* name, const char* tip, int largeStep, int smallStep, int tick);
  QRadioButton* Option(QWidget* parent, const char* name, int index, int x, int y, int width);
  QComboBox* Combo(QWidget* parent, const char* name, int x, int y, int width, const char* tip);
  void ShowLimitRows(bool types);
  void ShowPreviews();

  // Shared ownership: the model can outlive the window while another holder keeps its pointer.
  std::shared_ptr<RoseDialogModel> model_;
  bool refreshing_ = false;
  bool leavingCombo_ = false;
  // Must stay declared after the two flags whose addresses it takes. Members are built in
  // declaration order and destroyed in reverse, so the flags exist for the whole life of the
  // wiring.
  mirror::Wiring<frmRoseDiag> wiring_{this, &refreshing_, &leavingCombo_};
};

}  // namespace tv
