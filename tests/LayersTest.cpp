// The include direction between the layers of the program: a file includes only
// headers of its own layer or lower ones, plus the program-wide state and hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first; subsystems of one rank may include each other.
const std::map<std::string, int> kRank = {
    {"geometry", 0}, {"platform", 1}, {"data", 2},     {"stereonet", 3},
    {"density", 3},  {"rose", 3},     {"editing", 4},  {"analysis", 4},
    {"printing", 5}, {"mapinfo", 5},  {"shell", 6}};
const int kUiRank = 10;  // every ui/ folder and platform/qt sit above the core

struct Place {
  std::string subsystem;  // first folder under src/, "" for a file at the top
  std::string folder;     // "", "ui", "qt" or "testing"
};

Place PlaceOf(const std::string& relative) {
  const fs::path p(relative);
  auto it = p.begin();
  if (std::next(it) == p.end()) return {"", ""};
  Place place{it->string(), ""};
  ++it;
  if (std::next(it) != p.end()) place.folder = it->string();
  return place;
}

// Empty when allowed, else why not.
std::string Violation(const Place& from, const std::string& header) {
  if (header == "AppState.h" || header == "Hooks.h") return "";
  const Place to = PlaceOf(header);
  if (!kRank.count(to.subsystem)) return "unknown header";
  if (to.folder == "testing" && from.folder != "testing") return "a test double in program code";
  const bool toUi = to.folder == "ui" || to.folder == "qt";
  if (from.folder == "testing") {
    return to.subsystem == "platform" || to.subsystem == "geometry" ? "" : "a double above the platform";
  }
  if (from.folder == "qt") {
    if (to.subsystem == "platform" || to.subsystem == "geometry") return "";
    return "platform/qt above the platform";
  }
  const int fromRank = from.folder == "ui" ? kUiRank + kRank.at(from.subsystem) : kRank.at(from.subsystem);
  const int toRank = toUi ? (to.folder == "qt" ? kUiRank : kUiRank + kRank.at(to.subsystem))
                          : kRank.at(to.subsystem);
  return toRank <= fromRank ? "" : "a later layer";
}

TEST(Layers, EveryIncludeGoesToTheSameOrALowerLayer) {
  const fs::path src = fs::path(TARVELIN_SOURCE) / "src";
  const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const std::regex qt(R"(^\s*#\s*include\s*<Q)");
  std::vector<std::string> bad;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string relative = fs::relative(entry.path(), src).generic_string();
    const Place from = PlaceOf(relative);
    if (from.subsystem.empty()) continue;  // main.cpp and the state and hooks
    const bool core = from.folder != "ui" && from.folder != "qt";
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (core && std::regex_search(line, qt)) bad.push_back(relative + ": Qt in the core");
      if (!std::regex_search(line, m, quoted)) continue;
      const std::string header = m[1];
      if (header.find('/') == std::string::npos && header != "AppState.h" && header != "Hooks.h")
        continue;  // a header beside the file, as moc writes
      const std::string why = Violation(from, header);
      if (!why.empty()) bad.push_back(relative + " -> " + header + ": " + why);
    }
  }
  std::string all;
  for (const auto& b : bad) all += b + "\n";
  EXPECT_TRUE(bad.empty()) << all;
}

TEST(Layers, TheRuleRefusesWhatItShould) {
  struct Case {
    std::string file, header;
    bool allowed;
  };
  const Case cases[] = {
      {"data/TextLoader.cpp", "geometry/Numbers.h", true},
      {"data/TextLoader.cpp", "shell/Settings.h", false},
      {"geometry/TextFields.cpp", "platform/TextFiles.h", false},
      {"stereonet/NetFrame.cpp", "editing/EditState.h", false},
      {"stereonet/NetFrame.cpp", "density/DensityState.h", true},
      {"data/ui/FileFormatDialog.cpp", "shell/Settings.h", true},
      {"data/ui/FileFormatDialog.cpp", "shell/ui/MainWindow.h", false},
      {"shell/ui/MainWindow.cpp", "data/ui/FileFormatDialog.h", true},
      {"shell/Settings.cpp", "data/ui/FileFormatDialog.h", false},
      {"platform/qt/QtClipboard.cpp", "data/PlotStore.h", false},
      {"platform/testing/FakePlatform.h", "AppState.h", true},
      {"data/PlotStore.h", "Hooks.h", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " -> " + c.header);
    EXPECT_EQ(Violation(PlaceOf(c.file), c.header).empty(), c.allowed);
  }
}

}  // namespace
