/*
 * These tests check the text that a data copy puts on the clipboard, character by character. A
 * copy has a tag line, a line of switches that describe the data, and one line for each copied
 * row. It comes in two forms: the values as plotted, or every stored field. The tests build a
 * plot, set the record's type fields, choose rows and compare the text, so the record must be
 * complete before the copy is made.
 */
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "data/DataKinds.h"
#include "data/PointStore.h"
#include "editing/DataClipboard.h"
#include "editing/EditActions.h"

namespace tv {
namespace {

using namespace edit_test;

constexpr const char* kTagLine = ";Tarvelin, ver 9.5.1\r\n";

class DataClipboardTest : public EditFixture {
 protected:
  void Select(std::initializer_list<int32_t> rows) {
    // The first element of a selection is the plot number and the row numbers follow it, so an
    // empty row list still leaves one element.
    Edit().gSelection.assign(1, App().plots.gCurrentPlot);
    Edit().gSelection.insert(Edit().gSelection.end(), rows);
  }
  // The data lines of a copy, without the tag and switch lines.
  std::string DataLines(bool allFields) {
    const std::string text = DataClipboardText(allFields);
    std::size_t at = text.find("\r\n");
    // Starting two characters after the first line end finds the end of the switch line; what
    // follows is data.
    at = text.find("\r\n", at + 2);
    return text.substr(at + 2);
  }
};

TEST_F(DataClipboardTest, AnEmptySelectionCopiesTheTagAndSwitchLinesOnly) {
  NewPlot(PlotType::kEqualAngle, DataType::kLines);
  // The last argument says whether the point is a plane, and kNoOrientation marks the secondary
  // values as absent.
  AddPoint(30, 100, kNoOrientation, kNoOrientation, false);
  Select({});
  CopyDataToClipboard(false);
  EXPECT_EQ(clipboard.text(), std::string(kTagLine) + "/T2\t/P0\t/N2\t/I2\t/C1\t/15\r\n");
}

TEST_F(DataClipboardTest, PlanesCopyAsPlanesInSelectionOrderBothAsPlottedAndAsStored) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  Record().PrimaryDataType = PrimaryDataType::kPlanes;
  AddPoint(35, 120);
  AddPoint(60, 300);
  AddPoint(0, 5);
  Select({2, 1, 3});
  // Rows come out in the order selected, not stored, and azimuths are padded to three digits: 5
  // becomes 005, while dips are left unpadded.
  EXPECT_EQ(DataLines(false), "60\t300\r\n35\t120\r\n0\t005\r\n");
  EXPECT_EQ(DataLines(true), "60\t300\r\n35\t120\r\n0\t005\r\n");
  Select({});
  EXPECT_EQ(DataClipboardText(true),
            std::string(kTagLine) + "/T1\t/P0\t/N1\t/I2\t/C1\t/12\t/2\t/S0\t/A0\t/L0\t/W0\r\n");
}

TEST_F(DataClipboardTest, AShownSecondarySetCopiesAsPlottedButEveryFieldKeepsPrimaryFirst) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  PlotRecord& r = Record();
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kLine;
  r.UseSecondary = kTrue16;
  const int32_t i = AddPoint(35, 120, 20, 200);
  AddDataGridRow(Grid(), i, "20", "200");  // the plot draws the secondary line
  Select({i});
  // The plotted copy gives only the secondary line that is shown, whereas the full copy gives the
  // primary 35/120 first and then 20/200.
  EXPECT_EQ(DataLines(false), "20\t200\r\n");
  EXPECT_EQ(DataLines(true), "35\t120\t20\t200\r\n");
  EXPECT_NE(DataClipboardText(true).find("\t/S1\t"), std::string::npos);
}

TEST_F(DataClipboardTest, DirectionsCopyOneAzimuthField) {
  NewPlot(PlotType::kRose, DataType::kLines);
  Record().PrimaryDataType = PrimaryDataType::kDirections;
  const int32_t i = AddPoint(0, 120, kNoOrientation, kNoOrientation, false);
  Select({i});
  // A direction has no dip of its own, so the stored 0 is left out of the full copy.
  EXPECT_EQ(DataLines(true), "120\r\n");
  EXPECT_NE(DataClipboardText(true).find("\t/11\t"), std::string::npos);
}

