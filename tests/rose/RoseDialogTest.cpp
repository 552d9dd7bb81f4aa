// The rose dialog driven headless: its life beside the active plot, the sector
// and display boxes, the bias and classification controls, the class limit
// procedures, filling it from a plot and GO.
#include "rose/RoseDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../analysis/ClassifiedPlot.h"
#include "data/PlotSlots.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "rose/RoseDialogRules.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

using namespace testing_plot;

// Stands in for the window and notes how often it was placed and whether it is shown. Beep and
// GiveFocus do nothing because the tests read beeps and focus requests from the model itself.
class FakeView : public RoseDialogView {
 public:
  void Refresh() override { ++refreshes; }
  void PlaceWindow() override { ++placed; }
  void ShowView() override { shown = true; }
  void HideView() override { shown = false; }
  void Beep() override {}
  void GiveFocus(RoseFocus) override {}
  int refreshes = 0, placed = 0;
  bool shown = false;
};

// Runs the dialog model against a fake platform. SetUp installs the core hooks first and then
// replaces the replot, preferences, statistics and caption hooks, so that what the dialog asks for
// lands in the members below. The order matters, since installing the core hooks last could put
// their own versions back.
class RoseDialogTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    Hooks& h = App().hooks;
    h.replotActivePlot = [this](bool recalc) { replots.push_back(recalc); };
    h.showPreferences = [this](int16_t tab) { preferencesTabs.push_back(tab); };
    h.appendedDataStats = [this] { ++statsRefreshed; };
    h.plotWindowCaption = [](int32_t plot) {
      return "Plot " + std::to_string(plot) + ": winds.txt";
    };
    D().AttachView(&view);
  }
  // The view is a member of this fixture, but the model is not, so the model must let go of it
  // before the fixture is destroyed.
  void TearDown() override { D().AttachView(nullptr); }

  RoseDialogModel& D() { return RoseDialog(); }
  PlotRecord& Record(int32_t plot = 1) { return App().plots.gPlotData(plot); }

  // A rose plot (made current) whose data carry the values asked for.
  int32_t RosePlot(bool numbers, bool texts, const std::string& numberName = "length",
                   const std::string& textName = "rock", bool another = false) {
    // The argument order differs from this helper's own: "another", which asks for a plot in a
    // further slot, goes third.
    const int32_t plot = MakeAppendedPlot(numbers, texts, another, numberName, textName);
    PlotRecord& r = Record(plot);
    r.PlotType = PlotType::kRose;
    r.PrimaryDataType = PrimaryDataType::kLines;
    return plot;
  }
  // Lengths 0..100 in steps of 4, with three rock types.
  int32_t LengthPlot(bool texts = true, bool another = false) {
    const int32_t plot = RosePlot(true, texts, "length", "rock", another);
    const char* rocks[] = {"Sand", "Clay", "Silt"};
    for (int i = 0; i <= 25; ++i)
      AddAppendedPoint(40, (i * 23) % 360, static_cast<float>(4 * i), texts ? rocks[i % 3] : "");
    PlotRecord& r = Record(plot);
    // The mean and deviation are written in by hand and not worked out from the points, so the
    // deviation splits come out in round steps of 10.
    r.AppendedMean = 50;
    r.AppendedStdDev = 10;
    return plot;
  }
  // Lengths with ten distinct types that read as numbers.
  int32_t NumericTypePlot() {
    const int32_t plot = RosePlot(true, true);
    // Twelve points carry the types 0, 10 to 90, and the last two repeat 0 and 10. That leaves ten
    // distinct types, with a range of 0 to 90.
    for (int i = 0; i < 12; ++i)
      AddAppendedPoint(40, i * 30, static_cast<float>(i), IntText(10 * (i % 10)));
    Record(plot).AppendedStdDev = 3;
    return plot;
  }
  void TypeSize(const std::string& text) {
    // Taking the focus first makes the model remember the present text, which it puts back when
    // the typed one is refused.
    D().FocusBox(RoseSetting::SectSize);
    D().SetText(RoseSetting::SectSize, text);
  }
  // Reads the lower limits of the first n classes, from the type boxes or from the value boxes.
  std::vector<std::string> Lower(bool types, int n) {
    std::vector<std::string> texts;
    for (int box = 1; box <= n; ++box)
      texts.push_back(types ? D().txtTypeRange(box).text : D().txtRange(box).text);
    return texts;
  }

  FakeView view;
  std::vector<bool> replots;
  std::vector<int16_t> preferencesTabs;
  int statsRefreshed = 0;
};

// ---------------------------------------------------------------- life

TEST_F(RoseDialogTest, LoadsOnceFollowsTheActivePlotAndStartsAfreshAfterClosing) {
  // Loaded while no plot is active it keeps its design caption.
  D().Show();
  EXPECT_EQ(D().Caption(), "Rose Diagram");
  EXPECT_EQ(App().rose.gRoseDialogOpen, kTrue16);
  EXPECT_EQ(view.placed, 1);
  D().Unload();

  LengthPlot();
  D().Show();
  EXPECT_TRUE(view.shown);
  EXPECT_EQ(D().Caption(), "Rose: Plot 1: winds.txt");
  EXPECT_EQ(D().LoadedPlot(), 1);
  // The load without a plot refreshed no statistics, so this count comes from the load beside plot
  // 1 alone.
  EXPECT_EQ(statsRefreshed, 1);
  D().Show();  // every rose drawn shows it; it is placed and filled once
  // The count runs over the whole test: one placing for each of the two loads and none for the
  // repeated Show.
  EXPECT_EQ(view.placed, 2);

  // A stereonet hides it, still loaded; a rose shows it again, captioned anew.
  const int32_t stereonet = MakeAppendedPlot(true, false, true);
  // The active plot is now the stereonet just made, so retargeting hides the dialog without
  // unloading it.
  RetargetRoseDialog(false);
  EXPECT_FALSE(view.shown);
  EXPECT_TRUE(D().IsLoaded());
  const int32_t rose = RosePlot(true, false, "length", "rock", true);
  RetargetRoseDialog(true);  // not while the data-format dialog is up
  EXPECT_FALSE(view.shown);
  // Even while it has to stay hidden, the dialog already takes the caption of the new rose.
  EXPECT_EQ(D().Caption(), "Rose: Plot " + std::to_string(rose) + ": winds.txt");
  RetargetRoseDialog(false);
  EXPECT_TRUE(view.shown);
  // After a modal dialog it comes back beside a rose only.
  App().plots.gCurrentPlot = stereonet;
  // A stereonet is current at this point. Hiding and asking again shows that ShowAgain looks at
  // the active plot and does not simply undo Hide.
  D().ShowAgain();
  D().Hide();
  D().ShowAgain();
  EXPECT_FALSE(view.shown);

  // Closing forgets everything; the next rose creates it anew.
  App().plots.gCurrentPlot = rose;
  D().Show();
  D().SelectTab(2);
  // Unload puts the model back to its starting state: the tab chosen a moment ago returns to 0 and
  // no plot counts as loaded.
  D().Unload();
  EXPECT_EQ(App().rose.gRoseDialogOpen, kFalse16);
  EXPECT_FALSE(view.shown);
  EXPECT_EQ(D().Tab(), 0);
  EXPECT_EQ(D().LoadedPlot(), 0);
  D().Show();
  EXPECT_EQ(view.placed, 3);
  EXPECT_EQ(D().LoadedPlot(), rose);
}

TEST_F(RoseDialogTest, TheControlsOfAPlotGoneFromItsSlotAreNeitherShownNorApplied) {
  // The exchange of the plot can be noticed on two paths, when the dialog is activated or when it
  // is retargeted. Both have to drop the old controls.
  for (bool activated : {false, true}) {
    SCOPED_TRACE(activated ? "the dialog activated" : "the plot retargeted");
    const int32_t plot = LengthPlot();
    D().Show();
    D().ClickRoseWeight();  // ticked, not applied
    ASSERT_TRUE(D().chkRoseWeight().value);
    // A tick lives only in the control until GO; the record still has the old value. This is the
    // state that must not leak into the next plot.
    ASSERT_EQ(Record(plot).RoseAreaWeighted, kFalse16);
    // Saved, closed and read again into its slot: the same rows, another plot.
    PlotReadIntoSlot(plot);
    if (activated)
      D().Activate();
    else
      RetargetRoseDialog(false);
    EXPECT_FALSE(D().chkRoseWeight().value);
    // GO writes whatever the controls show. Had the tick survived the exchange, it would be stored
    // in a plot for which it was not made.
    D().ClickGo();
    EXPECT_EQ(Record(plot).RoseAreaWeighted, kFalse16);
    // The model is shared by both passes, so it is unloaded here to make the second one load
    // afresh.
    D().Unload();
  }
}

