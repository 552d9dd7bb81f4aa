#pragma once
// Calls that go up the layers: a lower layer asks for work that a higher one
// does (the windows, the replot driver, the dialogs). Any layer may include this
// header. Each hook is installed once at start-up (shell/Wiring.cpp), by its
// real implementation or by a named stand-in until that exists; MissingHooks()
// names any left empty, and start-up refuses to run with one.
//
// Adding a hook: one line in TV_HOOKS (name and signature), a call function
// below, and its installation in shell/Wiring.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/Table2.h"

namespace tv {

class IGrid;

// The main toolbar's groups of toggle buttons.
enum class ToolbarGroup {
  PlotType,  // grpPlotTypeButton 1..3 (3 the rose diagram)
  DataType,  // grpDataTypeButton 1..3
  Symbol,    // grpSymbolButton 0..10
  Display    // grpDisplayButton 0..8 (0 girdle panel, 1 fabric text, 2 description text)
};

// What the program asks of the GIS link.
enum class MapInfoCommand {
  Link,        // LinkToMapInfo
  CloseLink,   // CloseMapInfoLink
  File,        // RunMIFileCommand(arg)
  Window,      // RunMIWindowCommand(arg)
  Select,      // RunMISelectCommand(arg)
  Map,         // RunMIMapCommand(arg)
  PasteTable   // PasteMITable(arg)
};

// The two text boxes of a plot window that show record texts.
enum class PlotTextBox { Fabric, Description };

// X(name, signature): every hook of the program.
#define TV_HOOKS(X)                                                                   \
  /* Redraws the active plot (recalc: derived data first). */                         \
  X(replotActivePlot, void(bool recalc))                                              \
  /* Draws the current plot's points from firstRow on, with its count and legend. */  \
  X(plotNewPoints, void(int32_t firstRow))                                            \
  /* The main window's information line, redrawn at once. */                          \
  X(showInfoLine, void(const std::string& text))                                      \
  /* The toolbar, then a few items of the current plot window, from its record. */    \
  X(setToolbarButtons, void())                                                        \
  /* The current plot window's Plot menu from the toolbar and the record. */          \
  X(setPlotMenus, void())                                                             \
  /* The current plot window's caption from its record. */                            \
  X(setPlotCaption, void())                                                           \
  /* Presses a toolbar button from code, which runs its click handler. */             \
  X(pressToolbarButton, void(ToolbarGroup group, int16_t index))                      \
  /* Shows a text in one of the text boxes of a plot's window. */                     \
  X(setPlotTextBox, void(int32_t plot, PlotTextBox box, const std::string& text))     \
  /* Hides (true) the shown tool dialogs, or shows again (false) those it hid. */     \
  X(hideModelessDialogs, void(bool hide))                                             \
  /* A new plot's record takes the defaults of the run. */                            \
  X(setNewFVariables, void(int32_t plot))                                             \
  /* The symbol choice dialog on rows 0 (down) and 1 (up) of (colour, shape, size);   \
     false when cancelled. */                                                         \
  X(chooseSymbols, bool(Table2<int16_t> & symbols))                                   \
  /* The first rows of a linked GIS table into the data-format preview. */            \
  X(loadMITableColumns,                                                               \
    void(IGrid & grid, const std::string& table, bool& endOfTable, int32_t maxRows))   \
  /* A command of the GIS link. */                                                    \
  X(mapInfoCommand, void(MapInfoCommand command, int16_t arg))                        \
  /* Shows or hides the main window's GIS toolbar. */                                 \
  X(showMapInfoToolbar, void(bool show))                                              \
  /* Shows the main window's GIS menu once a link is open. */                         \
  X(showMainMapInfoMenu, void())                                                      \
  /* A closed link: the plot window's link items offer linking again. */              \
  X(resetPlotLinkItems, void(int32_t plot))                                           \
  /* Makes a plot of a GIS table: 0 a new plot, 1 the current plot linked, 2 added    \
     to it unlinked. */                                                               \
  X(pasteMITable, void(int16_t mode))                                                 \
  /* A custom GIS tool was used: its "MI:" field text. */                             \
  X(handleToolButton, void(const std::string& info))                                  \
  /* Draws small-circle set 1..4 of the current plot (erase: a shown set is erased). */ \
  X(drawSmallCircles, void(int16_t set, bool erase))                                  \
  /* Whether small-circle set 1..4 of the current plot is shown. */                   \
  X(smallCircleVisible, bool(int16_t set))                                            \
  /* The caption of a plot's window, "" when it has none. */                          \
  X(plotWindowCaption, std::string(int32_t plot))

struct Hooks {
#define TV_HOOK_MEMBER(name, signature) std::function<signature> name;
  TV_HOOKS(TV_HOOK_MEMBER)
#undef TV_HOOK_MEMBER
};

// The names of the hooks left empty.
std::vector<std::string> MissingHooks(const Hooks& hooks);

// The calls. Without a hook (only in tests that install none) a call does
// nothing and answers false.
bool ReplotActivePlot(bool recalc);
void PlotNewPoints(int32_t firstRow);
void ShowInfoLine(const std::string& text);
void SetToolbarButtons();
void SetPlotMenus();
void SetPlotCaption();
void PressToolbarButton(ToolbarGroup group, int16_t index);
void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text);
// The shell's HideModelessDialogs and SetNewFVariables, for the layers below it.
void HideToolDialogs(bool hide);
void ApplyNewPlotDefaults(int32_t plot);
// The symbol choice dialog; false when cancelled or not there.
bool ChooseSymbols(Table2<int16_t>& symbols);
// The linked table's first rows into a preview grid; false when no link can.
bool LoadLinkedTablePreview(IGrid& grid, const std::string& table, bool& endOfTable,
                            int32_t maxRows);
void RunMapInfoCommand(MapInfoCommand command, int16_t arg);
void ShowMapInfoToolbar(bool show);
void ShowMainMapInfoMenu();
void ResetPlotLinkItems(int32_t plot);
void PasteMITable(int16_t mode);
void HandleMIToolButton(const std::string& info);
// The analysis tools' DrawSmallCircles, for the replot below them: the replot
// draws each shown set again on its cleared picture with erase false.
void DrawSmallCircleSet(int16_t set, bool erase);
// False when not there.
bool SmallCircleSetShown(int16_t set);
// The plot window's caption; "" when not there.
std::string PlotWindowCaption(int32_t plot);

}  // namespace tv
