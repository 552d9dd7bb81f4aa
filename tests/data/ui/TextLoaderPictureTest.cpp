// A data file loaded through the real data-format window and drawn as the plot
// window would: the frame, each pole with the plot's symbol, and, in the picture
// compared with its control, each plane's great circle and its measurement
// beside the pole.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QToolButton>
#include <cmath>
#include <string>

#include "../../platform/ui/PictureCheck.h"
#include "AppState.h"
#include "data/TextLoader.h"
#include "data/ui/FileFormatDialog.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "platform/Services.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/FixedClipboard.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "shell/NewPlotDefaults.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/NetFrame.h"
#include "stereonet/Symbols.h"

namespace tv {
namespace {

class TextLoaderPicture : public ::testing::Test, protected FakePlatform {
 protected:
  void TearDown() override { SetPlotPicture(1, nullptr); }
};

TEST_F(TextLoaderPicture, PolesOfLoadedPlanesSitOppositeTheirDipDirections) {
  frmFileFormat window;
  runner.scripts.push_back([&window](ModalDialog&) {
    ASSERT_TRUE(window.isVisible());
    window.cmdDataType[1]->click();  // plot as planes
  });
  PlotStore& plots = App().plots;
  plots.PrepareSlots(10);
  plots.gCurrentPlot = plots.AddSlot();
  SetNewFVariables(1);
  ASSERT_EQ(LoadTextFile(OpenMode::kFile, std::string(TARVELIN_FIXTURES) + "/planes_c3.txt"),
            OpenResult::kOpened);
  EXPECT_EQ(runner.dismissed, 0);
  const PlotRecord& r = plots.gPlotData(1);
  ASSERT_EQ(r.NumData, 5);
  EXPECT_EQ(r.DataType, DataType::kPlanes);

  const Settings& s = App().settings;
  QImageSurface pic(440, 440);
  pic.Scale(-1100, 1100, 1100, -1100);
  pic.SetBackColor(MakeRgb(255, 255, 255));
  pic.SetFillColor(static_cast<Rgb>(s.PaletteColour(s.SymbolArray(17, 0))));
  pic.SetForeColor(MakeRgb(0, 0, 0));
  FontSpec font;
  font.name = "DejaVu Sans";
  font.size = 7;
  pic.SetFont(font);
  SetPlotPicture(1, &pic);
  DrawPlotFrame();

  const DataGrid& grid = plots.grdData(1);
  int drawn = 0;
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    const int32_t point = static_cast<int32_t>(Val(grid.TextMatrix(row, 0)));
    const int32_t dip = plots.gDataDip(1, point);
    if (dip == -9999) continue;
    const double dipDir = plots.gDataAz(1, point) * kPi / 180;
    const double x = Val(grid.TextMatrix(row, 1));
    const double y = Val(grid.TextMatrix(row, 2));
    // The pole plunges 90 - dip away from the dip direction: equal-area radius
    // 1000 sqrt(1 - cos dip), on the far side of the centre.
    const double radius = 1000 * std::sqrt(1 - std::cos(dip * kPi / 180));
    EXPECT_NEAR(std::hypot(x, y), radius, 1.0) << point;
    EXPECT_NEAR(x, -radius * std::sin(dipDir), 1.0) << point;
    EXPECT_NEAR(y, -radius * std::cos(dipDir), 1.0) << point;

    double cx, cy, R, a0, a1;
    ASSERT_TRUE(CalcGreatCircle(1, ParseRegional(grid.TextMatrix(row, 3)).value_or(0),
                                ParseRegional(grid.TextMatrix(row, 4)).value_or(0), cx, cy, R, a0,
                                a1));
    DrawGreatCircle(cx, cy, R, 4, a0, a1, 13, 2, 1);
    PlotSymbol(pic, static_cast<int16_t>(x), static_cast<int16_t>(y), s.SymbolArray(0, 0),
               s.SymbolArray(0, 1), s.SymbolArray(0, 2), 0, 0);
    pic.SetForeColor(MakeRgb(0, 0, 0));
    pic.SetCurrentX(x + 40);
    pic.SetCurrentY(y + 40);
    pic.Print(IntText(dip) + "/" + FormatNumber(plots.gDataAz(1, point), "000"));
    ++drawn;
  }
  EXPECT_EQ(drawn, 5);

  EXPECT_TRUE(pictures::MatchesControl(pic.Image(), "loaded-planes.png"));
}

}  // namespace
}  // namespace tv
