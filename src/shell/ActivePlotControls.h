#pragma once
// The controls that follow the active plot (gCurrentPlot): the one refresh that
// re-targets the tool dialogs, toolbar, girdle panel and the plot window's
// menus; the click handlers of the toolbar's toggle groups; the View options;
// and the points' symbols rebuilt after the symbol table changed.
#include <cstdint>
#include <string>

#include "Hooks.h"

namespace tv {

struct PlotRecord;
struct GirdlePanel;

// UpdatePlotControls on the current plot; without one only the small-circle
// pick ends.
void UpdatePlotControls();

// The click handler of a toolbar toggle; pressed is its state after the change.
// Plot types, data types and symbols 0..6 act when pressed, symbols 7..10
// always; the display, annotation and secondary-data buttons only while code
// is not setting the toolbar; the classification toggle always.
void ToolbarToggleClicked(ToolbarGroup group, int16_t index, bool pressed);

// View option 0..8 of the current plot on (value) or off: its View item's check
// mark, the record, and the window part it shows (0 the girdle panel, 1 the
// fabric box, 2 the description, 3 the legend, 4 the count label, 5 the
// statistics box, 6..8 the rose's scale numbers, mean arrow and arc, which
// redraw a rose).
void SetLegendOption(int16_t option, bool value);

// The current plot, new or made blank, shows its statistics with the
// statistics button down, whatever the button showed for the plot before.
void ShowNewPlotStatistics();

// A plot window's "Hide &Toolbar"/"Show &Toolbar" item: hides or shows the main
// toolbar by the item's own check mark.
void ToggleToolbar(int32_t plot);

// The girdle panel's rows from a plot's girdle table: texts, shown flags, the
// captions of rows 9 and 10 by data type; a row without text cannot be ticked,
// except the computed rows 0, 9 and 10 when computedRowsEnabled.
void FillGirdlePanel(GirdlePanel& panel, const PlotRecord& record, bool computedRowsEnabled);

// The text of girdle-panel row 0..10; a user girdle (1..8) can be ticked only
// while it has text.
void SetGirdleBox(int16_t row, const std::string& text);

// Re-codes the current plot's main data points from symbol-table row 0 (dip or
// plunge 0 or more) or row 1, drawn and base symbol alike; points not plotted
// keep theirs.
void ResetPointSymbolCodes();

}  // namespace tv
