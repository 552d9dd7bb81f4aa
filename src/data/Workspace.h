#pragma once
// Workspace files (.twk): a list of plot files opened together. Entries in or
// below the workspace's folder are written relative to it.
#include <string>

namespace tv {

// Asks for a workspace file: "Open" or "Save" (any letter case). The choice is
// remembered in LastUsedWorkSpaceFileName, LastUsedWorkSpacePath and
// LastUsedWSpaceFileTitle; the title is empty when nothing was chosen (always
// so without an action).
void WorkspaceFileDialog(const std::string& action = "");

// Asks for the file, offers to save the plots that have no binary plot file or
// have unsaved edits, and writes the list. The previous file of that name is
// replaced only once the new one is whole.
void SaveWorkspace();

// Opens every plot the workspace lists, up to its end marker or the end of the
// file, relative entries from the workspace's own folder. Listed files that are
// missing, listed workspaces (never opened from a workspace), files named as
// plot files that hold none, and files whose load did not open are named in
// one message at the end; the others open all the same.
void OpenWorkspace(const std::string& path);

// A plot file as a workspace in `folder` lists it: the part after the folder
// when the file lies in it or below it ("a.tpx", "sub/b.tpx"), else the path.
std::string WorkspaceEntry(const std::string& path, const std::string& folder);

}  // namespace tv
