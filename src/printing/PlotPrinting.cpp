#include "printing/PlotPrinting.h"

#include <algorithm>
#include <cmath>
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
    App().stereonet.gPrinting = false;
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

// Lines of text beside the net at x, from the current line, where the page
// holds them. A page without room there takes them below the net, and without
// room below either, moved in from its right edge: the statistics and the
// description never run off the paper. Texts that stand beside or below the
// net begin after the one printed there before, never over it.
void PrintLinesOnPage(Surface& s, const std::vector<std::string>& lines, double x) {
  if (lines.empty()) return;
  PrintState& state = App().print;
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, std::fabs(s.TextWidth(line)));
  const double pageLeft = std::min(s.ScaleLeft(), s.ScaleLeft() + s.ScaleWidth());
  const double pageRight = std::max(s.ScaleLeft(), s.ScaleLeft() + s.ScaleWidth());
  const double pageBottom = std::min(s.ScaleTop(), s.ScaleTop() + s.ScaleHeight());
  const double height = std::fabs(s.TextHeight()) * static_cast<double>(lines.size());

  std::optional<double>* column = &state.nextLineBeside;
  double top = std::min(s.CurrentY(), state.nextLineBeside.value_or(s.CurrentY()));
  if (x + widest > pageRight) {
    const double below =
        std::min({s.CurrentY(), kBelowNetY, state.nextLineBelow.value_or(kBelowNetY)});
    if (below - height >= pageBottom) {
      x = -kNetRadius;
      top = below;
      column = &state.nextLineBelow;
    }
    x = std::max(pageLeft, std::min(x, pageRight - widest));
  }
  s.SetCurrentY(top);
  for (const std::string& line : lines) {
    s.SetCurrentX(x);
    s.Print(line);
  }
  *column = s.CurrentY();
}

void PrintStereonetTexts(Surface& s, int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  if (r.ViewOptions[kFabricView] != 0) {
    UseFont(s, kFabricFont);
    const std::string text = FabricBoxText(plot, r);
    s.SetCurrentX(-s.TextWidth(text) - 40);
    s.SetCurrentY(1010 - s.TextHeight(text));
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
    s.SetCurrentY(-950);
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
    s.SetCurrentY(-950);
    s.Print(IntText(r->NumData) + " Data");
  }

  const std::string fabric = FabricBoxText(plot, *r);
  if ((window ? window->fabricShown : r->ViewOptions[kFabricView] != 0) && !fabric.empty()) {
    UseFont(s, kFabricFont);
    const double h = RoundToInt16(s.TextHeight("M")).value_or(0);
    s.SetCurrentX(-s.TextWidth(fabric) / 2);
    s.SetCurrentY(1100 - h / 3);
    s.Print(fabric);
  }

  s.SetFont(app.settings.gFonts[kGeneralFont]);

  const std::string description = DescriptionBoxText(plot, *r);
  if ((window ? window->descriptionShown : r->ViewOptions[kDescriptionView] != 0) &&
      !description.empty()) {
    UseFont(s, kLegendFont);
    s.SetCurrentY(1100);
    s.SetCurrentX(900);
    const double reference = s.TextWidth(kRoseReference);
    std::string line;
    int32_t pos = 1;
    const auto end = static_cast<int32_t>(description.size());
    do {
      const std::string word = NextToken(pos, description, " ");
      if (reference > s.TextWidth(line + word)) {
        line += word + " ";
      } else {
        s.SetCurrentX(900);
        s.Print(line);
        line = word + " ";
      }
    } while (pos <= end);
    s.SetCurrentX(900);
    s.Print(line);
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
