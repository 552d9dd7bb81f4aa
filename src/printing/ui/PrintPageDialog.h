#pragma once
// The window of the print page ("Print Page Setup"). It shows the state of the
// program's one PrintPageModel and passes every user action to it; the model
// drives the window back through PrintPageView. Made once by the main window.
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <array>
#include <memory>

#include "printing/PrintPageModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tv {

// picPage: the page preview with its plot circles, drawn from the model; a
// press on a circle selects and drags it, a release drops it.
class PagePreview : public QWidget {
 public:
  explicit PagePreview(PrintPageModel& model, QWidget* parent = nullptr);

  // Page twips <-> widget pixels.
  QPointF ToWidget(double x, double y) const;
  QPointF ToPage(QPointF p) const;
  double PixelsPerTwip() const;
  // The topmost shown circle under a widget point, -1 for none.
  int CircleAt(QPointF p) const;
  // Sizes the widget as the model's preview, in the screen's twips.
  void FitToModel();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PrintPageModel& model_;
  QImage stereonetImage_, roseImage_;
  int pressed_ = -1;
  QPointF pressPoint_, dragPoint_;
  bool moved_ = false;
};

class frmPrintDialog : public QDialog, public PrintPageView {
 public:
  explicit frmPrintDialog(QWidget* parent = nullptr);
  ~frmPrintDialog() override;

  PrintPageModel& Model() { return *model_; }

  // PrintPageView
  void Refresh() override;
  void ExecWindow() override;
  void OpenWindow() override;
  void HideWindow() override;
  void Beep() override;
  // Escape and the close box leave as the model's close box does.
  void reject() override;

  // The controls, for those that drive the window as a user would (tests).
  PagePreview* picPage = nullptr;
  QComboBox* cboPlotName = nullptr;
  QComboBox* cboScaleUnits = nullptr;
  std::array<QPushButton*, 2> cmdSelect{};
  std::array<QRadioButton*, 2> optScale{};
  QSlider* sldScale = nullptr;
  QLineEdit* txtScale = nullptr;
  std::array<QSlider*, 2> SldCentre{};
  std::array<QLineEdit*, 2> txtCentre{};
  std::array<QPushButton*, 3> cmdOK{};
  QPushButton* cmdPrinterSetup = nullptr;
  std::array<QLabel*, 3> lblDefaultPrinter{};

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::shared_ptr<PrintPageModel> model_;
  bool refreshing_ = false;
};

}  // namespace tv
