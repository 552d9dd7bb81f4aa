#include "editing/DataWindows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "data/DataKinds.h"
#include "data/PlotStore.h"
#include "data/PointArrays.h"
#include "data/PointStore.h"
#include "data/PreviewGrid.h"
#include "data/ShownPoints.h"
#include "editing/AddedData.h"
#include "editing/EditUndo.h"
#include "editing/PointEdits.h"
#include "editing/Selection.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/MessageBoxes.h"
#include "stereonet/DataPoints.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

constexpr const char* kEdited = "*";

std::string TwoDigits(int v) {
  std::string s = IntText(v);
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// The caption of the plot's window, which names the data set shown; the title
// where the window has none.
std::string PlotCaption(const PlotRecord& r, int32_t plot) {
  std::string caption = hook::PlotWindowCaption(plot);
  if (caption.empty()) caption = r.PlotTitle.empty() ? "Plot " + IntText(plot) : r.PlotTitle;
  return caption;
}

// An orientation typed into two cells, checked; nullopt when it is no
// orientation (empty, not a number, -9999, |dip| > 90, |azimuth| > 360).
std::optional<std::pair<int32_t, int32_t>> ReadOrientation(const std::string& dipText,
                                                           const std::string& azText) {
  if (dipText.empty() || azText.empty() || dipText == "-9999") return std::nullopt;
  const bool comma = DecimalIsComma();
  const std::optional<double> dip = ReadLocaleNumber(dipText, comma);
  const std::optional<double> az = ReadLocaleNumber(azText, comma);
  if (!dip || !az || std::abs(*dip) > 90 || std::abs(*az) > 360) return std::nullopt;
  return std::pair{static_cast<int32_t>(RoundHalfEven(*dip)),
                   static_cast<int32_t>(RoundHalfEven(*az))};
}

// An appended value typed into a cell; nullopt when it is no number the point
// can hold. An empty cell and -9999 are a point without the value.
std::optional<double> ReadAppended(const std::string& text, double limit) {
  if (text.empty()) return kMissing;
  const std::optional<double> v = ReadLocaleNumber(text, DecimalIsComma());
  if (!v || !std::isfinite(*v) || std::abs(*v) > limit) return std::nullopt;
  return v;
}

// A point's work-grid row plots a datum.
bool RowShown(const DataGrid& work, int32_t row) { return RowHoldsDatum(work, row); }

// Tells the user why an edit of point k was not taken, and what to type instead.
void RefuseEdit(int32_t k, const std::string& why, const std::string& instead) {
  ShowMessage(kVersionTitle, "Point " + IntText(k) + " was not changed: " + why + "\r\n" + instead,
              MsgIcon::Exclamation, MsgButtons::Ok);
}
constexpr const char* kWithoutValue = "To leave the point without it, type -9999.";

using Line = std::pair<int32_t, int32_t>;

// An appended line typed into two cells, checked as a file's appended line is
// when it is loaded; nullopt when it is no line. A plunge left empty or -9999,
// or a trend so left after a plunge of a line, is a point without the line,
// held as a loaded point without one. The point's own line, as the window
// shows it, stands as it is.
std::optional<Line> ReadAppendedLine(const std::string& plungeText, const std::string& trendText,
                                     std::optional<Line> held) {
  if (held && plungeText == IntText(held->first) && trendText == IntText(held->second)) return held;
  const bool comma = DecimalIsComma();
  const std::optional<double> plunge = ReadLocaleNumber(plungeText, comma);
  const std::optional<double> trend = ReadLocaleNumber(trendText, comma);
  const auto within = [](const std::optional<double>& v, double limit) {
    return v && std::abs(*v) <= limit;
  };
  const bool noPlunge = plungeText.empty() || plunge == kMissing;
  const bool noTrend = trendText.empty() || trend == kMissing;
  if (noPlunge || (noTrend && within(plunge, 90))) return Line{kNoLinePlunge, 0};
  if (!within(plunge, 90) || !within(trend, 360)) return std::nullopt;
  return Line{static_cast<int32_t>(RoundHalfEven(*plunge)),
              static_cast<int32_t>(RoundHalfEven(*trend))};
}

// The appended values of a grid row, read before any is stored.
struct AppendedEntries {
  std::optional<Line> line;
  std::optional<double> number;
  std::string text;
};

enum class AppendedRead { kTaken, kNoLine, kNoNumber };

// Reads the appended cells of `row` after column `col`, those the plot
// carries, for point k.
AppendedRead ReadAppendedEntries(const IGrid& grid, int32_t row, int col, const PlotRecord& r,
                                 const PointArrays& points, int32_t k, AppendedEntries& out) {
  if (r.LineAppended != kFalse16) {
    std::optional<Line> held;
    if (k <= points.appLineCapacity()) held = Line{points.gAppLineDip(k), points.gAppLineAz(k)};
    out.line = ReadAppendedLine(grid.TextMatrix(row, col + 1), grid.TextMatrix(row, col + 2), held);
    if (!out.line) return AppendedRead::kNoLine;
    col += 2;
  }
  if (r.NumericAppended != kFalse16) {
    out.number = ReadAppended(grid.TextMatrix(row, col + 1), std::numeric_limits<float>::max());
    if (!out.number) return AppendedRead::kNoNumber;
    ++col;
  }
  if (r.NonNumericAppended != kFalse16) out.text = grid.TextMatrix(row, col + 1);
  return AppendedRead::kTaken;
}

// Writes grid row `row` of the processed grid into point k of plot p. A dip
// of -9999 makes the point non-data, as does any entry on a point that held
// no datum; any other entry that is no orientation leaves a valid point as it
// was (false). A secondary pair whose dip is -9999 is a point without one.
bool WriteRowToPoint(IGrid& grid, int32_t row, int32_t p, int32_t k) {
  PlotStore& plots = App().plots;
  PlotRecord& r = plots.gPlotData(p);
  PointArrays& points = plots.Points(p);
  const std::string dipText = grid.TextMatrix(row, 1);
  const auto primary = ReadOrientation(dipText, grid.TextMatrix(row, 2));
  int col = 2;
  std::optional<std::pair<int32_t, int32_t>> secondary;
  bool secondaryMissing = false;
  if (r.SecondaryDataType > SecondaryDataType::kNone) {
    secondary = ReadOrientation(grid.TextMatrix(row, 3), grid.TextMatrix(row, 4));
    secondaryMissing = grid.TextMatrix(row, 3) == "-9999";
    col = 4;
  }
  const bool valid =
      primary && (r.SecondaryDataType == SecondaryDataType::kNone || secondary || secondaryMissing);
  const int32_t gridRow = points.gPointGridRow(k);
  DataGrid& work = plots.grdData(p);
  const bool wasData = points.gDataDip(k) != kMissing;
  if (!valid && wasData && dipText != "-9999") {
    RefuseEdit(k, "a dip or plunge lies within -90 to 90 and an azimuth within 0 to 360.",
               "To remove the point, type -9999 as its dip.");
    return false;
  }
  AppendedEntries appended;
  const AppendedRead read =
      valid ? ReadAppendedEntries(grid, row, col, r, points, k, appended) : AppendedRead::kTaken;
  if (read == AppendedRead::kNoLine) {
    RefuseEdit(k, "an appended line has a plunge within -90 to 90 and a trend within 0 to 360.",
               kWithoutValue);
    return false;
  }
  if (read == AppendedRead::kNoNumber) {
    RefuseEdit(k, "an appended value must be a number.", kWithoutValue);
    return false;
  }
  // What is typed now stands: an undo must not put the point's old values back.
  ForgetUndoOfPoint(p, k);
  const bool shownBefore = RowShown(work, gridRow);
  // The count follows the rows that plot a datum of the set shown.
  const auto recount = [&] {
    r.NumData += DataCountStep(r, points, k, shownBefore, RowShown(work, gridRow));
  };
  if (!valid) {
    points.gDataDip(k) = kMissing;
    std::string joined;
    for (int32_t c = 1; c < grid.Cols() - 1; ++c) joined += grid.TextMatrix(row, c);
    points.gPointSymbol(k) = joined;
    AddDataGridRow(work, gridRow, "ERROR", "", r.PlotType);
    recount();
    return true;
  }
  if (!wasData) {
    const int slot = primary->first < 0 && r.DataType != DataType::kLines ? 1 : 0;
    const Table2<int16_t>& symbols = App().settings.SymbolArray;
    const std::string code =
        TwoDigits(symbols(slot, 0)) + TwoDigits(symbols(slot, 1)) + TwoDigits(symbols(slot, 2));
    points.gPointSymbol(k) = code;
    points.gPointBaseSymbol(k) = code;
  }
  points.gDataDip(k) = primary->first;
  points.gDataAz(k) = primary->second;
  if (r.SecondaryDataType > SecondaryDataType::kNone && points.growSecondary(k)) {
    points.gSecDip(k) = secondary ? secondary->first : kMissing;
    points.gSecAz(k) = secondary ? secondary->second : kMissing;
  }
  if (r.LineAppended != kFalse16 && points.growAppLine(k)) {
    points.gAppLineDip(k) = appended.line->first;
    points.gAppLineAz(k) = appended.line->second;
  }
  if (r.NumericAppended != kFalse16 && points.growAppNum(k))
    points.gAppNumValue(k) = static_cast<float>(*appended.number);
  if (r.NonNumericAppended != kFalse16 && points.growAppText(k))
    points.gAppNonNumValue(k) = appended.text;

  const bool shownSecondary = r.UseSecondary != kFalse16;
  const auto plotted = shownSecondary ? secondary : primary;
  if (!plotted) {
    AddDataGridRow(work, gridRow, "", "", r.PlotType);
    recount();
    return true;
  }
  std::string plunge = IntText(plotted->first), azimuth = IntText(plotted->second);
  if (GridHoldsPoles(r)) {
    std::string polePlunge, poleTrend;
    if (PlaneToPoleText(plunge, azimuth, polePlunge, poleTrend)) {
      plunge = polePlunge;
      azimuth = poleTrend;
    }
  }
  // The plot's own projection: the write-back may come while another plot is
  // the current one.
  AddDataGridRow(work, gridRow, plunge, azimuth, r.PlotType);
  recount();
  return true;
}

// A filled new-point row becomes the next point of plot p, through the same
// entry as a point clicked in; a row that is no orientation adds nothing (false).
bool AddPointFromRow(IGrid& grid, int32_t row, int32_t p) {
  const std::string dip = grid.TextMatrix(row, 1), azimuth = grid.TextMatrix(row, 2);
  if (!ReadOrientation(dip, azimuth)) return false;
  App().plots.gCurrentPlot = p;
  AddStereoPointData(dip, azimuth);
  return true;
}

// The grid's size as the window is designed (twips); the window is 300 wider
// and 200 higher, and each load moves it 500 further left and down.
constexpr int32_t kGridWidth = 7500;
constexpr int32_t kGridHeight = 5700;
constexpr int32_t kCascadeStep = 500;

bool& ShownFlag(int kind) {
  EditState& edit = App().edit;
  return kind == kRawWindow ? edit.gRawDataShown : edit.gPlotDataShown;
}

void Show(int kind) {
  ShownFlag(kind) = true;
  hook::ShowDataWindow(kind, true);
}

// Hides the highlight of the selection unless its plot has gone meanwhile.
void HideHighlightOfSelection() {
  const AppState& app = App();
  const int32_t owner = app.edit.gSelection.empty() ? 0 : app.edit.gSelection[0];
  if (app.edit.gHighlightShown == 0) return;
  if (owner >= 1 && app.plots.IsSlot(owner) && app.plots.gPlotData(owner).SlotClosed != kFalse16)
    return;
  HighlightSelection(false);
}

void Tell(const std::string& text) {
  ShowMessage(kVersionTitle, text, MsgIcon::None, MsgButtons::Ok);
}

}  // namespace

