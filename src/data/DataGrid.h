#pragma once
// A plot's hidden data grid: a table of texts whose row 0 is the heading row and
// whose every further row holds one point (number, x, y, plunge, azimuth).
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class DataGrid {
 public:
  static constexpr int32_t kColumns = 5;

  DataGrid() : rows_(1, Row(kColumns)) {}

  int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
  // Sets the row count (at least the heading row); new rows are empty, rows cut
  // off are dropped. Throws std::length_error when the rows cannot be had.
  void SetRows(int32_t count);
  int32_t Cols() const { return cols_; }
  void SetCols(int32_t count);

  // Cell text; throws std::out_of_range outside the grid.
  const std::string& TextMatrix(int32_t row, int32_t col) const;
  void SetTextMatrix(int32_t row, int32_t col, std::string text);

  // Sorts rows 1..n numerically ascending by column 1, ties by column 2,
  // keeping the order of equal rows. A cell that is not a number sorts as 0.
  void SortRows();

 private:
  using Row = std::vector<std::string>;
  void Check(int32_t row, int32_t col) const;
  int32_t cols_ = kColumns;
  std::vector<Row> rows_;
};

}  // namespace tv
