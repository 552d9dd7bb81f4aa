/*
 * Declares the table model and the view that owns it. Both keep the same window id and a session
 * pointer of their own, and the view's Detach clears the two together, so code that uses either
 * pointer has to test it first.
 */
#pragma once
// A browser window of the GIS session: one table's rows, the selected ones
// marked; clicking rows selects them in the session.
#include <QAbstractTableModel>
#include <QTableView>

#include "platform/gis/GisSession.h"

namespace tv {

class GisBrowserModel : public QAbstractTableModel {
 public:
  GisBrowserModel(gis::GisSession* session, int32_t window, QObject* parent)
      : QAbstractTableModel(parent), session_(session), window_(window) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Clears the pointer only; a view already showing rows needs Reload() afterwards to drop them.
  void Detach() { session_ = nullptr; }
  void Reload();
  const gis::Table* Table() const;
  int32_t TableId() const;

 private:
  gis::GisSession* session_;
  int32_t window_;
};

class GisBrowserView : public QTableView, public gis::GisView {
 public:
  GisBrowserView(gis::GisSession& session, int32_t id, QWidget* parent);
  ~GisBrowserView() override;

  int64_t Handle() const override;
  void Refresh() override;
  bool SaveImage(const std::string& path) override;
  void Detach() override;
  void Close() override;
  // Makes it the session's front window.
  void BringForward() {
    if (session_) session_->ViewActivated(id_);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // `row` counts from 0. The caller must have checked session_, which is used here untested.
  void SelectRow(int row, Qt::KeyboardModifiers modifiers);

  gis::GisSession* session_;
  int32_t id_;
  // Child object of this view, which deletes it.
  GisBrowserModel* model_;
};

}  // namespace tv
