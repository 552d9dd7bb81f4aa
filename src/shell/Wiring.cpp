/*
 * Fills the table of hooks, the callable members through which the program reaches functions of
 * its other modules, with one static installer per area. InstallCoreHooks runs them all on the
 * table it is given, while MissingWiring inspects the application's own table, the platform
 * services and three window pointers, and returns the names of those that are empty. Some hooks
 * hold a function directly, others a lambda that adapts the call. The lambdas look up App() when
 * they run, not when they are installed.
 */
#include "shell/Wiring.h"

#include "AppState.h"
#include "Hooks.h"
#include "analysis/Classification.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/IntersectionPlots.h"
#include "analysis/KinematicAxes.h"
#include "analysis/RotationDialog.h"
#include "analysis/SecondaryOverlays.h"
#include "analysis/SmallCircleDialog.h"
#include "analysis/SmallCircleEntries.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "data/PlotSlots.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "editing/AnnotationEntries.h"
#include "editing/EditActions.h"
#include "editing/GridRefill.h"
#include "editing/Selection.h"
#include "geometry/Numbers.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkedSelection.h"
#include "mapinfo/TableImport.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "printing/PlotPrinting.h"
#include "printing/PrintPageModel.h"
#include "printing/PrinterScale.h"
#include "replot/Replot.h"
#include "shell/ActivePlotControls.h"
#include "shell/ControlState.h"
#include "shell/HelpAndAbout.h"
#include "shell/NewPlotDefaults.h"
#include "shell/PlotForms.h"
#include "shell/PlotGestures.h"
#include "shell/PlotLayout.h"
#include "shell/PlotModes.h"
#include "shell/PlotMouseData.h"
#include "shell/PreferencesDialog.h"
#include "shell/RecentFiles.h"
#include "shell/Settings.h"
#include "shell/SymbolSelect.h"
#include "shell/ToolDialogs.h"

