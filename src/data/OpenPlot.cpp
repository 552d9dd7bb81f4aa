#include "data/OpenPlot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/FileFilters.h"
#include "data/PlotFile.h"
#include "data/PlotSlots.h"
#include "data/TextLoader.h"
#include "data/Workspace.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/BusyPointer.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";
// The title of boxes that carry the application's default title.
constexpr const char* kAppTitle = "Tarvelin";
// Enough of a file to find its first line and its marker; a binary file or an
// endless device is never read further.
constexpr std::size_t kProbeBytes = 64 * 1024;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void Refuse(const std::string& text) {
  ShowMessage(kVersionTitle, text, MsgIcon::Critical, MsgButtons::Ok);
}

// The per-plot limits of merges and overlays; false (after the message) when
// the current plot cannot take another file.
bool WithinPlotLimits(const std::string& mode, const PlotRecord* current) {
  const bool merge = mode == "Merge", overlay = mode == "Overlay";
  if (!merge && !overlay) return true;
  if (!current) return false;  // nothing to add to
  if (merge && current->NumFiles >= kMaxMergedFiles) {
    Refuse(std::string("You can't have more than 20 files in any one plot.") + kCrLf +
           "If you want to use more data in this plot " +
           "save the merged data as an ASCII Tarvelin file" + " Then replot the data as a single file.");
    return false;
  }
  if (overlay && current->Overlays(0, 0) >= kMaxOverlays) {
    Refuse(std::string("You can't overlay more than 20 datasets in any one plot.") + kCrLf +
           "This data set cannot be plotted.");
    return false;
  }
  if (overlay && current->NumFiles >= kMaxMergedFiles) {
    Refuse(std::string("You can't have more than 20 total files in any one plot.") + kCrLf +
           "This data set cannot be plotted.");
    return false;
  }
  return true;
}

// The Open dialog; the path chosen, nothing after Cancel.
std::optional<std::string> ChooseDataFile(const std::string& mode) {
  AppState& app = App();
  Settings& s = app.settings;
  DataFormatState& format = app.format;
  FileDialogRequest request;
  std::error_code ec;
  if (s.FilesDirectory.empty() && format.gUseLastDir) {
    request.folder = std::filesystem::current_path(ec).string();
  } else if (s.FilesDirectory.empty()) {
    request.folder = s.LastUsedPath;
    format.gUseLastDir = true;
  } else {
    request.folder = s.FilesDirectory;
  }
  request.title = mode + " File";
  request.filter = kOpenFileFilter;
  request.filterIndex = format.gOpenFilterIndex;
  request.mustExist = true;
  FileDialogs* dialogs = Platform().files;
  if (!dialogs) return std::nullopt;
  std::optional<FileChoice> choice = dialogs->Open(request);
  if (!choice) return std::nullopt;

  const std::filesystem::path chosen(choice->path);
  const std::string folder = chosen.parent_path().string();
  if (!folder.empty()) {
    std::filesystem::current_path(folder, ec);
    s.LastUsedPath = folder;
  }
  format.gOpenFilterIndex = FilterIndexAfterChoice(chosen.filename().string(), format.gOpenFilterIndex);
  return choice->path;
}

// Once a run, the warning about appended texts whose numbers use the other
// decimal separator.
void WarnOfDecimalSeparators(const PlotRecord& r) {
  DataFormatState& format = App().format;
  if (App().settings.ConvertDecimals || format.gDecimalWarningShown || r.DecimalSuspect == 0) return;
  ShowMessage(kAppTitle,
              std::string("Apparent decimal values in your Appended data ") + "do not appear to use " +
                  (r.DecimalSuspect == 1 ? "comma " : "period ") +
                  "decimal delimiters as indicated in your Windows regional settings." + kCrLf +
                  "These may give unexpected results if used as numeric values " +
                  "in certain types of plots!" + kCrLf +
                  "[Use the Preferences dialog to set automatic conversion of such data]",
              MsgIcon::None, MsgButtons::Ok);
  format.gDecimalWarningShown = true;
}

}  // namespace

void ShowFileCannotBeOpened() {
  ShowMessage(kAppTitle, "The indicated file cannot be opened", MsgIcon::Exclamation,
              MsgButtons::Ok);
}

