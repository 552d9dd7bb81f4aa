#include "data/PlotSave.h"
#include "data/FileFilters.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "AppState.h"
#include "data/PlotFile.h"
#include "data/PointArrays.h"
#include "data/PointStore.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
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

struct TextOptions {
  bool saveLines = false;
  int16_t conventions = 1;
  bool decimalIsComma = false;
  // The symbols of lines shown pointing up in this plot (T axes among them);
  // none where they cannot be told from those pointing down.
  std::vector<std::string> upwardSymbols;
};

std::string Measurement(const std::string& first, int32_t second, int kind, const TextOptions& o) {
  return OrientationText(first, "\t", IntText(second), kind, o.conventions, o.decimalIsComma);
}

std::string Measurement(int32_t first, int32_t second, int kind, const TextOptions& o) {
  return Measurement(IntText(first), second, kind, o);
}

// A horizontal line has no sign to say it points up: the symbols a line
// pointing up takes in this plot (the T axis's in a plot of axes) say so.
std::vector<std::string> UpwardSymbols(const PlotRecord& r, const Table2<int16_t>& symbols) {
  if (r.PrimaryDataType != PrimaryDataType::kLines || r.Overlays(0, 0) != 0) return {};
  const bool axes = !r.AxisLabel.empty();
  std::vector<std::string> up{SymbolCodeOfRow(symbols, 1)};
  if (axes) up.push_back(SymbolCodeOfRow(symbols, 20));
  const std::string down = SymbolCodeOfRow(symbols, axes ? 19 : 0);
  std::erase_if(up, [&](const std::string& code) {
    return code.empty() || code == down || code == SymbolCodeOfRow(symbols, 0);
  });
  return up;
}

// One point of the main set as a line, without its ending.
std::string PointLine(const PlotRecord& r, const PointArrays& pts, int32_t i,
                      const TextOptions& o) {
  // Primary types 1..3 are the measurement kinds 0..2.
  const int kind = Code(r.PrimaryDataType) - 1;
  // The symbol it is drawn with, which its plot file keeps and a class does
  // not replace.
  const bool upwardFlat =
      pts.gDataDip(i) == 0 && !o.upwardSymbols.empty() &&
      std::ranges::find(o.upwardSymbols, pts.gPointSymbol(i)) != o.upwardSymbols.end();
  std::string line = upwardFlat ? Measurement("-0", pts.gDataAz(i), kind, o)
                                : Measurement(pts.gDataDip(i), pts.gDataAz(i), kind, o);
  // A point without a secondary orientation keeps the missing value in any
  // conventions: it reads back as no orientation.
  if (r.SecondaryDataType != SecondaryDataType::kNone)
    line +=
        "\t" +
        (pts.gSecDip(i) == kMissing
             ? IntText(kMissing) + "\t" + IntText(kMissing)
             : Measurement(pts.gSecDip(i), pts.gSecAz(i),
                           r.SecondaryDataType == SecondaryDataType::kPlane ? kPlaneKind : 2, o));
  // Nor does a point without an appended line (or whose line read as none).
  if (r.LineAppended != 0)
    line += "\t" + (pts.gAppLineDip(i) == kNoLinePlunge
                        ? IntText(kMissing) + "\t" + IntText(kMissing)
                        : Measurement(pts.gAppLineDip(i), pts.gAppLineAz(i), 2, o));
  if (r.NumericAppended != 0) line += "\t" + PrintFormSingle(pts.gAppNumValue(i));
  if (r.NonNumericAppended != 0) line += "\t" + pts.gAppNonNumValue(i);
  return line;
}

void WriteTextLines(AtomicFile& file, const PlotRecord& r, const PointArrays& pts,
                    const TextOptions& o) {
  if (o.saveLines && !r.HeaderLine.empty()) {
    file.Write(r.HeaderLine);
    file.Write(kCrLf);
  }
  // A deleted or invalid point is no measurement: written from its stored
  // values it would read back as invalid data.
  for (int32_t i = 1; i <= r.NumRows && file.ok(); ++i) {
    const bool held = pts.gDataDip(i) != kMissing;
    if (!held && !o.saveLines) continue;
    if (held) file.Write(PointLine(r, pts, i, o));
    file.Write(kCrLf);
  }
}

