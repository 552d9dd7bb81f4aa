/*
 * Checks the packing of a rose type and its classification into one number, type + 10 * mode, and
 * the way back. It also covers the base type that overlaid and cumulative types reduce to, and the
 * shortening of axis labels.
 */
#include "rose/RoseCode.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(RoseCode, DecodesTypeModeAndBaseType) {
  // 27 splits into type 7 and mode 2. The code may carry a fraction, which is dropped: 12.5 reads
  // as 12, type 2 and mode 1.
  struct Case {
    double code;
    RoseType type;
    RoseClassifMode mode;
    RoseType base;
  } cases[] = {
      {27, RoseType::kValueFrequency, RoseClassifMode::kByTypes, RoseType::kValue},
      {8, RoseType::kCumulativeMean, RoseClassifMode::kUnclassified, RoseType::kValue},
      {16, RoseType::kOverlaidWind, RoseClassifMode::kByRanges, RoseType::kWindEnergy},
      {3, RoseType::kVariance, RoseClassifMode::kUnclassified, RoseType::kVariance},
      {12.5, RoseType::kMeanValue, RoseClassifMode::kByRanges, RoseType::kMeanValue},
      // A negative code keeps its sign in the type, which then names none.
      {-13, RoseType{-3}, RoseClassifMode::kByRanges, RoseType{-3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoseTypeFromCode(c.code), c.type) << c.code;
    EXPECT_EQ(ClassifModeFromCode(static_cast<int16_t>(c.code)), c.mode) << c.code;
    EXPECT_EQ(RoseBaseType(c.type), c.base) << c.code;
  }
}

TEST(RoseCode, EveryTypeAndModeIsCodedAsItIsDecoded) {
  // Runs through nine types and three modes, so a code that does not survive the round trip shows
  // up here.
  for (int16_t t = 0; t <= 8; ++t) {
    for (int16_t m = 0; m <= 2; ++m) {
      const auto type = static_cast<RoseType>(t);
      const auto mode = static_cast<RoseClassifMode>(m);
      const int16_t code = RoseCodeOf(type, mode);
      EXPECT_EQ(code, t + 10 * m);
      EXPECT_EQ(RoseTypeFromCode(code), type) << code;
      EXPECT_EQ(ClassifModeFromCode(code), mode) << code;
    }
  }
}

TEST(RoseCode, ShortAxisLabels) {
  // The names are matched without regard to case. A trailing "Length" is dropped after another
  // word, but stays when it is the whole label.
  EXPECT_EQ(ShortRoseAxisLabel("WEIGHTING"), "Wghted freq");
  EXPECT_EQ(ShortRoseAxisLabel("Mean Wind Speed"), "Wind speed");
  EXPECT_EQ(ShortRoseAxisLabel("raw wind speed"), "Wind speed");
  EXPECT_EQ(ShortRoseAxisLabel("Wind Frequency"), "Wind freq");
  EXPECT_EQ(ShortRoseAxisLabel("mean wind frequency"), "Wind freq");
  EXPECT_EQ(ShortRoseAxisLabel("Displacement Length"), "Displacement");
  EXPECT_EQ(ShortRoseAxisLabel("Length"), "Length");
}

}  // namespace
}  // namespace tv
