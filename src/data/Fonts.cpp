/*
 * Gives the two stock font descriptions and swaps font table entries whose names are missing from
 * the installed lists, checking printer entries against the printer's list and the rest against
 * the screen's.
 */
#include "data/Fonts.h"

#include "geometry/TextFields.h"

namespace tv {

FontSpec DefaultFont() { return FontSpec{"MS Sans Serif", 8.25f, false, false, false, 400}; }

FontSpec IntroFont() { return FontSpec{"MS Sans Serif", 8.25f, true, false, false, 700}; }

namespace {

// An empty list finds nothing, so each entry checked against it is replaced.
bool Installed(const std::string& name, const std::vector<std::string>& installed) {
  for (const std::string& n : installed)
    if (EqualIgnoringCase(n, name)) return true;
  return false;
}

}  // namespace

void CheckInstalledFonts(FontTable& fonts, const std::vector<std::string>& screenFonts,
                         const std::vector<std::string>* printerFonts, const FontSpec& introFont,
                         const FontSpec& printerFont) {
  for (int i = 0; i < kFontCount; ++i) {
    if (IsPrinterFont(i)) {
      if (printerFonts && !Installed(fonts[i].name, *printerFonts)) fonts[i] = printerFont;
    } else if (!Installed(fonts[i].name, screenFonts)) {
      fonts[i] = introFont;
    }
  }
}

}  // namespace tv
