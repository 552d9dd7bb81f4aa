#include "mapinfo/TableImport.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "AppState.h"
#include "Hooks.h"
#include "data/AppendedValues.h"
#include "data/ColumnMap.h"
#include "data/FormatDialogModel.h"
#include "data/JoinQuestions.h"
#include "data/LineParser.h"
#include "data/OpenPlot.h"
#include "data/PointStore.h"
#include "data/PreviewGrid.h"
#include "data/ShownPoints.h"
#include "data/TextLoader.h"
#include "editing/ReadingStart.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "mapinfo/GisText.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/TableDialog.h"
#include "platform/BusyPointer.h"
#include "platform/GisAutomation.h"
#include "platform/MessageBoxes.h"
#include "replot/Replot.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kPastingText = "Please wait - pasting MapInfo Table";
// Records in a row that cannot be fetched before the table is taken to have ended.
constexpr int32_t kMaxUnfetchedRun = 1000;

GisApplication* Gis() { return App().mapinfo.gMIApp.get(); }

void TellSettingsProblem(const std::string& first, const std::string& table) {
  ShowMessage(kVersionTitle, first + table + kCrLf + "Please check your settings",
              MsgIcon::Exclamation, MsgButtons::Ok);
}

// Where the rows of one import come from and where their pairs go.
struct RowSource {
  std::string table;
  MIColumnSlots columns;
  std::shared_ptr<MITarLink> link;  // null: the rows are not linked
};

// What one import counts; kept across the passes of a retry.
struct RowCounts {
  int32_t invalid = 0;
  int32_t nonData = 0;
  int32_t badNumbers = 0;
  int32_t badLines = 0;
  int32_t unshown = 0;  // points kept without the set the plot shows
  bool outOfMemory = false;
  bool limitReached = false;
  bool drawn = false;  // points were drawn on the picture as they were read
};

// A table's import as it started: given up at any of its dialogs or
// questions, refused, or ended before a reading was whole, it leaves the plot
// as a paste does, and the links as they were. An import that links the plot
// gives it a new link and leaves the one it had alone; one that reads into
// the plot's own link keeps that link's row pairs too (`ownLink`).
class ImportStart {
 public:
  ImportStart(int32_t plot, bool ownLink) : reading_(plot), links_(App().mapinfo.gMITarLinks) {
    if (!ownLink) return;
    if (std::shared_ptr<MITarLink> link = links_.Item(IntText(plot))) linkBefore_ = {link, *link};
  }
  void GiveUp() const {
    App().mapinfo.gMITarLinks = links_;
    if (linkBefore_.first) *linkBefore_.first = linkBefore_.second;
    reading_.GiveUp();
  }

 private:
  ReadingStart reading_;
  MITarLinks links_;
  std::pair<std::shared_ptr<MITarLink>, MITarLink> linkBefore_;
};

// The slot values of the current record; false when a value could not be had.
bool FetchSlotValues(GisApplication& gis, const RowSource& source, int32_t columnCount,
                     ColumnMap& values) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    // A slot is read when its column is one the table has, whatever its index.
    const int32_t column = SlotColumn(source.columns[k]);
    if (column < 1 || column > columnCount) {
      values[k] = Tagged(std::string());
      continue;
    }
    std::optional<std::string> value = gis.Eval(source.table + ".Col(" + IntText(column) + ")");
    if (!value) return false;
    values[k] = Tagged(std::move(*value));
  }
  return true;
}

// The marker of an appended value: read only when the format and the plot both carry it.
std::string Marker(int16_t format, int16_t plot) {
  return format != kFalse16 && plot != kFalse16 ? "TRUE" : kNotCarried;
}

// Draws a stored point at once and shows the count, so the plot fills as the
// table is read; the full replot follows at the end.
void ShowNewPoint(int32_t plot, int32_t row, int32_t numData) {
  if (Surface* picture = PlotPicture(plot))
    PlotDataPoint(*picture, plot, App().plots.gPointGridRow(plot, row), false);
  hook::SetCountLabel(plot, IntText(numData));
}

