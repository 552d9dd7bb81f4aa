#include "data/DataGrid.h"

#include <algorithm>
#include <stdexcept>

#include "geometry/Numbers.h"

namespace tv {

void DataGrid::SetRows(int32_t count) {
  if (count < 1) count = 1;
  rows_.resize(static_cast<std::size_t>(count), Row(static_cast<std::size_t>(cols_)));
}

void DataGrid::SetCols(int32_t count) {
  if (count < 1) count = 1;
  cols_ = count;
  for (Row& r : rows_) r.resize(static_cast<std::size_t>(count));
}

void DataGrid::Check(int32_t row, int32_t col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) throw std::out_of_range("grid cell");
}

const std::string& DataGrid::TextMatrix(int32_t row, int32_t col) const {
  Check(row, col);
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void DataGrid::SetTextMatrix(int32_t row, int32_t col, std::string text) {
  Check(row, col);
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

void DataGrid::SortRows() {
  if (rows_.size() < 3 || cols_ < 3) return;
  struct Key {
    double x, y;
    std::size_t row;
  };
  std::vector<Key> keys;
  keys.reserve(rows_.size() - 1);
  for (std::size_t r = 1; r < rows_.size(); ++r) {
    double x = ParseRegional(rows_[r][1]).value_or(0);
    double y = ParseRegional(rows_[r][2]).value_or(0);
    keys.push_back({x, y, r});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  sorted.push_back(std::move(rows_[0]));
  for (const Key& k : keys) sorted.push_back(std::move(rows_[k.row]));
  rows_ = std::move(sorted);
}

}  // namespace tv
