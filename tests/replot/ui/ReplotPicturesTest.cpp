// Pictures of whole replots, compared with their controls: one fixture of fault
// planes with slip lines in every symbol mode, and as great circles with
// overlays, annotations, girdles and beta intersections; each beside its legend.
// The pixel checks only make sure that each layer reached the image.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "../../stereonet/TestPlot.h"
#include "../../stereonet/ui/PictureSheet.h"
#include "../../stereonet/ui/PixelCounts.h"
#include "AppState.h"
#include "analysis/SmallCircles.h"
#include "editing/AnnotationDisplay.h"
#include "editing/Annotations.h"
#include "geometry/Constants.h"
#include "platform/qt/QImageSurface.h"
#include "replot/Replot.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using pictures::Fixture;
using pictures::Palette;
using pictures::PixelsOf;

using namespace testing_plot;

constexpr int kNetPixels = 400;
constexpr int kLegendPixels = 230;
constexpr int kGap = 6;  // between the net and its legend

// A plot window's two pictures as its layout sets them up: the net from -1100
// to 1100 on a grey picture with the plot colours of the symbol table, and the
// legend with its origin at the top-left corner in units of the net's size.
class PlotPictures {
 public:
  PlotPictures() {
    const Settings& s = App().settings;
    net.Scale(-1100, 1100, 1100, -1100);
    net.SetBackColor(MakeRgb(192, 192, 192));
    net.SetFillColor(Palette(s.SymbolArray(17, 0)));
    net.SetForeColor(Palette(s.SymbolArray(17, 1)));
    ResetDrawStyle(net);
    const double unitsWide = 2200.0 * kLegendPixels / kNetPixels;
    legend.Scale(0, 0, unitsWide, -2200);
    legend.SetBackColor(kWhite);
    legend.SetForeColor(static_cast<Rgb>(s.gFontColours[2]));
    legend.SetFillStyle(kFillTransparent);  // a picture's own default
    SetPlotPicture(1, &net);
    SetLegendPicture(1, &legend);
  }
  ~PlotPictures() {
    SetPlotPicture(1, nullptr);
    SetLegendPicture(1, nullptr);
  }
  QImage Combined() const {
    QImage both(kNetPixels + kGap + kLegendPixels, kNetPixels, QImage::Format_RGB32);
    both.fill(QColor(224, 224, 224));
    QPainter p(&both);
    p.drawImage(0, 0, net.Image());
    p.drawImage(kNetPixels + kGap, 0, legend.Image());
    return both;
  }

  QImageSurface net{kNetPixels, kNetPixels};
  QImageSurface legend{kLegendPixels, kNetPixels};
};

class ReplotPictures : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { ResetAppState(); }

  // A fresh run with plot 1 made for the net given.
  void Fresh(PlotType plotType = PlotType::kEqualArea) {
    ResetAppState();
    InstallCoreHooks(App().hooks);
    FontSpec font;
    font.name = "DejaVu Sans";
    font.size = 8;
    App().settings.gFonts[2] = font;
    MakePlot(plotType);
  }
  PlotRecord& Record() { return App().plots.gPlotData(1); }

  // The fixture's fault planes, or their slip lines as lines.
  int LoadFaultPlanes() { return LoadFaults(Fixture("faults_slip.txt")); }
  void LoadSlipLines() {
    std::ifstream in(Fixture("faults_slip.txt"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      int dip = 0, dir = 0, plunge = 0, trend = 0;
      if (fields >> dip >> dir >> plunge >> trend) AddPoint(plunge, trend, dip, dir, false);
    }
  }

  // Replots plot 1 onto fresh pictures and adds them to the sheet.
  QImage Replot(Sheet& sheet, const QString& caption) {
    PlotPictures pictures;
    ReplotActivePlot(true);
    const QImage both = pictures.Combined();
    sheet.Add(both, caption);
    netImage = pictures.net.Image().copy();
    legendImage = pictures.legend.Image().copy();
    return both;
  }
  bool LegendHasText() const {
    return PixelsOf(legendImage, kWhite) < legendImage.width() * legendImage.height();
  }

  QImage netImage, legendImage;
};

