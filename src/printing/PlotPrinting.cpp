#include "printing/PlotPrinting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "AppState.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/Surface.h"
#include "replot/Replot.h"
#include "rose/RosePlot.h"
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

// Where a text printed with a net may stand, in the order tried: beside it on
// the right, where the statistics and the description belong, then below it,
// left of it and above it.
enum class TextArea { Beside, Below, Left, Above };
constexpr TextArea kTextAreas[] = {TextArea::Beside, TextArea::Below, TextArea::Left,
                                   TextArea::Above};

struct PageEdges {
  double left, right, top, bottom;
};

PageEdges EdgesOf(const Surface& s) {
  return {std::min(s.ScaleLeft(), s.ScaleLeft() + s.ScaleWidth()),
          std::max(s.ScaleLeft(), s.ScaleLeft() + s.ScaleWidth()),
          std::max(s.ScaleTop(), s.ScaleTop() + s.ScaleHeight()),
          std::min(s.ScaleTop(), s.ScaleTop() + s.ScaleHeight())};
}

// The room an area has for lines up to `widest` wide: where they begin, the
// top of the first line (above the net: the bottom of the last one, the block
// growing upwards) and how many lines it holds.
struct Room {
  double x = 0, start = 0;
  int lines = 0;
};

int LinesBetween(double top, double bottom, double lineHeight) {
  if (top < bottom) return 0;
  // A font measuring nothing takes no room.
  if (lineHeight <= 0) return std::numeric_limits<int>::max();
  return static_cast<int>(std::min(std::floor((top - bottom) / lineHeight + 1e-9),
                                   static_cast<double>(std::numeric_limits<int>::max())));
}

// What stands on the page already: the texts printed there before (the
// printer's current line, below the legend or the fabric); above the net,
// the fabric name or the north tick, the lowest a text above the net may end;
// below it, the count, the highest a text below the net may begin.
struct Taken {
  double currentY = 0, aboveFloor = 0, belowTop = kBelowNetY;
};

Room RoomIn(TextArea area, const PageEdges& page, const Taken& taken, double x, double widest,
            double lineHeight, std::size_t wanted) {
  const PrintState& state = App().print;
  Room room;
  switch (area) {
    case TextArea::Beside: {
      if (x + widest > page.right) return room;
      room.x = x;
      room.start =
          std::min({taken.currentY, state.nextLineBeside.value_or(taken.currentY), page.top});
      // A column reaching over the net ends above it.
      double lowest = page.bottom;
      if (x < kNetRadius) {
        const double inside = std::max(x, 0.0);
        const double over = std::sqrt(kNetRadius * kNetRadius - inside * inside);
        if (room.start > -over) lowest = std::max(lowest, over);
      }
      // Lines that would run into the legend standing there begin below it.
      if (const auto& legend = state.legendBeside) {
        const auto [left, top, right, bottom] = *legend;
        const double end = room.start - lineHeight * static_cast<double>(wanted);
        if (x < right && x + widest > left && room.start > bottom && end < top)
          room.start = std::min(room.start, bottom);
      }
      room.lines = LinesBetween(room.start, lowest, lineHeight);
      break;
    }
    case TextArea::Below: {
      if (widest > page.right - page.left) return room;
      room.x = std::max(page.left, std::min(-kNetRadius, page.right - widest));
      room.start = std::min(
          {taken.currentY, taken.belowTop, state.nextLineBelow.value_or(taken.belowTop), page.top});
      room.lines = LinesBetween(room.start, page.bottom, lineHeight);
      break;
    }
    case TextArea::Left: {
      room.x = -kBesideClearance - widest;
      if (room.x < page.left) return Room{};
      room.start = std::min(state.nextLineLeft.value_or(kNetRadius), page.top);
      room.lines = LinesBetween(room.start, page.bottom, lineHeight);
      break;
    }
    case TextArea::Above: {
      if (widest > page.right - page.left) return room;
      room.x = std::max(page.left, std::min(-kNetRadius, page.right - widest));
      room.start = std::max(state.nextLineAbove.value_or(taken.aboveFloor), page.bottom);
      room.lines = LinesBetween(page.top, room.start, lineHeight);
      break;
    }
  }
  return room;
}

// A run of lines printed together in one area.
struct Block {
  TextArea area;
  Room room;
  std::size_t first, count;
};

struct Layout {
  std::vector<Block> blocks;
  bool complete = false;
};

