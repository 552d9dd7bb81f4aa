#pragma once
// Plots for the density tests: lines in degrees stored as the loader stores
// them (grid rows projected on the plot's net, sorted by position), random
// samples of axes, and a record of what the passes tell the main window.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../../bench/FisherAxes.h"
#include "AppState.h"
#include "data/PointStore.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "shell/NewPlotDefaults.h"

namespace tv::density_test {

using bench_data::Line;

inline std::string DegreeText(double v, bool whole) {
  if (whole) return IntText(std::llround(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Plot 1, current, on the net of plotType, holding the lines as data 1..n.
inline int32_t MakeDensityPlot(PlotType plotType, const std::vector<Line>& lines,
                               bool wholeDegrees = true) {
  ResetAppState();
  PlotStore& plots = App().plots;
  plots.PrepareSlots(4);
  const int32_t plot = plots.AddSlot();
  plots.gCurrentPlot = plot;
  SetNewFVariables(plot);
  PlotRecord& r = plots.gPlotData(plot);
  r.PlotType = plotType;
  r.DataType = DataType::kLines;
  const int32_t n = static_cast<int32_t>(lines.size());
  if (!plots.Points(plot).growMain(n)) return plot;
  DataGrid& grid = plots.grdData(plot);
  for (int32_t i = 1; i <= n; ++i) {
    const Line& l = lines[static_cast<std::size_t>(i - 1)];
    plots.gDataDip(plot, i) = static_cast<int32_t>(std::lround(l.plunge));
    plots.gDataAz(plot, i) = static_cast<int32_t>(std::lround(l.trend));
    AddDataGridRow(grid, i, DegreeText(l.plunge, wholeDegrees), DegreeText(l.trend, wholeDegrees));
  }
  grid.SortRows();
  r.NumData = n;
  r.NumRows = n;
  r.NumAllRows = n;
  return plot;
}

using bench_data::FisherLines;

// What the passes tell the main window.
struct MainWindowLog {
  std::vector<std::string> infoLines;
  std::vector<std::pair<int32_t, int32_t>> barsShown;  // each bar's range when it appears
  std::vector<int32_t> values;                         // the values shown after
  int barsHidden = 0;
  bool barVisible = false;
  int appendedStats = 0;

  void Install() {
    Hooks& h = App().hooks;
    h.showInfoLine = [this](const std::string& s) { infoLines.push_back(s); };
    h.showProgressBar = [this](bool shown, int32_t lo, int32_t hi, int32_t value) {
      if (!shown) {
        ++barsHidden;
        barVisible = false;
      } else if (!barVisible) {
        barsShown.push_back({lo, hi});
        barVisible = true;
      } else {
        values.push_back(value);
      }
    };
    h.appendedDataStats = [this]() { ++appendedStats; };
  }
  bool Untouched() const {
    return infoLines.empty() && barsShown.empty() && values.empty() && barsHidden == 0;
  }
};

}  // namespace tv::density_test
