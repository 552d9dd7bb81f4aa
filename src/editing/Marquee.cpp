/*
 * Draws a dotted rectangle on one plot's picture with a not-XOR pen, then puts that picture's
 * drawing state back to the default.
 */
#include "editing/Marquee.h"

#include "platform/Surface.h"
#include "AppState.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {

void DrawMarquee(int32_t plot, float left, float top, float width, float height) {
  PlotStore& plots = App().plots;
  // IsSlot has to come before gPlotData, so that a record is read only for an existing slot.
  if (plot < 1 || !plots.IsSlot(plot) || plots.gPlotData(plot).SlotClosed != kFalse16) return;
  Surface* picture = PlotPicture(plot);
  if (!picture) return;
  Surface& s = *picture;
  s.SetFillStyle(kFillTransparent);
  s.SetDrawStyle(kDrawDot);
  s.SetDrawMode(kNotXorPen);
  s.SetDrawWidth(1);
  const double l = left, t = top;
  s.Box(l, t, l + static_cast<double>(width), t + static_cast<double>(height));
  // The picture drawn on, which need not be the current plot's.
  ResetDrawStyle(s);
}

}  // namespace tv
