/*
 * Turns a request to open something into a plot: a new window, or more data in the current one.
 * OpenPlot checks the current plot's limits, gets a path from the caller or the dialog, makes it
 * absolute, and lets the file's first bytes decide whether the workspace, binary or text reader
 * takes it. The plot record is prepared before the reader runs, because reading depends on it, and
 * the title, path and menus are settled afterwards according to the result. The stages share the
 * application state: the plot store, the settings and the remembered folder and filter of the
 * dialog.
 */
#include "data/OpenPlot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "AppState.h"
#include "Hooks.h"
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

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";
// The title of boxes that carry the application's default title.
constexpr const char* kAppTitle = "Tarvelin";
// Enough of a file to find its first line and its marker; a binary file or an
// endless device is never read further.
constexpr std::size_t kProbeBytes = 64 * 1024;

// The full name of a file named relative to the current folder, which every
// file dialog moves: a plot must be saved back to the file it came from. A ".."
// step takes back only a real folder; after a link it stays, as the system
// would follow the link first.
std::string FullPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(path), ec);
  // Without an absolute form the name is used as given rather than refused; a bad one is then
  // caught when the file is probed.
  if (ec) return path;
  fs::path kept;
  bool linked = false;
  for (const fs::path& part : full) {
    if (part == "." || part.empty()) continue;
    // For example, "/data/a/../b.txt" becomes "/data/b.txt" when "a" is a real folder. If "a" is a
    // link, the ".." is kept, and so is every later one, since "linked" is never reset. The test
    // for a relative part keeps a ".." at the root from being folded away.
    if (part == ".." && !linked && kept.has_relative_path()) {
      kept = kept.parent_path();
      continue;
    }
    kept /= part;
    linked = linked || part == ".." || fs::is_symlink(kept, ec);
  }
  return kept.string();
}

void Refuse(const std::string& text) {
  ShowMessage(kVersionTitle, text, MsgIcon::Critical, MsgButtons::Ok);
}

