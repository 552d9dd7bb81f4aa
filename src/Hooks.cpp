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
void DrawRoseDiagram(bool recalculate) { Call(App().hooks.plotRoseDiagram, recalculate); }
void MakeStatisticsText() { Call(App().hooks.buildStatisticsText); }
void MakeAdvancedStatisticsText() { Call(App().hooks.buildAdvancedStatisticsText); }
void ShowStatisticsBoxes() { Call(App().hooks.showStatisticsAndMeanOverlay); }
void DrawLegendBlock() { Call(App().hooks.drawPlotLegend); }
void PrintPlotHeader() { Call(App().hooks.printPlotHeaderText); }
void BringUpRoseDialog() { Call(App().hooks.showRoseDialog); }
void RestrictRoseDialog(bool valuesMissing, bool typesMissing) {
  Call(App().hooks.restrictRoseDialog, valuesMissing, typesMissing);
}
void GrowLegendPicture(int32_t plot, int32_t twips) {
  Call(App().hooks.growLegendPicture, plot, twips);
}

}  // namespace tv
