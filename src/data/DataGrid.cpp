/*
 * Stores a table of point cells compactly: plain integers and 32-bit decimals sit in fixed fields
 * of a row, and text those fields cannot take is kept apart. Numbers set directly have two more
 * stores, radians_ for columns 3 and 4 and numbers_ for the rest, and numeric reads look there
 * before the row fields. A write therefore has to clear what the other stores hold for its cell.
 * Rows can also be read in separate runs and settled afterwards, prepared once and written in
 * place, or sorted together with everything kept beside them.
 */
#include "data/DataGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "geometry/Numbers.h"

namespace tv {

namespace {

// The value of a text that is the plain integer form IntText writes ("-12",
// "0"; not "-0", "012" or "+3"), within [low, high].
bool PlainInteger(std::string_view s, long long low, long long high, long long& value) {
  const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
  const std::size_t digits = s.size() - sign;
  // Only the canonical form passes, so the text can be dropped and rebuilt from the number. Ten
  // digits cannot overflow a long long, which leaves the range test at the end to reject large
  // values.
  if (digits == 0 || digits > 10 || (s[sign] == '0' && (digits > 1 || sign))) return false;
  long long v = 0;
  for (std::size_t k = sign; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    v = v * 10 + (s[k] - '0');
  }
  value = sign ? -v : v;
  return value >= low && value <= high;
}

// The buffer needs 24 characters, enough for any 64-bit integer with its sign; the result points
// into it.
std::string_view WholeTextInto(long long n, char* buf) {
  return std::string_view(buf, std::to_chars(buf, buf + 24, n).ptr);
}

std::string WholeText(long long n) {
  char buf[24];
  return std::string(WholeTextInto(n, buf));
}

// SingleText with the given decimal separator in place of the regional one,
// written into buf (kSingleTextMax bytes).
std::string_view SingleTextWith(float value, char separator, char* buf) {
  const std::size_t n = SingleTextInto(value, buf);
  const char regional = RegionalDecimal();
  // The text is made with the regional separator and patched afterwards, so a grid read with
  // commas still shows commas after the regional setting has changed. A separator of 0 means that
  // none has been recorded.
  if (separator != 0 && separator != regional)
    for (std::size_t k = 0; k < n; ++k)
      if (buf[k] == regional) buf[k] = separator;
  return std::string_view(buf, n);
}

}  // namespace

void DataGrid::Check(int32_t row, int32_t col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) throw std::out_of_range("grid cell");
}

// The stores beside the rows are cut before rows_ itself, because the tests compare with the old
// row count. Resizing first would leave their entries behind, to reappear when the grid grows
// again. At least one row remains.
void DataGrid::SetRows(int32_t count) {
  if (count < 1) count = 1;
  if (count < Rows() && !texts_.empty()) texts_.DropRowsFrom(count);
  if (radians_.size() > static_cast<std::size_t>(count))
    radians_.resize(static_cast<std::size_t>(count));
  if (count < Rows() && !numbers_.empty())
    std::erase_if(numbers_, [count](const auto& kept) {
      // The upper half of a key is the row and the lower half the column.
      return (kept.first >> 32) >= static_cast<uint64_t>(count);
    });
  rows_.resize(static_cast<std::size_t>(count));
  // With one row left and no floats in it, the separator is forgotten and the next decimal value
  // decides it anew.
  if (count == 1 && std::isnan(At(0).plunge) && std::isnan(At(0).azimuth)) floatSeparator_ = 0;
}

void DataGrid::SetCols(int32_t count) {
  // Column 0 thus survives, which is why the cuts below begin with x.
  if (count < 1) count = 1;
  if (count == cols_) return;
  if (count < cols_) {
    // Cells cut off come back empty.
    for (int32_t r = 0; r < Rows(); ++r) {
      Row& row = At(r);
      if (count <= 1) row.x = kNoWhole;
      if (count <= 2) row.y = kNoWhole;
      if (count <= 3) row.plunge = kNoFloat;
      if (count <= 4) row.azimuth = kNoFloat;
    }
    texts_.DropColumnsFrom(count);
    std::erase_if(numbers_, [count](const auto& kept) {
      return (kept.first & 0xFFFFFFFFu) >= static_cast<uint64_t>(count);
    });
    for (auto& radians : radians_) {
      if (count <= 3) radians[0] = kNoRadians;
      if (count <= 4) radians[1] = kNoRadians;
    }
  }
  cols_ = count;
}

