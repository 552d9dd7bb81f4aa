/*
 * Turns the marquee into selected rows or annotations and draws the highlight, the drag line and
 * the standing marquee. The state is shared through EditState: gSelection holds the owning plot in
 * element 0 and grid rows after it, highlightedRows has the same layout, and gMarquee holds the
 * edges in 1 to 4 and the standing mark in 6. SelectInMarquee empties the old selection, then
 * picks a collector, and the row collectors append to gSelection. Not-XOR figures are erased by
 * drawing them again with the same edges, highlights by painting them in colour 0.
 */
#include "editing/Selection.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Hooks.h"
#include "data/DataGrid.h"
#include "data/ShownPoints.h"
#include "editing/Annotations.h"
#include "geometry/Numbers.h"
#include "platform/Surface.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

constexpr int kHighlightSlot = 18;

// The marquee's edges as the comparisons take them.
struct Edges {
  float left, top, right, bottom;
};

// y grows upward here, so the height must be negative for anything to lie inside: top 500 and
// height -200 give bottom 300, and a y between 300 and 500 passes.
Edges MarqueeEdges(const EditState& edit) {
  const auto& m = edit.gMarquee;
  return {m[1], m[2], m[1] + m[3], m[2] + m[4]};
}

int16_t WholeUnits(double v) { return RoundToInt16(v).value_or(0); }

void SelectAnnotations(EditState& edit, PlotRecord& r, const Edges& e) {
  auto selected = std::make_shared<Annotations>();
  for (const auto& a : AnnotationsOf(r)) {
    const float x = a->X, y = a->Y;
    if (e.left < x && x < e.right && e.bottom < y && y < e.top) selected->AddAnnotation(a, "");
  }
  edit.gSelectedAnnotations = selected;
  edit.gUndoAnnotations = selected;
  edit.gMovingSelection = kTrue16;
}

// The first row worth reading in a grid sorted by x: the start of the first
// quarter of rows 1..n (where the drawn points stand) whose end is not left of
// the marquee.
int32_t FirstRowToScan(const DataGrid& grid, int32_t n, float left) {
  // With n = 100 the probes are rows 26, 51 and 76. If left is 0 and x is -200 at row 26 and 10 at
  // row 51, the second quarter is chosen and reading starts at row 26. When no probe reaches the
  // marquee, the last quarter is left.
  int k = 4;
  for (int q = 1; q <= 3; ++q) {
    const int32_t row =
        std::clamp(static_cast<int32_t>(RoundHalfEven(q / 4.0 * n + 1)), 1, grid.Rows() - 1);
    if (std::floor(GridNumber(grid, row, 1)) >= left) {
      k = q;
      break;
    }
  }
  return static_cast<int32_t>(std::floor((k - 1) / 4.0 * n + 1));
}

void SelectDataRows(EditState& edit, PlotStore& plots, int32_t plot, const Edges& e) {
  // The selection is empty here, so the re-sort has no rows to carry along.
  if (plots.gPlotData(plot).NeedsRecalc != kFalse16 && plot == plots.gCurrentPlot)
    hook::ReplotActivePlot(true);
  const DataGrid& grid = plots.grdData(plot);
  if (!plots.HasPointArrays(plot)) return;
  // A grid not sorted (another plot's, edited since) is read whole.
  const bool sorted = plots.gPlotData(plot).NeedsRecalc == kFalse16;
  const int32_t n = std::min(DrawnRowBound(plots.gPlotData(plot)), grid.Rows() - 1);
  if (n <= 0) return;
  // In an unsorted grid the drawn points need not stand in the first n rows, so reading goes on to
  // the end of the grid.
  const int32_t last = sorted ? n : grid.Rows() - 1;
  const ShownMainPoints shown(plots.gPlotData(plot), plots.Points(plot));
  for (int32_t row = sorted ? FirstRowToScan(grid, n, e.left) : 1; row <= last; ++row) {
    const std::optional<int32_t> point = PointOfGridRow(plot, grid, row);
    if (!point || !shown.Holds(*point)) continue;
    // Narrowed to float, so that cell and edge are compared in the same precision.
    const float x = static_cast<float>(GridNumber(grid, row, 1));
    if (x > e.right) {
      // In a sorted grid no later row can lie further left, so the first one past the right edge
      // ends the scan. In an unsorted grid only that row is passed over.
      if (sorted) break;
      continue;
    }
    const float y = static_cast<float>(GridNumber(grid, row, 2));
    if (x > e.left && y < e.top && y > e.bottom) edit.gSelection.push_back(row);
  }
}

}  // namespace

