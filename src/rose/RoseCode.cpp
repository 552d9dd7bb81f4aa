/*
 * Splits a rose code into its type (units digit) and classification mode (tens), so 23 is type 3
 * in mode 2, and maps types and axis names to simpler forms.
 */
#include "rose/RoseCode.h"

#include <cmath>

#include "geometry/Numbers.h"
#include "geometry/TextFields.h"

namespace tv {

RoseType RoseTypeFromCode(double code) {
  // NaN or infinity has no digit to cast.
  if (!std::isfinite(code)) return RoseType::kFrequency;
  return static_cast<RoseType>(static_cast<int16_t>(std::fmod(RoundHalfEven(code), 10.0)));
}

RoseClassifMode ClassifModeFromCode(int16_t code) {
  // Widened to int first, so that -32768 has a positive counterpart.
  return static_cast<RoseClassifMode>(std::abs(static_cast<int>(code)) / 10);
}

RoseType RoseBaseType(RoseType roseType) {
  if (roseType == RoseType::kOverlaidWind) return RoseType::kWindEnergy;
  if (roseType == RoseType::kValueFrequency || roseType == RoseType::kCumulativeMean)
    return RoseType::kValue;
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
