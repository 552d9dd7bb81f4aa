/*
 * Saves a plot's record, grid row count and next plot type by value, and puts them back without
 * touching the per-point arrays.
 */
#include "data/PlotSnapshot.h"

#include "AppState.h"
#include "Hooks.h"
#include "data/PlotStore.h"

namespace tv {

PlotSnapshot TakeSnapshot(int32_t plot) {
  const PlotStore& store = App().plots;
  return {store.gPlotData(plot), store.grdData(plot).Rows(), store.gNewPlotType};
}

void RestoreSnapshot(int32_t plot, const PlotSnapshot& snapshot) {
  PlotStore& store = App().plots;
  // A number that is no slot throws here, before anything has changed.
  store.gPlotData(plot) = snapshot.record;
  // Cutting rows never needs memory.
  store.grdData(plot).SetRows(snapshot.gridRows);
  store.gNewPlotType = snapshot.newPlotType;
  if (plot != store.gCurrentPlot) return;
  hook::SetToolbarButtons();
  hook::SetPlotMenus();
  hook::SetPlotCaption();
}

}  // namespace tv
