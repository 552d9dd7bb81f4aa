#pragma once
// Keeping the toolbar, the menus and a plot window's caption in step with a
// plot. Each operation takes the controls and the record it works on; the
// *OfCurrentPlot forms act on gCurrentPlot and are what the hooks call.
#include <cstdint>
#include <string>

#include "data/OpenPlot.h"
#include "printing/PlotPrinting.h"
#include "shell/Controls.h"

namespace tv {

struct PlotRecord;

// The toolbar (and a few items of the plot's window, when it has one) from the
// plot's record. Raises settingControls while it sets buttons, so that the
// toolbar groups' handlers stay silent; the classification toggle's handler
// still runs when the toggle is released. Creates the plot's empty annotation
// collection when it has none.
void SetToolbarButtons(MainToolbar& toolbar, PlotFormControls* form, PlotRecord& record,
                       int16_t& settingControls);

// The plot window's Plot menu from the toolbar's present state and the record.
void SetPlotMenus(PlotFormControls& form, const MainToolbar& toolbar, const PlotRecord& record);

// What the Edit menu depends on besides the record.
struct EditMenuInputs {
  std::string clipboardText;
  bool selectionActive = false;  // a marquee or Select All stands, or rows chosen in a data window
  int32_t selectionOwner = 0;    // the plot that owns the selection
  int32_t plot = 0;              // the plot of the window
  int32_t annotationCount = 0;
};
void SetEditMenus(PlotFormControls& form, const PlotRecord& record, const EditMenuInputs& in);

// The GIS link's items: of the plot window when one is current (form not null),
// else of the main window. tablesOpen: the linked session has tables open.
void SetMapInfoMenus(MainMenus& main, PlotFormControls* form, bool tablesOpen);

// The window caption of a plot: its title, the data part ("   [Planes]     ",
// "   [2nd Lines]      ", "   [ P & T axes]"...) and, for a linked plot, the
// table it is linked to (linkedTable empty when the link has no record).
std::string PlotCaption(const PlotRecord& record, const std::string& linkedTable);

// Adds and selects the "Data layer" tab when data were opened into a new plot
// from a file (chosen, named or binary) of a window with fewer than two tabs.
void AddDataLayerTab(PlotFormControls& form, OpenMode mode, OpenResult result);

// The hooks: the same on gCurrentPlot (nothing without a current plot), then
// the windows are told.
void SetToolbarButtons();
void SetPlotMenus();
void SetEditMenus();
void SetMapInfoMenusOfCurrentPlot();
void SetPlotCaption();
void AddDataLayerTab(int32_t plot, OpenMode mode, OpenResult result);
void PressToolbarButton(ToolbarGroup group, int16_t index);
void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text);
// A plot window's caption ("" without a window) and its count label.
std::string PlotWindowCaption(int32_t plot);
void SetCountLabel(int32_t plot, const std::string& text);
// The advanced statistics box hidden and the View items as a new window has them.
void ResetStatisticsViewOf(int32_t plot);
// A text box of a plot's window shown or hidden.
void ShowPlotTextBox(int32_t plot, PlotTextBox box, bool shown);
// The window's "Replot into current window" pressed: the button goes, the plot
// becomes current, the window lays itself out and the plot is redrawn without
// recalculation.
void PressResizeButton(int32_t plot);
// The caption of the window's View item that switches the statistics box.
void SetAdvStatsCaption(int32_t plot, const std::string& caption);

// What the GIS link changes in the main window and the plot windows: the GIS
// toolbar, the main window's GIS menu, and, once the link closed, the link items
// of the main window and of every plot window, their GIS menus hidden again.
void ShowMapInfoToolbar(bool show);
void ShowMainMapInfoMenu();
void ResetLinkItems();

// A plot window's controls; null when the plot has no window.
PlotFormControls* PlotFormOf(int32_t plot);
// What the text boxes of a plot's window show, for printing; false without a window.
bool PlotWindowTextsOf(int32_t plot, PlotWindowTexts& texts);
bool StatisticsButtonPressed();

}  // namespace tv
