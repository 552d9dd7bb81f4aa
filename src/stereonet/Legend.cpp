#include "stereonet/Legend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "AppState.h"
#include "Hooks.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/Surface.h"
#include "rose/RoseClassKey.h"
#include "rose/RoseCode.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

// Screen and printer legend fonts and colours.
constexpr int kLegendFont = 2;
constexpr int kPrinterLegendFont = 6;
// Where the printed legend starts, beside the net of radius 1000.
constexpr double kPrintedLeft = 1150;
constexpr double kPrintedTop = 200;
// Slots of the symbol table the legend samples.
constexpr int kDownSlot = 0;
constexpr int kUpSlot = 1;
constexpr int kBelowBaseSlot = 2;
constexpr int kFirstDensityClassSlot = 3;
constexpr int kFirstContourSlot = 9;
constexpr int kShorteningSlot = 19;
constexpr int kExtensionSlot = 20;
constexpr int kFirstClassSlot = 39;  // the low excess class; class k is 39 + k
// Growth of the legend picture, in twips.
constexpr int32_t kSmallGrowth = 500;
constexpr int32_t kLargeGrowth = 800;

// "Fixed": two decimals after the regional separator.
std::string Fixed(double x) { return FormatNumber(x, "0.00"); }
// "##": the rounded whole number, empty for 0.
std::string WholeOrEmpty(double x) { return FormatNumber(x, "##"); }

// The whole number a class-table cell holds; 0 when it holds none.
int32_t CellWhole(const Tagged& cell) {
  const std::optional<double> v = cell.number();
  return v ? RoundToInt32(*v).value_or(0) : 0;
}

// The legend being drawn: where it goes and its layout.
struct Legend {
  Surface& picture;  // the window's legend picture, handed to the symbols
  Surface& s;        // what is drawn on: the picture, or the printer page
  double x0, y0;
  double lh = 0;

  double LineTop(int n) const { return y0 - n * lh; }

  // A sample of one symbol-table slot at the middle of line n.
  void Sample(int slot, int n) {
    const Table2<int16_t>& symbols = App().settings.SymbolArray;
    if (!symbols.contains(slot, 2)) return;
    const std::optional<int16_t> y = RoundToInt16(LineTop(n) - lh / 2);
    const std::optional<int16_t> x = RoundToInt16(x0 + 30);
    if (!x || !y) return;
    PlotSymbol(picture, *x, *y, symbols(slot, 0), symbols(slot, 1), symbols(slot, 2), 0, 0);
  }

  // A line of a key: its sample, then the text `gap` units right of where the
  // sample left the position, at the top of the line.
  void KeyLine(int n, int slot, double gap, const std::string& text) {
    Sample(slot, n);
    s.SetCurrentX(s.CurrentX() + gap);
    s.SetCurrentY(LineTop(n));
    s.Print(text, true);
  }

  // A line printed from the left edge.
  void Line(const std::string& text) {
    s.SetCurrentX(x0);
    s.Print(text, true);
  }
};

void PointKey(Legend& g, const PlotRecord& r) {
  if (r.SymbolMode == SymbolMode::kPoints) {
    if (r.AxisLabel.empty()) return;
    g.KeyLine(0, kShorteningSlot, 60, "P Shortening axes");
    g.KeyLine(1, kExtensionSlot, 60, "T Extension axes");
    return;
  }
  const bool kinematic = !r.AxisLabel.empty();
  g.KeyLine(0, kDownSlot, 60, kinematic ? "P Shortening axes" : "'down' plunge");
  g.KeyLine(1, kUpSlot, 60, kinematic ? "T Extensional axes" : "'up' plunge");
}

void BetaKey(Legend& g, const PlotRecord& r) {
  const long long n = r.NumData;
  g.s.SetCurrentX(g.x0);
  g.s.SetCurrentY(g.LineTop(8));
  g.s.Print(IntText(n * (n - 1) / 2), false);
  g.s.Print(" intersections of", false);
  g.s.Print(" ", false);
  g.s.Print(IntText(n), false);
  g.s.Print(" planes", true);
}

