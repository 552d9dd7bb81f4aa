#include "editing/DataPaste.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "data/AppendedValues.h"
#include "data/ColumnMap.h"
#include "data/DataFormatState.h"
#include "data/DataKinds.h"
#include "data/FormatDialogModel.h"
#include "data/FormatRules.h"
#include "data/FormatSwitches.h"
#include "data/JoinQuestions.h"
#include "data/LineParser.h"
#include "data/PlotStore.h"
#include "data/PointStore.h"
#include "data/PreviewGrid.h"
#include "data/TextLoader.h"
#include "editing/ReadingStart.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kOwnTag = ";Tarvelin";
constexpr const char* kCompanionTag = ";Plumbome";
constexpr const char* kPasteSource = "PasteData";
// The switch lines stand at the head of a copy; a longer text is not searched
// for them.
constexpr std::size_t kSwitchHead = 1 << 16;

// What one paste reads its lines under.
struct PasteFormat {
  PrimaryDataType primary{};
  SecondaryDataType secondary{};
  int16_t A = kFalse16, L = kFalse16, W = kFalse16;
  int16_t convention = 1;
  ColumnMap map{};
  std::string delimiter = "\t";
  bool skipFirst = false;
  bool tagged = false;
  // Each point's two sets are exchanged as it joins the plot (ExchangeSets).
  bool exchange = false;
};

bool HasTag(const std::string& text) {
  return text.compare(0, 9, kOwnTag) == 0 || text.compare(0, 9, kCompanionTag) == 0;
}

// The switches of a tagged text, checked: a text whose switches name no data
// type, or values the program has no meaning for, is read as other text.
bool ReadSwitches(const std::string& text, PlotType& N, DataType& T, PrimaryDataType& primary,
                  SecondaryDataType& secondary, int16_t& S, int16_t& A, int16_t& L, int16_t& W,
                  int16_t& C) {
  std::string head = text.substr(0, kSwitchHead);
  std::string lines = ExtractParameterLines(head);
  Tagged tN, tT, tP, tPrimary, tSecondary, tI, tC;
  std::string fabric, description;
  S = A = L = W = kFalse16;
  ParseFormatSwitches(lines, tN, tT, fabric, description, tP, tPrimary, tSecondary, S, A, L, W, tI,
                      tC);
  auto value = [](const Tagged& t, int fallback) -> int {
    if (t.isEmpty()) return fallback;
    const auto v = t.number();
    if (!v || *v != static_cast<int>(*v)) return -1;
    return static_cast<int>(*v);
  };
  // Checked as numbers first: a value beyond 16 bits must not wrap into a code.
  const int n = value(tN, Code(PlotType::kEqualArea)), t = value(tT, -1),
            p = value(tPrimary, Code(PrimaryDataType::kAsPlotted)),
            s = value(tSecondary, Code(SecondaryDataType::kNone)), c = value(tC, 1);
  if (n < Code(PlotType::kEqualArea) || n > Code(PlotType::kRose)) return false;
  if (t < Code(DataType::kPlanes) || t > Code(DataType::kPolarLines)) return false;
  if (p != Code(PrimaryDataType::kDirections) && p != Code(PrimaryDataType::kPlanes) &&
      p != Code(PrimaryDataType::kLines) && p != Code(PrimaryDataType::kAsPlotted))
    return false;
  if (s < Code(SecondaryDataType::kNone) || s > Code(SecondaryDataType::kTrend)) return false;
  if (c < -16 || c > 16 || !IsKnownConvention(c)) return false;
  N = static_cast<PlotType>(n);
  T = static_cast<DataType>(t);
  primary = static_cast<PrimaryDataType>(p);
  secondary = static_cast<SecondaryDataType>(s);
  C = static_cast<int16_t>(c);
  return true;
}

