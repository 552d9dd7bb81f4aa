// Acts on how a plot is shown, given up at one of the questions they or the
// switches they make ask: the slip arrows and the rose dialog's GO. Each leaves
// the plot as it was: the same text and plot-file saves, not marked changed,
// and the undo of the edit made before it still at hand. Slip arrows chosen
// over an overlay leave the plot's own points as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "analysis/RotationDialog.h"
#include "analysis/SecondaryOverlays.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "density/StatisticsText.h"
#include "editing/EditActions.h"
#include "editing/EditState.h"
#include "geometry/Numbers.h"
#include "replot/Replot.h"
#include "rose/RoseDialog.h"
#include "shell/ActivePlotControls.h"
#include "shell/PlotGestures.h"
#include "shell/PlotModes.h"

namespace tv {
namespace {

using G = ToolbarGroup;
using Script = ScriptedDialogRunner::Script;
using S = SecondaryDataType;
const MsgAnswer kOk = MsgAnswer::Ok, kCancel = MsgAnswer::Cancel;

// The beginnings of the questions asked.
constexpr char kRemoveOverlay[] = "This will remove the overlayed data in this plot.";
constexpr char kPrimaryNotPlanes[] =
    "You have indicated that your Primary data are not Planes as required by this option";
constexpr char kSecondaryPlanes[] =
    "You have indicated that your Secondary data are Planes not Lines as required by this option";
constexpr char kReplot[] = "This will replot the data in the active plot:";
constexpr char kPolarOfPlanes[] = "You are trying to plot polar lines with plane data";
constexpr char kOddSector[] = "Because you have chosen an odd sector size";

// The data-format dialog confirmed for data in columns 1 and 2 described as
// `primary`, with a secondary set of `secondary` in columns 3 and 4.
Script Described(PrimaryDataType primary, SecondaryDataType secondary) {
  return [=](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickCheck(Chk::TableHeadings, 0, false);
    f.ClickOption(Opt::Primary, Code(primary));
    f.ClickCheck(Chk::SecondaryData, 0, secondary != S::kNone);
    if (secondary != S::kNone) f.ClickOption(Opt::Secondary, Code(secondary));
    for (int box = 0; box < 5; ++box)
      if (box != 2 && (box < 2 || secondary != S::kNone))
        f.TypeComboText(Cbo::Columns, box, std::to_string(box < 2 ? box + 1 : box));
    f.ClickTab(kPlotAsPage);
    f.ClickCheck(Chk::SecondaryData, 0, false);
    f.PressDataType(primary == PrimaryDataType::kLines ? DataType::kLines : DataType::kPlanes);
  };
}

// The points a plot counts, and the rows of its main set and overlays.
struct Counts {
  int32_t numData = 0, numRows = 0, numAllRows = 0;
  bool operator==(const Counts&) const = default;
};
void PrintTo(const Counts& c, std::ostream* out) {
  *out << c.numData << " of " << c.numRows << " rows, " << c.numAllRows << " with overlays";
}
Counts CountsOf(int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  return {r.NumData, r.NumRows, r.NumAllRows};
}

// How the plot is shown when the act is tried, beside its planes and lines.
enum Shown : unsigned {
  kPrimarySet = 0,
  kSecondarySet = 1,
  kContoured = 2,
  kOverlaid = 4,  // two lines overlaid from a file
};

// A plot of faults (planes, or lines described as the primary set), how it is
// shown, and the act tried on it.
struct GivenUpCase {
  const char* name;
  PrimaryDataType primary;
  SecondaryDataType secondary;
  unsigned shown;
  int16_t option;  // the symbol option of the slip arrows; -1: the rose dialog's GO
  std::vector<MsgAnswer> answers;
  std::vector<const char*> questions;  // the beginning of each box shown, in order
};
void PrintTo(const GivenUpCase& c, std::ostream* out) { *out << c.name; }

constexpr int16_t kRoseGo = -1;
constexpr PrimaryDataType kPlanes = PrimaryDataType::kPlanes, kLines = PrimaryDataType::kLines;
constexpr int16_t kAlone = kSlipArrowsAloneOption, kOnPlanes = kSlipArrowsOnPlanesOption,
                  kOnPoles = kSlipArrowsOnPolesOption;

// clang-format off
const GivenUpCase kGivenUp[] = {
    {"arrows alone: the overlay's question, then Cancel at the secondary planes",
     kPlanes, S::kPlane, kOverlaid, kAlone, {kOk, kCancel}, {kRemoveOverlay, kSecondaryPlanes}},
    {"arrows on poles: the overlay's question, then Cancel at primary lines",
     kLines, S::kLine, kOverlaid, kOnPoles, {kOk, kCancel}, {kRemoveOverlay, kPrimaryNotPlanes}},
    {"arrows alone: Cancel at the overlay's question",
     kPlanes, S::kLine, kOverlaid, kAlone, {kCancel}, {kRemoveOverlay}},
    {"arrows on planes from slip lines with contours: Cancel at the switch to planes",
     kPlanes, S::kLine, kSecondarySet | kContoured, kOnPlanes, {kCancel}, {kReplot}},
    {"arrows on poles from slip lines with contours: Cancel at the switch to planes",
     kPlanes, S::kLine, kSecondarySet | kContoured, kOnPoles, {kCancel}, {kReplot}},
    {"arrows alone from planes with contours: Cancel at the switch to slip lines",
     kPlanes, S::kLine, kPrimarySet | kContoured, kAlone, {kCancel}, {kReplot}},
    {"arrows alone on slip lines with contours: Cancel at the change to polar lines",
     kPlanes, S::kLine, kSecondarySet | kContoured, kAlone, {kCancel}, {kReplot}},
    {"arrows alone on secondary planes: Cancel at polar lines of planes",
     kPlanes, S::kPlane, kSecondarySet, kAlone, {kOk, kCancel}, {kSecondaryPlanes, kPolarOfPlanes}},
    {"arrows alone from planes with contours and an overlay: Cancel at the switch",
     kPlanes, S::kLine, kContoured | kOverlaid, kAlone, {kOk, kCancel}, {kRemoveOverlay, kReplot}},
    {"arrows on poles from slip lines with contours and an overlay: Cancel at the switch",
     kPlanes, S::kLine, kSecondarySet | kContoured | kOverlaid, kOnPoles, {kOk, kCancel},
     {kRemoveOverlay, kReplot}},
    {"rose dialog: sector size 7, Cancel at the odd sector",
     kPlanes, S::kNone, kPrimarySet, kRoseGo, {kCancel}, {kOddSector}},
};
// clang-format on

// A plot's own points: their grid rows in order, the count and the
// statistics text.
struct OwnPoints {
  std::vector<std::string> rows;
  int32_t numData = 0;
  std::string statistics;
  bool operator==(const OwnPoints&) const = default;
};
void PrintTo(const OwnPoints& p, std::ostream* out) {
  *out << p.numData << " counted;";
  for (const std::string& row : p.rows) *out << " [" << row << "]";
  *out << " " << p.statistics;
}

class DisplayActs : public ShellTest {
 protected:
  void TearDown() override {
    RoseDialog().Unload();
    ShellTest::TearDown();
  }
  // A plot opened from four faults described as `primary` and `secondary`.
  int32_t OpenFaults(PrimaryDataType primary, SecondaryDataType secondary) {
    runner.scripts.push_back(Described(primary, secondary));
    const std::string data = Write("faults.txt",
                                   "30\t045\t25\t070\r\n50\t100\t10\t020\r\n"
                                   "60\t200\t0\t110\r\n45\t300\t40\t320\r\n");
    EXPECT_EQ(OpenPlot(OpenMode::kFile, data), OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    EXPECT_EQ(Record(plot).NumData, 4);
    return plot;
  }
  // Two lines overlaid on the current plot from a file.
  void OverlayTwoLines() {
    runner.scripts.push_back(Described(PrimaryDataType::kLines, S::kNone));
    files.Queue(FileChoice{Write("lines.txt", "10\t010\r\n20\t020\r\n"), 1});
    EXPECT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  }
  // The texts of a plot's grid rows 1..NumAllRows.
  std::vector<std::string> GridRows(int32_t plot) {
    const DataGrid& grid = App().plots.grdData(plot);
    std::vector<std::string> rows;
    for (int32_t row = 1; row <= Record(plot).NumAllRows && row < grid.Rows(); ++row) {
      std::string text;
      for (int col = 1; col < grid.Cols(); ++col) text += grid.TextMatrix(row, col) + " ";
      rows.push_back(text);
    }
    return rows;
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = SaveFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The plot's own points as they stand.
  OwnPoints OwnPointsOf(int32_t plot) {
    const PlotRecord& r = Record(plot);
    const DataGrid& grid = App().plots.grdData(plot);
    OwnPoints p;
    for (int32_t row = 1; row <= r.NumRows && row < grid.Rows(); ++row) {
      std::string text;
      for (int col = 0; col < grid.Cols(); ++col) text += grid.TextMatrix(row, col) + " ";
      p.rows.push_back(text);
    }
    p.numData = r.NumData;
    p.statistics = NormalStatisticsText(r, CurrentTextConventions());
    return p;
  }
  // The plot saved as a plot file and opened again as a new plot.
  int32_t Reopened(int32_t plot, const std::string& name) {
    const std::string path = SaveFolder() + "/" + name + ".tpx";
    EXPECT_TRUE(WritePlotFile(path, plot));
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    return App().plots.gCurrentPlot;
  }
  // Cuts the point whose grid row is `row`, as a marquee around it does.
  void CutPointOfRow(int32_t plot, int32_t row) {
    const DataGrid& grid = App().plots.grdData(plot);
    EditState& edit = App().edit;
    edit.gSelection.assign(1, plot);
    edit.gMarquee = {0,
                     static_cast<float>(Val(grid.TextMatrix(row, 1)) - 0.5f),
                     static_cast<float>(Val(grid.TextMatrix(row, 2)) + 0.5f),
                     1,
                     -1,
                     0,
                     kMarqueeMark,
                     0,
                     0};
    edit.gMovingSelection = kTrue16;
    edit.marqueeFresh = true;
    EditSelection(EditMode::kCut);
  }
};

class GivenUpDisplays : public DisplayActs, public ::testing::WithParamInterface<GivenUpCase> {};

TEST_P(GivenUpDisplays, LeaveThePlotAsItWasAndItsUndoAtHand) {
  const GivenUpCase& c = GetParam();
  const bool rose = c.option == kRoseGo;
  const bool secondary = c.shown & kSecondarySet, contours = c.shown & kContoured,
             overlay = c.shown & kOverlaid;
  const int32_t plot = OpenFaults(c.primary, c.secondary);
  if (secondary) Toolbar().Click(G::PlotSecondary, 0);
  ASSERT_EQ(Record(plot).UseSecondary != 0, secondary);
  if (contours) Toolbar().Click(G::Symbol, kContoursGridOption - 1);
  ASSERT_EQ(Record(plot).SymbolMode == SymbolMode::kContours, contours);
  if (overlay) {
    OverlayTwoLines();
    ASSERT_EQ(Record(plot).Overlays(0, 0), 1);
    ASSERT_EQ(Record(plot).NumAllRows, 6);
  }
  if (rose) Toolbar().Click(G::PlotType, Code(PlotType::kRose));

  // The edit before: a point cut (on a plot with an overlay, only the last
  // overlay's points are cut); then the plot saved, so that it is unmarked.
  const Counts uncut = CountsOf(plot);
  CutPointOfRow(plot, overlay ? Record(plot).NumAllRows : 2);
  ASSERT_NE(CountsOf(plot), uncut);
  int16_t mode = kSaveAs;
  ASSERT_TRUE(SavePlot(mode));
  const PlotAsSaved before = SavedNow(plot, "before");
  ASSERT_EQ(before.changed, 0);

  boxes.shown.clear();
  boxes.answers.assign(c.answers.begin(), c.answers.end());
  if (rose) {
    RoseDialogModel& dialog = RoseDialog();
    dialog.Show();
    dialog.FocusBox(RoseSetting::SectSize);
    dialog.SetText(RoseSetting::SectSize, "7");
    dialog.SetText(RoseSetting::SectorWidth, "80");
    dialog.ClickGo();
  } else {
    Toolbar().Click(G::Symbol, c.option);
  }
  std::vector<std::string> asked;
  for (const auto& shown : boxes.shown) asked.push_back(shown.text);
  ASSERT_EQ(asked.size(), c.questions.size());
  for (std::size_t i = 0; i < asked.size(); ++i)
    EXPECT_EQ(asked[i].rfind(c.questions[i], 0), 0u) << asked[i];
  EXPECT_TRUE(boxes.answers.empty());

  const PlotAsSaved after = SavedNow(plot, "after");
  EXPECT_TRUE(after.text == before.text) << "the text save differs";
  EXPECT_TRUE(after.plotFile == before.plotFile) << "the plot file differs";
  EXPECT_EQ(after.changed, 0);
  EXPECT_FALSE(Toolbar().Button(G::Symbol, kSlipArrowsAloneOption).pressed);
  EXPECT_FALSE(Toolbar().Button(G::Symbol, kSlipArrowsOnPlanesOption).pressed);
  EXPECT_FALSE(Toolbar().Button(G::Symbol, kSlipArrowsOnPolesOption).pressed);

  // A replot asks nothing more.
  boxes.shown.clear();
  ReplotActivePlot(true);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;

  // The cut is undone.
  UndoEdits();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
  EXPECT_EQ(CountsOf(plot), uncut);
}

INSTANTIATE_TEST_SUITE_P(Cases, GivenUpDisplays, ::testing::ValuesIn(kGivenUp));

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Slip arrows on the planes of a plot that shows its slip lines and carries an
// overlay: the overlay goes (the arrows' own overlay replaces it) and the
// planes are shown, as on a plot that showed its planes and had no overlay.
TEST_F(DisplayActs, ArrowsOnPlanesFromSlipLinesReplaceAnOverlay) {
  const int32_t plain = OpenFaults(kPlanes, S::kLine);
  Toolbar().Click(G::Symbol, kOnPlanes);
  ASSERT_EQ(Record(plain).SlipArrowMode, 2);
  const std::vector<std::string> expected = GridRows(plain);
  ASSERT_EQ(expected.size(), 8u);

  const int32_t plot = OpenFaults(kPlanes, S::kLine);
  Toolbar().Click(G::PlotSecondary, 0);
  OverlayTwoLines();
  boxes.shown.clear();
  Toolbar().Click(G::Symbol, kSlipArrowsOnPlanesOption);
  EXPECT_TRUE(boxes.shown.empty());
  const PlotRecord& r = Record(plot);
  EXPECT_EQ(r.UseSecondary, kFalse16);
  EXPECT_EQ(r.DataType, DataType::kPlanes);
  EXPECT_EQ(r.SlipArrowMode, 2);
  EXPECT_EQ(r.Overlays(0, 0), 1);
  EXPECT_EQ(r.Overlays(1, 0), 4);
  EXPECT_EQ(GridRows(plot), expected);
  EXPECT_TRUE(Toolbar().Button(G::Symbol, kSlipArrowsOnPlanesOption).pressed);
}

// How a plot came by its one overlay before slip arrows on its planes.
enum class OneOverlay { kFileLines, kSecondaryData, kArrowsOnPlanes };

struct OverlaidArrowsCase {
  const char* name;
  PrimaryDataType primary;
  SecondaryDataType secondary;
  OneOverlay overlay;
};
void PrintTo(const OverlaidArrowsCase& c, std::ostream* out) { *out << c.name; }

class OverlaidArrows : public DisplayActs,
                       public ::testing::WithParamInterface<OverlaidArrowsCase> {};

// Slip arrows on the planes of a plot that has an overlay replace it: the
// plot's own points keep their rows, order and statistics (as the same plot
// without the overlay has them), the arrows' rows are the copies of those
// points, and so after the arrows are released and in the plot file.
TEST_P(OverlaidArrows, LeaveThePlotsOwnPointsAsTheyWere) {
  const OverlaidArrowsCase& c = GetParam();
  const int32_t plain = OpenFaults(c.primary, c.secondary);
  Toolbar().Click(G::Symbol, kOnPlanes);
  ASSERT_EQ(Record(plain).SlipArrowMode, 2);
  const OwnPoints withArrows = OwnPointsOf(plain);
  const std::vector<std::string> arrowRows = GridRows(plain);
  Toolbar().Click(G::Symbol, kOnPlanes);
  ASSERT_EQ(Record(plain).SlipArrowMode, 0);
  const OwnPoints released = OwnPointsOf(plain);

  const int32_t plot = OpenFaults(c.primary, c.secondary);
  switch (c.overlay) {
    case OneOverlay::kFileLines:
      OverlayTwoLines();
      break;
    case OneOverlay::kSecondaryData:
      Toolbar().Click(G::Symbol, kSecondaryOverlayOption);
      break;
    case OneOverlay::kArrowsOnPlanes:
      Toolbar().Click(G::Symbol, kOnPlanes);
      break;
  }
  ASSERT_EQ(Record(plot).Overlays(0, 0), 1);
  boxes.shown.clear();
  if (c.overlay == OneOverlay::kArrowsOnPlanes) {
    OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);  // chosen again
    UpdatePlotControls();
  } else {
    Toolbar().Click(G::Symbol, kOnPlanes);
  }
  for (const auto& shown : boxes.shown)
    EXPECT_NE(shown.text.rfind(kRemoveOverlay, 0), 0u) << "no question of the overlay";
  ASSERT_EQ(Record(plot).SlipArrowMode, 2);
  EXPECT_EQ(OwnPointsOf(plot), withArrows) << "with the arrows";
  EXPECT_EQ(GridRows(plot), arrowRows);
  ReplotActivePlot(true);
  EXPECT_EQ(OwnPointsOf(plot), withArrows) << "recalculated";
  const int32_t reopened = Reopened(plot, "arrows");
  EXPECT_EQ(OwnPointsOf(reopened), withArrows) << "reopened";
  EXPECT_EQ(GridRows(reopened), arrowRows);

  App().plots.gCurrentPlot = plot;
  UpdatePlotControls();
  ASSERT_TRUE(Toolbar().Button(G::Symbol, kOnPlanes).pressed);
  Toolbar().Click(G::Symbol, kOnPlanes);
  ASSERT_EQ(Record(plot).SlipArrowMode, 0);
  EXPECT_EQ(Record(plot).NumAllRows, Record(plot).NumRows);
  EXPECT_EQ(OwnPointsOf(plot), released) << "released";
  ReplotActivePlot(true);
  EXPECT_EQ(OwnPointsOf(plot), released) << "released and recalculated";
  EXPECT_EQ(OwnPointsOf(Reopened(plot, "released")), released) << "released and reopened";
}

const OverlaidArrowsCase kOverlaidArrows[] = {
    {"planes with secondary planes, two lines overlaid from a file", kPlanes, S::kPlane,
     OneOverlay::kFileLines},
    {"planes with secondary planes, their secondary data overlaid", kPlanes, S::kPlane,
     OneOverlay::kSecondaryData},
    {"planes with secondary planes, slip arrows on planes chosen before", kPlanes, S::kPlane,
     OneOverlay::kArrowsOnPlanes},
    {"lines with secondary lines, two lines overlaid from a file", kLines, S::kLine,
     OneOverlay::kFileLines},
    {"lines with secondary lines, their secondary data overlaid", kLines, S::kLine,
     OneOverlay::kSecondaryData},
    {"lines with secondary lines, slip arrows on planes chosen before", kLines, S::kLine,
     OneOverlay::kArrowsOnPlanes},
};
INSTANTIATE_TEST_SUITE_P(Cases, OverlaidArrows, ::testing::ValuesIn(kOverlaidArrows));

// A plot rotated with its secondary data overlaid after an overlay from a
// file: the secondary overlay is made again from the rotated points, and the
// sort of the rotated points leaves the file's overlay after them, in its
// order; the plot's own points are as the same plot without the file's
// overlay has them.
TEST_F(DisplayActs, RotatingSortsOnlyThePlotsOwnRows) {
  auto rotated = [this](int32_t plot) {
    ShowRotationDialog();
    RotationDialogModel& dialog = RotationDialog();
    dialog.ClickOption(3);
    dialog.SetBoxText(1, "90");
    dialog.SetBoxText(4, "30");
    dialog.ClickRotatePlot();
    dialog.ClickCancel();
    EXPECT_EQ(Record(plot).SecondaryOverlay, Record(plot).Overlays(0, 0));
    return OwnPointsOf(plot);
  };
  const int32_t plain = OpenFaults(kPlanes, S::kLine);
  Toolbar().Click(G::Symbol, kSecondaryOverlayOption);
  const OwnPoints expected = rotated(plain);

  const int32_t plot = OpenFaults(kPlanes, S::kLine);
  OverlayTwoLines();
  Toolbar().Click(G::Symbol, kSecondaryOverlayOption);
  ASSERT_EQ(Record(plot).Overlays(0, 0), 2);
  const std::vector<std::string> lines = {GridRows(plot)[4], GridRows(plot)[5]};
  EXPECT_EQ(rotated(plot), expected);
  const std::vector<std::string> rows = GridRows(plot);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 4, rows.begin() + 6), lines);
}

// Arrows alone given up over arrows on planes leave those arrows, their
// overlay and their button as they were.
TEST_F(DisplayActs, ArrowsGivenUpOverArrowsOnPlanesLeaveThem) {
  const int32_t plot = OpenFaults(kPlanes, S::kPlane);
  Toolbar().Click(G::Symbol, kOnPlanes);  // the secondary planes taken as lines
  ASSERT_EQ(Record(plot).SlipArrowMode, 2);
  int16_t mode = kSaveAs;
  ASSERT_TRUE(SavePlot(mode));
  const PlotAsSaved before = SavedNow(plot, "before");

  boxes.shown.clear();
  boxes.answers = {kCancel};
  Toolbar().Click(G::Symbol, kAlone);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind(kSecondaryPlanes, 0), 0u);
  const PlotAsSaved after = SavedNow(plot, "after");
  EXPECT_TRUE(after.text == before.text) << "the text save differs";
  EXPECT_TRUE(after.plotFile == before.plotFile) << "the plot file differs";
  EXPECT_EQ(after.changed, 0);
  EXPECT_FALSE(Toolbar().Button(G::Symbol, kAlone).pressed);
  EXPECT_TRUE(Toolbar().Button(G::Symbol, kOnPlanes).pressed);
}

// GO with a sector size that leaves a smaller last sector asks once; OK keeps
// the size, and the rose is drawn with it.
TEST_F(DisplayActs, GoWithAnOddSectorSizeAsksOnce) {
  const int32_t plot = OpenFaults(kPlanes, S::kNone);
  Toolbar().Click(G::PlotType, Code(PlotType::kRose));
  RoseDialogModel& dialog = RoseDialog();
  dialog.Show();
  dialog.FocusBox(RoseSetting::SectSize);
  dialog.SetText(RoseSetting::SectSize, "7");
  boxes.shown.clear();
  dialog.ClickGo();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Because you have chosen an odd sector size\r\none sector will be smaller than the "
            "others.Continue anyway?");
  EXPECT_EQ(Record(plot).SectorSize, 7);
  EXPECT_EQ(Record(plot).OddSectorSize, 3);
  EXPECT_EQ(App().rose.gSectorClassTotals.Sectors(), 52);
  EXPECT_EQ(App().rose.gRoseFlags[1], kFalse16);
}

}  // namespace
}  // namespace tv
