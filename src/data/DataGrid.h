#pragma once
// A plot's hidden data grid: a table of texts whose row 0 is the heading row and
// whose every further row holds one point (number, x, y, plunge, azimuth).
// The cells keep numbers, not texts: a row is 16 bytes (the point's number as a
// 32-bit integer, x and y as 16-bit integers, the radians as 32-bit floats), and
// a cell's text is made when it is read, the same text it was written as. A text
// that is not the plain form of such a number (a heading, "0123", a float of
// more digits) is kept as it is beside the row.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/KeptTexts.h"
#include "data/Segmented.h"
#include "geometry/Numbers.h"

namespace tv {

class DataGrid {
 public:
  static constexpr int32_t kColumns = 5;

  // The cells of one point's row after its number, as numbers.
  struct PointCells {
    int16_t x = 0, y = 0;
    float plunge = 0, azimuth = 0;
  };

  DataGrid() { rows_.resize(1); }

  int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
  // Sets the row count (at least the heading row); new rows are empty, rows cut
  // off are dropped. Throws std::length_error or std::bad_alloc when the rows
  // cannot be had.
  void SetRows(int32_t count);
  int32_t Cols() const { return cols_; }
  void SetCols(int32_t count);

  // Cell text; throws std::out_of_range outside the grid.
  std::string TextMatrix(int32_t row, int32_t col) const;
  // The same without making a string, for passes over many cells: a number's
  // text is written into buf (kCellTextRoom bytes), a kept text is viewed
  // where it is kept; valid until the grid changes or buf is used again.
  static constexpr std::size_t kCellTextRoom = 32;
  std::string_view CellText(int32_t row, int32_t col, char* buf) const;
  // The same for a row's first kColumns cells at once: texts[c] is the text
  // of cell c, a number's written into buf + c * kCellTextRoom.
  void RowCellTexts(int32_t row, char* buf, std::string_view* texts) const;
  void SetTextMatrix(int32_t row, int32_t col, std::string_view text);
  // A number kept as it is: its text is its 15-digit general form
  // (GeneralNumber), and StoredNumber gives back the number itself.
  void SetNumber(int32_t row, int32_t col, double value);
  // The number of a cell set by SetNumber; nothing for a cell set as a text.
  std::optional<double> StoredNumber(int32_t row, int32_t col) const;
  // The number a cell holds, read without its text: a whole number, a number
  // set by SetNumber, or a float cell as the decimal of its text (SingleValue);
  // nothing for a cell that holds a text or nothing.
  std::optional<double> NumberAt(int32_t row, int32_t col) const {
    double number = 0;
    if (!NumberInto(row, col, number)) return std::nullopt;
    return number;
  }
  // NumberAt; for a cell that holds a text (or nothing), what read makes of it.
  template <typename Read>
  double NumberOr(int32_t row, int32_t col, Read&& read) const {
    double number = 0;
    if (NumberInto(row, col, number)) return number;
    return read(TextMatrix(row, col));
  }
  // A cell holding a plain whole number (the program's own texts), or a
  // whole number set as one, as that integer; nothing otherwise.
  std::optional<int32_t> IntegerAt(int32_t row, int32_t col) const;

  // Rows first..last get their own row number in column 0 (the rows a store
  // adds); last is added when beyond the grid.
  void NumberRows(int32_t first, int32_t last);

  // Columns 1 to 4 of a data row as numbers: the texts read back are those of
  // IntText and SingleText when written, under the decimal separator of then.
  void SetPointCells(int32_t row, const PointCells& cells);
  // Makes room for SetPointCellsInPlace: the grid takes the decimal separator
  // of its float cells now, unless it has one.
  void PreparePointCellsInPlace();
  // SetPointCells for a row that keeps nothing beside it (no kept text, no
  // number of another column) and cells that are all numbers, after
  // PreparePointCellsInPlace; false, with nothing written, for any other row
  // or cells, or a separator changed since. Writes only the row itself, so
  // that rows apart can be set from several threads at once while nothing
  // else changes the grid.
  bool SetPointCellsInPlace(int32_t row, const PointCells& cells) noexcept;
  // Columns 1 to 4 of a data row after a turn, as SetTextMatrix of x's and y's
  // whole texts and SetNumber of the plunge and the azimuth leave them.
  void SetTurnedCells(int32_t row, int16_t x, int16_t y, double plunge, double azimuth);
  // Makes room for the plunges and azimuths of every row as numbers.
  void PrepareTurnedCells();
  // SetTurnedCells for a row that keeps nothing beside it (no kept text, no
  // number of another column), after PrepareTurnedCells; false, with nothing
  // written, for any other row. Writes only the row itself, so that rows apart
  // can be set from several threads at once while nothing else changes the grid.
  bool SetTurnedCellsInPlace(int32_t row, int16_t x, int16_t y, double plunge,
                             double azimuth) noexcept;
  // Appends a row whose first `count` cells take the texts as SetTextMatrix
  // would set them.
  void AppendRowTexts(const std::string_view* texts, int32_t count);
  // Rows the grid already has, empty, read from their cell texts straight
  // into it on several threads at once: each run of rows is read by a
  // RowReading of its own, and SettleReadings then settles them in their
  // order. The rows are then as AppendRowTexts of each in turn leaves them.
  class RowReading;
  // Settles readings of consecutive runs of rows, in the order of the rows;
  // nothing else may change the grid from their making on. False when some
  // runs read floats under a decimal separator that the runs before them do
  // not let the grid take: those readings are made ready to read their rows
  // again (RowReading::Pending), after which this is called once more.
  bool SettleReadings(std::vector<RowReading>& readings);
  // Appends rows numbered by their row, with the given cells.
  void AppendPointRows(const PointCells* cells, int32_t count);