namespace tv {

// ---- The replot driver

static void InstallReplotHooks(Hooks& hooks) {
  // The assignment only stores the functions; nothing is plotted until a hook is called.
  hooks.replotActivePlot = ReplotActivePlot;
  hooks.plotNewPoints = PlotNewPoints;
}

// ---- Densities, contours and statistics

static void InstallDensityHooks(Hooks& hooks) {
  // The lambdas return nothing, so a result of the builder, if it has one, does not reach the
  // caller of the hook.
  hooks.buildStatisticsText = [] { BuildStatisticsText(); };
  hooks.buildAdvancedStatisticsText = [] { BuildAdvancedStatisticsText(); };
}

// ---- Editing, annotations and the data windows

static void InstallEditingHooks(Hooks& hooks) {
  hooks.redrawStandingMarquee = RedrawStandingMarquee;
  // Callers name a plot by its number, and the plot data is looked up at each call. The assignment
  // replaces whatever entries held before; it does not append.
  hooks.listAnnotations = [](int32_t plot, std::vector<AnnotationEntry>& entries) {
    entries = AnnotationEntries(App().plots.gPlotData(plot));
  };
  // The list is only read here; the change is made to the plot found under the number.
  hooks.addAnnotations = [](int32_t plot, const std::vector<AnnotationEntry>& entries) {
    AddAnnotationEntries(App().plots.gPlotData(plot), entries);
  };
}

// ---- The analysis tools and classification

static void InstallAnalysisHooks(Hooks& hooks) {
  // Hands the caller's sets on by reference and also returns the result of SmallCircleSetEntries,
  // unlike the annotation hook, which returns nothing.
  hooks.listSmallCircles = [](int32_t plot, SmallCircleEntries& sets) {
    return SmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.setSmallCircles = [](int32_t plot, const SmallCircleEntries& sets) {
    SetSmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.appendedDataStats = AppendedDataStats;
}

// ---- Printing

static void InstallPrintingHooks(Hooks& hooks) {
  // Assigned without a lambda, so the function's parameters must fit those of the hook; a mismatch
  // stops the build at this line.
  hooks.printStatisticsText = PrintStatisticsText;
  hooks.printPlotHeaderText = PrintPlotHeaderText;
}

// ---- The GIS link

static void InstallGisHooks(Hooks& hooks) {
  hooks.loadMITableColumns = LoadMITableColumns;
  hooks.dropPlotLink = DropPlotLink;
}

// ---- The shell: controls, dialogs, help

namespace {

// Setting the toggle from code runs its handler when its state changes.
void SetClassifToggle(bool pressed) {
  // Works on the toolbar state kept in the shell, so no window pointer is needed; 0 is the index
  // within the Classification group.
  App().shell.toolbar.SetValue(ToolbarGroup::Classification, 0, pressed);
}

}  // namespace

static void InstallShellHooks(Hooks& hooks) {
  // A function stored directly loses its default arguments, whereas a lambda that writes out the
  // call can still use them. The same form recurs below wherever the hook's parameters are spelled
  // out.
  hooks.setToolbarButtons = [] { SetToolbarButtons(); };
  hooks.setPlotMenus = [] { SetPlotMenus(); };
  hooks.setPlotCaption = SetPlotCaption;
  hooks.pressToolbarButton = PressToolbarButton;
  hooks.setPlotTextBox = SetPlotTextBox;
  // The flag passes straight through: true hides the open dialogs, false brings back the
  // remembered ones.
  hooks.hideModelessDialogs = HideModelessDialogs;
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.forgetPlotInSlot = [](int32_t plot) { ForgetPlotInSlot(plot); };
  hooks.updatePlotControls = UpdatePlotControls;
  hooks.addRecentFile = AddRecentFile;
  hooks.saveSettings = [](int16_t group) { SaveSettings(group); };
  hooks.showMapInfoToolbar = ShowMapInfoToolbar;
  hooks.showMainMapInfoMenu = ShowMainMapInfoMenu;
  hooks.resetLinkItems = ResetLinkItems;
  hooks.addDataLayerTab = [](int32_t plot, OpenMode mode, OpenResult result) {
    AddDataLayerTab(plot, mode, result);
  };
  hooks.minimiseRotationDialog = MinimiseRotationDialog;
  // The reset is done for whichever plot is named, and comes before the display. With gCurrentPlot
  // at 2, a call for plot 3 resets its view and shows nothing.
  hooks.resetStatisticsView = [](int32_t plot) {
    ResetStatisticsViewOf(plot);
    // A blank plot is there to receive data: it shows their statistics too.
    if (plot == App().plots.gCurrentPlot) ShowNewPlotStatistics();
  };
  hooks.plotWindowCaption = PlotWindowCaption;
  hooks.plotWindowTexts = PlotWindowTextsOf;
  hooks.statisticsButtonPressed = StatisticsButtonPressed;
  hooks.setCountLabel = SetCountLabel;
  hooks.setEditMenus = [] { SetEditMenus(); };
  // Goes through the toolbar and not straight to the classification code, so button and handler
  // stay in step.
  hooks.setClassifToggle = SetClassifToggle;
  hooks.showPreferences = [](int16_t tab) { ShowPreferences(tab); };
  // A cancelled dialog gives false and leaves the caller's table as it was.
  hooks.chooseSymbols = ChooseSymbols;
  hooks.setPlotDataType = SetPlotDataType;
  hooks.setPlotSymbolMode = SetPlotSymbolMode;
  hooks.toggleSecondaryData = ToggleSecondaryData;
  hooks.setSecondaryOverlay = SetSecondaryOverlay;
  hooks.setUndoItem = SetUndoItem;
  hooks.selectedLayerTab = SelectedLayerTab;
  hooks.selectLayerTab = SelectLayerTab;
}

// ---- Window parts kept in the shell's models, which the windows show; the
// main window installs the rest (shell/ui/MainWindow.cpp)

static void InstallWindowHooks(Hooks& hooks) {
  hooks.showPlotTextBox = ShowPlotTextBox;
  hooks.pressResizeButton = PressResizeButton;
  hooks.setAdvStatsCaption = SetAdvStatsCaption;
  hooks.setGirdleBox = SetGirdleBox;
}

// The installers only assign, and no two set the same member, so their order is free. A hook that
// is to replace one of these must be installed after this call, or it is overwritten.
void InstallCoreHooks(Hooks& hooks) {
  InstallReplotHooks(hooks);
  InstallDensityHooks(hooks);
  InstallEditingHooks(hooks);
  InstallAnalysisHooks(hooks);
  InstallPrintingHooks(hooks);
  InstallGisHooks(hooks);
  InstallShellHooks(hooks);
  InstallWindowHooks(hooks);
}

// Meaningful only once InstallCoreHooks has filled App().hooks and the main window has added its
// own; before that, their hooks are reported too. An empty list means that every check passed.
std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  // Names are appended in the order hooks, services, windows. If the preferences window alone is
  // absent, the result is the single entry "preferencesWindow".
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  if (!App().plots.mainWindow) missing.emplace_back("mainWindow");
  if (!App().shell.savePlotsWindow) missing.emplace_back("savePlotsWindow");
  if (!App().shell.preferencesWindow) missing.emplace_back("preferencesWindow");
  return missing;
}

}  // namespace tv
