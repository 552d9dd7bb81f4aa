/*
 * Presents a QTableWidget through the IGrid interface, with headings kept as ordinary cells at the
 * lowest row and column numbers. Texts live in the widget's items and are converted on the way in
 * and out. Column widths are held in twips beside the widget and pushed to it as pixels, so the
 * column count has to change through SetCols, which keeps the two in step.
 */
#include "data/ui/QtTableGrid.h"

#include <QFontMetricsF>
#include <QTableWidget>
#include <algorithm>

#include "platform/qt/Text1252.h"

namespace tv {

QtTableGrid::QtTableGrid(QTableWidget* table, int32_t fixedRows, int32_t fixedCols)
    : table_(table), fixedRows_(std::max(0, fixedRows)), fixedCols_(std::max(0, fixedCols)) {
  table_->setRowCount(std::max(1, fixedRows_));
  table_->setColumnCount(fixedCols_);
  widths_.assign(static_cast<std::size_t>(fixedCols_), TableGrid::kDefaultColWidth);
}

int32_t QtTableGrid::Rows() const { return table_->rowCount(); }

void QtTableGrid::SetRows(int32_t rows) { table_->setRowCount(std::max(rows, fixedRows_)); }

int32_t QtTableGrid::Cols() const { return table_->columnCount(); }

void QtTableGrid::SetCols(int32_t cols) {
  cols = std::max(cols, fixedCols_);
  const int32_t before = table_->columnCount();
  table_->setColumnCount(cols);
  // Shrinking forgets the widths of the dropped columns, so columns added again start at the
  // default. Earlier columns keep theirs.
  widths_.resize(static_cast<std::size_t>(cols), TableGrid::kDefaultColWidth);
  for (int32_t c = before; c < cols; ++c)
    table_->setColumnWidth(c, TwipsToPixels(widths_[static_cast<std::size_t>(c)]));
}

std::string QtTableGrid::TextMatrix(int32_t row, int32_t col) const {
  const QTableWidgetItem* item = table_->item(row, col);
  return item ? ToCore(item->text()) : std::string();
}

void QtTableGrid::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
  if (row < 0 || col < 0 || row >= table_->rowCount() || col >= table_->columnCount()) return;
  QTableWidgetItem* item = table_->item(row, col);
  // An item is made on the first write and belongs to the table after setItem; until then the cell
  // reads back as empty text.
  if (!item) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled);
    if (IsFixed(row, col)) {
      QFont bold = table_->font();
      bold.setBold(true);
      item->setFont(bold);
      item->setBackground(table_->palette().button());
      item->setForeground(table_->palette().buttonText());
    }
    table_->setItem(row, col, item);
  }
  item->setText(FromCore(text));
}

int32_t QtTableGrid::ColWidth(int32_t col) const {
  if (col < 0 || col >= table_->columnCount() || static_cast<std::size_t>(col) >= widths_.size())
    return 0;
  // Answered from the stored twips, because the rounding and the 8 added pixels could not be
  // undone.
  return widths_[static_cast<std::size_t>(col)];
}

void QtTableGrid::SetColWidth(int32_t col, int32_t twips) {
  if (col < 0 || col >= table_->columnCount()) return;
  if (widths_.size() <= static_cast<std::size_t>(col))
    widths_.resize(static_cast<std::size_t>(col) + 1, TableGrid::kDefaultColWidth);
  widths_[static_cast<std::size_t>(col)] = std::max(0, twips);
  table_->setColumnWidth(col, TwipsToPixels(twips));
}

int QtTableGrid::TwipsToPixels(int32_t twips) const {
  // Widths were chosen at about 100 twips a character of a small screen font;
  // a larger font keeps that proportion, so that a heading still fits its column.
  QFont bold = table_->font();
  bold.setBold(true);
  static const QString sample =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ<>/.,-_ ";
  const double perCharacter = 1.1 * QFontMetricsF(bold).horizontalAdvance(sample) /
                              static_cast<double>(sample.size()) / 100.0;
  // The larger scale wins. At 96 dpi the first is 1/15 pixel a twip; a font averaging 8 pixels a
  // character gives 0.088, so 1500 twips become 132 + 8 = 140 pixels.
  const double perTwip = std::max(table_->logicalDpiX() / 1440.0, perCharacter);
  return std::max(1, static_cast<int>(twips * perTwip + 0.5) + 8);
}

}  // namespace tv
