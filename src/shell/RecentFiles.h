#pragma once
// The six files opened last, most recent first, at the end of the File menu of
// the main window and of every plot window; kept in the settings under
// "FileMenuArray".
#include <array>
#include <string>
#include <vector>

#include "shell/Settings.h"

namespace tv {

using RecentList = std::array<std::string, kRecentFiles + 1>;

// Puts path first in the list (element 0 the count as text, 1..6 the paths):
// a path already listed moves up, a new one pushes the sixth out. Paths are
// compared exactly, as the file system compares them. False when nothing
// changed (the path was first already, or is empty).
[[nodiscard]] bool AddToRecentList(RecentList& list, const std::string& path);

// The paths of the list, newest first; the list ends at its count or at its
// first empty entry.
std::vector<std::string> RecentPaths(const RecentList& list);

// AddRecentFile: the run's list, then the recent items of the main window and
// of every open plot window.
void AddRecentFile(const std::string& path);

}  // namespace tv
