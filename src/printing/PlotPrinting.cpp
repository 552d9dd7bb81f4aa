#include "printing/PlotPrinting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AppState.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/Surface.h"
#include "printing/PrinterScale.h"
#include "replot/Replot.h"
#include "rose/RosePlot.h"
#include "rose/RoseScale.h"
#include "stereonet/Legend.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

constexpr int kFrameSlot = 17;  // SymbolArray row: the net's fill and frame colours
constexpr std::size_t kGeneralFont = 4;
constexpr std::size_t kStatsFont = 5;
constexpr std::size_t kLegendFont = 6;
constexpr std::size_t kFabricFont = 7;
constexpr std::size_t kFabricView = 1;
constexpr std::size_t kDescriptionView = 2;
constexpr std::size_t kCountView = 4;
constexpr double kDescriptionWidth = 1000;
constexpr double kDescriptionX = 1000;
constexpr double kNetRadius = 1000;
constexpr double kStatisticsX = 1020;
// The top of statistics printed below the net: clear of its rim.
constexpr double kBelowNetY = -1050;
// The reach of the net's outer ticks, and the room texts keep from the net
// and from the fabric name above it.
constexpr double kTickReach = 1050;
constexpr double kTextClearance = 20;
// The right edge of a text left of the net: clear of its ticks.
constexpr double kBesideClearance = kTickReach + kTextClearance;
// Where the fabric name stands: on a net's rim, above a rose.
constexpr double kFabricBaseY = 1010;
constexpr double kRoseFabricY = 1100;
// The top of the count printed at the net's foot.
constexpr double kCountY = -950;
// A rose's description begins beside its fabric name, at the fabric's height.
constexpr double kRoseDescriptionX = 900;
// A text without room at its size is made smaller by steps, down to this.
constexpr float kShrinkStep = 0.9f;
constexpr float kSmallestPoints = 4;
// The width of a rose description's lines.
constexpr const char* kRoseReference = "Mmmmmmmmmmmmmmmmmmmm";

// Makes one plot the current one and draws on the printer page for the
// lifetime of the object, whatever ends it: an interrupted print must leave
// neither the screen drawing going to paper nor the tools on the printed plot.
class PrintingPlot {
 public:
  explicit PrintingPlot(int32_t plot) : saved_(App().plots.gCurrentPlot) {
    App().plots.gCurrentPlot = plot;
    App().stereonet.gPrinting = true;
  }
  ~PrintingPlot() {
    StereonetState& stereonet = App().stereonet;
    stereonet.gPrinting = false;
    stereonet.printedLegendShiftX = 0;
    stereonet.printedLegendShiftY = 0;
    stereonet.printedLegendScale = 1;
    stereonet.printedLegendLeftOut = false;
    App().plots.gCurrentPlot = saved_;
  }
  PrintingPlot(const PrintingPlot&) = delete;
  PrintingPlot& operator=(const PrintingPlot&) = delete;

 private:
  int32_t saved_;
};

void UseFont(Surface& s, std::size_t font) {
  const Settings& settings = App().settings;
  s.SetFont(settings.gFonts[font]);
  s.SetForeColor(static_cast<Rgb>(settings.gFontColours[font]));
}

// The slot's palette colour, or `otherwise` when the table lacks the slot.
Rgb FrameColour(int field, Rgb otherwise) {
  const Settings& s = App().settings;
  if (!s.SymbolArray.contains(kFrameSlot, field)) return otherwise;
  return static_cast<Rgb>(s.PaletteColour(s.SymbolArray(kFrameSlot, field)));
}

std::optional<PlotWindowTexts> WindowOf(int32_t plot) {
  PlotWindowTexts texts;
  if (!hook::PlotWindowTexts(plot, texts)) return std::nullopt;
  return texts;
}

// The texts of the plot window's boxes; the record's own for a plot without one.
std::string FabricBoxText(int32_t plot, const PlotRecord& r) {
  const auto window = WindowOf(plot);
  return window ? window->fabric : r.FabricText;
}

std::string DescriptionBoxText(int32_t plot, const PlotRecord& r) {
  const auto window = WindowOf(plot);
  return window ? window->description : r.DescText;
}

std::string CountLabelCaption(int32_t plot, const PlotRecord& r) {
  const auto window = WindowOf(plot);
  return window ? window->countLabel : CountLabelText(r);
}

