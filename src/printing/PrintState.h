#pragma once
// Run-wide state of printing: the print page and its plot circles.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tv {

class PrintPageModel;

// Something printed on the page, in the printer page's device pixels (y
// downwards): a net's disc (the ellipse within the box), a mark that stands
// with a net (its ticks, count, fabric name) or a text (a line of text, the
// legend).
struct PageMark {
  enum class Kind : uint8_t { Net, Mark, Text };
  Kind kind = Kind::Mark;
  int net = 0;  // the index of the net it stands with
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A net given its room on the page: its plot, its centre and radius in device
// pixels, and where its fabric name and count are printed (device pixels, the
// text's top left), where it has them.
struct PrintedNet {
  int32_t plot = 0;
  double x = 0, y = 0, rx = 0, ry = 0;
  std::optional<std::array<double, 2>> fabricAt, countAt;
};

// What stands on the page: every net, then every text, so that each text is
// placed only where the page is still free.
struct PrintedPage {
  std::vector<PrintedNet> nets;
  std::vector<PageMark> marks;
};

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
  // The page being printed. While several plots are printed on one page it
  // lasts the page; otherwise setting the page up for a plot starts it afresh.
  PrintedPage printedPage;
  bool pageOfPlots = false;
};

}  // namespace tv
