#pragma once
// Contour lines over the stereonet from the density grid: the node densities
// at the contour levels, or the gridded appended values at the limits of the
// plot's value classes. Each grid cell is cut into four triangles about its
// centre and every level is traced through them.
#include <cstdint>
#include <optional>
#include <vector>

namespace tv {

struct ContourSegment {
  double x1, y1, x2, y2;
};

// The pieces of one level through one cell. h[1..4] are the heights (value
// minus level) of the corners (column, row) + (0, 0), (1, 0), (1, 1), (0, 1),
// h[0] that of the centre; x and y their positions. Triangle m joins corner m,
// the centre and the next corner; each adds at most one segment to `out`.
void ContourCellSegments(const double h[5], const double x[5], const double y[5],
                         std::vector<ContourSegment>& out);

// A segment whose ends are whole net units.
struct WholeSegment {
  int16_t x1, y1, x2, y2;
};
// The segment as it is drawn inside the primitive circle: whole, with its
// outside end moved onto the circle when the other lies inside, or nothing when
// both ends lie on or outside the circle.
std::optional<WholeSegment> ClipToPrimitive(const ContourSegment& s);

// The current plot's density contours, then its isolated (or all) data points
// when the preferences ask for them.
void CalcContours();
// The current plot's gridded appended values contoured at the background value
// and at the limits of its value classes.
void CalcGridValueContours();

}  // namespace tv
