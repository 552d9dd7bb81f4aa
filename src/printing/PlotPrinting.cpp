#include "printing/PlotPrinting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AppState.h"
#include "density/Progress.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/Surface.h"
#include "printing/PagePlaces.h"
#include "printing/PrinterScale.h"
#include "printing/TextSizeSearch.h"
#include "replot/Replot.h"
#include "rose/RosePlot.h"
#include "rose/RoseScale.h"
#include "stereonet/DrawTarget.h"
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

// A font as bytes, for keys of what was measured in it.
std::string FontBytes(const FontSpec& f) {
  const int16_t flags[] = {f.bold, f.italic, f.underline, f.strikethrough, f.weight};
  std::string bytes(reinterpret_cast<const char*>(&f.size), sizeof f.size);
  bytes.append(reinterpret_cast<const char*>(flags), sizeof flags);
  bytes += f.name;
  return bytes;
}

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

// Whether a line is a rule of underscores, which heads a part of the
// statistics.
bool IsRule(const std::string& line) {
  return line.size() > 1 && line.find_first_not_of('_') == std::string::npos;
}

// For each of a statistics text's lines as PrintedLines gives them, whether
// it begins a unit that no column side by side cuts inside: a line with its
// value, a table (its header lines and rows, which hold tabs), a heading
// ending in a colon with what it heads, a rule with the line under it. A
// line that begins with a blank, a tab, "(" or "[" goes on from the line
// before (a variance under its mean, a note in brackets), as do a line of
// tabs under one and the line under a rule or a heading; a line after an
// empty line begins a unit.
std::vector<bool> UnitStarts(const std::string& text) {
  std::vector<bool> starts;
  std::string before;
  bool empty = false;  // an empty line since the line before
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    // CR LF is one line end.
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (line.empty()) {
      empty = !starts.empty();
      continue;
    }
    const bool tabs = line.find('\t') != std::string::npos;
    const bool goesOn =
        !starts.empty() && !empty && !IsRule(line) &&
        (std::string(" \t([").find(line.front()) != std::string::npos || IsRule(before) ||
         before.back() == ':' || (tabs && before.find('\t') != std::string::npos));
    starts.push_back(!goesOn);
    before = line;
    empty = false;
  }
  return starts;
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

// How a text stands where it was placed: at what share of its font's size
// and whether at the largest it was allowed; clear of everything or not, and
// where clear, whether in a column of one or two words a line and whether
// with lines cut that it holds whole.
struct Standing {
  double share = 1;
  bool atMost = true, clear = true, inColumn = false, cut = false;
};

