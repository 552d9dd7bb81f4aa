// After every act that changes how a plot is drawn or what it holds, the plot
// shows the figures of the same data opened fresh in the state the act left:
// its statistics texts, densities, contours and their legend, the rose's
// figures, the picture drawn and the texts of the page it prints. The replots
// run for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GivenUpActs.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/DataRotation.h"
#include "analysis/KinematicAxes.h"
#include "analysis/RotationDialog.h"
#include "density/StatisticsBoxes.h"
#include "editing/DataWindows.h"
#include "printing/PlotPrinting.h"
#include "printing/PrinterScale.h"
#include "replot/Replot.h"
#include "rose/RoseDialog.h"
#include "shell/GirdlePanel.h"
#include "shell/PlotMenus.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using G = ToolbarGroup;
constexpr int kStatisticsButton = 5;  // of the toolbar's display group

// A fault and its appended number.
struct Fault {
  int dip, direction, plunge, trend;
  int value = 0;
  // The appended text it was opened with; empty: A or B by its trend.
  std::string text;
};

// The faults of the fixture, planes with their slip lines (a negative plunge:
// upward slip), after its heading line, valued 0 to 6.
std::vector<Fault> FixtureFaults() {
  std::ifstream in(std::string(TARVELIN_FIXTURES) + "/faults_slip.txt");
  std::string heading;
  std::getline(in, heading);
  std::vector<Fault> faults;
  for (Fault f{}; in >> f.dip >> f.direction >> f.plunge >> f.trend;) {
    f.value = f.dip % 7;
    faults.push_back(f);
  }
  return faults;
}
const std::vector<Fault> kFaults = FixtureFaults();

constexpr int16_t kUnclassified = -1;

// How a plot is shown: its net or rose, the data type and set shown, and the
// symbol mode; whether the dips and dip directions were read as lines; the
// presentation of its classification by value ranges; whether two planes are
// overlaid from a file, and whether its rose shows mean values.
struct State {
  PlotType net = PlotType::kEqualArea;
  DataType type = DataType::kPlanes;
  bool slipLines = false;
  SymbolMode mode = SymbolMode::kContours;
  bool dipsAsLines = false;
  bool slipLinesOverlaid = false;
  int16_t classes = kUnclassified;  // ClassifPlotType, chosen in the dialog
  bool overlaid = false;
  bool meanValueRose = false;
  int16_t divisions = 0;  // the grid slider moved to, before anything is counted
};

constexpr State kContours{};
constexpr State kPoints{PlotType::kEqualArea, DataType::kPlanes, false, SymbolMode::kPoints};
constexpr State With(State s, PlotType net) { return s.net = net, s; }
constexpr State With(State s, SymbolMode mode) { return s.mode = mode, s; }
constexpr State kRose{PlotType::kRose, DataType::kPlanes, false, SymbolMode::kPoints};
constexpr int16_t kContouredGrid = 2;
constexpr State Classified(State s, int16_t presentation) { return s.classes = presentation, s; }
constexpr State Overlaid(State s) { return s.overlaid = true, s; }
constexpr State MeanValues(State s) { return s.meanValueRose = true, s; }
constexpr State Divided(State s, int16_t divisions) { return s.divisions = divisions, s; }
constexpr State kClassifiedGrid = Classified(kContours, kContouredGrid);
constexpr State kMeanValueRose = MeanValues(kRose);

// What a user sees of a plot's figures.
struct Look {
  std::string normal, advanced, count, legend, densities, rose, picture;
};

// A number as the figures are compared: seven significant digits.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", v);
  return text;
}

