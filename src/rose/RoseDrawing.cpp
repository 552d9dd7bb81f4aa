/*
 * Prepares the surface for the rose's drawing and looks up its colours and fills. A colour takes
 * two steps: a symbol table cell gives an index, which the palette turns into a colour. Settings
 * are read afresh on each call.
 */
#include "rose/RoseDrawing.h"

#include "AppState.h"
#include "geometry/Numbers.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

// A row or column outside the table reads as 0, so callers can pass computed rows without a bounds
// check.
int16_t Cell(int row, int column) {
  const Table2<int16_t>& symbols = App().settings.SymbolArray;
  return symbols.contains(row, column) ? symbols(row, column) : int16_t{0};
}

Rgb PaletteOf(long long index) { return static_cast<Rgb>(App().settings.PaletteColour(index)); }

}  // namespace

Surface* RoseSurface(Surface* picture, int screenSlot, bool textColour) {
  const AppState& app = App();
  const bool printing = app.stereonet.gPrinting;
  Surface* s = SurfaceFor(picture);
  if (!s) return nullptr;
  const auto slot = static_cast<std::size_t>(printing ? screenSlot + 4 : screenSlot);
  constexpr std::size_t kPrinterLegendFont = 6;
  // Screen slot 2 becomes 6 while printing; only its font is replaced, its text colour still comes
  // from gFontColours.
  s->SetFont(printing && slot == kPrinterLegendFont ? PrinterLegendFont()
                                                    : app.settings.gFonts[slot]);
  if (textColour) s->SetForeColor(static_cast<Rgb>(app.settings.gFontColours[slot]));
  return s;
}

Rgb RowColour(int row) { return PaletteOf(Cell(row, 0)); }

int16_t RowFillStyle(int row) {
  const int16_t style = Cell(row, 1);
  return style >= kFillSolid && style <= kFillDiagonalCross ? style : kFillTransparent;
}

Rgb RoseBackground() { return PaletteOf(Cell(kRoseColoursRow, 0)); }
Rgb RoseAxesColour() { return PaletteOf(Cell(kRoseColoursRow, 1)); }

long long WholeUnits(double x) { return RoundToInt32(x).value_or(0); }

}  // namespace tv
