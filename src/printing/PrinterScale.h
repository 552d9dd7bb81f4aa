#pragma once
// The printer set-up, and the printer page's scale for one plot: net units with
// the primitive circle of radius 1000 at a chosen centre and diameter.
#include <cstdint>

namespace tv {

class Surface;

// The system's print set-up. result: 0 when the user confirmed a printer
// (which marks the printer ready), kPrinterSetupCancelled (32755), or another
// error number (kPrinterError when the program has no printer at all).
void ShowPrinterSetupDialog(int16_t& result);

// Puts the page into net units about a net of diameter d twips centred at
// (cx, cy) twips from the top left of the printable area: x to the right, y
// upwards, the whole printable area covered. d must be positive. The texts
// placed for the plot before are forgotten; what stands on the page is too,
// unless several plots are being printed on it (PrintPlotsOnPage).
void SetPrinterPlotScale(Surface& page, int32_t cx, int32_t cy, int32_t d);

}  // namespace tv
