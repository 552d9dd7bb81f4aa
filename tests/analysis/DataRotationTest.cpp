#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "AnalysisPlots.h"
#include "analysis/DataRotation.h"
#include "analysis/KinematicAxes.h"
#include "geometry/Angles.h"
#include "geometry/Rotation.h"
#include "platform/testing/FakePlatform.h"

namespace tv {
namespace {

using namespace analysis_plots;

RotationBoxes Boxes(const std::string& b1, const std::string& b2, const std::string& b3,
                    const std::string& b4, const std::string& sense = "NE") {
  RotationBoxes boxes;
  boxes.angle = {"", b1, b2, b3, b4};
  boxes.sense = sense;
  return boxes;
}
RotationBoxes AboutAxis(double plunge, double azimuth, double angle) {
  return Boxes(GeneralNumber(plunge), GeneralNumber(azimuth), "0", GeneralNumber(angle));
}

class DataRotation : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    App().hooks.setGirdleBox = [this](int16_t row, const std::string& text) {
      girdleBoxes.emplace_back(row, text);
    };
    App().hooks.showProgressBar = [this](bool shown, int32_t, int32_t, int32_t) {
      progressShown = shown;
    };
  }
  PointArrays& Points() { return App().plots.Points(App().plots.gCurrentPlot); }

  std::vector<std::pair<int16_t, std::string>> girdleBoxes;
  bool progressShown = false;
};

// A few lines and planes in every quadrant, steep and shallow.
const int kPairs[][4] = {{30, 90, 20, 180}, {60, 10, 45, 100},  {5, 250, 0, 340},
                         {85, 300, 10, 30}, {45, 135, 40, 150}, {20, 200, 15, 290},
                         {70, 359, 35, 80}, {1, 1, 89, 270}};

struct TurnAxis {
  double plunge, azimuth;
};
// (A line at right angles to an axis comes within 1e-6 of the horizontal on
// the way and is snapped there, so none of these is.)
const TurnAxis kAxes[] = {{0, 7}, {30, 45}, {75, 200}, {90, 0}, {12.5, 333}};

class TurnsAndBack : public DataRotation,
                     public ::testing::WithParamInterface<std::tuple<bool, TurnAxis, double>> {};

TEST_P(TurnsAndBack, TurningByThetaThenMinusThetaReturnsEveryDatumBeforeRounding) {
  const auto& [planes, axis, theta] = GetParam();
  SCOPED_TRACE(std::to_string(planes) + " axis " + std::to_string(axis.plunge) + "/" +
               std::to_string(axis.azimuth) + " by " + std::to_string(theta));
  MakePairedPlot(planes ? PrimaryDataType::kPlanes : PrimaryDataType::kLines,
                 SecondaryDataType::kLine);
  for (const auto& p : kPairs) AddRow(p[0], p[1], p[2], p[3]);
  std::vector<Vec> before;
  for (int32_t row = 1; row <= Rec().NumRows; ++row) before.push_back(GridLine(row));

  RotateData(kRotateAboutAxis, AboutAxis(axis.plunge, axis.azimuth, theta));
  RotateData(kRotateAboutAxis, AboutAxis(axis.plunge, axis.azimuth, -theta));
  for (int32_t row = 1; row <= Rec().NumRows; ++row) {
    EXPECT_LT(LineAngle(GridLine(row), before[static_cast<std::size_t>(row - 1)]), 1e-9)
        << "row " << row;
    // The arrays come back to their whole degrees.
    EXPECT_EQ(Points().gDataDip(row), kPairs[row - 1][0]);
  }
}

// The next rotation turns a point on from where the last one turned it only
// while the point keeps what that was kept as, in the plot it was turned in.
TEST_F(DataRotation, ATurnIsTurnedOnOnlyWhileItsPointKeepsWhatItWasKeptAs) {
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine);
  for (const auto& p : kPairs) AddRow(p[0], p[1], p[2], p[3]);
  RotateData(kRotateAboutAxis, AboutAxis(20, 310, 40));
  for (int32_t k = 1; k <= Rec().NumRows; ++k) EXPECT_TRUE(ExactTurnOf(1, k)) << k;
  ++Points().gDataDip(2);  // an edit
  EXPECT_FALSE(ExactTurnOf(1, 2));
  EXPECT_TRUE(ExactTurnOf(1, 3));
  --Points().gDataDip(2);  // and its undoing
  EXPECT_TRUE(ExactTurnOf(1, 2));
  App().plots.NewPlotIdentity(1);  // another plot in the slot
  EXPECT_FALSE(ExactTurnOf(1, 2));
  RotateData(kRotateAboutAxis, AboutAxis(20, 310, 40));
  EXPECT_TRUE(ExactTurnOf(1, 2));
  ForgetExactTurnsOf(1);  // the slot closed
  EXPECT_FALSE(ExactTurnOf(1, 2));
}