// The per-plot limits of merges and overlays; false (after the message) when
// the current plot cannot take another file.
bool WithinPlotLimits(OpenMode mode, const PlotRecord* current) {
  const bool merge = mode == OpenMode::kMerge, overlay = mode == OpenMode::kOverlay;
  // Modes that make their own window add nothing to the current plot; the number of plots is
  // tested in OpenPlot once the window has been asked for.
  if (!merge && !overlay) return true;
  if (!current) return false;  // nothing to add to
  // The file about to be added is not counted yet, so a plot standing exactly at the limit is
  // already full.
  if (merge && current->NumFiles >= kMaxMergedFiles) {
    Refuse(std::string("You can't have more than 20 files in any one plot.") + kCrLf +
           "If you want to use more data in this plot " +
           "save the merged data as an ASCII Tarvelin file" +
           " Then replot the data as a single file.");
    return false;
  }
  // A merged file's points join the main points, which end where the
  // overlays' begin.
  if (merge && current->Overlays(0, 0) > 0) {
    Refuse(std::string("Data cannot be merged into a plot that contains overlays.") + kCrLf +
           "Open the file as a new plot, or merge it into the plot before overlaying data.");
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
std::optional<std::string> ChooseDataFile(OpenMode mode) {
  AppState& app = App();
  Settings& s = app.settings;
  DataFormatState& format = app.format;
  FileDialogRequest request;
  std::error_code ec;
  // A configured folder wins. Without one, the first dialog starts in the path remembered in the
  // settings, and later ones in the process's current folder, which a choice below moves. The flag
  // is set before the dialog appears, so a cancelled first dialog counts as well.
  if (s.FilesDirectory.empty() && format.gUseLastDir) {
    request.folder = std::filesystem::current_path(ec).string();
  } else if (s.FilesDirectory.empty()) {
    request.folder = s.LastUsedPath;
    format.gUseLastDir = true;
  } else {
    request.folder = s.FilesDirectory;
  }
  request.title = std::string(OpenModeWord(mode)) + " File";
  request.filter = kOpenFileFilter;
  request.filterIndex = format.gOpenFilterIndex;
  request.mustExist = true;
  FileDialogs* dialogs = Platform().files;
  // With no dialog service the caller sees the same result as after Cancel.
  if (!dialogs) return std::nullopt;
  std::optional<FileChoice> choice = dialogs->Open(request);
  if (!choice) return std::nullopt;

  const std::filesystem::path chosen(choice->path);
  const std::string folder = chosen.parent_path().string();
  // A bare file name has no parent folder, and then both the current folder and the remembered
  // path stay. A failure to change folder is ignored, as the chosen path is still returned.
  if (!folder.empty()) {
    std::filesystem::current_path(folder, ec);
    s.LastUsedPath = folder;
  }
  format.gOpenFilterIndex =
      FilterIndexAfterChoice(chosen.filename().string(), format.gOpenFilterIndex);
  return choice->path;
}

// Once a run, the warning about appended texts whose numbers use the other
// decimal separator.
void WarnOfDecimalSeparators(const PlotRecord& r) {
  DataFormatState& format = App().format;
  // A suspect value of 0 means there is nothing to warn about; below, 1 names the comma and any
  // other value the period. The shown flag is set only after the box has appeared, so a plot
  // without suspect texts does not use up the one warning.
  if (App().settings.ConvertDecimals || format.gDecimalWarningShown || r.DecimalSuspect == 0)
    return;
  ShowMessage(kAppTitle,
              std::string("Apparent decimal values in your Appended data ") +
                  "do not appear to use " + (r.DecimalSuspect == 1 ? "comma " : "period ") +
                  "decimal delimiters as indicated in your Windows regional settings." + kCrLf +
                  "These may give unexpected results if used as numeric values " +
                  "in certain types of plots!" + kCrLf +
                  "[Use the Preferences dialog to set automatic conversion of such data]",
              MsgIcon::None, MsgButtons::Ok);
  format.gDecimalWarningShown = true;
}

std::string BlankPlotTitle(int32_t plot) { return "Plot " + IntText(plot) + ": Untitled"; }

}  // namespace

void ShowFileCannotBeOpened() {
  ShowMessage(kAppTitle, "The indicated file cannot be opened", MsgIcon::Exclamation,
              MsgButtons::Ok);
}

OpenedFileKind KindOfFile(const std::string& path) {
  // The name alone decides here, in lower case only and before the disk is touched, so even a
  // missing ".twk" file goes to the workspace reader.
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".twk") == 0)
    return OpenedFileKind::Workspace;
  if (!IsRegularFile(path)) return OpenedFileKind::Unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return OpenedFileKind::Unreadable;
  std::string prefix(kProbeBytes, '\0');
  in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()));
  // A file shorter than the probe ends the read early, so the count of bytes read, not the
  // stream's state, tells how much of the buffer is real.
  prefix.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  if (prefix.empty()) return OpenedFileKind::Unreadable;  // no first line to read

  const std::size_t end = prefix.find_first_of("\r\n");
  // If a full probe holds no line end, the first line is incomplete and its tail means nothing, so
  // the marker test is skipped. A shorter file without a line end is one whole line.
  if (end != std::string::npos || prefix.size() < kProbeBytes) {
    std::string line = prefix.substr(0, end);
    // The marker is the last nine characters of the first line in any letter case: "My Workspace"
    // matches, but "Workspace 2" or a trailing blank does not.
    if (line.size() >= 9) {
      std::string tail = line.substr(line.size() - 9);
      std::transform(tail.begin(), tail.end(), tail.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (tail == "workspace") return OpenedFileKind::Workspace;
    }
  }
  // Tested after the workspace marker, which therefore wins when a first line has both. The match
  // is case-sensitive and must start at the first byte.
  if (prefix.compare(0, 3, "bin") == 0) return OpenedFileKind::Binary;
  return OpenedFileKind::Text;
}

// The next dialog's filter follows the file just chosen: "a.tpx" gives 3, "a.txt" gives 2, a name
// without extension 1, and any other extension keeps the current filter.
int16_t FilterIndexAfterChoice(const std::string& fileName, int16_t current) {
  std::string ext = ExtensionOf(fileName);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (ext == ".TPX") return 3;
  if (ext == ".TXT") return 2;
  if (ext.empty()) return 1;
  return current;
}

// These words are shown to the user, in the dialog title ("Merge File") and in the question about
// binary files.
const char* OpenModeWord(OpenMode mode) {
  switch (mode) {
    case OpenMode::kNew:
      return "New";
    case OpenMode::kMerge:
      return "Merge";
    case OpenMode::kOverlay:
      return "Overlay";
    case OpenMode::kBlank:
      return "Blank";
    case OpenMode::kFile:
      return "File";
    case OpenMode::kBinary:
      return "Binary";
  }
  return "";
}

