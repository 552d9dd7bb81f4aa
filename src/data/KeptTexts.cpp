/*
 * A text is reached in three steps: slotOf_ gives a row's slot, the slot a run of cells, and a
 * cell a stretch of chars_. Set writes in place where it can and otherwise appends, leaving the
 * old cells or characters behind and counting them in deadCells_ and deadChars_. Changes that
 * leave such waste call Tidy, which copies what is still used into new blocks once the waste is
 * large. Rows gathers the same structures without the index, and KeptTexts::Add appends them with
 * their offsets moved.
 */
#include "data/KeptTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tv {

namespace {

// Room a row's cells get at first: a row of the point grid.
constexpr uint32_t kUsualWidth = 5;
// Unused characters and cells are let go of only when they are many.
constexpr std::size_t kTidyFrom = std::size_t(1) << 16;

// Offsets and slot numbers are 32-bit, so a count above 4,294,967,295 throws instead of wrapping.
// Some callers drop the result and want only this check.
uint32_t Offset(std::size_t n) {
  if (n > std::numeric_limits<uint32_t>::max()) throw std::length_error("kept texts");
  return static_cast<uint32_t>(n);
}

}  // namespace

// The view points into chars_, so it holds only until the texts next change: growth or Tidy may
// move the characters.
std::string_view KeptTexts::Find(int32_t row, int32_t col) const {
  if (!Has(row) || col < 0) return {};
  const Slot& s = slots_[slotOf_[static_cast<std::size_t>(row)] - 1];
  if (static_cast<uint32_t>(col) >= s.width) return {};
  const Cell& c = cells_[s.first + static_cast<uint32_t>(col)];
  return {chars_.data() + c.at, c.size};
}

KeptTexts::Slot* KeptTexts::SlotOf(int32_t row) {
  return Has(row) ? &slots_[slotOf_[static_cast<std::size_t>(row)] - 1] : nullptr;
}

uint32_t KeptTexts::Store(std::string_view text) {
  const uint32_t at = Offset(chars_.size());
  Offset(chars_.size() + text.size());
  chars_.insert(chars_.end(), text.begin(), text.end());
  return at;
}

void KeptTexts::RemoveSlot(uint32_t index) {
  const Slot gone = slots_[index];
  for (uint32_t k = 0; k < gone.width; ++k) deadChars_ += cells_[gone.first + k].size;
  deadCells_ += gone.width;
  // The last slot fills the gap, so slots need not be in row order. If the slot removed is itself
  // the last, the index entry written next is its own, and the zero stored after that must come
  // later to clear it.
  slots_[index] = slots_.back();
  slotOf_[static_cast<std::size_t>(slots_[index].row)] = index + 1;
  slots_.pop_back();
  slotOf_[static_cast<std::size_t>(gone.row)] = 0;
  while (!slotOf_.empty() && slotOf_.back() == 0) slotOf_.pop_back();
}

void KeptTexts::Set(int32_t row, int32_t col, std::string_view text) {
  const auto c = static_cast<uint32_t>(col);
  if (text.empty()) {
    Slot* s = SlotOf(row);
    if (!s || c >= s->width) return;
    Cell& cell = cells_[s->first + c];
    deadChars_ += cell.size;
    cell = {};
    bool any = false;
    for (uint32_t k = 0; k < s->width && !any; ++k) any = cells_[s->first + k].size != 0;
    if (!any) RemoveSlot(slotOf_[static_cast<std::size_t>(row)] - 1);
    Tidy();
    return;
  }
  Offset(text.size());
  const auto r = static_cast<std::size_t>(row);
  if (r >= slotOf_.size()) slotOf_.resize(r + 1, 0);
  if (slotOf_[r] == 0) {
    slots_.push_back({row, Offset(cells_.size()), 0});
    slotOf_[r] = Offset(slots_.size());
  }
  Slot& s = slots_[slotOf_[r] - 1];
  // Only cells move, not characters. A new row given column 0 gets 5 cells, column 5 then widens
  // it to 10, and column 30 after that to 31.
  if (c >= s.width) {
    // The row's cells move to the end, wider.
    const uint32_t width = std::max({c + 1, s.width * 2, kUsualWidth});
    const uint32_t first = Offset(cells_.size());
    Offset(cells_.size() + width);
    cells_.resize(cells_.size() + width);
    std::copy_n(cells_.begin() + s.first, s.width, cells_.begin() + first);
    deadCells_ += s.width;
    s.first = first;
    s.width = width;
  }
  Cell& cell = cells_[s.first + c];
  // A text that fits overwrites the old one: 4 characters over 10 leave 6 dead. A longer one is
  // appended, and all the old characters are dead.
  if (cell.size >= text.size()) {
    std::memcpy(chars_.data() + cell.at, text.data(), text.size());
    deadChars_ += cell.size - text.size();
    cell.size = static_cast<uint32_t>(text.size());
  } else {
    deadChars_ += cell.size;
    cell = {Store(text), static_cast<uint32_t>(text.size())};
  }
  Tidy();
}

void KeptTexts::DropRowsFrom(int32_t row) {
  // Backwards, because RemoveSlot moves the last slot into the gap: that one has been looked at
  // already, so none is skipped.
  for (std::size_t k = slots_.size(); k-- > 0;)
    if (slots_[k].row >= row) RemoveSlot(static_cast<uint32_t>(k));
  Tidy();
}

