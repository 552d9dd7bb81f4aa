// A GIS table imported into a plot: the column names and cells the GIS gives
// are the input, read through the table-choice and data-format dialogs, the
// line parser and the point store, and linked row by row.
#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <vector>

#include "AppState.h"
#include "FuzzSupport.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "geometry/Numbers.h"
#include "mapinfo/MapInfoLink.h"
#include "mapinfo/TableImport.h"
#include "platform/testing/FakePlatform.h"
#include "shell/Wiring.h"

namespace {

// The one open table, answered as a GIS answers the statements sent.
struct Table {
  std::string name;
  std::vector<std::string> columns;
  // Each row holds as many cells as there are columns; Eval indexes by column without checking.
  std::vector<std::vector<std::string>> rows;
  // Grows together with rows, so one index serves both.
  std::vector<bool> unfetchable;  // per row
  // Counts from 1; 0 means nothing has been fetched yet, and a value above Rows() means the end
  // was passed.
  int32_t cursor = 0;
  int32_t Rows() const { return static_cast<int32_t>(rows.size()); }
  int32_t Columns() const { return static_cast<int32_t>(columns.size()); }
};

// Carries out a statement by moving the cursor, and returns whether it succeeded. First and Next
// succeed even when they land beyond the last row, which the caller learns from EOT. Only a
// refused Fetch Rec sets lastError.
bool Do(Table& t, tv::ScriptedGisApplication& gis, const std::string& s) {
  const std::string from = " From " + t.name;
  if (s == "Fetch First" + from) return t.cursor = 1, true;
  if (s == "Fetch Next" + from) return ++t.cursor, true;
  if (s.rfind("Fetch Rec ", 0) == 0 && s.size() > from.size() &&
      s.compare(s.size() - from.size(), from.size(), from) == 0) {
    // The prefix is 10 characters long. "Fetch Rec 12 From Sites" has 23 and its ending 11, which
    // leaves 2 for the number, "12".
    const std::string number = s.substr(10, s.size() - 10 - from.size());
    int32_t i = 0;
    // A character that is no digit gives -1, so "1x" goes from 1 to -1 and is refused below. An
    // empty number stays 0 and is refused too.
    for (char c : number) i = c >= '0' && c <= '9' && i < 100000000 ? i * 10 + (c - '0') : -1;
    // The range is tested first, as i - 1 would otherwise index outside unfetchable. A refused
    // fetch leaves the cursor where it was.
    if (i < 1 || i > t.Rows() || t.unfetchable[static_cast<std::size_t>(i - 1)]) {
      gis.lastError = 4;
      return false;
    }
    t.cursor = i;
    return true;
  }
  // A Select is accepted without changing the table or the cursor; other statements fail.
  return s.rfind("Select ", 0) == 0;
}

// Answers an expression by comparing its whole text, so a difference in spacing or case gives no
// value.
std::optional<std::string> Eval(const Table& t, const std::string& e) {
  if (e == "TableInfo(" + t.name + ",3)") return "1";
  if (e == "TableInfo(" + t.name + ",4)") return std::to_string(t.Columns());
  if (e == "TableInfo(" + t.name + ",8)") return std::to_string(t.Rows());
  // On an empty table Fetch First puts the cursor at 1, above the 0 rows, so the end is reported
  // at once.
  if (e == "EOT(" + t.name + ")") return t.cursor > t.Rows() ? "T" : "F";
  const bool onRow = t.cursor >= 1 && t.cursor <= t.Rows();
  for (int32_t c = 1; c <= t.Columns(); ++c) {
    const auto column = static_cast<std::size_t>(c - 1);
    if (e == "ColumnInfo(" + t.name + ",\"COL" + std::to_string(c) + "\",1)")
      return t.columns[column];
    // A cell can be asked for by number or by column name. Where two columns share a name, the
    // first one answers.
    if (e == t.name + ".Col(" + std::to_string(c) + ")" || e == t.name + "." + t.columns[column]) {
      if (!onRow) return std::nullopt;
      return t.rows[static_cast<std::size_t>(t.cursor - 1)][column];
    }
  }
  return std::nullopt;
}

}  // namespace

