/*
 * Counts, for the nodes of a square grid over the net, the data inside a cone about each node's
 * line, and draws the result as symbols. CalcGridDensities puts the valid rows into a cone index,
 * asks it for the totals at the line GridNodeLine gives, and derives the contour levels from the
 * largest density. PlotGridDensities reads only that stored grid, so the counting has to come
 * first. Both passes build the node coordinates from the plot's GridDivisions, so an index pair
 * (j, k) means the same place in each.
 */
#include "density/GridDensities.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AppState.h"
#include "data/ShownPoints.h"
#include "density/CountingCone.h"
#include "density/DensityRows.h"
#include "density/GridValueClasses.h"
#include "density/Progress.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

// The cone's half-angle as the node window is worked out from it.
constexpr double kConeForWindow = 0.200334842323118;
// Plots of this many rows or more show the reading and indexing of their rows.
constexpr int32_t kLeadFromRows = 1 << 16;
constexpr std::size_t kReportRows = std::size_t{1} << 16;

int32_t NetOf(int32_t plotType) {
  return plotType == kEqualAngleNet ? kEqualAngleNet : kEqualAreaNet;
}

// An appended number as the gridding adds it: through its 15-digit text, which
// leaves a whole number as it is.
double NodeValue(float v, bool comma) {
  // A whole number below 1e15 has at most 15 digits, so the text would not change it. A fraction
  // does change: 0.1 held in 32 bits becomes 0.100000001490116.
  const double d = v;
  if (d == std::floor(d) && std::fabs(d) < 1e15) return d;
  return ParseLocaleNumber(d, comma);
}

}  // namespace

// The clamp runs before the step is worked out, so the divisor is at least 1. For n = 20 the step
// is 100 and the 23 nodes run from -1100 to 1100; for n = 30 the rounded step of 67 puts them from
// -1067 to 1077.
DensityGridGeometry::DensityGridGeometry(int32_t divisions)
    : n(std::clamp<int32_t>(divisions, 1, kMaxGridDivisions)),
      step(static_cast<int32_t>(RoundHalfEven(2000.0 / n))) {
  c.resize(static_cast<std::size_t>(n) + 3);
  for (int32_t k = 0; k <= n + 2; ++k) c[static_cast<std::size_t>(k)] = -(1000 + step) + k * step;
}

int32_t GridNodeWindow(int32_t plotType) {
  const int32_t net = NetOf(plotType);
  int16_t x = 0, nearPrimitive = 0, nearCentre = 0;
  // Both trial lines have azimuth 0, so y alone is their distance from the centre. One lies the
  // cone's half-angle in from the primitive, the other the same angle from the centre.
  if (!ProjectPoint(net, kConeForWindow, 0, x, nearPrimitive) ||
      !ProjectPoint(net, kHalfPi - kConeForWindow, 0, x, nearCentre))
    return 0;
  return std::max(1000 - nearPrimitive, static_cast<int32_t>(nearCentre)) + 1;
}

bool GridNodeLine(int32_t plotType, int32_t x, int32_t y, int32_t window, float& plunge,
                  float& azimuth) {
  const double d2 = static_cast<double>(x) * x + static_cast<double>(y) * y;
  const double reach = 1000.0 + window;
  if (d2 > reach * reach) return false;
  int32_t tx = x, ty = y;
  if (d2 > 1000000) {
    // A node at (0, 1100) has r = 1100 and f = 900 / 1100, which moves it to (0, -900). The radius
    // is above 1000 here, so the division is by a nonzero number.
    const double r = std::sqrt(d2);
    const double f = (2000 - r) / r;
    tx = static_cast<int32_t>(RoundHalfEven(-x * f));
    ty = static_cast<int32_t>(RoundHalfEven(-y * f));
  }
  double p = 0, a = 0;
  XYToOrientation(NetOf(plotType), tx, ty, p, a);
  plunge = static_cast<float>(p);
  azimuth = static_cast<float>(a);
  return true;
}

// numData must be above zero; the callers here return earlier when it is not. With 30 data a
// single one is 3.33 %, and 3.33 + 0.4999 rounds to 4; with 50 data 2.4999 rounds to 2.
int16_t GridDensityBase(int32_t numData) {
  const float unit = static_cast<float>(100.0 / numData);
  if (unit < 1) return 1;
  return static_cast<int16_t>(RoundHalfEven(static_cast<double>(unit) + 0.4999));
}