// One pass over the table's records into the plot from its start counts on.
void ReadRecords(GisApplication& gis, int32_t plot, const RowSource& source, int32_t rowCount,
                 int32_t columnCount, PrimaryDataType primaryType, SecondaryDataType secondaryType,
                 const int16_t appended[3], RowCounts& counts) {
  AppState& app = App();
  PlotStore& store = app.plots;
  int16_t plane = 0, trendFirst = 0, quadrant = 0;
  DecodeConvention(app.settings.Conventions, plane, trendFirst, quadrant);
  ColumnMap values;
  int32_t unfetched = 0;
  for (int32_t i = 1; i <= rowCount; ++i) {
    // A record that cannot be fetched is skipped, never read as the one before.
    // The row count is the GIS's claim: the table has ended where the GIS says
    // so, or where a long run of records cannot be fetched.
    if (!gis.Do("Fetch Rec " + IntText(i) + " From " + source.table)) {
      if (gis.LastErrorCode() > 0) gis.SetLastErrorCode(0);
      if (++unfetched >= kMaxUnfetchedRun ||
          gis.Eval("EOT(" + source.table + ")").value_or(std::string()) == "T")
        return;
      continue;
    }
    unfetched = 0;
    PlotRecord& r = store.gPlotData(plot);
    ParsedLine out;
    out.appNumber = Marker(appended[1], r.NumericAppended);
    out.appText = Marker(appended[2], r.NonNumericAppended);
    out.appLinePlunge = Marker(appended[0], r.LineAppended);
    if (!FetchSlotValues(gis, source, columnCount, values)) continue;
    ParseDataLine(std::string(), out, kPreSplitFields, primaryType, secondaryType, plane,
                  trendFirst, quadrant, values, "\t");

    bool outOfMemory = false, badLine = false, badNumber = false;
    PrimaryDataType primary = primaryType;
    SecondaryDataType secondary = secondaryType;
    StoreDataPoint(r.NumRows, out, primary, secondary, r.UseSecondary != kFalse16, outOfMemory,
                   badLine, badNumber);
    if (outOfMemory) {
      counts.outOfMemory = true;
      return;
    }
    if (source.link) (void)source.link->AddRow(i, r.NumRows);
    const PointArrays& points = store.Points(plot);
    if (MainPointHoldsShownSet(r, points, r.NumRows)) {
      ++r.NumData;
      if (badLine) ++counts.badLines;
      if (badNumber) ++counts.badNumbers;
      ShowNewPoint(plot, r.NumRows, r.NumData);
      counts.drawn = true;
      continue;
    }
    // A measurement without the set the plot shows is kept, neither drawn nor counted.
    if (points.gDataDip(r.NumRows) != kMissing) {
      ++counts.unshown;
      continue;
    }
    store.gPointSymbol(plot, r.NumRows) = "";
    // The seventh character is the parser's code: "/", "1" and "2" are not data.
    const char code = out.dip.size() > 6 ? out.dip[6] : '\0';
    if (code > '2')
      ++counts.invalid;
    else
      ++counts.nonData;
    if (counts.invalid >= kLoadLineLimit || counts.nonData >= kLoadLineLimit) {
      counts.limitReached = true;
      return;
    }
  }
}

// Each reading of a table into a plot with points, a retried one as the first,
// asks what joining the plot changes of the table's data, described as the
// format dialog confirmed; false when the user declined.
bool AskTableJoin(const PlotRecord& r) {
  const AppState& app = App();
  JoiningData data = DescribedData(app.settings);
  data.plottedAs = app.plots.gNewDataType;
  return AskJoinQuestions(r, data, kTableWords);
}

