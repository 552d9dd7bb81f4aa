#pragma once
// What the picture tests count and read: palette colours, pixels of one
// colour, fixture paths.
#include <QImage>
#include <string>

#include "AppState.h"
#include "platform/Colour.h"

namespace tv::pictures {

// Colour `index` of the program's palette.
inline Rgb Palette(int index) { return static_cast<Rgb>(App().settings.ColourArray[index]); }

// The pixels of `image` that are exactly `colour` (alpha ignored).
inline int PixelsOf(const QImage& image, Rgb colour) {
  const QRgb want = qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)) & 0xFFFFFF;
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == want) ++n;
  return n;
}

inline std::string Fixture(const std::string& name) {
  return std::string(TARVELIN_FIXTURES) + "/" + name;
}

}  // namespace tv::pictures
