/*
 * Fills a grid with a source's text so a user can see how it splits into columns, and keeps such a
 * grid in memory. The fill first settles that the source can be read, then cuts the grid back to
 * its fixed columns and heading row, and then takes one line at a time, adding a row and widening
 * the grid as cells turn up. TableGrid ignores writes outside its bounds, so rows and columns must
 * be added before their cells are set. The joining functions turn the finished heading row back
 * into one delimited line.
 */
#include "data/PreviewGrid.h"

#include <algorithm>
#include <memory>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

// Rows, columns and reading positions are 16-bit counters.
constexpr int32_t kMaxCounter = 32767;

int32_t HeadingWidth(const std::string& heading) {
  const std::size_t n = heading.size();
  if (n < 7) return 700;
  if (n < 12) return static_cast<int32_t>(100 * n);
  return 1200;
}

// Only tells the user; the caller must itself return Failed, and the rows filled so far stay in
// the grid.
void TellReadFailure() {
  ShowMessage("Tarvelin",
              "There is a program with the processing, possibly because there are no data "
              "present in the loaded dataset.\r\n"
              "The program will continue and open the File Format dialog, which will display "
              "the dataset, \r\n"
              "but you will have to cancel this dialog without plotting to continue with the "
              "program.",
              MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace

// rows_ and cols_ are worked out from the clamped fixed counts, so those members must stay
// declared first. A grid without fixed rows still starts with one row.
TableGrid::TableGrid(int32_t fixedRows, int32_t fixedCols)
    : fixedRows_(std::max(0, fixedRows)),
      fixedCols_(std::max(0, fixedCols)),
      rows_(std::max(1, fixedRows_)),
      cols_(fixedCols_) {}

// Growing stores nothing. Shrinking drops the stored rows, so they read as empty if the grid grows
// again.
void TableGrid::SetRows(int32_t rows) {
  rows_ = std::max(rows, fixedRows_);
  if (cells_.size() > static_cast<std::size_t>(rows_))
    cells_.resize(static_cast<std::size_t>(rows_));
}

// Texts and widths beyond the new edge are dropped, so a column added again starts blank and at
// the default width.
void TableGrid::SetCols(int32_t cols) {
  cols_ = std::max(cols, fixedCols_);
  for (auto& row : cells_)
    if (row.size() > static_cast<std::size_t>(cols_)) row.resize(static_cast<std::size_t>(cols_));
  if (widths_.size() > static_cast<std::size_t>(cols_))
    widths_.resize(static_cast<std::size_t>(cols_));
}

// Testing against the stored cells is enough, since SetRows and SetCols never leave any stored
// beyond the grid.
std::string TableGrid::TextMatrix(int32_t row, int32_t col) const {
  if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= cells_.size()) return {};
  const auto& r = cells_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(col) < r.size() ? r[static_cast<std::size_t>(col)]
                                                  : std::string();
}

void TableGrid::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  if (cells_.size() <= static_cast<std::size_t>(row))
    cells_.resize(static_cast<std::size_t>(row) + 1);
  auto& r = cells_[static_cast<std::size_t>(row)];
  if (r.size() <= static_cast<std::size_t>(col)) r.resize(static_cast<std::size_t>(col) + 1);
  r[static_cast<std::size_t>(col)] = text;
}

int32_t TableGrid::ColWidth(int32_t col) const {
  if (col < 0 || col >= cols_) return 0;
  return static_cast<std::size_t>(col) < widths_.size() ? widths_[static_cast<std::size_t>(col)]
                                                        : kDefaultColWidth;
}

void TableGrid::SetColWidth(int32_t col, int32_t twips) {
  if (col < 0 || col >= cols_) return;
  // Columns skipped over get the default width, so they read the same as before.
  if (widths_.size() <= static_cast<std::size_t>(col))
    widths_.resize(static_cast<std::size_t>(col) + 1, kDefaultColWidth);
  widths_[static_cast<std::size_t>(col)] = std::max(0, twips);
}

