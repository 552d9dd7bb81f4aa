// Pictures of editing on a plot picture, compared with their controls (a marquee
// dragged out, the selection highlighted, moved and the move undone), and the
// pixel checks that the rubber-band figures leave nothing behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>

#include "../../stereonet/TestPlot.h"
#include "../../stereonet/ui/PictureSheet.h"
#include "AppState.h"
#include "editing/EditActions.h"
#include "editing/EditState.h"
#include "editing/Selection.h"
#include "geometry/Constants.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "replot/Replot.h"
#include "shell/ControlState.h"
#include "shell/PlotGestures.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using namespace testing_plot;

class EditingPictures : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallFakes();
    InstallCoreHooks(App().hooks);
    App().hooks.activatePlotWindow = [](int32_t plot) { App().plots.gCurrentPlot = plot; };
    net.Scale(-1100, 1100, 1100, -1100);
    const Settings& s = App().settings;
    net.SetBackColor(MakeRgb(192, 192, 192));
    net.SetFillColor(static_cast<Rgb>(s.ColourArray[s.SymbolArray(17, 0)]));
    net.SetForeColor(static_cast<Rgb>(s.ColourArray[s.SymbolArray(17, 1)]));
    MakePlot(PlotType::kEqualArea, DataType::kLines);
    App().shell.plotForms[1] = PlotFormControls{};
    SetPlotPicture(1, &net);
    const std::pair<int, int> lines[] = {{30, 90},  {60, 200}, {10, 330}, {45, 45},  {20, 120},
                                         {70, 300}, {40, 10},  {15, 250}, {55, 160}, {35, 60}};
    for (auto [p, t] : lines) AddPoint(p, t, kNoOrientation, kNoOrientation, false);
    ReplotActivePlot(true);
  }

  QImageSurface net{360, 360};
};

TEST_F(EditingPictures, AMarqueeSelectionItsHighlightAMoveAndItsUndo) {
  Sheet sheet(4, 360);
  PlotPictureMouseDown(1, 1, 0, 150, 650);
  PlotPictureMouseMove(1, 1, 0, 500, 300);
  PlotPictureMouseMove(1, 1, 0, 800, -250);
  sheet.Add(net.Image(), "marquee being dragged");
  PlotPictureMouseUp(1, 1, 0, 800, -250);
  SelectInMarquee();
  HighlightSelection(true);
  sheet.Add(net.Image(), "selection highlighted");
  const QImage before = net.Image().copy();

  PlotPictureMouseMove(1, 0, 0, 155, 200);  // onto the left edge's band
  ASSERT_EQ(App().shell.gScreenPointer, kSizeAllPointer);
  PlotPictureMouseDown(1, 1, 0, 155, 200);
  PlotPictureMouseMove(1, 1, 0, 0, 100);
  PlotPictureMouseMove(1, 1, 0, -250, 0);
  sheet.Add(net.Image(), "marquee dragged by its edge");
  PlotPictureMouseUp(1, 1, 0, -250, 0);
  sheet.Add(net.Image(), "points moved");
  UndoEdits();
  sheet.Add(net.Image(), "move undone");
  sheet.Check("editing-marquee-move-undo.png");

  // The points, their highlight and the marquee stand where they stood.
  EXPECT_EQ(net.Image(), before);
}