INSTANTIATE_TEST_SUITE_P(PlanesAndLines, TurnsAndBack,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kAxes),
                                            ::testing::Values(17.0, -123.4, 180.0, 359.0)));

struct AxisRotationCase {
  double axisPlunge, axisAzimuth, angle;
};
const AxisRotationCase kAxisRotations[] = {
    {0, 5, 30}, {20, 135, -75}, {60, 300, 170}, {45, 45, 90}, {89, 10, 12}};

class AxisRotations : public DataRotation,
                      public ::testing::WithParamInterface<AxisRotationCase> {};

TEST_P(AxisRotations, RotationAboutAnAxisAgreesWithRodrigues) {
  const AxisRotationCase& c = GetParam();
  SCOPED_TRACE(std::to_string(c.axisPlunge) + "/" + std::to_string(c.axisAzimuth));
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kLine);
  for (const auto& p : kPairs) AddRow(p[0], p[1], p[2], p[3]);
  std::vector<Vec> before, companion;
  for (int32_t row = 1; row <= Rec().NumRows; ++row) {
    before.push_back(GridLine(row));
    companion.push_back(Unit(Points().gSecDip(row) * kDeg, Points().gSecAz(row) * kDeg));
  }
  RotateData(kRotateAboutAxis, AboutAxis(c.axisPlunge, c.axisAzimuth, c.angle));
  const Vec axis = Unit(c.axisPlunge * kDeg, c.axisAzimuth * kDeg);
  for (int32_t row = 1; row <= Rec().NumRows; ++row) {
    const auto i = static_cast<std::size_t>(row - 1);
    const Vec turned = Turned(before[i], axis, c.angle * kDeg);
    const std::optional<std::array<double, 2>> exact = ExactTurnOf(1, row);
    ASSERT_TRUE(exact);
    EXPECT_LT(LineAngle(Unit((*exact)[0], (*exact)[1]), turned), 1e-9);
    // Kept in whole degrees, pointing the way it points; the grid shows that.
    const Vec kept = Unit(Points().gDataDip(row) * kDeg, Points().gDataAz(row) * kDeg);
    EXPECT_LT(LineAngle(kept, turned), 0.75 * kDeg);
    EXPECT_LT(AxisAngle(GridLine(row), kept), 1e-6);
    // The companion turns with it, kept in whole degrees (which keep its axis:
    // a line a whisker above the horizontal rounds to plunge 0).
    const Vec sec = Unit(Points().gSecDip(row) * kDeg, Points().gSecAz(row) * kDeg);
    EXPECT_LT(AxisAngle(sec, Turned(companion[i], axis, c.angle * kDeg)), 0.75 * kDeg);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisRotations, ::testing::ValuesIn(kAxisRotations));

TEST_F(DataRotation, AVerticalAxisChangesTrendsOnly) {
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kNone);
  for (const auto& p : kPairs) AddRow(p[0], p[1]);
  RotateData(kRotateAboutAxis, AboutAxis(90, 123, 40));
  for (int32_t row = 1; row <= Rec().NumRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NEAR(GridValue(row, 3), kPairs[row - 1][0] * kDeg, 1e-6);
    EXPECT_NEAR(NormaliseRadians(GridValue(row, 4) - kPairs[row - 1][1] * kDeg), 40 * kDeg, 1e-6);
    EXPECT_EQ(Points().gDataDip(row), kPairs[row - 1][0]);
    EXPECT_EQ(Points().gDataAz(row), static_cast<int>(NormaliseDegrees(kPairs[row - 1][1] + 40)));
  }
}

struct LaidFlatCase {
  int dip, dipDirection;
};
const LaidFlatCase kPlanes[] = {{30, 90}, {60, 10}, {85, 300}, {10, 200}, {45, 359}};

class PlanesLaidFlat : public DataRotation, public ::testing::WithParamInterface<LaidFlatCase> {};

TEST_P(PlanesLaidFlat, TurningAPlaneAboutItsStrikeByItsDipLaysItFlat) {
  const LaidFlatCase& plane = GetParam();
  SCOPED_TRACE(std::to_string(plane.dip) + "/" + std::to_string(plane.dipDirection));
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kNone);
  AddRow(plane.dip, plane.dipDirection);
  // Looking along the strike 90 degrees clockwise of the dip direction, the
  // dip side comes up clockwise.
  RotateData(kRotateAboutAxis, AboutAxis(0, NormaliseDegrees(plane.dipDirection + 90), plane.dip));
  const std::optional<std::array<double, 2>> pole = ExactTurnOf(1, 1);
  ASSERT_TRUE(pole);
  EXPECT_NEAR((*pole)[0], kHalfPi, 1e-9);
  EXPECT_EQ(Points().gDataDip(1), 0);
  EXPECT_NEAR(GridValue(1, 3), kHalfPi, 1e-6);  // a float's text, as a load writes it
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanesLaidFlat, ::testing::ValuesIn(kPlanes));

