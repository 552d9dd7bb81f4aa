#pragma once
// The plot's data grid as the density passes read it: each row's datum number,
// projected position and line, read once into plain numbers.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tv {

class DataGrid;
class PointArrays;
struct PlotRecord;

struct DensityRow {
  int32_t datum = 0;              // index in the per-point arrays (grid column 0)
  int32_t x = 0, y = 0;           // projected position, whole net units
  float plunge = 0, azimuth = 0;  // radians, as single reals
  bool valid = false;             // a datum of the set shown, on the net
};

// Grid rows 0..last (fewer when the grid has fewer rows) of a plot's grid,
// element r holding row r; element 0, the heading row, is never read. A row
// is valid when its plunge cell is not the missing mark and, for a main
// point of a plot with per-point arrays, the point holds the set the plot
// shows. Many rows report how many are read now and then (rows done, rows in
// all).
std::vector<DensityRow> ReadDensityRows(const PlotRecord& r, const PointArrays* points,
                                        const DataGrid& grid, int32_t last, bool decimalIsComma,
                                        const std::function<void(int64_t, int64_t)>& reported = {});

// A cell's number exactly as ParseLocaleNumber reads it, without its detours
// for the plain decimal texts the grid holds.
double ReadLocaleCell(std::string_view text, bool decimalIsComma);
// A cell read as a plain number (period separator) and held as a 32-bit whole
// number, halves to even; `fallback` when it does not fit.
int32_t ReadWholeCell(std::string_view text, int32_t fallback);

}  // namespace tv
