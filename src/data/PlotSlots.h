#pragma once
// Plot slots: handing out plot numbers, making the window of a new plot,
// taking overlays off and growing a plot's per-point arrays. Slots are never
// freed; a closed window only marks its slot for reuse.
#include <cstdint>

namespace tv {

// The lowest closed slot (reopened), else a new one; -1 with gTooManyPlots set
// when every slot up to the maximum number of plots is in use.
int16_t FindFreePlotSlot();
// Makes a slot the current plot and shows its window; at the maximum number of
// plots shows the warning and leaves the current plot as it was.
void NewPlotWindow();
// The number of slots in use.
int16_t CountOpenPlots();
// Marks a plot's slot closed, for reuse; what the slot knew of the plot's
// binary plot file goes with it.
void MarkSlotClosed(int32_t plot);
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
