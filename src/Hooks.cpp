#include "Hooks.h"

#include "AppState.h"

namespace tv {

std::vector<std::string> MissingHooks(const Hooks& hooks) {
  std::vector<std::string> missing;
#define TV_HOOK_CHECK(name, signature) \
  if (!hooks.name) missing.emplace_back(#name);
  TV_HOOKS(TV_HOOK_CHECK)
#undef TV_HOOK_CHECK
  return missing;
}

namespace {
// A copy: a hook may install another while it runs.
template <typename... Args, typename F>
bool Call(const F& hook, Args&&... args) {
  auto f = hook;
  if (!f) return false;
  f(std::forward<Args>(args)...);
  return true;
}
}  // namespace

bool ReplotActivePlot(bool recalc) { return Call(App().hooks.replotActivePlot, recalc); }
void PlotNewPoints(int32_t firstRow) { Call(App().hooks.plotNewPoints, firstRow); }
void ShowInfoLine(const std::string& text) { Call(App().hooks.showInfoLine, text); }
void SetToolbarButtons() { Call(App().hooks.setToolbarButtons); }
void SetPlotMenus() { Call(App().hooks.setPlotMenus); }
void SetPlotCaption() { Call(App().hooks.setPlotCaption); }
void PressToolbarButton(ToolbarGroup group, int16_t index) {
  Call(App().hooks.pressToolbarButton, group, index);
}
void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text) {
  Call(App().hooks.setPlotTextBox, plot, box, text);
}
void HideToolDialogs(bool hide) { Call(App().hooks.hideModelessDialogs, hide); }
void ApplyNewPlotDefaults(int32_t plot) { Call(App().hooks.setNewFVariables, plot); }
bool ChooseSymbols(Table2<int16_t>& symbols) {
  auto f = App().hooks.chooseSymbols;
  return f && f(symbols);
}
bool LoadLinkedTablePreview(IGrid& grid, const std::string& table, bool& endOfTable,
                            int32_t maxRows) {
  return Call(App().hooks.loadMITableColumns, grid, table, endOfTable, maxRows);
}
void ShowProgressBar(int32_t minimum, int32_t maximum) {
  Call(App().hooks.showProgressBar, minimum, maximum);
}
void SetProgressValue(int32_t value) { Call(App().hooks.setProgressValue, value); }
void HideProgressBar() { Call(App().hooks.hideProgressBar); }
std::string GridDensityCaption() {
  auto f = App().hooks.gridDensityCaption;
  return f ? f() : std::string();
}
void SetGridDensityCaption(int16_t divisions) {
  Call(App().hooks.setGridDensityCaption, divisions);
}
void RefreshAppendedStats() { Call(App().hooks.appendedDataStats); }

}  // namespace tv
