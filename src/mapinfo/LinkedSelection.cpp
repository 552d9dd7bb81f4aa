#include "mapinfo/LinkedSelection.h"

#include <algorithm>

#include "AppState.h"
#include "Hooks.h"
#include "data/ShownPoints.h"
#include "editing/Selection.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "mapinfo/GisText.h"
#include "platform/GisAutomation.h"
#include "platform/MessageBoxes.h"
#include "stereonet/DataPoints.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

// More hits than this from one search are not believed.
constexpr int32_t kMaxSearchHits = 1000000;
// The callback's text is read only this far.
constexpr std::size_t kMaxToolText = 9999;

GisApplication* Gis() { return App().mapinfo.gMIApp.get(); }

void TellProblem() {
  ShowMessage("", "There has been a problem linking this selection - attempt abandoned",
              MsgIcon::None, MsgButtons::Ok);
}

// The table a plot is linked to; "" when it has no link.
std::string LinkedTable(int32_t plot) {
  std::shared_ptr<MITarLink> link = App().mapinfo.gMITarLinks.Item(IntText(plot));
  return link ? link->MITableName() : std::string();
}

// The first open plot after the current one in plot-number order that is
// linked to the table of a hit, tried hit by hit; 0 when there is none. `hit`
// receives the hit whose table matched.
int32_t PlotOfAHitTable(const std::vector<MISearchHit>& hits, std::size_t& hit) {
  const PlotStore& store = App().plots;
  for (std::size_t h = 1; h < hits.size(); ++h) {
    for (int32_t p = 1; p <= store.SlotCount(); ++p) {
      if (p == store.gCurrentPlot || store.gPlotData(p).SlotClosed != kFalse16) continue;
      const std::string table = LinkedTable(p);
      if (!table.empty() && table == hits[h].TableName) {
        hit = h;
        return p;
      }
    }
  }
  return 0;
}

// Takes the old selection off its plot: the highlight and a standing marquee.
void ClearPlotSelection() {
  AppState& app = App();
  EditState& edit = app.edit;
  const int32_t owner = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  const bool ownerOpen =
      owner >= 1 && app.plots.IsSlot(owner) && app.plots.gPlotData(owner).SlotClosed == kFalse16;
  if (edit.gHighlightShown != 0 && ownerOpen) HighlightSelection(false);
  if (edit.gMarquee[6] != 0) {
    if (ownerOpen)
      DrawMarquee(owner, edit.gMarquee[1], edit.gMarquee[2], edit.gMarquee[3], edit.gMarquee[4]);
    edit.gMarquee[6] = 0;
  }
}

// The grid row of a point of a plot; nothing for a point the plot does not
// hold or does not draw.
std::optional<int32_t> GridRowOfPoint(int32_t plot, int32_t point) {
  PlotStore& store = App().plots;
  const PlotRecord& r = store.gPlotData(plot);
  if (point < 1 || point > r.NumRows || !store.HasPointArrays(plot) ||
      !MainPointHoldsShownSet(r, store.Points(plot), point))
    return std::nullopt;
  const int32_t row = store.gPointGridRow(plot, point);
  if (row < 1 || row >= store.grdData(plot).Rows()) return std::nullopt;
  return row;
}

// The point shown on a grid row: the number its first cell holds.
std::optional<int32_t> PointOfGridRow(int32_t plot, int32_t row) {
  const DataGrid& grid = App().plots.grdData(plot);
  if (row < 1 || row >= grid.Rows()) return std::nullopt;
  return RoundToInt32(GridNumber(grid, row, 0));
}

// A tool's coordinate: the leading number with a period.
double Coordinate(const std::string& fields, int n) { return Val(NthField(fields, ",", n)); }

}  // namespace

void SelectStatement::Add(int32_t row) {
  if (rows_++ == 0) {
    text_ = "Select * From " + table_ + " Where RowID = ";
  } else {
    text_ += " or RowID = ";
  }
  text_ += IntText(row);
}

