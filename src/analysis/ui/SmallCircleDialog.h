#pragma once
// The window of the small-circle dialog: a top-most tool window that shows the
// state of the program's one SmallCircleDialogModel and passes every user
// action to it; the model drives the window back through SmallCircleDialogView.
// Made once by the main window; hidden and shown with the other tool dialogs.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "analysis/SmallCircleDialog.h"
#include "platform/qt/QImageSurface.h"
#include "shell/ToolDialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace tv {

// A picture box: shows an image and reports clicks.
class CirclePictureBox : public QWidget {
 public:
  CirclePictureBox(int width, int height, QWidget* parent);
  void SetPicture(QImage image);
  const QImage& Picture() const { return image_; }
  // The selection frame (shpSelect) drawn around the picture.
  void SetMarked(bool marked);
  bool Marked() const { return marked_; }
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  bool marked_ = false;
};

class frmSmallCircle : public QWidget, public SmallCircleDialogView, public ToolDialogWindow {
 public:
  explicit frmSmallCircle(QWidget* parent = nullptr);
  ~frmSmallCircle() override;

  SmallCircleDialogModel& Model() { return *model_; }

  // SmallCircleDialogView
  void Refresh() override;
  Surface* Preview() override { return &preview_; }
  void PlaceWindow() override;
  void OpenWindow() override;
  // Also ToolDialogWindow's.
  void HideWindow() override;
  // ToolDialogWindow
  void ShowModeless() override;
  void Minimise() override;
  void Unload() override;

  // The controls, for those that drive the window as a user would (tests).
  std::array<QGroupBox*, 4> fraAngleBoxes{};
  std::array<QLineEdit*, kSmallCircleBoxes + 1> txtSmallCircle{};  // 1..12
  std::array<QCheckBox*, 5> chkSmallCircle{};                      // 1..4
  QGroupBox* fraSymbols = nullptr;
  std::array<CirclePictureBox*, kStylePreview + 1> picLineStyle{};  // 0..3, 5
  QLabel* lbllineStle = nullptr;
  QSlider* sldLineWidth = nullptr;
  QGroupBox* fraColours = nullptr;
  std::array<CirclePictureBox*, kSmallCircleSwatches + 1> picColour{};  // 1..24

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* BuildSetFrame(int set);
  QGroupBox* BuildStyleFrame();
  QGroupBox* BuildColourFrame();
  void ShowBox(int box);

  std::shared_ptr<SmallCircleDialogModel> model_;
  QImageSurface preview_;
  bool refreshing_ = false;
};

}  // namespace tv