namespace {

// Row i of the processed grid: point i's stored values, or what it is when it
// holds no datum.
void FillPointRow(IGrid& grid, const PlotRecord& r, const PointArrays& points, const DataGrid& work,
                  int32_t i) {
  for (int32_t c = 1; c < grid.Cols() - 1; ++c) grid.SetTextMatrix(i, c, "");
  grid.SetTextMatrix(i, 0, IntText(i));
  if (points.gDataDip(i) == kMissing) {
    const int32_t row = points.gPointGridRow(i);
    const bool deleted = row >= 1 && row < work.Rows() && GridNumber(work, row, 4) == kMissing;
    grid.SetTextMatrix(i, 1, deleted ? "deleted" : "non-data");
    return;
  }
  int32_t col = 1;
  auto put = [&](const std::string& text) { grid.SetTextMatrix(i, col++, text); };
  put(IntText(points.gDataDip(i)));
  put(IntText(points.gDataAz(i)));
  const bool sec = i <= points.secCapacity();
  if (r.SecondaryDataType > SecondaryDataType::kNone) {
    put(sec ? IntText(points.gSecDip(i)) : "-9999");
    put(sec ? IntText(points.gSecAz(i)) : "-9999");
  }
  if (r.LineAppended != kFalse16) {
    const bool held = i <= points.appLineCapacity();
    put(held ? IntText(points.gAppLineDip(i)) : "-9999");
    put(held ? IntText(points.gAppLineAz(i)) : "-9999");
  }
  if (r.NumericAppended != kFalse16)
    put(i <= points.appNumCapacity() ? SingleText(points.gAppNumValue(i)) : "-9999");
  if (r.NonNumericAppended != kFalse16)
    put(i <= points.appTextCapacity() ? points.gAppNonNumValue(i) : "");
}

}  // namespace

