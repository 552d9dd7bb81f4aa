/*
 * Checks how delimited text from a file or the clipboard becomes the rows and columns of a preview
 * grid, and how a grid row is joined back into text. The tests write a temporary file or set the
 * clipboard text, fill a TableGrid, then compare its cells and often the returned PreviewFill. Row
 * 0 holds the headings, so data starts at row 1. A source that is skipped or cannot be opened must
 * leave earlier contents in place, and a failure part way keeps the lines already read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/PreviewGrid.h"
#include "platform/Services.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/FixedClipboard.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace tv {
namespace {

class PreviewGridTest : public ::testing::Test, protected FakePlatform {
 protected:
  // Runs even when a fatal assertion ends a test early, so the temporary files do not pile up.
  void TearDown() override {
    for (const auto& p : files) std::filesystem::remove(p);
  }

  std::string WriteFile(const std::string& bytes) {
    // The count of files written so far keeps names apart within one test, and the fixture's
    // address keeps apart fixtures alive at the same time in one process.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarvelin_preview_" + std::to_string(files.size()) + "_" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt");
    // Binary mode keeps the line ends exactly as given; text mode on Windows would turn \n into
    // \r\n and change what the line-end cases test. The temporary stream closes at the end of this
    // statement, so the bytes are written before the path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    files.push_back(path);
    return path.string();
  }

  // Reads as many cells as the grid has columns, so comparing a row also checks the column count.
  static std::vector<std::string> Row(const IGrid& g, int32_t row) {
    std::vector<std::string> cells;
    for (int32_t c = 0; c < g.Cols(); ++c) cells.push_back(g.TextMatrix(row, c));
    return cells;
  }

  std::vector<std::filesystem::path> files;
};

using Cells = std::vector<std::string>;

TEST_F(PreviewGridTest, HeadingLineNamesTheColumnsAndSetsTheirWidths) {
  TableGrid grid;
  const std::string file =
      WriteFile("Dip,Dir,Station name,Azimuth,Sampled by\r\n45,120,A1\r\n30,200,A2\r\n");
  EXPECT_EQ(FillFormatPreviewGrid(grid, file, ",", true, 12, false), PreviewFill::Filled);
  ASSERT_EQ(grid.Cols(), 5);
  EXPECT_EQ(grid.Rows(), 3);  // heading row and two data rows
  EXPECT_EQ(Row(grid, 0), (Cells{"Dip", "Dir", "Station name", "Azimuth", "Sampled by"}));
  EXPECT_EQ(Row(grid, 1), (Cells{"45", "120", "A1", "", ""}));
  EXPECT_EQ(Row(grid, 2), (Cells{"30", "200", "A2", "", ""}));
  // Below 7 characters 700, 7 to 11 characters 100 each, from 12 characters 1200.
  EXPECT_EQ(grid.ColWidth(0), 700);
  EXPECT_EQ(grid.ColWidth(1), 700);
  // "Station name" has 12 characters and gets 1200, "Azimuth" has 7 and gets 700, and "Sampled by"
  // has 10 and gets 1000.
  EXPECT_EQ(grid.ColWidth(2), 1200);
  EXPECT_EQ(grid.ColWidth(3), 700);
  EXPECT_EQ(grid.ColWidth(4), 1000);
}

TEST_F(PreviewGridTest, WithoutHeadingsColumnsAreNumberedAndWiderLinesAddColumns) {
  TableGrid grid;
  // The third line is the widest with four fields, so the rows read before it must gain empty
  // cells and the headings must run to 4.
  const std::string file = WriteFile("45\t120\n\n30\t200\t7\tx\n12\n");
  FillFormatPreviewGrid(grid, file, "\t", false, 12, false);
  EXPECT_EQ(Row(grid, 0), (Cells{"1", "2", "3", "4"}));
  EXPECT_EQ(Row(grid, 1), (Cells{"45", "120", "", ""}));
  EXPECT_EQ(Row(grid, 2), (Cells{"", "", "", ""}));  // an empty line of a file is a row
  EXPECT_EQ(Row(grid, 3), (Cells{"30", "200", "7", "x"}));
  EXPECT_EQ(Row(grid, 4), (Cells{"12", "", "", ""}));

  // A column added below a heading line is headed by its number.
  TableGrid headed;
  FillFormatPreviewGrid(headed, WriteFile("Dip Dir\n45 120 9\n"), " ", true, 12, false);
  EXPECT_EQ(Row(headed, 0), (Cells{"Dip", "Dir", "3"}));
}

TEST_F(PreviewGridTest, LineLimitCountsDataRowsAfterTheHeading) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += std::to_string(i) + ",1\r\n";
  const std::string file = WriteFile(text);
  TableGrid limited;
  FillFormatPreviewGrid(limited, file, ",", true, 12, false);
  EXPECT_EQ(limited.Rows(), 14);  // heading + 13 data rows
  EXPECT_EQ(limited.TextMatrix(0, 0), "1");
  EXPECT_EQ(limited.TextMatrix(13, 0), "14");
  TableGrid whole;
  // A limit of 0 reads the whole file: 30 lines below a row of numbered headings make 31 rows.
  FillFormatPreviewGrid(whole, file, ",", false, 0, false);
  EXPECT_EQ(whole.Rows(), 31);
}

TEST_F(PreviewGridTest, RowNumbersGoIntoTheFixedColumn) {
  TableGrid grid(1, 1);
  // The last argument asks for row numbers in column 0, which moves each field of the file one
  // column to the right and leaves the corner cell empty.
  FillFormatPreviewGrid(grid, WriteFile("Dip,Dir\n45,120\n30,200\n"), ",", true, 0, true);
  ASSERT_EQ(grid.Cols(), 3);
  EXPECT_EQ(Row(grid, 0), (Cells{"", "Dip", "Dir"}));
  EXPECT_EQ(Row(grid, 1), (Cells{"1", "45", "120"}));
  EXPECT_EQ(Row(grid, 2), (Cells{"2", "30", "200"}));
}

TEST_F(PreviewGridTest, AnyDelimiterSplitsAtEachOfItsCharacters) {
  TableGrid grid;
  // The delimiter is taken as a set of characters, not as one string: tab, comma, semicolon and
  // blank each split once, giving five cells.
  FillFormatPreviewGrid(grid, WriteFile("a\tb,c;d e\n"), "\t,; ", false, 12, false);
  EXPECT_EQ(Row(grid, 1), (Cells{"a", "b", "c", "d", "e"}));
}

TEST_F(PreviewGridTest, ClipboardLinesSkipEmptyLinesAndKeepTheLastLine) {
  struct Case {
    std::string text;
    std::vector<Cells> rows;
  } cases[] = {
      {"45,120\r\n\r\n30,200\r\n", {{"45", "120"}, {"30", "200"}}},
      {"45,120\r\n7", {{"45", "120"}, {"7", ""}}},
      // Lines ended by a line feed alone keep their first character.
      {"45,120\n30,200\n\n", {{"45", "120"}, {"30", "200"}}},
      {"  45,120\r\n", {{"45", "120"}}},  // leading blanks are dropped
  };
  for (const Case& c : cases) {
    clipboard.setText(c.text);
    TableGrid grid;
    EXPECT_EQ(FillFormatPreviewGrid(grid, kClipboardSource, ",", false, 12, false),
              PreviewFill::Filled);
    // The extra row is the heading. This is a fatal check because the loop below reads rows by
    // number and needs them to exist.
    ASSERT_EQ(grid.Rows(), static_cast<int32_t>(c.rows.size()) + 1) << c.text;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(Row(grid, static_cast<int32_t>(r + 1)), c.rows[r]) << c.text;
  }
}

TEST_F(PreviewGridTest, SourcesNotShownLeaveTheGridAsItWas) {
  // The same grid is filled once and then offered each unusable source, so a fill that cleared it
  // before checking its source would fail the later comparisons.
  TableGrid grid;
  FillFormatPreviewGrid(grid, WriteFile("1,2\n"), ",", false, 12, false);
  // Neither an empty clipboard nor text opening with the program's own header line is previewed.
  for (const std::string text : {"", ";Tarvelin, ver 9.5.1\r\n/T1\r\n45\t120\r\n"}) {
    clipboard.setText(text);
    EXPECT_EQ(FillFormatPreviewGrid(grid, kClipboardSource, ",", false, 12, false),
              PreviewFill::Skipped);
    EXPECT_EQ(Row(grid, 1), (Cells{"1", "2"}));
  }
  EXPECT_EQ(FillFormatPreviewGrid(grid, "/no/such/file.txt", ",", false, 12, false),
            PreviewFill::NotOpened);
  // A directory exists, and on some systems opening it as a stream succeeds, yet it must count as
  // not opened.
  EXPECT_EQ(FillFormatPreviewGrid(grid, std::filesystem::temp_directory_path().string(), ",", false,
                                  12, false),
            PreviewFill::NotOpened);
  EXPECT_EQ(Row(grid, 1), (Cells{"1", "2"}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PreviewGridTest, TextBeyondTheCountersIsReportedAndKeepsWhatWasRead) {
  // The middle line is 40000 characters long, above 32767, the largest signed 16-bit value. The
  // line before it must stay in the grid.
  clipboard.setText("1,2\r\n" + std::string(40000, 'x') + "\r\n3,4\r\n");
  TableGrid grid;
  EXPECT_EQ(FillFormatPreviewGrid(grid, kClipboardSource, ",", false, 12, false),
            PreviewFill::Failed);
  // Fatal, because the checks below index the first box shown.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(boxes.shown[0].text,
            "There is a program with the processing, possibly because there are no data present "
            "in the loaded dataset.\r\nThe program will continue and open the File Format dialog, "
            "which will display the dataset, \r\nbut you will have to cancel this dialog without "
            "plotting to continue with the program.");
  EXPECT_EQ(Row(grid, 1), (Cells{"1", "2"}));

  // The same failure through a file, this time with a line made up of delimiters alone.
  TableGrid wide;
  EXPECT_EQ(FillFormatPreviewGrid(wide, WriteFile("5,6\n" + std::string(40000, ',') + "\n"), ",",
                                  false, 12, false),
            PreviewFill::Failed);
  EXPECT_EQ(wide.TextMatrix(1, 0), "5");
}

TEST_F(PreviewGridTest, JoinGridRowJoinsTheHeadingsWithTheWholeDelimiter) {
  TableGrid grid;
  FillFormatPreviewGrid(grid, WriteFile("Dip,Dir\n"), ",", true, 12, false);
  EXPECT_EQ(JoinGridRow(grid, ","), "Dip,Dir");
  // Joining puts the whole delimiter string between two cells, whereas filling splits at each of
  // its characters, so text joined with several delimiters does not split back into the same
  // cells.
  EXPECT_EQ(JoinGridRow(grid, "\t,; "), "Dip\t,; Dir");
  App().settings.gFileDelimiter = ";";
  // Without a delimiter argument the one in the settings is used.
  EXPECT_EQ(JoinGridRow(grid), "Dip;Dir");
  EXPECT_EQ(JoinGridRow(TableGrid()), "");
}

}  // namespace
}  // namespace tv
