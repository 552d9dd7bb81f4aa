#pragma once
// Plots for the density tests: lines in degrees stored as the loader stores
// them (grid rows projected on the plot's net, sorted by position), random
// samples of axes, and a record of what the passes tell the main window.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AppState.h"
#include "data/PointStore.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "shell/NewPlotDefaults.h"

namespace tv::density_test {

struct Line {
  double plunge, trend;  // degrees
};

inline std::string DegreeText(double v, bool whole) {
  if (whole) return IntText(std::llround(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Plot 1, current, on the net of plotType, holding the lines as data 1..n.
inline int32_t MakeDensityPlot(int16_t plotType, const std::vector<Line>& lines,
                               bool wholeDegrees = true) {
  ResetAppState();
  PlotStore& plots = App().plots;
  plots.PrepareSlots(4);
  const int32_t plot = plots.AddSlot();
  plots.gCurrentPlot = plot;
  SetNewFVariables(plot);
  PlotRecord& r = plots.gPlotData(plot);
  r.PlotType = plotType;
  r.DataType = 2;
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

// Axes about a mean line (degrees) with Fisher concentration kappa, as lines
// of the lower hemisphere; kappa 0 gives axes uniform over the hemisphere.
inline std::vector<Line> FisherLines(std::size_t n, double kappa, double meanPlunge,
                                     double meanTrend, uint32_t seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> u(0, 1);
  double mn = 0, me = 0, md = 0;
  LineToDirCosines(meanPlunge * kPi / 180, meanTrend * kPi / 180, mn, me, md);
  // Two unit vectors across the mean.
  double an = -me, ae = mn, ad = 0;
  double norm = std::sqrt(an * an + ae * ae);
  if (norm < 1e-9) an = 1, ae = 0, norm = 1;
  an /= norm, ae /= norm;
  const double bn = me * ad - md * ae, be = md * an - mn * ad, bd = mn * ae - me * an;
  std::vector<Line> lines;
  lines.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    double c = 0;
    if (kappa > 0) {
      const double v = u(engine);
      c = 1 + std::log(v + (1 - v) * std::exp(-2 * kappa)) / kappa;
    } else {
      c = u(engine);  // uniform in the down component: uniform on the hemisphere
    }
    const double s = std::sqrt(std::max(0.0, 1 - c * c));
    const double phi = 2 * kPi * u(engine);
    double dn = 0, de = 0, dd = 0;
    if (kappa > 0) {
      dn = c * mn + s * (std::cos(phi) * an + std::sin(phi) * bn);
      de = c * me + s * (std::cos(phi) * ae + std::sin(phi) * be);
      dd = c * md + s * (std::cos(phi) * ad + std::sin(phi) * bd);
    } else {
      dn = s * std::cos(phi), de = s * std::sin(phi), dd = c;
    }
    if (dd < 0) dn = -dn, de = -de, dd = -dd;
    double plunge = 0, trend = 0;
    DirCosinesToLine(dn, de, dd, plunge, trend);
    lines.push_back({plunge * 180 / kPi, trend * 180 / kPi});
  }
  return lines;
}

// What the passes tell the main window.
struct MainWindowLog {
  std::vector<std::string> infoLines;
  std::vector<std::pair<int32_t, int32_t>> barsShown;
  std::vector<int32_t> values;
  int barsHidden = 0;
  std::string caption = "20";
  std::vector<int16_t> captionsSet;
  int appendedStats = 0;

  void Install() {
    Hooks& h = App().hooks;
    h.showInfoLine = [this](const std::string& s) { infoLines.push_back(s); };
    h.showProgressBar = [this](int32_t lo, int32_t hi) { barsShown.push_back({lo, hi}); };
    h.setProgressValue = [this](int32_t v) { values.push_back(v); };
    h.hideProgressBar = [this]() { ++barsHidden; };
    h.gridDensityCaption = [this]() { return caption; };
    h.setGridDensityCaption = [this](int16_t n) {
      captionsSet.push_back(n);
      caption = IntText(n);
    };
    h.appendedDataStats = [this]() { ++appendedStats; };
  }
  bool Untouched() const {
    return infoLines.empty() && barsShown.empty() && values.empty() && barsHidden == 0;
  }
};

}  // namespace tv::density_test