// The calls since the surface was last cleared, one line each, sorted: the
// order in which rows are drawn depends on the sort, not on what is drawn.
std::string Drawn(const RecordingSurface& s) {
  const std::vector<DrawCall>& calls = s.Calls();
  std::size_t from = 0;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].kind == DrawKind::Cls) from = i + 1;
  std::vector<std::string> lines;
  for (std::size_t i = from; i < calls.size(); ++i) {
    const DrawCall& c = calls[i];
    std::ostringstream line;
    line << static_cast<int>(c.kind) << " " << Num(c.x1) << "," << Num(c.y1) << " " << Num(c.x2)
         << "," << Num(c.y2) << " r" << Num(c.r) << " c" << c.colour << " f" << c.fillColour << " s"
         << c.fillStyle << " " << c.text;
    lines.push_back(line.str());
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Plots of the faults opened and acted on as a user does, each window with
// recording pictures of its net and legend.
class PlotsOfFaults : public GivenUpActs {
 protected:
  void SetUp() override {
    GivenUpActs::SetUp();
    host.onLoad = [this](int32_t plot) {
      Picture(plot);
      auto& legend = legends_[plot];
      legend = std::make_unique<RecordingSurface>();
      SetLegendPicture(plot, legend.get());
      SetLegendPictureVisible(plot, true);
    };
  }
  void TearDown() override {
    for (const auto& [plot, legend] : legends_) SetLegendPicture(plot, nullptr);
    GivenUpActs::TearDown();
  }

 public:
  // The rows of a file of faults: site, dip, dip direction, slip line, number
  // and a letter.
  static std::vector<std::string> Rows(const std::vector<Fault>& faults) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < faults.size(); ++i) {
      const Fault& f = faults[i];
      rows.push_back("F" + std::to_string(i + 1) + "\t" + std::to_string(f.dip) + "\t" +
                     std::to_string(f.direction) + "\t" + std::to_string(f.plunge) + "\t" +
                     std::to_string(f.trend) + "\t" + std::to_string(f.value) + "\t" +
                     (f.text.empty() ? (f.trend < 180 ? "A" : "B") : f.text));
    }
    return rows;
  }
  // The faults opened from a text file as a user opens them, in state s: the
  // net chosen before the file is opened, the rest with the toolbar after (the
  // classification and the rose's mean values in their dialogs, the overlay
  // from the File menu).
  int32_t Open(const State& s, const std::vector<Fault>& faults) {
    const std::vector<std::string> rows = Rows(faults);
    App().plots.gNewPlotType = s.net;
    runner.scripts.push_back(
        FaultsWithNumbers(s.type, true, true, s.slipLines,
                          s.dipsAsLines ? PrimaryDataType::kLines : PrimaryDataType::kPlanes));
    // Data of one kind plotted as the other: the format dialog asks first.
    const bool planes = !s.dipsAsLines && !s.slipLines;
    if (planes != (s.type == DataType::kPlanes)) boxes.answers.push_back(MsgAnswer::Ok);
    EXPECT_EQ(
        OpenPlot(OpenMode::kFile, WriteRows("faults" + std::to_string(++opened_) + ".txt", rows)),
        OpenResult::kOpened);
    const int32_t plot = App().plots.gCurrentPlot;
    EXPECT_EQ(Record(plot).PlotType, s.net);
    if (s.divisions != 0) MoveGridSlider(s.divisions);
    Show(s.mode);
    if (s.slipLinesOverlaid) Bar().SetValue(G::Symbol, kSecondaryOverlayOption, true);
    if (s.classes != kUnclassified) Classify(s.classes);
    if (s.overlaid) Overlay();
    if (s.meanValueRose) ShowMeanValues();
    boxes.answers.clear();
    return plot;
  }
  // OK in the classification dialog: by value ranges 0-2, 2-4 and 4-6,
  // presented as `presentation`.
  static void Classify(int16_t presentation) {
    cmdClassifToggle(true);
    ClassificationDialogModel& d = ClassificationDialog();
    d.ClickClassif(1);
    d.SetCountText(0, "3");
    d.SetRangeProcedureText("Custom");
    for (const auto& [box, limit] : {std::pair{1, "0"}, {2, "2"}, {3, "4"}, {11, "6"}})
      d.SetRangeText(box, limit);
    d.ClickPlotType(presentation);
    d.ClickOK();
    d.Unload();
  }
  // Two planes overlaid from a file (File > Overlay).
  void Overlay() {
    runner.scripts.push_back(FaultsWithNumbers(DataType::kPlanes, true));
    files.Queue(FileChoice{WriteRows("overlay" + std::to_string(++opened_) + ".txt",
                                     {"O1\t30\t100\t20\t140\t5\tA", "O2\t75\t200\t10\t120\t1\tB"}),
                           1});
    EXPECT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  }
  // The rose dialog's Mean Value, Go.
  static void ShowMeanValues() {
    ShowRoseDialog();
    RoseDialogModel& d = RoseDialog();
    d.ClickRoseType(Code(RoseType::kMeanValue));
    d.ClickGo();
  }
  // The symbol mode chosen on the toolbar.
  void Show(SymbolMode mode) {
    const PlotRecord& r = Record(App().plots.gCurrentPlot);
    if (r.PlotType == PlotType::kRose || r.SymbolMode == mode) return;
    if (mode == SymbolMode::kPolarPoints) {
      // Lines keep the symbols of polar lines they were switched from.
      Record(App().plots.gCurrentPlot).SymbolMode = mode;
      ReplotActivePlot(false);
      return;
    }
    const int option = mode <= SymbolMode::kPoints ? Code(mode) : Code(mode) - 1;
    Toolbar().SetValue(G::Symbol, option, true);
  }
  void Net(PlotType net) { Toolbar().SetValue(G::PlotType, Code(net), true); }
  // The toolbar's 2nd button pressed, its question answered OK.
  void Press2nd() {
    boxes.answers.push_back(MsgAnswer::Ok);
    Bar().Click(G::PlotSecondary, 0);
    boxes.answers.clear();
  }
  static MainToolbar& Bar() { return App().shell.toolbar; }
  void Answer(MsgAnswer a) { boxes.answers.push_back(a); }
  void Cut(int32_t plot, int32_t point) {
    StandMarqueeAround(plot, point);
    EditSelection(EditMode::kCut);
  }
  void Delete(int32_t plot, int32_t point) {
    StandMarqueeAround(plot, point);
    EditSelection(EditMode::kDelete);
  }
  // The data turned 30 degrees about the vertical in the rotation dialog.
  static void Rotate() { RotateAbout(90, 0, 30); }
  // The data turned `angle` degrees about the axis plunge/azimuth.
  static void RotateAbout(int plunge, int azimuth, int angle) {
    ShowRotationDialog();
    RotationDialogModel& d = RotationDialog();
    d.ClickOption(kRotateAboutAxis);
    d.SetBoxText(1, std::to_string(plunge));
    d.SetBoxText(2, std::to_string(azimuth));
    d.SetBoxText(4, std::to_string(angle));
    d.ClickRotatePlot();
    d.ClickCancel();
  }
  // Faults merged from a file (File > Merge), read as the plot's were.
  void Merge(const std::vector<Fault>& faults) {
    runner.scripts.push_back(FaultsWithNumbers(DataType::kPlanes, true));
    files.Queue(
        FileChoice{WriteRows("merged" + std::to_string(++opened_) + ".txt", Rows(faults)), 1});
    EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
  }
  // Faults pasted as another program's text, read as the plot's were.
  void Paste(const std::vector<Fault>& faults) {
    std::string text;
    for (const std::string& row : Rows(faults)) text += row + "\r\n";
    clipboard.setText(text);
    runner.scripts.push_back(FaultsWithNumbers(DataType::kPlanes, true));
    EditSelection(EditMode::kPaste);
  }
  // The main window's grid slider moved to `divisions` and left.
  static void MoveGridSlider(int divisions) {
    GridSliderScrolled(divisions);
    GridSliderChanged(divisions);
    GridSliderLostFocus();
  }
  // The Plot menu's P & T kinematic axes on single plot, made of a plot: the
  // plot of the axes, whose axes are noted among those made; the plot is
  // active again after.
  int32_t MakeAxes(int32_t plot) {
    ActivatePlotForm(plot);
    EXPECT_EQ(App().plots.gCurrentPlot, plot);
    boxes.shown.clear();
    MakeKinematicPlot(kPAndTOnOnePlot);
    for (const auto& b : boxes.shown) ADD_FAILURE() << b.text;
    const int32_t axes = App().plots.gCurrentPlot;
    EXPECT_NE(axes, plot);
    EXPECT_EQ(Record(axes).AxisLabel, "P & T");
    axesMade.push_back(Axes(axes));
    axesPlots.push_back(axes);
    ActivatePlotForm(plot);
    return axes;
  }
  // The axes of a plot of P and T axes, fault by fault ("P 23 145, T -5 052"),
  // in the order of their texts: the rows of the plot they were made of stand
  // in the order of its sort, which its data alone do not fix.
  std::vector<std::string> Axes(int32_t axes) {
    const PointArrays& p = App().plots.Points(axes);
    std::vector<std::string> faults;
    for (int32_t k = 1; k + 1 <= Record(axes).NumRows; k += 2)
      faults.push_back("P " + std::to_string(p.gDataDip(k)) + " " + std::to_string(p.gDataAz(k)) +
                       ", T " + std::to_string(p.gDataDip(k + 1)) + " " +
                       std::to_string(p.gDataAz(k + 1)) + " " + p.gPointSymbol(k + 1));
    std::sort(faults.begin(), faults.end());
    return faults;
  }
  // Every point of a plot copied with all its fields and pasted into a new
  // plot, shown as `mode`: the new plot.
  int32_t CopiedAndPasted(int32_t plot, SymbolMode mode) {
    ActivatePlotForm(plot);
    boxes.shown.clear();
    EditSelection(EditMode::kSelectAll);
    EditSelection(EditMode::kCopyAllFields);
    const int32_t pasted = NewPlot();
    EditSelection(EditMode::kPaste);
    for (const auto& b : boxes.shown) ADD_FAILURE() << b.text;
    EXPECT_EQ(Record(pasted).NumData, Record(plot).NumData);
    Show(mode);
    return pasted;
  }
  // The faults' P and T axes made along the acts, each as Axes gives them,
  // and the plots they were made in.
  std::vector<std::vector<std::string>> axesMade;
  std::vector<int32_t> axesPlots;
  int32_t ReopenPlotFile(int32_t plot) {
    const std::string path = SaveFolder() + "/again" + std::to_string(++opened_) + ".tpx";
    EXPECT_TRUE(WritePlotFile(path, plot));
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    return App().plots.gCurrentPlot;
  }
  int32_t ReopenText(int32_t plot) {
    const PlotRecord& r = Record(plot);
    const State s{r.PlotType, r.DataType, r.UseSecondary != kFalse16, r.SymbolMode};
    const std::string path = SaveFolder() + "/again" + std::to_string(++opened_) + ".txt";
    EXPECT_TRUE(WritePlotText(path, plot));
    App().plots.gNewPlotType = s.net;
    // The text save leaves out the site column the faults were opened with.
    runner.scripts.push_back(FaultsWithNumbers(s.type, true, false, s.slipLines));
    if (!s.slipLines != (s.type == DataType::kPlanes)) boxes.answers.push_back(MsgAnswer::Ok);
    EXPECT_EQ(OpenPlot(OpenMode::kFile, path), OpenResult::kOpened);
    Show(s.mode);
    boxes.answers.clear();
    return App().plots.gCurrentPlot;
  }

  // The statistics a plot prints on a page, the statistics shown.
  std::vector<std::string> PrintedStatistics(int32_t plot) {
    RecordingSurface page{11568, 16488, 1};
    SetPrinterPlotScale(page, 5000, 6000, 4000);
    App().stereonet.printerPage = &page;
    App().print.gPrinterReady = kTrue16;
    Bar().Button(G::Display, kStatisticsButton).pressed = true;
    App().plots.gCurrentPlot = plot;
    PrintStatisticsText();
    App().stereonet.printerPage = nullptr;
    return page.Texts();
  }

  // The texts of a plot printed on a page of its own: its statistics and legend
  // as the printing draws them again.
  std::vector<std::string> PrintedPage(int32_t plot) {
    RecordingSurface page{11568, 16488, 1};
    SetPrinterPlotScale(page, 5000, 6000, 4000);
    App().stereonet.printerPage = &page;
    App().print.gPrinterReady = kTrue16;
    Bar().Button(G::Display, kStatisticsButton).pressed = true;
    const int32_t current = App().plots.gCurrentPlot;
    PrintPlotPage(plot);
    App().stereonet.printerPage = nullptr;
    App().plots.gCurrentPlot = current;
    return page.Texts();
  }

  Look LookAt(int32_t plot) {
    const PlotRecord& r = Record(plot);
    Look l;
    l.normal = StatisticsBoxText(plot, 0);
    l.advanced = StatisticsBoxText(plot, 1);
    l.count = CountLabelText(r);
    l.legend = Drawn(*legends_.at(plot));
    l.picture = Drawn(*PictureOf(plot));
    std::ostringstream d;
    const bool grid = r.SymbolMode >= SymbolMode::kGriddedDensities ||
                      (r.ClassifMode == ClassifMode::kByValueRanges && r.ClassifPlotType > 0);
    if (r.PlotType != PlotType::kRose && grid) {
      d << "divisions " << r.GridDivisions << " unit " << Num(r.DensityUnit) << " levels";
      for (int k = 0; k < r.NumContourLevels; ++k) d << " " << r.ContourLevels[k];
      d << "\ncounts";
      for (int a = 0; a <= r.GridDivisions + 2; ++a)
        for (int b = 0; b <= r.GridDivisions + 2; ++b) d << " " << r.GridCounts(a, b);
      d << "\n";
    }
    if (r.PlotType != PlotType::kRose && r.SymbolMode == SymbolMode::kPointDensities) {
      d << "maximum point density " << Num(r.MaxPointDensity) << "\n";
      // Each shown datum's class, by its place on the net.
      const DataGrid& g = App().plots.grdData(plot);
      std::vector<std::string> classes;
      for (int32_t row = 1; row <= std::min(r.NumRows, g.Rows() - 1); ++row) {
        if (!RowHoldsDatum(g, row)) continue;
        const int32_t point = std::stoi(g.TextMatrix(row, 0));
        classes.push_back(g.TextMatrix(row, 1) + "," + g.TextMatrix(row, 2) + " " +
                          std::to_string(App().plots.Points(plot).gPointDensityClass(point)));
      }
      std::sort(classes.begin(), classes.end());
      for (const std::string& c : classes) d << c << "\n";
    }
    l.densities = d.str();
    if (r.PlotType == PlotType::kRose) {
      std::ostringstream o;
      for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 3; ++b) o << Num(r.RoseTypeStats(a, b)) << " ";
      for (double v : {r.CircMedian, r.CircMeanDeviation, r.CircDispersion, r.MeanMoments[0],
                       r.MeanMoments[1], r.MeanResultantLength[0], r.MeanResultantLength[1],
                       r.KappaEstimate, r.CircSkewness, r.CircKurtosis, r.MeanResultantDir[0],
                       r.MeanResultantDir[1], r.CircVariance, r.CircStdDev})
        o << Num(v) << " ";
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 2; ++b)
          o << Num(r.RoseScale(a, b)) << " " << Num(r.RoseScaleValues(a, b));
      l.rose = o.str();
    }
    return l;
  }

 private:
  std::map<int32_t, std::unique_ptr<RecordingSurface>> legends_;
  int opened_ = 0;
};

