/*
 * These tests check how clipboard text becomes points of the current plot. Text with a recognised
 * tag and valid switches is read directly, and other text goes through the file format dialog,
 * which a queued script answers. Before rows are kept, the paste may ask about a change of data
 * type, or refuse altogether. The tests compare stored values, row counts and point counts, since
 * lines without a datum take up rows but are not points. Snapshots taken before and after show
 * that a declined paste leaves nothing behind.
 */
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "data/DataKinds.h"
#include "data/FormatDialogModel.h"
#include "data/FormatRules.h"
#include "data/PointStore.h"
#include "editing/DataClipboard.h"
#include "editing/DataPaste.h"

namespace tv {
namespace {

using namespace edit_test;
using Script = ScriptedDialogRunner::Script;

constexpr const char* kPlottedLines = ";Tarvelin, ver 9.5.1\r\n/T2\t/P0\t/N1\t/I2\t/C1\t/15\r\n";

// The cast is unchecked, so it may be used only in scripts that answer the file format dialog.
FileFormatModel& Dialog(ModalDialog& d) { return static_cast<FileFormatModel&>(d); }

class DataPasteTest : public EditFixture {
 protected:
  // Plot 1 of planes on an equal-angle net, its three planes copied as plotted.
  std::string CopiedPlanes() {
    // This takes plot 1, so a test that calls the helper gets its own target plot afterwards, and
    // that one becomes current.
    NewPlot(PlotType::kEqualAngle, DataType::kPlanes);
    Record().PrimaryDataType = PrimaryDataType::kPlanes;
    for (auto [dip, dir] : {std::pair{35, 120}, {60, 300}, {5, 10}}) AddPoint(dip, dir);
    // The leading 1 is the plot number; 1, 2 and 3 are its points.
    Edit().gSelection = {1, 1, 2, 3};
    CopyDataToClipboard(false);
    return clipboard.text();
  }
  // Both ends of the range are included, and the last argument picks the secondary arrays instead
  // of the primary ones.
  std::vector<std::pair<int32_t, int32_t>> Stored(int32_t plot, int32_t from, int32_t to,
                                                  bool secondary = false) {
    std::vector<std::pair<int32_t, int32_t>> all;
    for (int32_t i = from; i <= to; ++i)
      all.emplace_back(secondary ? App().plots.gSecDip(plot, i) : App().plots.gDataDip(plot, i),
                       secondary ? App().plots.gSecAz(plot, i) : App().plots.gDataAz(plot, i));
    return all;
  }
  const std::vector<std::pair<int32_t, int32_t>> kPlanes{{35, 120}, {60, 300}, {5, 10}};
};

TEST_F(DataPasteTest, OwnPlanesPastedIntoAnEmptyPlotMakeAPlotOfPlanesWithoutAsking) {
  CopiedPlanes();
  const int32_t plot = NewPlot(PlotType::kEqualArea, DataType::kLines);
  // An empty plot takes its nature from the pasted data, so this mode and the types given above
  // must all be replaced.
  Record().SymbolMode = SymbolMode::kPolarPoints;
  ASSERT_TRUE(PasteData());
  const PlotRecord& r = Record();
  EXPECT_EQ(r.DataType, DataType::kPlanes);
  EXPECT_EQ(r.PrimaryDataType, PrimaryDataType::kPlanes);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kPoints);
  EXPECT_EQ(r.PlotType, PlotType::kEqualAngle);
  EXPECT_EQ(r.NumData, 3);
  // The switch line is read as a line too and kept as a non-data row.
  EXPECT_EQ(r.NumRows, 4);
  EXPECT_EQ(App().plots.gDataDip(plot, 1), kNoOrientation);
  EXPECT_EQ(App().plots.gPointSymbol(plot, 1).str().substr(0, 4), "/T1\t");
  // The switch line occupies row 1, so the three planes start at row 2.
  EXPECT_EQ(Stored(plot, 2, 4), kPlanes);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(runner.runs, 0);
  EXPECT_EQ(Edit().gMovingSelection, kTrue16);
  // Only the plot number is left in the selection, with no rows.
  EXPECT_EQ(Edit().gSelection, std::vector<int32_t>{plot});
}

TEST_F(DataPasteTest, PlanesIntoAPlotOfLinesAskFirstAndNoChangesNothing) {
  CopiedPlanes();
  const int32_t plot = NewPlot(PlotType::kEqualArea, DataType::kLines);
  Record().PrimaryDataType = PrimaryDataType::kLines;
  AddPoint(30, 100, kNoOrientation, kNoOrientation, false);
  // The snapshot is taken after the setup and before the question, so equality after No covers the
  // whole paste.
  const auto before = Snapshot();
  boxes.answers = {MsgAnswer::No};
  EXPECT_FALSE(PasteData());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "You are trying to paste planes into a plot containing lines.\r\n"
            "The pasted data will be transformed into the new format.\r\nContinue pasting?");
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(Snapshot(), before);