// Whether the plot holds both sets of points described so, each as it is: a
// primary orientation of the same kind and a secondary one of the same kind.
bool HoldsAsCopied(const PlotRecord& r, PrimaryDataType primary, SecondaryDataType secondary) {
  return r.PrimaryDataType == primary && r.SecondaryDataType != SecondaryDataType::kNone &&
         !SecondaryKindsDiffer(r.SecondaryDataType, secondary);
}

// Tagged text: the switches describe it. False when the paste stops here;
// format.tagged is cleared when the text is to be read as other text. empty:
// the plot held no points before the paste, and takes the text's description.
bool SetUpTagged(const std::string& text, PlotRecord& r, PasteFormat& format, bool empty) {
  PlotType N{};
  DataType T{};
  PrimaryDataType primary{};
  SecondaryDataType secondary{};
  int16_t S = 0, A = 0, L = 0, W = 0, C = 1;
  if (!ReadSwitches(text, N, T, primary, secondary, S, A, L, W, C)) {
    format.tagged = false;
    return true;
  }
  const bool asPlotted = primary == PrimaryDataType::kAsPlotted;
  if (asPlotted) {
    // Plotted values arrive in the arrangement the plot shows.
    primary = T == DataType::kPlanes ? PrimaryDataType::kPlanes : PrimaryDataType::kLines;
    if (r.UseSecondary != kFalse16) {
      S = kTrue16;
      secondary = primary == PrimaryDataType::kPlanes ? SecondaryDataType::kPlane
                                                      : SecondaryDataType::kLine;
    }
  }
  if (empty) {
    r.PlotType = N;
    r.DataType = T;
    r.SymbolMode = SymbolMode::kPoints;
    r.PrimaryDataType = primary;
    r.SecondaryDataType = secondary;
    r.UseSecondary = S != kFalse16 ? kTrue16 : kFalse16;
    r.LineAppended = A != kFalse16 ? kTrue16 : kFalse16;
    r.NumericAppended = L != kFalse16 ? kTrue16 : kFalse16;
    r.NonNumericAppended = W != kFalse16 ? kTrue16 : kFalse16;
    r.AppNumName.clear();
    r.AppNonNumName.clear();
    hook::SetPlotCaption();
  }
  format.map = ColumnMap{};
  // The columns are those of the text, whatever of it the plot takes.
  if (asPlotted) {
    // One pair per line: the primary, and the secondary too when the plot shows it.
    BuildColumnMap(kTrue16, primary, SecondaryDataType::kNone, 0, A, L, W, format.map, C);
    if (secondary != SecondaryDataType::kNone)
      for (int slot = 0; slot < 3; ++slot)
        format.map[kSecondDipSlot + slot] = format.map[kDipSlot + slot];
  } else {
    BuildColumnMap(kFalse16, primary, secondary, 0, A, L, W, format.map, C);
    // Copied from a plot that showed the other set into a plot that cannot
    // hold both sets as they were copied: the set it showed takes the place
    // of the set this plot shows, the other the other's, as the question about
    // them says. A plot that holds them as copied keeps each as it is.
    const bool shown = r.UseSecondary != kFalse16;
    format.exchange = shown != (S != kFalse16) && secondary != SecondaryDataType::kNone &&
                      PlanesOrLines(primary) && !HoldsAsCopied(r, primary, secondary);
  }
  // The lines are read as copied; the points join as they will be held.
  format.primary = primary;
  format.secondary = secondary;
  if (!empty) {
    JoiningData data;
    data.plottedAs = T;
    data.primaryType = primary;
    data.secondaryType = secondary;
    if (format.exchange) ExchangeKinds(data.primaryType, data.secondaryType);
    data.line = A != kFalse16;
    data.number = L != kFalse16;
    data.text = W != kFalse16;
    data.showsSecondary = S != kFalse16;
    if (!AskJoinQuestions(r, data, kPasteWords)) return false;
  }
  format.convention = C;
  // The secondary columns are passed over where the plot keeps no secondary,
  // unless they become its primary.
  if (r.SecondaryDataType == SecondaryDataType::kNone && !format.exchange)
    format.secondary = SecondaryDataType::kNone;
  if (r.LineAppended == kFalse16) A = kFalse16;
  if (r.NumericAppended == kFalse16) L = kFalse16;
  if (r.NonNumericAppended == kFalse16) W = kFalse16;
  format.A = A, format.L = L, format.W = W;
  format.delimiter = "\t";
  format.skipFirst = true;
  if (text.compare(0, 9, kOwnTag) == 0) App().edit.gMovingSelection = kTrue16;
  return true;
}

