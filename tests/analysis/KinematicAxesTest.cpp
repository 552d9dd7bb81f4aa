/*
 * Checks the P and T axes of faults in two stages: first the bare calculation against vectors that
 * bisect the fault's pole and its slip line, then the plots derived from a source plot of faults.
 * The plot tests share a fixture that puts five rows in plot 1, three of them usable, and records
 * redraws, captions and window placing through hooks. MakeKinematicPlot acts on gCurrentPlot,
 * which may be the source or a plot derived from it, so the tests set it first when they call
 * again from another plot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../data/SavedPlots.h"
#include "AnalysisPlots.h"
#include "analysis/DerivedPlots.h"
#include "analysis/KinematicAxes.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "editing/PointEdits.h"
#include "geometry/Angles.h"
#include "platform/testing/FakePlatform.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

using namespace analysis_plots;

// The -9999 in pPlunge is a marker: it is still there after a call that refused the fault, which
// shows that the output was not written.
struct Axes {
  float pPlunge = -9999, pAzimuth = 0, tPlunge = 0, tAzimuth = 0;
};

// The axes of the fault (dip, dip direction) slipping along (plunge, trend), degrees.
bool AxesOf(double dip, double dipDir, double slipPlunge, double slipTrend, Axes& out,
            double toleranceDegrees = 10) {
  double polePlunge = 0, poleTrend = 0;
  // ComputePTAxes takes the pole of the fault, not its dip, and works in radians. A fault of
  // 60/090 goes in as the pole 30/270.
  PlaneToPole(dip * kDeg, dipDir * kDeg, polePlunge, poleTrend);
  return ComputePTAxes(static_cast<float>(polePlunge), static_cast<float>(poleTrend),
                       static_cast<float>(slipPlunge * kDeg), static_cast<float>(slipTrend * kDeg),
                       static_cast<float>(toleranceDegrees * kDeg), out.pPlunge, out.pAzimuth,
                       out.tPlunge, out.tAzimuth);
}

TEST(ComputePTAxes, AgreeWithTheBisectorsOfPoleAndSlip) {
  // For a hanging wall moving along s on a fault with downward pole n, P lies
  // along n + s and T along n - s. Faults of every dip and sense, slip lines in
  // the plane at several pitches, up and down.
  int checked = 0;
  for (int dip : {0, 15, 40, 60, 85, 90}) {
    for (int dipDir : {0, 30, 75, 160, 250, 330}) {
      for (int pitch : {0, 10, 45, 90, 135, 170, 180}) {
        for (const char* sense : {"N", "S"}) {
          for (double sign : {1.0, -1.0}) {
            double sp = 0, st = 0;
            ASSERT_TRUE(PitchToLine(dip * kDeg, dipDir * kDeg, sign * pitch * kDeg, sense, sp, st));
            double pp = 0, pt = 0;
            PlaneToPole(dip * kDeg, dipDir * kDeg, pp, pt);
            const Vec n = Unit(pp, pt), s = Unit(sp, st);
            Axes a;
            ASSERT_TRUE(ComputePTAxes(static_cast<float>(pp), static_cast<float>(pt),
                                      static_cast<float>(sp), static_cast<float>(st),
                                      static_cast<float>(10 * kDeg), a.pPlunge, a.pAzimuth,
                                      a.tPlunge, a.tAzimuth));
            SCOPED_TRACE(std::to_string(dip) + "/" + std::to_string(dipDir) + " slip " +
                         std::to_string(sp / kDeg) + "/" + std::to_string(st / kDeg));
            const Vec p = Normalised({n[0] + s[0], n[1] + s[1], n[2] + s[2]});
            const Vec t = Normalised({n[0] - s[0], n[1] - s[1], n[2] - s[2]});
            // Compared as axes, without regard to which end points down. For a fault 60/090
            // slipping along -60/090, n + s points 15 degrees upwards, while P is stored by its
            // lower end as 15/090.
            EXPECT_LT(AxisAngle(Unit(a.pPlunge, a.pAzimuth), p), 1e-4);
            EXPECT_LT(AxisAngle(Unit(a.tPlunge, a.tAzimuth), t), 1e-4);
            EXPECT_GE(a.pPlunge, 0);
            EXPECT_LE(a.tPlunge, 0);
            ++checked;
          }
        }
      }
    }
  }
  // 1008 combinations, so a loop that was cut short cannot pass unnoticed.
  EXPECT_EQ(checked, 6 * 6 * 7 * 2 * 2);
}

// Faults worked by hand from unit vectors (north, east, down): n the downward
// pole, s the hanging wall's motion (a negative plunge points up), P along
// n + s and T along n - s. Strike-slip, normal, reverse and oblique, both senses.
TEST(ComputePTAxes, FaultsOfEveryKindGiveTheirAxesAt45DegreesFromPoleAndSlip) {
  // The normal fault in full: n is 30/270, or (0, -.866, .5), and s is 60/090, or (0, .5, .866).
  // Then n + s is (0, -.366, 1.366), which plunges 75 towards 270, and n - s is (0, -1.366,
  // -.366), whose lower end plunges 15 towards 090. T is therefore stored as -15/090. A negative
  // plunge reverses the whole line and keeps the trend of its lower end; it does not mean a line
  // rising towards that trend.
  struct Case {
    const char* what;
    double dip, dipDir, slipPlunge, slipTrend;
    double pPlunge, pTrend, tPlunge, tTrend;  // as stored, degrees
  } cases[] = {
      // n 0/210, s 0/300: n + s trends 255, n - s 165.
      {"vertical, strike-slip", 90, 30, 0, 300, 0, 75, 0, 345},
      {"vertical, strike-slip the other way", 90, 30, 0, 120, 0, 345, 0, 75},
      // n (0, -.866, .5), s (1, 0, 0): n + s (1, -.866, .5) / 1.414.
      {"dipping, strike-slip", 60, 90, 0, 0, 20.70, 319.11, -20.70, 220.89},
      {"dipping, strike-slip the other way", 60, 90, 0, 180, 20.70, 220.89, -20.70, 319.11},
      {"normal", 60, 90, 60, 90, 75, 270, -15, 90},
      {"reverse", 60, 90, -60, 90, 15, 90, -75, 270},
      // s = (.7071, .3536, .6124) at pitch 45 from north: n + s (.7071, -.5124, 1.1124).
      {"oblique normal", 60, 90, 37.7612439070, 26.5650511771, 51.87, 324.07, -4.56, 59.89},
      {"oblique reverse", 60, 90, -37.7612439070, 26.5650511771, 4.56, 59.89, -51.87, 324.07},
      {"vertical, dip-slip", 90, 30, 90, 0, 45, 210, -45, 30},
      {"flat, slip 045", 0, 0, 0, 45, 45, 45, -45, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Axes a;
    ASSERT_TRUE(AxesOf(c.dip, c.dipDir, c.slipPlunge, c.slipTrend, a));
    const Vec p = Unit(a.pPlunge, a.pAzimuth), t = Unit(a.tPlunge, a.tAzimuth);
    // The table gives axes to two decimals, so rounding alone can put them about 0.007 degrees
    // out.
    EXPECT_LT(AxisAngle(p, Unit(c.pPlunge * kDeg, c.pTrend * kDeg)), 0.01 * kDeg);
    EXPECT_LT(AxisAngle(t, Unit(c.tPlunge * kDeg, c.tTrend * kDeg)), 0.01 * kDeg);
    // The sign marks T: P never below 0, T never above.
    EXPECT_GE(a.pPlunge, 0);
    EXPECT_LE(a.tPlunge, 0);
    double polePlunge = 0, poleTrend = 0;
    PlaneToPole(c.dip * kDeg, c.dipDir * kDeg, polePlunge, poleTrend);
    const Vec n = Unit(polePlunge, poleTrend), s = Unit(c.slipPlunge * kDeg, c.slipTrend * kDeg);
    for (const Vec& axis : {p, t}) {
      // Pole and slip are at right angles, so their sum and difference each stand 45 degrees from
      // both. This holds to 1e-5 only if the slip lies in the plane just as closely, which is why
      // the oblique slips carry ten decimals: an error of 0.005 degrees there could already exceed
      // the limit.
      EXPECT_NEAR(AxisAngle(axis, n), 45 * kDeg, 1e-5);
      EXPECT_NEAR(AxisAngle(axis, s), 45 * kDeg, 1e-5);
    }
    EXPECT_NEAR(AxisAngle(p, t), 90 * kDeg, 1e-5);
  }
}

TEST(ComputePTAxes, ANormalFaultHasASteepPAndAnUpwardSlipSwapsTheAxes) {
  Axes down, up;
  ASSERT_TRUE(AxesOf(60, 90, 60, 90, down));  // hanging wall down the dip
  EXPECT_NEAR(down.pPlunge, 75 * kDeg, 1e-5);
  EXPECT_NEAR(down.pAzimuth, 270 * kDeg, 1e-5);
  EXPECT_NEAR(down.tPlunge, -15 * kDeg, 1e-5);
  EXPECT_NEAR(down.tAzimuth, 90 * kDeg, 1e-5);
  ASSERT_TRUE(AxesOf(60, 90, -60, 90, up));  // the same line pointing up: a thrust
  // Reversing s turns n + s into n - s, so the two axes trade places: P becomes 15/090 and T
  // -75/270. Only the letters and signs change, not the lines.
  EXPECT_LT(AxisAngle(Unit(up.pPlunge, up.pAzimuth), Unit(down.tPlunge, down.tAzimuth)), 1e-5);
  EXPECT_LT(AxisAngle(Unit(up.tPlunge, up.tAzimuth), Unit(down.pPlunge, down.pAzimuth)), 1e-5);
}

TEST(ComputePTAxes, SlipLinesOutOfThePlaneBeyondTheToleranceAreSkipped) {
  // The dip line of 60/090 tilted out of the plane about the strike.
  struct Case {
    double outOfPlane;
    bool passes;
  };
  // Adding to the dip tilts the slip by just that angle: 69/090 is 9 degrees off the plane 60/090
  // and passes the 10 degree tolerance, 70.5/090 does not. The limit of exactly 10 is not tried.
  for (const Case& c : {Case{0, true}, Case{9, true}, Case{11, false}, Case{10.5, false}}) {
    Axes a;
    EXPECT_EQ(AxesOf(60, 90, 60 + c.outOfPlane, 90, a), c.passes) << c.outOfPlane;
    EXPECT_EQ(a.pPlunge == -9999.0f, !c.passes);
  }
}

// Plot 1 holds fault planes with slip lines; derived plots come after it.
class KinematicPlots : public ::testing::Test, protected FakePlatform {
 protected:
  // Source rows 1, 2 and 5 yield axes; row 3 fails the tolerance, with its slip about 12.7 degrees
  // off the plane, and row 4 is marked as deleted. The derived plots number their points without
  // gaps, so fault 3 of a derived plot is source row 5.
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    App().hooks.replotActivePlot = [this](bool recalc) {
      replots.push_back(App().plots.gCurrentPlot);
      EXPECT_TRUE(recalc);
    };
    App().hooks.placePlotBeside = [this](int32_t plot, int32_t neighbour) {
      placed.emplace_back(plot, neighbour);
    };
    // The caption follows the title the derived plot is given.
    App().hooks.setPlotCaption = [this] {
      captions.push_back(App().plots.gPlotData(App().plots.gCurrentPlot).PlotTitle);
    };
    MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine);
    Rec().PlotTitle = "Plot 1: faults.txt";
    AddRow(60, 90, 60, 90);   // normal
    AddRow(60, 90, -60, 90);  // thrust
    AddRow(50, 180, 20, 90);  // slip 11 degrees out of the plane or more: skipped
    const int32_t deleted = AddRow(40, 10, 40, 10);
    // The deletion mark is set on the stored point after the row was added, as for a point deleted
    // once the plot has been drawn.
    App().plots.Points(1).gDataDip(deleted) = kNoOrientation;
    AddRow(30, 300, 30, 300);  // normal
  }
  // The point texts of a plot, "plunge/azimuth" in whole degrees.
  std::vector<std::string> PointsOf(int32_t plot) {
    std::vector<std::string> out;
    PointArrays& p = App().plots.Points(plot);
    // NumRows sets the length of the result, so comparing it with a full list checks the row count
    // too.
    for (int32_t i = 1; i <= Rec(plot).NumRows; ++i)
      out.push_back(std::to_string(p.gDataDip(i)) + "/" + std::to_string(p.gDataAz(i)));
    return out;
  }

  // Filled in the order in which the hooks were called. An entry of placed is the plot moved, then
  // the neighbour it stands beside.
  std::vector<int32_t> replots;
  std::vector<std::string> captions;
  std::vector<std::pair<int32_t, int32_t>> placed;
};

TEST_F(KinematicPlots, OnePlotHoldsEachFaultsPThenT) {
  // The one test that goes through MakeKinematicPlotEntry; the others call MakeKinematicPlot
  // directly.
  MakeKinematicPlotEntry(kPAndTOnOnePlot);
  ASSERT_EQ(App().plots.SlotCount(), 2);
  const PlotRecord& d = Rec(2);
  EXPECT_EQ(d.AxisLabel, "P & T");
  EXPECT_EQ(d.ParentPlot, 1);
  EXPECT_EQ(d.PlotTitle, "Plot 2: faults.txt");
  EXPECT_EQ(d.DataType, DataType::kPolarLines);
  EXPECT_EQ(d.PrimaryDataType, PrimaryDataType::kLines);
  EXPECT_EQ(d.ColumnMap[0], Tagged(static_cast<int16_t>(1)));
  EXPECT_EQ(d.ColumnMap[1], Tagged(static_cast<int16_t>(2)));
  EXPECT_EQ(d.ColumnMap[2], Tagged(static_cast<int16_t>(0)));
  // Rows count axes, two to a fault, while NumData counts the three faults.
  EXPECT_EQ(d.NumRows, 6);
  EXPECT_EQ(d.NumAllRows, 6);
  EXPECT_EQ(d.NumData, 3);
  // P and T alternate, so odd points are P and even points T. The last pair comes from 30/300 with
  // slip 30/300: its pole is 60/120, and the line midway between pole and slip is 75/300.
  const std::vector<std::string> expected = {"75/270",  "-15/90", "15/90",
                                             "-75/270", "75/300", "-15/120"};
  EXPECT_EQ(PointsOf(2), expected);
  // T axes take the kinematic plots' second symbol.
  EXPECT_EQ(App().plots.Points(2).gPointSymbol(1), CodeOfRow(19));
  EXPECT_EQ(App().plots.Points(2).gPointSymbol(2), CodeOfRow(20));
  EXPECT_EQ(replots, std::vector<int32_t>{2});
  EXPECT_EQ(App().plots.gCurrentPlot, 2);
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.back(), "Plot 2: faults.txt");
  EXPECT_TRUE(placed.empty());
}

// A horizontal T axis has no sign to show: it keeps the T symbol on the one
// plot and on the T plot, through a plot file, and when the symbols change.
TEST_F(KinematicPlots, AHorizontalTAxisKeepsTheTSymbol) {
  // If both codes were alike, the symbol checks below would prove nothing.
  ASSERT_NE(CodeOfRow(19), CodeOfRow(20));
  // This is the fourth usable fault, so its axes become points 7 and 8 of the one plot and point 4
  // of the T plot.
  AddRow(90, 30, 0, 300);  // vertical strike-slip fault: both axes horizontal
  MakeKinematicPlot(kPAndTOnOnePlot);
  PointArrays& one = App().plots.Points(2);
  ASSERT_EQ(Rec(2).NumRows, 8);
  EXPECT_EQ(one.gDataDip(7), 0);
  EXPECT_EQ(one.gDataDip(8), 0);
  // A horizontal axis may be stored by either end, 75 or 255 for P and 165 or 345 for T. The
  // remainder by 180 accepts both.
  EXPECT_EQ(one.gDataAz(7) % 180, 75);
  EXPECT_EQ(one.gDataAz(8) % 180, 165);
  // Plunges are kept as whole numbers, where -0 and 0 are the same, so for the last pair only the
  // symbol tells T from P.
  for (int32_t i = 1; i <= 8; ++i) {
    const std::string code = CodeOfRow(i % 2 == 1 ? 19 : 20);
    EXPECT_EQ(one.gPointSymbol(i), code) << i;
    EXPECT_EQ(one.gPointBaseSymbol(i), code) << i;
  }

  const std::string tpx =
      (std::filesystem::temp_directory_path() /
       ("tarvelin_kinematic_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".tpx"))
          .string();
  // As text, the T axis is written as pointing up; the P axis is not.
  const std::string txt = tpx + ".txt";
  ASSERT_TRUE(WritePlotText(txt, 2));
  const std::string text = testing::ReadAll(txt);
  // Removed before the assertions on its content, so that a failed one does not leave the file
  // behind.
  std::filesystem::remove(txt);
  std::vector<std::string> lines;
  // Text after the last line break is not collected, so a count of eight also requires the last
  // row to end in one.
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 8u);
  // With start position 0, rfind can match only at the beginning, so a result of 0 means that the
  // line starts with this text. Index 6 is point 7, the P axis, and index 7 is point 8, the T
  // axis.
  EXPECT_EQ(lines[6].rfind("0\t", 0), 0u) << lines[6];
  EXPECT_EQ(lines[7].rfind("-0\t", 0), 0u) << lines[7];

  ASSERT_TRUE(WritePlotFile(tpx, 2));
  const int32_t reopened = App().plots.AddSlot();
  std::string version;
  // The result is kept until the file is gone, since a failed ASSERT leaves the test at once.
  const bool read = ReadPlotFile(tpx, reopened, version);
  std::filesystem::remove(tpx);
  ASSERT_TRUE(read);
  EXPECT_EQ(App().plots.Points(reopened).gPointSymbol(8), CodeOfRow(20));
  EXPECT_EQ(App().plots.Points(reopened).gPointSymbol(7), CodeOfRow(19));

  // Stands in for the symbol dialog; returning true accepts the choice. Row 0 is the P symbol and
  // row 1 the T symbol, and each number becomes two digits of the code: 11, 12, 13 give 111213 and
  // 4, 5, 6 give 040506.
  App().hooks.chooseSymbols = [](Table2<int16_t>& symbols) {
    for (int f = 0; f < 3; ++f) {
      symbols(0, f) = static_cast<int16_t>(11 + f);
      symbols(1, f) = static_cast<int16_t>(4 + f);
    }
    return true;
  };
  // The recorder from SetUp expects a recalculation on each redraw. This stub accepts a redraw of
  // either kind.
  App().hooks.replotActivePlot = [](bool) {};
  App().plots.gCurrentPlot = 2;
  ASSERT_TRUE(ChangeSelectedSymbols());
  EXPECT_EQ(App().plots.Points(2).gPointSymbol(7), "111213");
  EXPECT_EQ(App().plots.Points(2).gPointSymbol(8), "040506");
  EXPECT_EQ(App().plots.Points(2).gPointSymbol(2), "040506");

  // The chosen symbols outlast the plot they were chosen on: plots made afterwards take them as
  // well. The T plot is made last, so its number is the slot count.
  App().plots.gCurrentPlot = 1;
  MakeKinematicPlot(kPAndTOnTwoPlots);
  const int32_t tPlot = App().plots.SlotCount();
  ASSERT_EQ(Rec(tPlot).AxisLabel, "T");
  EXPECT_EQ(App().plots.Points(tPlot).gDataDip(4), 0);
  for (int32_t i = 1; i <= 4; ++i)
    EXPECT_EQ(App().plots.Points(tPlot).gPointSymbol(i), "040506") << i;
}

TEST_F(KinematicPlots, TwoPlotsHoldPairIAsPointIAndStandSideBySide) {
  MakeKinematicPlot(kPAndTOnTwoPlots);
  ASSERT_EQ(App().plots.SlotCount(), 3);
  EXPECT_EQ(Rec(2).AxisLabel, "P");
  EXPECT_EQ(Rec(3).AxisLabel, "T");
  EXPECT_EQ(Rec(3).PlotTitle, "Plot 3: faults.txt");
  EXPECT_EQ(PointsOf(2), (std::vector<std::string>{"75/270", "15/90", "75/300"}));
  EXPECT_EQ(PointsOf(3), (std::vector<std::string>{"-15/90", "-75/270", "-15/120"}));
  for (int32_t plot : {2, 3}) {
    EXPECT_EQ(Rec(plot).NumData, 3);
    EXPECT_EQ(Rec(plot).NumRows, 3);
    EXPECT_EQ(Rec(plot).NumAllRows, 3);
  }
  // Only the T plot is moved, to stand beside the P plot, which was filled first.
  EXPECT_EQ(placed, (std::vector<std::pair<int32_t, int32_t>>{{3, 2}}));
  EXPECT_EQ(replots, (std::vector<int32_t>{2, 3}));
}

TEST_F(KinematicPlots, AgainOnTheTPlotRefillsBothPFirst) {
  MakeKinematicPlot(kPAndTOnTwoPlots);
  // The source changed meanwhile.
  App().plots.Points(1).gSecDip(5) = -30;
  replots.clear();
  App().plots.gCurrentPlot = 3;
  MakeKinematicPlot(kPAndTOnTwoPlots);
  EXPECT_EQ(App().plots.SlotCount(), 3);  // no new plot
  EXPECT_EQ(replots, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(PointsOf(2).back(), "15/120");
  EXPECT_EQ(PointsOf(3).back(), "-75/300");
  EXPECT_EQ(Rec(2).NumData, 3);
  // The windows are placed when the pair is made; a refill leaves them where they are.
  EXPECT_TRUE(placed.size() == 1);
}

TEST_F(KinematicPlots, OnePlotChosenOnAPairClosesThePartner) {
  MakeKinematicPlot(kPAndTOnTwoPlots);
  App().plots.gCurrentPlot = 3;
  // Although asked for on the T plot, the combined plot takes over the slot of the P plot, and the
  // T slot is closed.
  MakeKinematicPlot(kPAndTOnOnePlot);
  EXPECT_EQ(Rec(2).AxisLabel, "P & T");
  EXPECT_EQ(Rec(2).NumRows, 6);
  EXPECT_NE(Rec(3).SlotClosed, kFalse16);
  EXPECT_EQ(App().plots.gCurrentPlot, 2);
}

TEST_F(KinematicPlots, APartnerIsTheOtherLetterNotAnyOtherTag) {
  MakeKinematicPlot(kPAndTOnOnePlot);  // plot 2, "P & T"
  App().plots.gCurrentPlot = 1;
  MakeKinematicPlot(kPAndTOnTwoPlots);  // plots 3 "P" and 4 "T"
  // The label of plot 2 also contains the letter P, and plot 2 has the same parent. Were it taken
  // for the partner of the T plot, its six rows would be overwritten and the last redraws would be
  // 2 and 4, not 3 and 4.
  App().plots.gCurrentPlot = 4;
  MakeKinematicPlot(kPAndTOnTwoPlots);
  EXPECT_EQ(App().plots.SlotCount(), 4);
  EXPECT_EQ(Rec(2).AxisLabel, "P & T");
  EXPECT_EQ(Rec(2).NumRows, 6);
  EXPECT_EQ(Rec(3).AxisLabel, "P");
  EXPECT_EQ(Rec(4).AxisLabel, "T");
  EXPECT_EQ(replots, (std::vector<int32_t>{2, 3, 4, 3, 4}));
}

TEST_F(KinematicPlots, TitlesOfPlotsNumberedTenAndMoreLoseOneCharacterMore) {
  // The part cut off is "Plot " and the number, six characters up to plot 9 and seven from plot
  // 10. The colon stays, so a new number can be put straight in front. A title shorter than the
  // cut gives an empty suffix.
  EXPECT_EQ(KinematicTitleSuffix("Plot 3: faults.txt", 3), ": faults.txt");
  EXPECT_EQ(KinematicTitleSuffix("Plot 12: faults.txt", 12), ": faults.txt");
  EXPECT_EQ(KinematicTitleSuffix("Plot", 1), "");
}

TEST_F(KinematicPlots, QuestionsAndRefusals) {
  using P = PrimaryDataType;
  using S = SecondaryDataType;
  // The label and parent mark a slot as a derived P or T plot. Such a plot passes without
  // questions if its parent can be found, and is refused if the parent is 0 or, like 40, beyond
  // the slots in use. Answers are the replies to the boxes in the order shown, so lines paired
  // with planes need two of them.
  struct Case {
    PrimaryDataType primary;
    SecondaryDataType secondary;
    std::string label;
    int16_t parent;
    std::vector<MsgAnswer> answers;
    bool result;
    std::vector<std::string> starts;  // the messages shown, by their beginnings
  };
  const std::string lines = "You have indicated that your Primary data are lines";
  const std::string planes = "You have indicated during loading this data that your Secondary";
  const std::vector<Case> cases = {
      {P::kDirections, S::kLine, "", 0, {}, false, {"Your primary data is directional only"}},
      {P::kLines, S::kLine, "", 0, {MsgAnswer::Cancel}, false, {lines}},
      {P::kLines, S::kLine, "", 0, {MsgAnswer::Ok}, true, {lines}},
      {P::kLines, S::kPlane, "", 0, {MsgAnswer::Ok, MsgAnswer::Cancel}, false, {lines, planes}},
      {P::kPlanes, S::kPlane, "", 0, {MsgAnswer::Ok}, true, {planes}},
      {P::kPlanes, S::kLine, "", 0, {}, true, {}},
      {P::kLines, S::kNone, "P", 1, {}, true, {}},
      {P::kLines, S::kNone, "T", 0, {}, false, {"The parent data set for this P/T kinematic plot"}},
      {P::kLines,
       S::kNone,
       "P",
       40,
       {},
       false,
       {"The parent data set for this P/T kinematic plot"}},
      {P::kPlanes, S::kNone, "", 0, {}, false, {"You don't have any Secondary line data"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(Code(c.primary)) + " " + std::to_string(Code(c.secondary)) + " " +
                 c.label);
    // Each case gets a slot of its own and makes it current, since CheckKinematicData reads the
    // current plot. Slot 1 stays as the fixture made it and serves as the valid parent.
    App().plots.gCurrentPlot = App().plots.AddSlot();
    PlotRecord& r = Rec();
    r.PrimaryDataType = c.primary;
    r.SecondaryDataType = c.secondary;
    r.AxisLabel = c.label;
    r.ParentPlot = c.parent;
    boxes.shown.clear();
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(CheckKinematicData(), c.result);
    // An ASSERT, because the loop below indexes the shown messages by the expected count.
    ASSERT_EQ(boxes.shown.size(), c.starts.size());
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_EQ(boxes.shown[i].text.rfind(c.starts[i], 0), 0u) << boxes.shown[i].text;
      EXPECT_EQ(boxes.shown[i].icon, MsgIcon::None);
      EXPECT_EQ(boxes.shown[i].title, kVersionTitle);
    }
  }
}

TEST_F(KinematicPlots, ADerivedPlotWhoseSourceClosedCannotBeRefilled) {
  MakeKinematicPlot(kPAndTOnOnePlot);
  // Closing the source sets the child's ParentPlot to 0. That broken link, not the state of slot
  // 1, is what refuses the refill, and the six rows already there are kept.
  ClosePlotWindow(1);
  EXPECT_EQ(Rec(2).ParentPlot, 0);
  // The slot is taken by another plot; the derived plot does not read it.
  App().plots.gPlotData(1).SlotClosed = kFalse16;
  App().plots.gCurrentPlot = 2;
  MakeKinematicPlot(kPAndTOnOnePlot);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "The parent data set for this P/T kinematic plot can no longer be recognised and "
            "cannot be processed further");
  EXPECT_EQ(Rec(2).NumRows, 6);
}

TEST(SideBySideLeft, StandsBesideTheFirstWindowAndBackOnTheScreen) {
  EXPECT_EQ(SideBySideLeft(100, 400, 400, 2000), 500);
  // 1100 + 300 beyond 1200: back by 100 until three quarters show.
  EXPECT_EQ(SideBySideLeft(700, 400, 400, 1200), 900);
  // The position 10 is kept although it lies beyond the screen width of 5: a step back of 100
  // would go below 0.
  EXPECT_EQ(SideBySideLeft(0, 10, 0, 5), 10);
}

}  // namespace
}  // namespace tv
