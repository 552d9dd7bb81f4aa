/*
 * Turns the radii that ScaleRoseSectors left in gPetalRadii into filled pies on the current
 * picture. DrawRoseSector works out the angles of each sector, fills plain petals itself and hands
 * classified ones to DrawClassBands. Pies start at the centre, so the zero circle is painted after
 * the petals, and MaskHalf covers the unwanted half after that. The layers of an overlaid rose are
 * separate calls, linked by gRoseFlags[2].
 */
#include "rose/PetalDrawing.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "platform/Surface.h"
#include "rose/RoseDrawing.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

// Takes off a single turn, enough for an angle within one turn plus the half turn of an axial
// twin: 350 + 180 = 530 degrees becomes 170.
double ReducedOnce(double a) { return a > kTwoPi ? a - kTwoPi : a; }

// One petal's angles (radians anticlockwise from east) and its axial twin's.
struct PetalAngles {
  double a1, a2, b1, b2;
};

// The bands of one classified petal, outermost class first; each band a pie
// from the centre, the inner ones drawn over the outer after erasing them.
void DrawClassBands(Surface& s, const Table2<double>& radii, int i, int nCls, double r0,
                    const PetalAngles& p, bool axial, bool stepped, double step, Rgb petal) {
  const Rgb background = RoseBackground();
  // With r0 = 100, a whole petal of 300 and class extents 50, 100 and 150, class 3 is drawn to
  // radius 400, class 2 to 250 and class 1 to 150.
  double R = r0 + radii(i, 0);
  bool first = true;
  double prev1 = 0, prev2 = 0, prevB1 = 0, prevB2 = 0;
  for (int k = nCls; k >= 1; --k) {
    const double extent = radii(i, k);
    if (extent == 0) continue;
    if (!first) {
      if (R < r0) {
        R = r0;
      } else {
        s.SetFillColor(background);
        s.SetFillStyle(kFillSolid);
        double eraseR = R;
        if (stepped) {
          s.SetDrawWidth(3);
          eraseR = std::max(0.0, R - 5);
        }
        // The erased slice has the angles of the band drawn before, not of the next one: a stepped
        // inner band is narrower, and the outer fill would otherwise show on both sides of it.
        s.Pie(0, 0, eraseR, prev1, prev2, background);
        if (axial) s.Pie(0, 0, eraseR, prevB1, prevB2, background);
        s.SetDrawWidth(1);
      }
    }
    const int row = kRoseClassRowBase + k;
    s.SetFillColor(RowColour(row));
    s.SetFillStyle(RowFillStyle(row));
    // Each band inward loses one step on both sides. With three classes the step is W / 5, so the
    // widths are W, 3W / 5 and W / 5.
    const double inset = stepped ? (nCls - k) * step : 0;
    const double c1 = ReducedOnce(p.a1 + inset), c2 = ReducedOnce(p.a2 - inset);
    s.Pie(0, 0, R, c1, c2, petal);
    prev1 = c1, prev2 = c2;
    if (axial) {
      prevB1 = ReducedOnce(p.b1 + inset), prevB2 = ReducedOnce(p.b2 - inset);
      s.Pie(0, 0, R, prevB1, prevB2, RoseAxesColour());
    }
    first = false;
    if (k != 1) R -= extent;
  }
}

// The half of the picture a half rose does not show, blanked.
void MaskHalf(Surface& s, int16_t half) {
  double from = 0, to = 0;
  switch (half) {
    case 1:
      from = kPi, to = kTwoPi;
      break;
    case 2:
      from = kPi / 2, to = 3 * kPi / 2;
      break;
    case 3:
      from = kTwoPi, to = kPi;
      break;
    case 4:
      // Start lies above end here, so the slice runs through east and blanks the right half.
      from = 3 * kPi / 2, to = kPi / 2;
      break;
    default:
      return;
  }
  const Rgb background = RoseBackground();
  s.SetFillColor(background);
  s.SetFillStyle(kFillSolid);
  s.Pie(0, 0, 1000, from, to, background);
}

}  // namespace

