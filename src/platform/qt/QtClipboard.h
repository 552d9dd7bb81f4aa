#pragma once
#include "platform/Clipboard.h"

namespace tv {

// The system clipboard's text; characters without a Windows-1252 code become "?".
class QtClipboard : public Clipboard {
 public:
  std::string text() const override;
  void setText(const std::string& text) override;
};

}  // namespace tv
