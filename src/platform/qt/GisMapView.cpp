/*
 * Draws a map window from the session's layers and turns mouse gestures into session calls.
 * Nothing of the map is stored here: each paint looks up the window, its layers and their tables
 * afresh. A press records the start point and the modifiers, moves decide whether it is a drag and
 * repaint the preview, and the release converts both ends to map coordinates and picks the call by
 * the current tool. Once Detach has cleared session_, the window paints plain white and makes no
 * more session calls.
 */
#include "platform/qt/GisMapView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/qt/Text1252.h"
#include "platform/qt/WindowHandles.h"

namespace tv {

namespace {

using gis::GisSession;
using gis::Point;
using gis::ShapeKind;

// Layer colours, taken in turn from the top layer down.
const QColor kLayerColours[] = {QColor(25, 60, 160), QColor(30, 120, 60), QColor(150, 80, 30),
                                QColor(110, 40, 130), QColor(20, 120, 130)};
const QColor kSelected(220, 30, 30);
// Compared with the sum of the x and y distances: a move of (2, 1) gives 3 and is still a click,
// (2, 2) gives 4 and is a drag.
constexpr int kDragPixels = 3;

QPointF Pixel(const gis::Window& w, const Point& p) {
  const Point q = GisSession::ToPixel(w, p);
  return {q.x, q.y};
}

}  // namespace

GisMapView::GisMapView(GisSession& session, int32_t id, QWidget* parent)
    : QWidget(parent), session_(&session), id_(id) {
  // Qt no longer clears the background, so paintEvent must cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(false);
  if (parent && !(windowFlags() & Qt::Window)) setGeometry(parent->rect());
  // The session is told a size of at least 1 by 1, even for a widget with no extent yet.
  session.ViewResized(id, std::max(width(), 1), std::max(height(), 1));
  UpdateCursor();
}

GisMapView::~GisMapView() {
  if (session_) session_->ViewGone(id_);
}

int64_t GisMapView::Handle() const { return WindowHandleOf(const_cast<GisMapView*>(this)); }

bool GisMapView::SaveImage(const std::string& path) {
  return grab().save(QString::fromUtf8(path.c_str()), "PNG");
}

void GisMapView::Close() {
  hide();
  // Deletion waits for the event loop, so a mouse handler whose session call led here can still
  // finish with its members.
  deleteLater();
}

const gis::Window* GisMapView::Model() const {
  return session_ ? session_->FindWindow(id_) : nullptr;
}

void GisMapView::UpdateCursor() {
  const int32_t tool = session_ ? session_->CurrentTool() : gis::kToolSelect;
  switch (tool) {
    case gis::kToolSelect:
      setCursor(Qt::ArrowCursor);
      break;
    case gis::kToolGrabber:
      setCursor(Qt::OpenHandCursor);
      break;
    default:
      setCursor(Qt::CrossCursor);
      break;
  }
}

void GisMapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const gis::Window* w = Model();
  // Done at each paint, so a changed tool shows its cursor with the next repaint.
  UpdateCursor();
  if (!w) return;
  painter.setRenderHint(QPainter::Antialiasing, true);
  // A drag of the grabber moves the picture with the mouse.
  if (pressed_ && moved_ && session_->CurrentTool() == gis::kToolGrabber)
    painter.translate(to_ - from_);
  // Layer 0 is the top one, so painting runs from the last index down and it lands over the rest.
  // The test comes before the decrement because the index is unsigned.
  for (std::size_t k = w->layers.size(); k-- > 0;) {
    const gis::Layer& layer = w->layers[k];
    const gis::Table* table = session_->TableById(layer.table);
    if (!table || !layer.visible) continue;
    // The five colours go round: layer 5 gets the colour of layer 0 again.
    const QColor colour = kLayerColours[k % (sizeof kLayerColours / sizeof kLayerColours[0])];
    for (int32_t r = 0; r < table->RowCount(); ++r) {
      const gis::Shape& s = table->shapes[static_cast<std::size_t>(r)];
      const bool selected = session_->IsSelected(layer.table, r + 1);
      const QColor ink = selected ? kSelected : colour;
      switch (s.kind) {
        case ShapeKind::None:
          break;
        case ShapeKind::Point:
          painter.setPen(QPen(ink.darker(130), 1));
          painter.setBrush(ink);
          for (const auto& part : s.parts)
            for (const Point& p : part)
              painter.drawEllipse(Pixel(*w, p), selected ? 5.0 : 4.0, selected ? 5.0 : 4.0);
          break;
        case ShapeKind::Line:
          painter.setPen(QPen(ink, selected ? 3 : 2));
          painter.setBrush(Qt::NoBrush);
          for (const auto& part : s.parts) {
            QPolygonF line;
            for (const Point& p : part) line << Pixel(*w, p);
            painter.drawPolyline(line);
          }
          break;
        case ShapeKind::Region: {
          QPainterPath path;
          // With odd-even filling, a ring lying inside another ring of the same shape becomes a
          // hole.
          path.setFillRule(Qt::OddEvenFill);
          for (const auto& part : s.parts) {
            QPolygonF ring;
            for (const Point& p : part) ring << Pixel(*w, p);
            path.addPolygon(ring);
            path.closeSubpath();
          }
          QColor fill = ink;
          // Partly transparent, so that layers beneath stay visible.
          fill.setAlpha(selected ? 110 : 60);
          painter.setPen(QPen(ink, selected ? 2 : 1));
          painter.setBrush(fill);
          painter.drawPath(path);
          break;
        }
      }
    }
  }
  // The preview below is in plain widget pixels, so any shift of the picture is undone first.
  painter.resetTransform();
  if (!pressed_ || !moved_) return;
  const int32_t tool = session_->CurrentTool();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  if (tool == gis::kToolRadius) {
    const double r = std::hypot(to_.x() - from_.x(), to_.y() - from_.y());
    painter.drawEllipse(QPointF(from_), r, r);
  } else if (tool != gis::kToolGrabber && tool != gis::kToolZoomOut) {
    painter.drawRect(QRect(from_, to_).normalized());
  }
}

void GisMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (session_) session_->ViewResized(id_, std::max(width(), 1), std::max(height(), 1));
}

void GisMapView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (session_) session_->ViewActivated(id_);
}

void GisMapView::mousePressEvent(QMouseEvent* event) {
  if (!session_ || event->button() != Qt::LeftButton) return;
  session_->ViewActivated(id_);
  pressed_ = true;
  moved_ = false;
  from_ = to_ = event->position().toPoint();
  modifiers_ = event->modifiers();
}

void GisMapView::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  to_ = event->position().toPoint();
  // Once set it stays set until the gesture ends: dragging back to the start is still a drag.
  if ((to_ - from_).manhattanLength() > kDragPixels) moved_ = true;
  update();
}

void GisMapView::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  pressed_ = false;
  to_ = event->position().toPoint();
  const gis::Window* w = Model();
  if (!w) return;
  const Point a = GisSession::ToMap(*w, from_.x(), from_.y());
  const Point b = GisSession::ToMap(*w, to_.x(), to_.y());
  // Shift counts as it was at the press, not at the release.
  const bool add = modifiers_ & Qt::ShiftModifier;
  const int32_t tool = session_->CurrentTool();
  // The session may close this window from here on: keep what is needed.
  gis::GisSession* session = session_;
  const int32_t id = id_;
  switch (tool) {
    case gis::kToolSelect:
      session->ClickSelect(id, b, add);
      break;
    case gis::kToolMarquee:
      if (moved_)
        session->RectSelect(id, a, b, add);
      else
        session->ClickSelect(id, b, add);
      break;
    // The radius is in map units: ends 3 apart in x and 4 in y give 5.
    case gis::kToolRadius:
      if (moved_)
        session->RadiusSelect(id, a, std::hypot(b.x - a.x, b.y - a.y), add);
      else
        session->ClickSelect(id, b, add);
      break;
    case gis::kToolZoomIn:
      if (moved_)
        session->ZoomToRect(id, a, b);
      else
        session->ZoomBy(id, b, 2);
      break;
    case gis::kToolZoomOut:
      session->ZoomBy(id, b, 0.5);
      break;
    case gis::kToolGrabber:
      if (moved_) session->Pan(id, b.x - a.x, b.y - a.y);
      break;
    default:
      // A rectangle tool passes both corners after a drag; a click, or another non-zero mode,
      // passes the release point twice. Mode 0 does nothing.
      if (session->CustomToolMode(tool) == gis::kDrawRect && moved_)
        session->UseCustomTool(id, a, b, add, modifiers_ & Qt::ControlModifier);
      else if (session->CustomToolMode(tool) != 0)
        session->UseCustomTool(id, b, b, add, modifiers_ & Qt::ControlModifier);
      break;
  }
  moved_ = false;
  update();
}

void GisMapView::contextMenuEvent(QContextMenuEvent* event) {
  if (!session_ || session_->ShortcutMenu().empty()) return;
  QMenu menu(this);
  for (const gis::MenuItemDefinition& item : session_->ShortcutMenu())
    menu.addAction(FromCore(item.caption))->setData(item.command);
  // exec runs its own event loop, during which the session may be detached, so session_ is tested
  // again afterwards.
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen && session_) session_->RunShortcut(id_, chosen->data().toInt());
}

}  // namespace tv