// The lines at the surface's font: whole in the first area that holds them
// all, else continued from one area into the next as far as they go.
Layout LayOut(const Surface& s, const std::vector<std::string>& lines, double x,
              const Taken& taken) {
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, std::fabs(s.TextWidth(line)));
  const double lineHeight = std::fabs(s.TextHeight());
  const PageEdges page = EdgesOf(s);
  Layout layout;
  for (const TextArea area : kTextAreas) {
    const Room room = RoomIn(area, page, taken, x, widest, lineHeight, lines.size());
    if (room.lines >= 0 && static_cast<std::size_t>(room.lines) >= lines.size()) {
      layout.blocks.push_back({area, room, 0, lines.size()});
      layout.complete = true;
      return layout;
    }
  }
  std::size_t next = 0;
  for (const TextArea area : kTextAreas) {
    if (next == lines.size()) break;
    const Room room = RoomIn(area, page, taken, x, widest, lineHeight, lines.size() - next);
    if (room.lines <= 0) continue;
    const std::size_t count = std::min(lines.size() - next, static_cast<std::size_t>(room.lines));
    layout.blocks.push_back({area, room, next, count});
    next += count;
  }
  layout.complete = next == lines.size();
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

// The top of the fabric name printed above the net, or of the north tick;
// over a rose, of the description that begins at its fabric's height.
double AboveNetFloor(Surface& s) {
  const AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  double top = kTickReach;
  if (!r) return top + kTextClearance;
  const bool rose = r->PlotType >= PlotType::kRose;
  if (rose) top = kRoseFabricY;
  const auto window = WindowOf(plot);
  const bool fabricShown = rose && window ? window->fabricShown : r->ViewOptions[kFabricView] != 0;
  if (fabricShown && !FabricBoxText(plot, *r).empty()) {
    const double h = LineHeightIn(s, app.settings.gFonts[kFabricFont]);
    // A net's fabric stands on its rim, a rose's is centred a little above it.
    top = std::max(top, rose ? kRoseFabricY + h / 3 : kFabricBaseY + h);
  }
  return top + kTextClearance;
}

// The top of texts below the net: clear of its ticks and of the count
// printed at its foot, which may reach below them on a small net.
double BelowNetTop(Surface& s) {
  const AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->ViewOptions[kCountView] == 0) return kBelowNetY;
  const bool rose = r->PlotType >= PlotType::kRose;
  if (!rose && CountLabelCaption(plot, *r).empty()) return kBelowNetY;
  const double h = LineHeightIn(s, app.settings.gFonts[rose ? kLegendFont : kStatsFont]);
  return std::min(kBelowNetY, kCountY - h - kTextClearance);
}

// A page that draws nothing and keeps the extent of what is drawn on it, its
// texts measured by the page it stands for: what a drawing would cover there.
class ExtentPage : public Surface {
 public:
  explicit ExtentPage(Surface& page)
      : Surface(page.DeviceWidth(), page.DeviceHeight(), 1), page_(page) {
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
    return MeasuredIn(page_, Font(), [&text](Surface& on) { return on.TextWidth(text); });
  }
  double MeasureTextHeight() const override { return LineHeightIn(page_, Font()); }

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

  Surface& page_;
  double left_ = std::numeric_limits<double>::infinity();
  double right_ = -std::numeric_limits<double>::infinity();
  double top_ = -std::numeric_limits<double>::infinity();
  double bottom_ = std::numeric_limits<double>::infinity();
};

// Draws on another page for the lifetime of the object.
class PrinterPageSwap {
 public:
  explicit PrinterPageSwap(Surface& page) : saved_(App().stereonet.printerPage) {
    App().stereonet.printerPage = &page;
  }
  ~PrinterPageSwap() { App().stereonet.printerPage = saved_; }
  PrinterPageSwap(const PrinterPageSwap&) = delete;
  PrinterPageSwap& operator=(const PrinterPageSwap&) = delete;

 private:
  Surface* saved_;
};

// The legend stands beside the net where the page holds it; where it would
// leave the page there, it is moved below, left of or above the net, where
// the texts that follow it then begin after it. A page without room for it
// anywhere keeps it beside the net.
void PlaceLegend(Surface& s) {
  ExtentPage probe(s);
  {
    const PrinterPageSwap swap(probe);
    DrawPlotLegend();
  }
  if (!probe.Drawn()) return;
  const PageEdges page = EdgesOf(s);
  const double nearX = std::clamp(0.0, probe.Left(), probe.Right());
  const double nearY = std::clamp(0.0, probe.Bottom(), probe.Top());
  PrintState& state = App().print;
  if (probe.Left() >= page.left && probe.Right() <= page.right && probe.Bottom() >= page.bottom &&
      probe.Top() <= page.top && std::hypot(nearX, nearY) >= kNetRadius) {
    state.legendBeside = {probe.Left(), probe.Top(), probe.Right(), probe.Bottom()};
    return;
  }

  const double width = probe.Right() - probe.Left();
  const double height = probe.Top() - probe.Bottom();
  // Nothing stands below, left of or above the net yet.
  const Taken taken{kNetRadius, AboveNetFloor(s), BelowNetTop(s)};
  StereonetState& stereonet = App().stereonet;
  for (const TextArea area : {TextArea::Below, TextArea::Left, TextArea::Above}) {
    const Room room = RoomIn(area, page, taken, 0, width, height, 1);
    if (room.lines < 1) continue;
    const double top = area == TextArea::Above ? room.start + height : room.start;
    stereonet.printedLegendShiftX = room.x - probe.Left();
    stereonet.printedLegendShiftY = top - probe.Top();
    if (area == TextArea::Below) state.nextLineBelow = top - height;
    if (area == TextArea::Left) state.nextLineLeft = top - height;
    if (area == TextArea::Above) state.nextLineAbove = top;
    return;
  }
}

