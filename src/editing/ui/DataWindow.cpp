#include "editing/ui/DataWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "AppState.h"
#include "Hooks.h"
#include "editing/DataWindows.h"
#include "editing/EditState.h"
#include "platform/qt/ScreenPlace.h"
#include "platform/qt/Text1252.h"

namespace tv {

namespace {

// Tab and Enter in the processed window: one value column to the right, then
// the first column of the next point row; the last point row and the new-point
// row keep the cursor.
class DataTable : public QTableWidget {
 public:
  DataTable(bool editing, QWidget* parent) : QTableWidget(parent), editing_(editing) {}

  QModelIndex Next() const {
    const int row = currentRow(), col = currentColumn();
    if (row < 0 || col < 0) return currentIndex();
    if (col < columnCount() - 2) return model()->index(row, col + 1);
    if (row < rowCount() - 2) return model()->index(row + 1, 0);
    return currentIndex();
  }

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (!editing_ || action != MoveNext) return QTableWidget::moveCursor(action, modifiers);
    return Next();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (editing_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      setCurrentIndex(Next());
      return;
    }
    QTableWidget::keyPressEvent(event);
  }

 private:
  bool editing_;
};

// One data window. Table row r and column c show grid row r + 1 and column
// c + 1: the grid's heading row and point-number column are the table's headers.
// The processed window edits through one box laid over the cell it stands on.
class DataWindow : public QDialog {
 public:
  DataWindow(int kind, QWidget* parent) : QDialog(parent, Qt::Window), kind_(kind) {
    setObjectName(kind == kRawWindow ? "RawDataWindow" : "PlotDataWindow");
    setModal(false);
    table_ = new DataTable(kind == kPlotWindow, this);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setAutoDefault(false);  // Enter belongs to the table
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { HideDataWindow(kind_); });
    if (kind == kPlotWindow) MakeEditBox();
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
      if (filling_ || kind_ != kPlotWindow) return;
      TypeIntoCell(Model().grid, item->row() + 1, item->column() + 1, ToCore(item->text()));
      // The cell shows what the grid holds: an emptied cell keeps its text.
      Guard guard(filling_);
      item->setText(FromCore(Model().grid.TextMatrix(item->row() + 1, item->column() + 1)));
    });
    connect(
        table_, &QTableWidget::currentCellChanged, this,
        [this](int row, int column, int previousRow, int) { LeaveCell(row, column, previousRow); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
      const int32_t plot = Model().tag;
      hook::ActivatePlotWindow(plot);
      App().hooks.popupPlotMenu ? App().hooks.popupPlotMenu(plot, PlotMenu::Edit) : void();
    });
  }

  void Mirror() {
    Guard guard(filling_);
    const TableGrid& grid = Model().grid;
    // A window filled again for the same plot keeps its cursor.
    const bool samePlot = shownPlot_ == Model().tag;
    shownPlot_ = Model().tag;
    const QModelIndex current = table_->currentIndex();
    setWindowTitle(FromCoreWithNames(Model().caption));
    const int cols = std::max(0, grid.Cols() - 1);
    const int rows = std::max(0, grid.Rows() - 1);
    table_->clear();
    table_->setColumnCount(cols);
    table_->setRowCount(rows);
    QStringList headings, numbers;
    for (int c = 0; c < cols; ++c) headings << FromCore(grid.TextMatrix(0, c + 1)).trimmed();
    for (int r = 0; r < rows; ++r) numbers << FromCore(grid.TextMatrix(r + 1, 0));
    table_->setHorizontalHeaderLabels(headings);
    table_->setVerticalHeaderLabels(numbers);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        auto* item = new QTableWidgetItem(FromCore(grid.TextMatrix(r + 1, c + 1)));
        if (kind_ == kPlotWindow) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, c, item);
      }
    // The "Edited" column of the processed window is not shown; a column hidden
    // as the last one of a narrower plot shows again.
    for (int c = 0; c < cols; ++c)
      table_->setColumnHidden(c, kind_ == kPlotWindow && c == cols - 1);
    if (rows == 0 || cols == 0) {
      HideBox();
      return;
    }
    const bool keep = samePlot && current.isValid();
    table_->selectionModel()->setCurrentIndex(
        table_->model()->index(keep ? std::min(current.row(), rows - 1) : 0,
                               keep ? std::min(current.column(), cols - 1) : 0),
        QItemSelectionModel::NoUpdate);
    // A box left standing shows the cell's new text, also while the window is
    // hidden: it comes back with the window.
    if (box_ && !box_->isHidden()) PlaceBox(table_->currentRow(), table_->currentColumn(), false);
  }

  void SelectRows(int32_t first, int32_t last) {
    Guard guard(selecting_);
    if (first < 1 || last < first || last > table_->rowCount()) return;
    table_->selectionModel()->setCurrentIndex(table_->model()->index(first - 1, 0),
                                              QItemSelectionModel::NoUpdate);
    table_->clearSelection();
    table_->setRangeSelected(
        QTableWidgetSelectionRange(first - 1, 0, last - 1, table_->columnCount() - 1), true);
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) Activated();
    return QDialog::event(event);
  }
  void closeEvent(QCloseEvent* event) override {
    UnloadDataWindow(kind_);
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Esc belongs to the edit box, never closes the window.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) remembered_ = box_->text();
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Escape:
        box_->setText(remembered_);
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        table_->setCurrentIndex(table_->Next());
        return true;
      default:
        return QDialog::eventFilter(watched, event);
    }
  }

 private:
  struct Guard {
    explicit Guard(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~Guard() { flag_ = saved_; }
    bool& flag_;
    bool saved_;
  };

  DataWindowModel& Model() { return App().edit.dataWindows[kind_]; }

  void MakeEditBox() {
    box_ = new QLineEdit(table_->viewport());
    box_->setObjectName("txtCellContents");
    box_->setFrame(false);
    box_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box_->hide();
    box_->installEventFilter(this);
    connect(box_, &QLineEdit::textChanged, this, [this](const QString& text) { Typed(text); });
    const auto follow = [this] {
      if (box_->isVisible()) FitBox();
    };
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, follow);
    connect(table_->verticalHeader(), &QHeaderView::sectionResized, this, follow);
  }

  // The box over cell (row, column) of the table, holding the cell's text.
  void PlaceBox(int row, int column, bool focus) {
    const QTableWidgetItem* item = table_->item(row, column);
    if (!box_) return;
    if (!item) {
      HideBox();
      return;
    }
    boxCell_ = table_->model()->index(row, column);
    {
      Guard guard(placing_);
      box_->setText(item->text());
    }
    // What the user types replaces the cell's text rather than adding to it.
    box_->selectAll();
    FitBox();
    box_->show();
    if (focus) box_->setFocus();
  }
  void FitBox() { box_->setGeometry(table_->visualRect(boxCell_)); }
  void HideBox() {
    if (!box_) return;
    if (box_->hasFocus()) table_->setFocus();
    box_->hide();
  }

  void Activated() {
    ActivateDataWindow(kind_);
    if (!box_) return;
    const QModelIndex current = table_->currentIndex();
    if (current.isValid())
      PlaceBox(current.row(), current.column(), false);
    else
      HideBox();
  }

  int SelectedCells() const {
    int cells = 0;
    for (const QTableWidgetSelectionRange& range : table_->selectedRanges())
      cells += range.rowCount() * range.columnCount();
    return cells;
  }

  // What the box holds goes into the cell the cursor stands on.
  void Typed(const QString& text) {
    if (placing_ || !box_->isVisible() || text.isEmpty()) return;
    QTableWidgetItem* item = table_->currentItem();
    if (!item || item->text() == text || SelectedCells() != 1) return;
    item->setText(text);
  }

  void LeaveCell(int row, int column, int previousRow) {
    if (kind_ != kPlotWindow || filling_ || previousRow < 0) return;
    TableGrid& grid = Model().grid;
    const int32_t left = previousRow + 1;
    if (left >= grid.Rows() || grid.TextMatrix(left, grid.Cols() - 1) != "*") return;
    const int32_t rowsBefore = grid.Rows();
    const int32_t plot = Model().tag;
    // A new-point row that is no orientation stays as typed, for mending.
    if (!ValidateEditedDataCell(grid, plot)) QApplication::beep();
    if (!App().edit.gPlotDataShown) return;
    ViewPlotData(plot);
    // A point added from the new-point row: on to the new new-point row.
    if (left == rowsBefore - 1 && grid.Rows() > rowsBefore) {
      row = table_->rowCount() - 1;
      table_->setCurrentCell(row, std::max(0, column));
    } else if (row >= 0 && column >= 0) {
      // The cell moved to stays chosen through the refill.
      Guard guard(selecting_);
      table_->setCurrentCell(row, column);
    }
    if (box_->isVisible() && row >= 0 && column >= 0) PlaceBox(row, column, box_->hasFocus());
  }

  void SelectionChanged() {
    if (selecting_ || filling_ || App().edit.gMirroringSelection) return;
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) return;
    QTableWidgetSelectionRange all = ranges.front();
    for (const auto& range : ranges)
      all = QTableWidgetSelectionRange(std::min(all.topRow(), range.topRow()),
                                       std::min(all.leftColumn(), range.leftColumn()),
                                       std::max(all.bottomRow(), range.bottomRow()),
                                       std::max(all.rightColumn(), range.rightColumn()));
    const GridRange chosen{all.topRow() + 1, all.leftColumn() + 1, all.bottomRow() + 1,
                           all.rightColumn() + 1};
    const GridChoice choice = DataGridSelectionChanged(kind_, chosen);
    if (kind_ != kPlotWindow) return;
    const GridRange& kept = choice.range;
    if (kept.top != chosen.top || kept.bottom != chosen.bottom) {
      Guard guard(selecting_);
      table_->clearSelection();
      table_->setRangeSelected(QTableWidgetSelectionRange(kept.top - 1, std::max(0, kept.left - 1),
                                                          kept.bottom - 1, kept.right - 1),
                               true);
    }
    if (choice.editBox)
      PlaceBox(kept.top - 1, kept.left - 1, true);
    else
      HideBox();
  }

  int kind_;
  DataTable* table_ = nullptr;
  QLineEdit* box_ = nullptr;  // txtCellContents, processed window only
  QPersistentModelIndex boxCell_;
  QString remembered_;  // the box's text when it was last clicked
  int32_t shownPlot_ = 0;
  bool filling_ = false;
  bool selecting_ = false;
  bool placing_ = false;
};