TEST_F(ReplotPictures, OneFaultPlotInEverySymbolMode) {
  Sheet sheet(2, kNetPixels + kGap + kLegendPixels, kNetPixels, 22);
  const Rgb pointColour = Palette(App().settings.SymbolArray(0, 0));

  ASSERT_EQ(LoadFaultPlanes(), 32);
  Record().SymbolMode = SymbolMode::kGreatCircles;
  Replot(sheet, "mode 0: 32 fault planes as great circles");
  EXPECT_GT(PixelsOf(netImage, pointColour), 2000);
  EXPECT_FALSE(LegendHasText());

  Record().SymbolMode = SymbolMode::kPoints;
  Replot(sheet, "mode 1: their poles");
  EXPECT_GT(PixelsOf(netImage, pointColour), 32 * 9);

  Record().SlipArrowMode = 2;
  Replot(sheet, "mode 1 with slip arrows on the poles");
  Record().SlipArrowMode = 0;
  Record().SlipArrowOverlay = kFalse16;

  Fresh();
  LoadSlipLines();
  Record().DataType = DataType::kPolarLines;
  Record().SymbolMode = SymbolMode::kPolarPoints;
  Replot(sheet, "mode 2: the slip lines as polar lines (upward: circles)");
  EXPECT_TRUE(LegendHasText());

  Fresh();
  LoadFaultPlanes();
  Record().SymbolMode = SymbolMode::kBetaIntersections;
  Replot(sheet, "mode 3: beta intersections of the 32 planes");
  EXPECT_TRUE(LegendHasText());

  // The density passes count the poles as the pipeline asks them to.
  Record().SymbolMode = SymbolMode::kPointDensities;
  App().settings.gShowIsolatedPts = 1;
  Replot(sheet, "mode 4: point densities");
  EXPECT_TRUE(LegendHasText());
  EXPECT_GT(Record().MaxPointDensity, 100.0f / 32);

  App().density.panGridDensity = "30";
  const char* captions[] = {"mode 5: gridded densities, 30 divisions",
                            "mode 6: contours and isolated poles",
                            "mode 7: contours over the gridded densities"};
  for (SymbolMode mode :
       {SymbolMode::kGriddedDensities, SymbolMode::kContours, SymbolMode::kContoursWithGrid}) {
    Record().SymbolMode = mode;
    Replot(sheet, captions[Code(mode) - Code(SymbolMode::kGriddedDensities)]);
    EXPECT_TRUE(LegendHasText());
  }
  EXPECT_EQ(Record().GridDivisions, 30);
  EXPECT_GT(Record().NumContourLevels, 0);

  Fresh(PlotType::kEqualAngle);
  LoadFaultPlanes();
  Record().SymbolMode = SymbolMode::kGreatCircles;
  Replot(sheet, "mode 0 on the equal-angle net");
  sheet.Check("replot-symbol-modes.png");
}

