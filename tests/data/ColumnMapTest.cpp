/*
 * Checks how input columns are assigned to the ten slots of a column map, how a choice of input
 * kind becomes a pair of data types, and how the highest column is found. BuildColumnMap writes
 * only the slots its arguments call for, so many tests fill the map with a known value first and
 * then look for what is left of it. Columns count from 1, after any leading columns. Slots 0 to 2
 * serve the primary data, 3 to 5 the secondary, and the rest appended values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/ColumnMap.h"

namespace tv {
namespace {

constexpr int16_t T = -1;  // truth values as the callers pass them
constexpr int16_t F = 0;

std::vector<int> Slots(const ColumnMap& map) {
  std::vector<int> out;
  // An empty slot shows as -100, a number that none of the expected maps contains.
  for (const Tagged& t : map) out.push_back(t.isEmpty() ? -100 : static_cast<int>(*t.number()));
  return out;
}

ColumnMap Filled(int16_t v) {
  ColumnMap m;
  m.fill(Tagged(v));
  return m;
}

TEST(ColumnMap, PlanesWithSenseSecondaryPlaneAndEveryAppendedValue) {
  ColumnMap map;
  // Two leading columns shift everything: convention 3 orders a plane's columns as 2, 1, 3, which
  // become 4, 3, 5, and the secondary plane follows with 7, 6, 8.
  BuildColumnMap(F, PrimaryDataType::kPlanes, SecondaryDataType::kPlane, 2, T, T, T, map, 3);
  EXPECT_EQ(Slots(map), (std::vector<int>{4, 3, 5, 7, 6, 8, 9, 10, 11, 12}));
  EXPECT_EQ(MaxArrayValue(map), 12);
}

TEST(ColumnMap, EachPlaneConventionOrdersItsColumns) {
  struct Case {
    int16_t convention;
    std::vector<int> slots;  // slots 0..2 for the primary, 3..5 for the secondary plane
  };
  // Conventions 5 and 6 read like 1 and 2, and numbers outside the known ones, such as 0, 7 and
  // -14, read like 4. A zero marks a slot that a two-column convention leaves alone.
  const std::vector<Case> cases = {
      {1, {1, 2, 0, 3, 4, 0}},   {5, {1, 2, 0, 3, 4, 0}}, {2, {2, 1, 0, 4, 3, 0}},
      {6, {2, 1, 0, 4, 3, 0}},   {3, {2, 1, 3, 5, 4, 6}}, {4, {1, 3, 2, 4, 6, 5}},
      {-14, {1, 3, 2, 4, 6, 5}}, {7, {1, 3, 2, 4, 6, 5}}, {0, {1, 3, 2, 4, 6, 5}},
  };
  for (const Case& c : cases) {
    ColumnMap map = Filled(0);
    BuildColumnMap(F, PrimaryDataType::kPlanes, SecondaryDataType::kPlane, 0, F, F, F, map,
                   c.convention);
    std::vector<int> got = Slots(map);
    got.resize(6);
    EXPECT_EQ(got, c.slots) << "convention " << c.convention;
  }
}

TEST(ColumnMap, TrendFirstOrdersEveryLineTheSameWay) {
  ColumnMap map = Filled(0);
  // Convention 11 swaps the two columns of each line, the appended one included, where convention
  // 1 keeps them in order.
  BuildColumnMap(F, PrimaryDataType::kLines, SecondaryDataType::kLine, 0, T, F, F, map, 11);
  EXPECT_EQ(Slots(map), (std::vector<int>{2, 1, 0, 4, 3, 0, 6, 5, 0, 0}));
  map = Filled(0);
  BuildColumnMap(F, PrimaryDataType::kLines, SecondaryDataType::kLine, 0, T, F, F, map, 1);
  EXPECT_EQ(Slots(map), (std::vector<int>{1, 2, 0, 3, 4, 0, 5, 6, 0, 0}));
}

TEST(ColumnMap, UnassignedSlotsKeepWhatTheyHeld) {
  ColumnMap map = Filled(77);
  // A direction takes a single column, the first after the three leading ones, and it goes to slot
  // 1.
  BuildColumnMap(F, PrimaryDataType::kDirections, SecondaryDataType::kNone, 3, F, F, F, map, 1);
  EXPECT_EQ(Slots(map), (std::vector<int>{77, 4, 77, 77, 77, 77, 77, 77, 77, 77}));

  ColumnMap fresh;
  BuildColumnMap(F, PrimaryDataType::kDirections, SecondaryDataType::kNone, 3, F, F, F, fresh, 1);
  EXPECT_EQ(MaxArrayValue(fresh), 4);

  // secondary kinds that take one or two columns
  map = Filled(77);
  // A pitch takes two columns, slots 4 and 5, while the trend below takes slot 4 alone. The
  // appended value follows in the next free column.
  BuildColumnMap(F, PrimaryDataType::kPlanes, SecondaryDataType::kPitch, 0, F, T, F, map, 1);
  EXPECT_EQ(Slots(map), (std::vector<int>{1, 2, 77, 77, 3, 4, 77, 77, 5, 77}));
  map = Filled(77);
  BuildColumnMap(F, PrimaryDataType::kPlanes, SecondaryDataType::kTrend, 0, F, F, T, map, 2);
  EXPECT_EQ(Slots(map), (std::vector<int>{2, 1, 77, 77, 3, 77, 77, 77, 77, 4}));
}

TEST(ColumnMap, PrimaryOnlyLowersTheSecondarySlotsAndAssignsNothingElse) {
  ColumnMap map = Filled(9);
  // Slots 3 to 5 are each lowered by 3, so 9 becomes 6, and an empty slot counts as 0 and ends at
  // -3. The flags for appended values have no effect here.
  map[5] = Tagged();
  BuildColumnMap(T, PrimaryDataType::kPlanes, SecondaryDataType::kPlane, 0, T, T, T, map, 1);
  EXPECT_EQ(Slots(map), (std::vector<int>{1, 2, 9, 6, 6, -3, 9, 9, 9, 9}));

  map = Filled(9);
  // Nothing secondary: nothing lowered.
  BuildColumnMap(T, PrimaryDataType::kLines, SecondaryDataType::kNone, 0, T, T, T, map, 1);
  EXPECT_EQ(Slots(map), (std::vector<int>{1, 2, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST(ColumnMap, LeadingColumnsFromOutsideStillGiveValidColumns) {
  ColumnMap map;
  // A negative number of leading columns counts as none, so the line starts at column 1 and the
  // two appended values end at 4.
  BuildColumnMap(F, PrimaryDataType::kLines, SecondaryDataType::kNone, -5, F, T, T, map, 1);
  EXPECT_EQ(Slots(map)[0], 1);
  EXPECT_EQ(Slots(map)[9], 4);
  map = ColumnMap();
  // Columns past the 16-bit range stop at 32767 instead of wrapping round to negative numbers.
  BuildColumnMap(F, PrimaryDataType::kPlanes, SecondaryDataType::kPlane, INT16_MAX, T, T, T, map,
                 3);
  EXPECT_EQ(MaxArrayValue(map), INT16_MAX);
  for (const Tagged& t : map) EXPECT_GT(*t.number(), 0);
}

TEST(ColumnMap, InputKindsGiveTheDataTypes) {
  struct Case {
    InputKind kind;
    DataType dataType;
    PrimaryDataType primary;
    SecondaryDataType secondary;
  };
  using I = InputKind;
  using D = DataType;
  using P = PrimaryDataType;
  using S = SecondaryDataType;
  // A specific input kind decides both types whatever the plot's data type is; the plot's type
  // matters only for kByDataType and unknown codes.
  const std::vector<Case> cases = {{I::kDirections, D::kPlanes, P::kDirections, S::kNone},
                                   {I::kByDataType, D::kPlanes, P::kPlanes, S::kNone},
                                   {I::kByDataType, D::kLines, P::kLines, S::kNone},
                                   {I::kByDataType, D::kPolarLines, P::kLines, S::kNone},
                                   {I::kPlaneWithLine, D::kLines, P::kPlanes, S::kLine},
                                   {I::kPlaneWithPitch, D::kLines, P::kPlanes, S::kPitch},
                                   {I::kPlaneWithHade, D::kPolarLines, P::kPlanes, S::kHade},
                                   {I::kPlaneWithPlane, D::kLines, P::kPlanes, S::kPlane},
                                   // Codes that name no input kind read as the plot data type says.
                                   {I{0}, D::kPlanes, P::kPlanes, S::kNone},
                                   {I{9}, D::kLines, P::kLines, S::kNone},
                                   {I{-4}, D::kPolarLines, P::kLines, S::kNone}};
  for (const Case& c : cases) {
    // Starting from 99 makes an output that was not written fail the comparison.
    PrimaryDataType primary{99};
    SecondaryDataType secondary{99};
    DataTypeToKinds(c.kind, c.dataType, primary, secondary);
    EXPECT_EQ(primary, c.primary) << "kind " << Code(c.kind) << " type " << Code(c.dataType);
    EXPECT_EQ(secondary, c.secondary) << "kind " << Code(c.kind) << " type " << Code(c.dataType);
  }
}

TEST(ColumnMap, MaxArrayValueSkipsWhatIsNoColumnNumber) {
  // The empty value, the word and 70000, which is beyond 16 bits, are passed over; 3.4 counts as 3
  // and the text 6 as a number, so the highest is 6. Without a positive column the result is 0.
  std::vector<Tagged> v = {Tagged(),    Tagged("abc"),          Tagged(int16_t{-4}),
                           Tagged(3.4), Tagged(int32_t{70000}), Tagged("6"),
                           Tagged(2.0)};
  EXPECT_EQ(MaxArrayValue(v), 6);
  EXPECT_EQ(MaxArrayValue(std::vector<Tagged>{Tagged(int16_t{-1}), Tagged()}), 0);
  EXPECT_EQ(MaxArrayValue(std::vector<Tagged>{}), 0);
  EXPECT_EQ(MaxArrayValue(std::vector<Tagged>{Tagged(4.5)}), 4);  // half to even
}

}  // namespace
}  // namespace tv