void FillPlotDataGrid(IGrid& grid, int32_t plot, int32_t count) {
  const PlotStore& plots = App().plots;
  const PlotRecord& r = plots.gPlotData(plot);
  std::vector<std::string> headings{"        ", "Dip/Plunge  ", "Azimuth  "};
  if (r.SecondaryDataType > SecondaryDataType::kNone)
    headings.insert(headings.end(), {"Sec. Dip/Pl ", "Sec Azim "});
  if (r.LineAppended != kFalse16)
    headings.insert(headings.end(), {"App.Line Plunge ", "Line Azim "});
  if (r.NumericAppended != kFalse16) headings.push_back("Numeric ");
  if (r.NonNumericAppended != kFalse16) headings.push_back("AlphaNum. ");
  headings.push_back("Edited");
  if (count <= 0) count = r.NumRows;
  const PointArrays& points = plots.Points(plot);
  count = std::min(count, points.capacity());
  grid.SetRows(1);
  grid.SetCols(static_cast<int32_t>(headings.size()));
  for (std::size_t c = 0; c < headings.size(); ++c)
    grid.SetTextMatrix(0, static_cast<int32_t>(c), headings[c]);
  const DataGrid& work = plots.grdData(plot);
  grid.SetRows(count + 2);
  for (int32_t i = 1; i <= count; ++i) FillPointRow(grid, r, points, work, i);
  grid.SetColWidth(grid.Cols() - 1, 0);
  grid.SetTextMatrix(count + 1, 0, kEdited);
}