// Notes how a text of net `own` stands, its lines in `boxes`, before they
// stand on the page: what its place was chosen for, and what the page shows
// of it, whether it overlaps and by which plot most of it stands.
void Stands(const Surface& s, int own, PlotText which, const Standing& how,
            const std::vector<Box>& boxes) {
  PrintState::TextOutcome& o = OutcomeOf(own);
  const auto i = static_cast<std::size_t>(which);
  o.present[i] = true;
  o.atMost[i] = how.clear && how.atMost;
  o.share[i] = how.share;
  o.unclear[i] = !how.clear;
  o.inColumn[i] = how.clear && how.inColumn;
  o.cut[i] = how.clear && how.cut;
  // A layout tried on a page that prints nothing tells the search for the
  // sizes only how the text stands; what the page shows of it is the printed
  // page's.
  if (App().stereonet.printTrial) {
    o.offGround[i] = how.clear && PartlyOffOwnGround(s, boxes, own);
    o.overlaps[i] = false;
    o.standsBy[i] = false;
    o.byOther[i] = ByOtherPlot{};
    return;
  }
  const Whereabouts where = WhereStands(s, boxes, own, which == PlotText::Count);
  o.offGround[i] = how.clear && where.partlyOff;
  o.overlaps[i] = !how.clear && where.meets;
  o.standsBy[i] = where.by.has_value();
  o.byOther[i] = where.by
                     ? ByOtherPlot{ThePage().nets[static_cast<std::size_t>(where.by->net)].plot,
                                   where.by->side}
                     : ByOtherPlot{};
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

// Runs a search for a text's place on its own plot's ground and, where that
// finds none, on any ground where the text meets nothing; whether either found
// one. Where the text then stands is measured once it is placed (Stands).
template <typename Search>
bool OnOwnGroundElseAny(Search search) {
  if (search()) return true;
  const AnyGround any;
  return search();
}

// The count or the fabric name of net `index`, placed before any plot's
// texts, counts before fabric names: a count stands at its place, on the
// paper; a fabric name there too where that is free, else elsewhere above
// the net, at the largest size a place there holds it at, else elsewhere by
// the net, never where it would read as the title of the net below. One
// without clear room by its net stands where it overlaps least. The page
// keeps its font.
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
  const auto stand = [&s, index, which](double x, double top, double w, double h) {
    ThePage().marks.push_back(TextMark(s, PageMark::Kind::Mark, index, {x, top, x + w, top - h}));
    ThePage().marks.back().label = which == NetText::Count;
    ThePage().texts.push_back(ThePage().marks.back());
    return std::array<double, 2>{s.DeviceX(x), s.DeviceY(top)};
  };
  if (which == NetText::Count && r.ViewOptions[kCountView] != 0) {
    // A rose's count at its foot; a stereonet's centred on x = -600 in the
    // lower left of the net.
    const std::string text = rose ? IntText(r.NumData) + " Data" : CountLabelCaption(plot, r);
    s.SetFont(fonts[rose ? kLegendFont : kStatsFont]);
    const double w = std::fabs(s.TextWidth(text)), h = std::fabs(s.TextHeight(text));
    const std::array<double, 2> place{rose ? -700.0 : -(w / 2 + 600), kCountY};
    std::optional<std::array<double, 2>> at;
    const bool found = OnOwnGroundElseAny([&] {
      at = SettleMark(s, index, place[0], place[1], w, h);
      return at.has_value();
    });
    Standing how;
    if (!found) {
      const Fallback fallback = StandWhereLeast(s, w, h, index, place);
      at = fallback.at;
      how.clear = fallback.clear;
    }
    Stands(s, index, PlotText::Count, how, {{(*at)[0], (*at)[1], (*at)[0] + w, (*at)[1] - h}});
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
    std::size_t chosen = sizes.size() - 1;
    const bool found = OnOwnGroundElseAny([&] {
      for (const bool aboveOnly : {true, false})
        for (std::size_t i = 0; i < sizes.size(); ++i) {
          const std::array<double, 2> place = measure(i);
          at = SettleTitle(s, index, place[0], place[1], w, h, aboveOnly);
          if (!at) continue;
          chosen = i;
          return true;
        }
      return false;
    });
    const std::array<double, 2> place = measure(chosen);
    Standing how{.share = ShareOf(sizes[chosen], fonts[kFabricFont].size), .atMost = chosen == 0};
    if (!found) {
      const Fallback fallback = StandWhereLeast(s, w, h, index, place);
      at = fallback.at;
      how.clear = fallback.clear;
    }
    Stands(s, index, PlotText::Fabric, how, {{(*at)[0], (*at)[1], (*at)[0] + w, (*at)[1] - h}});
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
  // Each text drawn on it, where it stands.
  const std::vector<tv::Box>& Texts() const { return texts_; }
  // Each shape drawn on it from now on (a symbol, a line), the box about it
  // with the pen: a page of plots draws too many to keep.
  void KeepShapes() { keepShapes_ = true; }
  const std::vector<tv::Box>& Shapes() const { return shapes_; }
  double Left() const { return left_; }
  double Right() const { return right_; }
  double Top() const { return top_; }
  double Bottom() const { return bottom_; }

 protected:
  void RenderCls() override {}
  void RenderPoint(double x, double y, Rgb) override { AddShape({Round(x, y, 0)}); }
  void RenderLine(double x1, double y1, double x2, double y2, Rgb) override {
    AddShape({Round(x1, y1, 0), Round(x2, y2, 0)});
  }
  void RenderBox(double x1, double y1, double x2, double y2, Rgb, bool) override {
    RenderLine(x1, y1, x2, y2, 0);
  }
  void RenderCircle(double cx, double cy, double r, Rgb) override { AddShape({Round(cx, cy, r)}); }
  void RenderEllipse(double cx, double cy, double rx, double ry, Rgb) override {
    AddShape({Round(cx - rx, cy, 0), Round(cx + rx, cy, 0), Round(cx, cy - ry, 0),
              Round(cx, cy + ry, 0)});
  }
  void RenderArc(double cx, double cy, double r, double, double, double, Rgb, bool) override {
    AddShape({Round(cx, cy, r)});
  }
  void RenderText(double x, double y, const std::string& text, bool) override {
    const double x2 = x + TextWidth(text), y2 = y + TextHeight();
    Add(x, y);
    Add(x2, y2);
    texts_.push_back({std::min(x, x2), std::max(y, y2), std::max(x, x2), std::min(y, y2)});
  }
  // A layout measures the same lines again and again, and the page's own
  // measure is slow: each is taken once, for the font and the page's scale.
  double MeasureTextWidth(const std::string& text) const override {
    ScalePage();
    Measures& now = MeasuresNow();
    if (const auto it = now.widths.find(text); it != now.widths.end()) return it->second;
    const double width =
        MeasuredIn(page_, Font(), [&text](Surface& on) { return on.TextWidth(text); });
    now.widths.emplace(text, width);
    return width;
  }
  double MeasureTextHeight() const override {
    ScalePage();
    Measures& now = MeasuresNow();
    if (!now.height) now.height = LineHeightIn(page_, Font());
    return *now.height;
  }

 private:
  void Add(double x, double y) {
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    bottom_ = std::min(bottom_, y);
    top_ = std::max(top_, y);
  }
  // The box about a shape of radius r (measured along x, round on the
  // device) with the pen's width about it.
  tv::Box Round(double x, double y, double r) const {
    const double pen = DrawWidth() / 2.0;
    const double rx = std::fabs(r + pen / PixelsPerUnitX());
    const double ry = std::fabs((r * PixelsPerUnitX() + pen) / PixelsPerUnitY());
    return {x - rx, y + ry, x + rx, y - ry};
  }
  // A shape drawn: the box about its parts.
  void AddShape(std::initializer_list<tv::Box> parts) {
    tv::Box whole = *parts.begin();
    for (const tv::Box& b : parts) {
      whole = {std::min(whole.left, b.left), std::max(whole.top, b.top),
               std::max(whole.right, b.right), std::min(whole.bottom, b.bottom)};
    }
    Add(whole.left, whole.bottom);
    Add(whole.right, whole.top);
    if (keepShapes_) shapes_.push_back(whole);
  }

  // The page measures in these units while this one stands for it.
  void ScalePage() const {
    if (page_.ScaleLeft() == ScaleLeft() && page_.ScaleTop() == ScaleTop() &&
        page_.ScaleWidth() == ScaleWidth() && page_.ScaleHeight() == ScaleHeight())
      return;
    page_.Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + ScaleHeight());
  }

  // What a measure on the page depends on besides the text: the font and the
  // page's scale, as bytes.
  std::string MeasureKey() const {
    const double scale[] = {page_.ScaleLeft(), page_.ScaleTop(), page_.ScaleWidth(),
                            page_.ScaleHeight()};
    std::string key(reinterpret_cast<const char*>(scale), sizeof scale);
    key += FontBytes(Font());
    key += '\0';
    return key;
  }

  // What was measured in one font at one scale of the page.
  struct Measures {
    FontSpec font;
    std::array<double, 4> scale{};
    std::unordered_map<std::string, double> widths;
    std::optional<double> height;
  };
  // The measures of the font and scale now, found by their key only when
  // either changed since the last measure.
  Measures& MeasuresNow() const {
    const FontSpec& f = Font();
    const std::array<double, 4> scale{page_.ScaleLeft(), page_.ScaleTop(), page_.ScaleWidth(),
                                      page_.ScaleHeight()};
    const auto same = [&](const Measures& m) {
      return std::bit_cast<uint32_t>(m.font.size) == std::bit_cast<uint32_t>(f.size) &&
             m.font.bold == f.bold && m.font.italic == f.italic &&
             m.font.underline == f.underline && m.font.strikethrough == f.strikethrough &&
             m.font.weight == f.weight && m.font.name == f.name &&
             std::equal(scale.begin(), scale.end(), m.scale.begin(), [](double a, double b) {
               return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
             });
    };
    if (last_ && same(*last_)) return *last_;
    Measures& m = measured_[MeasureKey()];
    m.font = f;
    m.scale = scale;
    last_ = &m;
    return m;
  }

  Surface& page_;
  mutable std::unordered_map<std::string, Measures> measured_;
  mutable Measures* last_ = nullptr;
  std::vector<tv::Box> texts_;
  bool keepShapes_ = false;
  std::vector<tv::Box> shapes_;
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

  // The legend's box at scale i where it is drawn at its own place, and
  // the lines of its texts and its symbols there.
  std::vector<std::vector<Box>> linesAt(scales.size()), shapesAt(scales.size());
  const auto probe = [&](std::size_t i) -> std::optional<Box> {
    stereonet.printedLegendScale = scales[i];
    ExtentPage page(s);
    page.KeepShapes();
    {
      const PrinterPageSwap swap(page);
      DrawPlotLegend();
    }
    if (!page.Drawn()) return std::nullopt;
    linesAt[i] = page.Texts();
    shapesAt[i] = page.Shapes();
    return Box{page.Left(), page.Top(), page.Right(), page.Bottom()};
  };
  struct Spot {
    double x, top;
    TextArea area;
    bool own;  // at its own place
  };
  const auto spotFor = [&](const Box& there) -> std::optional<Spot> {
    const double width = there.right - there.left;
    const double height = there.top - there.bottom;
    if (away) {
      if (const auto at = PlaceBlock(s, width, height, own, true))
        return Spot{(*at)[0], (*at)[1], TextArea::Around, false};
      return std::nullopt;
    }
    if (Fits(s, there, own)) return Spot{there.left, there.top, TextArea::Beside, true};
    if (const auto at = PlaceBeside(s, width, height, there.top, own))
      return Spot{(*at)[0], (*at)[1], TextArea::Beside, false};
    for (const TextArea area : {TextArea::Below, TextArea::Left, TextArea::Above}) {
      const Column c = FirstColumn(s, area, 0, width, kNetRadius);
      const std::vector<double> tops = FreeLines(s, c, width, height, 1, own);
      if (!tops.empty()) return Spot{c.x, tops.front(), area, false};
    }
    if (const auto at = PlaceBlock(s, width, height, own))
      return Spot{(*at)[0], (*at)[1], TextArea::Around, false};
    return std::nullopt;
  };

  // Each scale drawn once, when first asked for.
  std::vector<std::optional<std::optional<Box>>> probed(scales.size());
  const auto boxAt = [&](std::size_t i) {
    if (!probed[i]) probed[i] = probe(i);
    return *probed[i];
  };
  if (!boxAt(0)) return;
  // The page measures the legend's room from its own texts in its font.
  const FontSpec kept = s.Font();
  const auto useScale = [&](std::size_t i) {
    stereonet.printedLegendScale = scales[i];
    s.SetFont(PrinterLegendFont());
  };
  std::optional<Box> there;
  std::optional<Spot> spot;
  std::size_t chosen = scales.size() - 1;
  const bool found = OnOwnGroundElseAny([&] {
    for (std::size_t i = 0; i < scales.size(); ++i) {
      there = boxAt(i);
      if (!there) continue;
      useScale(i);
      if (!(spot = spotFor(*there))) continue;
      chosen = i;
      return true;
    }
    return false;
  });
  Standing how{.share = scales[chosen], .atMost = chosen == 0};
  useScale(chosen);
  if (!found) {
    there = boxAt(chosen);
    if (!there) {
      s.SetFont(kept);
      return;
    }
    const Fallback fallback = StandWhereLeast(
        s, there->right - there->left, there->top - there->bottom, own, {there->left, there->top});
    spot = Spot{fallback.at[0], fallback.at[1], TextArea::Around, false};
    how.clear = fallback.clear;
  }
  const double width = there->right - there->left;
  const double height = there->top - there->bottom;
  const Box stands{spot->x, spot->top, spot->x + width, spot->top - height};
  // The page reads the legend by its lines, as it reads any text.
  const auto moved = [&](const std::vector<Box>& boxes) {
    const double dx = spot->x - there->left, dy = spot->top - there->top;
    std::vector<Box> out;
    out.reserve(boxes.size());
    for (const Box& b : boxes)
      out.push_back({b.left + dx, b.top + dy, b.right + dx, b.bottom + dy});
    return out;
  };
  const std::vector<Box> lines = moved(linesAt[chosen]);
  Stands(s, own, PlotText::Legend, how, lines.empty() ? std::vector<Box>{stands} : lines);
  if (spot->own) {
    state.legendBeside = {there->left, there->top, there->right, there->bottom};
  } else {
    stereonet.printedLegendShiftX = spot->x - there->left;
    stereonet.printedLegendShiftY = spot->top - there->top;
  }
  // Its lines and symbols stand on the page, and the legend as one block, so
  // that nothing comes between them and what stands by it is measured
  // against what it prints, not the box about it.
  std::vector<Box> printed = lines;
  for (const Box& b : moved(shapesAt[chosen])) printed.push_back(b);
  for (const Box& b : printed) marks.push_back(TextMark(s, PageMark::Kind::Text, own, b));
  PageMark whole = TextMark(s, PageMark::Kind::Text, own, stands);
  whole.block = !printed.empty();
  marks.push_back(whole);
  ThePage().texts.push_back(whole);
  s.SetFont(kept);
  if (spot->area == TextArea::Beside && !spot->own) state.nextLineBeside = spot->top - height;
  if (spot->area == TextArea::Below) state.nextLineBelow = spot->top - height;
  if (spot->area == TextArea::Left) state.nextLineLeft = spot->top - height;
  if (spot->area == TextArea::Above) state.nextLineAbove = spot->top;
}

