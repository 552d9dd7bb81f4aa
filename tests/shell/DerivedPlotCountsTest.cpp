// The count of data of a derived plot (both kinematic axes of each fault on
// one net, the P or the T axes alone, the intersection lines of plane pairs)
// after lines join it and go again: on screen, in the statistics, after
// Recalculate and after its plot file is opened again. A plot of both axes
// counts each fault with an axis drawn and each joined line once; the others
// count every row drawn.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "GivenUpActs.h"
#include "analysis/IntersectionPlots.h"
#include "analysis/KinematicAxes.h"
#include "data/PreviewGrid.h"
#include "density/StatisticsBoxes.h"
#include "editing/DataWindows.h"
#include "replot/Replot.h"

namespace tv {
namespace {

// Lines of plunge and trend in columns 1 and 2, plotted as lines.
ScriptedDialogRunner::Script Lines() {
  return [](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickCheck(Chk::TableHeadings, 0, false);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kLines));
    f.ClickCheck(Chk::SecondaryData, 0, false);
    f.TypeComboText(Cbo::Columns, 0, "1");
    f.TypeComboText(Cbo::Columns, 1, "2");
    f.ClickTab(kAppendedDataPage);
    for (int box : {6, 8, 9}) f.ClickCheck(Chk::Appended, box, false);
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kLines);
  };
}

// Pairs of planes (site, dip and dip direction of each, a number), plotted
// as planes.
ScriptedDialogRunner::Script PlanePairs() {
  return [](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickCheck(Chk::TableHeadings, 0, false);
    f.ClickOption(Opt::Primary, Code(PrimaryDataType::kPlanes));
    f.ClickCheck(Chk::SecondaryData, 0, true);
    f.ClickOption(Opt::Secondary, Code(SecondaryDataType::kPlane));
    const std::pair<int, int> columns[] = {{0, 2}, {1, 3}, {3, 4}, {4, 5}};
    for (const auto& [box, column] : columns)
      f.TypeComboText(Cbo::Columns, box, std::to_string(column));
    f.ClickTab(kAppendedDataPage);
    for (int box : {6, 8, 9}) f.ClickCheck(Chk::Appended, box, false);
    f.ClickTab(kPlotAsPage);
    f.ClickCheck(Chk::SecondaryData, 0, false);
    f.PressDataType(DataType::kPlanes);
  };
}

enum class Derived { kBothAxes, kPAxes, kTAxes, kIntersections };
enum class Join { kMerged, kPasted };

class DerivedPlotCounts : public GivenUpActs {
 public:
  void SetUp() override {
    GivenUpActs::SetUp();
    App().hooks.setCountLabel = [this](int32_t plot, const std::string& text) {
      labels[plot] = text;
    };
  }

  // The derived plot of three faults (or three pairs of planes), current.
  int32_t Make(Derived kind) {
    if (kind == Derived::kIntersections) {
      runner.scripts.push_back(PlanePairs());
      EXPECT_EQ(OpenPlot(OpenMode::kFile,
                         WriteRows("pairs.txt", {"I1\t30\t045\t60\t200", "I2\t50\t100\t20\t300",
                                                 "I3\t70\t160\t40\t010"})),
                OpenResult::kOpened);
    } else {
      runner.scripts.push_back(FaultsWithNumbers());
      EXPECT_EQ(OpenPlot(OpenMode::kFile, WriteRows("faults.txt", {"F1\t55\t113\t44\t066\t1",
                                                                   "F2\t56\t081\t45\t033\t2",
                                                                   "F3\t46\t112\t9\t030\t3"})),
                OpenResult::kOpened);
    }
    source = App().plots.gCurrentPlot;
    Record(source).ViewOptions[5] = kTrue16;  // the statistics shown, as a derived plot takes them
    const int32_t slots = App().plots.SlotCount();
    if (kind == Derived::kIntersections)
      MakeIntersectionPlot();
    else
      MakeKinematicPlot(kind == Derived::kBothAxes ? kPAndTOnOnePlot : kPAndTOnTwoPlots);
    const int32_t plot = kind == Derived::kTAxes ? slots + 2 : slots + 1;
    App().plots.gCurrentPlot = plot;
    EXPECT_EQ(Record(plot).NumRows, kind == Derived::kBothAxes ? 6 : 3);
    EXPECT_EQ(Record(plot).NumData, 3);
    return plot;
  }