// The rows of the source into the current plot, with the load report and its
// retry; `start`: the import as it started, put back when it is given up.
void PasteRows(RowSource source, bool columnsFromDialog, const ImportStart& start) {
  AppState& app = App();
  PlotStore& store = app.plots;
  GisApplication* gis = Gis();
  const int32_t plot = store.gCurrentPlot;
  if (!gis || !store.CurrentRecord() || !store.HasPointArrays(plot)) {
    start.GiveUp();
    return;
  }
  // The name goes into every statement below.
  if (!IsGisIdentifier(source.table)) {
    TellSettingsProblem("Couldn't get information from ", source.table);
    start.GiveUp();
    return;
  }
  const int32_t startData = store.gPlotData(plot).NumData;
  const int32_t startRows = store.gPlotData(plot).NumRows;
  const PointsTally tally = TallyOf(store.gPlotData(plot));
  const std::string sourceName = kMapInfoSourcePrefix + source.table;
  RowCounts counts;
  // Given up, the plot is drawn again without the points drawn as they were read.
  const auto giveUp = [&] {
    start.GiveUp();
    if (counts.drawn) ReplotActivePlot(false);
  };
  // Each reading starts from the rows and counts the plot had before the table.
  const auto rewind = [&] {
    RestoreTally(store.gPlotData(plot), tally);
    store.grdData(plot).SetRows(startRows + 1);
    if (source.link) source.link->ClearRows();
  };
  for (;;) {
    std::optional<std::string> rows = gis->Eval("TableInfo(" + source.table + ",8)");
    std::optional<std::string> columns = gis->Eval("TableInfo(" + source.table + ",4)");
    if (!rows || !columns) {
      TellSettingsProblem("Couldn't get information from ", source.table);
      giveUp();
      return;
    }
    const int32_t rowCount = AnswerNumber(rows);
    const int32_t columnCount = std::clamp(AnswerNumber(columns), 0, kMaxTableColumns);
    rewind();
    app.edit.gSelection.assign(1, plot);
    if (!gis->Do("Fetch First From " + source.table)) {
      TellSettingsProblem("Couldn't fetch the first row of ", source.table);
      giveUp();
      return;
    }
    SetBusyPointer(true);
    SetMIStatusText(kPastingText);
    // The counters go on from an earlier pass; whether this one stopped early, and
    // the points it kept unshown, are its own.
    counts.limitReached = false;
    counts.unshown = 0;
    const Settings& s = app.settings;
    const int16_t appended[3] = {TruthFlag(s.gFileLineAppended), TruthFlag(s.gFileNumericAppended),
                                 TruthFlag(s.gFileNonNumericAppended)};
    try {
      ReadRecords(*gis, plot, source, rowCount, columnCount, s.gPrimaryDataType,
                  s.gSecondaryDataType, appended, counts);
    } catch (const std::bad_alloc&) {
      counts.outOfMemory = true;
    }
    LoadResults results;
    results.numData = startData;
    results.valid = store.gPlotData(plot).NumData - startData;
    results.convention = s.Conventions;
    results.dataType = app.plots.gNewDataType;
    results.source = sourceName;
    results.outOfMemory = counts.outOfMemory;
    results.limitReached = counts.limitReached;
    results.invalid = counts.invalid;
    results.nonData = counts.nonData;
    results.badAppendedNumbers = counts.badNumbers;
    results.badAppendedLines = counts.badLines;
    results.unshown = counts.unshown;
    bool retry = false;
    SetBusyPointer(false);
    ReportLoadResults(results, retry);
    SetMIStatusText("");
    // The format offered again after a reading that plotted nothing and
    // cancelled: the table is given up, as a paste is.
    if (!retry && OffersFormatAgain(results)) {
      giveUp();
      return;
    }
    if (!retry) {
      const PlotRecord& r = store.gPlotData(plot);
      PointsNotShown points;
      points.unshown = counts.unshown;
      ReportPointsNotShown(points, results.valid + counts.unshown, kTableWords, r.SecondaryDataType,
                           r.PrimaryDataType);
      break;
    }
    if (startData == 0 && startRows == 0) {
      StorePlotFormatSettings();
    } else if (!AskTableJoin(store.gPlotData(plot))) {
      giveUp();
      return;
    }
    // The columns just confirmed are the ones read again.
    if (columnsFromDialog || source.link) {
      source.columns = app.format.gMIColumns;
      if (source.link) source.link->SetDataColumns(std::make_shared<MIColumnSlots>(source.columns));
    }
  }
  SetBusyPointer(false);
  PlotRecord& r = store.gPlotData(plot);
  r.NumAllRows = r.NumRows;
  if (r.NumData > startData || counts.unshown > 0) {
    // The table's rows are in no file the plot was read from.
    r.Changed = kTrue16;
    ReplotActivePlot(true);
  }
}

