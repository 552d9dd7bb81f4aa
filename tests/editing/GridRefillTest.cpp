/*
 * Switches a plot between data types or projections, refills its grid, and compares the result
 * with a text snapshot taken beforehand. Each test builds a current plot through the fixture, adds
 * points, changes a field of the plot record, and then calls the refill that acts on it. The
 * stored arrays hold degrees, while grid columns 3 and 4 hold the plotted orientation in radians.
 */
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "data/DataKinds.h"
#include "editing/GridRefill.h"
#include "geometry/Angles.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

using namespace edit_test;

class GridRefillTest : public EditFixture {
 protected:
  double Cell(int32_t row, int col) {
    return ParseLocaleNumber(Grid().TextMatrix(row, col), DecimalIsComma());
  }
};

TEST_F(GridRefillTest, LinesToPlanesToLinesLeavesEveryStoredValueAndGridCellAsItWas) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Record().PrimaryDataType = PrimaryDataType::kLines;
  for (auto [plunge, trend] : {std::pair{30, 100}, {0, 45}, {90, 0}, {-20, 10}, {89, 359}})
    AddPoint(plunge, trend, kNoOrientation, kNoOrientation, false);
  const int32_t deleted = AddPoint(50, 50, kNoOrientation, kNoOrientation, false);
  // Marked before the snapshot is taken, so the final comparison also covers the deletion marks.
  App().plots.gDataDip(1, deleted) = kNoOrientation;
  Grid().SetTextMatrix(deleted, 4, "-9999");
  const auto before = Snapshot();

  Record().DataType = DataType::kPlanes;
  RefillDataGridForPlotType(true);
  for (int32_t row = 1; row < deleted; ++row) {
    // The row now plots the pole of the stored pair read as a plane.
    double dip = 0, dipDir = 0;
    // A stored 30/100 read as a plane has its pole at 60/280, which converts back to dip 30. The
    // absolute value below serves the -20 entry.
    PoleToPlane(Cell(row, 3), Cell(row, 4), dip, dipDir);
    EXPECT_NEAR(RadToDeg(dip), std::abs(App().plots.gDataDip(1, row)), 1e-3) << row;
  }
  // Snapshot lists five cells per row from row 1, so row 6, column 3 is entry (6 - 1) * 5 + 3 =
  // 28.
  EXPECT_EQ(Grid().TextMatrix(deleted, 3), before[(deleted - 1) * 5 + 3]);
  EXPECT_EQ(Record().PrimaryDataType, PrimaryDataType::kLines);

  Record().DataType = DataType::kLines;
  RefillDataGridForPlotType(false);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(GridRefillTest, EqualAreaToEqualAngleAndBackLeavesTheGridAndDataAsTheyWere) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  Record().PrimaryDataType = PrimaryDataType::kPlanes;
  for (auto [dip, dir] : {std::pair{35, 120}, {10, 0}, {80, 270}, {0, 33}}) AddPoint(dip, dir);
  AddOverlay({{45, 90}, {20, 180}}, 1);
  const auto before = Snapshot();

  Record().PlotType = PlotType::kEqualAngle;
  // Setting PlotType only changes the record; this call brings the grid places into line with it.
  StoreGridEditsToData();
  const auto angle = Snapshot();
  EXPECT_NE(angle, before);
  for (int32_t row = 1; row <= Record().NumAllRows; ++row) {
    // Only the places move: the plotted orientations stay.
    EXPECT_EQ(Grid().TextMatrix(row, 3), before[(row - 1) * 5 + 3]) << row;
    EXPECT_EQ(Grid().TextMatrix(row, 4), before[(row - 1) * 5 + 4]) << row;
  }
  // An overlay row moves the way a main row of the same orientation does.
  const int32_t overlay = Record().NumRows + 1;
  // Overlay rows come after the NumRows main rows, and NumAllRows counts both.
  EXPECT_NE(Grid().TextMatrix(overlay, 1), before[(overlay - 1) * 5 + 1]);

  Record().PlotType = PlotType::kEqualArea;
  StoreGridEditsToData();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(GridRefillTest, TheShownSecondarySetIsWhatTheRowsAreWrittenFrom) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  Record().SecondaryDataType = SecondaryDataType::kLine;
  Record().UseSecondary = kTrue16;
  const int32_t i = AddPoint(35, 120, 20, 200, false);
  Record().DataType = DataType::kPlanes;
  RefillDataGridForPlotType(true);
  // 90 - 20 = 70 and 200 - 180 = 20; the primary 35/120 would give 55/300 instead.
  EXPECT_NEAR(RadToDeg(Cell(i, 3)), 70, 1e-3);  // pole of 20/200
  EXPECT_NEAR(RadToDeg(Cell(i, 4)), 20, 1e-3);
  EXPECT_EQ(App().plots.gSecDip(1, i), 20);
  EXPECT_EQ(App().plots.gDataDip(1, i), 35);
}

}  // namespace
}  // namespace tv
