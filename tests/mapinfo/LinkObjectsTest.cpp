/*
 * Checks the objects beneath the link one at a time: the two-way row map of one plot, the
 * collection that holds such maps by plot, and the object that obtains the GIS. The first two are
 * filled directly by the tests and need no platform. The last does its work in its constructor, so
 * a FakePlatform must exist and have its mode set before a MapInfoLink is made.
 */
#include <gtest/gtest.h>

#include "mapinfo/MapInfoLink.h"
#include "platform/testing/FakePlatform.h"

namespace tv {
namespace {

TEST(PlotLink, RowsNeverAddedAreNotFound) {
  MITarLink link;
  EXPECT_EQ(link.GetTarRow(7), kNoLinkedRow);
  EXPECT_EQ(link.GetMIRow(3), kNoLinkedRow);
  EXPECT_EQ(link.RowCount(), 0);
}

TEST(PlotLink, APairIsFoundBothWaysUntilCleared) {
  MITarLink link;
  ASSERT_TRUE(link.AddRow(7, 3));
  EXPECT_EQ(link.GetTarRow(7), 3);
  EXPECT_EQ(link.GetMIRow(3), 7);
  // 3 is known as a plot row only. Looking it up as a GIS row must fail, which shows that the two
  // directions are kept apart.
  EXPECT_EQ(link.GetTarRow(3), kNoLinkedRow);
  EXPECT_EQ(link.RowCount(), 1);
  link.ClearRows();
  EXPECT_EQ(link.RowCount(), 0);
  EXPECT_EQ(link.GetTarRow(7), kNoLinkedRow);
  EXPECT_EQ(link.GetMIRow(3), kNoLinkedRow);
}

TEST(PlotLink, ARowAlreadyRecordedOnEitherSideIsRefusedWithoutChangingTheMaps) {
  MITarLink link;
  ASSERT_TRUE(link.AddRow(7, 3));
  EXPECT_FALSE(link.AddRow(7, 4));  // the GIS row again
  EXPECT_FALSE(link.AddRow(8, 3));  // the plot row again
  EXPECT_EQ(link.RowCount(), 1);
  // A refused pair must not be half recorded. Had AddRow(7, 4) stored the plot side before
  // noticing that 7 was taken, plot row 4 would now lead to 7.
  EXPECT_EQ(link.GetMIRow(4), kNoLinkedRow);
  EXPECT_EQ(link.GetTarRow(8), kNoLinkedRow);
  EXPECT_TRUE(link.AddRow(-1, -2));  // negative numbers are keys like any other
  EXPECT_EQ(link.GetTarRow(-1), -2);
}

TEST(PlotLinks, AddSetsThePropertiesAndKeysOnlyPlotsAboveZero) {
  MITarLinks links;
  auto columns = std::make_shared<MIColumnSlots>();
  (*columns)[0] = int32_t{3};
  // Plot 0 still gets a usable link object, but the collection does not keep it, so Count() stays
  // 0.
  auto none = links.Add(0, "Sites", columns);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->IDfIndex(), 0);
  EXPECT_EQ(none->MITableName(), "Sites");
  EXPECT_EQ(none->DataColumns(), columns);
  EXPECT_EQ(links.Count(), 0);

  ASSERT_TRUE(links.Add(5, "Faults", nullptr));
  ASSERT_TRUE(links.Add(2, "Sites", columns));
  EXPECT_EQ(links.Count(), 2);
  // A number selects by position, a text by key.
  EXPECT_EQ(links.Item(2)->IDfIndex(), 2);
  // Plot 5 was added first, so position 1 is plot 5, while the text "1" finds nothing because no
  // link belongs to plot 1. Position 3 is past the end and gives null.
  EXPECT_EQ(links.Item(int32_t{1})->IDfIndex(), 5);
  EXPECT_EQ(links.Item("2")->MITableName(), "Sites");
  EXPECT_EQ(links.Item("5")->MITableName(), "Faults");
  EXPECT_EQ(links.Item("1"), nullptr);
  EXPECT_EQ(links.Item(3), nullptr);
}

TEST(PlotLinks, APlotHasAtMostOneLink) {
  MITarLinks links;
  ASSERT_TRUE(links.Add(4, "Sites", nullptr));
  // The second Add returns null and leaves the first link in place; the plot can take another
  // table only after Remove.
  EXPECT_EQ(links.Add(4, "Other", nullptr), nullptr);
  EXPECT_EQ(links.Count(), 1);
  EXPECT_EQ(links.Item("4")->MITableName(), "Sites");
  EXPECT_TRUE(links.Remove("4"));
  EXPECT_FALSE(links.Remove("4"));
  EXPECT_TRUE(links.Add(4, "Other", nullptr));
}

TEST(PlotLinks, WalkInOrderOfAdding) {
  MITarLinks links;
  // The numbers neither rise nor fall throughout, so a walk sorted by plot number would give 1, 4,
  // 9 and fail.
  for (int32_t plot : {9, 1, 4}) links.Add(plot, "T" + std::to_string(plot), nullptr);
  std::vector<int32_t> seen;
  for (const auto& link : links) seen.push_back(link->IDfIndex());
  EXPECT_EQ(seen, (std::vector<int32_t>{9, 1, 4}));
}

TEST(GisLinkObject, AttachesToARunningGisElseStartsOne) {
  FakePlatform platform;
  platform.gis.mode = ScriptedGisAutomation::Mode::Running;
  MapInfoLink attached;
  EXPECT_EQ(attached.LinkType(), kLinkAttached);
  EXPECT_EQ(attached.MILink(), platform.gis.app);
  EXPECT_EQ(platform.gis.starts, 0);

  platform.gis.mode = ScriptedGisAutomation::Mode::Startable;
  MapInfoLink started;
  EXPECT_EQ(started.LinkType(), kLinkStarted);
  EXPECT_EQ(started.MILink(), platform.gis.app);
  EXPECT_EQ(platform.gis.askedFor.front(), "MapInfo.application");
  EXPECT_TRUE(platform.boxes.shown.empty());
}

TEST(GisLinkObject, ExplainsWhyNoLinkCouldBeMade) {
  struct Case {
    ScriptedGisAutomation::Mode mode;
    const char* text;
  };
  const Case cases[] = {
      {ScriptedGisAutomation::Mode::NotRegistered,
       "Could not find a Registered MapInfo Application\r\nThe link will have to be abandoned."},
      {ScriptedGisAutomation::Mode::CannotStart,
       "Could not open or link to a MapInfo session.\r\nThe link will have to be abandoned."},
  };
  for (const Case& c : cases) {
    // Each case gets its own platform, so the box count starts from nothing and exactly one
    // message is expected every time.
    FakePlatform platform;
    platform.gis.mode = c.mode;
    MapInfoLink link;
    EXPECT_EQ(link.LinkType(), kLinkNone);
    EXPECT_EQ(link.MILink(), nullptr);
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    EXPECT_EQ(platform.boxes.shown[0].title, "MapInfo Linking...");
    EXPECT_EQ(platform.boxes.shown[0].text, c.text);
    EXPECT_EQ(platform.boxes.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(platform.boxes.shown[0].buttons, MsgButtons::Ok);
  }
}

}  // namespace
}  // namespace tv
