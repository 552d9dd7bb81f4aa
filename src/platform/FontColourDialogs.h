#pragma once
// The font and colour choice dialogs. Cancel is a result (nothing), not an error.
#include <optional>
#include <string>

#include "platform/Colour.h"
#include "platform/FontSpec.h"

namespace tv {

struct FontDialogRequest {
  FontSpec font;              // the font the dialog starts with
  Rgb colour = kBlack;        // the text colour it starts with
  bool printerFonts = false;  // the printer's fonts instead of the screen's
  bool ansiOnly = false;      // only fonts of the Western (ANSI) character set
};

struct FontChoice {
  FontSpec font;  // name, size, bold, italic, underline (strike-out not offered)
  Rgb colour = kBlack;
};

class FontColourDialogs {
 public:
  virtual ~FontColourDialogs() = default;
  virtual std::optional<FontChoice> ChooseFont(const FontDialogRequest& request) = 0;
  virtual std::optional<Rgb> ChooseColour(const std::string& title, Rgb start) = 0;
};

}  // namespace tv
