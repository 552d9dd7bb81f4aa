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
// legend). A text of a plot (its count, fabric name, legend, statistics or
// description) keeps the plot's other texts half its line above and below
// it and two ems of its font beside it, so that each reads as a text of its
// own: `line` and `space` (that gutter) are those of its font, none for what
// is no text.
struct PageMark {
  enum class Kind : uint8_t { Net, Mark, Text };
  Kind kind = Kind::Mark;
  int net = 0;  // the index of the net it stands with
  double left = 0, top = 0, right = 0, bottom = 0;
  double line = 0, space = 0;
  // The box about all the lines of a text, which keeps other texts from
  // between them; no word stands where its lines do not.
  bool block = false;
  // A short label under its net (the count): beside it a text keeps the
  // gutter of its own font, as a text of lines reads on into no label.
  bool label = false;
};

// The texts printed with a plot, in the order the page gives them their room.
enum class PlotText : uint8_t { Count, Fabric, Legend, Statistics, Description };
inline constexpr std::size_t kPlotTexts = 5;

// Where a text stands by another plot's net than its own: that plot, and the
// side of its net.
enum class Side : uint8_t { Above, Below, Left, Right };
struct ByOtherPlot {
  int32_t plot = 0;
  Side side = Side::Below;
};

// A net given its room on the page: its plot, its centre and radius in device
// pixels, and where its fabric name and count are printed (device pixels, the
// text's top left) and the size of the fabric name's font, where it has them.
struct PrintedNet {
  int32_t plot = 0;
  double x = 0, y = 0, rx = 0, ry = 0;
  std::optional<std::array<double, 2>> fabricAt, countAt;
  float fabricSize = 0;
};

// What stands on the page: every net, then every text, so that each text is
// placed only where the page is still free.
struct PrintedPage {
  std::vector<PrintedNet> nets;
  std::vector<PageMark> marks;
  // Each text of a plot where it stands, whole: what a later text of its
  // plot may stand beside.
  std::vector<PageMark> texts;
  // Whether a text may stand on another plot's ground where it meets nothing.
  bool anyGround = false;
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
  // What became of each plot's texts as the page was laid out: which of
  // them it prints, which stand at the largest size they were allowed, at
  // what share of their font's size, which had no clear room by their net
  // and stand, at the smallest size, where they overlap least, and which
  // stand clear, but partly on another plot's ground, in a column of one or
  // two words a line, or with lines cut that stand whole at a smaller size;
  // and what the page shows of each: which meet another text, a net or the
  // paper's edge (`overlaps`), and which stand, most of their lines, nearer
  // another plot's net than their own (`standsBy`, by which plot).
  // Setting up a page starts it afresh.
  struct TextOutcome {
    std::array<bool, kPlotTexts> present{}, atMost{}, unclear{}, offGround{}, inColumn{}, cut{};
    std::array<bool, kPlotTexts> overlaps{}, standsBy{};
    std::array<double, kPlotTexts> share{};
    std::array<ByOtherPlot, kPlotTexts> byOther{};
  };
  std::map<int32_t, TextOutcome> textOutcomes;
  // The largest share of its font's size each text of a plot is allowed, and
  // whether its legend is tried away from the net, leaving the room by the
  // net to the texts that follow it. A plot not listed has its texts at
  // their full size, the legend nearest the net.
  struct TextTrial {
    std::array<double, kPlotTexts> share{1, 1, 1, 1, 1};
    bool legendAway = false;
  };
  std::map<int32_t, TextTrial> textTrials;
};

}  // namespace tv
