/*
 * Builds the built-in colour list and symbol table, each returned by value as a fresh copy. A
 * symbol row holds colour, shape and size as 16-bit numbers; the colour is a small code, not an
 * RGB value. Rows are filled in slot order because some later ones copy earlier ones.
 */
#include "data/DefaultTables.h"

namespace tv {

Palette MakeDefaultPalette() {
  return {RgbColour(255, 255, 255), RgbColour(255, 255, 255), RgbColour(192, 192, 192),
          RgbColour(128, 128, 128), RgbColour(64, 64, 64),    RgbColour(0, 0, 0),
          RgbColour(128, 0, 0),     RgbColour(192, 0, 0),     RgbColour(255, 0, 0),
          RgbColour(192, 64, 0),    RgbColour(255, 128, 0),   RgbColour(192, 192, 0),
          RgbColour(255, 255, 0),   RgbColour(255, 255, 128), RgbColour(0, 255, 0),
          RgbColour(0, 192, 0),     RgbColour(0, 255, 255),   RgbColour(0, 192, 192),
          RgbColour(0, 128, 128),   RgbColour(0, 0, 255),     RgbColour(0, 0, 187),
          RgbColour(0, 0, 128),     RgbColour(255, 0, 255),   RgbColour(192, 0, 192),
          RgbColour(128, 0, 128)};
}

// Writes slots 0 to 50, so kSymbolSlots must be at least 51; slot 18 takes its size from slot 0,
// set before it.
Table2<int16_t> MakeDefaultSymbols() {
  Table2<int16_t> t(kSymbolSlots, kSymbolFields, 0);
  auto set = [&t](int slot, int colour, int shape, int size) {
    t(slot, 0) = static_cast<int16_t>(colour);
    t(slot, 1) = static_cast<int16_t>(shape);
    t(slot, 2) = static_cast<int16_t>(size);
  };
  set(0, 5, 3, 2);
  set(1, 5, 7, 3);
  // Density classes (slots 2..8) and contour levels (9..15) share one colour run.
  const int16_t runColours[7] = {19, 24, 22, 8, 9, 14, 15};
  for (int slot = 2; slot <= 15; ++slot) {
    t(slot, 1) = 2;
    t(slot, 2) = 3;
  }
  // Each colour goes to two slots seven apart: k = 4 gives colour 9 to slots 6 and 13.
  for (int k = 0; k < 7; ++k) {
    t(2 + k, 0) = runColours[k];
    t(9 + k, 0) = runColours[k];
  }
  set(16, 5, 0, 0);
  set(17, 1, 5, 0);
  set(18, 7, 8, t(0, 2));
  set(19, 5, 3, 5);
  set(20, 5, 8, 5);
  set(21, 20, 3, 5);
  set(22, 15, 8, 5);
  set(23, 7, 17, 7);
  set(24, 5, 0, 0);
  const int16_t roseColours[12] = {12, 14, 15, 17, 18, 19, 20, 23, 22, 7, 8, 15};
  // Only the last, slot 36, gets shape 1.
  for (int k = 0; k < 12; ++k) set(25 + k, roseColours[k], k == 11 ? 1 : 0, 0);
  set(37, 19, 1, 0);
  set(38, 8, 0, 0);
  // Slots 39 to 45 repeat slots 2 to 8 whole, so this must follow the loops that fill those.
  for (int k = 0; k < 7; ++k)
    for (int f = 0; f < kSymbolFields; ++f) t(39 + k, f) = t(2 + k, f);
  set(46, 24, 2, 3);
  set(47, 23, 2, 3);
  set(48, 22, 2, 3);
  set(49, 7, 2, 3);
  set(50, 8, 2, 3);
  return t;
}

}  // namespace tv
