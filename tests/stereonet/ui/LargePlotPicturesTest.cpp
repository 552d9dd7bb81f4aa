// A large plot's poles and great circles, drawn as the replot draws them (runs
// of equal rows drawn once, circles made on every core and drawn side by side)
// leave every pixel as the rows drawn one after another leave it.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <set>
#include <string>

#include "../TestPlot.h"
#include "AppState.h"
#include "data/PointStore.h"
#include "platform/qt/QImageSurface.h"
#include "replot/Replot.h"
#include "shell/Wiring.h"
#include "stereonet/DataLayers.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using namespace testing_plot;

constexpr int kSide = 500;

// Planes of a few dips and directions, so that many share a pole, each in one
// of several colours and shapes.
void AddPlanes(int n, bool sorted) {
  uint32_t seed = 7;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % range);
  };
  for (int k = 0; k < n; ++k) {
    char code[16];
    std::snprintf(code, sizeof code, "%02d%02d%02d", 1 + next(6), 2 + next(2) * 5, 1);
    AddPoint(10 * (1 + next(8)), 15 * next(24), kNoOrientation, kNoOrientation, true, code);
  }
  if (sorted) SortDataGrid(App().plots.grdData(1));
}

void MakeNet(QImageSurface& s) {
  s.Scale(-1100, 1100, 1100, -1100);
  s.SetBackColor(MakeRgb(192, 192, 192));
  s.SetFillColor(MakeRgb(255, 255, 255));
  s.Cls();
  ResetDrawStyle(s);
}

int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

int Colours(const QImage& a) {
  std::set<QRgb> seen;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) seen.insert(a.pixel(x, y));
  return static_cast<int>(seen.size());
}

class LargePlotPictures : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ResetAppState();
    InstallCoreHooks(App().hooks);
    MakePlot();
    MakeNet(batch);
    MakeNet(rowByRow);
  }
  void TearDown() override {
    SetPlotPicture(1, nullptr);
    ResetAppState();
  }
  int32_t Rows() const { return App().plots.gPlotData(1).NumRows; }
  QImageSurface batch{kSide, kSide}, rowByRow{kSide, kSide};
};

TEST_P(LargePlotPictures, GreatCirclesAsRowByRow) {
  AddPlanes(12000, GetParam());
  SetPlotPicture(1, &batch);
  PlotDataGreatCircles(1, Rows());
  SetPlotPicture(1, &rowByRow);
  const DataGrid& grid = App().plots.grdData(1);
  for (int32_t row = 1; row <= Rows(); ++row)
    if (RowHoldsDatum(grid, row)) PlotDataGreatCircle(row, 1, kDrawSolid, kCopyPen, 1);
  EXPECT_EQ(Differing(batch.Image(), rowByRow.Image()), 0);
  EXPECT_GE(Colours(batch.Image()), 4);
}

TEST_P(LargePlotPictures, PolesAsRowByRow) {
  AddPlanes(12000, GetParam());
  SetPlotPicture(1, &batch);
  PlotNewPoints(1);
  SetPlotPicture(1, &rowByRow);
  const DataGrid& grid = App().plots.grdData(1);
  for (int32_t row = 1; row <= Rows(); ++row)
    if (RowHoldsDatum(grid, row)) PlotDataPoint(rowByRow, 1, row, false);
  EXPECT_EQ(Differing(batch.Image(), rowByRow.Image()), 0);
  EXPECT_GE(Colours(batch.Image()), 4);
}

INSTANTIATE_TEST_SUITE_P(SortedOrNot, LargePlotPictures, ::testing::Bool());

}  // namespace
}  // namespace tv
