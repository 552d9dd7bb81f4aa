/*
 * Draws the rose's axes, compass points, percentage scale and outer circle around the origin, with
 * the rim at radius 1000. DrawRoseScale settles the scale interval and stores it in the plot
 * record before it draws, and it reads the layer 0 scale cells, so the petals must have been
 * scaled first. One shape code, full or a half, decides which arcs, axes and labels appear.
 */
#include "rose/RoseScale.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "AppState.h"
#include "geometry/Compass.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "platform/Surface.h"
#include "rose/RoseDrawing.h"
#include "rose/RoseStatistics.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

constexpr int16_t kFull = 0, kNorth = 1, kEast = 2, kSouth = 3, kWest = 4;

// Where each compass label's top-left corner sits, from its point at radius 1030.
constexpr int kLabelOffset[16][2] = {
    {-20, 70}, {0, 50},   {0, 50},  {0, 50},    {30, 30},  {0, 40},    {-10, 20},  {0, 20},
    {-20, 0},  {-120, 0}, {-90, 0}, {-180, 10}, {-70, 30}, {-190, 50}, {-120, 50}, {-185, 50}};

// The arc of the rose's shape for circles: nothing for the full circle.
bool ShapeArc(int16_t half, double& from, double& to) {
  // Angles run counter-clockwise from east, so the north half goes from 0 to pi. The east half
  // starts at 3 pi / 2 and passes through 0, which is why its start exceeds its end.
  switch (half) {
    case kNorth:
      from = 0, to = kPi;
      return true;
    case kEast:
      from = 3 * kPi / 2, to = kPi / 2;
      return true;
    case kSouth:
      from = kPi, to = 0;
      return true;
    case kWest:
      from = kPi / 2, to = 3 * kPi / 2;
      return true;
    default:
      return false;
  }
}

void RoundShape(Surface& s, int16_t half, double radius, Rgb colour) {
  double from = 0, to = 0;
  if (ShapeArc(half, from, to)) {
    s.Arc(0, 0, radius, from, to, colour);
  } else {
    s.Circle(0, 0, radius, colour);
  }
}

void DrawAxes(Surface& s, int16_t half, int16_t style, Rgb c) {
  if (style == 0) {
    // A half rose has no axis on its missing side: the line stops at the centre.
    const double north = half == kSouth ? 0 : 1000, south = half == kNorth ? 0 : -1000;
    const double east = half == kWest ? 0 : 1000, west = half == kEast ? 0 : -1000;
    s.Line(0, north, 0, south, c);
    s.Line(east, 0, west, 0, c);
    return;
  }
  if (style != 1 && style != 3) return;
  if (half != kNorth) s.Line(0, -1040, 0, -1000, c);  // S
  if (half != kEast) s.Line(-1040, 0, -1000, 0, c);   // W
  if (half != kWest) s.Line(1040, 0, 1000, 0, c);     // E
}

// The compass points a shape labels: its own nine, both ends of its edge included.
std::vector<int> CompassPoints(int16_t half) {
  // Points count clockwise from north in steps of 22.5 degrees: 0 north, 4 east, 8 south, 12 west.
  std::vector<int> points;
  auto range = [&](int from, int to) {
    for (int i = from; i <= to; ++i) points.push_back(i);
  };
  switch (half) {
    case kNorth:
      range(0, 4), range(12, 15);
      break;
    case kEast:
      range(0, 8);
      break;
    case kSouth:
      range(4, 12);
      break;
    case kWest:
      // The west half ends at north, which is point 0 again; 16 would lie outside kLabelOffset.
      range(8, 15), range(0, 0);
      break;
    default:
      range(0, 15);
      break;
  }
  return points;
}

void DrawCompassPoints(Surface& s, int16_t half, Rgb c) {
  const std::vector<int> points = CompassPoints(half);
  // RoseCompassLabels builds its list from the same CompassPoints order, so labels[k] belongs to
  // points[k].
  const std::vector<CompassLabel> labels = RoseCompassLabels(half);
  for (std::size_t k = 0; k < points.size(); ++k) {
    // Azimuth is measured from north, so the sine gives x and the cosine y: point 4 gets a tick
    // from (1000, 0) to (1020, 0).
    const double az = points[k] * kPi / 8;
    const double sn = std::sin(az), cs = std::cos(az);
    s.Line(static_cast<double>(WholeUnits(1000 * sn)), static_cast<double>(WholeUnits(1000 * cs)),
           static_cast<double>(WholeUnits(1020 * sn)), static_cast<double>(WholeUnits(1020 * cs)),
           c);
    s.SetCurrentX(labels[k].x);
    s.SetCurrentY(labels[k].y);
    s.Print(labels[k].name);
  }
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size() ||
        std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
      return false;
  }
  return true;
}

int16_t RoseShape(int16_t half) { return half >= kFull && half <= kWest ? half : kFull; }

}  // namespace

std::vector<CompassLabel> RoseCompassLabels(int16_t half) {
  std::vector<CompassLabel> labels;
  // East, point 4, lands at (1030 + 30, 0 + 30) = (1060, 30).
  for (int i : CompassPoints(RoseShape(half))) {
    const double az = i * kPi / 8;
    labels.push_back({CompassPointName(i),
                      static_cast<double>(WholeUnits(1030 * std::sin(az)) + kLabelOffset[i][0]),
                      static_cast<double>(WholeUnits(1030 * std::cos(az)) + kLabelOffset[i][1])});
  }
  return labels;
}

