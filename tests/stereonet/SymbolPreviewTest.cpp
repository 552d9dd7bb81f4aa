/*
 * Checks that a symbol preview sets its own scale, clears in the background colour and draws the
 * symbol around the origin.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "platform/testing/RecordingSurface.h"
#include "stereonet/SymbolPreview.h"

namespace tv {
namespace {

TEST(SymbolPreviewTest, ClearsInTheBackgroundAndDrawsTheSymbolAtTheCentre) {
  ResetAppState();
  RecordingSurface picture(40, 40);
  PaintSymbolPreview(picture, MakeRgb(1, 2, 3), MakeRgb(4, 5, 6), 19, 3, 2);
  // The scale runs from (-75, 75) to (75, -75), which puts (0, 0) in the middle with y upwards.
  EXPECT_EQ(picture.ScaleLeft(), -75);
  EXPECT_EQ(picture.ScaleTop(), 75);
  EXPECT_EQ(picture.ScaleWidth(), 150);
  EXPECT_EQ(picture.ScaleHeight(), -150);
  const auto& calls = picture.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, DrawKind::Cls);
  EXPECT_EQ(calls[0].colour, MakeRgb(1, 2, 3));
  // Drawn in the palette colour of the symbol, around (0, 0).
  const Rgb blue = static_cast<Rgb>(App().settings.ColourArray[19]);
  bool centred = false;
  // Call 0 is the clearing; after it one call starting near the origin is enough.
  for (std::size_t k = 1; k < calls.size(); ++k) {
    EXPECT_EQ(calls[k].colour, blue);
    centred = centred || (std::abs(calls[k].x1) < 20 && std::abs(calls[k].y1) < 20);
  }
  EXPECT_TRUE(centred);

  // Shape 0 is no symbol: only the clearing.
  RecordingSurface empty(40, 40);
  PaintSymbolPreview(empty, kWhite, kBlack, 5, 0, 2);
  EXPECT_EQ(empty.Calls().size(), 1u);
}

}  // namespace
}  // namespace tv
