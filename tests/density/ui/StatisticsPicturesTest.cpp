// Pictures of the statistics layer, compared with their controls: the
// mean-direction arrow and confidence arc on roses, and the statistics texts as
// their boxes show them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextOption>

#include "../../platform/ui/PictureCheck.h"
#include "AppState.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "geometry/Constants.h"
#include "platform/qt/QImageSurface.h"
#include "platform/qt/Text1252.h"
#include "rose/RoseCode.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

// The plot record holds its directions in radians while the tests state them in degrees; 30
// becomes about 0.5236.
double Rad(double degrees) { return degrees * kPi / 180; }

// A mismatch is recorded without ending the test, so the cleanup after the call still runs.
void Check(const QImage& image, const QString& name) {
  EXPECT_TRUE(pictures::MatchesControl(image, name));
}

// A rose of 60 data with its mean overlay, drawn as a plot window would.
QImage RoseWithOverlay(DataType dataType, int16_t half, double meanDeg, double dispersion) {
  // Each rose starts from fresh application state, so nothing set for the previous case can show
  // in this one.
  ResetAppState();
  PlotStore& plots = App().plots;
  plots.PrepareSlots(3);
  plots.AddSlot();
  plots.gCurrentPlot = 1;
  QImageSurface pic(300, 300);
  // The y range is given from 1100 down to -1100, so user y grows upwards. The 2200 units spread
  // over 300 pixels, about 7.3 units to a pixel, with the origin in the middle.
  pic.Scale(-1100, 1100, 1100, -1100);
  pic.SetBackColor(MakeRgb(192, 192, 192));
  const Settings& settings = App().settings;
  pic.SetFillColor(static_cast<Rgb>(settings.PaletteColour(settings.SymbolArray(17, 0))));
  pic.SetForeColor(MakeRgb(0, 0, 160));
  SetPlotPicture(1, &pic);
  PlotRecord& r = plots.gPlotData(1);
  r.PlotType = PlotType::kRose;
  r.DataType = dataType;
  r.RoseHalf = half;
  r.NumData = 60;
  r.ViewOptions[5] = kTrue16;
  r.ShowMeanArrow = kTrue16;
  r.ShowMeanArc = kTrue16;
  r.MeanResultantDir[0] = Rad(meanDeg);
  r.CircDispersion = dispersion;
  // The weighted total equals NumData, as for 60 data of weight 1.
  r.RoseTypeStats(rkFrequency, rsWeightedTotal) = 60;
  DrawPlotFrame();
  ShowStatisticsAndMeanOverlay();
  QImage image = pic.Image();
  // The surface is local to this function, so the plot must let go of it before returning or it
  // would keep a dangling pointer.
  SetPlotPicture(1, nullptr);
  return image;
}

TEST(StatisticsPictures, MeanArrowAndConfidenceArcOnRoses) {
  using D = DataType;
  // The two axial cases share mean 120 and differ only in `half`; the last case raises the
  // dispersion from 1 to 40 to give a wide spread.
  struct Case {
    DataType dataType;
    int16_t half;
    double mean, dispersion;
    const char* caption;
  } cases[] = {
      {D::kPolarLines, 0, 30, 1.0, "polar, mean 030"},
      {D::kLines, 1, 120, 1.0, "axial, northern half, mean 120"},
      {D::kLines, 0, 120, 1.0, "axial, full, mean 120"},
      {D::kPolarLines, 0, 250, 40.0, "polar, wide spread"},
  };
  // Four roses of 300 pixels side by side, each under a 22 pixel caption strip (22 + 300 = 322). A
  // further case needs a wider sheet.
  QImage sheet(4 * 300, 322, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setFont(QFont("DejaVu Sans", 9));
  int x = 0;
  for (const Case& c : cases) {
    const QImage image = RoseWithOverlay(c.dataType, c.half, c.mean, c.dispersion);
    // Something outside the outer circle was drawn: the arrow or the arc.
    EXPECT_NE(image.pixel(150, 150), 0u);
    p.drawText(x + 4, 16, c.caption);
    p.drawImage(x, 22, image);
    x += 300;
  }
  // The painter has to finish before the sheet it paints on is compared.
  p.end();
  Check(sheet, "statistics-overlay.png");
  ResetAppState();
}

TEST(StatisticsPictures, StatisticsTextsAsTheBoxesShowThem) {
  PlotRecord r;
  r.PlotType = PlotType::kEqualArea;
  r.DataType = DataType::kPlanes;
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.NumData = 40;
  r.MeanPlunge = static_cast<float>(Rad(54.6));
  r.MeanAzimuth = static_cast<float>(Rad(298.5));
  r.ResultantStats = {static_cast<float>(Rad(54.5)), static_cast<float>(Rad(298.3)), 0.022f};
  r.MeanResultantLength[0] = 0.978;
  r.Girdles(2, 0) = Tagged(static_cast<float>(Rad(34.7)));
  r.Girdles(3, 0) = Tagged(static_cast<float>(Rad(104.8)));
  // Row 0 is padding, so that k runs from 1 as in the record. The last three figures of a row form
  // a unit vector within rounding: 0.21² + 0.795² + 0.569² is about 1.
  const float eigen[4][4] = {{0, 0, 0, 0},
                             {0.016f, -0.21f, 0.795f, 0.569f},
                             {0.026f, 0.938f, 0.328f, -0.113f},
                             {0.957f, 0.276f, -0.51f, 0.815f}};
  for (int k = 1; k <= 3; ++k)
    for (int c = 0; c <= 3; ++c) r.EigenStats(k, c) = eigen[k][c];
  r.ShapeStats(3, 1) = static_cast<float>(Rad(54.56));
  r.ShapeStats(3, 2) = static_cast<float>(Rad(298.45));
  r.ShapeStats(0, 1) = 7.49f;
  r.ShapeStats(0, 2) = 4.08f;
  r.UniformityStat = 0.033;
  const TextConventions tc = CurrentTextConventions();
  const std::string normal = NormalStatisticsText(r, tc);
  // The advanced text takes the normal one as input, so the normal text has to be made first.
  const std::string advanced = AdvancedStatisticsText(normal, r, tc);

  QImage sheet(640, 560, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setFont(QFont("DejaVu Sans", 8));
  QTextOption option;
  option.setTabStopDistance(48);
  p.drawRect(4, 4, 250, 552);
  // The text area lies 4 pixels inside its box on each side (250 - 8 = 242). Line ends are reduced
  // to a bare \n before Qt lays the text out.
  p.drawText(QRectF(8, 8, 242, 544), FromCore(normal).replace("\r\n", "\n"), option);
  p.drawRect(262, 4, 374, 552);
  p.drawText(QRectF(266, 8, 366, 544), FromCore(advanced).replace("\r\n", "\n"), option);
  p.end();
  Check(sheet, "statistics-texts.png");
}

}  // namespace
}  // namespace tv
