/*
 * Exercises two editing entry points on a scripted plot: AddStereoPointData, which adds a typed
 * orientation to the current plot, and ParseGirdleTextBox, which turns the text of a girdle box
 * into a row of the plot's girdle table. The tests build a plot through the fixture, queue answers
 * for message boxes where questions are expected, make the call, then compare the record, the
 * point arrays and the messages shown. Refused or declined additions must leave the checked counts
 * and links as they were. Rows of the point arrays count from 1, so after a successful addition
 * NumAllRows is also the index of the new point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "EditFixture.h"
#include "data/PointArrays.h"
#include "editing/AddedData.h"
#include "geometry/Constants.h"

namespace tv {
namespace {

using namespace edit_test;

class AddedDataTest : public EditFixture {
 protected:
  // Looks up the current plot on each call, so it still fits after a test has made another plot.
  PointArrays& Points() { return App().plots.Points(App().plots.gCurrentPlot); }
  std::vector<ScriptedMessageBoxes::Shown>& Shown() { return boxes.shown; }
};

TEST_F(AddedDataTest, APointJoinsTheMainDataAndIsDrawnAtOnce) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(10, 20, kNoOrientation, kNoOrientation, false);
  // Counted after the set-up, so a higher count later can only come from drawing the new point.
  const std::size_t drawn = Picture().Calls().size();
  AddStereoPointData("30", "120");
  const PlotRecord& r = Record();
  EXPECT_EQ(r.NumData, 2);
  EXPECT_EQ(r.NumRows, 2);
  EXPECT_EQ(r.NumAllRows, 2);
  EXPECT_EQ(r.Changed, kTrue16);
  EXPECT_EQ(r.NeedsRecalc, kTrue16);
  EXPECT_NEAR(Points().gDataDip(2), 30, 1e-4);
  EXPECT_NEAR(Points().gDataAz(2), 120, 1e-4);
  EXPECT_GT(Picture().Calls().size(), drawn);
  EXPECT_TRUE(Shown().empty());
}

// One run of the dialogue: the answers in the order they are given, how many questions must
// appear, and whether the point ends up in the plot.
struct BrokenLinkCase {
  std::vector<MsgAnswer> answers;
  std::size_t questions;
  bool added;
};
// In the second row the first question is confirmed and the second declined, which must still
// leave the plot untouched. In the third, a No to the first question keeps the second from being
// asked.
const BrokenLinkCase kBrokenLinks[] = {
    {{MsgAnswer::Yes, MsgAnswer::Yes}, 2, true},
    {{MsgAnswer::Yes, MsgAnswer::No}, 2, false},
    {{MsgAnswer::No}, 1, false},
};

class LinkedAndKinematicPlots : public AddedDataTest,
                                public ::testing::WithParamInterface<BrokenLinkCase> {};

TEST_P(LinkedAndKinematicPlots, LinkedAndKinematicPlotsAskBothQuestionsBeforeChangingAnything) {
  const BrokenLinkCase& c = GetParam();
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  for (int i = 0; i < 3; ++i) AddPoint(10 * i, 20, kNoOrientation, kNoOrientation, false);
  PlotRecord& r = Record();
  r.NumData = 2;  // the P axes; the third row is a T axis
  r.LinkedToMapInfo = kTrue16;
  r.AxisLabel = "P & T";
  boxes.answers.assign(c.answers.begin(), c.answers.end());
  AddStereoPointData("30", "120");
  // Stops here on a wrong count, because the checks below index into the list.
  ASSERT_EQ(Shown().size(), c.questions);
  EXPECT_EQ(Shown()[0].text,
            "If you manually add points to this plot you will break its link to the MapInfo "
            "Table\r\nContinue and add the new data point?");
  EXPECT_EQ(Shown()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(Shown()[0].buttons, MsgButtons::YesNo);
  if (c.questions > 1) {
    EXPECT_EQ(Shown()[1].text,
              "If you manually add points to this plot of kinematic axes you will break its "
              "link to the parent fault data plot.\r\nThe P & T data will then be treated as a "
              "single dataset of lines.\r\nContinue and add the new data point?");
  }
  // The link to the table survives a Yes followed by a No, so it may be cleared only once both
  // questions are confirmed.
  EXPECT_EQ(r.LinkedToMapInfo, c.added ? kFalse16 : kTrue16);
  EXPECT_EQ(r.AxisLabel, c.added ? "" : "P & T");
  // Confirmed: all rows are one data set before the new point counts.
  EXPECT_EQ(r.NumData, c.added ? 4 : 2);
  EXPECT_EQ(r.NumAllRows, c.added ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedAndKinematicPlots, ::testing::ValuesIn(kBrokenLinks));

TEST_F(AddedDataTest, APointOnAPlotWithOverlaysJoinsTheLastOverlayAsALine) {
  NewPlot(PlotType::kEqualArea, DataType::kPlanes);
  AddPoint(30, 120);
  AddOverlay({{40, 200}}, 0);
  PlotRecord& r = Record();
  // This and the two data type settings below start at values other than the expected ones, so the
  // checks can tell that the call changed them.
  r.SecondaryOverlay = 1;
  App().settings.gPrimaryDataType = PrimaryDataType::kPlanes;
  App().settings.gSecondaryDataType = SecondaryDataType::kPlane;
  AddStereoPointData("25", "80");
  // The overlay grows from 1 row to 2 while NumData stays at 1: one main row, one old overlay row
  // and the new point make 3 rows in all.
  EXPECT_EQ(r.Overlays(1, 0), 2);
  EXPECT_EQ(r.Overlays(1, 1), 3);
  EXPECT_EQ(r.SecondaryOverlay, 0);
  EXPECT_EQ(r.NumData, 1);
  EXPECT_EQ(r.NumAllRows, 3);
  EXPECT_EQ(App().settings.gPrimaryDataType, PrimaryDataType::kLines);
  EXPECT_EQ(App().settings.gSecondaryDataType, SecondaryDataType::kNone);
  EXPECT_NEAR(Points().gDataDip(3), 25, 1e-4);
}

// Twenty overlays, or a last overlay that counts all the rows its 16-bit count
// can, take no point.
TEST_F(AddedDataTest, APlotWithTwentyOverlaysOrAFullOneRefusesThePoint) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "a full overlay" : "twenty overlays");
    NewPlot(PlotType::kEqualArea, DataType::kPlanes);
    AddPoint(30, 120);
    if (full) {
      AddOverlay({}, 0);
      // The rows are really added, so the count of 32767 set afterwards matches the data. One more
      // would not fit in the 16-bit count.
      for (int i = 0; i < INT16_MAX; ++i)
        AddPoint(40, 200, kNoOrientation, kNoOrientation, true, {}, false);
      Record().Overlays(1, 0) = INT16_MAX;
    } else {
      for (int k = 1; k <= kMaxOverlays; ++k) AddOverlay({{40, 200}}, 0);
    }
    // Entry (0, 0) holds the number of overlays, which is also the index of the last one.
    const int16_t last = Record().Overlays(0, 0);
    const int16_t rows = Record().Overlays(last, 0);
    const std::vector<std::string> before = Snapshot();
    AddStereoPointData("25", "80");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "You can't overlay any more points on this plot");
    EXPECT_EQ(Shown()[0].icon, MsgIcon::None);
    EXPECT_EQ(Record().Overlays(last, 0), rows);
    EXPECT_EQ(Snapshot(), before);
    // The next pass again expects exactly one message, so the list must start empty.
    boxes.shown.clear();
  }
}

TEST_F(AddedDataTest, AFullPlotRefusesThePointWithTheFullPlotMessageAndStaysAsItWas) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  AddPoint(30, 120, kNoOrientation, kNoOrientation, false);
  PlotRecord& r = Record();
  // The rows the point arrays can never grow beyond.
  r.NumAllRows = r.NumRows = r.NumData = kMaxPointCapacity;
  AddStereoPointData("25", "80");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text,
            "This plot already contains the maximum no. of data allowed by your memory "
            "configuration. You cannot add any more data.");
  EXPECT_EQ(r.NumAllRows, kMaxPointCapacity);
  EXPECT_EQ(r.NumRows, kMaxPointCapacity);
  EXPECT_EQ(r.NumData, kMaxPointCapacity);
  EXPECT_EQ(r.NeedsRecalc, kFalse16);
  // A second try is refused at once.
  AddStereoPointData("25", "80");
  // The list was not cleared, so the second refusal brings the total to 2.
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_EQ(r.NumAllRows, kMaxPointCapacity);
}

TEST_F(AddedDataTest, AppendedValuesOfTheNewPointArePresentButEmpty) {
  NewPlot(PlotType::kEqualArea, DataType::kLines);
  PlotRecord& r = Record();
  r.NumericAppended = kTrue16;
  r.NonNumericAppended = kTrue16;
  r.LineAppended = kTrue16;
  AddStereoPointData("25", "80");
  // The plot started empty, so the new point is row 1 in the checks below.
  ASSERT_EQ(r.NumAllRows, 1);
  EXPECT_EQ(Points().gAppNonNumValue(1), "");
  EXPECT_EQ(Points().gAppNumValue(1), -9999.0f);  // the missing number
  EXPECT_EQ(Points().gAppLineDip(1), -99);        // no line, as a loaded line without one
}

// On a plot whose data carry a secondary set the new point has a secondary
// orientation only when the secondary set is the one shown: the point itself.
// Else it has none, as a loaded line without one, not a horizontal line to
// the north.
TEST_F(AddedDataTest, ANewPointHasASecondaryOrientationOnlyWhenThatSetIsShown) {
  // In all three cases the data carry a secondary line; what varies is which set is shown and
  // whether an overlay exists.
  const struct {
    const char* name;
    bool secondaryShown, overlaid;
    int32_t secDip, secAz;
  } cases[] = {
      {"primary set shown", false, false, -9999, -9999},
      {"secondary set shown", true, false, 25, 80},
      {"overlaid plot", false, true, -9999, -9999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewPlot(PlotType::kEqualArea, c.secondaryShown ? DataType::kLines : DataType::kPlanes);
    PlotRecord& r = Record();
    r.SecondaryDataType = SecondaryDataType::kLine;
    r.UseSecondary = c.secondaryShown ? kTrue16 : kFalse16;
    if (c.overlaid) {
      AddPoint(10, 20, kNoOrientation, kNoOrientation, false, {}, false);
      // Declares by hand one overlay with one row, so the new point becomes row 2.
      r.Overlays(0, 0) = 1;
      r.Overlays(1, 0) = 1;
      r.Overlays(1, 1) = 3;
    }
    AddStereoPointData("25", "80");
    const int32_t i = r.NumAllRows;
    ASSERT_EQ(i, c.overlaid ? 2 : 1);
    EXPECT_EQ(Points().gDataDip(i), 25);
    EXPECT_EQ(Points().gSecDip(i), c.secDip);
    EXPECT_EQ(Points().gSecAz(i), c.secAz);
  }
}

class GirdleTextTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    NewPlot(PlotType::kEqualArea, DataType::kPlanes);
    // Gives the girdle row the styles 4, 5 and 6, all different, so that a swapped or skipped
    // column shows up in the checks.
    for (int16_t f = 0; f < 3; ++f)
      App().settings.gGirdleStyles(f, 3) = static_cast<int16_t>(f + 4);
  }
  // Reads girdle row 3. A cell without a number gives -1, which none of the expected values
  // equals, so a missing number cannot pass for a 0.
  float Cell(int c) { return static_cast<float>(Record().Girdles(c, 3).number().value_or(-1)); }
};

TEST_F(GirdleTextTest, ReadablePlanesGiveTheirPoleAndTheRowsStyle) {
  // The pole plunges at 90 minus the dip, towards the dip direction plus 180, wrapped at 360. For
  // 60\300 that is 30 and 480 - 360 = 120.
  struct Case {
    const char* text;
    const char* kept;
    double plunge, trend;  // degrees
  } cases[] = {
      {"30/120", "30/120", 60, 300},
      {"30-120", "30-120", 60, 300},  // the configured "/" is not there
      {"  45,10", "45,10", 45, 190},  // leading blanks go
      {"0/90", "0/90", 90, 270},      // a horizontal plane has a vertical pole
      {"60\\300", "60\\300", 30, 120},
  };
  for (const Case& c : cases) {
    // The parser rewrites its argument, so it gets a copy, and the text left in it is checked too.
    std::string text = c.text;
    ParseGirdleTextBox(text, 3);
    EXPECT_EQ(text, c.kept) << c.text;
    EXPECT_NEAR(Cell(2), c.plunge * kPi / 180, 1e-5) << c.text;
    EXPECT_NEAR(Cell(3), c.trend * kPi / 180, 1e-5) << c.text;
    EXPECT_EQ(Cell(4), 4);
    EXPECT_EQ(Cell(5), 5);
    EXPECT_EQ(Cell(6), 6);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GirdleTextTest, UnreadableTextsWarnAndLeaveTheRowAsItWas) {
  // "45" has no separator at all; "95/120" splits properly but has a dip above 90. Each has its
  // own message.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"45",
       "Can't recognize the character used to separate the dip angle from the direction in the "
       "textbox of girdle #3\r\nEither retype the textbox entry or reset the Separator Symbol in "
       "the File Format dialog box."},
      {"95/120",
       "The text in the text box of Girdle #3 is not a recognizable orientation using the "
       "currently set orientation conventions.\r\nPlease check and re-enter the value"},
  };
  // A value put there beforehand, which must survive both failed parses; 0.5 is exact in binary,
  // so it can be compared for equality.
  Record().Girdles(2, 3) = Tagged(0.5f);
  for (const Case& c : cases) {
    boxes.shown.clear();
    std::string text = c.text;
    ParseGirdleTextBox(text, 3);
    EXPECT_EQ(text, "Error");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.message);
    EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Cell(2), 0.5f);
  }
}

// Blank text is a request to clear, not an error: the seeded text and number go, and no message
// appears. The cells must hold the number 0, since an empty one would read as -1.
TEST_F(GirdleTextTest, ABlankTextClearsTheGirdle) {
  Record().Girdles(1, 3) = Tagged(std::string("30/120"));
  Record().Girdles(2, 3) = Tagged(0.5f);
  std::string text = "   ";
  ParseGirdleTextBox(text, 3);
  EXPECT_EQ(text, "");
  EXPECT_EQ(Record().Girdles(1, 3).text(), "");
  EXPECT_EQ(Cell(2), 0);
  EXPECT_EQ(Cell(3), 0);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tv
