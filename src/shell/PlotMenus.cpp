/*
 * Turns plot-window menu choices into changes of the shared application state. Some commands act
 * directly on the plot store, its current record and its form, then replot or announce changed
 * controls. Others only flip a toolbar button and leave the action to that button's handler.
 * SymbolOptionItem instead silences the flip and calls SetPlotSymbolMode itself.
 */
#include "shell/PlotMenus.h"

#include "AppState.h"
#include "data/PlotSlots.h"
#include "density/StatisticsBoxes.h"
#include "editing/AnnotationDisplay.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/Surface.h"
#include "replot/Replot.h"
#include "shell/ControlState.h"
#include "shell/PlotModes.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

using G = ToolbarGroup;

constexpr int kStatisticsOption = 5;

bool Set(int16_t flag) { return flag != 0; }

void CloseWindowOf(int32_t plot) {
  if (PlotWindow* window = App().plots.gPlotForms(plot)) window->close();
}

}  // namespace

bool CopyPlotPicture(int16_t index) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (!app.plots.CurrentRecord()) return false;
  Surface* picture = index == kPlotImage ? PlotPicture(plot) : LegendPicture(plot);
  if (!picture) return false;
  PlotFormControls* form = PlotFormOf(plot);
  // shpAnnUpVisible is put down for the copy, so the marker stays out of the picture, and its old
  // value is kept to be set again afterwards.
  const bool marker = form && form->shpAnnUpVisible;
  if (form) form->shpAnnUpVisible = false;

  // Drawn on white for the copy; its own background (the plot's grey) comes back.
  const Rgb background = picture->BackColor();
  picture->SetBackColor(kWhite);
  // The new back colour shows only once the plot is redrawn, so this replot has to come before the
  // bitmap is handed over.
  ReplotActivePlot(false);
  Clipboard* clipboard = Platform().clipboard;
  const bool copied = clipboard && clipboard->setImage(*picture);
  // Picture and form are looked up anew after the replot instead of reusing the earlier pointers.
  // The background is restored even when the clipboard took nothing.
  if (Surface* again = index == kPlotImage ? PlotPicture(plot) : LegendPicture(plot))
    again->SetBackColor(background);
  if (PlotFormControls* after = PlotFormOf(plot)) after->shpAnnUpVisible = marker;
  ReplotActivePlot(false);
  hook::ControlsChanged();
  return copied;
}

void CloseAllPlots() {
  PlotStore& store = App().plots;
  for (int32_t p = 1; p <= store.SlotCount(); ++p)
    if (store.gPlotData(p).SlotClosed == kFalse16) CloseWindowOf(p);
}

void ClosePlotsToQuit() {
  PlotStore& store = App().plots;
  for (int32_t p = 1; p <= store.SlotCount(); ++p) CloseWindowOf(p);
}

void SwitchStatisticsBox() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  // The Display button says whether statistics are on at all; while it is up, the mode still
  // changes but both boxes stay hidden.
  const bool statisticsShown = app.shell.toolbar.Button(G::Display, kStatisticsOption).pressed;
  const bool advanced = !Set(r->StatsBoxMode);
  app.density.gAdvancedStats = advanced;
  r->StatsBoxMode = TruthFlag(advanced);
  const int shown = advanced ? kAdvancedStatsBox : kNormalStatsBox;
  SetStatisticsBoxVisible(plot, shown, statisticsShown);
  // 1 - shown names the other box, which holds only as long as the two box constants are 0 and 1.
  SetStatisticsBoxVisible(plot, 1 - shown, false);
  if (PlotFormControls* form = PlotFormOf(plot))
    form->mnuViewAdvStats.caption =
        advanced ? "Use Normal Statistics Box" : "Use Advanced Statistics Box";
  hook::ControlsChanged();
}

void ShowAddPointHelp() {
  ShowMessage("To add (or delete) data points",
              "Alt+Left mouse button:  to insert a new data point under the mouse pointer\r\n"
              "(Alt+Right mouse button:  to insert a new data point with 'upward' polarity)\r\n"
              "\r\n"
              "Drag and select points to delete them.\r\n"
              "Remember to SAVE the data to make any changes permanent.",
              MsgIcon::Information, MsgButtons::Ok);
}

void ShowGirdleEditHelp() {
  ShowMessage("To manually fit girdle",
              "Shift: +Left mouse button: \r\n"
              "Sets girdle dip to pass through this point.\r\n"
              "\r\n"
              "Shift+Right mouse button: \r\n"
              "Sets this point as pole to girdle.\r\n"
              "\r\n"
              "Shift+Ctrl+Left mouse button: \r\n"
              "Sets girdle to pass through both this point and the previous dip line.",
              MsgIcon::Information, MsgButtons::Ok);
}

void RemoveAllAnnotationsItem() {
  if (CountAnnotations(App().plots.gCurrentPlot) >= 1) RemoveAllAnnotations();
}

void RemoveLastOverlayItem() {
  RemoveLastOverlay(App().plots.gCurrentPlot);
  ReplotActivePlot(false);
}

void PlotAnnotationItem(int32_t plot) {
  const PlotFormControls* form = PlotFormOf(plot);
  if (!form) return;
  // The button goes down only when the caption reads exactly so; any other caption releases it. A
  // change of the menu text must be made here too.
  App().shell.toolbar.SetValue(G::Annotation, 0,
                               form->mnuPlotAnnotation.caption == "Plot Annotation Points");
}

void ToggleAnnotationsItem() {
  const PlotRecord* r = App().plots.CurrentRecord();
  // The present state is passed as the wish to hide: shown annotations are hidden, hidden ones
  // shown.
  if (r) HideAnnotations(Set(r->AnnotationsShown));
}

void SymbolOptionItem(int16_t option) {
  if (option < kSecondaryOverlayOption || option > kSlipArrowsOnPolesOption) return;
  ShellState& shell = App().shell;
  MainToolbar& tb = shell.toolbar;
  shell.gSettingControls = kTrue16;
  tb.SetValue(G::Symbol, option, !tb.Button(G::Symbol, option).pressed);
  // The flag must be down again before the call below, because SetPlotSymbolMode returns at once
  // while it is raised. The button must already have its new state, which that function reads for
  // options 7 to 10.
  shell.gSettingControls = kFalse16;
  SetPlotSymbolMode(option);
}

void ToggleDisplayButton(int16_t index) {
  MainToolbar& tb = App().shell.toolbar;
  tb.SetValue(G::Display, index, !tb.Button(G::Display, index).pressed);
}

void ToggleClassificationButton() {
  MainToolbar& tb = App().shell.toolbar;
  tb.SetValue(G::Classification, 0, !tb.Button(G::Classification, 0).pressed);
}

}  // namespace tv