void ViewRawData() {
  AppState& app = App();
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  DataWindowModel& w = app.edit.dataWindows[kRawWindow];
  const PreviewFill fill =
      r->FilePath.empty() ? PreviewFill::NotOpened
                          : FillFormatPreviewGrid(w.grid, r->FilePath, app.settings.gFileDelimiter,
                                                  !r->HeaderLine.empty(), 0, true);
  if (fill != PreviewFill::Filled) {
    Tell(std::string(r->FilePath.empty() ? "There is no filename associated with this data\r\n"
                                         : "") +
         "Couldn't display this data properly");
    return;
  }
  w.tag = app.plots.gCurrentPlot;
  w.caption = "Raw File data used in: " + PlotCaption(*r, w.tag);
  Show(kRawWindow);
}

void ViewPlotData(int32_t plot) {
  AppState& app = App();
  if (plot < 1 || !app.plots.IsSlot(plot) || !app.plots.HasPointArrays(plot)) return;
  DataWindowModel& w = app.edit.dataWindows[kPlotWindow];
  // A new-point row still marked holds what the user typed and has not mended
  // yet: a refill of the same plot keeps it.
  std::vector<std::string> pending;
  const int32_t oldLast = w.grid.Rows() - 1, oldMark = w.grid.Cols() - 1;
  if (w.tag == plot && oldLast >= 1 && w.grid.TextMatrix(oldLast, oldMark) == kEdited)
    for (int32_t c = 1; c < oldMark; ++c) pending.push_back(w.grid.TextMatrix(oldLast, c));
  try {
    FillPlotDataGrid(w.grid, plot, 0);
  } catch (const std::exception&) {
    Tell("Couldn't display this data properly");
    return;
  }
  const int32_t last = w.grid.Rows() - 1, mark = w.grid.Cols() - 1;
  if (!pending.empty() && mark == oldMark) {
    for (int32_t c = 1; c < mark; ++c)
      w.grid.SetTextMatrix(last, c, pending[static_cast<std::size_t>(c - 1)]);
    w.grid.SetTextMatrix(last, mark, kEdited);
  }
  w.tag = plot;
  w.caption = "Processed data in: " + PlotCaption(app.plots.gPlotData(plot), plot);
  Show(kPlotWindow);
}