void DensityKey(Legend& g, const PlotRecord& r) {
  const AppState& app = App();
  Surface& s = g.s;
  const float u = static_cast<float>(100.0 / r.NumData);  // one datum, in per cent
  if (app.settings.gShowIsolatedPts == 1) g.KeyLine(0, kDownSlot, 30, " 1 pt. (" + Fixed(u) + "%)");

  float maximum = 0;
  if (r.SymbolMode == SymbolMode::kPointDensities) {
    maximum = r.MaxPointDensity;
    const float base = u < 1 ? 1.0f : std::floor(u);
    int line = 1;
    if (2 * u < base) {
      // Two coinciding data still fall below the lowest class.
      g.KeyLine(line++, kBelowBaseSlot, 30, " > " + Fixed(u) + "%");
    }
    // Without computed densities there are no classes to name.
    if (r.MaxPointDensity > 0) {
      const int top = static_cast<int>(std::floor(std::log2(r.MaxPointDensity / base)));
      const int lastSlot = static_cast<int>(app.settings.SymbolArray.size1()) - 1;
      for (int k = 0; k <= top && kFirstDensityClassSlot + k <= lastSlot; ++k) {
        g.Sample(kFirstDensityClassSlot + k, line);
        s.SetCurrentX(s.CurrentX() + 30);
        s.SetCurrentY(g.LineTop(line));
        s.Print(" > ", false);
        s.Print(WholeOrEmpty(std::ldexp(static_cast<double>(base), k)), false);
        s.Print("%", true);
        ++line;
      }
    }
  } else {
    maximum = r.DensityUnit;
    const int levels =
        std::clamp<int>(r.NumContourLevels, 0, static_cast<int>(r.ContourLevels.size()));
    const Table2<int16_t>& symbols = app.settings.SymbolArray;
    for (int j = 0; j < levels; ++j) {
      const int line = j + 1;
      if (r.SymbolMode != SymbolMode::kContours) g.Sample(kBelowBaseSlot + j, line);
      if (r.SymbolMode != SymbolMode::kGriddedDensities) {
        const int slot = kFirstContourSlot + j;
        const double m = g.LineTop(line) - g.lh / 2;
        if (const std::optional<Rgb> c = PaletteRgb(symbols(slot, 0))) {
          s.SetDrawStyle(symbols(slot, 1));
          s.Line(g.x0 + 40, m, g.x0 + 140, m, *c);
          s.SetDrawStyle(kDrawSolid);
        }
      }
      s.SetCurrentX(s.CurrentX() + 20);
      s.SetCurrentY(g.LineTop(line));
      if (r.SymbolMode != SymbolMode::kContours) s.Print(" > ", false);
      s.Print(WholeOrEmpty(r.ContourLevels[static_cast<std::size_t>(j)]), false);
      s.Print("%", true);
    }
  }

  s.SetCurrentX(g.x0);
  s.SetCurrentY(s.CurrentY() - g.lh / 2);
  s.Print("(Max. =", false);
  s.Print(Fixed(maximum), false);
  s.Print("%)", false);
}

void RoseLegend(Legend& g, const PlotRecord& r) {
  const std::string& name = r.AppNumName;
  switch (RoseTypeFromCode(r.RoseCode)) {
    case RoseType::kFrequency:
      g.Line("Data Frequency-Azimuth");
      break;
    case RoseType::kValue:
      if (EqualIgnoringCase(name, "weighting")) {
        g.Line("Weighted Frequency-Azimuth");
      } else if (r.GroupedData != kFalse16) {
        g.Line("Data Frequency-Azimuth (grouped)");
      } else {
        g.Line(name + "- Azimuth");
      }
      break;
    case RoseType::kMeanValue:
      g.Line("Mean " + name + " - Azimuth");
      g.Line("[" + name + " Means/sector]");
      break;
    case RoseType::kVariance:
      g.Line(name + " variance-Azimuth");
      g.Line("[Variance of " + name + "/sector]");
      break;
    case RoseType::kWindSpeed:
      g.Line("Mean Wind Speed-Azimuth");
      break;
    case RoseType::kWindEnergy:
      g.Line("Wind Energy Frequency");
      g.Line("[Mean Wind Speed^3 x Mean Frequency]");
      break;
    case RoseType::kOverlaidWind:
      g.Line("Overlayed Wind Rose");
      g.Line("Wind Energy x mean freq [top]");
      g.Line("Mean Wind Speed [middle]");
      g.Line("Mean Wind Frequency [base]");
      break;
    case RoseType::kValueFrequency:
      g.Line(name);
      g.Line("overlayed on Data frequency");
      break;
    case RoseType::kCumulativeMean:
      g.Line(name + " overlayed on Mean " + name);
      g.Line("overlayed on Mean " + name);
      break;
    default:
      break;
  }

  const RoseClassifMode classification = ClassifModeFromCode(r.RoseCode);
  if (classification == RoseClassifMode::kByRanges || classification == RoseClassifMode::kByTypes) {
    g.Line("Classified by: " +
           (classification == RoseClassifMode::kByRanges ? r.AppNumName : r.AppNonNumName));
    // Measured against the plot window's legend picture, also while printing.
    if (Surface* legend = LegendPicture(App().plots.gCurrentPlot)) DrawRoseClassKey(*legend);
  }

  if (r.BiasOption == 0) return;
  g.Line("Linear sample line");
  g.Line("bias-correction using");
  switch (r.BiasOption) {
    case 1:
      g.Line("[3-D] angle with");
      break;
    case 2:
      g.Line("strike angle with");
      break;
    case 3:
      g.Line("dip angle with");
      break;
    default:
      break;
  }
  std::string sampleLine = "sample line";
  // A negative plunge means each datum's own appended line.
  if (r.BiasPlunge >= 0)
    sampleLine += ": " + FormatNumber(r.BiasPlunge, "#0") + "-" + FormatNumber(r.BiasTrend, "000");
  g.Line(sampleLine);
  g.Line(" [Min.angle used = " + FormatNumber(r.BiasMinAngle, "#0") + "\xB0 ]");
}