double TwipsPerPixel(const QWidget* widget) {
  const int dpi = widget->logicalDpiX();
  return dpi > 0 ? 1440.0 / dpi : 15;
}

// A window loaded: placed from the main window (the screen without one).
void PlaceLoaded(QWidget* window, int kind, const QWidget* main) {
  QRect frame = main ? main->frameGeometry() : QRect();
  if (!main)
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      frame = screen->availableGeometry();
  const double tpp = TwipsPerPixel(window);
  const auto twips = [tpp](int pixels) { return static_cast<int32_t>(std::lround(pixels * tpp)); };
  const auto px = [tpp](int32_t t) { return static_cast<int>(std::lround(t / tpp)); };
  const DataWindowPlace place = LoadDataWindow(kind, twips(frame.width()), twips(frame.top()));
  window->resize(px(place.width), px(place.height));
  MoveOnScreen(window, QPoint(px(place.left), px(place.top)));
}

std::array<QPointer<DataWindow>, 2> gWindows;

}  // namespace

void InstallDataWindowHooks(QWidget* parent) {
  Hooks& hooks = App().hooks;
  hooks.showDataWindow = [parent](int kind, bool shown) {
    if (kind != kRawWindow && kind != kPlotWindow) return;
    QPointer<DataWindow>& window = gWindows[static_cast<std::size_t>(kind)];
    if (!shown) {
      if (window) window->hide();
      return;
    }
    if (!window) {
      // Closed from its title bar a window goes; the next showing loads it again.
      window = new DataWindow(kind, parent);
      window->setAttribute(Qt::WA_DeleteOnClose, true);
      PlaceLoaded(window, kind, parent);
    }
    window->Mirror();
    window->show();
    window->raise();
  };
  hooks.selectDataWindowRows = [](int kind, int32_t first, int32_t last) {
    if (kind != kRawWindow && kind != kPlotWindow) return;
    if (DataWindow* window = gWindows[static_cast<std::size_t>(kind)])
      window->SelectRows(first, last);
  };
}

}  // namespace tv