// Other text: the user describes it in the data-format dialog (unless just
// confirmed there). False when the dialog was cancelled or the user declined
// to join the data to the plot. empty: the plot held no points before the
// paste, and takes the text's description.
bool SetUpOther(PlotRecord& r, PasteFormat& format, bool confirmed, bool empty) {
  AppState& app = App();
  DataFormatState& f = app.format;
  if (!confirmed) {
    SetBusyPointer(false);
    f.gFormatDialogMode = empty ? 0 : 1;
    f.gDataSource = kClipboardSource;
    f.gTypeToChoose = empty;
    hook::HideModelessDialogs(true);
    ShowFileFormatDialog();
    hook::HideModelessDialogs(false);
    f.gTypeToChoose = false;
    if (f.gDialogCancelled) {
      f.gDialogCancelled = false;
      return false;
    }
  }
  SetBusyPointer(true);
  const Settings& s = app.settings;
  if (empty) {
    if (s.gPrimaryDataType == PrimaryDataType::kDirections)
      app.plots.gNewPlotType = PlotType::kRose;
    r.PlotType = app.plots.gNewPlotType;
    r.DataType = app.plots.gNewDataType;
    r.SymbolMode = SymbolMode::kPoints;
    StoreFormatKinds(s, r);
    hook::SetPlotCaption();
  } else {
    if (!AskJoinQuestions(r, DescribedData(s), kPasteWords)) {
      SetBusyPointer(false);
      return false;
    }
  }
  format.primary = s.gPrimaryDataType;
  format.secondary = s.gSecondaryDataType;
  format.A = TruthFlag(s.gFileLineAppended);
  format.L = TruthFlag(s.gFileNumericAppended);
  format.W = TruthFlag(s.gFileNonNumericAppended);
  format.convention = s.Conventions;
  format.map = f.gColumnMap;
  format.delimiter = s.gFileDelimiter;
  format.skipFirst = FileFormat().FirstRowHeadings();
  return true;
}

// The next line of text from pos, ending at CR LF, LF or CR; false at the end.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
  if (pos >= text.size()) return false;
  const std::size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    line = text.substr(pos);
    pos = text.size();
    return true;
  }
  line = text.substr(pos, end - pos);
  pos = end + 1;
  if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  return true;
}

enum class Outcome { Read, Abandoned };