TEST_F(ReplotPictures, GreatCirclesWithOverlaysAnnotationsGirdlesAndBetas) {
  Sheet sheet(2, kNetPixels + kGap + kLegendPixels, kNetPixels, 22);

  // The first 16 faults as the main set, the other 16 as an overlay of great
  // circles in another colour, and four lines as an overlay of points.
  std::ifstream in(Fixture("faults_slip.txt"));
  std::string line;
  std::vector<std::pair<int, int>> planes;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int dip = 0, dir = 0;
    if (fields >> dip >> dir) planes.emplace_back(dip, dir);
  }
  ASSERT_EQ(planes.size(), 32u);
  for (int i = 0; i < 16; ++i) AddPoint(planes[i].first, planes[i].second);
  PlotRecord& r = Record();
  r.SymbolMode = SymbolMode::kGreatCircles;
  ++r.Overlays(0, 0);
  for (int i = 16; i < 32; ++i)
    AddPoint(planes[i].first, planes[i].second, kNoOrientation, kNoOrientation, true, "190302",
             false);
  r.Overlays(1, 0) = 16;
  r.Overlays(1, 1) = 0;
  ++r.Overlays(0, 0);
  for (int i = 0; i < 4; ++i)
    AddPoint(40 + 10 * i, 20 + 80 * i, kNoOrientation, kNoOrientation, false, "220204", false);
  r.Overlays(2, 0) = 4;
  r.Overlays(2, 1) = 1;

  Annotations& notes = AnnotationsOf(r);
  notes.Add(-700, 650, 13, 8, 5, std::nullopt, "1");
  notes.Add(-750, 350, 1017, 5, 5, std::nullopt, "2");  // the label 17
  auto path = notes.Add(-900, -300, kPolylineSymbol, 24, 2, int16_t{0}, "3");
  path->LineNodes()->Add(-600, -500, "2");
  path->LineNodes()->Add(-300, -350, "3");
  r.AnnotationsShown = kTrue16;

  auto girdle = [&](int row, double plunge, double azimuth, int colour, int style, int width) {
    r.Girdles(0, row) = Tagged(true);
    r.Girdles(2, row) = Tagged(plunge * kPi / 180);
    r.Girdles(3, row) = Tagged(azimuth * kPi / 180);
    r.Girdles(4, row) = Tagged(static_cast<int16_t>(colour));
    r.Girdles(5, row) = Tagged(static_cast<int16_t>(style));
    r.Girdles(6, row) = Tagged(static_cast<int16_t>(width));
  };
  girdle(0, 10, 0, 8, kDrawSolid, 3);     // a steep girdle striking east
  girdle(kBetaAxisRow, 10, 0, 8, 17, 6);  // its pole as the beta axis

  Replot(sheet, "great circles, two overlays, annotations, a girdle and its beta axis");
  EXPECT_GT(PixelsOf(netImage, Palette(19)), 1000);    // the overlay's circles
  EXPECT_GT(PixelsOf(netImage, Palette(22)), 4 * 20);  // its points
  EXPECT_GT(PixelsOf(netImage, Palette(24)), 50);      // the annotation line

  // Hiding the annotations paints them over in the background colour.
  {
    PlotPictures pictures;
    ReplotActivePlot(false);
    HideAnnotations(true);
    sheet.Add(pictures.Combined(), "the same with its annotations hidden (gaps remain)");
    EXPECT_EQ(PixelsOf(pictures.net.Image(), Palette(24)), 0);
  }

  // Beta intersections of the first ten planes, their planes as an overlay.
  Fresh();
  for (int i = 0; i < 10; ++i) AddPoint(planes[i].first, planes[i].second);
  PlotRecord& b = Record();
  b.SymbolMode = SymbolMode::kBetaIntersections;
  Replot(sheet, "beta intersections of 10 planes");
  const int betaPixels = PixelsOf(netImage, Palette(App().settings.SymbolArray(1, 0)));
  EXPECT_GT(betaPixels, 45 * 20);
  ++b.Overlays(0, 0);
  for (int i = 0; i < 10; ++i)
    AddPoint(planes[i].first, planes[i].second, kNoOrientation, kNoOrientation, true, "090302",
             false);
  b.Overlays(1, 0) = 10;
  b.Overlays(1, 1) = 0;
  Replot(sheet, "the same with the planes overlaid as great circles");
  EXPECT_GT(PixelsOf(netImage, Palette(9)), 1000);

  // A classified plot: its class symbols and class legend.
  Fresh(PlotType::kEqualAngle);
  LoadFaultPlanes();
  PlotRecord& c = Record();
  c.SymbolMode = SymbolMode::kPoints;
  c.ClassifMode = ClassifMode::kByValueRanges;
  c.AppNumName = "displacement";
  c.ClassTable(0, 0) = Tagged(int16_t{3});
  c.ClassTable(0, 1) = Tagged(0.0);
  c.ClassTable(0, 2) = Tagged(2.5);
  c.ClassTable(0, 3) = Tagged(5.0);
  c.ClassTable(0, 11) = Tagged(10.0);
  c.ClassTable(0, 12) = Tagged(int16_t{3});
  // Displacements that put the points in every class by turns.
  c.NumericAppended = kTrue16;
  constexpr float kInClass[] = {-1, 1, 3, 7, 12};
  for (int i = 1; i <= 32; ++i) {
    App().plots.Points(1).growAppNum(i);
    App().plots.Points(1).gAppNumValue(i) = kInClass[i % 5];
  }
  Replot(sheet, "classified poles on the equal-angle net with the class legend");
  sheet.Check("replot-overlays-and-betas.png");
}

}  // namespace
}  // namespace tv