  // The same clipboard text is pasted again, which shows that declining did not use it up.
  boxes.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(PasteData());
  EXPECT_EQ(Record().NumData, 4);
  EXPECT_EQ(Record().DataType, DataType::kLines);
  // Stored as the poles they are drawn as, as a plot of lines holds its points.
  const std::vector<std::pair<int32_t, int32_t>> poles{{55, 300}, {30, 120}, {85, 190}};
  // Row 1 is the plot's own point and row 2 the switch line. A pole plunges 90 minus the dip, in
  // the direction opposite to the dip: 35/120 gives 55/300.
  EXPECT_EQ(Stored(plot, 3, 5), poles);
}

TEST_F(DataPasteTest, PlottedValuesIntoAPlotShowingSecondaryDataBecomeItsSecondaryData) {
  CopiedPlanes();
  const int32_t plot = NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  PlotRecord& r = Record();
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.SecondaryDataType = SecondaryDataType::kPlane;
  // The plot shows its secondary planes, so the pasted planes match what is displayed and no
  // question is asked, although the primary data are lines.
  r.UseSecondary = kTrue16;
  AddPoint(30, 100, 40, 200);
  ASSERT_TRUE(PasteData());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Record().NumData, 4);
  EXPECT_EQ(Stored(plot, 3, 5, true), kPlanes);
}

struct PastedTagCase {
  std::string text;
  bool tagged;
};
// The tag is compared with case and only over its first nine characters, so trailing text does no
// harm. A good tag is not enough: an unknown data type or convention in the switches also sends
// the text to the dialog.
const PastedTagCase kPastedTags[] = {
    {std::string(kPlottedLines) + "30\t100\r\n", true},
    {";Plumbome\r\n/T2\t/N1\t/15\r\n30\t100\r\n", true},
    {";TarvelinXYZ\r\n/T2\t/N1\t/15\r\n30\t100\r\n", true},  // nine characters decide
    {";tarvelin, ver 9.5.1\r\n/T2\t/P0\t/N1\t/I2\t/C1\t/15\r\n30\t100\r\n", false},
    {";Tarvelin, ver 9.5.1\r\n/T7\t/N1\t/15\r\n30\t100\r\n", false},       // no such data type
    {";Tarvelin, ver 9.5.1\r\n/T2\t/N1\t/C9\t/15\r\n30\t100\r\n", false},  // no such convention
};

class PastedTags : public DataPasteTest, public ::testing::WithParamInterface<PastedTagCase> {};