// Builds a table from the input, imports it through the fake GIS application, then checks the
// plot's counts and the link between table records and plot rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  FuzzedDataProvider in(data, size);
  const int16_t mode = in.ConsumeIntegralInRange<int16_t>(0, 2);
  const int plotAs = in.ConsumeIntegralInRange<int>(1, 3);
  const int dipColumn = in.ConsumeIntegralInRange<int>(0, 5);
  const int azimuthColumn = in.ConsumeIntegralInRange<int>(0, 5);
  const bool number = in.ConsumeBool(), text = in.ConsumeBool();
  const int answer = in.ConsumeIntegralInRange<int>(0, 2);
  SetDecimalIsComma(in.ConsumeBool());
  Table table;
  table.name = in.ConsumeBool() ? "Sites" : in.ConsumeRandomLengthString(12);
  const int columns = in.ConsumeIntegralInRange<int>(0, 5);
  for (int c = 0; c < columns; ++c) table.columns.push_back(in.ConsumeRandomLengthString(16));
  const int rows = in.ConsumeIntegralInRange<int>(0, 64);
  // Stops early when the input is used up, so later checks use table.Rows() and not the number
  // drawn here.
  for (int i = 0; i < rows && in.remaining_bytes() > 0; ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(in.ConsumeRandomLengthString(24));
    table.rows.push_back(std::move(row));
    // One value in sixteen marks the row as unfetchable. A row that uses up the last bytes is
    // marked as well, since the provider then returns 0.
    table.unfetchable.push_back(in.ConsumeIntegralInRange<int>(0, 15) == 0);
  }

  FakePlatform platform;
  InstallCoreHooks(App().hooks);
  App().plots.PrepareSlots(4);
  ScriptedGisApplication& gis = *platform.gis.app;
  // Both callbacks refer to the same table, so a fetch made through Do moves the cursor that Eval
  // reads.
  gis.onDo = [&](const std::string& s) { return Do(table, gis, s); };
  gis.evaluator = [&](const std::string& e) { return Eval(table, e); };
  gis.SetTables({table.name});
  App().mapinfo.gMIApp = platform.gis.app;
  App().mapinfo.gMapInfoLinked = kLinkAttached;
  // The empty first entry puts the table at index 1.
  App().mapinfo.gMITables = {std::string(), table.name};
  // Modes 1 and 2 paste into the current plot.
  if (mode != kImportNewPlot) OpenPlot(OpenMode::kBlank);
  const MsgAnswer answers[] = {MsgAnswer::Ok, MsgAnswer::Ignore, MsgAnswer::Abort};
  for (int k = 0; k < 8; ++k) platform.boxes.answers.push_back(answers[answer]);
  // The dialog shown again after a report that found nothing is closed.
  platform.runner.scripts.push_back([=](ModalDialog& d) {
    auto& dialog = static_cast<FileFormatModel&>(d);
    dialog.ClickTab(kDataFormatsPage);
    // Drawn without regard to the table's width: column 5 may be typed for a table of two, or the
    // same column for dip and azimuth.
    dialog.TypeComboText(Cbo::Columns, 0, std::to_string(dipColumn));
    dialog.TypeComboText(Cbo::Columns, 1, std::to_string(azimuthColumn));
    dialog.ClickTab(kAppendedDataPage);
    dialog.ClickCheck(Chk::Appended, 8, number);
    dialog.ClickCheck(Chk::Appended, 9, text);
    dialog.ClickTab(kPlotAsPage);
    dialog.PressDataType(static_cast<DataType>(plotAs));
  });

  PasteMITable(mode);

  PlotStore& store = App().plots;
  const int32_t plot = store.gCurrentPlot;
  // With no current plot there is nothing to check.
  if (plot < 1) return 0;
  const PlotRecord& r = store.gPlotData(plot);
  fuzz::Require(r.NumData >= 0 && r.NumData <= r.NumRows && r.NumRows <= r.NumAllRows,
                "counts of a plot nest");
  // Holds for the pasting modes too, because the plot they paste into was opened blank.
  fuzz::Require(r.NumRows <= table.Rows(), "no more points than the table has rows");
  fuzz::Require(store.grdData(plot).Rows() == r.NumAllRows + 1,
                "the data grid holds a row per point");
  int32_t valid = 0;
  for (int32_t i = 1; i <= r.NumRows; ++i) valid += store.gDataDip(plot, i) != -9999;
  fuzz::Require(valid == r.NumData, "the plot counts exactly its valid points");
  if (auto link = App().mapinfo.gMITarLinks.Item(IntText(plot))) {
    fuzz::Require(link->RowCount() <= r.NumRows, "a link pairs only stored rows");
    for (int32_t i = 1; i <= table.Rows(); ++i) {
      const int32_t row = link->GetTarRow(i);
      // A record without a plot row is allowed; only the linked ones are checked.
      if (row == kNoLinkedRow) continue;
      fuzz::Require(row >= 1 && row <= r.NumRows, "a linked row is a stored point");
      // Going from record to row and back must return the same record, so two records cannot share
      // one row.
      fuzz::Require(link->GetMIRow(row) == i, "the link's two maps agree");
      fuzz::Require(!table.unfetchable[static_cast<std::size_t>(i - 1)],
                    "a record that could not be fetched is never linked");
    }
  }
  return 0;
}
