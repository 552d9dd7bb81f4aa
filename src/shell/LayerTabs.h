#pragma once
// A plot window's layer tabs, which choose what the mouse and the Edit menu act
// on (tab 1 the annotations, any other tab the data), and its fabric and
// description boxes, whose texts are the plot's own.
#include <cstdint>
#include <string>

#include "Hooks.h"

namespace tv {

// A tab chosen (from 1): the annotation marker shows for tab 1 alone, and the
// edit layer becomes 1 (annotations) or 2 (data).
void LayerTabClicked(int32_t plot, int tab);

// The box's whole text, after each change, into the plot's FabricText or
// DescText. A change the user typed marks the plot changed; text the program
// put there does not.
void PlotTextChanged(int32_t plot, PlotTextBox box, const std::string& text, bool byUser);

// The box has the focus: its hint on the main window's information line.
void PlotTextBoxFocused(PlotTextBox box);

}  // namespace tv
