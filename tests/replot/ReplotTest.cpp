/*
 * Runs the full replot, the drawing of newly added points and the rebuilding of the grid index on
 * a small plot, and checks what was calculated, what was drawn and in what order. A test fills
 * plot 1, sets the flags or modes it is about and calls ReplotActivePlot, PlotNewPoints or
 * RebuildGridIndex. The outcome is read from two sides: the calls kept by the recording surfaces,
 * and the steps noted by the hooks with the number of net calls made before each, which puts both
 * on one time line. Tests that replot several times clear these records with Reset in between,
 * while the plot itself carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../stereonet/TestPlot.h"
#include "AppState.h"
#include "analysis/SmallCircles.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "editing/Annotations.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "replot/Replot.h"
#include "rose/RoseDialog.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/GridIndex.h"

namespace tv {
namespace {

using namespace testing_plot;

// Plot 1 with a recording net picture and legend picture. The layers below
// the driver run for real; the steps that tell the user what they do (the
// main window's information line, the statistics boxes of the plot window)
// note when they ran and how much had been drawn on the net by then.
class ReplotTest : public ::testing::Test, protected FakePlatform {
 protected:
  struct Event {
    std::string name;
    std::size_t drawn;  // calls on the net picture before it
  };

  // The three hooks are replaced after InstallCoreHooks, so that the recording ones are in force
  // while the other core hooks stay real. The pictures are attached last, once MakePlot has made
  // the plot they belong to.
  void SetUp() override {
    Reset();
    InstallFakes();
    InstallCoreHooks(App().hooks);
    Hooks& h = App().hooks;
    h.setCountLabel = [this](int32_t, const std::string& text) { labels.push_back(text); };
    // Notes an event for each text set, so one replot can leave several "statistics boxes" events;
    // LastAt finds the end of that step.
    h.setStatsBox = [this](int32_t, int16_t, const std::string&, bool) {
      Note("statistics boxes");
    };
    // Steps are recognised by the wait message they show, so a step counts as run as soon as it
    // announces itself, before its own drawing.
    h.showInfoLine = [this](const std::string& text) {
      Note(StepOf(text));
      infoTexts.push_back(text);
    };

    net.Scale(-1100, 1100, 1100, -1100);
    legend.Scale(0, 0, 1000, -2000);
    MakePlot();
    SetPlotPicture(1, &net);
    SetLegendPicture(1, &legend);
  }
  void TearDown() override {
    // The dialog is reached through a function and not held by the fixture, so a rose test must
    // not leave it loaded for the next test.
    if (RoseDialog().IsLoaded()) RoseDialog().Unload();
  }

  // The step an information line belongs to.
  static std::string StepOf(const std::string& text) {
    // The message may stand anywhere in the text and the first match wins. A text with none of
    // them is "info" only when it equals the plot's current information text exactly, otherwise
    // "other".
    const std::pair<const char*, const char*> steps[] = {
        {"Please wait - sorting data", "sort"},
        {"Please wait - calculating data statistics", "statistics"},
        {"Please wait - calculating grid value densities", "grid"},
        {"Please wait - plotting grid densities", "grid drawn"},
        {"Please wait - calculating contours", "contours"},
        {"Please wait - calculating rose diagram sectors", "rose sectors"},
    };
    for (const auto& [start, step] : steps)
      if (text.find(start) != std::string::npos) return step;
    return text == App().stereonet.gInfoText ? "info" : "other";
  }
  // The number of calls so far is also the index of the next call. With 40 noted, calls 0 to 39
  // came before the event and a call at index 40 or higher came after it.
  void Note(const std::string& name) { events.push_back({name, net.Calls().size()}); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    return names;
  }
  bool Ran(const std::string& name) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& e) { return e.name == name; });
  }
  const Event& At(const std::string& name) const {
    return *std::find_if(events.begin(), events.end(),
                         [&](const Event& e) { return e.name == name; });
  }
  // Searches from the end for the latest event of that name. The event must exist, since the
  // result is dereferenced unchecked; callers assert Ran first.
  const Event& LastAt(const std::string& name) const {
    return *std::find_if(events.rbegin(), events.rend(),
                         [&](const Event& e) { return e.name == name; });
  }
  bool Sorted() const { return Ran("sort"); }
  PlotRecord& Record() { return App().plots.gPlotData(1); }
  // Points of the main set are the default filled squares.
  std::size_t PointSymbols() const { return net.Count(DrawKind::FilledBox); }
  // The net's calls drawn in a palette colour.
  std::vector<std::size_t> CallsInColour(int16_t colour) const {
    // Indexes are collected in rising order, so front() and back() are the first and last call in
    // the colour. Texts are left out, and a colour without a palette entry gives an empty list.
    std::vector<std::size_t> found;
    const std::optional<Rgb> rgb = PaletteRgb(colour);
    for (std::size_t i = 0; i < net.Calls().size(); ++i)
      if (rgb && net.Calls()[i].kind != DrawKind::Text && net.Calls()[i].colour == *rgb)
        found.push_back(i);
    return found;
  }
  // Highlight marks and small circles in colours no other layer draws in.
  void MarkHighlightsIn(int16_t colour) { App().settings.SymbolArray(kHighlightRow, 0) = colour; }
  void AddThreePlanes() {
    AddPoint(30, 45);
    AddPoint(60, 120);
    AddPoint(45, 270);
  }
  // Clears only what was recorded, so that the next replot is judged alone. Points, plot settings,
  // application flags and the pointer changes in `busy` stay as they are.
  void Reset() {
    events.clear();
    infoTexts.clear();
    labels.clear();
    net.Clear();
    legend.Clear();
  }

  static constexpr int kHighlightRow = 18;  // the symbol row of the highlight marks
  RecordingSurface net;
  RecordingSurface legend;
  std::vector<Event> events;
  std::vector<std::string> infoTexts;
  std::vector<std::string> labels;
};

// The first four flags are the input, recounts is the expected outcome: whether densities,
// statistics and sort all run.
struct RecalculationCase {
  const char* what;
  bool overlay, recalc, needsRecalc, rotated, recounts;
};
// Each of the three requests is tried alone and is enough by itself. The last case sets all three
// together with an overlay, and still nothing is recalculated.
const RecalculationCase kRecalculations[] = {
    {"unchanged plot", false, false, false, false, false},
    {"replot asks", false, true, false, false, true},
    {"data were edited", false, false, true, false, true},
    {"rotation tool replots this plot", false, false, false, true, true},
    {"plot with overlays", true, true, true, true, false},
};

class Recalculation : public ReplotTest, public ::testing::WithParamInterface<RecalculationCase> {};

TEST_P(Recalculation, RecalculationRunsOnlyWhenAskedAndNeverWithOverlays) {
  const RecalculationCase& c = GetParam();
  AddThreePlanes();
  if (c.overlay) AddOverlay({{20, 10}}, 1);
  Record().NeedsRecalc = TruthFlag(c.needsRecalc);
  // gRecalcPlot holds the number of the plot to recalculate; 1 is the plot under test and 0 asks
  // for none.
  App().analysis.gRecalcPlot = c.rotated ? 1 : 0;
  // Zeroed so that a value above 0 afterwards can only come from a new count of the point
  // densities.
  Record().MaxPointDensity = 0;
  ReplotActivePlot(c.recalc);
  EXPECT_EQ(Record().MaxPointDensity > 0, c.recounts) << c.what;  // the point densities
  EXPECT_EQ(Ran("statistics"), c.recounts) << c.what;
  EXPECT_EQ(Sorted(), c.recounts) << c.what;
  // The request is used up by the replot in every case, even with overlays, where no recalculation
  // followed.
  EXPECT_EQ(Record().NeedsRecalc, kFalse16) << c.what;
  // The overlay's single point is drawn with the same filled square, hence 3 + 1 symbols.
  EXPECT_EQ(PointSymbols(), c.overlay ? 4u : 3u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Recalculation, ::testing::ValuesIn(kRecalculations));

// A girdle drawn while NeedsRecalc is still set could ask for another replot from inside this one.
// The hook counts such calls and really runs them, so a nested replot would also show up as extra
// arcs.
TEST_F(ReplotTest, NeedsRecalcIsClearBeforeTheGirdlesAreDrawn) {
  AddThreePlanes();
  PlotRecord& r = Record();
  r.Girdles(0, 1) = Tagged(true);
  r.Girdles(2, 1) = Tagged(0.5);
  r.Girdles(3, 1) = Tagged(1.0);
  r.NeedsRecalc = kTrue16;
  int reentries = 0;
  App().hooks.replotActivePlot = [&](bool recalc) {
    ++reentries;
    ReplotActivePlot(recalc);
  };
  ReplotActivePlot(false);
  EXPECT_EQ(reentries, 0);
  const auto arcs = net.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  // A pen of this mode undoes itself when the same arc is drawn twice, which is why exactly one
  // arc is expected above.
  EXPECT_EQ(arcs[0].drawMode, kNotXorPen);
}

// Each layer gets a mark of its own, a shape, radius or colour, so that its calls can be picked
// out of the net's single list and their indexes compared.
TEST_F(ReplotTest, LayersAreStackedInTheirOrder) {
  AddThreePlanes();
  AddOverlay({{20, 10}, {70, 200}}, 1, "050703");  // circles of radius 12
  PlotRecord& r = Record();
  AnnotationsOf(r).Add(300, 300, 8, 5, 4, std::nullopt, "1");  // a square outline
  r.AnnotationsShown = kTrue16;
  // The first element is the plot that owns the selection, the rest are grid rows: here row 2 of
  // plot 1.
  App().edit.gSelection = {1, 2};
  App().edit.gHighlightShown = -1;
  MarkHighlightsIn(13);
  r.Girdles(0, 1) = Tagged(true);
  r.Girdles(2, 1) = Tagged(0.5);
  r.Girdles(3, 1) = Tagged(1.0);
  std::shared_ptr<SmallCircle> circle = SmallCirclesOf(r).Item(1);
  circle->AxisPl = "60";
  circle->AxisAz = "120";
  circle->Angle = "20";
  circle->LineColour = 12;
  circle->Visible = true;
  r.Girdles(0, kBetaAxisRow) = Tagged(true);
  r.Girdles(2, kBetaAxisRow) = Tagged(1.2);
  r.Girdles(3, kBetaAxisRow) = Tagged(2.0);
  // With this flag clear and false passed below, neither asks for a recalculation, and the replot
  // works with the girdle and beta axis values set by hand.
  r.NeedsRecalc = kFalse16;

  ReplotActivePlot(false);

  const auto& calls = net.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, DrawKind::Cls);
  std::size_t lastPoint = 0, firstOverlay = calls.size(), lastOverlay = 0, annotation = 0, arc = 0;
  // Later matches overwrite earlier ones, so these hold the last index of their layer; only
  // firstOverlay keeps the lowest.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const DrawCall& c = calls[i];
    if (c.kind == DrawKind::FilledBox) lastPoint = i;
    if (c.kind == DrawKind::Circle && c.r == 12) {
      firstOverlay = std::min(firstOverlay, i);
      lastOverlay = i;
    }
    // Outlines in the highlight colour are passed over, so that a highlight mark is not taken for
    // the annotation.
    if (c.kind == DrawKind::Box && c.colour != PaletteRgb(13)) annotation = i;
    if (c.kind == DrawKind::Arc) arc = i;
  }
  const std::vector<std::size_t> highlight = CallsInColour(13);
  const std::vector<std::size_t> smallCircle = CallsInColour(12);
  ASSERT_FALSE(highlight.empty());
  ASSERT_FALSE(smallCircle.empty());
  // Index 0 belongs to the clearing of the picture, so an index still at 0 means the layer was not
  // found.
  ASSERT_GT(annotation, 0u);
  ASSERT_GT(arc, 0u);
  ASSERT_TRUE(Ran("statistics boxes"));
  // Data symbols, then annotations, then overlays, then the highlight.
  EXPECT_LT(lastPoint, annotation);
  EXPECT_LT(annotation, firstOverlay);
  EXPECT_LT(lastOverlay, highlight.front());
  // The legend is drawn before the statistics, in its own picture.
  EXPECT_GT(legend.Count(DrawKind::Cls), 0u);
  // The statistics step shows the boxes last (the overlays set their texts).
  EXPECT_LE(highlight.back(), LastAt("statistics boxes").drawn);
  // Girdles after the statistics, small circles after them, the beta axis last.
  EXPECT_GE(arc, LastAt("statistics boxes").drawn);
  EXPECT_LT(arc, smallCircle.front());
  // At least one more call must follow the last small circle; that is the beta axis.
  EXPECT_LT(smallCircle.back() + 1, calls.size());
  // The information text comes back as the very last step, with no drawing after it.
  ASSERT_EQ(events.back().name, "info");
  EXPECT_EQ(events.back().drawn, calls.size());
  EXPECT_EQ(infoTexts.back(), App().stereonet.gInfoText);
}

// The data are drawn as filled boxes, so an outlined Box could only come from the annotation.
TEST_F(ReplotTest, HiddenAnnotationsAreNotDrawnByTheNextReplot) {
  AddThreePlanes();
  AnnotationsOf(Record()).Add(300, 300, 8, 5, 4, std::nullopt, "1");
  Record().AnnotationsShown = kFalse16;
  ReplotActivePlot(false);
  EXPECT_EQ(net.Count(DrawKind::Box), 0u);
}

// An unclassified net shows its number of data, a classified one the classified count with all
// data in brackets, as 85 of 120 gives "85 (/120)", and a count of 0 is still written. A rose
// shows its own total, which may be fractional; its RoseCode decides whether the number of data
// follows, and its classification plays no part.
TEST_F(ReplotTest, CountLabelTexts) {
  struct Case {
    PlotType plotType;
    ClassifMode classifMode;
    int16_t roseCode;
    int32_t numData, numClassified;
    double roseTotal;
    const char* label;
  };
  using N = PlotType;
  using C = ClassifMode;
  const Case cases[] = {
      {N::kEqualArea, C::kNotClassified, 0, 120, 0, 0, "120"},
      {N::kEqualAngle, C::kByValueRanges, 0, 120, 85, 0, "85 (/120)"},
      {N::kEqualArea, C::kByTextTypes, 0, 120, 0, 0, "0 (/120)"},
      {N::kRose, C::kNotClassified, 11, 120, 0, 118, "118 (120)"},
      {N::kRose, C::kNotClassified, 1, 120, 0, 118.5, "118.5"},
      {N::kRose, C::kByValueRanges, 9, 120, 85, 40, "40"},
  };
  for (const Case& c : cases) {
    Reset();
    PlotRecord& r = Record();
    r.PlotType = c.plotType;
    r.ClassifMode = c.classifMode;
    r.RoseCode = c.roseCode;
    r.NumData = c.numData;
    r.NumClassified = c.numClassified;
    r.RoseTypeStats(0, 0) = c.roseTotal;
    // A rose replotted into its window draws the sectors it has, its totals kept.
    App().stereonet.gReplotIntoWindow = c.plotType == PlotType::kRose;
    r.RoseScale(0, 0) = 1;
    // Marks the stored sectors as belonging to this plot. Otherwise the replot would compute them
    // anew and the total set above would be lost.
    App().rose.sectorPlot = PlotInSlot(1);
    // Checked before the replot, because the replot changes the classified count of a net.
    EXPECT_EQ(CountLabelText(r), c.label);
    // A classified net counts its points' classes again: here it has none.
    ReplotActivePlot(false);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], CountLabelText(r));
    // Roses and unclassified nets keep the label of the table. For a classified net the replot
    // finds no points to classify, so 85 becomes 0 and only the agreement with the record can be
    // checked.
    if (c.classifMode == C::kNotClassified || c.plotType == N::kRose) {
      EXPECT_EQ(labels[0], c.label);
    } else {
      EXPECT_EQ(r.NumClassified, 0);
    }
  }
}

TEST_F(ReplotTest, ReplotShowsTheBusyPointerAndRestoresIt) {
  AddThreePlanes();
  ReplotActivePlot(true);
  // Exactly one switch on and one off: the steps inside the replot leave no further changes of
  // their own.
  EXPECT_EQ(busy.changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(busy.IsBusy());
}

// The recalc argument does not decide about the sectors. The first replot passes false and
// computes them, the second passes true and keeps them, because gReplotIntoWindow is set.
TEST_F(ReplotTest, RoseIsDrawnWithRecalculationUnlessReplottedIntoItsWindow) {
  AddThreePlanes();
  Record().PlotType = PlotType::kRose;
  ReplotActivePlot(false);
  EXPECT_TRUE(Ran("rose sectors"));
  EXPECT_GT(net.Count(DrawKind::Pie), 0u);
  Reset();
  App().stereonet.gReplotIntoWindow = true;
  ReplotActivePlot(true);
  EXPECT_FALSE(Ran("rose sectors"));  // the sectors it has are drawn again
  EXPECT_GT(net.Count(DrawKind::Pie), 0u);
  EXPECT_EQ(PointSymbols(), 0u);
}

TEST_F(ReplotTest, ARoseReplottedIntoItsWindowNeverDrawsTheSectorsOfTheSlotsLastPlot) {
  AddThreePlanes();
  Record().PlotType = PlotType::kRose;
  ReplotActivePlot(false);
  ASSERT_TRUE(Ran("rose sectors"));
  // The plot was closed and another read into its slot.
  PlotReadIntoSlot(1);
  // The points are still there, but the sectors computed above no longer count as this plot's. The
  // next replot must therefore compute them although it goes into the window, and the one after it
  // finds them valid.
  Reset();
  App().stereonet.gReplotIntoWindow = true;
  ReplotActivePlot(true);
  EXPECT_TRUE(Ran("rose sectors"));
  Reset();
  App().stereonet.gReplotIntoWindow = true;
  ReplotActivePlot(true);
  EXPECT_FALSE(Ran("rose sectors"));  // its own, computed once
}

struct ClassifiedGridCase {
  int16_t presentation;
  bool gridDrawn, valueContours, symbols;
};
// Presentations 1 to 3 show the grid, the contours or both in place of the symbols; 4 puts
// contours and symbols together.
const ClassifiedGridCase kClassifiedGrids[] = {
    {1, true, false, false},
    {2, false, true, false},
    {3, true, true, false},
    {4, false, true, true},
};

class ClassifiedGrids : public ReplotTest,
                        public ::testing::WithParamInterface<ClassifiedGridCase> {};

// The colour of the points' class, which no other layer draws in.
constexpr int16_t kClassColour = 21;

TEST_P(ClassifiedGrids, ClassifiedGridsHideTheSymbolLayers) {
  const ClassifiedGridCase& c = GetParam();
  AddThreePlanes();
  PlotRecord& r = Record();
  r.ClassifMode = ClassifMode::kByValueRanges;
  r.ClassifPlotType = c.presentation;
  // One class, 0 to 10, that every point's value falls in.
  r.NumericAppended = kTrue16;
  // All three values are 5, inside the class bounds 0 and 10 set below, so each point gets the one
  // class colour. Room for index i is made before its value is written.
  for (int32_t i = 1; i <= 3; ++i) {
    App().plots.Points(1).growAppNum(i);
    App().plots.Points(1).gAppNumValue(i) = 5;
  }
  r.ClassTable(0, 0) = Tagged(int16_t{1});
  r.ClassTable(0, 1) = Tagged(0.0);
  r.ClassTable(0, 11) = Tagged(10.0);
  App().settings.SymbolArray(40, 0) = kClassColour;  // the first base class
  AnnotationsOf(r).Add(300, 300, 8, 5, 4, std::nullopt, "1");
  r.AnnotationsShown = kTrue16;
  App().edit.gSelection = {1, 2};
  App().edit.gHighlightShown = -1;
  MarkHighlightsIn(13);
  ReplotActivePlot(false);
  // The grid is calculated for presentations 2 and 4 too, which do not draw it, since the contours
  // need its values.
  EXPECT_TRUE(Ran("grid")) << c.presentation;  // never computed yet
  EXPECT_EQ(r.GridDataCount, 3) << c.presentation;
  EXPECT_EQ(Ran("grid drawn"), c.gridDrawn) << c.presentation;
  EXPECT_EQ(Ran("contours"), c.valueContours) << c.presentation;
  // The points' class symbols: discs where the points stand (the grid is drawn
  // in the class colours too).
  const DataGrid& grid = App().plots.grdData(1);
  // A disc counts as a point's symbol when its centre lies within one unit of the position that
  // grid columns 1 and 2 give for a row. Class-coloured shapes elsewhere belong to the density
  // grid.
  std::size_t classSymbols = 0;
  for (const std::size_t i : CallsInColour(kClassColour)) {
    const DrawCall& d = net.Calls()[i];
    for (int32_t row = 1; row <= 3; ++row)
      if (d.kind == DrawKind::Circle &&
          std::hypot(d.x1 - Val(grid.TextMatrix(row, 1)), d.y1 - Val(grid.TextMatrix(row, 2))) < 1)
        ++classSymbols;
  }
  EXPECT_EQ(classSymbols, c.symbols ? 3u : 0u) << c.presentation;
  EXPECT_EQ(net.Count(DrawKind::Box) > 0, c.symbols) << c.presentation;  // the annotation
  EXPECT_EQ(CallsInColour(13).empty(), !c.symbols) << c.presentation;    // the highlight
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassifiedGrids, ::testing::ValuesIn(kClassifiedGrids));

struct SymbolModeCase {
  SymbolMode mode;
  std::vector<std::string> steps;  // of the density neighbours
  std::size_t points, arcsOrLines;
};
// Beta intersections show zeros here because their symbols are neither filled squares nor arcs; a
// test of their own counts them. The unknown mode 9 must draw no layer and not fail.
const SymbolModeCase kSymbolModes[] = {
    {SymbolMode::kGreatCircles, {}, 0, 3},
    {SymbolMode::kPoints, {}, 3, 0},
    {SymbolMode::kPolarPoints, {}, 3, 0},
    {SymbolMode::kBetaIntersections, {}, 0, 0},
    {SymbolMode::kPointDensities, {}, 3, 0},
    {SymbolMode::kGriddedDensities, {"grid", "grid drawn"}, 0, 0},
    {SymbolMode::kContours, {"grid", "contours"}, 0, 0},
    {SymbolMode::kContoursWithGrid, {"grid", "grid drawn", "contours"}, 0, 0},
    {SymbolMode{9}, {}, 0, 0},
};

class SymbolModes : public ReplotTest, public ::testing::WithParamInterface<SymbolModeCase> {};

TEST_P(SymbolModes, EverySymbolModeDrawsItsLayer) {
  const SymbolModeCase& c = GetParam();
  AddThreePlanes();
  Record().SymbolMode = c.mode;
  // Density class 0 (a datum alone) is the main set's filled square.
  for (int i = 1; i <= 3; ++i) App().plots.gPointDensityClass(1, i) = 0;
  ReplotActivePlot(false);
  // Sorting, statistics and information events are dropped, so that only the density steps are
  // compared, in their order.
  std::vector<std::string> steps;
  for (const std::string& n : Names())
    if (n == "grid" || n == "grid drawn" || n == "contours") steps.push_back(n);
  EXPECT_EQ(steps, c.steps) << Code(c.mode);
  EXPECT_EQ(PointSymbols(), c.points) << Code(c.mode);
  // Girdles are arcs as well but use the not-xor pen; asking for the copy pen keeps them out of
  // the count of great circles.
  std::size_t circles = 0;
  for (const DrawCall& call : net.Calls())
    if (call.kind == DrawKind::Arc && call.drawMode == kCopyPen) ++circles;
  EXPECT_EQ(circles, c.arcsOrLines) << Code(c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolModes, ::testing::ValuesIn(kSymbolModes));

// Beta intersections: a symbol of row 1 (circles of radius 12) per pair.
TEST_F(ReplotTest, BetaIntersectionsDrawASymbolPerPairOfPlanes) {
  AddThreePlanes();
  Record().SymbolMode = SymbolMode::kBetaIntersections;
  ReplotActivePlot(false);
  std::size_t betas = 0;
  for (const DrawCall& call : net.CallsOf(DrawKind::Circle))
    if (call.r == 12) ++betas;
  // Three planes make 3 * 2 / 2 = 3 pairs.
  EXPECT_EQ(betas, 3u);
}

// The empty row lies between two valid ones. A layer that stopped at it would draw 1 symbol, one
// that drew it would draw 3.
TEST_F(ReplotTest, RowsWithoutADatumAreDrawnByNoLayer) {
  AddPoint(30, 45);
  AddInvalidRow();
  AddPoint(60, 120);
  for (SymbolMode mode :
       {SymbolMode::kGreatCircles, SymbolMode::kPoints, SymbolMode::kPointDensities}) {
    Reset();
    Record().SymbolMode = mode;
    ReplotActivePlot(false);
    const std::size_t drawn = mode == SymbolMode::kGreatCircles ? net.Count(DrawKind::Arc)
                                                                : net.Count(DrawKind::FilledBox);
    EXPECT_EQ(drawn, 2u) << Code(mode);
  }
}

// The recalc argument is false throughout, so the grid has to notice by itself that it is out of
// date: never computed, the slider moved from 20 to 35, or the data grown from 3 to 4. When
// nothing changed, the contours are drawn again from the stored grid.
TEST_F(ReplotTest, ASliderChangeAloneRecomputesTheDensityGrid) {
  AddThreePlanes();
  PlotRecord& r = Record();
  r.SymbolMode = SymbolMode::kContours;
  App().density.panGridDensity = "20";
  ReplotActivePlot(false);
  EXPECT_TRUE(Ran("grid"));  // never computed yet
  EXPECT_EQ(r.GridDataCount, 3);
  Reset();
  ReplotActivePlot(false);
  EXPECT_FALSE(Ran("grid"));
  EXPECT_TRUE(Ran("contours"));
  Reset();
  App().density.panGridDensity = "35";
  ReplotActivePlot(false);
  EXPECT_TRUE(Ran("grid"));
  EXPECT_EQ(r.GridDivisions, 35);
  Reset();
  AddPoint(10, 10);  // the number of data changed
  ReplotActivePlot(false);
  EXPECT_TRUE(Ran("grid"));
}

TEST_F(ReplotTest, NewPointsAreDrawnHoweverFewWithoutARecount) {
  AddThreePlanes();
  ReplotActivePlot(true);
  Reset();
  const int32_t first = AddPoint(20, 300);  // one merged point
  const float densities = Record().MaxPointDensity;
  // No count can give -1, so finding it unchanged below proves that the densities were left alone.
  Record().MaxPointDensity = -1;
  PlotNewPoints(first);
  EXPECT_EQ(PointSymbols(), 1u);
  // The picture is not cleared; the new symbol is added to what is already there.
  EXPECT_EQ(net.Count(DrawKind::Cls), 0u);
  EXPECT_EQ(Record().MaxPointDensity, -1);  // no recount
  EXPECT_GT(densities, 0);
  EXPECT_EQ(labels, std::vector<std::string>{"4"});
  EXPECT_EQ(legend.Count(DrawKind::Cls), 1u);  // the legend is drawn again
  EXPECT_EQ(infoTexts, std::vector<std::string>{App().stereonet.gInfoText});

  // The classified form of the count is left to the full replot.
  Reset();
  Record().ClassifMode = ClassifMode::kByValueRanges;
  // The plot has four points, so starting at 5 leaves nothing to draw and only the label is looked
  // at. It is the plain number, not the form with brackets.
  PlotNewPoints(5);
  EXPECT_EQ(labels, std::vector<std::string>{"4"});

  // A rose is replotted instead.
  Reset();
  Record().PlotType = PlotType::kRose;
  // A rose has no symbols to add one by one: a new datum changes its sectors, so all of them are
  // computed and drawn again.
  PlotNewPoints(4);
  EXPECT_TRUE(Ran("rose sectors"));
  EXPECT_GT(net.Count(DrawKind::Pie), 0u);
  EXPECT_EQ(PointSymbols(), 0u);
}

TEST_F(ReplotTest, NewPointsOfAPlotWithOverlaysWaitForTheReplot) {
  AddThreePlanes();
  AddOverlay({{20, 10}}, 1);
  PlotNewPoints(1);
  EXPECT_EQ(PointSymbols(), 0u);
  // Only the symbols wait; the count is brought up to date at once.
  EXPECT_EQ(labels, std::vector<std::string>{"3"});
}

TEST_F(ReplotTest, RebuildGridIndexSortsAndMapsEveryPointToItsRow) {
  AddPoint(10, 90);   // pole just west of the centre
  AddPoint(10, 270);  // pole just east of it
  AddPoint(80, 0);    // pole far south, on the centre line
  // Rows are sorted by the x position in column 1. The poles lie west, east and on the centre
  // line, so the order of points becomes 1, 3, 2.
  RebuildGridIndex(App().edit.gSelection);
  const DataGrid& grid = App().plots.grdData(1);
  for (int32_t row = 1; row <= 3; ++row) {
    const int32_t index = static_cast<int32_t>(Val(grid.TextMatrix(row, 0)));
    // gPointGridRow is the inverse of column 0: the row holds the point's index, and the index
    // leads back to the row.
    EXPECT_EQ(App().plots.gPointGridRow(1, index), row);
    if (row > 1) {
      EXPECT_LE(Val(grid.TextMatrix(row - 1, 1)), Val(grid.TextMatrix(row, 1)));
    }
  }
  EXPECT_EQ(grid.TextMatrix(1, 0), "1");
  EXPECT_EQ(grid.TextMatrix(3, 0), "2");
  // Counted again and the statistics made: 1 of 3 data under each point.
  EXPECT_FLOAT_EQ(Record().MaxPointDensity, 100.0f / 3);
  EXPECT_TRUE(Ran("statistics"));
}

// Rows 2 and 3 of the unsorted grid hold points 2 and 3; the sort puts point 2
// first and point 3 last. The selection follows its points, never the marquee.
struct RenumberedSelectionCase {
  const char* what;
  int32_t owner;
  bool secondDeleted;
  std::vector<int32_t> after;
};
// Sorting gives the points in the order 2, 1, 3. Rows 2 and 3 of {1, 2, 3} held points 2 and 3,
// now in rows 1 and 3, hence {1, 1, 3}. A selection owned by plot 2 is left alone, and a deleted
// point drops out, leaving owner 1 and row 3.
const RenumberedSelectionCase kRenumberedSelections[] = {
    {"this plot's", 1, false, {1, 1, 3}},
    {"another plot's", 2, false, {2, 2, 3}},
    {"a point deleted meanwhile", 1, true, {1, 3}},
};

class RenumberedSelections : public ReplotTest,
                             public ::testing::WithParamInterface<RenumberedSelectionCase> {};

TEST_P(RenumberedSelections, ASelectionFollowsItsPointsWhenTheSortRenumbersRows) {
  const RenumberedSelectionCase& c = GetParam();
  AddThreePlanes();
  if (c.secondDeleted) {
    // The deletion is entered both in the point store and in the grid's columns 3 and 4, so that
    // the two agree when the rows are sorted.
    App().plots.gDataDip(1, 2) = -9999;
    for (int col : {3, 4}) App().plots.grdData(1).SetTextMatrix(2, col, "-9999");
  }
  App().edit.gSelection = {c.owner, 2, 3};
  App().edit.gMovingSelection = -1;
  App().edit.gMarquee = {0, -1000, 1000, 2000, -2000, 0, kMarqueeMark, 0, 0};
  App().edit.marqueeFresh = true;  // a collection from the marquee would clear it
  Record().NeedsRecalc = kTrue16;
  RebuildGridIndex(App().edit.gSelection);
  // Still set, so the new rows were found from the points and not by collecting what lies inside
  // the marquee.
  EXPECT_TRUE(App().edit.marqueeFresh) << c.what;
  EXPECT_EQ(App().edit.gSelection, c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RenumberedSelections, ::testing::ValuesIn(kRenumberedSelections));

TEST_F(ReplotTest, ReplotWithoutAPlotDoesNothing) {
  // Plot number 0 stands for no plot. Both entry points must return before any step, drawing or
  // change of the pointer.
  App().plots.gCurrentPlot = 0;
  ReplotActivePlot(true);
  PlotNewPoints(1);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(net.Calls().empty());
  EXPECT_TRUE(busy.changes.empty());
}

}  // namespace
}  // namespace tv
