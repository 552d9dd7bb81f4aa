#pragma once
// All program-wide state, one struct per subsystem, reached through App().
#include "data/DataFormatState.h"
#include "data/PlotStore.h"
#include "editing/EditState.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"

namespace tv {

struct AppState {
  Settings settings;
  ShellState shell;
  DataFormatState format;
  PlotStore plots;
  EditState edit;
};

AppState& App();
// A fresh state, as at the start of a run (tests).
void ResetAppState();

}  // namespace tv
