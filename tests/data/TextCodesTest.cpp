#include <gtest/gtest.h>

#include <string>

#include "data/TextCodes.h"

namespace tv {
namespace {

// Texts used in runs of one (as the symbols of a load) keep their counts: a
// text goes when its last use is released, and its code then serves another.
TEST(TextCodes, RunsOfOneTextAreCountedAndReleased) {
  TextCodes codes;
  const uint32_t a = codes.Use("010203");
  EXPECT_EQ(codes.Use("010203", 2), a);
  const uint32_t b = codes.Use("040506");
  EXPECT_NE(b, a);
  EXPECT_EQ(codes.Use("010203"), a);
  EXPECT_EQ(codes.Count(), 2u);

  for (int k = 0; k < 3; ++k) codes.Release(a);
  EXPECT_EQ(codes.Text(a), "010203") << "one use left";
  codes.Release(a);
  EXPECT_EQ(codes.Count(), 1u);

  const uint32_t c = codes.Use("070809");
  EXPECT_EQ(c, a) << "the freed code is reused";
  EXPECT_EQ(codes.Text(c), "070809");
  const uint32_t d = codes.Use("010203");
  EXPECT_NE(d, c);
  EXPECT_EQ(codes.Text(d), "010203");
  EXPECT_EQ(codes.Use(""), 0u);

  // A copy reads and counts the same texts.
  TextCodes copy;
  copy = codes;
  EXPECT_EQ(copy.Use("010203"), d);
  copy.Release(d);
  copy.Release(d);
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.Text(b), "040506");
}

}  // namespace
}  // namespace tv
