#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/FormatRules.h"

namespace tv {
namespace {

using Columns = std::array<int32_t, 10>;

TEST(FormatRules, SettingsModesOpenTheirPages) {
  struct Case {
    int16_t mode;
    std::array<bool, kPageCount> open;
    int16_t first;
  } cases[] = {{11, {false, true, false, false}, 1}, {12, {false, false, true, false}, 2},
               {13, {false, false, false, true}, 3}, {14, {false, true, true, true}, 1},
               {15, {false, true, true, false}, 1},  {10, {false, true, true, true}, 1},
               {21, {false, true, true, true}, 1}};
  for (const Case& c : cases) {
    const SettingsPages pages = PagesOfSettingsMode(c.mode);
    EXPECT_EQ(pages.open, c.open) << c.mode;
    EXPECT_EQ(pages.first, c.first) << c.mode;
  }
}

TEST(FormatRules, DefaultColumnsFollowTheConventionsOrder) {
  struct Case {
    ColumnLayout layout;
    int32_t preview;
    Columns want;
  } cases[] = {
      // Planes dip/dip direction, a secondary line plunge first, an appended line and number.
      {{2, 3, 1, true, true, true, false}, 7, {1, 2, 0, 3, 4, 0, 5, 6, 7, 0}},
      {{2, 0, 4, true}, 4, {1, 3, 2, 0, 0, 0, 0, 0, 0, 0}},   // dip, sense, strike
      {{2, 0, 3, true}, 4, {2, 1, 3, 0, 0, 0, 0, 0, 0, 0}},   // strike, dip, sense
      {{3, 0, 1, false}, 2, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},  // lines trend first
      {{2, 1, 1, true}, 5, {1, 2, 0, 0, 3, 4, 0, 0, 0, 0}},   // a pitch and its sense
      {{2, 5, 1, true}, 5, {1, 2, 0, 0, 3, 0, 0, 0, 0, 0}},   // a trend in the plane
      {{1, 0, 1, true, false, true, true}, 3, {0, 1, 0, 0, 0, 0, 0, 0, 2, 3}},
      // One column takes no appended data.
      {{1, 0, 1, true, false, true, true}, 1, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultColumns(c.layout, c.preview), c.want)
        << c.layout.primaryType << c.layout.secondaryType << c.layout.planeConvention;
}

TEST(FormatRules, ColumnsBeyondThePreviewReadNothing) {
  const Columns columns = {1, 2, 0, 3, 4, 0, 5, 6, 7, 0};
  std::array<bool, 10> shown;
  shown.fill(true);
  EXPECT_EQ(FitColumnsToPreview(columns, shown, 3), (Columns{1, 2, 0, 3, 0, 0, 0, 0, 0, 0}));
  shown[0] = false;  // a hidden box takes no column and gives none away
  EXPECT_EQ(FitColumnsToPreview(columns, shown, 3), (Columns{0, 2, 0, 3, 0, 0, 0, 0, 0, 0}));
  // A box whose column lies beyond the preview reads nothing but still uses
  // up one of the preview's columns.
  shown[0] = true;
  EXPECT_EQ(FitColumnsToPreview({5, 1, 2, 0, 0, 0, 0, 0, 0, 0}, shown, 2),
            (Columns{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FormatRules, AnAppendedBoxIsProposedTheNextFreeColumn) {
  struct Case {
    int32_t last, preview;
    int index;
    int32_t want;
  } cases[] = {{0, 4, 8, 1}, {2, 4, 8, 3}, {4, 4, 8, 4}, {5, 4, 8, 0}, {1, 1, 8, 0}, {1, 1, 4, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(ProposedAppendedColumn(c.last, c.preview, c.index), c.want)
        << c.last << " of " << c.preview << " for " << c.index;
}

TEST(FormatRules, SharedColumnsAreJudgedByTheBoxesThatShareThem) {
  EXPECT_EQ(ClassifyClash(0, 1), ColumnClash::SameOrientation);
  EXPECT_EQ(ClassifyClash(3, 4), ColumnClash::SameOrientation);
  EXPECT_EQ(ClassifyClash(6, 7), ColumnClash::SameOrientation);
  EXPECT_EQ(ClassifyClash(0, 2), ColumnClash::DipAndSense);
  EXPECT_EQ(ClassifyClash(3, 5), ColumnClash::DipAndSense);
  EXPECT_EQ(ClassifyClash(1, 7), ColumnClash::AppendedLine);
  EXPECT_EQ(ClassifyClash(8, 9), ColumnClash::LengthAndWeighting);
  EXPECT_EQ(ClassifyClash(0, 3), ColumnClash::DifferentItems);
  EXPECT_EQ(ClassifyClash(6, 8), ColumnClash::DifferentItems);
  EXPECT_EQ(ClashMessage(ColumnClash::SameOrientation, 3),
            "Column3 is used more than once for the same orientation data\r\n"
            "This must be resolved before the data can be plotted");
  EXPECT_EQ(ClashMessage(ColumnClash::DifferentItems, 12),
            "Column12 is used to refer to different orientation data items\r\n"
            "Do you want to plot this data with this setting?");
}

TEST(FormatRules, AMismatchIsShownOnlyWhileATypeIsToBeChosen) {
  EXPECT_TRUE(ShowsMismatch(true, 2, 1, 0, 2, 0));
  EXPECT_FALSE(ShowsMismatch(false, 2, 1, 0, 2, 0));
  EXPECT_FALSE(ShowsMismatch(true, 1, 1, 0, 1, 0));  // directions read no dip
  EXPECT_TRUE(ShowsMismatch(true, 2, 3, 1, 2, 0));   // planes with a sense that is not read
  EXPECT_FALSE(ShowsMismatch(true, 3, 3, 1, 2, 0));
  EXPECT_FALSE(ShowsMismatch(true, 2, 1, 1, 2, -1));
}

}  // namespace
}  // namespace tv