// The rows of the current plot's linked table, by the link's columns.
void PasteLinkedRows(const ImportStart& start) {
  AppState& app = App();
  std::shared_ptr<MITarLink> link = app.mapinfo.gMITarLinks.Item(IntText(app.plots.gCurrentPlot));
  if (!link) return;
  RowSource source;
  source.table = link->MITableName();
  if (link->DataColumns()) source.columns = *link->DataColumns();
  source.link = link;
  PasteRows(std::move(source), false, start);
}

}  // namespace

bool ChooseMITable() {
  AppState& app = App();
  if (app.mapinfo.gMITables.size() == 2) {
    app.mapinfo.gMITableName = app.mapinfo.gMITables[1];
    return true;
  }
  app.format.gDialogCancelled = false;
  hook::HideModelessDialogs(true);
  ShowMITableDialog();
  hook::HideModelessDialogs(false);
  if (app.format.gDialogCancelled) {
    app.format.gDialogCancelled = false;
    return false;
  }
  return true;
}

bool IsMITableLinkable(const std::string& table) {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r || r->SlotClosed != kFalse16 || !Gis() || !IsGisIdentifier(table)) return false;
  std::optional<std::string> type = Gis()->Eval("TableInfo(" + table + ",3)");
  return type && AnswerNumber(type) <= 2;
}

bool ShowMITableFormat(const std::string& table) {
  DataFormatState& f = App().format;
  f.gDialogCancelled = false;
  f.gFormatDialogMode = 0;
  f.gDataSource = kMapInfoSourcePrefix + table;
  hook::HideModelessDialogs(true);
  ShowFileFormatDialog();
  hook::HideModelessDialogs(false);
  const bool confirmed = !f.gDialogCancelled;
  f.gDialogCancelled = false;
  return confirmed;
}

bool AddMITarLink() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return true;
  // One link per plot: a plot linked before takes the new table's link.
  MITarLinks& links = app.mapinfo.gMITarLinks;
  links.Remove(IntText(plot));
  (void)links.Add(plot, app.mapinfo.gMITableName,
                  std::make_shared<MIColumnSlots>(app.format.gMIColumns));
  r->LinkedToMapInfo = kTrue16;
  hook::SetPlotCaption();
  return true;
}

void StorePlotFormatSettings() {
  AppState& app = App();
  PlotRecord* current = app.plots.CurrentRecord();
  if (!current) return;
  const Settings& s = app.settings;
  PlotRecord& r = *current;
  r.DataType = app.plots.gNewDataType;
  StoreFormatKinds(s, r);
  // A format confirmed again at a retry may describe other data: the toolbar,
  // the Plot menu and the caption follow it.
  hook::SetToolbarButtons();
  hook::SetPlotMenus();
  hook::SetPlotCaption();
}

void PasteMITableRows() {
  if (!App().plots.CurrentRecord()) return;
  PasteLinkedRows(ImportStart(App().plots.gCurrentPlot, true));
}