// Points drawn as red triangles and moved: the net circle and the centre
// cross of the replot keep the picture's own colour.
TEST_F(EditingPictures, AfterAMoveTheFrameKeepsItsColourUnderTriangleSymbols) {
  Settings& s = App().settings;
  const Rgb red = MakeRgb(255, 0, 0);
  const Rgb frame = static_cast<Rgb>(s.ColourArray[s.SymbolArray(17, 1)]);
  ASSERT_NE(frame, red);
  s.ColourArray[12] = static_cast<int32_t>(red);
  // Every point drawn as a red triangle (apex up), size 3.
  for (int32_t point = 1; point <= 10; ++point) App().plots.gPointSymbol(1, point) = "121003";
  ReplotActivePlot(true);
  PlotPictureMouseDown(1, 1, 0, 150, 650);
  PlotPictureMouseMove(1, 1, 0, 800, -250);
  PlotPictureMouseUp(1, 1, 0, 800, -250);
  PlotPictureMouseMove(1, 0, 0, 155, 200);
  ASSERT_EQ(App().shell.gScreenPointer, kSizeAllPointer);
  PlotPictureMouseDown(1, 1, 0, 155, 200);
  PlotPictureMouseMove(1, 1, 0, -250, 0);
  PlotPictureMouseUp(1, 1, 0, -250, 0);
  ASSERT_EQ(App().edit.gUndoCode, kUndoMove);

  // The ring of the primitive circle and the arms of the centre cross.
  const QImage& image = net.Image();
  const QRgb redPixel = qRgb(255, 0, 0);
  const QRgb framePixel = qRgb(RedOf(frame), GreenOf(frame), BlueOf(frame));
  int ringRed = 0, ringFrame = 0, crossRed = 0, crossFrame = 0;
  const double c = (image.width() - 1) / 2.0, radius = 1000.0 * image.width() / 2200;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double d = std::hypot(x - c, y - c);
      const QRgb p = image.pixel(x, y);
      if (std::fabs(d - radius) <= 2) {
        ringRed += p == redPixel;
        ringFrame += p == framePixel;
      }
      if ((std::fabs(x - c) <= 1 || std::fabs(y - c) <= 1) && d >= 2 && d <= 7) {
        crossRed += p == redPixel;
        crossFrame += p == framePixel;
      }
    }
  EXPECT_GT(ringFrame, 500);
  EXPECT_EQ(ringRed, 0);
  EXPECT_GT(crossFrame, 10);
  EXPECT_EQ(crossRed, 0);
}

// A ticked girdle stays on the picture through the edits that re-sort the
// grid: its pixels are those that unticking it (and replotting) changes.
TEST_F(EditingPictures, ATickedGirdleStaysDrawnAfterAMoveItsUndoAndADelete) {
  PlotRecord& r = App().plots.gPlotData(1);
  r.Girdles(2, 1) = Tagged(40 * kPi / 180);
  r.Girdles(3, 1) = Tagged(200 * kPi / 180);
  r.Girdles(4, 1) = Tagged(int16_t{12});
  r.Girdles(5, 1) = Tagged(int16_t{0});
  r.Girdles(6, 1) = Tagged(int16_t{2});
  auto girdlePixels = [this] {
    PlotRecord& rec = App().plots.gPlotData(1);
    const QImage shown = net.Image().copy();
    rec.Girdles(0, 1) = Tagged(false);
    ReplotActivePlot(false);
    const QImage hidden = net.Image().copy();
    rec.Girdles(0, 1) = Tagged(true);
    ReplotActivePlot(false);
    EXPECT_EQ(net.Image(), shown);  // the look is the plot's, not the edit's
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != hidden.pixel(x, y);
    return differing;
  };
  r.Girdles(0, 1) = Tagged(true);
  ReplotActivePlot(false);
  const int drawn = girdlePixels();
  ASSERT_GT(drawn, 300);

  Sheet sheet(3, 360);
  PlotPictureMouseDown(1, 1, 0, 150, 650);
  PlotPictureMouseMove(1, 1, 0, 800, -250);
  PlotPictureMouseUp(1, 1, 0, 800, -250);
  PlotPictureMouseMove(1, 0, 0, 155, 200);
  ASSERT_EQ(App().shell.gScreenPointer, kSizeAllPointer);
  PlotPictureMouseDown(1, 1, 0, 155, 200);
  PlotPictureMouseMove(1, 1, 0, -250, 0);
  PlotPictureMouseUp(1, 1, 0, -250, 0);
  sheet.Add(net.Image(), "points moved");
  EXPECT_GT(girdlePixels(), drawn * 9 / 10) << "after the move";
  UndoEdits();
  sheet.Add(net.Image(), "move undone");
  EXPECT_GT(girdlePixels(), drawn * 9 / 10) << "after the undo";
  EditSelection(EditMode::kDelete);
  sheet.Add(net.Image(), "points deleted");
  EXPECT_GT(girdlePixels(), drawn * 9 / 10) << "after the delete";
  sheet.Check("editing-girdle-through-edits.png");
}

TEST_F(EditingPictures, DrawingAMarqueeOrRubberBandLineTwiceLeavesThePictureAsItWas) {
  const QImage before = net.Image().copy();
  DrawMarquee(1, -333.3f, 401.7f, 612.2f, -587.9f);
  DrawRubberBandLine(1, -500, -20, 340, 610, 7);
  EXPECT_NE(net.Image(), before);
  DrawRubberBandLine(1, -500, -20, 340, 610, 7);
  DrawMarquee(1, -333.3f, 401.7f, 612.2f, -587.9f);
  EXPECT_EQ(net.Image(), before);
}

}  // namespace
}  // namespace tv
