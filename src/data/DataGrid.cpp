#include "data/DataGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "geometry/Numbers.h"

namespace tv {

uint32_t DataGrid::LongIndex(const Cell& c) {
  uint32_t index = 0;
  std::memcpy(&index, c.text, sizeof index);
  return index;
}

double DataGrid::NumberIn(const Cell& c) {
  double value = 0;
  std::memcpy(&value, c.text, sizeof value);
  return value;
}

// Never called for a number cell: its text has to be made.
std::string_view DataGrid::View(const Cell& c) const {
  if (c.length == kLong) return longTexts_[LongIndex(c)];
  return std::string_view(c.text, c.length);
}

void DataGrid::Release(Cell& c) {
  if (c.length == kLong) {
    const uint32_t index = LongIndex(c);
    longTexts_[index].clear();
    longTexts_[index].shrink_to_fit();
    freeLong_.push_back(index);
  }
  c = Cell();
}

void DataGrid::SetRows(int32_t count) {
  if (count < 1) count = 1;
  const std::size_t cols = static_cast<std::size_t>(cols_);
  for (int32_t r = count; r < rows_; ++r)
    for (int32_t c = 0; c < cols_; ++c) Release(At(r, c));
  cells_.resize(static_cast<std::size_t>(count) * cols);
  if (count < rows_) sortScratch_ = std::vector<uint64_t>();
  rows_ = count;
  if (longTexts_.size() == freeLong_.size()) {  // no long text left
    longTexts_.clear();
    freeLong_.clear();
  }
}

void DataGrid::SetCols(int32_t count) {
  if (count < 1) count = 1;
  if (count == cols_) return;
  Segmented<Cell> cells;
  cells.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(count));
  for (int32_t r = 0; r < rows_; ++r)
    for (int32_t c = 0; c < cols_; ++c) {
      Cell& from = At(r, c);
      if (c < count)
        cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(count) +
              static_cast<std::size_t>(c)] = from;
      else
        Release(from);
    }
  cells_ = std::move(cells);
  cols_ = count;
}

void DataGrid::Check(int32_t row, int32_t col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw std::out_of_range("grid cell");
}

std::string DataGrid::TextMatrix(int32_t row, int32_t col) const {
  Check(row, col);
  const Cell& c = At(row, col);
  if (c.length == kNumber) return GeneralNumber(NumberIn(c));
  return std::string(View(c));
}

void DataGrid::SetNumber(int32_t row, int32_t col, double value) {
  Check(row, col);
  Cell& cell = At(row, col);
  Release(cell);
  cell.length = kNumber;
  std::memcpy(cell.text, &value, sizeof value);
}

std::optional<int32_t> DataGrid::IntegerAt(int32_t row, int32_t col) const {
  Check(row, col);
  int32_t value = 0;
  if (!IntKey(At(row, col), value)) return std::nullopt;
  return value;
}

bool DataGrid::RowHoldsLongText(int32_t row) const {
  Check(row, 0);
  for (int32_t col = 0; col < cols_; ++col)
    if (At(row, col).length == kLong) return true;
  return false;
}

std::optional<double> DataGrid::StoredNumber(int32_t row, int32_t col) const {
  Check(row, col);
  const Cell& c = At(row, col);
  if (c.length != kNumber) return std::nullopt;
  return NumberIn(c);
}

void DataGrid::SetTextMatrix(int32_t row, int32_t col, std::string_view text) {
  Check(row, col);
  Cell& cell = At(row, col);
  if (text.size() <= kInline) {
    Release(cell);
    cell.length = static_cast<unsigned char>(text.size());
    std::memcpy(cell.text, text.data(), text.size());
    return;
  }
  if (cell.length == kLong) {
    longTexts_[LongIndex(cell)] = std::string(text);
    return;
  }
  uint32_t index = 0;
  if (!freeLong_.empty()) {
    index = freeLong_.back();
    longTexts_[index] = std::string(text);
    freeLong_.pop_back();
  } else {
    longTexts_.emplace_back(text);
    index = static_cast<uint32_t>(longTexts_.size() - 1);
  }
  cell = Cell();
  cell.length = kLong;
  std::memcpy(cell.text, &index, sizeof index);
}

