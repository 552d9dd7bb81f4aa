// The classification dialog's window driven as a user would, and pictures
// compared with their controls: the dialog with and without appended numbers,
// and a plot classified through it, beside its class legend.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "../../platform/ui/WindowDriving.h"
#include "../../stereonet/ui/PixelCounts.h"
#include "../ClassifiedPlot.h"
#include "analysis/Classification.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/ui/ClassificationDialog.h"
#include "geometry/Numbers.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "replot/Replot.h"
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
using driving::Type;

using namespace testing_plot;

// The plot's density grid taken as counted for its data, on its net, with the
// divisions the slider asks for: the window shows its figures as they stand.
void GridTakenAsCounted(PlotRecord& r) {
  // Copies the point count, the slider's divisions and the net as they stand now, so it has to run
  // after the last point is added. FaultPlot and the typed counts test both call it there, just
  // before AppendedDataStats.
  r.GridDataCount = r.NumData;
  r.GridDivisions = static_cast<int16_t>(Val(App().density.panGridDensity));
  r.GridPlotType = r.PlotType;
}

// The net picture is square and spans 2200 units, which makes 5.5 units to a pixel.
constexpr int kNetPixels = 400;
constexpr int kLegendPixels = 230;

class ClassificationWindow : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    FontSpec font;
    font.name = "DejaVu Sans";
    font.size = 8;
    App().settings.gFonts[2] = font;
  }
  // Fault planes carrying a displacement (0..38 m) and a rock type.
  void FaultPlot() {
    MakeAppendedPlot(true, true, false, "Displacement", "Lithology");
    const char* rocks[] = {"Granite", "Schist", "Marble", "Gneiss"};
    for (int i = 0; i < 40; ++i) {
      // The factors scatter the planes while keeping the data the same on each run. Dips stay
      // within 20 to 84, and i = 2 gives dip 20 + 74 % 65 = 29 and direction 106.
      const int dip = 20 + (i * 37) % 65;
      const int direction = (i * 53) % 360;
      // Plane 7 gets a rock type but no number, so 39 of the 40 planes can be classed by value.
      AddAppendedPoint(dip, direction,
                       i == 7 ? std::nullopt : std::optional<float>(static_cast<float>(i)),
                       rocks[i % 4]);
    }
    GridTakenAsCounted(App().plots.gPlotData(1));
    AppendedDataStats();
  }
};

