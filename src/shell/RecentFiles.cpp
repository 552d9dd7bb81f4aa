/*
 * Edits the counted recent list in place and, when that changed it, builds the menu items once and
 * gives the same items to each open plot's form and to the main menus. Adding and listing both
 * take the count from element 0 and stop at the first empty entry, so a gap cuts the list short.
 * The change stays in memory; nothing is stored here.
 */
#include "shell/RecentFiles.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "shell/ControlState.h"

namespace tv {

namespace {

// The count written in element 0, as a whole number within the list.
int CountOf(const RecentList& list) {
  const double n = Val(list[0]);
  // Written this way round so that NaN also gives 0; a count of "9" becomes 6.
  if (!(n >= 1)) return 0;
  return static_cast<int>(std::min<double>(std::floor(n), kRecentFiles));
}

}  // namespace

bool AddToRecentList(RecentList& list, const std::string& path) {
  if (path.empty()) return false;
  int n = CountOf(list);
  int found = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string& entry = list[static_cast<std::size_t>(i)];
    if (entry == path) {
      found = i;
      break;
    }
    // With count "4" and entry 3 empty, n becomes 2 and a new path makes the count 3.
    if (entry.empty()) {
      n = i - 1;
      break;
    }
  }
  if (found == 1) return false;
  if (found >= 2) {
    for (int i = found; i >= 2; --i)
      list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(i - 1)];
  } else {
    // Runs downwards so no entry is overwritten before it is copied.
    for (int i = std::min(n, kRecentFiles - 1); i >= 1; --i)
      list[static_cast<std::size_t>(i + 1)] = list[static_cast<std::size_t>(i)];
    if (n < kRecentFiles) list[0] = IntText(n + 1);
  }
  list[1] = path;
  return true;
}

std::vector<std::string> RecentPaths(const RecentList& list) {
  std::vector<std::string> paths;
  const int n = CountOf(list);
  for (int i = 1; i <= n; ++i) {
    const std::string& entry = list[static_cast<std::size_t>(i)];
    if (entry.empty()) break;
    paths.push_back(entry);
  }
  return paths;
}

void AddRecentFile(const std::string& path) {
  AppState& app = App();
  if (!AddToRecentList(app.settings.gRecentFiles, path)) return;
  const std::vector<MenuItem> items = RecentFileItems(RecentPaths(app.settings.gRecentFiles));
  PlotStore& store = app.plots;
  for (int32_t p = 1; p <= store.SlotCount(); ++p)
    if (store.gPlotData(p).SlotClosed == kFalse16)
      if (PlotFormControls* form = PlotFormOf(p)) form->mnuFilePrevious = items;
  app.shell.mainMenus.mnuFilePrevious = items;
  hook::ControlsChanged();
}

}  // namespace tv
