/*
 * Shows a picture with a thin outline and, when set, a coloured frame, and reports left clicks and
 * double clicks through callbacks that may be empty. Repaint draws on the surface and asks for an
 * update; paintEvent then copies the surface to the widget.
 */
#include "shell/ui/PickerBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace tv {

PickerBox::PickerBox(int width, int height, QWidget* parent)
    : QWidget(parent), surface_(width, height) {
  setFixedSize(width + 2 * kMargin, height + 2 * kMargin);
  setCursor(Qt::PointingHandCursor);
}

void PickerBox::Repaint(const std::function<void(QImageSurface&)>& paint) {
  paint(surface_);
  update();
}

void PickerBox::SetFrame(PickerFrame frame) {
  if (frame_ == frame) return;
  frame_ = frame;
  update();
}

void PickerBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(kMargin, kMargin, surface_.Image());
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(
      QRect(kMargin - 1, kMargin - 1, surface_.Image().width() + 1, surface_.Image().height() + 1));
  if (frame_ == PickerFrame::None) return;
  QPen pen(frame_ == PickerFrame::Selection ? QColor(255, 0, 0) : QColor(0, 160, 0), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Centred one pixel in, the two-pixel pen takes the outer two pixels of the three-pixel margin;
  // the thin outline has the third.
  p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
}

void PickerBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onClick) onClick();
}

void PickerBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

}  // namespace tv