TEST_F(ClassificationWindow, TheUserClassifiesAPlotThroughTheWindow) {
  FaultPlot();
  // cmdClassifToggle is given no window, so the dialog has to exist before the call that shows it.
  frmDataClassification window;
  cmdClassifToggle(true);
  ASSERT_TRUE(window.isVisible());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.windowTitle(), "Data Classification: Plot 1");
  EXPECT_EQ(window.height(), kClassifHeightWithNumbers / 12);
  EXPECT_EQ(window.optDataClassif[1]->text(), "Classify by displacement");
  EXPECT_TRUE(window.txtRange[4]->isVisibleTo(&window));
  EXPECT_FALSE(window.txtRange[3]->isEnabled());  // equal ranges fill them

  window.optDataClassif[1]->click();
  EXPECT_TRUE(window.optDataClassif[1]->isChecked());
  EXPECT_FALSE(window.optDataClassif[0]->isChecked());
  EXPECT_EQ(window.Model().ChosenClassif(), 1);

  Type(window.cboNumClasses[0]->lineEdit(), "4");
  EXPECT_EQ(window.Model().NumRangeClasses(), 4);
  EXPECT_FALSE(window.txtRange[5]->isVisibleTo(&window));
  // Boxes 1 to 4 hold the lower limits of four classes and box 11 the top limit, which stands in
  // the row of the last class in use.
  EXPECT_EQ(window.txtRange[11]->y(), window.txtRange[4]->y());
  Type(window.cboRange->lineEdit(), "c");
  EXPECT_EQ(window.cboRange->currentText(), "Custom");
  ASSERT_TRUE(window.txtRange[2]->isEnabled());
  Type(window.txtRange[2], "5");
  Type(window.txtRange[3], "1x");  // refused: the last accepted text comes back
  EXPECT_EQ(window.txtRange[3]->text(), "1");
  Type(window.txtRange[3], "12");
  Type(window.txtRange[4], "25");
  Type(window.txtRange[1], "0");
  // The limits are now 0, 5, 12, 25 and 35. Values above 35 belong to the excess class, whose
  // check box takes its caption from this text.
  Type(window.txtRange[11], "35");
  // Nothing was typed into box 13; it repeats the 12 from box 3, since one class ends where the
  // next begins.
  EXPECT_EQ(window.txtRange[13]->text(), "12");
  EXPECT_EQ(window.chkShowOthers[1]->text(), "show >35?");
  EXPECT_TRUE(window.chkShowOthers[1]->isChecked());  // a new plot keeps both excess classes
  CheckPicture(window.grab().toImage(), "classification-dialog.png");
  window.optClassifPlotType[2]->click();
  // The null value frame depends on the plot type: it appears with type 2 and goes away again with
  // type 0.
  EXPECT_TRUE(window.fraClassifDialog[kFrameNullValue]->isVisibleTo(&window));
  CheckPicture(window.grab().toImage(), "classification-dialog-contours.png");
  window.optClassifPlotType[0]->click();
  EXPECT_FALSE(window.fraClassifDialog[kFrameNullValue]->isVisibleTo(&window));

  // Applied: each point drawn with its class symbol, the legend naming the classes.
  QImageSurface net(kNetPixels, kNetPixels), legend(kLegendPixels, kNetPixels);
  // The y axis runs from 1100 at the top to -1100 at the bottom, so north is up.
  net.Scale(-1100, 1100, 1100, -1100);
  net.SetBackColor(MakeRgb(192, 192, 192));
  net.SetFillColor(Palette(App().settings.SymbolArray(17, 0)));
  net.SetForeColor(Palette(App().settings.SymbolArray(17, 1)));
  ResetDrawStyle(net);
  // The width comes to 2200 * 230 / 400 = 1265 units, which gives the legend the same 5.5 units to
  // a pixel as the net.
  legend.Scale(0, 0, 2200.0 * kLegendPixels / kNetPixels, -2200);
  legend.SetBackColor(kWhite);
  legend.SetForeColor(static_cast<Rgb>(App().settings.gFontColours[2]));
  legend.SetFillStyle(kFillTransparent);
  // Both pictures must be in place before OK is clicked, because the click draws on them at once.
  SetPlotPicture(1, &net);
  SetLegendPicture(1, &legend);
  App().plots.gPlotData(1).ViewOptions[3] = kTrue16;
  window.OKButton->click();
  const PlotRecord& r = App().plots.gPlotData(1);
  EXPECT_EQ(r.ClassifMode, ClassifMode::kByValueRanges);
  EXPECT_EQ(r.NumClassified, 39);
  const Table2<int16_t>& s = App().settings.SymbolArray;
  // Row 38 + cls holds the symbol of a class: 40 to 43 for the four ranges and 44 for the class
  // above 35. No value lies below 0, so the class under the lowest limit has no points to look
  // for.
  for (int cls = 2; cls <= 6; ++cls)
    EXPECT_GT(PixelsOf(net.Image(), Palette(s(38 + cls, 0))), 0) << cls;
  // The two pictures stand side by side with a gap of 6 pixels, 400 + 6 + 230 = 636 in width.
  QImage both(kNetPixels + 6 + kLegendPixels, kNetPixels, QImage::Format_RGB32);
  both.fill(QColor(224, 224, 224));
  {
    // Leaving the block ends the painter, so its work on the image is finished before the
    // comparison reads it.
    QPainter p(&both);
    p.drawImage(0, 0, net.Image());
    p.drawImage(kNetPixels + 6, 0, legend.Image());
  }
  CheckPicture(both, "classified-plot-with-legend.png");
  EXPECT_GT(PixelsOf(legend.Image(), Palette(s(44, 0))), 0);  // the high class's sample

  // The same classes as contours of the gridded displacements, with the points.
  window.optClassifPlotType[4]->click();
  window.OKButton->click();
  EXPECT_EQ(r.ClassifPlotType, 4);
  {
    QPainter p(&both);
    p.drawImage(0, 0, net.Image());
    p.drawImage(kNetPixels + 6, 0, legend.Image());
  }
  CheckPicture(both, "classified-plot-contours-with-legend.png");
  window.optClassifPlotType[0]->click();
  // net and legend are locals declared after the window and are destroyed before it, so the plot
  // gives up its pointers to them here.
  SetPlotPicture(1, nullptr);
  SetLegendPicture(1, nullptr);

  // Cancel hides the window and releases the toggle.
  window.CancelButton->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(App().analysis.gClassifDialogOpen, kFalse16);
  // The tool dialogs put away around a modal dialog come back with it.
  cmdClassifToggle(true);
  HideModelessDialogs(true);
  EXPECT_FALSE(window.isVisible());
  HideModelessDialogs(false);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(ClassificationWindow, TextTypesAndTheReducedDialog) {
  MakeAppendedPlot(false, true, false, "Grade", "Sand&gravel <b>type</b>");
  const char* rocks[] = {"Granite", "Schist", "Marble"};
  // No point carries a number, so the dialog opens at its smaller height, with the statistics
  // hidden and classing by value disabled. Three names make three text types, which is why box 4
  // stays hidden.
  for (int i = 0; i < 12; ++i) AddAppendedPoint(40, i * 30, std::nullopt, rocks[i % 3]);
  frmDataClassification window;
  cmdClassifToggle(true);
  EXPECT_EQ(window.height(), kClassifHeightNoNumbers / 12);
  EXPECT_FALSE(window.fraClassifDialog[kFrameStats]->isVisibleTo(&window));
  EXPECT_FALSE(window.optDataClassif[1]->isEnabled());
  EXPECT_TRUE(window.fraClassifDialog[kFrameTypeNames]->isVisibleTo(&window));
  // The names start in the order in which the data bring them: Granite, Schist, Marble. Descending
  // order then moves Schist to box 1.
  EXPECT_EQ(window.txtType[2]->text(), "Schist");
  EXPECT_FALSE(window.txtType[4]->isVisibleTo(&window));

  // Typing one letter completes the procedure; descending order follows.
  Type(window.cboType->lineEdit(), "d");
  EXPECT_EQ(window.cboType->currentText(), "Descending");
  EXPECT_EQ(window.txtType[1]->text(), "Schist");
  // Column names are shown as they are.
  EXPECT_EQ(window.optDataClassif[2]->text(), "Classify by sand&&gravel <b>type</b>");
  // Qt takes a single & in a label as a shortcut mark, so the one in the name is doubled to be
  // shown. The title holds the first 14 characters of the name, with the doubled & on top of that.
  EXPECT_EQ(window.fraClassifDialog[kFrameTypeNames]->title(), "Sand&&gravel <b");
  window.optDataClassif[2]->click();
  CheckPicture(window.grab().toImage(), "classification-dialog-text-types.png");
  window.OKButton->click();
  EXPECT_EQ(App().plots.gPlotData(1).ClassifMode, ClassifMode::kByTextTypes);
  EXPECT_EQ(App().plots.gPlotData(1).NumClassified, 12);

  // Its close box unloads it.
  window.close();
  EXPECT_FALSE(window.Model().IsLoaded());
  EXPECT_EQ(App().analysis.gClassifDialogOpen, kFalse16);
}

