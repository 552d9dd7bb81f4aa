#include "rose/PetalScaling.h"

#include <cmath>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "rose/RoseClasses.h"
#include "rose/RoseCode.h"

namespace tv {

namespace {

// Zero when the value is not finite: nothing is drawn from it.
double Finite(double x) { return std::isfinite(x) ? x : 0; }

// sqrt(base^2 + x) - base, or 0 when the sum is negative.
double AreaRadius(double base, double x) {
  const double sum = base * base + x;
  return sum >= 0 ? Finite(std::sqrt(sum) - base) : 0;
}

}  // namespace

void ScaleRoseSectors(int16_t kind, int16_t layer) {
  AppState& app = App();
  RoseState& rose = app.rose;
  const PlotRecord* record = app.plots.CurrentRecord();
  const SectorClassTotals& sct = rose.gSectorClassTotals;
  if (!record || kind < 0 || kind >= kRoseKinds || sct.Sectors() < 1) return;
  const PlotRecord& r = *record;

  // 1-3.
  const int nS = sct.Sectors();
  const int nC = layer > 0 ? 1 : sct.Classes();
  const double F = r.RoseTypeStats(kind, rsSectorMax);
  rose.gPetalRadii =
      Table2<double>(static_cast<std::size_t>(nS) + 1, static_cast<std::size_t>(nC) + 1, 0.0);
  Table2<double>& radii = rose.gPetalRadii;

  // 4. The reference value and the class plane.
  const int refColumn = kind <= rkValue ? rsWeightedTotal : rsTotal;
  rose.gRoseMaxValue = r.RoseTypeStats(kind, refColumn);
  const int plane = (kind == rkFrequency || kind == rkMeanValue || kind == rkValueStdDev) ? 0 : 1;
  auto sectorValue = [&](int s) {
    switch (kind) {
      case rkFrequency:
        return sct(s, 0, 0);
      case rkValue:
        return sct(s, 0, 1);
      default:
        return rose.gSectorTotals(s, kind);
    }
  };

  // 5. The scale factor: a sector of value F reaches radius 1000.
  const bool area = r.RoseAreaWeighted != kFalse16;
  double k = 0;
  long long r0 = 0;
  if (F != 0) {
    r0 = RoundToInt32(r.ZeroCircle / 100.0 * 1000).value_or(0);
    if (r0 < 0 || r0 > 1000) r0 = r0 < 0 ? 0 : 1000;
    k = area ? static_cast<double>((1000 + r0) * (1000 - r0)) / F
             : static_cast<double>(1000 - r0) / F;
    k = Finite(k);
  }
  const double base = static_cast<double>(r0);

  // 6.
  for (int s = 1; s <= nS; ++s) {
    const double x = Finite(k * sectorValue(s));
    radii(s, 0) = area ? AreaRadius(base, x) : x;
  }

  // 7, 8. A smaller last sector keeps its area; the outer circle bounds it.
  if (area && RoundToInt32(r.OddSectorSize).value_or(0) != 0) {
    radii(nS, 0) = Finite(radii(nS, 0) * r.SectorSize / r.OddSectorSize);
  }
  if (radii(nS, 0) > 1000) {
    const double f = (1000 - base) / radii(nS, 0);
    for (int s = 1; s <= nS; ++s) radii(s, 0) *= f;
    k *= f;
  }

  // 9. Class segments, the innermost class first.
  if (ClassifModeFromCode(r.RoseCode) > RoseClassifMode::kUnclassified && layer == 0) {
    for (int s = 1; s <= nS; ++s) {
      long long running = r0;
      for (int c = 1; c <= nC; ++c) {
        const double x = Finite(k * sct(s, c, plane));
        if (area) {
          const double extent = AreaRadius(static_cast<double>(running), x);
          radii(s, c) = extent;
          running += RoundToInt32(extent).value_or(0);
        } else {
          radii(s, c) = x;
        }
      }
    }
  }

  // 10.
  radii(0, 0) = F;
  radii(0, 1) = k;
}

}  // namespace tv