void KeptTexts::DropColumnsFrom(int32_t col) {
  const auto c = static_cast<uint32_t>(std::max(col, 0));
  for (std::size_t k = slots_.size(); k-- > 0;) {
    Slot& s = slots_[k];
    if (s.width <= c) continue;
    for (uint32_t j = c; j < s.width; ++j) deadChars_ += cells_[s.first + j].size;
    deadCells_ += s.width - c;
    // Cut before RemoveSlot, which counts the cells within the width as dead and would otherwise
    // count the dropped ones twice.
    s.width = c;
    bool any = false;
    for (uint32_t j = 0; j < s.width && !any; ++j) any = cells_[s.first + j].size != 0;
    if (!any) RemoveSlot(static_cast<uint32_t>(k));
  }
  Tidy();
}

void KeptTexts::Renumber(const std::vector<int32_t>& moved) {
  int32_t last = -1;
  for (Slot& s : slots_) {
    s.row = moved[static_cast<std::size_t>(s.row)];
    last = std::max(last, s.row);
  }
  // Rebuilt only after every slot has its new row, as that may be another's old one. Without
  // slots, last stays -1 and the index becomes empty.
  slotOf_.assign(static_cast<std::size_t>(last + 1), 0);
  for (std::size_t k = 0; k < slots_.size(); ++k)
    slotOf_[static_cast<std::size_t>(slots_[k].row)] = static_cast<uint32_t>(k + 1);
}

void KeptTexts::Add(const std::vector<const Rows*>& parts) {
  std::size_t slots = slots_.size(), cells = cells_.size(), chars = chars_.size();
  int32_t last = static_cast<int32_t>(slotOf_.size()) - 1;
  for (const Rows* part : parts) {
    slots += part->slots_.size();
    cells += part->cells_.size();
    chars += part->chars_.size();
    if (!part->slots_.empty()) last = std::max(last, part->slots_.back().row);
  }
  // The totals are checked before anything changes, so a throw here leaves the table as it was.
  Offset(slots);
  Offset(cells);
  Offset(chars);
  slots_.reserve(slots);
  cells_.reserve(cells);
  chars_.reserve(chars);
  if (last >= 0 && static_cast<std::size_t>(last) >= slotOf_.size())
    slotOf_.resize(static_cast<std::size_t>(last) + 1, 0);
  for (const Rows* part : parts) {
    for (const Slot& s : part->slots_) {
      // Also true of a row an earlier part brought: the later part's texts win, and its empty
      // cells erase nothing.
      if (Has(s.row)) {
        for (uint32_t k = 0; k < s.width; ++k) {
          const Cell& c = part->cells_[s.first + k];
          if (c.size > 0)
            Set(s.row, static_cast<int32_t>(k),
                std::string_view(part->chars_.data() + c.at, c.size));
        }
        continue;
      }
      const auto first = static_cast<uint32_t>(cells_.size());
      const auto at = static_cast<uint32_t>(chars_.size());
      for (uint32_t k = 0; k < s.width; ++k) {
        Cell c = part->cells_[s.first + k];
        // With 100 characters in the table, a cell at 43 in a row starting at 40 moves to 103.
        c.at = c.size > 0 ? at + (c.at - part->cells_[s.first].at) : 0;
        cells_.push_back(c);
      }
      slots_.push_back({s.row, first, s.width});
      slotOf_[static_cast<std::size_t>(s.row)] = static_cast<uint32_t>(slots_.size());
      // A row's characters follow one another in its part, from its first cell's.
      const Cell& from = part->cells_[s.first];
      // The last cell is never empty, since Rows::Add widens a row only for a text, so it ends the
      // row's characters.
      const Cell& to = part->cells_[s.first + s.width - 1];
      chars_.insert(chars_.end(), part->chars_.begin() + from.at,
                    part->chars_.begin() + to.at + to.size);
    }
  }
}

void KeptTexts::Tidy() {
  // 70,000 dead characters of 130,000 are tidied, but not 70,000 of 200,000.
  if (!(deadChars_ >= kTidyFrom && deadChars_ * 2 > chars_.size()) &&
      !(deadCells_ >= kTidyFrom && deadCells_ * 2 > cells_.size()))
    return;
  std::vector<Cell> cells;
  std::vector<char> chars;
  cells.reserve(cells_.size() - deadCells_);
  chars.reserve(chars_.size() - deadChars_);
  for (Slot& s : slots_) {
    const auto first = static_cast<uint32_t>(cells.size());
    for (uint32_t k = 0; k < s.width; ++k) {
      Cell c = cells_[s.first + k];
      if (c.size > 0) {
        const auto at = static_cast<uint32_t>(chars.size());
        chars.insert(chars.end(), chars_.begin() + c.at, chars_.begin() + c.at + c.size);
        c.at = at;
      } else {
        c = {};
      }
      cells.push_back(c);
    }
    s.first = first;
  }
  cells_ = std::move(cells);
  chars_ = std::move(chars);
  deadCells_ = deadChars_ = 0;
}

void KeptTexts::Rows::Add(int32_t row, int32_t col, std::string_view text) {
  if (text.empty()) return;
  // Only the last slot can grow, its cells being the end of cells_; hence the ascending rows.
  if (slots_.empty() || slots_.back().row != row) slots_.push_back({row, Offset(cells_.size()), 0});
  Slot& s = slots_.back();
  const auto c = static_cast<uint32_t>(col);
  // Empty cells before it take the place they would have among the characters.
  while (s.width <= c) {
    cells_.push_back({Offset(chars_.size()), 0});
    ++s.width;
  }
  Offset(chars_.size() + text.size());
  cells_[s.first + c] = {static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(text.size())};
  chars_.insert(chars_.end(), text.begin(), text.end());
}

}  // namespace tv