void RefillPlotDataWindow(int32_t plot) {
  const EditState& edit = App().edit;
  if (edit.gPlotDataShown && edit.dataWindows[kPlotWindow].tag == plot) ViewPlotData(plot);
}

void RetitleDataWindows() {
  AppState& app = App();
  for (int kind : {kRawWindow, kPlotWindow}) {
    DataWindowModel& w = app.edit.dataWindows[kind];
    if (!ShownFlag(kind) || w.tag < 1 || !app.plots.IsSlot(w.tag)) continue;
    const std::string caption =
        (kind == kRawWindow ? "Raw File data used in: " : "Processed data in: ") +
        PlotCaption(app.plots.gPlotData(w.tag), w.tag);
    if (caption == w.caption) continue;
    w.caption = caption;
    Show(kind);
  }
}

void ActivateDataWindow(int kind) {
  if (kind == kRawWindow || kind == kPlotWindow) ShownFlag(kind) = true;
}

DataWindowPlace LoadDataWindow(int kind, int32_t mainWidth, int32_t mainTop) {
  DataWindowPlace place{0, 0, kGridWidth + 300, kGridHeight + 200};
  if (kind != kRawWindow && kind != kPlotWindow) return place;
  int32_t& cascade = App().edit.dataWindows[kind].cascade;
  place.left = mainWidth - place.width - 300 - cascade;
  place.top = mainTop + 500 + cascade;
  cascade += kCascadeStep;
  return place;
}

void HideDataWindow(int kind) {
  ShownFlag(kind) = false;
  hook::ShowDataWindow(kind, false);
}

void UnloadDataWindow(int kind) {
  AppState& app = App();
  EditState& edit = app.edit;
  HideDataWindow(kind);
  const int32_t plot = edit.dataWindows[kind].tag;
  const PlotStore& plots = app.plots;
  if (edit.gSelection[0] == plot && plots.IsSlot(plot) &&
      plots.gPlotData(plot).SlotClosed == kFalse16 && edit.gHighlightShown != 0 &&
      plots.gCurrentPlot > 0)
    HighlightSelection(false);
  edit.gNoSelectionYet = false;
}

void CloseDataWindowsOf(int32_t plot) {
  EditState& edit = App().edit;
  for (int kind : {kRawWindow, kPlotWindow}) {
    if (edit.dataWindows[kind].tag != plot) continue;
    HideDataWindow(kind);
    // What was typed there and not taken belongs to no plot that may come
    // into the slot.
    edit.dataWindows[kind].tag = 0;
  }
}

void TypeIntoCell(IGrid& grid, int32_t row, int32_t col, const std::string& text) {
  if (text.empty() || row < 1 || row >= grid.Rows() || col < 1 || col >= grid.Cols() - 1) return;
  if (grid.TextMatrix(row, col) == text) return;
  grid.SetTextMatrix(row, col, text);
  const int32_t last = grid.Cols() - 1;
  if (row == grid.Rows() - 1 &&
      (grid.TextMatrix(row, 1).empty() || grid.TextMatrix(row, 2).empty()))
    return;
  grid.SetTextMatrix(row, last, kEdited);
}

