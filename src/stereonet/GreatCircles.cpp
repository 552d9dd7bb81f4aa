/*
 * Turns a plane, given by its pole, into a circle on the net and draws it. CalcGreatCircle finds
 * centre, radius and end angles, GreatCircleOutline makes a line, circle or arc of them, and
 * DrawGreatCircle puts that on the current target. A radius of kStraightCircleRadius or more is
 * the signal between these steps that the circle is a straight diameter. DrawGirdle feeds this
 * path from a row of the current plot's Girdles, while DrawBetaAxis draws its row as a symbol.
 */
#include "stereonet/GreatCircles.h"

#include <cmath>
#include <limits>
#include <optional>

#include "AppState.h"
#include "Hooks.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

// Dips between these two are drawn as 89 degrees, steeper ones as vertical, so
// that a near-vertical plane never asks for a circle of enormous radius.
constexpr double kSnapFrom = 1.539380400258997;       // 88.2 degrees
constexpr double kSnapVertical = 1.5550883635269461;  // 89.1 degrees
constexpr double kDip89 = 89 * kPi / 180;
// Stands in for the infinite slope of a vertical line, so that the slope formulas need no case of
// their own.
constexpr double kVerticalSlope = 999999;
constexpr double kPrimitiveRadius = 1000;
// A pole azimuth closer to north than this is north: the slope through its
// projected pole would overflow (from about 1e-305 on) into an infinite circle.
constexpr double kNorthWithin = 1e-300;

// The angle from the centre to a point, from atan alone; the caller puts it in
// its quadrant.
double RawAngle(double px, double py, double cx, double cy) {
  // A point straight above or below the centre would divide by zero. Elsewhere atan cannot tell
  // opposite directions apart: offsets (1, 1) and (-1, -1) both give 45 degrees, hence the
  // quadrant step in CalcGreatCircle.
  if (px == cx) return Sign(py - cy) * kHalfPi;
  return std::atan((py - cy) / (px - cx));
}

// A girdle cell as a 16-bit integer; nothing when it does not read as one.
std::optional<int16_t> CellInt16(const Tagged& cell) {
  const std::optional<double> v = cell.number();
  if (!v) return std::nullopt;
  return RoundToInt16(*v);
}