// Each count typed into the window's count box runs "Equal Ranges" again over
// the values' span; OK applies the limits shown.
struct TypedCountStep {
  // The number typed must equal the size of lower, because the test takes the number of boxes to
  // read from that size.
  const char* count;
  // The texts expected in boxes 1 to n, compared as shown, with their decimals.
  std::vector<std::string> lower;
  std::string top;
};
struct TypedCountsCase {
  const char* name;
  double lo, hi;
  std::vector<TypedCountStep> steps;
};
// GoogleTest finds this overload through the argument's namespace and prints a failing case by its
// name instead of its bytes.
void PrintTo(const TypedCountsCase& c, std::ostream* out) { *out << c.name; }
// Three classes from -1 to 1 are 2 / 3 wide, so the limits -0.333 and 0.333 show as -0.3 and 0.3.
// Going from 10 back to 4 also checks that the limits are worked out afresh when the count falls.
const TypedCountsCase kTypedCounts[] = {
    {"from -1 to 1",
     -1,
     1,
     {{"2", {"-1.0", "0.0"}, "1.0"},
      {"3", {"-1.0", "-0.3", "0.3"}, "1.0"},
      {"10", {"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6", "0.8"}, "1.0"},
      {"4", {"-1.0", "-0.5", "0.0", "0.5"}, "1.0"}}},
    {"from 0 to 50", 0, 50, {{"2", {"0", "25"}, "50"}, {"5", {"0", "10", "20", "30", "40"}, "50"}}},
};