void HandleToolButton(const std::string& info) {
  if (info.compare(0, 3, "MI:") != 0) return;
  const std::string s = info.substr(3, kMaxToolText);
  bool read = true;
  try {
    const std::optional<double> toolNumber = ParseRegional(NthField(s, ",", 7));
    const std::optional<int16_t> tool = toolNumber ? RoundToInt16(*toolNumber) : std::nullopt;
    if (!tool) {
      read = false;
    } else if (*tool == kPointTool) {
      read = SearchMIRows(Coordinate(s, 1), Coordinate(s, 2));
    } else if (*tool == kMarqueeTool) {
      read = SearchMIRows(Coordinate(s, 1), Coordinate(s, 2), Coordinate(s, 5), Coordinate(s, 6));
    }
    if (read) SelectPlotPointsFromMI();
  } catch (...) {
    // Nothing of ours reaches the GIS's own event code; it hears of the failure.
    read = false;
  }
  if (!read)
    if (GisApplication* gis = Gis()) gis->SetLastErrorCode(kToolTextNotRead);
}

bool SearchMIRows(double x1, double y1, std::optional<double> x2, std::optional<double> y2) {
  MapInfoState& m = App().mapinfo;
  const auto n = static_cast<std::size_t>(m.gCurrentLinkWindow);
  if (n < 1 || n >= m.gLinkWindowInfo.size()) return true;
  const LinkWindowInfo& record = m.gLinkWindowInfo[n];
  if (record.WindowType != kGisMapWindow) return true;
  GisApplication* gis = Gis();
  const std::string& w = record.WindowID;
  if (!gis || !GisWholeNumber(w)) return false;
  std::string expression;
  const std::optional<std::string> a = GisNumberText(x1), b = GisNumberText(y1);
  if (!a || !b) return false;
  if (x2 && y2) {
    const std::optional<std::string> c = GisNumberText(*x2), d = GisNumberText(*y2);
    if (!c || !d) return false;
    expression = "SearchRect(" + w + "," + *a + "," + *b + "," + *c + "," + *d + ")";
  } else {
    expression = "SearchPoint(" + w + "," + *a + "," + *b + ")";
  }
  std::optional<std::string> answer = gis->Eval(expression);
  if (!answer) return false;
  const int32_t hits = std::min(AnswerNumber(answer), kMaxSearchHits);
  m.gMISearchHits.assign(static_cast<std::size_t>(std::max(hits, 0)) + 1, MISearchHit{});
  for (int32_t i = 1; i <= hits; ++i) {
    MISearchHit& hit = m.gMISearchHits[static_cast<std::size_t>(i)];
    const std::string at = "SearchInfo(" + IntText(i) + ",";
    hit.TableName = gis->Eval(at + "1)").value_or(std::string());
    hit.RowID = gis->Eval(at + "2)").value_or(std::string());
  }
  return true;
}

