#pragma once
// The raw and processed data windows of a plot: the raw file's lines split into
// fields, and every point's stored values, which the user may edit and extend.
// Both pass the rows chosen in them to the plot as its selection.
#include <cstdint>
#include <string>

namespace tv {

class IGrid;

inline constexpr int kRawWindow = 0;
inline constexpr int kPlotWindow = 1;

// The processed grid of `plot`: heading row, points 1..count (count 0: every
// main row), then the new-point row ("*" in column 0); the last column
// ("Edited", no width) marks rows edited and not yet written back.
void FillPlotDataGrid(IGrid& grid, int32_t plot, int32_t count);

// Shows the raw lines of the current plot's file; a message when they cannot
// be shown.
void ViewRawData();
// Shows (or fills again) the processed data of a plot.
void ViewPlotData(int32_t plot);
// The processed window, when it is shown for `plot`, shows the plot's points
// as they are now.
void RefillPlotDataWindow(int32_t plot);
// The shown data windows take their plot's caption as it is now.
void RetitleDataWindows();
// Hides the data windows showing a plot, which then show no plot.
void CloseDataWindowsOf(int32_t plot);
// "Cancel" of a data window.
void HideDataWindow(int kind);
// A data window became the active window: it counts as shown again.
void ActivateDataWindow(int kind);

// Where a data window is put when it is loaded, in twips: its outer size, and
// its left edge and top from the main window's width and top.
struct DataWindowPlace {
  int32_t left, top, width, height;
};
// Each load of a window puts it 500 twips further left and down than the last
// load of that window did.
DataWindowPlace LoadDataWindow(int kind, int32_t mainWidth, int32_t mainTop);

// A data window closed from its title bar: also hides the highlight of the
// selection of the plot it showed and ends a selection made in the window.
void UnloadDataWindow(int kind);

// Typing into a cell of the processed grid: the cell takes the text and its
// row is marked edited (the new-point row once both its values are there). An
// empty text changes nothing.
void TypeIntoCell(IGrid& grid, int32_t row, int32_t col, const std::string& text);

// Writes every marked row of the processed grid back into the points of plot
// p: a valid orientation stores the point (reviving a non-data row), a dip of
// -9999 makes it non-data, and any other entry that is no orientation is
// refused with a message and the row shows the point's values again. A filled
// new-point row adds a point; when it holds no orientation it stays marked and
// the result is false.
bool ValidateEditedDataCell(IGrid& grid, int32_t p);

// Grid rows top..bottom and columns left..right chosen in a data window (0 is
// the heading row and the point-number column).
struct GridRange {
  int32_t top, left, bottom, right;
  bool operator==(const GridRange&) const = default;
};
// What the window makes of a choice: the range it keeps, and whether the edit
// box stands over its one cell.
struct GridChoice {
  GridRange range;
  bool editBox;
};
// The user chose cells in a data window. In the processed window a row chosen
// at its header takes in its number column, and a run of rows into the
// new-point row stops at the last point; the new-point row alone only hides
// the plot's highlight. The rows chosen become the plot's selection.
GridChoice DataGridSelectionChanged(int kind, GridRange range);

// Rows firstRow..lastRow chosen in a data window (either order) become the
// selection of the window's plot and are highlighted; the other window showing
// the same plot selects them too (through mirror, when given).
void SelectFromGrid(int kind, int32_t firstRow, int32_t lastRow);

}  // namespace tv
