// A plot saved as a plot file and opened again by the roads a user opens it:
// drawn, counted, printed and saved as text as it was before the save, and
// saved again to the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SavedPlots.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/KinematicAxes.h"
#include "analysis/SmallCircles.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "editing/AddedData.h"
#include "editing/PointEdits.h"
#include "geometry/Numbers.h"
#include "platform/testing/RecordingSurface.h"
#include "printing/PlotPrinting.h"
#include "printing/PrinterScale.h"
#include "replot/Replot.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using namespace tv::testing;

// Every call on a recording surface as one line, colours and texts included.
std::vector<std::string> Drawing(const RecordingSurface& s) {
  std::vector<std::string> lines;
  for (const DrawCall& c : s.Calls()) {
    std::ostringstream out;
    // Each field goes into the text, so two drawings are equal only when they made the same calls
    // in the same order, and a failed comparison prints the differing call readably.
    out << static_cast<int>(c.kind) << " " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2
        << " r" << c.r << " " << c.rx << "," << c.ry << " " << c.a0 << "," << c.a1 << " c"
        << c.colour << " f" << c.fillStyle << ":" << c.fillColour << " m" << c.drawMode << " s"
        << c.drawStyle << " w" << c.drawWidth << " [" << c.text << "]";
    lines.push_back(out.str());
  }
  return lines;
}

// The data rows of a plot's grid whose point no call of the surface stands
// by: the points not drawn.
int32_t PointsNotDrawn(const RecordingSurface& s, int32_t plot) {
  const DataGrid& grid = App().plots.grdData(plot);
  int32_t missing = 0;
  // Row 0 is passed over because data rows start at 1; columns 1 and 2 hold the projected x and y
  // as text.
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    const double x = Val(grid.TextMatrix(row, 1)), y = Val(grid.TextMatrix(row, 2));
    // A row without a place is not counted as missing.
    if (grid.TextMatrix(row, 1).empty()) continue;
    // A symbol counts as standing by the point when its first coordinates lie less than 40 units
    // away: a call at 310,420 is 22.4 from a point at 300,400 and matches. Texts are ignored, and
    // so are calls with a radius of 1000 or more, since a circle nearly as wide as the net would
    // otherwise pass for the symbol of a point near its centre.
    bool drawn = false;
    for (const DrawCall& c : s.Calls())
      if (c.kind != DrawKind::Text && c.r < 1000 && std::hypot(c.x1 - x, c.y1 - y) < 40)
        drawn = true;
    if (!drawn) ++missing;
  }
  return missing;
}

// Declared ahead because the fixture takes ReopenCase as its parameter type, while ReopenCase
// holds a function that takes the fixture.
class ReopenedPlots;
using PlotMaker = std::function<int32_t(ReopenedPlots&)>;

// One way of making a plot. The maker runs inside the test body on the live fixture and returns
// the number of the plot to save. The text lines are looked up only in the first save; the
// reopened plot's text is then compared with that save as a whole.
struct ReopenCase {
  const char* name;
  PlotMaker make;
  // Lines the text save writes, before the save and after the reopening.
  std::vector<std::string> textLines;
};

