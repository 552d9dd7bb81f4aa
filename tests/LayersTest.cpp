// The include direction between the layers of the program: a file includes only
// headers of its own layer or lower ones, plus the program-wide state and hooks;
// through the program-wide state it reaches only the state of its own layer and
// the layers below; and the hook direction: a hook is called only from below the
// layer that implements it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first; subsystems of one rank may include each other.
const std::map<std::string, int> kRank = {{"geometry", 0},  {"platform", 1}, {"data", 2},
                                          {"stereonet", 3}, {"density", 3},  {"rose", 3},
                                          {"editing", 4},   {"analysis", 4}, {"replot", 5},
                                          {"printing", 6},  {"mapinfo", 6},  {"shell", 7}};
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

int RankOf(const Place& place) {
  if (place.folder == "qt") return kUiRank;
  return place.folder == "ui" ? kUiRank + kRank.at(place.subsystem) : kRank.at(place.subsystem);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Empty when allowed, else why not. AppState.h gathers every layer's state;
// what a file reaches through it is checked member by member (StateViolations).
std::string Violation(const Place& from, const std::string& header) {
  if (header == "AppState.h" || header == "Hooks.h") return "";
  const Place to = PlaceOf(header);
  if (!kRank.count(to.subsystem)) return "unknown header";
  if (to.folder == "testing" && from.folder != "testing") return "a test double in program code";
  const bool toUi = to.folder == "ui" || to.folder == "qt";
  if (from.folder == "testing") {
    return to.subsystem == "platform" || to.subsystem == "geometry" ? ""
                                                                    : "a double above the platform";
  }
  if (from.folder == "qt") {
    if (to.subsystem == "platform" || to.subsystem == "geometry") return "";
    return "platform/qt above the platform";
  }
  const int fromRank =
      from.folder == "ui" ? kUiRank + kRank.at(from.subsystem) : kRank.at(from.subsystem);
  const int toRank = toUi ? (to.folder == "qt" ? kUiRank : kUiRank + kRank.at(to.subsystem))
                          : kRank.at(to.subsystem);
  return toRank <= fromRank ? "" : "a later layer";
}

// The text without its comments (string literals are rare enough to ignore).
std::string WithoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      out += ' ';
      continue;
    }
    out += text[i];
  }
  return out;
}

// Each member of AppState with the header (relative to src/) that declares its
// type, read from AppState.h and the headers it includes. Hooks sit at the top:
// they are the way up, open to every layer.
struct StateMember {
  std::string type, header;
};

std::map<std::string, StateMember> StateMembers(const fs::path& src) {
  const std::string state = WithoutComments(ReadAll(src / "AppState.h"));
  std::vector<std::string> headers;
  const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
  for (std::sregex_iterator it(state.begin(), state.end(), include), end; it != end; ++it)
    headers.push_back((*it)[1]);
  std::map<std::string, StateMember> members;
  const std::size_t open = state.find("struct AppState {");
  if (open == std::string::npos) return members;
  const std::string body = state.substr(open, state.find("};", open) - open);
  const std::regex field(R"(\n\s*(\w+)\s+(\w+)\s*;)");
  for (std::sregex_iterator it(body.begin(), body.end(), field), end; it != end; ++it) {
    const std::string type = (*it)[1], name = (*it)[2];
    const std::regex declared("(struct|class)\\s+" + type + "\\s*[{:]");
    for (const std::string& header : headers)
      if (std::regex_search(WithoutComments(ReadAll(src / header)), declared))
        members[name] = {type, header};
  }
  return members;
}

// Every use of state a file may not make: a member of App() (or of an AppState
// reference) whose type lies in a later layer, or a reference to such a type.
std::vector<std::string> StateViolations(const std::string& relative, const std::string& source,
                                         const std::map<std::string, StateMember>& members) {
  const Place from = PlaceOf(relative);
  std::vector<std::string> bad;
  if (from.subsystem.empty()) return bad;
  auto later = [&](const StateMember& m) {
    return m.header != "Hooks.h" && !Violation(from, m.header).empty();
  };
  const std::string text = WithoutComments(source);
  std::string owners = R"(App\(\))";
  const std::regex bound(R"(AppState\s*&\s*(\w+)|auto\s*&\s*(\w+)\s*=\s*App\(\)\s*;)");
  for (std::sregex_iterator it(text.begin(), text.end(), bound), end; it != end; ++it)
    owners += "|\\b" + ((*it)[1].matched ? (*it)[1] : (*it)[2]).str();
  const std::regex use("(?:" + owners + ")\\s*\\.\\s*(\\w+)(?:\\s*\\.\\s*(\\w+))?");
  std::set<std::string> seen;
  for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
    const auto m = members.find((*it)[1]);
    if (m == members.end() || !later(m->second)) continue;
    const std::string what = "App()." + m->first + ((*it)[2].matched ? "." + (*it)[2].str() : "");
    if (seen.insert(what).second) bad.push_back(relative + ": " + what + " of " + m->second.header);
  }
  for (const auto& [name, m] : members) {
    if (!later(m)) continue;
    if (std::regex_search(text, std::regex("\\b" + m.type + "\\s*[&*]|\\b" + m.type + "::")))
      bad.push_back(relative + ": " + m.type + " of " + m.header);
  }
  return bad;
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