// Reads the lines of text into the plot after the rows it had before the paste;
// a reading again starts from what they had given it. notHeld: the points not
// stored, as they would have had no primary orientation.
Outcome ReadLines(const std::string& text, int32_t plot, const PasteFormat& format,
                  const PointsTally& start, LoadResults& results, int32_t& notHeld) {
  notHeld = 0;
  AppState& app = App();
  PlotStore& plots = app.plots;
  PlotRecord& r = plots.gPlotData(plot);
  RestoreTally(r, start);
  const int32_t oldRows = start.numRows;
  plots.grdData(plot).SetRows(oldRows + 1);
  // Points chosen before the paste stay chosen: the re-sort carries them along.
  std::vector<int32_t>& selection = app.edit.gSelection;
  if (selection.empty() || selection[0] != plot) {
    selection.assign(1, plot);
  } else {
    selection.erase(std::remove_if(selection.begin() + 1, selection.end(),
                                   [oldRows](int32_t row) { return row > oldRows; }),
                    selection.end());
  }

  int16_t plane = 0, trendFirst = 0, quadrant = 0;
  DecodeConvention(format.convention, plane, trendFirst, quadrant);
  ColumnMap map = format.map;
  const int16_t columns = MaxArrayValue(map);
  const bool plotSecondary = r.UseSecondary != kFalse16;
  bool decimalAsked = false;
  std::size_t pos = 0;
  std::string_view view;
  if (format.skipFirst) NextLine(text, pos, view);
  while (NextLine(text, pos, view)) {
    const bool tooLong = view.size() > LineReader::kMaxLength;
    const std::string line(tooLong ? std::string_view() : view);
    ParsedLine out;
    out.appLinePlunge = r.LineAppended != kFalse16 && format.A != kFalse16 ? "TRUE" : kNotCarried;
    out.appNumber = r.NumericAppended != kFalse16 && format.L != kFalse16 ? "TRUE" : kNotCarried;
    out.appText = r.NonNumericAppended != kFalse16 && format.W != kFalse16 ? "TRUE" : kNotCarried;
    if (tooLong)
      out.dip = "ERROR 7: unknown error";
    else
      ParseDataLine(line, out, columns, format.primary, format.secondary, plane, trendFirst,
                    quadrant, map, format.delimiter);
    if (!decimalAsked && !out.appNumber.empty() && out.appNumber[0] == 'E') {
      decimalAsked = true;
      const std::string answer = AskDecimalDelimiterAction(out.appNumber, line);
      if (answer == "ABORT") return Outcome::Abandoned;
      if (answer.empty() || answer[0] != 'E') {
        out.appNumber = answer;
        if (out.appText != kNotCarried && out.appText.find_first_of(",.") != std::string::npos &&
            IsNumeric(out.appText))
          UseRegionalSeparator(out.appText, DecimalIsComma());
      }
    }
    PrimaryDataType primary = format.primary;
    SecondaryDataType secondary = format.secondary;
    char code = '\0';
    if (format.exchange && ClassifyDataLine(out, code) == LineClass::Valid &&
        !ExchangeSets(out, primary, secondary)) {
      ++notHeld;
      continue;
    }
    int32_t row = r.NumRows;
    bool outOfMemory = false, badLine = false, badNumber = false;
    StoreDataPoint(row, out, primary, secondary, plotSecondary, outOfMemory, badLine, badNumber);
    if (outOfMemory) {
      results.outOfMemory = true;
      break;
    }
    r.NumRows = row;
    r.NumAllRows = r.NumRows;
    // Lines are told apart as a file's are: a blank line is no point, and a
    // point that lacks the set the plot shows keeps what it holds.
    const LineClass kind = ClassifyStoredLine(out, plot, row, code);
    if (kind == LineClass::Unshown) {
      ++results.unshown;
      continue;
    }
    if (kind != LineClass::Valid) {
      plots.gPointSymbol(plot, row) =
          tooLong ? std::string(view.substr(0, kMaxStoredLine)) : line.substr(0, kMaxStoredLine);
      const int32_t count = kind == LineClass::NonData ? ++results.nonData : ++results.invalid;
      if (count >= kLoadLineLimit) {
        results.limitReached = true;
        break;
      }
      continue;
    }
    ++r.NumData;
    ++results.valid;
    if (badLine) ++results.badAppendedLines;
    if (badNumber) ++results.badAppendedNumbers;
  }
  return Outcome::Read;
}

void WarnOfDecimals(int16_t suspect) {
  ShowMessage(kVersionTitle,
              std::string("Apparent decimal values entered into your Appended data ") +
                  "do not appear to use " + (suspect == 1 ? "comma " : "period ") +
                  "decimal delimiters as indicated in your Windows regional settings." + kCrLf +
                  "These may give unexpected results if used as numeric values " +
                  "in certain types of plots!" + kCrLf +
                  "[Use the Preferences dialog to set automatic conversion of such data]",
              MsgIcon::None, MsgButtons::Ok);
}

}  // namespace

