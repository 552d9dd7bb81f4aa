#pragma once
// Showing a data source as a table: the grid a preview is filled into, and the
// fill from a text file or the clipboard text, one line a row, split into cells
// at the field delimiter.
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// What a source text names besides a file path.
inline constexpr const char* kClipboardSource = "Tarvelin Clipboard";
inline constexpr const char* kMapInfoSourcePrefix = "MapInfo Table:";
inline constexpr const char* kNoSource = "None";

// Whether a source text names a source to preview (not "" or "None").
inline bool IsPreviewSource(const std::string& source) {
  return !source.empty() && source != kNoSource;
}
// Whether a source text names a linked GIS table ("MapInfo Table:" + name).
inline bool IsMapInfoSource(const std::string& source) {
  return source.rfind(kMapInfoSourcePrefix, 0) == 0;
}

// A grid of texts addressed (row, column) from 0, with fixed heading rows and
// columns and column widths in twips. Cells outside the grid read as "" and
// ignore writes.
class IGrid {
 public:
  virtual ~IGrid() = default;
  virtual int32_t Rows() const = 0;
  virtual void SetRows(int32_t rows) = 0;  // at least the fixed rows
  virtual int32_t Cols() const = 0;
  virtual void SetCols(int32_t cols) = 0;  // at least the fixed columns
  virtual int32_t FixedRows() const = 0;
  virtual int32_t FixedCols() const = 0;
  virtual std::string TextMatrix(int32_t row, int32_t col) const = 0;
  virtual void SetTextMatrix(int32_t row, int32_t col, const std::string& text) = 0;
  virtual int32_t ColWidth(int32_t col) const = 0;
  virtual void SetColWidth(int32_t col, int32_t twips) = 0;
};

// The grid in memory; cells take room only once written.
class TableGrid : public IGrid {
 public:
  static constexpr int32_t kDefaultColWidth = 960;

  explicit TableGrid(int32_t fixedRows = 1, int32_t fixedCols = 0);

  int32_t Rows() const override { return rows_; }
  void SetRows(int32_t rows) override;
  int32_t Cols() const override { return cols_; }
  void SetCols(int32_t cols) override;
  int32_t FixedRows() const override { return fixedRows_; }
  int32_t FixedCols() const override { return fixedCols_; }
  std::string TextMatrix(int32_t row, int32_t col) const override;
  void SetTextMatrix(int32_t row, int32_t col, const std::string& text) override;
  int32_t ColWidth(int32_t col) const override;
  void SetColWidth(int32_t col, int32_t twips) override;

 private:
  int32_t fixedRows_, fixedCols_;
  int32_t rows_, cols_;
  std::vector<std::vector<std::string>> cells_;  // rows, each as long as its last written cell
  std::vector<int32_t> widths_;
};

enum class PreviewFill {
  Filled,     // the grid holds the source
  Skipped,    // no clipboard text, or the program's own: the grid is as it was
  NotOpened,  // the file could not be opened: the grid is as it was
  Failed  // reading went beyond the grid's limits: the user was told, the grid holds what was read
};

// Fills the grid from the file `source`, or from the clipboard text when source
// is kClipboardSource: the grid keeps its fixed columns and one heading row; with
// `headings` the first line heads the columns, else each column is headed by its
// number; at most lineLimit + 1 data rows (0: no limit); with rowNumbers column 0
// numbers the data rows. Heading widths: 700 twips below 7 characters, 100 per
// character up to 11, 1200 from 12.
PreviewFill FillFormatPreviewGrid(IGrid& grid, const std::string& source,
                                  const std::string& delimiter, bool headings, int32_t lineLimit,
                                  bool rowNumbers);

// The heading row's cells joined with the delimiter ("" for a grid without columns).
std::string JoinGridRow(const IGrid& grid, const std::string& delimiter);
// The same with the field delimiter setting.
std::string JoinGridRow(const IGrid& grid);

}  // namespace tv
