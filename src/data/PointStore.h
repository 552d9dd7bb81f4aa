#pragma once
// Making the parser's texts the next point of the current plot: the per-point
// arrays, the point's symbol code, the found appended values and one row of the
// plot's data grid.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataGrid.h"
#include "data/LineParser.h"
#include "data/PointArrays.h"
#include "geometry/Table2.h"

namespace tv {

struct FastPoint;
struct PlotRecord;

// The marker of an appended value the data do not carry.
inline constexpr const char* kNotCarried = "FALSE";

// Wait messages of SortDataGrid, by the current plot's number of rows.
std::string SortWaitMessage(int32_t numRows);

// The symbol code points hold for a row of the symbol table (colour, shape
// and size, two digits each); empty for a row the table lacks.
std::string SymbolCodeOfRow(const Table2<int16_t>& symbols, int row);

// The per-point arrays a plot carries beside the main ones: its secondary set
// and its appended values.
PointFields CarriedFields(const PlotRecord& record);

// Appends points row + 1.. (count of them, fewer when memory runs short) to a
// plot's per-point arrays: the main arrays, every array the plot carries and
// those of `also` grow to hold them, and in each array beside the main ones
// the points, and any earlier point it did not hold, hold no value until the
// caller writes theirs. Every route that adds points to a plot goes through
// here. Returns how many points were appended: all, else as many as the
// arrays grew for one at a time, 0 when not even one (the arrays are full) or
// when row is beyond the points the arrays hold.
int32_t AppendPoints(const PlotRecord& record, PointArrays& points, int32_t row, int32_t count,
                     PointFields also = {});

// Stores `values` as point row + 1 of the current plot and advances row. An
// appended value the data do not carry is passed as "FALSE". values,
// primaryType and secondaryType describe the point as its source read it; a
// point joining the main points becomes one of the plot first (a plane
// joining lines as its pole, a line joining planes as the plane it is the pole
// of; in a plot that shows its secondary data, the secondary orientation made
// the plot's kind the same way, and a point without one is not drawn;
// elsewhere a secondary of the other kind or one the plot lacks left out), and
// one joining an overlay keeps no secondary of the other kind. dip and azimuth
// may be rewritten (the plotted orientation, a plane as its pole). outOfMemory
// is set, and nothing stored, when the point arrays cannot grow.
void StoreDataPoint(int32_t& row, ParsedLine& values, PrimaryDataType& primaryType,
                    SecondaryDataType& secondaryType, bool plotSecondary, bool& outOfMemory,
                    bool& badAppendedLine, bool& badAppendedNumber);

// Stores `count` points read by the fast path (data/FastLines.h) as points
// row + 1.. of the current plot and advances row past those stored: the state
// StoreDataPoint leaves for their lines, the arrays grown once for the run.
// outOfMemory is set, and row left after the last point stored, when the arrays
// cannot grow.
void StoreFastPoints(int32_t& row, const FastPoint* points, int32_t count, bool& outOfMemory);

// Whether a plot holds points that data joining it must fit: points
// counted, overlaid, or kept without the set the plot shows. A plot without
// takes the description of the data joining it.
bool HoldsPoints(int32_t plot);

// A point of the program's own copy of a plot that showed the other set than
// the plot it joins: its two sets exchanged, so that the plot shows the set
// the copy showed (a plane as a plane, a line as a line). False, and nothing
// changed, when the point has no secondary orientation: exchanged, it would
// have no primary one, and a point without one is no point of the plot.
bool ExchangeSets(ParsedLine& values, PrimaryDataType& primaryType,
                  SecondaryDataType& secondaryType);
// The kinds of a point whose two sets are exchanged so.
void ExchangeKinds(PrimaryDataType& primaryType, SecondaryDataType& secondaryType);

// Whether a secondary orientation of one type is of the other kind than one
// of another type: planes against lines (pitches, hades and trends in the
// plane are held as the lines they give). False when either has none.
bool SecondaryKindsDiffer(SecondaryDataType a, SecondaryDataType b);

// Whether a point read as primaryType joins the plot's main points as read:
// false when the plot holds planes and the point is a line, or the reverse.
bool JoinsAsRead(const PlotRecord& record, PrimaryDataType primaryType);

// Whether the store holds a point as its pole: planes being plotted, and every
// point joining a plot whose last overlay is drawn as great circles or points.
bool HeldAsPole(const PlotRecord& record, PrimaryDataType primaryType,
                SecondaryDataType secondaryType, bool plotSecondary);

// Writes grid row `row` (from 1; added when beyond the last row) for a plunge
// and azimuth in degree texts, projected under the current plot's plot type.
void AddDataGridRow(DataGrid& grid, int32_t row, const std::string& plunge,
                    const std::string& azimuth);
// The same projected under a given plot type.
void AddDataGridRow(DataGrid& grid, int32_t row, const std::string& plunge,
                    const std::string& azimuth, PlotType plotType);

// The cells a load gives the grid row of a point kept in these whole degrees,
// projected under plotType: a plane (asPole: first its dip, second its dip
// direction) by its pole, a line as it is; nothing where they do not project.
std::optional<DataGrid::PointCells> StoredPointCells(int32_t first, int32_t second, bool asPole,
                                                     PlotType plotType);

// Orders the grid's data rows by projected x, then y, after telling the user on
// the main window's information line: rows 1..lastRow (all of them unless
// told); the rows after them, a plot's overlays, stay in their order after
// its own.
void SortDataGrid(DataGrid& grid, int32_t lastRow = INT32_MAX);

// Widens the current plot's appended ranges and found values with point `row`;
// row 0 starts a new scan.
void ScanAppendedValues(int32_t row);

// The appended numbers of the main points a plot counts (those holding the set
// it shows), in their order; a point without one gives none.
std::vector<double> CountedNumbers(const PlotRecord& record, const PointArrays& points);

// Takes a plot's appended ranges and found values again from the points it
// counts now, in their order, as storing them gave them; and the mean and
// deviation of its appended numbers over CountedNumbers while it counts any
// point. An overlay's points, drawn but not counted, give none (no save keeps
// their values), as they give none when stored. A plot without appended values
// is left as it is. Every act that changes which points a plot counts (an edit,
// its undoing, a paste or merge, a switch of the set shown) ends in the replot
// that recalculates, which takes them here.
void TakeAppendedFigures(int32_t plot);

}  // namespace tv