// A row that holds no datum (a line that gave none, or a point deleted) is not
// copied, whatever selection holds it: for directions it would come back as
// a valid north.
struct UncopiedRowsCase {
  const char* what;
  PlotType plotType;
  DataType dataType;
  PrimaryDataType primary;
  std::string plotted, all;
};
const UncopiedRowsCase kUncopiedRows[] = {
    {"directions", PlotType::kRose, DataType::kLines, PrimaryDataType::kDirections,
     "0\t120\r\n0\t200\r\n", "120\r\n200\r\n"},
    {"planes", PlotType::kEqualArea, DataType::kPlanes, PrimaryDataType::kPlanes,
     "0\t120\r\n0\t200\r\n", "0\t120\r\n0\t200\r\n"},
};

class RowsWithoutADatum : public DataClipboardTest,
                          public ::testing::WithParamInterface<UncopiedRowsCase> {};

TEST_P(RowsWithoutADatum, RowsWithoutADatumAreNotCopied) {
  const UncopiedRowsCase& c = GetParam();
  NewPlot(c.plotType, c.dataType);
  Record().PrimaryDataType = c.primary;
  const bool plane = c.primary == PrimaryDataType::kPlanes;
  const int32_t a = AddPoint(0, 120, kNoOrientation, kNoOrientation, plane);
  const int32_t invalid = AddInvalidRow();
  const int32_t b = AddPoint(0, 200, kNoOrientation, kNoOrientation, plane);
  const int32_t deleted = AddPoint(0, 300, kNoOrientation, kNoOrientation, plane);
  // The row is deleted before the selection is made, so the selection below still names a row that
  // no longer holds a datum.
  RemovePointRows(1, {deleted}, nullptr);
  Select({a, invalid, b, deleted});
  EXPECT_EQ(DataLines(false), c.plotted) << c.what;
  EXPECT_EQ(DataLines(true), c.all) << c.what;
}

INSTANTIATE_TEST_SUITE_P(DirectionsAndPlanes, RowsWithoutADatum,
                         ::testing::ValuesIn(kUncopiedRows));

TEST_F(DataClipboardTest, AppendedValuesKeepTheirMissingFormsAndTheRegionalSeparator) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  PlotRecord& r = Record();
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.LineAppended = kTrue16;
  r.NumericAppended = kTrue16;
  r.NonNumericAppended = kTrue16;
  PointArrays& p = App().plots.Points(1);
  const int32_t a = AddPoint(30, 100, kNoOrientation, kNoOrientation, false);
  const int32_t b = AddPoint(40, 200, kNoOrientation, kNoOrientation, false);
  // The appended arrays grow on demand and must reach row b before anything is written to them.
  ASSERT_TRUE(p.growAppLine(b) && p.growAppNum(b) && p.growAppText(b));
  p.gAppLineDip(a) = 10, p.gAppLineAz(a) = 20;
  p.gAppLineDip(b) = 11, p.gAppLineAz(b) = 21;
  p.gAppNumValue(a) = 2.5f;
  // A missing number is copied as -9999 and a missing text as an empty field, so each line keeps
  // its number of columns.
  p.gAppNumValue(b) = -9999.0f;
  p.gAppNonNumValue(a) = "";
  // Tab, CR and LF each turn into one space, which is why the expected text ends in two spaces.
  p.gAppNonNumValue(b) = "two\twords\r\n";  // must not split the line
  Select({a, b});
  {
    ScopedDecimalComma comma(true);
    EXPECT_EQ(DataLines(true),
              "30\t100\t10\t020\t2,5\t\r\n40\t200\t11\t021\t-9999\ttwo words  \r\n");
  }
  ScopedDecimalComma period(false);
  // The first 18 characters run through the number and its tab, enough to see the separator change
  // from comma to period.
  EXPECT_EQ(DataLines(true).substr(0, 18), "30\t100\t10\t020\t2.5\t");
}

}  // namespace
}  // namespace tv
