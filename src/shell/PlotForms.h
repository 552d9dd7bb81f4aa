#pragma once
// A plot window's life: loaded for a new plot, activated, asked to close and
// unloaded. The window itself (fonts, colours, placement) calls these for the
// plot's share of each event.
#include <cstdint>

namespace tv {

// Load: the window's controls in their creation state, FirstResize set, the
// advanced statistics box hidden, the Save and Print items enabled, the
// toolbar's statistics button pressed, the GIS items while linked.
void LoadPlotForm(int32_t plot);

// Activate: the plot becomes the current plot and the controls follow it.
void ActivatePlotForm(int32_t plot);

// QueryUnload: asks whether to save a new or changed plot (through the
// save-plots dialog while the program closes with two or more plots open,
// otherwise a Yes/No/Cancel box). Returns true to keep the window open: the
// question was cancelled, or the save it asked for did not happen. The plot
// saved is the closing window's own.
[[nodiscard]] bool QueryUnloadPlotForm(int32_t plot);

// Unload: frees the slot, resets its record and the controls that depend on
// open plots; never cancels.
void UnloadPlotForm(int32_t plot);

// The one route a slot passes through whenever it is closed or handed out, and
// a plot takes its defaults: the selection and undo of its plot, its data
// windows, the plots made from it and its GIS link are forgotten, so that
// nothing of it reaches the plot that takes the slot next. (The tool dialogs
// keep the slot's plot identity and refill from the plot once it differs; a
// plot window loads afresh for each plot.)
void ForgetPlotInSlot(int32_t plot);

// Whether closing the plot would ask to save it (derived kinematic plots never,
// nor anything once "Exit - skip all" was chosen).
bool SaveQuestionDue(int32_t plot);

}  // namespace tv
