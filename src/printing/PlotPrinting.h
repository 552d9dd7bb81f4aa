#pragma once
// One plot drawn on the printer page with the texts that stand beside it. The
// page is the stereonet state's printerPage, already in the plot's net units
// (SetPrinterPlotScale): the plot's own drawing routines draw there while
// gPrinting is set.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/PrintState.h"

namespace tv {

// What a plot's window shows in its text boxes and count label; a plot printed
// without a window prints its record's texts.
struct PlotWindowTexts {
  std::string fabric, description, countLabel;
  bool fabricShown = true, descriptionShown = true;
};

// The frame, then every layer of the plot (a rose, or the stereonet pipeline
// without recalculation) and, on a stereonet, its fabric, description and
// count texts. Nothing for a plot without valid data. For the time of the
// drawing the plot is the current one and gPrinting is set; both are restored
// however the drawing ends.
void PrintPlotPage(int32_t plot);

// A plot placed on the printed page: its net's centre and diameter in twips
// from the top left of the printable area.
struct PlacedPlot {
  int32_t plot = 0, cx = 0, cy = 0, d = 0;
};

class Surface;

// A plot some of whose texts had no clear room by its net: those that stand
// where they overlap least (at the smallest size, a count at its own), a
// word of each meeting another text, a net or the paper's edge, and of
// those the ones that stand, most of their lines, nearer another plot's net
// than their own, with the plot they stand by; a description that stands
// clear, but in a column of one or two words a line, and those that stand
// clear, but, most of their lines, nearer another plot's net than their
// own, with the plot they stand by.
struct UnclearTexts {
  int32_t plot = 0;
  std::vector<PlotText> overlapping, inColumn;
  std::vector<std::pair<PlotText, ByOtherPlot>> byOther, overlappingBy;
};

// The plots on one page, in their order: every net is given its room with its
// ticks, count and fabric name before any plot's other texts are placed, and
// each text then stands whole by its own net, nearer it than any other where
// the page has room for it so, only where the page is still free, so that no
// plot's texts run onto another plot or its texts (PagePlaces.h).
// Each text is printed at the largest size a place by its net holds, beside
// the net among places that hold it at the same size, and made smaller only
// as far as the plot's other texts need; the statistics and a description
// in lines, not in a column of one or two words a line, where any size holds
// them so, and the statistics' lines whole where any size holds them so. A
// text that its own plot's ground holds at no size stands clear elsewhere,
// and one that has no clear room even at the smallest size is printed all
// the same, where it overlaps least; the plots with such texts, or with a
// description in a column, are returned in page order, none when every text
// stands clear by its own net and every description in lines.
std::vector<UnclearTexts> PrintPlotsOnPage(Surface& page, const std::vector<PlacedPlot>& plots);

// Beside a printed rose: its count ("57 Data"), its fabric centred above it and
// its description to the right, word-wrapped. Nothing unless the current plot
// has data and a printer is ready.
void PrintPlotHeaderText();

// The current plot's statistics text to the right of the net, one line after
// another from the page's current line, blank lines left out; nothing unless
// the toolbar shows statistics and the plot has data.
void PrintStatisticsText();

}  // namespace tv
