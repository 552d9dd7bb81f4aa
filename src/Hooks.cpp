#include "Hooks.h"

#include "AppState.h"
#include "data/PlotFile.h"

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
void DrawSmallCircleSet(int16_t set, bool erase) { Call(App().hooks.drawSmallCircles, set, erase); }
bool SmallCircleSetShown(int16_t set) {
  auto f = App().hooks.smallCircleVisible;
  return f && f(set);
}
std::string PlotWindowCaption(int32_t plot) {
  auto f = App().hooks.plotWindowCaption;
  return f ? f(plot) : std::string();
}
void ShowStatsBoxInWindow(int32_t plot, int16_t box, const std::string& text, bool visible) {
  Call(App().hooks.setStatsBox, plot, box, text, visible);
}
void ShowAdvStatsCaption(int32_t plot, const std::string& caption) {
  Call(App().hooks.setAdvStatsCaption, plot, caption);
}
void ShowGirdleBoxText(int16_t row, const std::string& text) {
  Call(App().hooks.setGirdleBox, row, text);
}
void ShowProgressBar(bool shown, int32_t minimum, int32_t maximum, int32_t value) {
  Call(App().hooks.showProgressBar, shown, minimum, maximum, value);
}
void PrintStatisticsOnPage() { Call(App().hooks.printStatisticsText); }
void RefreshAppendedStats() { Call(App().hooks.appendedDataStats); }
void SetClassifToggle(bool pressed) { Call(App().hooks.setClassifToggle, pressed); }

