#pragma once
// The clipboard text of data points: the selected points of a plot as the
// program, its companion calculator and spreadsheets read them back.
#include <string>

namespace tv {

// The tag line, the switch line and one line per selected row of gSelection,
// each ending CR LF: the plotted values (planes as dip and dip direction, lines
// as plunge and trend, whole degrees) or every field the plot carries.
std::string DataClipboardText(bool allFields);

// Puts DataClipboardText on the clipboard.
void CopyDataToClipboard(bool allFields);

}  // namespace tv
