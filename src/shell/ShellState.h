#pragma once
// Run-wide state of the application shell that is not a stored setting: the
// tool dialogs' windows, the controls and the main window's texts.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/DataKinds.h"
#include "geometry/Tagged.h"
#include "shell/Controls.h"

namespace tv {

class DirectoryDialogModel;
class PreferencesView;
class SavePlotsDialogView;
class SymbolSelectModel;
class ToolDialogWindow;

struct ShellState {
  // The windows of the modeless tool dialogs by ToolDialog (null while a dialog
  // has none); their open flags are kept by the dialogs in their own state.
  std::array<ToolDialogWindow*, 4> toolDialogWindows{};
  // The dialogs a hide half put away, by ToolDialog (-1 remembered); only
  // HideModelessDialogs reads or writes it.
  std::array<int16_t, 4> gHiddenToolDialogs{};

  // The orientation readout's text: what lies under the mouse on the plot.
  std::string panDipAzBox;
  // The user girdle (1..8) whose box in the girdle panel is active; 0 for none.
  int16_t gActiveGirdle = 0;
  // The pointer the plot pictures show: 0 the default, 5 size-all (over the
  // edge of a standing selection marquee, where a press starts a move).
  int16_t gScreenPointer = 0;

  // The window of the save-plots question; null in tests that script it.
  SavePlotsDialogView* savePlotsWindow = nullptr;
  // The window of the preferences dialog (a dialog of its own is made for each
  // showing); null in tests that run the dialog headless.
  PreferencesView* preferencesWindow = nullptr;
  // frmSymbolSelect and frmDirectoryDialog, made when first shown and kept for the run.
  std::shared_ptr<SymbolSelectModel> symbolSelect;
  std::shared_ptr<DirectoryDialogModel> directoryDialog;

  // The page the preferences dialog opens on (0 "Symbols" .. 5 "General"); it
  // follows the page shown.
  int16_t gPreferencesTab = 0;
  // Set by preference changes after which the active plot's symbols are rebuilt
  // and the plot redrawn; cleared when the preferences dialog loads.
  bool gPrefsChanged = false;

  // The toolbar and menus of the main window, and each plot window's controls
  // by plot number (made when the window loads, dropped when it goes).
  MainToolbar toolbar;
  MainMenus mainMenus;
  std::map<int32_t, PlotFormControls> plotForms;
  GirdlePanel girdlePanel;
  // Set while the plot switches between its primary and secondary data: the data
  // type then changes (or not) with the grid already rewritten.
  bool gSwitchingDataSet = false;

  // -1 while SetToolbarButtons puts the toolbar into the active plot's state:
  // the toolbar groups' handlers then do nothing.
  int16_t gSettingControls = 0;
  // -1 from the main window's close request until the exit ends or is cancelled.
  int16_t gAppClosing = 0;
  // -1 once "Exit - skip all" was chosen during this exit.
  int16_t gSkipSavePrompts = 0;
  // A data-type click may change the current plot's data type.
  int16_t gAcceptDataTypeClick = -1;
  // The first start action has closed the intro window.
  bool IntroDone = false;
};

}  // namespace tv