TEST_F(RoseDialogTest, RefillsOnlyWhenThePlotOrItsRowsChangedOrAfterGo) {
  LengthPlot();
  D().Show();
  // Two edits are left unapplied, one in a box and one in an option, so that the following
  // activations can show whether the controls were filled again.
  D().FocusBox(RoseSetting::ZeroCircle);
  D().SetText(RoseSetting::ZeroCircle, "12");
  D().ClickRoseType(1);
  D().Activate();  // back from the plot window: the edits not yet applied stay
  EXPECT_EQ(D().txtZeroCircle().text, "12");
  EXPECT_TRUE(D().optRoseType(1).value);

  AddAppendedPoint(40, 10, 3.0f, "Sand");  // a new row: everything comes from the record again
  D().Activate();
  EXPECT_EQ(D().txtZeroCircle().text, "0");
  EXPECT_TRUE(D().optRoseType(0).value);

  // The same plot in another slot is another plot.
  LengthPlot(true, true);
  D().Activate();
  EXPECT_EQ(D().LoadedPlot(), 2);

  D().SetText(RoseSetting::ZeroCircle, "12");
  D().ClickGo();
  // GO clears the loaded plot. That is what forces the next activation to fill from the record
  // although neither the plot nor its rows have changed.
  EXPECT_EQ(D().LoadedPlot(), 0);
  Record(2).ZeroCircle = 7;  // as a replot might have changed it
  D().Activate();
  EXPECT_EQ(D().txtZeroCircle().text, "7");
}

// ---------------------------------------------------------------- sector and display boxes

TEST_F(RoseDialogTest, SectorSizeBoxClampsCountsSectorsAndRefusesWhatTheSliderCannotShow) {
  LengthPlot();
  D().Show();
  // The slider counts half degrees, so 25 stands at 50 and 7.5 at 15. The sector count is rounded
  // up: 360 / 25 = 14.4 needs 15 sectors. Sizes are held between 1 and 360, which turns 0.5 into 1
  // and gives 360 sectors.
  struct Case {
    std::string typed, text;
    int slider;  // -1: kept from before
    std::string sectors;
    int beeps;
  };
  const Case cases[] = {
      {"400", "360", -1, "1", 1},  // beyond the slider's 180 degrees
      {"0.5", "1", 2, "360", 0},
      {"25", "25", 50, "15", 0},  // 14 whole sectors and 10 degrees over
      {"7.5", "7.5", 15, "48", 0},
      {"abc", "10", 20, "36", 1},  // the text from when it took the focus
      {"", "10", 20, "36", 1},
      {".", ".", -1, "36", 1},  // a separator being typed stands, at value 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from 10 degrees, slider 20 and 36 sectors. The slider and beep counts are
    // read after this reset, because it may change them itself.
    D().SetText(RoseSetting::SectSize, "10");
    const int slider = D().Slider(RoseSetting::SectSize).value;
    const int beeps = D().Beeps();
    TypeSize(c.typed);
    EXPECT_EQ(D().txtRoseSectSize().text, c.text);
    EXPECT_EQ(D().Slider(RoseSetting::SectSize).value, c.slider < 0 ? slider : c.slider);
    EXPECT_EQ(D().cboNumSectors().text, c.sectors);
    EXPECT_EQ(D().Beeps() - beeps, c.beeps);
  }
  TypeSize("400");
  // A size the slider cannot show sends the focus back to the size box, so the user can correct
  // it.
  EXPECT_EQ(D().LastFocusGiven(), RoseFocus::SectSize);
}

TEST_F(RoseDialogTest, NumberOfSectorsSetsTheSizeAndTheSliderFollowsTheBoxThatLastHadTheFocus) {
  LengthPlot();
  D().Show();
  // Made anew, the combo follows neither the slider nor the size box.
  D().MoveSlider(RoseSetting::SectSize, 30);
  // Slider position 30 means 15 degrees, which would be 24 sectors. The combo stays at 36 because
  // neither box has had the focus yet.
  EXPECT_EQ(D().txtRoseSectSize().text, "15");
  EXPECT_EQ(D().cboNumSectors().text, "36");

  D().FocusNumSectors();
  struct Case {
    std::string typed, combo, size;
  };
  // The size is 360 divided by the whole part of the count: 360 / 7 shows as 51.429, and 7.6 is
  // cut to 7 first. For -4 the quotient is -90, which is raised to the smallest size, 1.
  const Case cases[] = {
      {"7", "7", "51.429"}, {"7.6", "7", "51.429"},
      {"8", "8", "45"},     {"x", "8", "45"},  // its text from when it took the focus comes back
      {"0", "0", "45"},                        // no size for no sectors
      {"-4", "-4", "1"},                       // a negative size is raised to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The text to restore is taken when the combo gets the focus. Setting 8 and focusing again
    // makes that text 8; otherwise it would still be the one from the first focus.
    if (c.typed == "x") {
      D().SetNumSectorsText("8");
      D().FocusNumSectors();
    }
    const int beeps = D().Beeps();
    D().SetNumSectorsText(c.typed);
    EXPECT_EQ(D().cboNumSectors().text, c.combo);
    EXPECT_EQ(D().txtRoseSectSize().text, c.size);
    // Unlike the size box, the combo corrects its text without a beep.
    EXPECT_EQ(D().Beeps(), beeps);
  }
  D().PickNumSectors(2);  // "16"
  // 360 / 16 = 22.5 degrees, which is position 45 on the half-degree slider.
  EXPECT_EQ(D().txtRoseSectSize().text, "22.5");
  EXPECT_EQ(D().Slider(RoseSetting::SectSize).value, 45);

  // Once the size box has had the focus the combo follows the slider.
  D().FocusBox(RoseSetting::SectSize);
  D().MoveSlider(RoseSetting::SectSize, 20);
  // The box showed 22.5 before the move, so it goes on showing tenths: position 20 becomes 10.0
  // and not 10.
  EXPECT_EQ(D().txtRoseSectSize().text, "10.0");
  EXPECT_EQ(D().cboNumSectors().text, "36");
}

TEST_F(RoseDialogTest, SliderMovesKeepTheBoxInTenthsOnlyWhenItShowedTenths) {
  LengthPlot();
  D().Show();
  D().SetText(RoseSetting::SectSize, "10.5");
  D().MoveSlider(RoseSetting::SectSize, 22);
  // Position 22 is 11 degrees, written with a decimal because the box held 10.5.
  EXPECT_EQ(D().txtRoseSectSize().text, "11.0");
  D().SetText(RoseSetting::SectSize, "10");
  D().MoveSlider(RoseSetting::SectSize, 24);
  EXPECT_EQ(D().txtRoseSectSize().text, "12");
  D().MoveSlider(RoseSetting::StartAz, 91);
  // Position 91 is 45.5 degrees. The start box held no tenths, so the value is rounded to 46 and
  // padded to three digits.
  EXPECT_EQ(D().txtRoseStartAz().text, "046");
  D().SetText(RoseSetting::StartAz, "12.5");
  D().MoveSlider(RoseSetting::StartAz, 41);
  // With 12.5 in the box the half degree is kept; the padding still gives three digits before the
  // point.
  EXPECT_EQ(D().txtRoseStartAz().text, "020.5");
  D().MoveSlider(RoseSetting::SectorWidth, 55);
  // The width and zero-circle sliders count whole units, so position and text are the same number.
  EXPECT_EQ(D().txtSectorWidth().text, "55");
  D().MoveSlider(RoseSetting::ZeroCircle, 7);
  EXPECT_EQ(D().txtZeroCircle().text, "7");
  EXPECT_EQ(D().Slider(RoseSetting::ZeroCircle).value, 7);
}

