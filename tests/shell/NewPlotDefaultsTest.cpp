/*
 * Checks what SetNewFVariables leaves in a plot slot's record: which fields return to defaults,
 * which are filled from the application settings, and which survive. The tests share the global
 * App() state, so the fixture resets it around each one and attaches a window host that records
 * what it is told. A test adds a slot, changes its record or the settings, runs the function on
 * that slot or on the current plot, and compares the result. Others cover a repeated run, the plot
 * type carried from one new plot to the next, the active plot's data, and the reset itself.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "analysis/SmallCircles.h"
#include "data/PlotSlots.h"
#include "platform/testing/RecordingPlotWindows.h"
#include "shell/NewPlotDefaults.h"

namespace tv {
namespace {

class NewPlotDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset must come first: it empties the slots and puts gMaxPlots back to 10, the number
    // PrepareSlots is then given.
    ResetAppState();
    App().plots.PrepareSlots(App().settings.gMaxPlots);
    App().plots.mainWindow = &host;
  }
  void TearDown() override { ResetAppState(); }

  // A record as a loaded plot leaves it, every default field changed.
  static void Dirty(PlotRecord& r) {
    // Values here are mostly unlike the defaults, so a check can tell a field that was reset from
    // one never touched. A few are there to survive: Overlays(1, 0), Girdles(2, 3), ClassTable(2,
    // 5) and FilePath.
    r.NumData = r.NumRows = r.NumAllRows = 12;
    r.NumClassified = 3;
    r.NumFiles = 2;
    r.GridDataCount = 12;
    r.NeedsRecalc = r.AnnotationsShown = r.SlipArrowOverlay = r.Changed = kTrue16;
    r.Overlays(0, 0) = 2;
    r.Overlays(1, 0) = 4;
    r.SecondaryOverlay = 1;
    r.SymbolMode = SymbolMode::kContours;
    r.SecondaryDataType = SecondaryDataType::kLine;
    r.SlipArrowMode = 2;
    r.AxisLabel = "P & T";
    r.ChildPlot = r.ParentPlot = 4;
    r.FabricText = r.DescText = "text";
    r.GridDivisions = 50;
    r.NumericAppended = r.NonNumericAppended = kTrue16;
    r.DecimalSuspect = 2;
    r.Girdles(0, 3) = Tagged(true);
    r.Girdles(1, 3) = Tagged("120/30");
    r.Girdles(2, 3) = Tagged(0.5);
    r.ClassifMode = ClassifMode::kByTypeRanges;
    r.ClassTable(2, 5) = Tagged("kept");
    r.RoseCode = 12;
    r.RoseScale(2, 1) = 7;
    r.BiasOption = 1;
    r.BiasMinAngle = 9;
    r.LinkedToMapInfo = kTrue16;
    r.ViewOptions = {-1, 0, 0, 0, 0, -1};
    r.AppendedRange(0, 0) = 3;
    r.FoundTypes(1, 4) = Tagged("granite");
    r.FilePath = "/kept.txt";
  }

  // SetUp hands out this object's address as the main window, so calls made during a test are
  // recorded here.
  RecordingPlotWindowHost host;
};

TEST_F(NewPlotDefaults, ANewPlotIsAnEmptyPointPlot) {
  Settings& s = App().settings;
  s.gFileAppNumName = "dip";
  s.gRoseSectorSize = 15;
  s.gGirdleStyles(0, 9) = 11;
  s.gGirdleStyles(1, 10) = 4;
  // Writes 11 to 14 into columns 11 to 14 of style row 0, one column for each small-circle set;
  // set 1 must later show colour 11.
  for (int k = 1; k <= 4; ++k) s.gGirdleStyles(0, 10 + k) = static_cast<int16_t>(k + 10);
  App().density.gAdvancedStats = true;
  App().plots.gHistStyle = Tagged("2");
  App().format.gColumnMap[3] = Tagged(int16_t{4});

  int32_t plot = App().plots.AddSlot();
  // SetNewFVariables is called below without an argument and then works on the current plot, so
  // this must be set first.
  App().plots.gCurrentPlot = plot;
  PlotRecord& r = App().plots.gPlotData(plot);
  Dirty(r);
  App().plots.grdData(plot).SetRows(13);
  SetNewFVariables();

  EXPECT_EQ(App().plots.grdData(plot).Rows(), 1);
  // Dirty made this sum 53 (12 + 12 + 12 + 3 + 2 + 12); counts are not negative, so 0 means that
  // each one was cleared.
  EXPECT_EQ(r.NumData + r.NumRows + r.NumAllRows + r.NumClassified + r.NumFiles + r.GridDataCount,
            0);
  EXPECT_EQ(r.Overlays(0, 0), 0);
  EXPECT_EQ(r.Overlays(1, 0), 4);  // overlay rows are cleared by the window's close
  EXPECT_EQ(r.SymbolMode, SymbolMode::kPoints);
  EXPECT_EQ(r.AxisLabel, "");
  EXPECT_EQ(r.GridDivisions, 0);
  EXPECT_EQ(r.AppNumName, "dip");
  EXPECT_EQ(r.Changed, kFalse16);
  EXPECT_EQ(r.StatsBoxMode, kTrue16);
  EXPECT_EQ(r.FilePath, "/kept.txt");

  for (int row = 0; row < kGirdleRows; ++row) {
    EXPECT_EQ(r.Girdles(0, row), Tagged(false));
    EXPECT_EQ(r.Girdles(1, row), Tagged(""));
    // Rows other than 10 share style column 9, while row 10 has column 10 to itself. With the
    // settings above, row 3 expects 11 here, and row 10 expects 4 in the next check.
    EXPECT_EQ(r.Girdles(4, row), Tagged(row == 10 ? s.gGirdleStyles(0, 10) : int16_t{11}));
    EXPECT_EQ(r.Girdles(5, row), Tagged(row == 10 ? int16_t{4} : s.gGirdleStyles(1, 9)));
  }
  EXPECT_EQ(r.Girdles(2, 3), Tagged(0.5));  // girdle orientations stay
  EXPECT_EQ(host.uncheckedGirdles.size(), 11u);

  ASSERT_TRUE(r.PlotSmallCircles);
  ASSERT_EQ(r.PlotSmallCircles->Count(), 4);
  for (int k = 1; k <= 4; ++k) {
    auto set = r.PlotSmallCircles->Item(k);
    // A set is found by its number, counted from 1, or by that number as text: Item(2) and
    // Item("2") must be the same object.
    EXPECT_EQ(set, r.PlotSmallCircles->Item(std::to_string(k)));
    EXPECT_EQ(set->Tag, std::to_string(k));
    EXPECT_EQ(set->AxisPl + set->AxisAz + set->Angle, "");
    EXPECT_EQ(set->LineColour, k + 10);
    EXPECT_EQ(set->lineStyle, s.gGirdleStyles(1, 10 + k));
    EXPECT_EQ(set->LineWidth, s.gGirdleStyles(2, 10 + k));
    EXPECT_FALSE(set->Visible);
  }

  EXPECT_EQ(r.ClassifMode, ClassifMode::kNotClassified);
  EXPECT_EQ(r.MinBackgroundValue, -999999999999999.0);
  EXPECT_EQ(r.ClassTable(0, 0), s.gLastClasses(0, 0));
  // The indices are swapped between the two tables: ClassTable(1, 0) comes from gLastClasses(0,
  // 1).
  EXPECT_EQ(r.ClassTable(1, 0), s.gLastClasses(0, 1));
  // 999999 is beyond the int16_t limit of 32767, so it is tagged int32_t, unlike the small numbers
  // below.
  EXPECT_EQ(r.ClassTable(0, 1), Tagged(int32_t{999999}));
  EXPECT_EQ(r.ClassTable(0, 12), Tagged(int16_t{3}));
  EXPECT_EQ(r.ClassTable(1, 12), Tagged(int16_t{1}));
  EXPECT_EQ(r.ClassTable(2, 5), Tagged("kept"));

  EXPECT_EQ(r.RoseCode, 0);
  // The setting was given as the text "2" and must arrive in the record as a number.
  EXPECT_EQ(r.HistStyle, 2);
  EXPECT_EQ(r.RoseScaleSpec, "tickauto");
  EXPECT_EQ(r.SectorSize, 15);
  EXPECT_EQ(r.SectorFraction, 100);
  EXPECT_EQ(r.ShowScaleNumbers, kTrue16);
  EXPECT_EQ(r.ShowMeanArc, kFalse16);
  EXPECT_EQ(r.RoseScale(2, 1), 0);
  EXPECT_EQ(r.BiasOption, 0);
  EXPECT_EQ(r.BiasMinAngle, 5);
  EXPECT_EQ(r.LinkedToMapInfo, kFalse16);
  EXPECT_EQ(r.ViewOptions, (std::array<int16_t, 6>{-1, -1, -1, -1, -1, 0}));

  EXPECT_EQ(r.DataType, DataType::kPlanes);
  EXPECT_EQ(r.PrimaryDataType, PrimaryDataType::kPlanes);
  EXPECT_EQ(r.PlotType, PlotType::kEqualArea);
  EXPECT_EQ(r.ColumnMap[3], Tagged(int16_t{4}));

  // The range starts inverted, with a huge positive value here and a huge negative one below, the
  // usual start for a running minimum and maximum: the first real value replaces both.
  EXPECT_EQ(r.AppendedRange(0, 0), 999999999999999.0);
  EXPECT_EQ(r.AppendedRange(1, 1), -999999999999999.0);
  EXPECT_EQ(r.FoundTypes(1, 4), Tagged(""));
}

TEST_F(NewPlotDefaults, RunningTwiceLeavesTheSameRecordAndTheSameFourSets) {
  int32_t plot = App().plots.AddSlot();
  SetNewFVariables(plot);
  auto sets = App().plots.gPlotData(plot).PlotSmallCircles;
  // A value typed into one set shows whether the second run reuses the collection or builds it
  // anew. The same pointer, a count of 4 and "30" still in place mean that it is reused.
  sets->Item(2)->AxisPl = "30";
  SetNewFVariables(plot);
  EXPECT_EQ(App().plots.gPlotData(plot).PlotSmallCircles, sets);
  EXPECT_EQ(sets->Count(), 4);
  EXPECT_EQ(sets->Item(2)->AxisPl, "30");
}

TEST_F(NewPlotDefaults, PrimaryTypeZeroMakesRoses) {
  App().settings.gPrimaryDataType = PrimaryDataType::kNone;
  int32_t a = App().plots.AddSlot();
  SetNewFVariables(a);
  EXPECT_EQ(App().plots.gPlotData(a).PlotType, PlotType::kRose);
  // Setting the primary type back does not undo the rose choice: the first call's result carries
  // over, so slot b is a rose as well.
  App().settings.gPrimaryDataType = PrimaryDataType::kPlanes;
  int32_t b = App().plots.AddSlot();
  SetNewFVariables(b);
  EXPECT_EQ(App().plots.gPlotData(b).PlotType,
            PlotType::kRose);  // until the new-plot type is set again
}

TEST_F(NewPlotDefaults, ResettingAClosingPlotLeavesTheActivePlotAlone) {
  // The two windows take slots 1 and 2, and the second becomes the active plot. Resetting slot 1
  // must therefore clear the ranges and found types of the slot it is given, not those of the
  // current plot.
  NewPlotWindow();
  NewPlotWindow();
  PlotRecord& active = App().plots.gPlotData(2);
  active.AppendedRange(0, 0) = 4;
  active.FoundTypes(1, 0) = Tagged("shale");
  SetNewFVariables(1);
  EXPECT_EQ(active.AppendedRange(0, 0), 4);
  EXPECT_EQ(active.FoundTypes(1, 0), Tagged("shale"));
  SetNewFVariables(77);  // no such slot: nothing happens
}

// Runs without the fixture, so it makes its own changes first. Each differs from the fresh value,
// such as 3 against 10 for gMaxPlots, and the reset in the middle also leaves the shared state
// fresh for later tests.
TEST(AppState, ResetGivesAFreshRun) {
  App().settings.gMaxPlots = 3;
  App().plots.AddSlot();
  App().plots.gCurrentPlot = 1;
  App().plots.gNewPlotType = PlotType::kRose;
  ResetAppState();
  EXPECT_EQ(App().settings.gMaxPlots, 10);
  EXPECT_EQ(App().plots.SlotCount(), 0);
  EXPECT_EQ(App().plots.gCurrentPlot, 0);
  EXPECT_EQ(App().plots.gNewPlotType, PlotType::kEqualArea);
}

}  // namespace
}  // namespace tv
