#include "shell/Wiring.h"

#include "analysis/Classification.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/KinematicAxes.h"
#include "analysis/IntersectionPlots.h"
#include "analysis/RotationDialog.h"
#include "analysis/SecondaryOverlays.h"
#include "analysis/SmallCircleDialog.h"
#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircleEntries.h"
#include "data/PlotFile.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "data/PlotSlots.h"
#include "data/FormatDialogModel.h"
#include "density/Contours.h"
#include "density/DataStatistics.h"
#include "density/GridDensities.h"
#include "density/PointDensities.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "editing/AnnotationDisplay.h"
#include "editing/AnnotationEntries.h"
#include "editing/DataClipboard.h"
#include "editing/DataPaste.h"
#include "editing/DataWindows.h"
#include "editing/EditActions.h"
#include "editing/GridRefill.h"
#include "editing/Selection.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkedSelection.h"
#include "mapinfo/TableImport.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "printing/PlotPrinting.h"
#include "printing/PrinterScale.h"
#include "printing/PrintPageModel.h"
#include "rose/RoseClassKey.h"
#include "rose/RoseDialog.h"
#include "rose/RosePlot.h"
#include "geometry/Numbers.h"
#include "shell/ActivePlotControls.h"
#include "shell/ControlState.h"
#include "shell/HelpAndAbout.h"
#include "shell/NewPlotDefaults.h"
#include "shell/PlotLayout.h"
#include "shell/PlotModes.h"
#include "shell/RecentFiles.h"
#include "shell/Settings.h"
#include "shell/PlotGestures.h"
#include "shell/PreferencesDialog.h"
#include "shell/SymbolSelect.h"
#include "shell/PlotMouseData.h"
#include "shell/ToolDialogs.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Replot.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

// ---- Opening and saving data

static void InstallDataHooks(Hooks& hooks) {
  hooks.openPlot = [](OpenMode mode, const std::string& path) { OpenPlot(mode, path); };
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
  hooks.calcGridDensities = [] { CalcGridDensities(App().shell.panGridDensity); };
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

}  // namespace

static void InstallRoseHooks(Hooks& hooks) {
  hooks.plotRoseDiagram = PlotRoseDiagram;
  hooks.drawRoseClassKey = DrawRoseClassKeyOnLegend;
  hooks.showRoseDialog = ShowRoseDialog;
  hooks.restrictRoseDialog = RestrictRoseDialog;
  // The dialog captions itself from the active plot's window.
  hooks.retargetRoseDialog = [](const std::string&) {
    const std::shared_ptr<FileFormatModel>& format = App().format.fileFormat;
    RetargetRoseDialog(format && format->IsShown());
  };
  hooks.setBiasOptButtons = RefreshRoseBiasOptions;
}

// ---- Editing, annotations and the data windows

static void InstallEditingHooks(Hooks& hooks) {
  hooks.highlightSelection = HighlightSelection;
  hooks.selectInMarquee = SelectInMarquee;
  hooks.redrawStandingMarquee = RedrawStandingMarquee;
  hooks.hideAnnotations = HideAnnotations;
  hooks.countAnnotations = [](int32_t plot) { return CountAnnotations(plot); };
  hooks.listAnnotations = [](int32_t plot, std::vector<AnnotationEntry>& entries) {
    entries = AnnotationEntries(App().plots.gPlotData(plot));
  };
  hooks.addAnnotations = [](int32_t plot, const std::vector<AnnotationEntry>& entries) {
    AddAnnotationEntries(App().plots.gPlotData(plot), entries);
  };
  hooks.closeDataWindowsOf = CloseDataWindowsOf;
  hooks.viewRawData = ViewRawData;
  hooks.refillDataGridForPlotType = RefillDataGridForPlotType;
  hooks.storeGridEditsToData = StoreGridEditsToData;
  hooks.editSelection = EditSelection;
  hooks.copyDataToClipboard = CopyDataToClipboard;
  hooks.pasteData = PasteData;
  hooks.viewPlotData = ViewPlotData;
}

// ---- The analysis tools and classification

