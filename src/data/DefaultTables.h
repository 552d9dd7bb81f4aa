#pragma once
// Factory colours and symbols: what every drawing uses wherever the user's own
// tables hold nothing, and what the preferences restore on "Defaults".
#include <array>
#include <cstdint>

#include "geometry/Table2.h"

namespace tv {

inline constexpr int kPaletteSize = 25;      // colour indexes 0..24
inline constexpr int kSymbolSlots = 51;      // symbol slots 0..50
inline constexpr int kSymbolFields = 3;      // colour index, shape, size
inline constexpr int kGirdleStyleRows = 15;  // 0..9 girdles, 10 beta axis, 11..14 small circles
inline constexpr int kBetaAxisSlot = 23;     // the symbol slot that styles the beta axis

// A colour as the program stores it: 0x00BBGGRR.
constexpr int32_t RgbColour(int red, int green, int blue) {
  return static_cast<int32_t>((blue << 16) | (green << 8) | red);
}

using Palette = std::array<int32_t, kPaletteSize>;

constexpr bool IsColourIndex(long long v) { return v >= 0 && v < kPaletteSize; }

Palette MakeDefaultPalette();
// Indexed (slot, field).
Table2<int16_t> MakeDefaultSymbols();

// The colour, style and width a girdle style row takes when nothing is stored.
inline constexpr int16_t kGirdleDefaultColour = 5;
inline constexpr int16_t kGirdleDefaultStyle = 2;
inline constexpr int16_t kGirdleDefaultWidth = 1;

}  // namespace tv
