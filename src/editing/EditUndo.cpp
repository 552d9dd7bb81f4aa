/*
 * Holds the single undo slot and puts back what the last edit replaced. An edit calls RecordUndo
 * with a record, which takes the place of the one before; RestoreUndoRecord later picks the
 * Restore overload that matches the type in the record. Records that depend on the grid are
 * restored only while the plot's GridForm equals the one saved with the edit. Since the grid may
 * have been re-sorted in between, points are mostly found again by number through PointOfGridRow
 * rather than by their old row. The Forget functions drop a record that has become stale.
 */
#include "editing/EditUndo.h"

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>

#include "AppState.h"
#include "Hooks.h"
#include "data/DataGrid.h"
#include "data/ShownPoints.h"
#include "editing/AnnotationDisplay.h"
#include "editing/Annotations.h"
#include "editing/DataWindows.h"
#include "editing/EditActions.h"
#include "editing/Selection.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/MessageBoxes.h"
#include "stereonet/DataPoints.h"

namespace tv {

namespace {

// Which grid row holds each point now (the grid may have been re-sorted).
std::map<int32_t, int32_t> RowsOfPoints(int32_t plot, const DataGrid& grid) {
  std::map<int32_t, int32_t> rows;
  for (int32_t row = 1; row < grid.Rows(); ++row)
    if (const std::optional<int32_t> point = PointOfGridRow(plot, grid, row)) rows[*point] = row;
  return rows;
}

void PutCells(DataGrid& grid, int32_t row, const std::array<std::string, 4>& cells) {
  for (int col = 1; col <= 4; ++col)
    grid.SetTextMatrix(row, col, cells[static_cast<std::size_t>(col - 1)]);
}

// Restoring symbols passes false, since only the look of the points changes; the other callers
// changed values or counts and need the plot recalculated.
void Redraw(PlotRecord& r, bool recalc) {
  r.Changed = kTrue16;
  if (recalc) r.NeedsRecalc = kTrue16;
  hook::ReplotActivePlot(recalc);
}

void Restore(int32_t plot, const CutPoints& cut) {
  PlotStore& plots = App().plots;
  PlotRecord& r = plots.gPlotData(plot);
  DataGrid& grid = plots.grdData(plot);
  PointArrays& points = plots.Points(plot);
  // Above 0 only when the cut was made on a plot with overlays. There the removal changed the row
  // order, NumAllRows and Overlays but not NumData or NumRows, so those two are not put back in
  // this branch.
  if (cut.firstOverlayRow > 0) {
    // The last overlay's rows as they were, before the cut closed them up.
    for (std::size_t i = 0; i < cut.overlayRows.size(); ++i) {
      const int32_t row = cut.firstOverlayRow + static_cast<int32_t>(i);
      if (row >= grid.Rows()) break;
      for (int col = 0; col < 5; ++col)
        grid.SetTextMatrix(row, col, cut.overlayRows[i][static_cast<std::size_t>(col)]);
      if (const std::optional<int32_t> point = PointOfGridRow(plot, grid, row))
        points.gPointGridRow(*point) = row;
    }
    for (const PointBefore& p : cut.points)
      if (p.point <= points.capacity()) points.gDataDip(p.point) = p.dip;
    r.NumAllRows = cut.numAllRows;
    r.Overlays = cut.overlays;
  } else {
    const std::map<int32_t, int32_t> rows = RowsOfPoints(plot, grid);
    int32_t restored = 0;
    for (const PointBefore& p : cut.points) {
      auto at = rows.find(p.point);
      // A point that no row names now is skipped, and one whose dip is no longer kMissing was
      // written since and keeps its newer value.
      if (at == rows.end() || points.gDataDip(p.point) != kMissing) continue;
      points.gDataDip(p.point) = p.dip;
      PutCells(grid, at->second, p.cells);
      // Counted after the dip and cells are back, as the counterpart of the step taken in
      // RemovePointRows.
      restored += DataCountStep(r, points, p.point, false, true);
    }
    // RemovePointRows sets all three counts to 0 when NumData would go negative. Adding up steps
    // could not bring back NumRows and NumAllRows, so the saved counts are used whole.
    if (r.NumAllRows == 0 && cut.numAllRows > 0) {
      // The cut emptied the plot's counts.
      r.NumData = cut.numData;
      r.NumRows = cut.numRows;
      r.NumAllRows = cut.numAllRows;
    } else {
      r.NumData += restored;
    }
  }
  App().edit.gHighlightShown = kFalse16;
  Redraw(r, true);
}

// Every row the paste appended goes, the lines that held no datum too; the
// rows before it close up in their order, and the counts and found values are
// as they were.
void Restore(int32_t plot, const PastedPoints& pasted) {
  AppState& app = App();
  PlotStore& plots = app.plots;
  PlotRecord& r = plots.gPlotData(plot);
  DataGrid& grid = plots.grdData(plot);
  PointArrays& points = plots.Points(plot);
  // Maps an old row to its new one, with 0 for a row that goes; the selection is translated
  // through it below.
  std::vector<int32_t> rowNow(static_cast<std::size_t>(grid.Rows()), 0);
  int32_t kept = 0;
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    const std::optional<int32_t> point = PointOfGridRow(plot, grid, row);
    if (point && *point >= pasted.first && *point <= pasted.last) continue;
    // With five rows of which 2 and 4 hold pasted points, rows 1, 3 and 5 become 1, 2 and 3, and
    // the grid is cut to 4 rows, row 0 included. The target is never past the source, so no unread
    // row is overwritten.
    rowNow[static_cast<std::size_t>(row)] = ++kept;
    if (kept != row)
      for (int32_t col = 0; col < grid.Cols(); ++col)
        grid.SetTextMatrix(kept, col, grid.TextMatrix(row, col));
    if (point) points.gPointGridRow(*point) = kept;
  }
  grid.SetRows(kept + 1);
  for (int32_t p = pasted.first; p <= std::min(pasted.last, points.capacity()); ++p)
    points.gDataDip(p) = kMissing;
  RestoreTally(r, pasted.before);

