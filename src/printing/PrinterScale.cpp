/*
 * Shows the printer set-up and fits a printer page's coordinates to one plot. The scale is worked
 * out in twips from the page size, then set as the page's four edges in net units. The text
 * positions held in the shared print state are cleared along with it, as they belong to the scale
 * before.
 */
#include "printing/PrinterScale.h"

#include <cstdint>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/Surface.h"

namespace tv {

namespace {

// The nearest 32-bit integer, halves to even; the far end of the range beyond it.
double Nearest(double x) {
  if (const std::optional<int32_t> n = RoundToInt32(x)) return *n;
  return x < 0 ? INT32_MIN : INT32_MAX;
}

}  // namespace

void ShowPrinterSetupDialog(int16_t& result) {
  Printer* printer = Platform().printer;
  if (!printer) {
    result = kPrinterError;
    return;
  }
  result = printer->ShowSetupDialog();
  if (result == kPrinterSetupDone) App().print.gPrinterReady = kTrue16;
}

void SetPrinterPlotScale(Surface& page, int32_t cx, int32_t cy, int32_t d) {
  page.SetTwipsScale();
  const float w = static_cast<float>(page.ScaleWidth());
  const float h = static_cast<float>(page.ScaleHeight());
  // 2200 units (-1100 to 1100) over 1.1 d twips: the primitive spans d twips.
  const float f = 2200.0f / static_cast<float>(static_cast<double>(d) * 1.1);
  // With d = 2000, f is 2200 / 2200 = 1, so a centre at cx = 5000 puts the left edge at -5000 and
  // x = 0 on the centre.
  const double left = Nearest(-static_cast<double>(cx) * f);
  const double top = Nearest(static_cast<double>(cy) * f);
  const double right = Nearest((static_cast<double>(w) - cx) * f);
  const double bottom = Nearest(-(static_cast<double>(h) - cy) * f);
  page.Scale(left, top, right, bottom);
  PrintState& state = App().print;
  state.nextLineBeside.reset();
  state.nextLineBelow.reset();
  state.nextLineLeft.reset();
  state.nextLineAbove.reset();
  state.legendBeside.reset();
  if (!state.pageOfPlots) {
    state.printedPage = {};
    state.textOutcomes.clear();
  }
}

}  // namespace tv
