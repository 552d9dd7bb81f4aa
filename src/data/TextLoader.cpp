#include "data/TextLoader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <filesystem>
#include <new>
#include <vector>

#include "data/ColumnMap.h"
#include "data/FormatDialogModel.h"
#include "data/FormatSwitches.h"
#include "data/LineParser.h"
#include "data/PointStore.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/BusyPointer.h"
#include "platform/MessageBoxes.h"
#include "platform/TextFiles.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

namespace {

constexpr const char* kPlotFull =
    "This plot already contains the maximum no. of data allowed by your memory configuration."
    " You cannot add any more data.";

constexpr const char* kCrLf = "\r\n";
// The title of boxes that carry the application's default title.
constexpr const char* kAppTitle = "Tarvelin";
constexpr const char* kAbortRetryIgnore =
    "ABORT this file altogether; RETRY after adjusting the FileFormat settings; "
    "or IGNORE this line and continue?";
constexpr const char* kUnknownError = "ERROR 7: unknown error";

void Tell(const std::string& text, MsgIcon icon, const std::string& title = kVersionTitle) {
  ShowMessage(title, text, icon, MsgButtons::Ok);
}

// ------------------------------------------------------------ small helpers

int16_t Int16Of(const Tagged& value) {
  return RoundToInt16(value.number().value_or(0)).value_or(0);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A convention code whose plane convention is one of the six.
bool KnownConvention(int16_t code) {
  const int plane = (code < 0 ? -code : code) % 10;
  return plane >= 1 && plane <= 6;
}

// The plot's data are one file only: the retried format may become the plot's.
bool HoldsOneFile(const PlotRecord& r) { return r.NumFiles <= 1 && r.FileNames[2].empty(); }

bool AlreadyInPlot(const PlotRecord& r, const std::string& path) {
  const int n = std::clamp<int>(r.NumFiles, 0, kMaxMergedFiles);
  for (int i = 1; i <= n; ++i)
    if (r.FileNames[static_cast<std::size_t>(i)] == path) return true;
  return false;
}

// An "X" file name, taken relative to the folder of the file that names it.
std::string FileBesideData(const std::string& dataPath, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path given(name);
  if (name.empty() || given.is_absolute()) return name;
  const fs::path folder = fs::path(dataPath).parent_path();
  return folder.empty() ? name : (folder / given).string();
}

// What a failed load puts back: the record, the grid's rows and the found-value
// counters. Rows beyond the grid's count and points beyond NumAllRows hold
// nothing the program reads.
struct PlotSnapshot {
  PlotRecord record;
  int32_t gridRows = 1;
  int32_t foundNumbers = 0;
  int32_t foundTexts = 0;
};

PlotSnapshot TakeSnapshot(int32_t plot) {
  PlotStore& store = App().plots;
  return {store.gPlotData(plot), store.grdData(plot).Rows(), store.gFoundNumberCount,
          store.gFoundTextCount};
}

void RestoreSnapshot(int32_t plot, const PlotSnapshot& snapshot) {
  PlotStore& store = App().plots;
  store.gPlotData(plot) = snapshot.record;
  store.gFoundNumberCount = snapshot.foundNumbers;
  store.gFoundTextCount = snapshot.foundTexts;
  // Cutting rows never needs memory.
  store.grdData(plot).SetRows(snapshot.gridRows);
}

// Adds the rows of one file to the plot's counts: for a plot without overlays
// to the main data set, otherwise to the overlay being loaded (newOverlay) or
// to the last overlay. False when an overlay's 16-bit row count cannot hold them.
bool AddRows(PlotRecord& r, bool newOverlay, int32_t baseBefore, int32_t rows, int32_t valid) {
  const int16_t k = r.Overlays(0, 0);
  if (newOverlay || k > 0) {
    if (k < 1 || k > kMaxOverlays) return false;
    const long long now = newOverlay ? rows : static_cast<long long>(r.Overlays(k, 0)) + rows;
    if (now > INT16_MAX) return false;
    r.Overlays(k, 0) = static_cast<int16_t>(now);
  } else {
    r.NumData += valid;
    r.NumRows = baseBefore + rows;
  }
  r.NumAllRows += rows;
  return true;
}

// ------------------------------------------------------------ the line loop

enum class LineClass { Valid, NonData, Invalid };

// The class of a parsed line and, for an error text, its code character.
LineClass Classify(const ParsedLine& out, char& code) {
  code = '\0';
  if (out.dip.empty()) return LineClass::NonData;  // a blank line
  if (StartsWith(out.dip, "ERROR ")) {
    code = out.dip.size() > 6 ? out.dip[6] : '7';
    return (code == '/' || code == '1' || code == '2') ? LineClass::NonData : LineClass::Invalid;
  }
  if (out.azimuth.empty()) {
    code = '7';
    return LineClass::Invalid;
  }
  return LineClass::Valid;
}

enum class Reply { GoOn, Abandon, Retry };

// The box that explains the first invalid line of an attempt.
Reply ExplainInvalidLine(char code, const std::string& line, int32_t linesStored, int16_t fields,
                         int16_t convention) {
  std::string text;
  switch (code) {
    case '3':
      text = "The following line has been found after " + IntText(linesStored) +
             " lines of data have been processed:" + kCrLf + line + kCrLf +
             "You have indicated that there are at least " + IntText(fields) +
             " columns of data in this file but this line does not "
             "appear to contain that many columns." +
             kCrLf +
             "Either ignore the problem, or reset the appropriate settings in the File Format "
             "menu and then continue or, if this is not the problem, then check your raw data "
             "file.";
      break;
    case '5':
      text = std::string(
                 "The following line of invalid orientation data (not in a recognizable format) "
                 "has been detected:") +
             kCrLf + line + kCrLf +
             "Check that you have indicated the appropriate file structure in the File Format "
             "menu and that the following Data Conventions are correct:" +
             kCrLf + "   " + ConventionText(convention) + kCrLf + kCrLf +
             "If this is not the problem, then check that your raw data file does not contain "
             "illegal values";
      break;
    case '6':
      text = std::string("Critical orientation information appears to be missing from your data.") +
             kCrLf + "The following is the first invalid line detected:" + kCrLf + line + kCrLf +
             "Either reset the appropriate settings in the File Format menu and then continue "
             "or, if this is not the problem, check your raw data file.";
      break;
    case '4': {
      const std::string question =
          std::string(
              "Incorrect quadrant notation has been detected in the following line of "
              "data:") +
          kCrLf + line + kCrLf + "Continue with more data from this file?";
      return ShowMessage(kVersionTitle, question, MsgIcon::Question, MsgButtons::OkCancel) ==
                     MsgAnswer::Cancel
                 ? Reply::Abandon
                 : Reply::GoOn;
    }
    default:
      return Reply::GoOn;  // "7" and anything unforeseen: counted without a word
  }
  text += std::string(kCrLf) + kCrLf + kAbortRetryIgnore;
  switch (ShowMessage(kVersionTitle, text, MsgIcon::Question, MsgButtons::AbortRetryIgnore)) {
    case MsgAnswer::Abort:
      return Reply::Abandon;
    case MsgAnswer::Retry:
      return Reply::Retry;
    default:
      return Reply::GoOn;
  }
}

// The data-format dialog for a source once more, settings for its import only.
// False when it was cancelled (the flag is cleared again).
bool ConfirmFormatAgain(const std::string& source) {
  DataFormatState& f = App().format;
  f.gDataSource = source;
  f.gFormatDialogMode = 1;
  HideToolDialogs(true);
  ShowFileFormatDialog();
  HideToolDialogs(false);
  if (f.gDialogCancelled) {
    f.gDialogCancelled = false;
    return false;
  }
  return true;
}

// The run-time failure of a reading, as the platform would describe it.
void ReportReadFailure(const std::string& description, int32_t valid) {
  const std::string text = std::string("The following error has occurred in loading this data:") +
                           kCrLf + description + kCrLf + "after " + IntText(valid) +
                           " valid new data have been loaded." + kCrLf +
                           "Further processing of the file will have to be aborted." + kCrLf +
                           "Check the data on file and try replotting. If problems persist then "
                           "contact the author.";
  Tell(text, MsgIcon::Critical, kAppTitle);
}

std::string OpenFailureText(const std::string& path) {
  return IsRegularFile(path) ? "Path/File access error" : "File not found";
}

}  // namespace

// ------------------------------------------------------------ record and checks

void StoreFormatInPlotRecord() {
  AppState& app = App();
  PlotRecord* current = app.plots.CurrentRecord();
  if (!current) return;
  const Settings& s = app.settings;
  PlotRecord& r = *current;
  r.PrimaryDataType = s.gPrimaryDataType;
  r.SecondaryDataType = s.gSecondaryDataType;
  r.LineAppended = TruthFlag(s.gFileLineAppended);
  r.NumericAppended = TruthFlag(s.gFileNumericAppended);
  r.NonNumericAppended = TruthFlag(s.gFileNonNumericAppended);
  r.AppNumName = s.gFileAppNumName;
  r.AppNonNumName = s.gFileAppNonNumName;
  r.ColumnMap = app.format.gColumnMap;
  r.NumFiles = 1;
  r.NumData = 0;
  r.NumRows = 0;
  r.Overlays(0, 0) = 0;
  r.DataType = app.shell.gNewDataType;
  // Wind roses are recognised by the names of their appended columns.
  if (EqualIgnoringCase(r.AppNonNumName, "mean wind speed") && r.NonNumericAppended != kFalse16)
    r.RoseCode = 4;
  if (EqualIgnoringCase(r.AppNumName, "mean wind frequency") && r.NumericAppended != kFalse16)
    r.RoseCode = 1;
}

int16_t CheckDecimalDelimiters(int16_t kind) {
  const PlotRecord* current = App().plots.CurrentRecord();
  if ((kind != 0 && kind != 1) || !current) return 0;
  const PlotRecord& r = *current;
  const bool comma = DecimalIsComma();
  int n = 0, foreign = 0;
  for (int k = 0; k < kFoundValues; ++k) {
    const Tagged& value = r.FoundTypes(kind, k);
    if (value.isEmpty()) continue;
    const std::string text = value.text();
    const bool hasComma = text.find(',') != std::string::npos;
    const bool hasPeriod = text.find('.') != std::string::npos;
    if (!hasComma && !hasPeriod) continue;
    ++n;
    if (comma ? (!hasComma && hasPeriod) : (hasComma && !hasPeriod)) ++foreign;
  }
  if (n == 0 || 2 * foreign <= n) return 0;
  return comma ? 1 : 2;
}

std::string AskDecimalDelimiterAction(const std::string& value, const std::string& line) {
  const std::string text =
      std::string(
          "The Appended numeric data in the following line appears to contain an "
          "incorrect decimal delimiter:") +
      kCrLf + line + kCrLf + "Your Windows Regional Settings are set to use a " +
      (DecimalIsComma() ? "comma " : "period ") + "as the decimal delimiter!" + kCrLf +
      "(Unless indicated otherwise, any decimal data containing such delimiter will not be "
      "included in plots using the Appended data)." +
      kCrLf + kCrLf +
      "ABORT this file altogether; RETRY by converting all similar values into the current "
      "decimal setting; or IGNORE this line and continue?" +
      kCrLf + kCrLf + "[Permanent conversion of such data can be set in the Preferences dialog]";
  switch (ShowMessage(kVersionTitle, text, MsgIcon::Question, MsgButtons::AbortRetryIgnore)) {
    case MsgAnswer::Abort:
      return "ABORT";
    case MsgAnswer::Retry:
      App().settings.ConvertDecimals = true;
      return SwapDecimalSeparator(value.size() > 8 ? value.substr(8) : std::string(),
                                  DecimalIsComma());
    default:
      return value;
  }
}

void ReportLoadResults(const LoadResults& results, bool& retry) {
  retry = false;
  if (results.source == "PasteData") return;

  if (results.outOfMemory) {
    const long long entered = static_cast<long long>(results.numData) + results.valid;
    Tell("An 'Out of Memory' error has been encountered after " + IntText(entered) +
             " data points have been entered in this plot." + kCrLf +
             "It is probable that you have reached the limit of either the absolute maximum "
             "number of data points (32766) allowed or the number allowed by your memory "
             "configuration. " +
             kCrLf +
             "(If it is the latter then try restarting Tarvelin and reduce the setting at the "
             "opening screen for the maximum number of plots allowed)." +
             kCrLf + kCrLf + "We will try to proceed by truncating further data addition.",
         MsgIcon::Critical);
    return;
  }

  if (results.invalid == 0 && results.nonData == 0 && results.badAppendedNumbers == 0 &&
      results.badAppendedLines == 0)
    return;

  if (results.limitReached || results.valid == 0) {
    const std::string first =
        results.limitReached
            ? "The first 1000 datalines were found to contain invalid data and no data were "
              "plotted."
            : "All datalines were found to contain invalid data and no data were plotted.";
    Tell(first + kCrLf +
             "Check that the data structure set in the Data Format dialog is consistent with the "
             "clipboard data." +
             kCrLf + "Note that the currently set Data Conventions are:" + kCrLf +
             ConventionText(results.convention) + kCrLf +
             "and you have indicated that you are plotting your data as " +
             (results.dataType == 1 ? "Planes." : "Lines."),
         MsgIcon::Exclamation);
    retry = ConfirmFormatAgain(results.source);
    return;
  }

  std::string text;
  if (results.invalid > 0)
    text += IntText(results.invalid) +
            " invalid data have been detected and have not been plotted." + kCrLf;
  if (results.nonData > 0)
    text += IntText(results.nonData) +
            " non-data (blank, comments, etc.) lines were found in this file." + kCrLf;
  if (results.badAppendedNumbers > 0)
    text += IntText(results.badAppendedNumbers) + " of the" + " " + IntText(results.valid) +
            " lines of valid orientation data were found to contain invalid appended numeric "
            "data. These data will not be included in some types of rose diagram or classified "
            "plots.";
  if (results.badAppendedLines > 0) {
    if (results.badAppendedNumbers > 0) text += kCrLf;
    text += IntText(results.badAppendedLines) + " of the" + " " + IntText(results.valid) +
            " lines of valid orientation data were found to contain invalid appended line data. "
            "These data will not be able to be used in calculations requiring such data (e.g. "
            "Sample line bias corrections, unfolding data, etc.";
  }
  if (results.badAppendedNumbers > 0 || results.badAppendedLines > 0)
    text += std::string(kCrLf) + "The full data set will be included in all other plot types.";
  Tell(text, MsgIcon::Exclamation);
}

// ------------------------------------------------------------ the line loop

void LoadTextData(int32_t& base, int32_t& valid, const std::string& path, int16_t dataType,
                  int16_t primaryType, int16_t secondaryType, int16_t convention, bool& succeeded) {
  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  succeeded = false;
  valid = 0;
  if (plot < 1 || !store.IsSlot(plot) || !store.HasPointArrays(plot) || base < 0 ||
      base >= INT32_MAX)
    return;

  // Every attempt starts from the found values the plot had before this file.
  const Table2<Tagged> foundTypes = store.gPlotData(plot).FoundTypes;
  const Table2<double> appendedRange = store.gPlotData(plot).AppendedRange;
  const int32_t foundNumbers = store.gFoundNumberCount;
  const int32_t foundTexts = store.gFoundTextCount;

  bool decimalAsked = false;
  for (;;) {
    PlotRecord& r = store.gPlotData(plot);
    LoadResults results;
    results.numData = r.NumData;
    results.convention = convention;
    results.dataType = dataType;
    results.source = path;
    int32_t linesStored = 0;
    int32_t limitNonData = 0, limitInvalid = 0;
    bool reported = false;
    Reply reply = Reply::GoOn;
    valid = 0;

    try {
      store.grdData(plot).SetRows(base + 1);
      r.FoundTypes = foundTypes;
      r.AppendedRange = appendedRange;
      store.gFoundNumberCount = foundNumbers;
      store.gFoundTextCount = foundTexts;

      int16_t plane = 0, trendFirst = 0, quadrant = 0;
      DecodeConvention(convention, plane, trendFirst, quadrant);
      const int16_t fields = MaxArrayValue(app.format.gColumnMap);
      const bool plotSecondary =
          r.Overlays(0, 0) > 0 ? FileFormat().PlotSecondary() : r.UseSecondary != kFalse16;

      LineReader reader(path);
      if (!reader.isOpen()) {
        SetBusyPointer(false);
        ReportReadFailure(OpenFailureText(path), valid);
        return;
      }
      std::string line;
      if (!r.HeaderLine.empty()) reader.next(line);

      ParsedLine out;
      bool truncated = false;
      while (reply == Reply::GoOn && reader.next(line, &truncated)) {
        out = ParsedLine{};
        out.appNumber = r.NumericAppended != kFalse16 ? "TRUE" : kNotCarried;
        out.appText = r.NonNumericAppended != kFalse16 ? "TRUE" : kNotCarried;
        out.appLinePlunge = r.LineAppended != kFalse16 ? "TRUE" : kNotCarried;
        if (truncated) {
          // Nothing that long is a measurement.
          out.dip = kUnknownError;
        } else {
          ParseDataLine(line, out, fields, primaryType, secondaryType, plane, trendFirst, quadrant,
                        app.format.gColumnMap, app.settings.gFileDelimiter);
        }

        if (StartsWith(out.appNumber, "ERROR D:") && !decimalAsked) {
          decimalAsked = true;
          const std::string answer = AskDecimalDelimiterAction(out.appNumber, line);
          if (answer == "ABORT") {
            reply = Reply::Abandon;
            break;
          }
          out.appNumber = answer;
          // The text of the same line follows the number; like the parser's own
          // conversion it touches only a text that reads as a number.
          if (!StartsWith(answer, "ERROR") && r.NonNumericAppended != kFalse16 &&
              out.appText.find_first_of(",.") != std::string::npos && IsNumeric(out.appText))
            UseRegionalSeparator(out.appText, DecimalIsComma());
        }

        int32_t row = base + linesStored;
        bool outOfMemory = false, badLine = false, badNumber = false;
        int16_t primary = primaryType, secondary = secondaryType;
        StoreDataPoint(row, out, primary, secondary, plotSecondary, outOfMemory, badLine,
                       badNumber);
        if (outOfMemory) {
          results.outOfMemory = true;
          break;
        }
        ++linesStored;

        char code = '\0';
        const LineClass kind = Classify(out, code);
        if (kind == LineClass::Valid) {
          ++valid;
          if (badLine) ++results.badAppendedLines;
          if (badNumber) ++results.badAppendedNumbers;
          continue;
        }
        store.gPointSymbol(plot, row) = line;
        if (kind == LineClass::NonData) {
          ++results.nonData;
          // Only lines that could have been data count toward the limit, and only
          // while the file has shown no valid point: comments and blank lines
          // never stop a file, and good data are never cut off.
          if (valid == 0 && code == '2' && ++limitNonData >= kLoadLineLimit) {
            results.limitReached = true;
            break;
          }
          continue;
        }
        if (!reported) {
          reported = true;
          reply = ExplainInvalidLine(code, line, linesStored, fields, convention);
          if (reply != Reply::GoOn) break;
        }
        ++results.invalid;
        if (valid == 0 && ++limitInvalid >= kLoadLineLimit) {
          results.limitReached = true;
          break;
        }
      }
      if (reply == Reply::GoOn && reader.failed()) {
        SetBusyPointer(false);
        ReportReadFailure("Device I/O error", valid);
        return;
      }
    } catch (const std::bad_alloc&) {
      SetBusyPointer(false);
      ReportReadFailure("Out of memory", valid);
      return;
    } catch (const std::exception& e) {
      SetBusyPointer(false);
      ReportReadFailure(e.what(), valid);
      return;
    }

    if (reply == Reply::Abandon) {
      SetBusyPointer(false);
      return;
    }

    PlotRecord& rec = store.gPlotData(plot);
    if (reply == Reply::Retry) {
      if (!ConfirmFormatAgain(path)) {
        if (rec.NumFiles > 0) --rec.NumFiles;
        SetBusyPointer(false);
        return;
      }
      if (HoldsOneFile(rec)) {
        StoreFormatInPlotRecord();
        rec.HeaderLine = FileFormat().HeaderString();
      }
    } else {
      bool retry = false;
      results.valid = valid;
      ReportLoadResults(results, retry);
      if (!retry) {
        SetBusyPointer(false);
        base = linesStored;
        succeeded = true;
        return;
      }
      if (HoldsOneFile(rec) && rec.Overlays(0, 0) == 0) {
        StoreFormatInPlotRecord();
        const FileFormatModel& dialog = FileFormat();
        rec.UseSecondary = TruthFlag(dialog.PlotSecondary());
        rec.AppNumName = dialog.AppendedNumericName();
        rec.AppNonNumName = dialog.AppendedNonNumericName();
        rec.HeaderLine = dialog.HeaderString();
      }
    }
    primaryType = app.settings.gPrimaryDataType;
    secondaryType = app.settings.gSecondaryDataType;
    convention = app.settings.Conventions;
    SetBusyPointer(true);
  }
}

// ------------------------------------------------------------ one file into a plot

void LoadTextFile(std::string& mode) { LoadTextFile(mode, std::string()); }

void LoadTextFile(std::string& mode, const std::string& chosenPath) {
  AppState& app = App();
  PlotStore& store = app.plots;
  DataFormatState& format = app.format;
  Settings& settings = app.settings;
  ShellState& shell = app.shell;
  const int32_t plot = store.gCurrentPlot;

  std::string path, name;
  bool isNew = false;
  if (StartsWith(mode, "File")) {
    path = mode.substr(4);
    name = FileBaseName(path);
    isNew = true;
  } else {
    path = chosenPath;
    name = std::filesystem::path(path).filename().string();  // the dialog's file title
    isNew = mode == "New";
  }
  const bool isMerge = mode == "Merge";
  const bool isOverlay = mode == "Overlay";
  if (plot < 1 || !store.IsSlot(plot) || !store.HasPointArrays(plot) ||
      !(isNew || isMerge || isOverlay) || path.empty()) {
    mode = "Error";
    return;
  }
  {
    // Opening data guards these limits with its own messages.
    const PlotRecord& r = store.gPlotData(plot);
    const int16_t k = r.Overlays(0, 0);
    if (!isNew && (r.NumFiles < 0 || r.NumFiles >= kMaxMergedFiles || k < 0 || k > kMaxOverlays ||
                   (isOverlay && k < 1))) {
      mode = "Error";
      return;
    }
  }
  if (isNew) mode = "New";

  const PlotSnapshot before = TakeSnapshot(plot);
  bool captionChanged = false;
  bool dialogsHidden = false;
  auto fail = [&] {
    RestoreSnapshot(plot, before);
    if (isOverlay) {
      // Opening data added the overlay entry for this load: take it off again.
      PlotRecord& r = store.gPlotData(plot);
      const int16_t k = r.Overlays(0, 0);
      if (k >= 1 && k <= kMaxOverlays) {
        r.Overlays(k, 0) = 0;
        r.Overlays(k, 1) = 0;
        r.Overlays(0, 0) = static_cast<int16_t>(k - 1);
      }
    }
    if (captionChanged) SetPlotCaption();
    format.gSwitchValues.assign(1, std::string());
    mode = "Error";
    SetBusyPointer(false);
    if (dialogsHidden) HideToolDialogs(false);
  };

  store.gPlotData(plot).FileName = name;

  // Parameter lines at the head of the file.
  std::string switches;
  ReadParameterLines(switches, path);
  Tagged N, T, P, primary, secondary, I, C;
  std::string F, D;
  int16_t S = 0, A = 0, L = 0, W = 0;
  ParseFormatSwitches(switches, N, T, F, D, P, primary, secondary, S, A, L, W, I, C);
  const bool furtherFiles = Int16Of(Tagged(switches)) > 0;

  const int16_t c = Int16Of(C);
  if (KnownConvention(c)) settings.Conventions = c;
  int16_t primaryKind = Int16Of(primary), secondaryKind = Int16Of(secondary);
  const int16_t inputKind = Int16Of(I), dataType = Int16Of(T);
  if (inputKind > 0 || primaryKind == 5) {
    int16_t primaryOnly = kFalse16;
    if (inputKind > 0) {
      DataTypeToKinds(inputKind, dataType, primaryKind, secondaryKind);
      primaryOnly = kTrue16;
    }
    BuildColumnMap(primaryOnly, primaryKind, secondaryKind, Int16Of(P), A, L, W, format.gColumnMap,
                   settings.Conventions);
  }
  if (dataType >= 1 && dataType <= 3) shell.gNewDataType = dataType;
  if (primaryKind >= 1 && primaryKind <= 3) settings.gPrimaryDataType = primaryKind;
  if (secondaryKind >= 1 && secondaryKind <= 5) settings.gSecondaryDataType = secondaryKind;
  if (isNew) {
    const int16_t plotType = Int16Of(N);
    if (plotType >= 1 && plotType <= 3) shell.gNewPlotType = plotType;
    settings.gFileLineAppended = A != kFalse16;
    settings.gFileNumericAppended = L != kFalse16;
    settings.gFileNonNumericAppended = W != kFalse16;
  }

  // The user confirms the format.
  format.gFormatDialogMode = 0;
  format.gTypeToChoose = true;
  format.gDataSource = path;
  HideToolDialogs(true);
  dialogsHidden = true;
  ShowFileFormatDialog();
  format.gTypeToChoose = false;
  if (format.gDialogCancelled) {
    format.gDialogCancelled = false;
    fail();
    return;
  }

  PlotRecord& r = store.gPlotData(plot);
  const FileFormatModel& dialog = FileFormat();
  r.HeaderLine = dialog.HeaderString();

  int16_t secondaryType = 0;
  if (isNew) {
    StoreFormatInPlotRecord();
    r.UseSecondary = TruthFlag(dialog.PlotSecondary());
    if (r.PrimaryDataType == 1 && r.PlotType != 3) {
      r.PlotType = 3;
      PressToolbarButton(ToolbarGroup::PlotType, 3);
    }
    r.FileNames[1] = path;
    if (r.FabricText.empty() && !F.empty()) {
      r.FabricText = F;
      SetPlotTextBox(plot, PlotTextBox::Fabric, F);
    }
    if (!r.FabricText.empty()) PressToolbarButton(ToolbarGroup::Display, 1);
    if (r.DescText.empty() && !D.empty()) {
      r.DescText = D;
      SetPlotTextBox(plot, PlotTextBox::Description, D);
    }
    if (!r.DescText.empty()) PressToolbarButton(ToolbarGroup::Display, 2);
    r.PlotTitle = "Plot " + IntText(plot) + ": " + r.FileName;
    SetPlotCaption();
    SetPlotMenus();
    secondaryType = settings.gSecondaryDataType;
  } else {
    if (isMerge) {
      const int16_t newType = shell.gNewDataType;
      std::string clash;
      if (r.DataType == 1 && (newType == 2 || newType == 3))
        clash =
            "You are trying to merge data you have indicated are lines with plane data in "
            "this plot";
      else if ((r.DataType == 2 || r.DataType == 3) && newType == 1)
        clash =
            "You are trying to merge data you have indicated are planes with line data in "
            "this plot";
      if (!clash.empty() &&
          ShowMessage(kVersionTitle,
              clash + kCrLf + "Continue anyway?" + kCrLf +
                  "(This will transform your data into the form already in this plot)",
              MsgIcon::Question, MsgButtons::OkCancel) == MsgAnswer::Cancel) {
        fail();
        return;
      }
      secondaryType = r.SecondaryDataType != 0 ? settings.gSecondaryDataType : r.SecondaryDataType;
      if (r.PointArraysFull != kFalse16) {
        Tell(kPlotFull, MsgIcon::Critical);
        fail();
        return;
      }
    } else {
      secondaryType = r.SecondaryDataType;
    }

    if (AlreadyInPlot(r, path)) {
      if (isMerge) {
        Tell("You have already plotted this file", MsgIcon::Critical);
        fail();
        return;
      }
      if (r.Overlays(0, 0) > 1 &&
          ShowMessage(kVersionTitle,
              std::string("This plot already contains data from this file. ") + kCrLf +
                  "Do you really want to include additional " + "data from the same file?",
              MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgAnswer::Cancel) {
        fail();
        return;
      }
    }
    if (isOverlay) {
      r.Overlays(r.Overlays(0, 0), 1) = shell.gNewDataType;
      r.SecondaryOverlay = 0;
      SetToolbarButtons();
      SetPlotMenus();
    }
    ++r.NumFiles;
    r.FileNames[static_cast<std::size_t>(r.NumFiles)] = path;
    r.PlotTitle += " + " + name;
    captionChanged = true;
    SetPlotCaption();
  }

  // The file itself.
  const int16_t loadType = shell.gNewDataType;
  const int16_t primaryType = settings.gPrimaryDataType;
  const int16_t convention = settings.Conventions;
  const int32_t baseBefore = isNew ? 0 : store.gPlotData(plot).NumAllRows;
  int32_t rows = baseBefore, valid = 0;
  bool ok = false;
  SetBusyPointer(true);
  LoadTextData(rows, valid, path, loadType, primaryType, secondaryType, convention, ok);
  if (!ok || !AddRows(store.gPlotData(plot), isOverlay, baseBefore, rows, valid)) {
    if (ok)
      Tell(kPlotFull, MsgIcon::Critical);
    fail();
    return;
  }

  // Further files named by the parameter lines, each into the same plot.
  if (furtherFiles) {
    PlotNewPoints(baseBefore + 1);
    const std::vector<std::string> names = format.gSwitchValues;
    for (std::size_t i = 1; i < names.size(); ++i) {
      PlotRecord& rec = store.gPlotData(plot);
      const std::string file = FileBesideData(path, names[i]);
      if (file.empty() || AlreadyInPlot(rec, file) || !FileExists(file)) continue;
      if (rec.NumFiles >= kMaxMergedFiles) break;
      const PlotSnapshot beforeFile = TakeSnapshot(plot);
      ++rec.NumFiles;
      rec.FileNames[static_cast<std::size_t>(rec.NumFiles)] = file;
      const int32_t fileBase = rec.NumAllRows;
      int32_t fileRows = fileBase, fileValid = 0;
      bool fileOk = false;
      SetBusyPointer(true);
      LoadTextData(fileRows, fileValid, file, loadType, primaryType, secondaryType, convention,
                   fileOk);
      PlotRecord& after = store.gPlotData(plot);
      if (fileOk && after.Overlays(0, 0) > 0 && after.Overlays(0, 0) <= kMaxOverlays)
        after.Overlays(after.Overlays(0, 0), 1) = loadType;
      if (!fileOk || !AddRows(after, false, fileBase, fileRows, fileValid)) {
        if (beforeFile.record.NumAllRows == 0) {
          fail();
          return;
        }
        // This file is left out; the plot keeps what it had.
        RestoreSnapshot(plot, beforeFile);
        SetBusyPointer(false);
        continue;
      }
      PlotNewPoints(fileBase + 1);
      SetBusyPointer(false);
    }
  }

  ReplotActivePlot(true);
  SetBusyPointer(false);
  format.gSwitchValues.assign(1, std::string());
  HideToolDialogs(false);
}

}  // namespace tv