TEST_F(RoseDialogTest, StartWidthAndZeroCircleBoxesClampTheirValues) {
  LengthPlot();
  D().Show();
  struct Case {
    RoseSetting setting;
    std::string typed, text;
    int beeps;
    int slider;  // -1: kept
  };
  // The cases run in order and lean on each other: "x" brings back 360 because the case before it
  // left that text in the box. The start slider counts half degrees, so 360 stands at 720. The
  // zero circle is capped at 30 and the width at 100; a width below 10 may stay while typing, but
  // the slider cannot follow it.
  const Case cases[] = {
      {RoseSetting::StartAz, "-2", "000", 0, 0},
      {RoseSetting::StartAz, "400", "360", 0, 720},
      {RoseSetting::StartAz, "x", "360", 1, 720},
      {RoseSetting::ZeroCircle, "45", "30", 0, 30},
      {RoseSetting::ZeroCircle, "12", "12", 0, 12},
      {RoseSetting::SectorWidth, "150", "100", 0, 100},
      {RoseSetting::SectorWidth, "5", "5", 1, -1},  // the slider starts at 10
      {RoseSetting::SectorWidth, ".", ".", 0, -1},
      {RoseSetting::SectorWidth, "0", "1", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    D().FocusBox(c.setting);
    const int slider = D().Slider(c.setting).value;
    const int beeps = D().Beeps();
    D().SetText(c.setting, c.typed);
    EXPECT_EQ(D().Box(c.setting).text, c.text);
    EXPECT_EQ(D().Beeps() - beeps, c.beeps);
    EXPECT_EQ(D().Slider(c.setting).value, c.slider < 0 ? slider : c.slider);
    // Leaving the width box raises it to the slider's 10.
    D().LeaveBox(c.setting);
    if (c.setting == RoseSetting::SectorWidth && c.slider < 0) {
      EXPECT_EQ(D().Box(c.setting).text, "10");
    }
  }
}

// ---------------------------------------------------------------- bias

struct BiasOptionsCase {
  const char* name;
  PrimaryDataType primary;
  int16_t useSecondary, lineAppended, stored, plunge;
  // Options 1 to 3 in this order; option 0, none, is not listed because the test expects it
  // enabled in all cases.
  std::vector<bool> enabled;  // 3-D, strike/trend, dip only
  int selected;
  bool appendedEnabled, appendedChecked;
  int16_t option;  // BiasOption after the fill
};
// Plain directions offer only none and option 2, so a stored 3 falls back to 0 while a stored 2
// stays. Secondary directions open all three. The last two cases share the appended-line marker in
// the plunge: it ticks the box with option 1, but not when the option is none.
const BiasOptionsCase kBiasOptions[] = {
    {"directions",
     PrimaryDataType::kDirections,
     kFalse16,
     kFalse16,
     3,
     0,
     {false, true, false},
     0,
     false,
     false,
     0},
    {"directions, strike",
     PrimaryDataType::kDirections,
     kFalse16,
     kFalse16,
     2,
     0,
     {false, true, false},
     2,
     false,
     false,
     2},
    {"secondary directions",
     PrimaryDataType::kDirections,
     kTrue16,
     kFalse16,
     3,
     0,
     {true, true, true},
     3,
     false,
     false,
     3},
    {"lines with a line",
     PrimaryDataType::kLines,
     kFalse16,
     kTrue16,
     1,
     kBiasFromAppendedLine,
     {true, true, true},
     1,
     true,
     true,
     1},
    {"lines, none",
     PrimaryDataType::kLines,
     kFalse16,
     kTrue16,
     0,
     kBiasFromAppendedLine,
     {true, true, true},
     0,
     false,
     false,
     0},
};

class BiasOptions : public RoseDialogTest, public ::testing::WithParamInterface<BiasOptionsCase> {};

TEST_P(BiasOptions, BiasOptionsFollowTheDataAndTheOptionIsStoredAtOnce) {
  const BiasOptionsCase& c = GetParam();
  SCOPED_TRACE(c.name);
  LengthPlot();
  PlotRecord& r = Record();
  r.PrimaryDataType = c.primary;
  r.UseSecondary = c.useSecondary;
  r.LineAppended = c.lineAppended;
  r.BiasOption = c.stored;
  r.BiasPlunge = c.plunge;
  D().Show();
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(D().optBias(i).enabled, c.enabled[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_TRUE(D().optBias(0).enabled);
  EXPECT_TRUE(D().optBias(c.selected).value);
  EXPECT_EQ(D().chkBiasAppended().enabled, c.appendedEnabled);
  EXPECT_EQ(D().lblBiasLine().enabled, c.appendedEnabled);
  EXPECT_EQ(D().chkBiasAppended().value, c.appendedChecked);
  // The fallback is written into the record while the dialog is filled, without waiting for GO.
  EXPECT_EQ(r.BiasOption, c.option);
  // The third box, the smallest angle, belongs to each correction, so only "none" disables it.
  EXPECT_EQ(D().txtBias(2).enabled, c.selected != 0);
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, BiasOptions, ::testing::ValuesIn(kBiasOptions));

TEST_F(RoseDialogTest, BiasBoxesFollowTheOptionAndAreCorrectedOnLeaving) {
  LengthPlot();
  Record().LineAppended = kTrue16;
  D().Show();
  D().SelectTab(2);
  D().ClickBias(1);
  EXPECT_EQ(Record().BiasOption, 1);
  // Boxes 0, 1 and 2 hold the plunge, the trend and the smallest angle; a 3-D correction needs all
  // of them.
  EXPECT_TRUE(D().txtBias(0).enabled && D().txtBias(1).enabled && D().txtBias(2).enabled);
  D().ClickBiasAppended();
  // The direction now comes from the appended line, so the typed plunge and trend are disabled.
  EXPECT_FALSE(D().txtBias(0).enabled || D().txtBias(1).enabled);
  D().ClickBias(0);  // "None" takes "Use Appended" away
  EXPECT_FALSE(D().chkBiasAppended().value || D().chkBiasAppended().enabled);
  EXPECT_FALSE(D().txtBias(2).enabled);
  // Option 2 works from the trend alone and option 3 from the plunge alone, so each leaves the
  // other box disabled.
  D().ClickBias(2);
  EXPECT_FALSE(D().txtBias(0).enabled);
  EXPECT_TRUE(D().txtBias(1).enabled);
  D().ClickBias(3);
  EXPECT_TRUE(D().txtBias(0).enabled);
  EXPECT_FALSE(D().txtBias(1).enabled);

  struct Case {
    int box;
    std::string typed, text;
  };
  // The sign is dropped before the limit is applied: -30 becomes 30. Plunge stops at 90 and trend
  // at 360, while the angle is raised to at least 1 and keeps 400 here. The correction comes on
  // leaving the box, so both calls are needed.
  const Case cases[] = {{0, "-30", "30"}, {0, "95", "90"}, {1, "400", "360"}, {1, "-10", "10"},
                        {2, "0", "1"},    {2, "-5", "5"},  {2, "400", "400"}, {0, "-2.5", "2.5"}};
  for (const Case& c : cases) {
    D().SetBiasText(c.box, c.typed);
    D().LeaveBiasBox(c.box);
    EXPECT_EQ(D().txtBias(c.box).text, c.text) << c.typed;
  }
}

TEST_F(RoseDialogTest, ValueRoseTypesTakeAwayBiasAndClassification) {
  LengthPlot();
  Record().BiasOption = 1;
  D().Show();
  D().ClickRoseClassif(1);
  D().ClickRoseType(2);  // mean value
  EXPECT_FALSE(D().fraBias().enabled);
  EXPECT_TRUE(D().optBias(0).value);
  // Taking the bias away reaches the record at once, so the stored option cannot disagree with the
  // disabled frame.
  EXPECT_EQ(Record().BiasOption, 0);
  EXPECT_TRUE(D().optRoseClassif(0).value);
  EXPECT_FALSE(D().optRoseClassif(1).enabled || D().optRoseClassif(2).enabled);
  // Going back to a frequency rose frees the bias frame again, but the option itself was reset and
  // has to be chosen anew.
  D().ClickRoseType(0);
  EXPECT_TRUE(D().fraBias().enabled);
  D().ClickRoseClassif(2);
  D().ClickRoseType(7);  // an overlaid rose: no bias, the classification stays
  EXPECT_FALSE(D().fraBias().enabled);
  EXPECT_TRUE(D().optRoseClassif(2).value);
  // The overlaid type removes only the bias. Mean value above removed the classification too, so
  // the two restrictions must stay separate.
  EXPECT_EQ(D().RoseClassifChoice(), 2);
  // A disabled frame takes no clicks.
  D().ClickBias(1);
  EXPECT_TRUE(D().optBias(0).value);
}

// ---------------------------------------------------------------- classification controls

// Without appended values nothing can be classified.
TEST_F(RoseDialogTest, ClassControlsFollowTheAppendedValues) {
  RosePlot(false, false);
  AddPoint(40, 120);
  // The code asks for a value rose, but the plot has no appended numbers, so the dialog must fall
  // back to type 0.
  Record().RoseCode = 1;
  D().Show();
  EXPECT_TRUE(D().optRoseClassif(0).value);
  EXPECT_FALSE(D().optRoseClassif(0).enabled || D().optRoseClassif(1).enabled ||
               D().optRoseClassif(2).enabled);
  EXPECT_FALSE(D().cboRange().enabled || D().cboType().enabled || D().cboNumClasses(0).enabled);
  EXPECT_FALSE(D().optSegShape(0).enabled || D().chkTypeNumeric().enabled ||
               D().chkShowOthers(0).enabled);
  EXPECT_FALSE(D().txtRange(1).enabled || D().txtType(1).enabled);
  EXPECT_FALSE(D().chkCaseSensitive().visible);
  for (int i = 1; i < kRoseTypeOptions; ++i) EXPECT_FALSE(D().optRoseType(i).enabled) << i;
  EXPECT_TRUE(D().optRoseType(0).value);  // whatever the stored code says
  D().Unload();
}

// Numbers only: by type is not offered; the range controls are, unclassified or not.
TEST_F(RoseDialogTest, ClassControlsOfNumbersAloneOfferRangesOnly) {
  LengthPlot(false);
  D().Show();
  EXPECT_TRUE(D().optRoseClassif(0).value);
  EXPECT_TRUE(D().optRoseClassif(1).enabled);
  EXPECT_FALSE(D().optRoseClassif(2).enabled);
  // The range controls can be set up before "by ranges" is chosen; they depend on there being
  // numbers, not on the current classification.
  EXPECT_TRUE(D().cboRange().enabled && D().cboNumClasses(0).enabled &&
              D().chkShowOthers(0).enabled);
  EXPECT_FALSE(D().cboType().enabled || D().chkShowOthers(2).enabled);
  EXPECT_TRUE(D().chkCaseSensitive().visible);
  // The caption is built from the name of the appended number column.
  EXPECT_EQ(D().optRoseClassif(1).caption, "by length");
}

TEST_F(RoseDialogTest, ProcedureCombosCompleteWhatIsTyped) {
  LengthPlot();
  D().Show();
  struct Case {
    bool types;
    std::string typed, text;
  };
  // One letter in either case is enough to pick an entry, and an unknown letter gives Custom. The
  // two combos differ: L selects Last Used for ranges but Custom for types, and an empty text
  // gives Equal Ranges in one and Ascending in the other.
  const Case cases[] = {{false, "x", "Custom"},     {false, "", "Equal Ranges"},
                        {false, "L", "Last Used"},  {false, "s", "StdDev splits"},
                        {true, "l", "Custom"},      {true, "d", "Descending"},
                        {true, "f", "First found"}, {true, "", "Ascending"}};
  for (const Case& c : cases) {
    if (c.types)
      D().SetTypeProcedureText(c.typed);
    else
      D().SetRangeProcedureText(c.typed);
    EXPECT_EQ(c.types ? D().cboType().text : D().cboRange().text, c.text) << c.typed;
  }
  // Custom leaves the range boxes to the user.
  D().SetRangeProcedureText("c");
  EXPECT_TRUE(D().txtRange(1).enabled);
  D().SetRangeProcedureText("e");
  // A computed procedure owns its limits, so the boxes are closed to typing until Custom is chosen
  // again.
  EXPECT_FALSE(D().txtRange(1).enabled);

  // Without a deviation the splits cannot be made.
  Record().AppendedStdDev = 0;
  D().SetRangeProcedureText("s");
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().title, "Classification split");
  EXPECT_EQ(boxes.shown.back().text,
            "The current standard deviation is set to zero\r\nCan't use this option at this time");
  EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Exclamation);
  // The refused procedure does not stay selected. The combo moves to Custom, which also opens the
  // boxes for typing.
  EXPECT_EQ(D().cboRange().text, "Custom");
  EXPECT_TRUE(D().txtRange(1).enabled);
}

TEST_F(RoseDialogTest, ClassCountsAreHeldToTheirLimitsAndLayTheBoxesOut) {
  NumericTypePlot();
  D().Show();
  struct Case {
    int set;
    bool typeNumeric;
    std::string typed, text;
  };
  // Set 0 counts value ranges and set 1 types. Ranges, and types read as numbers, stop at 10; type
  // names may go to 11. A fraction is cut off, so 3.7 gives 3, and a lone separator stands as an
  // unfinished entry.
  const Case cases[] = {{0, false, "15", "10"}, {1, false, "12", "11"}, {1, true, "12", "10"},
                        {0, false, "0", "1"},   {0, false, "3.7", "3"}, {0, false, ".", "."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The click only toggles, so it is made just when the current state differs from the one the
    // case needs.
    if (D().chkTypeNumeric().value != c.typeNumeric) D().ClickTypeNumeric();
    D().FocusCount(c.set);
    D().SetCountText(c.set, c.typed);
    EXPECT_EQ(D().cboNumClasses(c.set).text, c.text);
  }
  D().SetCountText(0, "x");  // a letter: the text it had on taking the focus
  // The last focus came while the box still showed 3; the separator typed after it does not
  // replace the remembered text.
  EXPECT_EQ(D().cboNumClasses(0).text, "3");

  D().SetCountText(0, "4");
  EXPECT_EQ(D().NumRangeClasses(), 4);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(D().txtRange(k).visible, k <= 4) << k;
    EXPECT_EQ(D().lblRanges(k).visible, k <= 4) << k;
  }
  // Boxes 12 to 20 show the upper limits of all but the last class and are copies of lower limits
  // 2 to 10. Four classes therefore need 12, 13 and 14.
  for (int k = 12; k <= 20; ++k) EXPECT_EQ(D().txtRange(k).visible, k <= 14) << k;
  EXPECT_TRUE(D().txtRange(12).locked);
  EXPECT_TRUE(D().txtRange(11).visible);
  // Box 11, the top limit, is a real entry. It moves to the row of the last class and into the
  // upper-limit column, and the check for higher values goes one row below it.
  EXPECT_EQ(D().txtRange(11).row, 4);
  EXPECT_EQ(D().txtRange(11).column, 1);
  EXPECT_EQ(D().txtRange(11).riseTwips, 20);
  EXPECT_EQ(D().HighCheckRow(0), 5);
}

TEST_F(RoseDialogTest, RangeBoxesCopyLimitsAndCaptionTheExcessChecks) {
  LengthPlot();
  D().Show();
  // Custom has to be chosen first, since the other procedures leave these boxes closed.
  D().SetRangeProcedureText("c");
  D().FocusRangeBox(3);
  D().SetRangeText(3, "5");
  // The lower limit of class 3 is the upper limit of class 2, shown in box 13, ten places further
  // on.
  EXPECT_EQ(D().txtRange(13).text, "5");
  D().SetRangeText(1, "5");
  EXPECT_EQ(D().chkShowOthers(0).caption, "<5: show?");
  D().SetRangeText(11, "99");
  EXPECT_EQ(D().chkShowOthers(1).caption, "show >99?");
  D().SetRangeText(2, "q");
  // The remembered entry is shared by the range boxes: box 2 takes the 99 that was last accepted
  // in box 11, not its own earlier text.
  EXPECT_EQ(D().txtRange(2).text, "99");  // the last accepted entry
  D().SetRangeText(12, "7");              // an upper limit is only a copy
  EXPECT_NE(D().txtRange(12).text, "7");
}

TEST_F(RoseDialogTest, TreatingTypesAsNumbersSwitchesTheBoxes) {
  NumericTypePlot();
  D().Show();
  ASSERT_TRUE(D().chkTypeNumeric().enabled);
  // The plot was built so that the dialog turns this check on by itself, and the clicks below
  // start from that state.
  ASSERT_TRUE(D().chkTypeNumeric().value);  // ten found types, all numbers
  D().SetCountText(1, "4");
  D().ClickTypeNumeric();
  EXPECT_FALSE(D().chkTypeNumeric().value);
  // Frame 7 holds the boxes for type names and frame 6 those for numeric type limits; exactly one
  // of the two may be visible.
  EXPECT_TRUE(D().fraRoseDialog(7).visible);
  EXPECT_FALSE(D().fraRoseDialog(6).visible);
  EXPECT_EQ(D().chkShowOthers(2).caption, "Other data?");
  EXPECT_TRUE(D().chkCaseSensitive().visible);
  EXPECT_EQ(D().cboType().list, (std::vector<std::string>{"First Found", "Ascending", "Descending",
                                                          "Last Used", "Custom"}));

  // Back to numbers with 4 range boxes laid out before: 4 classes, "Custom".
  D().ClickTypeNumeric();
  EXPECT_EQ(D().cboNumClasses(1).text, "4");
  EXPECT_TRUE(D().fraRoseDialog(6).visible);
  EXPECT_FALSE(D().fraRoseDialog(7).visible);
  EXPECT_EQ(D().cboType().text, "Custom");
  // The numeric list is filled up with empty entries to the length of the list for names, so an
  // index past the third can still be picked.
  EXPECT_EQ(D().cboType().list,
            (std::vector<std::string>{"Custom", "Equal Ranges", "Last Used", "", ""}));
  EXPECT_FALSE(D().chkCaseSensitive().visible);
  EXPECT_EQ(D().chkShowOthers(2).caption, "<" + D().txtTypeRange(1).text + ": show?");

  // An empty entry of the list brings back the procedure picked last.
  D().PickTypeProcedure(1);
  EXPECT_EQ(D().cboType().text, "Equal Ranges");
  EXPECT_FALSE(D().txtTypeRange(1).enabled);
  // Index 4 is one of the empty entries. It must not become the procedure, so the combo returns to
  // the one picked just before.
  D().PickTypeProcedure(4);
  EXPECT_EQ(D().cboType().text, "Equal Ranges");
}

TEST_F(RoseDialogTest, PreviewsShowTheClassFillsOnTheBackground) {
  Table2<int16_t>& symbols = App().settings.SymbolArray;
  // Row 17 gives the background of the previews. Rows 24 onward give the fills, with the colour
  // index in column 0 and the style in column 1.
  symbols(17, 0) = 3;
  for (int i = 0; i < kRosePreviews; ++i) {
    symbols(24 + i, 0) = static_cast<int16_t>(i + 5);
    symbols(24 + i, 1) = static_cast<int16_t>(i % 8);
  }
  LengthPlot();
  D().Show();
  const Settings& s = App().settings;
  for (int i = 0; i < kRosePreviews; ++i) {
    EXPECT_EQ(D().picPlotBox(i).back, static_cast<Rgb>(s.PaletteColour(3))) << i;
    EXPECT_EQ(D().picPlotBox(i).fill, static_cast<Rgb>(s.PaletteColour(i + 5))) << i;
    EXPECT_EQ(D().picPlotBox(i).style, i % 8) << i;
  }
  // The preferences on their "Roses" page; the previews show what was chosen.
  App().hooks.showPreferences = [](int16_t) { App().settings.SymbolArray(24, 1) = 6; };
  D().DoubleClickPreview(11);
  EXPECT_EQ(D().picPlotBox(0).style, 6);
  D().ClickPreferences();
  App().hooks.showPreferences = [this](int16_t tab) { preferencesTabs.push_back(tab); };
  D().ClickPreferences();
  // The recording hook was out of place for the first two openings, so a single entry is expected;
  // 2 is the page asked for.
  EXPECT_EQ(preferencesTabs, std::vector<int16_t>{2});
}

// ---------------------------------------------------------------- class limit procedures

struct EqualRangesCase {
  double lo, hi;
  std::string count;
  std::vector<std::string> lower;
  std::string top;
};
// The step is the range divided by the count, and the decimals shown follow from it. From 0 to 1
// in three classes the step is 0.333, shown as 0.3 and 0.7. From 0 to 0.2 in four it is 0.05, so
// two decimals appear where they are needed.
const EqualRangesCase kEqualRanges[] = {
    {0, 100, "4", {"0", "25", "50", "75"}, "100"},
    {0, 1, "3", {"0.0", "0.3", "0.7"}, "1.0"},
    {0, 0.2, "4", {"0.0", "0.05", "0.1", "0.15"}, "0.2"},
    {0, 12, "10", {"0.0", "1.2", "2.4", "3.6", "4.8", "6.0", "7.2", "8.4", "9.6", "10.8"}, "12"},
    // The top follows the step, not the size of the values.
    {100, 100.5, "5", {"100.0", "100.1", "100.2", "100.3", "100.4"}, "100.5"},
};

class EqualRanges : public RoseDialogTest, public ::testing::WithParamInterface<EqualRangesCase> {};

TEST_P(EqualRanges, EqualRangesSplitTheRangeOfTheValues) {
  const EqualRangesCase& c = GetParam();
  SCOPED_TRACE(c.top);
  LengthPlot();
  // The range is set by hand over the 0 to 100 of the points, because the procedure reads this
  // stored range.
  Record().AppendedRange(0, 0) = c.lo;
  Record().AppendedRange(0, 1) = c.hi;
  D().Show();
  D().SetCountText(0, c.count);
  // Going through Custom makes Equal Ranges a new choice, whatever procedure the filling had
  // selected.
  D().SetRangeProcedureText("c");
  D().SetRangeProcedureText("e");
  EXPECT_EQ(Lower(false, static_cast<int>(c.lower.size())), c.lower);
  EXPECT_EQ(D().txtRange(11).text, c.top);
  EXPECT_EQ(D().chkShowOthers(0).caption, "<" + c.lower.front() + ": show?");
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualRanges, ::testing::ValuesIn(kEqualRanges));

// Nothing to split: the boxes count the classes.
TEST_F(RoseDialogTest, EqualRangesOfNoValuesCountTheClasses) {
  LengthPlot();
  D().Show();
  // The low end holds the high marker and the high end the low one, the state of a range to which
  // no value was added. It is set after Show so that the filling still works with real numbers.
  Record().AppendedRange(0, 0) = kNotComputedHigh;
  Record().AppendedRange(0, 1) = kNotComputedLow;
  D().SetCountText(0, "3");
  D().SetRangeProcedureText("c");
  D().SetRangeProcedureText("e");
  EXPECT_EQ(Lower(false, 3), (std::vector<std::string>{"1", "2", "3"}));
}

struct DeviationSplitCase {
  double sd;
  std::vector<std::string> lower;
  std::string top;
};
const DeviationSplitCase kDeviationSplits[] = {
    {10, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90"}, "100"},
    {7, {"-3", "8", "18", "29", "39", "50", "60", "71", "81", "92"}, "103"},
};

class StandardDeviationSplits : public RoseDialogTest,
                                public ::testing::WithParamInterface<DeviationSplitCase> {};

TEST_P(StandardDeviationSplits, StandardDeviationSplitsStepFromTheMean) {
  const DeviationSplitCase& c = GetParam();
  SCOPED_TRACE(c.sd);
  LengthPlot();
  Record().AppendedStdDev = c.sd;
  D().Show();
  D().SetCountText(0, "10");
  D().SetRangeProcedureText("s");
  EXPECT_EQ(Lower(false, 10), c.lower);
  EXPECT_EQ(D().txtRange(11).text, c.top);
  // The splits reach past or up to both ends of the values, and the checks for values outside them
  // are left off.
  EXPECT_FALSE(D().chkShowOthers(0).value);
  EXPECT_FALSE(D().chkShowOthers(1).value);
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardDeviationSplits, ::testing::ValuesIn(kDeviationSplits));

// One class: a message and the boxes as they were.
TEST_F(RoseDialogTest, StandardDeviationSplitsNeedTwoClasses) {
  LengthPlot();
  D().Show();
  D().SetCountText(0, "1");
  // The text is noted after the count has become 1, since the change of count may itself lay the
  // limits out again.
  const std::string before = D().txtRange(1).text;
  D().SetRangeProcedureText("s");
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().text, "You must select at least two classes for this option.");
  EXPECT_EQ(boxes.shown.back().icon, MsgIcon::None);
  EXPECT_EQ(D().txtRange(1).text, before);

  // Chosen, the splits follow a count typed digit by digit ("1" on the way)
  // without a word.
  D().SetCountText(0, "4");
  const std::size_t shown = boxes.shown.size();
  const std::string splitFirst = D().txtRange(1).text;
  // The procedure is already chosen here, so passing through 1 must neither show the message nor
  // lose the choice; 4 then gives the same limits as before.
  D().SetCountText(0, "1");
  D().SetCountText(0, "4");
  EXPECT_EQ(boxes.shown.size(), shown);
  EXPECT_EQ(D().txtRange(1).text, splitFirst);
  // Guards the comparison above: it would prove nothing if the splits had left the first box
  // unchanged.
  EXPECT_NE(splitFirst, before);
}

TEST_F(RoseDialogTest, TypeProceduresFillTheTypeBoxes) {
  LengthPlot();
  D().Show();
  ASSERT_FALSE(D().chkTypeNumeric().value);
  D().SetCountText(1, "3");
  D().SetTypeProcedureText("f");
  // First-found order follows the rows of the plot, which begin Sand, Clay, Silt.
  EXPECT_EQ(D().txtType(1).text, "Sand");
  EXPECT_EQ(D().txtType(2).text, "Clay");
  D().SetTypeProcedureText("a");
  const std::vector<std::string> ascending = {D().txtType(1).text, D().txtType(2).text,
                                              D().txtType(3).text};
  EXPECT_EQ(ascending, (std::vector<std::string>{"Clay", "Sand", "Silt"}));
  // Running the procedure again must sort again, not turn the order round.
  D().ValidateTypeProcedure();  // ascending again: the same order
  EXPECT_EQ(D().txtType(1).text, "Clay");
  D().SetTypeProcedureText("d");
  EXPECT_EQ(D().txtType(1).text, "Silt");
  EXPECT_EQ(D().txtType(3).text, "Clay");

  // The last-used table, as the settings keep it (row, column).
  Table2<Tagged>& last = App().settings.gLastClasses;
  // The indexes are the other way round from the plot's table: here the class row comes first.
  // Column 2 holds type names and column 0 the value limits.
  last(1, 2) = Tagged("Chalk");
  last(1, 0) = Tagged(12.5);
  D().PickTypeProcedure(3);  // "Last Used"
  EXPECT_EQ(D().txtType(1).text, "Chalk");
  D().PickRangeProcedure(2);  // "Last Used"
  EXPECT_EQ(D().txtRange(1).text, "12.5");
}

// A change of a class count runs the chosen procedure again for the new count,
// and GO stores what it made.
struct RoseCountStep {
  const char* count;
  std::vector<std::string> boxes;  // lower limits, or type names
  std::string top;                 // the top limit (ranges only)
};
struct RoseCountsCase {
  const char* name;
  // Decides which plot is built and also which boxes are read and which table column is checked.
  bool numericTypes;                              // the plot's types read as numbers (0 to 90)
  std::optional<std::pair<double, double>> span;  // the appended numbers' range, when not 0..100
  int set;                                        // 0 value ranges, 1 types
  std::function<void(RoseDialogModel&)> choose;   // the procedure
  std::vector<RoseCountStep> steps;
};
// Googletest finds this function by argument-dependent lookup and prints the case name with it, in
// place of the bytes of the struct.
void PrintTo(const RoseCountsCase& c, std::ostream* out) { *out << c.name; }
// Custom comes first so that Equal Ranges is chosen anew after the test has set its own range.
const std::function<void(RoseDialogModel&)> kRoseEqualRanges = [](RoseDialogModel& d) {
  d.SetRangeProcedureText("c");
  d.SetRangeProcedureText("e");
};
// The steps of a case run on the same dialog, so each count must be worked out from the values and
// not from the limits of the count before. From -1 to 1 in three classes the step is 0.667, giving
// -0.3 and 0.3; in ten it is 0.2, and the middle limit must read 0.0 without a sign. For the
// splits, four classes step by 30 and two by 50 from the mean.
const RoseCountsCase kRoseCounts[] = {
    {"equal ranges from -1 to 1",
     false,
     std::pair{-1.0, 1.0},
     0,
     kRoseEqualRanges,
     {{"2", {"-1.0", "0.0"}, "1.0"},
      {"3", {"-1.0", "-0.3", "0.3"}, "1.0"},
      {"10", {"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6", "0.8"}, "1.0"}}},
    {"equal ranges from 0 to 100",
     false,
     std::nullopt,
     0,
     kRoseEqualRanges,
     {{"4", {"0", "25", "50", "75"}, "100"}, {"5", {"0", "20", "40", "60", "80"}, "100"}}},
    // Mean 50 and deviation 10 over 0..100.
    {"standard deviation splits",
     false,
     std::nullopt,
     0,
     [](RoseDialogModel& d) {
       // The splits refuse fewer than two classes, so a large count is set before they are chosen.
       d.SetCountText(0, "10");
       d.SetRangeProcedureText("s");
     },
     {{"4", {"-10", "20", "50", "80"}, "110"}, {"2", {"0", "50"}, "100"}}},
    {"equal ranges of types read as numbers",
     true,
     std::nullopt,
     1,
     [](RoseDialogModel& d) { d.SetTypeProcedureText("e"); },
     {{"2", {"0", "45"}, "90"}, {"3", {"0", "30", "60"}, "90"}}},
    // A box beyond the count holds a name of its own until the count reaches it.
    {"types in first-found order",
     false,
     std::nullopt,
     1,
     [](RoseDialogModel& d) {
       d.SetTypeProcedureText("Custom");
       d.SetTypeText(3, "Gravel");
       d.SetCountText(1, "2");
       d.SetTypeProcedureText("f");
     },
     {{"3", {"Sand", "Clay", "Silt"}, ""}}},
};

class RoseCountsFollowed : public RoseDialogTest,
                           public ::testing::WithParamInterface<RoseCountsCase> {};

TEST_P(RoseCountsFollowed, EachClassCountRunsTheChosenProcedureAgain) {
  const RoseCountsCase& c = GetParam();
  if (c.numericTypes)
    NumericTypePlot();
  else
    LengthPlot();
  if (c.span) {
    Record().AppendedRange(0, 0) = c.span->first;
    Record().AppendedRange(0, 1) = c.span->second;
  }
  D().Show();
  // The boxes read below depend on this check, so a wrong state stops the test here instead of
  // failing on each box.
  ASSERT_EQ(D().chkTypeNumeric().value, c.numericTypes);
  c.choose(D());
  auto shown = [&](int box) {
    if (c.set == 0) return D().txtRange(box).text;
    return c.numericTypes ? D().txtTypeRange(box).text : D().txtType(box).text;
  };
  for (const RoseCountStep& step : c.steps) {
    SCOPED_TRACE(step.count);
    D().SetCountText(c.set, step.count);
    std::vector<std::string> texts;
    for (int box = 1; box <= static_cast<int>(step.boxes.size()); ++box)
      texts.push_back(shown(box));
    EXPECT_EQ(texts, step.boxes);
    if (!step.top.empty()) {
      EXPECT_EQ(shown(11), step.top);
    }
  }
  // None of the counts may raise a message box, the deviation splits included.
  EXPECT_TRUE(boxes.shown.empty());

  // GO stores the limits or names the last count showed.
  D().ClickRoseClassif(c.set + 1);
  // The classification chosen just before is needed, since GO on an unclassified rose leaves the
  // stored limits as they were.
  D().ClickGo();
  const RoseCountStep& last = c.steps.back();
  // The table keeps value limits in column 0, numeric type limits in column 1 and type names in
  // column 2.
  const int column = c.set == 0 ? 0 : c.numericTypes ? 1 : 2;
  const Table2<Tagged>& t = Record().ClassTable;
  for (int row = 1; row <= static_cast<int>(last.boxes.size()); ++row) {
    const std::string& want = last.boxes[static_cast<std::size_t>(row - 1)];
    if (column == 2) {
      EXPECT_EQ(t(column, row).text(), want) << row;
    } else {
      // The expected number is parsed from the text of the box, so the table has to agree with
      // what the user sees.
      EXPECT_EQ(t(column, row).number(), ParseRegional(want)) << row;
    }
  }
  if (!last.top.empty()) {
    EXPECT_EQ(t(column, 11).number(), ParseRegional(last.top));
  }
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, RoseCountsFollowed, ::testing::ValuesIn(kRoseCounts));

// ---------------------------------------------------------------- filling from the plot

struct RoseTypeCaptionsCase {
  std::string numberName, textName;
  std::vector<std::string> captions;  // types 0, 1, 2, 3, 7, 8
  std::vector<bool> enabled;          // types 0..8
  bool type1Shown, checkLabel;
};
// The names of the appended columns steer the captions and the types on offer. A weighting gets
// wording of its own, and "cumulative displacement" is shortened to "cumulative d" except in the
// plain value caption. With primarydatafrequency the value type is hidden though still enabled,
// and a label asks to check the sector size. Wind frequency together with raw wind speed opens
// types 4 to 6 and closes 7 and 8.
const RoseTypeCaptionsCase kRoseTypeCaptions[] = {
    {"weighting",
     "rock",
     {"Frequency - Azimuth", "Weighted frequency", "Mean weighting - azimuth",
      "Wghted freq variance - azimuth", "Overlaid Wghted freq && frequency plot",
      "Overlaid Wghted freq && Mean Wghted freq"},
     {true, true, true, true, false, false, false, true, true},
     true,
     false},
    {"primarydatafrequency",
     "rock",
     {"Frequency per sector - Azimuth", "Value - Azimuth", "Mean primarydatafrequency - azimuth",
      "Value variance - azimuth", "Overlaid value & frequency plot", "Overlaid value & Mean value"},
     {true, true, false, false, false, false, false, false, false},
     false,
     true},
    {"cumulative displacement",
     "rock",
     {"Frequency - Azimuth", "cumulative displacement - Azimuth", "Mean cumulative d - azimuth",
      "cumulative d variance - azimuth", "Overlaid cumulative d && frequency plot",
      "Overlaid cumulative d && Mean cumulative d"},
     {true, true, true, true, false, false, false, true, true},
     true,
     false},
    {"wind frequency",
     "raw wind speed",
     {"Data Freq. per sector", "wind frequency - Azimuth", "Mean wind frequency - azimuth",
      "Wind freq variance - azimuth", "Overlaid Wind freq && frequency plot",
      "Overlaid Wind freq && Mean Wind freq"},
     {true, true, false, false, true, true, true, false, false},
     true,
     false},
};

class RoseTypeCaptions : public RoseDialogTest,
                         public ::testing::WithParamInterface<RoseTypeCaptionsCase> {};

TEST_P(RoseTypeCaptions, RoseTypeCaptionsFollowTheAppendedNames) {
  const RoseTypeCaptionsCase& c = GetParam();
  SCOPED_TRACE(c.numberName);
  RosePlot(true, true, c.numberName, c.textName);
  // The texts are the numerals 3 to 7, so the second column can be read as numbers too, as a wind
  // speed must be.
  for (int i = 0; i < 5; ++i)
    AddAppendedPoint(40, i * 30, static_cast<float>(i + 1), IntText(i + 3));
  D().Show();
  // Types 4 to 6 are left out of the caption check; the loop below covers whether they are
  // enabled.
  const int shown[] = {0, 1, 2, 3, 7, 8};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(D().optRoseType(shown[k]).caption, c.captions[static_cast<std::size_t>(k)]);
  for (int i = 0; i < kRoseTypeOptions; ++i)
    EXPECT_EQ(D().optRoseType(i).enabled, c.enabled[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(D().optRoseType(1).visible, c.type1Shown);
  EXPECT_EQ(D().lblCheckSectorSize().visible, c.checkLabel);
  if (c.checkLabel) {
    EXPECT_EQ(D().lblCheckSectorSize().caption, "Check sector size matches input");
  }
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, RoseTypeCaptions, ::testing::ValuesIn(kRoseTypeCaptions));

TEST_F(RoseDialogTest, FillingKeepsTheStoredSectorSize) {
  struct Case {
    double size;
    std::string sectors;
  };
  // The count is rounded up, so 25 degrees give 15. The quotients 360 / 39 and 360 / 7 are not
  // exact in binary, and dividing 360 by them again must not push the count on to 40 or 8.
  const Case cases[] = {{25, "15"}, {10, "36"}, {360.0 / 39, "39"}, {360.0 / 7, "7"}};
  LengthPlot();
  D().Show();
  for (const Case& c : cases) {
    // Size and count follow each other according to which had the focus last. Filling must not set
    // off that link: 15 sectors worked back would turn the stored 25 degrees into 24.
    for (bool typing : {false, true}) {
      SCOPED_TRACE(c.sectors + (typing ? " typing" : ""));
      // The size box or the combo had the focus last.
      if (typing)
        D().FocusBox(RoseSetting::SectSize);
      else
        D().FocusNumSectors();
      LengthPlot(true, true);  // a plot the dialog has not filled from
      Record(App().plots.gCurrentPlot).SectorSize = c.size;
      D().Activate();
      EXPECT_EQ(D().cboNumSectors().text, c.sectors);
      EXPECT_EQ(D().txtRoseSectSize().text, GeneralNumber(c.size));
    }
  }
}

TEST_F(RoseDialogTest, FillingShowsTheScaleStyleAndIntervalAndTheStyleOptions) {
  LengthPlot();
  PlotRecord& r = Record();
  // The specification joins the kind of scale and its interval: tick selects option 1 and 10 goes
  // into the interval box.
  r.RoseScaleSpec = "tick10";
  r.HistStyle = 0;
  r.SteppedSegments = kTrue16;
  r.RoseHalf = 3;
  r.RoseAreaWeighted = kTrue16;
  r.SectorFraction = 60;
  r.ZeroCircle = 20;
  r.RoseStartAz = 22.5;
  App().settings.RoseOuterCircle = false;
  D().Show();
  EXPECT_TRUE(D().optScale(1).value && !D().optScale(0).value);
  EXPECT_EQ(D().cboScaleInt().text, "10");
  EXPECT_TRUE(D().optSegShape(1).value);
  EXPECT_TRUE(D().optRoseOptions(3).value);
  EXPECT_TRUE(D().chkRoseWeight().value);
  EXPECT_FALSE(D().chkRoseOuterCircle().value);
  EXPECT_EQ(D().txtSectorWidth().text, "60");
  EXPECT_EQ(D().Slider(RoseSetting::SectorWidth).value, 60);
  EXPECT_EQ(D().txtZeroCircle().text, "20");
  // Filling shows the stored number as it is; the padding to three digits appears when the slider
  // moves. The slider again counts half degrees.
  EXPECT_EQ(D().txtRoseStartAz().text, "22.5");
  EXPECT_EQ(D().Slider(RoseSetting::StartAz).value, 45);
  EXPECT_TRUE(D().optHistStyle(0).value);
  // With this histogram style the second style option is both hidden and disabled.
  EXPECT_FALSE(D().optHistStyle(1).visible || D().optHistStyle(1).enabled);

  // Stored values no control can show fall back to the first option.
  LengthPlot(true, true);
  Record(2).RoseScaleSpec = "circauto";
  // 9 is outside the options for half roses, and the code below decodes to type -3, which no
  // option stands for.
  Record(2).RoseHalf = 9;
  Record(2).RoseCode = -13;
  D().Activate();
  EXPECT_TRUE(D().optScale(0).value);
  EXPECT_EQ(D().cboScaleInt().text, "auto");
  EXPECT_TRUE(D().optRoseOptions(0).value);
  EXPECT_TRUE(D().optRoseType(0).value);
}

TEST_F(RoseDialogTest, ANewPlotsClassTableIsFilledAndStoredAtOnce) {
  const int32_t plot = RosePlot(true, false);
  // The values are 0, 10 and 20, three times each, so the range is 0 to 20 and two equal classes
  // start at 0 and 10.
  for (int i = 0; i < 9; ++i) AddAppendedPoint(40, i * 40, static_cast<float>(10 * (i % 3)));
  PlotRecord& r = Record(plot);
  r.ClassTable(0, 0) = Tagged(int32_t{10});
  D().Show();
  EXPECT_EQ(D().cboNumClasses(0).text, "2");  // three distinct numbers, the first not counted
  EXPECT_EQ(D().cboRange().text, "Equal Ranges");
  EXPECT_EQ(D().Tab(), 0);
  EXPECT_EQ(Lower(false, 2), (std::vector<std::string>{"0", "10"}));
  EXPECT_EQ(D().txtRange(11).text, "20");
  // Written into the plot and the last-used table, with their count.
  EXPECT_EQ(r.ClassTable(0, 1).number(), 0);
  EXPECT_EQ(r.ClassTable(0, 2).number(), 10);
  EXPECT_EQ(r.ClassTable(0, 11).number(), 20);
  EXPECT_EQ(r.ClassTable(0, 0).number(), 2);
  // The last-used table takes the row first, so its top limit is at (11, 0) where the plot has (0,
  // 11).
  EXPECT_EQ(App().settings.gLastClasses(11, 0).number(), 20);

  // Filled again (a row added), the table is set: the same classes come back.
  AddAppendedPoint(40, 300, 5.0f);
  D().Activate();
  EXPECT_EQ(D().cboRange().text, "Custom");
  EXPECT_EQ(D().cboNumClasses(0).text, "2");
  EXPECT_EQ(Lower(false, 2), (std::vector<std::string>{"0", "10"}));
  EXPECT_EQ(D().txtRange(11).text, "20");
}

TEST_F(RoseDialogTest, GoOnTheStyleTabIsRememberedForTheNextFill) {
  LengthPlot();
  D().Show();
  D().ClickRoseClassif(1);
  D().SelectTab(2);
  D().ClickGo();
  D().SelectTab(0);
  D().Activate();
  // The tab on which GO was pressed wins over tab 0, selected afterwards. The activation fills the
  // dialog again because GO has cleared the loaded plot.
  EXPECT_EQ(D().Tab(), 2);
  EXPECT_TRUE(D().optRoseClassif(1).value);
}

// ---------------------------------------------------------------- GO

struct GoCodeCase {
  RoseType type;
  RoseClassifMode classif;
  int16_t code;  // as the plot stores it
};
// The stored code is type + 10 * mode: a cumulative mean is 8, and by ranges adds 10, giving 18.
const GoCodeCase kGoCodes[] = {{RoseType::kValue, RoseClassifMode::kUnclassified, 1},
                               {RoseType::kValue, RoseClassifMode::kByRanges, 11},
                               {RoseType::kFrequency, RoseClassifMode::kByTypes, 20},
                               {RoseType::kCumulativeMean, RoseClassifMode::kByRanges, 18}};

class GoCodes : public RoseDialogTest, public ::testing::WithParamInterface<GoCodeCase> {};

TEST_P(GoCodes, GoCodesTheRoseTypeAndItsClassification) {
  const GoCodeCase& c = GetParam();
  LengthPlot();
  D().Show();
  // A copy, so that it still holds the old limits after GO has written to the record.
  const Table2<Tagged> stored = Record().ClassTable;
  D().ClickRoseType(Code(c.type));
  D().ClickRoseClassif(Code(c.classif));
  D().SetRangeProcedureText("c");
  D().SetRangeText(1, "3");
  D().ClickGo();
  EXPECT_EQ(Record().RoseCode, c.code) << c.code;
  // GO asks for one replot, and for a full recalculation with it.
  EXPECT_EQ(replots, std::vector<bool>{true});
  // Unclassified, the limits stay as they were.
  if (c.classif == RoseClassifMode::kUnclassified)
    EXPECT_EQ(Record().ClassTable(0, 1), stored(0, 1));
  else
    EXPECT_EQ(Record().ClassTable(0, 1).number(), 3);
  D().Unload();
}

INSTANTIATE_TEST_SUITE_P(Cases, GoCodes, ::testing::ValuesIn(kGoCodes));

TEST_F(RoseDialogTest, GoStoresTheBoxesAndTheDefaultsOfNewPlots) {
  LengthPlot();
  D().Show();
  struct Case {
    std::string width;
    int16_t stored;
  };
  // The width is stored as a whole number and halves go to the even neighbour: 50.5 to 50, 51.5 to
  // 52.
  for (const Case& c : {Case{"50.5", 50}, Case{"51.5", 52}}) {
    D().SetText(RoseSetting::SectorWidth, c.width);
    D().ClickGo();
    EXPECT_EQ(Record().SectorFraction, c.stored) << c.width;
  }
  // Boxes that never had the focus have no text to restore: emptied, they
  // store 0, 1 and 100.
  for (RoseSetting s : {RoseSetting::StartAz, RoseSetting::SectSize, RoseSetting::SectorWidth})
    D().SetText(s, "");
  D().ClickGo();
  EXPECT_EQ(Record().RoseStartAz, 0);
  EXPECT_EQ(Record().SectorSize, 1);
  EXPECT_EQ(Record().SectorFraction, 100);
  D().SetText(RoseSetting::SectSize, "7.5");
  D().SetText(RoseSetting::ZeroCircle, "12");
  D().ClickScale(1);
  D().SetScaleIntervalText("10");
  D().ClickSegShape(1);
  D().ClickGo();
  PlotRecord& r = Record();
  EXPECT_EQ(r.SectorSize, 7.5);
  EXPECT_EQ(r.ZeroCircle, 12);
  EXPECT_EQ(r.RoseScaleSpec, "tick10");
  EXPECT_EQ(r.SteppedSegments, kTrue16);
  const Settings& s = App().settings;
  // The plot keeps its interval of 10, but the default for new plots keeps only the kind of scale,
  // with an automatic interval.
  EXPECT_EQ(s.RoseScaleType, "tickauto");
  EXPECT_EQ(s.gRoseSectorSize, 7.5);
  EXPECT_EQ(App().plots.gZeroCircle, 12);
  EXPECT_EQ(App().plots.gSteppedSegments, kTrue16);
  D().SetScaleIntervalText("2.5000");
  D().ClickGo();
  // The typed interval is shortened on its way into the specification, from 2.5000 to 2.50.
  EXPECT_EQ(Record().RoseScaleSpec, "tick2.50");

  // A new plot takes the defaults; its start and bias are its own.
  r.RoseStartAz = 40;
  r.BiasOption = 1;
  const int32_t fresh = App().plots.AddSlot();
  // Start azimuth and bias were changed on the first plot just before, so zeros in the new one
  // show that these two are not handed on, while sector size and zero circle are.
  SetNewFVariables(fresh);
  const PlotRecord& n = Record(fresh);
  EXPECT_EQ(n.SectorSize, 7.5);
  EXPECT_EQ(n.ZeroCircle, 12);
  EXPECT_EQ(n.RoseScaleSpec, "tickauto");
  EXPECT_EQ(n.RoseStartAz, 0);
  EXPECT_EQ(n.BiasOption, 0);
}

TEST_F(RoseDialogTest, GoStoresTheSamplingLine) {
  LengthPlot();
  Record().LineAppended = kTrue16;
  Record().BiasTrend = 200;
  D().Show();
  D().ClickBias(1);
  D().ClickBiasAppended();
  D().SetBiasText(2, "40000");
  D().ClickGo();
  // The plunge field also serves as the marker for a line taken from the data: it holds -9999
  // instead of an angle, and the trend keeps its old 200.
  EXPECT_EQ(Record().BiasPlunge, -9999);
  EXPECT_EQ(Record().BiasTrend, 200);
  EXPECT_EQ(Record().BiasMinAngle, 32767);  // held to what the field holds

  D().Activate();
  // The marker has to survive a fresh filling, which reads it back as a ticked box.
  EXPECT_TRUE(D().chkBiasAppended().value);
  D().ClickBiasAppended();
  D().SetBiasText(0, "-30");  // pressed GO without leaving the box
  D().SetBiasText(1, "45.5");
  // GO applies the same corrections as leaving a box does, so -30 is stored as 30; the trend 45.5
  // is rounded to 46.
  D().ClickGo();
  EXPECT_EQ(Record().BiasPlunge, 30);
  EXPECT_EQ(Record().BiasTrend, 46);
  EXPECT_EQ(replots.size(), 2u);

  // Twice without changes: the same values again and another replot.
  D().ClickGo();
  EXPECT_EQ(Record().BiasPlunge, 30);
  // GO does not compare with what is stored. Pressed without any change it still asks for a
  // replot.
  EXPECT_EQ(replots.size(), 3u);
}

TEST_F(RoseDialogTest, AFallBackToAFrequencyRoseTakesTheMissingKindsAway) {
  LengthPlot();
  D().Show();
  D().ClickRoseType(1);
  D().ClickRoseClassif(2);
  // Both kinds of appended value are withdrawn while a value rose by types is selected, so the
  // selections must fall back along with the options.
  RestrictRoseDialog(true, true);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(D().optRoseType(i).enabled) << i;
  EXPECT_TRUE(D().optRoseType(0).value);
  EXPECT_FALSE(D().optRoseClassif(1).enabled || D().optRoseClassif(2).enabled);
  EXPECT_TRUE(D().optRoseClassif(0).value);
  // The remembered choice has to follow the option buttons, or a later GO could still store a
  // classification that is no longer offered.
  EXPECT_EQ(D().RoseClassifChoice(), 0);
}

TEST_F(RoseDialogTest, ADataTypeChangeRefreshesTheBiasOptionsOfARose) {
  LengthPlot();
  Record().BiasOption = 3;
  D().Show();
  ASSERT_TRUE(D().optBias(3).value);
  Record().PrimaryDataType = PrimaryDataType::kDirections;
  // Directions without secondary data do not offer option 3. The refresh reaches an open dialog
  // without a new filling and writes the fallback to the record at once.
  RefreshRoseBiasOptions();
  EXPECT_FALSE(D().optBias(3).enabled);
  EXPECT_TRUE(D().optBias(0).value);
  EXPECT_EQ(Record().BiasOption, 0);
}

}  // namespace
}  // namespace tv
