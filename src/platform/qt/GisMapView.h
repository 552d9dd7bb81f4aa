#pragma once
// A map window of the GIS session: its tables' shapes drawn layer over layer,
// the selection marked, and the session's tools on the mouse.
#include <QPoint>
#include <QWidget>

#include "platform/gis/GisSession.h"

namespace tv {

class GisMapView : public QWidget, public gis::GisView {
 public:
  GisMapView(gis::GisSession& session, int32_t id, QWidget* parent);
  ~GisMapView() override;

  int64_t Handle() const override;
  void Refresh() override { update(); }
  bool SaveImage(const std::string& path) override;
  void Detach() override { session_ = nullptr; }
  void Close() override;

  int32_t Id() const { return id_; }
  // Makes it the session's front window.
  void BringForward() {
    if (session_) session_->ViewActivated(id_);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  const gis::Window* Model() const;
  void UpdateCursor();

  gis::GisSession* session_;
  int32_t id_;
  bool pressed_ = false;
  bool moved_ = false;
  QPoint from_, to_;
  Qt::KeyboardModifiers modifiers_;
};

}  // namespace tv
