#pragma once
// An array grown without moving what it holds: elements live in chunks of
// kChunk, the first of which grows like a vector (small arrays stay small).
// Growing a large array therefore touches only the memory the new elements
// need, never a copy of all the old ones.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tv {

template <typename T, std::size_t kShift = 12>
class Segmented {
 public:
  static constexpr std::size_t kChunk = std::size_t(1) << kShift;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](std::size_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }

  // Elements i.. as one run in memory, for passes over many at once: the
  // address of element i (i < size()); n becomes how many of the n asked for
  // follow it within its chunk, never past the end.
  T* Run(std::size_t i, std::size_t& n) {
    n = std::min({n, kChunk - (i & (kChunk - 1)), size_ - i});
    return &(*this)[i];
  }
  const T* Run(std::size_t i, std::size_t& n) const {
    n = std::min({n, kChunk - (i & (kChunk - 1)), size_ - i});
    return &(*this)[i];
  }

  // Grows (new elements value-initialised) or shrinks to n elements. Throws
  // std::bad_alloc or std::length_error; the elements already there stay.
  void resize(std::size_t n) {
    if (n == size_ + 1 && (size_ & (kChunk - 1)) != 0) {  // one more in the last chunk
      chunks_.back().emplace_back();
      ++size_;
      return;
    }
    Resize(n);
  }

  void assign(std::size_t n, const T& value) {
    chunks_.clear();
    size_ = 0;
    resize(n);
    for (auto& chunk : chunks_) std::fill(chunk.begin(), chunk.end(), value);
  }

 private:
  // Every other resize; apart, so that growing by one stays small enough to inline.
  void Resize(std::size_t n) {
    if (n < size_) {
      const std::size_t keep = (n + kChunk - 1) >> kShift;
      chunks_.resize(keep);
      if (keep > 0) chunks_.back().resize(n - ((keep - 1) << kShift));
      size_ = n;
      return;
    }
    while (size_ < n) {
      const std::size_t c = size_ >> kShift;
      if (c == chunks_.size()) {
        chunks_.emplace_back();
        if (c > 0) chunks_.back().reserve(kChunk);
      }
      const std::size_t target = std::min(kChunk, n - (c << kShift));
      chunks_[c].resize(target);
      size_ = (c << kShift) + target;
    }
  }

  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace tv
