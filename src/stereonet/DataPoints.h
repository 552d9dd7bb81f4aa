#pragma once
// One row of a plot's data grid drawn as its point symbol, with the slip arrow
// of fault data; and the readings of grid rows and symbol codes that every
// layer drawn from the grid shares.
#include <cstdint>
#include <optional>
#include <string_view>

#include "geometry/Constants.h"

namespace tv {

class DataGrid;
class Surface;

// A cell of the grid as the number it holds, a text cell read as a leading
// number; 0 for a row or column outside it and for an infinite number.
double GridNumber(const DataGrid& grid, int32_t row, int32_t col);
// Whether the row lies in the grid and its plunge cell, read as a 32-bit real,
// is not -9999.
bool RowHoldsDatum(const DataGrid& grid, int32_t row);

// A symbol as a point's code gives it.
struct SymbolCode {
  int16_t colour = 0;
  int16_t shape = 0;
  int16_t size = 0;
};
// Characters 1-2, 3-4 and 5-6 of a code, each read as a leading number
// (missing or not a number: 0) and rounded; a field beyond 16 bits reads as 0.
SymbolCode ReadSymbolCode(std::string_view code);

// Draws grid row `row` of `plot` at its projected position: with the symbol of
// its code (the classified code on a classified plot) and, while the plot
// carries slip arrows, its arrow; or, with density colouring, with the symbol
// table row of its density class and no arrow. A size of 0 or less hides the
// point. A row, point, class or code outside the tables draws nothing.
void PlotDataPoint(Surface& picture, int32_t plot, int32_t row, bool densityColouring);

// Where and with what PlotDataPoint draws a row, and whether its slip arrow
// follows; nothing for a row it draws nothing for. Rows of equal marks without
// arrows draw the same pixels.
struct PointMark {
  int16_t x = 0, y = 0;
  SymbolCode symbol;
  bool arrow = false;
  bool SameSymbolAt(const PointMark& o) const {
    return !arrow && !o.arrow && x == o.x && y == o.y && symbol.colour == o.symbol.colour &&
           symbol.shape == o.symbol.shape && symbol.size == o.symbol.size;
  }
};
std::optional<PointMark> DataPointMark(int32_t plot, int32_t row, bool densityColouring);
void DrawDataPointMark(Surface& picture, int32_t plot, int32_t row, const PointMark& mark);

// Draws main rows first..last of a plot as points on its picture. Copying, a
// symbol drawn again where it stands changes no pixel, so of a run of rows with
// equal marks one is drawn; large plots read their marks side by side and lay
// the marks of a block on in parts, in order, with progress shown.
void DrawPointRows(int32_t plot, int32_t first, int32_t last, bool densityColouring);

// The direction of the slip arrow of a fault row, radians clockwise from north
// (0..2 pi): away from the centre of the movement plane's circle for a downward
// slip line, towards it for an upward one. Nothing when the point has no slip
// line or no movement plane can be had.
std::optional<float> GetSlipArrowAngle(int32_t plot, int32_t row);

}  // namespace tv
