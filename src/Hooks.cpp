/*
 * Turns each upward call into a call of the std::function held under the same name in App().hooks.
 * Calls to hooks that return nothing go through Call, which skips an empty one; those that need
 * the hook's answer copy and test it themselves. The hooks are looked up anew at each call, so one
 * installed later takes effect at once, and after ResetAppState they are all empty until installed
 * again. Arguments passed by reference reach the hook itself, so what it fills in is seen by the
 * caller.
 */
#include "Hooks.h"

#include "AppState.h"
#include "data/PlotFile.h"

namespace tv {

// Walks the same TV_HOOKS list that declares the members, so a hook added there is checked here
// without further change. The names come in list order, and an empty result means that every hook
// is filled.
std::vector<std::string> MissingHooks(const Hooks& hooks) {
  std::vector<std::string> missing;
// The entry's name serves twice, as the member tested and, through #name, as text: an empty
// replotActivePlot adds "replotActivePlot".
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
  // Assigning to the member while it runs would otherwise destroy the callable, with its captures,
  // under its own feet.
  auto f = hook;
  // Calling an empty std::function throws std::bad_function_call, so this test must come first.
  if (!f) return false;
  // Whatever the hook returns is dropped here; the true below says only that it ran. Hooks whose
  // answer matters therefore do not use Call.
  f(std::forward<Args>(args)...);
  return true;
}
}  // namespace