TEST(Layers, EveryFileReachesOnlyTheStateOfItsOwnOrALowerLayer) {
  const fs::path src = fs::path(TARVELIN_SOURCE) / "src";
  const auto members = StateMembers(src);
  // The reading of AppState.h itself must find the members, or nothing is checked.
  ASSERT_EQ(members.count("settings"), 1u);
  ASSERT_EQ(members.count("shell"), 1u);
  ASSERT_EQ(members.at("shell").header, "shell/ShellState.h");
  ASSERT_EQ(members.at("hooks").header, "Hooks.h");
  std::vector<std::string> bad;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string relative = fs::relative(entry.path(), src).generic_string();
    for (std::string& b : StateViolations(relative, ReadAll(entry.path()), members))
      bad.push_back(std::move(b));
  }
  std::string all;
  for (const auto& b : bad) all += b + "\n";
  EXPECT_TRUE(bad.empty()) << bad.size() << " uses of a later layer's state:\n" << all;
}

TEST(Layers, TheStateRuleFindsWhatItShould) {
  const std::map<std::string, StateMember> members = {
      {"shell", {"ShellState", "shell/ShellState.h"}},
      {"edit", {"EditState", "editing/EditState.h"}},
      {"plots", {"PlotStore", "data/PlotStore.h"}},
      {"hooks", {"Hooks", "Hooks.h"}}};
  struct Case {
    std::string file, source;
    std::size_t violations;
  };
  const Case cases[] = {
      {"stereonet/Legend.cpp", "int a = App().shell.gInfoText;", 1},
      {"stereonet/Legend.cpp", "AppState& app = App();\nint a = app.shell.x + app.edit.y;", 2},
      {"rose/RoseDialog.cpp", "void F(AppState& state) { state.shell.x = 1; }", 1},
      {"density/Contours.cpp", "const ShellState& s = Other();", 1},
      {"density/Contours.cpp", "App().plots.gCurrentPlot; App().hooks.replot();", 0},
      {"editing/Selection.cpp", "App().edit.gSelection; App().plots.gCurrentPlot;", 0},
      {"stereonet/NetFrame.cpp", "// App().edit.gMarquee is the editing's\n", 0},
      {"stereonet/NetFrame.cpp", "/* App().shell.x */ int shellState = 0;", 0},
      {"stereonet/ui/NetView.cpp", "App().shell.x; App().edit.y;", 0},
      {"shell/PlotForms.cpp", "App().shell.x; App().edit.y;", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.source);
    EXPECT_EQ(StateViolations(c.file, c.source, members).size(), c.violations);
  }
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

// The subsystem that fills each TV_HOOKS_ list of Hooks.h; the windows' list is
// filled by the ui/ folders that install its hooks.
const std::map<std::string, std::string> kListSubsystem = {
    {"DATA", "data"},       {"REPLOT", "replot"},     {"DENSITY", "density"},   {"ROSE", "rose"},
    {"EDITING", "editing"}, {"ANALYSIS", "analysis"}, {"PRINTING", "printing"}, {"GIS", "mapinfo"},
    {"SHELL", "shell"},     {"WINDOWS", ""}};

// The rank of the layer that implements each hook, by its entry name: the
// rank of its list's subsystem, or of the file outside shell/Wiring.cpp that
// installs it (a window); a window hook that Wiring.cpp installs ranks as a window.
std::map<std::string, int> HookRanks(const fs::path& src) {
  std::map<std::string, int> ranks;
  const std::string header = ReadAll(src / "Hooks.h");
  const std::regex list(R"(#define TV_HOOKS_(\w+)\(X\))");
  const std::regex entry(R"(\bX\((\w+),)");
  auto begin = std::sregex_iterator(header.begin(), header.end(), list);
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    auto next = std::next(it);
    const size_t from = it->position() + it->length();
    const size_t to = next == std::sregex_iterator() ? header.size() : size_t(next->position());
    const std::string body = header.substr(from, to - from);
    EXPECT_TRUE(kListSubsystem.count(name)) << "TV_HOOKS_" << name << " fills no known layer";
    if (!kListSubsystem.count(name)) continue;
    const std::string& subsystem = kListSubsystem.at(name);
    const int rank = subsystem.empty() ? kUiRank : kRank.at(subsystem);
    for (auto e = std::sregex_iterator(body.begin(), body.end(), entry);
         e != std::sregex_iterator(); ++e)
      ranks[(*e)[1]] = rank;
  }
  const std::regex installed(R"(\bhooks\.(\w+)\s*=[^=])");
  for (const auto& file : fs::recursive_directory_iterator(src)) {
    const std::string relative = fs::relative(file.path(), src).generic_string();
    if (file.path().extension() != ".cpp" || relative == "shell/Wiring.cpp") continue;
    const Place place = PlaceOf(relative);
    if (place.subsystem.empty()) continue;
    const std::string text = ReadAll(file.path());
    for (auto m = std::sregex_iterator(text.begin(), text.end(), installed);
         m != std::sregex_iterator(); ++m)
      if (ranks.count((*m)[1])) ranks[(*m)[1]] = RankOf(place);
  }
  return ranks;
}

