/*
 * Keeps the girdle panel's rows and the current plot's girdle table in step, and moves the
 * drawings on the picture to match. Typed text passes through SetGirdleText, which stores it and
 * marks the row edited; leaving the box runs UpdateGirdles, which parses it and redraws a girdle
 * that is shown. The active user row's number is shared through gActiveGirdle, where 0 means none.
 * The density slider works apart from this: scrolling rewrites the caption, and a replot waits
 * until the slider loses the focus.
 */
#include "shell/GirdlePanel.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Hooks.h"
#include "editing/AddedData.h"
#include "geometry/Numbers.h"
#include "replot/Replot.h"
#include "shell/ActivePlotControls.h"
#include "shell/PreferencesDialog.h"
#include "shell/ToolDialogs.h"
#include "stereonet/GreatCircles.h"

namespace tv {

namespace {

bool ValidRow(int16_t i) { return i >= 0 && i < kGirdlePanelRows; }
bool UserRow(int16_t i) { return i >= kFirstUserGirdle && i <= kLastUserGirdle; }

PlotRecord* Current() { return App().plots.CurrentRecord(); }

// Column 0 of the girdle table is the shown flag; a cell that holds no number counts as hidden.
bool Shown(const PlotRecord& r, int16_t i) { return r.Girdles(0, i).number().value_or(0) != 0; }

std::string RowText(const PlotRecord& r, int16_t i) { return r.Girdles(1, i).text(); }

GirdlePanel& Panel() { return App().shell.girdlePanel; }

}  // namespace

// Dividing by 10.0 keeps the half for the rounding: 25 gives 2.5, then 2, so 20, while 35 gives
// 3.5, then 4, so 40.
int GridDensityCaption(int sliderValue) {
  return static_cast<int>(RoundHalfEven(sliderValue / 10.0)) * 10;
}

void GirdleBoxDisplay() {
  AppState& app = App();
  const int16_t g = app.shell.gActiveGirdle;
  if (g > 0 && ValidRow(g)) Panel().rows[static_cast<std::size_t>(g)].active = false;
  app.shell.gActiveGirdle = 0;
  hook::ControlsChanged();
}

// A caption of 200 rests the slider at 150 but is itself left at 200.
int GridSliderValue() {
  return std::clamp(static_cast<int>(Val(App().density.panGridDensity)), kGridDensityMin,
                    kGridDensityMax);
}

void FillGirdleRows(bool computedEnabled) {
  if (const PlotRecord* r = Current()) FillGirdlePanel(Panel(), *r, computedEnabled);
  hook::ControlsChanged();
}

void ShowGirdlePanelState(bool show) {
  App().shell.toolbar.panGirdleBoxVisible = show;
  if (!show) {
    hook::ControlsChanged();
    return;
  }
  GirdleBoxDisplay();
  FillGirdleRows(false);
}

void GirdleTextFocused(int16_t i) {
  AppState& app = App();
  GirdlePanel& panel = Panel();
  if (!ValidRow(i)) return;
  if (!UserRow(i)) {
    panel.rows[static_cast<std::size_t>(i)].active = false;
    hook::ControlsChanged();
    return;
  }
  if (app.shell.gActiveGirdle == i) return;
  const int16_t previous = app.shell.gActiveGirdle;
  // With no girdle active, previous is 0, which passes as a valid row, so row 0 has a flag cleared
  // that this function never sets.
  if (ValidRow(previous)) panel.rows[static_cast<std::size_t>(previous)].active = false;
  panel.rows[static_cast<std::size_t>(i)].active = true;
  app.shell.gActiveGirdle = i;
  panel.deactivateEnabled = true;
  hook::ShowInfoLine(kActiveGirdleHint);
  hook::ControlsChanged();
}

// Stores the text unparsed in both box and table; the edited flag tells GirdleTextLostFocus that
// UpdateGirdles still has to run.
void SetGirdleText(int16_t i, const std::string& text) {
  if (!ValidRow(i)) return;
  GirdlePanelRow& row = Panel().rows[static_cast<std::size_t>(i)];
  PlotRecord* r = Current();
  if (!UserRow(i)) {
    // Computed rows are never typed: the stored text comes back.
    // (The statistics store a computed row's text before they show it.)
    row.text = r ? RowText(*r, i) : std::string();
    hook::ControlsChanged();
    return;
  }
  row.text = text;
  if (r) r->Girdles(1, i) = Tagged(text);
  row.enabled = !text.empty();
  row.edited = true;
  hook::ControlsChanged();
}

void GirdleTextLostFocus(int16_t i) {
  if (!UserRow(i) || !Panel().rows[static_cast<std::size_t>(i)].edited) return;
  UpdateGirdles(i);
}

void UpdateGirdles(int16_t i) {
  if (!ValidRow(i)) return;
  PlotRecord* r = Current();
  if (!r) return;
  GirdlePanelRow& row = Panel().rows[static_cast<std::size_t>(i)];
  // The parser gets a copy, because a failure is read back from it as kGirdleTextError and that
  // marker must not land in the box.
  std::string text = row.text;
  // A shown girdle is erased before its orientation changes, and drawn again at
  // the new one, so that no old drawing stays behind.
  const bool shown = Shown(*r, i);
  // The old pole has to be read before the parse, which puts the new one into the same cells.
  const float oldPlunge = static_cast<float>(r->Girdles(2, i).number().value_or(0));
  const float oldTrend = static_cast<float>(r->Girdles(3, i).number().value_or(0));
  row.edited = false;
  ParseGirdleTextBox(text, i);
  r = Current();
  if (!r) return;
  if (text == kGirdleTextError) {
    // DrawGirdle erases here, so it runs while the shown flag is still set; the flag is cleared
    // after it.
    if (shown) DrawGirdle(i);
    r->Girdles(0, i) = Tagged(false);
    const std::string stored = RowText(*r, i);
    if (!stored.empty()) row.text = stored;
    row.checked = false;
    hook::ControlsChanged();
    return;
  }
  if (shown) {
    const float plunge = static_cast<float>(r->Girdles(2, i).number().value_or(0));
    const float trend = static_cast<float>(r->Girdles(3, i).number().value_or(0));
    // If 30/120 becomes 40/120, the table gets 30/120 back for the erasing call, then 40/120 again
    // for the drawing one. An unchanged pole with a text needs neither.
    if (plunge != oldPlunge || trend != oldTrend || text.empty()) {
      // Erase at the old pole, then draw at the new one (an empty text hides it).
      r->Girdles(2, i) = Tagged(oldPlunge);
      r->Girdles(3, i) = Tagged(oldTrend);
      DrawGirdle(i);
      r = Current();
      r->Girdles(2, i) = Tagged(plunge);
      r->Girdles(3, i) = Tagged(trend);
      if (text.empty()) {
        r->Girdles(0, i) = Tagged(false);
        row.checked = false;
      } else {
        DrawGirdle(i);
      }
    }
  }
  hook::ControlsChanged();
}

void SetGirdleCheck(int16_t i, bool value) {
  if (!ValidRow(i)) return;
  GirdlePanelRow& row = Panel().rows[static_cast<std::size_t>(i)];
  if (row.checked == value) return;
  row.checked = value;
  PlotRecord* r = Current();
  if (r) {
    // The beta axis has its own drawing routine, used only when the row has a text. Other rows are
    // drawn only when the table disagrees with the box, so a girdle already in the wanted state is
    // not drawn twice.
    if (i == kBetaAxisGirdleRow) {
      if (!RowText(*r, i).empty()) DrawBetaAxis(value);
    } else if (Shown(*r, i) != value) {
      r->Girdles(0, i) = Tagged(value);
      DrawGirdle(i, true);
    }
  }
  hook::ControlsChanged();
}

void GirdleCommand(int16_t i) {
  AppState& app = App();
  if (i == 0) {
    // The girdle styles live on the preferences' "Lines" page; the points'
    // symbols are not theirs to touch.
    ShowLineStylePreferences();
  } else if (i == 1) {
    GirdleBoxDisplay();
    Panel().deactivateEnabled = false;
    // Puts the plot's information text back in place of the active-girdle hint.
    hook::ShowInfoLine(app.stereonet.gInfoText);
    hook::ControlsChanged();
  }
}

void GridSliderScrolled(int value) {
  App().density.panGridDensity = IntText(GridDensityCaption(value));
  hook::ControlsChanged();
}

// The slider goes back to the value the caption shows (the window mirrors it).
void GridSliderChanged(int) {
  Panel().GridDensityChanged = true;
  hook::ControlsChanged();
}

void GridSliderLostFocus() {
  GirdlePanel& panel = Panel();
  const PlotRecord* r = Current();
  // Only a symbol mode beyond kPointDensities, or a classified plot with a ClassifPlotType above
  // 0, is replotted; otherwise the pending change is simply dropped when the flag is cleared
  // below.
  if (panel.GridDensityChanged && r &&
      (r->SymbolMode > SymbolMode::kPointDensities ||
       (r->ClassifMode != ClassifMode::kNotClassified && r->ClassifPlotType > 0)))
    ReplotActivePlot(false);
  panel.GridDensityChanged = false;
}

}  // namespace tv
