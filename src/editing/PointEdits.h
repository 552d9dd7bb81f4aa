#pragma once
// Changing the selected data points of the current plot in place: moving them
// on the net and giving them new symbols.
#include <cstdint>

namespace tv {

struct PlotRecord;

// Moves the selected points by (dx, dy) net units and gives each the
// orientation of its new position: a point keeps its hemisphere (a horizontal
// one counts as downward), and one moved beyond the primitive comes back at
// its antipode with the hemisphere flipped. The arrays of the data set its row
// plots take the new orientation in whole degrees, as the plane whose pole it
// is on a row that holds a pole. The grid is re-sorted and the plot redrawn;
// the move can be undone. Nothing happens without selected rows.
void MoveSelectedPoints(float dx, float dy);

// Offers the symbol pair of the points (down and up) in the symbol dialog and
// gives it to the selected points, or on a kinematic-axes plot to all its
// points; the pair is written into the symbol table rows the plot draws from.
// False when the dialog was cancelled (nothing changes).
bool ChangeSelectedSymbols();

// Whether the main rows of the plot's grid (its points before any overlay)
// hold poles of the stored planes rather than the stored lines.
bool GridHoldsPoles(const PlotRecord& record);
// The overlay (1..) that grid row `row` of the plot belongs to; 0 for a main row.
int16_t OverlayOfRow(const PlotRecord& record, int32_t row);
// Whether grid row `row` holds the pole of a stored plane: a main row of a
// plane plot, or a row of an overlay drawn as planes (great circles or poles),
// whatever the plot's own data type.
bool GridRowHoldsPole(const PlotRecord& record, int32_t row);

}  // namespace tv