struct Act {
  const char* name;
  State start;
  // Does the act on the plot; the plot that shows its outcome.
  std::function<int32_t(PlotsOfFaults&, int32_t)> act;
  State after;
  // The data the act leaves, from the data opened.
  std::function<std::vector<Fault>(std::vector<Fault>)> data = nullptr;
};
void PrintTo(const Act& a, std::ostream* out) { *out << a.name; }

class FiguresAfterActs : public PlotsOfFaults, public ::testing::WithParamInterface<Act> {};

// The faults without the one numbered `point`.
std::function<std::vector<Fault>(std::vector<Fault>)> Without(std::size_t point) {
  return [point](std::vector<Fault> f) {
    f.erase(f.begin() + static_cast<std::ptrdiff_t>(point - 1));
    return f;
  };
}

// The faults turned 30 degrees clockwise about the vertical.
std::vector<Fault> Turned(std::vector<Fault> f) {
  for (Fault& x : f) {
    x.direction = (x.direction + 30) % 360;
    x.trend = (x.trend + 30) % 360;
  }
  return f;
}

// The toolbar's symbol button `option` pressed and released again.
std::function<int32_t(PlotsOfFaults&, int32_t)> PressedAndReleased(int option) {
  return [option](PlotsOfFaults& t, int32_t plot) {
    t.Bar().SetValue(G::Symbol, option, true);
    t.Bar().SetValue(G::Symbol, option, false);
    return plot;
  };
}

