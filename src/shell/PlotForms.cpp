#include "shell/PlotForms.h"

#include <algorithm>
#include <string>

#include "AppState.h"
#include "analysis/DataRotation.h"
#include "analysis/DerivedPlots.h"
#include "data/PlotSave.h"
#include "data/PlotSlots.h"
#include "density/StatisticsBoxes.h"
#include "editing/DataWindows.h"
#include "editing/EditUndo.h"
#include "editing/Selection.h"
#include "geometry/Numbers.h"
#include "mapinfo/LinkedSelection.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "shell/ActivePlotControls.h"
#include "shell/ControlState.h"
#include "shell/NewPlotDefaults.h"
#include "shell/SavePlotsDialog.h"
#include "shell/ToolDialogs.h"

namespace tv {

namespace {

enum class SaveAnswer { Cancel = 0, Yes = 1, No = 2, SkipAll = 3 };

SaveAnswer AskThroughSavePlotsDialog(const std::string& firstLine) {
  SavePlotsDialog dialog(App().shell.savePlotsWindow);
  dialog.caption = "Tarvelin   " + firstLine;
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(dialog);
  else
    dialog.Exec();
  const int16_t answer = dialog.Answer();
  return answer >= 0 && answer <= 3 ? static_cast<SaveAnswer>(answer) : SaveAnswer::No;
}

SaveAnswer AskThroughMessageBox(const std::string& firstLine) {
  switch (ShowMessage(
      kVersionTitle,
      firstLine + "The data in this plot is new or has been changed and has not been saved." +
          "\r\n" + "Save it?",
      MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      return SaveAnswer::Yes;
    case MsgAnswer::No:
      return SaveAnswer::No;
    default:
      return SaveAnswer::Cancel;
  }
}

// Saves the closing window's plot, which need not be the active one; true when
// nothing is left unsaved. The active plot stays current: the closing one is
// current only while it is saved.
bool SaveClosingPlot(int32_t plot) {
  int32_t& current = App().plots.gCurrentPlot;
  const int32_t active = current;
  current = plot;
  int16_t mode = kSaveAs;
  SavePlot(mode);
  current = active;
  return !SaveQuestionDue(plot);
}

// Runs one step of the unload's tail; a failing step is passed over.
template <typename Step>
void Try(Step step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

void LoadPlotForm(int32_t plot) {
  AppState& app = App();
  ShellState& shell = app.shell;
  PlotFormControls& form = shell.plotForms[plot] = PlotFormControls{};
  app.plots.gPlotData(plot).FirstResize = kTrue16;
  // A new window's statistics boxes start empty, the advanced one hidden.
  ForgetStatisticsBoxes(plot);
  SetStatisticsBoxVisible(plot, kAdvancedStatsBox, false);
  form.mnuViewAdvStats.caption = "Use Advanced Statistics Box";
  form.mnuViewLegends[0].checked = shell.toolbar.Button(ToolbarGroup::Display, 0).pressed;
  for (int i : {0, 1, 3}) form.mnuFileSave[static_cast<std::size_t>(i)].enabled = true;
  form.mnuFileSave[2].enabled = plot > 1;
  form.mnuFilePrint[0].enabled = true;
  ShowNewPlotStatistics();
  if (app.mapinfo.gMapInfoLinked != 0) SetMapInfoMenusOfCurrentPlot();
  hook::ControlsChanged();
}

void ActivatePlotForm(int32_t plot) {
  App().plots.gCurrentPlot = plot;
  UpdatePlotControls();
}

bool SaveQuestionDue(int32_t plot) {
  AppState& app = App();
  if (!app.plots.IsSlot(plot) || plot < 1) return false;
  const PlotRecord& r = app.plots.gPlotData(plot);
  if (!r.AxisLabel.empty() || app.shell.gSkipSavePrompts != 0) return false;
  return r.Changed != kFalse16 || (r.NumFiles == 0 && r.NumData > 0);
}

bool QueryUnloadPlotForm(int32_t plot) {
  ShellState& shell = App().shell;
  if (!SaveQuestionDue(plot)) return false;
  const std::string firstLine = "Plot " + IntText(plot) + ":" + "\r\n";
  const bool throughDialog = shell.gAppClosing != 0 && CountOpenPlots() >= 2;
  SaveAnswer answer =
      throughDialog ? AskThroughSavePlotsDialog(firstLine) : AskThroughMessageBox(firstLine);
  // A save that was cancelled or failed keeps the window, as Cancel does.
  if (answer == SaveAnswer::Yes && !SaveClosingPlot(plot)) answer = SaveAnswer::Cancel;
  switch (answer) {
    case SaveAnswer::Cancel:
      if (throughDialog) shell.gSkipSavePrompts = kFalse16;
      shell.gAppClosing = kFalse16;
      return true;
    case SaveAnswer::SkipAll:
      shell.gSkipSavePrompts = kTrue16;
      return false;
    default:
      return false;
  }
}

void UnloadPlotForm(int32_t plot) {
  AppState& app = App();
  PlotStore& store = app.plots;
  ShellState& shell = app.shell;
  if (!store.IsSlot(plot) || plot < 1) return;
  PlotRecord& r = store.gPlotData(plot);
  MarkSlotClosed(plot);

  const int16_t open = CountOpenPlots();
  if (open == 0) {
    if (shell.toolbar.panGirdleBoxVisible) shell.toolbar.SetValue(ToolbarGroup::Display, 0, false);
    shell.toolbar.panToolbarBoxVisible = false;
    store.gCurrentPlot = 0;
    UnloadToolDialog(ToolDialog::Rose);
    UnloadToolDialog(ToolDialog::Rotation);
    UnloadToolDialog(ToolDialog::Classification);
    if (app.mapinfo.gMapInfoLinked != 0) SetMapInfoMenusOfCurrentPlot();
  }
  bool rose = false, stereo = false;
  for (int32_t p = 1; p <= store.SlotCount(); ++p) {
    const PlotRecord& other = store.gPlotData(p);
    if (other.SlotClosed != kFalse16) continue;
    if (open < 2)
      if (PlotFormControls* form = PlotFormOf(p)) form->mnuFileSave[2].enabled = false;
    (other.PlotType == PlotType::kRose ? rose : stereo) = true;
  }
  if (!rose) UnloadToolDialog(ToolDialog::Rose);
  if (!stereo) UnloadToolDialog(ToolDialog::Classification);

  const int files = std::clamp<int>(r.NumFiles, 0, kMaxMergedFiles);
  for (int i = 0; i <= files; ++i) r.FileNames[static_cast<std::size_t>(i)].clear();
  r.FilePath.clear();
  r.FileName.clear();
  const int overlays = std::clamp<int>(r.Overlays(0, 0), 0, kMaxOverlays);
  for (int k = 0; k <= overlays; ++k) r.Overlays(k, 0) = r.Overlays(k, 1) = 0;

  Try([&] { r.ChildPlot = 0; });
  Try([&] { SetNewFVariables(plot); });
  Try([&] {
    r.PlotAnnotations.reset();
    r.PlotSmallCircles.reset();
  });
  shell.plotForms.erase(plot);
  hook::ControlsChanged();
}

void ForgetPlotInSlot(int32_t plot) {
  PlotStore& store = App().plots;
  if (plot < 1 || !store.IsSlot(plot)) return;
  // Each holder on its own: one that fails leaves the others to forget.
  Try([&] { ForgetSelectionOf(plot); });
  Try([&] { ForgetUndoOf(plot); });
  // The turns its rotations kept are of its points, not the next plot's.
  Try([&] { ForgetExactTurnsOf(plot); });
  // What was typed in its data windows and not taken belongs to no other plot.
  Try([&] { CloseDataWindowsOf(plot); });
  // Its source forgets it as its intersection-line plot only when it is that,
  // and plots made from it forget it, so that the slot, reused, is no source.
  Try([&] { ReleaseDerivedPlots(plot); });
  Try([&] {
    DropPlotLink(plot);
    store.gPlotData(plot).LinkedToMapInfo = kFalse16;
  });
}

}  // namespace tv
