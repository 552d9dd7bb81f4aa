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
#include "printing/TextSizeSearch.h"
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
constexpr float kShrinkStep = kTextSizeStep;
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
  const PrintedNet& mine = nets[static_cast<std::size_t>(own)];
  // Between nets of one size the border is a straight line, and the nearer
  // rim the nearer centre: a box whose corners stand on a net's ground stands
  // there whole. Nets whose radii differ by a part of a pixel (their scales
  // rounded) have a border within a part of a pixel of it.
  constexpr double kSameSize = kPixel / 2;
  const bool sameSize = std::all_of(nets.begin(), nets.end(), [&mine](const PrintedNet& n) {
    return std::fabs(n.rx - mine.rx) < kSameSize;
  });
  const auto toRim = [sameSize](const PrintedNet& n, double x, double y) {
    const double dx = x - n.x, dy = y - n.y;
    return sameSize ? dx * dx + dy * dy : std::sqrt(dx * dx + dy * dy) - n.rx;
  };
  const auto ownPoint = [&](double x, double y) {
    const double near = toRim(mine, x, y);
    for (const PrintedNet& other : nets)
      if (&other != &mine && toRim(other, x, y) < near) return false;
    return true;
  };
  for (const double x : {b.left, b.right})
    for (const double y : {b.top, b.bottom})
      if (!ownPoint(x, y)) return false;
  if (sameSize) return true;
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
  // Then farther out, into the corners of a crowded page.
  constexpr double kFarther[] = {1500, 1750, 2000, 2400, 2900};
  std::vector<double> radii(kRadii);
  for (int k = 0; k < kRadii; ++k) radii[static_cast<std::size_t>(k)] = kRim + k * kRadiusStep;
  radii.insert(radii.end(), std::begin(kFarther), std::end(kFarther));
  std::vector<std::array<double, 2>> places;
  static const std::vector<std::array<double, 2>> kTurns = [] {
    std::vector<std::array<double, 2>> turns;
    for (int degrees = 0; degrees < 360; degrees += kDegrees) {
      const double a = degrees * kPi / 180;
      turns.push_back({std::cos(a), std::sin(a)});
    }
    return turns;
  }();
  for (const double radius : radii) {
    for (const auto& [cosine, sine] : kTurns) {
      const double px = radius * cosine, py = radius * sine;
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
  // Nearest first: by the distance of the block's middle from the centre.
  std::vector<std::pair<double, std::array<double, 2>>> keyed;
  keyed.reserve(places.size());
  for (const std::array<double, 2>& p : places) {
    const double x = p[0] + w / 2, y = p[1] - h / 2;
    keyed.emplace_back(x * x + y * y, p);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < places.size(); ++i) places[i] = keyed[i].second;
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

// The top left corner of the first place beside the net that holds a block w
// by h units whole: right of the net, its middle level with the net,
// as near the rim as the block's height lets it stand or past what of its own
// net stands in the way (the east tick, its legend), from the level `start`
// down, then upwards; none where no place beside the net does.
std::optional<std::array<double, 2>> PlaceBeside(const Surface& s, double w, double h, double start,
                                                 int own) {
  // How far right of the centre the rim reaches between two levels.
  const auto rim = [](double top, double bottom) {
    if (bottom <= 0 && top >= 0) return kNetRadius;
    const double y = std::min(std::fabs(top), std::fabs(bottom));
    return y >= kNetRadius ? 0.0 : std::sqrt(kNetRadius * kNetRadius - y * y);
  };
  // At one level: as near the rim as it may stand, or past the marks and
  // texts of its own net that stand in its way there.
  const PageEdges page = PaperOf(s);
  const auto at = [&](double top) -> std::optional<std::array<double, 2>> {
    double left = std::max(kTextClearance, rim(top, top - h) + kTextClearance);
    while (left + w <= page.right) {
      const Box box{left, top, left + w, top - h};
      if (Fits(s, box, own)) return std::array<double, 2>{left, top};
      const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
      double past = left;
      for (const PageMark& m : ThePage().marks)
        if (m.net == own && m.kind != PageMark::Kind::Net && Meets(m, b))
          past = std::max({past, s.UserX(m.left), s.UserX(m.right)});
      if (past <= left) break;
      left = past + kTextClearance;
    }
    return std::nullopt;
  };
  // Levels a few to a line apart, within those where the block's middle is
  // level with the net.
  constexpr double kFewest = 5, kMost = 50;
  const double step = std::clamp(h / 10, kFewest, kMost);
  const double highest = kNetRadius + h / 2, lowest = -kNetRadius + h / 2;
  const double from = std::clamp(start, lowest, highest);
  for (double top = from; top >= lowest; top -= step)
    if (const auto place = at(top)) return place;
  for (double top = from + step; top <= highest; top += step)
    if (const auto place = at(top)) return place;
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
  // Every line beside the net.
  bool Beside() const {
    return complete && std::all_of(lines.begin(), lines.end(),
                                   [](const Placed& p) { return p.area == TextArea::Beside; });
  }
};

// The lines at the surface's font, whole in one place by the net: in the
// first column of an area, else beside the net as near its rim as they may
// stand, else as a block about the rim; where `sideBySide`, in columns side
// by side within one area, or as a block of such columns about the rim.
// `besideOnly` tries the places beside the net alone. Incomplete, and empty,
// where no place by the net holds them all: a text is never split between
// places.
Layout LayOut(Surface& s, const std::vector<std::string>& lines, double x, double currentY, int own,
              bool sideBySide, bool besideOnly = false) {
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
  const auto asBlock = [&](std::size_t k, const std::array<double, 2>& at, TextArea area) {
    const std::size_t rows = (n + k - 1) / k;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t column = i / rows, row = i % rows;
      layout.lines.push_back({i, area, at[0] + static_cast<double>(column) * (widest + lineHeight),
                              at[1] - static_cast<double>(row) * lineHeight});
    }
    layout.complete = true;
  };
  const double height = static_cast<double>(n) * lineHeight;
  if (!sideBySide) {
    for (const TextArea area : kTextAreas) {
      const Column c = FirstColumn(s, area, x, widest, currentY);
      const std::vector<double> tops = FreeLines(s, c, widest, lineHeight, n, own);
      if (tops.size() == n) {
        for (std::size_t i = 0; i < n; ++i) layout.lines.push_back({i, area, c.x, tops[i]});
        layout.complete = true;
        return layout;
      }
      if (area != TextArea::Beside) continue;
      if (const auto at = PlaceBeside(s, widest, height, c.start, own)) {
        asBlock(1, *at, TextArea::Beside);
        return layout;
      }
      if (besideOnly) return layout;
    }
    if (const auto at = PlaceBlock(s, widest, height, own)) asBlock(1, *at, TextArea::Around);
    return layout;
  }

  // A text of no width has no side.
  const double step = widest + lineHeight;
  if (step <= 0) return layout;
  std::vector<PageMark>& marks = ThePage().marks;
  const std::size_t standing = marks.size();
  const PageEdges page = PaperOf(s);
  for (const TextArea area : kTextAreas) {
    if (besideOnly && area != TextArea::Beside) break;
    // Lines placed on the way stand on the page meanwhile, so that no line is
    // placed over another.
    std::size_t next = 0;
    // The columns beside the first hold lines from its first line on, one
    // after another, as many as it holds unless they are the last: the
    // columns stand together as one block.
    std::size_t rows = 0;
    const auto fill = [&](const Column& c, bool first) {
      std::vector<double> tops =
          FreeLines(s, c, widest, lineHeight, first ? n : std::min(rows, n - next), own);
      if (tops.empty()) return false;
      constexpr double kSameLine = 1e-6;
      if (!first) {
        // Lines are found top down; above the net, bottom up.
        std::vector<double> aligned;
        double expected =
            c.upwards ? c.start + lineHeight * static_cast<double>(tops.size()) : c.start;
        for (const double top : tops) {
          if (std::fabs(top - expected) > kSameLine) break;
          aligned.push_back(top);
          expected -= lineHeight;
        }
        if (aligned.size() != tops.size() && c.upwards) return false;
        tops = aligned;
        if (tops.empty() || (tops.size() < rows && next + tops.size() < n)) return false;
      } else {
        rows = tops.size();
      }
      for (const double top : tops) {
        layout.lines.push_back({next, area, c.x, top});
        marks.push_back(
            MarkOf(s, PageMark::Kind::Text, own, {c.x, top, c.x + widest, top - lineHeight}));
        ++next;
      }
      return true;
    };
    Column c = FirstColumn(s, area, x, widest, currentY);
    fill(c, true);
    if (next == 0) continue;
    // The columns beside the first begin on its first line.
    c.start = c.upwards ? layout.lines.back().top - lineHeight : layout.lines.front().top;
    const double by = area == TextArea::Left ? -step : step;
    for (c.x += by; next < n && c.x >= page.left && c.x + widest <= page.right; c.x += by)
      if (!fill(c, false)) break;
    marks.resize(standing);
    if (next == n) {
      layout.complete = true;
      return layout;
    }
    layout.lines.clear();
  }
  if (besideOnly) return layout;
  constexpr std::size_t kMostColumns = 4;
  for (std::size_t k = 2; k <= std::min(n, kMostColumns); ++k) {
    const std::size_t rows = (n + k - 1) / k;
    const double w = static_cast<double>(k) * step - lineHeight;
    if (w > page.right - page.left) break;
    if (const auto at = PlaceBlock(s, w, static_cast<double>(rows) * lineHeight, own)) {
      asBlock(k, *at, TextArea::Around);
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

// What becomes of the texts of net `own`'s plot.
PrintState::TextOutcome& OutcomeOf(int own) {
  const int32_t plot = ThePage().nets[static_cast<std::size_t>(own)].plot;
  return App().print.textOutcomes[plot];
}

// Notes that a text of net `own` stands clear, whether at the largest size
// it was allowed, and at what share of its font's size.
void StandsClear(int own, PlotText which, bool atMost, double share) {
  PrintState::TextOutcome& o = OutcomeOf(own);
  const auto i = static_cast<std::size_t>(which);
  o.present[i] = true;
  o.atMost[i] = atMost;
  o.share[i] = share;
}

// Notes that a text of net `own` that found no clear room by its net stands
// where it overlaps least, at this share of its font's size: clear there
// after all (at the largest size it was allowed where `atMost`), or not.
void StandsWhereLeast(int own, PlotText which, bool clear, double share, bool atMost = false) {
  StandsClear(own, which, clear && atMost, share);
  if (!clear) OutcomeOf(own).unclear[static_cast<std::size_t>(which)] = true;
}

// The share a size is of a font's own size.
double ShareOf(float size, float full) { return full > 0 ? size / full : 1; }

// How the texts of net `own` are tried.
PrintState::TextTrial TrialOf(int own) {
  const int32_t plot = ThePage().nets[static_cast<std::size_t>(own)].plot;
  const std::map<int32_t, PrintState::TextTrial>& trials = App().print.textTrials;
  const auto it = trials.find(plot);
  return it == trials.end() ? PrintState::TextTrial{} : it->second;
}

// The largest size a text of net `own` is allowed: the share of it its trial
// gives, never below the smallest size unless it is smaller itself.
float Shared(float size, int own, PlotText which) {
  const double share = TrialOf(own).share[static_cast<std::size_t>(which)];
  return std::max(std::min(size, kSmallestPoints), static_cast<float>(size * share));
}

// The sizes a text of net `own` is tried at, largest first, each a step
// smaller than the one before, down to the smallest size.
std::vector<float> SizesOf(float size, int own, PlotText which) {
  std::vector<float> sizes{Shared(size, own, which)};
  while (sizes.back() * kShrinkStep >= kSmallestPoints) sizes.push_back(sizes.back() * kShrinkStep);
  return sizes;
}

// A text beside its net is preferred to a larger one elsewhere while it is at
// most this many steps smaller.
constexpr std::size_t kBesideSteps = 2;

// How much of what stands on the page a box of net `own` would cover, in
// device pixels: the nets' discs, the marks and the texts, and, at a quarter,
// the ground of other plots.
double Overlap(const Surface& s, const Box& box, int own) {
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  const double area = (b.right - b.left) * (b.bottom - b.top);
  constexpr int kSamples = 8;
  const auto sample = [&b](int i, int j) {
    return std::array<double, 2>{b.left + (b.right - b.left) * (i + 0.5) / kSamples,
                                 b.top + (b.bottom - b.top) * (j + 0.5) / kSamples};
  };
  double covered = 0;
  for (const PageMark& m : ThePage().marks) {
    if (m.kind != PageMark::Kind::Net) {
      const double across = std::min(m.right, b.right) - std::max(m.left, b.left);
      const double down = std::min(m.bottom, b.bottom) - std::max(m.top, b.top);
      if (across > 0 && down > 0) covered += across * down;
      continue;
    }
    if (!Meets(m, b)) continue;
    const double cx = (m.left + m.right) / 2, cy = (m.top + m.bottom) / 2;
    const double rx = (m.right - m.left) / 2, ry = (m.bottom - m.top) / 2;
    int inside = 0;
    for (int i = 0; i < kSamples; ++i)
      for (int j = 0; j < kSamples; ++j) {
        const std::array<double, 2> at = sample(i, j);
        const double x = at[0], y = at[1];
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        if (dx * dx + dy * dy < 1) ++inside;
      }
    covered += area * inside / (kSamples * kSamples);
  }
  const std::vector<PrintedNet>& nets = ThePage().nets;
  const PrintedNet& mine = nets[static_cast<std::size_t>(own)];
  int foreign = 0;
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j) {
      const std::array<double, 2> at = sample(i, j);
      const double x = at[0], y = at[1];
      const auto toRim = [x, y](const PrintedNet& n) {
        return std::sqrt((x - n.x) * (x - n.x) + (y - n.y) * (y - n.y)) - n.rx;
      };
      const double near = toRim(mine);
      if (std::any_of(nets.begin(), nets.end(),
                      [&](const PrintedNet& n) { return toRim(n) < near; }))
        ++foreign;
    }
  constexpr double kForeignGround = 0.25;
  return covered + kForeignGround * area * foreign / (kSamples * kSamples);
}

// The top left corner of the place on the paper about net `own` where a block
// w by h units covers least of what stands on the page: its own place
// `first`, the places about the rim, nearest first, and a grid about the net.
struct LeastPlace {
  std::array<double, 2> at;
  double covered;
};

LeastPlace LeastOverlapOf(const Surface& s, double w, double h, int own,
                          std::array<double, 2> first) {
  const PageEdges page = PaperOf(s);
  const auto onPaper = [&](std::array<double, 2> at) {
    at[0] = std::clamp(at[0], page.left, std::max(page.left, page.right - w));
    at[1] = std::clamp(at[1], std::min(page.top, page.bottom + h), page.top);
    return at;
  };
  std::vector<std::array<double, 2>> places{first};
  for (const std::array<double, 2>& at : RimPlaces(w, h)) places.push_back(at);
  constexpr int kGrid = 12;
  constexpr double kReach = 3 * kNetRadius;
  for (int i = -kGrid; i <= kGrid; ++i)
    for (int j = -kGrid; j <= kGrid; ++j)
      places.push_back({kReach * i / kGrid - w / 2, kReach * j / kGrid + h / 2});
  std::array<double, 2> best = onPaper(first);
  double least = std::numeric_limits<double>::infinity();
  for (const std::array<double, 2>& place : places) {
    const std::array<double, 2> at = onPaper(place);
    const double covered = Overlap(s, {at[0], at[1], at[0] + w, at[1] - h}, own);
    if (covered < least) {
      least = covered;
      best = at;
    }
  }
  return {best, least};
}

// Where a text w by h units of net `own` that found no clear room stands:
// where it covers least, and whether it stands clear there after all.
struct Fallback {
  std::array<double, 2> at;
  bool clear;
};

Fallback StandWhereLeast(const Surface& s, double w, double h, int own,
                         std::array<double, 2> first) {
  const LeastPlace least = LeastOverlapOf(s, w, h, own, first);
  const std::array<double, 2>& at = least.at;
  return {at, least.covered <= 0 && Fits(s, {at[0], at[1], at[0] + w, at[1] - h}, own)};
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
// else anywhere about its rim; `onlyThere`, it is tried at its place alone.
// One that does not move (a count) stays at its place, unless that lies
// nearer another plot or on its room. None where the page has no place for
// it by its net.
std::optional<std::array<double, 2>> SettleMark(const Surface& s, int own, double x, double top,
                                                double w, double h, bool moves,
                                                bool onlyThere = false) {
  const PageEdges page = PaperOf(s);
  x = std::clamp(x, page.left, std::max(page.left, page.right - w));
  top = std::clamp(top, std::min(page.top, page.bottom + h), page.top);
  const Box there{x, top, x + w, top - h};
  const bool stays = moves ? WhatMeets(s, there, own).free && OnOwnGround(s, there, own)
                           : ThePage().nets.size() < 2 ||
                                 (!MeetsOtherPlots(s, there, own) && OnOwnGround(s, there, own));
  if (stays) return std::array<double, 2>{x, top};
  if (onlyThere) return std::nullopt;
  for (const TextArea area : {TextArea::Above, TextArea::Left, TextArea::Beside, TextArea::Below}) {
    const Column c = FirstColumn(s, area, kStatisticsX, w, kNetRadius);
    const std::vector<double> tops = FreeLines(s, c, w, h, 1, own);
    if (!tops.empty()) return std::array<double, 2>{c.x, tops.front()};
  }
  return PlaceBlock(s, w, h, own);
}

// The count or the fabric name of net `index`, placed before any plot's
// texts, counts before fabric names: a count stands at its place, on the
// paper; a fabric name there too where that is free, at the largest size
// that stands there or, where another place holds it more than a few steps
// larger, there. One without clear room by its net stands where it overlaps
// least. The page keeps its font.
enum class NetText { Count, Fabric };

void ReserveNetText(Surface& s, int index, NetText which) {
  const AppState& app = App();
  const FontTable& fonts = app.settings.gFonts;
  const int32_t plot = ThePage().nets[static_cast<std::size_t>(index)].plot;
  const PlotRecord& r = app.plots.gPlotData(plot);
  const bool rose = r.PlotType >= PlotType::kRose;
  const FontSpec kept = s.Font();
  // The text's box at (x, top) stands on the page as a mark of the net; its
  // top left in device pixels.
  const auto stand = [&s, index](double x, double top, double w, double h) {
    ThePage().marks.push_back(MarkOf(s, PageMark::Kind::Mark, index, {x, top, x + w, top - h}));
    return std::array<double, 2>{s.DeviceX(x), s.DeviceY(top)};
  };
  if (which == NetText::Count && r.ViewOptions[kCountView] != 0) {
    // A rose's count at its foot; a stereonet's centred on x = -600 in the
    // lower left of the net.
    const std::string text = rose ? IntText(r.NumData) + " Data" : CountLabelCaption(plot, r);
    s.SetFont(fonts[rose ? kLegendFont : kStatsFont]);
    const double w = std::fabs(s.TextWidth(text)), h = std::fabs(s.TextHeight(text));
    const std::array<double, 2> place{rose ? -700.0 : -(w / 2 + 600), kCountY};
    std::optional<std::array<double, 2>> at = SettleMark(s, index, place[0], place[1], w, h, false);
    if (at) {
      StandsClear(index, PlotText::Count, true, 1);
    } else {
      const Fallback fallback = StandWhereLeast(s, w, h, index, place);
      at = fallback.at;
      StandsWhereLeast(index, PlotText::Count, fallback.clear, 1, true);
    }
    ThePage().nets[static_cast<std::size_t>(index)].countAt = stand((*at)[0], (*at)[1], w, h);
  }
  const std::string fabric = FabricBoxText(plot, r);
  const auto window = WindowOf(plot);
  const bool fabricShown = rose && window ? window->fabricShown : r.ViewOptions[kFabricView] != 0;
  if (which == NetText::Fabric && fabricShown && !fabric.empty()) {
    FontSpec font = fonts[kFabricFont];
    const std::vector<float> sizes = SizesOf(font.size, index, PlotText::Fabric);
    double w = 0, h = 0;
    // At size i: its measures, and its own place: centred a little above a
    // rose; on a net's rim, ending 40 units left of the north tick.
    const auto measure = [&](std::size_t i) {
      font.size = sizes[i];
      s.SetFont(font);
      w = std::fabs(s.TextWidth(fabric));
      h = std::fabs(s.TextHeight(fabric));
      if (!rose) return std::array<double, 2>{-w - 40, kFabricBaseY + h};
      const double m = RoundToInt16(s.TextHeight("M")).value_or(0);
      return std::array<double, 2>{-w / 2, kRoseFabricY - m / 3};
    };
    std::optional<std::array<double, 2>> at;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < sizes.size() && !at; ++i) {
      const std::array<double, 2> place = measure(i);
      at = SettleMark(s, index, place[0], place[1], w, h, true);
      chosen = i;
      if (!at || SettleMark(s, index, place[0], place[1], w, h, true, true)) continue;
      // Moved from its place: there a little smaller, where that holds it.
      for (std::size_t j = i + 1; j < sizes.size() && j <= i + kBesideSteps; ++j) {
        const std::array<double, 2> own = measure(j);
        if (const auto there = SettleMark(s, index, own[0], own[1], w, h, true, true)) {
          at = there;
          chosen = j;
          break;
        }
      }
    }
    const std::array<double, 2> place = measure(chosen);
    const double share = ShareOf(sizes[chosen], fonts[kFabricFont].size);
    if (at) {
      StandsClear(index, PlotText::Fabric, chosen == 0, share);
    } else {
      const Fallback fallback = StandWhereLeast(s, w, h, index, place);
      at = fallback.at;
      StandsWhereLeast(index, PlotText::Fabric, fallback.clear, share);
    }
    PrintedNet& net = ThePage().nets[static_cast<std::size_t>(index)];
    net.fabricAt = stand((*at)[0], (*at)[1], w, h);
    net.fabricSize = sizes[chosen];
  }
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

// The legend stands beside the net where the page holds it free: at its own
// place, else as near the rim as it may stand there; where neither holds
// it, it is moved below, left of or above the net, where the texts that
// follow it then begin after it, else anywhere about the rim, whole. It is
// printed at the largest size a place by its net holds, beside the net where
// that holds it at most a few steps smaller. A page without clear room for
// it by its net even at the smallest size has it where it overlaps least.
void PlaceLegend(Surface& s, int own) {
  StereonetState& stereonet = App().stereonet;
  PrintState& state = App().print;
  std::vector<PageMark>& marks = ThePage().marks;
  const float size = App().settings.gFonts[kLegendFont].size;
  std::vector<double> scales;
  for (const float shared : SizesOf(size, own, PlotText::Legend)) scales.push_back(shared / size);
  // Tried away from the net, it leaves the room by the net to the texts
  // that follow it.
  const bool away = TrialOf(own).legendAway;

  // The legend's box at scale i where it is drawn at its own place.
  const auto probe = [&](std::size_t i) -> std::optional<Box> {
    stereonet.printedLegendScale = scales[i];
    ExtentPage page(s);
    {
      const PrinterPageSwap swap(page);
      DrawPlotLegend();
    }
    if (!page.Drawn()) return std::nullopt;
    return Box{page.Left(), page.Top(), page.Right(), page.Bottom()};
  };
  struct Spot {
    double x, top;
    TextArea area;
    bool own;  // at its own place
  };
  const auto spotFor = [&](const Box& there, bool besideOnly) -> std::optional<Spot> {
    const double width = there.right - there.left;
    const double height = there.top - there.bottom;
    if (away) {
      if (besideOnly) return std::nullopt;
      if (const auto at = PlaceBlock(s, width, height, own, true))
        return Spot{(*at)[0], (*at)[1], TextArea::Around, false};
      return std::nullopt;
    }
    if (Fits(s, there, own)) return Spot{there.left, there.top, TextArea::Beside, true};
    if (const auto at = PlaceBeside(s, width, height, there.top, own))
      return Spot{(*at)[0], (*at)[1], TextArea::Beside, false};
    if (besideOnly) return std::nullopt;
    for (const TextArea area : {TextArea::Below, TextArea::Left, TextArea::Above}) {
      const Column c = FirstColumn(s, area, 0, width, kNetRadius);
      const std::vector<double> tops = FreeLines(s, c, width, height, 1, own);
      if (!tops.empty()) return Spot{c.x, tops.front(), area, false};
    }
    if (const auto at = PlaceBlock(s, width, height, own))
      return Spot{(*at)[0], (*at)[1], TextArea::Around, false};
    return std::nullopt;
  };

  std::optional<Box> there = probe(0);
  if (!there) return;
  std::optional<Spot> spot;
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < scales.size() && !spot; ++i) {
    if (i > 0) there = probe(i);
    if (!there) return;
    spot = spotFor(*there, false);
    chosen = i;
    if (!spot || spot->area == TextArea::Beside) continue;
    for (std::size_t j = i + 1; j < scales.size() && j <= i + kBesideSteps; ++j) {
      const std::optional<Box> smaller = probe(j);
      if (!smaller) break;
      if (const auto beside = spotFor(*smaller, true)) {
        spot = beside;
        there = smaller;
        chosen = j;
        break;
      }
    }
  }
  if (!spot) {
    chosen = scales.size() - 1;
    there = probe(chosen);
    if (!there) return;
    const Fallback fallback = StandWhereLeast(
        s, there->right - there->left, there->top - there->bottom, own, {there->left, there->top});
    spot = Spot{fallback.at[0], fallback.at[1], TextArea::Around, false};
    StandsWhereLeast(own, PlotText::Legend, fallback.clear, scales[chosen]);
  } else {
    StandsClear(own, PlotText::Legend, chosen == 0, scales[chosen]);
  }
  stereonet.printedLegendScale = scales[chosen];
  const double width = there->right - there->left;
  const double height = there->top - there->bottom;
  if (spot->own) {
    state.legendBeside = {there->left, there->top, there->right, there->bottom};
  } else {
    stereonet.printedLegendShiftX = spot->x - there->left;
    stereonet.printedLegendShiftY = spot->top - there->top;
  }
  marks.push_back(MarkOf(s, PageMark::Kind::Text, own,
                         {spot->x, spot->top, spot->x + width, spot->top - height}));
  if (spot->area == TextArea::Beside && !spot->own) state.nextLineBeside = spot->top - height;
  if (spot->area == TextArea::Below) state.nextLineBelow = spot->top - height;
  if (spot->area == TextArea::Left) state.nextLineLeft = spot->top - height;
  if (spot->area == TextArea::Above) state.nextLineAbove = spot->top;
}

// Lines of text beside the net at x, from the current line, where the page
// holds them free and whole: beside the net, else below it, left of it or
// above it, else as a block anywhere about its rim, never over a net, its
// ticks or another text, nor off the paper, nor nearer another plot. They are
// printed at the largest size a place by the net holds them at, beside the
// net where that holds them at most a few steps smaller. Where no place holds
// them whole at any size, they stand in columns side by side, and at last
// the lines are cut at their blanks. A text is never split between places:
// where even that finds no clear place, it stands at the smallest size where
// it overlaps least. Texts that stand in the same place follow one another
// there.
void PrintLinesOnPage(Surface& s, const std::vector<std::string>& lines, double x, PlotText which,
                      const std::vector<std::vector<std::string>>& wider = {}) {
  if (lines.empty()) return;
  const int own = NetOnPage(s);
  const double currentY = s.CurrentY();
  const FontSpec font = s.Font();
  const std::vector<float> sizes = SizesOf(font.size, own, which);

  Layout best;
  std::vector<std::string> bestLines = lines;
  std::size_t chosen = 0;
  const auto attempt = [&](std::size_t i, const std::vector<std::string>& text, bool sideBySide,
                           bool besideOnly) {
    FontSpec smaller = font;
    smaller.size = sizes[i];
    s.SetFont(smaller);
    Layout layout = LayOut(s, text, x, currentY, own, sideBySide, besideOnly);
    if (!layout.complete) return false;
    best = std::move(layout);
    bestLines = text;
    chosen = i;
    return true;
  };
  // The lines as they are, else in wider lines, at each size.
  const auto inOneColumn = [&](std::size_t i, bool besideOnly) {
    if (attempt(i, lines, false, besideOnly)) return true;
    return std::any_of(wider.begin(), wider.end(), [&](const std::vector<std::string>& text) {
      return attempt(i, text, false, besideOnly);
    });
  };
  bool done = false;
  for (std::size_t i = 0; i < sizes.size() && !done; ++i) done = inOneColumn(i, false);
  if (done && !best.Beside()) {
    const std::size_t largest = chosen;
    for (std::size_t j = largest + 1; j < sizes.size() && j <= largest + kBesideSteps; ++j)
      if (inOneColumn(j, true)) break;
  }
  for (std::size_t i = 0; i < sizes.size() && !done; ++i) done = attempt(i, lines, true, false);
  // Cut at their blanks into one column, a little narrower at a time and at
  // each size before the next cut, so that as few lines as may be are cut.
  constexpr double kNarrower = 0.8;
  for (double share = kNarrower; !done; share *= kNarrower) {
    bool narrower = false;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      FontSpec smaller = font;
      smaller.size = sizes[i];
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
      done = cut.size() > lines.size() && attempt(i, cut, false, false);
      if (done) break;
    }
    if (!narrower) break;
  }
  if (done) {
    StandsClear(own, which, chosen == 0, ShareOf(sizes[chosen], font.size));
  } else {
    // At the smallest size, one line under the other, where they cover least.
    chosen = sizes.size() - 1;
    FontSpec smallest = font;
    smallest.size = sizes[chosen];
    s.SetFont(smallest);
    const double lineHeight = std::fabs(s.TextHeight());
    std::optional<LeastPlace> least;
    double widest = 0;
    std::vector<std::vector<std::string>> shapes{lines};
    shapes.insert(shapes.end(), wider.begin(), wider.end());
    for (const std::vector<std::string>& shape : shapes) {
      double width = 0;
      for (const std::string& line : shape) width = std::max(width, std::fabs(s.TextWidth(line)));
      const LeastPlace place = LeastOverlapOf(
          s, width, static_cast<double>(shape.size()) * lineHeight, own, {x, currentY});
      if (least && place.covered >= least->covered) continue;
      least = place;
      bestLines = shape;
      widest = width;
    }
    best.lines.clear();
    const auto [left, top] = least->at;
    for (std::size_t i = 0; i < bestLines.size(); ++i)
      best.lines.push_back({i, TextArea::Around, left, top - static_cast<double>(i) * lineHeight});
    const double share = ShareOf(sizes[chosen], font.size);
    const double height = static_cast<double>(bestLines.size()) * lineHeight;
    StandsWhereLeast(own, which,
                     least->covered <= 0 && Fits(s, {left, top, left + widest, top - height}, own),
                     share);
  }

  FontSpec printed = font;
  printed.size = sizes[chosen];
  s.SetFont(printed);
  const double lineHeight = std::fabs(s.TextHeight());
  PrintState& state = App().print;
  std::vector<PageMark>& marks = ThePage().marks;
  // The text stands as one block: nothing comes between its lines.
  std::optional<PageMark> whole;
  for (const Placed& p : best.lines) {
    const std::string& line = bestLines[p.line];
    s.SetCurrentX(p.x);
    s.SetCurrentY(p.top);
    s.Print(line);
    const double bottom = p.top - lineHeight;
    marks.push_back(MarkOf(s, PageMark::Kind::Text, own,
                           {p.x, p.top, p.x + std::fabs(s.TextWidth(line)), bottom}));
    if (!whole) whole = marks.back();
    whole->left = std::min(whole->left, marks.back().left);
    whole->top = std::min(whole->top, marks.back().top);
    whole->right = std::max(whole->right, marks.back().right);
    whole->bottom = std::max(whole->bottom, marks.back().bottom);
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
  if (whole) marks.push_back(*whole);
  s.SetFont(font);
}

// The fabric name's font, at the size the page gave it where it was placed.
void UseFabricFont(Surface& s, const PrintedNet& net) {
  UseFont(s, kFabricFont);
  if (!net.fabricAt) return;
  FontSpec font = s.Font();
  font.size = net.fabricSize;
  s.SetFont(font);
}

void PrintStereonetTexts(Surface& s, int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  const PrintedNet net = ThePage().nets[static_cast<std::size_t>(NetOnPage(s))];
  if (r.ViewOptions[kFabricView] != 0) {
    UseFabricFont(s, net);
    const std::string text = FabricBoxText(plot, r);
    PlaceAt(s, net.fabricAt, -s.TextWidth(text) - 40, kFabricBaseY - s.TextHeight(text));
    s.Print(text);
  }
  if (r.ViewOptions[kDescriptionView] != 0) {
    UseFont(s, kGeneralFont);
    const std::string text = DescriptionBoxText(plot, r);
    std::vector<std::vector<std::string>> wider;
    if (s.TextWidth(text) <= kDescriptionWidth) {
      PrintLinesOnPage(s, PrintedLines(text), kDescriptionX, PlotText::Description, wider);
    } else {
      // Where the page has no room for its column, it may stand in wider
      // lines, as in the margin above or below a net.
      const int length = LineLength(s, kDescriptionWidth, text.size());
      for (const int times : {2, 3, 4, 6})
        wider.push_back(PrintedLines(WrapWords(text, length * times)));
      PrintLinesOnPage(s, PrintedLines(WrapWords(text, length)), kDescriptionX,
                       PlotText::Description, wider);
    }
  }
  if (r.ViewOptions[kCountView] != 0) {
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

std::vector<UnclearTexts> PrintPlotsOnPage(Surface& page, const std::vector<PlacedPlot>& plots) {
  // What stands on the page lasts the page, however the printing ends.
  class PageOfPlots {
   public:
    PageOfPlots() {
      App().print.printedPage = {};
      App().print.textOutcomes.clear();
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
  };

  // The page is first laid out on a page that prints nothing, as often as the
  // search for its texts' sizes asks; then it is printed as last laid out.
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
    const int lastStep =
        TextSizeSearch::StepOf(std::min(1.0, static_cast<double>(kSmallestPoints / largest)));
    std::map<int32_t, TextSizeSearch> searches;
    for (const PlacedPlot& p : plots) searches.emplace(p.plot, TextSizeSearch(lastStep));
    for (;;) {
      printPage(dry);
      bool again = false;
      for (auto& [plot, search] : searches) {
        search.Next(App().print.textOutcomes[plot], trials[plot]);
        again = again || !search.Done();
      }
      if (!again) break;
    }
  }
  printPage(page);
  std::vector<UnclearTexts> unclear;
  for (const PlacedPlot& p : plots) {
    const PrintState::TextOutcome& o = App().print.textOutcomes[p.plot];
    UnclearTexts texts{p.plot, {}};
    for (std::size_t i = 0; i < kPlotTexts; ++i)
      if (o.unclear[i]) texts.texts.push_back(static_cast<PlotText>(i));
    const bool listed = std::any_of(unclear.begin(), unclear.end(),
                                    [&p](const UnclearTexts& u) { return u.plot == p.plot; });
    if (!texts.texts.empty() && !listed) unclear.push_back(std::move(texts));
  }
  return unclear;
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

  if (r->ViewOptions[kCountView] != 0) {
    UseFont(s, kLegendFont);
    PlaceAt(s, net.countAt, -700, kCountY);
    s.Print(IntText(r->NumData) + " Data");
  }

  const std::string fabric = FabricBoxText(plot, *r);
  if ((window ? window->fabricShown : r->ViewOptions[kFabricView] != 0) && !fabric.empty()) {
    UseFabricFont(s, net);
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
    PrintLinesOnPage(s, lines, kRoseDescriptionX, PlotText::Description);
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
  PrintLinesOnPage(s, PrintedLines(StatisticsBoxText(plot, box)), kStatisticsX,
                   PlotText::Statistics);
}

}  // namespace tv
