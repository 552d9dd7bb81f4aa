#pragma once
// The Edit menu's selection items acting on the data points of the selection.
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct CutPoints;

// The Edit menu's items, as the menu numbers them.
enum class EditMode : int16_t {
  kCut = 1,
  kCopyPoints = 2,  // on the annotation layer: copy the annotations
  kCopyAllFields = 3,
  kPaste = 4,
  kDelete = 5,
  kChangeSymbol = 6,
  kSelectAll = 7,
  kUnselect = 8
};

// Edit menu items (mode): on the annotation layer the annotations' own. Cut, copy, delete and
// change of symbol act on the rows inside the marquee (or those chosen in a data window) and refuse
// a plot of beta intersections; paste goes into the current plot. Any other mode only refreshes the
// Edit menu.
void EditSelection(EditMode mode);

// Removes grid rows of a plot: each point keeps its record with dip -9999 and
// its row reads as no datum, the plot's counts fall, and on a plot with
// overlays (whose selection lies in the last overlay) the rows left in that
// overlay close up so that they stay within its counted range. `before`, when
// given, keeps what is needed to bring the points back. The caller replots.
void RemovePointRows(int32_t plot, const std::vector<int32_t>& rows, CutPoints* before);

// The text of the clipboard's first line field after the first "/", up to the
// line end: what tells the program's own annotation marker from its data.
std::string SwitchFieldOfClipboard(const std::string& text);

}  // namespace tv
