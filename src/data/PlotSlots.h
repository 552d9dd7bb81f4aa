#pragma once
// Plot slots: handing out plot numbers, making the window of a new plot,
// taking overlays off and growing a plot's per-point arrays. Slots are never
// freed; a closed window only marks its slot for reuse.
//
// A slot holds a plot, not state of its own. Whatever keeps state of "the plot
// in slot n" outside the slot (selection, undo, data windows, tool dialogs,
// links) loses it through one route when the slot is closed or handed out
// (hook::ForgetPlotInSlot), or keeps a SlotPlot and takes its state afresh
// from the plot once the slot holds another.
#include <cstdint>

namespace tv {

// A plot as a holder of its state knows it: its slot and its identity there.
struct SlotPlot {
  int32_t slot = 0;
  uint64_t identity = 0;
  bool operator==(const SlotPlot&) const = default;
};
// The plot slot n holds now; {} for a number that is no slot.
SlotPlot PlotInSlot(int32_t slot);

// The lowest closed slot, else a new one, holding nothing of a plot it held
// before; -1 with gTooManyPlots set when every slot up to the maximum number of
// plots is in use.
int16_t FindFreePlotSlot();
// Makes a slot the current plot and shows its window; at the maximum number of
// plots shows the warning and leaves the current plot as it was.
void NewPlotWindow();
// The number of slots in use.
int16_t CountOpenPlots();
// Marks a plot's slot closed, for reuse; what the slot knew of the plot's
// binary plot file goes with it, and every holder of its state forgets it.
void MarkSlotClosed(int32_t plot);
// The plot in the slot was read whole from a file: to every holder it is
// another plot than the empty one made for the reading.
void PlotReadIntoSlot(int32_t plot);
// Takes the last overlay off a plot (nothing without overlays).
void RemoveLastOverlay(int32_t plot);
// Grows the current plot's per-point arrays to `capacity` points (0: one more
// than now). `flag` in: also grow the secondary pair; out: -1 when the growth
// failed, which also marks the plot's point arrays full.
void EnsurePointArrays(int16_t& flag, int32_t capacity);
// Grows an optional array of the current plot to the capacity of the main ones:
// kind 0 the appended line, 1 the appended numbers, 2 the appended texts.
void EnsureAuxPointArrays(int16_t kind);

}  // namespace tv
