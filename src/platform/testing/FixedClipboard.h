#pragma once
// A clipboard holding a given text; a picture put on it is remembered as the
// surface's size and background colour at that moment.
#include <optional>
#include <string>

#include "platform/Clipboard.h"
#include "platform/Surface.h"

namespace tv {

class FixedClipboard : public Clipboard {
 public:
  struct Image {
    const Surface* picture;
    Rgb background;
    double width, height;
  };

  explicit FixedClipboard(std::string text = {}) : text_(std::move(text)) {}
  std::string text() const override { return text_; }
  void setText(const std::string& text) override {
    text_ = text;
    image.reset();
  }
  bool setImage(const Surface& picture) override {
    text_.clear();
    image = Image{&picture, picture.BackColor(), picture.DeviceWidth(), picture.DeviceHeight()};
    return true;
  }

  std::optional<Image> image;

 private:
  std::string text_;
};

}  // namespace tv