// The common way from a grid row to a point. Row 0, rows past the end and numbers outside 1 to
// capacity give nothing, so a result can index the arrays. It does not tell whether the point
// holds data.
std::optional<int32_t> PointOfGridRow(int32_t plot, const DataGrid& grid, int32_t row) {
  const PlotStore& plots = App().plots;
  if (row < 1 || row >= grid.Rows() || !plots.HasPointArrays(plot)) return std::nullopt;
  const std::optional<int32_t> index = RoundToInt32(GridNumber(grid, row, 0));
  if (!index || *index < 1 || *index > plots.Points(plot).capacity()) return std::nullopt;
  return index;
}

// Leaves out element 0, the owning plot: {3, 12, 15} gives rows 12 and 15. The result is a copy
// and stays the same when the selection changes later.
std::vector<int32_t> SelectedRows() {
  const std::vector<int32_t>& s = App().edit.gSelection;
  return s.size() <= 1 ? std::vector<int32_t>{} : std::vector<int32_t>(s.begin() + 1, s.end());
}

void SelectInMarquee() {
  AppState& app = App();
  EditState& edit = app.edit;
  const int32_t plot = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  // The owner stays while the old rows go, because the row collectors only append. A return below
  // therefore leaves an empty selection, not the previous one.
  edit.gSelection.assign(1, plot);
  edit.gSelectedAnnotations.reset();
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  PlotRecord& r = app.plots.gPlotData(plot);
  const Edges edges = MarqueeEdges(edit);
  if (r.Overlays(0, 0) == 0 && edit.gEditLayer == kAnnotationLayer) {
    SelectAnnotations(edit, r, edges);
    // The data rows were dropped: a data action takes the points under the
    // marquee again.
    edit.marqueeFresh = true;
    return;
  }
  edit.marqueeFresh = false;
  if (r.Overlays(0, 0) > 0)
    SelectLastOverlayInMarquee();
  else
    SelectDataRows(edit, app.plots, plot, edges);
}

void SelectInFreshMarquee() {
  const EditState& edit = App().edit;
  if (edit.marqueeFresh && edit.gMarquee[6] == kMarqueeMark) SelectInMarquee();
}

// Appends without emptying gSelection first; SelectInMarquee has done that by the time it calls
// here. Called directly, it adds to the rows already chosen.
void SelectLastOverlayInMarquee() {
  AppState& app = App();
  EditState& edit = app.edit;
  const int32_t plot = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  const PlotRecord& r = app.plots.gPlotData(plot);
  const int16_t c = r.Overlays(0, 0);
  if (c < 1 || c > kMaxOverlays) return;
  const DataGrid& grid = app.plots.grdData(plot);
  const Edges e = MarqueeEdges(edit);
  const int32_t last = std::min(r.NumAllRows, grid.Rows() - 1);
  // The last overlay stands at the end of the rows: with NumAllRows 50 and 8 rows in it, rows 43
  // to 50 are read.
  for (int32_t row = std::max(1, r.NumAllRows - r.Overlays(c, 0) + 1); row <= last; ++row) {
    const float x = static_cast<float>(GridNumber(grid, row, 1));
    const float y = static_cast<float>(GridNumber(grid, row, 2));
    if (e.left < x && x < e.right && e.bottom < y && y < e.top) edit.gSelection.push_back(row);
  }
}