// Degrees; (north, east, down).
using Vec = std::array<double, 3>;
constexpr double kDegree = 3.14159265358979 / 180;
// The way a line points; a negative plunge points up, away from its trend.
Vec Towards(double plunge, double trend) {
  const double t = (plunge < 0 ? trend + 180 : trend) * kDegree, p = plunge * kDegree;
  return {std::cos(t) * std::cos(p), std::sin(t) * std::cos(p), std::sin(p)};
}
double TrendOf(const Vec& v) {
  const double t = std::atan2(v[1], v[0]) / kDegree;
  return t < 0 ? t + 360 : t;
}
int Whole(double degrees) { return static_cast<int>(std::nearbyint(degrees)); }

// The faults turned `angle` degrees about the axis plunge/azimuth, each as a
// rigid body (clockwise looking down the axis), kept in whole degrees: the
// plane by its lower pole, the slip line (the motion of the block above the
// plane) turned round with the pole where the plane turned over, and a slip
// line rounded onto the horizontal pointing the way it points. Each keeps the
// appended values it was opened with.
std::function<std::vector<Fault>(std::vector<Fault>)> TurnedAbout(double plunge, double azimuth,
                                                                  double angle) {
  return [=](std::vector<Fault> faults) {
    const Vec a = Towards(plunge, azimuth);
    const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
    auto turn = [&](const Vec& v) {
      const double along = a[0] * v[0] + a[1] * v[1] + a[2] * v[2];
      const Vec x{a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]};
      Vec out;
      for (int k = 0; k < 3; ++k) out[k] = v[k] * c + x[k] * s + a[k] * along * (1 - c);
      return out;
    };
    for (Fault& f : faults) {
      Vec n = turn(Towards(90 - f.dip, f.direction + 180));
      Vec slip = turn(Towards(f.plunge, f.trend));
      if (n[2] < 0)
        for (int k = 0; k < 3; ++k) n[k] = -n[k], slip[k] = -slip[k];
      if (f.text.empty()) f.text = f.trend < 180 ? "A" : "B";
      f.dip = Whole(90 - std::asin(n[2]) / kDegree);
      const double poleTrend = TrendOf(n);
      f.direction = Whole(poleTrend < 180 ? poleTrend + 180 : poleTrend - 180);
      const double slipPlunge = std::asin(slip[2]) / kDegree;
      f.plunge = Whole(slipPlunge);
      f.trend = Whole(f.plunge < 0 ? TrendOf({-slip[0], -slip[1], -slip[2]}) : TrendOf(slip));
    }
    return faults;
  };
}

// The data turned 60 degrees about 10/020, which overturns about half the
// faults.
void TurnedOver(PlotsOfFaults&) { PlotsOfFaults::RotateAbout(10, 20, 60); }
const auto kTurnedOver = TurnedAbout(10, 20, 60);
constexpr State kSlipLines{PlotType::kEqualArea, DataType::kLines, true, SymbolMode::kContours};

int32_t ToEqualAngle(PlotsOfFaults& t, int32_t plot) {
  t.Net(PlotType::kEqualAngle);
  return plot;
}