  EditState& edit = app.edit;
  // A selection on this plot is carried to the new rows and loses the pasted ones: in the five-row
  // example, {plot, 3, 4} becomes {plot, 2}. A selection on another plot is not touched.
  if (!edit.gSelection.empty() && edit.gSelection[0] == plot) {
    std::vector<int32_t> selection{plot};
    for (std::size_t i = 1; i < edit.gSelection.size(); ++i) {
      const int32_t row = edit.gSelection[i];
      if (row < 1 || row >= static_cast<int32_t>(rowNow.size())) continue;
      if (const int32_t now = rowNow[static_cast<std::size_t>(row)]; now > 0)
        selection.push_back(now);
    }
    edit.gSelection = std::move(selection);
  }
  edit.gHighlightShown = kFalse16;
  Redraw(r, true);
}

void Restore(int32_t plot, const SymbolsBefore& before) {
  AppState& app = App();
  for (const auto& [slot, values] : before.slots)
    for (int f = 0; f < 3; ++f)
      app.settings.SymbolArray(slot, f) = values[static_cast<std::size_t>(f)];
  PointArrays& points = app.plots.Points(plot);
  // Back to front: a point recoded twice takes its first code.
  for (auto it = before.codes.rbegin(); it != before.codes.rend(); ++it)
    if (it->first <= points.capacity()) points.gPointSymbol(it->first) = it->second;
  Redraw(app.plots.gPlotData(plot), false);
}

void Restore(int32_t plot, const MovedPoints& moved) {
  PlotStore& plots = App().plots;
  DataGrid& grid = plots.grdData(plot);
  PointArrays& points = plots.Points(plot);
  const std::map<int32_t, int32_t> rows = RowsOfPoints(plot, grid);
  for (const PointBefore& p : moved.points) {
    auto at = rows.find(p.point);
    if (at == rows.end()) continue;
    PutCells(grid, at->second, p.cells);
    if (p.secondary) {
      if (p.point > points.secCapacity()) continue;
      points.gSecDip(p.point) = p.dip;
      points.gSecAz(p.point) = p.azimuth;
    } else {
      points.gDataDip(p.point) = p.dip;
      points.gDataAz(p.point) = p.azimuth;
    }
  }
  Redraw(plots.gPlotData(plot), true);
}

// The annotations cut or deleted go back to their places in the collection,
// under their keys; annotations added since keep theirs and follow them.
void Restore(int32_t plot, const AnnotationsBefore& before) {
  AppState& app = App();
  PlotRecord& r = app.plots.gPlotData(plot);
  Annotations& annotations = AnnotationsOf(r);
  std::vector<std::pair<std::shared_ptr<Annotation>, std::string>> since;
  // Annotations are told apart by object and not by key, because a key may have been taken again
  // since.
  std::set<Annotation*> was;
  for (const auto& entry : before.collection) was.insert(entry.first.get());
  // Becomes the highest number among the present and the saved keys, so that a new key made below
  // lies above them all. A key that yields no 32-bit number counts as 0.
  long long highest = 0;
  auto note = [&highest](const std::string& key) {
    highest = std::max<long long>(highest, RoundToInt32(Val(key)).value_or(0));
  };
  for (int32_t i = 1; i <= annotations.Count(); ++i) {
    note(annotations.KeyAt(i));
    if (!was.count(annotations.Item(i).get()))
      since.push_back({annotations.Item(i), annotations.KeyAt(i)});
  }
  for (const auto& entry : before.collection) note(entry.second);
  auto taken = [&since](const std::string& key) {
    return !key.empty() && std::any_of(since.begin(), since.end(), [&](const auto& s) {
      return EqualIgnoringCase(s.second, key);
    });
  };

  std::vector<std::shared_ptr<Annotation>> back;
  // Noted before the collection is emptied, to tell later which annotations were missing. The raw
  // pointers stay valid because `since` and the record share ownership of the objects.
  std::set<Annotation*> present;
  for (const auto& a : annotations) present.insert(a.get());
  while (annotations.Count() > 0) annotations.Remove(1);
  auto restored = std::make_shared<Annotations>();
  for (const auto& [a, key] : before.collection) {
    std::string k = key;
    // If an annotation added since has key "4" and the highest key is 4, the restored one gets
    // "5", and its Tag is changed along with it.
    if (taken(k)) {
      k = IntText(++highest);
      a->Tag = k;
    }
    annotations.AddAnnotation(a, k);
    // Only annotations that were missing are drawn and selected again; the others were still on
    // the plot.
    if (!present.count(a.get())) {
      back.push_back(a);
      restored->AddAnnotation(a, "");
    }
  }
  for (const auto& [a, key] : since) annotations.AddAnnotation(a, key);
  for (const auto& a : back) DrawAnnotationSymbol(*a);
  if (!back.empty()) r.AnnotationsShown = kTrue16;
  app.edit.gSelectedAnnotations = restored;
  hook::SetToolbarButtons();
  hook::SetEditMenus();
}

void Restore(int32_t plot, const PastedAnnotations& pasted) {
  PlotRecord& r = App().plots.gPlotData(plot);
  Annotations& annotations = AnnotationsOf(r);
  for (const auto& a : pasted.added) {
    if (annotations.PositionOf(a) == 0) continue;
    DrawAnnotationSymbol(*a, true);
    annotations.Remove(a);
  }
  if (annotations.Count() == 0) r.AnnotationsShown = kFalse16;
  hook::SetToolbarButtons();
  hook::SetEditMenus();
}

void Restore(int32_t, const AnnotationsChanged& changed) {
  for (const AnnotationState& s : changed.annotations) {
    Annotation& a = *s.annotation;
    // Called with true while the annotation still has its present place and look; the plain redraw
    // waits for the loop after this one, when all the old values are back.
    DrawAnnotationSymbol(a, true);
    a.X = s.X;
    a.Y = s.Y;
    a.SymbolType = s.SymbolType;
    a.Colour = s.Colour;
    a.Size = s.Size;
    std::size_t i = 0;
    for (const auto& node : *a.LineNodes()) {
      // Stops at the shorter of the two lists, so nodes beyond those saved keep their places.
      if (i >= s.nodes.size()) break;
      node->X = s.nodes[i].first;
      node->Y = s.nodes[i].second;
      ++i;
    }
  }
  for (const AnnotationState& s : changed.annotations) DrawAnnotationSymbol(*s.annotation);
}

// A record type listed here is refused when the plot's form has changed; annotation records are
// not tied to grid rows and are restored whatever the form. A new record type that holds points or
// rows has to be added.
template <typename T>
constexpr bool kKeepsGridCells = std::is_same_v<T, CutPoints> || std::is_same_v<T, PastedPoints> ||
                                 std::is_same_v<T, SymbolsBefore> || std::is_same_v<T, MovedPoints>;

}  // namespace