TEST_F(DataRotation, DeletedPointsAreLeftAlone) {
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine);
  AddRow(30, 90, 20, 180);
  const int32_t deleted = AddRow(40, 100, 30, 120);
  Points().gDataDip(deleted) = kNoOrientation;
  Points().gPointSymbol(deleted) = "999999";
  const std::vector<std::string> cells = {App().plots.grdData(1).TextMatrix(deleted, 1),
                                          App().plots.grdData(1).TextMatrix(deleted, 3)};
  RotateData(kRotateAboutAxis, AboutAxis(10, 20, 30));
  EXPECT_EQ(Points().gDataDip(deleted), kNoOrientation);
  EXPECT_EQ(Points().gDataAz(deleted), 100);
  EXPECT_EQ(Points().gSecDip(deleted), 30);
  EXPECT_EQ(Points().gSecAz(deleted), 120);
  EXPECT_EQ(Points().gPointSymbol(deleted), "999999");
  EXPECT_EQ(App().plots.grdData(1).TextMatrix(deleted, 1), cells[0]);
  EXPECT_EQ(App().plots.grdData(1).TextMatrix(deleted, 3), cells[1]);
  EXPECT_NE(Points().gDataAz(1), 90);  // the other row did turn
}

TEST_F(DataRotation, PitchIsMeasuredFromTheStrikeOnTheSensesSide) {
  struct Case {
    double dipAzimuth;
    const char* sense;
    double expected;
  };
  const Case cases[] = {
      {90, "E", 0},  // a tie: dip azimuth - 90
      {90, "W", 0},  // a tie again
      {90, "S", 180},  {90, "N", 0},    {90, "SSE", 180}, {45, "SE", 135},
      {45, "nw", 315}, {270, "N", 360}, {300, "??", 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PitchReferenceAzimuth(c.dipAzimuth, c.sense), c.expected)
        << c.dipAzimuth << " " << c.sense;
  }
}

TEST_F(DataRotation, APlaneRotatedToVerticalStandsAlongTheNewStrike) {
  // The plane 50/120 with the line pitching 30 from its north-east strike end.
  double pitchPlunge = 0, pitchTrend = 0;
  ASSERT_TRUE(PitchToLine(50 * kDeg, 120 * kDeg, 30 * kDeg, "NE", pitchPlunge, pitchTrend));
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kNone);
  AddRow(static_cast<int>(std::lround(pitchPlunge / kDeg)),
         static_cast<int>(std::lround(pitchTrend / kDeg)));
  double polePlunge = 0, poleTrend = 0;
  PlaneToPole(50 * kDeg, 120 * kDeg, polePlunge, poleTrend);
  AddRow(static_cast<int>(std::lround(polePlunge / kDeg)),
         static_cast<int>(std::lround(poleTrend / kDeg)));

  RotateData(kPlaneToVertical, Boxes("50", "120", "30", "80", "NE"));
  // The pitch line lies horizontal along the new strike; the plane's pole is
  // horizontal across it (given and kept in whole degrees).
  EXPECT_LT(AxisAngle(GridLine(1), Unit(0, 80 * kDeg)), 1.5 * kDeg);
  EXPECT_LT(AxisAngle(GridLine(2), Unit(0, 170 * kDeg)), 1.5 * kDeg);
}

TEST_F(DataRotation, ALineRotatedToVerticalStandsUp) {
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kLine);
  AddRow(35, 210, 0, 120);
  RotateData(kLineToVertical, Boxes("35", "210", "0", "0"));
  EXPECT_NEAR(std::fabs(GridValue(1, 3)), kHalfPi, 1e-6);
  // A line at right angles to it stays horizontal.
  EXPECT_EQ(Points().gSecDip(1), 0);
}

TEST_F(DataRotation, BoxesThatHoldNoNumberCountAsZero) {
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kNone);
  AddRow(35, 210);
  const std::string before = App().plots.grdData(1).TextMatrix(1, 3);
  RotateData(kRotateAboutAxis, Boxes("10", "20", "0", "abc"));
  EXPECT_NEAR(GridValue(1, 3), 35 * kDeg, 1e-6);
  EXPECT_EQ(Points().gDataAz(1), 210);
  // Either decimal separator is read.
  RotateData(kRotateAboutAxis, Boxes("90", "0", "0", "12,6"));
  EXPECT_EQ(Points().gDataAz(1), 223);
}