// Infinite and NaN cells are refused as well as text, so the geometry starts from finite angles.
std::optional<double> CellNumber(const Tagged& cell) {
  const std::optional<double> v = cell.number();
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace

bool CalcGreatCircle(int32_t projection, double polePlunge, double poleAzimuth, double& cx,
                     double& cy, double& R, double& a0, double& a1) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Set before the first return, so a caller that ignores the result still draws nothing:
  // GreatCircleOutline refuses NaN.
  cx = cy = R = a0 = a1 = nan;
  if (!std::isfinite(polePlunge) || !std::isfinite(poleAzimuth)) return false;
  if (std::fabs(poleAzimuth) < kNorthWithin) poleAzimuth = 0;

  double px = 0, py = 0;
  ProjectPointExact(projection, polePlunge, poleAzimuth, px, py);
  double dip = 0, dipDir = 0;
  PoleToPlane(polePlunge, poleAzimuth, dip, dipDir);
  const double strike = NormaliseRadians(dipDir - kHalfPi);
  // 88.5 degrees becomes 89 and 89.5 becomes vertical. The pole keeps its given angles, so only
  // the dip point moves.
  if (dip > kSnapFrom && dip < kHalfPi) dip = dip > kSnapVertical ? kHalfPi : kDip89;

  double dx = 0, dy = 0, sx = 0, sy = 0;
  ProjectPointExact(projection, dip, dipDir, dx, dy);
  ProjectPointExact(projection, 0, strike, sx, sy);
  const double ox = -sx, oy = -sy;  // the other strike end

  // The diameter through the dip direction, from whichever of pole and dip
  // point lies farther from the centre.
  double m1 = 0;
  if (std::fabs(polePlunge) <= kPi / 4) {
    m1 = px == 0 ? kVerticalSlope : py / px;
  } else {
    m1 = dx == 0 ? kVerticalSlope : dy / dx;
  }

  // The projected pole serves as centre only for its direction, from which GreatCircleOutline
  // derives the perpendicular diameter; the angles are unused.
  auto straight = [&] {
    cx = px;
    cy = py;
    R = kStraightCircleRadius;
    a0 = 0;
    a1 = 0;
    return true;
  };
  // A dip snapped to exactly 89 degrees fails this test and still gets an arc.
  if (dip > kDip89) return straight();

  // Slope of the perpendicular bisector of the chord from strike end to dip point. The centre lies
  // where it meets the diameter of slope m1. For dip point (400, 0) and strike end (0, 1000), m1
  // is 0, m2 is 0.4 and the midpoint is (200, 500), which gives centre (-1050, 0) and R = 1450.
  const double m2 = sy == dy ? kVerticalSlope : (dx - sx) / (sy - dy);
  const double mx = (dx + sx) / 2;
  const double my = (dy + sy) / 2;
  // Parallel lines have no crossing, and the division below would be by zero.
  if (m1 == m2) return straight();

  cx = (my - m2 * mx) / (m1 - m2);
  cy = m1 * cx;
  R = std::sqrt((cx - dx) * (cx - dx) + (cy - dy) * (cy - dy));
  if (R > kStraightCircleRadius) {
    // Pulls the centre back along the same diameter to 60000 from the origin, Sign keeping its
    // side, then measures R to the dip point again.
    const double g = std::atan(m1);
    cx = Sign(cx) * kStraightCircleRadius * std::fabs(std::cos(g));
    cy = Sign(cy) * kStraightCircleRadius * std::fabs(std::sin(g));
    R = std::sqrt((cx - dx) * (cx - dx) + (cy - dy) * (cy - dy));
  }

  a0 = RawAngle(ox, oy, cx, cy);
  a1 = RawAngle(sx, sy, cx, cy);
  if (cx == 0 && cy == 0) {
    R = kPrimitiveRadius;
    a0 = 0;
    a1 = kTwoPi;
    return true;
  }

  // Into the quadrants that make the counter-clockwise arc pass the dip point.
  if (dx >= 0) {
    // For centre (-1050, 0) and dip point (400, 0) the raw angles are -43.6 and 43.6 degrees. a0
    // becomes 316.4 and a1 stays, so the arc runs through 0, where the dip point lies.
    if (a0 < 0) {
      a0 += kTwoPi;
    } else if (dy < 0) {
      a0 += kPi;
    }
    if (a1 < 0) a1 += dy < 0 ? kTwoPi : kPi;
  } else {
    // The mirrored case, centre (1050, 0) and dip point (-400, 0), turns -43.6 and 43.6 into 136.4
    // and 223.6 degrees, an arc through 180.
    if (!(dy >= 0 && a0 >= 0)) a0 += kPi;
    a1 += (dy < 0 && a1 < 0) ? kTwoPi : kPi;
  }
  return true;
}

std::optional<Outline> GreatCircleOutline(double cx, double cy, double R, int16_t colour, double a0,
                                          double a1) {
  const std::optional<Rgb> c = PaletteRgb(colour);
  if (!c) return std::nullopt;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(R) || !std::isfinite(a0) ||
      !std::isfinite(a1)) {
    return std::nullopt;
  }
  Outline o;
  o.colour = *c;
  // Tested before the centre, since here (cx, cy) is a direction and no real centre.
  if (R >= kStraightCircleRadius) {
    // The diameter perpendicular to the direction of the pole.
    o.kind = Outline::Kind::Line;
    // A pole due east or west gives the vertical diameter, and the slope below would divide by
    // zero. A pole at (300, 300) gives -45 degrees and ends near (707, -707) and (-707, 707).
    if (cy == 0) {
      o.x1 = 0, o.y1 = kPrimitiveRadius, o.x2 = 0, o.y2 = -kPrimitiveRadius;
    } else {
      const double g = std::atan(-cx / cy);
      const double ex = kPrimitiveRadius * std::cos(g);
      const double ey = kPrimitiveRadius * std::sin(g);
      o.x1 = ex, o.y1 = ey, o.x2 = -ex, o.y2 = -ey;
    }
  } else if (cx == 0 && cy == 0) {
    o.kind = Outline::Kind::Circle;
    o.r = kPrimitiveRadius;
  } else {
    o.kind = Outline::Kind::Arc;
    o.x1 = cx, o.y1 = cy, o.r = R, o.a0 = a0, o.a1 = a1;
  }
  return o;
}