// The number of words of a line: of what stands between its blanks, tabs
// and line ends, what holds a letter or a figure (an "=" is no word).
std::size_t WordCount(const std::string& line) {
  std::size_t n = 0;
  bool counted = false;
  for (const char ch : line) {
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      counted = false;
    } else if (!counted && (std::isalnum(static_cast<unsigned char>(ch)) != 0 ||
                            static_cast<unsigned char>(ch) >= 0x80)) {
      ++n;
      counted = true;
    }
  }
  return n;
}

// A line of a label and its value ("Mean Resultant length = 0.57") cut into
// pieces no wider than `width` where it may be: only between words of its
// label, the label's last word kept with the value, every piece of three
// words or more. Each piece keeps the blank it was cut after; a line that
// may not be cut so stands whole.
std::vector<std::string> CutLabelled(const Surface& s, const std::string& line, double width) {
  // Its words, each with the blanks after it, the line's leading blanks with
  // the first.
  std::vector<std::string> words;
  std::size_t pos = line.find_first_not_of(' ');
  if (pos == std::string::npos) return {line};
  std::string lead = line.substr(0, pos);
  while (pos < line.size()) {
    const std::size_t blank = line.find(' ', pos);
    const std::size_t end =
        blank == std::string::npos ? line.size() : line.find_first_not_of(' ', blank);
    words.push_back(lead + line.substr(pos, (end == std::string::npos ? line.size() : end) - pos));
    lead.clear();
    pos = end == std::string::npos ? line.size() : end;
  }
  const auto trimmed = [](std::string w) {
    while (!w.empty() && w.back() == ' ') w.pop_back();
    const std::size_t first = w.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : w.substr(first);
  };
  // The label ends at its first "=" or at a word ending in ":" or "=", and
  // its last word goes with the value: no cut before the word after that.
  std::size_t lastCut = words.size() - 1;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string w = trimmed(words[k]);
    if (w == "=" || w.starts_with('=')) {
      lastCut = k == 0 ? 0 : k - 1;
      break;
    }
    if (w.ends_with(':') || w.ends_with('=')) {
      lastCut = k;
      break;
    }
  }
  constexpr std::size_t kFewestWords = 3;
  const auto wordsIn = [&](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t k = from; k < to; ++k) text += words[k];
    return WordCount(text);
  };
  std::vector<std::string> pieces;
  std::size_t from = 0;
  std::string piece;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string wider = trimmed(piece + words[k]);
    if (!piece.empty() && k <= lastCut && std::fabs(s.TextWidth(wider)) > width &&
        wordsIn(from, k) >= kFewestWords && wordsIn(k, words.size()) >= kFewestWords) {
      pieces.push_back(piece);
      piece.clear();
      from = k;
    }
    piece += words[k];
  }
  pieces.push_back(piece);
  return pieces;
}