void DataGrid::SetKeptText(int32_t row, int32_t col, std::string_view text) {
  if (text.empty() && texts_.empty()) return;
  texts_.Set(row, col, text);
}

// A float may use the row field only if it is not NaN, the mark of an empty cell, and the grid's
// separator is the regional one. Asking is not neutral: the first real float fixes the separator
// of a grid that has none.
bool DataGrid::FloatCellFits(float value) {
  if (std::isnan(value)) return false;
  if (floatSeparator_ == 0) floatSeparator_ = RegionalDecimal();
  return floatSeparator_ == RegionalDecimal();
}

bool DataGrid::ReadFloatCell(float& cell, std::string_view text, char& floatSeparator) {
  // Emptied first, so that a failed reading leaves no old value in front of the text the caller
  // then keeps.
  cell = kNoFloat;
  float value = 0;
  char separator = 0;
  if (!ReadSingleText(text, value, separator)) return false;
  // The grid's floats all read back with the one separator they were read with.
  if (separator != 0 && floatSeparator != 0 && separator != floatSeparator) return false;
  cell = value;
  // A text such as "45" has no separator; it fits any grid and leaves an undecided one undecided.
  if (separator != 0) floatSeparator = separator;
  return true;
}

std::string DataGrid::TextMatrix(int32_t row, int32_t col) const {
  char buf[kCellTextRoom];
  return std::string(CellText(row, col, buf));
}

// The result points into buf or into the kept texts, so it must be used before the buffer is
// filled again or the grid changes.
std::string_view DataGrid::CellText(int32_t row, int32_t col, char* buf) const {
  Check(row, col);
  // Radians are looked at first, since the float field of such a cell is empty and would wrongly
  // lead on to the kept text.
  if (const double* radians = RadiansAt(row, col)) {
    const std::string text = GeneralNumber(*radians);
    const std::size_t n = std::min(text.size(), kCellTextRoom);
    std::memcpy(buf, text.data(), n);
    return std::string_view(buf, n);
  }
  const Row& r = At(row);
  switch (col) {
    case 0:
      if (r.number != kNoNumber) return WholeTextInto(r.number, buf);
      break;
    case 1:
      if (r.x != kNoWhole) return WholeTextInto(r.x, buf);
      break;
    case 2:
      if (r.y != kNoWhole) return WholeTextInto(r.y, buf);
      break;
    case 3:
      if (!std::isnan(r.plunge)) return SingleTextWith(r.plunge, floatSeparator_, buf);
      break;
    case 4:
      if (!std::isnan(r.azimuth)) return SingleTextWith(r.azimuth, floatSeparator_, buf);
      break;
    default:
      break;
  }
  // Reached when the field is empty: the cell is then blank or holds a text that its field could
  // not take.
  return KeptText(row, col);
}

void DataGrid::RowCellTexts(int32_t row, char* buf, std::string_view* texts) const {
  // Checking the last column demands a grid with all its columns. The buffer needs kCellTextRoom
  // characters for each of them, as every cell writes to its own stretch and the views stay valid
  // side by side.
  Check(row, kColumns - 1);
  const Row& r = At(row);
  char* cell = buf;
  auto whole = [&](long long n, bool number, int32_t col) {
    texts[col] = number ? WholeTextInto(n, cell) : KeptText(row, col);
    cell += kCellTextRoom;
  };
  whole(r.number, r.number != kNoNumber, 0);
  whole(r.x, r.x != kNoWhole, 1);
  whole(r.y, r.y != kNoWhole, 2);
  for (const int32_t col : {3, 4}) {
    const float value = col == 3 ? r.plunge : r.azimuth;
    if (RadiansAt(row, col))
      texts[col] = CellText(row, col, cell);
    else if (!std::isnan(value))
      texts[col] = SingleTextWith(value, floatSeparator_, cell);
    else
      texts[col] = KeptText(row, col);
    cell += kCellTextRoom;
  }
}

