#include "analysis/SmallCircleDrawing.h"

#include <cmath>
#include <memory>
#include <string>

#include "AppState.h"
#include "analysis/SmallCircles.h"
#include "geometry/Angles.h"
#include "geometry/Compass.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Rotation.h"
#include "geometry/TextFields.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

// Consecutive points farther apart than this lie on either side of the
// primitive: the curve leaves the net there and comes back elsewhere.
constexpr double kJumpDistance = 1000;
// Cone angles this close to 90 degrees (typed "90", or picked) are right cones.
constexpr double kRightConeTolerance = 1e-9;

std::shared_ptr<SmallCircle> CurrentSet(int16_t setNumber) {
  PlotStore& plots = App().plots;
  if (plots.gCurrentPlot < 1 || !plots.IsSlot(plots.gCurrentPlot)) return nullptr;
  return SmallCirclesOf(plots.gPlotData(plots.gCurrentPlot)).Item(setNumber);
}

int32_t CurrentProjection() {
  const PlotStore& plots = App().plots;
  return plots.IsSlot(plots.gCurrentPlot) ? Projection(plots.gPlotData(plots.gCurrentPlot).PlotType)
                                          : kEqualAreaNet;
}

// Draws the set's last drawing once more, which takes it off the picture. A
// drawing whose axis could not be read was never made.
void EraseLastDrawing(Surface* picture, const SmallCircle& set) {
  const std::optional<double> plunge = set.LastPlotPl.number();
  const std::optional<double> azimuth = set.LastPlotAz.number();
  if (!plunge || !azimuth || *azimuth == kFailedParse) return;
  DrawSmallCircleCurve(picture, *plunge, *azimuth, set.LastPlotAng, set.LastPlotColour,
                       set.LastPlotSects, kNotXorPen, set.LastPlotStyle, set.LastPlotWidth);
}

bool DrawnOtherwise(const SmallCircle& set, const SmallCircleCone& cone) {
  return set.LastPlotPl.number() != cone.plunge || set.LastPlotAz.number() != cone.azimuth ||
         set.LastPlotAng != static_cast<float>(cone.angle) || set.LastPlotSects != cone.segments;
}

}  // namespace

std::optional<SmallCircleCone> ConeOfSet(const SmallCircle& set, bool commaFlag) {
  SmallCircleCone cone;
  cone.plunge = DegToRad(ParseLocaleNumber(set.AxisPl, commaFlag));
  std::string direction = set.AxisAz;
  if (InStrAny(1, direction, "NSWE") > 0) {
    std::string azimuth;
    QuadrantToAzimuthText(direction, azimuth);
    direction = azimuth;
  }
  cone.azimuth = DegToRad(Tagged(direction));
  if (cone.azimuth == kFailedParse) return std::nullopt;
  cone.angle = DegToRad(ParseLocaleNumber(set.Angle, commaFlag));
  cone.segments = cone.angle < 0.1 ? 20 : 100;
  return cone;
}

void DrawSmallCircles(int16_t setNumber, bool erase) {
  std::shared_ptr<SmallCircle> set = CurrentSet(setNumber);
  if (!set) return;
  Surface* picture = PlotPicture(App().plots.gCurrentPlot);
  const std::optional<SmallCircleCone> cone = ConeOfSet(*set, DecimalIsComma());

  // Paper only takes the circle as it is now; the record keeps describing the
  // screen, so that the next erase there still meets its circle.
  if (App().stereonet.gPrinting) {
    if (!erase && cone) {
      DrawSmallCircleCurve(picture, cone->plunge, cone->azimuth, cone->angle, set->LineColour,
                           cone->segments, kNotXorPen, set->lineStyle, set->LineWidth);
    }
    return;
  }

  const bool shown = set->Visible;
  if (shown && erase) {
    EraseLastDrawing(picture, *set);
    set->Visible = false;
    return;
  }
  // An axis direction that cannot be read draws no circle at all, rather than
  // one about whatever axis the failure value would make.
  if (!cone) {
    if (shown) EraseLastDrawing(picture, *set);
    set->Visible = false;
    return;
  }

  if (shown && DrawnOtherwise(*set, *cone)) EraseLastDrawing(picture, *set);
  DrawSmallCircleCurve(picture, cone->plunge, cone->azimuth, cone->angle, set->LineColour,
                       cone->segments, kNotXorPen, set->lineStyle, set->LineWidth);

  set->Visible = true;
  set->LastPlotPl = Tagged(cone->plunge);
  set->LastPlotAz = Tagged(cone->azimuth);
  set->LastPlotAng = static_cast<float>(cone->angle);
  set->LastPlotSects = cone->segments;
  set->LastPlotColour = set->LineColour;
  set->LastPlotWidth = set->LineWidth;
  set->LastPlotStyle = set->lineStyle;
}

