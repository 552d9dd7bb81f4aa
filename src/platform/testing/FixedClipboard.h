#pragma once
// A clipboard holding a given text.
#include <string>

#include "platform/Clipboard.h"

namespace tv {

class FixedClipboard : public Clipboard {
 public:
  explicit FixedClipboard(std::string text = {}) : text_(std::move(text)) {}
  std::string text() const override { return text_; }
  void setText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

}  // namespace tv
