#pragma once
// Run-wide state of printing: the print page and its plot circles.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace tv {

class PrintPageModel;

struct PrintState {
  // -1 when the default printer answered at start-up.
  int16_t gPrinterReady = 0;
  // frmPrintDialog: made on first use and kept for the run, so that what it
  // remembers between openings (the unit, the saved box texts) lasts the run.
  std::shared_ptr<PrintPageModel> printPage;
  // Where the next text beside, below and left of the printed net may begin
  // and where the next one above it may end (net units), so that the
  // statistics and the description follow one another there; unset until a
  // text stands there. Setting the page up for a plot clears them.
  std::optional<double> nextLineBeside, nextLineBelow, nextLineLeft, nextLineAbove;
  // The legend where it stands beside the net: left, top, right and bottom.
  std::optional<std::array<double, 4>> legendBeside;
};

}  // namespace tv
