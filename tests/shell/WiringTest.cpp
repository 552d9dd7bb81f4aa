/*
 * Checks the start-up reports: MissingHooks names the hooks left empty, and MissingWiring the
 * services and windows not yet supplied. The hooks sit in global state, so each test resets it
 * before and after, or installed hooks would carry over into the next one.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "Hooks.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

TEST(Wiring, TheCoreLeavesOnlyTheWindowHooksEmpty) {
  ResetAppState();
  EXPECT_FALSE(MissingHooks(App().hooks).empty());  // nothing installed yet
  InstallCoreHooks(App().hooks);
  // The whole list is compared, order included, so a hook that gains or loses a core
  // implementation has to be reflected here.
  EXPECT_EQ(
      MissingHooks(App().hooks),
      (std::vector<std::string>{"showInfoLine", "showReadout", "showGirdlePanel", "controlsChanged",
                                "growLegendPicture", "fitLegendPicture", "plotWindowPlacement",
                                "setPlotWindowPlacement", "activatePlotWindow", "placePlotBeside",
                                "setStatsBox", "showProgressBar", "popupPlotMenu",
                                "applyWindowFonts", "showDataWindow", "selectDataWindowRows"}));
  ResetAppState();
}

TEST(Wiring, AnEmptyHookIsNamed) {
  ResetAppState();
  InstallCoreHooks(App().hooks);
  // Cleared after the install, which would otherwise fill it again.
  App().hooks.replotActivePlot = nullptr;
  const std::vector<std::string> missing = MissingHooks(App().hooks);
  EXPECT_NE(std::find(missing.begin(), missing.end(), "replotActivePlot"), missing.end());
  EXPECT_FALSE(hook::ReplotActivePlot(true));
  ResetAppState();
}

TEST(Wiring, TheStartUpCheckNamesMissingServicesAndWindows) {
  ResetAppState();
  const std::vector<std::string> missing = MissingWiring();
  for (const char* name : {"messages", "settings", "files", "help", "fontColour", "mainWindow",
                           "savePlotsWindow", "preferencesWindow"})
    EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
  ResetAppState();
}

}  // namespace
}  // namespace tv