// More digits than a 64-bit whole number holds are read as the number they
// write, never by overflowing while the digits are gathered.
TEST_F(DataRotation, BoxesOfTwentyDigitsAndMoreReadAsTheirValue) {
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kNone);
  AddRow(35, 210);
  RotateData(kRotateAboutAxis, Boxes("90", "0", "0", "12.60000000000000000000001"));
  EXPECT_EQ(Points().gDataAz(1), 223);
  RotateData(kRotateAboutAxis, Boxes("90", "0", "0", "-00000000000000000000000000017"));
  EXPECT_EQ(Points().gDataAz(1), 206);
}

TEST_F(DataRotation, UnfoldingLaysEveryBedFlatAndCarriesItsLines) {
  // Lines shown over primary beds; a line down the dip of its bed.
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine, true);
  Rec().LineAppended = kTrue16;
  AddRow(40, 90, 40, 90);
  AddRow(60, 200, 60, 200);
  AddRow(25, 315, 0, 45);  // along the strike
  RotateData(kUnfoldAboutGivenAxis, Boxes("0", "0", "0", "0"));
  for (int32_t row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Points().gDataDip(row), 0);
    EXPECT_EQ(Points().gDataAz(row), 0);
    EXPECT_NEAR(GridValue(row, 3), 0, 1e-6);
  }
  // A dip line comes to lie horizontal in its own dip direction.
  EXPECT_LT(AxisAngle(GridLine(1), Unit(0, 90 * kDeg)), 1e-6);
  EXPECT_LT(AxisAngle(GridLine(2), Unit(0, 200 * kDeg)), 1e-6);
  EXPECT_EQ(Rec().MeanPlunge, 0);
  EXPECT_EQ(Rec().MeanAzimuth, 0);
}

TEST_F(DataRotation, UnfoldingSkipsRowsWithoutAUsableAppendedAxis) {
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine, true);
  Rec().LineAppended = kTrue16;
  AddRow(40, 90, 40, 90);
  AddRow(40, 90, 40, 90);
  Points().growAppLine(2);
  Points().gAppLineDip(1) = 0;
  Points().gAppLineAz(1) = 0;
  Points().gAppLineDip(2) = -99;  // the loader's mark of an unreadable appended line
  RotateData(kUnfoldAboutAppendedAxis, RotationBoxes{});
  EXPECT_EQ(Points().gDataDip(1), 0);
  EXPECT_EQ(Points().gDataDip(2), 40);
  EXPECT_EQ(Points().gSecDip(2), 40);
  EXPECT_NEAR(GridValue(2, 3), 40 * kDeg, 1e-6);
}

TEST_F(DataRotation, NegativeUnfoldedPlungesFollowTheFlags) {
  // A line up the dip of the bed 30/090, a whisker out of it; forced into the
  // bed and unfolded it lies flat, pointing west as it did.
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine, true);
  AddRow(30, 90, -31, 90);
  RotateData(-kUnfoldAboutGivenAxis, Boxes("0", "0", "0", "0"));
  EXPECT_NEAR(GridValue(1, 3), 0, 1e-9);
  EXPECT_NEAR(GridValue(1, 4), 270 * kDeg, 1e-6);
}

// Without the flag the pole of a secondary plane, turned up by the unfolding,
// is kept as its lower end.
TEST_F(DataRotation, WithoutTheFlagAnUnfoldedPoleIsKeptAsItsLowerEnd) {
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kPlane, true);
  AddRow(30, 90, 80, 270);  // its pole 10/090
  RotateData(kUnfoldAboutGivenAxis, Boxes("0", "0", "0", "0"));
  EXPECT_GE(GridValue(1, 3), 0);
  EXPECT_LT(AxisAngle(GridLine(1), Unit(20 * kDeg, 270 * kDeg)), 1e-6);
}

