// A window's place kept on the screen: its own where it fits, moved in by as
// little as it takes where it does not.
#include <gtest/gtest.h>

#include "platform/qt/ScreenPlace.h"

namespace tv {
namespace {

TEST(ScreenPlace, AFrameIsMovedInOnlyAsFarAsItTakes) {
  const QRect area(0, 30, 1280, 994);  // a panel above
  struct Case {
    const char* name;
    QPoint wanted;
    QSize frame;
    QPoint placed;
  } cases[] = {
      {"fits where wanted", {853, 256}, {400, 300}, {853, 256}},
      {"past the right edge", {853, 256}, {488, 476}, {792, 256}},
      {"past the bottom edge", {100, 900}, {400, 300}, {100, 724}},
      {"before the left and top edges", {-50, 0}, {400, 300}, {0, 30}},
      {"exactly the area", {0, 30}, {1280, 994}, {0, 30}},
      {"wider and taller than the area", {500, 500}, {1500, 1100}, {0, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceInArea(c.wanted, c.frame, area), c.placed);
  }
}

}  // namespace
}  // namespace tv
