#pragma once
// Texts kept beside a table's rows, by row and column: the texts of cells that
// hold no number. All their characters lie in one block and the rows' cells in
// another, so that a file's worth of rows is added in a few copies and freed
// in a few frees, however many rows keep a text.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tv {

class KeptTexts {
 public:
  // Rows gathered apart from the table (on a thread of their own), in
  // ascending order, to be added to it whole.
  class Rows;

  bool empty() const { return slots_.empty(); }
  // Whether the row keeps any text.
  bool Has(int32_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < slotOf_.size() &&
           slotOf_[static_cast<std::size_t>(row)] != 0;
  }
  // The text a cell keeps; empty when it keeps none.
  std::string_view Find(int32_t row, int32_t col) const;
  // Keeps the text for the cell (row and col not negative); an empty text
  // keeps none. Throws std::length_error beyond 4 GB of texts.
  void Set(int32_t row, int32_t col, std::string_view text);
  // Drops the texts of rows from `row` on, or of columns from `col` on.
  void DropRowsFrom(int32_t row);
  void DropColumnsFrom(int32_t col);
  // Row r's texts move to row moved[r]; moved covers every row kept, and no
  // two rows kept move to the same row.
  void Renumber(const std::vector<int32_t>& moved);
  // Adds rows gathered apart, parts in their order; a row that keeps texts
  // already takes theirs cell by cell.
  void Add(const std::vector<const Rows*>& parts);

 private:
  struct Cell {
    uint32_t at = 0, size = 0;  // in chars_
  };
  struct Slot {
    int32_t row = 0;
    uint32_t first = 0, width = 0;  // cells_[first, first + width)
  };
  Slot* SlotOf(int32_t row);
  void RemoveSlot(uint32_t index);
  uint32_t Store(std::string_view text);
  // Drops the characters and cells no row uses when they are most of them.
  void Tidy();

  std::vector<uint32_t> slotOf_;  // by row: 1 + its slot, 0 for none
  std::vector<Slot> slots_;
  std::vector<Cell> cells_;
  std::vector<char> chars_;
  std::size_t deadCells_ = 0, deadChars_ = 0;
};

class KeptTexts::Rows {
 public:
  void Clear() {
    slots_.clear();
    cells_.clear();
    chars_.clear();
  }
  // A text for a cell, rows ascending and columns ascending within a row; an
  // empty text keeps nothing.
  void Add(int32_t row, int32_t col, std::string_view text);

 private:
  friend class KeptTexts;
  std::vector<Slot> slots_;
  std::vector<Cell> cells_;
  std::vector<char> chars_;
};

}  // namespace tv
