#pragma once
// The window of the classification dialog: a top-most tool window that shows
// the state of the program's one ClassificationDialogModel and passes every
// user action to it; the model drives the window back through
// ClassificationDialogView. Made once by the main window; hidden and shown with
// the other tool dialogs.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/ClassificationDialog.h"
#include "platform/qt/MirrorWidgets.h"
#include "platform/qt/QImageSurface.h"
#include "shell/ToolDialogs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv {

// A symbol box: shows its picture and reports double clicks.
class ClassSymbolBox : public QWidget {
 public:
  ClassSymbolBox(int width, int height, QWidget* parent);
  void SetPicture(const QImage& image);
  const QImage& Picture() const { return image_; }
  std::function<void()> doubleClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

class frmDataClassification : public QWidget,
                              public ClassificationDialogView,
                              public ToolDialogWindow {
 public:
  explicit frmDataClassification(QWidget* parent = nullptr);
  ~frmDataClassification() override;

  ClassificationDialogModel& Model() { return *model_; }

  // ClassificationDialogView
  void Refresh() override;
  Surface* SymbolBox(int index) override;
  void PlaceWindow() override;
  void OpenWindow() override;
  void RestoreWindow() override;
  // Also ToolDialogWindow's.
  void HideWindow() override;
  // ToolDialogWindow
  void ShowModeless() override;
  void Minimise() override;
  // Closes the dialog for good, as its close box does.
  void Unload() override;

  // The controls, for those that drive the window as a user would (tests).
  std::array<QGroupBox*, kClassifFrames> fraClassifDialog{};
  std::array<QRadioButton*, 3> optDataClassif{};
  std::array<QRadioButton*, 5> optClassifPlotType{};
  std::array<QCheckBox*, 2> chkGridValues{};
  std::array<QCheckBox*, 4> chkShowOthers{};
  QCheckBox* chkTypeNumeric = nullptr;
  QCheckBox* chkCaseSensitive = nullptr;
  std::array<QLabel*, kClassifLabels> lblClassifDialog{};
  std::array<QLabel*, kNumericStats> lblNumericStats{};
  QLineEdit* txtMinValue = nullptr;
  std::array<QLineEdit*, kLimitBoxes + 1> txtRange{};      // 1..20
  std::array<QLineEdit*, kLimitBoxes + 1> txtTypeRange{};  // 1..20
  std::array<QLineEdit*, kTypeBoxes + 1> txtType{};        // 1..11
  std::array<QLabel*, kClassRowsShown + 1> lblRanges{};    // 1..10
  std::array<QLabel*, kClassRowsShown + 1> lblTypes{};     // 1..10
  QComboBox* cboRange = nullptr;
  QComboBox* cboType = nullptr;
  std::array<QComboBox*, 2> cboNumClasses{};
  std::array<ClassSymbolBox*, kSymbolBoxes> picPlotBox{};
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* cmdPreferences = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildClassifFrame();
  void BuildCountsAndProcedures();
  void BuildRangesFrame();
  void BuildLimitRows(QGroupBox* frame, bool types);
  void BuildTypeNames(QGroupBox* frame);
  void BuildPlotTypeFrame();
  void BuildStatsFrame();
  void BuildNullValueFrame();
  void BuildButtons();
  QLabel* Label(int index, QWidget* parent, int x, int y, int width);
  void ShowLimitRows(bool types);

  std::shared_ptr<ClassificationDialogModel> model_;
  std::vector<std::unique_ptr<QImageSurface>> symbolSurfaces_;
  bool refreshing_ = false;
  mirror::Wiring<frmDataClassification> wiring_{this, &refreshing_};
  // Set while a modal box of the program is up: coming back from it is no new
  // activation of the dialog.
  bool modalWasActive_ = false;
};

}  // namespace tv