// The lines of a text cut at CR and LF, empty lines left out.
std::vector<std::string> PrintedLines(const std::string& text) {
  std::vector<std::string> lines;
  int32_t pos = 1;
  const auto end = static_cast<int32_t>(text.size());
  while (pos <= end) {
    std::string line = NextToken(pos, text, "\r\n");
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// As many characters as a line of letters "m" holds within `width` units.
int LineLength(const Surface& s, double width, std::size_t longest) {
  std::string probe;
  // A font measuring nothing would never fill the width.
  while (std::fabs(s.TextWidth(probe)) < width && probe.size() <= longest) probe += 'm';
  return static_cast<int>(probe.size());
}

// The text's lines cut into lines of at most `width` characters as WrapText
// cuts them, except that a word is never cut: where WrapText would cut one,
// the line ends after the last blank before it, or after the word (and the
// blank that follows it) when the word alone is longer than a line. A line
// keeps the blank after its last word.
std::string WrapWords(const std::string& text, int width) {
  const std::size_t w = width < 1 ? 1 : static_cast<std::size_t>(width);
  std::string out;
  for (std::string line : PrintedLines(text)) {
    while (line.size() > w) {
      std::size_t cut = w;
      const std::size_t look = std::min<std::size_t>(7, w);
      for (std::size_t k = w; k > w - look; --k) {
        if (line[k - 1] == ' ') {
          cut = k;
          break;
        }
      }
      if (cut == w && line[w - 1] != ' ' && line[w] != ' ') {
        const std::size_t blank = line.rfind(' ', w - 1);
        if (blank != std::string::npos) {
          cut = blank + 1;
        } else {
          const std::size_t end = line.find(' ', w);
          cut = end == std::string::npos ? line.size() : end + 1;
        }
      }
      // The blank after a word cut at its end goes with it, not to a line of its own.
      if (cut < line.size() && line[cut] == ' ') ++cut;
      out += line.substr(0, cut) + "\r\n";
      line.erase(0, cut);
    }
    if (!line.empty()) out += line + "\r\n";
  }
  return out;
}

// A line cut at blanks into pieces no wider than `width`, each keeping the
// blank it was cut after; a word wider than that stands alone, whole.
std::vector<std::string> CutAtBlanks(const Surface& s, const std::string& line, double width) {
  std::vector<std::string> pieces;
  std::string piece;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t blank = line.find(' ', pos);
    const std::size_t end = blank == std::string::npos ? line.size() : blank + 1;
    const std::string word = line.substr(pos, end - pos);
    std::string trimmed = piece + word;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (!piece.empty() && std::fabs(s.TextWidth(trimmed)) > width) {
      pieces.push_back(piece);
      piece.clear();
    }
    piece += word;
    pos = end;
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Where a text printed with a net may stand, in the order tried: beside it on
// the right, where the statistics and the description belong, then below it,
// left of it and above it; else as a block anywhere about its rim.
enum class TextArea { Beside, Below, Left, Above, Around };
constexpr TextArea kTextAreas[] = {TextArea::Beside, TextArea::Below, TextArea::Left,
                                   TextArea::Above};

struct PageEdges {
  double left, right, top, bottom;
};

// A printer page may put a text on whole pixels, up to half a pixel from
// where it was placed: texts keep a pixel from other plots' room and, above
// and below, from the nets, and stay half a pixel inside the paper.
constexpr double kPixel = 1;

// The page where texts may stand: half a pixel inside its right and lower
// edges, which a text put on whole pixels may otherwise pass.
PageEdges PaperOf(const Surface& s) {
  const double x1 = s.UserX(0), x2 = s.UserX(s.DeviceWidth() - kPixel / 2);
  const double y1 = s.UserY(0), y2 = s.UserY(s.DeviceHeight() - kPixel / 2);
  return {std::min(x1, x2), std::max(x1, x2), std::max(y1, y2), std::min(y1, y2)};
}

// A box in net units (y upwards: top above bottom).
struct Box {
  double left, top, right, bottom;
};

PageMark MarkOf(const Surface& s, PageMark::Kind kind, int net, const Box& b) {
  const double x1 = s.DeviceX(b.left), x2 = s.DeviceX(b.right);
  const double y1 = s.DeviceY(b.top), y2 = s.DeviceY(b.bottom);
  return {kind, net, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Whether a box meets what stands on the page; boxes that only touch do not.
bool Meets(const PageMark& m, const PageMark& b) {
  constexpr double kTouch = 1e-6;  // device pixels
  if (m.kind == PageMark::Kind::Net) {
    const double cx = (m.left + m.right) / 2, cy = (m.top + m.bottom) / 2;
    const double rx = (m.right - m.left) / 2, ry = (m.bottom - m.top) / 2;
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (std::clamp(cx, b.left, b.right) - cx) / rx;
    const double dy = (std::clamp(cy, b.top, b.bottom) - cy) / ry;
    return dx * dx + dy * dy < 1 - 1e-9;
  }
  return std::min(m.right, b.right) - std::max(m.left, b.left) > kTouch &&
         std::min(m.bottom, b.bottom) - std::max(m.top, b.top) > kTouch;
}

PrintedPage& ThePage() { return App().print.printedPage; }

// What a box of the net `own` runs into on the page: nothing (free), only
// marks and texts of its own net that a text may step past (the lowest bottom
// and the highest top of those, net units; `text` where a text is among them),
// or a net or another plot's room, where it must stop.
struct Obstruction {
  bool free = true, stop = false, text = false;
  double lowest = 0, highest = 0;
};

Obstruction WhatMeets(const Surface& s, const Box& box, int own) {
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  PageMark apart = b;
  apart.top -= kPixel;
  apart.bottom += kPixel;
  PageMark aside = apart;
  aside.left -= kPixel;
  aside.right += kPixel;
  Obstruction o;
  for (const PageMark& m : ThePage().marks) {
    const bool steps = m.net == own && m.kind != PageMark::Kind::Net;
    if (!Meets(m, steps ? b : m.kind == PageMark::Kind::Net ? apart : aside)) continue;
    if (!steps) {
      o.free = false;
      o.stop = true;
      return o;
    }
    const double low = std::min(s.UserY(m.top), s.UserY(m.bottom));
    const double high = std::max(s.UserY(m.top), s.UserY(m.bottom));
    o.lowest = o.free ? low : std::min(o.lowest, low);
    o.highest = o.free ? high : std::max(o.highest, high);
    o.free = false;
    o.text = o.text || m.kind == PageMark::Kind::Text;
  }
  return o;
}

// Whether a box of net `own` stands on its own ground: every point of its
// edges nearer its net's rim than any other's, so that each text stands by
// its own plot. The corners decide first; between them the edges are walked
// in steps of a few pixels, since the ground of a larger net bends about a
// smaller one.
bool OnOwnGround(const Surface& s, const Box& box, int own) {
  const std::vector<PrintedNet>& nets = ThePage().nets;
  if (nets.size() < 2) return true;
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  const auto toRim = [](const PrintedNet& n, double x, double y) {
    return std::hypot(x - n.x, y - n.y) - n.rx;
  };
  const PrintedNet& mine = nets[static_cast<std::size_t>(own)];
  const auto ownPoint = [&](double x, double y) {
    const double near = toRim(mine, x, y);
    for (const PrintedNet& other : nets)
      if (&other != &mine && toRim(other, x, y) < near) return false;
    return true;
  };
  for (const double x : {b.left, b.right})
    for (const double y : {b.top, b.bottom})
      if (!ownPoint(x, y)) return false;
  constexpr double kStep = 4;  // device pixels
  constexpr double kMostSteps = 512;
  const auto walk = [&](double x1, double y1, double x2, double y2) {
    const double steps = std::min(kMostSteps, std::ceil(std::hypot(x2 - x1, y2 - y1) / kStep));
    for (double k = 1; k < steps; ++k)
      if (!ownPoint(x1 + (x2 - x1) * k / steps, y1 + (y2 - y1) * k / steps)) return false;
    return true;
  };
  return walk(b.left, b.top, b.right, b.top) && walk(b.left, b.bottom, b.right, b.bottom) &&
         walk(b.left, b.top, b.left, b.bottom) && walk(b.right, b.top, b.right, b.bottom);
}

// A strip of the page where lines stand one below the other from `start` (the
// top of the first), or one above the other from `start` (the bottom of the
// lowest) in a column above the net.
struct Column {
  double x = 0, start = 0;
  bool upwards = false;
};

// The tops of up to `wanted` free places for lines in a column `widest` wide,
// in reading order: from the column's start on, past the marks of the net's
// own and, before its first line, past its own texts, until the paper, a net,
// another plot's room, a text of its own or the ground of another net ends it.
std::vector<double> FreeLines(const Surface& s, const Column& c, double widest, double lineHeight,
                              std::size_t wanted, int own) {
  std::vector<double> tops;
  const PageEdges page = PaperOf(s);
  constexpr double kEdge = 1e-9;
  if (c.x < page.left - kEdge || c.x + widest > page.right + kEdge) return tops;
  // A font measuring nothing takes no room.
  if (lineHeight <= 0) return std::vector<double>(wanted, c.start);
  double y = c.upwards ? std::max(c.start, page.bottom) : std::min(c.start, page.top);
  // Each turn takes a place or steps past a mark, each mark once.
  std::size_t turns = wanted + ThePage().marks.size() + 1;
  while (tops.size() < wanted && turns-- > 0) {
    const double top = c.upwards ? y + lineHeight : y;
    const double bottom = top - lineHeight;
    if (top > page.top + kEdge || bottom < page.bottom - kEdge) break;
    const Box band{c.x, top, c.x + widest, bottom};
    if (!OnOwnGround(s, band, own)) break;
    const Obstruction o = WhatMeets(s, band, own);
    // A text is not split about another one.
    if (o.stop || (o.text && !tops.empty())) break;
    if (!o.free) {
      const double past = c.upwards ? o.highest + kTextClearance : o.lowest - kTextClearance;
      // Past it, however the mark measures.
      const bool onwards = c.upwards ? past > y : past < y;
      y = onwards ? past : c.upwards ? y + lineHeight : y - lineHeight;
      continue;
    }
    tops.push_back(top);
    y = c.upwards ? top : bottom;
  }
  // Above the net the lowest place was found first; the lines read downwards.
  if (c.upwards) std::reverse(tops.begin(), tops.end());
  return tops;
}

// The first column of an area for lines up to `widest` wide printed from x:
// beside the net from the current line, below it clear of its ticks, left of
// it from the height of its rim, above it clear of its north tick; where
// `following`, after the texts that stand in the area already.
Column FirstColumn(const Surface& s, TextArea area, double x, double widest, double currentY,
                   bool following = true) {
  const PrintState& state = App().print;
  const PageEdges page = PaperOf(s);
  const double across = std::max(page.left, std::min(-kNetRadius, page.right - widest));
  const auto after = [following](const std::optional<double>& next, double otherwise) {
    return following ? next.value_or(otherwise) : otherwise;
  };
  Column c;
  switch (area) {
    case TextArea::Beside:
      c = {x, std::min({currentY, after(state.nextLineBeside, currentY), page.top}), false};
      break;
    case TextArea::Below:
      c = {across, std::min({kBelowNetY, after(state.nextLineBelow, kBelowNetY), page.top}), false};
      break;
    case TextArea::Left:
      c = {-kBesideClearance - widest, std::min(after(state.nextLineLeft, kNetRadius), page.top),
           false};
      break;
    case TextArea::Above:
      c = {across, std::max(after(state.nextLineAbove, kTickReach + kTextClearance), page.bottom),
           true};
      break;
    case TextArea::Around:  // a block, not a column
      break;
  }
  return c;
}

// The top left corners of a block w by h units about the net, nearest
// first: its corner or the middle of its side on circles from just clear of
// the rim's ticks outwards, the block lying away from the net, at every few
// degrees round it.
std::vector<std::array<double, 2>> RimPlaces(double w, double h) {
  constexpr double kRim = kTickReach + kTextClearance;
  constexpr double kRadiusStep = 50;
  constexpr int kRadii = 8;
  constexpr int kDegrees = 10;
  constexpr double kFlat = 1e-9;
  std::vector<std::array<double, 2>> places;
  for (int k = 0; k < kRadii; ++k) {
    const double radius = kRim + k * kRadiusStep;
    for (int degrees = 0; degrees < 360; degrees += kDegrees) {
      const double a = degrees * kPi / 180;
      const double px = radius * std::cos(a), py = radius * std::sin(a);
      // On an axis the block may lie to either side of it.
      for (const int sx : {1, -1}) {
        if ((sx > 0 && px < -kFlat) || (sx < 0 && px > kFlat)) continue;
        for (const int sy : {1, -1}) {
          if ((sy > 0 && py < -kFlat) || (sy < 0 && py > kFlat)) continue;
          places.push_back({sx > 0 ? px : px - w, sy > 0 ? py + h : py});
        }
      }
    }
    // Centred beside, below, left of and above the net.
    places.push_back({radius, h / 2});
    places.push_back({-w / 2, -radius});
    places.push_back({-radius - w, h / 2});
    places.push_back({-w / 2, radius + h});
  }
  const auto far = [w, h](const std::array<double, 2>& p) {
    return std::hypot(p[0] + w / 2, p[1] - h / 2);
  };
  std::stable_sort(places.begin(), places.end(),
                   [&far](const auto& a, const auto& b) { return far(a) < far(b); });
  return places;
}

// Whether a box stands on the paper, on its net's own ground, and free of
// everything on the page.
bool Fits(const Surface& s, const Box& box, int own) {
  const PageEdges page = PaperOf(s);
  constexpr double kEdge = 1e-9;
  if (box.left < page.left - kEdge || box.right > page.right + kEdge ||
      box.top > page.top + kEdge || box.bottom < page.bottom - kEdge)
    return false;
  return WhatMeets(s, box, own).free && OnOwnGround(s, box, own);
}

// The top left corner of the first place about the net that holds a block w
// by h units whole, nearest the net first or, `away`, farthest; none where no
// place does.
std::optional<std::array<double, 2>> PlaceBlock(const Surface& s, double w, double h, int own,
                                                bool away = false) {
  std::vector<std::array<double, 2>> places = RimPlaces(w, h);
  if (away) std::reverse(places.begin(), places.end());
  for (const std::array<double, 2>& at : places)
    if (Fits(s, {at[0], at[1], at[0] + w, at[1] - h}, own)) return at;
  return std::nullopt;
}

// One line of a block where it is printed.
struct Placed {
  std::size_t line;
  TextArea area;
  double x, top;
};

struct Layout {
  std::vector<Placed> lines;
  bool complete = false;
};

// The lines at the surface's font, whole in one place by the net: in the
// first column of an area, else as a block about the rim; where
// `sideBySide`, also in columns side by side within one area, or as a block
// of such columns about the rim. Incomplete, and empty, where no place by the
// net holds them all: a text is never split between places.
Layout LayOut(Surface& s, const std::vector<std::string>& lines, double x, double currentY, int own,
              bool sideBySide) {
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, std::fabs(s.TextWidth(line)));
  const double lineHeight = std::fabs(s.TextHeight());
  const std::size_t n = lines.size();
  Layout layout;
  if (lines.empty()) {
    layout.complete = true;
    return layout;
  }
  // A block of k columns, filled column by column, with its top left at `at`.
  const auto asBlock = [&](std::size_t k, const std::array<double, 2>& at) {
    const std::size_t rows = (n + k - 1) / k;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t column = i / rows, row = i % rows;
      layout.lines.push_back({i, TextArea::Around,
                              at[0] + static_cast<double>(column) * (widest + lineHeight),
                              at[1] - static_cast<double>(row) * lineHeight});
    }
    layout.complete = true;
  };
  if (!sideBySide) {
    for (const TextArea area : kTextAreas) {
      const Column c = FirstColumn(s, area, x, widest, currentY);
      const std::vector<double> tops = FreeLines(s, c, widest, lineHeight, n, own);
      if (tops.size() < n) continue;
      for (std::size_t i = 0; i < n; ++i) layout.lines.push_back({i, area, c.x, tops[i]});
      layout.complete = true;
      return layout;
    }
    if (const auto at = PlaceBlock(s, widest, static_cast<double>(n) * lineHeight, own))
      asBlock(1, *at);
    return layout;
  }

  // A text of no width has no side.
  const double step = widest + lineHeight;
  if (step <= 0) return layout;
  std::vector<PageMark>& marks = ThePage().marks;
  const std::size_t standing = marks.size();
  const PageEdges page = PaperOf(s);
  for (const TextArea area : kTextAreas) {
    // Lines placed on the way stand on the page meanwhile, so that no line is
    // placed over another.
    std::size_t next = 0;
    const auto fill = [&](const Column& c) {
      const std::vector<double> tops = FreeLines(s, c, widest, lineHeight, n - next, own);
      for (const double top : tops) {
        layout.lines.push_back({next, area, c.x, top});
        marks.push_back(
            MarkOf(s, PageMark::Kind::Text, own, {c.x, top, c.x + widest, top - lineHeight}));
        ++next;
      }
    };
    Column c = FirstColumn(s, area, x, widest, currentY);
    fill(c);
    if (next == 0) continue;
    // The columns beside the first begin on its first line.
    c.start = c.upwards ? layout.lines.back().top - lineHeight : layout.lines.front().top;
    const double by = area == TextArea::Left ? -step : step;
    for (c.x += by; next < n && c.x >= page.left && c.x + widest <= page.right; c.x += by) fill(c);
    marks.resize(standing);
    if (next == n) {
      layout.complete = true;
      return layout;
    }
    layout.lines.clear();
  }
  constexpr std::size_t kMostColumns = 4;
  for (std::size_t k = 2; k <= std::min(n, kMostColumns); ++k) {
    const std::size_t rows = (n + k - 1) / k;
    const double w = static_cast<double>(k) * step - lineHeight;
    if (w > page.right - page.left) break;
    if (const auto at = PlaceBlock(s, w, static_cast<double>(rows) * lineHeight, own)) {
      asBlock(k, *at);
      return layout;
    }
  }
  return layout;
}

// What measure(s) gives with the surface's font set to `font`; the surface
// keeps its own font.
template <typename Measure>
double MeasuredIn(Surface& s, const FontSpec& font, Measure measure) {
  const FontSpec kept = s.Font();
  s.SetFont(font);
  const double value = std::fabs(measure(s));
  s.SetFont(kept);
  return value;
}

double LineHeightIn(Surface& s, const FontSpec& font) {
  return MeasuredIn(s, font, [](Surface& on) { return on.TextHeight(); });
}

// Half the frame's draw width, device pixels: the ticks' ink either side.
constexpr double kFramePen = 1;

// Gives a net its room on the page: its disc and the ticks beyond its rim,
// north on every plot, east, south and west with net style 1, and a rose's
// compass points (printed in the general font).
void ReserveNet(Surface& s, int32_t plot) {
  PrintedPage& page = ThePage();
  const int index = static_cast<int>(page.nets.size());
  PrintedNet net;
  net.plot = plot;
  net.x = s.DeviceX(0);
  net.y = s.DeviceY(0);
  net.rx = kNetRadius * s.PixelsPerUnitX();
  net.ry = kNetRadius * s.PixelsPerUnitY();
  page.nets.push_back(net);
  page.marks.push_back(
      {PageMark::Kind::Net, index, net.x - net.rx, net.y - net.ry, net.x + net.rx, net.y + net.ry});
  const auto tick = [&](double x1, double y1, double x2, double y2) {
    PageMark m = MarkOf(s, PageMark::Kind::Mark, index,
                        {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)});
    m.left -= kFramePen;
    m.top -= kFramePen;
    m.right += kFramePen;
    m.bottom += kFramePen;
    page.marks.push_back(m);
  };
  tick(0, kNetRadius, 0, kTickReach);
  const PlotRecord& r = App().plots.gPlotData(plot);
  const Settings& settings = App().settings;
  if (r.PlotType < PlotType::kRose && settings.PlotAxesStyle == 1) {
    tick(kNetRadius, 0, kTickReach, 0);
    tick(0, -kNetRadius, 0, -kTickReach);
    tick(-kNetRadius, 0, -kTickReach, 0);
  }
  if (r.PlotType < PlotType::kRose || !settings.ShowCompassPoints) return;
  const FontSpec& font = settings.gFonts[kGeneralFont];
  const double h = LineHeightIn(s, font);
  for (const CompassLabel& label : RoseCompassLabels(r.RoseHalf)) {
    const double w =
        MeasuredIn(s, font, [&label](Surface& on) { return on.TextWidth(label.name); });
    page.marks.push_back(
        MarkOf(s, PageMark::Kind::Mark, index, {label.x, label.y, label.x + w, label.y - h}));
  }
}

// Notes that a text of net `own` is left out, the page having no room for it
// by its net.
void LeaveOut(int own) {
  const int32_t plot = ThePage().nets[static_cast<std::size_t>(own)].plot;
  std::vector<int32_t>& left = App().print.textsLeftOut;
  if (std::find(left.begin(), left.end(), plot) == left.end()) left.push_back(plot);
}

// How the texts of net `own` are tried.
PrintState::TextTrial TrialOf(int own) {
  const int32_t plot = ThePage().nets[static_cast<std::size_t>(own)].plot;
  const std::map<int32_t, PrintState::TextTrial>& trials = App().print.textTrials;
  const auto it = trials.find(plot);
  return it == trials.end() ? PrintState::TextTrial{} : it->second;
}

// A text size of net `own` at the share of it its trial gives, never below
// the smallest size unless it is smaller itself.
float Shared(float size, int own) {
  return std::max(std::min(size, kSmallestPoints), static_cast<float>(size * TrialOf(own).share));
}

// Whether a box meets a net, or a mark or a text, of another plot than `own`.
bool MeetsOtherPlots(const Surface& s, const Box& box, int own) {
  PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  b.left -= kPixel;
  b.top -= kPixel;
  b.right += kPixel;
  b.bottom += kPixel;
  for (const PageMark& m : ThePage().marks)
    if (m.net != own && Meets(m, b)) return true;
  return false;
}

// Where a text w by h units that belongs at (x, top) with net `own` is
// printed: there, moved onto the paper where it would leave it. One that
// `moves` and meets anything there, a net or another plot's room, stands
// instead where a line would: above the net, left of it, beside it or below,
// else anywhere about its rim. One that does not move (a count) stays at its
// place, unless that lies nearer another plot or on its room. None where the
// page has no place for it by its net.
std::optional<std::array<double, 2>> SettleMark(const Surface& s, int own, double x, double top,
                                                double w, double h, bool moves) {
  const PageEdges page = PaperOf(s);
  x = std::clamp(x, page.left, std::max(page.left, page.right - w));
  top = std::clamp(top, std::min(page.top, page.bottom + h), page.top);
  const Box there{x, top, x + w, top - h};
  const bool stays = moves ? WhatMeets(s, there, own).free && OnOwnGround(s, there, own)
                           : ThePage().nets.size() < 2 ||
                                 (!MeetsOtherPlots(s, there, own) && OnOwnGround(s, there, own));
  if (stays) return std::array<double, 2>{x, top};
  for (const TextArea area : {TextArea::Above, TextArea::Left, TextArea::Beside, TextArea::Below}) {
    const Column c = FirstColumn(s, area, kStatisticsX, w, kNetRadius);
    const std::vector<double> tops = FreeLines(s, c, w, h, 1, own);
    if (!tops.empty()) return std::array<double, 2>{c.x, tops.front()};
  }
  return PlaceBlock(s, w, h, own);
}

// The count or the fabric name of net `index`, placed before any plot's
// texts, counts before fabric names: a count stands at its place, on the
// paper; a fabric name there too where that is free. A page without room for
// one by its net leaves it out. The page keeps its font.
enum class NetText { Count, Fabric };

void ReserveNetText(Surface& s, int index, NetText which) {
  const AppState& app = App();
  const FontTable& fonts = app.settings.gFonts;
  const int32_t plot = ThePage().nets[static_cast<std::size_t>(index)].plot;
  const PlotRecord& r = app.plots.gPlotData(plot);
  const bool rose = r.PlotType >= PlotType::kRose;
  const FontSpec kept = s.Font();
  bool leftOut = false;
  // The text in its font, its place given its width and height.
  const auto reserve = [&s, &leftOut, index](const FontSpec& font, const std::string& text,
                                             auto place, bool moves) {
    s.SetFont(font);
    const double w = std::fabs(s.TextWidth(text)), h = std::fabs(s.TextHeight(text));
    const auto [x, top] = place(s, w, h);
    const std::optional<std::array<double, 2>> at = SettleMark(s, index, x, top, w, h, moves);
    if (!at) {
      leftOut = true;
      LeaveOut(index);
      return std::optional<std::array<double, 2>>();
    }
    const double left = (*at)[0], atTop = (*at)[1];
    ThePage().marks.push_back(
        MarkOf(s, PageMark::Kind::Mark, index, {left, atTop, left + w, atTop - h}));
    return std::optional<std::array<double, 2>>(
        std::array<double, 2>{s.DeviceX(left), s.DeviceY(atTop)});
  };
  std::optional<std::array<double, 2>> at;
  if (which == NetText::Count && r.ViewOptions[kCountView] != 0) {
    if (rose) {
      at = reserve(
          fonts[kLegendFont], IntText(r.NumData) + " Data",
          [](const Surface&, double, double) {
            return std::array{-700.0, kCountY};
          },
          false);
    } else {
      // Centred on x = -600 in the lower left of the net.
      at = reserve(
          fonts[kStatsFont], CountLabelCaption(plot, r),
          [](const Surface&, double w, double) {
            return std::array{-(w / 2 + 600), kCountY};
          },
          false);
    }
  }
  const std::string fabric = FabricBoxText(plot, r);
  const auto window = WindowOf(plot);
  const bool fabricShown = rose && window ? window->fabricShown : r.ViewOptions[kFabricView] != 0;
  if (which == NetText::Fabric && fabricShown && !fabric.empty()) {
    if (rose) {
      // Centred a little above the rose.
      at = reserve(
          fonts[kFabricFont], fabric,
          [](const Surface& on, double w, double) {
            const double m = RoundToInt16(on.TextHeight("M")).value_or(0);
            return std::array{-w / 2, kRoseFabricY - m / 3};
          },
          true);
    } else {
      // On the rim, ending 40 units left of the north tick.
      at = reserve(
          fonts[kFabricFont], fabric,
          [](const Surface&, double w, double h) {
            return std::array{-w - 40, kFabricBaseY + h};
          },
          true);
    }
  }
  PrintedNet& net = ThePage().nets[static_cast<std::size_t>(index)];
  (which == NetText::Count ? net.countAt : net.fabricAt) = at;
  (which == NetText::Count ? net.countLeftOut : net.fabricLeftOut) = leftOut;
  s.SetFont(kept);
}

// Whether the page draws the plot at all.
bool Printable(int32_t plot) {
  const PlotStore& plots = App().plots;
  return plot >= 1 && plots.IsSlot(plot) && plots.gPlotData(plot).NumData > 0;
}

// The current plot's net among those on the page at the page's scale; a net
// printed alone is given its room on first use, a page of its own.
int NetOnPage(Surface& s) {
  PrintedPage& page = ThePage();
  const int32_t plot = App().plots.gCurrentPlot;
  const double x = s.DeviceX(0), y = s.DeviceY(0), rx = kNetRadius * s.PixelsPerUnitX();
  for (std::size_t i = 0; i < page.nets.size(); ++i) {
    const PrintedNet& n = page.nets[i];
    if (n.plot == plot && std::fabs(n.x - x) < 0.5 && std::fabs(n.y - y) < 0.5 &&
        std::fabs(n.rx - rx) < 0.5)
      return static_cast<int>(i);
  }
  ReserveNet(s, plot);
  const int index = static_cast<int>(page.nets.size()) - 1;
  ReserveNetText(s, index, NetText::Count);
  ReserveNetText(s, index, NetText::Fabric);
  return index;
}

// Where a mark of the net is printed: its reserved place, else its own.
void PlaceAt(Surface& s, const std::optional<std::array<double, 2>>& reserved, double x, double y) {
  s.SetCurrentX(reserved ? s.UserX((*reserved)[0]) : x);
  s.SetCurrentY(reserved ? s.UserY((*reserved)[1]) : y);
}

// A page that draws nothing and keeps the extent of what is drawn on it, its
// texts measured by the page it stands for: what a drawing would cover there.
class ExtentPage : public Surface {
 public:
  // Its twips scale is the page's given the page's twips a pixel.
  explicit ExtentPage(Surface& page, double twipsPerPixel = 1)
      : Surface(page.DeviceWidth(), page.DeviceHeight(), twipsPerPixel), page_(page) {
    TakeStateOf(page);
  }

  bool Drawn() const { return right_ >= left_; }
  double Left() const { return left_; }
  double Right() const { return right_; }
  double Top() const { return top_; }
  double Bottom() const { return bottom_; }

 protected:
  void RenderCls() override {}
  void RenderPoint(double x, double y, Rgb) override { AddRound(x, y, 0); }
  void RenderLine(double x1, double y1, double x2, double y2, Rgb) override {
    AddRound(x1, y1, 0);
    AddRound(x2, y2, 0);
  }
  void RenderBox(double x1, double y1, double x2, double y2, Rgb, bool) override {
    RenderLine(x1, y1, x2, y2, 0);
  }
  void RenderCircle(double cx, double cy, double r, Rgb) override { AddRound(cx, cy, r); }
  void RenderEllipse(double cx, double cy, double rx, double ry, Rgb) override {
    AddRound(cx - rx, cy, 0);
    AddRound(cx + rx, cy, 0);
    AddRound(cx, cy - ry, 0);
    AddRound(cx, cy + ry, 0);
  }
  void RenderArc(double cx, double cy, double r, double, double, double, Rgb, bool) override {
    AddRound(cx, cy, r);
  }
  void RenderText(double x, double y, const std::string& text, bool) override {
    Add(x, y);
    Add(x + TextWidth(text), y + TextHeight());
  }
  double MeasureTextWidth(const std::string& text) const override {
    ScalePage();
    return MeasuredIn(page_, Font(), [&text](Surface& on) { return on.TextWidth(text); });
  }
  double MeasureTextHeight() const override {
    ScalePage();
    return LineHeightIn(page_, Font());
  }

 private:
  void Add(double x, double y) {
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    bottom_ = std::min(bottom_, y);
    top_ = std::max(top_, y);
  }
  // A shape of radius r (measured along x, round on the device) with the
  // pen's width about it.
  void AddRound(double x, double y, double r) {
    const double pen = DrawWidth() / 2.0;
    const double rx = r + pen / PixelsPerUnitX();
    const double ry = (r * PixelsPerUnitX() + pen) / PixelsPerUnitY();
    Add(x - rx, y - ry);
    Add(x + rx, y + ry);
  }

  // The page measures in these units while this one stands for it.
  void ScalePage() const {
    if (page_.ScaleLeft() == ScaleLeft() && page_.ScaleTop() == ScaleTop() &&
        page_.ScaleWidth() == ScaleWidth() && page_.ScaleHeight() == ScaleHeight())
      return;
    page_.Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + ScaleHeight());
  }

  Surface& page_;
  double left_ = std::numeric_limits<double>::infinity();
  double right_ = -std::numeric_limits<double>::infinity();
  double top_ = -std::numeric_limits<double>::infinity();
  double bottom_ = std::numeric_limits<double>::infinity();
};

// Draws on a page that only measures for the lifetime of the object.
class PrinterPageSwap {
 public:
  explicit PrinterPageSwap(Surface& page)
      : saved_(App().stereonet.printerPage), trial_(App().stereonet.printTrial) {
    App().stereonet.printerPage = &page;
    App().stereonet.printTrial = true;
  }
  ~PrinterPageSwap() {
    App().stereonet.printerPage = saved_;
    App().stereonet.printTrial = trial_;
  }
  PrinterPageSwap(const PrinterPageSwap&) = delete;
  PrinterPageSwap& operator=(const PrinterPageSwap&) = delete;

 private:
  Surface* saved_;
  bool trial_;
};

// The legend stands beside the net where the page holds it free; where it
// would leave the page or meet what stands there, it is moved below, left of
// or above the net, where the texts that follow it then begin after it, else
// anywhere about the rim, whole; where no place by its net holds it, it is
// made smaller by steps. A page without room for it by its net even at the
// smallest size leaves it out.
void PlaceLegend(Surface& s, int own) {
  StereonetState& stereonet = App().stereonet;
  PrintState& state = App().print;
  std::vector<PageMark>& marks = ThePage().marks;
  const float size = App().settings.gFonts[kLegendFont].size;
  for (double scale = Shared(size, own) / size;; scale *= kShrinkStep) {
    stereonet.printedLegendScale = scale;
    ExtentPage probe(s);
    {
      const PrinterPageSwap swap(probe);
      DrawPlotLegend();
    }
    if (!probe.Drawn()) return;
    const Box there{probe.Left(), probe.Top(), probe.Right(), probe.Bottom()};
    // Tried away from the net, it leaves the room by the net to the texts
    // that follow it.
    const bool away = TrialOf(own).legendAway;
    if (!away && Fits(s, there, own)) {
      state.legendBeside = {there.left, there.top, there.right, there.bottom};
      marks.push_back(MarkOf(s, PageMark::Kind::Text, own, there));
      return;
    }
    const double width = there.right - there.left;
    const double height = there.top - there.bottom;
    const auto moveTo = [&](double x, double top) {
      stereonet.printedLegendShiftX = x - there.left;
      stereonet.printedLegendShiftY = top - there.top;
      marks.push_back(MarkOf(s, PageMark::Kind::Text, own, {x, top, x + width, top - height}));
    };
    for (const TextArea area : {TextArea::Below, TextArea::Left, TextArea::Above}) {
      if (away) break;
      const Column c = FirstColumn(s, area, 0, width, kNetRadius);
      const std::vector<double> tops = FreeLines(s, c, width, height, 1, own);
      if (tops.empty()) continue;
      const double top = tops.front();
      if (area == TextArea::Below) state.nextLineBelow = top - height;
      if (area == TextArea::Left) state.nextLineLeft = top - height;
      if (area == TextArea::Above) state.nextLineAbove = top;
      moveTo(c.x, top);
      return;
    }
    if (const auto at = PlaceBlock(s, width, height, own, away)) {
      moveTo((*at)[0], (*at)[1]);
      return;
    }
    if (size * scale * kShrinkStep < kSmallestPoints) break;
  }
  stereonet.printedLegendScale = 1;
  stereonet.printedLegendLeftOut = true;
  LeaveOut(own);
}

// Lines of text beside the net at x, from the current line, where the page
// holds them free and whole: beside the net, else below it, left of it or
// above it, else as a block anywhere about its rim, never over a net, its
// ticks or another text, nor off the paper, nor nearer another plot. Where no
// place holds them whole, the font is made smaller until one does; where that
// does not do, they stand in columns side by side, and at last the lines are
// cut at their blanks. A text is never split between places: where even that
// finds no place, it is left out and the page says so. Texts that stand in the
// same place follow one another there.
void PrintLinesOnPage(Surface& s, const std::vector<std::string>& lines, double x) {
  if (lines.empty()) return;
  const int own = NetOnPage(s);
  const double currentY = s.CurrentY();
  const FontSpec font = s.Font();
  std::vector<float> sizes{Shared(font.size, own)};
  while (sizes.back() * kShrinkStep >= kSmallestPoints) sizes.push_back(sizes.back() * kShrinkStep);

  Layout best;
  std::vector<std::string> bestLines = lines;
  float bestSize = font.size;
  const auto attempt = [&](float size, const std::vector<std::string>& text, bool sideBySide) {
    FontSpec smaller = font;
    smaller.size = size;
    s.SetFont(smaller);
    Layout layout = LayOut(s, text, x, currentY, own, sideBySide);
    if (!layout.complete) return false;
    best = std::move(layout);
    bestLines = text;
    bestSize = size;
    return true;
  };
  bool done = false;
  for (const bool sideBySide : {false, true}) {
    for (const float size : sizes) {
      done = attempt(size, lines, sideBySide);
      if (done) break;
    }
    if (done) break;
  }
  // Cut at their blanks into one column, a little narrower at a time and at
  // each size before the next cut, so that as few lines as may be are cut.
  constexpr double kNarrower = 0.8;
  for (double share = kNarrower; !done; share *= kNarrower) {
    bool narrower = false;
    for (const float size : sizes) {
      FontSpec smaller = font;
      smaller.size = size;
      s.SetFont(smaller);
      double widest = 0, longestWord = 0;
      for (const std::string& line : lines) {
        widest = std::max(widest, std::fabs(s.TextWidth(line)));
        int32_t pos = 1;
        const auto end = static_cast<int32_t>(line.size());
        while (pos <= end)
          longestWord = std::max(longestWord, std::fabs(s.TextWidth(NextToken(pos, line, " "))));
      }
      const double width = widest * share;
      if (width < longestWord) continue;
      narrower = true;
      std::vector<std::string> cut;
      for (const std::string& line : lines)
        for (std::string& piece : CutAtBlanks(s, line, width)) cut.push_back(std::move(piece));
      done = cut.size() > lines.size() && attempt(size, cut, false);
      if (done) break;
    }
    if (!narrower) break;
  }
  if (!done) {
    s.SetFont(font);
    LeaveOut(own);
    return;
  }

  FontSpec printed = font;
  printed.size = bestSize;
  s.SetFont(printed);
  const double lineHeight = std::fabs(s.TextHeight());
  PrintState& state = App().print;
  std::vector<PageMark>& marks = ThePage().marks;
  for (const Placed& p : best.lines) {
    const std::string& line = bestLines[p.line];
    s.SetCurrentX(p.x);
    s.SetCurrentY(p.top);
    s.Print(line);
    const double bottom = p.top - lineHeight;
    marks.push_back(MarkOf(s, PageMark::Kind::Text, own,
                           {p.x, p.top, p.x + std::fabs(s.TextWidth(line)), bottom}));
    switch (p.area) {
      case TextArea::Beside:
        state.nextLineBeside = bottom;
        break;
      case TextArea::Below:
        state.nextLineBelow = bottom;
        break;
      case TextArea::Left:
        state.nextLineLeft = bottom;
        break;
      case TextArea::Above:
        state.nextLineAbove = std::max(state.nextLineAbove.value_or(p.top), p.top);
        break;
      case TextArea::Around:
        break;
    }
  }
  s.SetFont(font);
}

void PrintStereonetTexts(Surface& s, int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  const PrintedNet net = ThePage().nets[static_cast<std::size_t>(NetOnPage(s))];
  if (r.ViewOptions[kFabricView] != 0 && !net.fabricLeftOut) {
    UseFont(s, kFabricFont);
    const std::string text = FabricBoxText(plot, r);
    PlaceAt(s, net.fabricAt, -s.TextWidth(text) - 40, kFabricBaseY - s.TextHeight(text));
    s.Print(text);
  }
  if (r.ViewOptions[kDescriptionView] != 0) {
    UseFont(s, kGeneralFont);
    std::string text = DescriptionBoxText(plot, r);
    if (s.TextWidth(text) > kDescriptionWidth)
      text = WrapWords(text, LineLength(s, kDescriptionWidth, text.size()));
    PrintLinesOnPage(s, PrintedLines(text), kDescriptionX);
  }
  if (r.ViewOptions[kCountView] != 0 && !net.countLeftOut) {
    UseFont(s, kStatsFont);
    const std::string text = CountLabelCaption(plot, r);
    PlaceAt(s, net.countAt, -(s.TextWidth(text) / 2 + 600), kCountY);
    s.Print(text);
  }
}

}  // namespace

