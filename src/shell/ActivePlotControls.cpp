/*
 * Brings the dialogs, toolbar, girdle panel and menus into line with the current plot's record,
 * and carries button clicks the other way, into the record and the plot window. UpdatePlotControls
 * does the first in a fixed order: dialogs and toolbar, then the panel, then the menus, which copy
 * the button states the toolbar step has just set. ToolbarToggleClicked does the second; it tests
 * gSettingControls, raised while SetToolbarButtons runs, so that display, annotation and secondary
 * buttons set by code are not taken for user clicks.
 */
#include "shell/ActivePlotControls.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "AppState.h"
#include "analysis/ClassificationDialog.h"
#include "analysis/RotationDialog.h"
#include "analysis/SmallCircleDialog.h"
#include "data/FormatDialogModel.h"
#include "density/StatisticsBoxes.h"
#include "editing/AnnotationDisplay.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "replot/Replot.h"
#include "rose/RoseDialog.h"
#include "shell/ControlState.h"
#include "shell/PlotModes.h"
#include "shell/ToolDialogs.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

using G = ToolbarGroup;

constexpr int kGirdlePanelOption = 0;
constexpr int kStatisticsOption = 5;
constexpr int kSmallestGrid = 20;

bool Set(int16_t flag) { return flag != 0; }

// The format model may not exist yet; a null pointer counts as not shown.
bool FormatDialogShown() {
  const std::shared_ptr<FileFormatModel>& format = App().format.fileFormat;
  return format && format->IsShown();
}

// A dialog whose window has not been registered leaves a null entry, and the request is then
// dropped.
void ShowToolDialogWindow(ToolDialog dialog, bool show) {
  ToolDialogWindow* window = App().shell.toolDialogWindows[static_cast<std::size_t>(dialog)];
  if (!window) return;
  if (show)
    window->ShowModeless();
  else
    window->HideWindow();
}

// A binary plot file has no raw lines to show.
bool HasRawLines(const std::string& fileName) {
  // An empty name also gives false. For example "a.tpx" gives false and "a.txt" gives true.
  return !fileName.empty() && !EndsWithIgnoringCase(fileName, "TPX");
}

// A cell holding a truth value is used as it is. Otherwise its number decides: 2 gives true, 0
// gives false, and a cell without a number counts as 0.
bool TaggedTruth(const Tagged& t) {
  if (t.kind() == Tagged::Kind::Truth) return t.truth();
  return t.number().value_or(0) != 0;
}

}  // namespace

void FillGirdlePanel(GirdlePanel& panel, const PlotRecord& r, bool computedRowsEnabled) {
  App().shell.gActiveGirdle = 0;  // GirdleBoxDisplay: no girdle is being edited
  for (int i = 0; i < kGirdleRows; ++i) {
    GirdlePanelRow& row = panel.rows[static_cast<std::size_t>(i)];
    // Rows 1 to 8 hold the user's girdles; the remaining rows are computed ones.
    const bool user = i >= 1 && i <= 8;
    row.text = r.Girdles(1, i).text();
    // With computedRowsEnabled set, an empty row 9 is enabled but an empty row 3 is not. Once a
    // row has text, it is enabled whatever its kind.
    row.enabled = !row.text.empty() || (!user && computedRowsEnabled);
    row.checked = TaggedTruth(r.Girdles(0, i));
    row.active = false;
    row.edited = false;
  }
  const bool planes = r.DataType == DataType::kPlanes;
  panel.rows[9].caption = planes ? "Mean S" : "Mean equiv S";
  panel.rows[10].caption = planes ? "Beta axis" : "Girdle normal";
}

void SetGirdleBox(int16_t row, const std::string& text) {
  if (row < 0 || row >= kGirdleRows) return;
  GirdlePanelRow& box = App().shell.girdlePanel.rows[static_cast<std::size_t>(row)];
  box.text = text;
  // The computed rows keep their enabled state here, since they may be ticked without text.
  if (row >= 1 && row <= 8) box.enabled = !text.empty();
  hook::ControlsChanged();
}