void ShowPlotTextBox(int32_t plot, PlotTextBox box, bool shown) {
  Call(App().hooks.showPlotTextBox, plot, box, shown);
}
void PressResizeButton(int32_t plot) { Call(App().hooks.pressResizeButton, plot); }
bool GetPlotWindowPlacement(int32_t plot, PlotPlacement& placement) {
  auto f = App().hooks.plotWindowPlacement;
  return f && f(plot, placement);
}
void ApplyPlotWindowPlacement(int32_t plot, const PlotPlacementChange& change) {
  Call(App().hooks.setPlotWindowPlacement, plot, change);
}
void ActivatePlotWindow(int32_t plot) { Call(App().hooks.activatePlotWindow, plot); }
void ListPlotAnnotations(int32_t plot, std::vector<AnnotationEntry>& entries) {
  Call(App().hooks.listAnnotations, plot, entries);
}
void AddPlotAnnotations(int32_t plot, const std::vector<AnnotationEntry>& entries) {
  Call(App().hooks.addAnnotations, plot, entries);
}
bool ListPlotSmallCircles(int32_t plot, std::array<SmallCircleEntry, 4>& sets) {
  auto f = App().hooks.listSmallCircles;
  return f && f(plot, sets);
}
void SetPlotSmallCircles(int32_t plot, const std::array<SmallCircleEntry, 4>& sets) {
  Call(App().hooks.setSmallCircles, plot, sets);
}
namespace hook {
void ShowDataWindow(int kind, bool shown) { Call(App().hooks.showDataWindow, kind, shown); }
void SelectDataWindowRows(int kind, int32_t firstRow, int32_t lastRow) {
  Call(App().hooks.selectDataWindowRows, kind, firstRow, lastRow);
}
void SetCountLabel(int32_t plot, const std::string& text) {
  Call(App().hooks.setCountLabel, plot, text);
}
void GrowLegendPicture(int32_t plot, int32_t twips) {
  Call(App().hooks.growLegendPicture, plot, twips);
}
void SetEditMenus() { Call(App().hooks.setEditMenus); }
void CalcPointDensities() { Call(App().hooks.calcPointDensities); }
void CalcDataStatistics() { Call(App().hooks.calcDataStatistics); }
void CalcGridDensities() { Call(App().hooks.calcGridDensities); }
void PlotGridDensities() { Call(App().hooks.plotGridDensities); }
void CalcContours() { Call(App().hooks.calcContours); }
void CalcGridValueContours() { Call(App().hooks.calcGridValueContours); }
void ShowStatisticsAndMeanOverlay() { Call(App().hooks.showStatisticsAndMeanOverlay); }
void PlotRoseDiagram(bool recalculate) { Call(App().hooks.plotRoseDiagram, recalculate); }
void DrawRoseClassKey() { Call(App().hooks.drawRoseClassKey); }
void HighlightSelection(bool show) { Call(App().hooks.highlightSelection, show); }
void SelectInMarquee() { Call(App().hooks.selectInMarquee); }
void RedrawStandingMarquee(int32_t plot) { Call(App().hooks.redrawStandingMarquee, plot); }
bool PlotWindowTexts(int32_t plot, tv::PlotWindowTexts& texts) {
  auto f = App().hooks.plotWindowTexts;
  return f && f(plot, texts);
}
bool StatisticsButtonPressed() {
  auto f = App().hooks.statisticsButtonPressed;
  return f && f();
}
void DropPlotLink(int32_t plot) { Call(App().hooks.dropPlotLink, plot); }
void HideAnnotations(bool hide) { Call(App().hooks.hideAnnotations, hide); }
int32_t CountAnnotations(int32_t plot) {
  auto f = App().hooks.countAnnotations;
  return f ? f(plot) : 0;
}
void OpenPlot(OpenMode mode, const std::string& path) { Call(App().hooks.openPlot, mode, path); }
void BuildStatisticsText() { Call(App().hooks.buildStatisticsText); }
void BuildAdvancedStatisticsText() { Call(App().hooks.buildAdvancedStatisticsText); }
void PrintPlotHeaderText() { Call(App().hooks.printPlotHeaderText); }
void ShowRoseDialog() { Call(App().hooks.showRoseDialog); }
void RestrictRoseDialog(bool valuesMissing, bool typesMissing) {
  Call(App().hooks.restrictRoseDialog, valuesMissing, typesMissing);
}
void ShowPreferences(int16_t tab) { Call(App().hooks.showPreferences, tab); }
void RetargetRoseDialog(const std::string& caption) { Call(App().hooks.retargetRoseDialog, caption); }
void SetBiasOptButtons() { Call(App().hooks.setBiasOptButtons); }
void ViewRawData() { Call(App().hooks.viewRawData); }
void RefillDataGridForPlotType(bool asPoles) {
  Call(App().hooks.refillDataGridForPlotType, asPoles);
}
void StoreGridEditsToData() { Call(App().hooks.storeGridEditsToData); }
void MakeKinematicPlotEntry(int16_t index) { Call(App().hooks.makeKinematicPlotEntry, index); }
void PlotSecondaryData() { Call(App().hooks.plotSecondaryData); }
void OverlaySecondaryOnPrimary(int16_t presentation) {
  Call(App().hooks.overlaySecondaryOnPrimary, presentation);
}
void RetargetRotationDialog(const std::string& caption) {
  Call(App().hooks.retargetRotationDialog, caption);
}
void ShowPrinterSetupDialog() { Call(App().hooks.showPrinterSetupDialog); }
void ShowRotationDialog() { Call(App().hooks.showRotationDialog); }
void MakeIntersectionPlot() { Call(App().hooks.makeIntersectionPlot); }
void PlacePlotBeside(int32_t plot, int32_t neighbour) {
  Call(App().hooks.placePlotBeside, plot, neighbour);
}
void SetPlotDataType(DataType type) { Call(App().hooks.setPlotDataType, type); }
void SetPlotSymbolMode(int16_t option) { Call(App().hooks.setPlotSymbolMode, option); }
void ToggleSecondaryData() { Call(App().hooks.toggleSecondaryData); }
void SetSecondaryOverlay(bool on) { Call(App().hooks.setSecondaryOverlay, on); }
void EditSelection(EditMode mode) { Call(App().hooks.editSelection, mode); }
void CopyDataToClipboard(bool allFields) { Call(App().hooks.copyDataToClipboard, allFields); }
bool PasteData() {
  auto f = App().hooks.pasteData;
  return f && f();
}
void ViewPlotData(int32_t plot) { Call(App().hooks.viewPlotData, plot); }
void CloseDataWindowsOf(int32_t plot) { Call(App().hooks.closeDataWindowsOf, plot); }
void SelectMIRowsFromPlot() { Call(App().hooks.selectMIRowsFromPlot); }
void UndoEdits() { Call(App().hooks.undoEdits); }
void SetUndoItem(int32_t plot, const std::string& caption, bool enabled) {
  Call(App().hooks.setUndoItem, plot, caption, enabled);
}
int16_t SelectedLayerTab(int32_t plot) {
  auto f = App().hooks.selectedLayerTab;
  return f ? f(plot) : int16_t{0};
}
void SelectLayerTab(int32_t plot, int16_t tab) { Call(App().hooks.selectLayerTab, plot, tab); }
void ChangeUserGirdle(int16_t button, int16_t modifiers, int16_t x, int16_t y) {
  Call(App().hooks.changeUserGirdle, button, modifiers, x, y);
}
void AddStereoPoint(int16_t button, float x, float y) {
  Call(App().hooks.addStereoPoint, button, x, y);
}
void DragSmallCircle(float plunge, float azimuth, int16_t firstBox, bool eraseOnly) {
  Call(App().hooks.dragSmallCircle, plunge, azimuth, firstBox, eraseOnly);
}
void TrackPlotMouse(int32_t plot, int16_t button, int16_t modifiers, float x, float y) {
  Call(App().hooks.trackPlotMouse, plot, button, modifiers, x, y);
}
void ShowReadout(const std::string& text) { Call(App().hooks.showReadout, text); }
void PopupPlotMenu(int32_t plot, PlotMenu menu) { Call(App().hooks.popupPlotMenu, plot, menu); }
void ApplyWindowFonts() { Call(App().hooks.applyWindowFonts); }
void ShowMapInfoToolbar(bool show) { Call(App().hooks.showMapInfoToolbar, show); }
void ShowMainMapInfoMenu() { Call(App().hooks.showMainMapInfoMenu); }
void ResetLinkItems() { Call(App().hooks.resetLinkItems); }
void PasteMITable(int16_t mode) { Call(App().hooks.pasteMITable, mode); }
void HandleToolButton(const std::string& info) { Call(App().hooks.handleToolButton, info); }
void SaveSettings(int16_t group) { Call(App().hooks.saveSettings, group); }
}  // namespace hook