// Whether lines cut from a text whose own lines hold `ownLineWords` words
// stand as a column of one or two words a line: two or more of them are
// pieces of an own line the text was cut in (the text's last line aside,
// which holds what is left), and most of those hold two words or fewer, as
// do most of the lines printed: a text whose own lines stand whole but for
// a few cut in two reads in its lines, not as a column. Where each own line
// of a text is cut once, its ends are as short as the cuts make them, and a
// column of them reads as one of cut lines. A line without words within an
// own line that holds some (the empty one a rose's description may begin
// with) is no line of the column.
bool InColumn(const std::vector<std::string>& lines, const std::vector<std::size_t>& ownLineWords) {
  std::vector<std::size_t> cut, printed;
  std::size_t own = 0;
  std::size_t left = ownLineWords.empty() ? 0 : ownLineWords.front();
  bool ownCut = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t n = WordCount(lines[k]);
    if (n == 0 && left > 0) continue;
    if (n > 0 && k + 1 < lines.size()) printed.push_back(n);
    if (n < left) {
      cut.push_back(n);
      left -= n;
      ownCut = true;
    } else {
      if (ownCut && k + 1 < lines.size()) cut.push_back(n);
      ownCut = false;
      ++own;
      left = own < ownLineWords.size() ? ownLineWords[own] : 0;
    }
  }
  constexpr std::size_t kColumnWords = 2;
  if (cut.size() < 2) return false;
  const auto mostAtMost = [](std::vector<std::size_t>& counts) {
    std::sort(counts.begin(), counts.end());
    return counts[counts.size() / 2] <= kColumnWords;
  };
  return mostAtMost(cut) && !printed.empty() && mostAtMost(printed);
}

