#include <gtest/gtest.h>

#include <string>

#include "data/Segmented.h"

namespace tv {
namespace {

TEST(Segmented, GrowsAndShrinksAcrossChunksWithFreshElements) {
  Segmented<std::string, 2> s;  // chunks of four
  for (std::size_t n = 1; n <= 11; ++n) {
    s.resize(n);
    s[n - 1] = "v" + std::to_string(n - 1);
  }
  ASSERT_EQ(s.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(s[i], "v" + std::to_string(i));

  // elements cut off come back empty; those kept keep their values
  s.resize(5);
  s.resize(13);
  EXPECT_EQ(s[4], "v4");
  for (std::size_t i = 5; i < 13; ++i) EXPECT_EQ(s[i], "") << i;
  s.resize(4);
  s.resize(6);
  EXPECT_EQ(s[3], "v3");
  EXPECT_EQ(s[4], "");

  const std::string* first = &s[0];
  s.resize(40);  // growing never moves what is there
  EXPECT_EQ(&s[0], first);

  s.resize(0);
  EXPECT_TRUE(s.empty());
  s.resize(2);
  EXPECT_EQ(s[0], "");
  s.assign(9, "x");
  EXPECT_EQ(s.size(), 9u);
  EXPECT_EQ(s[8], "x");
}

}  // namespace
}  // namespace tv
