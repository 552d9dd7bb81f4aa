/*
 * Checks the text, samples and positions that DrawPlotLegend puts beside a plot for its symbol
 * modes, rose codes and classifications. The tests set fields of plot 1's record, draw, and read
 * the calls recorded on the legend picture or, while printing, on the page. Lines and Texts turn
 * those calls back into printed lines, so that most expectations read like the legend itself.
 * ClassLegendTest adds a numeric classification to the common setup and also watches the requests
 * to grow the picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppState.h"
#include "TestPlot.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Legend.h"

namespace tv {
namespace {

using namespace testing_plot;

// One printed line of the legend: its pieces joined, where its first piece began.
struct TextLine {
  std::string text;
  double x, y;
  bool operator==(const TextLine&) const = default;
};

// Lets a failed comparison print the text and position of a line instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TextLine& l) {
  return os << '"' << l.text << "\" at (" << l.x << ", " << l.y << ")";
}

// Joins text pieces until one ends its line, as a label may be printed in several calls. Only the
// first piece sets the position, and a last piece without a line end still counts as a line.
std::vector<TextLine> Lines(const RecordingSurface& s) {
  std::vector<TextLine> lines;
  bool open = false;
  for (const DrawCall& c : s.CallsOf(DrawKind::Text)) {
    if (!open) lines.push_back({"", c.x1, c.y1});
    lines.back().text += c.text;
    open = !c.lineEnd;
  }
  return lines;
}

// The legend picture of plot 1, 20 units a line on the recording surface, with
// the sampled slots drawn as circles so that a label follows the sample's centre.
class LegendTest : public ::testing::Test, protected FakePlatform {
 protected:
  // The recording hook goes in after InstallCoreHooks so that it is the one in force. It only
  // notes the requested growth and leaves the picture's height as it was, which the tests of
  // overflowing entries rely on.
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    App().hooks.growLegendPicture = [this](int32_t plot, int32_t twips) {
      growth.push_back(twips);
      EXPECT_EQ(plot, 1);
    };
    // The vertical scale runs from 0 at the top to -2000 at the bottom, so lines of 20 units lie
    // at 0, -20, -40 and so on.
    legend.Scale(0, 0, 1000, -2000);
    MakePlot();
    SetLegendPicture(1, &legend);
    Table2<int16_t>& t = App().settings.SymbolArray;
    // The colour index repeats after 25 slots, so slots 0, 25 and 50 share a colour. Slots 9 to 17
    // keep their second column because slots from 9 on hold a line style there for contours, not a
    // symbol shape.
    for (int slot = 0; slot <= 50; ++slot) {
      t(slot, 0) = static_cast<int16_t>(slot % 25);
      if (slot < 9 || slot > 17) t(slot, 1) = 7;
      t(slot, 2) = 2;
    }
  }
  PlotRecord& Record() { return App().plots.gPlotData(1); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TextLine& l : Lines(legend)) texts.push_back(l.text);
    return texts;
  }

  RecordingSurface legend;
  RecordingSurface page;
  std::vector<int32_t> growth;
};

// Without data the key of data now gone is cleared (on the page nothing is
// drawn); a hidden legend is left as it was.
TEST_F(LegendTest, WithoutDataTheLegendIsClearedAndAHiddenOneIsLeftAlone) {
  // The text printed first stands for an old key: a Cls after it shows that the picture was
  // cleared, while a lone text call shows that it was left alone.
  legend.Print("before", true);
  Record().SymbolMode = SymbolMode::kBetaIntersections;
  DrawPlotLegend();  // no valid data
  ASSERT_EQ(legend.Calls().size(), 2u);
  EXPECT_EQ(legend.Calls()[1].kind, DrawKind::Cls);
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  DrawPlotLegend();
  EXPECT_TRUE(page.Calls().empty());
  App().stereonet.gPrinting = false;
  legend.Clear();
  legend.Print("before", true);
  SetLegendPictureVisible(1, false);
  DrawPlotLegend();
  // Having data makes no difference to a hidden legend; it is neither cleared nor redrawn.
  Record().NumData = 10;
  DrawPlotLegend();
  EXPECT_EQ(legend.Calls().size(), 1u);
  SetLegendPicture(1, nullptr);
  DrawPlotLegend();
  EXPECT_EQ(legend.Calls().size(), 1u);
}

TEST_F(LegendTest, PointsAndGreatCirclesLeaveTheLegendCleared) {
  Record().NumData = 5;
  // The last mode has no named value, which checks that an unknown mode still clears the old key
  // and draws nothing in its place.
  for (SymbolMode mode : {SymbolMode::kGreatCircles, SymbolMode::kPoints, SymbolMode{-1}}) {
    legend.Clear();
    legend.Print("before", true);
    Record().SymbolMode = mode;
    DrawPlotLegend();
    ASSERT_EQ(legend.Calls().size(), 2u) << Code(mode);
    EXPECT_EQ(legend.Calls()[1].kind, DrawKind::Cls) << Code(mode);
  }
}

TEST_F(LegendTest, KinematicAndPolarLineKeys) {
  struct Case {
    SymbolMode mode;
    const char* axisLabel;
    int slot0, slot1;
    const char *line0, *line1;
  };
  // The axis label decides the wording, and for plain points whether there is a key at all. Polar
  // points take slots 0 and 1 with either label, while P and T axes plotted as points take slots
  // 19 and 20.
  const Case cases[] = {
      {SymbolMode::kPoints, "P & T", 19, 20, "P Shortening axes", "T Extension axes"},
      {SymbolMode::kPolarPoints, "", 0, 1, "'down' plunge", "'up' plunge"},
      {SymbolMode::kPolarPoints, "P", 0, 1, "P Shortening axes", "T Extensional axes"},
  };
  for (const Case& c : cases) {
    legend.Clear();
    Record().NumData = 8;
    Record().SymbolMode = c.mode;
    Record().AxisLabel = c.axisLabel;
    DrawPlotLegend();
    EXPECT_EQ(Lines(legend), (std::vector<TextLine>{{c.line0, 90, 0}, {c.line1, 90, -20}}));
    const auto samples = legend.CallsOf(DrawKind::Circle);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].x1, 30);
    // A sample is centred on its line of text: the first line spans 0 to -20, so its centre is at
    // -10, and the next is at -30.
    EXPECT_EQ(samples[0].y1, -10);
    EXPECT_EQ(samples[1].y1, -30);
    EXPECT_EQ(samples[0].colour, static_cast<Rgb>(App().settings.ColourArray[c.slot0 % 25]));
    EXPECT_EQ(samples[1].colour, static_cast<Rgb>(App().settings.ColourArray[c.slot1 % 25]));
  }
}

TEST_F(LegendTest, BetaIntersectionsAreCountedEightLinesDown) {
  Record().SymbolMode = SymbolMode::kBetaIntersections;
  Record().NumData = 10;
  DrawPlotLegend();
  // Each pair of planes gives one intersection, so 10 planes give 10 * 9 / 2 = 45. Eight lines of
  // 20 units put the text at -160.
  EXPECT_EQ(Lines(legend), (std::vector<TextLine>{{"45 intersections of 10 planes", 0, -160}}));
  legend.Clear();
  // The product 70000 * 69999 is 4899930000 before halving, above even the unsigned 32-bit range,
  // so the multiplication itself must be done in a wider type.
  Record().NumData = 70000;  // more pairs than 32 bits hold
  DrawPlotLegend();
  EXPECT_EQ(Texts(), std::vector<std::string>{"2449965000 intersections of 70000 planes"});
}

TEST_F(LegendTest, PointDensityKeys) {
  struct Case {
    const char* what;
    int32_t numData;
    float maximum;
    int16_t isolated;
    bool comma;
    std::vector<TextLine> lines;
  };
  // One point among 300 is 100 / 300 = 0.33%. Classes are listed while they do not exceed the
  // maximum, so a maximum of 5 stops at 4 and a maximum of 1 still lists 1. The closing line
  // stands half a line below the entries: after five lines it is at -100 - 10 = -110. With no
  // entries it is at -10.
  const std::vector<Case> cases = {
      {"300 data: two points still below the base",
       300,
       5,
       1,
       false,
       {{" 1 pt. (0.33%)", 60, 0},
        {" > 0.33%", 60, -20},
        {" > 1%", 60, -40},
        {" > 2%", 60, -60},
        {" > 4%", 60, -80},
        {"(Max. =5.00%)", 0, -110}}},
      {"200 data: the classes start on line 1",
       200,
       1.5f,
       0,
       false,
       {{" > 1%", 60, -20}, {"(Max. =1.50%)", 0, -50}}},
      {"a maximum below the base", 200, 0.5f, 0, false, {{"(Max. =0.50%)", 0, -10}}},
      {"densities never computed", 200, 0, 0, false, {{"(Max. =0.00%)", 0, -10}}},
      {"regional comma",
       300,
       1,
       1,
       true,
       {{" 1 pt. (0,33%)", 60, 0},
        {" > 0,33%", 60, -20},
        {" > 1%", 60, -40},
        {"(Max. =1,00%)", 0, -70}}},
  };
  for (const Case& c : cases) {
    // The decimal comma is in force for this pass of the loop only, so one case cannot change the
    // number format of the next.
    ScopedDecimalComma comma(c.comma);
    legend.Clear();
    Record().SymbolMode = SymbolMode::kPointDensities;
    Record().NumData = c.numData;
    Record().MaxPointDensity = c.maximum;
    App().settings.gShowIsolatedPts = c.isolated;
    DrawPlotLegend();
    EXPECT_EQ(Lines(legend), c.lines) << c.what;
  }
}

TEST_F(LegendTest, ContourAndGridKeys) {
  PlotRecord& r = Record();
  r.NumData = 50;
  r.NumContourLevels = 3;
  r.ContourLevels = {2, 4, 8};
  // Contour and grid keys print this field as their maximum, whereas the point density key takes
  // MaxPointDensity.
  r.DensityUnit = 9.5f;
  Table2<int16_t>& t = App().settings.SymbolArray;
  // The contour at level j takes both its line style and its colour from slot 9 + j. Distinct
  // styles show that no sample borrows its neighbour's.
  for (int j = 0; j < 3; ++j) t(9 + j, 1) = static_cast<int16_t>(j + 1);  // dash, dot, dash-dot
  legend.SetDrawStyle(kDrawSolid);

  r.SymbolMode = SymbolMode::kContours;
  DrawPlotLegend();
  EXPECT_EQ(Lines(legend),
            (std::vector<TextLine>{
                {"2%", 160, -20}, {"4%", 160, -40}, {"8%", 160, -60}, {"(Max. =9.50%)", 0, -90}}));
  const auto samples = legend.CallsOf(DrawKind::Line);
  ASSERT_EQ(samples.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(samples[j].x1, 40);
    EXPECT_EQ(samples[j].x2, 140);
    EXPECT_EQ(samples[j].y1, -30 - 20 * j);
    EXPECT_EQ(samples[j].drawStyle, j + 1);
    EXPECT_EQ(samples[j].colour, static_cast<Rgb>(App().settings.ColourArray[9 + j]));
  }
  EXPECT_EQ(legend.Count(DrawKind::Circle), 0u);
  EXPECT_EQ(legend.DrawStyle(), kDrawSolid);

  legend.Clear();
  // With a grid an entry stands for a range of densities as well as a contour, so it gets a symbol
  // beside the line sample and its label gains a \">\".
  r.SymbolMode = SymbolMode::kContoursWithGrid;
  DrawPlotLegend();
  EXPECT_EQ(Texts(), (std::vector<std::string>{" > 2%", " > 4%", " > 8%", "(Max. =9.50%)"}));
  EXPECT_EQ(Lines(legend)[0].x, 160);
  EXPECT_EQ(legend.Count(DrawKind::Circle), 3u);
  EXPECT_EQ(legend.Count(DrawKind::Line), 3u);

  legend.Clear();
  r.SymbolMode = SymbolMode::kGriddedDensities;
  DrawPlotLegend();
  // Without contours there is no line sample to leave room for, so the label moves left from 160
  // to 50.
  EXPECT_EQ(Lines(legend)[0], (TextLine{" > 2%", 50, -20}));
  EXPECT_EQ(legend.Count(DrawKind::Line), 0u);
}

TEST_F(LegendTest, TheLegendPutsItsPenBack) {
  // None of these values is what a contour key needs, so finding them afterwards shows that the
  // caller's pen was saved and restored, not set to defaults.
  legend.SetFillStyle(kFillCross);
  legend.SetDrawStyle(kDrawDot);
  legend.SetDrawWidth(3);
  Record().NumData = 50;
  Record().SymbolMode = SymbolMode::kContours;
  Record().NumContourLevels = 2;
  DrawPlotLegend();
  EXPECT_EQ(legend.FillStyle(), kFillCross);
  EXPECT_EQ(legend.DrawStyle(), kDrawDot);
  EXPECT_EQ(legend.DrawWidth(), 3);
}

TEST_F(LegendTest, RoseTitles) {
  struct Case {
    int16_t code;
    const char* name;
    bool grouped;
    std::vector<std::string> lines;
  };
  // With code 1 the name matters: \"weighting\" in any mix of cases gives the weighted title, even
  // for grouped data, \"value\" gives the plain frequency title, and \"length\" is printed itself.
  // Codes 4 to 6 have fixed wind titles that leave the name out, and code 9 prints nothing.
  const std::vector<Case> cases = {
      {0, "value", false, {"Data Frequency-Azimuth"}},
      {1, "WeigHTing", true, {"Weighted Frequency-Azimuth"}},
      {1, "value", true, {"Data Frequency-Azimuth (grouped)"}},
      {1, "length", false, {"length- Azimuth"}},
      {2, "length", false, {"Mean length - Azimuth", "[length Means/sector]"}},
      {3, "length", false, {"length variance-Azimuth", "[Variance of length/sector]"}},
      {4, "speed", false, {"Mean Wind Speed-Azimuth"}},
      {5, "speed", false, {"Wind Energy Frequency", "[Mean Wind Speed^3 x Mean Frequency]"}},
      {6,
       "speed",
       false,
       {"Overlayed Wind Rose", "Wind Energy x mean freq [top]", "Mean Wind Speed [middle]",
        "Mean Wind Frequency [base]"}},
      {7, "length", false, {"length", "overlayed on Data frequency"}},
      {8, "length", false, {"length overlayed on Mean length", "overlayed on Mean length"}},
      {9, "length", false, {}},
  };
  for (const Case& c : cases) {
    legend.Clear();
    PlotRecord& r = Record();
    r.PlotType = PlotType::kRose;
    r.NumData = 20;
    r.RoseCode = c.code;
    r.AppNumName = c.name;
    r.GroupedData = TruthFlag(c.grouped);
    DrawPlotLegend();
    EXPECT_EQ(Texts(), c.lines) << c.code << " " << c.name;
    const auto lines = Lines(legend);
    // Titles are set line by line from the top without gaps, so line i lies at -20 * i.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].y, -20.0 * i);
  }
}

TEST_F(LegendTest, RoseClassificationAndBiasNote) {
  PlotRecord& r = Record();
  r.PlotType = PlotType::kRose;
  r.NumData = 20;
  r.RoseCode = 20;  // a frequency rose classified by types
  r.AppNonNumName = "rock";
  // The first index of ClassTable picks the kind of data: 1 holds the number of type classes in
  // its cell 0, and 2 holds their names from cell 1 on.
  r.ClassTable(1, 0) = Tagged(int16_t{1});  // one class of type names
  r.ClassTable(2, 1) = Tagged("granite");
  r.BiasOption = 2;
  r.BiasPlunge = 30;
  r.BiasTrend = 45;
  r.BiasMinAngle = 10;
  DrawPlotLegend();
  // The trend is padded to three digits, so 45 appears as 045. \\xB0 is the degree sign as a
  // single Latin-1 byte, and the space after it also ends the hex escape.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Data Frequency-Azimuth", "Classified by: rock", "granite", "Other data",
                         "Linear sample line", "bias-correction using", "strike angle with",
                         "sample line: 30-045", " [Min.angle used = 10\xB0 ]"}));
  // The key's boxes (the class, then the other data) hang from the line below
  // the classification (-40).
  const auto keyBoxes = legend.CallsOf(DrawKind::Box);
  ASSERT_EQ(keyBoxes.size(), 2u);
  EXPECT_EQ(keyBoxes[0].y1, -50);
  // The note starts below the last box, not beside it under its shorter label.
  const auto lines = Lines(legend);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4].text, "Linear sample line");
  // The last box ends at -205, part of the way through a line. The note therefore starts at the
  // next whole line, 11 * 20 = 220 units down, and not at -200.
  EXPECT_EQ(keyBoxes[1].y2, -205);
  EXPECT_EQ(lines[4].y, -220) << lines[4];
  EXPECT_EQ(lines[4].x, 0);
  EXPECT_EQ(lines[5].y, -240) << lines[5];

  // Each datum's own line, and an option without a name of its own.
  legend.Clear();
  // Code 0 has no classification, so the title is followed directly by the note. A plunge of -9999
  // leaves out the orientation, and option 7 leaves out the line that names the angle.
  r.RoseCode = 0;
  r.BiasOption = 7;
  r.BiasPlunge = -9999;
  DrawPlotLegend();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Data Frequency-Azimuth", "Linear sample line",
                                               "bias-correction using", "sample line",
                                               " [Min.angle used = 10\xB0 ]"}));
}

TEST_F(LegendTest, WhilePrintingTheLegendStandsBesideTheNet) {
  FontSpec printerFont;
  printerFont.name = "Printer Legend";
  App().settings.gFonts[6] = printerFont;
  App().settings.gFontColours[6] = 0x123456;
  // The page's scale also gives 20 units a line, so the printed positions are those of the screen
  // moved by a fixed offset.
  page.Scale(-1500, 1500, 3000, -1500);
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  Record().NumData = 10;
  Record().SymbolMode = SymbolMode::kPolarPoints;
  DrawPlotLegend();
  EXPECT_TRUE(legend.Calls().empty());
  EXPECT_EQ(page.Count(DrawKind::Cls), 0u);
  // The legend's origin on the page is (1150, 200). The label at 90 on screen is therefore at
  // 1240, and the sample centred at (30, -10) is at (1180, 190).
  EXPECT_EQ(Lines(page),
            (std::vector<TextLine>{{"'down' plunge", 1240, 200}, {"'up' plunge", 1240, 180}}));
  EXPECT_EQ(page.CallsOf(DrawKind::Circle).at(0).x1, 1180);
  EXPECT_EQ(page.CallsOf(DrawKind::Circle).at(0).y1, 190);
  EXPECT_EQ(page.Font().name, "Printer Legend");
  EXPECT_EQ(page.ForeColor(), 0x123456u);

  // A legend hidden on screen is not printed.
  page.Clear();
  // The page is a different surface, but the visibility of the screen picture still decides
  // whether the key is drawn.
  SetLegendPictureVisible(1, false);
  DrawPlotLegend();
  EXPECT_TRUE(page.Calls().empty());
}

// Five numeric classes with bounds 0 to 40, 50 above the highest, both excess
// classes shown.
class ClassLegendTest : public LegendTest {
 protected:
  // The base setup must come first because it creates the plot whose record is filled here. Cell 0
  // holds the class count, cells 1 to 5 the lower bounds 0, 10, 20, 30 and 40, cell 11 the upper
  // bound of the highest class and cell 12 the choice of excess classes.
  void SetUp() override {
    LegendTest::SetUp();
    PlotRecord& r = Record();
    r.NumData = 120;
    r.ClassifMode = ClassifMode::kByValueRanges;
    r.AppNumName = "grade";
    r.ClassTable(0, 0) = Tagged(int16_t{5});
    for (int k = 1; k <= 5; ++k) r.ClassTable(0, k) = Tagged(10.0 * (k - 1));
    r.ClassTable(0, 11) = Tagged(50.0);
    r.ClassTable(0, 12) = Tagged(int16_t{3});
  }
  // The colour index of each symbol sample, top to bottom.
  std::vector<int> SampleSlots() const {
    std::vector<int> slots;
    for (const DrawCall& c : legend.CallsOf(DrawKind::Circle)) {
      for (int slot = 39; slot <= 50; ++slot) {
        if (c.colour == static_cast<Rgb>(App().settings.ColourArray[slot % 25])) {
          slots.push_back(slot);
          break;
        }
      }
    }
    return slots;
  }
};

TEST_F(ClassLegendTest, NumericClassesFromTheHighestDown) {
  DrawPlotLegend();
  std::vector<TextLine> want = {{"Data: grade", 0, 0}};
  const char* labels[] = {"> 50", "40-50", "30-40", "20-30", "10-20", "0-10", "< 0"};
  for (int k = 0; k < 7; ++k) want.push_back({labels[k], 70, -30.0 - 30 * k});
  EXPECT_EQ(Lines(legend), want);
  // Slot 39 belongs to the low excess, class k has slot 39 + k, and the high excess takes the slot
  // after the last class: 45 for five classes.
  EXPECT_EQ(SampleSlots(), (std::vector<int>{45, 44, 43, 42, 41, 40, 39}));
  // Each sample at the middle of its label's line (20 units high, from its top).
  const auto samples = legend.CallsOf(DrawKind::Circle);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    EXPECT_EQ(samples[k].x1, 30);
    // Entries are 30 units apart, one and a half lines, and the first label is at -30. Its line
    // runs to -50, so the sample is centred at -40.
    EXPECT_EQ(samples[k].y1, -40.0 - 30 * static_cast<double>(k));
  }
  EXPECT_TRUE(growth.empty());
}

TEST_F(ClassLegendTest, TypeClassesEndWithOtherDataAndShowNoHighEntry) {
  PlotRecord& r = Record();
  r.ClassifMode = ClassifMode::kByTextTypes;
  r.AppNonNumName = "rock";
  r.ClassTable(1, 0) = Tagged(int16_t{2});
  r.ClassTable(2, 1) = Tagged("granite");
  r.ClassTable(2, 2) = Tagged("basalt");
  // The same value shows both excess classes in a numeric key. For types there is nothing above
  // the last class, so only the low entry appears, as \"Other data\".
  r.ClassTable(1, 12) = Tagged(int16_t{3});
  DrawPlotLegend();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Classified by: rock", "basalt", "granite", "Other data"}));
  EXPECT_EQ(SampleSlots(), (std::vector<int>{41, 40, 39}));
}

TEST_F(ClassLegendTest, ContouredPresentationsShowLineSamples) {
  App().settings.SymbolArray(9, 1) = kDrawDot;
  struct Case {
    int16_t presentation;
    double from, to, text;
    std::size_t symbols;
  };
  // Presentation 2 has line samples alone; 3 and 4 keep the symbols too, which pushes the lines
  // and labels 20 units to the right.
  const Case cases[] = {{2, 30, 120, 140, 0}, {3, 50, 140, 160, 7}, {4, 50, 140, 160, 7}};
  for (const Case& c : cases) {
    legend.Clear();
    Record().ClassifPlotType = c.presentation;
    DrawPlotLegend();
    const auto lines = legend.CallsOf(DrawKind::Line);
    ASSERT_EQ(lines.size(), 7u) << c.presentation;
    EXPECT_EQ(lines[0].x1, c.from);
    EXPECT_EQ(lines[0].x2, c.to);
    EXPECT_EQ(lines[0].y1, -38);
    // The top line takes its style from slot 9, counted from the top of the key, but its colour
    // from slot 45, the slot of the class it stands for.
    EXPECT_EQ(lines[0].drawStyle, kDrawDot);
    EXPECT_EQ(lines[0].colour, static_cast<Rgb>(App().settings.ColourArray[45 % 25]));
    EXPECT_EQ(legend.Count(DrawKind::Circle), c.symbols) << c.presentation;
    EXPECT_EQ(Lines(legend).at(1), (TextLine{"> 50", c.text, -30})) << c.presentation;
  }
}

TEST_F(ClassLegendTest, NoClassesLeaveTheExcessEntries) {
  Record().ClassTable(0, 0) = Tagged(int16_t{0});
  DrawPlotLegend();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Data: grade", "> 50", "< 0"}));
  // The high excess moves down with the class count: with no classes its slot is 40, directly
  // after the low one.
  EXPECT_EQ(SampleSlots(), (std::vector<int>{40, 39}));
}

TEST_F(ClassLegendTest, ACountBeyondTheTablesIsCutToTheLastSlot) {
  Record().ClassTable(0, 0) = Tagged(int16_t{30});
  for (int k = 1; k <= 10; ++k) Record().ClassTable(0, k) = Tagged(static_cast<double>(k));
  legend.Scale(0, 0, 1000, -5000);
  DrawPlotLegend();
  // The count of 30 is cut to 10, which puts the high entry in slot 40 + 10 = 50, the last of the
  // symbol table. A larger count would index past it.
  EXPECT_EQ(SampleSlots().front(), 50);  // the high entry of ten classes
  EXPECT_EQ(Texts().size(), 1u + 12u);
}

TEST_F(ClassLegendTest, EntriesPastTheBottomGrowThePictureOnceAndAreDrawnAgain) {
  struct Case {
    double height;
    std::vector<int32_t> growth;
  };
  // The three heights differ in which entry first reaches the bottom, since an overflow at the low
  // excess entry asks for less growth than one at a class entry.
  const Case cases[] = {
      {300, {}},     // every entry fits
      {260, {500}},  // only the low excess entry passes the bottom
      {200, {800}},  // a class entry already passes it
  };
  for (const Case& c : cases) {
    legend.Clear();
    growth.clear();
    legend.Scale(0, 0, 1000, -c.height);
    DrawPlotLegend();
    EXPECT_EQ(growth, c.growth) << c.height;
    // The seven entries are drawn a second time after growth, but the title is not. The picture is
    // no taller on the second pass because the hook only records, so one recorded request also
    // shows that the redraw does not ask again.
    const std::size_t entries = c.growth.empty() ? 7 : 14;
    EXPECT_EQ(Texts().size(), 1 + entries) << c.height;
    // The second drawing lies on the first.
    const auto lines = Lines(legend);
    if (entries == 14) {
      // Index 0 is the title, so the first pass fills 1 to 7 and the second starts at 8.
      EXPECT_EQ(lines[1], lines[8]);
    }
    // The flag marks the second pass. Left set, it would make the next legend look like a redraw
    // and miss its own growth.
    EXPECT_FALSE(App().stereonet.classLegendRedrawing);
  }
}

TEST_F(ClassLegendTest, WhilePrintingTheEntriesGoOnThePageMeasuredOnTheScreenPicture) {
  page.Scale(-1500, 1500, 3000, -1500);
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  // The page has ample room, so the growth request and the doubled entries can only come from this
  // short screen picture.
  legend.Scale(0, 0, 1000, -30);  // the printed entries are measured against it
  DrawPlotLegend();
  const auto lines = Lines(page);
  ASSERT_EQ(lines.size(), 1u + 14u);
  EXPECT_EQ(lines[0], (TextLine{"Data: grade", 1150, 200}));
  EXPECT_EQ(lines[1], (TextLine{"> 50", 1220, 170}));
  const auto samples = page.CallsOf(DrawKind::Circle);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples[0].x1, 1180);
  EXPECT_EQ(samples[0].y1, 160);  // the middle of its label's line
  EXPECT_EQ(growth, std::vector<int32_t>{800});
  EXPECT_TRUE(legend.Calls().empty());
}

}  // namespace
}  // namespace tv
