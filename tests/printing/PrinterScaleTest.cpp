// The printer page in a plot's net units, and the printer set-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "printing/PrinterScale.h"

namespace tv {
namespace {

// One device pixel a twip, so device positions read as twips on the page.
RecordingSurface Page() { return RecordingSurface(11568, 16488, 1); }

TEST(PrinterScale, TheNetOfDiameterDStandsAtItsCentreWithYUpwards) {
  struct Case {
    int32_t cx, cy, d;
  };
  for (const Case& c : {Case{5000, 6000, 4000}, Case{5784, 3014, 4390}, Case{100, 100, 1134},
                        Case{11000, 16000, 9000}}) {
    RecordingSurface page = Page();
    SetPrinterPlotScale(page, c.cx, c.cy, c.d);
    // The four scale values are whole net units: positions are exact to about
    // one unit's width in twips.
    const double unit = std::max(1.0, c.d * 1.1 / 2200);
    EXPECT_NEAR(page.DeviceX(0), c.cx, unit) << c.d;
    EXPECT_NEAR(page.DeviceY(0), c.cy, unit) << c.d;
    // 1000 units right of the centre lie d/2 twips right of it; upwards is up.
    EXPECT_NEAR(page.DeviceX(1000) - page.DeviceX(0), c.d / 2.0, unit) << c.d;
    EXPECT_NEAR(page.DeviceY(0) - page.DeviceY(1000), c.d / 2.0, unit) << c.d;
    EXPECT_LT(page.ScaleHeight(), 0);
    const float f = 2200.0f / static_cast<float>(c.d * 1.1);
    EXPECT_EQ(page.ScaleLeft(), RoundHalfEven(-c.cx * static_cast<double>(f)));
    EXPECT_EQ(page.ScaleTop(), RoundHalfEven(c.cy * static_cast<double>(f)));
    // The whole printable area is covered.
    EXPECT_NEAR(page.DeviceX(page.ScaleLeft() + page.ScaleWidth()), 11568, 1);
    EXPECT_NEAR(page.DeviceY(page.ScaleTop() + page.ScaleHeight()), 16488, 1);
  }
}

TEST(PrinterScale, EachPlotGetsItsOwnScale) {
  RecordingSurface twice = Page();
  SetPrinterPlotScale(twice, 1000, 2000, 3000);
  SetPrinterPlotScale(twice, 5000, 6000, 4000);
  RecordingSurface once = Page();
  SetPrinterPlotScale(once, 5000, 6000, 4000);
  EXPECT_EQ(twice.ScaleLeft(), once.ScaleLeft());
  EXPECT_EQ(twice.ScaleTop(), once.ScaleTop());
  EXPECT_EQ(twice.ScaleWidth(), once.ScaleWidth());
  EXPECT_EQ(twice.ScaleHeight(), once.ScaleHeight());
}

TEST(PrinterSetup, AConfirmedSetUpMarksThePrinterReady) {
  FakePlatform fake;
  fake.printer.setupAnswers = {kPrinterSetupCancelled, 28, kPrinterSetupDone};
  int16_t result = -1;
  ShowPrinterSetupDialog(result);
  EXPECT_EQ(result, 32755);
  EXPECT_EQ(App().print.gPrinterReady, kFalse16);
  ShowPrinterSetupDialog(result);
  EXPECT_EQ(result, 28);
  EXPECT_EQ(App().print.gPrinterReady, kFalse16);
  ShowPrinterSetupDialog(result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(App().print.gPrinterReady, kTrue16);
  EXPECT_EQ(fake.printer.setups, 3);

  Platform().printer = nullptr;
  ShowPrinterSetupDialog(result);
  EXPECT_EQ(result, kPrinterError);
}

}  // namespace
}  // namespace tv
