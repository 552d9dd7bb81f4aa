#include "editing/ui/DataWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "editing/DataWindows.h"
#include "editing/EditState.h"
#include "platform/qt/Text1252.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

namespace {

// Tab (and Enter outside an edit) in the processed window: one value column to
// the right, then the first column of the next point row; the last point row
// and the new-point row keep the cursor.
class DataTable : public QTableWidget {
 public:
  DataTable(bool editing, QWidget* parent) : QTableWidget(parent), editing_(editing) {}

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (!editing_ || action != MoveNext) return QTableWidget::moveCursor(action, modifiers);
    return Next();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (editing_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != EditingState) {
      setCurrentIndex(Next());
      return;
    }
    QTableWidget::keyPressEvent(event);
  }

 private:
  QModelIndex Next() const {
    const int row = currentRow(), col = currentColumn();
    if (row < 0 || col < 0) return currentIndex();
    if (col < columnCount() - 2) return model()->index(row, col + 1);
    if (row < rowCount() - 2) return model()->index(row + 1, 0);
    return currentIndex();
  }
  bool editing_;
};

// One data window. Table row r and column c show grid row r + 1 and column
// c + 1: the grid's heading row and point-number column are the table's headers.
class DataWindow : public QDialog {
 public:
  DataWindow(int kind, QWidget* parent) : QDialog(parent, Qt::Window), kind_(kind) {
    setObjectName(kind == kRawWindow ? "RawDataWindow" : "PlotDataWindow");
    setModal(false);
    table_ = new DataTable(kind == kPlotWindow, this);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    if (kind == kRawWindow) table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    else
      table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    auto* cancel = new QPushButton("Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { HideDataWindow(kind_); });
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
      if (filling_ || kind_ != kPlotWindow) return;
      TypeIntoCell(Model().grid, item->row() + 1, item->column() + 1, ToCore(item->text()));
      // The cell shows what the grid holds: an emptied cell keeps its text.
      Guard guard(filling_);
      item->setText(FromCore(Model().grid.TextMatrix(item->row() + 1, item->column() + 1)));
    });
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int, int, int previousRow, int) { LeaveCell(previousRow); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
      const int32_t plot = Model().tag;
      ActivatePlotWindow(plot);
      App().hooks.popupPlotMenu ? App().hooks.popupPlotMenu(plot, PlotMenu::Edit) : void();
    });
  }

  void Mirror() {
    Guard guard(filling_);
    const TableGrid& grid = Model().grid;
    setWindowTitle(FromCore(Model().caption));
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
    // The "Edited" column of the processed window is not shown.
    if (kind_ == kPlotWindow && cols > 0) table_->setColumnHidden(cols - 1, true);
  }

  void SelectRows(int32_t first, int32_t last) {
    Guard guard(selecting_);
    if (first < 1 || last < first || last > table_->rowCount()) return;
    table_->clearSelection();
    table_->setRangeSelected(
        QTableWidgetSelectionRange(first - 1, 0, last - 1, table_->columnCount() - 1), true);
  }

  QTableWidget* Table() { return table_; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    UnloadDataWindow(kind_);
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Esc leaves an edit (the table's own editor handles it), never the window.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
  }

 private:
  struct Guard {
    explicit Guard(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~Guard() { flag_ = saved_; }
    bool& flag_;
    bool saved_;
  };

  DataWindowModel& Model() { return App().edit.dataWindows[kind_]; }

  void LeaveCell(int previousRow) {
    if (kind_ != kPlotWindow || filling_ || previousRow < 0) return;
    TableGrid& grid = Model().grid;
    const int32_t row = previousRow + 1;
    if (row >= grid.Rows() || grid.TextMatrix(row, grid.Cols() - 1) != "*") return;
    const int32_t rowsBefore = grid.Rows();
    const int column = table_->currentColumn();
    const int32_t plot = Model().tag;
    ValidateEditedDataCell(grid, plot);
    if (App().edit.gPlotDataShown) ViewPlotData(plot);
    // A point added from the new-point row: on to the new new-point row.
    if (row == rowsBefore - 1 && grid.Rows() > rowsBefore)
      table_->setCurrentCell(table_->rowCount() - 1, std::max(0, column));
  }

  void SelectionChanged() {
    if (selecting_ || filling_ || App().edit.gMirroringSelection) return;
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) return;
    int first = ranges.front().topRow(), last = ranges.front().bottomRow();
    for (const auto& range : ranges) {
      first = std::min(first, range.topRow());
      last = std::max(last, range.bottomRow());
    }
    SelectFromGrid(kind_, first + 1, last + 1);
  }

  int kind_;
  QTableWidget* table_ = nullptr;
  bool filling_ = false;
  bool selecting_ = false;
};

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
      window = new DataWindow(kind, parent);
      window->setAttribute(Qt::WA_DeleteOnClose, false);
      const int offset = App().edit.dataWindows[kind].cascade / 15;  // twips to pixels
      window->resize(520, 420);
      if (parent) window->move(parent->geometry().right() - 520 - 20 - offset,
                               parent->geometry().top() + 33 + offset);
    }
    window->Mirror();
    window->show();
    window->raise();
  };
  hooks.selectDataWindowRows = [](int kind, int32_t first, int32_t last) {
    if (kind != kRawWindow && kind != kPlotWindow) return;
    if (DataWindow* window = gWindows[static_cast<std::size_t>(kind)]) window->SelectRows(first, last);
  };
}

}  // namespace tv