// Makes a plot the current one for the lifetime of the object: the caption and
// the replot act on the current plot, and Save All reaches plots that are not.
class AsCurrentPlot {
 public:
  explicit AsCurrentPlot(int32_t plot) : saved_(App().plots.gCurrentPlot) {
    App().plots.gCurrentPlot = plot;
  }
  ~AsCurrentPlot() { App().plots.gCurrentPlot = saved_; }
  AsCurrentPlot(const AsCurrentPlot&) = delete;
  AsCurrentPlot& operator=(const AsCurrentPlot&) = delete;

 private:
  int32_t saved_;
};

// The plot's caption made again from its record.
void RecaptionPlot(int32_t plot) {
  AsCurrentPlot as(plot);
  hook::SetPlotCaption();
}

// The Save As dialog's start folder, and its memory of the last folder.
std::string StartFolder() {
  AppState& app = App();
  const Settings& s = app.settings;
  bool& useLast = app.format.gUseLastDir;
  if (!s.FilesDirectory.empty()) return s.FilesDirectory;
  if (useLast) return "";  // the current folder
  useLast = true;
  return s.LastUsedPath;
}

FileDialogRequest SaveAsRequest() {
  FileDialogRequest request;
  request.title = "Save As";
  request.filter = kSaveFileFilter;
  request.filterIndex = 1;
  request.folder = StartFolder();
  return request;
}

enum class Chosen { Ok, Cancelled, Failed };

// The name written for the name chosen: one without an extension (".tpx"
// alone is a name, not an extension) takes `suffix`.
std::string NameToWrite(const std::string& chosen, const std::string& suffix) {
  if (suffix.empty() || !fs::path(chosen).extension().empty()) return chosen;
  return chosen + "." + suffix;
}

// "field.tpx", "field.TPX": the name asks for the binary plot file.
bool EndsWithBinaryExtension(const std::string& name) { return EndsWithIgnoringCase(name, "tpx"); }

// Whether two names lead to one file: the same name, or two names of one
// existing file (a link, another hard link).
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// A plot as the questions name it: its title, or its number.
std::string PlotNamed(int32_t plot) {
  std::string title = App().plots.gPlotData(plot).PlotTitle;
  title.erase(title.find_last_not_of(' ') + 1);
  return title.empty() ? "Plot " + IntText(plot) : title;
}

// How `path` was read as data by the open plots, while the program has not
// written over it: read at all, and overlaid on plot p.
struct ReadAs {
  bool data = false;
  bool overlaid = false;
};
ReadAs ReadAsData(int32_t p, const std::string& path) {
  const PlotStore& store = App().plots;
  ReadAs read;
  for (int32_t q = 1; q <= store.SlotCount(); ++q) {
    if (store.gPlotData(q).SlotClosed != 0) continue;
    for (const DataFileRead& file : store.DataFilesRead(q)) {
      if (!SameFile(file.path, path)) continue;
      read.data = true;
      read.overlaid = read.overlaid || (q == p && file.overlaid);
    }
  }
  return read;
}

// The other open plots that `path` holds as they stand: their file, unchanged
// since it was read or saved.
std::vector<int32_t> PlotsHeldIn(int32_t p, const std::string& path) {
  const PlotStore& store = App().plots;
  std::vector<int32_t> held;
  for (int32_t q = 1; q <= store.SlotCount(); ++q) {
    const PlotRecord& r = store.gPlotData(q);
    if (q != p && r.SlotClosed == 0 && r.Changed == 0 && SameFile(r.FilePath, path))
      held.push_back(q);
  }
  return held;
}

// Each overlaid point of plot p as a number, sorted: a point keeps its
// number for as long as none of its values changes.
std::vector<uint64_t> OverlaidPoints(int32_t p) {
  PlotStore& store = App().plots;
  const PlotRecord& r = store.gPlotData(p);
  const PointArrays& pts = store.Points(p);
  std::vector<uint64_t> points;
  const int32_t last = std::min(r.NumAllRows, pts.capacity());
  for (int32_t i = std::max(r.NumRows, 0) + 1; i <= last; ++i) {
    uint64_t sum = 14695981039346656037ull;
    auto bytes = [&sum](const void* data, std::size_t size) {
      for (std::size_t k = 0; k < size; ++k) {
        sum ^= static_cast<const unsigned char*>(data)[k];
        sum *= 1099511628211ull;
      }
    };
    auto number = [&bytes](auto value) { bytes(&value, sizeof value); };
    auto text = [&](const std::string& t) {
      number(t.size());
      bytes(t.data(), t.size());
    };
    number(pts.gDataDip(i));
    number(pts.gDataAz(i));
    text(pts.gPointSymbol(i));
    if (i <= pts.secCapacity()) {
      number(pts.gSecDip(i));
      number(pts.gSecAz(i));
    }
    if (i <= pts.appLineCapacity()) {
      number(pts.gAppLineDip(i));
      number(pts.gAppLineAz(i));
    }
    if (i <= pts.appNumCapacity()) number(pts.gAppNumValue(i));
    if (i <= pts.appTextCapacity()) text(pts.gAppNonNumValue(i));
    points.push_back(sum);
  }
  std::ranges::sort(points);
  return points;
}