void UpdatePlotControls() { Call(App().hooks.updatePlotControls); }
void AddRecentFile(const std::string& path) { Call(App().hooks.addRecentFile, path); }
void SetMapInfoMenus() { Call(App().hooks.setMapInfoMenus); }
void AddDataLayerTab(int32_t plot, OpenMode mode, OpenResult result) {
  Call(App().hooks.addDataLayerTab, plot, mode, result);
}
void ShowGirdlePanel(bool show) { Call(App().hooks.showGirdlePanel, show); }
void ControlsChanged() { Call(App().hooks.controlsChanged); }
void ToolbarButtonClicked(ToolbarGroup group, int16_t index, bool pressed) {
  Call(App().hooks.toolbarButtonClicked, group, index, pressed);
}
void RunMapInfoCommand(MapInfoCommand command, int16_t arg) {
  Call(App().hooks.mapInfoCommand, command, arg);
}
void ShowPrintPageDialog() { Call(App().hooks.printPageDialog); }
void ShowHelp(int16_t topic) { Call(App().hooks.showHelp, topic); }
void ShowAbout() { Call(App().hooks.showAbout); }
void CloseHelpWindows() { Call(App().hooks.closeHelpWindows); }
void MinimiseRotationDialog() { Call(App().hooks.minimiseRotationDialog); }
void ResetStatisticsView(int32_t plot) { Call(App().hooks.resetStatisticsView, plot); }

}  // namespace tv
