#pragma once
// Layers, lowest first: geometry; platform; data; stereonet, density, rose;
// editing, analysis; replot; printing, mapinfo; shell; then each ui/ folder
// above its subsystem, platform/qt and main.cpp. A file includes and calls its
// own layer and those below directly. A hook is only for a call that goes up: a
// lower layer asking a window or a higher layer to act. Same-layer and downward
// calls never go through one (tests/LayersTest.cpp checks both directions).
//
// One name per operation: entry setToolbarButtons, call hook::SetToolbarButtons,
// implementation SetToolbarButtons. Any layer may include this header. Each hook
// is installed once at start-up (shell/Wiring.cpp, the windows' by the windows);
// MissingHooks() names any left empty, and start-up refuses to run with one.
// Adding a hook: an entry in the TV_HOOKS_ list of the layer that fills it, its
// call below, its installation in that layer's Install...Hooks.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/Table2.h"

namespace tv {

class IGrid;
struct AnnotationEntry;
struct SmallCircleEntry;
struct PlotPlacement;
struct PlotPlacementChange;
struct PlotWindowTexts;         // printing/PlotPrinting.h
enum class DataType : int16_t;  // data/DataKinds.h
enum class EditMode : int16_t;  // editing/EditActions.h
enum class OpenMode;            // data/OpenPlot.h
enum class OpenResult;          // data/OpenPlot.h

// The main toolbar's groups of toggle buttons.
enum class ToolbarGroup {
  PlotType,       // grpPlotTypeButton 1..3 (3 the rose diagram)
  DataType,       // grpDataTypeButton 1..3
  Symbol,         // grpSymbolButton 0..10
  Display,        // grpDisplayButton 0..8 (0 girdle panel, 1 fabric text, 2 description text)
  PlotSecondary,  // grpPlotSecondary (index 0)
  Annotation,     // grpAnnotationButton (index 0)
  Classification  // cmdClassifToggle (index 0)
};

// What the program asks of the GIS link.
enum class MapInfoCommand {
  Link,       // LinkToMapInfo
  CloseLink,  // CloseMapInfoLink
  File,       // RunMIFileCommand(arg)
  Window,     // RunMIWindowCommand(arg)
  Select,     // RunMISelectCommand(arg)
  Map,        // RunMIMapCommand(arg)
  PasteTable  // PasteMITable(arg)
};

// The two text boxes of a plot window that show record texts.
enum class PlotTextBox { Fabric, Description };

// The menus of a plot window that pop up at the cursor.
enum class PlotMenu { Edit, View };

// X(name, signature), grouped by the part of the program that fills them.
// Filled by the replot driver.
#define TV_HOOKS_REPLOT(X)                                                           \
  /* Redraws the active plot (recalc: derived data first). The call answers false    \
     when no replot is installed. */                                                 \
  X(replotActivePlot, void(bool recalc))                                             \
  /* Draws the current plot's points from firstRow on, with its count and legend. */ \
  X(plotNewPoints, void(int32_t firstRow))

// Filled by densities, contours and statistics.
#define TV_HOOKS_DENSITY(X)                                                      \
  /* The normal or advanced statistics text of the current plot into its box. */ \
  X(buildStatisticsText, void())                                                 \
  X(buildAdvancedStatisticsText, void())

// Filled by editing, annotations and the data windows.
#define TV_HOOKS_EDITING(X)                                                          \
  /* Draws again the marquee that stands on a plot, after its frame was redrawn. */  \
  X(redrawStandingMarquee, void(int32_t plot))                                       \
  /* A plot's annotations as plot files hold them. Listing makes an empty collection \
     where there is none; adding keeps what the plot has. */                         \
  X(listAnnotations, void(int32_t plot, std::vector<AnnotationEntry> & entries))     \
  X(addAnnotations, void(int32_t plot, const std::vector<AnnotationEntry>& entries))

// Filled by the analysis tools and classification.
#define TV_HOOKS_ANALYSIS(X)                                                          \
  /* A plot's four small-circle sets as plot files hold them. Listing is false when   \
     one is missing; setting fills sets 1 to 4, made where missing. */                \
  X(listSmallCircles, bool(int32_t plot, std::array<SmallCircleEntry, 4> & sets))     \
  X(setSmallCircles, void(int32_t plot, const std::array<SmallCircleEntry, 4>& sets)) \
  /* Recomputes the current plot's appended-value statistics. */                      \
  X(appendedDataStats, void())

// Filled by printing.
#define TV_HOOKS_PRINTING(X)                                            \
  /* Prints the active plot's statistics text on the printer page. */   \
  X(printStatisticsText, void())                                        \
  /* Prints the printed plot's header beside it on the printer page. */ \
  X(printPlotHeaderText, void())

// Filled by the GIS link.
#define TV_HOOKS_GIS(X)                                                              \
  /* A plot edited by hand leaves the GIS link: its link to the table is dropped. */ \
  X(dropPlotLink, void(int32_t plot))                                                \
  /* The first rows of a linked GIS table into the data-format preview. */           \
  X(loadMITableColumns,                                                              \
    void(IGrid & grid, const std::string& table, bool& endOfTable, int32_t maxRows))

// Filled by the shell: controls, dialogs, help.
#define TV_HOOKS_SHELL(X)                                                               \
  /* The toolbar, then a few items of the current plot window, from its record. */      \
  X(setToolbarButtons, void())                                                          \
  /* The current plot window's Plot menu from the toolbar and the record. */            \
  X(setPlotMenus, void())                                                               \
  /* The current plot window's caption from its record. */                              \
  X(setPlotCaption, void())                                                             \
  /* Presses a toolbar button from code, which runs its click handler. */               \
  X(pressToolbarButton, void(ToolbarGroup group, int16_t index))                        \
  /* Shows a text in one of the text boxes of a plot's window. */                       \
  X(setPlotTextBox, void(int32_t plot, PlotTextBox box, const std::string& text))       \
  /* Hides (true) the shown tool dialogs, or shows again (false) those it hid. */       \
  X(hideModelessDialogs, void(bool hide))                                               \
  /* A new plot's record takes the defaults of the run. */                              \
  X(setNewFVariables, void(int32_t plot))                                               \
  /* A slot closed or handed out: every holder of its plot's state forgets it. */       \
  X(forgetPlotInSlot, void(int32_t plot))                                               \
  /* Re-targets the tool dialogs, toolbar, girdle panel and menus to gCurrentPlot. */   \
  X(updatePlotControls, void())                                                         \
  /* Puts a path at the top of the recent-file list and its menu items. */              \
  X(addRecentFile, void(const std::string& path))                                       \
  /* Writes one group of the preferences to the settings store. */                      \
  X(saveSettings, void(int16_t group))                                                  \
  /* Shows or hides the main window's GIS toolbar. */                                   \
  X(showMapInfoToolbar, void(bool show))                                                \
  /* Shows the main window's GIS menu once a link is open. */                           \
  X(showMainMapInfoMenu, void())                                                        \
  /* A closed link: the main window and every plot window offer linking again and       \
     hide their GIS menus. */                                                           \
  X(resetLinkItems, void())                                                             \
  /* The "Data layer" tab of a plot window filled from a new, file or binary source. */ \
  X(addDataLayerTab, void(int32_t plot, OpenMode mode, OpenResult result))              \
  /* Minimises the rotation dialog while it is shown. */                                \
  X(minimiseRotationDialog, void())                                                     \
  /* A plot window shows its statistics and View items as when it loaded. */            \
  X(resetStatisticsView, void(int32_t plot))                                            \
  /* The caption of a plot's window, "" when it has none. */                            \
  X(plotWindowCaption, std::string(int32_t plot))                                       \
  /* What the text boxes and count label of a plot's window show; false without one. */ \
  X(plotWindowTexts, bool(int32_t plot, PlotWindowTexts & texts))                       \
  /* Whether the main toolbar's statistics button is pressed. */                        \
  X(statisticsButtonPressed, bool())                                                    \
  /* The count label of a plot's window. */                                             \
  X(setCountLabel, void(int32_t plot, const std::string& text))                         \
  /* The current plot window's Edit menu from the selection, layer and annotations. */  \
  X(setEditMenus, void())                                                               \
  /* Sets the main toolbar's classification toggle from code, which runs its            \
     handler as a click would. */                                                       \
  X(setClassifToggle, void(bool pressed))                                               \
  /* The preferences dialog shown modally on a tab (0 symbols); replots the active      \
     plot when its symbols changed. */                                                  \
  X(showPreferences, void(int16_t tab))                                                 \
  /* The symbol choice dialog on rows 0 (down) and 1 (up) of (colour, shape, size);     \
     false when cancelled. */                                                           \
  X(chooseSymbols, bool(Table2<int16_t> & symbols))                                     \
  /* The current plot shown as planes, lines or polar lines; false when the change      \
     was refused (at a question) and the plot left as it was. */                        \
  X(setPlotDataType, bool(DataType type))                                               \
  /* A symbol option 0..10 applied to the current plot. */                              \
  X(setPlotSymbolMode, void(int16_t option))                                            \
  /* The current plot shows its other data set (primary or secondary); false when       \
     the switch was refused and the plot shows the set it showed. */                    \
  X(toggleSecondaryData, bool())                                                        \
  /* The secondary data overlaid on the current plot (true), or taken off. */           \
  X(setSecondaryOverlay, void(bool on))                                                 \
  /* The Undo item of a plot's window; the other windows' Undo items are disabled. */   \
  X(setUndoItem, void(int32_t plot, const std::string& caption, bool enabled))          \
  /* The selected layer tab of a plot's window (1 annotations; 0 without a window),     \
     and selecting one from code as a click would. */                                   \
  X(selectedLayerTab, int16_t(int32_t plot))                                            \
  X(selectLayerTab, void(int32_t plot, int16_t tab))

// Filled by the main and plot windows.
#define TV_HOOKS_WINDOWS(X)                                                              \
  /* The main window's information line, redrawn at once. */                             \
  X(showInfoLine, void(const std::string& text))                                         \
  /* The main window's orientation readout, redrawn at once. */                          \
  X(showReadout, void(const std::string& text))                                          \
  /* Shows or hides the main window's girdle panel. */                                   \
  X(showGirdlePanel, void(bool show))                                                    \
  /* The toolbar, menus or a plot window's controls changed: the windows show them. */   \
  X(controlsChanged, void())                                                             \
  /* A plot window's legend picture grows by twips; its statistics boxes move to         \
     stand right under it. */                                                            \
  X(growLegendPicture, void(int32_t plot, int32_t twips))                                \
  /* A plot window's legend picture takes the width its text needs, which reaches        \
     textRight pixels from its left edge, and never less than its designed width; its    \
     units keep their size. True when its width changed: the legend is drawn again. */   \
  X(fitLegendPicture, bool(int32_t plot, double textRight))                              \
  /* Shows (true) or hides a text box of a plot's window. */                             \
  X(showPlotTextBox, void(int32_t plot, PlotTextBox box, bool shown))                    \
  /* Presses a plot window's "Replot into current window" button from code: the          \
     window lays out its controls and redraws the plot without recalculation. */         \
  X(pressResizeButton, void(int32_t plot))                                               \
  /* A plot window's state and normal placement in twips; false without a window. */     \
  X(plotWindowPlacement, bool(int32_t plot, PlotPlacement & placement))                  \
  X(setPlotWindowPlacement, void(int32_t plot, const PlotPlacementChange& change))       \
  /* Activates a plot's window, which makes its plot the current one. */                 \
  X(activatePlotWindow, void(int32_t plot))                                              \
  /* Places a plot's window to the right of another's, kept on the screen. */            \
  X(placePlotBeside, void(int32_t plot, int32_t neighbour))                              \
  /* A plot window's statistics box (0 normal, 1 advanced): its text, and whether it     \
     shows. */                                                                           \
  X(setStatsBox, void(int32_t plot, int16_t box, const std::string& text, bool visible)) \
  /* The caption of a plot window's View item that switches the statistics box. */       \
  X(setAdvStatsCaption, void(int32_t plot, const std::string& caption))                  \
  /* The text of a box of the main window's girdle panel (girdle rows 0..10). */         \
  X(setGirdleBox, void(int16_t row, const std::string& text))                            \
  /* The main window's progress bar in place of the orientation readout; shown false     \
     hides it and shows the readout again. */                                            \
  X(showProgressBar, void(bool shown, int32_t minimum, int32_t maximum, int32_t value))  \
  /* Pops up a menu of a plot's window at the cursor. */                                 \
  X(popupPlotMenu, void(int32_t plot, PlotMenu menu))                                    \
  /* Every open plot window and the main window's panels take the program's fonts        \
     and font colours (a plot picture also font colour 0 as its foreground). */          \
  X(applyWindowFonts, void())                                                            \
  /* The raw (0) or processed (1) data window shows its model again (shown), or is       \
     hidden. */                                                                          \
  X(showDataWindow, void(int kind, bool shown))                                          \
  /* Selects whole rows first..last of a data window's grid. */                          \
  X(selectDataWindowRows, void(int kind, int32_t firstRow, int32_t lastRow))

#define TV_HOOKS(X)    \
  TV_HOOKS_REPLOT(X)   \
  TV_HOOKS_DENSITY(X)  \
  TV_HOOKS_EDITING(X)  \
  TV_HOOKS_ANALYSIS(X) \
  TV_HOOKS_PRINTING(X) \
  TV_HOOKS_GIS(X)      \
  TV_HOOKS_SHELL(X)    \
  TV_HOOKS_WINDOWS(X)

struct Hooks {
#define TV_HOOK_MEMBER(name, signature) std::function<signature> name;
  TV_HOOKS(TV_HOOK_MEMBER)
#undef TV_HOOK_MEMBER
};

// The names of the hooks left empty.
std::vector<std::string> MissingHooks(const Hooks& hooks);

// The calls, each under its entry's name. Without a hook (only in tests that
// install none) a call does nothing and answers false, 0 or "".
namespace hook {
bool ReplotActivePlot(bool recalc);
void PlotNewPoints(int32_t firstRow);
void BuildStatisticsText();
void BuildAdvancedStatisticsText();
void ListAnnotations(int32_t plot, std::vector<AnnotationEntry>& entries);
void AddAnnotations(int32_t plot, const std::vector<AnnotationEntry>& entries);
bool ListSmallCircles(int32_t plot, std::array<SmallCircleEntry, 4>& sets);
void SetSmallCircles(int32_t plot, const std::array<SmallCircleEntry, 4>& sets);
void AppendedDataStats();
void PrintStatisticsText();
void PrintPlotHeaderText();
// False when no link can.
bool LoadMITableColumns(IGrid& grid, const std::string& table, bool& endOfTable, int32_t maxRows);
void SetToolbarButtons();
void SetPlotMenus();
void SetPlotCaption();
void PressToolbarButton(ToolbarGroup group, int16_t index);
void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text);
void HideModelessDialogs(bool hide);
void SetNewFVariables(int32_t plot);
void ForgetPlotInSlot(int32_t plot);
void UpdatePlotControls();
void AddRecentFile(const std::string& path);
void ShowMapInfoToolbar(bool show);
void ShowMainMapInfoMenu();
void ResetLinkItems();
void AddDataLayerTab(int32_t plot, OpenMode mode, OpenResult result);
void MinimiseRotationDialog();
void ResetStatisticsView(int32_t plot);
std::string PlotWindowCaption(int32_t plot);
void SetCountLabel(int32_t plot, const std::string& text);
void SetEditMenus();
void SetClassifToggle(bool pressed);
void ShowPreferences(int16_t tab);
bool ChooseSymbols(Table2<int16_t>& symbols);
bool SetPlotDataType(DataType type);
void SetPlotSymbolMode(int16_t option);
bool ToggleSecondaryData();
void SetSecondaryOverlay(bool on);
void SetUndoItem(int32_t plot, const std::string& caption, bool enabled);
int16_t SelectedLayerTab(int32_t plot);
void SelectLayerTab(int32_t plot, int16_t tab);
void ShowInfoLine(const std::string& text);
void ShowReadout(const std::string& text);
void ShowGirdlePanel(bool show);
void ControlsChanged();
void GrowLegendPicture(int32_t plot, int32_t twips);
bool FitLegendPicture(int32_t plot, double textRight);
void ShowPlotTextBox(int32_t plot, PlotTextBox box, bool shown);
void PressResizeButton(int32_t plot);
bool PlotWindowPlacement(int32_t plot, PlotPlacement& placement);
void SetPlotWindowPlacement(int32_t plot, const PlotPlacementChange& change);
void ActivatePlotWindow(int32_t plot);
void PlacePlotBeside(int32_t plot, int32_t neighbour);
void SetStatsBox(int32_t plot, int16_t box, const std::string& text, bool visible);
void SetAdvStatsCaption(int32_t plot, const std::string& caption);
void SetGirdleBox(int16_t row, const std::string& text);
void ShowProgressBar(bool shown, int32_t minimum = 0, int32_t maximum = 0, int32_t value = 0);
void PopupPlotMenu(int32_t plot, PlotMenu menu);
void ApplyWindowFonts();
void ShowDataWindow(int kind, bool shown);
void SelectDataWindowRows(int kind, int32_t firstRow, int32_t lastRow);
void RedrawStandingMarquee(int32_t plot);
// False (texts untouched) when the plot has no window.
bool PlotWindowTexts(int32_t plot, tv::PlotWindowTexts& texts);
bool StatisticsButtonPressed();
void DropPlotLink(int32_t plot);
void SaveSettings(int16_t group);
}  // namespace hook

}  // namespace tv
