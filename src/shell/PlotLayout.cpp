/*
 * Works out sizes and places for plot windows; the caller applies them. ArrangePlotForm and
 * TilePlaces are pure calculations on the measurements passed in, while PlotFormResized also
 * updates the plot's record, redraws its boxes and may store the window's proportions in the
 * settings. Those settings feed NewPlotWindowSize, which sizes a plot window on its first resize
 * in the normal state.
 */
#include "shell/PlotLayout.h"

#include <cmath>

#include "AppState.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Numbers.h"
#include "replot/Replot.h"
#include "shell/ControlState.h"
#include "stereonet/Legend.h"

namespace tv {

namespace {
constexpr double kPictureScale = 2200;  // -1100..1100
}

PlotFormLayout ArrangePlotForm(const PlotFormLayoutInput& in) {
  PlotFormLayout out;
  const double t = in.tabHeight;
  out.picture.top = t;
  out.picture.left = 0;
  if (in.minimised) return out;

  double windowHeight = in.windowHeight;
  // Keeps the picture's height positive. With t = 300 a window 650 high is raised to 1700, which
  // leaves 1700 - 400 - 300 = 1000 for the picture if the height is the shorter side.
  if (windowHeight < t + 400) {
    windowHeight = t + 1400;
    out.windowHeight = windowHeight;
  }
  // The shorter side of the window decides the square picture's size.
  if (windowHeight < in.windowWidth) {
    out.picture.height = windowHeight - 400 - t;
    out.picture.width = out.picture.height;
  } else {
    out.picture.width = in.windowWidth - 200 - t;
    out.picture.height = out.picture.width;
  }
  out.tabWidth = out.picture.width;
  out.arranged = true;

  const double p = out.picture.width, h = out.picture.height;
  out.desc = {p - p / 10, t + 15, in.descWidth, h / 7};
  out.legend = {p + 20, out.desc.bottom(), in.legendWidth, in.legendHeight < h / 2 ? h / 2 : 2000};
  // A narrow window can make p zero or negative; the scales then stay 0 instead of being divided
  // by it.
  if (p > 0 && in.legendWidth > 0) {
    // Gives the legend as many units per twip as the picture. With p = 4400, a legend 1100 wide
    // and 2200 high gets 550 units across and -1100 down, negative because y points up.
    out.legendScaleWidth = in.legendWidth / p * kPictureScale;
    out.legendScaleHeight = -(out.legend.height / in.legendWidth) * out.legendScaleWidth;
  }
  out.stats0 = {p + 20, out.legend.bottom(), in.statsWidth, in.statsHeight};
  out.stats1 = {out.stats0.left, out.stats0.top, in.statsWidth * 5 / 4, in.statsHeight};
  // In a large picture the fabric box stands right of the resize button; at 6000 or less it takes
  // the button's own left edge and is narrower.
  if (h > 6000) {
    out.fabricLeft = in.resizeButtonLeft + in.resizeButtonWidth;
    out.fabricWidth = 367;
  } else {
    out.fabricLeft = in.resizeButtonLeft;
    out.fabricWidth = 200;
  }
  out.hideFabric = !in.fabricButtonDown;
  out.hideDesc = !in.descButtonDown;
  return out;
}

WindowSize NewPlotWindowSize(const Settings& settings, double mainWindowWidth) {
  const double width = settings.PlotWinWidth * mainWindowWidth / 100;
  return {width, settings.PlotWinAspect * width};
}

std::optional<WindowSize> PlotFormResized(int32_t plot, WindowSize window, bool normalState,
                                          double mainWindowWidth) {
  AppState& app = App();
  if (!app.plots.IsSlot(plot) || plot < 1) return std::nullopt;
  PlotRecord& r = app.plots.gPlotData(plot);
  Settings& s = app.settings;
  if (r.FirstResize != kFalse16) {
    if (!normalState) return std::nullopt;  // the first normal resize sizes it
    // LoadPlotForm sets this flag. It is cleared before the size is returned, so that the next
    // resize counts as a later one.
    r.FirstResize = kFalse16;
    return NewPlotWindowSize(s, mainWindowWidth);
  }
  if (PlotFormControls* form = PlotFormOf(plot)) form->cmdResizeButtonVisible = true;
  const MainToolbar& tb = app.shell.toolbar;
  if (tb.Button(ToolbarGroup::Display, 5).pressed) ShowStatisticsAndMeanOverlay();
  if (tb.Button(ToolbarGroup::Display, 3).pressed) DrawPlotLegend();
  if (app.settings.gPlotWinLast && mainWindowWidth > 0 && window.width > 0) {
    // The reverse of NewPlotWindowSize: a window of 6000 by 4500 in a main window 12000 wide
    // stores 50 and 0.75. A percentage that does not fit 16 bits keeps the old one.
    s.PlotWinWidth = RoundToInt16(window.width * 100 / mainWindowWidth).value_or(s.PlotWinWidth);
    s.PlotWinAspect = static_cast<float>(window.height / window.width);
  }
  hook::ControlsChanged();
  return std::nullopt;
}

std::vector<WindowPlace> TilePlaces(int count, int areaWidth, int areaHeight, Tiling tiling,
                                    WindowPlace least) {
  if (count < 1) return {};
  const bool sideBySide = tiling == Tiling::kSideBySide;
  // Worked as columns of windows side by side; one above another is the same
  // with the area's sides exchanged.
  const int across = sideBySide ? areaWidth : areaHeight;
  const int along = sideBySide ? areaHeight : areaWidth;
  const int leastAcross = sideBySide ? least.width : least.height;
  auto perLine = static_cast<int>(std::floor(std::sqrt(static_cast<double>(count))));
  while ((perLine + 1) * (perLine + 1) <= count) ++perLine;  // against rounding below
  while (perLine * perLine > count) --perLine;
  // If all windows fit beside each other at the least size, each gets a line of its own.
  if (across / count >= leastAcross) perLine = 1;
  // Rounded down, so the last line takes the remainder: 7 windows with 2 per line make 3 lines of
  // 2, 2 and 3.
  const int lines = count / perLine;
  std::vector<WindowPlace> places;
  places.reserve(static_cast<std::size_t>(count));
  for (int line = 0; line < lines; ++line) {
    // Each line ends where the next begins, so rounding leaves no gap: 100 pixels in 3 lines split
    // at 0, 33, 66 and 100.
    const int from = line * across / lines, to = (line + 1) * across / lines;
    const int inLine = line + 1 < lines ? perLine : count - perLine * (lines - 1);
    for (int k = 0; k < inLine; ++k) {
      const int top = k * along / inLine, bottom = (k + 1) * along / inLine;
      // For windows one above another the two axes are exchanged back here.
      places.push_back(sideBySide ? WindowPlace{from, top, to - from, bottom - top}
                                  : WindowPlace{top, from, bottom - top, to - from});
    }
  }
  return places;
}

void ReplotIntoWindow() {
  StereonetState& drawing = App().stereonet;
  // The flag stands only around this call, so that later replots do not run with it set.
  drawing.gReplotIntoWindow = true;
  ReplotActivePlot(false);
  drawing.gReplotIntoWindow = false;
}

}  // namespace tv
