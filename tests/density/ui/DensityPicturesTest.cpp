// Pictures compared with their controls: a Fisher-distributed set of lines
// (kappa 20) drawn as density node symbols, as contours, and both with the
// isolated data, on both nets; and its appended values as gridded value classes
// and value contours.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../stereonet/ui/PictureSheet.h"
#include "../DensityTestPlot.h"
#include "AppState.h"
#include "density/Contours.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "platform/qt/QImageSurface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using density_test::Line;
using density_test::MainWindowLog;
using density_test::MakeDensityPlot;

struct FixtureLine {
  Line line;
  float value;
};

std::vector<FixtureLine> ReadFixture() {
  std::ifstream in(std::string(TARVELIN_FIXTURES) + "/fisher_k20_lines.txt");
  std::vector<FixtureLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    FixtureLine l{};
    if (fields >> l.line.plunge >> l.line.trend >> l.value) lines.push_back(l);
  }
  return lines;
}

class DensityPictures : public ::testing::Test {
 protected:
  void TearDown() override {
    SetPlotPicture(1, nullptr);
    ResetAppState();
  }

  // The fixture as plot 1 on the net, its grid at `divisions`.
  void MakeFixturePlot(PlotType net, int divisions) {
    const std::vector<FixtureLine> fixture = ReadFixture();
    ASSERT_EQ(fixture.size(), 400u);
    std::vector<Line> lines;
    for (const FixtureLine& f : fixture) lines.push_back(f.line);
    MakeDensityPlot(net, lines);
    PlotStore& plots = App().plots;
    ASSERT_TRUE(plots.Points(1).growAppNum(static_cast<int32_t>(fixture.size())));
    for (std::size_t i = 0; i < fixture.size(); ++i)
      plots.gAppNumValue(1, static_cast<long long>(i) + 1) = fixture[i].value;
    plots.gPlotData(1).NumericAppended = kTrue16;
    log.Install();
    App().density.panGridDensity = std::to_string(divisions);
    CalcPointDensities();
    CalcGridDensities();
  }

  // A plot picture as a plot window sets it up, with the frame drawn.
  void NewPicture(QImageSurface& s) {
    s.Scale(-1100, 1100, 1100, -1100);
    const Settings& settings = App().settings;
    s.SetBackColor(MakeRgb(255, 255, 255));
    s.SetFillColor(static_cast<Rgb>(settings.PaletteColour(settings.SymbolArray(17, 0))));
    s.SetForeColor(MakeRgb(0, 0, 0));
    SetPlotPicture(1, &s);
    DrawPlotFrame();
  }

  MainWindowLog log;
};

TEST_F(DensityPictures, FisherLinesAsNodeSymbolsAndContoursOnBothNets) {
  Sheet sheet(3, 420);
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    const QString name = net == PlotType::kEqualArea ? "equal area" : "equal angle";
    MakeFixturePlot(net, 40);
    const PlotRecord& r = App().plots.gPlotData(1);
    ASSERT_GT(r.NumContourLevels, 2);

    QImageSurface nodes(420, 420);
    NewPicture(nodes);
    PlotGridDensities();
    sheet.Add(nodes.Image(), name + ": node symbols, 40 divisions");

    QImageSurface contours(420, 420);
    NewPicture(contours);
    App().settings.gShowIsolatedPts = 0;
    CalcContours();
    sheet.Add(contours.Image(), name + QString(": contours, %1 levels").arg(r.NumContourLevels));

    QImageSurface both(420, 420);
    NewPicture(both);
    App().settings.gShowIsolatedPts = 1;
    PlotGridDensities();
    CalcContours();
    sheet.Add(both.Image(), name + ": both, isolated data");

    // Contour lines reach the primitive but never cross it: no drawn pixel
    // outside the frame circle (the north tick excepted).
    const QImage& image = contours.Image();
    int outside = 0;
    for (int py = 0; py < image.height(); ++py)
      for (int px = 0; px < image.width(); ++px) {
        const double ux = contours.UserX(px + 0.5), uy = contours.UserY(py + 0.5);
        if (std::hypot(ux, uy) > 1015 && std::fabs(ux) > 15 &&
            image.pixel(px, py) != qRgb(255, 255, 255))
          ++outside;
      }
    EXPECT_EQ(outside, 0) << name.toStdString();
  }
  sheet.Check("density_fisher_k20.png");
}

TEST_F(DensityPictures, AppendedValuesAsValueClassesAndContours) {
  Sheet sheet(2, 600);
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    const QString name = net == PlotType::kEqualArea ? "equal area" : "equal angle";
    MakeFixturePlot(net, 60);
    PlotRecord& r = App().plots.gPlotData(1);
    // Five classes of mean value, from 8 by 1.5 to 15.5, both excess classes shown.
    r.ClassifMode = ClassifMode::kByValueRanges;
    r.ClassifPlotType = 3;
    r.ClassTable(0, 0) = Tagged(5.0);
    for (int m = 1; m <= 5; ++m) r.ClassTable(0, m) = Tagged(8.0 + 1.5 * (m - 1));
    r.ClassTable(0, 11) = Tagged(15.5);
    r.ClassTable(0, 12) = Tagged(3.0);
    r.MinBackgroundValue = kNoGridValue;
    App().plots.gGridValueKind(1) = 0;
    QImageSurface picture(600, 600);
    NewPicture(picture);
    PlotGridDensities();
    sheet.Add(picture.Image(), name + ": mean value classes");
    QImageSurface contours(600, 600);
    NewPicture(contours);
    CalcGridValueContours();
    sheet.Add(contours.Image(), name + ": mean value contours");
  }
  sheet.Check("density_fisher_values.png");
}

}  // namespace
}  // namespace tv
