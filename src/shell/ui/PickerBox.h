#pragma once
// A small picture box of the preferences and symbol choice dialogs: an image
// surface the dialog paints on, a click and a double click, and the frame that
// marks it as the selected item (red) or the current choice (green).
#include <QWidget>
#include <functional>

#include "platform/qt/QImageSurface.h"

namespace tv {

enum class PickerFrame { None, Selection, Marker };

class PickerBox : public QWidget {
 public:
  // The picture is width x height pixels; a frame's margin lies around it.
  PickerBox(int width, int height, QWidget* parent = nullptr);

  QImageSurface& Surface() { return surface_; }
  // Paints the picture again: `paint` draws on the surface.
  void Repaint(const std::function<void(QImageSurface&)>& paint);
  void SetFrame(PickerFrame frame);
  PickerFrame Frame() const { return frame_; }

  std::function<void()> onClick;
  std::function<void()> onDoubleClick;

  static constexpr int kMargin = 3;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImageSurface surface_;
  PickerFrame frame_ = PickerFrame::None;
};

}  // namespace tv