// The readings of `path` overlaid on plot p (of `files`, those of the plot).
std::ptrdiff_t OverlaidReadings(const std::vector<DataFileRead>& files, const std::string& path) {
  return std::ranges::count_if(files, [&path](const DataFileRead& file) {
    return file.overlaid && SameFile(file.path, path);
  });
}

// After plot p wrote the plot file `path`: it keeps the plot's overlaid
// points as they are now, and with them those of the files overlaid.
void KeptOverlays(int32_t p, const std::string& path) {
  PlotStore& store = App().plots;
  std::vector<OverlaysKept>& kept = store.OverlaysKeptIn(p);
  std::erase_if(kept, [&path](const OverlaysKept& k) { return SameFile(k.path, path); });
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp || store.gPlotData(p).Overlays(0, 0) <= 0) return;
  std::vector<DataFileRead> read;
  std::ranges::copy_if(store.DataFilesRead(p), std::back_inserter(read),
                       [](const DataFileRead& file) { return file.overlaid; });
  kept.push_back({path, *stamp, OverlaidPoints(p), std::move(read)});
}

// A plot file written from plot p that keeps the points overlaid on it from
// `overlaid` as they are: the file is as that save left it, every reading of
// `overlaid` on the plot came before it, and every overlaid point it holds
// is still in the plot unchanged (points added since are none of the
// file's). The last such file, or none.
std::optional<std::string> OverlaysKeeper(int32_t p, const std::string& overlaid) {
  PlotStore& store = App().plots;
  const std::ptrdiff_t readings = OverlaidReadings(store.DataFilesRead(p), overlaid);
  std::optional<std::vector<uint64_t>> now;
  const std::vector<OverlaysKept>& kept = store.OverlaysKeptIn(p);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    if (readings == 0 || OverlaidReadings(it->read, overlaid) != readings ||
        SameFile(it->path, overlaid) || StampOf(it->path) != it->file)
      continue;
    if (!now) now = OverlaidPoints(p);
    if (std::ranges::includes(*now, it->points)) return it->path;
  }
  return std::nullopt;
}

// The question of ours before plot p writes `path` over an existing file, when
// that file holds what the write loses: a data file read (opened, merged or
// overlaid, and not one the program wrote) keeps only the plot's points, and
// written as text none overlaid from it, which then are in no file unless a
// plot file saved from the plot keeps them; another open plot's save is
// replaced, and that plot is left unsaved. None for any other file.
std::optional<std::string> ReplaceQuestion(int32_t p, const std::string& path, bool asText) {
  if (!FileExists(path)) return std::nullopt;
  if (const ReadAs read = ReadAsData(p, path); read.data) {
    std::string text = path + kCrLf +
                       "was read as data. Saving over it keeps only the points of this plot, " +
                       "rounded to whole degrees and written in the current conventions. Lines " +
                       "that are not points (comments, headings, lines that could not be read) " +
                       "will not be kept.";
    if (read.overlaid && asText) {
      const std::optional<std::string> keeper = OverlaysKeeper(p, path);
      text += std::string(kCrLf) + "The points overlaid from it are not kept by a text file" +
              (keeper ? "; the plot file " + *keeper + " saved from this plot keeps them."
                      : ": after this save they will be in no file.");
    }
    return text;
  }
  if (const std::vector<int32_t> held = PlotsHeldIn(p, path); !held.empty()) {
    std::string names;
    for (int32_t q : held) names += (names.empty() ? "" : " and ") + PlotNamed(q);
    return path + kCrLf + "holds " + names + " as it was last saved. Saving this plot over it " +
           "replaces that save, and " + names + " will count as unsaved until it is saved again.";
  }
  return std::nullopt;
}

enum class Replace { Yes, SaveAs, Cancel };

