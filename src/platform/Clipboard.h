#pragma once
// The clipboard's text as 8-bit Windows-1252 text; empty when it holds no text.
// setText empties the clipboard and leaves the text alone on it.
#include <string>

namespace tv {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string text() const = 0;
  virtual void setText(const std::string& text) = 0;
};

}  // namespace tv