void PrintPlotPage(int32_t plot) {
  AppState& app = App();
  if (!Printable(plot)) return;
  Surface* page = app.stereonet.printerPage;
  if (!page) return;
  Surface& s = *page;

  s.SetFillStyle(kFillSolid);
  s.SetFillColor(FrameColour(0, kWhite));
  const Rgb frame = FrameColour(1, kBlack);

  const PrintingPlot printing(plot);
  UseFont(s, kGeneralFont);
  s.SetDrawWidth(2);

  const PlotType plotType = app.plots.gPlotData(plot).PlotType;
  const bool rose = plotType >= PlotType::kRose;
  PlaceLegend(s, NetOnPage(s));
  if (!rose) {
    s.Circle(0, 0, 1000, frame);
    DrawNetStyle(s, app.settings.PlotAxesStyle, plotType, frame);
  }
  s.Line(0, 1000, 0, 1050, frame);

  if (rose) {
    PlotRoseDiagram(true);
    return;
  }
  PlotStereoData(false);
  PrintStereonetTexts(s, plot);
}

std::vector<int32_t> PrintPlotsOnPage(Surface& page, const std::vector<PlacedPlot>& plots) {
  // What stands on the page lasts the page, however the printing ends.
  class PageOfPlots {
   public:
    PageOfPlots() {
      App().print.printedPage = {};
      App().print.textsLeftOut.clear();
      App().print.pageOfPlots = true;
    }
    ~PageOfPlots() {
      App().print.pageOfPlots = false;
      App().print.printedPage = {};
    }
    PageOfPlots(const PageOfPlots&) = delete;
    PageOfPlots& operator=(const PageOfPlots&) = delete;
  };
  const auto printPage = [&plots](Surface& on) {
    const PageOfPlots run;
    for (const PlacedPlot& p : plots) {
      if (!Printable(p.plot)) continue;
      SetPrinterPlotScale(on, p.cx, p.cy, p.d);
      ReserveNet(on, p.plot);
    }
    for (const NetText which : {NetText::Count, NetText::Fabric}) {
      int index = 0;
      for (const PlacedPlot& p : plots) {
        if (!Printable(p.plot)) continue;
        SetPrinterPlotScale(on, p.cx, p.cy, p.d);
        ReserveNetText(on, index++, which);
      }
    }
    for (const PlacedPlot& p : plots) {
      SetPrinterPlotScale(on, p.cx, p.cy, p.d);
      PrintPlotPage(p.plot);
    }
    return App().print.textsLeftOut;
  };

  // The page is first laid out on a page that prints nothing. A plot whose
  // texts it has no room for has them all made smaller, step by step, and the
  // page is laid out again, so that what came first (its legend) leaves room
  // for what follows; then the page is printed as laid out.
  // The trials last this page, however the printing ends.
  class Trials {
   public:
    Trials() { App().print.textTrials.clear(); }
    ~Trials() { App().print.textTrials.clear(); }
    Trials(const Trials&) = delete;
    Trials& operator=(const Trials&) = delete;
  };
  const Trials kept;
  std::map<int32_t, PrintState::TextTrial>& trials = App().print.textTrials;
  {
    page.SetTwipsScale();
    ExtentPage dry(page, page.ScaleWidth() / page.DeviceWidth());
    const PrinterPageSwap swap(dry);
    const FontTable& fonts = App().settings.gFonts;
    const float largest = std::max({fonts[kGeneralFont].size, fonts[kStatsFont].size,
                                    fonts[kLegendFont].size, fonts[kFabricFont].size});
    const double least = std::min(1.0, static_cast<double>(kSmallestPoints / largest));
    // Each plot without room for its texts is tried with its legend away
    // from its net, then at a smaller share with its legend near, and so on.
    for (;;) {
      bool again = false;
      for (const int32_t plot : printPage(dry)) {
        PrintState::TextTrial& trial = trials[plot];
        if (!trial.legendAway) {
          trial.legendAway = true;
        } else if (trial.share > least) {
          trial.share = std::max(least, trial.share * kShrinkStep);
          trial.legendAway = false;
        } else {
          continue;
        }
        again = true;
      }
      if (!again) break;
    }
  }
  return printPage(page);
}