class TypedCounts : public ClassificationWindow,
                    public ::testing::WithParamInterface<TypedCountsCase> {};

TEST_P(TypedCounts, EqualRangesFollowTheCountTypedInTheWindow) {
  const TypedCountsCase& c = GetParam();
  MakeAppendedPlot(true, false, false, "Sense");
  // The 21 values are evenly spaced, and i = 0 and i = 20 give exactly lo and hi, so the data span
  // is the one the table names.
  for (int i = 0; i <= 20; ++i)
    AddAppendedPoint(30 + i, i * 17, static_cast<float>(c.lo + (c.hi - c.lo) * i / 20));
  PlotRecord& r = App().plots.gPlotData(1);
  GridTakenAsCounted(r);
  AppendedDataStats();
  frmDataClassification window;
  cmdClassifToggle(true);
  // The steps rely on this procedure being chosen from the start; the test never selects it.
  ASSERT_EQ(window.cboRange->currentText(), "Equal Ranges");
  window.optDataClassif[1]->click();
  for (const TypedCountStep& step : c.steps) {
    SCOPED_TRACE(step.count);
    Type(window.cboNumClasses[0]->lineEdit(), step.count);
    const auto n = static_cast<int>(step.lower.size());
    std::vector<std::string> lower;
    for (int box = 1; box <= n; ++box) {
      EXPECT_TRUE(window.txtRange[box]->isVisibleTo(&window)) << box;
      lower.push_back(window.txtRange[box]->text().toStdString());
    }
    EXPECT_EQ(lower, step.lower);
    EXPECT_EQ(window.txtRange[11]->text().toStdString(), step.top);
    EXPECT_EQ(window.txtRange[11]->y(), window.txtRange[n]->y());
  }
  // Clicked once after all the steps, so only the limits of the last count reach the plot.
  window.OKButton->click();
  const TypedCountStep& last = c.steps.back();
  EXPECT_EQ(r.ClassifMode, ClassifMode::kByValueRanges);
  // The first row of the table is numbered like the boxes: entry 0 is the number of classes, 1 to
  // n are the lower limits and 11 is the top.
  EXPECT_EQ(r.ClassTable(0, 0), Tagged(static_cast<int32_t>(last.lower.size())));
  for (std::size_t k = 0; k < last.lower.size(); ++k)
    EXPECT_EQ(r.ClassTable(0, static_cast<int>(k) + 1).number(), ParseRegional(last.lower[k])) << k;
  EXPECT_EQ(r.ClassTable(0, 11).number(), ParseRegional(last.top));
  // The value equal to the top limit counts as well, 1 in the first case and 50 in the second;
  // without it there would be 20.
  EXPECT_EQ(r.NumClassified, 21);
  window.close();
}

INSTANTIATE_TEST_SUITE_P(Spans, TypedCounts, ::testing::ValuesIn(kTypedCounts));

}  // namespace
}  // namespace tv