void PasteMITable(int16_t mode) {
  AppState& app = App();
  // New rows follow the main rows: in a plot with overlays they would land on
  // the overlays' rows.
  const PlotRecord* current = app.plots.CurrentRecord();
  if (mode != kImportNewPlot && current && current->Overlays(0, 0) > 0) {
    ShowMessage(kVersionTitle,
                std::string("A table cannot be added to a plot that contains overlays.") + kCrLf +
                    "Add it to a new plot, or to the plot before overlaying data.",
                MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  if (!ChooseMITable()) return;
  if (mode == kImportNewPlot || !app.plots.CurrentRecord()) {
    const int32_t before = app.plots.gCurrentPlot;
    OpenPlot(OpenMode::kBlank);
    // No slot for a new plot: nothing is imported into the plot that was current.
    if (app.plots.gCurrentPlot == before || !app.plots.CurrentRecord()) return;
    StorePlotFormatSettings();
  }
  PlotRecord& r = *app.plots.CurrentRecord();
  const ImportStart start(app.plots.gCurrentPlot, false);
  r.LinkedToMapInfo = kFalse16;
  const std::string table = app.mapinfo.gMITableName;
  if (!IsMITableLinkable(table)) {
    ShowMessage(kVersionTitle,
                std::string("The selected Table cannot be pasted into the current Tarvelin plot.") +
                    kCrLf + "Check that the Table is of a type that is suitable for linking" +
                    kCrLf,
                MsgIcon::None, MsgButtons::Ok);
    start.GiveUp();
    return;
  }
  if (!ShowMITableFormat(table)) {
    start.GiveUp();
    return;
  }
  // The table is read by its own description; a plot with points keeps its
  // own for them, and the table's rows join it as a merged file's do.
  const bool holdsPoints = r.NumAllRows > 0;
  if (holdsPoints && !AskTableJoin(r)) {
    start.GiveUp();
    return;
  }
  if (mode != kImportAddUnlinked) AddMITarLink();
  if (!holdsPoints) StorePlotFormatSettings();
  app.format.gTypeToChoose = true;
  hook::UpdatePlotControls();
  hook::SetPlotCaption();
  if (mode != kImportAddUnlinked) {
    PasteLinkedRows(start);
  } else {
    RowSource source;
    source.table = table;
    source.columns = app.format.gMIColumns;
    PasteRows(std::move(source), true, start);
  }
  // The controls followed the plot before it held the table's points: they
  // follow what it holds now, as after an opening.
  hook::UpdatePlotControls();
}

void LoadMITableColumns(IGrid& grid, const std::string& table, bool& endOfTable, int32_t limit) {
  endOfTable = false;
  GisApplication* gis = Gis();
  if (!gis || !IsGisIdentifier(table)) return;
  const int32_t fixed = grid.FixedCols();
  const int32_t n =
      std::clamp(AnswerNumber(gis->Eval("TableInfo(" + table + ",4)")), 0, kMaxTableColumns);
  grid.SetCols(n + fixed);
  grid.SetRows(2);
  std::vector<std::string> names(static_cast<std::size_t>(n) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    names[static_cast<std::size_t>(i)] =
        gis->Eval("ColumnInfo(" + table + ",\"COL" + IntText(i) + "\",1)").value_or(std::string());
    grid.SetTextMatrix(0, i + fixed - 1, names[static_cast<std::size_t>(i)]);
  }
  (void)gis->Do("Fetch First From " + table);
  const int32_t last = limit > 0 ? std::min(limit, int32_t{INT16_MAX} - 1) : int32_t{INT16_MAX} - 1;
  for (int32_t r = 0; r <= last;) {
    if (gis->Eval("EOT(" + table + ")").value_or(std::string()) == "T") {
      endOfTable = true;
      break;
    }
    ++r;
    if (r > grid.Rows() - grid.FixedRows()) grid.SetRows(r + grid.FixedRows());
    for (int32_t i = 1; i <= n; ++i) {
      // A column name goes into the expression only as a plain identifier.
      const std::string& name = names[static_cast<std::size_t>(i)];
      if (!IsGisIdentifier(name)) continue;
      if (std::optional<std::string> value = gis->Eval(std::string(table).append(".").append(name)))
        grid.SetTextMatrix(r, i + fixed - 1, *value);
    }
    (void)gis->Do("Fetch Next From " + table);
  }
}

}  // namespace tv
