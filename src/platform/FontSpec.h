#pragma once
// A font as the settings and the drawing surfaces describe it.
#include <cstdint>
#include <string>

namespace tv {

struct FontSpec {
  std::string name = "Arial";  // Windows-1252 text
  float size = 8.25f;          // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int16_t weight = 400;
  bool strikethrough = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace tv