void UpdatePlotControls() {
  AppState& app = App();
  ShellState& shell = app.shell;
  app.analysis.gSmallCirclePick = false;
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) {
    hook::ControlsChanged();
    return;
  }
  const std::string caption = PlotWindowCaption(plot);
  const bool formatShown = FormatDialogShown();

  // For a plot that is not a rose the window is just hidden. The open flag is not cleared here, so
  // the dialog can come back when a rose becomes current.
  if (Set(App().rose.gRoseDialogOpen)) {
    if (r->PlotType == PlotType::kRose) {
      RetargetRoseDialog(formatShown);  // it captions itself from the plot's window
      if (!formatShown) ShowToolDialogWindow(ToolDialog::Rose, true);
    } else {
      ShowToolDialogWindow(ToolDialog::Rose, false);
    }
  }
  RetargetClassificationDialog(formatShown);
  // Must come before the girdle panel and the menus below: they read the panel's visibility and
  // the pressed buttons that this call settles.
  SetToolbarButtons();
  RetargetSmallCircleDialog(caption);
  if (Set(App().analysis.gRotationDialogOpen)) RetargetRotationDialog(caption);

  // SetToolbarButtons may have hidden the panel (a rose has none).
  if (shell.toolbar.panGirdleBoxVisible) FillGirdlePanel(shell.girdlePanel, *r, true);
  // The box shows at least 20: a record with 12 divisions gives 20, one with 35 gives 35. The
  // record itself is not changed.
  App().density.panGridDensity = IntText(std::max<int>(r->GridDivisions, kSmallestGrid));

  SetEditMenus();
  SetPlotMenus();

  if (PlotFormControls* form = PlotFormOf(plot)) {
    // Taken from the button and not from ViewOptions[0], because the toolbar step releases this
    // button for a rose without touching the record.
    form->mnuViewLegends[kGirdlePanelOption].checked =
        shell.toolbar.Button(G::Display, kGirdlePanelOption).pressed;
    form->mnuViewToolbar.caption =
        shell.toolbar.panToolbarBoxVisible ? "Hide &Toolbar" : "Show &Toolbar";
    form->mnuViewRawData.enabled = HasRawLines(r->FileName);
    // The caption names the mode that a click would switch to, not the present one.
    form->mnuViewAdvStats.caption =
        Set(r->StatsBoxMode) ? "Use Normal Statistics Box" : "Use Advanced Statistics Box";
  }
  // The advanced box shows only while the plot's statistics are shown.
  const bool advanced = Set(r->StatsBoxMode);
  SetStatisticsBoxVisible(plot, kAdvancedStatsBox,
                          advanced && Set(r->ViewOptions[kStatisticsOption]));
  App().density.gAdvancedStats = advanced;
  hook::ControlsChanged();
}

void ToolbarToggleClicked(ToolbarGroup group, int16_t index, bool pressed) {
  AppState& app = App();
  // Read once before the switch, so the test does not depend on what the handlers called below do
  // to the flag.
  const bool settingControls = Set(app.shell.gSettingControls);
  switch (group) {
    case G::PlotType:
      // A release is ignored, because a type is chosen by pressing its button.
      if (pressed) SetPlotType(static_cast<PlotType>(index));  // buttons 1..3 are the types
      break;
    case G::DataType:
      if (pressed) SetPlotDataType(static_cast<DataType>(index));
      break;
    case G::Symbol:
      // The buttons from kSecondaryOverlayOption up can be switched off as well, so their release
      // counts too. SetPlotSymbolMode gets just the index, not the new state.
      if (pressed || index >= kSecondaryOverlayOption) SetPlotSymbolMode(index);
      break;
    case G::Display:
      if (!settingControls) SetLegendOption(index, pressed);
      break;
    case G::Annotation:
      // Pressed means the annotations are shown, hence the negation.
      if (!settingControls) HideAnnotations(!pressed);
      break;
    case G::PlotSecondary:
      // This call flips the state and takes no target value. Without the guard, code that merely
      // shows the record's state on the button would switch the data.
      if (!settingControls) ToggleSecondaryData();
      break;
    case G::Classification:
      // Not guarded by settingControls: SetToolbarButtons releases this toggle for roses and
      // overlays and relies on this call to hide the dialog.
      cmdClassifToggle(pressed);
      // The check mark follows whether the dialog is really open after the command, not the
      // button's state.
      if (PlotFormControls* form = PlotFormOf(app.plots.gCurrentPlot))
        form->mnuViewClassification.checked = Set(app.analysis.gClassifDialogOpen);
      break;
  }
  hook::ControlsChanged();
}

