#pragma once
// All program-wide state, one struct per subsystem, reached through App().
// Any layer may include this header; the state headers it gathers sit in their
// own subsystems.
#include "Hooks.h"
#include "analysis/AnalysisState.h"
#include "data/DataFormatState.h"
#include "data/PlotStore.h"
#include "data/Preferences.h"
#include "density/DensityState.h"
#include "editing/EditState.h"
#include "mapinfo/MapInfoState.h"
#include "printing/PrintState.h"
#include "rose/RoseState.h"
#include "shell/ShellState.h"
#include "stereonet/StereonetState.h"

namespace tv {

struct AppState {
  Settings settings;
  ShellState shell;
  DataFormatState format;
  PlotStore plots;
  EditState edit;
  StereonetState stereonet;
  DensityState density;
  RoseState rose;
  AnalysisState analysis;
  PrintState print;
  MapInfoState mapinfo;
  Hooks hooks;
};

AppState& App();
// A fresh state, as at the start of a run (tests).
void ResetAppState();

}  // namespace tv