// A text printed in lines: the shapes it may take at the surface's font,
// its lines as they are first, then any wider; and the words of each of its
// own lines, by which a column of one or two words a line is known.
struct LinesToPrint {
  std::function<std::vector<std::vector<std::string>>(const Surface&)> shapes;
  std::vector<std::size_t> ownLineWords;
  // Lines of a label and its value each, cut only as CutLabelled cuts them
  // and only where no size holds them whole.
  bool labelled = false;
  // For each of its own lines, as they are, whether it begins a unit of the
  // text that no column side by side cuts inside; empty, every line is one.
  std::vector<bool> unitStarts;
  // Where not empty, what the shapes hang on besides the font and the page's
  // scale: they are made once a page for each (ShapesOf).
  std::string shapedFrom;
};

// The shapes of texts made while a page of plots is laid out, by what they
// hang on: the page's search for the sizes of its texts asks for the same
// ones in every layout it tries, and wrapping words measures many. None kept
// otherwise.
using MadeShapes = std::map<std::string, std::vector<std::vector<std::string>>>;
std::optional<MadeShapes>& ShapesMade() {
  static std::optional<MadeShapes> made;
  return made;
}

// A text's shapes at the surface's font, made once a page where it says what
// they hang on.
std::vector<std::vector<std::string>> ShapesOf(const LinesToPrint& text, const Surface& s) {
  std::optional<MadeShapes>& made = ShapesMade();
  if (text.shapedFrom.empty() || !made) return text.shapes(s);
  const double scale[] = {s.ScaleLeft(), s.ScaleTop(), s.ScaleWidth(), s.ScaleHeight()};
  // The surface by its address: the page that prints nothing and the printed
  // page measure alike, but each is asked only of its own.
  const auto on = reinterpret_cast<std::uintptr_t>(&s);
  std::string key(reinterpret_cast<const char*>(scale), sizeof scale);
  key.append(reinterpret_cast<const char*>(&on), sizeof on);
  key += FontBytes(s.Font());
  key += '\0';
  key += text.shapedFrom;
  if (const auto it = made->find(key); it != made->end()) return it->second;
  return made->emplace(std::move(key), text.shapes(s)).first->second;
}

