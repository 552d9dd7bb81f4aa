#pragma once
// A font as the settings and the drawing surfaces describe it.
#include <string>

namespace tv {

struct FontSpec {
  std::string name = "Arial";  // Windows-1252 text
  double size = 8.25;          // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace tv