void SetLegendOption(int16_t option, bool value) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (option < 0 || option > 8) return;
  PlotFormControls* form = PlotFormOf(plot);
  if (form) form->mnuViewLegends[static_cast<std::size_t>(option)].checked = value;
  // Options 0 to 5 are kept in ViewOptions; 6 to 8 have their own fields, set in the switch below.
  if (r && option <= kStatisticsOption)
    r->ViewOptions[static_cast<std::size_t>(option)] = TruthFlag(value);
  switch (option) {
    case 0:
      hook::ShowGirdlePanel(value);
      break;
    case 1:
      if (form) form->txtFabricBoxVisible = value;
      break;
    case 2:
      if (form) form->txtDescBoxVisible = value;
      break;
    case 3:
      SetLegendPictureVisible(plot, value);
      break;
    case 4:
      if (form) form->lblNumBoxVisible = value;
      break;
    case 5:
      if (r) {
        // The plot shows one of its two statistics boxes at a time. The other one, 1 - own, is
        // hidden even when value is true; this relies on the two box constants being 0 and 1.
        const int own = Set(r->StatsBoxMode) ? kAdvancedStatsBox : kNormalStatsBox;
        SetStatisticsBoxVisible(plot, own, value);
        SetStatisticsBoxVisible(plot, 1 - own, false);
      }
      break;
    case 6:
      if (r) r->ShowScaleNumbers = TruthFlag(value);
      break;
    case 7:
      if (r) r->ShowMeanArrow = TruthFlag(value);
      break;
    default:
      if (r) r->ShowMeanArc = TruthFlag(value);
      break;
  }
  // Options 6 to 8 are part of the rose drawing, so a redraw is needed to see them. The others
  // show or hide window parts and need none.
  if (option >= 6 && r && r->PlotType == PlotType::kRose) ReplotActivePlot(false);
  hook::ControlsChanged();
}

void ShowNewPlotStatistics() {
  if (!App().plots.CurrentRecord()) return;
  // Setting the button down runs its handler only when it was up: the plot
  // before may have left it down, so the plot is set here as well.
  App().shell.toolbar.SetValue(ToolbarGroup::Display, kStatisticsOption, true);
  SetLegendOption(kStatisticsOption, true);
}

void ToggleToolbar(int32_t plot) {
  PlotFormControls* form = PlotFormOf(plot);
  if (!form) return;
  MainToolbar& tb = App().shell.toolbar;
  MenuItem& item = form->mnuViewToolbar;
  if (item.checked) {
    item.caption = "Show &Toolbar";
    tb.panToolbarBoxVisible = false;
    item.checked = false;
  } else {
    item.caption = "Hide &Toolbar";
    tb.panToolbarBoxVisible = true;
    item.checked = true;
  }
  hook::ControlsChanged();
}

void ResetPointSymbolCodes() {
  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  const PlotRecord* r = store.CurrentRecord();
  if (!r || !store.HasPointArrays(plot)) return;
  PointArrays& points = store.Points(plot);
  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  const std::string down = PointSymbolCode(symbols, 0);
  const std::string up = PointSymbolCode(symbols, 1);
  // Limits the loop to rows that the arrays can hold: 500 rows with a capacity of 400 re-codes
  // points 1 to 400.
  const int32_t last = std::min(r->NumRows, points.capacity());
  for (int32_t p = 1; p <= last; ++p) {
    const int32_t dip = points.gDataDip(p);
    // Tested before the sign, otherwise a missing value would be given a symbol by its sign. A dip
    // of 0 then takes the row 0 code and -15 the row 1 code.
    if (dip == kMissing) continue;
    const std::string& code = dip < 0 ? up : down;
    points.gPointSymbol(p) = code;
    points.gPointBaseSymbol(p) = code;
  }
}

}  // namespace tv
