#pragma once
// Opening data: the one entry through which files reach a plot.
#include <cstdint>
#include <string>

namespace tv {

// What a file turns out to be when it is opened.
enum class OpenedFileKind { Workspace, Binary, Text, Unreadable };

// How data are opened.
enum class OpenMode {
  kNew,      // a new plot from a file chosen in the Open dialog
  kMerge,    // a file chosen in the Open dialog into the current plot
  kOverlay,  // the same as an overlay
  kBlank,    // a new empty plot
  kFile,     // a new plot from a named file, without the dialog
  kBinary,   // a new plot from a binary plot file (what a chosen file may turn out to be)
};

// What came of opening data.
enum class OpenResult {
  kOpened,
  kWorkspace,  // the file was a workspace, which its own reader opened
  kCancelled,  // the user cancelled the choice of the file, or of its format
  kFailed,     // refused (with its message), abandoned, or nothing to open
};

// The mode's word in the program's texts: "New", "Merge", "Overlay", "Blank",
// "File", "Binary".
const char* OpenModeWord(OpenMode mode);

// Opens data in a mode; path names the file of kFile and is not read
// otherwise. Checks the per-plot limits, recognises workspaces and binary plot
// files, makes the plot window for a new plot, hands the file to its reader and
// brings the menus, toolbar, recent files and layer tabs in step. A load that
// fails leaves a merged or overlaid plot as it was; a new plot made for it
// stays, blank.
OpenResult OpenPlot(OpenMode mode, const std::string& path = std::string());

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
