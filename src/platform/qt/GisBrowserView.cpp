/*
 * Shows one session table as a read-only grid and turns row clicks into the session's selection.
 * The model holds no data: each request looks up the window, then its table, in the session, so a
 * vanished window or table reads as an empty grid. A click goes through SelectRow to the session,
 * and the marking comes back through data() when the cells are repainted. After Detach neither
 * view nor model reaches the session again.
 */
#include "platform/qt/GisBrowserView.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "platform/qt/Text1252.h"
#include "platform/qt/WindowHandles.h"

namespace tv {

const gis::Table* GisBrowserModel::Table() const {
  const gis::Window* w = session_ ? session_->FindWindow(window_) : nullptr;
  return w ? session_->TableById(w->table) : nullptr;
}

int32_t GisBrowserModel::TableId() const {
  const gis::Window* w = session_ ? session_->FindWindow(window_) : nullptr;
  return w ? w->table : 0;
}

int GisBrowserModel::rowCount(const QModelIndex& parent) const {
  const gis::Table* t = Table();
  return parent.isValid() || !t ? 0 : t->RowCount();
}

int GisBrowserModel::columnCount(const QModelIndex& parent) const {
  const gis::Table* t = Table();
  return parent.isValid() || !t ? 0 : t->ColumnCount();
}

QVariant GisBrowserModel::data(const QModelIndex& index, int role) const {
  const gis::Table* t = Table();
  // The view can still hold an index from before the table shrank or went away, so it is checked
  // against the table as it is now.
  if (!t || !index.isValid() || index.row() >= t->RowCount() || index.column() >= t->ColumnCount())
    return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::DisplayRole)
    return FromCore(t->values[row][static_cast<std::size_t>(index.column())]);
  if (role == Qt::TextAlignmentRole && t->columns[static_cast<std::size_t>(index.column())].numeric)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // Session rows count from 1 and model rows from 0: model row 0 is session row 1.
  if (role == Qt::BackgroundRole && session_->IsSelected(TableId(), index.row() + 1))
    return QColor(255, 210, 210);
  return {};
}

QVariant GisBrowserModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const gis::Table* t = Table();
  if (!t || role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section < t->ColumnCount() ? FromCore(t->columns[static_cast<std::size_t>(section)].name)
                                    : QVariant();
}

void GisBrowserModel::Reload() {
  beginResetModel();
  endResetModel();
}

GisBrowserView::GisBrowserView(gis::GisSession& session, int32_t id, QWidget* parent)
    : QTableView(parent),
      session_(&session),
      id_(id),
      model_(new GisBrowserModel(&session, id, this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  if (parent && !(windowFlags() & Qt::Window)) setGeometry(parent->rect());
  session.ViewResized(id, std::max(width(), 1), std::max(height(), 1));
}

GisBrowserView::~GisBrowserView() {
  // The model is a child object, destroyed only after this body by the QObject base, so it is cut
  // off from the session first.
  model_->Detach();
  if (session_) session_->ViewGone(id_);
}

int64_t GisBrowserView::Handle() const { return WindowHandleOf(const_cast<GisBrowserView*>(this)); }

void GisBrowserView::Refresh() { viewport()->update(); }

bool GisBrowserView::SaveImage(const std::string& path) {
  return grab().save(QString::fromUtf8(path.c_str()), "PNG");
}

void GisBrowserView::Detach() {
  // The pointers go before the reset: the reset makes the view ask for its size again, and without
  // a session the model answers 0 rows.
  session_ = nullptr;
  model_->Detach();
  model_->Reload();
}

void GisBrowserView::Close() {
  hide();
  deleteLater();
}

void GisBrowserView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  if (session_) session_->ViewActivated(id_);
}

void GisBrowserView::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  if (!session_) return;
  session_->ViewActivated(id_);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && index.isValid())
    SelectRow(index.row(), event->modifiers());
}

void GisBrowserView::SelectRow(int row, Qt::KeyboardModifiers modifiers) {
  const int32_t table = model_->TableId();
  // Ctrl extends the selection only when it is already in this table; otherwise the set starts
  // empty and the clicked row stands alone. With rows 2 and 5 selected, Ctrl on model row 4
  // removes 5 and leaves 2.
  std::set<int32_t> rows;
  if ((modifiers & Qt::ControlModifier) && session_->SelectionTable() == table)
    rows = session_->SelectedRows();
  if (rows.count(row + 1) != 0)
    rows.erase(row + 1);
  else
    rows.insert(row + 1);
  session_->SelectRows(table, rows);
}

}  // namespace tv
