// The rotation dialog's window driven as a user would, and pictures compared
// with their controls: the window, fault data rotated and unfolded, slip arrows,
// the kinematic P and T plots and an intersection-line plot, each drawn by the
// replot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/ui/WindowDriving.h"
#include "../../stereonet/TestPlot.h"
#include "../../stereonet/ui/PictureSheet.h"
#include "../../stereonet/ui/PixelCounts.h"
#include "analysis/DataRotation.h"
#include "analysis/IntersectionPlots.h"
#include "analysis/KinematicAxes.h"
#include "analysis/RotationDialog.h"
#include "analysis/SecondaryOverlays.h"
#include "analysis/ui/RotationDialog.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "replot/Replot.h"
#include "shell/PlotGestures.h"
#include "shell/ToolDialogs.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using pictures::Fixture;
using pictures::Palette;
using pictures::PixelsOf;

using driving::CheckPicture;

using namespace testing_plot;

// Both widths share one scale: the net's 2200 units across 360 pixels, and the same units per
// pixel across the legend's 210.
constexpr int kNetPixels = 360;
constexpr int kLegendPixels = 210;

// Types into a box that takes the focus first (the offscreen platform moves no
// focus into windows that are not active, so the focus event is sent).
void Type(QLineEdit* edit, const QString& text) {
  QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(edit, &in);
  edit->selectAll();
  // The backspace removes the selected text, so what is typed replaces the old entry instead of
  // being added to it.
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(edit, &erase);
  for (QChar ch : text) {
    // The key code is the same for every character, because a line edit inserts the event's text
    // and not its code; a digit thus arrives as its own text.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &key);
  }
}

// Plot 1's grid rows show the set asked for: the slip lines, or the poles of
// the fault planes (as the plot menus' switch of data sets leaves them).
void ShowFaultSet(bool slipLines) {
  PointArrays& p = App().plots.Points(1);
  DataGrid& grid = App().plots.grdData(1);
  for (int32_t row = 1; row <= App().plots.gPlotData(1).NumRows; ++row) {
    // Column 0 holds the number of the data point, which differs from the row once the grid has
    // been sorted. A cell without a whole number falls back to the row itself.
    const int32_t k = grid.IntegerAt(row, 0).value_or(row);
    // A pole stands at right angles to its plane, so a plane 50/250 is written as 40/70: 90 - 50,
    // and (250 + 180) % 360. The slip lines go in as they are stored.
    if (slipLines)
      AddDataGridRow(grid, row, std::to_string(p.gSecDip(k)), std::to_string(p.gSecAz(k)));
    else
      AddDataGridRow(grid, row, std::to_string(90 - p.gDataDip(k)),
                     std::to_string((p.gDataAz(k) + 180) % 360));
  }
}

// The net and legend pictures of every plot window, as the windows set them up.
class Pictures {
 public:
  QImageSurface& Net(int32_t plot) { return Of(plot).net; }
  // Puts net and legend side by side on grey, with a gap of 6 pixels between them, which makes a
  // picture 576 pixels wide. The sheets in the tests below are given cells of this same size.
  QImage Combined(int32_t plot) {
    Both& b = Of(plot);
    QImage both(kNetPixels + 6 + kLegendPixels, kNetPixels, QImage::Format_RGB32);
    both.fill(QColor(224, 224, 224));
    QPainter p(&both);
    p.drawImage(0, 0, b.net.Image());
    p.drawImage(kNetPixels + 6, 0, b.legend.Image());
    return both;
  }
  // The plots were handed plain pointers to surfaces that this class owns, so these are taken back
  // before the map frees the surfaces.
  ~Pictures() {
    for (auto& [plot, both] : pictures_) {
      SetPlotPicture(plot, nullptr);
      SetLegendPicture(plot, nullptr);
    }
  }

