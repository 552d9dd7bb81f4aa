#include "shell/Wiring.h"

#include "analysis/Classification.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/SmallCircleDialog.h"
#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircleEntries.h"
#include "data/PlotFile.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "data/FormatDialogModel.h"
#include "density/Contours.h"
#include "density/DataStatistics.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "editing/AnnotationDisplay.h"
#include "editing/AnnotationEntries.h"
#include "editing/EditActions.h"
#include "editing/Selection.h"
#include "mapinfo/LinkCommands.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "rose/RoseClassKey.h"
#include "rose/RosePlot.h"
#include "shell/ControlState.h"
#include "shell/GirdlePanel.h"
#include "shell/NewPlotDefaults.h"
#include "shell/PlotGestures.h"
#include "shell/PlotMouseData.h"
#include "shell/ToolDialogs.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Replot.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

// ---- Opening and saving data

static void InstallDataHooks(Hooks& hooks) {
  hooks.openPlot = [](const std::string& mode) { OpenPlot(mode); };
}

// ---- The replot driver

static void InstallStereonetHooks(Hooks& hooks) {
  hooks.replotActivePlot = replot::ReplotActivePlot;
  hooks.plotNewPoints = replot::PlotNewPoints;
}

// ---- Densities, contours and statistics

static void InstallDensityHooks(Hooks& hooks) {
  hooks.calcPointDensities = [] { CalcPointDensities(); };
  hooks.calcDataStatistics = [] { CalcDataStatistics(); };
  hooks.calcGridDensities = [] { CalcGridDensities(); };
  hooks.plotGridDensities = [] { PlotGridDensities(); };
  hooks.calcContours = [] { CalcContours(); };
  hooks.calcGridValueContours = [] { CalcGridValueContours(); };
  hooks.showStatisticsAndMeanOverlay = [] { ShowStatisticsAndMeanOverlay(); };
  hooks.buildStatisticsText = [] { BuildStatisticsText(); };
  hooks.buildAdvancedStatisticsText = [] { BuildAdvancedStatisticsText(); };
}

// ---- Rose diagrams and the rose dialog

namespace {

// The rose's class key on the current plot window's legend picture (the
// printer page while printing), measured against that picture.
void DrawRoseClassKeyOnLegend() {
  if (Surface* legend = LegendPicture(App().plots.gCurrentPlot)) DrawRoseClassKey(*legend);
}

void NoRoseDialogYet() {}

void NoRoseDialogToRestrictYet(bool, bool) {}

}  // namespace

static void InstallRoseHooks(Hooks& hooks) {
  hooks.plotRoseDiagram = PlotRoseDiagram;
  hooks.drawRoseClassKey = DrawRoseClassKeyOnLegend;
  hooks.showRoseDialog = NoRoseDialogYet;
  hooks.restrictRoseDialog = NoRoseDialogToRestrictYet;
}

// ---- Editing, annotations and the data windows

namespace {

void NoDataWindowsYet(int32_t) {}

// Until the clipboard's data exchange exists: nothing is copied or pasted.
void NoDataCopyYet(bool) {}

bool NoDataPasteYet() { return false; }

void NoPlotDataWindowYet(int32_t) {}

}  // namespace

static void InstallEditingHooks(Hooks& hooks) {
  hooks.highlightSelection = HighlightSelection;
  hooks.selectInMarquee = SelectInMarquee;
  hooks.hideAnnotations = HideAnnotations;
  hooks.countAnnotations = [](int32_t plot) { return CountAnnotations(plot); };
  hooks.listAnnotations = [](int32_t plot, std::vector<AnnotationEntry>& entries) {
    entries = AnnotationEntries(App().plots.gPlotData(plot));
  };
  hooks.addAnnotations = [](int32_t plot, const std::vector<AnnotationEntry>& entries) {
    AddAnnotationEntries(App().plots.gPlotData(plot), entries);
  };
  hooks.closeDataWindowsOf = NoDataWindowsYet;
  hooks.editSelection = EditSelection;
  hooks.copyDataToClipboard = NoDataCopyYet;
  hooks.pasteData = NoDataPasteYet;
  hooks.viewPlotData = NoPlotDataWindowYet;
}

// ---- The analysis tools and classification

namespace {

void NoRotationDialogYet() {}

void NoIntersectionPlotsYet() {}

}  // namespace