// With base 4 and a largest density of 37.5 the levels are 4, 8, 16 and 32, as 64 is not below 37.
// A level equal to the limit is left out too, so a single datum, with base 100, gives no level.
void SetContourLevels(PlotRecord& r, int16_t base) {
  r.NumContourLevels = 0;
  const double top = Int(r.DensityUnit);
  for (int k = 0; k < static_cast<int>(r.ContourLevels.size()); ++k) {
    const double level = (1 << k) * base;
    if (!(level < top)) break;
    r.ContourLevels[static_cast<std::size_t>(k)] = static_cast<int16_t>(level);
    ++r.NumContourLevels;
  }
}

bool DensityGridIsStale(const PlotRecord& r) {
  return Val(App().density.panGridDensity) != r.GridDivisions || r.GridDataCount != r.NumData ||
         r.NeedsRecalc != kFalse16 || r.GridPlotType != r.PlotType;
}

void CalcGridDensities() {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  PlotRecord& r = plots.gPlotData(plot);
  const int32_t numData = r.NumData;
  if (numData <= 0) return;

  // The main window keeps the panel within range; a stored or typed value
  // outside it is brought back, and the panel with it.
  std::string& panel = App().density.panGridDensity;
  const double asked = RoundHalfEven(Val(panel));
  int16_t n = kMinGridDivisions;
  if (asked > kMaxGridDivisions)
    n = kMaxGridDivisions;
  else if (asked >= kMinGridDivisions)
    n = static_cast<int16_t>(asked);
  if (n != asked) panel = IntText(n);
  r.GridDivisions = n;

  hook::ShowInfoLine(" Please wait - calculating grid value densities");
  const DensityGridGeometry grid(n);
  const int32_t window = GridNodeWindow(Projection(r.PlotType));
  const int32_t nodesPerSide = grid.n + 3;
  // The rows of a large plot are read and indexed before the first node is
  // counted: half the bar goes to that.
  const int32_t bound = DrawnRowBound(r);
  PassProgress progress(1, nodesPerSide * nodesPerSide + 1, bound >= kLeadFromRows ? 0.5 : 0);
  const StageProgress lead = progress.Lead();

  // The density of a single datum is the starting value; the node loop raises it to the largest
  // density met, and SetContourLevels reads it afterwards.
  r.DensityUnit = static_cast<float>(100.0 / numData);
  const int16_t base = GridDensityBase(numData);

  const bool comma = DecimalIsComma();
  const bool withValues = r.NumericAppended != kFalse16;
  const PointArrays* points = plots.PointsOf(plot);
  const std::vector<DensityRow> rows =
      ReadDensityRows(r, points, plots.grdData(plot), bound, comma, StagePart(lead, 0, 3));
  ConeIndex index;
  const StageProgress indexing = StagePart(lead, 1, 3);
  for (std::size_t m = 1; m < rows.size(); ++m) {
    if (indexing && m % kReportRows == 0) indexing(static_cast<int64_t>(m), std::ssize(rows));
    const DensityRow& d = rows[m];
    if (!d.valid) continue;
    // A datum without a value is still counted for the density; it only stays out of the mean and
    // sum.
    float v = kMissing;
    if (withValues && points && d.datum >= 0 && d.datum <= points->appNumCapacity())
      v = points->gAppNumValue(d.datum);
    const bool hasValue = v != kMissing;
    index.Add(d.plunge, d.azimuth, hasValue, hasValue ? NodeValue(v, comma) : 0);
  }
  index.Build(StagePart(lead, 2, 3));

  double least[2] = {0, 0}, greatest[2] = {0, 0};
  bool anyValue = false;
  int32_t counter = 0;
  for (int32_t j = 0; j < nodesPerSide; ++j) {
    for (int32_t k = 0; k < nodesPerSide; ++k) {
      // A node beyond the window keeps these empty totals and is still written, so that no count
      // from an earlier pass remains in the grid.
      ConeTotals t;
      float plunge = 0, azimuth = 0;
      if (GridNodeLine(Projection(r.PlotType), grid.c[static_cast<std::size_t>(j)],
                       grid.c[static_cast<std::size_t>(k)], window, plunge, azimuth))
        t = index.Count(plunge, azimuth);
      const int64_t count = t.count;
      r.GridCounts(j, k) = static_cast<int32_t>(count);
      const double density = static_cast<double>(count) / numData * 100;
      if (density > r.DensityUnit) r.DensityUnit = static_cast<float>(density);
      if (withValues) {
        double mean = kNoGridValue, total = kNoGridValue;
        if (t.valueCount > 0) {
          mean = t.valueSum / static_cast<double>(t.valueCount);
          total = t.valueSum;
          const double v[2] = {mean, total};
          for (int kind = 0; kind < 2; ++kind) {
            // The first node with values sets the least and greatest of both kinds, so anyValue
            // may turn true only after this loop; the starting zeros would otherwise count as
            // values.
            if (!anyValue || v[kind] < least[kind]) least[kind] = v[kind];
            if (!anyValue || v[kind] > greatest[kind]) greatest[kind] = v[kind];
          }
          anyValue = true;
        }
        plots.gGridValues(j, k, 0, plot) = mean;
        plots.gGridValues(j, k, 1, plot) = total;
      }
      ++counter;
      if (progress.Due(counter)) progress.ShowValue(counter);
    }
  }

  SetContourLevels(r, base);
  r.GridDataCount = numData;
  r.GridPlotType = r.PlotType;
  if (withValues) {
    for (int kind = 0; kind < 2; ++kind) {
      r.GridValueRange(kind, 0) = least[kind];
      r.GridValueRange(kind, 1) = greatest[kind];
    }
    hook::AppendedDataStats();
  }
  hook::ShowInfoLine("");
  progress.Finish();
}