namespace hook {
// True does not tell whether the drawing succeeded, as the hook itself returns nothing.
bool ReplotActivePlot(bool recalc) { return Call(App().hooks.replotActivePlot, recalc); }
void PlotNewPoints(int32_t firstRow) { Call(App().hooks.plotNewPoints, firstRow); }
void BuildStatisticsText() { Call(App().hooks.buildStatisticsText); }
void BuildAdvancedStatisticsText() { Call(App().hooks.buildAdvancedStatisticsText); }
// Without a hook the entries stay as the caller passed them; they are not cleared.
void ListAnnotations(int32_t plot, std::vector<AnnotationEntry>& entries) {
  Call(App().hooks.listAnnotations, plot, entries);
}
void AddAnnotations(int32_t plot, const std::vector<AnnotationEntry>& entries) {
  Call(App().hooks.addAnnotations, plot, entries);
}
bool ListSmallCircles(int32_t plot, std::array<SmallCircleEntry, 4>& sets) {
  // Copied for the same reason as in Call, but called directly to keep the hook's own answer.
  // False covers both no hook and a hook that answered false, and the caller can't tell them
  // apart.
  auto f = App().hooks.listSmallCircles;
  return f && f(plot, sets);
}
void SetSmallCircles(int32_t plot, const std::array<SmallCircleEntry, 4>& sets) {
  Call(App().hooks.setSmallCircles, plot, sets);
}
void AppendedDataStats() { Call(App().hooks.appendedDataStats); }
void PrintStatisticsText() { Call(App().hooks.printStatisticsText); }
void PrintPlotHeaderText() { Call(App().hooks.printPlotHeaderText); }
// The hook returns nothing, so true means only that it was called. On false, endOfTable and the
// grid were not touched, so a loop over the table must test the result before it relies on
// endOfTable.
bool LoadMITableColumns(IGrid& grid, const std::string& table, bool& endOfTable, int32_t maxRows) {
  return Call(App().hooks.loadMITableColumns, grid, table, endOfTable, maxRows);
}
void SetToolbarButtons() { Call(App().hooks.setToolbarButtons); }
void SetPlotMenus() { Call(App().hooks.setPlotMenus); }
void SetPlotCaption() { Call(App().hooks.setPlotCaption); }
void PressToolbarButton(ToolbarGroup group, int16_t index) {
  Call(App().hooks.pressToolbarButton, group, index);
}
void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text) {
  Call(App().hooks.setPlotTextBox, plot, box, text);
}
void HideModelessDialogs(bool hide) { Call(App().hooks.hideModelessDialogs, hide); }
void SetNewFVariables(int32_t plot) { Call(App().hooks.setNewFVariables, plot); }
void ForgetPlotInSlot(int32_t plot) { Call(App().hooks.forgetPlotInSlot, plot); }
void UpdatePlotControls() { Call(App().hooks.updatePlotControls); }
void AddRecentFile(const std::string& path) { Call(App().hooks.addRecentFile, path); }
void ShowMapInfoToolbar(bool show) { Call(App().hooks.showMapInfoToolbar, show); }
void ShowMainMapInfoMenu() { Call(App().hooks.showMainMapInfoMenu); }
void ResetLinkItems() { Call(App().hooks.resetLinkItems); }
void AddDataLayerTab(int32_t plot, OpenMode mode, OpenResult result) {
  Call(App().hooks.addDataLayerTab, plot, mode, result);
}
void MinimiseRotationDialog() { Call(App().hooks.minimiseRotationDialog); }
void ResetStatisticsView(int32_t plot) { Call(App().hooks.resetStatisticsView, plot); }
// An empty caption can mean no window or no hook.
std::string PlotWindowCaption(int32_t plot) {
  auto f = App().hooks.plotWindowCaption;
  return f ? f(plot) : std::string();
}
void SetCountLabel(int32_t plot, const std::string& text) {
  Call(App().hooks.setCountLabel, plot, text);
}
void SetEditMenus() { Call(App().hooks.setEditMenus); }
void SetClassifToggle(bool pressed) { Call(App().hooks.setClassifToggle, pressed); }
void ShowPreferences(int16_t tab) { Call(App().hooks.showPreferences, tab); }
// The table is passed on by reference, so the dialog works on the caller's own symbols.
bool ChooseSymbols(Table2<int16_t>& symbols) {
  auto f = App().hooks.chooseSymbols;
  return f && f(symbols);
}
bool SetPlotDataType(DataType type) {
  auto f = App().hooks.setPlotDataType;
  return f && f(type);
}
void SetPlotSymbolMode(int16_t option) { Call(App().hooks.setPlotSymbolMode, option); }
// False without a hook reads as a refused switch, which fits, since nothing has changed.
bool ToggleSecondaryData() {
  auto f = App().hooks.toggleSecondaryData;
  return f && f();
}
void SetSecondaryOverlay(bool on) { Call(App().hooks.setSecondaryOverlay, on); }
void SetUndoItem(int32_t plot, const std::string& caption, bool enabled) {
  Call(App().hooks.setUndoItem, plot, caption, enabled);
}
int16_t SelectedLayerTab(int32_t plot) {
  auto f = App().hooks.selectedLayerTab;
  // int16_t{0} keeps both branches the same type; a plain 0 would turn the result into an int, to
  // be narrowed again on return.
  return f ? f(plot) : int16_t{0};
}
void SelectLayerTab(int32_t plot, int16_t tab) { Call(App().hooks.selectLayerTab, plot, tab); }
void ShowInfoLine(const std::string& text) { Call(App().hooks.showInfoLine, text); }
void ShowReadout(const std::string& text) { Call(App().hooks.showReadout, text); }
void ShowGirdlePanel(bool show) { Call(App().hooks.showGirdlePanel, show); }
void ControlsChanged() { Call(App().hooks.controlsChanged); }
void GrowLegendPicture(int32_t plot, int32_t twips) {
  Call(App().hooks.growLegendPicture, plot, twips);
}
// Without a hook the answer is false, meaning the width did not change, so the caller has no
// reason to draw the legend again.
bool FitLegendPicture(int32_t plot, double textRight) {
  auto f = App().hooks.fitLegendPicture;
  return f && f(plot, textRight);
}
void ShowPlotTextBox(int32_t plot, PlotTextBox box, bool shown) {
  Call(App().hooks.showPlotTextBox, plot, box, shown);
}
void PressResizeButton(int32_t plot) { Call(App().hooks.pressResizeButton, plot); }
// The placement is to be read only after true; without a hook it keeps what the caller put there.
bool PlotWindowPlacement(int32_t plot, PlotPlacement& placement) {
  auto f = App().hooks.plotWindowPlacement;
  return f && f(plot, placement);
}
void SetPlotWindowPlacement(int32_t plot, const PlotPlacementChange& change) {
  Call(App().hooks.setPlotWindowPlacement, plot, change);
}
void ActivatePlotWindow(int32_t plot) { Call(App().hooks.activatePlotWindow, plot); }
void PlacePlotBeside(int32_t plot, int32_t neighbour) {
  Call(App().hooks.placePlotBeside, plot, neighbour);
}
void SetStatsBox(int32_t plot, int16_t box, const std::string& text, bool visible) {
  Call(App().hooks.setStatsBox, plot, box, text, visible);
}
void SetAdvStatsCaption(int32_t plot, const std::string& caption) {
  Call(App().hooks.setAdvStatsCaption, plot, caption);
}
void SetGirdleBox(int16_t row, const std::string& text) {
  Call(App().hooks.setGirdleBox, row, text);
}
// The header gives the last three arguments defaults, so ShowProgressBar(false) reaches the hook
// as false, 0, 0, 0.
void ShowProgressBar(bool shown, int32_t minimum, int32_t maximum, int32_t value) {
  Call(App().hooks.showProgressBar, shown, minimum, maximum, value);
}
void PopupPlotMenu(int32_t plot, PlotMenu menu) { Call(App().hooks.popupPlotMenu, plot, menu); }
void ApplyWindowFonts() { Call(App().hooks.applyWindowFonts); }
void ShowDataWindow(int kind, bool shown) { Call(App().hooks.showDataWindow, kind, shown); }
void SelectDataWindowRows(int kind, int32_t firstRow, int32_t lastRow) {
  Call(App().hooks.selectDataWindowRows, kind, firstRow, lastRow);
}
void RedrawStandingMarquee(int32_t plot) { Call(App().hooks.redrawStandingMarquee, plot); }
// The type needs its tv:: here, because inside this namespace the function's own name hides the
// struct's.
bool PlotWindowTexts(int32_t plot, tv::PlotWindowTexts& texts) {
  auto f = App().hooks.plotWindowTexts;
  return f && f(plot, texts);
}
// Without a hook the button counts as not pressed.
bool StatisticsButtonPressed() {
  auto f = App().hooks.statisticsButtonPressed;
  return f && f();
}
void DropPlotLink(int32_t plot) { Call(App().hooks.dropPlotLink, plot); }
void SaveSettings(int16_t group) { Call(App().hooks.saveSettings, group); }
}  // namespace hook

}  // namespace tv