void DrawRoseSector(int16_t /*histStyle*/, int16_t layer) {
  AppState& app = App();
  const PlotRecord* record = app.plots.CurrentRecord();
  if (!record || record->NumData == 0) return;
  const PlotRecord& r = *record;
  Surface* target = RoseSurface(CurrentPicture(), 0, app.stereonet.gPrinting);
  if (!target) return;
  Surface& s = *target;
  RoseState& rose = app.rose;
  const int16_t savedFill = s.FillStyle();
  if (layer < 0 || layer > 2) layer = 0;

  // The petal fill; overlay layers narrow the petals.
  double f = std::clamp(static_cast<int>(r.SectorFraction), 0, 100) / 100.0;
  int row = kRoseFillRow;
  // Layer 0 counts as the last overlay only if the call before drew layer 1 or 2. With a
  // SectorFraction of 80 the widths are 0.8 for layer 2, 0.55 for layer 1 and 0.3 for the closing
  // layer 0, so wider petals stay visible behind narrower ones.
  if (layer != 0 || rose.gRoseFlags[2] != kFalse16) {
    f -= 0.25 * (2 - layer);
    row = kRoseOverlayRowBase - layer;
  }
  const Rgb petal = RowColour(row);
  const int16_t petalFill = RowFillStyle(row);
  rose.gRoseFlags[2] = TruthFlag(layer > 0);

  const Table2<double>& radii = rose.gPetalRadii;
  // Row 0 and column 0 are not a sector and a class: column 0 holds the whole petal, hence the one
  // taken off each size.
  const int nSect = radii.size1() > 0 ? static_cast<int>(radii.size1()) - 1 : 0;
  const int nCls = radii.size2() > 0 ? static_cast<int>(radii.size2()) - 1 : 0;
  // Must match the zero circle used in ScaleRoseSectors, since the radii are measured outward from
  // it; a ZeroCircle of 10 gives 100.
  const double r0 =
      static_cast<double>(std::clamp<long long>(WholeUnits(r.ZeroCircle / 100.0 * 1000), 0, 1000));
  const double S = DegToRad(r.SectorSize);
  const double W = S * f, gap = S - W;
  const bool axial = r.DataType != DataType::kPolarLines;
  const bool classified = nCls > 1 && layer == 0;
  const long long oddW = WholeUnits(f * r.OddSectorSize);
  const bool stepped = r.SteppedSegments != kFalse16;
  const double step = nCls > 0 ? W / (2 * nCls - 1) : 0;
  const double start = rose.gRoseStartAngle;

  double a1 = DegToRad(start) + gap / 2;
  for (int i = 1; i <= nSect && W > 0; ++i) {
    s.SetDrawWidth(1);
    double a2 = a1 + W;
    // An odd last sector is laid back from the start angle instead of on from its neighbour. With
    // size 10 and f = 0.8, oddW is 8 and h is 1, so the petal runs from start - 9 to start - 1
    // degrees.
    if (i == nSect && oddW != 0) {
      const double h =
          static_cast<double>(WholeUnits((r.OddSectorSize - static_cast<double>(oddW)) / 2.0));
      a1 = DegToRad(start - r.OddSectorSize + h);
      a2 = DegToRad(start - h);
    }
    a1 = ReducedOnce(a1);
    a2 = ReducedOnce(a2);
    const PetalAngles p{a1, a2, ReducedOnce(a1 + kPi), ReducedOnce(a2 + kPi)};
    if (radii(i, 0) > 0) {
      if (classified) {
        DrawClassBands(s, radii, i, nCls, r0, p, axial, stepped, step, petal);
      } else {
        const double R = r0 + radii(i, 0);
        s.SetFillColor(petal);
        s.SetFillStyle(petalFill);
        s.Pie(0, 0, R, p.a1, p.a2, petal);
        if (axial) s.Pie(0, 0, R, p.b1, p.b2, petal);
      }
    }
    a1 = a2 + gap;
  }

  const Rgb background = RoseBackground();
  if (r0 > 0) {
    s.SetFillColor(background);
    s.SetFillStyle(kFillSolid);
    s.Circle(0, 0, r0, RoseAxesColour());
  }
  MaskHalf(s, r.RoseHalf);
  s.SetFillColor(background);
  s.SetFillStyle(savedFill);
}

}  // namespace tv