// The legend of the current plot, drawn; the window's picture when it was
// drawn there, null when nothing was or it went to the printer page.
Surface* DrawLegend() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return nullptr;
  const PlotRecord& r = app.plots.gPlotData(plot);
  Surface* picture = LegendPicture(plot);
  if (!picture || !LegendPictureVisible(plot)) return nullptr;
  Surface* target = SurfaceFor(picture);
  if (!target) return nullptr;
  Surface& s = *target;

  const bool printing = app.stereonet.gPrinting;
  if (r.NumData == 0) {
    // No key for data that are gone; a printed page gets none.
    if (printing) return nullptr;
    s.Cls();
    return &s;
  }
  if (printing) {
    s.SetFont(PrinterLegendFont());
    s.SetForeColor(static_cast<Rgb>(app.settings.gFontColours[kPrinterLegendFont]));
  } else {
    s.SetFont(app.settings.gFonts[kLegendFont]);
    s.Cls();
  }
  const int16_t fillStyle = s.FillStyle();
  const int16_t drawStyle = s.DrawStyle();
  const int16_t drawWidth = s.DrawWidth();

  Legend g{*picture, s, printing ? kPrintedLeft + app.stereonet.printedLegendShiftX : 0,
           printing ? kPrintedTop + app.stereonet.printedLegendShiftY : 0};
  // On paper the lines of a key stand apart: a height rounded down would set
  // each line a little over the one before.
  g.lh = printing ? std::ceil(std::fabs(s.TextHeight("M")) - 1e-9)
                  : RoundHalfEven(std::fabs(s.TextHeight("M")));
  s.SetCurrentX(g.x0);
  s.SetCurrentY(g.y0);

  if (r.PlotType >= PlotType::kRose) {
    RoseLegend(g, r);
  } else if (r.ClassifMode > ClassifMode::kNotClassified) {
    s.Print(r.ClassifMode == ClassifMode::kByValueRanges ? "Data: " + r.AppNumName
                                                         : "Classified by: " + r.AppNonNumName,
            true);
    DrawClassLegend();
  } else {
    switch (r.SymbolMode) {
      case SymbolMode::kPoints:
      case SymbolMode::kPolarPoints:
        PointKey(g, r);
        break;
      case SymbolMode::kBetaIntersections:
        BetaKey(g, r);
        break;
      case SymbolMode::kPointDensities:
      case SymbolMode::kGriddedDensities:
      case SymbolMode::kContours:
      case SymbolMode::kContoursWithGrid:
        DensityKey(g, r);
        break;
      default:
        break;
    }
  }

  s.SetFillStyle(fillStyle);
  s.SetDrawStyle(drawStyle);
  s.SetDrawWidth(drawWidth);
  return printing ? nullptr : &s;
}

}  // namespace

void DrawPlotLegend() {
  // A screen font wider than the one the legend was laid out for (a stand-in
  // for a font not installed) would run its lines past the picture's edge:
  // the picture takes their width, and the legend is drawn again in it.
  if (const Surface* drawn = DrawLegend();
      drawn && hook::FitLegendPicture(App().plots.gCurrentPlot, drawn->TextRight()))
    DrawLegend();
}

