#pragma once
// Plot 1 holding points as the loader leaves them, made without a file: the
// arrays, the first symbol slot's code and the sorted grid rows.
#include <cstdint>
#include <cstdio>
#include <string>

#include "AppState.h"
#include "data/PointStore.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"

namespace tv::bench {

// A point's stored dip and direction and the plunge and trend its grid row holds.
struct StoredPoint {
  int32_t dip = 0, azimuth = 0;
  std::string plunge, trend;
};

// Fills the slot `plot` with n points on an equal-area net; point(next)
// gives each in turn, next(range) drawing 0..range - 1 from a fixed sequence
// started at `seed`.
template <typename MakePoint>
void FillStoredPlot(int32_t plot, int32_t n, DataType dataType, SymbolMode symbolMode,
                    uint32_t seed, MakePoint point) {
  PlotStore& plots = App().plots;
  SetNewFVariables(plot);
  PlotRecord& r = plots.gPlotData(plot);
  r.PlotType = PlotType::kEqualArea;
  r.DataType = dataType;
  r.SymbolMode = symbolMode;

  const Table2<int16_t>& t = App().settings.SymbolArray;
  char code[32];
  std::snprintf(code, sizeof code, "%02d%02d%02d", t(0, 0), t(0, 1), t(0, 2));
  PointArrays& p = plots.Points(plot);
  p.growMain(n);
  DataGrid& grid = plots.grdData(plot);
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int32_t i = 1; i <= n; ++i) {
    const StoredPoint made = point(next);
    p.gDataDip(i) = made.dip;
    p.gDataAz(i) = made.azimuth;
    p.gPointSymbol(i) = code;
    p.gPointBaseSymbol(i) = code;
    AddDataGridRow(grid, i, made.plunge, made.trend);
  }
  r.NumData = r.NumRows = r.NumAllRows = n;
  grid.SortRows();
}

// Plot 1 of n points, alone in a fresh state (FillStoredPlot).
template <typename MakePoint>
void MakeStoredPlot(int32_t n, DataType dataType, SymbolMode symbolMode, uint32_t seed,
                    MakePoint point) {
  ResetAppState();
  InstallCoreHooks(App().hooks);
  PlotStore& plots = App().plots;
  plots.PrepareSlots(1);
  const int32_t plot = plots.AddSlot();
  plots.gCurrentPlot = plot;
  FillStoredPlot(plot, n, dataType, symbolMode, seed, point);
}

}  // namespace tv::bench