// Eleven faults, another set than the plot's: the first eleven turned 15
// degrees and valued one more.
std::vector<Fault> Others() {
  std::vector<Fault> f(kFaults.begin(), kFaults.begin() + 11);
  for (Fault& x : f) {
    x.direction = (x.direction + 15) % 360;
    x.trend = (x.trend + 15) % 360;
    x.value = (x.value + 1) % 7;
  }
  return f;
}
std::vector<Fault> WithOthers(std::vector<Fault> f) {
  const std::vector<Fault> others = Others();
  f.insert(f.end(), others.begin(), others.end());
  return f;
}

const Act kActs[] = {
    {"contours, equal area to equal angle", kContours, ToEqualAngle,
     With(kContours, PlotType::kEqualAngle)},
    {"contours, equal angle to equal area", With(kContours, PlotType::kEqualAngle),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Net(PlotType::kEqualArea);
       return plot;
     },
     kContours},
    {"contours, to equal angle and back", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Net(PlotType::kEqualAngle);
       t.Net(PlotType::kEqualArea);
       return plot;
     },
     kContours},
    {"gridded densities, to equal angle", With(kContours, SymbolMode::kGriddedDensities),
     ToEqualAngle, With(With(kContours, SymbolMode::kGriddedDensities), PlotType::kEqualAngle)},
    {"contours with grid, to equal angle", With(kContours, SymbolMode::kContoursWithGrid),
     ToEqualAngle, With(With(kContours, SymbolMode::kContoursWithGrid), PlotType::kEqualAngle)},
    {"point densities, to equal angle", With(kContours, SymbolMode::kPointDensities), ToEqualAngle,
     With(With(kContours, SymbolMode::kPointDensities), PlotType::kEqualAngle)},
    {"contours, to a rose and to equal angle", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Net(PlotType::kRose);
       t.Net(PlotType::kEqualAngle);
       return plot;
     },
     With(kContours, PlotType::kEqualAngle)},
    {"contours, to a rose", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Net(PlotType::kRose);
       return plot;
     },
     kRose},
    {"points in equal angle, contours chosen after", With(kPoints, PlotType::kEqualAngle),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Net(PlotType::kEqualArea);
       t.Net(PlotType::kEqualAngle);
       t.Show(SymbolMode::kContours);
       return plot;
     },
     With(kContours, PlotType::kEqualAngle)},
    {"contours, planes to lines",
     kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Answer(MsgAnswer::Ok);
       t.Bar().SetValue(G::DataType, Code(DataType::kLines), true);
       return plot;
     },
     {PlotType::kEqualArea, DataType::kLines, false, SymbolMode::kContours, true}},
    {"contours, slip lines shown",
     kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Answer(MsgAnswer::Ok);
       t.Bar().Click(G::PlotSecondary, 0);
       return plot;
     },
     {PlotType::kEqualArea, DataType::kLines, true, SymbolMode::kContours}},
    {"contours, a point cut", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Cut(plot, 5);
       return plot;
     },
     kContours, Without(5)},
    {"contours, a point cut and the cut undone", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Cut(plot, 5);
       UndoEdits();
       return plot;
     },
     kContours},
    {"a point cut among points, contours chosen after", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Show(SymbolMode::kPoints);
       t.Cut(plot, 5);
       t.Show(SymbolMode::kContours);
       return plot;
     },
     kContours, Without(5)},
    {"contours, among points a dip edited in the data window, contours again", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Show(SymbolMode::kPoints);
       ViewPlotData(plot);
       IGrid& grid = App().edit.dataWindows[kPlotWindow].grid;
       TypeIntoCell(grid, 5, 1, "20");
       EXPECT_TRUE(ValidateEditedDataCell(grid, plot));
       t.Show(SymbolMode::kContours);
       return plot;
     },
     kContours,
     [](std::vector<Fault> f) {
       f[4].dip = 20;
       return f;
     }},
    {"contours, rotated about the vertical", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Rotate();
       return plot;
     },
     kContours, Turned},
    {"contours, slip arrows alone shown and released",
     kContours,
     PressedAndReleased(kSlipArrowsAloneOption),
     {PlotType::kEqualArea, DataType::kLines, true, SymbolMode::kPoints}},
    {"points, slip arrows on the planes shown and released", kPoints,
     PressedAndReleased(kSlipArrowsOnPlanesOption), With(kPoints, SymbolMode::kGreatCircles)},
    {"points, slip arrows on the poles shown and released", kPoints,
     PressedAndReleased(kSlipArrowsOnPolesOption), kPoints},
    {"points, the slip lines overlaid and removed", kPoints,
     PressedAndReleased(kSecondaryOverlayOption), kPoints},
    {"points, the slip lines overlaid, to equal angle, removed", kPoints,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Bar().SetValue(G::Symbol, kSecondaryOverlayOption, true);
       t.Net(PlotType::kEqualAngle);
       t.Bar().SetValue(G::Symbol, kSecondaryOverlayOption, false);
       return plot;
     },
     With(kPoints, PlotType::kEqualAngle)},
    {"contours, saved as a plot file and opened again", kContours,
     [](PlotsOfFaults& t, int32_t plot) { return t.ReopenPlotFile(plot); }, kContours},
    {"contours, opened again from a plot file, to equal angle", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       const int32_t again = t.ReopenPlotFile(plot);
       t.Net(PlotType::kEqualAngle);
       return again;
     },
     With(kContours, PlotType::kEqualAngle)},
    {"contours, saved as text and opened again", kContours,
     [](PlotsOfFaults& t, int32_t plot) { return t.ReopenText(plot); }, kContours},
    {"a rose, saved as a plot file and opened again", kRose,
     [](PlotsOfFaults& t, int32_t plot) { return t.ReopenPlotFile(plot); }, kRose},
    {"contours, a point cut, to a rose", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Cut(plot, 5);
       t.Net(PlotType::kRose);
       return plot;
     },
     kRose, Without(5)},
    {"a rose, planes to lines",
     kRose,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Bar().SetValue(G::DataType, Code(DataType::kLines), true);
       return plot;
     },
     {PlotType::kRose, DataType::kLines, false, SymbolMode::kPoints, true}},
    {"a rose, slip lines shown",
     kRose,
     [](PlotsOfFaults&, int32_t plot) {
       EXPECT_TRUE(ToggleSecondaryData());  // the Plot menu's item: a rose has no button
       return plot;
     },
     {PlotType::kRose, DataType::kLines, true, SymbolMode::kPoints}},
    {"a rose, saved as text and opened again", kRose,
     [](PlotsOfFaults& t, int32_t plot) { return t.ReopenText(plot); }, kRose},
    {"a rose, to equal area", kRose,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Net(PlotType::kEqualArea);
       return plot;
     },
     kPoints},
    {"lines, contours, to planes",
     {PlotType::kEqualArea, DataType::kLines, false, SymbolMode::kContours, true},
     [](PlotsOfFaults& t, int32_t plot) {
       t.Answer(MsgAnswer::Ok);
       t.Bar().SetValue(G::DataType, Code(DataType::kPlanes), true);
       return plot;
     },
     kPoints},
    {"lines, contours, to polar lines",
     {PlotType::kEqualArea, DataType::kLines, false, SymbolMode::kContours, true},
     [](PlotsOfFaults& t, int32_t plot) {
       t.Answer(MsgAnswer::Ok);
       t.Bar().SetValue(G::DataType, Code(DataType::kPolarLines), true);
       return plot;
     },
     {PlotType::kEqualArea, DataType::kPolarLines, false, SymbolMode::kPolarPoints, true}},
    {"polar lines to lines",
     {PlotType::kEqualArea, DataType::kPolarLines, false, SymbolMode::kPolarPoints, true},
     [](PlotsOfFaults& t, int32_t plot) {
       t.Bar().SetValue(G::DataType, Code(DataType::kLines), true);
       return plot;
     },
     {PlotType::kEqualArea, DataType::kLines, false, SymbolMode::kPolarPoints, true}},
    {"point densities, the slip lines overlaid, to equal angle, removed",
     With(kContours, SymbolMode::kPointDensities),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Bar().SetValue(G::Symbol, kSecondaryOverlayOption, true);
       t.Net(PlotType::kEqualAngle);
       t.Bar().SetValue(G::Symbol, kSecondaryOverlayOption, false);
       return plot;
     },
     With(With(kContours, SymbolMode::kPointDensities), PlotType::kEqualAngle)},
    {"contours, the slip lines overlaid, to equal angle",
     {PlotType::kEqualArea, DataType::kPlanes, false, SymbolMode::kContours, false, true},
     ToEqualAngle,
     {PlotType::kEqualAngle, DataType::kPlanes, false, SymbolMode::kContours, false, true}},
    {"point densities, the slip lines overlaid, to equal angle",
     {PlotType::kEqualArea, DataType::kPlanes, false, SymbolMode::kPointDensities, false, true},
     ToEqualAngle,
     {PlotType::kEqualAngle, DataType::kPlanes, false, SymbolMode::kPointDensities, false, true}},
    {"point densities, saved as a plot file and opened again",
     With(kContours, SymbolMode::kPointDensities),
     [](PlotsOfFaults& t, int32_t plot) { return t.ReopenPlotFile(plot); },
     With(kContours, SymbolMode::kPointDensities)},
    {"points, the slip lines overlaid, saved as a plot file and opened again",
     {PlotType::kEqualArea, DataType::kPlanes, false, SymbolMode::kPoints, false, true},
     [](PlotsOfFaults& t, int32_t plot) { return t.ReopenPlotFile(plot); },
     {PlotType::kEqualArea, DataType::kPlanes, false, SymbolMode::kPoints, false, true}},
    {"points, slip arrows on the planes shown, saved as a plot file, opened again and released",
     kPoints,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Bar().SetValue(G::Symbol, kSlipArrowsOnPlanesOption, true);
       const int32_t again = t.ReopenPlotFile(plot);
       t.Bar().SetValue(G::Symbol, kSlipArrowsOnPlanesOption, false);
       return again;
     },
     With(kPoints, SymbolMode::kGreatCircles)},
    {"among points, rotated, contours chosen after", kPoints,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Rotate();
       t.Show(SymbolMode::kContours);
       return plot;
     },
     kContours, Turned},
    {"a classified grid, to equal angle", kClassifiedGrid, ToEqualAngle,
     With(kClassifiedGrid, PlotType::kEqualAngle)},
    // Faults 1 and 8, valued 6, are both counted at the node of the greatest
    // sum.
    {"a classified grid, a point cut", kClassifiedGrid,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Cut(plot, 1);
       return plot;
     },
     kClassifiedGrid, Without(1)},
    {"a classified grid, a point deleted", kClassifiedGrid,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Delete(plot, 8);
       return plot;
     },
     kClassifiedGrid, Without(8)},
    {"a classified grid, the grid slider moved", kClassifiedGrid,
     [](PlotsOfFaults& t, int32_t plot) {
       t.MoveGridSlider(40);
       return plot;
     },
     Divided(kClassifiedGrid, 40)},
    {"a classified grid, slip lines shown", kClassifiedGrid,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Answer(MsgAnswer::Ok);
       t.Bar().Click(G::PlotSecondary, 0);
       return plot;
     },
     Classified({PlotType::kEqualArea, DataType::kLines, true, SymbolMode::kContours},
                kContouredGrid)},
    {"a classified grid, rotated about the vertical", kClassifiedGrid,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Rotate();
       return plot;
     },
     kClassifiedGrid, Turned},
    {"a classified grid, a value edited in the data window", kClassifiedGrid,
     [](PlotsOfFaults&, int32_t plot) {
       ViewPlotData(plot);
       IGrid& grid = App().edit.dataWindows[kPlotWindow].grid;
       TypeIntoCell(grid, 1, 5, "0");
       EXPECT_TRUE(ValidateEditedDataCell(grid, plot));
       return plot;
     },
     kClassifiedGrid,
     [](std::vector<Fault> f) {
       f[0].value = 0;
       return f;
     }},
    {"a classified grid, faults merged", kClassifiedGrid,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Merge(Others());
       return plot;
     },
     kClassifiedGrid, WithOthers},
    {"a classified grid, faults pasted", kClassifiedGrid,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Paste(Others());
       return plot;
     },
     kClassifiedGrid, WithOthers},
    {"a mean-value rose, faults merged", kMeanValueRose,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Merge(Others());
       return plot;
     },
     kMeanValueRose, WithOthers},
    {"a mean-value rose, faults merged, recalculated", kMeanValueRose,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Merge(Others());
       ReplotActivePlot(true);
       return plot;
     },
     kMeanValueRose, WithOthers},
    {"a mean-value rose, faults pasted", kMeanValueRose,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Paste(Others());
       return plot;
     },
     kMeanValueRose, WithOthers},
    {"a mean-value rose, planes to lines", kMeanValueRose,
     [](PlotsOfFaults& t, int32_t plot) {
       t.Bar().SetValue(G::DataType, Code(DataType::kLines), true);
       return plot;
     },
     MeanValues({PlotType::kRose, DataType::kLines, false, SymbolMode::kPoints, true})},
    {"a mean-value rose of lines, to polar lines",
     MeanValues({PlotType::kRose, DataType::kLines, false, SymbolMode::kPoints, true}),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Answer(MsgAnswer::Ok);
       t.Bar().SetValue(G::DataType, Code(DataType::kPolarLines), true);
       return plot;
     },
     MeanValues({PlotType::kRose, DataType::kPolarLines, false, SymbolMode::kPolarPoints, true})},
    {"contours with two planes overlaid, classified", Overlaid(kContours),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Classify(0);
       return plot;
     },
     Overlaid(Classified(kContours, 0))},
    {"contours with two planes overlaid, classified as a contoured grid", Overlaid(kContours),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Classify(kContouredGrid);
       return plot;
     },
     Overlaid(kClassifiedGrid)},
    {"contours with two planes overlaid, classified, the overlay removed", Overlaid(kContours),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Classify(0);
       RemoveLastOverlayItem();
       return plot;
     },
     Classified(kContours, 0)},
    {"contours with two planes overlaid, to equal angle", Overlaid(kContours), ToEqualAngle,
     Overlaid(With(kContours, PlotType::kEqualAngle))},
    {"contours with two planes overlaid, to a rose and to equal angle", Overlaid(kContours),
     [](PlotsOfFaults& t, int32_t plot) {
       t.Net(PlotType::kRose);
       t.Net(PlotType::kEqualAngle);
       return plot;
     },
     Overlaid(With(kContours, PlotType::kEqualAngle))},
    {"contours with two planes overlaid, saved as a plot file and opened again",
     Overlaid(kContours), [](PlotsOfFaults& t, int32_t plot) { return t.ReopenPlotFile(plot); },
     Overlaid(kContours)},
    {"a classified grid with two planes overlaid, to equal angle", Overlaid(kClassifiedGrid),
     ToEqualAngle, Overlaid(With(kClassifiedGrid, PlotType::kEqualAngle))},
    {"contours, faults turned over, P & T made, 2nd pressed twice, P & T made again", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       TurnedOver(t);
       t.MakeAxes(plot);
       t.Press2nd();
       t.Press2nd();
       t.Show(SymbolMode::kContours);  // the switches show points
       t.MakeAxes(plot);
       return plot;
     },
     kContours, kTurnedOver},
    {"contours, faults turned over, P & T made, saved as text, opened again, P & T made again",
     kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       TurnedOver(t);
       t.MakeAxes(plot);
       const int32_t again = t.ReopenText(plot);
       t.MakeAxes(again);
       return again;
     },
     kContours, kTurnedOver},
    {"contours, faults turned over, P & T made, saved as a plot file, opened again, P & T made "
     "again",
     kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       TurnedOver(t);
       t.MakeAxes(plot);
       const int32_t again = t.ReopenPlotFile(plot);
       t.MakeAxes(again);
       return again;
     },
     kContours, kTurnedOver},
    {"contours, faults turned over, P & T made, copied with all fields and pasted, P & T made "
     "again",
     kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       TurnedOver(t);
       t.MakeAxes(plot);
       const int32_t pasted = t.CopiedAndPasted(plot, SymbolMode::kContours);
       t.MakeAxes(pasted);
       return pasted;
     },
     kContours, kTurnedOver},
    {"slip lines with contours, faults turned over, P & T made, 2nd pressed twice, P & T made "
     "again",
     kSlipLines,
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(15, 200, -55);
       t.MakeAxes(plot);
       t.Press2nd();
       t.Press2nd();
       t.Show(SymbolMode::kContours);  // the switches show points
       t.MakeAxes(plot);
       return plot;
     },
     kSlipLines, TurnedAbout(15, 200, -55)},
    {"contours, turned 40 about 20/310 and back", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       t.RotateAbout(20, 310, -40);
       return plot;
     },
     kContours},
    {"contours, turned 40 about 20/310, 2nd pressed twice, turned back", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       t.Press2nd();
       t.Press2nd();
       t.Show(SymbolMode::kContours);
       t.RotateAbout(20, 310, -40);
       return plot;
     },
     kContours},
    {"contours, turned 40 about 20/310, saved as a plot file, opened again, turned back", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       const int32_t again = t.ReopenPlotFile(plot);
       t.RotateAbout(20, 310, -40);
       return again;
     },
     kContours,
     // Opened again, the plot holds the whole degrees kept, and turns them back.
     [](std::vector<Fault> f) { return TurnedAbout(20, 310, -40)(TurnedAbout(20, 310, 40)(f)); }},
    {"contours, turned 40 about 20/310, to equal angle", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       return ToEqualAngle(t, plot);
     },
     With(kContours, PlotType::kEqualAngle), TurnedAbout(20, 310, 40)},
    {"points, turned 40 about 20/310", kPoints,
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       return plot;
     },
     kPoints, TurnedAbout(20, 310, 40)},
    {"point densities, turned 40 about 20/310", With(kContours, SymbolMode::kPointDensities),
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       return plot;
     },
     With(kContours, SymbolMode::kPointDensities), TurnedAbout(20, 310, 40)},
    {"gridded densities, turned 40 about 20/310 and back",
     With(kContours, SymbolMode::kGriddedDensities),
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       t.RotateAbout(20, 310, -40);
       return plot;
     },
     With(kContours, SymbolMode::kGriddedDensities)},
    {"point densities, turned 40 about 20/310 and back",
     With(kContours, SymbolMode::kPointDensities),
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       t.RotateAbout(20, 310, -40);
       return plot;
     },
     With(kContours, SymbolMode::kPointDensities)},
    {"contours, turned 40 about 20/310, to equal angle and back", kContours,
     [](PlotsOfFaults& t, int32_t plot) {
       t.RotateAbout(20, 310, 40);
       t.Net(PlotType::kEqualAngle);
       t.Net(PlotType::kEqualArea);
       return plot;
     },
     kContours, TurnedAbout(20, 310, 40)},
};