static void InstallAnalysisHooks(Hooks& hooks) {
  hooks.drawSmallCircles = DrawSmallCircles;
  hooks.smallCircleVisible = SmallCircleVisible;
  hooks.listSmallCircles = [](int32_t plot, SmallCircleEntries& sets) {
    return SmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.setSmallCircles = [](int32_t plot, const SmallCircleEntries& sets) {
    SetSmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.showRotationDialog = NoRotationDialogYet;
  hooks.makeIntersectionPlot = NoIntersectionPlotsYet;
  hooks.appendedDataStats = AppendedDataStats;
}

// ---- Printing

namespace {

void NoPrintPageDialogYet() {}

void NoStatisticsPrintingYet() {}

void NoPrintedHeaderYet() {}

}  // namespace

static void InstallPrintingHooks(Hooks& hooks) {
  hooks.printPageDialog = NoPrintPageDialogYet;
  hooks.printStatisticsText = NoStatisticsPrintingYet;
  hooks.printPlotHeaderText = NoPrintedHeaderYet;
}

// ---- The GIS link

namespace {

void NoGisLinkYet(IGrid&, const std::string&, bool& endOfTable, int32_t) { endOfTable = true; }

// Until GIS tables can become plots, their menu items and the custom tools'
// clicks do nothing.
void NoTableImportYet(int16_t) {}
void NoToolSelectionsYet(const std::string&) {}

// Until the GIS link selects table rows, a plot's selection stays in the plot.
void NoGisSelectionYet() {}

}  // namespace

static void InstallGisHooks(Hooks& hooks) {
  hooks.loadMITableColumns = NoGisLinkYet;
  hooks.mapInfoCommand = RunLinkCommand;
  hooks.selectMIRowsFromPlot = NoGisSelectionYet;
  hooks.pasteMITable = NoTableImportYet;
  hooks.handleToolButton = NoToolSelectionsYet;
}

// ---- The shell: controls, dialogs, help

namespace {

// Until the active-plot controls re-target every tool dialog: the toolbar, the
// small-circle and classification dialogs and the menus follow the active plot.
void PlotControlsWithoutToolDialogsYet() {
  SetToolbarButtons();
  RetargetSmallCircleDialog(PlotWindowCaptionOf(App().plots.gCurrentPlot));
  const std::shared_ptr<FileFormatModel>& format = App().format.fileFormat;
  RetargetClassificationDialog(format && format->IsShown());
  hook::SetEditMenus();
  SetPlotMenus();
  GirdleBoxDisplay();
  FillGirdleRows(true);
}

void NoRecentFilesYet(const std::string&) {}

// Until the toolbar groups' handlers exist, only the classification toggle's
// runs: it shows or hides the dialog, and the View item's check follows.
void ClassifToggleHandlerOnlyYet(ToolbarGroup group, int16_t, bool pressed) {
  if (group != ToolbarGroup::Classification) return;
  cmdClassifToggle(pressed);
  if (PlotFormControls* form = PlotFormOf(App().plots.gCurrentPlot))
    form->mnuViewClassification.checked = App().shell.gClassifDialogOpen != kFalse16;
  ControlsChanged();
}

void NoHelpYet(int16_t) {}

void NoAboutBoxYet() {}

void NoHelpWindowsYet() {}

// Setting the toggle from code runs its handler when its state changes.
void SetClassifToggleOnToolbar(bool pressed) {
  App().shell.toolbar.SetValue(ToolbarGroup::Classification, 0, pressed);
}

void NoPreferencesDialogYet(int16_t) {}

// Stand-ins until their windows and tools exist. Each does what can be done
// without them, which for most is nothing visible.

bool NoSymbolDialogYet(Table2<int16_t>&) { return false; }

}  // namespace

static void InstallShellHooks(Hooks& hooks) {
  hooks.setToolbarButtons = SetToolbarButtonsOfCurrentPlot;
  hooks.setPlotMenus = SetPlotMenusOfCurrentPlot;
  hooks.setPlotCaption = SetPlotCaptionOfCurrentPlot;
  hooks.pressToolbarButton = PressToolbarButtonFromCode;
  hooks.setPlotTextBox = SetPlotTextBoxOf;
  hooks.hideModelessDialogs = HideModelessDialogs;
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.updatePlotControls = PlotControlsWithoutToolDialogsYet;
  hooks.addRecentFile = NoRecentFilesYet;
  hooks.setMapInfoMenus = SetMapInfoMenusOfCurrentPlot;
  hooks.showMapInfoToolbar = ShowMapInfoToolbarOfMainWindow;
  hooks.showMainMapInfoMenu = ShowMapInfoMenuOfMainWindow;
  hooks.resetPlotLinkItems = ResetPlotLinkItemsOf;
  hooks.addDataLayerTab = AddDataLayerTabOf;
  hooks.toolbarButtonClicked = ClassifToggleHandlerOnlyYet;
  hooks.showHelp = NoHelpYet;
  hooks.showAbout = NoAboutBoxYet;
  hooks.closeHelpWindows = NoHelpWindowsYet;
  hooks.minimiseRotationDialog = MinimiseRotationDialogWindow;
  hooks.resetStatisticsView = ResetStatisticsViewOf;
  hooks.plotWindowCaption = PlotWindowCaptionOf;
  hooks.setCountLabel = SetCountLabelOf;
  hooks.setEditMenus = SetEditMenusOfCurrentPlot;
  hooks.setClassifToggle = SetClassifToggleOnToolbar;
  hooks.showPreferences = NoPreferencesDialogYet;
  hooks.chooseSymbols = NoSymbolDialogYet;
  hooks.undoEdits = UndoEdits;
  hooks.setUndoItem = SetUndoItemOf;
  hooks.selectedLayerTab = SelectedLayerTabOf;
  hooks.selectLayerTab = SelectLayerTabOf;
  hooks.changeUserGirdle = ChangeUserGirdle;
  hooks.addStereoPoint = AddStereoPoint;
  hooks.dragSmallCircle = DragSmallCircle;
  hooks.trackPlotMouse = TrackPlotMouse;
}

// ---- Window parts the main and plot windows will fill (until then, stand-ins here)

namespace {

void NoTextBoxShowingYet(int32_t, PlotTextBox, bool) {}

// The button's handler ends in a replot without recalculation.
void NoResizeButtonYet(int32_t) { ReplotActivePlot(false); }

bool NoWindowPlacementYet(int32_t, PlotPlacement&) { return false; }

void NoWindowPlacingYet(int32_t, const PlotPlacementChange&) {}

// Activating a window makes its plot the current one.
void NoWindowActivationYet(int32_t plot) {
  if (!App().plots.IsSlot(plot)) return;
  App().plots.gCurrentPlot = plot;
  UpdatePlotControls();
}

void NoStatsBoxesYet(int32_t, int16_t, const std::string&, bool) {}

void NoAdvStatsMenuYet(int32_t, const std::string&) {}

void NoProgressBarYet(bool, int32_t, int32_t, int32_t) {}

}  // namespace

static void InstallWindowHooks(Hooks& hooks) {
  hooks.showPlotTextBox = NoTextBoxShowingYet;
  hooks.pressResizeButton = NoResizeButtonYet;
  hooks.plotWindowPlacement = NoWindowPlacementYet;
  hooks.setPlotWindowPlacement = NoWindowPlacingYet;
  hooks.activatePlotWindow = NoWindowActivationYet;
  hooks.setStatsBox = NoStatsBoxesYet;
  hooks.setAdvStatsCaption = NoAdvStatsMenuYet;
  hooks.setGirdleBox = SetGirdleText;
  hooks.showProgressBar = NoProgressBarYet;
}

void InstallCoreHooks(Hooks& hooks) {
  InstallDataHooks(hooks);
  InstallStereonetHooks(hooks);
  InstallDensityHooks(hooks);
  InstallRoseHooks(hooks);
  InstallEditingHooks(hooks);
  InstallAnalysisHooks(hooks);
  InstallPrintingHooks(hooks);
  InstallGisHooks(hooks);
  InstallShellHooks(hooks);
  InstallWindowHooks(hooks);
}

std::vector<std::string> MissingWiring() {
  std::vector<std::string> missing = MissingHooks(App().hooks);
  for (const std::string& s : MissingServices(Platform())) missing.push_back(s);
  if (!App().shell.mainWindow) missing.emplace_back("mainWindow");
  if (!App().shell.savePlotsWindow) missing.emplace_back("savePlotsWindow");
  return missing;
}

}  // namespace tv