// Tries to put a text into the field of its column. The field is overwritten either way, so false
// means it is now empty and the caller must keep the text. The lower bounds lie one above the
// empty marks: a text that spells the mark's own value is refused, as it would otherwise read back
// as a blank cell.
inline bool DataGrid::TakeNumber(Row& r, int32_t col, std::string_view text, char& floatSeparator) {
  long long v = 0;
  bool number = false;
  switch (col) {
    case 0:
      number = PlainInteger(text, kNoNumber + 1LL, INT32_MAX, v);
      r.number = number ? static_cast<int32_t>(v) : kNoNumber;
      break;
    case 1:
      number = PlainInteger(text, kNoWhole + 1, INT16_MAX, v);
      r.x = number ? static_cast<int16_t>(v) : kNoWhole;
      break;
    case 2:
      number = PlainInteger(text, kNoWhole + 1, INT16_MAX, v);
      r.y = number ? static_cast<int16_t>(v) : kNoWhole;
      break;
    case 3:
      number = ReadFloatCell(r.plunge, text, floatSeparator);
      break;
    case 4:
      number = ReadFloatCell(r.azimuth, text, floatSeparator);
      break;
    default:
      break;
  }
  return number;
}

void DataGrid::SetTextMatrix(int32_t row, int32_t col, std::string_view text) {
  Check(row, col);
  ForgetNumber(row, col);
  const bool number = TakeNumber(At(row), col, text, floatSeparator_);
  // An accepted number passes an empty text here, which removes whatever text the cell kept
  // before.
  SetKeptText(row, col, number ? std::string_view() : text);
}

void DataGrid::AppendRowTexts(const std::string_view* texts, int32_t count) {
  const int32_t row = Rows();
  rows_.resize(static_cast<std::size_t>(row) + 1);
  // A new row has no earlier contents to clear, so the texts go straight in; those beyond the
  // grid's columns are ignored.
  ReadRow(At(row), texts, std::min(count, cols_), floatSeparator_,
          [&](int32_t col, std::string_view text) { texts_.Set(row, col, text); });
}

// Fills the fields of one row and hands the texts they refuse to `keep`. The separator and the
// destination of kept texts are parameters, so that AppendRowTexts can write to the grid itself
// while a RowReading collects both apart.
template <typename Keep>
void DataGrid::ReadRow(Row& r, const std::string_view* texts, int32_t count, char& floatSeparator,
                       Keep keep) {
  auto take = [&](int32_t col) {
    const std::string_view text = texts[col];
    if (!TakeNumber(r, col, text, floatSeparator) && !text.empty()) keep(col, text);
  };
  if (count == kColumns) {
    // A whole row, each cell read by the reading of its column.
    take(0);
    take(1);
    take(2);
    take(3);
    take(4);
    return;
  }
  for (int32_t col = 0; col < count; ++col) take(col);
}

// Touches nothing of the grid but the given row, which must already exist. The separator and kept
// texts stay in this reading until SettleReadings joins them to the grid.
void DataGrid::RowReading::Read(DataGrid& grid, int32_t row, const std::string_view* texts,
                                int32_t count) {
  Row r;
  ReadRow(r, texts, std::min(count, cols_), separator_,
          [&](int32_t col, std::string_view text) { kept_.Add(row, col, text); });
  grid.At(row) = r;
}

// Joins separately read runs, given in row order, as if they had been read one after another. On
// false, the runs marked pending have been reset to the separator they must start from; the caller
// has to read those again and settle once more.
bool DataGrid::SettleReadings(std::vector<RowReading>& readings) {
  // One after another, each run's floats would have met the separator that
  // the runs before it gave the grid; a run read from another start is as
  // good when it took no separator or that one.
  char separator = floatSeparator_;
  bool settled = true;
  for (RowReading& r : readings) {
    // In an undecided grid, a first run that met a comma makes the separator a comma. A second run
    // that also started undecided is accepted if it met no separator or a comma, but is reset to
    // start with a comma if it met a point.
    const bool same =
        r.cols_ == cols_ &&
        (r.startSeparator_ == separator ||
         (r.startSeparator_ == 0 && (r.separator_ == 0 || r.separator_ == separator)));
    if (!same) {
      r.cols_ = cols_;
      r.startSeparator_ = r.separator_ = separator;
      r.pending_ = true;
      r.kept_.Clear();
      settled = false;
    }
    if (separator == 0) separator = r.separator_;
  }
  // Leaving before the join keeps the grid's own texts and separator unchanged while any run is
  // still to be read again.
  if (!settled) return false;
  std::vector<const KeptTexts::Rows*> kept;
  kept.reserve(readings.size());
  for (RowReading& r : readings) {
    r.pending_ = false;
    kept.push_back(&r.kept_);
  }
  texts_.Add(kept);
  floatSeparator_ = separator;
  return true;
}

