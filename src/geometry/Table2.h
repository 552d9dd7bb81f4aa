#pragma once
// A two-dimensional table indexed (i, j) with the first index varying fastest,
// as the program's tables and files store them; every access is bounds-checked.
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace tv {

template <typename T>
class Table2 {
 public:
  Table2() = default;
  // Indexes run 0..n1-1 and 0..n2-1.
  Table2(std::size_t n1, std::size_t n2, const T& fill = T())
      : n1_(n1), n2_(n2), cells_(n1 * n2, fill) {}

  std::size_t size1() const { return n1_; }
  std::size_t size2() const { return n2_; }
  bool contains(long long i, long long j) const {
    return i >= 0 && j >= 0 && static_cast<std::size_t>(i) < n1_ &&
           static_cast<std::size_t>(j) < n2_;
  }

  T& operator()(long long i, long long j) { return cells_[index(i, j)]; }
  const T& operator()(long long i, long long j) const { return cells_[index(i, j)]; }

  // Cells in storage order (first index fastest).
  std::vector<T>& cells() { return cells_; }
  const std::vector<T>& cells() const { return cells_; }

  void fill(const T& v) { std::fill(cells_.begin(), cells_.end(), v); }
  bool operator==(const Table2&) const = default;

 private:
  std::size_t index(long long i, long long j) const {
    if (!contains(i, j)) throw std::out_of_range("Table2 index");
    return static_cast<std::size_t>(i) + n1_ * static_cast<std::size_t>(j);
  }
  std::size_t n1_ = 0, n2_ = 0;
  std::vector<T> cells_;
};

}  // namespace tv