void HighlightSelection(bool show) {
  AppState& app = App();
  EditState& edit = app.edit;
  std::vector<int32_t>& marked = edit.highlightedRows;
  if (!edit.highlightRecordMade) {
    marked.assign(1, 0);
    edit.highlightRecordMade = true;
  }
  const int32_t owner = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  if (show) {
    edit.gHighlightShown = kTrue16;
    marked.assign(1, owner);
  } else {
    // Nothing is remembered, or the marks belong to another plot than the selection. The record is
    // dropped without drawing, and gHighlightShown keeps its value.
    if (marked.size() <= 1 || marked[0] != owner) {
      marked.assign(1, 0);
      return;
    }
    edit.gHighlightShown = kFalse16;
  }

  const int32_t plot = marked[0];
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  const DataGrid& grid = app.plots.grdData(plot);
  Surface* picture = SymbolPicture(plot);
  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  const int16_t shape = symbols(kHighlightSlot, 1);
  const int16_t size = static_cast<int16_t>(symbols(0, 2) + 1);
  auto mark = [&](int32_t row, int16_t colour) {
    // The grid may have lost rows since they were remembered, so the row is checked again before
    // its cells are read.
    if (!picture || row < 1 || row >= grid.Rows()) return;
    PlotSymbol(*picture, WholeUnits(GridNumber(grid, row, 1)), WholeUnits(GridNumber(grid, row, 2)),
               colour, shape, size, 0, 0);
  };
  if (show) {
    for (int32_t row : SelectedRows()) {
      mark(row, symbols(kHighlightSlot, 0));
      marked.push_back(row);
    }
    return;
  }
  const bool points = app.plots.gPlotData(plot).SymbolMode == SymbolMode::kPoints;
  // Painting a mark in colour 0 also wipes the symbol under it, so the point has to be drawn after
  // the erasing, not before.
  for (std::size_t i = 1; i < marked.size(); ++i) {
    mark(marked[i], 0);
    if (points && picture && marked[i] < grid.Rows())
      PlotDataPoint(*picture, plot, marked[i], false);
  }
  marked.assign(1, 0);
}

void DrawRubberBandLine(int32_t plot, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int16_t colour) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot) || plots.gPlotData(plot).SlotClosed != kFalse16) return;
  Surface* picture = PlotPicture(plot);
  // The colour is looked up before the pen is set, so a refused call leaves the picture's drawing
  // state alone.
  const std::optional<Rgb> rgb = PaletteRgb(colour);
  if (!picture || !rgb) return;
  picture->SetDrawStyle(kDrawDash);
  picture->SetDrawMode(kNotXorPen);
  picture->SetDrawWidth(1);
  picture->Line(x1, y1, x2, y2, *rgb);
}

void EraseStandingMarquee() {
  EditState& edit = App().edit;
  if (edit.gMarquee[6] == 0) return;
  const auto& m = edit.gMarquee;
  // Erases only if the edges are still those it was drawn with. The mark is cleared afterwards,
  // since another call would draw the marquee back.
  DrawMarquee(edit.gSelection.empty() ? 0 : edit.gSelection[0], m[1], m[2], m[3], m[4]);
  edit.gMarquee[6] = 0;
}

void ForgetSelectionOf(int32_t plot) {
  EditState& edit = App().edit;
  // 0 means no owner, so it must not be taken for a plot and matched with an empty selection.
  if (plot < 1) return;
  // The highlight record has its own owner and is cleared even when the selection now belongs to
  // another plot.
  if (!edit.highlightedRows.empty() && edit.highlightedRows[0] == plot)
    edit.highlightedRows.assign(1, 0);
  if (edit.gSelection.empty() || edit.gSelection[0] != plot) return;
  edit.gSelection.assign(1, 0);
  edit.gMarquee[0] = edit.gMarquee[5] = edit.gMarquee[6] = 0;
  edit.gNoSelectionYet = false;
  edit.marqueeFresh = false;
  edit.gMovingSelection = kFalse16;
  edit.gHighlightShown = kFalse16;
  edit.gSelectedAnnotations.reset();
  edit.gUndoAnnotations.reset();
}

// Meant for a picture that has just been drawn anew. With the not-XOR pen, a marquee still visible
// there would be erased instead.
void RedrawStandingMarquee(int32_t plot) {
  const EditState& edit = App().edit;
  if (edit.gMarquee[6] == kMarqueeMark && !edit.gSelection.empty() && edit.gSelection[0] == plot) {
    DrawMarquee(edit.gSelection[0], edit.gMarquee[1], edit.gMarquee[2], edit.gMarquee[3],
                edit.gMarquee[4]);
  }
}

}  // namespace tv
