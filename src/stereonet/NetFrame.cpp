/*
 * Draws the fixed background of a plot in net units, with the primitive at radius 1000 around (0,
 * 0). DrawPlotFrame resets and clears the picture, then lays down the disc or the primitive before
 * any line on it, and calls DrawNetStyle for stereonets alone. DrawMarquee changes the pen for its
 * rectangle and relies on ResetDrawStyle to hand the picture back ready for ordinary drawing.
 */
#include "stereonet/NetFrame.h"

#include <cmath>

#include "AppState.h"
#include "geometry/Constants.h"
#include "geometry/Projection.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

// Ticks across both diameters at every 10 degrees of plunge, spaced as the
// net projects them.
void DrawPlungeTicks(Surface& s, PlotType plotType, Rgb c) {
  // Plunge 0 would fall on the primitive and 90 on the centre, so k stops short of both. With a
  // trend of 0 the point lies on the vertical axis, and its y serves as the distance from the
  // centre for all four ticks.
  for (int k = 1; k <= 8; ++k) {
    const float plunge = static_cast<float>(k * kPi / 18);
    int16_t x = 0, r = 0;
    if (!ProjectPoint(Projection(plotType), plunge, 0, x, r)) continue;
    s.Line(-20, r, 20, r, c);
    s.Line(-20, -r, 20, -r, c);
    s.Line(r, 20, r, -20, c);
    s.Line(-r, 20, -r, -20, c);
  }
}

void DrawCentreCross(Surface& s, Rgb c) {
  s.Line(-50, 0, 50, 0, c);
  s.Line(0, -50, 0, 50, c);
}

}  // namespace

void DrawNetStyle(Surface& s, int16_t style, PlotType plotType, Rgb c) {
  switch (style) {
    case 0:
      DrawCentreCross(s, c);
      break;
    case 1:
      DrawCentreCross(s, c);
      // There is no tick at the top here because DrawPlotFrame adds that one whatever the style.
      s.Line(-1000, 0, -1050, 0, c);
      s.Line(1000, 0, 1050, 0, c);
      s.Line(0, -1000, 0, -1050, c);
      break;
    case 2:
      s.Line(-1000, 0, 1000, 0, c);
      s.Line(0, -1000, 0, 1000, c);
      DrawPlungeTicks(s, plotType, c);
      break;
    case 3:
      // Each pass draws a whole diameter: i = 3 gives 30 degrees, from (866, 500) to (-866, -500).
      for (int i = 0; i <= 18; ++i) {
        const float a = static_cast<float>(i * kPi / 18);
        const float px = static_cast<float>(1000 * std::cos(a));
        const float py = static_cast<float>(1000 * std::sin(a));
        s.Line(px, py, -px, -py, c);
      }
      DrawPlungeTicks(s, plotType, c);
      break;
    default:
      break;
  }
}

void ResetDrawStyle(Surface& surface) {
  surface.SetDrawMode(kCopyPen);
  surface.SetDrawStyle(kDrawSolid);
  surface.SetDrawWidth(1);
  surface.SetFillStyle(kFillSolid);
}

void ResetDrawStyle() {
  if (Surface* s = CurrentTarget()) ResetDrawStyle(*s);
}

void DrawPlotFrame() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (!app.plots.IsSlot(plot)) return;
  Surface* picture = PlotPicture(plot);
  if (!picture) return;
  Surface& s = *picture;
  const PlotType plotType = app.plots.gPlotData(plot).PlotType;

  // The frame is always the picture's, so its state is reset there even while
  // printing.
  ResetDrawStyle(s);
  s.Cls();

  if (plotType >= PlotType::kRose) {
    // Outlined in the fill colour, the solid fill makes it the background disc.
    s.Circle(0, 0, 1000, s.FillColor());
  } else {
    s.Circle(0, 0, 1000);
    DrawNetStyle(s, app.settings.PlotAxesStyle, plotType, s.ForeColor());
  }
  s.Line(0, 1000, 0, 1050);

  if (plotType < PlotType::kRose) hook::RedrawStandingMarquee(plot);
}

void DrawMarquee(int32_t plot, float left, float top, float width, float height) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot) || plots.gPlotData(plot).SlotClosed != kFalse16) return;
  Surface* picture = PlotPicture(plot);
  if (!picture) return;
  Surface& s = *picture;
  s.SetFillStyle(kFillTransparent);
  s.SetDrawStyle(kDrawDot);
  // A second call erases the rectangle only if it passes the same numbers. Left set, this mode
  // would also affect later drawing, hence the reset at the end.
  s.SetDrawMode(kNotXorPen);
  s.SetDrawWidth(1);
  const double l = left, t = top;
  s.Box(l, t, l + static_cast<double>(width), t + static_cast<double>(height));
  // The picture drawn on, which need not be the current plot's.
  ResetDrawStyle(s);
}

}  // namespace tv