class ReopenedPlots : public PlotsTest, public ::testing::WithParamInterface<ReopenCase> {
 public:
  // A data file opened as a new plot, its data-format dialog answered by
  // `describe` before it plots the data as `plotAs`.
  int32_t OpenData(const std::string& name, const std::string& text,
                   std::function<void(FileFormatModel&)> describe,
                   DataType plotAs = DataType::kPlanes) {
    const std::string path = folder / name;
    WriteAll(path, text);
    // The script must be queued before OpenPlot, because the dialog runs inside that call. The
    // cast is unchecked, so the next dialog shown has to be the data-format one.
    runner.scripts.push_back([describe, plotAs](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      describe(f);
      f.ClickTab(kPlotAsPage);
      f.PressDataType(plotAs);
    });
    // The ASSERT macros need a function returning void, so a failed opening is only recorded here
    // and the number returned is that of whichever plot is current.
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened) << name;
    return App().plots.gCurrentPlot;
  }

  // The classification dialog's OK on the current plot, after `choose`.
  static void Classify(const std::function<void(ClassificationDialogModel&)>& choose) {
    ClassificationDialogModel& d = ClassificationDialog();
    d.Open();
    choose(d);
    d.ClickOK();
    d.Unload();
  }

  // Three planes with their types, classified by them.
  int32_t TypedPlanes() {
    const int32_t plot =
        OpenData("planes.csv", "30\t045\tbed\r\n60\t120\tjoint\r\n45\t270\tvein\r\n",
                 [](FileFormatModel& f) {
                   f.ClickTab(kAppendedDataPage);
                   // Check 9 takes the third column as text; the cases with a number column tick 8
                   // instead.
                   f.ClickCheck(Chk::Appended, 9, true);
                 });
    Classify([](ClassificationDialogModel& d) {
      d.ClickClassif(2);
      d.SetTypeNumeric(false);
    });
    // Without this check a classification that did not take would leave a plain plot, which could
    // still reopen unchanged and hide the failure.
    EXPECT_EQ(App().plots.gPlotData(plot).ClassifMode, ClassifMode::kByTextTypes);
    return plot;
  }

  // Faults with slip lines, a strike-slip one among them whose axes are both
  // horizontal; `kind` makes their P and T plots and the plot `pick` of those
  // made (1 the first) is the result.
  int32_t KinematicPlot(int16_t kind, int32_t pick) {
    // The second fault is a vertical plane with a horizontal slip line trending 300. Its axes lie
    // 45 degrees to either side: 300 - 45 = 255, and 300 + 45 = 345, whose opposite end is 165.
    // Those are the trends the cases look for in the saved text.
    OpenData("faults.txt", "60\t090\t60\t090\r\n90\t030\t0\t300\r\n30\t300\t30\t300\r\n",
             [](FileFormatModel& f) {
               f.ClickTab(kDataFormatsPage);
               f.ClickCheck(Chk::SecondaryData, 0, true);
               f.ClickOption(Opt::Secondary, 3);
               f.TypeComboText(Cbo::Columns, 3, "3");
               f.TypeComboText(Cbo::Columns, 4, "4");
             });
    // New plots are numbered on from the slots in use: with the faults in slot 1, pick 1 is plot 2
    // and pick 2 is plot 3.
    const int32_t before = App().plots.SlotCount();
    MakeKinematicPlot(kind);
    return before + pick;
  }

 protected:
  void SetUp() override {
    PlotsTest::SetUp();
    for (int32_t p = 1; p < kPictures; ++p) {
      nets[p].Scale(-1100, 1100, 1100, -1100);
      legends[p].Scale(0, 0, 1000, -2000);
      SetPlotPicture(p, &nets[p]);
      SetLegendPicture(p, &legends[p]);
    }
    App().hooks.setCountLabel = [this](int32_t plot, const std::string& text) {
      // The hook may be called for a plot number outside the array, so the range is checked before
      // indexing.
      if (plot >= 1 && plot < kPictures) labels[plot] = text;
    };
  }
  void TearDown() override {
    // The pictures are members of this fixture while the program's state outlives it, so the
    // pointers are withdrawn before the surfaces are destroyed.
    for (int32_t p = 1; p < kPictures; ++p) {
      SetPlotPicture(p, nullptr);
      SetLegendPicture(p, nullptr);
    }
    PlotsTest::TearDown();
  }

  // What the user sees of a plot and what its text save writes.
  struct Seen {
    // The counts of missing points are checked only before the save; afterwards an equal net and
    // page already imply them.
    std::vector<std::string> net, legend, page;
    int32_t notDrawn = 0, notPrinted = 0;
    std::string label, text;
  };
  // With `replot` the plot is drawn afresh. Without it the surfaces are read as the opening left
  // them, so a reopening that failed to draw would show up as a difference.
  Seen Look(int32_t plot, bool replot) {
    App().plots.gCurrentPlot = plot;
    if (replot) {
      // A surface keeps adding to its calls, so those made while the plot was being built must go
      // first, or the list would be longer than that of a plot drawn once.
      nets[plot].Clear();
      legends[plot].Clear();
      ReplotActivePlot(false);
    }
    Seen seen;
    seen.net = Drawing(nets[plot]);
    seen.legend = Drawing(legends[plot]);
    seen.notDrawn = PointsNotDrawn(nets[plot], plot);
    seen.label = labels[plot];
    RecordingSurface page{11568, 16488, 1};
    App().print.gPrinterReady = kTrue16;
    // The page is a local, so the pointer to it has to be reset before this method returns.
    App().stereonet.printerPage = &page;
    SetPrinterPlotScale(page, 5000, 6000, 4000);
    PrintPlotPage(plot);
    App().stereonet.printerPage = nullptr;
    seen.page = Drawing(page);
    seen.notPrinted = PointsNotDrawn(page, plot);
    const std::string txt = folder / ("plot" + std::to_string(plot) + ".txt");
    EXPECT_TRUE(WritePlotText(txt, plot));
    seen.text = ReadAll(txt);
    return seen;
  }

  // Plot numbers index these arrays directly and start at 1, so slot 0 stays idle and a case must
  // keep its plots below 10. From an empty store, the T axes case uses 1 to 3 and its two
  // reopenings 4 and 5.
  static constexpr int32_t kPictures = 10;
  std::array<RecordingSurface, kPictures> nets, legends;
  std::array<std::string, kPictures> labels;
  TempFolder folder{"reopened"};
};