void DrawGreatCircle(double cx, double cy, double R, int16_t colour, double a0, double a1,
                     int16_t drawMode, int16_t drawStyle, int16_t drawWidth) {
  // All refusals come before the first setter, so a refused call leaves the surface's pen as it
  // was.
  if (drawMode != kCopyPen && drawMode != kNotXorPen) return;
  if (drawStyle < kDrawSolid || drawStyle > kDrawInvisible) return;
  if (drawWidth < 1 || drawWidth > kMaxDrawWidth) return;
  const std::optional<Outline> outline = GreatCircleOutline(cx, cy, R, colour, a0, a1);
  if (!outline) return;
  Surface* target = CurrentTarget();
  if (!target) return;
  Surface& s = *target;
  s.SetDrawMode(drawMode);
  s.SetDrawStyle(drawStyle);
  s.SetDrawWidth(drawWidth);
  s.SetFillStyle(kFillTransparent);
  s.Outlines({*outline});
  ResetDrawStyle(s);
}

void DrawGirdle(int16_t row, bool afterToggle) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  if (row < 0 || row >= kGirdleRows) return;
  if (app.plots.gPlotData(plot).PlotType >= PlotType::kRose) return;

  std::optional<int16_t> colour, style, width;
  {
    const PlotRecord& r = app.plots.gPlotData(plot);
    // The pen is read before the replot, plunge and azimuth after it from a freshly fetched
    // record.
    colour = CellInt16(r.Girdles(4, row));
    style = CellInt16(r.Girdles(5, row));
    width = CellInt16(r.Girdles(6, row));
  }

  // The replot draws every shown girdle in its current state already.
  if (app.plots.gPlotData(plot).NeedsRecalc != kFalse16 && hook::ReplotActivePlot(true) &&
      afterToggle)
    return;
  // Checked only after the replot, so unreadable pen cells do not keep stale data from being
  // replotted.
  if (!colour || !style || !width) return;

  const PlotRecord& r = app.plots.gPlotData(plot);
  const std::optional<double> plunge = CellNumber(r.Girdles(2, row));
  const std::optional<double> azimuth = CellNumber(r.Girdles(3, row));
  if (!plunge || !azimuth) return;
  double cx = 0, cy = 0, R = 0, a0 = 0, a1 = 0;
  if (!CalcGreatCircle(Projection(r.PlotType), *plunge, *azimuth, cx, cy, R, a0, a1)) return;
  // Not-XOR erases only when the same geometry and pen are drawn again, so the row must not change
  // between the two calls. Width 0 is raised to 1 because DrawGreatCircle refuses it.
  DrawGreatCircle(cx, cy, R, *colour, a0, a1, kNotXorPen, *style,
                  *width == 0 ? int16_t{1} : *width);
}

void DrawBetaAxis(bool show) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  if (plot < 1 || !app.plots.IsSlot(plot)) return;
  PlotRecord& r = app.plots.gPlotData(plot);
  // Stored before the checks below, so the flag changes even when nothing can be drawn.
  r.Girdles(0, kBetaAxisRow) = Tagged(show);

  // Hiding does not read the row's colour cell, so an unreadable one blocks only showing.
  const std::optional<int16_t> colour =
      show ? CellInt16(r.Girdles(4, kBetaAxisRow))
           : std::optional<int16_t>(app.settings.SymbolArray(17, 0));
  const std::optional<int16_t> type = CellInt16(r.Girdles(5, kBetaAxisRow));
  const std::optional<int16_t> size = CellInt16(r.Girdles(6, kBetaAxisRow));
  const std::optional<double> plunge = CellNumber(r.Girdles(2, kBetaAxisRow));
  const std::optional<double> azimuth = CellNumber(r.Girdles(3, kBetaAxisRow));
  if (!colour || !type || !size || !plunge || !azimuth) return;

  Surface* picture = SymbolPicture(plot);
  if (!picture) return;
  int16_t x = 0, y = 0;
  if (!ProjectPoint(Projection(r.PlotType), *plunge, *azimuth, x, y)) return;
  const int16_t savedMode = picture->DrawMode();
  // Copying, not inverting: hiding covers the symbol at the place, type and size now in the row,
  // so hide it before changing those cells.
  picture->SetDrawMode(kCopyPen);
  PlotSymbol(*picture, x, y, *colour, *type, *size, 0, 0);
  picture->SetDrawMode(savedMode);
}

}  // namespace tv
