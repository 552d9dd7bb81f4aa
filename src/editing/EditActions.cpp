/*
 * Carries out the Edit menu's commands on a plot's data points. EditSelection is the way in: it
 * hands annotation-layer work to EditAnnotationSelection, collects the selected rows for the
 * commands that need them, and then switches to the helper for the command. Cut and delete go
 * through RemovePointRows, which blanks points and adjusts the plot's counts; only cut keeps a
 * CutPoints record for undo. The helpers share the selection, the marquee and the single undo slot
 * in App().edit. Rows must be collected and copied before removal, because removal blanks their
 * cells.
 */
#include "editing/EditActions.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "AppState.h"
#include "Hooks.h"
#include "data/AppendedValues.h"
#include "data/DataGrid.h"
#include "data/ShownPoints.h"
#include "editing/AnnotationEdits.h"
#include "editing/DataClipboard.h"
#include "editing/DataPaste.h"
#include "editing/DataWindows.h"
#include "editing/EditUndo.h"
#include "editing/PointEdits.h"
#include "editing/Selection.h"
#include "geometry/Constants.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "stereonet/DataPoints.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

// The compare calls below pass 9 and 11, the lengths of these two strings, so a changed string
// needs its number changed in each of them.
constexpr const char* kOwnTag = ";Tarvelin";
constexpr const char* kAnnotationField = "Annotations";

// Keeps the busy pointer up for the lifetime of the object, whatever leaves.
struct BusyWhile {
  BusyWhile() { SetBusyPointer(true); }
  ~BusyWhile() { SetBusyPointer(false); }
  BusyWhile(const BusyWhile&) = delete;
  BusyWhile& operator=(const BusyWhile&) = delete;
};

// The points of a plot linked to the GIS and those of a secondary-data overlay
// are not theirs to remove.
bool RemovalRefused(const PlotRecord& r) {
  // Overlays(0, 0) is the number of overlays, so a secondary overlay blocks removal only when it
  // is the last: with 2 overlays, SecondaryOverlay 2 refuses and 1 does not.
  const int16_t overlays = r.Overlays(0, 0);
  return (overlays > 0 && r.SecondaryOverlay == overlays) || r.LinkedToMapInfo != kFalse16;
}

// Column 0 is left alone: PointOfGridRow is still asked about this row afterwards, when the
// overlay closes up and when a cut is undone.
void MarkDeleted(DataGrid& grid, int32_t row) {
  grid.SetTextMatrix(row, 1, "9999");
  grid.SetTextMatrix(row, 2, "9999");
  grid.SetTextMatrix(row, 3, "-9999");
  grid.SetTextMatrix(row, 4, "-9999");
}

std::array<std::string, 5> RowCells(const DataGrid& grid, int32_t row) {
  std::array<std::string, 5> cells;
  for (int c = 0; c < 5; ++c) cells[static_cast<std::size_t>(c)] = grid.TextMatrix(row, c);
  return cells;
}

void SetRowCells(DataGrid& grid, int32_t row, const std::array<std::string, 5>& cells) {
  for (int c = 0; c < 5; ++c) grid.SetTextMatrix(row, c, cells[static_cast<std::size_t>(c)]);
}

// Rows first..last of the last overlay with the removed ones moved behind the
// others, each row whole (its point number travels with it).
void CloseOverlayGap(int32_t plot, DataGrid& grid, int32_t first, int32_t last,
                     const std::set<int32_t>& removed) {
  // A stable split: both lists keep grid order, and all rows are read before the first is written.
  // With rows 11 to 14 and row 12 removed, the new order is 11, 13, 14, 12.
  std::vector<std::array<std::string, 5>> kept, gone;
  for (int32_t row = first; row <= last; ++row)
    (removed.count(row) ? gone : kept).push_back(RowCells(grid, row));
  kept.insert(kept.end(), gone.begin(), gone.end());
  PlotStore& plots = App().plots;
  for (int32_t row = first; row <= last; ++row) {
    SetRowCells(grid, row, kept[static_cast<std::size_t>(row - first)]);
    if (const std::optional<int32_t> point = PointOfGridRow(plot, grid, row))
      plots.gPointGridRow(plot, *point) = row;
  }
}