Replace AskReplaceQuestion(int32_t p, const std::string& question) {
  const MsgAnswer answer = ShowMessage(hook::PlotWindowCaption(p),
                                       question + kCrLf + kCrLf + "Yes: replace this file" + kCrLf +
                                           "No: save the plot under another name (Save As)" +
                                           kCrLf + "Cancel: do not save",
                                       MsgIcon::Question, MsgButtons::YesNoCancel);
  if (answer == MsgAnswer::Yes) return Replace::Yes;
  return answer == MsgAnswer::No ? Replace::SaveAs : Replace::Cancel;
}

// The one question before plot p writes `path` over an existing file: ours,
// where the file holds what the write loses; otherwise whether to replace
// it, unless it is the plot's own file or the user chose it knowing it was
// there.
Replace AskBeforeWriting(int32_t p, const std::string& path, bool asText, bool agreed,
                         const std::string& title) {
  if (const std::optional<std::string> question = ReplaceQuestion(p, path, asText))
    return AskReplaceQuestion(p, *question);
  if (agreed || !FileExists(path)) return Replace::Yes;
  return ConfirmReplace(title, path) ? Replace::Yes : Replace::SaveAs;
}

// Whether plot p, written to `path`, first asks whether to save its primary
// data only: as text, it would lose its overlays.
bool OverlayQuestionDue(int32_t p, bool asText) {
  return asText && App().plots.gPlotData(p).Overlays(0, 0) > 0;
}

// After plot p wrote `path`: the file is no data file read any more, and the
// other plots it held are in no file now.
void AfterWriting(int32_t p, const std::string& path) {
  PlotStore& store = App().plots;
  for (int32_t q = 1; q <= store.SlotCount(); ++q) {
    if (store.gPlotData(q).SlotClosed != 0) continue;
    std::erase_if(store.DataFilesRead(q),
                  [&path](const DataFileRead& file) { return SameFile(file.path, path); });
    if (q != p && SameFile(store.gPlotData(q).FilePath, path)) store.gPlotData(q).Changed = kTrue16;
  }
  PlotRecord& r = store.gPlotData(p);
  r.Changed = kFalse16;
}

// The Save As dialog for plot p, asked again while the user will not write
// the file chosen. The program asks before a file is replaced, about the file
// that will be written (a name chosen without an extension takes `suffix`),
// so the dialog asks nothing itself. A question of ours waits while the
// plot's overlay question is due first: it is asked where the write follows.
// Nothing after Cancel.
std::optional<FileChoice> AskForFile(int32_t p, FileDialogs& dialogs, FileDialogRequest request,
                                     const std::string& suffix) {
  request.confirmOverwrite = false;
  for (;;) {
    std::optional<FileChoice> choice = dialogs.Save(request);
    if (!choice || choice->path.empty()) return choice;
    choice->path = NameToWrite(choice->path, suffix);
    const bool asText = !EndsWithBinaryExtension(choice->path);
    Replace replace = Replace::Yes;
    if (!OverlayQuestionDue(p, asText) || !ReplaceQuestion(p, choice->path, asText))
      replace = AskBeforeWriting(p, choice->path, asText, false, request.title);
    switch (replace) {
      case Replace::Yes:
        return choice;
      case Replace::Cancel:
        return std::nullopt;
      case Replace::SaveAs:
        request.fileName = choice->path;
        break;
    }
  }
}

// The Save As dialog for plot p, proposing `proposal`; after OK the plot takes
// the chosen file.
Chosen ChooseFile(int32_t p, FileDialogRequest request, const std::string& suffix,
                  const std::string& proposal, int16_t mode, bool& replotDue) {
  PlotStore& store = App().plots;
  PlotRecord& r = store.gPlotData(p);
  request.fileName = proposal;
  FileDialogs* dialogs = Platform().files;
  std::optional<FileChoice> choice;
  if (dialogs) choice = AskForFile(p, *dialogs, request, suffix);
  if (dialogs && !choice) return Chosen::Cancelled;
  if (!choice || choice->path.empty()) {
    const std::string caption = hook::PlotWindowCaption(p);
    ShowMessage(caption,
                "There has been an unknown error trying to save\r\nthis plot: " + caption + kCrLf +
                    (mode == kSaveAll ? "We will continue to try and save any remaining plots"
                                      : "and the Save operation has been aborted"),
                MsgIcon::None, MsgButtons::Ok);
    return Chosen::Failed;
  }
  const fs::path chosen(choice->path);
  std::error_code ec;
  if (chosen.has_parent_path()) fs::current_path(chosen.parent_path(), ec);
  r.FilePath = choice->path;
  r.FileNames[1] = choice->path;
  r.FileName = chosen.filename().string();
  r.PlotTitle = "Plot " + IntText(p) + ": " + r.FileName + std::string(20, ' ');
  RecaptionPlot(p);
  if (mode < kSaveAll && r.NumFiles == 0) replotDue = true;
  r.NumFiles = 1;
  return Chosen::Ok;
}