  // Sorts rows 1..n numerically ascending by column 1, ties by column 2,
  // keeping the order of equal rows. A cell that is not a number sorts as 0.
  // How far a sort has got, done of all; told now and then by a large one.
  using SortProgress = std::function<void(int64_t done, int64_t all)>;
  void SortRows(const SortProgress& reported = {}) { SortFirstRows(Rows() - 1, reported); }
  // The same for rows 1..last alone; the rows after them stay where they are.
  void SortFirstRows(int32_t last, const SortProgress& reported = {});

 private:
  // A cell holding one of these has no number: its text is kept in texts_
  // (empty when none is kept).
  static constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::min();
  static constexpr int16_t kNoWhole = std::numeric_limits<int16_t>::min();
  static constexpr float kNoFloat = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    int32_t number = kNoNumber;
    int16_t x = kNoWhole, y = kNoWhole;
    float plunge = kNoFloat, azimuth = kNoFloat;
  };
  static_assert(sizeof(Row) == 16);

  void Check(int32_t row, int32_t col) const;
  // NumberAt without the optional, which would cost a pass over every row
  // more than the reading itself.
  bool NumberInto(int32_t row, int32_t col, double& number) const {
    // Most grids keep no number apart from their rows: those are read at once.
    if (!radians_.empty() || !numbers_.empty() || row < 0 || row >= Rows() || col < 0 ||
        col >= std::min(cols_, kColumns))
      return NumberApartInto(row, col, number);
    return RowNumber(At(row), col, number);
  }
  bool NumberApartInto(int32_t row, int32_t col, double& number) const;
  static bool RowNumber(const Row& r, int32_t col, double& number) {
    switch (col) {
      case 0:
        number = r.number;
        return r.number != kNoNumber;
      case 1:
        number = r.x;
        return r.x != kNoWhole;
      case 2:
        number = r.y;
        return r.y != kNoWhole;
      case 3:
        if (std::isnan(r.plunge)) return false;
        number = SingleValue(r.plunge);
        return true;
      case 4:
        if (std::isnan(r.azimuth)) return false;
        number = SingleValue(r.azimuth);
        return true;
      default:
        return false;
    }
  }
  Row& At(int32_t row) { return rows_[static_cast<std::size_t>(row)]; }
  const Row& At(int32_t row) const { return rows_[static_cast<std::size_t>(row)]; }
  // Stores a float cell as a number when its text can be made again later.
  bool FloatCellFits(float value);
  // A float cell's number from its text, whose decimal separator must be
  // that of the grid's floats (floatSeparator, taken by the first); whether
  // the text is one.
  static bool ReadFloatCell(float& cell, std::string_view text, char& floatSeparator);
  // The number a cell of the row keeps from its text (none when the text is
  // not one); whether it is one.
  static bool TakeNumber(Row& r, int32_t col, std::string_view text, char& floatSeparator);
  // A row's first `count` cells from their texts: the numbers into r, each
  // other text given to keep(col, text).
  template <typename Keep>
  static void ReadRow(Row& r, const std::string_view* texts, int32_t count, char& floatSeparator,
                      Keep keep);
  void SetKeptText(int32_t row, int32_t col, std::string_view text);
  // The text a cell keeps beside its row; empty for none.
  std::string_view KeptText(int32_t row, int32_t col) const {
    return texts_.empty() ? std::string_view() : texts_.Find(row, col);
  }
  bool KeptTextsOf(int32_t row) const { return texts_.Has(row); }
  double SortKey(int32_t row, int32_t col) const;
  void Reorder(const std::vector<uint64_t>& order, const SortProgress& reported);
  static constexpr std::size_t kSortReportRows = std::size_t{1} << 18;
  static uint64_t NumberKey(int32_t row, int32_t col) {
    return static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32 | static_cast<uint32_t>(col);
  }
  void ForgetNumber(int32_t row, int32_t col) {
    if (!numbers_.empty()) numbers_.erase(NumberKey(row, col));
    if (col >= 3 && col <= 4 && static_cast<std::size_t>(row) < radians_.size())
      radians_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 3)] = kNoRadians;
  }
  const double* RadiansAt(int32_t row, int32_t col) const {
    if (col < 3 || col > 4 || static_cast<std::size_t>(row) >= radians_.size()) return nullptr;
    const double& v = radians_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 3)];
    return std::isnan(v) ? nullptr : &v;
  }

  int32_t cols_ = kColumns;
  Segmented<Row> rows_;  // row 0 the heading row
  // Texts of cells without a number, and of columns beyond the fifth.
  KeptTexts texts_;
  // Cells set by SetNumber: the radians of columns 3 and 4 by row (made at the
  // first such cell; NaN where none is set), any other by NumberKey.
  static constexpr double kNoRadians = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::array<double, 2>> radians_;
  std::unordered_map<uint64_t, double> numbers_;
  // The decimal separator the float cells' texts were made with; 0 while no
  // float cell has needed one.
  char floatSeparator_ = 0;
};

class DataGrid::RowReading {
 public:
  // Rows of `grid` as it is now.
  explicit RowReading(const DataGrid& grid)
      : cols_(grid.cols_),
        startSeparator_(grid.floatSeparator_),
        separator_(grid.floatSeparator_) {}
  // Reads row `row` of `grid` (one of this reading's) from its first `count`
  // texts; touches that row alone.
  void Read(DataGrid& grid, int32_t row, const std::string_view* texts, int32_t count);
  // Whether SettleReadings wants its rows read again.
  bool Pending() const { return pending_; }

 private:
  friend class DataGrid;
  int32_t cols_ = 0;
  char startSeparator_ = 0, separator_ = 0;
  bool pending_ = false;
  KeptTexts::Rows kept_;
};

}  // namespace tv