bool ValidateEditedDataCell(IGrid& grid, int32_t p) {
  PlotStore& plots = App().plots;
  if (p < 1 || !plots.IsSlot(p) || !plots.HasPointArrays(p)) return true;
  const int32_t last = grid.Cols() - 1;
  bool handled = false, newRowTaken = true;
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    if (grid.TextMatrix(row, last) != kEdited) continue;
    if (row == grid.Rows() - 1) {
      newRowTaken = AddPointFromRow(grid, row, p);
      if (!newRowTaken) continue;  // stays marked, for the user to mend
    } else if (row <= plots.Points(p).capacity() && row <= plots.gPlotData(p).NumRows) {
      if (!WriteRowToPoint(grid, row, p, row)) {
        // Refused: the row shows the point's values again, and nothing changed.
        const PlotRecord& r = plots.gPlotData(p);
        FillPointRow(grid, r, plots.Points(p), plots.grdData(p), row);
        grid.SetTextMatrix(row, last, "");
        continue;
      }
    }
    handled = true;
    grid.SetTextMatrix(row, last, "");
  }
  if (!handled) return newRowTaken;
  PlotRecord& r = plots.gPlotData(p);
  r.Changed = kTrue16;
  r.NeedsRecalc = kTrue16;
  hook::ActivatePlotWindow(p);
  hook::ReplotActivePlot(true);
  return newRowTaken;
}

GridChoice DataGridSelectionChanged(int kind, GridRange range) {
  if (range.top > range.bottom) std::swap(range.top, range.bottom);
  if (range.left > range.right) std::swap(range.left, range.right);
  bool editBox = false;
  if (kind == kPlotWindow) {
    const IGrid& grid = App().edit.dataWindows[kind].grid;
    const int32_t last = grid.Cols() - 1, newRow = grid.Rows() - 1;
    // A row chosen at its header.
    if ((range.left == 1 || range.left == last) && range.right == last) range.left = 0;
    const auto oneCell = [&range] {
      return range.top == range.bottom && range.left == range.right;
    };
    if (range.top == newRow && range.bottom == newRow) {
      HideHighlightOfSelection();
      return {range, oneCell()};
    }
    if (range.bottom == newRow && range.top < newRow) range.bottom = newRow - 1;
    editBox = oneCell();
  }
  if (range.top > 0) SelectFromGrid(kind, range.top, range.bottom);
  return {range, editBox};
}

void SelectFromGrid(int kind, int32_t firstRow, int32_t lastRow) {
  AppState& app = App();
  EditState& edit = app.edit;
  DataWindowModel& w = edit.dataWindows[kind];
  const int32_t p = w.tag;
  PlotStore& plots = app.plots;
  if (p < 1 || !plots.IsSlot(p) || !plots.HasPointArrays(p)) return;
  if (firstRow > lastRow) std::swap(firstRow, lastRow);
  const int32_t pointRows = w.grid.Rows() - 1 - (kind == kPlotWindow ? 1 : 0);
  if (pointRows < 1) return;
  lastRow = std::min(lastRow, pointRows);
  firstRow = std::max(firstRow, 1);
  if (firstRow > lastRow) {
    // Only the new-point row: the plot's selection stays, its highlight goes.
    HideHighlightOfSelection();
    return;
  }
  HideHighlightOfSelection();
  if (edit.gMarquee[6] != 0) EraseStandingMarquee();
  edit.gSelection.assign(1, p);
  const PointArrays& points = plots.Points(p);
  const DataGrid& work = plots.grdData(p);
  std::vector<int32_t> rows;
  for (int32_t r = firstRow; r <= lastRow && r <= points.capacity(); ++r) {
    const int32_t gridRow = points.gPointGridRow(r);
    if (RowHoldsDatum(work, gridRow)) rows.push_back(gridRow);
  }
  if (!rows.empty()) {
    std::sort(rows.begin(), rows.end());
    edit.gSelection.insert(edit.gSelection.end(), rows.begin(), rows.end());
    edit.gNoSelectionYet = true;
    edit.gMovingSelection = kTrue16;
    edit.marqueeFresh = false;
    hook::SetEditMenus();
    HighlightSelection(true);
  }
  const int other = kind == kRawWindow ? kPlotWindow : kRawWindow;
  const bool otherShown = other == kRawWindow ? edit.gRawDataShown : edit.gPlotDataShown;
  const DataWindowModel& o = edit.dataWindows[other];
  const int32_t rawRows = kind == kRawWindow ? w.grid.Rows() : o.grid.Rows();
  const int32_t plotRows = kind == kRawWindow ? o.grid.Rows() : w.grid.Rows();
  if (otherShown && o.tag == p && plotRows == rawRows + 1) {
    edit.gMirroringSelection = true;
    hook::SelectDataWindowRows(other, firstRow, lastRow);
    edit.gMirroringSelection = false;
  }
  hook::ActivatePlotWindow(p);
}

}  // namespace tv