// Empty when a call from a file to the hook of this entry name goes up.
std::string HookViolation(const Place& from, const std::string& entry,
                          const std::map<std::string, int>& ranks) {
  auto it = ranks.find(entry);
  if (it == ranks.end()) return "no hook of that name";
  if (from.folder == "testing") return "a hook called by a double";
  return it->second > RankOf(from) ? "" : "the hook's layer is not above the caller";
}

TEST(Layers, EveryHookCallGoesUp) {
  const fs::path src = fs::path(TARVELIN_SOURCE) / "src";
  const std::map<std::string, int> ranks = HookRanks(src);
  ASSERT_GT(ranks.size(), 50u);
  const std::regex call(R"(\bhook::(\w+)\s*\()");
  std::vector<std::string> bad;
  for (const auto& file : fs::recursive_directory_iterator(src)) {
    const std::string ext = file.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string relative = fs::relative(file.path(), src).generic_string();
    const Place from = PlaceOf(relative);
    if (from.subsystem.empty()) continue;  // the hooks' own calls, main.cpp
    std::ifstream in(file.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      for (auto m = std::sregex_iterator(line.begin(), line.end(), call);
           m != std::sregex_iterator(); ++m) {
        std::string entry = (*m)[1];
        entry[0] = char(std::tolower(static_cast<unsigned char>(entry[0])));
        const std::string why = HookViolation(from, entry, ranks);
        if (!why.empty())
          bad.push_back(relative + ":" + std::to_string(number) + " hook::" + std::string((*m)[1]) +
                        ": " + why);
      }
    }
  }
  std::string all;
  for (const auto& b : bad) all += b + "\n";
  EXPECT_TRUE(bad.empty()) << bad.size() << " hook calls do not go up:\n" << all;
}

TEST(Layers, TheHookRuleRefusesWhatItShould) {
  const std::map<std::string, int> ranks = {{"replotActivePlot", 5}, {"showInfoLine", kUiRank + 7}};
  struct Case {
    std::string file, entry;
    bool allowed;
  };
  const Case cases[] = {
      {"data/TextLoader.cpp", "replotActivePlot", true},
      {"analysis/KinematicAxes.cpp", "replotActivePlot", true},
      {"printing/PlotPrinting.cpp", "replotActivePlot", false},
      {"shell/PlotModes.cpp", "replotActivePlot", false},
      {"shell/ui/PlotForm.cpp", "replotActivePlot", false},
      {"shell/PlotModes.cpp", "showInfoLine", true},
      {"shell/ui/MainWindow.cpp", "showInfoLine", false},
      {"data/TextLoader.cpp", "replotActivePlotNow", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " -> " + c.entry);
    EXPECT_EQ(HookViolation(PlaceOf(c.file), c.entry, ranks).empty(), c.allowed);
  }
}

}  // namespace