void DataGrid::SetNumber(int32_t row, int32_t col, double value) {
  if ((col == 3 || col == 4) && !std::isnan(value)) {
    // Rotations set these for every row: kept apart, their texts made when read.
    Check(row, col);
    ForgetNumber(row, col);
    SetKeptText(row, col, {});
    (col == 3 ? At(row).plunge : At(row).azimuth) = kNoFloat;
    // Grown at the first use only, so a grid without such numbers carries no radians; new entries
    // start as empty marks.
    if (radians_.size() < static_cast<std::size_t>(Rows()))
      radians_.resize(static_cast<std::size_t>(Rows()), {kNoRadians, kNoRadians});
    radians_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 3)] = value;
    return;
  }
  SetTextMatrix(row, col, GeneralNumber(value));
  // Comes after SetTextMatrix, which calls ForgetNumber for this cell. The full double then stands
  // beside its text.
  numbers_[NumberKey(row, col)] = value;
}

std::optional<double> DataGrid::StoredNumber(int32_t row, int32_t col) const {
  Check(row, col);
  if (const double* radians = RadiansAt(row, col)) return *radians;
  if (numbers_.empty()) return std::nullopt;
  const auto kept = numbers_.find(NumberKey(row, col));
  // Only numbers stored as doubles count here; a value held in a row field gives nullopt, unlike
  // in NumberApartInto.
  if (kept == numbers_.end()) return std::nullopt;
  return kept->second;
}

bool DataGrid::NumberApartInto(int32_t row, int32_t col, double& number) const {
  Check(row, col);
  if (const double* radians = RadiansAt(row, col)) {
    number = *radians;
    return true;
  }
  if (!numbers_.empty()) {
    const auto kept = numbers_.find(NumberKey(row, col));
    if (kept != numbers_.end()) {
      number = kept->second;
      return true;
    }
  }
  // The row field comes last because a directly set number may not be in it: 12.5 set in column 1
  // leaves the field empty and stays in numbers_.
  return RowNumber(At(row), col, number);
}