void Paste() {
  AppState& app = App();
  const Clipboard* clipboard = Platform().clipboard;
  const std::string text = clipboard ? clipboard->text() : std::string();
  if (text.empty()) return;
  if (text.compare(0, 9, kOwnTag) == 0 &&
      SwitchFieldOfClipboard(text).compare(0, 11, kAnnotationField) == 0) {
    EditAnnotationSelection(EditMode::kPaste);
    return;
  }
  const int32_t plot = app.plots.gCurrentPlot;
  if (!app.plots.CurrentRecord()) return;
  if (hook::SelectedLayerTab(plot) == kAnnotationLayer) hook::SelectLayerTab(plot, kDataLayer);
  app.edit.gEditLayer = kDataLayer;
  const PointsTally before = TallyOf(app.plots.gPlotData(plot));
  const int32_t rowsBefore = before.numRows;
  if (!PasteData()) return;
  hook::SetToolbarButtons();
  hook::SetPlotMenus();
  PlotRecord& r = app.plots.gPlotData(plot);
  std::shared_ptr<UndoRecord> record;
  // A paste that added no rows gets no record, which leaves the Undo item disabled. From 40 rows
  // to 46 the record covers 41 to 46; undo compares these with point numbers, not grid rows, since
  // a re-sort may have moved the rows.
  if (r.NumRows > rowsBefore) {
    record = std::make_shared<UndoRecord>();
    record->plot = plot;
    // The form is read after the paste, because undo compares it with the plot as the paste left
    // it.
    record->form = GridFormOf(r);
    record->what = PastedPoints{rowsBefore + 1, r.NumRows, before};
  }
  RecordUndo(kUndoPaste, plot, record, "&Undo Paste");
  // The points chosen before stay chosen (the re-sort carried them along).
  std::vector<int32_t>& selection = app.edit.gSelection;
  if (selection.empty() || selection[0] != plot) selection.assign(1, plot);
  r.Changed = kTrue16;
}

void SelectAll(int32_t owner) {
  AppState& app = App();
  EditState& edit = app.edit;
  edit.gSelection.assign(1, owner);
  EraseStandingMarquee();
  // Left -1000 and top 1000 with width 2000 and height -2000 span -1000 to 1000 both ways; the
  // height is negative because the rectangle runs down from its top.
  edit.gMarquee[1] = -1000;
  edit.gMarquee[2] = 1000;
  edit.gMarquee[3] = 2000;
  edit.gMarquee[4] = -2000;
  edit.gMarquee[6] = kMarqueeMark;
  edit.gMarquee[0] = 0;
  edit.gMarquee[5] = 0;
  const int32_t current = app.plots.gCurrentPlot;
  DrawMarquee(current, edit.gMarquee[1], edit.gMarquee[2], edit.gMarquee[3], edit.gMarquee[4]);
  edit.gSelection.assign(1, current);
  edit.gMovingSelection = kTrue16;
  edit.marqueeFresh = true;
  RecordUndo(kUndoNothing, current, nullptr, "");
}

void Unselect(int32_t owner) {
  AppState& app = App();
  EditState& edit = app.edit;
  RecordUndo(kUndoNothing, owner, nullptr, "");
  // A selection made in a data window has no marquee to erase, so only its flag is cleared.
  if (edit.gNoSelectionYet)
    edit.gNoSelectionYet = false;
  else
    EraseStandingMarquee();
  edit.gMarquee[6] = 0;
  // Only this program's copy is taken back, so that Paste finds nothing of it;
  // what another program put there is the user's.
  if (Clipboard* clipboard = Platform().clipboard)
    if (clipboard->text().compare(0, 9, kOwnTag) == 0) clipboard->setText("");
  edit.gMovingSelection = kFalse16;
  edit.marqueeFresh = false;
  edit.gSelection.assign(1, 0);
}

