#include "data/Workspace.h"
#include "data/FileFilters.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "AppState.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/AtomicFile.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTitle = "Tarvelin";
constexpr const char* kListStart = "[Files List]";
constexpr const char* kListEnd = "[End Files List]: ";
constexpr const char* kIndent = "     ";

std::string StartFolder() {
  AppState& app = App();
  const Settings& s = app.settings;
  if (!s.FilesDirectory.empty()) return s.FilesDirectory;
  if (app.format.gUseLastDir) return "";  // the current folder
  return s.LastUsedWorkSpacePath.empty() ? s.LastUsedPath : s.LastUsedWorkSpacePath;
}

void ShowSaveFailure(const std::string& path, const std::string& reason) {
  ShowMessage(kTitle,
              std::string("There has been a problem. Workspace has not been saved.") + kCrLf +
                  kCrLf + path + kCrLf + reason,
              MsgIcon::Exclamation, MsgButtons::Ok);
}

// Offers to save plot p; false when the answer, or a save that did not happen,
// leaves it out of the workspace.
bool OfferToSave(int32_t p) {
  PlotStore& store = App().plots;
  const PlotRecord& r = store.gPlotData(p);
  const bool changed = r.Changed != 0;
  const bool binary = store.gPlotSaveState(p) != 0;
  if (binary && !changed) return true;

  // The number in print form: a blank before the digits.
  const std::string plot = "Plot  " + IntText(p);
  std::string text = changed ? plot + " has unsaved edits" +
                                   (binary ? "" : " and has not yet been saved as a .tpx file")
                             : plot + " has not yet been saved as a .tpx file";
  text += std::string(kCrLf) + "Save it now?" + kCrLf +
          "(If the answer is No it will be omitted from the workspace)";
  hook::HideModelessDialogs(true);
  bool saved = false;
  if (ShowMessage(kTitle, text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
    hook::ActivatePlotWindow(p);
    int16_t mode = kSaveCurrent;
    // The question is about a .tpx file: a plot without one is saved as one
    // beside its data file, which is never rewritten here.
    if (store.gCurrentPlot == p) saved = binary ? SavePlot(mode) : SavePlotAsPlotFile(p);
  }
  hook::HideModelessDialogs(false);
  return saved;
}

// A listed file that is a binary plot file in name but not in content is passed over.
bool BeginsWithBin(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char head[3] = {};
  const bool bin = std::fread(head, 1, 3, f) == 3 && std::string(head, 3) == "bin";
  std::fclose(f);
  return bin;
}

// The entries that were not opened, for the one message at the end.
struct Skipped {
  std::vector<std::string> missing;
  std::vector<std::string> workspaces;
  std::vector<std::string> notPlotFiles;  // named as plot files, holding none
  std::vector<std::string> notOpened;     // their loads failed or were cancelled
};

void OpenEntry(const std::string& line, const fs::path& folder, Skipped& skipped) {
  const std::string entry = StripLeadingControlChars(line);
  if (entry.empty()) return;
  fs::path file(entry);
  if (file.is_relative()) file = folder / file;
  const std::string path = file.string();
  if (!FileExists(path)) {
    skipped.missing.push_back(entry);
    return;
  }
  // A workspace opened from a workspace could list the first one again (or
  // itself) and never end.
  if (KindOfFile(path) == OpenedFileKind::Workspace) {
    skipped.workspaces.push_back(entry);
    return;
  }
  const bool binaryName = EndsWithIgnoringCase(entry, ".tpx");
  if (binaryName && !BeginsWithBin(path)) {
    skipped.notPlotFiles.push_back(entry);
    return;
  }
  if (OpenPlot(OpenMode::kFile, path) != OpenResult::kOpened) skipped.notOpened.push_back(entry);
}

void TellSkipped(const Skipped& skipped) {
  std::string text;
  auto name = [&text](const char* heading, const std::vector<std::string>& entries) {
    if (entries.empty()) return;
    if (!text.empty()) text += std::string(kCrLf) + kCrLf;
    text += heading;
    for (const std::string& e : entries) text += kCrLf + e;
  };
  name("These files listed in the workspace could not be found:", skipped.missing);
  name("These workspaces listed in the workspace have not been opened:", skipped.workspaces);
  name("These files listed in the workspace are not Tarvelin plot files and have not been opened:",
       skipped.notPlotFiles);
  name("These files listed in the workspace have not been opened:", skipped.notOpened);
  if (!text.empty()) ShowMessage(kTitle, text, MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace

// Folder names are compared exactly, as the file system compares them.
std::string WorkspaceEntry(const std::string& path, const std::string& folder) {
  if (folder.empty()) return path;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

void WorkspaceFileDialog(const std::string& action) {
  AppState& app = App();
  Settings& s = app.settings;
  if (action.empty()) {
    s.LastUsedWSpaceFileTitle.clear();
    return;
  }
  FileDialogRequest request;
  request.filter = kWorkspaceFileFilter;
  request.filterIndex = 1;
  request.fileName = s.LastUsedWorkSpaceFileName;
  request.confirmOverwrite = true;
  request.folder = StartFolder();

  hook::HideModelessDialogs(true);
  const bool open = EqualIgnoringCase(action, "Open");
  if (!open && !EqualIgnoringCase(action, "Save")) {
    app.format.gUseLastDir = false;
    s.LastUsedWSpaceFileTitle.clear();
    hook::HideModelessDialogs(false);
    return;
  }
  FileDialogs* dialogs = Platform().files;
  std::optional<FileChoice> choice;
  if (dialogs) {
    request.title = open ? "Open WorkSpace:" : "Save WorkSpace as:";
    choice = open ? dialogs->Open(request) : dialogs->Save(request);
  }
  if (choice && !choice->path.empty()) {
    const fs::path chosen(choice->path);
    std::error_code ec;
    if (chosen.has_parent_path()) fs::current_path(chosen.parent_path(), ec);
    s.LastUsedWorkSpacePath = chosen.parent_path().string();
    s.LastUsedWorkSpaceFileName = choice->path;
    s.LastUsedWSpaceFileTitle = chosen.filename().string();
    app.format.gUseLastDir = true;
  } else {
    if (!dialogs || choice)
      ShowMessage(kTitle, "There has been a problem. Workspace has not been opened.",
                  MsgIcon::Exclamation, MsgButtons::Ok);
    s.LastUsedWSpaceFileTitle.clear();
  }
  hook::HideModelessDialogs(false);
}

void SaveWorkspace() {
  WorkspaceFileDialog("Save");
  AppState& app = App();
  const Settings& s = app.settings;
  if (s.LastUsedWSpaceFileTitle.empty()) return;
  const std::string path = s.LastUsedWorkSpaceFileName;
  const std::string folder = s.LastUsedWorkSpacePath;

  AtomicFile file(path);
  if (!file.ok()) {
    ShowSaveFailure(path, file.error());
    return;
  }
  for (const char* line :
       {"Tarvelin Workspace", "[Version]: 9.5.1", "",
        "The following file paths can be edited as required. ",
        "Pathnames are relative for files in or below the folder of this workspace file",
        "Files above this folder require the full pathname", "", "[Files List]:"}) {
    file.Write(line);
    file.Write(kCrLf);
  }
  PlotStore& store = app.plots;
  for (int32_t p = 1; p <= store.SlotCount(); ++p) {
    if (store.gPlotData(p).SlotClosed != 0) continue;
    if (!OfferToSave(p)) continue;
    const std::string entry = WorkspaceEntry(store.gPlotData(p).FilePath, folder);
    if (entry.empty()) continue;
    file.Write(kIndent + entry + kCrLf);
  }
  file.Write(std::string(kListEnd) + kCrLf);
  if (!file.Commit()) ShowSaveFailure(path, file.error());
  hook::HideModelessDialogs(false);
}

void OpenWorkspace(const std::string& path) {
  if (path.empty() || !FileExists(path)) return;
  LineReader reader(path);
  if (!reader.isOpen()) return;
  std::error_code ec;
  const fs::path folder = fs::absolute(fs::path(path), ec).parent_path();

  std::string line;
  bool have = reader.next(line);
  while (have && !line.starts_with(kListStart)) have = reader.next(line);
  if (!have) return;

  // Every entry up to the end marker, or to the end of a list that lost it.
  Skipped skipped;
  while (reader.next(line) && !line.starts_with(kListEnd)) {
    try {
      OpenEntry(line, folder, skipped);
    } catch (const std::exception&) {
      // One entry's failure is its loader's to report; the next one is read.
    }
  }
  TellSkipped(skipped);
}

}  // namespace tv
