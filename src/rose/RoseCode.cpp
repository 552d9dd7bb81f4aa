#include "rose/RoseCode.h"

#include <cmath>

#include "geometry/Numbers.h"
#include "geometry/TextFields.h"

namespace tv {

int16_t RoseTypeFromCode(double code) {
  if (!std::isfinite(code)) return 0;
  return static_cast<int16_t>(std::fmod(RoundHalfEven(code), 10.0));
}

int16_t ClassifModeFromCode(int16_t code) {
  return static_cast<int16_t>(std::abs(static_cast<int>(code)) / 10);
}

int16_t RoseBaseType(int16_t roseType) {
  if (roseType == 6) return 5;
  if (roseType == 7 || roseType == 8) return 1;
  return roseType;
}

std::string ShortRoseAxisLabel(const std::string& name) {
  auto is = [&](const char* listed) { return EqualIgnoringCase(name, listed); };
  if (is("weighting")) return "Wghted freq";
  if (is("wind frequency") || is("mean wind frequency")) return "Wind freq";
  if (is("raw wind speed") || is("mean wind speed")) return "Wind speed";
  return name.substr(0, 12);
}

}  // namespace tv