static void InstallAnalysisHooks(Hooks& hooks) {
  hooks.drawSmallCircles = DrawSmallCircles;
  hooks.smallCircleVisible = SmallCircleVisible;
  hooks.listSmallCircles = [](int32_t plot, SmallCircleEntries& sets) {
    return SmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.setSmallCircles = [](int32_t plot, const SmallCircleEntries& sets) {
    SetSmallCircleSetEntries(App().plots.gPlotData(plot), sets);
  };
  hooks.showRotationDialog = [] { ShowRotationDialog(); };
  hooks.makeIntersectionPlot = [] { MakeIntersectionPlot(); };
  hooks.plotSecondaryData = PlotSecondaryData;
  hooks.overlaySecondaryOnPrimary = OverlaySecondaryOnPrimary;
  hooks.makeKinematicPlotEntry = MakeKinematicPlotEntry;
  hooks.retargetRotationDialog = RetargetRotationDialog;
  hooks.appendedDataStats = AppendedDataStats;
}

// ---- Printing

static void InstallPrintingHooks(Hooks& hooks) {
  hooks.printPageDialog = RunPrintPageDialog;
  hooks.printStatisticsText = PrintStatisticsText;
  hooks.printPlotHeaderText = PrintPlotHeaderText;
  hooks.showPrinterSetupDialog = [] {
    int16_t ignored = 0;  // a cancelled or failed set-up changes nothing here
    ShowPrinterSetupDialog(ignored);
  };
}

// ---- The GIS link

static void InstallGisHooks(Hooks& hooks) {
  hooks.loadMITableColumns = LoadMITableColumns;
  hooks.mapInfoCommand = RunLinkCommand;
  hooks.pasteMITable = PasteMITable;
  hooks.handleToolButton = HandleToolButton;
  hooks.dropPlotLink = DropPlotLink;
  hooks.selectMIRowsFromPlot = SelectMIRowsFromPlot;
}

// ---- The shell: controls, dialogs, help

namespace {

// Setting the toggle from code runs its handler when its state changes.
void SetClassifToggleOnToolbar(bool pressed) {
  App().shell.toolbar.SetValue(ToolbarGroup::Classification, 0, pressed);
}

}  // namespace

static void InstallShellHooks(Hooks& hooks) {
  hooks.setToolbarButtons = SetToolbarButtonsOfCurrentPlot;
  hooks.setPlotMenus = SetPlotMenusOfCurrentPlot;
  hooks.setPlotCaption = SetPlotCaptionOfCurrentPlot;
  hooks.pressToolbarButton = PressToolbarButtonFromCode;
  hooks.setPlotTextBox = SetPlotTextBoxOf;
  hooks.hideModelessDialogs = HideModelessDialogs;
  hooks.setNewFVariables = [](int32_t plot) { SetNewFVariables(plot); };
  hooks.updatePlotControls = UpdatePlotControlsOfCurrentPlot;
  hooks.addRecentFile = AddRecentFileToMenus;
  hooks.saveSettings = [](int16_t group) { SaveSettings(group); };
  hooks.setMapInfoMenus = SetMapInfoMenusOfCurrentPlot;
  hooks.showMapInfoToolbar = ShowMapInfoToolbarOfMainWindow;
  hooks.showMainMapInfoMenu = ShowMapInfoMenuOfMainWindow;
  hooks.resetLinkItems = ResetLinkItems;
  hooks.addDataLayerTab = AddDataLayerTabOf;
  hooks.toolbarButtonClicked = ToolbarToggleClicked;
  hooks.showHelp = ShowHelpTopic;
  hooks.showAbout = ShowAboutBox;
  hooks.closeHelpWindows = CloseAllHelpWindows;
  hooks.minimiseRotationDialog = MinimiseRotationDialogWindow;
  hooks.resetStatisticsView = [](int32_t plot) {
    ResetStatisticsViewOf(plot);
    // A blank plot is there to receive data: it shows their statistics too.
    if (plot == App().plots.gCurrentPlot) ShowNewPlotStatistics();
  };
  hooks.plotWindowCaption = PlotWindowCaptionOf;
  hooks.plotWindowTexts = PlotWindowTextsOf;
  hooks.statisticsButtonPressed = StatisticsButtonPressed;
  hooks.setCountLabel = SetCountLabelOf;
  hooks.setEditMenus = SetEditMenusOfCurrentPlot;
  hooks.setClassifToggle = SetClassifToggleOnToolbar;
  hooks.showPreferences = [](int16_t tab) { ShowPreferences(tab); };
  hooks.chooseSymbols = ChooseSymbolPair;
  hooks.setPlotDataType = SetPlotDataType;
  hooks.setPlotSymbolMode = SetPlotSymbolMode;
  hooks.toggleSecondaryData = ToggleSecondaryData;
  hooks.setSecondaryOverlay = SetSecondaryOverlay;
  hooks.undoEdits = UndoEdits;
  hooks.setUndoItem = SetUndoItemOf;
  hooks.selectedLayerTab = SelectedLayerTabOf;
  hooks.selectLayerTab = SelectLayerTabOf;
  hooks.changeUserGirdle = ChangeUserGirdle;
  hooks.addStereoPoint = AddStereoPoint;
  hooks.dragSmallCircle = DragSmallCircle;
  hooks.trackPlotMouse = TrackPlotMouse;
}

// ---- Window parts kept in the shell's models, which the windows show; the
// main window installs the rest (shell/ui/MainWindow.cpp)

static void InstallWindowHooks(Hooks& hooks) {
  hooks.showPlotTextBox = ShowPlotTextBoxOf;
  hooks.pressResizeButton = PressResizeButtonOf;
  hooks.setAdvStatsCaption = SetAdvStatsCaptionOf;
  hooks.setGirdleBox = SetGirdleBoxText;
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
  if (!App().plots.mainWindow) missing.emplace_back("mainWindow");
  if (!App().shell.savePlotsWindow) missing.emplace_back("savePlotsWindow");
  if (!App().shell.preferencesWindow) missing.emplace_back("preferencesWindow");
  return missing;
}

}  // namespace tv
