// Overlaid points are drawn by what they hold, whichever set the plot's own
// points show: selected with the marquee, each is copied by Copy and by Copy
// all fields, and pasted comes back as what its overlay draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../data/DescribedPlots.h"
#include "data/ShownPoints.h"
#include "editing/EditActions.h"
#include "editing/PointEdits.h"
#include "editing/Selection.h"
#include "stereonet/DataPoints.h"

namespace tv {
namespace {

using namespace tv::testing;

const Format kFaults{1,     PrimaryDataType::kPlanes, SecondaryDataType::kLine, false, false, false,
                     false, DataType::kLines};
const Format kLines{1,     PrimaryDataType::kLines, SecondaryDataType::kNone, false, false, false,
                    false, DataType::kLines};

class OverlaidPoints : public DescribedPlotsTest {
 protected:
  // Two faults, shown by their slip lines or their planes, with `overlay` (its
  // lines described as `format`) overlaid on them; the plot.
  int32_t FaultsWithOverlay(bool slipLinesShown, const std::string& overlay, Format format) {
    const std::string faults = folder / "faults.txt";
    WriteAll(faults, "30\t045\t25\t070\r\n50\t100\t10\t020\r\n");
    Format shown = Applied(kFaults, slipLinesShown);
    shown.primaryShown = !slipLinesShown;
    const int32_t plot = Open(faults, shown);
    EXPECT_EQ(ShowsSecondarySet(App().plots.gPlotData(plot)), slipLinesShown);
    const std::string path = folder / "overlay.txt";
    WriteAll(path, overlay);
    files.Queue(FileChoice{path, 1});
    Describe(format);
    EXPECT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
    EXPECT_EQ(App().plots.gPlotData(plot).Overlays(0, 0), 1);
    return plot;
  }
  // The marquee over the whole net, which takes the last overlay's points.
  static void MarqueeOverTheNet(int32_t plot) {
    EditState& edit = App().edit;
    edit.gSelection.assign(1, plot);
    edit.gMarquee = {0, -1100, 1100, 2200, -2200, 0, kMarqueeMark, 0, 0};
    edit.gMovingSelection = kTrue16;
    edit.marqueeFresh = true;
    edit.gNoSelectionYet = false;
  }
  // The switch line and the data lines of the clipboard's copy.
  std::pair<std::string, std::string> Copied() const {
    const std::string text = clipboard.text();
    const std::size_t tag = text.find("\r\n");
    const std::size_t switches = text.find("\r\n", tag + 2);
    if (switches == std::string::npos) return {text, ""};
    return {text.substr(tag + 2, switches - tag - 2), text.substr(switches + 2)};
  }
  // Where the points of a plot are drawn, in order of place.
  static std::vector<std::pair<double, double>> DrawnAt(int32_t plot,
                                                        const std::vector<int32_t>& gridRows) {
    const DataGrid& grid = App().plots.grdData(plot);
    std::vector<std::pair<double, double>> at;
    for (int32_t row : gridRows)
      at.emplace_back(GridNumber(grid, row, 1), GridNumber(grid, row, 2));
    std::sort(at.begin(), at.end());
    return at;
  }
  static std::vector<int32_t> RowsOfValidPoints(int32_t plot) {
    const PointArrays& points = App().plots.Points(plot);
    std::vector<int32_t> rows;
    for (int32_t i = 1; i <= App().plots.gPlotData(plot).NumRows; ++i)
      if (MainPointHoldsShownSet(App().plots.gPlotData(plot), points, i))
        rows.push_back(points.gPointGridRow(i));
    return rows;
  }
};

struct CopyCase {
  const char* name;
  bool slipLinesShown;
  bool allFields;
  const char* switches;  // the switch line copied
  const char* lines;     // the data lines copied
};
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class OverlaidPointsCopy : public OverlaidPoints, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(OverlaidPointsCopy, EverySelectedOverlaidPointIsCopied) {
  const CopyCase& c = GetParam();
  const int32_t plot = FaultsWithOverlay(c.slipLinesShown, "10\t010\r\n20\t020\r\n", kLines);
  MarqueeOverTheNet(plot);
  boxes.shown.clear();
  EditSelection(c.allFields ? EditMode::kCopyAllFields : EditMode::kCopyPoints);
  EXPECT_EQ(SelectedRows(), (std::vector<int32_t>{3, 4}));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Copied(), std::make_pair(std::string(c.switches), std::string(c.lines)));
}

// The plotted values in the faults plot's arrangement; all fields as the lines
// they are, under a switch line of their own.
const char* const kPlottedLines = "/T2\t/P0\t/N1\t/I2\t/C1\t/15";
const char* const kLinesAlone = "/T2\t/P0\t/N1\t/I2\t/C1\t/13\t/2\t/S0\t/A0\t/L0\t/W0";
const CopyCase kCopies[] = {
    {"slip lines shown, copy", true, false, kPlottedLines, "10\t010\r\n20\t020\r\n"},
    {"slip lines shown, copy all fields", true, true, kLinesAlone, "10\t010\r\n20\t020\r\n"},
    {"planes shown, copy", false, false, kPlottedLines, "10\t010\r\n20\t020\r\n"},
    {"planes shown, copy all fields", false, true, kLinesAlone, "10\t010\r\n20\t020\r\n"},
};
INSTANTIATE_TEST_SUITE_P(BothSetsBothCopies, OverlaidPointsCopy, ::testing::ValuesIn(kCopies));

// The plot a copy pasted into a new plot makes: its kinds, the set it shows
// and its points.
struct PastedPlot {
  PrimaryDataType primary;
  SecondaryDataType secondary;
  bool showsSecondary;
  std::vector<Point> points;
};

struct PastedCase {
  const char* name;
  bool slipLinesShown;
  const char* overlay;
  Format format;  // of the overlay
  PastedPlot pasted;
};
void PrintTo(const PastedCase& c, std::ostream* out) { *out << c.name; }

class OverlaidPointsPasted : public OverlaidPoints,
                             public ::testing::WithParamInterface<PastedCase> {};

// Overlaid points copied with all their fields and pasted into a new plot come
// back as what their overlay draws, where it drew them.
TEST_P(OverlaidPointsPasted, AsWhatTheirOverlayDrawsWhereItDrewThem) {
  const PastedCase& c = GetParam();
  const int32_t plot = FaultsWithOverlay(c.slipLinesShown, c.overlay, c.format);
  MarqueeOverTheNet(plot);
  EditSelection(EditMode::kCopyAllFields);
  ASSERT_EQ(SelectedRows(), (std::vector<int32_t>{3, 4}));
  const auto drawn = DrawnAt(plot, SelectedRows());

  boxes.shown.clear();
  const int32_t pasted = NewPlot();
  EditSelection(EditMode::kPaste);
  for (const auto& b : boxes.shown) ADD_FAILURE() << b.text;
  const PlotRecord& r = App().plots.gPlotData(pasted);
  EXPECT_EQ(r.PrimaryDataType, c.pasted.primary);
  EXPECT_EQ(r.SecondaryDataType, c.pasted.secondary);
  EXPECT_EQ(ShowsSecondarySet(r), c.pasted.showsSecondary);
  EXPECT_EQ(r.NumData, 2);
  EXPECT_EQ(ValidPoints(pasted), c.pasted.points);
  EXPECT_EQ(DrawnAt(pasted, RowsOfValidPoints(pasted)), drawn);
}

Format OverlayShownBy(bool slipLines, DataType plotAs) {
  Format f = Applied(kFaults, slipLines);
  f.plotAs = plotAs;
  return f;
}

const char* const kTwoLines = "10\t010\r\n20\t020\r\n";
const char* const kTwoFaults = "40\t300\t20\t320\r\n60\t120\t50\t150\r\n";
const PastedPlot kLinesPasted{PrimaryDataType::kLines,
                              SecondaryDataType::kNone,
                              false,
                              {{10, 10, 0, 0, 0, 0, "", ""}, {20, 20, 0, 0, 0, 0, "", ""}}};
const std::vector<Point> kFaultsHeld{{40, 300, 20, 320, 0, 0, "", ""},
                                     {60, 120, 50, 150, 0, 0, "", ""}};
const PastedPlot kFaultsBySlipLines{PrimaryDataType::kPlanes, SecondaryDataType::kLine, true,
                                    kFaultsHeld};
const PastedPlot kFaultsByPlanes{PrimaryDataType::kPlanes, SecondaryDataType::kLine, false,
                                 kFaultsHeld};
const PastedPlot kPlanesPasted{PrimaryDataType::kPlanes,
                               SecondaryDataType::kNone,
                               false,
                               {{40, 300, 0, 0, 0, 0, "", ""}, {60, 120, 0, 0, 0, 0, "", ""}}};
const PastedCase kPastes[] = {
    {"lines over faults shown by their slip lines", true, kTwoLines, kLines, kLinesPasted},
    {"lines over faults shown by their planes", false, kTwoLines, kLines, kLinesPasted},
    // Faults overlaid and drawn as the plot's own: faults, with every field.
    {"faults by their slip lines over faults shown so", true, kTwoFaults,
     OverlayShownBy(true, DataType::kLines), kFaultsBySlipLines},
    {"faults by their planes over faults shown so", false, kTwoFaults,
     OverlayShownBy(false, DataType::kPlanes), kFaultsByPlanes},
    // Their planes plotted as lines: the poles drawn, of the planes the faults
    // hold.
    {"faults by the poles of their planes over faults shown by their planes", false, kTwoFaults,
     OverlayShownBy(false, DataType::kLines), kFaultsByPlanes},
    // Faults overlaid by their planes over faults shown by slip lines: the
    // planes drawn.
    {"faults by their planes over faults shown by their slip lines", true, kTwoFaults,
     OverlayShownBy(false, DataType::kPlanes), kPlanesPasted},
};
INSTANTIATE_TEST_SUITE_P(Cases, OverlaidPointsPasted, ::testing::ValuesIn(kPastes));

// One switch line describes a copy: lines overlaid on faults, copied with
// all fields beside the faults (rows chosen in a data window), cannot be
// written under the faults' description. The faults are copied as ever and
// the user is told of the lines left out.
TEST_F(OverlaidPoints, OverlaidPointsOfAnotherKindBesideThePlotsOwnAreLeftOutAndTold) {
  const int32_t plot = FaultsWithOverlay(false, kTwoLines, kLines);
  const std::string faultsOnly = [&] {
    EditState& edit = App().edit;
    edit.gSelection = {plot, App().plots.gPointGridRow(plot, 1),
                       App().plots.gPointGridRow(plot, 2)};
    EditSelection(EditMode::kCopyAllFields);
    return clipboard.text();
  }();
  boxes.shown.clear();
  EditState& edit = App().edit;
  edit.gSelection = {plot};
  for (int32_t point = 1; point <= 4; ++point)
    edit.gSelection.push_back(App().plots.gPointGridRow(plot, point));
  EditSelection(EditMode::kCopyAllFields);
  EXPECT_EQ(clipboard.text(), faultsOnly);
  EXPECT_NE(Copied().first.find("/12\t/23\t/S0"), std::string::npos) << Copied().first;
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "2 of the 4 selected points are overlaid data of another kind than the points "
            "copied with them and have not been copied.\r\n"
            "Select them on their own to copy all their fields.");
}