TEST_P(FiguresAfterActs, ThePlotShowsTheFiguresOfItsDataOpenedFresh) {
  const Act& a = GetParam();
  const int32_t plot = Open(a.start, kFaults);
  const int32_t after = a.act(*this, plot);
  ASSERT_EQ(App().plots.gCurrentPlot, after);
  const Look seen = LookAt(after);
  const std::vector<std::string> printed = PrintedPage(after);
  // A rose's automatic scale settles on an interval at its first drawing and
  // keeps it, as a setting of the plot: the fresh rose is given it.
  App().settings.RoseScaleType = Record(after).RoseScaleSpec;
  const std::vector<std::vector<std::string>> made = axesMade;
  const std::vector<int32_t> madeIn = axesPlots;
  const int32_t fresh = Open(a.after, a.data ? a.data(kFaults) : kFaults);
  const Look expected = LookAt(fresh);
  EXPECT_EQ(printed, PrintedPage(fresh)) << "printed page";
  // P and T made along the acts are those of the same data opened fresh, and
  // the last plot of them shows what the plot of those shows.
  if (!made.empty()) {
    const int32_t freshAxes = MakeAxes(fresh);
    ASSERT_FALSE(axesMade.back().empty());
    for (std::size_t i = 0; i < made.size(); ++i)
      EXPECT_EQ(made[i], axesMade.back()) << "P and T made " << i + 1;
    const Look seenAxes = LookAt(madeIn.back()), expectedAxes = LookAt(freshAxes);
    EXPECT_EQ(seenAxes.normal, expectedAxes.normal) << "P and T, normal statistics";
    EXPECT_EQ(seenAxes.advanced, expectedAxes.advanced) << "P and T, advanced statistics";
    EXPECT_EQ(seenAxes.count, expectedAxes.count) << "P and T, count";
    EXPECT_EQ(seenAxes.densities, expectedAxes.densities) << "P and T, densities";
    EXPECT_EQ(seenAxes.picture, expectedAxes.picture) << "P and T, picture";
  }
  EXPECT_EQ(seen.normal, expected.normal) << "normal statistics";
  EXPECT_EQ(seen.advanced, expected.advanced) << "advanced statistics";
  EXPECT_EQ(seen.count, expected.count) << "count";
  EXPECT_EQ(seen.densities, expected.densities) << "densities";
  EXPECT_EQ(seen.legend, expected.legend) << "legend";
  EXPECT_EQ(seen.rose, expected.rose) << "rose figures";
  EXPECT_EQ(seen.picture, expected.picture) << "picture";
}

