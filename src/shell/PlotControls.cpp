/*
 * Passes each request to update the window's controls on to a callback held in the shell state;
 * where that callback is not set, the request does nothing, so callers need no check.
 */
#include "shell/PlotControls.h"

#include "AppState.h"

namespace tv {

void SetToolbarButtons() {
  if (auto& f = App().shell.setToolbarButtons) f();
}

void SetPlotMenus() {
  if (auto& f = App().shell.setPlotMenus) f();
}

void SetPlotCaption() {
  if (auto& f = App().shell.setPlotCaption) f();
}

void PressToolbarButton(ToolbarGroup group, int16_t index) {
  if (auto& f = App().shell.pressToolbarButton) f(group, index);
}

void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text) {
  if (auto& f = App().shell.setPlotTextBox) f(plot, box, text);
}

void ShowInfoLine(const std::string& text) {
  if (auto& f = App().shell.infoLine) f(text);
}

}  // namespace tv