// What choosing a file changes in a plot, to be put back when no file is
// written: the plot must never point at a file that does not hold it.
struct PlotFileNames {
  std::string filePath, firstFile, fileName, title;
  int16_t numFiles;

  explicit PlotFileNames(const PlotRecord& r)
      : filePath(r.FilePath),
        firstFile(r.FileNames[1]),
        fileName(r.FileName),
        title(r.PlotTitle),
        numFiles(r.NumFiles) {}

  void PutBack(int32_t p) const {
    PlotRecord& r = App().plots.gPlotData(p);
    r.FilePath = filePath;
    r.FileNames[1] = firstFile;
    r.FileName = fileName;
    r.NumFiles = numFiles;
    if (r.PlotTitle != title) {
      r.PlotTitle = title;
      RecaptionPlot(p);
    }
  }
};

// Saves plot p; `askName` shows the Save As dialog first, otherwise the plot
// is written to its FilePath: its own file, or a name proposed for it when
// `ownFile` is false. The plot's overlay question comes before any question
// of ours, which is asked only where the write follows. True when the file
// was written.
bool SaveOnePlot(int32_t p, const FileDialogRequest& request, const std::string& suffix,
                 int16_t mode, bool askName, bool& replotDue, std::string proposal,
                 bool ownFile = true) {
  AppState& app = App();
  PlotStore& store = app.plots;
  PlotRecord& r = store.gPlotData(p);
  for (;;) {
    if (askName && ChooseFile(p, request, suffix, proposal, mode, replotDue) != Chosen::Ok)
      return false;
    // A plot file saved under its own name stays one, whatever the name;
    // a name chosen says what to write.
    const bool plotFile =
        EndsWithBinaryExtension(r.FilePath) || (!askName && store.gPlotSaveState(p) != 0);
    const bool overlayQuestion = OverlayQuestionDue(p, !plotFile);
    if (overlayQuestion) {
      const std::string caption = hook::PlotWindowCaption(p);
      const MsgAnswer answer = ShowMessage(
          caption,
          caption + ":" + kCrLf + "Only the primary data set will be saved as an ASCII file. " +
              "The added overlayed data in this plot will be not be saved." + kCrLf +
              "If you wish to preserve the entire plot for later use in Tarvelin " +
              "save it as a binary Tarvelin file (*.tpx)" + kCrLf +
              "Continue and save primary dataset only?" + kCrLf,
          MsgIcon::Question, MsgButtons::YesNo);
      if (answer != MsgAnswer::Yes) {
        proposal = MakePlotFileName(r.FileNames[1], "bin");
        askName = true;
        continue;
      }
    }
    // The dialog asked what it could of a file chosen in it.
    if (!askName || overlayQuestion) {
      const Replace replace = AskBeforeWriting(p, r.FilePath, !plotFile, askName || ownFile,
                                               hook::PlotWindowCaption(p));
      if (replace == Replace::Cancel) return false;
      if (replace == Replace::SaveAs) {
        proposal = r.FilePath;
        askName = true;
        continue;
      }
    }
    if (plotFile) {
      if (r.NeedsRecalc != 0) {
        // The plot's own statistics, not those of the active plot.
        AsCurrentPlot as(p);
        hook::ReplotActivePlot(true);
      }
      if (!WritePlotFile(r.FilePath, p)) return false;
      AfterWriting(p, r.FilePath);
      KeptOverlays(p, r.FilePath);
      store.gPlotSaveState(p) = kTrue16;
      return true;
    }
    if (!WritePlotText(r.FilePath, p)) return false;
    AfterWriting(p, r.FilePath);
    // The plot's file is text now, without its overlays and annotations.
    store.gPlotSaveState(p) = kFalse16;
    return true;
  }
}

}  // namespace