OpenedFileKind KindOfFile(const std::string& path) {
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".twk") == 0)
    return OpenedFileKind::Workspace;
  if (!IsRegularFile(path)) return OpenedFileKind::Unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return OpenedFileKind::Unreadable;
  std::string prefix(kProbeBytes, '\0');
  in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()));
  prefix.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  if (prefix.empty()) return OpenedFileKind::Unreadable;  // no first line to read

  const std::size_t end = prefix.find_first_of("\r\n");
  if (end != std::string::npos || prefix.size() < kProbeBytes) {
    std::string line = prefix.substr(0, end);
    if (line.size() >= 9) {
      std::string tail = line.substr(line.size() - 9);
      std::transform(tail.begin(), tail.end(), tail.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (tail == "workspace") return OpenedFileKind::Workspace;
    }
  }
  if (prefix.compare(0, 3, "bin") == 0) return OpenedFileKind::Binary;
  return OpenedFileKind::Text;
}

int16_t FilterIndexAfterChoice(const std::string& fileName, int16_t current) {
  std::string ext = ExtensionOf(fileName);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (ext == ".TPX") return 3;
  if (ext == ".TXT") return 2;
  if (ext.empty()) return 1;
  return current;
}

void OpenPlot(std::string mode) {
  AppState& app = App();
  PlotStore& store = app.plots;
  SetBusyPointer(false);
  if (!WithinPlotLimits(mode, store.CurrentRecord())) return;
  if (app.shell.gRotationDialogOpen != 0) MinimiseRotationDialog();

  std::string path;
  if (mode != "Blank") {
    if (StartsWith(mode, "File")) {
      path = mode.substr(4);
    } else {
      std::optional<std::string> chosen = ChooseDataFile(mode);
      if (!chosen) return;
      path = *chosen;
    }
    if (path.empty()) return;
    switch (KindOfFile(path)) {
      case OpenedFileKind::Workspace:
        OpenWorkspace(path);
        return;
      case OpenedFileKind::Unreadable:
        ShowFileCannotBeOpened();
        return;
      case OpenedFileKind::Binary:
        if ((mode == "Merge" || mode == "Overlay") &&
            ShowMessage(path,
                        "You can't " + mode + " this type of file with this plot." + kCrLf +
                            "Load file as a separate plot?",
                        MsgIcon::Question, MsgButtons::OkCancel) == MsgAnswer::Cancel)
          return;
        mode = "Binary";
        break;
      case OpenedFileKind::Text:
        break;
    }
  }

  bool madeNew = false;
  if (mode == "New" || mode == "Blank" || mode == "Binary" || StartsWith(mode, "File")) {
    NewPlotWindow();
    if (store.gTooManyPlots) return;
    madeNew = true;
  }
  const int32_t plot = store.gCurrentPlot;
  PlotRecord* record = store.CurrentRecord();
  if (!record) return;
  if (mode == "Overlay") ++record->Overlays(0, 0);
  if (mode == "New" || StartsWith(mode, "File")) record->FilePath = path;

  if (mode != "Blank") {
    if (mode == "Binary") {
      OpenBinaryPlot(path, mode);
      if (mode != "Error") store.gPlotSaveState(plot) = kTrue16;
    } else {
      LoadTextFile(mode, path);
    }
    if (mode == "New") {
      PlotRecord& r = store.gPlotData(plot);
      if (r.NonNumericAppended != kFalse16) r.DecimalSuspect = CheckDecimalDelimiters(1);
      WarnOfDecimalSeparators(r);
    }
  } else {
    record->PlotTitle = "Plot " + IntText(plot) + ": Untitled";
    SetPlotCaption();
  }

  UpdatePlotControls();
  SetBusyPointer(false);
  if (mode != "Error" && mode != "Blank") {
    AddRecentFile(path);
    SetToolbarButtons();
    SetPlotMenus();
  }
  if (mode == "Blank" || (mode == "Error" && madeNew)) {
    ApplyNewPlotDefaults(plot);
    ResetStatisticsView(plot);
    store.gPlotData(plot).PrimaryDataType = app.shell.gNewDataType == 1 ? 2 : 3;
  }
  AddDataLayerTab(plot, mode);
}

}  // namespace tv
