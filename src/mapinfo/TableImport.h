#pragma once
// A GIS table into a plot: the choice of the table, the data-format dialog with
// the table as its source, the rows read through the line parser and the point
// store as a file's lines are, and each stored row linked to its GIS row.
#include <cstdint>
#include <string>

namespace tv {

class IGrid;

// Import modes.
inline constexpr int16_t kImportNewPlot = 0;
inline constexpr int16_t kImportReplaceLinked = 1;  // into the current plot, which becomes linked
inline constexpr int16_t kImportAddUnlinked = 2;    // into the current plot, no link made

// The whole import in a mode above. Mode 2 reads the table just chosen with the
// columns just confirmed and leaves every plot link as it was.
void PasteMITable(int16_t mode);

// Sets gMITableName: the one open table without asking, otherwise the user's
// choice in the table-choice dialog; false when cancelled.
[[nodiscard]] bool ChooseMITable();
// Whether the table may be imported into the current plot: a plot is current
// and open, the name is one the GIS language takes as it stands, and the GIS
// gives its type as 2 or below.
[[nodiscard]] bool IsMITableLinkable(const std::string& table);
// The data-format dialog with the table as its source; true when confirmed.
[[nodiscard]] bool ShowMITableFormat(const std::string& table);
// Links the current plot to gMITableName with the columns gMIColumns, replacing
// a link the plot had; the plot is marked linked and its caption rebuilt.
bool AddMITarLink();
// Copies the data-format settings into the current plot's record.
void StorePlotFormatSettings();
// Reads every row of the current plot's linked table into it, after its
// points, under the data format of the settings (data, primary and secondary
// type, the appended flags, the conventions); a retry reads them again.
void PasteMITableRows();

// The data-format dialog's preview of a table: the column names as the heading
// row and the rows from the first, up to limit + 1 of them (limit 0 or below:
// as many as a 16-bit count holds). endOfTable is set when the table ended
// before the limit. A step the GIS fails is passed over.
void LoadMITableColumns(IGrid& grid, const std::string& table, bool& endOfTable, int32_t limit);

// How many columns or rows a GIS answer may give before it is not believed.
inline constexpr int32_t kMaxTableColumns = 32767;

}  // namespace tv