// Cut and delete after the selection was collected.
void RemoveSelection(EditMode mode, int32_t plot) {
  AppState& app = App();
  std::shared_ptr<UndoRecord> record;
  CutPoints before;
  // Delete passes null, so nothing is saved and a delete cannot be undone.
  RemovePointRows(plot, SelectedRows(), mode == EditMode::kCut ? &before : nullptr);
  if (mode == EditMode::kCut) {
    record = std::make_shared<UndoRecord>();
    record->plot = plot;
    // Read after the removal, which may lower NumAllRows, a part of the form; the form from before
    // would then not match at undo.
    record->form = GridFormOf(app.plots.gPlotData(plot));
    record->what = std::move(before);
    RecordUndo(kUndoCut, plot, record, "&Undo Cut");
  } else {
    RecordUndo(kUndoNothing, plot, nullptr, "");
  }
  PlotRecord& after = app.plots.gPlotData(plot);
  after.Changed = kTrue16;
  after.NeedsRecalc = kTrue16;
  app.edit.gHighlightShown = kFalse16;
  // The chosen points are gone; on a plot with overlays their rows now hold
  // others.
  app.edit.gSelection.assign(1, plot);
  hook::ReplotActivePlot(true);
}

}  // namespace

std::string SwitchFieldOfClipboard(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::string();
  const std::size_t end = text.find_first_of("\r\n", slash + 1);
  // For "x/ab" followed by a line end, the slash is at 1 and the end at 4, which gives 4 - 1 - 1 =
  // 2 characters, "ab". With no line end the rest of the text is taken.
  return text.substr(slash + 1, end == std::string::npos ? std::string::npos : end - slash - 1);
}

void RemovePointRows(int32_t plot, const std::vector<int32_t>& rows, CutPoints* before) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot) || !plots.HasPointArrays(plot)) return;
  PlotRecord& r = plots.gPlotData(plot);
  DataGrid& grid = plots.grdData(plot);
  PointArrays& points = plots.Points(plot);
  const int16_t c = std::clamp<int16_t>(r.Overlays(0, 0), 0, kMaxOverlays);
  const int32_t lastRow = std::min(r.NumAllRows, grid.Rows() - 1);
  // With 50 rows in all and 8 in the last overlay, its first row is 50 - 8 + 1 = 43. A plot
  // without overlays gets 0, and undo chooses its way of restoring by that.
  const int32_t firstOverlayRow = c > 0 ? std::max(1, r.NumAllRows - r.Overlays(c, 0) + 1) : 0;
  if (before) {
    before->numData = r.NumData;
    before->numRows = r.NumRows;
    before->numAllRows = r.NumAllRows;
    before->overlays = r.Overlays;
    before->firstOverlayRow = firstOverlayRow;
    if (c > 0)
      for (int32_t row = firstOverlayRow; row <= lastRow; ++row)
        before->overlayRows.push_back(RowCells(grid, row));
  }

  // Each row once; on a plot with overlays only rows of the last overlay, and
  // without, only rows that still hold a point (so that the count falls by
  // the data removed: on a plot of both axes of its faults, by the faults
  // left without an axis).
  std::set<int32_t> removed;
  int32_t lostData = 0;
  for (int32_t row : rows) {
    if (removed.count(row) || row < 1 || row >= grid.Rows()) continue;
    if (c > 0 && (row < firstOverlayRow || row > lastRow)) continue;
    const std::optional<int32_t> point = PointOfGridRow(plot, grid, row);
    if (!point) continue;
    // Has to be read before the dip and the cells are overwritten below, since DataCountStep needs
    // to know what the row held.
    const bool heldDatum = points.gDataDip(*point) != kMissing && RowHoldsDatum(grid, row);
    if (c == 0 && !heldDatum) continue;
    removed.insert(row);
    if (before && c == 0) {
      PointBefore p;
      p.point = *point;
      p.dip = points.gDataDip(*point);
      for (int col = 1; col <= 4; ++col)
        p.cells[static_cast<std::size_t>(col - 1)] = grid.TextMatrix(row, col);
      before->points.push_back(p);
    } else if (before) {
      before->points.push_back({*point, points.gDataDip(*point), 0, false, {}});
    }
    points.gDataDip(*point) = kMissing;
    MarkDeleted(grid, row);
    // Called once the point is blank. The step is subtracted here and lostData is subtracted again
    // below, so NumData moves by the sum of the steps.
    if (c == 0) lostData -= DataCountStep(r, points, *point, heldDatum, false);
  }

  const int32_t n = static_cast<int32_t>(removed.size());
  // Without overlays the blanked rows stay where they are in the grid, and NumRows and NumAllRows
  // go on counting them, unless NumData would fall below 0, when all three become 0.
  if (c == 0) {
    r.NumData -= lostData;
    if (r.NumData < 0) r.NumData = r.NumRows = r.NumAllRows = 0;
    return;
  }
  if (n == 0) return;
  // With overlay rows 43 to 50 and 2 removed, NumAllRows becomes 48 and the overlay's count 6. It
  // still starts at 48 - 6 + 1 = 43, and the removed rows, now at 49 and 50, lie outside the
  // counted range.
  CloseOverlayGap(plot, grid, firstOverlayRow, lastRow, removed);
  r.NumAllRows -= n;
  if (n < r.Overlays(c, 0)) {
    r.Overlays(c, 0) = static_cast<int16_t>(r.Overlays(c, 0) - n);
  } else {
    // The last overlay lost all its rows, so the one before it becomes the last, or the plot is
    // left with none.
    r.Overlays(c, 0) = r.Overlays(c, 1) = 0;
    r.Overlays(0, 0) = static_cast<int16_t>(c - 1);
  }
}

