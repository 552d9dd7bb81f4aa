/*
 * Hands out numbered plot slots, opens plot windows on them and keeps each plot's row counts and
 * point arrays in step. All state lives in the application's plot store, and slot numbers handed
 * out start at 1. A new plot goes through the slot search first, then becomes current, and only
 * then gets its window and menu state. Closing leaves the slot in the store, where the next search
 * can pick it up. The array growing functions work on whichever plot is current, so that must be
 * set before they are called.
 */
#include "data/PlotSlots.h"

#include <string>
#include <vector>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "platform/MessageBoxes.h"

namespace tv {

SlotPlot PlotInSlot(int32_t slot) {
  const PlotStore& store = App().plots;
  if (slot < 1 || !store.IsSlot(slot)) return {};
  return {slot, store.PlotIdentity(slot)};
}

int16_t FindFreePlotSlot() {
  AppState& app = App();
  PlotStore& store = app.plots;
  store.gTooManyPlots = false;
  const int32_t n = store.SlotCount();
  int32_t slot = 0;
  // The loop ends at the first closed slot, so with slots 2 and 4 closed, 2 is handed out.
  for (int32_t s = 1; s <= n && slot == 0; ++s)
    if (store.gPlotData(s).SlotClosed != kFalse16) slot = s;
  if (slot == 0) {
    // The limit matters only when no closed slot is left, so reuse still works at the maximum.
    if (n >= app.settings.gMaxPlots) {
      store.gTooManyPlots = true;
      return -1;
    }
    slot = store.AddSlot();
  } else {
    store.RenewSlot(slot);
  }
  store.gPlotData(slot).SlotClosed = kFalse16;
  store.gPlotSaveState(slot) = kFalse16;
  hook::ForgetPlotInSlot(slot);
  return static_cast<int16_t>(slot);
}

void MarkSlotClosed(int32_t plot) {
  PlotStore& store = App().plots;
  if (plot < 1 || !store.IsSlot(plot)) return;
  store.gPlotData(plot).SlotClosed = kTrue16;
  store.gPlotSaveState(plot) = kFalse16;
  store.DataFilesRead(plot).clear();
  store.OverlaysKeptIn(plot).clear();
  // The new identity makes any SlotPlot taken earlier compare unequal, even though the slot number
  // stays the same.
  store.NewPlotIdentity(plot);
  hook::ForgetPlotInSlot(plot);
}

void PlotReadIntoSlot(int32_t plot) {
  PlotStore& store = App().plots;
  if (plot >= 1 && store.IsSlot(plot)) store.NewPlotIdentity(plot);
}

int16_t CountOpenPlots() {
  const PlotStore& store = App().plots;
  int16_t count = 0;
  for (int32_t slot = 1; slot <= store.SlotCount(); ++slot)
    if (store.gPlotData(slot).SlotClosed == kFalse16) ++count;
  return count;
}

void NewPlotWindow() {
  AppState& app = App();
  PlotStore& store = app.plots;
  PlotWindowHost* host = app.plots.mainWindow;
  if (store.gCurrentPlot == 0 && host) host->showToolbarPanel();

  int16_t slot = FindFreePlotSlot();
  // This test must come before the current plot is set, because slot is -1 here.
  if (store.gTooManyPlots) {
    ShowMessage(kVersionTitle,
                "You now have " + IntText(app.settings.gMaxPlots) + " plots open " +
                    "which is the maximum number currently available.\r\n" +
                    "Go to the Preferences folder (Edit...Preferences... menu) " +
                    "to increase this maximum (up to 99), or close one of the existing plots.",
                MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }

  store.gCurrentPlot = slot;
  PlotWindow* window = store.gPlotForms(slot);
  if (!window && host) {
    store.SetPlotWindow(slot, host->createPlotWindow());
    window = store.gPlotForms(slot);
  }
  // A slot handed out holds a new plot, whose window loads for it unless it
  // stands loaded already.
  hook::SetNewFVariables(slot);
  if (window && !window->isLoaded()) window->load(slot);
  if (!window) return;

  const Settings& s = app.settings;
  window->setPictureColours(s.PaletteColour(s.SymbolArray(17, 0)),
                            s.PaletteColour(s.SymbolArray(17, 1)));

  int16_t open = CountOpenPlots();
  // The count includes the new slot, already marked in use. At two, the earlier plot's window
  // needs enabling too; at any other count only the new window is set.
  if (open == 2) {
    for (int32_t p = 1; p <= store.SlotCount(); ++p)
      if (store.gPlotData(p).SlotClosed == kFalse16)
        if (PlotWindow* w = store.gPlotForms(p)) w->setSaveAllEnabled(true);
  } else {
    window->setSaveAllEnabled(open > 2);
  }

  std::vector<std::string> recent;
  // Element 0 holds the number of entries as text, and the names start at element 1.
  double count = Val(s.gRecentFiles[0]);
  for (int i = 1; i <= kRecentFiles && i <= count; ++i)
    recent.push_back(s.gRecentFiles[static_cast<std::size_t>(i)]);
  window->setRecentFiles(recent);

  window->arrange();
  window->drawFrame();
}

void RemoveLastOverlay(int32_t plot) {
  PlotStore& store = App().plots;
  if (!store.IsSlot(plot)) return;
  PlotRecord& r = store.gPlotData(plot);
  int16_t k = r.Overlays(0, 0);
  if (k < 1 || k > kMaxOverlays) return;
  // Overlays(0, 0) is the overlay count and Overlays(k, 0) the rows of overlay k. With 150 rows in
  // all and 30 in the last overlay, 120 remain and the grid is set to 121.
  long long rows = static_cast<long long>(r.NumAllRows) - r.Overlays(k, 0);
  r.NumAllRows = static_cast<int32_t>(rows < 0 ? 0 : rows);
  r.Overlays(k, 0) = 0;
  r.Overlays(0, 0) = static_cast<int16_t>(k - 1);
  store.grdData(plot).SetRows(r.NumAllRows + 1);
}

void EnsurePointArrays(int16_t& flag, int32_t capacity) {
  // The request must be read before flag is overwritten, as the same variable carries the result
  // back.
  const bool growSecondary = flag != 0;
  flag = kFalse16;
  PlotStore& store = App().plots;
  const int32_t plot = store.gCurrentPlot;
  auto fail = [&] {
    flag = kTrue16;
    if (store.IsSlot(plot)) store.gPlotData(plot).PointArraysFull = kTrue16;
  };
  if (!store.HasPointArrays(plot)) {
    fail();
    return;
  }
  PointArrays& points = store.Points(plot);
  const int32_t c = points.capacity();
  // The sum is made in 64 bits so that adding one cannot overflow; the limit is checked before
  // each narrowing cast.
  const long long t = capacity == 0 ? static_cast<long long>(c) + 1 : capacity;
  bool ok = true;
  if (t > c) ok = t <= kMaxPointCapacity && points.growMain(static_cast<int32_t>(t));
  if (ok && growSecondary && points.secCapacity() < t)
    ok = t <= kMaxPointCapacity && points.growSecondary(static_cast<int32_t>(t));
  if (!ok) {
    fail();
    // If the main arrays grew but the secondary pair did not, the main ones are cut back to their
    // capacity on entry.
    points.cutMain(c);
  }
}

void EnsureAuxPointArrays(int16_t kind) {
  PlotStore& store = App().plots;
  if (!store.HasPointArrays(store.gCurrentPlot)) return;
  PointArrays& points = store.Points(store.gCurrentPlot);
  // The target is the main arrays' present capacity, so grow those first.
  const int32_t t = points.capacity();
  switch (kind) {
    case 0:
      if (points.appLineCapacity() < t) points.growAppLine(t);
      break;
    case 1:
      if (points.appNumCapacity() < t) points.growAppNum(t);
      break;
    case 2:
      if (points.appTextCapacity() < t) points.growAppText(t);
      break;
    default:
      break;
  }
}

}  // namespace tv
