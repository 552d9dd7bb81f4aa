/*
 * Opens, empties, shows and closes plots whose lines are computed from another plot. Callers open
 * or clear a plot, store lines while it is the current one, set its row counts themselves and then
 * show it. The helpers work through gCurrentPlot: a successful opening and showing leave it on the
 * derived plot, clearing puts it back.
 */
#include "analysis/DerivedPlots.h"

#include "AppState.h"
#include "Hooks.h"
#include "data/OpenPlot.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "platform/PlotWindowHost.h"
#include "stereonet/NetFrame.h"

namespace tv {

bool IsOpenPlot(int32_t plot) {
  const PlotStore& plots = App().plots;
  return plot >= 1 && plots.IsSlot(plot) && plots.gPlotData(plot).SlotClosed == kFalse16;
}

int32_t OpenBlankPlot() {
  PlotStore& plots = App().plots;
  const int32_t before = plots.gCurrentPlot;
  // Cleared first, since the test after the opening would take a flag left by an earlier attempt
  // for a failure of this one.
  plots.gTooManyPlots = false;
  OpenPlot(OpenMode::kBlank);
  const int32_t made = plots.gCurrentPlot;
  if (plots.gTooManyPlots || made == before || !IsOpenPlot(made)) {
    plots.gCurrentPlot = before;
    return 0;
  }
  return made;
}

void ClearDerivedPlot(int32_t plot) {
  PlotStore& plots = App().plots;
  if (!IsOpenPlot(plot)) return;
  PlotRecord& r = plots.gPlotData(plot);
  r.NumData = r.NumRows = r.NumAllRows = 0;
  r.FaultAxisRows = 0;
  plots.grdData(plot).SetRows(1);
  // The frame is drawn for the current plot, so this one is made current just for the call.
  const int32_t current = plots.gCurrentPlot;
  plots.gCurrentPlot = plot;
  DrawPlotFrame();
  plots.gCurrentPlot = current;
}

void ShowFilledPlot(int32_t plot) {
  if (!IsOpenPlot(plot)) return;
  App().plots.gCurrentPlot = plot;
  hook::ReplotActivePlot(true);
  hook::UpdatePlotControls();
}

bool StoreDerivedLine(int32_t& row, const std::string& plunge, const std::string& trend) {
  PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return false;
  ParsedLine values;
  values.dip = plunge;
  values.azimuth = trend;
  values.appNumber = values.appText = values.appLinePlunge = kNotCarried;
  PrimaryDataType primary = r->PrimaryDataType;
  SecondaryDataType secondary = r->SecondaryDataType;
  bool outOfMemory = false, badLine = false, badNumber = false;
  StoreDataPoint(row, values, primary, secondary, false, outOfMemory, badLine, badNumber);
  // Only exhausted memory counts as failure; badLine and badNumber are not passed on.
  return !outOfMemory;
}

void ClosePlotWindow(int32_t plot) {
  PlotStore& plots = App().plots;
  if (!IsOpenPlot(plot)) return;
  if (PlotWindow* window = plots.gPlotForms(plot)) {
    (void)window->close();
    return;
  }
  MarkSlotClosed(plot);
}

void ReleaseDerivedPlots(int32_t closingPlot) {
  PlotStore& plots = App().plots;
  if (closingPlot < 1) return;
  for (int32_t p = 1; p <= plots.SlotCount(); ++p) {
    PlotRecord& r = plots.gPlotData(p);
    // A kinematic plot left with parent 0 can't be refilled, as CheckKinematicData then refuses
    // it.
    if (p != closingPlot && r.ParentPlot == closingPlot) r.ParentPlot = 0;
    if (r.ChildPlot == closingPlot) r.ChildPlot = 0;
  }
}

}  // namespace tv