void EditSelection(EditMode mode) {
  AppState& app = App();
  EditState& edit = app.edit;
  if (edit.gEditLayer == kAnnotationLayer) {
    EditAnnotationSelection(mode);
    return;
  }
  if (mode < EditMode::kCut || mode > EditMode::kUnselect) {
    hook::SetEditMenus();
    return;
  }
  const int32_t owner = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  const bool ownerOpen =
      owner >= 1 && app.plots.IsSlot(owner) && app.plots.gPlotData(owner).SlotClosed == kFalse16;

  if (mode == EditMode::kCut || mode == EditMode::kCopyPoints || mode == EditMode::kCopyAllFields ||
      mode == EditMode::kDelete || mode == EditMode::kChangeSymbol) {
    if (!ownerOpen) return;
    if (app.plots.gPlotData(owner).SymbolMode == SymbolMode::kBetaIntersections) {
      ShowMessage(kVersionTitle, "Can't perform this action on a beta intersection plot",
                  MsgIcon::Exclamation, MsgButtons::Ok);
      return;
    }
    BusyWhile busy;
    if (!edit.gNoSelectionYet) SelectInFreshMarquee();
    if (SelectedRows().empty()) {
      EraseStandingMarquee();
      return;
    }
    // Refused before the clipboard is touched: a cut that removes nothing
    // must not replace what the user had copied.
    if ((mode == EditMode::kCut || mode == EditMode::kDelete) &&
        RemovalRefused(app.plots.gPlotData(owner))) {
      ShowMessage(kVersionTitle,
                  "Points can't be cut or deleted from a plot linked to MapInfo or from its "
                  "secondary data overlay.",
                  MsgIcon::Exclamation, MsgButtons::Ok);
      return;
    }
    // Relies on the order of EditMode: cut, copy points and copy all fields are 1 to 3. Cut copies
    // here, before RemoveSelection blanks the rows.
    if (mode <= EditMode::kCopyAllFields) CopyDataToClipboard(mode == EditMode::kCopyAllFields);
    EraseStandingMarquee();
  }

  // Paste goes into the current plot, the other edits into the selection's.
  const int32_t edited = mode == EditMode::kPaste ? app.plots.gCurrentPlot : owner;
  {
    BusyWhile busy;
    switch (mode) {
      case EditMode::kCut:
      case EditMode::kDelete:
        RemoveSelection(mode, owner);
        break;
      case EditMode::kCopyPoints:
      case EditMode::kCopyAllFields:
        RecordUndo(kUndoCopy, owner, nullptr, "");
        break;
      case EditMode::kPaste:
        Paste();
        break;
      case EditMode::kChangeSymbol:
        if (!ChangeSelectedSymbols()) RecordUndo(kUndoSymbols, owner, nullptr, "");
        break;
      case EditMode::kSelectAll:
        SelectAll(owner);
        break;
      case EditMode::kUnselect:
        Unselect(owner);
        break;
      default:
        break;
    }
  }
  hook::SetEditMenus();
  // The processed window follows the plot it shows, never another one.
  if (mode == EditMode::kCut || mode == EditMode::kPaste || mode == EditMode::kDelete)
    RefillPlotDataWindow(edited);
}

}  // namespace tv
