#include "data/TextLoader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "data/AppendedValues.h"
#include "data/ColumnMap.h"
#include "data/DataKinds.h"
#include "data/FastLines.h"
#include "data/FormatDialogModel.h"
#include "data/FormatSwitches.h"
#include "data/JoinQuestions.h"
#include "data/LineBlocks.h"
#include "data/LineParser.h"
#include "data/PlotSnapshot.h"
#include "data/PointStore.h"
#include "data/ProgressBar.h"
#include "data/WorkerPool.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/TextFields.h"
#include "platform/BusyPointer.h"
#include "platform/MessageBoxes.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

constexpr const char* kPlotFull =
    "This plot already contains the maximum no. of data allowed by your memory configuration."
    " You cannot add any more data.";
// An overlay counts its rows in 16 bits.
constexpr const char* kOverlayTooLarge =
    "You can't overlay more than 32767 lines in any one dataset.\r\n"
    "This data set cannot be plotted.";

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

}  // namespace

// ------------------------------------------------------------ the line loop

LineClass ClassifyDataLine(const ParsedLine& out, char& code) {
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

LineClass ClassifyStoredLine(const ParsedLine& stored, int32_t plot, int32_t row, char& code) {
  const LineClass kind = ClassifyDataLine(stored, code);
  // The store leaves nothing to plot of a point without the set shown.
  if (kind != LineClass::NonData || !stored.dip.empty()) return kind;
  const PlotStore& store = App().plots;
  if (!store.IsSlot(plot) || !store.HasPointArrays(plot) || row < 1 ||
      row > store.Points(plot).capacity())
    return kind;
  return store.Points(plot).gDataDip(row) != kMissing ? LineClass::Unshown : kind;
}

namespace {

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
  f.gFormatDialogMode = kDataFormatsPage;
  hook::HideModelessDialogs(true);
  ShowFileFormatDialog();
  hook::HideModelessDialogs(false);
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

namespace {

// The data-format settings become the description of a plot's data.
void StoreDescription(const AppState& app, PlotRecord& r) {
  StoreFormatKinds(app.settings, r);
  r.ColumnMap = app.format.gColumnMap;
  r.DataType = app.plots.gNewDataType;
  // Wind roses are recognised by the names of their appended columns.
  if (EqualIgnoringCase(r.AppNonNumName, "mean wind speed") && r.NonNumericAppended != kFalse16)
    r.RoseCode = RoseCodeOf(RoseType::kWindSpeed, RoseClassifMode::kUnclassified);
  if (EqualIgnoringCase(r.AppNumName, "mean wind frequency") && r.NumericAppended != kFalse16)
    r.RoseCode = RoseCodeOf(RoseType::kValue, RoseClassifMode::kUnclassified);
}

}  // namespace

void StoreFormatInPlotRecord() {
  AppState& app = App();
  PlotRecord* current = app.plots.CurrentRecord();
  if (!current) return;
  PlotRecord& r = *current;
  StoreDescription(app, r);
  r.NumFiles = 1;
  r.NumData = 0;
  r.NumRows = 0;
  r.Overlays(0, 0) = 0;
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

bool OffersFormatAgain(const LoadResults& results) {
  return results.source != "PasteData" && !results.outOfMemory &&
         (results.invalid != 0 || results.nonData != 0 || results.badAppendedNumbers != 0 ||
          results.badAppendedLines != 0) &&
         (results.limitReached || (results.valid == 0 && results.unshown == 0));
}

void ReportLoadResults(const LoadResults& results, bool& retry) {
  retry = false;
  if (results.source == "PasteData") return;

  if (results.outOfMemory) {
    const long long entered = static_cast<long long>(results.numData) + results.valid;
    Tell("An 'Out of Memory' error has been encountered after " + IntText(entered) +
             " data points have been entered in this plot." + kCrLf +
             "It is probable that you have reached the limit of either the absolute maximum "
             "number of data points (" +
             IntText(kMaxPointCapacity) +
             ") allowed or the number "
             "allowed by your memory configuration. " +
             kCrLf +
             "(If it is the latter then try restarting Tarvelin and reduce the setting at the "
             "opening screen for the maximum number of plots allowed)." +
             kCrLf + kCrLf + "We will try to proceed by truncating further data addition." + kCrLf +
             "The rest of this file has not been read.",
         MsgIcon::Critical);
    return;
  }

  if (results.invalid == 0 && results.nonData == 0 && results.badAppendedNumbers == 0 &&
      results.badAppendedLines == 0)
    return;

  if (OffersFormatAgain(results)) {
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
             (results.dataType == DataType::kPlanes ? "Planes." : "Lines."),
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

namespace {

// What the lines of one reading are read under.
struct LineFormat {
  PrimaryDataType primaryType{};
  SecondaryDataType secondaryType{};
  int16_t convention = 0;
  int16_t plane = 0, trendFirst = 0, quadrant = 0;
  int16_t fields = 0;  // the fields a line must have
  bool plotSecondary = false;
  // The appended values the file's lines hold and the plot keeps.
  bool appendedLine = false, appendedNumber = false, appendedText = false;
  // The first line is the file's heading, as the dialog of this reading says.
  bool skipHeading = false;
};

// What the lines of a reading are read under; ownDescription: the plot's
// description is the file's.
LineFormat FormatOfReading(const AppState& app, const PlotRecord& r, PrimaryDataType primaryType,
                           SecondaryDataType secondaryType, int16_t convention,
                           bool ownDescription) {
  LineFormat f;
  f.primaryType = primaryType;
  f.secondaryType = secondaryType;
  f.convention = convention;
  DecodeConvention(convention, f.plane, f.trendFirst, f.quadrant);
  f.fields = MaxArrayValue(app.format.gColumnMap);
  f.plotSecondary =
      r.Overlays(0, 0) > 0 ? FileFormat().PlotSecondary() : r.UseSecondary != kFalse16;
  f.appendedLine = r.LineAppended != kFalse16;
  f.appendedNumber = r.NumericAppended != kFalse16;
  f.appendedText = r.NonNumericAppended != kFalse16;
  f.skipHeading = app.format.gTableHeadings;
  if (!ownDescription) {
    // A merged or overlaid file's lines hold what its own format says,
    // whatever the plot's data hold.
    const Settings& s = app.settings;
    f.appendedLine = f.appendedLine && s.gFileLineAppended;
    f.appendedNumber = f.appendedNumber && s.gFileNumericAppended;
    f.appendedText = f.appendedText && s.gFileNonNumericAppended;
  }
  return f;
}

// The parser's texts for one line; a line too long to be a measurement is an
// unknown error without being parsed.
ParsedLine ParseLine(AppState& app, const PlotRecord& r, const LineFormat& f,
                     const std::string& line, bool truncated) {
  ParsedLine out;
  out.appNumber = f.appendedNumber ? "TRUE" : kNotCarried;
  out.appText = f.appendedText ? "TRUE" : kNotCarried;
  out.appLinePlunge = f.appendedLine ? "TRUE" : kNotCarried;
  if (truncated) {
    out.dip = kUnknownError;
  } else {
    ParseDataLine(line, out, f.fields, f.primaryType, f.secondaryType, f.plane, f.trendFirst,
                  f.quadrant, app.format.gColumnMap, app.settings.gFileDelimiter);
  }
  // A value the plot keeps but the file does not hold reaches the store as
  // not read: kept as missing, and no fault of the line.
  if (!f.appendedNumber && r.NumericAppended != kFalse16) out.appNumber = "TRUE";
  if (!f.appendedText && r.NonNumericAppended != kFalse16) out.appText = "TRUE";
  if (!f.appendedLine && r.LineAppended != kFalse16) out.appLinePlunge = "TRUE";
  return out;
}

// The first appended number of a file written with the foreign decimal
// separator asks what to do with it; false when the file is to be abandoned.
bool SettleForeignDecimal(ParsedLine& out, const PlotRecord& r, const std::string& line,
                          bool& asked) {
  if (asked || !StartsWith(out.appNumber, "ERROR D:")) return true;
  asked = true;
  const std::string answer = AskDecimalDelimiterAction(out.appNumber, line);
  if (answer == "ABORT") return false;
  out.appNumber = answer;
  // The text of the same line follows the number; like the parser's own
  // conversion it touches only a text that reads as a number.
  if (!StartsWith(answer, "ERROR") && r.NonNumericAppended != kFalse16 &&
      out.appText.find_first_of(",.") != std::string::npos && IsNumeric(out.appText))
    UseRegionalSeparator(out.appText, DecimalIsComma());
  return true;
}

// One reading of a file from its first line.
struct Reading {
  LoadResults results;
  int32_t linesStored = 0;
  int32_t valid = 0;
  int32_t limitNonData = 0, limitInvalid = 0;  // lines toward the limits
  bool reported = false;                       // the first invalid line was explained
  Reply reply = Reply::GoOn;
  std::optional<std::string> failure;  // what stopped the reading, as the platform says it
};

// Counts a stored line and explains the first invalid one; false when the
// reading stops here.
bool CountLine(Reading& reading, LineClass kind, char code, bool badLine, bool badNumber,
               const std::string& line, const LineFormat& f) {
  LoadResults& results = reading.results;
  if (kind == LineClass::Valid) {
    ++reading.valid;
    if (badLine) ++results.badAppendedLines;
    if (badNumber) ++results.badAppendedNumbers;
    return true;
  }
  if (kind == LineClass::Unshown) {
    ++results.unshown;
    return true;
  }
  // Only lines that could have been data count toward the limits, and only
  // while the file has shown no point: comments and blank lines never stop a
  // file, and good data are never cut off.
  const bool noPoint = reading.valid == 0 && results.unshown == 0;
  if (kind == LineClass::NonData) {
    ++results.nonData;
    if (noPoint && code == '2' && ++reading.limitNonData >= kLoadLineLimit) {
      results.limitReached = true;
      return false;
    }
    return true;
  }
  if (!reading.reported) {
    reading.reported = true;
    reading.reply = ExplainInvalidLine(code, line, reading.linesStored, f.fields, f.convention);
    if (reading.reply != Reply::GoOn) return false;
  }
  ++results.invalid;
  if (noPoint && ++reading.limitInvalid >= kLoadLineLimit) {
    results.limitReached = true;
    return false;
  }
  return true;
}

// One line through the parser and the store, counted; false when the reading
// stops here.
bool ReadOneLine(AppState& app, int32_t plot, int32_t base, const std::string& line, bool truncated,
                 const LineFormat& f, bool& decimalAsked, Reading& reading) {
  PlotStore& store = app.plots;
  const PlotRecord& r = store.gPlotData(plot);
  ParsedLine out = ParseLine(app, r, f, line, truncated);
  if (!SettleForeignDecimal(out, r, line, decimalAsked)) {
    reading.reply = Reply::Abandon;
    return false;
  }
  int32_t row = base + reading.linesStored;
  bool outOfMemory = false, badLine = false, badNumber = false;
  PrimaryDataType primary = f.primaryType;
  SecondaryDataType secondary = f.secondaryType;
  StoreDataPoint(row, out, primary, secondary, f.plotSecondary, outOfMemory, badLine, badNumber);
  if (outOfMemory) {
    reading.results.outOfMemory = true;
    return false;
  }
  ++reading.linesStored;
  char code = '\0';
  const LineClass kind = ClassifyStoredLine(out, plot, row, code);
  // A point that is no measurement keeps its line in place of a symbol.
  if (kind != LineClass::Valid && kind != LineClass::Unshown) store.gPointSymbol(plot, row) = line;
  return CountLine(reading, kind, code, badLine, badNumber, line, f);
}

// A run of plain lines, all valid points, stored at once; false when the
// arrays ran out on the way.
bool StorePlainRun(int32_t base, const FastPoint* points, int32_t count, Reading& reading) {
  int32_t row = base + reading.linesStored;
  const int32_t before = row;
  bool outOfMemory = false;
  StoreFastPoints(row, points, count, outOfMemory);
  reading.linesStored += row - before;
  reading.valid += row - before;
  if (outOfMemory) reading.results.outOfMemory = true;
  return !outOfMemory;
}

// Plain lines read ahead of the line loop: which lines of a block are plain,
// and their points. Large blocks are shared out over the worker threads.
class PlainLines {
 public:
  PlainLines(const FastLineFormat& format, int threads) : format_(format), threads_(threads) {}

  void Read(const std::vector<BlockLineReader::Line>& lines) {
    const std::size_t n = lines.size();
    points_.resize(n);
    plain_.resize(n);
    auto read = [&](std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k)
        plain_[k] = !lines[k].truncated && ReadFastLine(lines[k].text, format_, points_[k]);
    };
    constexpr std::size_t kLinesPerPart = 2048;
    if (threads_ == 1 || n < 2 * kLinesPerPart) {
      read(0, n);
      return;
    }
    if (!pool_) pool_ = std::make_unique<WorkerPool>(threads_);
    const int parts = static_cast<int>((n + kLinesPerPart - 1) / kLinesPerPart);
    pool_->Run(parts, [&](int part) {
      const std::size_t from = static_cast<std::size_t>(part) * kLinesPerPart;
      read(from, std::min(n, from + kLinesPerPart));
    });
  }
  bool plain(std::size_t k) const { return plain_[k] != 0; }
  const FastPoint* points(std::size_t k) const { return points_.data() + k; }

 private:
  const FastLineFormat& format_;
  int threads_;
  std::unique_ptr<WorkerPool> pool_;
  std::vector<FastPoint> points_;
  std::vector<unsigned char> plain_;
};

// Files from this size on show the progress of their reading, in this many steps.
constexpr double kProgressFileBytes = 4 << 20;
constexpr int32_t kProgressSteps = 1000;

// The file read one line at a time, every line through the parser and the store.
void ReadFileLineByLine(AppState& app, int32_t plot, int32_t base, const std::string& path,
                        const LineFormat& f, bool& decimalAsked, Reading& reading) {
  LineReader reader(path);
  if (!reader.isOpen()) {
    reading.failure = OpenFailureText(path);
    return;
  }
  std::string line;
  if (f.skipHeading) reader.next(line);
  bool truncated = false;
  while (reader.next(line, &truncated))
    if (!ReadOneLine(app, plot, base, line, truncated, f, decimalAsked, reading)) break;
  if (reading.reply == Reply::GoOn && reader.failed()) reading.failure = "Device I/O error";
}

// Reads the file once into the plot from point base + 1 on: every line becomes
// a point, valid or not, until the end, a limit, or the user's answer stops it.
// Runs of plain lines are read ahead and stored at once; every other line goes
// through the parser and the store in its place in the file, so that questions
// and limits come where they come line by line.
void ReadFileOnce(AppState& app, int32_t plot, int32_t base, const std::string& path,
                  const LineFormat& f, bool& decimalAsked, Reading& reading) {
  const TextLoadOptions options = app.format.loading;
  if (!options.plainLines) {
    ReadFileLineByLine(app, plot, base, path, f, decimalAsked, reading);
    return;
  }
  BlockLineReader reader(path, options.blockBytes);
  if (!reader.isOpen()) {
    reading.failure = OpenFailureText(path);
    return;
  }
  const PointFields held{f.secondaryType != SecondaryDataType::kNone, f.appendedLine,
                         f.appendedNumber, f.appendedText};
  const std::optional<FastLineFormat> fast = FastFormatOf(
      app.plots.gPlotData(plot), f.fields, f.primaryType, f.secondaryType, f.plane, f.quadrant,
      f.plotSecondary, held, app.format.gColumnMap, app.settings.gFileDelimiter, DecimalIsComma());
  std::optional<PlainLines> plain;
  if (fast) plain.emplace(*fast, options.threads);

  std::vector<BlockLineReader::Line> lines;
  std::string line;
  bool header = f.skipHeading;
  bool going = true;
  // A large file moves the progress bar a block at a time, by its bytes read.
  std::error_code sizeError;
  const auto fileBytes = static_cast<double>(std::filesystem::file_size(path, sizeError));
  std::optional<ProgressBar> bar;
  if (!sizeError && fileBytes >= kProgressFileBytes) bar.emplace(0, kProgressSteps, 0);
  double bytesRead = 0;
  while (going && reader.NextLines(lines)) {
    if (bar) {
      for (const BlockLineReader::Line& l : lines)
        bytesRead += static_cast<double>(l.text.size()) + 1;
      bar->Show(static_cast<int32_t>(std::min(1.0, bytesRead / fileBytes) * kProgressSteps));
    }
    const std::size_t first = header ? 1 : 0;
    header = false;
    if (plain) plain->Read(lines);
    std::size_t run = 0, runLength = 0;
    for (std::size_t k = first; k < lines.size() && going; ++k) {
      if (plain && plain->plain(k)) {
        if (runLength++ == 0) run = k;
        continue;
      }
      if (runLength > 0) {
        going = StorePlainRun(base, plain->points(run), static_cast<int32_t>(runLength), reading);
        runLength = 0;
        if (!going) break;
      }
      line.assign(lines[k].text);
      going = ReadOneLine(app, plot, base, line, lines[k].truncated, f, decimalAsked, reading);
    }
    if (going && runLength > 0)
      going = StorePlainRun(base, plain->points(run), static_cast<int32_t>(runLength), reading);
  }
  if (bar) bar->Hide();
  if (reading.reply == Reply::GoOn && reader.failed()) reading.failure = "Device I/O error";
}

// A merged or overlaid file joins a plot without points as the file it was
// opened from would make it: the plot takes the file's description.
void TakeFileDescription(AppState& app, PlotRecord& r) {
  StoreDescription(app, r);
  const FileFormatModel& dialog = FileFormat();
  r.UseSecondary = TruthFlag(dialog.PlotSecondary());
  r.HeaderLine = dialog.HeaderString();
  if (r.PrimaryDataType == PrimaryDataType::kDirections && r.PlotType != PlotType::kRose) {
    r.PlotType = PlotType::kRose;
    hook::PressToolbarButton(ToolbarGroup::PlotType, Code(PlotType::kRose));
  }
}

// Whether a file overlaid is drawn by its secondary orientation, as the format
// dialog of this reading chose.
bool OverlaidBySecondary(FileJoin join) {
  return join == FileJoin::kOverlay && FileFormat().PlotSecondary();
}

const JoinWords& WordsOf(FileJoin join) {
  if (join == FileJoin::kNewPlot) return kLoadWords;
  return join == FileJoin::kOverlay ? kOverlayWords : kMergeWords;
}

// A file's data as the format dialog of this reading describes them.
JoiningData FileData(const AppState& app, FileJoin join) {
  JoiningData data = DescribedData(app.settings);
  data.plottedAs = app.plots.gNewDataType;
  data.overlaidBySecondary = OverlaidBySecondary(join);
  return data;
}

// Every reading of a file passes here before any of its points is stored, a
// retried one as the first: a plot that held no points before the file takes
// the description the reading was confirmed with; any other keeps its own,
// and the user is asked what joining it changes of the file's data (kindAsked:
// the kind was asked about already). False when the user declined.
bool JoinReading(AppState& app, int32_t plot, FileJoin join, bool takesDescription, bool retried,
                 bool kindAsked) {
  PlotRecord& r = app.plots.gPlotData(plot);
  if (takesDescription) {
    // A new plot took its description as it was set up.
    if (join == FileJoin::kNewPlot && !retried) return true;
    if (join != FileJoin::kNewPlot) {
      TakeFileDescription(app, r);
    } else {
      StoreFormatInPlotRecord();
      const FileFormatModel& dialog = FileFormat();
      r.UseSecondary = TruthFlag(dialog.PlotSecondary());
      r.AppNumName = dialog.AppendedNumericName();
      r.AppNonNumName = dialog.AppendedNonNumericName();
      r.HeaderLine = dialog.HeaderString();
    }
    // The caption names the data the plot now holds, not those it was made for.
    hook::SetPlotCaption();
    return true;
  }
  return AskJoinQuestions(r, FileData(app, join), WordsOf(join), kindAsked);
}

// Tells how many points of a reading the plot keeps without the set it draws.
void ReportUnshown(const PlotRecord& r, const LoadResults& results, FileJoin join,
                   PrimaryDataType primaryType, SecondaryDataType secondaryType) {
  PointsNotShown points;
  points.unshown = results.unshown;
  // Main points are held as the plot's kinds; an overlay's as its file's.
  const bool main = r.Overlays(0, 0) == 0;
  ReportPointsNotShown(points, results.valid + results.unshown, WordsOf(join),
                       main ? r.SecondaryDataType : secondaryType,
                       main ? r.PrimaryDataType : primaryType);
}

}  // namespace

void LoadTextData(int32_t& base, int32_t& valid, const std::string& path, DataType dataType,
                  PrimaryDataType primaryType, SecondaryDataType secondaryType, int16_t convention,
                  FileJoin join, bool& succeeded, bool kindAsked) {
  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  succeeded = false;
  valid = 0;
  if (plot < 1 || !store.IsSlot(plot) || !store.HasPointArrays(plot) || base < 0 ||
      base >= INT32_MAX)
    return;

  const bool takesDescription = join == FileJoin::kNewPlot || !HoldsPoints(plot);
  // Every reading starts from the found values the plot had before this file.
  const PointsTally start = TallyOf(store.gPlotData(plot));
  bool decimalAsked = false;
  for (bool retried = false;; retried = true) {
    if (!JoinReading(app, plot, join, takesDescription, retried, kindAsked && !retried)) {
      SetBusyPointer(false);
      return;
    }
    // A secondary orientation is read only where the plot keeps one, or the
    // overlay draws it.
    const bool secondaryKept = takesDescription || OverlaidBySecondary(join) ||
                               store.gPlotData(plot).SecondaryDataType != SecondaryDataType::kNone;
    Reading reading;
    try {
      store.grdData(plot).SetRows(base + 1);
      RestoreTally(store.gPlotData(plot), start);
      const LineFormat format = FormatOfReading(
          app, store.gPlotData(plot), primaryType,
          secondaryKept ? secondaryType : SecondaryDataType::kNone, convention, takesDescription);
      ReadFileOnce(app, plot, base, path, format, decimalAsked, reading);
    } catch (const std::bad_alloc&) {
      reading.failure = "Out of memory";
    } catch (const std::exception& e) {
      reading.failure = e.what();
    }
    valid = reading.valid;
    if (reading.failure) {
      SetBusyPointer(false);
      ReportReadFailure(*reading.failure, valid);
      return;
    }
    if (reading.reply == Reply::Abandon) {
      SetBusyPointer(false);
      return;
    }

    PlotRecord& rec = store.gPlotData(plot);
    if (reading.reply == Reply::Retry) {
      if (!ConfirmFormatAgain(path)) {
        if (rec.NumFiles > 0) --rec.NumFiles;
        SetBusyPointer(false);
        return;
      }
    } else {
      LoadResults& results = reading.results;
      results.numData = rec.NumData;
      results.convention = convention;
      results.dataType = dataType;
      results.source = path;
      results.valid = valid;
      bool retry = false;
      ReportLoadResults(results, retry);
      // The format offered again after a reading that plotted nothing, and
      // cancelled: a file joining a plot is given up, as a paste or a table
      // is. A file opened as a new plot keeps its rows to be looked at.
      if (!retry && join != FileJoin::kNewPlot && OffersFormatAgain(results)) {
        SetBusyPointer(false);
        return;
      }
      if (!retry) {
        SetBusyPointer(false);
        ReportUnshown(rec, results, join, primaryType, secondaryType);
        base = reading.linesStored;
        succeeded = true;
        return;
      }
    }
    // The next reading follows the format the user has just confirmed.
    primaryType = app.settings.gPrimaryDataType;
    secondaryType = app.settings.gSecondaryDataType;
    convention = app.settings.Conventions;
    SetBusyPointer(true);
  }
}

// ------------------------------------------------------------ one file into a plot

namespace {

// What a file's parameter lines give the plot itself.
struct FileTexts {
  std::string fabric, description;
  bool furtherFiles = false;  // "X" switches name more files to load
};

// Applies the parameter lines at the head of a file to the data-format
// settings: conventions, data kinds (and the column map they imply), the plot
// and data types, and for a new plot the appended columns.
FileTexts ApplyParameterLines(AppState& app, const std::string& path, bool isNew) {
  Settings& settings = app.settings;
  std::string switches;
  ReadParameterLines(switches, path);
  Tagged N, T, P, primary, secondary, I, C;
  FileTexts texts;
  int16_t S = 0, A = 0, L = 0, W = 0;
  ParseFormatSwitches(switches, N, T, texts.fabric, texts.description, P, primary, secondary, S, A,
                      L, W, I, C);
  texts.furtherFiles = Int16Of(Tagged(switches)) > 0;

  const int16_t c = Int16Of(C);
  if (IsKnownConvention(c)) settings.Conventions = c;
  // Switch values are checked against the codes' ranges before they are taken.
  auto primaryKind = static_cast<PrimaryDataType>(Int16Of(primary));
  auto secondaryKind = static_cast<SecondaryDataType>(Int16Of(secondary));
  const auto inputKind = static_cast<InputKind>(Int16Of(I));
  const auto dataType = static_cast<DataType>(Int16Of(T));
  if (Code(inputKind) > 0 || primaryKind == PrimaryDataType::kAsPlotted) {
    int16_t primaryOnly = kFalse16;
    if (Code(inputKind) > 0) {
      DataTypeToKinds(inputKind, dataType, primaryKind, secondaryKind);
      primaryOnly = kTrue16;
    }
    BuildColumnMap(primaryOnly, primaryKind, secondaryKind, Int16Of(P), A, L, W,
                   app.format.gColumnMap, settings.Conventions);
  }
  if (dataType >= DataType::kPlanes && dataType <= DataType::kPolarLines)
    app.plots.gNewDataType = dataType;
  if (primaryKind >= PrimaryDataType::kDirections && primaryKind <= PrimaryDataType::kLines)
    settings.gPrimaryDataType = primaryKind;
  if (secondaryKind >= SecondaryDataType::kPitch && secondaryKind <= SecondaryDataType::kTrend)
    settings.gSecondaryDataType = secondaryKind;
  if (isNew) {
    const auto plotType = static_cast<PlotType>(Int16Of(N));
    if (plotType >= PlotType::kEqualArea && plotType <= PlotType::kRose)
      app.plots.gNewPlotType = plotType;
    settings.gFileLineAppended = A != kFalse16;
    settings.gFileNumericAppended = L != kFalse16;
    settings.gFileNonNumericAppended = W != kFalse16;
  }
  return texts;
}

// The user confirms the format of a new data set; false when cancelled.
bool ConfirmFormat(DataFormatState& format, const std::string& path) {
  format.gFormatDialogMode = kPlotAsPage;
  format.gTypeToChoose = true;
  format.gDataSource = path;
  ShowFileFormatDialog();
  format.gTypeToChoose = false;
  if (format.gDialogCancelled) {
    format.gDialogCancelled = false;
    return false;
  }
  return true;
}

// A new plot takes the confirmed format, the file's texts and its title; a
// plot of directions becomes a rose.
void SetUpNewPlot(AppState& app, int32_t plot, const std::string& path, const FileTexts& texts) {
  PlotRecord& r = app.plots.gPlotData(plot);
  StoreFormatInPlotRecord();
  r.UseSecondary = TruthFlag(FileFormat().PlotSecondary());
  if (r.PrimaryDataType == PrimaryDataType::kDirections && r.PlotType != PlotType::kRose) {
    r.PlotType = PlotType::kRose;
    hook::PressToolbarButton(ToolbarGroup::PlotType, Code(PlotType::kRose));
  }
  r.FileNames[1] = path;
  if (r.FabricText.empty() && !texts.fabric.empty()) {
    r.FabricText = texts.fabric;
    hook::SetPlotTextBox(plot, PlotTextBox::Fabric, texts.fabric);
  }
  if (!r.FabricText.empty()) hook::PressToolbarButton(ToolbarGroup::Display, 1);
  if (r.DescText.empty() && !texts.description.empty()) {
    r.DescText = texts.description;
    hook::SetPlotTextBox(plot, PlotTextBox::Description, texts.description);
  }
  if (!r.DescText.empty()) hook::PressToolbarButton(ToolbarGroup::Display, 2);
  r.PlotTitle = "Plot " + IntText(plot) + ": " + r.FileName;
  hook::SetPlotCaption();
  hook::SetPlotMenus();
}

// A merged or overlaid file joins the plot's files and title. False, with the
// user told why, when it cannot. What joining the plot changes of the file's
// data is asked as each reading of the file starts.
bool JoinExistingPlot(AppState& app, int32_t plot, const std::string& path, const std::string& name,
                      bool isMerge) {
  PlotRecord& r = app.plots.gPlotData(plot);
  if (isMerge && r.PointArraysFull != kFalse16) {
    Tell(kPlotFull, MsgIcon::Critical);
    return false;
  }

  if (AlreadyInPlot(r, path)) {
    if (isMerge) {
      Tell("You have already plotted this file", MsgIcon::Critical);
      return false;
    }
    if (r.Overlays(0, 0) > 1 &&
        ShowMessage(kVersionTitle,
                    std::string("This plot already contains data from this file. ") + kCrLf +
                        "Do you really want to include additional " + "data from the same file?",
                    MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgAnswer::Cancel)
      return false;
  }
  if (!isMerge) {
    r.Overlays(r.Overlays(0, 0), 1) = Code(app.plots.gNewDataType);
    r.SecondaryOverlay = 0;
    hook::SetToolbarButtons();
    hook::SetPlotMenus();
  }
  ++r.NumFiles;
  r.FileNames[static_cast<std::size_t>(r.NumFiles)] = path;
  r.PlotTitle += " + " + name;
  return true;
}

// What the files of one load are read as.
struct LoadKinds {
  DataType dataType;
  PrimaryDataType primaryType;
  SecondaryDataType secondaryType;
  int16_t convention;
};

// Loads the further files a data file names into the same plot, joining it as
// `join`, each file read added to `read`. A file that fails is left out; false
// when the first data of the plot fail (the whole load then fails).
bool LoadFurtherFiles(AppState& app, int32_t plot, const std::string& path, const LoadKinds& k,
                      FileJoin join, std::vector<std::string>& read) {
  PlotStore& store = app.plots;
  const std::vector<std::string> names = app.format.gSwitchValues;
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
    LoadTextData(fileRows, fileValid, file, k.dataType, k.primaryType, k.secondaryType,
                 k.convention, join, fileOk);
    PlotRecord& after = store.gPlotData(plot);
    if (fileOk && after.Overlays(0, 0) > 0 && after.Overlays(0, 0) <= kMaxOverlays)
      after.Overlays(after.Overlays(0, 0), 1) = Code(k.dataType);
    if (!fileOk || !AddRows(after, false, fileBase, fileRows, fileValid)) {
      if (fileOk) Tell(kOverlayTooLarge, MsgIcon::Critical);
      if (beforeFile.record.NumAllRows == 0) return false;
      // This file is left out; the plot keeps what it had.
      RestoreSnapshot(plot, beforeFile);
      SetBusyPointer(false);
      continue;
    }
    read.push_back(file);
    hook::PlotNewPoints(fileBase + 1);
    SetBusyPointer(false);
  }
  return true;
}

// Whether the plot can take a load of this kind; opening data guards the
// limits of merges and overlays with its own messages.
bool CanTakeLoad(const PlotStore& store, int32_t plot, bool isNew, bool isOverlay) {
  if (plot < 1 || !store.IsSlot(plot) || !store.HasPointArrays(plot)) return false;
  if (isNew) return true;
  const PlotRecord& r = store.gPlotData(plot);
  const int16_t k = r.Overlays(0, 0);
  return r.NumFiles >= 0 && r.NumFiles < kMaxMergedFiles && k >= 0 && k <= kMaxOverlays &&
         (!isOverlay || k >= 1);
}

// What a load has changed beyond the plot's own state, to be undone on failure.
struct LoadChanges {
  bool overlayAdded = false;  // opening data added the overlay entry for this load
  bool dialogsHidden = false;
};

// Puts the plot back as it was before the load and ends the load's showing.
void UndoLoad(AppState& app, int32_t plot, const PlotSnapshot& before, const LoadChanges& changes) {
  PlotSnapshot undone = before;
  if (changes.overlayAdded) {
    PlotRecord& r = undone.record;
    const int16_t k = r.Overlays(0, 0);
    if (k >= 1 && k <= kMaxOverlays) {
      r.Overlays(k, 0) = 0;
      r.Overlays(k, 1) = 0;
      r.Overlays(0, 0) = static_cast<int16_t>(k - 1);
    }
  }
  RestoreSnapshot(plot, undone);
  app.format.gSwitchValues.assign(1, std::string());
  SetBusyPointer(false);
  if (changes.dialogsHidden) hook::HideModelessDialogs(false);
}

}  // namespace

OpenResult LoadTextFile(OpenMode mode, const std::string& path) {
  AppState& app = App();
  PlotStore& store = app.plots;
  DataFormatState& format = app.format;
  const int32_t plot = store.gCurrentPlot;

  // A text file names its plot without its extension, whether it came from the
  // Open dialog, the command line or the recent files.
  const std::string name = FileBaseName(path);
  const bool isNew = mode == OpenMode::kNew || mode == OpenMode::kFile;
  const bool isMerge = mode == OpenMode::kMerge;
  const bool isOverlay = mode == OpenMode::kOverlay;
  if (!(isNew || isMerge || isOverlay) || path.empty() ||
      !CanTakeLoad(store, plot, isNew, isOverlay))
    return OpenResult::kFailed;

  const PlotSnapshot before = TakeSnapshot(plot);
  LoadChanges changes;
  changes.overlayAdded = isOverlay;
  auto fail = [&](OpenResult result = OpenResult::kFailed) {
    UndoLoad(app, plot, before, changes);
    return result;
  };

  store.gPlotData(plot).FileName = name;
  const FileTexts texts = ApplyParameterLines(app, path, isNew);

  hook::HideModelessDialogs(true);
  changes.dialogsHidden = true;
  if (!ConfirmFormat(format, path)) return fail(OpenResult::kCancelled);

  const FileJoin join = isNew     ? FileJoin::kNewPlot
                        : isMerge ? FileJoin::kMerge
                                  : FileJoin::kOverlay;
  // The kind of the data is asked about before the plot is checked for room
  // and for the file.
  const bool kindAsked = !isNew && HoldsPoints(plot);
  if (isNew) {
    // The heading belongs to the plot's own file.
    store.gPlotData(plot).HeaderLine = FileFormat().HeaderString();
    SetUpNewPlot(app, plot, path, texts);
  } else {
    if (kindAsked && !AskKindQuestion(store.gPlotData(plot), FileData(app, join), WordsOf(join)))
      return fail();
    if (!JoinExistingPlot(app, plot, path, name, isMerge)) return fail();
    hook::SetPlotCaption();
  }

  // The file itself, read as its own format says.
  const LoadKinds kinds{app.plots.gNewDataType, app.settings.gPrimaryDataType,
                        app.settings.gSecondaryDataType, app.settings.Conventions};
  const int32_t baseBefore = isNew ? 0 : store.gPlotData(plot).NumAllRows;
  int32_t rows = baseBefore, valid = 0;
  bool ok = false;
  SetBusyPointer(true);
  LoadTextData(rows, valid, path, kinds.dataType, kinds.primaryType, kinds.secondaryType,
               kinds.convention, join, ok, kindAsked);
  if (!ok || !AddRows(store.gPlotData(plot), isOverlay, baseBefore, rows, valid)) {
    if (ok) Tell(kOverlayTooLarge, MsgIcon::Critical);
    return fail();
  }
  if (isOverlay) {
    PlotRecord& r = store.gPlotData(plot);
    r.OverlayBySecondary[static_cast<std::size_t>(r.Overlays(0, 0))] =
        TruthFlag(OverlaidBySecondary(join));
  }

  std::vector<std::string> read{path};
  if (texts.furtherFiles) {
    hook::PlotNewPoints(baseBefore + 1);
    if (!LoadFurtherFiles(app, plot, path, kinds,
                          join == FileJoin::kOverlay ? FileJoin::kOverlay : FileJoin::kMerge, read))
      return fail();
  }
  for (std::string& file : read) store.DataFilesRead(plot).push_back({std::move(file), isOverlay});
  // Joined to the plot, the file's points make a data set no single file
  // holds until the plot is saved.
  if (!isNew) store.gPlotData(plot).Changed = kTrue16;

  hook::ReplotActivePlot(true);
  SetBusyPointer(false);
  format.gSwitchValues.assign(1, std::string());
  hook::HideModelessDialogs(false);
  return OpenResult::kOpened;
}

}  // namespace tv
