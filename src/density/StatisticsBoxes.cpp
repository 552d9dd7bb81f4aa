/*
 * Keeps two texts and two visibility flags per plot in the density state, and passes each change
 * on through hook::SetStatsBox. ShowStatisticsAndMeanOverlay works on the current plot: it sets
 * the flags from the plot record, has the text printed if needed, and for a rose draws the arrow
 * and arc from the record's mean direction. It writes no text itself, except to empty the boxes of
 * a plot without data, so the texts must be set before it runs.
 */
#include "density/StatisticsBoxes.h"

#include <cmath>

#include "AppState.h"
#include "Hooks.h"
#include "data/PlotRecord.h"
#include "density/OrientationStats.h"
#include "density/StatisticsText.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/Surface.h"
#include "rose/RoseCode.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

constexpr int kStatisticsView = 5;   // ViewOptions(5): statistics shown
constexpr int kAxesAndCircles = 17;  // SymbolArray row; column 1 the outer circle's colour
constexpr double kArcRadius = 1090;
// Plunges whose equal-area points lie outside the outer circle: the shaft's
// end at radius 1091.26 and the barbs' ends at 1020.80.
constexpr double kShaftPlunge = -15.9;
constexpr double kBarbPlunge = -15.75;

enum RoseHalf : int16_t {
  kFullRose = 0,
  kNorthernHalf = 1,
  kEasternHalf = 2,
  kSouthernHalf = 3,
  kWesternHalf = 4
};

bool ValidBox(int box) { return box == kNormalStatsBox || box == kAdvancedStatsBox; }

// The direction drawn: an axial mean moved onto the half of the rose shown.
double DrawnDirection(const PlotRecord& r) {
  // An axial mean has two ends 180 degrees apart, and the half shown decides which one is drawn. A
  // mean of 120 degrees becomes 300 on the northern half, and one of 45 becomes 225 on the
  // southern. The western half adds 180 whatever the mean, which presumes a mean within 0..180.
  double theta = r.MeanResultantDir[0];
  if (r.DataType >= DataType::kPolarLines) return theta;
  switch (r.RoseHalf) {
    case kNorthernHalf:
      if (theta > kHalfPi) theta += kPi;
      break;
    case kSouthernHalf:
      if (theta < kHalfPi) theta += kPi;
      break;
    case kWesternHalf:
      theta += kPi;
      break;
    default:
      break;
  }
  return theta;
}

void DrawLineFromRim(Surface& s, double theta, double plunge, double azimuth) {
  int16_t x0, y0, x1, y1;
  // The rim is the point of plunge 0. If either end cannot be projected, the line is left out.
  if (!ProjectPoint(Projection(PlotType::kRose), 0, theta, x0, y0)) return;
  if (!ProjectPoint(Projection(PlotType::kRose), plunge, azimuth, x1, y1)) return;
  s.Line(x0, y0, x1, y1);
}

}  // namespace

const std::string& StatisticsBoxText(int32_t plot, int box) {
  static const std::string kNone;
  const auto& boxes = App().density.statsBoxes;
  auto it = boxes.find(plot);
  if (it == boxes.end() || !ValidBox(box)) return kNone;
  // This refers to the stored string itself, so it changes with SetStatisticsBoxText and must not
  // be kept past ForgetStatisticsBoxes.
  return it->second.text[static_cast<std::size_t>(box)];
}

bool StatisticsBoxVisible(int32_t plot, int box) {
  const auto& boxes = App().density.statsBoxes;
  auto it = boxes.find(plot);
  return it != boxes.end() && ValidBox(box) && it->second.visible[static_cast<std::size_t>(box)];
}

void SetStatisticsBoxText(int32_t plot, int box, const std::string& text) {
  if (!ValidBox(box)) return;
  // The [] makes the plot's entry at the first write, so a setter called after
  // ForgetStatisticsBoxes brings the plot's boxes back.
  StatisticsBoxes& b = App().density.statsBoxes[plot];
  const auto k = static_cast<std::size_t>(box);
  b.text[k] = text;
  hook::SetStatsBox(plot, static_cast<int16_t>(box), b.text[k], b.visible[k]);
}