void PlotGridDensities() {
  AppState& app = App();
  PlotStore& plots = app.plots;
  const int32_t plot = plots.gCurrentPlot;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  const PlotRecord& r = plots.gPlotData(plot);
  const int32_t numData = r.NumData;
  if (numData <= 0) return;
  // A grid never made (or read from a damaged file) has nothing to show.
  if (r.GridDivisions < 1) return;

  const bool valueMode = r.ClassifMode == ClassifMode::kByValueRanges;
  const GridValueClasses classes = ReadGridValueClasses(r);
  const int16_t kind = std::clamp<int16_t>(plots.gGridValueKind(plot), 0, 1);
  const float base = GridDensityBase(numData);

  hook::ShowInfoLine(" Please wait - plotting grid densities");
  Surface* target = CurrentTarget();
  Surface* picture = CurrentPicture();
  if (!target) {
    hook::ShowInfoLine("");
    return;
  }
  Surface& drawOn = picture ? *picture : *target;
  const Settings& settings = app.settings;
  const DensityGridGeometry grid(r.GridDivisions);
  for (int32_t j = 0; j <= grid.n + 2; ++j) {
    for (int32_t k = 0; k <= grid.n + 2; ++k) {
      int32_t row = -1;
      if (valueMode) {
        // Class 1 uses symbol row 39 and the next classes the rows after it.
        const int32_t cls = GridValueClass(plots.gGridValues(j, k, kind, plot), classes);
        if (cls >= 0) row = 38 + cls;
      } else {
        const int32_t count = r.GridCounts(j, k);
        if (count < 1) continue;
        const float density = static_cast<float>(static_cast<double>(count) / numData * 100);
        if (density >= base) {
          // From row 2 on, each row covers a doubling of the density: with 200 data and base 1,
          // six data at a node give 3 %, log2 of 3 is 1.58, floored to 1, and row 3 is used. A
          // node with data can also lie below the base, one of 30 data being 3.33 % against a base
          // of 4; it takes row 0 if isolated points are shown.
          const float ratio =
              static_cast<float>(100.0 * count / (static_cast<double>(base) * numData));
          row = static_cast<int32_t>(
                    std::floor(std::log(static_cast<double>(ratio)) / std::log(2.0))) +
                2;
        } else if (settings.gShowIsolatedPts == 1) {
          row = 0;
        }
      }
      if (row < 0 || !settings.SymbolArray.contains(row, 2)) continue;
      const int32_t x = grid.c[static_cast<std::size_t>(j)];
      const int32_t y = grid.c[static_cast<std::size_t>(k)];
      // Nodes outside the primitive carry counts but get no symbol.
      if (static_cast<int64_t>(x) * x + static_cast<int64_t>(y) * y > 1000000) continue;
      const int16_t size = settings.SymbolArray(row, 2);
      if (valueMode && size <= 0) continue;
      PlotSymbol(drawOn, static_cast<int16_t>(x), static_cast<int16_t>(y),
                 settings.SymbolArray(row, 0), settings.SymbolArray(row, 1), size, 0, 0);
    }
  }
  hook::ShowInfoLine("");
}

}  // namespace tv
