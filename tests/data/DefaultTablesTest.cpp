/*
 * Compares the built-in symbol table and palette with literal values, and checks which entries of
 * a font table are replaced when their fonts are not installed. Each test builds its own tables
 * and shares nothing with the others, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "data/DefaultTables.h"
#include "data/Fonts.h"

namespace tv {
namespace {

TEST(DefaultTables, SymbolTableHoldsTheFactorySlots) {
  // colour index, shape, size for slots 0..50
  const int16_t want[kSymbolSlots][3] = {
      {5, 3, 2},  {5, 7, 3},  {19, 2, 3}, {24, 2, 3}, {22, 2, 3}, {8, 2, 3},  {9, 2, 3},
      {14, 2, 3}, {15, 2, 3}, {19, 2, 3}, {24, 2, 3}, {22, 2, 3}, {8, 2, 3},  {9, 2, 3},
      {14, 2, 3}, {15, 2, 3}, {5, 0, 0},  {1, 5, 0},  {7, 8, 2},  {5, 3, 5},  {5, 8, 5},
      {20, 3, 5}, {15, 8, 5}, {7, 17, 7}, {5, 0, 0},  {12, 0, 0}, {14, 0, 0}, {15, 0, 0},
      {17, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0}, {23, 0, 0}, {22, 0, 0}, {7, 0, 0},
      {8, 0, 0},  {15, 1, 0}, {19, 1, 0}, {8, 0, 0},  {19, 2, 3}, {24, 2, 3}, {22, 2, 3},
      {8, 2, 3},  {9, 2, 3},  {14, 2, 3}, {15, 2, 3}, {24, 2, 3}, {23, 2, 3}, {22, 2, 3},
      {7, 2, 3},  {8, 2, 3}};
  Table2<int16_t> t = MakeDefaultSymbols();
  // The sizes are asserted, not just expected, because the loop below reads every slot and field.
  ASSERT_EQ(t.size1(), 51u);
  ASSERT_EQ(t.size2(), 3u);
  for (int slot = 0; slot < kSymbolSlots; ++slot)
    for (int f = 0; f < 3; ++f) EXPECT_EQ(t(slot, f), want[slot][f]) << slot << "," << f;
}

TEST(DefaultTables, PaletteStoresBlueInTheHighByte) {
  Palette p = MakeDefaultPalette();
  EXPECT_EQ(p[0], 0x00FFFFFF);
  EXPECT_EQ(p[1], p[0]);         // two whites
  EXPECT_EQ(p[5], 0);            // black
  EXPECT_EQ(p[10], 0x000080FF);  // orange: red 255, green 128
  EXPECT_EQ(p[19], 0x00FF0000);  // blue
  EXPECT_EQ(p[20], 0x00BB0000);  // mid blue
  EXPECT_EQ(p[22], 0x00FF00FF);  // magenta, the third contour level's colour
  // Red 1 + green 2 * 256 + blue 3 * 65536 gives 0x00030201, so red sits in the low byte.
  EXPECT_EQ(RgbColour(1, 2, 3), 0x00030201);
}

TEST(Fonts, MissingFontsFallBackByKind) {
  FontTable fonts;
  // Odd entries ask for "arial", which matches the installed "Arial" only if case is ignored; even
  // entries name a font that is on neither list.
  for (int i = 0; i < kFontCount; ++i)
    fonts[static_cast<std::size_t>(i)] =
        FontSpec{i % 2 ? "arial" : "Missing", 11, true, false, true, 700};
  const FontSpec intro = IntroFont();
  const FontSpec printer{"Courier", 10, false, false, false, 400};
  const std::vector<std::string> screen = {"DejaVu Sans", "Arial"};
  const std::vector<std::string> printerNames = {"Times"};

  FontTable withPrinter = fonts;
  CheckInstalledFonts(withPrinter, screen, &printerNames, intro, printer);
  for (int i = 0; i < kFontCount; ++i) {
    const FontSpec& f = withPrinter[static_cast<std::size_t>(i)];
    if (IsPrinterFont(i))
      EXPECT_EQ(f, printer) << i;
    else if (i % 2)
      EXPECT_EQ(f, fonts[static_cast<std::size_t>(i)]) << i;  // found: kept whole
    else
      EXPECT_EQ(f, intro) << i;
  }

  // Without a printer list, entries 4 to 7 keep even a name that is not installed.
  FontTable noPrinter = fonts;
  CheckInstalledFonts(noPrinter, screen, nullptr, intro, printer);
  for (int i = 4; i <= 7; ++i)
    EXPECT_EQ(noPrinter[static_cast<std::size_t>(i)], fonts[static_cast<std::size_t>(i)]);
}

}  // namespace
}  // namespace tv