void SetStatisticsBoxVisible(int32_t plot, int box, bool visible) {
  if (!ValidBox(box)) return;
  StatisticsBoxes& b = App().density.statsBoxes[plot];
  const auto k = static_cast<std::size_t>(box);
  b.visible[k] = visible;
  hook::SetStatsBox(plot, static_cast<int16_t>(box), b.text[k], visible);
}

void ForgetStatisticsBoxes(int32_t plot) { App().density.statsBoxes.erase(plot); }

bool CopyStatisticsToClipboard(int32_t plot, int box) {
  Clipboard* clipboard = Platform().clipboard;
  if (!clipboard || !ValidBox(box)) return false;
  // A plot without boxes gives the empty text, which still goes to the clipboard and counts as
  // success.
  clipboard->setText(StatisticsBoxText(plot, box));
  return true;
}

void ShowStatisticsAndMeanOverlay() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  if (r->NumData <= 0) {
    // The data are gone (deleted, cut, typed away): no statistics of points
    // that are no longer there, as on a plot that never had any.
    for (int box : {kNormalStatsBox, kAdvancedStatsBox}) {
      SetStatisticsBoxText(plot, box, "");
      SetStatisticsBoxVisible(plot, box, false);
    }
    return;
  }

  const bool shown = r->ViewOptions[kStatisticsView] != 0;
  const int own = r->StatsBoxMode != 0 ? kAdvancedStatsBox : kNormalStatsBox;
  SetStatisticsBoxVisible(plot, own, shown);
  // The boxes are numbered 0 and 1, so 1 - own is the other one. It is hidden even while the
  // statistics are off.
  SetStatisticsBoxVisible(plot, 1 - own, false);
  if (shown && app.stereonet.gPrinting) hook::PrintStatisticsText();

  if (r->PlotType != PlotType::kRose) return;
  const RoseType type = RoseTypeFromCode(r->RoseCode);
  if (type == RoseType::kMeanValue || type == RoseType::kVariance) return;
  if (r->ShowMeanArrow == 0 && r->ShowMeanArc == 0) return;
  Surface* s = CurrentTarget();
  if (!s) return;
  std::optional<Rgb> arcColour;
  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  if (symbols.contains(kAxesAndCircles, 1)) arcColour = PaletteRgb(symbols(kAxesAndCircles, 1));
  DrawMeanDirectionOverlay(*s, *r, arcColour);
}

void DrawMeanDirectionOverlay(Surface& s, const PlotRecord& r, std::optional<Rgb> arcColour) {
  if (!std::isfinite(r.MeanResultantDir[0]) || IsNotComputable(r.MeanResultantDir[0])) return;
  const double theta = DrawnDirection(r);

  if (r.ShowMeanArrow != 0) {
    s.SetDrawWidth(2);
    DrawLineFromRim(s, theta, kShaftPlunge, theta);
    // The barbs start at the shaft's rim point and end 0.9 degrees (pi / 200) to either side of
    // it, so the arrow points inwards at the circle.
    DrawLineFromRim(s, theta, kBarbPlunge, static_cast<float>(theta - kPi / 200));
    DrawLineFromRim(s, theta, kBarbPlunge, static_cast<float>(theta + kPi / 200));
    s.SetDrawWidth(1);
  }

  if (r.ShowMeanArc != 0) {
    const std::optional<int32_t> n = RoundToInt32(r.RoseTypeStats(rkFrequency, rsWeightedTotal));
    const std::optional<double> c =
        n ? MeanDirectionConfidence(*n, r.CircDispersion, r.DataType < DataType::kPolarLines)
          : std::nullopt;
    if (!c) return;
    // The larger azimuth, theta + c, gives the start of the arc and the smaller one its end. With
    // theta at 5 degrees and c at 10, the smaller is -5 and is raised to 355 before it is
    // converted.
    const float start = static_cast<float>(AzimuthToMathAngle(theta + *c));
    float back = static_cast<float>(theta - *c);
    if (back < 0) back = static_cast<float>(back + kTwoPi);
    const float end = static_cast<float>(AzimuthToMathAngle(back));
    s.Arc(0, 0, kArcRadius, start, end, arcColour.value_or(s.ForeColor()));
  }
}

}  // namespace tv