TEST_P(PastedTags, OnlyTheExactTagsAreReadWithoutTheFormatDialog) {
  const PastedTagCase& c = GetParam();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(10, 10, kNoOrientation, kNoOrientation, false);
  clipboard.setText(c.text);
  const bool pasted = PasteData();  // the dialog closed unanswered: cancelled
  EXPECT_EQ(pasted, c.tagged) << c.text;
  // The dialog runs once for text that is not accepted as tagged and not at all otherwise.
  EXPECT_EQ(runner.runs, c.tagged ? 0 : 1) << c.text;
  EXPECT_EQ(Record().NumData, c.tagged ? 2 : 1) << c.text;
  // The second accepted tag is read without the dialog too, but it does not set the moving state;
  // only the program's own tag does.
  EXPECT_EQ(Edit().gMovingSelection,
            c.text.compare(0, 9, ";Tarvelin") == 0 && c.tagged ? kTrue16 : kFalse16)
      << c.text;
  if (!c.tagged) {
    EXPECT_EQ(App().format.gDataSource, "Tarvelin Clipboard");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PastedTags, ::testing::ValuesIn(kPastedTags));

TEST_F(DataPasteTest, OtherTextOfDirectionsMakesAnEmptyPlotARose) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  clipboard.setText("120\r\n045\r\n");
  // The script must be queued before the paste, which runs the dialog and returns only when it is
  // closed.
  runner.scripts.push_back([](ModalDialog& d) {
    FileFormatModel& f = Dialog(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Primary, 1);
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kLines);
  });
  ASSERT_TRUE(PasteData());
  // Directions have no dip to place on a net, so the empty equal-area plot is turned into a rose.
  EXPECT_EQ(Record().PlotType, PlotType::kRose);
  EXPECT_EQ(Record().PrimaryDataType, PrimaryDataType::kDirections);
  EXPECT_EQ(Record().NumData, 2);
  // Text without a tag has no switch line, so the second line is row 2, and "045" is read as 45.
  EXPECT_EQ(App().plots.gDataAz(1, 2), 45);
}

// Blank lines and lines without an azimuth are no data, as when the same
// lines are read from a file: they count neither as points nor in NumData.
struct PastedLinesCase {
  const char* what;
  std::string lines;
  int32_t valid, rows;
};
// A line end closes a line but does not open another: one point followed by two empty lines makes
// three rows, not four.
const PastedLinesCase kPastedLines[] = {
    {"a blank line between", "30\t100\r\n\r\n40\t200\r\n", 2, 3},
    {"blank lines at the end", "30\t100\r\n\r\n\r\n", 1, 3},
    {"a plunge alone", "30\t100\r\n45\r\n", 1, 2},
    {"tabs only", "\t\r\n40\t200\r\n", 1, 2},
};

class PastedLines : public DataPasteTest, public ::testing::WithParamInterface<PastedLinesCase> {};

TEST_P(PastedLines, BlankAndHalfLinesPasteAsNonDataRows) {
  const PastedLinesCase& c = GetParam();
  const int32_t plot = NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(10, 10, kNoOrientation, kNoOrientation, false);
  clipboard.setText(kPlottedLines + c.lines);
  ASSERT_TRUE(PasteData()) << c.what;
  const PlotRecord& r = Record();
  // The switch line is a non-data row of its own.
  EXPECT_EQ(r.NumRows, 2 + c.rows) << c.what;
  EXPECT_EQ(r.NumData, 1 + c.valid) << c.what;
  // Each row plots a datum exactly when its point holds one.
  int32_t plotted = 0;
  for (int32_t row = 1; row <= r.NumRows; ++row) {
    // Column 3 of the grid reads -9999 where nothing is plotted, and column 0 holds the point
    // number that links the row to the stored arrays.
    const bool shown = Grid().TextMatrix(row, 3) != "-9999";
    const auto point = static_cast<int32_t>(Val(Grid().TextMatrix(row, 0)));
    EXPECT_EQ(shown, App().plots.gDataDip(plot, point) != kNoOrientation) << c.what << " " << row;
    plotted += shown;
  }
  // Counting the grid rows that show a datum guards against NumData and the grid drifting apart.
  EXPECT_EQ(plotted, r.NumData) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PastedLines, ::testing::ValuesIn(kPastedLines));

