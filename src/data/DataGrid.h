#pragma once
// A plot's hidden data grid: a table of texts whose row 0 is the heading row and
// whose every further row holds one point (number, x, y, plunge, azimuth).
// Cells are kept inline in chunks (a point's texts are short), so a grid of a
// million points costs a few hundred allocations, not millions, and growing it
// never copies the rows already there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Segmented.h"

namespace tv {

class DataGrid {
 public:
  static constexpr int32_t kColumns = 5;

  DataGrid() { cells_.resize(static_cast<std::size_t>(kColumns)); }

  int32_t Rows() const { return rows_; }
  // Sets the row count (at least the heading row); new rows are empty, rows cut
  // off are dropped. Throws std::length_error or std::bad_alloc when the rows
  // cannot be had.
  void SetRows(int32_t count);
  int32_t Cols() const { return cols_; }
  void SetCols(int32_t count);

  // Cell text; throws std::out_of_range outside the grid.
  std::string TextMatrix(int32_t row, int32_t col) const;
  void SetTextMatrix(int32_t row, int32_t col, std::string_view text);
  // A number kept as it is: its text is its 15-digit general form
  // (GeneralNumber), made only when the text is read.
  void SetNumber(int32_t row, int32_t col, double value);
  // The number of a cell set by SetNumber; nothing for a cell holding a text.
  std::optional<double> StoredNumber(int32_t row, int32_t col) const;
  // A cell holding a whole number of up to nine digits (the program's own
  // texts), or a number set as one, as that integer; nothing otherwise.
  std::optional<int32_t> IntegerAt(int32_t row, int32_t col) const;
  // Whether a cell of the row keeps its text apart from the cell (longer than
  // a point's texts are). Setting such a cell touches the whole grid; the cells
  // of any other row may be set while other rows are set or read.
  bool RowHoldsLongText(int32_t row) const;

  // Sorts rows 1..n numerically ascending by column 1, ties by column 2,
  // keeping the order of equal rows. A cell that is not a number sorts as 0.
  void SortRows();

 private:
  // Up to kInline characters in place (a point's number, position and radians
  // fit); a longer text lives in longTexts_ and the cell holds its index.
  static constexpr std::size_t kInline = 11;
  static constexpr unsigned char kLong = 0xFF;
  static constexpr unsigned char kNumber = 0xFE;  // a double in text[0..7]
  struct Cell {
    unsigned char length = 0;
    char text[kInline] = {};
  };
  static_assert(sizeof(Cell) == 12);

  void Check(int32_t row, int32_t col) const;
  Cell& At(int32_t row, int32_t col) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                  static_cast<std::size_t>(col)];
  }
  const Cell& At(int32_t row, int32_t col) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                  static_cast<std::size_t>(col)];
  }
  std::string_view View(const Cell& c) const;
  static uint32_t LongIndex(const Cell& c);
  static double NumberIn(const Cell& c);
  void Release(Cell& c);  // frees a cell's long text
  bool IntKey(const Cell& c, int32_t& value) const;
  double Key(const Cell& c) const;
  static constexpr uint64_t kRowBits = 0xFFFFFFFFu;
  void SortedOrder(std::vector<uint64_t>& order) const;

  int32_t rows_ = 1;
  int32_t cols_ = kColumns;
  Segmented<Cell> cells_;  // row by row
  std::vector<std::string> longTexts_;
  std::vector<uint32_t> freeLong_;
  std::vector<uint64_t> sortScratch_;  // kept: the calculation passes sort again and again
};

}  // namespace tv
