#pragma once
// The clipboard's text as 8-bit Windows-1252 text; empty when it holds no text.
// setText empties the clipboard and leaves the text alone on it; setImage
// empties it and leaves the picture's pixels alone on it, as a bitmap.
#include <string>

namespace tv {

class Surface;

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string text() const = 0;
  virtual void setText(const std::string& text) = 0;
  // False when the picture holds no pixels a clipboard can take.
  virtual bool setImage(const Surface& picture) = 0;
};

}  // namespace tv
