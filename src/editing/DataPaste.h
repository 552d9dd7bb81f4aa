#pragma once
// Pasting data points from the clipboard into the current plot: the program's
// own copies (and the companion calculator's) describe themselves; any other
// text is described by the user in the data-format dialog.
#include <cstddef>
#include <cstdint>

namespace tv {

// Reads the clipboard's text into the current plot as new points. False when
// nothing was pasted: no text, the format dialog cancelled, "No" to a question
// about joining the plot, ABORT before any point, no line read as a point, or
// the paste refused; the plot is then as it was.
bool PasteData();

// A stored line of an invalid point is cut to this many bytes, so that the
// plot can still be saved.
inline constexpr std::size_t kMaxStoredLine = 32767;

}  // namespace tv