TEST_F(DataRotation, GirdlesTurnWithTheDataAndNameTheirNewPlanes) {
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kNone);
  AddRow(10, 10);
  PlotRecord& r = Rec();
  r.Girdles(1, 2) = Tagged(std::string("30/090"));
  r.Girdles(2, 2) = Tagged(60 * kDeg);  // its pole
  r.Girdles(3, 2) = Tagged(270 * kDeg);
  r.Girdles(1, 10) = Tagged(std::string("20-045"));
  r.Girdles(2, 10) = Tagged(20 * kDeg);
  r.Girdles(3, 10) = Tagged(45 * kDeg);
  r.Girdles(2, 5) = Tagged(1.0);  // no text: left alone
  r.MeanPlunge = static_cast<float>(20 * kDeg);
  r.MeanAzimuth = static_cast<float>(45 * kDeg);
  RotateData(kRotateAboutAxis, AboutAxis(90, 0, 30));
  EXPECT_EQ(r.Girdles(1, 2).text(), "30/120");
  EXPECT_NEAR(*r.Girdles(3, 2).number(), 300 * kDeg, 1e-9);
  EXPECT_EQ(r.Girdles(1, 10).text(), "20-075");
  EXPECT_EQ(*r.Girdles(2, 5).number(), 1.0);
  EXPECT_NEAR(r.MeanAzimuth, 75 * kDeg, 1e-6);
  EXPECT_NEAR(r.MeanPlunge, 20 * kDeg, 1e-6);
  // The panel's boxes show the same texts, whether or not the panel is shown.
  const std::vector<std::pair<int16_t, std::string>> expected = {{2, "30/120"}, {10, "20-075"}};
  EXPECT_EQ(girdleBoxes, expected);
  EXPECT_FALSE(progressShown);

  // Unfolding forgets the girdles.
  girdleBoxes.clear();
  r.UseSecondary = kTrue16;
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kLine;
  RotateData(kUnfoldAboutGivenAxis, Boxes("0", "0", "0", "0"));
  EXPECT_EQ(r.Girdles(1, 2).text(), "");
  EXPECT_EQ(r.Girdles(1, 10).text(), "");
  EXPECT_EQ(girdleBoxes.size(), 2u);
}

class UpwardTurns : public DataRotation, public ::testing::WithParamInterface<DataType> {};

TEST_P(UpwardTurns, PolarLinesTurnedUpwardTakeTheUpSymbol) {
  const DataType dataType = GetParam();
  MakePairedPlot(PrimaryDataType::kLines, SecondaryDataType::kNone);
  Rec().DataType = dataType;
  AddRow(10, 0);
  AddRow(10, 180);
  RotateData(kRotateAboutAxis, AboutAxis(0, 90, 30));  // the north end comes up
  EXPECT_LT(Points().gDataDip(1), 0);
  EXPECT_GT(Points().gDataDip(2), 0);
  // Lines shown as lines keep the down symbol.
  EXPECT_EQ(Points().gPointSymbol(1), CodeOfRow(dataType == DataType::kPolarLines ? 1 : 0));
  EXPECT_EQ(Points().gPointSymbol(2), CodeOfRow(0));
}

INSTANTIATE_TEST_SUITE_P(PolarLinesAndLines, UpwardTurns,
                         ::testing::Values(DataType::kPolarLines, DataType::kLines));

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using namespace analysis_plots;