bool DataGrid::IntKey(const Cell& c, int32_t& value) const {
  if (c.length == kNumber) {
    const double v = NumberIn(c);
    if (!(v >= INT32_MIN && v <= INT32_MAX) || v != static_cast<int32_t>(v)) return false;
    value = static_cast<int32_t>(v);
    return true;
  }
  // The texts the program writes there are plain integers: read them directly.
  const std::string_view s = View(c);
  const std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() <= i || s.size() - i > 9) return false;
  int32_t v = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    v = v * 10 + (s[k] - '0');
  }
  value = i ? -v : v;
  return true;
}

double DataGrid::Key(const Cell& c) const {
  int32_t v = 0;
  if (IntKey(c, v)) return v;
  if (c.length == kNumber) {
    // As its text "NaN" or "Inf" would read: not a number at all.
    const double n = NumberIn(c);
    return std::isfinite(n) ? n : 0;
  }
  return ParseRegional(View(c)).value_or(0);
}

void DataGrid::SortedOrder(std::vector<uint64_t>& order) const {
  const std::size_t n = static_cast<std::size_t>(rows_) - 1;
  order.clear();
  order.reserve(n);
  // Projected positions are 16-bit whole numbers: x, y and the row then make
  // one 64-bit key, and equal positions keep their row order.
  bool packed = true;
  for (int32_t r = 1; r < rows_ && packed; ++r) {
    int32_t x = 0, y = 0;
    packed = IntKey(At(r, 1), x) && IntKey(At(r, 2), y) && x >= INT16_MIN && x <= INT16_MAX &&
             y >= INT16_MIN && y <= INT16_MAX;
    const uint64_t ux = static_cast<uint16_t>(x) ^ 0x8000u;
    const uint64_t uy = static_cast<uint16_t>(y) ^ 0x8000u;
    order.push_back(ux << 48 | uy << 32 | static_cast<uint32_t>(r));
  }
  if (packed) {
    std::sort(order.begin(), order.end());
    for (uint64_t& k : order) k &= kRowBits;
    return;
  }
  struct SortKey {
    double x, y;
    int32_t row;
  };
  std::vector<SortKey> keys;
  keys.reserve(n);
  for (int32_t r = 1; r < rows_; ++r) keys.push_back({Key(At(r, 1)), Key(At(r, 2)), r});
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.row < b.row;
  });
  order.clear();
  for (const SortKey& k : keys) order.push_back(static_cast<uint32_t>(k.row));
}

void DataGrid::SortRows() {
  if (rows_ < 3 || cols_ < 3) return;
  // order[k]: the row that becomes row k + 1; a bit above the row marks a row
  // already in place. The buffer stays for the next sort.
  std::vector<uint64_t>& order = sortScratch_;
  SortedOrder(order);
  constexpr uint64_t kPlaced = kRowBits + 1;
  auto from = [&](int32_t to) {
    return static_cast<int32_t>(order[static_cast<std::size_t>(to - 1)] & kRowBits);
  };
  auto placed = [&](int32_t to) {
    return (order[static_cast<std::size_t>(to - 1)] & kPlaced) != 0;
  };
  auto place = [&](int32_t to) { order[static_cast<std::size_t>(to - 1)] |= kPlaced; };
  // Rows move into place cycle by cycle, without a second copy of the grid.
  std::vector<Cell> held(static_cast<std::size_t>(cols_));
  for (int32_t start = 1; start < rows_; ++start) {
    if (placed(start)) continue;
    for (int32_t c = 0; c < cols_; ++c) held[static_cast<std::size_t>(c)] = At(start, c);
    int32_t to = start;
    for (;;) {
      place(to);
      const int32_t source = from(to);
      if (source == start) {
        for (int32_t c = 0; c < cols_; ++c) At(to, c) = held[static_cast<std::size_t>(c)];
        break;
      }
      for (int32_t c = 0; c < cols_; ++c) At(to, c) = At(source, c);
      to = source;
    }
  }
}

}  // namespace tv
