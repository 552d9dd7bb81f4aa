#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisPlots.h"
#include "analysis/SecondaryOverlays.h"
#include "data/PlotSlots.h"
#include "platform/testing/FakePlatform.h"

namespace tv {
namespace {

using namespace analysis_plots;

class SecondaryOverlays : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    Hooks& h = App().hooks;
    h.replotActivePlot = [this](bool recalc) { calls.push_back(recalc ? "replot+" : "replot"); };
    h.toggleSecondaryData = [this] { calls.push_back("toggle"); };
    h.setPlotDataType = [this](DataType t) { calls.push_back("type" + std::to_string(Code(t))); };
    h.setPlotSymbolMode = [this](int16_t m) { calls.push_back("mode" + std::to_string(m)); };
    MakePairedPlot(PrimaryDataType::kPlanes, SecondaryDataType::kLine);
    AddRow(60, 90, 60, 90);
    const int32_t deleted = AddRow(40, 10, 40, 10);
    App().plots.Points(1).gDataDip(deleted) = kNoOrientation;
    AddRow(30, 300, 25, 280);
  }
  // The texts of grid row `row`: x, y, plunge.
  std::string GridRow(int32_t row) {
    const DataGrid& g = App().plots.grdData(1);
    return g.TextMatrix(row, 1) + " " + g.TextMatrix(row, 2) + " " + g.TextMatrix(row, 3);
  }
  void AddOrdinaryOverlay() {
    PlotRecord& r = Rec();
    const int16_t k = ++r.Overlays(0, 0);
    testing_plot::AddPoint(10, 10, kNoOrientation, kNoOrientation, true, {}, false);
    r.Overlays(k, 0) = 1;
    r.Overlays(k, 1) = 1;
  }

  std::vector<std::string> calls;
};

TEST_F(SecondaryOverlays, TheOverlayCopiesEveryRowAsItsSecondaryOrientation) {
  PlotSecondaryData();
  const PlotRecord& r = Rec();
  EXPECT_EQ(r.Overlays(0, 0), 1);
  EXPECT_EQ(r.Overlays(1, 0), 3);
  EXPECT_EQ(r.Overlays(1, 1), 3);  // lines as points
  EXPECT_EQ(r.SecondaryOverlay, 1);
  EXPECT_EQ(r.NumAllRows, 6);
  EXPECT_EQ(r.NumRows, 3);
  PointArrays& p = App().plots.Points(1);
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
  Rec().Overlays(0, 0) = kMaxOverlays;
  PlotSecondaryData();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text.rfind("You can't overlay more than 20 datasets", 0), 0u);
  EXPECT_EQ(Rec().Overlays(0, 0), kMaxOverlays);
  EXPECT_EQ(Rec().NumAllRows, 3);
  EXPECT_TRUE(calls.empty());

  Rec().SecondaryDataType = SecondaryDataType::kNone;
  Rec().Overlays(0, 0) = 0;
  PlotSecondaryData();
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(Rec().Overlays(0, 0), 0);
}

TEST_F(SecondaryOverlays, ArrowsAloneAskBeforeTakingAnOrdinaryOverlayOff) {
  AddOrdinaryOverlay();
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
  EXPECT_EQ(calls, (std::vector<std::string>{"toggle", "replot"}));
}

TEST_F(SecondaryOverlays, ArrowsOnPlanesLeaveExactlyOneOverlayOfTheMainRows) {
  AddOrdinaryOverlay();
  AddOrdinaryOverlay();
  OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);  // more than one overlay: refused
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("You already have more than one overlayed dataset", 0), 0u);
  RemoveLastOverlay(1);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    calls.clear();
    OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);
    const PlotRecord& r = Rec();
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
    if (!c.calls.empty()) {
      EXPECT_EQ(r.PrimaryDataType, PrimaryDataType::kPlanes);
      EXPECT_EQ(r.SlipArrowMode, c.mode + 1);
    }
  }
}

TEST_F(SecondaryOverlays, ACancelledQuestionKeepsTheOverlayAlreadyTakenOff) {
  AddOrdinaryOverlay();
  Rec().PrimaryDataType = PrimaryDataType::kLines;
  boxes.answers = {MsgAnswer::Ok, MsgAnswer::Cancel};
  OverlaySecondaryOnPrimary(kSlipArrowsOnPoles);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text,
            "You have indicated that your Primary data are not Planes as required by this "
            "option\r\n\r\nDo you want to continue and treat these data as Planes anyway?");
  EXPECT_EQ(Rec().Overlays(0, 0), 0);
  EXPECT_EQ(Rec().NumAllRows, 3);
  EXPECT_EQ(Rec().PrimaryDataType, PrimaryDataType::kLines);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace tv
