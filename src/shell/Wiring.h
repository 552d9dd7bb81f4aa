#pragma once
// The one place where the hooks are installed at start-up.
#include <string>
#include <vector>

namespace tv {

struct Hooks;

// Installs every hook the core fills, and a named stand-in for each one whose
// window or tool does not exist yet. The main window installs the window hooks
// afterwards (showInfoLine, showReadout, showGirdlePanel, controlsChanged,
// growLegendPicture, fitLegendPicture, the plot windows' placement, activation
// and statistics boxes, the progress bar and applyWindowFonts).
void InstallCoreHooks(Hooks& hooks);

// The start-up check: the names of the hooks, platform services and windows
// (the main window, the save-plots and preferences dialogs) left empty.
std::vector<std::string> MissingWiring();

}  // namespace tv