void DrawClassLegend() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  const PlotRecord& r = app.plots.gPlotData(plot);
  if (r.ClassifMode == ClassifMode::kNotClassified) return;
  // The picture on screen measures the overflow, also while printing.
  Surface* picture = LegendPicture(plot);
  if (!picture) return;
  Surface* target = SurfaceFor(picture);
  if (!target) return;
  Surface& s = *target;

  const bool printing = app.stereonet.gPrinting;
  const int font = printing ? kPrinterLegendFont : kLegendFont;
  s.SetFont(printing ? PrinterLegendFont() : app.settings.gFonts[static_cast<std::size_t>(font)]);
  s.SetForeColor(static_cast<Rgb>(app.settings.gFontColours[static_cast<std::size_t>(font)]));
  const double x0 = printing ? kPrintedLeft + app.stereonet.printedLegendShiftX : 0;

  const bool ranges = r.ClassifMode == ClassifMode::kByValueRanges;
  const bool types = r.ClassifMode == ClassifMode::kByTextTypes;
  const int column = ranges ? 0 : 1;
  const int16_t presentation = ranges ? r.ClassifPlotType : int16_t{0};
  const int32_t excess = CellWhole(r.ClassTable(column, 12));
  const bool high = !types && (excess == 2 || excess == 3);
  const bool low = excess == 1 || excess == 3;
  // Class slots end at 50 and class-table rows at 11.
  const int32_t n = std::clamp(CellWhole(r.ClassTable(column, 0)), 0, high ? 10 : 11);

  const bool symbolSample = presentation != 2;
  const bool lineSample = presentation >= 2;
  const double lineFrom = x0 + (presentation == 2 ? 30 : 50);
  const double lineTo = lineFrom + 90;
  const double textStart = presentation == 2 ? x0 + 140 : (lineSample ? x0 + 160 : x0 + 70);
  const double bottom = std::fabs(picture->ScaleHeight());

  const double yEntry = RoundHalfEven(s.CurrentY());
  s.SetCurrentY(yEntry - 50);

  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  auto entry = [&](int slot, const std::string& label) {
    if (!symbols.contains(slot, 2)) return;
    // The label's line starts 40 units above the position; its sample stands
    // at the middle of that line, however tall the font is in the picture's
    // units, so that it stays beside its label at every window size.
    const double top = s.CurrentY() + 40;
    const double middle = top + s.TextHeight() / 2;
    if (symbolSample) {
      const std::optional<int16_t> x = RoundToInt16(x0 + 30);
      const std::optional<int16_t> y = RoundToInt16(middle);
      if (x && y)
        PlotSymbol(*picture, *x, *y, symbols(slot, 0), symbols(slot, 1), symbols(slot, 2), 0, 0);
    }
    if (lineSample) {
      const double y = RoundHalfEven(middle + 2);
      if (const std::optional<Rgb> c = PaletteRgb(symbols(slot, 0))) {
        s.SetDrawStyle(symbols(kFirstContourSlot, 1));
        s.Line(lineFrom, y, lineTo, y, *c);
        s.SetDrawStyle(kDrawSolid);
      }
    }
    s.SetCurrentX(textStart);
    s.SetCurrentY(top);
    s.Print(label, true);
    s.SetCurrentY(s.CurrentY() - 50);
  };

  if (high) entry(kFirstClassSlot + 1 + n, "> " + r.ClassTable(column, 11).text());
  bool overflowed = false;
  for (int32_t k = n; k >= 1; --k) {
    std::string label;
    if (types) {
      label = r.ClassTable(2, k).text();
    } else {
      label =
          r.ClassTable(column, k).text() + "-" + r.ClassTable(column, k == n ? 11 : k + 1).text();
    }
    entry(kFirstClassSlot + k, label);
    if (std::fabs(s.CurrentY()) > bottom) overflowed = true;
  }
  if (low) entry(kFirstClassSlot, types ? "Other data" : "< " + r.ClassTable(column, 1).text());

  // A print only measured leaves the window's picture as it is.
  bool& redrawing = app.stereonet.classLegendRedrawing;
  if (!redrawing && !app.stereonet.printTrial) {
    const bool past = std::fabs(s.CurrentY()) > bottom;
    if (past || overflowed) {
      hook::GrowLegendPicture(plot, past && overflowed ? kLargeGrowth : kSmallGrowth);
      redrawing = true;
      s.SetCurrentX(x0);
      s.SetCurrentY(yEntry);
      DrawClassLegend();
    }
  }
  redrawing = false;
}

}  // namespace tv
