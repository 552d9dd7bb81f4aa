#pragma once
// Colours travel as the palette stores them: 0x00BBGGRR.
#include <cstdint>

namespace tv {

using Rgb = std::uint32_t;

// Components outside 0..255 are clamped.
constexpr Rgb MakeRgb(int red, int green, int blue) {
  auto clamp = [](int v) { return static_cast<Rgb>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  return clamp(red) | (clamp(green) << 8) | (clamp(blue) << 16);
}
constexpr int RedOf(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;

}  // namespace tv