OpenResult OpenPlot(OpenMode mode, const std::string& filePath) {
  AppState& app = App();
  PlotStore& store = app.plots;
  SetBusyPointer(false);
  // Tested before the dialog, so that nobody picks a file the plot cannot take.
  if (!WithinPlotLimits(mode, store.CurrentRecord())) return OpenResult::kFailed;
  hook::MinimiseRotationDialog();

  std::string path;
  if (mode != OpenMode::kBlank) {
    if (mode == OpenMode::kFile) {
      path = filePath;
    } else {
      std::optional<std::string> chosen = ChooseDataFile(mode);
      if (!chosen) return OpenResult::kCancelled;
      path = *chosen;
    }
    if (path.empty()) return OpenResult::kFailed;
    path = FullPath(path);
    switch (KindOfFile(path)) {
      case OpenedFileKind::Workspace:
        // A workspace is handed over whatever the mode, before a window is made or an overlay
        // counted.
        OpenWorkspace(path);
        return OpenResult::kWorkspace;
      case OpenedFileKind::Unreadable:
        ShowFileCannotBeOpened();
        return OpenResult::kFailed;
      case OpenedFileKind::Binary:
        if ((mode == OpenMode::kMerge || mode == OpenMode::kOverlay) &&
            ShowMessage(path,
                        std::string("You can't ") + OpenModeWord(mode) +
                            " this type of file with this plot." + kCrLf +
                            "Load file as a separate plot?",
                        MsgIcon::Question, MsgButtons::OkCancel) == MsgAnswer::Cancel)
          return OpenResult::kCancelled;
        // From here a binary file chosen for a merge or overlay is a separate plot, which is why
        // newPlot is worked out only after this switch.
        mode = OpenMode::kBinary;
        break;
      case OpenedFileKind::Text:
        break;
    }
  }

  const bool newPlot = mode == OpenMode::kNew || mode == OpenMode::kBlank ||
                       mode == OpenMode::kBinary || mode == OpenMode::kFile;
  if (newPlot) {
    NewPlotWindow();
    if (store.gTooManyPlots) return OpenResult::kFailed;
  }
  const int32_t plot = store.gCurrentPlot;
  PlotRecord* record = store.CurrentRecord();
  if (!record) return OpenResult::kFailed;
  // Must come before the load: the line parser reads this count, and with it above 0 directions
  // are converted as lines with plunge and trend instead of as single azimuths.
  if (mode == OpenMode::kOverlay) ++record->Overlays(0, 0);
  const bool fromFile = mode == OpenMode::kNew || mode == OpenMode::kFile;
  // Merges and overlays leave the plot's own path alone, so it still names the file the plot was
  // first read from.
  if (fromFile) record->FilePath = path;

  OpenResult result = OpenResult::kOpened;
  if (mode != OpenMode::kBlank) {
    if (mode == OpenMode::kBinary) {
      result = OpenBinaryPlot(path);
      if (result == OpenResult::kOpened) store.gPlotSaveState(plot) = kTrue16;
    } else {
      result = LoadTextFile(mode, path);
    }
    // What the windows took from the empty plot made for the reading is not
    // the plot read.
    if (newPlot) PlotReadIntoSlot(plot);
    if (fromFile && result == OpenResult::kOpened) {
      PlotRecord& r = store.gPlotData(plot);
      if (r.NonNumericAppended != kFalse16) r.DecimalSuspect = CheckDecimalDelimiters(1);
      WarnOfDecimalSeparators(r);
    }
  } else {
    record->PlotTitle = BlankPlotTitle(plot);
    hook::SetPlotCaption();
  }

  hook::UpdatePlotControls();
  SetBusyPointer(false);
  const bool opened = result == OpenResult::kOpened;
  if (opened && mode != OpenMode::kBlank) {
    hook::AddRecentFile(path);
    hook::SetToolbarButtons();
    hook::SetPlotMenus();
  }
  // A window left without data gets its defaults here. Its type is planes if that is the current
  // choice for new plots, and lines for every other choice.
  if (mode == OpenMode::kBlank || (!opened && newPlot)) {
    hook::SetNewFVariables(plot);
    hook::ResetStatisticsView(plot);
    store.gPlotData(plot).PrimaryDataType = app.plots.gNewDataType == DataType::kPlanes
                                                ? PrimaryDataType::kPlanes
                                                : PrimaryDataType::kLines;
  }
  if (!opened && newPlot && mode != OpenMode::kBlank) {
    // The window made for a load that failed or was cancelled stays as a blank
    // plot, named as one; nothing it is given is saved over the file not loaded.
    PlotRecord& r = store.gPlotData(plot);
    r.FilePath.clear();
    r.PlotTitle = BlankPlotTitle(plot);
    hook::SetPlotCaption();
  }
  // Reached after failed loads too, with the result passed along; the mode is the one in force
  // now, so a merge turned into a binary load arrives as binary.
  hook::AddDataLayerTab(plot, mode, result);
  return result;
}

}  // namespace tv
