/*
 * Carries out the main window's start, close and dialog commands on the shared application state.
 * The first start action goes through PrepareFirstAction, guarded by IntroDone, before
 * IntroButtonStart turns its code into a plot, a link or a workspace. Closing asks the open plot
 * windows first and reaches the link and the settings only if none refuses. The other commands
 * check what they need and then start a dialog or a save.
 */
#include "shell/MainCommands.h"

#include "AppState.h"
#include "analysis/RotationDialog.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "data/Workspace.h"
#include "mapinfo/LinkCommands.h"
#include "platform/MessageBoxes.h"
#include "printing/PrintPageModel.h"
#include "shell/HelpAndAbout.h"
#include "shell/Settings.h"
#include "shell/ToolDialogs.h"

namespace tv {

void PrepareFirstAction() {
  AppState& app = App();
  if (app.shell.IntroDone) return;
  if (PlotWindowHost* host = app.plots.mainWindow) host->closeIntroWindow();
  app.shell.IntroDone = true;
  // A plot opened before this first action keeps its data.
  if (app.plots.SlotCount() == 0) app.plots.PrepareSlots(app.settings.gMaxPlots);
}

void IntroButtonStart(int16_t code) {
  AppState& app = App();
  PlotStore& store = app.plots;
  // The branches exclude each other, so a plot opened before the first action is not closed here
  // even when it is empty.
  if (!app.shell.IntroDone) {
    PrepareFirstAction();
  } else if (const PlotRecord* r = store.CurrentRecord();
             r && r->NumData == 0 && r->SlotClosed == kFalse16) {
    // A blank or empty plot gives way to whatever the user starts next.
    if (PlotWindow* window = store.gPlotForms(store.gCurrentPlot)) window->close();
  }

  if (code > 90) {
    const auto& items = app.shell.mainMenus.mnuFilePrevious;
    // The last digit picks the menu item: 93 gives item 3. Item 0 or one past the list's end opens
    // nothing, and codes above 90 never reach the switch.
    const std::size_t item = static_cast<std::size_t>(code % 10);
    if (item >= 1 && item < items.size()) OpenPlot(OpenMode::kFile, items[item].caption);
    return;
  }
  switch (code) {
    case 1:
      app.plots.gNewPlotType = PlotType::kRose;
      OpenPlot(OpenMode::kNew);
      break;
    case 2:
      OpenPlot(OpenMode::kBlank);
      break;
    case 3:
      RunLinkCommand(MapInfoCommand::Link, 0);
      break;
    case 6:
      WorkspaceFileDialog("Open");
      if (!app.settings.LastUsedWSpaceFileTitle.empty())
        OpenWorkspace(app.settings.LastUsedWorkSpaceFileName);
      break;
    default:
      OpenPlot(OpenMode::kNew);
      break;
  }
}

bool CloseProgram() {
  AppState& app = App();
  ShellState& shell = app.shell;
  PlotStore& store = app.plots;
  shell.gAppClosing = kTrue16;
  CloseAllHelpWindows();
  for (int32_t plot = 1; plot <= store.SlotCount(); ++plot) {
    if (store.gPlotData(plot).SlotClosed != kFalse16) continue;
    PlotWindow* window = store.gPlotForms(plot);
    if (window && !window->close()) {
      // A refusal ends the loop at once; windows that closed before it are not reopened, and the
      // link and settings stay untouched.
      shell.gAppClosing = kFalse16;
      return false;
    }
  }
  if (app.mapinfo.gMapInfoLinked != 0) RunLinkCommand(MapInfoCommand::CloseLink, 0);
  SaveSettings(6);
  return true;
}

void ShowDataConventions(int16_t mode) {
  DataFormatState& format = App().format;
  format.gFormatDialogMode = mode;
  format.gDataSource = "None";
  HideModelessDialogs(true);
  ShowFileFormatDialog();
  HideModelessDialogs(false);
  // Cleared so that a Cancel in this settings-only use does not linger for code that reads the
  // flag later.
  format.gDialogCancelled = false;
}

void ShowPrintPage() {
  if (App().print.gPrinterReady == 0) {
    ShowMessage(kVersionTitle,
                "The Print Page setup window is not available until a Default Printer is setup in "
                "the Windows Control Panel.",
                MsgIcon::Critical, MsgButtons::Ok);
    return;
  }
  hook::ShowInfoLine("Note that plot area images shown do NOT include legends, etc.");
  HideModelessDialogs(true);
  RunPrintPageDialog();
  HideModelessDialogs(false);
}

void SaveButton() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (r && r->NumData > 0) {
    int16_t mode = kSaveCurrent;
    SavePlot(mode);
  }
}

void RotateButton() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (r && r->NumData > 0) ShowRotationDialog();
}

}  // namespace tv
