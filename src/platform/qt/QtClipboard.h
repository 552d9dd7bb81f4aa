#pragma once
#include "platform/Clipboard.h"

namespace tv {

// The system clipboard's text; characters without a Windows-1252 code become "?".
// Pictures are the program's image surfaces.
class QtClipboard : public Clipboard {
 public:
  std::string text() const override;
  void setText(const std::string& text) override;
  bool setImage(const Surface& picture) override;
};

}  // namespace tv