// Enough rows to be turned on several cores, some of them out of the order of
// their points (a sorted grid whose map the sort has not renewed).
TEST(DataRotationOfManyRows, EveryRowTurnsAsTheOneLineRoutineTurnsIt) {
  FakePlatform platform;
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine);
  std::vector<std::array<int, 4>> rows;
  for (int i = 0; i < 20000; ++i)
    rows.push_back({(i * 7) % 91, (i * 13) % 360, (i * 11) % 91, (i * 17) % 360});
  for (const auto& r : rows) AddRow(r[0], r[1], r[2], r[3]);
  PointArrays& points = App().plots.Points(1);
  for (int32_t k = 1; k <= 20000; k += 3) points.gPointGridRow(k) = 0;
  std::vector<std::pair<double, double>> before;
  for (int32_t row = 1; row <= 20000; ++row)
    before.emplace_back(GridValue(row, 3), GridValue(row, 4));

  RotationBoxes boxes;
  boxes.angle = {"", "35", "120", "0", "17"};
  RotateData(kRotateAboutAxis, boxes);
  for (int32_t row = 1; row <= 20000; ++row) {
    const auto i = static_cast<std::size_t>(row - 1);
    double p = 0, t = 0;
    RotateLineAboutAxis(before[i].first, before[i].second, 17 * kDeg, 35 * kDeg, 120 * kDeg, p, t);
    const std::optional<std::array<double, 2>> exact = ExactTurnOf(1, row);
    ASSERT_TRUE(exact) << row;
    ASSERT_LT(AxisAngle(Unit((*exact)[0], (*exact)[1]), Unit(p, t)), 1e-12) << row;
    double dip = 0, dipDir = 0;
    PlaneToPole(p, t, dip, dipDir);
    ASSERT_EQ(points.gDataDip(row), static_cast<int32_t>(std::nearbyint(dip / kDeg))) << row;
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using namespace analysis_plots;

// Everything a rotation leaves in the plot: every grid cell as text and as
// number, the per-point orientations and symbols, the symbol texts kept.
std::vector<std::string> PlotState() {
  PlotStore& plots = App().plots;
  const DataGrid& g = plots.grdData(1);
  const PointArrays& p = plots.Points(1);
  std::vector<std::string> state;
  for (int32_t row = 1; row < g.Rows(); ++row)
    for (int32_t col = 0; col < g.Cols(); ++col) {
      const std::optional<double> number = g.StoredNumber(row, col);
      state.push_back(g.TextMatrix(row, col) + (number ? "=" + GeneralNumber(*number) : ""));
    }
  for (int32_t k = 1; k <= p.capacity(); ++k)
    state.push_back(std::to_string(p.gDataDip(k)) + " " + std::to_string(p.gDataAz(k)) + " " +
                    std::to_string(p.gSecDip(k)) + " " + std::to_string(p.gSecAz(k)) + " " +
                    p.gPointSymbol(k));
  state.push_back(std::to_string(p.SymbolTextCount()));
  return state;
}

// Rows turned on several threads leave the plot exactly as turning them one
// after another does, also where rows name one point twice or keep a text
// beside the grid, and on a second turn from the numbers the first kept.
TEST(DataRotationOfManyRows, SideBySideLeavesWhatOneAfterAnotherLeaves) {
  struct Case {
    const char* name;
    bool twice, keptText;
  };
  for (const Case& k : {Case{"plain", false, false}, Case{"a point named twice", true, false},
                        Case{"a kept text", false, true}}) {
    std::vector<std::string> states[2];
    for (int threads : {1, 4}) {
      FakePlatform platform;
      MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kPlane);
      App().analysis.rotationThreads = threads;
      for (int i = 0; i < 6000; ++i)
        AddRow(i % 97 == 0 ? kNoOrientation : (i * 7) % 91, (i * 13) % 360, (i * 11) % 91,
               (i * 17) % 360);
      DataGrid& g = App().plots.grdData(1);
      SortDataGrid(g);
      if (k.twice) g.SetTextMatrix(4100, 0, g.TextMatrix(2040, 0));
      if (k.keptText) g.SetTextMatrix(4000, 3, "0.50000000000000000001");
      RotateData(kRotateAboutAxis, AboutAxis(35, 120, 17));
      RotateData(kPlaneToVertical, Boxes("40", "100", "20", "30", "SW"));
      states[threads == 1 ? 0 : 1] = PlotState();
    }
    ASSERT_EQ(states[0].size(), states[1].size()) << k.name;
    for (std::size_t i = 0; i < states[0].size(); ++i)
      ASSERT_EQ(states[0][i], states[1][i]) << k.name << ", item " << i;
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using namespace analysis_plots;

struct Fault {
  int dip, direction, plunge, trend;
};

// The fixture's faults, planes with their slip lines (a negative plunge: the
// hanging wall went up).
std::vector<Fault> FixtureFaults() {
  std::ifstream in(std::string(TARVELIN_FIXTURES) + "/faults_slip.txt");
  std::string heading;
  std::getline(in, heading);
  std::vector<Fault> faults;
  for (Fault f{}; in >> f.dip >> f.direction >> f.plunge >> f.trend;) faults.push_back(f);
  return faults;
}

// The downward pole of a plane and the way a line points, from whole degrees.
Vec PoleOf(int dip, int direction) {
  double plunge = 0, trend = 0;
  PlaneToPole(dip * kDeg, direction * kDeg, plunge, trend);
  return Unit(plunge, trend);
}
Vec Towards(int plunge, int trend) { return Unit(plunge * kDeg, trend * kDeg); }

// P along n + s and T along n - s, s laid into the plane.
std::pair<Vec, Vec> PAndT(const Vec& n, Vec s) {
  const double along = Dot(n, s);
  for (int k = 0; k < 3; ++k) s[k] -= along * n[k];
  s = Normalised(s);
  return {Normalised({n[0] + s[0], n[1] + s[1], n[2] + s[2]}),
          Normalised({n[0] - s[0], n[1] - s[1], n[2] - s[2]})};
}

struct FaultTurn {
  double axisPlunge, axisAzimuth, angle;
  bool slipLinesShown;
};
void PrintTo(const FaultTurn& t, std::ostream* out) {
  *out << t.angle << " about " << t.axisPlunge << "/" << t.axisAzimuth
       << (t.slipLinesShown ? ", slip lines shown" : ", planes shown");
}

class RotatedFaults : public DataRotation, public ::testing::WithParamInterface<FaultTurn> {};

// A fault the rotation overturns is stored in its lower-hemisphere form, its
// pole the other way up: its slip line turns round with it, so that the stored
// fault describes the movement the rotation drew, and gives the P and T axes
// the rigid rotation gives (within the rounding of the whole degrees kept).
TEST_P(RotatedFaults, StoreTheMovementTheyWereTurnedTo) {
  const FaultTurn& c = GetParam();
  MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine, c.slipLinesShown);
  const std::vector<Fault> faults = FixtureFaults();
  ASSERT_GT(faults.size(), 20u);
  for (const Fault& f : faults) AddRow(f.dip, f.direction, f.plunge, f.trend);
  RotateData(kRotateAboutAxis, AboutAxis(c.axisPlunge, c.axisAzimuth, c.angle));

  const Vec axis = Unit(c.axisPlunge * kDeg, c.axisAzimuth * kDeg);
  int overturned = 0, withAxes = 0;
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const Fault& f = faults[i];
    const auto k = static_cast<int32_t>(i + 1);
    SCOPED_TRACE("fault " + std::to_string(k));
    const Vec n = Turned(PoleOf(f.dip, f.direction), axis, c.angle * kDeg);
    const Vec s = Turned(Towards(f.plunge, f.trend), axis, c.angle * kDeg);
    const auto [p, t] = PAndT(PoleOf(f.dip, f.direction), Towards(f.plunge, f.trend));

    const Vec storedPole = PoleOf(Points().gDataDip(k), Points().gDataAz(k));
    const Vec storedSlip = Towards(Points().gSecDip(k), Points().gSecAz(k));
    EXPECT_GE(Points().gDataDip(k), 0);
    EXPECT_LT(AxisAngle(storedPole, n), 0.75 * kDeg);
    // The slip line points the way it went, seen from the pole kept.
    const double up = Dot(storedPole, n) < 0 ? -1 : 1;
    overturned += up < 0 ? 1 : 0;
    EXPECT_LT(LineAngle(storedSlip, {up * s[0], up * s[1], up * s[2]}), 0.75 * kDeg);

    // P and T of the fault kept, from its pole as a load gives it; none for a
    // slip line that lay out of its plane and still does.
    double polePlunge = 0, poleTrend = 0;
    PlaneToPole(Points().gDataDip(k) * kDeg, Points().gDataAz(k) * kDeg, polePlunge, poleTrend);
    float pp = 0, pa = 0, tp = 0, ta = 0;
    const bool inPlane = std::fabs(Dot(PoleOf(f.dip, f.direction), Towards(f.plunge, f.trend))) <
                         std::sin(KinematicTolerance());
    ASSERT_EQ(ComputePTAxes(static_cast<float>(polePlunge), static_cast<float>(poleTrend),
                            static_cast<float>(Points().gSecDip(k) * kDeg),
                            static_cast<float>(Points().gSecAz(k) * kDeg),
                            static_cast<float>(KinematicTolerance()), pp, pa, tp, ta),
              inPlane);
    if (!inPlane) continue;
    ++withAxes;
    EXPECT_LT(AxisAngle(Unit(pp, pa), Turned(p, axis, c.angle * kDeg)), 1 * kDeg);
    EXPECT_LT(AxisAngle(Unit(tp, ta), Turned(t, axis, c.angle * kDeg)), 1 * kDeg);
  }
  EXPECT_GT(withAxes, 20);
  EXPECT_GT(overturned, 3) << "the turn overturns some of the faults";
}

