/*
 * Checks the two entry points that put a plot's secondary orientations over its primary ones:
 * PlotSecondaryData, which copies the rows as an overlay, and OverlaySecondaryOnPrimary, which
 * presents slip arrows alone, on planes or on poles. The fixture builds a three-row paired plot
 * and replaces the shell's hooks with recorders, so a test compares the order of requested
 * switches and replots as well as the plot record, the grid texts and the message boxes. Answers
 * to questions are queued in boxes.answers before the act, and refuseSwitch makes the switches
 * report refusal. The later tests deal with row limits, cancelled questions and refused switches,
 * where the plot must stay as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "AnalysisPlots.h"
#include "analysis/SecondaryOverlays.h"
#include "data/PlotSlots.h"
#include "platform/testing/FakePlatform.h"

namespace tv {
namespace {

using namespace analysis_plots;

// Main rows occupy grid rows 1 to 3, so with no other overlay the copy of row n is row n + 3: row
// 3 with dips 30 and 25 is copied to row 6.
class SecondaryOverlays : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    // The hooks only log and answer; they change nothing in the plot. A changed UseSecondary or
    // data type that a test expects must therefore come from the function under test, not from the
    // hook.
    Hooks& h = App().hooks;
    // "replot+" marks a request with recalculation, so an expected plain "replot" also asserts
    // that none was asked for.
    h.replotActivePlot = [this](bool recalc) { calls.push_back(recalc ? "replot+" : "replot"); };
    h.toggleSecondaryData = [this] {
      calls.push_back("toggle");
      return !refuseSwitch;
    };
    h.setPlotDataType = [this](DataType t) {
      calls.push_back("type" + std::to_string(Code(t)));
      return !refuseSwitch;
    };
    h.setPlotSymbolMode = [this](int16_t m) { calls.push_back("mode" + std::to_string(m)); };
    MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine);
    // Row 1 has equal primary and secondary orientations; only row 3 (30/300 against 25/280) can
    // tell which of the two a copy was drawn from.
    AddRow(60, 90, 60, 90);
    const int32_t deleted = AddRow(40, 10, 40, 10);
    // Blanking the dip makes the row a deleted one while it still counts among the three, so
    // copies must keep its place for the rows to stay aligned.
    App().plots.Points(1).gDataDip(deleted) = kNoOrientation;
    AddRow(30, 300, 25, 280);
  }
  // The texts of grid row `row`: x, y, plunge.
  std::string GridRow(int32_t row) {
    const DataGrid& g = App().plots.grdData(1);
    return g.TextMatrix(row, 1) + " " + g.TextMatrix(row, 2) + " " + g.TextMatrix(row, 3);
  }
  void AddOrdinaryOverlay() {
    // Builds an overlay by hand: entry (0, 0) holds the number of overlays, (k, 0) the row count
    // of overlay k and (k, 1) how it is drawn. SecondaryOverlay is left alone, which is what makes
    // this overlay an ordinary one to the code under test.
    PlotRecord& r = Rec();
    const int16_t k = ++r.Overlays(0, 0);
    testing_plot::AddPoint(10, 10, kNoOrientation, kNoOrientation, true, {}, false);
    r.Overlays(k, 0) = 1;
    r.Overlays(k, 1) = 1;
  }

  // Every grid row's texts, x, y and plunge.
  std::vector<std::string> GridRows() {
    std::vector<std::string> rows;
    // Row 0 is no data row, so Rows() is one more than the rows plotted: 7 for the six rows of a
    // plot with its copies.
    for (int32_t row = 1; row < App().plots.grdData(1).Rows(); ++row) rows.push_back(GridRow(row));
    return rows;
  }

  // Hook calls in the order they came; tests clear it when one act must be judged apart from an
  // earlier one.
  std::vector<std::string> calls;
  bool refuseSwitch = false;  // the switches answer that they were refused
};

TEST_F(SecondaryOverlays, TheOverlayCopiesEveryRowAsItsSecondaryOrientation) {
  PlotSecondaryData();
  const PlotRecord& r = Rec();
  EXPECT_EQ(r.Overlays(0, 0), 1);
  EXPECT_EQ(r.Overlays(1, 0), 3);
  EXPECT_EQ(r.Overlays(1, 1), 3);  // lines as points
  EXPECT_EQ(r.SecondaryOverlay, 1);
  // NumAllRows counts main rows and copies, 3 + 3, whereas NumRows stays at the main rows alone.
  EXPECT_EQ(r.NumAllRows, 6);
  EXPECT_EQ(r.NumRows, 3);
  PointArrays& p = App().plots.Points(1);
  // The copy keeps both orientations of its original; only the value worked out for the grid comes
  // from the secondary one.
  EXPECT_EQ(p.gDataDip(6), 30);
  EXPECT_EQ(p.gSecDip(6), 25);
  EXPECT_NEAR(GridValue(6, 3), 25 * kDeg, 1e-6);  // the slip line, not the plane's pole
  EXPECT_NEAR(GridValue(4, 3), 60 * kDeg, 1e-6);
  // The deleted row stays a row without a datum beside its original.
  EXPECT_EQ(p.gDataDip(5), kNoOrientation);
  EXPECT_EQ(GridRow(5), "9999 9999 -9999");
  EXPECT_EQ(calls, std::vector<std::string>{"replot"});
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SecondaryOverlays, SecondaryPlanesOverlayAsPoles) {
  Rec().SecondaryDataType = SecondaryDataType::kPlane;
  PlotSecondaryData();
  EXPECT_EQ(Rec().Overlays(1, 1), 1);
  // A pole plunges at 90 minus the dip, here 90 - 60 = 30 degrees. Drawn as a line, the same row
  // would give 60.
  EXPECT_NEAR(GridValue(4, 3), 30 * kDeg, 1e-6);  // the pole of plane 60/090
}

TEST_F(SecondaryOverlays, RefusedWhileTheSecondaryDataAreShownOrNoOverlayIsLeft) {
  Rec().UseSecondary = kTrue16;
  PlotSecondaryData();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "The secondary data is already plotted\r\nTo use this option you need to plot and "
            "process the primary data first");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(Rec().Overlays(0, 0), 0);

  Rec().UseSecondary = kFalse16;
  // Only the count is raised, without any rows, which is enough to reach the limit; NumAllRows
  // must then still be 3.
  Rec().Overlays(0, 0) = kMaxOverlays;
  PlotSecondaryData();
  ASSERT_EQ(boxes.shown.size(), 2u);
  // rfind with position 0 matches only at the start, so this checks the beginning of the message
  // and leaves its remainder open.
  EXPECT_EQ(boxes.shown[1].text.rfind("You can't overlay more than 20 datasets", 0), 0u);
  EXPECT_EQ(Rec().Overlays(0, 0), kMaxOverlays);
  EXPECT_EQ(Rec().NumAllRows, 3);
  EXPECT_TRUE(calls.empty());

  // With no secondary data the call does nothing and shows no box. The overlay count goes back to
  // 0 first so that the limit cannot be what stops it.
  Rec().SecondaryDataType = SecondaryDataType::kNone;
  Rec().Overlays(0, 0) = 0;
  PlotSecondaryData();
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(Rec().Overlays(0, 0), 0);
}

TEST_F(SecondaryOverlays, ArrowsAloneAskBeforeTakingAnOrdinaryOverlayOff) {
  AddOrdinaryOverlay();
  // One answer is queued, for the first call. The second call's question finds the queue used up,
  // and the expectations after it rely on the fake then letting the act go on.
  boxes.answers = {MsgAnswer::Cancel};
  OverlaySecondaryOnPrimary(kSlipArrowsAlone);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "This will remove the overlayed data in this plot.\r\n\r\nDo you want to continue?");
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(Rec().Overlays(0, 0), 1);
  EXPECT_EQ(Rec().SlipArrowMode, 0);

  OverlaySecondaryOnPrimary(kSlipArrowsAlone);
  EXPECT_EQ(boxes.shown.size(), 2u);
  const PlotRecord& r = Rec();
  EXPECT_EQ(r.Overlays(0, 0), 0);
  EXPECT_EQ(r.NumAllRows, 3);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kPoints);
  EXPECT_NE(r.SlipArrowOverlay, kFalse16);
  EXPECT_EQ(r.SecondaryOverlay, 0);
  EXPECT_EQ(r.SlipArrowMode, 1);
  EXPECT_NE(r.UseSecondary, kFalse16);
  // Only the second call leaves a trace, as the cancelled one reached no hook. The toggle comes
  // before the replot, and no separate data type switch follows it.
  EXPECT_EQ(calls, (std::vector<std::string>{"toggle", "replot"}));
}

TEST_F(SecondaryOverlays, ArrowsOnPlanesLeaveExactlyOneOverlayOfTheMainRows) {
  AddOrdinaryOverlay();
  AddOrdinaryOverlay();
  OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);  // more than one overlay: refused
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("You already have more than one overlayed dataset", 0), 0u);
  // Brings the plot down to one ordinary overlay, the most that arrows on planes accept.
  RemoveLastOverlay(1);

  // The first pass replaces the ordinary overlay, the second the one made by the first. Both must
  // end at 3 + 3 rows; a copy added without removing the old one would give more.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    calls.clear();
    OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);
    const PlotRecord& r = Rec();
    // The one box is still the refusal from before the loop.
    EXPECT_EQ(boxes.shown.size(), 1u);  // no question, either time
    EXPECT_EQ(r.Overlays(0, 0), 1);
    EXPECT_EQ(r.Overlays(1, 0), 3);
    EXPECT_EQ(r.Overlays(1, 1), 2);
    EXPECT_EQ(r.NumAllRows, 6);
    EXPECT_EQ(App().plots.grdData(1).Rows(), 7);
    EXPECT_EQ(r.SymbolMode, SymbolMode::kGreatCircles);
    EXPECT_EQ(r.SecondaryOverlay, 1);
    EXPECT_EQ(r.SlipArrowMode, 2);
    EXPECT_NE(r.SlipArrowOverlay, kFalse16);
    EXPECT_NEAR(GridValue(6, 3), 25 * kDeg, 1e-6);
  }
  // The second time the symbol mode was reset to great circles first.
  EXPECT_EQ(calls, (std::vector<std::string>{"mode0", "replot"}));
}

// An overlay counts its rows in 16 bits: the copying stops with its message
// at the most it counts, so that no copy stays behind in the grid once the
// overlay is taken off.
TEST_F(SecondaryOverlays, CopiesStopAtTheMostRowsAnOverlayCounts) {
  // Adds 32766 rows to the three of the set-up, making 32769, two more than a 16-bit count can
  // hold. The remainder keeps directions within 0 to 359.
  for (int32_t i = 4; i <= INT16_MAX + 2; ++i) AddRow(30, i % 360, 20, i % 360);
  const int32_t rows = Rec().NumRows;
  for (const bool arrows : {false, true}) {
    SCOPED_TRACE(arrows ? "slip arrows on planes" : "the secondary data overlaid");
    boxes.shown.clear();
    if (arrows)
      OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);
    else
      PlotSecondaryData();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "An error has been encountered. Not all the data will be plotted");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    const PlotRecord& r = Rec();
    EXPECT_EQ(r.Overlays(0, 0), 1);
    EXPECT_EQ(r.Overlays(1, 0), INT16_MAX);
    // 32769 main rows and 32767 copies make 65536, so the total has to be held in more than 16
    // bits.
    EXPECT_EQ(r.NumAllRows, rows + INT16_MAX);
    EXPECT_EQ(App().plots.grdData(1).Rows(), rows + INT16_MAX + 1);
    // Removal can go only by the overlay's own count. Had more rows been copied than it counts,
    // the surplus would show up in the two checks below.
    RemoveLastOverlay(1);
    EXPECT_EQ(r.NumAllRows, rows);
    EXPECT_EQ(App().plots.grdData(1).Rows(), rows + 1);
  }
}

// The overlay left by the first call belongs to the arrows themselves, so the second may drop it
// without the question an ordinary overlay raises.
TEST_F(SecondaryOverlays, ArrowsOnPolesAfterAnArrowOverlayAskNothing) {
  OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);
  OverlaySecondaryOnPrimary(kSlipArrowsOnPoles);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Rec().Overlays(0, 0), 0);
  EXPECT_EQ(Rec().SymbolMode, SymbolMode::kPoints);
  EXPECT_EQ(Rec().SlipArrowMode, 3);
}

TEST_F(SecondaryOverlays, TheDataTypeFollowsThePresentation) {
  using P = PrimaryDataType;
  using S = SecondaryDataType;
  using D = DataType;
  // One starting state, the act's mode, the queued answers and the expected hook calls. An empty
  // list of calls stands for an act that was cancelled.
  struct Case {
    bool showsSecondary;
    DataType dataType;
    PrimaryDataType primary;
    SecondaryDataType secondary;
    int16_t mode;
    std::vector<MsgAnswer> answers;
    std::vector<std::string> calls;
    bool useSecondaryAfter;
  };
  // In the recorded names, type1 is planes and type3 polar lines. The first case shows that a
  // toggle back to the primary data needs no type call, even with lines as the current type; the
  // fifth, already on the primary data but typed as lines, does need type1.
  const std::vector<Case> cases = {
      {true,
       D::kLines,
       P::kPlanes,
       S::kLine,
       kSlipArrowsOnPlanes,
       {},
       {"toggle", "mode0", "replot"},
       false},
      {true, D::kLines, P::kPlanes, S::kLine, kSlipArrowsAlone, {}, {"type3", "replot"}, true},
      {true, D::kPolarLines, P::kPlanes, S::kLine, kSlipArrowsAlone, {}, {"replot"}, true},
      {false, D::kPlanes, P::kPlanes, S::kLine, kSlipArrowsOnPoles, {}, {"replot"}, false},
      {false, D::kLines, P::kPlanes, S::kLine, kSlipArrowsOnPoles, {}, {"type1", "replot"}, false},
      // A question answered OK switches to planes even when they are shown.
      {false,
       D::kPlanes,
       P::kLines,
       S::kLine,
       kSlipArrowsOnPoles,
       {MsgAnswer::Ok},
       {"type1", "replot"},
       false},
      {false,
       D::kPlanes,
       P::kPlanes,
       S::kPlane,
       kSlipArrowsOnPoles,
       {MsgAnswer::Ok},
       {"type1", "replot"},
       false},
      {false, D::kPlanes, P::kLines, S::kLine, kSlipArrowsOnPoles, {MsgAnswer::Cancel}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.showsSecondary) + " " + std::to_string(Code(c.dataType)) + " " +
                 std::to_string(Code(c.primary)) + " " + std::to_string(c.mode));
    PlotRecord& r = Rec();
    // The cases share one plot, so these fields are put back by hand before each act.
    r.UseSecondary = TruthFlag(c.showsSecondary);
    r.DataType = c.dataType;
    r.PrimaryDataType = c.primary;
    r.SecondaryDataType = c.secondary;
    r.SymbolMode = SymbolMode::kPoints;
    r.SlipArrowMode = 0;
    r.Overlays(0, 0) = 0;
    r.NumAllRows = 3;
    calls.clear();
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    OverlaySecondaryOnPrimary(c.mode);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(r.UseSecondary != kFalse16, c.useSecondaryAfter);
    // After a cancel the primary type stays at lines and the arrow mode at 0, so these two checks
    // hold only for acts that went through.
    if (!c.calls.empty()) {
      EXPECT_EQ(r.PrimaryDataType, PrimaryDataType::kPlanes);
      // The stored mode is the argument plus one, which keeps 0 free for a plot without arrows:
      // arrows alone, passed as 0, are stored as 1.
      EXPECT_EQ(r.SlipArrowMode, c.mode + 1);
    }
  }
}

// Every question comes before anything changes: Cancel at the last leaves the
// overlay and the primary type as they were.
TEST_F(SecondaryOverlays, ACancelledQuestionLeavesTheOverlayInPlace) {
  AddOrdinaryOverlay();
  Rec().PrimaryDataType = PrimaryDataType::kLines;
  const std::vector<std::string> rows = GridRows();
  // OK goes to the overlay question and Cancel to the one about the primary type, so the overlay
  // has been agreed to but must not have been removed yet.
  boxes.answers = {MsgAnswer::Ok, MsgAnswer::Cancel};
  OverlaySecondaryOnPrimary(kSlipArrowsOnPoles);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text,
            "This will remove the overlayed data in this plot.\r\n\r\nDo you want to continue?");
  EXPECT_EQ(boxes.shown[1].text,
            "You have indicated that your Primary data are not Planes as required by this "
            "option\r\n\r\nDo you want to continue and treat these data as Planes anyway?");
  EXPECT_EQ(Rec().Overlays(0, 0), 1);
  EXPECT_EQ(Rec().Overlays(1, 0), 1);
  EXPECT_EQ(Rec().NumAllRows, 4);
  EXPECT_EQ(GridRows(), rows);
  EXPECT_EQ(Rec().PrimaryDataType, PrimaryDataType::kLines);
  EXPECT_TRUE(calls.empty());
}

// A switch of the set shown, or of the data type, that the act needs and that
// is refused (at its own question) ends the act with the plot as it was: the
// set and type shown, the symbols, the overlay taken off for the switch.
struct RefusedSwitch {
  // Names the case in failure output.
  const char* name;
  bool showsSecondary;
  DataType dataType;
  PrimaryDataType primary;
  // Whether an ordinary overlay is added before the act, so that the act has something to put
  // back.
  bool overlay;
  int16_t mode;
  // The refused switch alone: a mode change or replot after it would make the list longer and fail
  // the case.
  std::vector<std::string> calls;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const RefusedSwitch& c, std::ostream* out) { *out << c.name; }

const RefusedSwitch kRefusedSwitches[] = {
    {"to the slip lines, an overlay taken off first",
     false,
     DataType::kPlanes,
     PrimaryDataType::kPlanes,
     true,
     kSlipArrowsAlone,
     {"toggle"}},
    {"back to the planes, an overlay taken off first",
     true,
     DataType::kLines,
     PrimaryDataType::kPlanes,
     true,
     kSlipArrowsOnPoles,
     {"toggle"}},
    {"back to the planes under arrows that replace an overlay",
     true,
     DataType::kLines,
     PrimaryDataType::kPlanes,
     true,
     kSlipArrowsOnPlanes,
     {"toggle"}},
    {"slip lines to polar lines",
     true,
     DataType::kLines,
     PrimaryDataType::kPlanes,
     false,
     kSlipArrowsAlone,
     {"type3"}},
    {"primary lines to planes",
     false,
     DataType::kLines,
     PrimaryDataType::kLines,
     false,
     kSlipArrowsOnPlanes,
     {"type1"}},
    {"primary lines to planes under arrows that replace an overlay",
     false,
     DataType::kLines,
     PrimaryDataType::kLines,
     true,
     kSlipArrowsOnPlanes,
     {"type1"}},
};

// Adding WithParamInterface to the existing fixture gives the parameterised test the same plot and
// recorders.
class RefusedSwitches : public SecondaryOverlays,
                        public ::testing::WithParamInterface<RefusedSwitch> {};

TEST_P(RefusedSwitches, EndTheActWithThePlotAsItWas) {
  const RefusedSwitch& c = GetParam();
  PlotRecord& r = Rec();
  r.UseSecondary = TruthFlag(c.showsSecondary);
  r.DataType = c.dataType;
  r.PrimaryDataType = c.primary;
  // No arrow presentation ends in contours; they set points or great circles. A symbol mode
  // written before the refusal would therefore be noticed.
  r.SymbolMode = SymbolMode::kContours;
  if (c.overlay) AddOrdinaryOverlay();
  // A copy is needed because r refers to the live record, and comparing that with itself would
  // prove nothing. It is taken after the overlay is added, so the overlay is part of the state to
  // be kept.
  const PlotRecord before = r;
  const std::vector<std::string> rows = GridRows();
  refuseSwitch = true;
  // No answers are queued, so any question on the way gets the fake's default, which must let the
  // act reach the switch it is refused.
  OverlaySecondaryOnPrimary(c.mode);
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(r.UseSecondary, before.UseSecondary);
  EXPECT_EQ(r.DataType, before.DataType);
  EXPECT_EQ(r.PrimaryDataType, before.PrimaryDataType);
  EXPECT_EQ(r.SymbolMode, SymbolMode::kContours);
  EXPECT_EQ(r.NeedsRecalc, before.NeedsRecalc);
  EXPECT_EQ(r.Overlays, before.Overlays);
  EXPECT_EQ(r.NumAllRows, before.NumAllRows);
  EXPECT_EQ(r.SlipArrowMode, 0);
  EXPECT_EQ(r.SlipArrowOverlay, kFalse16);
  EXPECT_EQ(r.SecondaryOverlay, 0);
  // Compares the texts too, since an overlay put back with the right number of rows but other
  // contents would pass the count checks.
  EXPECT_EQ(GridRows(), rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSwitches, ::testing::ValuesIn(kRefusedSwitches));

}  // namespace
}  // namespace tv