// Lines printed as they are, each one of the text's own.
LinesToPrint AsTheyAre(std::vector<std::string> lines) {
  LinesToPrint text;
  for (const std::string& line : lines) text.ownLineWords.push_back(WordCount(line));
  text.shapes = [lines = std::move(lines)](const Surface&) {
    return std::vector<std::vector<std::string>>{lines};
  };
  return text;
}

// The lines of net `own` printed where they were placed, at the surface's
// font: each stands on the page, and the text as one block, so that nothing
// comes between its lines; the lines of the areas they end go on below them.
void PrintPlaced(Surface& s, const Layout& placed, const std::vector<std::string>& lines, int own) {
  const double lineHeight = std::fabs(s.TextHeight());
  PrintState& state = App().print;
  std::vector<PageMark>& marks = ThePage().marks;
  std::optional<PageMark> whole;
  for (const Placed& p : placed.lines) {
    const std::string& line = lines[p.line];
    s.SetCurrentX(p.x);
    s.SetCurrentY(p.top);
    s.Print(line);
    const double bottom = p.top - lineHeight;
    marks.push_back(TextMark(s, PageMark::Kind::Text, own,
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
  if (!whole) return;
  whole->block = true;
  marks.push_back(*whole);
  ThePage().texts.push_back(*whole);
}

// The most layouts of a page the search for its texts' sizes may ask for:
// one at every step down, again with the legends away from their nets, and
// each of the four sized texts grown again, halving the steps between.
int32_t MostPageLayouts(int lastStep) {
  int32_t halvings = 1;
  while ((1 << halvings) <= lastStep + 1) ++halvings;
  return 2 * (lastStep + 1) + 4 * (halvings + 1);
}

// The boxes of a layout's lines at the surface's font.
std::vector<Box> BoxesOf(const Surface& s, const Layout& layout,
                         const std::vector<std::string>& lines) {
  const double lineHeight = std::fabs(s.TextHeight());
  std::vector<Box> boxes;
  boxes.reserve(layout.lines.size());
  for (const Placed& p : layout.lines)
    boxes.push_back({p.x, p.top, p.x + std::fabs(s.TextWidth(lines[p.line])), p.top - lineHeight});
  return boxes;
}

// A page shows its progress once it has tried this many layouts of texts.
constexpr std::size_t kProgressFromLayouts = 2000;

// How many layouts of a text the page of plots being laid out has tried: the
// measure of its work, by which a long one shows its progress.
std::size_t& LayoutsTried() {
  static std::size_t tried = 0;
  return tried;
}

// Lines of text beside the net at x, from the current line, where the page
// holds them free and whole: beside the net, else below it, left of it or
// above it, else as a block anywhere about its rim, never over a net, its
// ticks or another text, nor off the paper, nor on another plot's ground.
// They are printed at the largest size a place by the net holds them at,
// beside the net where places hold them at the same size. Where no place
// holds them whole at any size, they stand in columns side by side, and at
// last the lines are cut at their blanks (labelled lines only as CutLabelled
// cuts them, and noted so). A text stands in lines where any
// size holds it so, in a column of one or two words a line only where
// nothing else does. Where its own ground has no place for the text,
// it stands where it meets nothing on any ground; a text is never split
// between places: where even that finds no clear place, it stands at the
// smallest size where it overlaps least. Texts that stand in the same place
// follow one another there.
void PrintLinesOnPage(Surface& s, const LinesToPrint& text, double x, PlotText which) {
  const std::vector<std::vector<std::string>> asGiven = ShapesOf(text, s);
  if (asGiven.empty() || asGiven.front().empty()) return;
  const int own = NetOnPage(s);
  const double currentY = s.CurrentY();
  const FontSpec font = s.Font();
  const std::vector<float> sizes = SizesOf(font.size, own, which);
  const auto useSize = [&](std::size_t i) {
    FontSpec sized = font;
    sized.size = sizes[i];
    s.SetFont(sized);
  };
  // The shapes at each size, made when first asked for.
  std::vector<std::optional<std::vector<std::vector<std::string>>>> made(sizes.size());
  const auto shapesAt = [&](std::size_t i) -> const std::vector<std::vector<std::string>>& {
    if (!made[i]) {
      useSize(i);
      made[i] = ShapesOf(text, s);
    }
    return *made[i];
  };

  Layout best;
  std::vector<std::string> bestLines;
  std::size_t chosen = sizes.size() - 1;
  bool cutLines = false;
  const auto attempt = [&](std::size_t i, const std::vector<std::string>& lines, bool sideBySide,
                           bool cut = false) {
    ++LayoutsTried();
    useSize(i);
    Layout layout = LayOut(s, lines, x, currentY, own, sideBySide, text.unitStarts);
    if (!layout.complete) return false;
    best = std::move(layout);
    bestLines = lines;
    chosen = i;
    cutLines = cut;
    return true;
  };
  // Every shape at each size, then the lines as they are in columns side by
  // side, then cut at their blanks into one column, a little narrower at a
  // time and at each size before the next cut, so that as few lines as may be
  // are cut: those that stand in a column of one or two words a line alone
  // where `columns`, else those that do not.
  const auto search = [&](bool columns) {
    const auto shaped = [&](const std::vector<std::string>& lines) {
      return InColumn(lines, text.ownLineWords) == columns;
    };
    // A plot alone on its page has its statistics in columns at a size
    // before any smaller size. Beside other plots, columns at a larger size
    // may take room by the edge of its ground that a neighbour's texts need,
    // which the search for sizes, plot by plot, does not weigh.
    const bool columnsFirst = text.labelled && ThePage().nets.size() == 1;
    const auto sideBySideAt = [&](std::size_t i) {
      const std::vector<std::string>& lines = shapesAt(i).front();
      return shaped(lines) && attempt(i, lines, true);
    };
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      for (const std::vector<std::string>& lines : shapesAt(i))
        if (shaped(lines) && attempt(i, lines, false)) return true;
      if (columnsFirst && sideBySideAt(i)) return true;
    }
    if (!columnsFirst)
      for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sideBySideAt(i)) return true;
    constexpr double kNarrower = 0.8;
    // At each size, the widest line and the longest word, measured once.
    std::vector<std::optional<std::array<double, 2>>> spans(sizes.size());
    for (double share = kNarrower;; share *= kNarrower) {
      bool narrower = false;
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::vector<std::string>& lines = shapesAt(i).front();
        useSize(i);
        if (!spans[i]) {
          double widest = 0, longestWord = 0;
          for (const std::string& line : lines) {
            widest = std::max(widest, std::fabs(s.TextWidth(line)));
            int32_t pos = 1;
            const auto end = static_cast<int32_t>(line.size());
            while (pos <= end)
              longestWord =
                  std::max(longestWord, std::fabs(s.TextWidth(NextToken(pos, line, " "))));
          }
          spans[i] = {widest, longestWord};
        }
        const auto [widest, longestWord] = *spans[i];
        const double width = widest * share;
        if (width < longestWord) continue;
        narrower = true;
        std::vector<std::string> cut;
        for (const std::string& line : lines)
          for (std::string& piece :
               text.labelled ? CutLabelled(s, line, width) : CutAtBlanks(s, line, width))
            cut.push_back(std::move(piece));
        if (cut.size() > lines.size() && shaped(cut) && attempt(i, cut, false, true)) return true;
      }
      if (!narrower) return false;
    }
  };
  bool column = false;
  const bool found = OnOwnGroundElseAny([&] {
    if (search(false)) return true;
    column = search(true);
    return column;
  });
  Standing how{.share = ShareOf(sizes[chosen], font.size),
               .atMost = chosen == 0,
               .inColumn = column,
               .cut = text.labelled && cutLines};
  if (!found) {
    // At the smallest size, one line under the other, where they overlap
    // least.
    chosen = sizes.size() - 1;
    useSize(chosen);
    const double lineHeight = std::fabs(s.TextHeight());
    std::optional<LeastPlace> least;
    for (const std::vector<std::string>& shape : shapesAt(chosen)) {
      // No shape after a clear one is taken.
      if (least && least->clear) break;
      std::vector<double> widths;
      widths.reserve(shape.size());
      for (const std::string& line : shape) widths.push_back(std::fabs(s.TextWidth(line)));
      const LeastPlace place = LeastOverlapOf(s, widths, lineHeight, own, {x, currentY});
      if (least && (least->clear || (!place.clear && place.covered >= least->covered))) continue;
      least = place;
      bestLines = shape;
    }
    best.lines.clear();
    const auto [left, top] = least->at;
    for (std::size_t i = 0; i < bestLines.size(); ++i)
      best.lines.push_back({i, TextArea::Around, left, top - static_cast<double>(i) * lineHeight});
    how = {.share = ShareOf(sizes[chosen], font.size),
           .atMost = false,
           .clear = least->clear,
           .inColumn = InColumn(bestLines, text.ownLineWords)};
  }

  FontSpec printed = font;
  printed.size = sizes[chosen];
  s.SetFont(printed);
  Stands(s, own, which, how, BoxesOf(s, best, bestLines));
  PrintPlaced(s, best, bestLines, own);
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
    LinesToPrint lines;
    for (const std::string& line : PrintedLines(text))
      lines.ownLineWords.push_back(WordCount(line));
    // Wrapped at the size it is printed at; where the page has no room for
    // its column, it may stand in wider lines, as in the margin above or
    // below a net.
    lines.shapedFrom = text;
    lines.shapes = [text](const Surface& at) {
      std::vector<std::vector<std::string>> shapes;
      if (at.TextWidth(text) <= kDescriptionWidth) {
        shapes.push_back(PrintedLines(text));
        return shapes;
      }
      const int length = LineLength(at, kDescriptionWidth, text.size());
      for (const int times : {1, 2, 3, 4, 6}) {
        std::vector<std::string> wrapped = PrintedLines(WrapWords(text, length * times));
        if (shapes.empty() || wrapped != shapes.back()) shapes.push_back(std::move(wrapped));
      }
      return shapes;
    };
    PrintLinesOnPage(s, lines, kDescriptionX, PlotText::Description);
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
  // Called after each plot's texts are laid out.
  std::function<void()> plotDone = [] {};
  const auto printPage = [&plots, &plotDone](Surface& on) {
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
      plotDone();
    }
  };

  // The page is first laid out on a page that prints nothing, as often as the
  // search for its texts' sizes asks; then it is printed as last laid out.
  // The trials and the shapes of texts made last this page, however the
  // printing ends.
  class Trials {
   public:
    Trials() {
      App().print.textTrials.clear();
      ShapesMade().emplace();
    }
    ~Trials() {
      App().print.textTrials.clear();
      ShapesMade().reset();
    }
    Trials(const Trials&) = delete;
    Trials& operator=(const Trials&) = delete;
  };
  const Trials kept;
  std::map<int32_t, PrintState::TextTrial>& trials = App().print.textTrials;
  // A page whose layout takes long shows its progress, plot by plot, over as
  // many layouts as the search may ask for and the page printed at last.
  const auto steps = static_cast<int32_t>(plots.size());
  int32_t mostLayouts = 0, step = 0;
  std::optional<PassProgress> progress;
  plotDone = [&] {
    ++step;
    if (!progress && LayoutsTried() >= kProgressFromLayouts)
      progress.emplace(0, (mostLayouts + 1) * steps);
    const int32_t value = std::min(step, (mostLayouts + 1) * steps);
    if (progress && progress->Due(value)) progress->ShowValue(value);
  };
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
    LayoutsTried() = 0;
    mostLayouts = MostPageLayouts(lastStep);
    for (;;) {
      printPage(dry);
      bool again = false;
      for (auto& [plot, search] : searches) {
        search.Next(App().print.textOutcomes[plot], trials[plot]);
        again = again || !search.Done();
      }
      if (!again) break;
    }
    // The page printed at last takes the bar's last steps.
    step = std::max(step, mostLayouts * steps);
  }
  printPage(page);
  std::vector<UnclearTexts> unclear;
  for (const PlacedPlot& p : plots) {
    const PrintState::TextOutcome& o = App().print.textOutcomes[p.plot];
    UnclearTexts texts{p.plot, {}, {}, {}, {}};
    for (std::size_t i = 0; i < kPlotTexts; ++i) {
      const auto text = static_cast<PlotText>(i);
      if (o.overlaps[i]) {
        texts.overlapping.push_back(text);
        if (o.standsBy[i]) texts.overlappingBy.emplace_back(text, o.byOther[i]);
      } else if (o.standsBy[i]) {
        texts.byOther.emplace_back(text, o.byOther[i]);
      }
    }
    // Statistics are kept out of a column where the page has room, but only
    // a description in one is named.
    if (o.inColumn[static_cast<std::size_t>(PlotText::Description)])
      texts.inColumn.push_back(PlotText::Description);
    const bool listed = std::any_of(unclear.begin(), unclear.end(),
                                    [&p](const UnclearTexts& u) { return u.plot == p.plot; });
    if ((!texts.overlapping.empty() || !texts.inColumn.empty() || !texts.byOther.empty()) &&
        !listed)
      unclear.push_back(std::move(texts));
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
    // Each of the user's lines wrapped on its own, as a net's description
    // keeps them; only the text's first word, where it is wider than the
    // reference, follows an empty line.
    std::vector<std::string> lines;
    std::vector<std::size_t> ownLineWords;
    for (const std::string& own : PrintedLines(description)) {
      ownLineWords.push_back(WordCount(own));
      std::string line;
      int32_t pos = 1;
      const auto end = static_cast<int32_t>(own.size());
      do {
        const std::string word = NextToken(pos, own, " ");
        if (reference > s.TextWidth(line + word)) {
          line += word + " ";
        } else {
          if (!line.empty() || lines.empty()) lines.push_back(line);
          line = word + " ";
        }
      } while (pos <= end);
      lines.push_back(line);
    }
    LinesToPrint printed = AsTheyAre(std::move(lines));
    printed.ownLineWords = std::move(ownLineWords);
    PrintLinesOnPage(s, printed, kRoseDescriptionX, PlotText::Description);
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
  const std::string& text = StatisticsBoxText(plot, box);
  LinesToPrint lines = AsTheyAre(PrintedLines(text));
  lines.labelled = true;
  lines.unitStarts = UnitStarts(text);
  PrintLinesOnPage(s, lines, kStatisticsX, PlotText::Statistics);
}

}  // namespace tv
