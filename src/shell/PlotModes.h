#pragma once
// How the current plot is shown: the net or rose diagram (plot type), planes,
// lines or polar lines (data type), the symbol options of the toolbar's symbol
// group, and which of its two data sets is plotted. Each operation is silent
// while gSettingControls is raised (code is setting the toolbar), replots what
// it changed and brings the controls in step with the plot.
#include <cstdint>
#include <string>

#include "data/DataKinds.h"
#include "geometry/Table2.h"

namespace tv {

class DataGrid;

// The symbol options: the index of the toolbar's symbol button.
enum SymbolOption : int16_t {
  kGreatCirclesOption = 0,
  kPointsOption = 1,
  kBetaOption = 2,  // options 2..6 give symbol mode option + 1
  kContoursGridOption = 6,
  kSecondaryOverlayOption = 7,
  kSlipArrowsAloneOption = 8,
  kSlipArrowsOnPlanesOption = 9,
  kSlipArrowsOnPolesOption = 10,
};

// The plot type of the current plot, and of new plots. Choosing the type
// the plot has does nothing. With exactly one plot open the tool dialogs close.
// A net's grid is projected again and recalculated; a rose hides the advanced
// statistics box. Without a current plot only the main window's Plot items
// follow.
void SetPlotType(PlotType newType);

// The data type of the current plot, and of new plots (also when a
// question is answered Cancel). A plot drawn with densities or contours asks
// before it is replotted; polar lines of plane data ask too. False when the
// change was refused and the plot left as it was.
bool SetPlotDataType(DataType newType);

// A symbol option 0..10 on the current plot with valid data (never a rose).
// Options 7..10 read their toolbar button: down switches the overlay or slip
// arrows on, up switches them off; the slip-arrow buttons release each other.
void SetPlotSymbolMode(int16_t option);

// Plots the other data set (secondary or primary) of a plot that has secondary
// data and no overlays, as the data type that set needs. A switch refused at a
// question (or on a plot it cannot switch) leaves the plot showing the set it
// showed, and answers false.
bool ToggleSecondaryData();

// For each main data row of the current plot's grid: the point's drawn symbol
// from row 0 (dip or plunge 0 or more) or row 1 of the symbol table, and the
// grid row rewritten from the orientation of the set now shown (as its pole for
// planes). A row whose orientation is missing in that set becomes a row that is
// not plotted and keeps its symbol; rows not plotted before are left alone.
void SwapPointSymbolCodes(DataType newType);

// on: the secondary data plotted as an overlay. Off: the overlays from the
// secondary one on are taken off. The caller replots.
void SetSecondaryOverlay(bool on);

// The six-digit code of a symbol-table row: colour, shape and size, each with
// at least two digits.
std::string PointSymbolCode(const Table2<int16_t>& symbols, int row);

// Grid row `row` of the current plot written from a stored orientation in whole
// degrees: as a line, or as the pole of a plane (asPole); a missing orientation
// (-9999) gives the row that is not plotted.
void WriteGridRowFromStored(DataGrid& grid, int32_t row, int32_t dip, int32_t azimuth, bool asPole);

}  // namespace tv
