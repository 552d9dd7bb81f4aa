#include "rose/RoseCode.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(RoseCode, DecodesTypeModeAndBaseType) {
  struct Case {
    double code;
    int16_t type, mode, base;
  } cases[] = {
      {27, 7, 2, 1}, {8, 8, 0, 1}, {16, 6, 1, 5}, {3, 3, 0, 3}, {12.5, 2, 1, 2}, {-13, -3, 1, -3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoseTypeFromCode(c.code), c.type) << c.code;
    EXPECT_EQ(ClassifModeFromCode(static_cast<int16_t>(c.code)), c.mode) << c.code;
    EXPECT_EQ(RoseBaseType(c.type), c.base) << c.code;
  }
}

TEST(RoseCode, ShortAxisLabels) {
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