  // Two lines joined to the plot, merged from a file or pasted as this
  // program copies them; the points they became.
  std::pair<int32_t, int32_t> JoinTwoLines(int32_t plot, Join how) {
    App().plots.gCurrentPlot = plot;
    if (how == Join::kMerged) {
      files.Queue(FileChoice{WriteRows("lines.txt", {"12\t034", "56\t078"}), 1});
      runner.scripts.push_back(Lines());
      EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
    } else {
      clipboard.setText(std::string(";Tarvelin, ver 9.5.1\r\n") +
                        "/T2\t/P0\t/N1\t/I2\t/C1\t/15\r\n12\t034\r\n56\t078\r\n");
      EditSelection(EditMode::kPaste);
    }
    const int32_t rows = Record(plot).NumRows;
    return {rows - 1, rows};
  }

  static void Delete(int32_t plot, int32_t point) {
    App().plots.gCurrentPlot = plot;
    StandMarqueeAround(plot, point);
    App().edit.gNoSelectionYet = false;  // the marquee, not rows chosen in a data window
    EditSelection(EditMode::kDelete);
  }
  static void TypeAway(int32_t plot, int32_t point) {
    ViewPlotData(plot);
    IGrid& grid = App().edit.dataWindows[kPlotWindow].grid;
    TypeIntoCell(grid, point, 1, "-9999");
    ASSERT_TRUE(ValidateEditedDataCell(grid, plot));
  }
  static void CutBoth(int32_t plot, std::pair<int32_t, int32_t> points) {
    App().plots.gCurrentPlot = plot;
    std::vector<int32_t>& s = App().edit.gSelection;
    s = {plot, App().plots.gPointGridRow(plot, points.first),
         App().plots.gPointGridRow(plot, points.second)};
    App().edit.gNoSelectionYet = true;
    App().edit.gMovingSelection = kTrue16;
    EditSelection(EditMode::kCut);
  }

  // The count shows `n` everywhere the user reads it, and still after
  // Edit > Recalculate statistics.
  void ExpectCount(int32_t plot, int32_t n) {
    for (const bool recalculated : {false, true}) {
      SCOPED_TRACE(recalculated ? "recalculated" : "as left");
      App().plots.gCurrentPlot = plot;
      if (recalculated) ReplotActivePlot(true);
      EXPECT_EQ(Record(plot).NumData, n);
      EXPECT_EQ(labels[plot], std::to_string(n));
      const std::string& text = StatisticsBoxText(plot, kNormalStatsBox);
      EXPECT_EQ(text.substr(0, text.find("\r\n")), "No. of Data = " + std::to_string(n));
    }
  }

  // Saved as a plot file and opened again; the plot opened.
  int32_t Reopened(int32_t plot) {
    App().plots.gCurrentPlot = plot;
    int16_t mode = kSaveAs;
    EXPECT_TRUE(SavePlot(mode));
    const std::string path = Record(plot).FilePath;
    files.Queue(FileChoice{path, 3});
    EXPECT_EQ(OpenPlot(OpenMode::kNew), OpenResult::kOpened);
    const int32_t reopened = App().plots.gCurrentPlot;
    EXPECT_NE(reopened, plot);
    return reopened;
  }

  int32_t source = 0;
  std::map<int32_t, std::string> labels;
};

// Which point of the derived plot an act takes: one of the two lines joined,
// the last axis or line the plot was made with, the one before it, or its
// first.
enum class Which { kFirstJoined, kSecondJoined, kLastMade, kBeforeLastMade, kFirstMade };

int32_t PointOf(Which w, std::pair<int32_t, int32_t> joined) {
  switch (w) {
    case Which::kFirstJoined:
      return joined.first;
    case Which::kSecondJoined:
      return joined.second;
    case Which::kLastMade:
      return joined.first - 1;
    case Which::kBeforeLastMade:
      return joined.first - 2;
    case Which::kFirstMade:
      break;
  }
  return 1;
}

using Act = std::function<void(DerivedPlotCounts&, int32_t& plot, std::pair<int32_t, int32_t>)>;

Act Deleted(Which w) {
  return [w](DerivedPlotCounts&, int32_t& plot, auto joined) {
    DerivedPlotCounts::Delete(plot, PointOf(w, joined));
  };
}
Act TypedAway(Which w) {
  return [w](DerivedPlotCounts&, int32_t& plot, auto joined) {
    DerivedPlotCounts::TypeAway(plot, PointOf(w, joined));
  };
}
Act BothJoinedCut() {
  return [](DerivedPlotCounts&, int32_t& plot, auto joined) {
    DerivedPlotCounts::CutBoth(plot, joined);
  };
}
Act Undone() {
  return [](DerivedPlotCounts&, int32_t&, auto) { UndoEdits(); };
}
Act SavedAndOpenedAgain() {
  return [](DerivedPlotCounts& t, int32_t& plot, auto) { plot = t.Reopened(plot); };
}

