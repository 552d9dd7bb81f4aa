#pragma once
// Which set of its points an overlay draws. An overlay read from a data file
// draws the set its reading plotted, the primary or the secondary one, for
// every point it read; the secondary-data overlay draws the secondary set of
// the plot's own points. What an overlaid point's numbers happen to equal
// says nothing of it: a slip line can hold the numbers of its fault's dip.
#include <cstdint>

namespace tv {

class DataGrid;
class PointArrays;
struct PlotRecord;

// An orientation in whole degrees.
struct Degrees {
  int32_t first = 0, second = 0;
};

// What grid row `row` draws, in whole degrees: the plane whose pole it holds
// (`pole`), or the line itself.
Degrees DrawnDegrees(const DataGrid& grid, int32_t row, bool pole);

// Whether two planes, or two lines, in whole degrees are the same: a
// horizontal plane or a vertical line has no direction, and a vertical plane
// or a horizontal line is the same turned half round.
bool SameOrientation(Degrees a, Degrees b, bool planes);

// The overlay that holds point i of the plot, 0 for a main point or a point
// beyond the overlays.
int16_t OverlayOfPoint(const PlotRecord& r, long long i);

// Whether overlaid point i is drawn by its secondary orientation: its overlay
// draws that set and the point holds one (a point added by hand to an overlay
// holds none and is drawn by its own).
bool DrawnBySecondary(const PlotRecord& r, const PointArrays& points, long long i);

// For a plot read whole from a plot file, which keeps no word of it: which of
// its overlays draw their points' secondary set. The secondary-data overlay
// does; any other draws the set its grid rows show where a point's two sets
// differ, and the secondary one where they never do (faults slipping down
// their dip plotted by their slip lines).
void FindOverlaysBySecondary(PlotRecord& r, const PointArrays& points, const DataGrid& grid);

}  // namespace tv
