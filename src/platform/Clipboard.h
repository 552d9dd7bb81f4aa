#pragma once
// The clipboard's text as 8-bit Windows-1252 text; empty when it holds no text.
#include <string>

namespace tv {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string text() const = 0;
};

}  // namespace tv