// Faults overlaid and drawn by their slip lines on faults shown so are faults
// of the plot's own kind, and Copy all fields copies each whole, whatever its
// numbers: a slip line with the numbers of its fault's dip (pure dip-slip, or
// a vertical slip on a vertical fault) is the slip line its overlay draws,
// not the fault's plane drawn as a line. So after the plot is saved and
// opened again.
struct WholeFaultsCase {
  const char* name;
  const char* overlay;          // the faults overlaid, as they are copied
  std::vector<int32_t> chosen;  // the overlaid faults chosen, 1 the first; none: the marquee
  bool withOwn;                 // the plot's own faults chosen with them
};
void PrintTo(const WholeFaultsCase& c, std::ostream* out) { *out << c.name; }

class OverlaidFaultsCopiedWhole : public OverlaidPoints,
                                  public ::testing::WithParamInterface<WholeFaultsCase> {
 protected:
  // Copy all fields of the plot's own faults: their switch line and lines.
  std::pair<std::string, std::string> OwnFaultsCopied(int32_t plot) {
    App().edit.gSelection = {plot, App().plots.gPointGridRow(plot, 1),
                             App().plots.gPointGridRow(plot, 2)};
    EditSelection(EditMode::kCopyAllFields);
    return Copied();
  }
  // Copy all fields of the case's choice on `plot`.
  void CopyChoice(int32_t plot, const WholeFaultsCase& c) {
    if (c.chosen.empty() && !c.withOwn) {
      MarqueeOverTheNet(plot);
    } else {
      EditState& edit = App().edit;
      edit.gSelection = {plot};
      if (c.withOwn)
        for (int32_t point : {1, 2})
          edit.gSelection.push_back(App().plots.gPointGridRow(plot, point));
      for (int32_t k : c.chosen) edit.gSelection.push_back(App().plots.gPointGridRow(plot, 2 + k));
    }
    boxes.shown.clear();
    EditSelection(EditMode::kCopyAllFields);
  }
  // The lines of `text` chosen, in order, each ending CR LF.
  static std::string Lines(const std::string& text, const std::vector<int32_t>& chosen) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end + 2 - at));
      at = end + 2;
    }
    if (chosen.empty()) return text;
    std::string kept;
    for (int32_t k : chosen) kept += lines[static_cast<std::size_t>(k - 1)];
    return kept;
  }
};

