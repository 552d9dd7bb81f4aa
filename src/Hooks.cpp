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
void RunMapInfoCommand(MapInfoCommand command, int16_t arg) {
  Call(App().hooks.mapInfoCommand, command, arg);
}
void ShowMapInfoToolbar(bool show) { Call(App().hooks.showMapInfoToolbar, show); }
void ShowMainMapInfoMenu() { Call(App().hooks.showMainMapInfoMenu); }
void ResetPlotLinkItems(int32_t plot) { Call(App().hooks.resetPlotLinkItems, plot); }
void PasteMITable(int16_t mode) { Call(App().hooks.pasteMITable, mode); }
void HandleMIToolButton(const std::string& info) { Call(App().hooks.handleToolButton, info); }
void DrawSmallCircleSet(int16_t set, bool erase) { Call(App().hooks.drawSmallCircles, set, erase); }
bool SmallCircleSetShown(int16_t set) {
  auto f = App().hooks.smallCircleVisible;
  return f && f(set);
}
std::string PlotWindowCaption(int32_t plot) {
  auto f = App().hooks.plotWindowCaption;
  return f ? f(plot) : std::string();
}

}  // namespace tv