std::string MakePlotFileName(const std::string& name, const std::string& kind) {
  if (name.empty()) return "Tarvelin 9.tpx";
  const std::size_t folderEnd = name.find_last_of('/');
  const std::size_t start = folderEnd == std::string::npos ? 0 : folderEnd + 1;
  const std::size_t dot = name.find('.', start);
  return name.substr(0, dot) + (kind == "asc" ? ".txt" : ".tpx");
}

bool WritePlotText(const std::string& path, int32_t plot) {
  AppState& app = App();
  PlotStore& store = app.plots;
  TextOptions options;
  options.saveLines = app.format.gSaveLinesOption;
  options.conventions = app.settings.Conventions;
  options.decimalIsComma = DecimalIsComma();
  std::string reason;
  try {
    if (plot < 1 || !store.IsSlot(plot) || !store.HasPointArrays(plot))
      throw std::out_of_range("no such plot");
    options.upwardSymbols = UpwardSymbols(store.gPlotData(plot), app.settings.SymbolArray);
    AtomicFile file(path);
    WriteTextLines(file, store.gPlotData(plot), store.Points(plot), options);
    if (file.Commit()) return true;
    reason = file.error();
  } catch (const std::out_of_range&) {
    reason = "The plot's points are incomplete.";
  } catch (const std::exception& e) {
    reason = e.what();
  }
  ShowPlotSaveFailure(path, reason);
  return false;
}

bool SavePlot(int16_t& mode) {
  AppState& app = App();
  PlotStore& store = app.plots;

  const FileDialogRequest request = SaveAsRequest();

  hook::HideModelessDialogs(true);
  const int32_t current = store.gCurrentPlot;
  const PlotRecord* active = store.CurrentRecord();
  if (mode == kSaveCurrent && (!active || active->FilePath.empty())) mode = kSaveAs;

  bool replotDue = false;
  bool tried = false, allWritten = true;
  for (int32_t p = 1; p <= store.SlotCount(); ++p) {
    PlotRecord& r = store.gPlotData(p);
    if (r.SlotClosed != 0) continue;
    if (mode != kSaveAll && p != current) continue;

    tried = true;
    const PlotFileNames before(r);
    bool askName = mode == kSaveAs;
    bool ownFile = true;
    if (mode != kSaveAs && r.NumFiles > 1 && r.FilePath.empty()) {
      // The question names the very file that Yes writes.
      const std::string proposed = MakePlotFileName(r.FileNames[1], "bin");
      const MsgAnswer answer =
          ShowMessage(hook::PlotWindowCaption(p),
                      std::string("This plot contains data from more than one file.") + kCrLf +
                          "Do you wish to store the entire data set in:" + kCrLf + proposed,
                      MsgIcon::Question, MsgButtons::YesNoCancel);
      if (answer == MsgAnswer::Cancel) {
        allWritten = false;
        continue;
      }
      if (answer == MsgAnswer::No) {
        askName = true;
      } else {
        r.FilePath = proposed;
        ownFile = false;
      }
    }
    // A plot without a file of its own is never written to an empty name.
    if (r.FilePath.empty()) askName = true;
    bool newlyNamed = false;
    if (SaveOnePlot(p, request, "", mode, askName, newlyNamed, r.FilePath, ownFile)) {
      replotDue = replotDue || newlyNamed;
    } else {
      before.PutBack(p);
      allWritten = false;
    }
  }

  if (replotDue) hook::ReplotActivePlot(false);
  hook::HideModelessDialogs(false);
  return tried && allWritten;
}

bool SavePlotAsPlotFile(int32_t plot) {
  PlotStore& store = App().plots;
  if (!store.IsSlot(plot) || store.gPlotData(plot).SlotClosed != 0) return false;
  FileDialogRequest request = SaveAsRequest();
  request.filterIndex = kPlotFileFilter;
  hook::HideModelessDialogs(true);
  PlotRecord& r = store.gPlotData(plot);
  const PlotFileNames before(r);
  const std::string source = r.FilePath.empty() ? r.FileNames[1] : r.FilePath;
  bool replotDue = false;
  const bool written =
      SaveOnePlot(plot, request, "tpx", kSaveAs, true, replotDue, MakePlotFileName(source, "bin"));
  if (!written) before.PutBack(plot);
  if (replotDue) {
    AsCurrentPlot as(plot);
    hook::ReplotActivePlot(false);
  }
  hook::HideModelessDialogs(false);
  return written;
}

}  // namespace tv