void DrawSmallCircleCurve(Surface* surface, double axisPlunge, double axisAzimuth, double coneAngle,
                          int16_t colour, int32_t segments, int16_t drawMode, int16_t lineStyle,
                          int16_t lineWidth) {
  if (coneAngle == 0 || segments < 1) return;
  Surface* target = SurfaceFor(surface);
  const std::optional<Rgb> pen = PaletteRgb(colour);
  if (!target || !pen) return;
  if (!std::isfinite(axisPlunge) || !std::isfinite(axisAzimuth) || !std::isfinite(coneAngle))
    return;

  Surface& s = *target;
  s.SetDrawMode(drawMode);
  // A style the surface does not know draws solid, the same way each time, so
  // that the erasing drawing matches the first.
  s.SetDrawStyle(kDrawSolid);
  s.SetDrawStyle(lineStyle);
  s.SetDrawWidth(lineWidth);
  s.SetFillStyle(kFillTransparent);

  const int32_t projection = CurrentProjection();
  const double step = kTwoPi / segments;
  // A cone of 90 degrees is its own antipode: a full turn would trace its great
  // circle twice, and the second not-XOR pass would take it off again. Half a
  // turn of horizontal generators meets each of its lines once.
  const bool greatCircle = std::fabs(std::fabs(coneAngle) - kHalfPi) < kRightConeTolerance;
  const int32_t points = greatCircle ? (segments + 1) / 2 : segments;
  // The cone about the vertical: lines at the cone angle from it.
  const double generatorPlunge = greatCircle ? 0.0 : kHalfPi - coneAngle;
  bool started = false;
  double firstX = 0, firstY = 0, lastX = 0, lastY = 0;
  for (int32_t k = 1; k <= points; ++k) {
    double plunge = 0, trend = 0;
    // Turning with the axis trend plus pi takes the vertical to the axis.
    RotateAxisToVertical(generatorPlunge, (k - 1) * step, axisPlunge, axisAzimuth + kPi, plunge,
                         trend);
    int16_t px = 0, py = 0;
    if (!ProjectPoint(projection, plunge, trend, px, py)) continue;
    const double x = px, y = py;
    if (!started || Distance2D(x, y, lastX, lastY) > kJumpDistance) {
      s.PSet(x, y, *pen);
    } else {
      s.LineTo(x, y, *pen);
    }
    if (!started) {
      firstX = x;
      firstY = y;
      started = true;
    }
    lastX = x;
    lastY = y;
  }
  // Closed unless the first and last points lie either side of the primitive.
  if (started && Distance2D(lastX, lastY, firstX, firstY) <= kJumpDistance)
    s.LineTo(firstX, firstY, *pen);

  s.SetDrawStyle(kDrawSolid);
  s.SetDrawWidth(1);
}

bool SmallCircleVisible(int16_t setNumber) {
  std::shared_ptr<SmallCircle> set = CurrentSet(setNumber);
  return set && set->Visible;
}

void SetLastDrawingFromTexts(SmallCircle& set) {
  const std::optional<SmallCircleCone> cone = ConeOfSet(set, DecimalIsComma());
  set.LastPlotPl = Tagged(cone ? cone->plunge : 0.0);
  set.LastPlotAz = Tagged(cone ? cone->azimuth : kFailedParse);
  set.LastPlotAng = cone ? static_cast<float>(cone->angle) : 0.0f;
  set.LastPlotColour = set.LineColour;
  set.LastPlotStyle = set.lineStyle;
  set.LastPlotWidth = set.LineWidth;
}

}  // namespace tv