 private:
  struct Both {
    QImageSurface net{kNetPixels, kNetPixels};
    QImageSurface legend{kLegendPixels, kNetPixels};
  };
  // Makes and registers a plot's two surfaces at the first request; map access adds a null entry
  // for a new number, which is what the test below looks for. Later requests return the same
  // surfaces with whatever has been drawn on them.
  Both& Of(int32_t plot) {
    std::unique_ptr<Both>& b = pictures_[plot];
    if (!b) {
      b = std::make_unique<Both>();
      const Settings& s = App().settings;
      // Net units run from -1100 to 1100 both ways with y upwards, so one pixel covers about 6.1
      // units.
      b->net.Scale(-1100, 1100, 1100, -1100);
      b->net.SetBackColor(MakeRgb(192, 192, 192));
      b->net.SetFillColor(Palette(s.SymbolArray(17, 0)));
      b->net.SetForeColor(Palette(s.SymbolArray(17, 1)));
      ResetDrawStyle(b->net);
      // The legend starts at its top left corner and goes down into negative y. Its width is 2200
      // * 210 / 360, about 1283 units, which keeps a unit as large as on the net.
      b->legend.Scale(0, 0, 2200.0 * kLegendPixels / kNetPixels, -2200);
      b->legend.SetBackColor(kWhite);
      b->legend.SetForeColor(static_cast<Rgb>(s.gFontColours[2]));
      b->legend.SetFillStyle(kFillTransparent);
      SetPlotPicture(plot, &b->net);
      SetLegendPicture(plot, &b->legend);
    }
    return *b;
  }
  std::map<int32_t, std::unique_ptr<Both>> pictures_;
};

// Sets up plot 1 with 32 faults, each a plane with a slip line, and gives plots 1 to 6 a picture
// to draw on. The tests then change that plot or make further ones from it.
class RotationWindow : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    // Numbers that are no plot slot get an empty caption, so the record is read for existing plots
    // alone.
    App().hooks.plotWindowCaption = [](int32_t plot) {
      return App().plots.IsSlot(plot) ? App().plots.gPlotData(plot).PlotTitle : std::string();
    };
    FontSpec font;
    font.name = "DejaVu Sans";
    font.size = 8;
    App().settings.gFonts[2] = font;
    // Asking for each net once creates and registers the pictures, so that plots made later in a
    // test already have somewhere to draw.
    for (int32_t plot = 1; plot <= 6; ++plot) pictures.Net(plot);
    MakePlot(PlotType::kEqualArea, DataType::kPlanes);
    PlotRecord& r = App().plots.gPlotData(1);
    r.PrimaryDataType = PrimaryDataType::kPlanes;
    r.SecondaryDataType = SecondaryDataType::kLine;
    r.PlotTitle = "Plot 1: faults_slip.txt";
    r.SymbolMode = SymbolMode::kGreatCircles;
    // A failed assertion here keeps the test body from running, so no test goes on with a partly
    // loaded plot.
    ASSERT_EQ(LoadFaults(Fixture("faults_slip.txt")), 32);
  }
  PlotRecord& Rec(int32_t plot = 1) { return App().plots.gPlotData(plot); }
  // Takes the picture of whichever plot is current after the redraw; a test that wants another
  // plot has to make it current first.
  void Replot(Sheet& sheet, const QString& caption) {
    ReplotActivePlot(true);
    sheet.Add(pictures.Combined(App().plots.gCurrentPlot), caption);
  }

  // As a member it is destroyed before the FakePlatform base, so the pictures are unregistered
  // while that base still exists.
  Pictures pictures;
};