TEST_P(OverlaidFaultsCopiedWhole, OnScreenAndAfterTheirPlotFileIsOpened) {
  const WholeFaultsCase& c = GetParam();
  const int32_t plot = FaultsWithOverlay(true, c.overlay, OverlayShownBy(true, DataType::kLines));
  const auto own = OwnFaultsCopied(plot);
  const std::string expected = (c.withOwn ? own.second : "") + Lines(c.overlay, c.chosen);

  const std::string tpx = folder / "faults.tpx";
  ASSERT_TRUE(WritePlotFile(tpx, plot));
  CopyChoice(plot, c);
  EXPECT_EQ(Copied(), std::make_pair(own.first, expected));
  for (const auto& b : boxes.shown) ADD_FAILURE() << b.text;

  ASSERT_EQ(OpenPlot(OpenMode::kFile, tpx), OpenResult::kOpened);
  const int32_t reopened = App().plots.gCurrentPlot;
  ASSERT_NE(reopened, plot);
  CopyChoice(reopened, c);
  EXPECT_EQ(Copied(), std::make_pair(own.first, expected)) << "opened again";
  for (const auto& b : boxes.shown) ADD_FAILURE() << b.text;
}

const WholeFaultsCase kWholeFaults[] = {
    {"a dip-slip fault and an oblique one, by the marquee",
     "40\t300\t40\t300\r\n60\t120\t50\t150\r\n",
     {},
     false},
    {"the dip-slip fault alone", "40\t300\t40\t300\r\n60\t120\t50\t150\r\n", {1}, false},
    {"dip-slip faults alone, by the marquee",
     "40\t300\t40\t300\r\n55\t020\t55\t020\r\n",
     {},
     false},
    {"a vertical fault slipping down its dip, by the marquee",
     "90\t030\t90\t030\r\n60\t120\t50\t150\r\n",
     {},
     false},
    {"the vertical fault alone", "90\t030\t90\t030\r\n60\t120\t50\t150\r\n", {1}, false},
    {"normal faults of rake 90 and 80", "50\t200\t50\t200\r\n50\t200\t49\t215\r\n", {}, false},
    {"the dip-slip fault among the plot's own",
     "40\t300\t40\t300\r\n60\t120\t50\t150\r\n",
     {1, 2},
     true},
};
INSTANTIATE_TEST_SUITE_P(Cases, OverlaidFaultsCopiedWhole, ::testing::ValuesIn(kWholeFaults));