// The first four characters of scaleText name the kind of scale and the rest is the interval. An
// "a" in fifth place picks the interval from M, the largest petal in percent: M = 25 gives 5.
double RoseScaleInterval(const std::string& scaleText, double M, bool commaFlag) {
  if (scaleText.size() > 4 && std::tolower(static_cast<unsigned char>(scaleText[4])) == 'a') {
    if (M < 7) return 1;
    if (M <= 13) return 2;
    if (M <= 18) return 3;
    if (M <= 30) return 5;
    if (M <= 60) return 10;
    return 20;
  }
  const std::string text = scaleText.size() > 4 ? scaleText.substr(4, 4) : std::string();
  const double interval = text.empty() ? 0 : ParseLocaleNumber(text, commaFlag);
  if (interval != 0) return interval;
  if (M <= 4) return 1;
  // M = 22 gives 5.5 and so 6. A quotient beyond 16 bits gives 0, which DrawRoseScale refuses as
  // an interval.
  return RoundToInt16(M / 4).value_or(0);
}

void DrawRoseScale() {
  AppState& app = App();
  PlotRecord* record = app.plots.CurrentRecord();
  if (!record) return;
  PlotRecord& r = *record;
  const Settings& settings = app.settings;
  Surface* target = RoseSurface(CurrentPicture(), 0, true);

  const double M = r.RoseScaleValues(0, 0), K = r.RoseScale(0, 0);
  const double interval = RoseScaleInterval(r.RoseScaleSpec, M, DecimalIsComma());
  // The settled interval is what the statistics report, drawn or not.
  const std::string kind = r.RoseScaleSpec.substr(0, 4);
  // An automatic interval is replaced by its number here, so a later call parses that number until
  // the text is set again.
  r.RoseScaleSpec = kind + GeneralNumber(interval);
  if (!target) return;
  Surface& s = *target;

  const int16_t savedFill = s.FillStyle();
  const int16_t savedWidth = s.DrawWidth();
  s.SetFillStyle(kFillTransparent);
  s.SetDrawWidth(1);
  const Rgb c = RoseAxesColour();
  const int16_t half = RoseShape(r.RoseHalf);
  // ZeroCircle is a percentage of the rim radius: 20 gives r0 = 200. The clamp keeps the inner
  // circle between centre and rim.
  const double r0 =
      static_cast<double>(std::clamp<long long>(WholeUnits(r.ZeroCircle / 100.0 * 1000), 0, 1000));

  DrawAxes(s, half, settings.RoseAxesStyle, c);
  if (settings.ShowCompassPoints) DrawCompassPoints(s, half, c);

  // The scale: a value v (percent) lies at r0 + K v, or on an area-weighted rose
  // where the area out to it grows with v. A largest petal that could not be
  // computed, or too fine an interval, gives no scale.
  const bool area = r.RoseAreaWeighted != kFalse16;
  // With r0 = 200 and K = 9600 on an area-weighted rose, v = 100 lies at sqrt(40000 + 960000) =
  // 1000. K is then in squared units per percent.
  auto radius = [&](double v) { return area ? std::sqrt(r0 * r0 + K * v) : r0 + K * v; };
  // The interval is tested before it divides M; a zero or negative one would also keep the loops
  // below from ending.
  const bool usable = std::isfinite(M) && M < kNotComputable && std::isfinite(K) && K > 0 &&
                      interval > 0 && M / interval <= kMaxScaleMarks;
  if (r.ShowScaleNumbers != kFalse16 && usable) {
    if (StartsWithNoCase(kind, "circ")) {
      // The largest value itself gets no circle: M = 25 with interval 5 draws 5, 10, 15 and 20.
      for (double v = interval; v < M; v += interval) RoundShape(s, half, radius(v), c);
    } else {
      // Marks go only on an axis the shape has in full, so an east or west half carries them along
      // its north-south edge.
      const bool acrossEastWest = half == kFull || half == kNorth || half == kSouth;
      const bool acrossNorthSouth = half == kFull || half == kEast || half == kWest;
      const bool crosses = settings.RoseAxesStyle != 0;
      // The small margin keeps the mark at M when rounding puts k * interval just above it; M = 25
      // with interval 5 gives five marks.
      const double top = M * (1 + 1e-12);
      for (int k = 1; k * interval <= top; ++k) {
        const double R = radius(k * interval);
        if (acrossEastWest) {
          s.Line(R, -15, R, 15, c);
          s.Line(-R, -15, -R, 15, c);
          // Without full axis lines a second stroke along the axis turns each mark into a cross.
          if (crosses) {
            s.Line(R - 15, 0, R + 15, 0, c);
            s.Line(-R - 15, 0, -R + 15, 0, c);
          }
        }
        if (acrossNorthSouth) {
          s.Line(-15, R, 15, R, c);
          s.Line(-15, -R, 15, -R, c);
          if (crosses) {
            s.Line(0, R - 15, 0, R + 15, c);
            s.Line(0, -R - 15, 0, -R + 15, c);
          }
        }
      }
    }
  }

  // The width goes back before the outer circle, which is drawn with the caller's width, but the
  // fill only after it, so that the circle stays transparent over the petals.
  s.SetDrawWidth(savedWidth);
  if (settings.RoseOuterCircle) RoundShape(s, half, 1000, c);
  s.SetFillStyle(savedFill);
}

}  // namespace tv
