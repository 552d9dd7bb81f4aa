#pragma once
// Plot 1 of a fresh program state, filled as the loader leaves a plot: per-point
// arrays, symbol codes and grid rows projected for the plot's net. Planes stand
// in the grid as their poles.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "AppState.h"
#include "data/PointStore.h"
#include "shell/NewPlotDefaults.h"

namespace tv::testing_plot {

inline constexpr int32_t kNoOrientation = -9999;

// The six-digit code of symbol table row `row`.
inline std::string CodeOfRow(int row) {
  const Table2<int16_t>& t = App().settings.SymbolArray;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", t(row, 0), t(row, 1), t(row, 2));
  return buf;
}

// Makes plot 1 current, with the defaults of a new plot and the given net.
inline int32_t MakePlot(PlotType plotType = PlotType::kEqualArea,
                        DataType dataType = DataType::kPlanes) {
  PlotStore& plots = App().plots;
  plots.PrepareSlots(10);
  const int32_t plot = plots.AddSlot();
  plots.gCurrentPlot = plot;
  SetNewFVariables(plot);
  PlotRecord& r = plots.gPlotData(plot);
  r.PlotType = plotType;
  r.DataType = dataType;
  r.SymbolMode = SymbolMode::kPoints;
  return plot;
}

// Appends one point (a plane when asPlane, else a line) as the next row; an
// empty code takes row 0 of the symbol table (row 1 for a negative dip).
// Overlay rows are counted by the caller. Returns the row.
inline int32_t AddPoint(int dip, int direction, int secDip = kNoOrientation,
                        int secAz = kNoOrientation, bool asPlane = true, std::string code = {},
                        bool main = true) {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  PlotRecord& r = plots.gPlotData(plot);
  const int32_t i = r.NumAllRows + 1;
  PointArrays& p = plots.Points(plot);
  p.growMain(i);
  p.growSecondary(i);
  p.gDataDip(i) = dip;
  p.gDataAz(i) = direction;
  p.gSecDip(i) = secDip;
  p.gSecAz(i) = secAz;
  p.gPointGridRow(i) = i;
  if (code.empty()) code = CodeOfRow(dip < 0 ? 1 : 0);
  p.gPointSymbol(i) = code;
  p.gPointBaseSymbol(i) = code;
  const int plunge = asPlane ? 90 - dip : dip;
  const int trend = asPlane ? (direction + 180) % 360 : direction;
  AddDataGridRow(plots.grdData(plot), i, std::to_string(plunge), std::to_string(trend));
  r.NumAllRows = i;
  if (main) {
    r.NumRows = i;
    ++r.NumData;
  }
  return i;
}

// Appends a row that holds no datum.
inline int32_t AddInvalidRow() {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  PlotRecord& r = plots.gPlotData(plot);
  const int32_t i = r.NumAllRows + 1;
  PointArrays& p = plots.Points(plot);
  p.growMain(i);
  p.gDataDip(i) = kNoOrientation;
  AddDataGridRow(plots.grdData(plot), i, "", "");
  r.NumAllRows = i;
  r.NumRows = i;
  return i;
}

// Appends an overlay of points (dip, direction pairs of planes) drawn in mode.
inline void AddOverlay(std::initializer_list<std::pair<int, int>> planes, int16_t mode,
                       const std::string& code = {}) {
  PlotRecord& r = App().plots.gPlotData(App().plots.gCurrentPlot);
  const int16_t k = ++r.Overlays(0, 0);
  for (const auto& [dip, dir] : planes)
    AddPoint(dip, dir, kNoOrientation, kNoOrientation, true, code, false);
  r.Overlays(k, 0) = static_cast<int16_t>(planes.size());
  r.Overlays(k, 1) = mode;
}

// Fault planes with slip lines from a fixture: dip, dip direction, slip plunge,
// slip trend per line; a plane alone stands for one without a slip line (as
// one added by hand); lines starting with "/" are skipped. Returns the count.
inline int LoadFaults(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '/') continue;
    std::istringstream fields(line);
    int dip = 0, dir = 0, plunge = kNoOrientation, trend = kNoOrientation;
    if (!(fields >> dip >> dir)) continue;
    if (!(fields >> plunge >> trend)) plunge = trend = kNoOrientation;
    AddPoint(dip, dir, plunge, trend);
    ++n;
  }
  return n;
}

}  // namespace tv::testing_plot
