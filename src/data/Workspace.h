#pragma once
// Workspace files (.twk): a list of plot files opened together.
#include <string>

namespace tv {

// Opens every plot the workspace lists.
void OpenWorkspace(const std::string& path);

}  // namespace tv
