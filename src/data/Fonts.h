#pragma once
// The ten text fonts of the program, as plain descriptions. Every entry is its
// own copy: changing one never changes another.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FontSpec.h"

namespace tv {

inline constexpr int kFontCount = 10;
// Entries 0..3 and 8..9 are screen fonts, 4..7 printer fonts.
inline constexpr bool IsPrinterFont(int index) { return index >= 4 && index <= 7; }

using FontTable = std::array<FontSpec, kFontCount>;

// A new font object before any property is set.
FontSpec DefaultFont();
// The intro window's font: the fallback of every screen font.
FontSpec IntroFont();

// Replaces each font whose name is not installed (compared without regard to
// case): a screen font by `introFont`, a printer font by `printerFont`. With no
// printer (`printerFonts` null) the printer entries are left as they are.
void CheckInstalledFonts(FontTable& fonts, const std::vector<std::string>& screenFonts,
                         const std::vector<std::string>* printerFonts, const FontSpec& introFont,
                         const FontSpec& printerFont);

}  // namespace tv
