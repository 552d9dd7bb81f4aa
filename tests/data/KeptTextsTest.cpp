#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/KeptTexts.h"

namespace tv {
namespace {

using Model = std::map<std::pair<int32_t, int32_t>, std::string>;

// Every cell of rows 0..rows-1, columns 0..cols-1 as the model has it, and
// every row kept exactly when the model has a text in it.
void ExpectSame(const KeptTexts& kept, const Model& model, int32_t rows, int32_t cols) {
  for (int32_t r = 0; r < rows; ++r) {
    bool any = false;
    for (int32_t c = 0; c < cols; ++c) {
      const auto it = model.find({r, c});
      const std::string want = it == model.end() ? "" : it->second;
      any = any || !want.empty();
      ASSERT_EQ(kept.Find(r, c), want) << r << "," << c;
    }
    ASSERT_EQ(kept.Has(r), any) << r;
  }
  EXPECT_EQ(kept.empty(), model.empty());
}

TEST(KeptTexts, CellsKeepTheirTextsThroughOverwritesWideningAndCuts) {
  KeptTexts kept;
  Model model;
  auto set = [&](int32_t r, int32_t c, const std::string& text) {
    kept.Set(r, c, text);
    if (text.empty())
      model.erase({r, c});
    else
      model[{r, c}] = text;
  };
  set(3, 1, "abc");
  set(3, 4, std::string(40, 'z'));
  set(0, 0, "heading");
  set(3, 1, "a");                   // shorter, in place
  set(3, 1, std::string(25, 'y'));  // longer, elsewhere
  set(3, 9, "far right");           // beyond the row's first width
  set(7, 2, "x");
  set(7, 2, "");  // the row's only text: the row keeps none
  ExpectSame(kept, model, 10, 12);

  kept.DropColumnsFrom(4);
  std::erase_if(model, [](const auto& e) { return e.first.second >= 4; });
  ExpectSame(kept, model, 10, 12);

  set(5, 3, "five");
  kept.DropRowsFrom(4);
  std::erase_if(model, [](const auto& e) { return e.first.first >= 4; });
  ExpectSame(kept, model, 10, 12);

  // Rows 0 and 3 swap places.
  kept.Renumber({3, 1, 2, 0});
  Model moved;
  for (const auto& [cell, text] : model) moved[{cell.first == 0 ? 3 : 0, cell.second}] = text;
  ExpectSame(kept, moved, 10, 12);

  kept.DropRowsFrom(0);
  ExpectSame(kept, {}, 10, 12);
}

// Many random changes, among them enough long texts given up for the block of
// characters and cells to be tidied several times, leave what a plain map of
// cells leaves.
TEST(KeptTexts, ManyChangesLeaveWhatAPlainMapLeaves) {
  KeptTexts kept;
  Model model;
  std::mt19937 random(7);
  constexpr int32_t kRows = 300, kCols = 8;
  for (int step = 0; step < 60000; ++step) {
    const int32_t r = static_cast<int32_t>(random() % kRows);
    const int32_t c = static_cast<int32_t>(random() % kCols);
    const unsigned what = random() % 100;
    if (what < 30) {
      kept.Set(r, c, "");
      model.erase({r, c});
    } else if (what < 99) {
      const std::string text(random() % 60 + 1, static_cast<char>('a' + step % 26));
      kept.Set(r, c, text);
      model[{r, c}] = text;
    } else {
      const int32_t from = static_cast<int32_t>(random() % kCols) + 1;
      kept.DropColumnsFrom(from);
      std::erase_if(model, [&](const auto& e) { return e.first.second >= from; });
    }
  }
  ExpectSame(kept, model, kRows, kCols);
}

// Rows gathered in parts apart are added as setting each cell in turn adds
// them; a row that keeps texts already keeps those the parts do not replace.
TEST(KeptTexts, RowsGatheredApartAreAddedWhole) {
  KeptTexts kept;
  Model model;
  kept.Set(0, 2, "heading");
  kept.Set(6, 0, "kept before");
  model[{0, 2}] = "heading";
  model[{6, 0}] = "kept before";

  KeptTexts::Rows first, second, empty;
  auto gather = [&](KeptTexts::Rows& part, int32_t r, int32_t c, const std::string& text) {
    part.Add(r, c, text);
    if (!text.empty()) model[{r, c}] = text;
  };
  gather(first, 1, 3, "0.50");
  gather(first, 1, 4, "");
  gather(first, 2, 0, "");
  gather(first, 4, 1, "007");
  gather(first, 4, 4, std::string(300, 'w'));
  gather(second, 6, 2, "n/a");
  gather(second, 9, 4, "-0");
  kept.Add({&first, &empty, &second});
  ExpectSame(kept, model, 12, 6);

  // What was added changes like any other row.
  kept.Set(4, 4, "");
  kept.Set(9, 1, "more");
  model.erase({4, 4});
  model[{9, 1}] = "more";
  ExpectSame(kept, model, 12, 6);
}

}  // namespace
}  // namespace tv
