/*
 * These tests pin down the annotation collection, which finds items by position from 1 or by an
 * optional text key, and the node list that each annotation carries. Collections hold shared
 * pointers, so one annotation can sit in several of them, or twice in one.
 */
#include <gtest/gtest.h>

#include "data/PlotRecord.h"
#include "editing/Annotations.h"

namespace tv {
namespace {

TEST(Annotations, KeysPositionsAndTags) {
  Annotations list;
  auto a = list.Add(10, 20, 3, 5, 4, std::nullopt, "1");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Tag, "1");
  EXPECT_EQ(a->lineStyle, 0);
  auto b = list.Add(-5, 7, 2, 7, 1, int16_t{3}, "");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Tag, "");  // reachable by position only
  EXPECT_EQ(b->lineStyle, 3);

  // A duplicate key makes Add return null and leaves the list unchanged, so callers must check the
  // result.
  EXPECT_EQ(list.Add(0, 0, 1, 1, 1, std::nullopt, "1"), nullptr);  // key already present
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(1), a);
  EXPECT_EQ(list.Item("1"), a);
  EXPECT_EQ(list.Item(2), b);
  EXPECT_EQ(list.Item(3), nullptr);
  EXPECT_EQ(list.Item(0), nullptr);
  // A number is a position and a string is a key: position 2 is filled, but no item has the key
  // "2".
  EXPECT_EQ(list.Item("2"), nullptr);

  EXPECT_FALSE(list.Remove(5));
  EXPECT_TRUE(list.Remove("1"));
  // Removal closes the gap, so positions held from before a removal are stale.
  EXPECT_EQ(list.Item(1), b);
  ASSERT_TRUE(list.Add(1, 1, 1, 1, 1, std::nullopt, "1"));  // the key is free again
}

TEST(Annotations, ALineStartsWithOneNodeAtItsPosition) {
  Annotations list;
  auto line = list.Add(120, -45, kPolylineSymbol, 7, 1, int16_t{2}, "4");
  auto nodes = line->LineNodes();
  ASSERT_EQ(nodes->Count(), 1);
  EXPECT_EQ(nodes->Item("1"), nodes->Item(1));
  EXPECT_EQ(nodes->Item(1)->X, 120);
  EXPECT_EQ(nodes->Item(1)->Y, -45);
  ASSERT_TRUE(nodes->Add(200, 10, ""));
  EXPECT_EQ(nodes->Add(0, 0, "1"), nullptr);
  EXPECT_EQ(line->LineNodes()->Count(), 2);

  auto symbol = list.Add(0, 0, 3, 7, 1, std::nullopt, "5");
  auto empty = symbol->LineNodes();
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(symbol->LineNodes(), empty);  // the same list on every read
}

TEST(Annotations, CollectionsShareTheirAnnotations) {
  PlotRecord record;
  Annotations& plot = AnnotationsOf(record);
  EXPECT_EQ(&AnnotationsOf(record), &plot);
  auto a = plot.Add(1, 2, 3, 4, 5, std::nullopt, "1");
  Annotations selection;
  EXPECT_EQ(selection.AddAnnotation(a, ""), a);
  selection.Item(1)->X = 99;
  EXPECT_EQ(plot.Item("1")->X, 99);
  EXPECT_EQ(a->Tag, "1");
  // An empty key never clashes, so the same annotation can be added again under a key.
  EXPECT_EQ(selection.AddAnnotation(a, "k"), a);
  EXPECT_EQ(selection.AddAnnotation(a, "K"), nullptr);  // keys match without case
  int seen = 0;
  for (const auto& item : selection) seen += item == a;
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace tv
