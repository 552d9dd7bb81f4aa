/*
 * Checks the grid that holds a plot's data rows below a heading row, with cells that keep either a
 * text or a number. Every cell can be read as text, while StoredNumber, NumberAt and IntegerAt
 * tell what number, if any, stands behind it. The tests follow those numbers and long texts
 * through overwriting, sorting, and cutting rows and columns, since a cell must keep its own value
 * through each. Reading rows in parts is compared with setting cells one by one, and number
 * reading is repeated with both decimal separators.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataGrid.h"
#include "geometry/Numbers.h"

namespace tv {
namespace {

// Rows of the list start at grid row 1, so one more row is made than there are entries; cells not
// given stay empty.
DataGrid Grid(const std::vector<std::vector<std::string>>& rows) {
  DataGrid g;
  g.SetRows(static_cast<int32_t>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      g.SetTextMatrix(static_cast<int32_t>(r + 1), static_cast<int32_t>(c), rows[r][c]);
  return g;
}

TEST(DataGrid, SortsDataRowsByXThenYKeepingTiesInOrder) {
  // Points 2 and 5 agree in both keys and keep their order. Points 4 and 1 share x = 120, so y
  // decides, -7 before 5.
  DataGrid g = Grid({{"1", "120", "5"},
                     {"2", "-40", "300"},
                     {"3", "9999", "9999"},
                     {"4", "120", "-7"},
                     {"5", "-40", "300"},
                     {"6", "100", "0"}});
  g.SetTextMatrix(0, 0, "heading");
  g.SortRows();
  std::vector<std::string> order;
  for (int32_t r = 1; r < g.Rows(); ++r) order.push_back(g.TextMatrix(r, 0));
  // numerically, not as text: "100" before "120", "-40" first; invalid rows last
  EXPECT_EQ(order, (std::vector<std::string>{"2", "5", "6", "4", "1", "3"}));
  EXPECT_EQ(g.TextMatrix(0, 0), "heading");
}

TEST(DataGrid, RowCountKeepsTheHeadingRowAndCellsAreChecked) {
  DataGrid g;
  // A new grid has the heading row and five columns, and asking for no rows at all still leaves
  // that heading row.
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.Cols(), 5);
  g.SetRows(4);
  g.SetTextMatrix(3, 4, "0.5");
  EXPECT_EQ(g.TextMatrix(3, 4), "0.5");
  EXPECT_EQ(g.TextMatrix(2, 1), "");
  g.SetRows(0);
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_THROW(g.TextMatrix(1, 0), std::out_of_range);
  EXPECT_THROW(g.TextMatrix(0, 5), std::out_of_range);
  EXPECT_THROW(g.SetTextMatrix(-1, 0, "x"), std::out_of_range);
  g.SetRows(2);
  EXPECT_EQ(g.TextMatrix(1, 4), "");  // cut rows come back empty
}

TEST(DataGrid, LongTextsSurviveOverwritesSortsAndCuts) {
  // These texts are too long to be kept inside the cell itself, so the test follows their separate
  // storage as well as the cells.
  const std::string longText(40, 'a');
  const std::string longer = "-1.23456789012345678E-05 and more";
  DataGrid g = Grid({{"1", "5", longText}, {"2", "3", "x"}, {"3", "9999", "9999"}});
  g.SetTextMatrix(2, 4, longer);
  g.SortRows();
  EXPECT_EQ(g.TextMatrix(1, 0), "2");
  EXPECT_EQ(g.TextMatrix(1, 4), longer);
  EXPECT_EQ(g.TextMatrix(2, 2), longText);
  // Going from long to short and back to an even longer text must neither bring back the old
  // contents nor disturb another cell's long text.
  g.SetTextMatrix(2, 2, "short");  // a long cell made short, then long again
  EXPECT_EQ(g.TextMatrix(2, 2), "short");
  g.SetTextMatrix(2, 2, longer + longer);
  g.SetTextMatrix(1, 4, longText);
  EXPECT_EQ(g.TextMatrix(2, 2), longer + longer);
  EXPECT_EQ(g.TextMatrix(1, 4), longText);
  // Cutting to two rows drops the long text of row 2, and growing again gives an empty cell, while
  // row 1 keeps its own.
  g.SetRows(2);
  g.SetRows(4);
  EXPECT_EQ(g.TextMatrix(2, 2), "");
  EXPECT_EQ(g.TextMatrix(1, 4), longText);
  g.SetTextMatrix(3, 1, std::string(16, '7'));
  EXPECT_EQ(g.TextMatrix(3, 1), std::string(16, '7'));

  g.SetCols(3);  // columns cut off are dropped, the others kept
  EXPECT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.TextMatrix(1, 0), "2");
  EXPECT_THROW(g.TextMatrix(1, 4), std::out_of_range);
  g.SetCols(5);
  EXPECT_EQ(g.TextMatrix(1, 4), "");
  EXPECT_EQ(g.TextMatrix(3, 1), std::string(16, '7'));
}

TEST(DataGrid, NumericKeysReadDecimalsAndTreatTextAsZero) {
  // The keys read as 0.5, 0, -0.5, 100, -12 and 0. Rows 2 and 6 both have x = 0, one from a word
  // and one from an empty cell, so y puts 6 before 2.
  DataGrid g = Grid({{"1", "0.5", "0"},
                     {"2", "abc", "0"},
                     {"3", "-0.5", "0"},
                     {"4", "1e2", "0"},
                     {"5", "-12", "0"},
                     {"6", "", "-1"}});
  g.SortRows();
  std::vector<std::string> order;
  for (int32_t r = 1; r < g.Rows(); ++r) order.push_back(g.TextMatrix(r, 0));
  EXPECT_EQ(order, (std::vector<std::string>{"5", "3", "6", "2", "1", "4"}));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST(DataGrid, NumbersKeptAsNumbersReadAsTheirGeneralText) {
  DataGrid g;
  g.SetRows(4);
  g.SetTextMatrix(1, 3, "a longer text than a cell keeps in place");
  // A number replaces the long text. The cell keeps the full double for calculations and gives its
  // general form when read as text.
  g.SetNumber(1, 3, 0.52359877559829882);
  EXPECT_EQ(g.TextMatrix(1, 3), GeneralNumber(0.52359877559829882));
  EXPECT_EQ(g.StoredNumber(1, 3), 0.52359877559829882);
  EXPECT_EQ(g.StoredNumber(1, 4), std::nullopt);
  g.SetTextMatrix(1, 3, "7");
  // Writing a text drops the stored number, even if the text is itself a number; IntegerAt can
  // still read it as 7.
  EXPECT_EQ(g.StoredNumber(1, 3), std::nullopt);
  EXPECT_EQ(g.IntegerAt(1, 3), 7);
  g.SetNumber(2, 0, 12.0);
  EXPECT_EQ(g.IntegerAt(2, 0), 12);
  g.SetNumber(2, 1, 0.5);
  // IntegerAt gives a value only for whole numbers, so 12.0 is accepted and 0.5 is not rounded.
  EXPECT_EQ(g.IntegerAt(2, 1), std::nullopt);
  EXPECT_THROW(g.SetNumber(4, 0, 1.0), std::out_of_range);
  // Number cells sort by their values; one that is not a number as 0.
  for (int32_t r = 1; r <= 3; ++r) g.SetTextMatrix(r, 0, IntText(r));
  g.SetNumber(1, 1, 5.5);
  // Taken as 0, the NaN has a definite place between -2.25 and 5.5; compared as it is, it would be
  // neither smaller nor larger than its neighbours and leave the order undefined.
  g.SetNumber(2, 1, std::nan(""));
  g.SetNumber(3, 1, -2.25);
  g.SortRows();
  EXPECT_EQ(g.TextMatrix(1, 0), "3");
  EXPECT_EQ(g.TextMatrix(2, 0), "2");
  EXPECT_EQ(g.TextMatrix(3, 0), "1");
}

// A sort of the first rows alone (a plot's own rows before its overlays')
// leaves every row after them where it stood, the texts, numbers and angles
// its cells keep beside it included; the rows sorted carry theirs along.
TEST(DataGrid, SortingTheFirstRowsLeavesTheRowsAfterThemInPlace) {
  // Long texts stand both in rows that are sorted and in rows that are not, so a mix-up of their
  // storage would show on either side.
  const std::string longText(40, 'k');
  for (const bool keepAngles : {false, true}) {
    SCOPED_TRACE(keepAngles ? "angles kept as numbers" : "angles as texts");
    DataGrid g = Grid({{"1", "300", "5", "0.5", "1.5"},
                       {"2", "-40", "7", longText, "2.5"},
                       {"3", "100", "0", "0.25", "3.5"},
                       {"4", "-900", "1", "0.75", longText},
                       {"5", "-950", "2", "0.125", "4.5"},
                       {"6", "50", "3", longText, "5.5"}});
    if (keepAngles) {
      // The second round keeps the angles of rows 1 and 5 as numbers, one row inside the sorted
      // part and one after it.
      g.PrepareTurnedCells();
      g.SetTurnedCells(1, 300, 5, 0.52359877559829882, 1.5);
      g.SetTurnedCells(5, -950, 2, 0.1, 0.2);
    }
    g.SetNumber(3, 1, 100.5);
    g.SetNumber(6, 2, 3.25);
    auto row = [&g](int32_t r) {
      std::string text;
      for (int32_t c = 0; c < DataGrid::kColumns; ++c) text += g.TextMatrix(r, c) + " ";
      return text;
    };
    std::vector<std::string> before;
    for (int32_t r = 1; r < g.Rows(); ++r) before.push_back(row(r));

    // Among the first three rows x is 300, -40 and 100.5, which gives the order 2, 3, 1. Rows 4
    // and 5 have smaller values still, -900 and -950, but must stay where they are.
    g.SortFirstRows(3);
    std::vector<std::string> after;
    for (int32_t r = 1; r < g.Rows(); ++r) after.push_back(row(r));
    EXPECT_EQ(after, (std::vector<std::string>{before[1], before[2], before[0], before[3],
                                               before[4], before[5]}));
    // The number 100.5 was set in row 3 and has moved to row 2 with its row; the one in row 6 has
    // not moved.
    EXPECT_EQ(g.StoredNumber(2, 1), 100.5);
    EXPECT_EQ(g.StoredNumber(6, 2), 3.25);
    EXPECT_EQ(g.NumberAt(5, 3), keepAngles ? 0.1 : 0.125);

    g.SortFirstRows(1);  // one row: nothing to sort
    g.SortFirstRows(-1);
    for (int32_t r = 1; r < g.Rows(); ++r) EXPECT_EQ(row(r), after[r - 1]) << r;
    // A count beyond the grid sorts all six rows, so -950 from row 5 now comes first and 300 from
    // row 1 last.
    g.SortFirstRows(100);  // beyond the grid: every row
    EXPECT_EQ(g.TextMatrix(1, 0), "5");
    EXPECT_EQ(g.TextMatrix(6, 0), "1");
  }
}

// Numbers of the two angle columns sit apart from the others: cutting rows
// keeps those of the rows left, cutting columns drops those of the columns cut.
TEST(DataGrid, CutsDropOnlyTheNumbersOfCellsCut) {
  // Each number is made from its row and has a different factor in each column, so a value that
  // ended up in the wrong cell would be noticed.
  DataGrid g;
  g.SetRows(6);
  for (int32_t r = 1; r <= 5; ++r) {
    g.SetNumber(r, 1, r + 0.5);
    g.SetNumber(r, 3, r * 0.125);
    g.SetNumber(r, 4, r * 0.25);
  }
  g.SetRows(3);
  for (int32_t r = 1; r <= 2; ++r) {
    EXPECT_EQ(g.StoredNumber(r, 1), r + 0.5) << r;
    EXPECT_EQ(g.StoredNumber(r, 3), r * 0.125) << r;
    EXPECT_EQ(g.StoredNumber(r, 4), r * 0.25) << r;
  }
  g.SetRows(6);
  // Row 4 exists again after the grid has grown, but its numbers went with the cut.
  EXPECT_EQ(g.StoredNumber(4, 3), std::nullopt);
  EXPECT_EQ(g.StoredNumber(4, 1), std::nullopt);
  // Cutting to four columns removes column 4 only, so the number in column 3 survives; the later
  // cut to three columns removes that one too.
  g.SetCols(4);
  g.SetCols(5);
  EXPECT_EQ(g.StoredNumber(1, 3), 0.125);
  EXPECT_EQ(g.StoredNumber(1, 4), std::nullopt);
  g.SetCols(3);
  g.SetCols(5);
  EXPECT_EQ(g.StoredNumber(2, 3), std::nullopt);
  EXPECT_EQ(g.StoredNumber(2, 1), 2.5);
}

// Rows read in parts (as on several threads, parts taken in any order) and
// settled in their order leave the grid that setting each cell in turn leaves,
// down to which cells keep numbers and which decimal separator later floats
// must have.
TEST(DataGrid, RowsReadInPartsAndSettledInOrderLeaveWhatCellByCellLeaves) {
  using Row = std::array<std::string, DataGrid::kColumns>;
  // Makes rows whose first cell counts from 1 and whose x runs -30, -23, -16 and so on. The text
  // 012 is there because its leading zero must survive, so it cannot be kept as a number.
  auto rows = [](int n, const char* plunge, const char* azimuth) {
    std::vector<Row> out;
    for (int k = 0; k < n; ++k)
      out.push_back({std::to_string(k + 1), std::to_string(k * 7 - 30), "012", plunge, azimuth});
    return out;
  };
  auto join = [](std::initializer_list<std::vector<Row>> parts) {
    std::vector<Row> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<int> cuts;  // where parts begin, after the first
  };
  // The cases differ in where the first float with a separator turns up: in the first part, in a
  // later one, or with both separators inside one part. A part read on its own cannot know what an
  // earlier part will settle.
  const Case cases[] = {
      {"floats with a period", rows(9, "0.5236", "1.047198"), {3, 6}},
      {"no floats, then a period, then a comma",
       join({rows(4, "7", "8"), rows(3, "0.25", "1.5"), rows(3, "0,25", "1,5")}),
       {4, 7}},
      {"a comma, then a period", join({rows(3, "0,25", "1,5"), rows(3, "0.25", "1.5")}), {3}},
      {"a comma and a period in one part",
       join({rows(2, "5", "6"), rows(2, "0,25", "0.5"), rows(2, "2.5", "2,5")}),
       {2}},
      {"texts that only look like numbers",
       rows(6, "0.50", std::string(300, 'x').c_str()),
       {1, 2, 5}},
      {"empty cells", rows(5, "", "-0"), {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto n = static_cast<int32_t>(c.rows.size());
    // The grid filled cell by cell in row order is the reference that the parts have to match.
    DataGrid want;
    want.SetRows(n + 1);
    for (int32_t r = 1; r <= n; ++r)
      for (int32_t col = 0; col < DataGrid::kColumns; ++col)
        want.SetTextMatrix(r, col,
                           c.rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(col)]);

    DataGrid got;
    got.SetRows(n + 1);
    // Cuts 3 and 6 with nine rows give the bounds 0, 3, 6, 9, that is, three parts of three rows.
    std::vector<int> bounds{0};
    bounds.insert(bounds.end(), c.cuts.begin(), c.cuts.end());
    bounds.push_back(n);
    auto readPart = [&](DataGrid::RowReading& reading, std::size_t p) {
      for (int r = bounds[p]; r < bounds[p + 1]; ++r) {
        // The views point into the case's own strings, which outlive the reading. Grid rows are
        // one higher than list rows because of the heading.
        std::array<std::string_view, DataGrid::kColumns> cells;
        for (std::size_t col = 0; col < cells.size(); ++col)
          cells[col] = c.rows[static_cast<std::size_t>(r)][col];
        reading.Read(got, r + 1, cells.data(), DataGrid::kColumns);
      }
    };
    std::vector<DataGrid::RowReading> parts(bounds.size() - 1, DataGrid::RowReading(got));
    // Parts are read from the last to the first, so a result that depended on the order of reading
    // would differ from the reference.
    for (std::size_t p = parts.size(); p-- > 0;) readPart(parts[p], p);
    int settles = 1;
    // SettleReadings returns false while some parts need to be read again, and Pending tells
    // which. The assertion allows one such round: a second refusal arrives with settles at 2 and
    // fails.
    for (; !got.SettleReadings(parts); ++settles) {
      ASSERT_LT(settles, 2);
      for (std::size_t p = 0; p < parts.size(); ++p)
        if (parts[p].Pending()) readPart(parts[p], p);
    }

    ASSERT_EQ(got.Rows(), want.Rows());
    for (int32_t r = 1; r <= n; ++r)
      for (int32_t col = 0; col < DataGrid::kColumns; ++col) {
        EXPECT_EQ(got.TextMatrix(r, col), want.TextMatrix(r, col)) << r << "," << col;
        // The texts alone could agree while one grid holds a number and the other a plain text, so
        // the numbers are compared too.
        EXPECT_EQ(got.NumberAt(r, col), want.NumberAt(r, col)) << r << "," << col;
      }
    // Floats set afterwards keep to the separator the grid took.
    for (const char* later : {"0,75", "0.75"}) {
      // The separator a grid has taken cannot be seen directly. Setting a float in each style
      // shows it, as both grids must then agree on whether the cell reads as a number.
      got.SetTextMatrix(1, 3, later);
      want.SetTextMatrix(1, 3, later);
      EXPECT_EQ(got.NumberAt(1, 3), want.NumberAt(1, 3)) << later;
    }
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Every way a cell gets a number gives it back as the number its text shows,
// under either decimal separator; a cell holding a text has none.
TEST(DataGrid, CellsGiveTheNumbersTheirTextsShow) {
  struct Case {
    const char* what;
    int32_t col;
    // A plain function pointer is enough because the lambdas capture nothing; each one fills the
    // cell in the row it is given.
    void (*set)(DataGrid&, int32_t row);
    bool number;
  };
  const Case cases[] = {
      {"row number", 0, [](DataGrid& g, int32_t r) { g.NumberRows(r, r); }, true},
      {"whole x", 1, [](DataGrid& g, int32_t r) { g.SetTextMatrix(r, 1, "-731"); }, true},
      {"point cells' y", 2,
       [](DataGrid& g, int32_t r) {
         g.SetPointCells(r, {12, -7, 0.5235988f, 5.4321234f});
       },
       true},
      {"point cells' plunge", 3,
       [](DataGrid& g, int32_t r) {
         g.SetPointCells(r, {12, -7, 1.0471975512f, 5.4321234f});
       },
       true},
      {"point cells' azimuth", 4,
       [](DataGrid& g, int32_t r) {
         g.SetPointCells(r, {12, -7, 0.5235988f, 4.712389f});
       },
       true},
      {"missing plunge", 3, [](DataGrid& g, int32_t r) { g.SetTextMatrix(r, 3, "-9999"); }, true},
      {"plunge text of a float", 3,
       [](DataGrid& g, int32_t r) { g.SetTextMatrix(r, 3, SingleText(2.9670596f)); }, true},
      {"turned plunge", 3, [](DataGrid& g, int32_t r) { g.SetNumber(r, 3, 0.12345678901234567); },
       true},
      {"turned cells' azimuth", 4,
       [](DataGrid& g, int32_t r) { g.SetTurnedCells(r, 3, 4, 0.25, 6.2831853071795862); }, true},
      {"number of another column", 1, [](DataGrid& g, int32_t r) { g.SetNumber(r, 1, 2.5); }, true},
      {"leading zero", 1, [](DataGrid& g, int32_t r) { g.SetTextMatrix(r, 1, "012"); }, false},
      {"a word", 3, [](DataGrid& g, int32_t r) { g.SetTextMatrix(r, 3, "north"); }, false},
      {"a float of more digits", 4,
       [](DataGrid& g, int32_t r) { g.SetTextMatrix(r, 4, "0.523598776"); }, false},
      {"empty", 2, [](DataGrid&, int32_t) {}, false},
  };
  for (const bool comma : {false, true}) {
    // The setters run while this setting is in force, so texts they produce, such as that of
    // SingleText, are written with the separator under test.
    ScopedDecimalComma regional(comma);
    for (const Case& c : cases) {
      DataGrid g;
      g.SetRows(3);
      c.set(g, 2);
      const std::optional<double> number = g.NumberAt(2, c.col);
      // Texts that a number would not give back exactly, such as 012 with its leading zero, yield
      // no number at all.
      if (!c.number) {
        EXPECT_EQ(number, std::nullopt) << c.what << " comma " << comma;
        continue;
      }
      const std::string text = g.TextMatrix(2, c.col);
      // Reading the shown text under the same regional setting gives the value that NumberAt has
      // to match.
      const std::optional<double> shown = ParseRegional(text);
      ASSERT_TRUE(number && shown) << c.what << " comma " << comma << " text " << text;
      // A number set as such is itself; its text is its 15-digit form.
      if (g.StoredNumber(2, c.col))
        EXPECT_EQ(*number, *g.StoredNumber(2, c.col)) << c.what;
      else
        EXPECT_EQ(*number, *shown) << c.what << " comma " << comma << " text " << text;
      // The fallback would return -1, so getting the cell's number shows that it was not used.
      EXPECT_EQ(g.NumberOr(2, c.col, [](const std::string&) { return -1.0; }), *number) << c.what;
    }
  }
  DataGrid g;
  g.SetRows(2);
  g.SetTextMatrix(1, 3, "north");
  // For a cell without a number the fallback gets the cell's text and its result is returned as it
  // is.
  EXPECT_EQ(g.NumberOr(1, 3, [](const std::string& text) { return text == "north" ? 7.0 : 0.0; }),
            7);
  // With two rows the last valid index is 1, so row 2 is refused just as for reading texts.
  EXPECT_THROW(g.NumberAt(2, 0), std::out_of_range);
}

}  // namespace
}  // namespace tv
