#pragma once
// Saving plots: Save, Save As and Save All. A name ending in "tpx" gets the
// binary plot file; any other name the main data set as text, one measurement
// a line in the current conventions, readable again by the text loader. Save
// keeps a plot file a plot file under any name. Every road to a write (Save,
// Save As, Save All, the close question) asks one question before an existing
// file is replaced, about the file written: a data file read into a plot
// (opened, merged or overlaid) that the program has not written, another open
// plot's save (that plot then counts as unsaved), or any other file but the
// plot's own. A plot with overlays written as text is first asked whether to
// save its primary data only; a question about a data file or another plot's
// save follows only where the write does.
#include <cstdint>
#include <string>

namespace tv {

// Save modes (SavePlot may change the mode it is given).
inline constexpr int16_t kSaveCurrent = 0;  // to the plot's file; Save As when it has none
inline constexpr int16_t kSaveAs = 1;
inline constexpr int16_t kSaveAll = 2;  // every plot in use

// True when every plot it went to save was written. A plot whose file was not
// written (a cancelled question or dialog, a failed write) keeps the file,
// names and caption it had.
bool SavePlot(int16_t& mode);

// Save As of one plot as a binary plot file: the dialog offers the plot's file
// name with ".tpx" in its folder and the plot file filter; a name chosen
// without an extension takes ".tpx", and the question about replacing a file
// is about that name. True when the file chosen was written; otherwise the
// plot keeps its file and names.
bool SavePlotAsPlotFile(int32_t plot);

// The name proposed for a plot's file: "Tarvelin 9.tpx" for an empty name,
// otherwise the name cut before the first "." of its last part, with ".txt"
// for kind "asc" and ".tpx" for any other kind ("a.b.c" -> "a.txt"; folders
// keep their dots).
std::string MakePlotFileName(const std::string& name, const std::string& kind);

// Writes the plot's main data set as text, lines ended by CR LF, replacing the
// file only once it is whole. On failure shows the message (naming the file
// and the reason) and returns false.
[[nodiscard]] bool WritePlotText(const std::string& path, int32_t plot);

}  // namespace tv