TEST_F(RotationWindow, TheWindowShowsTheDialogAndPassesTheUsersActions) {
  frmRotationMenu window;
  // Constructing the window is enough to enter it in the shell's table of tool windows;
  // ShowRotationDialog then makes it visible.
  EXPECT_EQ(App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)], &window);
  ShowRotationDialog();
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Rotate: Plot 1: faults_slip.txt");
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.optRotate[3]->isChecked());
  EXPECT_FALSE(window.optRotate[1]->isEnabled());  // no appended line
  EXPECT_TRUE(window.optRotate[2]->isEnabled());
  EXPECT_TRUE(window.fraAngleBoxes[1]->isVisible());
  EXPECT_FALSE(window.fraAngleBoxes[2]->isVisible());
  EXPECT_EQ(window.fraAngleBoxes[0]->title(), "Rotation Axis");
  EXPECT_EQ(window.txtRotAngle[2]->text(), "360");
  EXPECT_EQ(window.cmdRotGo[1]->toolTip(), "Process selection");
  CheckPicture(window.grab().toImage(), "rotation-dialog-option3.png");

  // Option 4 asks for a plane, so the same boxes get new titles and labels and a further frame
  // appears.
  window.optRotate[4]->click();
  EXPECT_EQ(Rec().RotationOption, 4);
  EXPECT_TRUE(window.optRotate[4]->isChecked());
  EXPECT_FALSE(window.optRotate[3]->isChecked());
  EXPECT_TRUE(window.fraAngleBoxes[2]->isVisible());
  EXPECT_EQ(window.fraAngleBoxes[1]->title(), "New Strike");
  EXPECT_EQ(window.lblRotMenu[0]->text(), "Dip");
  EXPECT_EQ(window.txtRotAngle[4]->text(), "360");
  EXPECT_TRUE(window.lblRotInfo->text().startsWith("Enter plane to be rotated"));
  CheckPicture(window.grab().toImage(), "rotation-dialog-option4.png");

  // The unfolding option is refused on a plot that shows its primary data.
  window.optRotate[2]->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The refusal falls back to option 3, not to option 4, which was chosen just before the click.
  EXPECT_TRUE(window.optRotate[3]->isChecked());
  EXPECT_FALSE(window.optRotate[2]->isChecked());

  // Each box typed into becomes the pick box through its focus event, hence the 1 here and the 4
  // after the next entry.
  Type(window.txtRotAngle[1], "90");
  EXPECT_EQ(App().analysis.gRotationPickBox, 1);
  Type(window.txtRotAngle[4], "45");
  EXPECT_EQ(App().analysis.gRotationPickBox, 4);
  EXPECT_EQ(RotationDialog().txtRotAngle(1), "90");
  EXPECT_EQ(RotationDialog().txtRotAngle(4), "45");
  // Plunge 90 makes the rotation axis vertical, so a turn of 45 only adds to the azimuth: 350
  // would become (350 + 45) % 360 = 35.
  const int32_t before = App().plots.Points(1).gDataAz(1);
  window.cmdRotGo[1]->click();
  EXPECT_EQ(App().plots.Points(1).gDataAz(1), (before + 45) % 360);
  EXPECT_TRUE(window.isVisible());  // it stays for the next turn

  window.cmdRotGo[0]->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(App().analysis.gRotationDialogOpen, 0);
  ShowRotationDialog();
  // The turn of 45 typed earlier is gone: hiding the dialog and showing it again starts from fresh
  // values.
  EXPECT_EQ(window.txtRotAngle[4]->text(), "0");
  window.close();
  EXPECT_FALSE(RotationDialog().IsLoaded());
}

// The plot picture's focus hint asks for the Rotate button only while the
// dialog can be seen; minimised, the information line keeps what it said.
TEST_F(RotationWindow, TheFocusHintIsLeftOutWhileTheDialogIsMinimised) {
  frmRotationMenu window;
  ShowRotationDialog();
  std::vector<std::string> lines;
  // Collects each line shown, so the final comparison proves both the text of the first hint and
  // that the second focus added nothing.
  App().hooks.showInfoLine = [&lines](const std::string& text) { lines.push_back(text); };
  PlotPictureGotFocus(1);
  window.Minimise();
  ASSERT_TRUE(window.isMinimized());
  PlotPictureGotFocus(1);
  EXPECT_EQ(lines,
            std::vector<std::string>{"Press Rotate Plot Button to rotate data with new settings"});
}

TEST_F(RotationWindow, PicturesOfRotatedAndUnfoldedFaults) {
  Sheet sheet(2, kNetPixels + 6 + kLegendPixels, kNetPixels, 22);
  Replot(sheet, "32 fault planes as loaded");
  // The deep copy keeps these pixels apart from the surface, which the next replots draw over.
  const QImage loaded = pictures.Net(1).Image().copy();
  RotationBoxes angles;
  // The indexes are those of the window's boxes, with 0 left empty: 1 and 2 give the axis as
  // plunge and azimuth, 4 the turn in degrees.
  angles.angle = {"", "0", "90", "0", "40"};
  RotateData(kRotateAboutAxis, angles);
  Replot(sheet, "turned 40 about the horizontal axis 0/090");
  EXPECT_NE(pictures.Net(1).Image(), loaded);
  // The opposite turn about the same axis has to bring back every pixel, so a plane that returned
  // only nearly to its place and was drawn elsewhere would fail the comparison.
  RotateData(kRotateAboutAxis, RotationBoxes{{"", "0", "90", "0", "-40"}, "NE"});
  Replot(sheet, "and back by -40: as loaded");
  EXPECT_EQ(pictures.Net(1).Image(), loaded);

  // The slip lines shown over their beds, unfolded about a north fold axis.
  Rec().UseSecondary = kTrue16;
  Rec().DataType = DataType::kPolarLines;
  Rec().SymbolMode = SymbolMode::kPoints;
  // The grid still holds the planes' rows after the switch of the record, so it is rewritten with
  // the slip lines before the redraw.
  ShowFaultSet(true);
  Replot(sheet, "their slip lines");
  // The negated option is the variant that forces the lines into their beds, and the axis 0/000 is
  // horizontal and points north.
  RotateData(-kUnfoldAboutGivenAxis, RotationBoxes{{"", "0", "0", "0", "0"}, "NE"});
  Replot(sheet, "slip lines with their beds unfolded (forced into the beds)");
  sheet.Check("rotation-of-faults.png");
}