// Compared as a whole with the form saved in the record, so a change of NumAllRows alone, say from
// 46 to 48, makes the record unfit.
GridForm GridFormOf(const PlotRecord& r) {
  return {r.PlotType, r.DataType, r.UseSecondary, r.Overlays(0, 0), r.NumAllRows};
}

void RecordUndo(int16_t code, int32_t plot, std::shared_ptr<UndoRecord> record,
                const std::string& caption) {
  EditState& edit = App().edit;
  edit.gUndoCode = code;
  edit.undoRecord = std::move(record);
  // Tests the stored pointer, as `record` has been moved from and is null by now.
  if (edit.undoRecord)
    hook::SetUndoItem(plot, caption, true);
  else
    hook::SetUndoItem(plot, kUndoCaption, false);
}

void ForgetUndo(int32_t plot) { RecordUndo(kUndoNothing, plot, nullptr, ""); }

void ForgetUndoOf(int32_t plot) {
  const EditState& edit = App().edit;
  // ForgetUndo clears the only record whichever plot it belongs to, so the owner is checked first.
  if (edit.undoRecord && edit.undoRecord->plot == plot) ForgetUndo(plot);
}

namespace {

bool NamesPoint(const CutPoints& cut, int32_t point) {
  return std::any_of(cut.points.begin(), cut.points.end(),
                     [point](const PointBefore& p) { return p.point == point; });
}
bool NamesPoint(const MovedPoints& moved, int32_t point) {
  return std::any_of(moved.points.begin(), moved.points.end(),
                     [point](const PointBefore& p) { return p.point == point; });
}
bool NamesPoint(const PastedPoints& pasted, int32_t point) {
  return point >= pasted.first && point <= pasted.last;
}
bool NamesPoint(const SymbolsBefore& before, int32_t point) {
  return std::any_of(before.codes.begin(), before.codes.end(),
                     [point](const auto& code) { return code.first == point; });
}
// Catches record types with no overload of their own. A new type that names points would land here
// too, and ForgetUndoOfPoint would then never drop it.
template <typename T>
bool NamesPoint(const T&, int32_t) {
  return false;  // annotations
}

}  // namespace

