#pragma once
// Turning the marquee into a selection, marking the selected points on the
// net, and the two rubber-band figures the plot window draws while the mouse
// drags (the marquee itself is drawn by stereonet/NetFrame.h's DrawMarquee).
#include <cstdint>
#include <optional>
#include <vector>

namespace tv {

class DataGrid;

// Collects the selection of plot gSelection(0) from the marquee's edges
// gMarquee(1..4), whether it stands or not: on a plot with overlays the rows of
// its last overlay; on the annotation layer the annotations strictly inside
// (gSelectedAnnotations, shared with gUndoAnnotations); otherwise the valid
// data rows with left < x <= left + width and top + height < y < top. The grid
// is re-sorted first when the plot's data were edited. Once rows are collected
// the marquee is no longer fresh; annotations collected leave no rows and make
// it fresh again.
void SelectInMarquee();
// Draws again the marquee that stands on `plot` when the selection is that plot's.
void RedrawStandingMarquee(int32_t plot);
// The rows of the last overlay strictly inside the marquee.
void SelectLastOverlayInMarquee();
// SelectInMarquee for a standing marquee whose points were not collected yet
// (EditState::marqueeFresh); otherwise the selection stays the points chosen.
void SelectInFreshMarquee();

// show: marks the selected rows with the highlight symbol (symbol table row 18,
// one size above the points) and remembers where. Otherwise erases the marks
// remembered, when they stand on the plot that owns the selection, and draws
// the points under them again.
void HighlightSelection(bool show);

// A dashed line between two net positions on the plot's picture in not-XOR
// mode, so that drawing it twice erases it; the drawing state is left as set.
// Nothing for a closed slot or a colour outside the palette.
void DrawRubberBandLine(int32_t plot, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int16_t colour);

// Erases the standing marquee on the plot that owns the selection; afterwards
// no marquee stands (its edges are kept for the next collection).
void EraseStandingMarquee();

// A plot closed, or its slot handed out again, owns no selection: its rows,
// a marquee standing on it, rows chosen in a data window, its annotations and
// the record of its highlight go. Nothing is drawn: its picture is gone or
// another plot's.
void ForgetSelectionOf(int32_t plot);

// The selected grid rows (gSelection(1..)).
std::vector<int32_t> SelectedRows();

// The point number grid row `row` of a plot stands for, when its arrays hold it.
std::optional<int32_t> PointOfGridRow(int32_t plot, const DataGrid& grid, int32_t row);

}  // namespace tv
