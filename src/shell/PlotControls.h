#pragma once
// What the plot model asks of the windows that show it: the toolbar, menus,
// caption, text boxes and information line follow the current plot. The
// windows install these through the hooks of ShellState; until they do, each
// call does nothing.
#include <cstdint>
#include <string>

#include "shell/ShellState.h"

namespace tv {

// The toolbar, then a few items of the current plot window, from its record.
void SetToolbarButtons();
// The current plot window's Plot menu from the toolbar and the record.
void SetPlotMenus();
// The current plot window's caption from its record.
void SetPlotCaption();
// Presses a toolbar button from code, which runs its click handler.
void PressToolbarButton(ToolbarGroup group, int16_t index);
// Shows a text in one of the text boxes of a plot's window.
void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text);
// Writes a text into the main window's information line, redrawn at once.
void ShowInfoLine(const std::string& text);

}  // namespace tv
