/*
 * Reads and writes workspaces, text files that list GIS tables by path. Reading keeps only the
 * quoted path of each Open Table line and ignores the alias and all other statements; writing
 * produces lines that the reader understands.
 */
#include "platform/gis/GisWorkspace.h"

#include <filesystem>

#include "geometry/TextFields.h"
#include "platform/TextFiles.h"

namespace tv::gis {

namespace {
constexpr std::size_t kMaxWorkspaceBytes = std::size_t(1) << 20;
}  // namespace

std::optional<std::vector<std::string>> ReadWorkspace(const std::string& path, std::string& error) {
  std::optional<std::string> bytes = ReadFileBytes(path, kMaxWorkspaceBytes);
  if (!bytes) {
    error = "The workspace cannot be read.";
    return std::nullopt;
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::vector<std::string> files;
  for (const std::string& raw : SplitLines(*bytes)) {
    const std::string line = WithoutLeadingBlanks(raw);
    if (line.size() < 10 || !EqualIgnoringCase(line.substr(0, 10), "Open Table")) continue;
    const std::size_t open = line.find('"');
    // Without an opening quote this stays npos, so one test below skips lines with a missing
    // quote.
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos || close == open + 1) continue;
    std::filesystem::path file(line.substr(open + 1, close - open - 1));
    // Relative names count from the workspace's folder, not the current one: "../roads.tab" in
    // /data/work/a.wor gives /data/roads.tab.
    if (file.is_relative()) file = folder / file;
    files.push_back(file.lexically_normal().string());
    if (files.size() >= kMaxWorkspaceTables) break;
  }
  if (files.empty()) {
    error = "The workspace names no table.";
    return std::nullopt;
  }
  return files;
}

bool WriteWorkspace(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& tables,
                    std::vector<std::string>& leftOut, std::string& error) {
  std::string text = "!Workspace\r\n!Version 300\r\n!Charset UTF-8\r\n";
  for (const auto& [file, alias] : tables) {
    // A quote or line break would end the quoted name early. Such a file is reported in leftOut
    // while the others are still written, and the result can still be true.
    if (file.find_first_of("\"\r\n") != std::string::npos) {
      leftOut.push_back(file);
      continue;
    }
    text.append("Open Table \"")
        .append(file)
        .append("\" As ")
        .append(alias)
        .append(" Interactive\r\n");
  }
  if (!WriteFileAtomically(path, text)) {
    error = "The workspace cannot be written.";
    return false;
  }
  return true;
}

}  // namespace tv::gis
