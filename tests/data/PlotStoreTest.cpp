/*
 * Exercises the plot store, whose slots are added one at a time and addressed by plot number from
 * 1, and the point arrays kept per plot, which grow or are cut on request. The two report bad
 * input differently: the store throws std::out_of_range for a wrong index, while the arrays return
 * false for a size they refuse.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/PlotStore.h"

namespace tv {
namespace {

TEST(PlotStore, SlotsCarryTheirCompanionsAndEveryIndexIsChecked) {
  PlotStore store;
  EXPECT_EQ(store.SlotCount(), 0);
  EXPECT_THROW(store.gPlotData(1), std::out_of_range);
  EXPECT_EQ(store.AddSlot(), 1);
  EXPECT_EQ(store.AddSlot(), 2);

  PlotRecord& first = store.gPlotData(1);
  store.AddSlot();  // records stay where they are while slots are added
  // The reference was taken before the third slot was added, so a store that moved its records on
  // growth would leave it dangling here.
  first.NumRows = 7;
  EXPECT_EQ(store.gPlotData(1).NumRows, 7);

  EXPECT_EQ(store.gGridValues(152, 152, 1, 2), 0.0);
  store.gGridValues(152, 0, 1, 2) = -999999999999999.0;
  EXPECT_EQ(std::as_const(store).gGridValues(152, 0, 1, 2), -999999999999999.0);
  // The write above went to plot 2; plot 1 must still read 0 at the same indices.
  EXPECT_EQ(store.gGridValues(152, 0, 1, 1), 0.0);
  EXPECT_THROW(store.gGridValues(153, 0, 0, 1), std::out_of_range);
  EXPECT_THROW(store.gGridValues(0, 0, 2, 1), std::out_of_range);
  EXPECT_THROW(store.gGridValues(0, 0, 0, 4), std::out_of_range);

  store.gPlotSaveState(3) = kTrue16;
  store.gGridValueKind(3) = 1;
  EXPECT_EQ(store.gPlotSaveState(2), kFalse16);
  EXPECT_EQ(store.grdData(3).Rows(), 1);
  EXPECT_EQ(store.gPlotForms(3), nullptr);

  // A new run: element 0 alone again, point arrays for plots 0..max, point 0 each.
  store.PrepareSlots(5);
  EXPECT_EQ(store.SlotCount(), 0);
  EXPECT_TRUE(store.HasPointArrays(5));
  EXPECT_FALSE(store.HasPointArrays(6));
  EXPECT_EQ(store.Points(5).capacity(), 0);
  EXPECT_EQ(store.gAppNonNumValue(5, 0), "");
  // With capacity 0 only point 0 can be read, so point 1 is already out of range.
  EXPECT_THROW(store.gAppNumValue(5, 1), std::out_of_range);
  EXPECT_THROW(store.gSecDip(-1, 0), std::out_of_range);
}

TEST(PointArrays, GrowthKeepsContentsAndRefusesImpossibleSizes) {
  PointArrays p;
  ASSERT_TRUE(p.growMain(3));
  p.gDataDip(3) = -9999;
  p.gPointSymbol(3) = "050302";
  EXPECT_TRUE(p.growMain(2));  // never shrinks
  EXPECT_EQ(p.capacity(), 3);
  EXPECT_FALSE(p.growMain(-1));
  EXPECT_FALSE(p.growMain(kMaxPointCapacity + 1));
  EXPECT_FALSE(p.growAppText(kMaxPointCapacity + 1));
  ASSERT_TRUE(p.growMain(6));
  p.cutMain(3);
  EXPECT_EQ(p.capacity(), 3);
  // Point 3 is the last one held after the cut, and must survive both the growth to 6 and the cut
  // back.
  EXPECT_EQ(p.gDataDip(3), -9999);
  EXPECT_EQ(p.gPointSymbol(3), "050302");
  EXPECT_EQ(p.secCapacity(), 0);
}

}  // namespace
}  // namespace tv