std::optional<int32_t> DataGrid::IntegerAt(int32_t row, int32_t col) const {
  if (const std::optional<double> number = NumberAt(row, col)) {
    const double v = *number;
    // Written so that NaN fails too, and tested before the cast, which is undefined outside the
    // range. Fractions are refused, not rounded: 7.0 gives 7, 7.5 gives nullopt.
    if (!(v >= INT32_MIN && v <= INT32_MAX) || v != std::trunc(v)) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  const std::string_view kept = KeptText(row, col);
  long long v = 0;
  // A whole number too wide for its field, such as 40000 in column 1, is kept as text and can
  // still be read here.
  if (kept.empty() || !PlainInteger(kept, INT32_MIN, INT32_MAX, v)) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Makes room for every row in advance, since SetTurnedCellsInPlace does not grow radians_ and
// refuses rows beyond its end.
void DataGrid::PrepareTurnedCells() {
  if (radians_.size() < static_cast<std::size_t>(Rows()))
    radians_.resize(static_cast<std::size_t>(Rows()), {kNoRadians, kNoRadians});
}

// Writes a row only where that touches nothing but its own fields and radians. Marks, NaN, a row
// with kept texts or any entry in numbers_ make it return false with the row unchanged;
// SetTurnedCells handles those cases.
bool DataGrid::SetTurnedCellsInPlace(int32_t row, int16_t x, int16_t y, double plunge,
                                     double azimuth) noexcept {
  if (row < 0 || row >= Rows() || cols_ < kColumns ||
      static_cast<std::size_t>(row) >= radians_.size())
    return false;
  if (x == kNoWhole || y == kNoWhole || std::isnan(plunge) || std::isnan(azimuth) ||
      !numbers_.empty() || KeptTextsOf(row))
    return false;
  Row& r = At(row);
  r.x = x;
  r.y = y;
  // Emptied so that the radians are the only source of these two cells.
  r.plunge = r.azimuth = kNoFloat;
  radians_[static_cast<std::size_t>(row)] = {plunge, azimuth};
  return true;
}

void DataGrid::SetTurnedCells(int32_t row, int16_t x, int16_t y, double plunge, double azimuth) {
  PrepareTurnedCells();
  if (SetTurnedCellsInPlace(row, x, y, plunge, azimuth)) return;
  // Eight characters suffice, as the longest 16-bit value, -32768, takes six.
  char buf[8];
  SetTextMatrix(row, 1, std::string_view(buf, std::to_chars(buf, buf + sizeof buf, x).ptr));
  SetTextMatrix(row, 2, std::string_view(buf, std::to_chars(buf, buf + sizeof buf, y).ptr));
  SetNumber(row, 3, plunge);
  SetNumber(row, 4, azimuth);
}

void DataGrid::NumberRows(int32_t first, int32_t last) {
  // Grows the grid when the range runs past its end but never shrinks it.
  if (last >= Rows()) SetRows(last + 1);
  for (int32_t r = std::max(first, 0); r <= last; ++r) {
    At(r).number = r;
    if (!texts_.empty()) SetKeptText(r, 0, {});
    ForgetNumber(r, 0);
  }
}

void DataGrid::SetPointCells(int32_t row, const PointCells& cells) {
  Check(row, kColumns - 1);
  // Column 0 is left out because the point cells carry no row number.
  if (!numbers_.empty() || !radians_.empty())
    for (int32_t col = 1; col < kColumns; ++col) ForgetNumber(row, col);
  Row& r = At(row);
  const bool plungeFits = FloatCellFits(cells.plunge), azimuthFits = FloatCellFits(cells.azimuth);
  r.x = cells.x;
  r.y = cells.y;
  r.plunge = plungeFits ? cells.plunge : kNoFloat;
  r.azimuth = azimuthFits ? cells.azimuth : kNoFloat;
  // The usual case ends here: each value is in its field and there is no kept text to clear.
  if (texts_.empty() && cells.x != kNoWhole && cells.y != kNoWhole && plungeFits && azimuthFits)
    return;
  // An x equal to the empty mark would read as blank, so it is kept as text; any other x passes an
  // empty string, which clears an older text. The next three lines treat their columns likewise.
  SetKeptText(row, 1, cells.x == kNoWhole ? WholeText(cells.x) : std::string());
  SetKeptText(row, 2, cells.y == kNoWhole ? WholeText(cells.y) : std::string());
  SetKeptText(row, 3, plungeFits ? std::string() : SingleText(cells.plunge));
  SetKeptText(row, 4, azimuthFits ? std::string() : SingleText(cells.azimuth));
}

void DataGrid::PreparePointCellsInPlace() {
  // SetPointCellsInPlace refuses a grid whose separator is still 0, so it has to be fixed before
  // the first of those writes.
  if (floatSeparator_ == 0) floatSeparator_ = RegionalDecimal();
}

bool DataGrid::SetPointCellsInPlace(int32_t row, const PointCells& cells) noexcept {
  if (row < 0 || row >= Rows() || cols_ < kColumns || floatSeparator_ != RegionalDecimal())
    return false;
  if (cells.x == kNoWhole || cells.y == kNoWhole || std::isnan(cells.plunge) ||
      std::isnan(cells.azimuth) || !numbers_.empty() || KeptTextsOf(row))
    return false;
  Row& r = At(row);
  r.x = cells.x;
  r.y = cells.y;
  r.plunge = cells.plunge;
  r.azimuth = cells.azimuth;
  // Old radians would be read in preference to the new floats, so they are cleared. The array may
  // be shorter than the grid, and a row beyond its end has none to clear.
  if (static_cast<std::size_t>(row) < radians_.size())
    radians_[static_cast<std::size_t>(row)] = {kNoRadians, kNoRadians};
  return true;
}

void DataGrid::AppendPointRows(const PointCells* cells, int32_t count) {
  if (count <= 0) return;
  const int32_t first = Rows();
  rows_.resize(static_cast<std::size_t>(first) + static_cast<std::size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    // The number is the row's own index; SetPointCells does not write it.
    At(first + k).number = first + k;
    SetPointCells(first + k, cells[k]);
  }
}

// Gives the position a row sorts by when fields alone do not suffice. A number too wide for 16
// bits is read from its kept text, and a blank or unreadable cell sorts as 0.
double DataGrid::SortKey(int32_t row, int32_t col) const {
  const Row& r = At(row);
  const int16_t whole = col == 1 ? r.x : r.y;
  if (whole != kNoWhole) return whole;
  const std::string_view kept = KeptText(row, col);
  return kept.empty() ? 0 : ParseRegional(kept).value_or(0);
}

// Moves each row to its sorted place along with all that is kept for it. The low 32 bits of
// order[k] name the row that goes to k + 1, so order must hold each of rows 1..n exactly once. Row
// 0 stays where it is.
void DataGrid::Reorder(const std::vector<uint64_t>& order, const SortProgress& reported) {
  const std::size_t n = order.size();
  // Rows after the n sorted keep their places.
  const std::size_t all = rows_.size();
  Segmented<Row> sorted;
  sorted.resize(all);
  sorted[0] = rows_[0];
  for (std::size_t k = 0; k < n; ++k) {
    // The number field travels with its row, so after a sort column 0 no longer counts upwards
    // until NumberRows is called.
    sorted[k + 1] = rows_[order[k] & 0xFFFFFFFFu];
    // Continues from the three shares of six that SortFirstRows has reported and ends at five.
    if (reported && (k + 1) % kSortReportRows == 0)
      reported(static_cast<int64_t>(3 * n + 2 * (k + 1)), static_cast<int64_t>(6 * n));
  }
  for (std::size_t row = n + 1; row < all; ++row) sorted[row] = rows_[row];
  // The row each row becomes.
  auto newRows = [&] {
    // Inverts order, which tells where a row comes from, into where an old row goes. For source
    // rows 3, 1, 2 it yields row 3 to 1, row 1 to 2 and row 2 to 3; row 0 maps to itself through
    // the initial fill.
    std::vector<int32_t> newRow(all, 0);
    for (std::size_t k = 0; k < n; ++k)
      newRow[order[k] & 0xFFFFFFFFu] = static_cast<int32_t>(k + 1);
    for (std::size_t row = n + 1; row < all; ++row) newRow[row] = static_cast<int32_t>(row);
    return newRow;
  };
  // The last share in three: the kept texts, the radians, the other numbers.
  auto kept = [&](std::size_t thirds) {
    if (reported) reported(static_cast<int64_t>(15 * n + thirds * n), static_cast<int64_t>(18 * n));
  };
  // 15 of 18 is the same point as 5 of 6, so the progress runs on without a jump, in finer units.
  kept(0);
  if (!texts_.empty()) texts_.Renumber(newRows());
  kept(1);
  if (!radians_.empty()) {
    std::vector<std::array<double, 2>> moved;
    moved.reserve(all);
    moved.push_back(radians_[0]);
    auto take = [&](std::size_t from) {
      // A source row past the end of radians_ has no radians and moves as empty marks; the new
      // array covers all rows.
      moved.push_back(from < radians_.size() ? radians_[from]
                                             : std::array<double, 2>{kNoRadians, kNoRadians});
    };
    for (std::size_t k = 0; k < n; ++k) {
      take(order[k] & 0xFFFFFFFFu);
      if (reported && (k + 1) % kSortReportRows == 0)
        reported(static_cast<int64_t>(16 * n + (k + 1)), static_cast<int64_t>(18 * n));
    }
    for (std::size_t row = n + 1; row < all; ++row) take(row);
    radians_ = std::move(moved);
  }
  kept(2);
  if (!numbers_.empty()) {
    const std::vector<int32_t> newRow = newRows();
    // Built as a new map, because changing keys in place could run into an entry that has not
    // moved yet.
    std::unordered_map<uint64_t, double> moved;
    moved.reserve(numbers_.size());
    for (const auto& [key, value] : numbers_) {
      const auto row = static_cast<int32_t>(key >> 32);
      moved.emplace(NumberKey(row == 0 ? 0 : newRow[static_cast<std::size_t>(row)],
                              static_cast<int32_t>(key & 0xFFFFFFFFu)),
                    value);
    }
    numbers_ = std::move(moved);
  }
  rows_ = std::move(sorted);
}

// Sorts rows 1..last by x, then y, with equal positions keeping their order. Row 0 is counted in
// `rows` but not sorted, so fewer than two rows to sort, or a grid without the y column, ends the
// call at once.
void DataGrid::SortFirstRows(int32_t last, const SortProgress& reported) {
  const int32_t rows = std::min(last, Rows() - 1) + 1;
  if (rows < 3 || cols_ < 3) return;
  const std::size_t n = static_cast<std::size_t>(rows) - 1;
  // Six shares of n: the keys, two for the passes or the sort, two for moving
  // the rows, one for what the cells keep beside them.
  auto stage = [&](std::size_t shares) {
    if (reported) reported(static_cast<int64_t>(shares * n), static_cast<int64_t>(6 * n));
  };
  // order[k]: the row that becomes row k + 1, below the key it sorts by.
  std::vector<uint64_t> order;
  order.reserve(n);
  bool whole = true;
  for (int32_t r = 1; r < rows && whole; ++r) {
    const Row& row = At(r);
    whole = row.x != kNoWhole && row.y != kNoWhole;
    // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFF, just below
    // 0 at 0x8000. The key then holds x in its top 16 bits, y in the next 16 and the row in the
    // low 32.
    const uint64_t ux = static_cast<uint16_t>(row.x) ^ 0x8000u;
    const uint64_t uy = static_cast<uint16_t>(row.y) ^ 0x8000u;
    order.push_back(ux << 48 | uy << 32 | static_cast<uint32_t>(r));
  }
  stage(1);
  if (whole) {
    bool sorted = true;
    // Dropping the row bits compares positions alone, and rows already in order are left without
    // any move.
    for (std::size_t k = 1; k < n && sorted; ++k) sorted = order[k - 1] >> 32 <= order[k] >> 32;
    if (sorted) return;
    // Two stable counting passes, y then x: equal positions keep their order.
    std::vector<uint64_t> spare(n);
    std::vector<uint32_t> count(65536);
    for (const int shift : {32, 48}) {
      std::fill(count.begin(), count.end(), 0);
      for (const uint64_t v : order) ++count[(v >> shift) & 0xFFFF];
      if (count[(order[0] >> shift) & 0xFFFF] == n) continue;  // one digit for all
      uint32_t sum = 0;
      // Turns counts into starting places: 2, 0, 3 become 0, 2, 2. Taking the entries from the
      // front and advancing each place then keeps equal digits in order, on which the second pass
      // relies.
      for (uint32_t& c : count) sum += std::exchange(c, sum);
      for (const uint64_t v : order) spare[count[(v >> shift) & 0xFFFF]++] = v;
      order.swap(spare);
      stage(shift == 32 ? 2 : 3);
    }
  } else {
    struct Keyed {
      double x, y;
      int32_t row;
    };
    std::vector<Keyed> keys;
    keys.reserve(n);
    // At least one x or y is not in its field, so every row is keyed anew with doubles, and the
    // unfinished integer keys in order are discarded below.
    for (int32_t r = 1; r < rows; ++r) keys.push_back({SortKey(r, 1), SortKey(r, 2), r});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
      return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    stage(3);
    bool same = true;
    order.clear();
    for (std::size_t k = 0; k < n; ++k) {
      same = same && keys[k].row == static_cast<int32_t>(k + 1);
      // The upper bits stay 0 here; Reorder masks them off and uses only the row.
      order.push_back(static_cast<uint32_t>(keys[k].row));
    }
    if (same) return;
  }
  stage(3);
  Reorder(order, reported);
}

}  // namespace tv