TEST_F(RotationWindow, PicturesOfSlipArrowsKinematicAxesAndIntersectionLines) {
  Sheet sheet(2, kNetPixels + 6 + kLegendPixels, kNetPixels, 22);
  OverlaySecondaryOnPrimary(kSlipArrowsOnPlanes);
  sheet.Add(pictures.Combined(1), "slip arrows on the planes' great circles");
  OverlaySecondaryOnPrimary(kSlipArrowsOnPoles);
  sheet.Add(pictures.Combined(1), "slip arrows on the poles");
  // Switching to the secondary set rewrites the grid with the slip lines (the
  // plot menus' own switch does it so).
  App().hooks.toggleSecondaryData = [] {
    ShowFaultSet(true);
    return true;
  };
  OverlaySecondaryOnPrimary(kSlipArrowsAlone);
  sheet.Add(pictures.Combined(1), "slip arrows alone, on the slip lines");
  // Puts plot 1 back to its planes without arrows, record and grid alike, before the kinematic
  // axes are made from it.
  Rec().SlipArrowMode = 0;
  Rec().SlipArrowOverlay = kFalse16;
  Rec().UseSecondary = kFalse16;
  Rec().DataType = DataType::kPlanes;
  Rec().SymbolMode = SymbolMode::kGreatCircles;
  ShowFaultSet(false);

  MakeKinematicPlot(kPAndTOnOnePlot);
  ASSERT_EQ(App().plots.gCurrentPlot, 2);
  EXPECT_EQ(Rec(2).AxisLabel, "P & T");
  EXPECT_EQ(Rec(2).NumData, 26);  // the six slip lines 10 degrees or more out of their planes go
  sheet.Add(pictures.Combined(2), "Plot 2: P and T axes on one plot");
  const Settings& s = App().settings;
  // A count of pixels in the symbol's own colour shows that axes were drawn, whatever the control
  // picture holds.
  EXPECT_GT(PixelsOf(pictures.Net(2).Image(), Palette(s.SymbolArray(19, 0))), 100);

  // The kinematic plot just made became the current one, so plot 1 is chosen again as the source.
  // Two more plots then bring the count from 2 to 4.
  App().plots.gCurrentPlot = 1;
  MakeKinematicPlot(kPAndTOnTwoPlots);
  ASSERT_EQ(App().plots.SlotCount(), 4);
  sheet.Add(pictures.Combined(3), "Plot 3: the P axes");
  sheet.Add(pictures.Combined(4), "Plot 4: the T axes");

  // Each fault's plane paired with the next one's, as planes.
  MakePlot(PlotType::kEqualArea, DataType::kPlanes);
  PlotRecord& r = Rec();
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kPlane;
  r.SymbolMode = SymbolMode::kGreatCircles;
  r.PlotTitle = "Plot 1: plane pairs";
  std::ifstream in(Fixture("faults_slip.txt"));
  std::string line;
  std::vector<std::pair<int, int>> planes;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int dip = 0, dir = 0;
    // Lines that do not begin with two whole numbers are passed over, and fields after the first
    // two are not read.
    if (fields >> dip >> dir) planes.emplace_back(dip, dir);
  }
  // The step of 2 uses each plane once: 0 with 1, 2 with 3, and so on, so 32 planes give 16 pairs.
  // With an odd number the last plane would be left out.
  for (std::size_t i = 0; i + 1 < planes.size(); i += 2)
    AddPoint(planes[i].first, planes[i].second, planes[i + 1].first, planes[i + 1].second);
  ReplotActivePlot(true);
  sheet.Add(pictures.Combined(1), "16 primary planes of plane pairs");
  MakeIntersectionPlot();
  ASSERT_EQ(App().plots.gCurrentPlot, 2);
  EXPECT_EQ(Rec(2).NumData, 16);
  sheet.Add(pictures.Combined(2), "Plot 2: their intersection lines");
  // Asks for more than 64 pixels in the symbol colour, on average over four for each of the 16
  // lines.
  EXPECT_GT(PixelsOf(pictures.Net(2).Image(), Palette(s.SymbolArray(0, 0))), 16 * 4);
  sheet.Check("slip-arrows-kinematic-axes-intersections.png");
}

}  // namespace
}  // namespace tv
