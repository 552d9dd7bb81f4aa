#include "platform/qt/ScreenPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tv {

namespace {

// The free area of the screen that holds the point, or of the primary screen.
bool AreaFor(QPoint at, QRect& area) {
  const QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  area = screen->availableGeometry();
  return true;
}

// A window larger than the area shrinks to it as far as it can; then its frame
// goes where PlaceInArea puts it.
void FitInArea(QWidget* window, QPoint wanted, const QRect& area) {
  const QSize frame = window->frameGeometry().size() - window->size();
  if (window->frameGeometry().width() > area.width() ||
      window->frameGeometry().height() > area.height())
    window->resize(std::min(window->width(), area.width() - frame.width()),
                   std::min(window->height(), area.height() - frame.height()));
  // move() places the frame, as frameGeometry() measures it.
  const QPoint at = PlaceInArea(wanted, window->frameGeometry().size(), area);
  if (at != window->pos()) window->move(at);
}

// A window's frame (title bar and borders) is known only once it shows: the
// place is checked again then, with the whole frame.
class PlaceCheckOnShow : public QObject {
 public:
  explicit PlaceCheckOnShow(QWidget* window) : QObject(window) {
    setObjectName("PlaceCheckOnShow");
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      auto* window = static_cast<QWidget*>(watched);
      window->removeEventFilter(this);
      QRect area;
      if (AreaFor(window->pos(), area)) FitInArea(window, window->pos(), area);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

QPoint PlaceInArea(QPoint wanted, QSize frame, const QRect& area) {
  // Past the far edge first, so that a frame larger than the area keeps its near edge on it.
  const int x =
      std::max(area.left(), std::min(wanted.x(), area.left() + area.width() - frame.width()));
  const int y =
      std::max(area.top(), std::min(wanted.y(), area.top() + area.height() - frame.height()));
  return {x, y};
}

void MoveOnScreen(QWidget* window, QPoint wanted) {
  if (!window) return;
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  QRect area;
  if (!AreaFor(wanted, area)) {
    window->move(wanted);
    return;
  }
  FitInArea(window, wanted, area);
  if (!window->isVisible() &&
      !window->findChild<PlaceCheckOnShow*>("PlaceCheckOnShow", Qt::FindDirectChildrenOnly))
    new PlaceCheckOnShow(window);
}

}  // namespace tv