INSTANTIATE_TEST_SUITE_P(Turns, RotatedFaults,
                         ::testing::Values(FaultTurn{10, 20, 60, false},
                                           FaultTurn{10, 20, 60, true},
                                           FaultTurn{15, 200, -55, false},
                                           FaultTurn{15, 200, -55, true},
                                           FaultTurn{0, 20, 70, false}));

// A line turned to a whisker above the horizontal is kept horizontal, pointing
// the way it points: a line rising 0.28 degrees towards 211 is stored 0/211,
// not 0/031, which points the other way; so is one falling as much. Shown or
// not, a slip line or a line of its own, each is the line the data say.
TEST_F(DataRotation, ALineRoundedOntoTheHorizontalKeepsItsDirection) {
  struct Case {
    const char* name;
    PrimaryDataType primary;
    bool secondaryShown;
    DataType dataType;
    double axisPlunge, axisAzimuth, angle;  // tips the line up or down
  };
  // A fault 60/121 with its strike line towards 211, turned within its plane
  // about its pole; a line towards 211 turned about the horizontal 0/121.
  const Case cases[] = {
      {"a slip line beside its plane", PrimaryDataType::kPlanes, false, DataType::kPlanes, 30, 301,
       0.3233},
      {"a slip line beside its plane", PrimaryDataType::kPlanes, false, DataType::kPlanes, 30, 301,
       -0.3233},
      {"a slip line shown", PrimaryDataType::kPlanes, true, DataType::kLines, 30, 301, 0.3233},
      {"a slip line shown", PrimaryDataType::kPlanes, true, DataType::kLines, 30, 301, -0.3233},
      {"a polar line", PrimaryDataType::kLines, false, DataType::kPolarLines, 0, 121, 0.28},
      {"a polar line", PrimaryDataType::kLines, false, DataType::kPolarLines, 0, 121, -0.28},
      {"a line", PrimaryDataType::kLines, false, DataType::kLines, 0, 121, -0.28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(c.angle));
    MakePairedPlot(c.primary, SecondaryDataType::kLine, c.secondaryShown);
    Rec().DataType = c.dataType;
    const bool fault = c.primary == PrimaryDataType::kPlanes;
    AddRow(fault ? 60 : 0, fault ? 121 : 211, 0, 211);
    RotateData(kRotateAboutAxis, AboutAxis(c.axisPlunge, c.axisAzimuth, c.angle));
    const int32_t plunge = fault ? Points().gSecDip(1) : Points().gDataDip(1);
    const int32_t trend = fault ? Points().gSecAz(1) : Points().gDataAz(1);
    EXPECT_EQ(std::to_string(plunge) + " " + std::to_string(trend), "0 211");
    if (fault) {
      EXPECT_EQ(std::to_string(Points().gDataDip(1)) + " " + std::to_string(Points().gDataAz(1)),
                "60 121");
    }
    // Drawn as the stored line opened: horizontal, on the 211 side.
    EXPECT_EQ(Points().gPointSymbol(1), CodeOfRow(0));
    if (fault == c.secondaryShown) {
      EXPECT_LT(GridValue(1, 1), 0);
    }
  }
}