void SelectPlotPointsFromMI() {
  AppState& app = App();
  PlotStore& store = app.plots;
  if (store.gCurrentPlot == 0) {
    ShowMessage("", "You do not yet have any plots to link with.", MsgIcon::None, MsgButtons::Ok);
    return;
  }
  std::string table = LinkedTable(store.gCurrentPlot);
  if (table.empty())
    ShowMessage("",
                "The current Tarvelin plot does not yet contain any linked MapInfo tables.\r\n"
                "Either reselect a plot that does contain linked Tables or add \r\n"
                "a new linked plot",
                MsgIcon::None, MsgButtons::Ok);
  const std::vector<MISearchHit>& hits = app.mapinfo.gMISearchHits;
  if (hits.size() < 2) return;

  std::size_t first = 0;
  for (std::size_t h = 1; h < hits.size() && first == 0; ++h)
    if (hits[h].TableName == table) first = h;
  if (first == 0) {
    const int32_t other = PlotOfAHitTable(hits, first);
    if (other == 0) {
      ShowMessage(kVersionTitle,
                  "None of the currently opened Tarvelin plots contain the selected MapInfo Table.",
                  MsgIcon::None, MsgButtons::Ok);
      return;
    }
    store.gCurrentPlot = other;
    table = hits[first].TableName;
  }
  // The name goes into the statement.
  if (!IsGisIdentifier(table)) {
    TellProblem();
    return;
  }
  std::shared_ptr<MITarLink> link = app.mapinfo.gMITarLinks.Item(IntText(store.gCurrentPlot));
  ClearPlotSelection();
  const int32_t plot = store.gCurrentPlot;
  std::vector<int32_t>& selection = app.edit.gSelection;
  selection.assign(1, plot);
  SelectStatement statement(table);
  for (std::size_t h = first; h < hits.size(); ++h) {
    if (hits[h].TableName != table) continue;
    // Only a whole number, as a row number must be, is written into the statement.
    const std::optional<int32_t> row = GisWholeNumber(hits[h].RowID);
    if (!row) continue;
    statement.Add(*row);
    const int32_t point = link ? link->GetTarRow(*row) : kNoLinkedRow;
    if (point == kNoLinkedRow) continue;
    if (std::optional<int32_t> gridRow = GridRowOfPoint(plot, point)) selection.push_back(*gridRow);
  }
  if (selection.size() < 2) return;
  GisApplication* gis = Gis();
  if (!gis || !gis->Do(statement.Text())) {
    TellProblem();
    return;
  }
  HighlightSelection(true);
}

void SelectMIRowsFromPlot() {
  AppState& app = App();
  HighlightSelection(false);
  SelectInMarquee();
  const std::vector<int32_t>& selection = app.edit.gSelection;
  if (selection.size() < 2) return;
  const int32_t plot = selection[0];
  std::shared_ptr<MITarLink> link = app.mapinfo.gMITarLinks.Item(IntText(plot));
  if (link && IsGisIdentifier(link->MITableName()) && app.plots.IsSlot(plot)) {
    SelectStatement statement(link->MITableName());
    for (std::size_t k = 1; k < selection.size(); ++k) {
      const std::optional<int32_t> point = PointOfGridRow(plot, selection[k]);
      // A point that came from no GIS row matches none there.
      const int32_t row = point ? link->GetMIRow(*point) : kNoLinkedRow;
      if (row != kNoLinkedRow) statement.Add(row);
    }
    // Points without GIS rows still replace the GIS's selection, with none.
    if (statement.Empty()) statement.Add(kNoLinkedRow);
    GisApplication* gis = Gis();
    if (!gis || !gis->Do(statement.Text())) TellProblem();
  }
  HighlightSelection(true);
}

void DropPlotLink(int32_t plot) { App().mapinfo.gMITarLinks.Remove(IntText(plot)); }

void UnlinkPlots() {
  AppState& app = App();
  PlotStore& store = app.plots;
  EditState& edit = app.edit;
  const int32_t owner = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  if (owner >= 1 && store.IsSlot(owner) && store.gPlotData(owner).LinkedToMapInfo != kFalse16 &&
      store.gPlotData(owner).SlotClosed == kFalse16 && !edit.gNoSelectionYet) {
    // Rows the GIS picked or a marquee passed to it: an unlinked plot shows no
    // highlight for them, and rows with neither marquee nor highlight are no
    // selection at all.
    if (edit.gHighlightShown != 0) HighlightSelection(false);
    if (edit.gMarquee[6] != kMarqueeMark) edit.gSelection.assign(1, owner);
  }
  for (int32_t p = 1; p <= store.SlotCount(); ++p) store.gPlotData(p).LinkedToMapInfo = kFalse16;
  while (app.mapinfo.gMITarLinks.Count() > 0) app.mapinfo.gMITarLinks.Remove(1);
}

}  // namespace tv