void ForgetUndoOfPoint(int32_t plot, int32_t point) {
  const std::shared_ptr<UndoRecord> record = App().edit.undoRecord;
  if (!record || record->plot != plot) return;
  if (std::visit([point](const auto& what) { return NamesPoint(what, point); }, record->what))
    ForgetUndo(plot);
}

int32_t UndoPlot() {
  const EditState& edit = App().edit;
  if (edit.undoRecord) return edit.undoRecord->plot;
  return edit.gSelection.empty() ? 0 : edit.gSelection[0];
}

namespace {

bool PlotOpen(int32_t plot) {
  const PlotStore& plots = App().plots;
  // The slot tests come first because gPlotData is read next; the point arrays are required
  // because the Restore functions for points write to them.
  return plot >= 1 && plots.IsSlot(plot) && plots.gPlotData(plot).SlotClosed == kFalse16 &&
         plots.HasPointArrays(plot);
}

}  // namespace

bool UndoRecordFits() {
  const std::shared_ptr<UndoRecord> record = App().edit.undoRecord;
  if (!record || !PlotOpen(record->plot)) return false;
  const bool fits = GridFormOf(App().plots.gPlotData(record->plot)) == record->form;
  return std::visit(
      [fits](const auto& what) {
        using T = std::decay_t<decltype(what)>;
        return fits || !kKeepsGridCells<T>;
      },
      record->what);
}

bool RestoreUndoRecord() {
  AppState& app = App();
  // The local copy keeps the record alive while Restore reads it, even if a call on the way puts
  // another in its place.
  const std::shared_ptr<UndoRecord> record = app.edit.undoRecord;
  if (!record || !PlotOpen(record->plot)) return false;
  const int32_t plot = record->plot;
  const bool fits = GridFormOf(app.plots.gPlotData(plot)) == record->form;
  return std::visit(
      [&](const auto& what) {
        using T = std::decay_t<decltype(what)>;
        if constexpr (kKeepsGridCells<T>) {
          if (!fits) {
            ShowMessage(kVersionTitle,
                        "This edit can no longer be undone: the plot's data or its type have "
                        "changed since.",
                        MsgIcon::Exclamation, MsgButtons::Ok);
            return false;
          }
        }
        Restore(plot, what);
        // Rows the window shows of points the undo took away or brought back
        // would otherwise be written over them.
        if constexpr (std::is_same_v<T, CutPoints> || std::is_same_v<T, PastedPoints> ||
                      std::is_same_v<T, MovedPoints>)
          RefillPlotDataWindow(plot);
        return true;
      },
      record->what);
}

}  // namespace tv