// What a rotation leaves in the grid is what the same stored data give when
// they are opened: each row the projection of the whole degrees kept (a
// plane by its pole), so that densities, statistics and the picture are those
// of the data kept.
TEST_F(DataRotation, TheGridHoldsTheRowsOfTheWholeDegreesKept) {
  struct Case {
    const char* name;
    PrimaryDataType primary;
    SecondaryDataType secondary;
    bool secondaryShown;
    DataType dataType;
  };
  const Case cases[] = {
      {"faults by their planes", PrimaryDataType::kPlanes, SecondaryDataType::kLine, false,
       DataType::kPlanes},
      {"faults by their slip lines", PrimaryDataType::kPlanes, SecondaryDataType::kLine, true,
       DataType::kLines},
      {"polar lines", PrimaryDataType::kLines, SecondaryDataType::kNone, false,
       DataType::kPolarLines},
      {"planes with secondary planes", PrimaryDataType::kPlanes, SecondaryDataType::kPlane, true,
       DataType::kPlanes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
      MakePairedPlot(c.primary, c.secondary, c.secondaryShown);
      Rec().DataType = c.dataType;
      Rec().PlotType = net;
      for (const Fault& f : FixtureFaults())
        AddRow(f.dip, f.direction, f.plunge,
               c.secondary == SecondaryDataType::kPlane ? 90 - std::abs(f.plunge) : f.plunge);
      AddRow(0, 211, 0, 211);  // tipped up or down by the first turn
      RotateData(kRotateAboutAxis, AboutAxis(0, 121, 0.28));
      RotateData(kRotateAboutAxis, AboutAxis(20, 310, 40));
      const DataGrid& g = App().plots.grdData(1);
      const PointArrays& p = Points();
      for (int32_t row = 1; row <= Rec().NumRows; ++row) {
        SCOPED_TRACE(row);
        const int32_t k = *g.IntegerAt(row, 0);
        const bool plane = c.secondaryShown ? c.secondary == SecondaryDataType::kPlane
                                            : c.primary == PrimaryDataType::kPlanes;
        const int32_t first = c.secondaryShown ? p.gSecDip(k) : p.gDataDip(k);
        const int32_t second = c.secondaryShown ? p.gSecAz(k) : p.gDataAz(k);
        std::string plunge = std::to_string(first), trend = std::to_string(second);
        if (plane) {
          ASSERT_TRUE(PlaneToPoleText(plunge, trend, plunge, trend));
        }
        DataGrid loaded;
        AddDataGridRow(loaded, 1, plunge, trend, net);
        for (int col = 1; col <= 4; ++col) {
          EXPECT_EQ(g.TextMatrix(row, col), loaded.TextMatrix(1, col)) << "column " << col;
          EXPECT_EQ(g.NumberAt(row, col), loaded.NumberAt(1, col)) << "column " << col;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tv