// Faults overlaid by their slip lines on faults shown by their planes are
// drawn as lines the plot's own points are not: each is copied as the line
// drawn, the dip-slip fault's too.
TEST_F(OverlaidPoints, SlipLinesOverlaidOnPlanesAreCopiedAsTheLinesDrawn) {
  const int32_t plot = FaultsWithOverlay(false, "40\t300\t40\t300\r\n60\t120\t50\t150\r\n",
                                         OverlayShownBy(true, DataType::kLines));
  MarqueeOverTheNet(plot);
  boxes.shown.clear();
  EditSelection(EditMode::kCopyAllFields);
  EXPECT_EQ(Copied(),
            std::make_pair(std::string(kLinesAlone), std::string("40\t300\r\n50\t150\r\n")));
  EXPECT_TRUE(boxes.shown.empty());
}

// A moved overlaid point takes its new place in the set its overlay draws;
// the other set it holds stays as it was.
struct MovedCase {
  const char* name;
  bool slipLinesShown;  // by the plot's own faults
  const char* overlay;
  Format format;
  bool secondaryDrawn;  // by the overlay
};
void PrintTo(const MovedCase& c, std::ostream* out) { *out << c.name; }

class OverlaidPointMoved : public OverlaidPoints,
                           public ::testing::WithParamInterface<MovedCase> {};

