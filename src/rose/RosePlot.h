#pragma once
// The rose diagram of the current plot from end to end: sectors, statistics,
// petals layer by layer, frame and scale, statistics texts, legend and boxes.
namespace tv {

// Called by the replot (after the frame is drawn) and the printing of a plot
// (gPrinting set, the printer scale in place). recalculate rebuilds the sector
// table and recomputes the circular statistics; without it the table is reused
// when it belongs to this plot and the plot has been scaled, and the statistics
// stay. A plot without data draws nothing. A cancelled smaller-sector question
// abandons the drawing, leaving the frame alone.
void PlotRoseDiagram(bool recalculate);

}  // namespace tv
