#pragma once
// The legend of the active plot beside its net (or right of the printed net):
// what the main layer shows, most lines led by a sample of its symbol or line.
namespace tv {

// Clears the active plot window's legend picture and writes the legend of the
// plot there, or adds it to the printer page at (1150, 200) while printing.
// Nothing at all (not even the clearing) when the plot has no valid data or
// its window hides the legend. On screen the picture then takes the width its
// longest line needs, and the legend is drawn again where that changed it.
// The surface's fill style, draw style and draw width are as they were
// afterwards.
void DrawPlotLegend();

// The class entries of a classified stereonet, highest class first, from the
// surface's current line down. Entries that run past the bottom of the legend
// picture make the window grow the picture once, and are drawn again.
void DrawClassLegend();

}  // namespace tv