void PrintPlotHeaderText() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  Surface* page = app.stereonet.printerPage;
  if (!r || r->NumData == 0 || app.print.gPrinterReady == kFalse16 || !page) return;
  Surface& s = *page;
  const Rgb foreColour = s.ForeColor();
  const auto window = WindowOf(plot);
  const PrintedNet net = ThePage().nets[static_cast<std::size_t>(NetOnPage(s))];

  if (r->ViewOptions[kCountView] != 0 && !net.countLeftOut) {
    UseFont(s, kLegendFont);
    PlaceAt(s, net.countAt, -700, kCountY);
    s.Print(IntText(r->NumData) + " Data");
  }

  const std::string fabric = FabricBoxText(plot, *r);
  if ((window ? window->fabricShown : r->ViewOptions[kFabricView] != 0) && !fabric.empty() &&
      !net.fabricLeftOut) {
    UseFont(s, kFabricFont);
    const double h = RoundToInt16(s.TextHeight("M")).value_or(0);
    PlaceAt(s, net.fabricAt, -s.TextWidth(fabric) / 2, kRoseFabricY - h / 3);
    s.Print(fabric);
  }

  s.SetFont(app.settings.gFonts[kGeneralFont]);

  const std::string description = DescriptionBoxText(plot, *r);
  if ((window ? window->descriptionShown : r->ViewOptions[kDescriptionView] != 0) &&
      !description.empty()) {
    UseFont(s, kLegendFont);
    s.SetCurrentY(kRoseFabricY);
    const double reference = s.TextWidth(kRoseReference);
    std::vector<std::string> lines;
    std::string line;
    int32_t pos = 1;
    const auto end = static_cast<int32_t>(description.size());
    do {
      const std::string word = NextToken(pos, description, " ");
      if (reference > s.TextWidth(line + word)) {
        line += word + " ";
      } else {
        lines.push_back(line);
        line = word + " ";
      }
    } while (pos <= end);
    lines.push_back(line);
    PrintLinesOnPage(s, lines, kRoseDescriptionX);
  }

  s.SetForeColor(foreColour);
}

void PrintStatisticsText() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  Surface* page = app.stereonet.printerPage;
  if (!hook::StatisticsButtonPressed() || !r || r->NumData < 1 || !page) return;
  Surface& s = *page;
  UseFont(s, kStatsFont);
  const int box =
      r->PlotType < PlotType::kRose && r->StatsBoxMode != 0 ? kAdvancedStatsBox : kNormalStatsBox;
  PrintLinesOnPage(s, PrintedLines(StatisticsBoxText(plot, box)), kStatisticsX);
}

}  // namespace tv
