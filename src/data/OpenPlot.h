#pragma once
// Opening data: the one entry through which files reach a plot.
#include <cstdint>
#include <string>

namespace tv {

// What a file turns out to be when it is opened.
enum class OpenedFileKind { Workspace, Binary, Text, Unreadable };

// mode: "New" (a new plot from a file chosen in the Open dialog), "Merge" or
// "Overlay" (into the current plot), "Blank" (a new empty plot), or "File"
// followed at once by a path (a new plot from that file, no dialog). Checks the
// per-plot limits, recognises workspaces and binary plot files, makes the plot
// window for a new plot, hands the file to its reader and brings the menus,
// toolbar, recent files and layer tabs in step. A load that fails leaves a
// merged or overlaid plot as it was; a new plot made for it stays, blank.
void OpenPlot(std::string mode);

// "The indicated file cannot be opened": a file named to be opened that is
// missing, empty, a folder or unreadable.
void ShowFileCannotBeOpened();

// The kind of a file by its name and first bytes: a name ending in ".twk"
// (exactly) or a first line ending in "workspace" (any case) is a workspace;
// "bin" at the start a binary plot file. Reads at most a bounded prefix.
OpenedFileKind KindOfFile(const std::string& path);

// The Open dialog's starting filter after a file of this name was chosen
// (".TPX" 3, ".TXT" 2, no extension 1, otherwise unchanged).
int16_t FilterIndexAfterChoice(const std::string& fileName, int16_t current);

}  // namespace tv
