/*
 * Checks how a class table is read into a RoseClasses value and how a datum is then given its
 * class number. ReadRoseClasses picks the kind from the mode and the table, and RoseClassOf places
 * a number or a text in it. Class 1 is kept for data below the first limit or for other data, so
 * the table's own classes start at 2. An empty result means that the datum belongs to no class.
 */
#include <gtest/gtest.h>

#include "geometry/Constants.h"
#include "rose/RoseClasses.h"

namespace tv {
namespace {

// Builds limits 1, 2, 3 with top 4. The column decides whose limits they are: 0 for the appended
// numbers, 1 for types read as numbers.
Table2<Tagged> RangeTable(int column, int excess) {
  Table2<Tagged> t(3, 13);
  t(column, 0) = Tagged(int16_t{3});
  t(column, 1) = Tagged(1.0);
  t(column, 2) = Tagged(2.0);
  t(column, 3) = Tagged(3.0);
  t(column, 11) = Tagged(4.0);
  t(column, 12) = Tagged(static_cast<int16_t>(excess));
  return t;
}

TEST(RoseClasses, ValueRangesTakeALimitIntoTheClassAbove) {
  const auto none = std::optional<int16_t>();
  struct Case {
    int excess;
    double x;
    std::optional<int16_t> want;
  } cases[] = {
      {0, 0.5, none}, {1, 0.5, 1}, {3, 0.5, 1},    {0, 1, 2},   {0, 1.5, 2}, {0, 2, 3},
      {0, 3, 4},      {0, 4, 4},   {0, 4.1, none}, {2, 4.1, 5}, {3, 4.1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "excess " << c.excess << " x " << c.x);
    const RoseClasses classes =
        ReadRoseClasses(RoseClassifMode::kByRanges, RangeTable(0, c.excess));
    // Class 1 is counted even when the low excess class is off, which gives 4; bit 2 adds the
    // fifth.
    EXPECT_EQ(classes.count, c.excess >= 2 ? 5 : 4);
    EXPECT_EQ(RoseClassOf(classes, c.x, "", false), c.want);
  }
  // A datum without an appended number has no class, whatever the excess classes.
  EXPECT_EQ(RoseClassOf(ReadRoseClasses(RoseClassifMode::kByRanges, RangeTable(0, 3)), kMissing, "",
                        false),
            none);
}

TEST(RoseClasses, TypesReadAsNumbersUseTheTextAndColumnOne) {
  Table2<Tagged> t = RangeTable(1, 1);
  // This entry makes the types read as numbers, so the limits in column 1 apply.
  t(2, 0) = Tagged(int16_t{1});
  const RoseClasses classes = ReadRoseClasses(RoseClassifMode::kByTypes, t);
  EXPECT_EQ(classes.kind, RoseClasses::Kind::TypeNumbers);
  EXPECT_EQ(RoseClassOf(classes, kMissing, "2,5", false), 3);  // either separator
  EXPECT_EQ(RoseClassOf(classes, kMissing, "", false), 1);     // an empty text reads 0
  // The text 9 lies above the top 4 and only the low excess class is on, so there is no class.
  EXPECT_EQ(RoseClassOf(classes, 99, "9", false), std::nullopt);
}

TEST(RoseClasses, TextTypesMatchNamesWithOrWithoutCase) {
  Table2<Tagged> t(3, 13);
  t(1, 0) = Tagged(int16_t{3});
  t(2, 1) = Tagged("Joint");
  t(2, 2) = Tagged("Fault");
  t(2, 3) = Tagged("Vein");
  for (int other : {0, 1}) {
    t(1, 12) = Tagged(static_cast<int16_t>(other));
    t(2, 12) = Tagged(int16_t{0});
    RoseClasses classes = ReadRoseClasses(RoseClassifMode::kByTypes, t);
    EXPECT_EQ(classes.kind, RoseClasses::Kind::TypeNames);
    EXPECT_EQ(classes.count, 4);
    // Fault is the second name in the table and class 1 is taken, which makes it 3.
    EXPECT_EQ(RoseClassOf(classes, 0, "FAULT", false), 3);
    EXPECT_EQ(RoseClassOf(classes, 0, "vein", false), 4);
    EXPECT_EQ(RoseClassOf(classes, 0, "Dyke", false),
              other ? std::optional<int16_t>(1) : std::nullopt);
    // A one here asks for exact case, so FAULT is now treated like an unknown name.
    t(2, 12) = Tagged(int16_t{1});
    classes = ReadRoseClasses(RoseClassifMode::kByTypes, t);
    EXPECT_EQ(RoseClassOf(classes, 0, "FAULT", false),
              other ? std::optional<int16_t>(1) : std::nullopt);
    EXPECT_EQ(RoseClassOf(classes, 0, "Fault", false), 3);
  }
}

TEST(RoseClasses, CountsAreHeldToTheTableAndBadModesClassifyNothing) {
  Table2<Tagged> t = RangeTable(0, 3);
  t(0, 0) = Tagged(int16_t{500});
  // The table has room for ten lower limits; with the two excess classes that makes 12.
  EXPECT_EQ(ReadRoseClasses(RoseClassifMode::kByRanges, t).count, 12);
  t(0, 0) = Tagged(int16_t{-4});
  EXPECT_EQ(ReadRoseClasses(RoseClassifMode::kByRanges, t).count, 1);
  EXPECT_EQ(ReadRoseClasses(RoseClassifMode{7}, t).kind, RoseClasses::Kind::None);
  // An unclassified rose puts each datum in class 1, even one without an appended number.
  EXPECT_EQ(RoseClassOf(ReadRoseClasses(RoseClassifMode::kUnclassified, t), kMissing, "", false),
            1);
}

}  // namespace
}  // namespace tv