TEST_P(OverlaidPointMoved, TakesItsNewPlaceInTheSetItsOverlayDraws) {
  const MovedCase& c = GetParam();
  const int32_t plot = FaultsWithOverlay(c.slipLinesShown, c.overlay, c.format);
  PointArrays& p = App().plots.Points(plot);
  const std::pair<int32_t, int32_t> primary{p.gDataDip(4), p.gDataAz(4)};
  const std::pair<int32_t, int32_t> secondary{p.gSecDip(4), p.gSecAz(4)};
  const auto drawnBefore = DrawnAt(plot, {p.gPointGridRow(4)});
  App().edit.gSelection = {plot, p.gPointGridRow(4)};
  MoveSelectedPoints(-60, 40);
  ASSERT_NE(DrawnAt(plot, {p.gPointGridRow(4)}), drawnBefore);
  const std::pair<int32_t, int32_t> primaryNow{p.gDataDip(4), p.gDataAz(4)};
  const std::pair<int32_t, int32_t> secondaryNow{p.gSecDip(4), p.gSecAz(4)};
  EXPECT_EQ(primaryNow == primary, c.secondaryDrawn);
  EXPECT_EQ(secondaryNow == secondary, !c.secondaryDrawn);
}

const MovedCase kMoved[] = {
    {"faults by their slip lines over faults shown by their planes", false, kTwoFaults,
     OverlayShownBy(true, DataType::kLines), true},
    {"faults by their slip lines over faults shown so", true, kTwoFaults,
     OverlayShownBy(true, DataType::kLines), true},
    {"faults by their planes over faults shown by their slip lines", true, kTwoFaults,
     OverlayShownBy(false, DataType::kPlanes), false},
};
INSTANTIATE_TEST_SUITE_P(Cases, OverlaidPointMoved, ::testing::ValuesIn(kMoved));

}  // namespace
}  // namespace tv
