#pragma once
// The window of the data-format dialog. It shows the state of the program's one
// FileFormatModel and passes every user action to it; the model drives the
// window back through FormatDialogView. Made once by the main window.
#include <QDialog>
#include <QImage>
#include <array>
#include <memory>

#include "data/FormatDialogModel.h"
#include "data/ui/QtTableGrid.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace tv {

// A picture box showing one data symbol.
class SymbolPictureBox : public QWidget {
 public:
  explicit SymbolPictureBox(QWidget* parent = nullptr);
  void SetPicture(QImage image);
  const QImage& Picture() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

class frmFileFormat : public QDialog, public FormatDialogView {
 public:
  explicit frmFileFormat(QWidget* parent = nullptr);
  ~frmFileFormat() override;

  FileFormatModel& Model() { return *model_; }

  // FormatDialogView
  IGrid& Preview() override { return *preview_; }
  void Refresh() override;
  void ExecWindow() override;
  void OpenWindow() override;
  void HideWindow() override;
  // Escape and the close box leave as the model's close box does.
  void reject() override;

  // The controls, for those that drive the window as a user would (tests).
  QTabWidget* tabConventions = nullptr;
  QTableWidget* grdDataFormat = nullptr;
  std::array<QToolButton*, 4> cmdDataType{};  // 1..3
  std::array<QPushButton*, 10> cmdButtons{};
  std::array<QRadioButton*, 7> optPrimary{};  // 1..6
  std::array<QRadioButton*, 6> optSecondary{};
  std::array<QRadioButton*, 7> optPlaneConv{};  // 1..6
  std::array<QRadioButton*, 2> optLineConv{};
  std::array<QRadioButton*, 2> optDirnConv{};
  QCheckBox* chkSecondaryData = nullptr;
  QCheckBox* chkTableHeadings = nullptr;
  std::array<QCheckBox*, 10> chkAppended{};  // 6, 8, 9
  QCheckBox* chkFreqIsAppended = nullptr;
  std::array<QCheckBox*, 7> chkSaveSettings{};
  std::array<QComboBox*, 10> cboColumns{};
  std::array<QComboBox*, 2> cboAppName{};
  QComboBox* cboDelim = nullptr;
  std::array<QComboBox*, 2> cboSeparator{};
  std::array<QLabel*, 10> lblColumns{};  // 0..6, 9
  std::array<QLabel*, 2> lblOtherData{};
  std::array<QLabel*, 4> lblAppended{};
  QLabel* lblDataMismatch = nullptr;
  std::array<SymbolPictureBox*, 2> picCurrentSymbol{};

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildPlotAsPage();
  QWidget* BuildDataFormatsPage();
  QWidget* BuildAppendedPage();
  QWidget* BuildConventionsPage();
  QRadioButton* MakeOption(Opt group, int index, QWidget* parent);
  QCheckBox* MakeCheck(Chk group, int index, QWidget* parent);
  QComboBox* MakeCombo(Cbo group, int index, QWidget* parent);
  QPushButton* MakeButton(int index, const char* caption, QWidget* parent);
  QLabel* MakeLabel(const QString& text, QWidget* parent);
  void ShowCombo(QComboBox* box, const ComboControl& state);
  void ShowSymbols();

  std::shared_ptr<FileFormatModel> model_;
  std::unique_ptr<QtTableGrid> preview_;
  bool refreshing_ = false;
};

}  // namespace tv
