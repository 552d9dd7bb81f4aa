#pragma once
// The plot the binary plot file benchmarks save and read: n planes as a text
// file leaves them (points, symbols and grid rows), in plot 1 of two.
#include <cstdint>
#include <cstdio>
#include <string>

#include "AppState.h"
#include "data/PlotSlots.h"
#include "shell/Wiring.h"

namespace tv::bench {

// Plot 1 holds the n points, plot 2 is empty to read into. Returns the bytes
// that the items of the points and grid rows require.
inline long long MakePlotFilePlots(int32_t n) {
  ResetAppState();
  InstallCoreHooks(App().hooks);
  App().plots.PrepareSlots(2);
  NewPlotWindow();
  NewPlotWindow();
  App().plots.gCurrentPlot = 1;
  int16_t flag = kFalse16;
  EnsurePointArrays(flag, n);
  PlotStore& store = App().plots;
  PlotRecord& r = store.gPlotData(1);
  r.NumData = r.NumRows = r.NumAllRows = n;
  DataGrid& grid = store.grdData(1);
  grid.SetRows(n + 1);
  long long required = 0;
  char cell[5][24];
  for (int32_t i = 1; i <= n; ++i) {
    PointArrays& p = store.Points(1);
    p.gDataDip(i) = i % 91;
    p.gDataAz(i) = (i * 37) % 361;
    p.gPointDensityClass(i) = i % 9;
    p.gPointGridRow(i) = i;
    p.gPointSymbol(i) = "070105";
    required += 4 * 4 + 2 + 6;
    std::snprintf(cell[0], sizeof cell[0], "%d", i);
    std::snprintf(cell[1], sizeof cell[1], "%d", (i * 7) % 2000 - 1000);
    std::snprintf(cell[2], sizeof cell[2], "%d", (i * 13) % 2000 - 1000);
    std::snprintf(cell[3], sizeof cell[3], "0.%04d", i % 10000);
    std::snprintf(cell[4], sizeof cell[4], "%d.%06d", i % 6, i % 1000000);
    for (int c = 0; c < 5; ++c) {
      grid.SetTextMatrix(i, c, cell[c]);
      required += 2 + static_cast<long long>(std::string(cell[c]).size());
    }
  }
  return required;
}

}  // namespace tv::bench