class PastedBlankLines : public DataPasteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PastedBlankLines, BlankLinesAreNonDataRowsNotPoints) {
  const bool tagged = GetParam();
  SCOPED_TRACE(tagged ? "the program's own copy" : "other text");
  const int32_t plot = NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  AddPoint(10, 40);
  // An empty line, one of blanks and a CR CR LF pair among the points.
  clipboard.setText(std::string(tagged ? kPlottedLines : "") +
                    "35\t120\r\n\r\n60\t300\r\r\n  \r\n5\t010\r\n");
  if (!tagged)
    runner.scripts.push_back([](ModalDialog& d) {
      Dialog(d).ClickTab(kPlotAsPage);
      Dialog(d).PressDataType(DataType::kPlanes);
    });
  ASSERT_TRUE(PasteData());
  const PlotRecord& r = Record();
  int32_t points = 0;
  // The scan covers each row, because the blank lines may leave empty rows between the points.
  for (int32_t i = 1; i <= r.NumRows; ++i)
    points += App().plots.gDataDip(plot, i) != kNoOrientation;
  // One point was there before and three were pasted.
  EXPECT_EQ(points, 4);
  EXPECT_EQ(r.NumData, 4);
  if (!tagged) {
    // The three are the empty line, the empty line between the lone CR and the CR LF, and the line
    // of blanks.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "3 non-data (blank, comments, etc.) lines were found in this file.\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(OtherTextOrOwnCopy, PastedBlankLines, ::testing::Values(false, true));

// The program's own copy none of whose lines is a point pastes nothing: no
// rows of its switch and invalid lines are left, and nothing is drawn.
TEST_F(DataPasteTest, OwnTextWithoutAPointPastesNothing) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(35, 120, kNoOrientation, kNoOrientation, false);
  const auto before = Snapshot();
  // No line here gives a point: words are not numbers, the second line is empty, and 95 and 400
  // are beyond the ranges of a dip and an azimuth.
  clipboard.setText(std::string(kPlottedLines) + "north\teast\r\n\r\n95\t400\r\n");
  EXPECT_FALSE(PasteData());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Record().NumRows, 1);
  // The total row count is checked as well, since rows read before the paste gave up could linger
  // there.
  EXPECT_EQ(Record().NumAllRows, 1);
  EXPECT_EQ(Record().NumData, 1);
  EXPECT_EQ(Edit().gMovingSelection, kFalse16);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DataPasteTest, APlotWithOverlaysRefusesThePasteAndKeepsItsRows) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  AddPoint(35, 120);
  AddOverlay({{45, 90}}, 1);
  const auto before = Snapshot();
  // The text is valid and matches the program's own form, so the overlay is the reason for the
  // refusal.
  clipboard.setText(std::string(kPlottedLines) + "30\t100\r\n");
  EXPECT_FALSE(PasteData());
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(Snapshot(), before);
}

// The bodies are made by each case, not held by the table for the whole run.
struct HugeTextCase {
  const char* name;
  std::string (*body)();
  int32_t rowsAtMost;
};
// A million short lines test the limit on the number of rows, as opposed to the length of one.
std::string MillionLines() {
  std::string manyLines;
  for (int i = 0; i < 1'000'000; ++i) manyLines += "not data\r\n";
  return manyLines;
}
// This is 104,857,600 digits without a line end, which tests the limit on a single line.
std::string OneLineOf100MB() { return std::string(100u << 20, '7'); }
std::string BinaryBytes() {
  std::string binary;
  // 37 is odd, so 256 steps in a row give each byte value once; 4096 steps go round 16 times and
  // include NUL, tab, CR and LF.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
  return binary;
}
// Each text follows one point, so that the paste keeps the rows it read.
const HugeTextCase kHugeTexts[] = {
    {"a million lines", MillionLines, 1002},
    {"one line of 100 MB", OneLineOf100MB, 3},
    {"binary bytes", BinaryBytes, 1002},
};

class HugeTexts : public DataPasteTest, public ::testing::WithParamInterface<HugeTextCase> {};

TEST_P(HugeTexts, HugeAndBinaryClipboardTextsEndWithinTheLimits) {
  const HugeTextCase& c = GetParam();
  const int32_t plot = NewPlot(PlotType::kEqualArea, DataType::kLines);
  clipboard.setText(kPlottedLines + std::string("30\t100\r\n") + c.body());
  // One valid point is enough for the paste to succeed, whatever follows it.
  EXPECT_TRUE(PasteData()) << c.name;
  EXPECT_EQ(Record().NumData, 1) << c.name;
  EXPECT_LE(Record().NumRows, c.rowsAtMost) << c.name;
  // More than two rows shows that some of the huge text was kept as non-data rows and not dropped
  // entirely.
  EXPECT_GT(Record().NumRows, 2) << c.name;
  // Stored line text is capped too, so the long line cannot be held in full.
  for (int32_t i = 1; i <= Record().NumRows; ++i)
    ASSERT_LE(App().plots.gPointSymbol(plot, i).str().size(), kMaxStoredLine) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HugeTexts, ::testing::ValuesIn(kHugeTexts));

}  // namespace
}  // namespace tv
