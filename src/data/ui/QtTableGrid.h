#pragma once
// A grid of texts shown in a QTableWidget. Row 0 (and any fixed columns) are real
// rows and columns drawn as headings, so cells are addressed as the program
// addresses them. Cells hold plain text; widths are kept in twips.
#include <vector>

#include "data/PreviewGrid.h"

class QTableWidget;

namespace tv {

class QtTableGrid : public IGrid {
 public:
  QtTableGrid(QTableWidget* table, int32_t fixedRows = 1, int32_t fixedCols = 0);

  int32_t Rows() const override;
  void SetRows(int32_t rows) override;
  int32_t Cols() const override;
  void SetCols(int32_t cols) override;
  int32_t FixedRows() const override { return fixedRows_; }
  int32_t FixedCols() const override { return fixedCols_; }
  std::string TextMatrix(int32_t row, int32_t col) const override;
  void SetTextMatrix(int32_t row, int32_t col, const std::string& text) override;
  int32_t ColWidth(int32_t col) const override;
  void SetColWidth(int32_t col, int32_t twips) override;

  QTableWidget* Table() const { return table_; }

 private:
  bool IsFixed(int32_t row, int32_t col) const { return row < fixedRows_ || col < fixedCols_; }
  int TwipsToPixels(int32_t twips) const;

  QTableWidget* table_;
  int32_t fixedRows_, fixedCols_;
  std::vector<int32_t> widths_;
};

}  // namespace tv