PreviewFill FillFormatPreviewGrid(IGrid& grid, const std::string& source,
                                  const std::string& delimiter, bool headings, int32_t lineLimit,
                                  bool rowNumbers) {
  const bool fromClipboard = source == kClipboardSource;
  std::string text;
  std::unique_ptr<LineReader> file;
  if (fromClipboard) {
    if (Clipboard* clipboard = Platform().clipboard) text = clipboard->text();
    // Returned before the grid is touched, as is NotOpened below, so the earlier preview survives.
    // A missing clipboard counts as empty text.
    if (text.empty() || text.compare(0, 9, ";Tarvelin") == 0) return PreviewFill::Skipped;
  } else {
    // The reader opens regular files only: a device or a pipe could be read for ever.
    file = std::make_unique<LineReader>(source);
    if (!file->isOpen()) return PreviewFill::NotOpened;
  }

  const int32_t fixedRows = grid.FixedRows();
  const int32_t fixedCols = grid.FixedCols();
  grid.SetCols(fixedCols);
  grid.SetRows(1);

  const std::size_t lastNonBlank = text.find_last_not_of(' ');
  // Capped one above the limit: the cast is then safe and an overlong text still shows as too
  // long.
  const int32_t trimmedLength =
      lastNonBlank == std::string::npos
          ? 0
          : static_cast<int32_t>(std::min<std::size_t>(lastNonBlank + 1, kMaxCounter + 1));
  int32_t readPos = 1;
  int32_t n = 0;
  bool headingTaken = false;

  // Since n counts data rows already added, a limit of 10 lets n reach 11. The heading line does
  // not raise n.
  while (lineLimit == 0 || n <= lineLimit) {
    std::string line;
    if (fromClipboard) {
      // A line runs to the next CR or LF; runs of line breaks before it are
      // skipped and its leading blanks dropped. The text's trailing blanks do not count.
      while (readPos <= trimmedLength && (text[static_cast<std::size_t>(readPos - 1)] == '\r' ||
                                          text[static_cast<std::size_t>(readPos - 1)] == '\n'))
        ++readPos;
      if (readPos > trimmedLength) break;
      std::size_t end = text.find_first_of("\r\n", static_cast<std::size_t>(readPos - 1));
      if (end == std::string::npos || end > static_cast<std::size_t>(trimmedLength))
        end = static_cast<std::size_t>(trimmedLength);
      line = text.substr(static_cast<std::size_t>(readPos - 1),
                         end - static_cast<std::size_t>(readPos - 1));
      const std::size_t firstNonBlank = line.find_first_not_of(' ');
      line = firstNonBlank == std::string::npos ? std::string() : line.substr(firstNonBlank);
      if (end >= static_cast<std::size_t>(kMaxCounter)) {
        TellReadFailure();
        return PreviewFill::Failed;
      }
      // end counts from 0 and readPos from 1. In "ab\r\ncd" end is 2, so readPos becomes 4, the
      // line feed, and the next step moves it to 5, the "c".
      readPos = static_cast<int32_t>(end) + 2;
      // Past the line feed of a CR LF pair; a lone LF has already been passed.
      if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++readPos;
    } else {
      if (!file->next(line)) break;
    }

    // n is still 0 after the heading line, so headingTaken is what keeps the second line from
    // being taken as a heading too.
    const bool isHeading = headings && n == 0 && !headingTaken;
    if (!isHeading) {
      if (n >= kMaxCounter) {
        TellReadFailure();
        return PreviewFill::Failed;
      }
      ++n;
      grid.SetRows(fixedRows + n);
      if (rowNumbers) grid.SetTextMatrix(n, 0, IntText(n));
    }

    const int32_t length =
        static_cast<int32_t>(std::min<std::size_t>(line.size(), kMaxCounter + 1));
    if (line.size() > static_cast<std::size_t>(kMaxCounter)) line.resize(kMaxCounter + 1);
    int32_t tokenPos = 1;
    int32_t c = 0;
    // The body runs at least once, so an empty line still gets a row and a first cell.
    do {
      std::string token = NextToken(tokenPos, line, delimiter);
      if (tokenPos > kMaxCounter || c >= kMaxCounter) {
        TellReadFailure();
        return PreviewFill::Failed;
      }
      ++c;
      const int32_t col = fixedCols + c - 1;
      // Headings are written only when a column is added. After a heading line of 3 fields, a data
      // line of 5 adds columns headed "4" and "5", at the default width in a TableGrid.
      if (c > grid.Cols() - fixedCols) {
        grid.SetCols(fixedCols + c);
        if (isHeading) {
          grid.SetColWidth(col, HeadingWidth(token));
          grid.SetTextMatrix(0, col, token);
        } else {
          grid.SetTextMatrix(0, col, IntText(c));
        }
      }
      if (!isHeading) {
        grid.SetTextMatrix(fixedRows + n - 1, col, token);
        // Written again because a TableGrid without columns ignored the first write, and without
        // fixed columns the cell just set may have replaced the number.
        if (rowNumbers) grid.SetTextMatrix(n, 0, IntText(n));
      }
    } while (tokenPos <= length);
    if (isHeading) headingTaken = true;
  }
  return PreviewFill::Filled;
}

// Fixed columns are included and empty cells keep their place: "a", "" and "c" joined with ","
// give "a,,c". Cells are not quoted.
std::string JoinGridRow(const IGrid& grid, const std::string& delimiter) {
  std::string joined;
  const int32_t cols = grid.Cols();
  for (int32_t i = 0; i < cols; ++i) {
    joined += grid.TextMatrix(0, i);
    if (i < cols - 1) joined += delimiter;
  }
  return joined;
}

std::string JoinGridRow(const IGrid& grid) {
  return JoinGridRow(grid, App().settings.gFileDelimiter);
}

}  // namespace tv