bool PasteData() {
  AppState& app = App();
  PlotStore& plots = app.plots;
  const int32_t plot = plots.gCurrentPlot;
  PlotRecord* current = plots.CurrentRecord();
  if (!current || !plots.HasPointArrays(plot)) return false;
  PlotRecord& r = *current;
  // New rows follow the main rows: in a plot with overlays they would land on
  // the overlays' rows.
  if (r.Overlays(0, 0) > 0) {
    ShowMessage(kVersionTitle,
                "Data cannot be pasted into a plot that contains overlays." + std::string(kCrLf) +
                    "Paste into a new plot, or into the plot before overlaying data.",
                MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  const int32_t oldData = r.NumData;
  // A plot without points takes the description of the data pasted into it.
  const bool empty = !HoldsPoints(plot);
  const PointsTally start = TallyOf(r);
  // A paste that pastes nothing leaves nothing of itself, however it ends: the
  // description a plot without points took from it, its rows, found values,
  // caption and controls, and the selection, are as they were.
  const ReadingStart before(plot);
  const auto giveUp = [&] {
    before.GiveUp();
    return false;
  };
  bool confirmed = false;
  // Points kept without the set the plot shows are pasted, though not drawn;
  // those that would be kept without a primary orientation are not.
  LoadResults results;
  int32_t notHeld = 0;
  SecondaryDataType lacked = SecondaryDataType::kNone;
  const auto pastedNone = [&] { return r.NumData <= oldData && results.unshown == 0; };
  for (;;) {
    const Clipboard* clipboard = Platform().clipboard;
    const std::string text = clipboard ? clipboard->text() : std::string();
    if (text.empty()) return false;
    PasteFormat format;
    format.tagged = HasTag(text);
    if (format.tagged && !SetUpTagged(text, r, format, empty)) return giveUp();
    if (!format.tagged && !SetUpOther(r, format, confirmed, empty)) return giveUp();
    SetBusyPointer(true);
    // What points not held lack is the copy's secondary set; others lack the plot's.
    lacked = format.exchange ? format.secondary : r.SecondaryDataType;

    results = LoadResults();
    Outcome outcome = Outcome::Read;
    try {
      outcome = ReadLines(text, plot, format, start, results, notHeld);
    } catch (const std::exception&) {
      // The rows could not be had: what was stored stays, as when the arrays are full.
      results.outOfMemory = true;
    }
    if (outcome == Outcome::Abandoned) {
      if (pastedNone()) return giveUp();
      // The points stored so far stay; the plot is drawn with them.
      SetBusyPointer(false);
      r.NeedsRecalc = kTrue16;
      hook::ReplotActivePlot(true);
      return true;
    }
    results.numData = oldData;
    results.convention = format.convention;
    results.dataType = r.DataType;
    results.source = format.tagged ? kPasteSource : kClipboardSource;
    if (format.tagged && results.outOfMemory) results.source = kClipboardSource;
    bool retry = false;
    ReportLoadResults(results, retry);
    if (!retry && OffersFormatAgain(results)) return giveUp();
    if (!retry) break;
    confirmed = true;
  }
  SetBusyPointer(false);
  ReportPointsNotShown({results.unshown, notHeld}, results.valid + results.unshown + notHeld,
                       kPasteWords, lacked, r.PrimaryDataType);
  if (pastedNone()) return giveUp();
  if (empty) {
    if (r.NumericAppended != kFalse16) r.DecimalSuspect = CheckDecimalDelimiters(0);
    if (r.NonNumericAppended != kFalse16 && r.DecimalSuspect == 0)
      r.DecimalSuspect = CheckDecimalDelimiters(1);
    if (r.DecimalSuspect != 0 && !app.settings.ConvertDecimals) WarnOfDecimals(r.DecimalSuspect);
  }
  r.NeedsRecalc = kTrue16;
  hook::ReplotActivePlot(true);
  return true;
}

}  // namespace tv
