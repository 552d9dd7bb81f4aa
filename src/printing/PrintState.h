#pragma once
// Run-wide state of printing: the print page and its plot circles.
#include <array>
#include <cstdint>
#include <map>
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
// text's top left), where it has them, or that they are left out, the page
// having no room for them by the net.
struct PrintedNet {
  int32_t plot = 0;
  double x = 0, y = 0, rx = 0, ry = 0;
  std::optional<std::array<double, 2>> fabricAt, countAt;
  bool fabricLeftOut = false, countLeftOut = false;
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
  // The plots whose texts, or some of them, the page had no room for by their
  // nets, in the order met: those texts are left out rather than printed
  // split or among another plot's. Setting up a page starts it afresh.
  std::vector<int32_t> textsLeftOut;
  // How a plot's texts are tried again where the page had no room for them
  // by their net: first at this share of their fonts' sizes, the legend
  // nearest the net or as far from it as its own ground goes. A plot not
  // listed is tried as usual.
  struct TextTrial {
    double share = 1;
    bool legendAway = false;
  };
  std::map<int32_t, TextTrial> textTrials;
};

}  // namespace tv