// Lines of text beside the net at x, from the current line, where the page
// holds them: beside the net, else below it, left of it or above it, never
// over the net nor off the paper. Lines that fit in none of those whole are
// continued from one into the next, and where even that leaves some out, the
// font is made smaller until they fit. Texts that stand in the same place
// follow one another there, never over each other.
void PrintLinesOnPage(Surface& s, const std::vector<std::string>& lines, double x) {
  if (lines.empty()) return;
  PrintState& state = App().print;
  const Taken taken{s.CurrentY(), AboveNetFloor(s), BelowNetTop(s)};
  const FontSpec font = s.Font();
  Layout layout = LayOut(s, lines, x, taken);
  FontSpec smaller = font;
  while (!layout.complete && smaller.size * kShrinkStep >= kSmallestPoints) {
    smaller.size *= kShrinkStep;
    s.SetFont(smaller);
    layout = LayOut(s, lines, x, taken);
  }
  // A page without room even for the smallest text keeps what it holds.
  const double lineHeight = std::fabs(s.TextHeight());
  for (const Block& b : layout.blocks) {
    const double top = b.area == TextArea::Above
                           ? b.room.start + lineHeight * static_cast<double>(b.count)
                           : b.room.start;
    s.SetCurrentY(top);
    for (std::size_t i = b.first; i < b.first + b.count; ++i) {
      s.SetCurrentX(b.room.x);
      s.Print(lines[i]);
    }
    switch (b.area) {
      case TextArea::Beside:
        state.nextLineBeside = s.CurrentY();
        break;
      case TextArea::Below:
        state.nextLineBelow = s.CurrentY();
        break;
      case TextArea::Left:
        state.nextLineLeft = s.CurrentY();
        break;
      case TextArea::Above:
        state.nextLineAbove = top;
        break;
    }
  }
  s.SetFont(font);
}

void PrintStereonetTexts(Surface& s, int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  if (r.ViewOptions[kFabricView] != 0) {
    UseFont(s, kFabricFont);
    const std::string text = FabricBoxText(plot, r);
    s.SetCurrentX(-s.TextWidth(text) - 40);
    s.SetCurrentY(kFabricBaseY - s.TextHeight(text));
    s.Print(text);
  }
  if (r.ViewOptions[kDescriptionView] != 0) {
    UseFont(s, kGeneralFont);
    std::string text = DescriptionBoxText(plot, r);
    if (s.TextWidth(text) > kDescriptionWidth)
      text = WrapText(text, LineLength(s, kDescriptionWidth, text.size()), false);
    PrintLinesOnPage(s, PrintedLines(text), kDescriptionX);
  }
  if (r.ViewOptions[kCountView] != 0) {
    UseFont(s, kStatsFont);
    const std::string text = CountLabelCaption(plot, r);
    s.SetCurrentX(-(s.TextWidth(text) / 2 + 600));
    s.SetCurrentY(kCountY);
    s.Print(text);
  }
}

}  // namespace

void PrintPlotPage(int32_t plot) {
  AppState& app = App();
  if (plot < 1 || !app.plots.IsSlot(plot) || app.plots.gPlotData(plot).NumData <= 0) return;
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
  PlaceLegend(s);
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

void PrintPlotHeaderText() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  Surface* page = app.stereonet.printerPage;
  if (!r || r->NumData == 0 || app.print.gPrinterReady == kFalse16 || !page) return;
  Surface& s = *page;
  const Rgb foreColour = s.ForeColor();
  const auto window = WindowOf(plot);

  if (r->ViewOptions[kCountView] != 0) {
    UseFont(s, kLegendFont);
    s.SetCurrentX(-700);
    s.SetCurrentY(kCountY);
    s.Print(IntText(r->NumData) + " Data");
  }

  const std::string fabric = FabricBoxText(plot, *r);
  if ((window ? window->fabricShown : r->ViewOptions[kFabricView] != 0) && !fabric.empty()) {
    UseFont(s, kFabricFont);
    const double h = RoundToInt16(s.TextHeight("M")).value_or(0);
    s.SetCurrentX(-s.TextWidth(fabric) / 2);
    s.SetCurrentY(kRoseFabricY - h / 3);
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