// One step of a case: what the user does, and the count after it on a plot
// of both axes and on the others (-1: as before the step).
struct Step {
  const char* what;
  Act act;
  int32_t bothAxes, others;
};

struct CountCase {
  const char* name;
  Join join;
  std::vector<Step> steps;
};
void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

const Step kReopened{"saved and opened again", SavedAndOpenedAgain(), -1, -1};

const CountCase kCases[] = {
    {"merged lines deleted with a small marquee, one by one",
     Join::kMerged,
     {{"the first merged line deleted", Deleted(Which::kFirstJoined), 4, 4},
      {"the second", Deleted(Which::kSecondJoined), 3, 3},
      kReopened,
      {"then the first axis or line", Deleted(Which::kFirstMade), 3, 2}}},
    {"merged lines typed away in the processed data window",
     Join::kMerged,
     {{"the second merged line typed away", TypedAway(Which::kSecondJoined), 4, 4},
      kReopened,
      {"then the first, in the plot opened again", TypedAway(Which::kFirstJoined), 3, 3}}},
    {"pasted lines deleted, one by one",
     Join::kPasted,
     {{"the second pasted line deleted", Deleted(Which::kSecondJoined), 4, 4},
      {"the first", Deleted(Which::kFirstJoined), 3, 3},
      kReopened}},
    {"merged lines cut together, the cut undone",
     Join::kMerged,
     {{"both cut", BothJoinedCut(), 3, 3},
      {"the cut undone", Undone(), 5, 5},
      kReopened,
      {"then the first merged line deleted, in the plot opened again", Deleted(Which::kFirstJoined),
       4, 4}}},
    {"the last axis or line deleted beside merged lines",
     Join::kMerged,
     {{"the last axis or line the plot was made with", Deleted(Which::kLastMade), 5, 4},
      {"then a merged line", Deleted(Which::kFirstJoined), 4, 3},
      kReopened,
      {"then the other axis of that fault, or the line before", Deleted(Which::kBeforeLastMade), 3,
       2}}},
};

class DerivedCountCases : public DerivedPlotCounts,
                          public ::testing::WithParamInterface<std::tuple<CountCase, Derived>> {};

TEST_P(DerivedCountCases, CountEachFaultOrLineOnceWhereverTheCountIsRead) {
  const auto& [c, kind] = GetParam();
  int32_t plot = Make(kind);
  const std::pair<int32_t, int32_t> joined = JoinTwoLines(plot, c.join);
  ExpectCount(plot, 5);
  int32_t n = 5;
  for (const Step& step : c.steps) {
    SCOPED_TRACE(step.what);
    step.act(*this, plot, joined);
    const int32_t expected = kind == Derived::kBothAxes ? step.bothAxes : step.others;
    if (expected >= 0) n = expected;
    ExpectCount(plot, n);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DerivedCountCases,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Derived::kBothAxes, Derived::kPAxes,
                                                              Derived::kTAxes,
                                                              Derived::kIntersections)));

// The gridded densities of a plot of both axes, once the lines merged into it
// are gone, are those its axes gave before: counted over its three faults.
TEST_F(DerivedPlotCounts, GriddedDensitiesOfTheAxesAfterMergedLinesGo) {
  const int32_t plot = Make(Derived::kBothAxes);
  Record(plot).SymbolMode = SymbolMode::kGriddedDensities;
  ReplotActivePlot(true);
  const float maximum = Record(plot).DensityUnit;
  const Table2<int32_t> counts = Record(plot).GridCounts;
  const std::pair<int32_t, int32_t> joined = JoinTwoLines(plot, Join::kMerged);
  Delete(plot, joined.first);
  Delete(plot, joined.second);
  App().plots.gCurrentPlot = plot;
  ReplotActivePlot(true);
  EXPECT_EQ(Record(plot).GridDataCount, 3);
  EXPECT_TRUE(Record(plot).GridCounts == counts);
  EXPECT_FLOAT_EQ(Record(plot).DensityUnit, maximum);
}

}  // namespace
}  // namespace tv
