#pragma once
// Plots made from the data of another plot (kinematic axes, intersection
// lines): each remembers its source in ParentPlot, and a source remembers its
// intersection-line plot in ChildPlot. The helpers they share.
#include <cstdint>
#include <string>

namespace tv {

// Whether a plot number names an open plot.
bool IsOpenPlot(int32_t plot);

// A new blank plot, made current; 0 when no slot could be had (the current
// plot is then as it was).
int32_t OpenBlankPlot();

// Empties a derived plot (counts and data rows) and draws its net empty.
void ClearDerivedPlot(int32_t plot);

// Stores one line, plunge and trend as whole-degree texts, as the next point
// of the current plot (point row + 1), with the plot's own data types and no
// secondary or appended values; false (nothing stored) when the point arrays
// cannot grow.
[[nodiscard]] bool StoreDerivedLine(int32_t& row, const std::string& plunge,
                                    const std::string& trend);

// A derived plot just filled, made current and replotted with recalculation;
// the toolbar, menus and tool dialogs then follow what it holds now, as after
// an opening (its window was activated while it was still empty).
void ShowFilledPlot(int32_t plot);

// Closes a plot's window as its close box does (a derived kinematic plot is
// never asked about saving); without a window its slot is freed as closing
// would free it.
void ClosePlotWindow(int32_t plot);

// A plot is closing: plots made from it forget it, so that a slot reused by
// another plot is never taken for their source; a source forgets it as its
// intersection-line plot.
void ReleaseDerivedPlots(int32_t closingPlot);

}  // namespace tv