TEST_P(ReopenedPlots, APlotFileOpensDrawnPrintedAndSavedAsItWas) {
  const ReopenCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const int32_t source = c.make(*this);
  const Seen before = Look(source, true);
  // An empty plot would pass the drawing checks below without proving anything.
  ASSERT_GT(App().plots.gPlotData(source).NumData, 0);
  EXPECT_EQ(before.notDrawn, 0);
  EXPECT_EQ(before.notPrinted, 0);
  // Line breaks are put around both text and line so that only whole lines match: "0\t255" must
  // not be found inside "-0\t255", and the first line can still match.
  for (const std::string& line : c.textLines)
    EXPECT_NE(("\r\n" + before.text).find("\r\n" + line + "\r\n"), std::string::npos)
        << line << " in\n"
        << before.text;

  const std::string tpx = folder / "plot.tpx";
  files.Queue(FileChoice{tpx});
  int16_t mode = kSaveAs;
  // SavePlot is given no plot number; it saves the current plot, which Look has set to the source.
  ASSERT_TRUE(SavePlot(mode));
  const std::string first = ReadAll(tpx);
  const std::string workspace = folder / "plots.twk";
  // The workspace names the plot file without its folder, and the FilePath check below expects it
  // to be found beside the workspace.
  WriteAll(workspace,
           "Tarvelin Workspace\r\n[Files List]:\r\n     plot.tpx\r\n[End Files List]: \r\n");

  // File > Open of the plot file, then of a workspace that lists it.
  for (const std::string& chosen : {tpx, workspace}) {
    SCOPED_TRACE(chosen);
    const int32_t slots = App().plots.SlotCount();
    files.Queue(FileChoice{chosen});
    OpenPlot(OpenMode::kNew);
    const int32_t reopened = App().plots.gCurrentPlot;
    // Each opening must take a new slot, even though the second one opens a file that is already
    // open.
    ASSERT_EQ(reopened, slots + 1);
    ASSERT_EQ(App().plots.gPlotData(reopened).FilePath, tpx);
    const Seen after = Look(reopened, false);
    EXPECT_EQ(after.net, before.net);
    EXPECT_EQ(after.legend, before.legend);
    EXPECT_EQ(after.label, before.label);
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(after.text, before.text);
    const std::string again = folder / "again.tpx";
    ASSERT_TRUE(WritePlotFile(again, reopened));
    // Compared as a plain truth value, which keeps the binary contents out of the failure message.
    EXPECT_TRUE(ReadAll(again) == first);
  }
  // The boxes are not cleared during the test, so this covers making, saving and opening alike.
  // The message is evaluated only on failure, when front() has an element.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

const ReopenCase kReopened[] = {
    {"classified by a text column", [](ReopenedPlots& t) { return t.TypedPlanes(); }, {}},
    {"classified by a text column, then given a point",
     [](ReopenedPlots& t) {
       const int32_t plot = t.TypedPlanes();
       // Clicked in, without a type: drawn at once as one of the "Other data".
       AddStereoPointData("20", "100");
       EXPECT_EQ(App().plots.gPlotData(plot).NumData, 4);
       const auto* net = static_cast<RecordingSurface*>(PlotPicture(plot));
       EXPECT_EQ(net->Calls().back().colour, PaletteRgb(App().settings.SymbolArray(39, 0)));
       return plot;
     },
     {"20\t100\t"}},
    {"classified by a number column",
     [](ReopenedPlots& t) {
       const int32_t plot =
           t.OpenData("sense.csv", "30\t045\t-1\r\n60\t120\t1\r\n45\t270\t-1\r\n10\t010\t1\r\n",
                      [](FileFormatModel& f) {
                        f.ClickTab(kAppendedDataPage);
                        f.ClickCheck(Chk::Appended, 8, true);
                      });
       ReopenedPlots::Classify([](ClassificationDialogModel& d) {
         // Two ranges with the limits -1, 0 and 1 part the column's values, the -1 rows in one and
         // the 1 rows in the other.
         d.ClickClassif(1);
         d.SetCountText(0, "2");
         d.SetRangeProcedureText("Custom");
         d.SetRangeText(1, "-1");
         d.SetRangeText(2, "0");
         d.SetRangeText(11, "1");
       });
       EXPECT_EQ(App().plots.gPlotData(plot).ClassifMode, ClassifMode::kByValueRanges);
       return plot;
     },
     {}},
    {"classified lines, one horizontal and pointing up",
     [](ReopenedPlots& t) {
       // An integer has no negative zero, so the saved "-0" appears only if the sign is carried
       // along with the plunge.
       const int32_t plot = t.OpenData(
           "lines.csv", "30\t045\t2\r\n-0\t120\t5\r\n-20\t270\t8\r\n",
           [](FileFormatModel& f) {
             f.ClickTab(kDataFormatsPage);
             f.ClickOption(Opt::Primary, Code(PrimaryDataType::kLines));
             f.ClickTab(kAppendedDataPage);
             f.ClickCheck(Chk::Appended, 8, true);
           },
           DataType::kPolarLines);
       // The limits 0, 4 and 10 put the value 2 in the first range and 5 and 8 in the second.
       ReopenedPlots::Classify([](ClassificationDialogModel& d) {
         d.ClickClassif(1);
         d.SetCountText(0, "2");
         d.SetRangeProcedureText("Custom");
         d.SetRangeText(1, "0");
         d.SetRangeText(2, "4");
         d.SetRangeText(11, "10");
       });
       return plot;
     },
     {"-0\t120\t 5 ", "-20\t270\t 8 "}},
    {"with a small circle",
     [](ReopenedPlots& t) {
       const int32_t plot =
           t.OpenData("plain.txt", "30\t045\r\n60\t120\r\n45\t270\r\n", [](FileFormatModel&) {});
       SmallCircle& set = *SmallCirclesOf(App().plots.gPlotData(plot)).Item(1);
       set.AxisPl = "40";
       set.AxisAz = "100";
       set.Angle = "25";
       // The circle is changed directly in the record, which draws nothing; it reaches the net
       // through the replot in Look.
       set.Visible = true;
       return plot;
     },
     {}},
    {"P and T axes on one plot",
     [](ReopenedPlots& t) { return t.KinematicPlot(kPAndTOnOnePlot, 1); },
     {"0\t255", "-0\t165"}},
    {"T axes on a plot of their own",
     [](ReopenedPlots& t) { return t.KinematicPlot(kPAndTOnTwoPlots, 2); },
     {"-0\t165"}},
    {"T axes with symbols the user chose",
     [](ReopenedPlots& t) {
       const int32_t plot = t.KinematicPlot(kPAndTOnTwoPlots, 2);
       App().hooks.chooseSymbols = [](Table2<int16_t>& symbols) {
         for (int f = 0; f < 3; ++f) {
           symbols(0, f) = static_cast<int16_t>(11 + f);
           symbols(1, f) = static_cast<int16_t>(4 + f);
         }
         return true;
       };
       // The plot is made current and no points are selected, so the chosen symbols go to the plot
       // as a whole, unlike the next case.
       App().plots.gCurrentPlot = plot;
       EXPECT_TRUE(ChangeSelectedSymbols());
       return plot;
     },
     {"-0\t165"}},
    {"points given symbols of their own",
     [](ReopenedPlots& t) {
       const int32_t plot =
           t.OpenData("plain.txt", "30\t045\r\n60\t120\r\n45\t270\r\n", [](FileFormatModel&) {});
       App().hooks.chooseSymbols = [](Table2<int16_t>& symbols) {
         for (int f = 0; f < 3; ++f) symbols(0, f) = static_cast<int16_t>(3 + f);
         return true;
       };
       // A selection holds the plot number first and then its points, so this picks point 2, the
       // plane 60/120. It is cleared again before the plot is looked at and saved.
       App().edit.gSelection = {plot, 2};
       EXPECT_TRUE(ChangeSelectedSymbols());
       App().edit.gSelection.clear();
       return plot;
     },
     {}},
    {"not classified",
     [](ReopenedPlots& t) {
       return t.OpenData("plain.txt", "30\t045\r\n60\t120\r\n45\t270\r\n", [](FileFormatModel&) {});
     },
     {"30\t045", "60\t120"}},
};
INSTANTIATE_TEST_SUITE_P(Kinds, ReopenedPlots, ::testing::ValuesIn(kReopened));

}  // namespace
}  // namespace tv
