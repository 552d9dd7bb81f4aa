#pragma once
// Workspaces of the GIS session: text files naming the tables to open. Only
// their "Open Table" lines are read; nothing in them is run.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv::gis {

// The table files a workspace names, in order (paths in UTF-8, relative ones
// taken from the workspace's folder); nothing, with the reason, when it cannot
// be read.
std::optional<std::vector<std::string>> ReadWorkspace(const std::string& path, std::string& error);
// Writes a workspace opening each (path, alias) in turn; a path holding a double
// quote or a line break cannot be written: it is left out, and added to `leftOut`.
bool WriteWorkspace(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& tables,
                    std::vector<std::string>& leftOut, std::string& error);

// More tables than this in one workspace are not read.
inline constexpr std::size_t kMaxWorkspaceTables = 1000;

}  // namespace tv::gis