INSTANTIATE_TEST_SUITE_P(Acts, FiguresAfterActs, ::testing::ValuesIn(kActs));

// A plot file holds the eigenvalues but not the fabric's shape and strength:
// opened again, the plot says every statistic it said when saved, in its box,
// on the clipboard and on the printed page, whichever box it shows.
TEST_F(PlotsOfFaults, APlotFileOpenedAgainSaysItsShapeAndStrength) {
  for (const bool advancedBox : {true, false}) {
    SCOPED_TRACE(advancedBox ? "the advanced box shown" : "the normal box shown");
    const int32_t plot = Open(kPoints, kFaults);
    if ((Record(plot).StatsBoxMode != kFalse16) != advancedBox) SwitchStatisticsBox();
    const std::string normal = StatisticsBoxText(plot, kNormalStatsBox);
    const std::string advanced = StatisticsBoxText(plot, kAdvancedStatsBox);
    // ln(E3/E2) / ln(E2/E1) and ln(E3/E1) of the eigenvalues 0.108, 0.384, 0.508.
    ASSERT_NE(advanced.find("(0.108)\r\n"), std::string::npos) << advanced;
    ASSERT_NE(advanced.find("\r\nShape parameter, gamma = 0.22\r\n"
                            "Strength parameter, zeta   = 1.55\r\n"),
              std::string::npos)
        << advanced;
    const std::vector<std::string> printed = PrintedStatistics(plot);
    ASSERT_FALSE(printed.empty());

    const int32_t again = ReopenPlotFile(plot);
    EXPECT_EQ(StatisticsBoxText(again, kNormalStatsBox), normal);
    EXPECT_EQ(StatisticsBoxText(again, kAdvancedStatsBox), advanced);
    EXPECT_EQ(StatisticsBoxVisible(again, kAdvancedStatsBox), advancedBox);
    ASSERT_TRUE(CopyStatisticsToClipboard(again, kAdvancedStatsBox));
    EXPECT_EQ(clipboard.text(), advanced);
    EXPECT_EQ(PrintedStatistics(again), printed);
  }
}

}  // namespace
}  // namespace tv
