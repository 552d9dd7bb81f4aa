/*
 * Runs PlotRoseDiagram on small data sets whose sectors can be worked out by hand and checks every
 * trace it leaves: the order of hook calls, the shapes drawn, the message boxes, and the scales
 * and totals in the plot record. Passing true asks for a fresh calculation, while false redraws
 * from the sector table when that table belongs to the current plot and has been scaled. A
 * RoseCode is read as ten times a classification mode plus a rose type, so 21 is type 1 classified
 * by types. The sector table, flags and dialog are shared through global accessors, so several
 * tests reset them between runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RosePlotFixture.h"
#include "density/StatisticsBoxes.h"
#include "replot/Replot.h"
#include "rose/RoseCode.h"
#include "rose/RosePlot.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

class RosePlot : public RoseTest {
 protected:
  // A rose of this code, its types classed as "vein", drawn afresh with the
  // rose dialog open.
  void StartClassifiedRose(int16_t code) {
    // Boxes and calls are emptied so that each case of a loop sees only its own messages.
    fake.boxes.shown.clear();
    calls.clear();
    if (RoseDialog().IsLoaded()) RoseDialog().Unload();  // its controls as made
    // With the dialog marked open, a fall-back also disables the choices the data cannot serve,
    // which Restricted then reads.
    App().rose.gRoseDialogOpen = kTrue16;
    Record().RoseCode = code;
    Record().ClassTable(1, 0) = Tagged(int16_t{1});
    Record().ClassTable(2, 1) = Tagged("vein");
  }
  // What the open dialog took away after a fall-back: "values" (the value rose
  // types and the classification by ranges), "types" (the classification by
  // types), both, or "".
  static std::string Restricted() {
    const RoseDialogModel& d = RoseDialog();
    // "values" needs all six controls disabled; one that is still enabled leaves the word out.
    bool values = !d.optRoseClassif(1).enabled;
    for (int i = 1; i <= 5; ++i) values = values && !d.optRoseType(i).enabled;
    return std::string(values ? "values" : "") + (d.optRoseClassif(2).enabled ? "" : "types");
  }
};

// The "info:" prefix comes from the fixture's showInfoLine hook, so this matches a whole entry in
// calls.
const char kBusy[] = "info:Please wait - calculating rose diagram sectors";

TEST_F(RosePlot, DrawsSectorsStatisticsPetalsScaleAndTheRestInOrder) {
  SetTrends({11, 12, 40, 100});
  PlotRoseDiagram(true);
  // Stops the test here if calls is too short, since the index size() - 2 below would otherwise
  // run out of range.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front(), kBusy);
  EXPECT_EQ(calls[calls.size() - 2], "dialog");
  EXPECT_EQ(calls.back(), "info:");
  // The statistics report the interval the scale settled; the legend names the rose.
  EXPECT_NE(StatisticsBoxText(1, 0).find("Scale: tick interval = 10%"), std::string::npos);
  EXPECT_GE(Count("box0"), 1);
  const auto legendTexts = legendPicture.Texts();
  EXPECT_NE(std::find(legendTexts.begin(), legendTexts.end(), "Data Frequency-Azimuth"),
            legendTexts.end());
  const PlotRecord& r = Record();
  EXPECT_EQ(r.RoseTypeStats(rkFrequency, rsTotal), 4);
  EXPECT_GT(r.MeanResultantLength[0], 0);
  // Scale cells of layer 0: the largest sector of 2 among 4 data.
  EXPECT_EQ(r.RoseScaleValues(0, 0), 50);
  EXPECT_EQ(r.RoseScaleValues(0, 1), 2);
  // Column 0 goes with percentages and column 1 with counts. 50 times 20 and 2 times 500 both come
  // to 1000, so either column gives the largest sector the same length.
  EXPECT_EQ(r.RoseScale(0, 1), 500);
  EXPECT_EQ(r.RoseScale(0, 0), 20);
  // The fixture asked for "circauto"; the plot replaces it with the interval it settled on, here
  // 10.
  EXPECT_EQ(r.RoseScaleSpec, "circ10");
  EXPECT_EQ(picture.Count(DrawKind::Pie), 6u);     // three sectors, axial
  EXPECT_EQ(picture.Count(DrawKind::Circle), 5u);  // scale 10..40 and the outer circle
  EXPECT_TRUE(App().rose.gPetalRadii.cells().empty());
}

// A rose whose data are all gone draws nothing and clears what they left:
// the legend's key and both statistics boxes.
TEST_F(RosePlot, APlotWithoutDataDrawsNothingAndClearsItsLegendAndStatistics) {
  SetTrends({11, 12, 40, 100});
  Record().ViewOptions[5] = kTrue16;
  PlotRoseDiagram(true);
  // These two asserts show that the first plot left something to clear. Without them the checks
  // below would also pass if nothing had ever been drawn.
  ASSERT_TRUE(StatisticsBoxVisible(1, 0));
  ASSERT_FALSE(legendPicture.Texts().empty());
  SetTrends({});
  picture.Clear();
  legendPicture.Clear();
  calls.clear();
  PlotRoseDiagram(true);
  EXPECT_TRUE(picture.Calls().empty());
  ASSERT_EQ(legendPicture.Calls().size(), 1u);
  EXPECT_EQ(legendPicture.Calls()[0].kind, DrawKind::Cls);
  for (int box : {0, 1}) {
    EXPECT_EQ(StatisticsBoxText(1, box), "") << box;
    EXPECT_FALSE(StatisticsBoxVisible(1, box)) << box;
  }
  // Neither the dialog nor the busy text appears, so an empty plot stops before the calculation
  // starts.
  EXPECT_EQ(Count("dialog"), 0);
  EXPECT_EQ(Count(kBusy), 0);
}

TEST_F(RosePlot, ReplotIntoWindowReusesTheTableButBuildsAnUnscaledOne) {
  SetTrends({10, 40});
  // 42 is a marker: it survives only if the statistics are not calculated.
  Record().MeanResultantLength[0] = 42;
  PlotRoseDiagram(false);  // never scaled: build, but no statistics
  EXPECT_EQ(calls.front(), kBusy);
  EXPECT_EQ(calls.back(), "info:");
  EXPECT_EQ(Record().MeanResultantLength[0], 42);
  EXPECT_NE(Record().RoseScale(0, 0), 0);

  calls.clear();
  PlotRoseDiagram(false);  // scaled: drawn from the table as it is
  EXPECT_EQ(Count(kBusy), 0);
  // The picture is not cleared between the runs. Two sectors drawn axially make 4 pies a run, so 8
  // shows that the second run drew as well.
  EXPECT_EQ(picture.Count(DrawKind::Pie), 8u);
}

TEST_F(RosePlot, AnotherPlotsTableIsNeverDrawnForThisOne) {
  SetTrends({10, 11, 12}, 1);
  SetTrends({200}, 2);
  PlotRoseDiagram(true);
  App().plots.gCurrentPlot = 2;
  PlotRoseDiagram(true);
  App().plots.gCurrentPlot = 1;
  calls.clear();
  picture.Clear();
  // Plot 1 is already scaled, but the shared table now holds plot 2's single trend. The busy text
  // and a total of 3 instead of 1 show that the table was rebuilt.
  PlotRoseDiagram(false);
  EXPECT_EQ(Count(kBusy), 1);
  EXPECT_EQ(App().rose.gSectorTotals(0, 0), 3);
}

TEST_F(RosePlot, CancellingTheOddSectorQuestionLeavesTheFrameAlone) {
  SetTrends({10, 40});
  // 7 divides neither 180 nor 360 evenly, which brings up the question answered with Cancel below.
  Record().SectorSize = 7;
  Record().KappaEstimate = 5;
  fake.boxes.answers = {MsgAnswer::Cancel};
  PlotRoseDiagram(true);
  EXPECT_TRUE(picture.Calls().empty());
  EXPECT_EQ(Record().KappaEstimate, 5);
  // Comparing the whole list also proves that no statistics box was set and no dialog shown, while
  // the busy text was still cleared.
  EXPECT_EQ(calls, (std::vector<std::string>{kBusy, "info:"}));
}

TEST_F(RosePlot, MissingValuesFallBackToAFrequencyRose) {
  // Every datum carries a type and no number: the dialog offers the
  // classification by types unless it is taken away.
  struct Case {
    int16_t code;
    const char* text;
    const char* restrict;
  } cases[] = {
      {1,
       "No appended value data were found in this data set.\r\nThese data will only be plotted "
       "as Frequency-Azimuth roses.",
       "values"},
      {4,
       "No appended type data were found in this data set.\r\nThese data will only be plotted "
       "as Frequency-Azimuth roses.",
       "values"},
      {11,
       "No appended value data were found in this data set.\r\n(Try checking your "
       "classification range settings)\r\nThese data will only be plotted as Frequency-Azimuth "
       "roses.",
       "values"},
      {21,
       "No appended type data were found in this data set.\r\n(Try checking your "
       "classification range settings)\r\nThese data will only be plotted as Frequency-Azimuth "
       "roses.",
       "valuestypes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    StartClassifiedRose(c.code);
    // "joint" is not the class "vein" set up by StartClassifiedRose, so code 21 finds no type data
    // although the datum carries a type.
    SetData({{45, 10, static_cast<float>(kMissing), "joint"}});
    PlotRoseDiagram(true);
    ASSERT_EQ(fake.boxes.shown.size(), 1u);
    EXPECT_EQ(fake.boxes.shown[0].text, c.text);
    EXPECT_EQ(fake.boxes.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(fake.boxes.shown[0].title, "Tarvelin, ver 9.5.1");
    EXPECT_EQ(Record().RoseCode, 0);
    EXPECT_EQ(Restricted(), c.restrict);
    EXPECT_EQ(Record().RoseTypeStats(rkFrequency, rsTotal), 1);  // drawn as a frequency rose
  }
  // A frequency or mean value rose with a total of 0 raises nothing by itself.
  fake.boxes.shown.clear();
  Record().RoseCode = 2;
  SetTrends({10});
  PlotRoseDiagram(true);
  EXPECT_TRUE(fake.boxes.shown.empty());
  EXPECT_EQ(Record().RoseCode, 2);
}

TEST_F(RosePlot, ARoseByTypesWhoseValuesSumTo0IsKeptWhenItsTypesAreThere) {
  struct Case {
    const char* name;
    int16_t code;
    std::vector<Datum> data;
    const char* restrict;  // nullptr: no message, the rose keeps its code
  } cases[] = {
      {"mean values all 0", 22, {{45, 10, 0.0f, "vein"}, {45, 100, 0.0f, "vein"}}, nullptr},
      {"sector means cancelling", 22, {{45, 10, 4.0f, "vein"}, {45, 100, -4.0f, "vein"}}, nullptr},
      // A value rose whose total is 0 still falls back, for its values only.
      {"values cancelling", 21, {{45, 10, 4.0f, "vein"}, {45, 100, -4.0f, "vein"}}, "values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartClassifiedRose(c.code);
    SetData(c.data);
    PlotRoseDiagram(true);
    if (!c.restrict) {
      // The streamed text is evaluated only when the check fails, and then the list is not empty,
      // so front() is valid.
      EXPECT_TRUE(fake.boxes.shown.empty()) << fake.boxes.shown.front().text;
      EXPECT_EQ(Record().RoseCode, c.code);
      EXPECT_EQ(Restricted(), "");
    } else {
      ASSERT_EQ(fake.boxes.shown.size(), 1u);
      // rfind with position 0 can match only at the start, so this tests how the message begins.
      EXPECT_EQ(fake.boxes.shown[0].text.rfind("No appended value data", 0), 0u)
          << fake.boxes.shown[0].text;
      EXPECT_EQ(Restricted(), c.restrict);
      EXPECT_EQ(Record().RoseCode, 0);
    }
  }
}

TEST_F(RosePlot, TheDecimalWarningComesOncePerRun) {
  Record().RoseCode = 10;
  Record().ClassTable(0, 0) = Tagged(int16_t{1});
  Record().ClassTable(0, 1) = Tagged(0.0);
  Record().ClassTable(0, 11) = Tagged(100.0);
  SetData({{45, 10, 5}, {45, 20, 6}, {45, 30, 7}});
  Record().DecimalSuspect = 1;
  // 2 of the 3 data are counted as classified, which gives the 66.7 in the message.
  Record().NumClassified = 2;  // 66.7 per cent
  PlotRoseDiagram(true);
  ASSERT_EQ(fake.boxes.shown.size(), 1u);
  EXPECT_EQ(fake.boxes.shown[0].title, "");
  EXPECT_EQ(fake.boxes.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(fake.boxes.shown[0].text,
            "Only 66.7% of your Appended data contributed valid values to the classification. "
            "\r\nThe problem appears to be that the decimal values in your Appended data do not "
            "appear to use comma decimal delimiters consistent with your Windows Regional "
            "Settings.\r\nIf this is a problem then you either need to change the delimiter in "
            "your data or reset the Regional Settings from the Windows Control Panel.");
  PlotRoseDiagram(true);
  EXPECT_EQ(fake.boxes.shown.size(), 1u);

  // Clearing this flag lets the warning come again, so the silence below is due to 7 of 10
  // reaching the 70 per cent limit and not to the once-per-run rule.
  App().rose.gRoseFlags[0] = kFalse16;
  SetData({{45, 10, 5},
           {45, 20, 6},
           {45, 30, 7},
           {45, 40, 8},
           {45, 50, 9},
           {45, 60, 9},
           {45, 70, 9},
           {45, 80, 9},
           {45, 90, 9},
           {45, 100, 9}});
  Record().DecimalSuspect = 2;
  Record().NumClassified = 7;  // exactly 70 per cent: no warning
  PlotRoseDiagram(true);
  EXPECT_EQ(fake.boxes.shown.size(), 1u);
}

TEST_F(RosePlot, OverlaidRosesScaleAndDrawEveryLayer) {
  Record().RoseCode = 6;
  Record().DataType = DataType::kPolarLines;
  SetData({{45, 10, 2, "3"}, {45, 100, 1, "5"}});
  // -1 marks cells the plot has not written, so a layer that was skipped shows up in the loop
  // below.
  Record().RoseScale.fill(-1);
  Record().RoseScaleValues.fill(-1);
  PlotRoseDiagram(true);
  for (int layer = 0; layer <= 2; ++layer) {
    EXPECT_NE(Record().RoseScale(layer, 1), -1) << layer;
    EXPECT_NE(Record().RoseScaleValues(layer, 1), -1) << layer;
  }
  // Layer 2 frequencies (largest 2 of 3), layer 1 speeds (5 of 8), layer 0 energies.
  EXPECT_EQ(Record().RoseScaleValues(2, 1), 2);
  EXPECT_EQ(Record().RoseScaleValues(1, 1), 5);
  // Here 125 is the speed 5 cubed, at a frequency of 1. The other datum reaches at most 2 times
  // 27, or 54.
  EXPECT_EQ(Record().RoseScaleValues(0, 1), 125);
  // Two sectors in each of three layers make 6. Polar lines are drawn once, not axially, or the
  // count would be 12.
  EXPECT_EQ(picture.Count(DrawKind::Pie), 6u);
  EXPECT_EQ(App().rose.gRoseFlags[2], kFalse16);

  for (int16_t code : {7, 8}) {
    Record().RoseCode = code;
    // No texts are given, so SetData overwrites the type cells left from code 6 with empty
    // strings. Codes 7 and 8 use layers 0 and 1 only, and layer 2 must keep its marker.
    SetData({{45, 10, 2}, {45, 100, 1}});
    Record().RoseScale.fill(-1);
    PlotRoseDiagram(true);
    EXPECT_NE(Record().RoseScale(1, 1), -1) << code;
    EXPECT_NE(Record().RoseScale(0, 1), -1) << code;
    EXPECT_EQ(Record().RoseScale(2, 1), -1) << code;
  }
}

TEST_F(RosePlot, PrintingRecomputesPrintsTheHeaderAndLeavesTheDialog) {
  SetTrends({10, 40});
  RecordingSurface page;
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  PlotRoseDiagram(true);
  EXPECT_EQ(Count("header"), 1);
  EXPECT_EQ(Count("dialog"), 0);
  EXPECT_EQ(calls.back(), "info:");
  EXPECT_GT(page.Count(DrawKind::Pie), 0u);
  // Everything went to the page: the screen picture must stay untouched while printing.
  EXPECT_TRUE(picture.Calls().empty());
  // The page is a local object and the stereonet state outlives it, so the pointer has to be
  // dropped before the test returns.
  App().stereonet.gPrinting = false;
  App().stereonet.printerPage = nullptr;
}

TEST_F(RosePlot, TheReplotReachesTheDriver) {
  // Installs the program's own hooks over those of the fixture, so the check rests on the picture
  // and not on calls.
  InstallCoreHooks(App().hooks);
  SetTrends({10});
  ReplotActivePlot(true);
  EXPECT_GT(picture.Count(DrawKind::Pie), 0u);
}

TEST_F(RosePlot, BadStoredCodesNeverFail) {
  SetTrends({10, 20});
  // Types outside 0..8 draw no petals; a classification mode beyond 2 classifies nothing.
  for (int16_t code : {9, -3, 35, 32767}) {
    SCOPED_TRACE(code);
    picture.Clear();
    Record().RoseCode = code;
    PlotRoseDiagram(true);
    EXPECT_EQ(picture.Count(DrawKind::Pie), code == 9 || code == -3 ? 0u : 4u);
    EXPECT_EQ(calls.back(), "info:");
  }
}

}  // namespace
}  // namespace tv
