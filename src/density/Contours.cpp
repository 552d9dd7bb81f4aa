/*
 * Traces level lines through a square grid of node values and draws them clipped to a circle. The
 * two Calc functions check the current plot, build a list of levels with colour and style, and
 * hand ContourPass a function that yields each node's value. ContourPass visits the cells,
 * ContourCellSegments cuts each level into at most four pieces a cell, and ClipToPrimitive turns
 * each piece into whole coordinates for the surface. Density contours are followed by the data
 * points, if the settings ask for them.
 */
#include "density/Contours.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "AppState.h"
#include "data/ShownPoints.h"
#include "density/DensityRows.h"
#include "density/GridDensities.h"
#include "density/GridValueClasses.h"
#include "density/Progress.h"
#include "geometry/Angles.h"
#include "geometry/Numbers.h"
#include "geometry/Tagged.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

// The square of the circle's radius, 1000 net units, so that distances can be compared without a
// root.
constexpr double kPrimitive2 = 1000000;

// Segment cases by the states (0 below, 1 on, 2 above the level) of the
// triangle's corner m, centre and next corner: kCase[a][b][c].
constexpr int kCase[3][3][3] = {
    {{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
    {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
    {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}},
};

// The comparison with 0 is exact: a height of exactly 0 counts as on the level, and the segment
// then runs through that corner itself.
int State(double h) { return h > 0 ? 2 : (h < 0 ? 0 : 1); }

double Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

struct Level {
  double value;
  std::optional<Rgb> colour;  // nothing drawn for a colour index outside the palette
  int16_t style;
};

// A line style of the symbol table as the surface takes it; anything but a
// dashed or invisible style draws solid.
int16_t LineStyle(int16_t style) {
  return style >= kDrawSolid && style <= kDrawInvisible ? style : kDrawSolid;
}

// Colour comes from column 0 and style from column 1, and the two rows may differ. A row outside
// the table leaves the level without colour, or solid.
Level LevelFromSymbolRows(double value, int colourRow, int styleRow) {
  const Settings& s = App().settings;
  Level level{value, std::nullopt, kDrawSolid};
  if (s.SymbolArray.contains(colourRow, 0)) level.colour = PaletteRgb(s.SymbolArray(colourRow, 0));
  if (s.SymbolArray.contains(styleRow, 1)) level.style = LineStyle(s.SymbolArray(styleRow, 1));
  return level;
}

std::function<double()> NewPassRandom() {
  const auto& make = App().density.newContourRandom;
  // A missing factory and a factory that returns an empty function both fall back to the
  // clock-seeded generator.
  std::function<double()> random = make ? make() : std::function<double()>();
  return random ? random : NewClockSeededUniform();
}

// One contouring pass over the cells of the grid. A cell is skipped when its
// values lie wholly below levels[first] or above levels[last]; otherwise each
// level within the cell's range is traced, the corners' heights moved by
// offset(r) for a fresh random r.
void ContourPass(const DensityGridGeometry& grid,
                 const std::function<double(int32_t, int32_t)>& node,
                 const std::vector<Level>& levels, std::size_t first, std::size_t last,
                 const std::function<double(double)>& offset, Surface* target) {
  const std::function<double()> random = NewPassRandom();
  // A grid of n divisions has n + 2 cells and n + 3 nodes a side: for n = 20, 484 cells share 529
  // nodes.
  const int32_t cellsPerSide = grid.n + 2;
  PassProgress progress(1, cellsPerSide * cellsPerSide + 1);
  // Node values once: every node serves four cells.
  const int32_t side = grid.n + 3;
  std::vector<double> values(static_cast<std::size_t>(side) * side);
  for (int32_t j = 0; j < side; ++j)
    for (int32_t i = 0; i < side; ++i) values[static_cast<std::size_t>(j) * side + i] = node(i, j);
  auto at = [&](int32_t i, int32_t j) { return values[static_cast<std::size_t>(j) * side + i]; };
  auto c = [&](int32_t k) { return static_cast<double>(grid.c[static_cast<std::size_t>(k)]); };

  // Entry 0 is a filler, so that corners are numbered 1 to 4 and index 0 stays free for the
  // centre.
  static constexpr int kCornerColumn[5] = {0, 0, 1, 1, 0};
  static constexpr int kCornerRow[5] = {0, 0, 0, 1, 1};
  std::vector<ContourSegment> segments;
  int32_t counter = 0;
  for (int32_t j = grid.n + 1; j >= 0; --j) {
    for (int32_t i = 0; i <= grid.n + 1; ++i) {
      double corner[5];
      for (int m = 1; m <= 4; ++m) corner[m] = at(i + kCornerColumn[m], j + kCornerRow[m]);
      const double dmin = std::min({corner[1], corner[2], corner[3], corner[4]});
      const double dmax = std::max({corner[1], corner[2], corner[3], corner[4]});
      // Only levels[first] and levels[last] are looked at here, so they must be the lowest and
      // highest that decide whether a cell matters. Levels before first are still traced in the
      // cells that pass.
      if (!(dmax < levels[first].value || dmin > levels[last].value)) {
        for (const Level& level : levels) {
          if (level.value < dmin || level.value > dmax) continue;
          double h[5], x[5], y[5];
          for (int m = 4; m >= 1; --m) {
            // Each corner draws its own number for each level, from corner 4 down to 1. With a
            // supplied generator this order decides which corner gets which number, so changing it
            // changes the lines.
            h[m] = corner[m] - level.value + offset(random());
            x[m] = c(i + kCornerColumn[m]);
            y[m] = c(j + kCornerRow[m]);
          }
          // The centre is the mean of the already moved corners, so it needs no random number of
          // its own.
          h[0] = (h[1] + h[2] + h[3] + h[4]) / 4;
          x[0] = (c(i) + c(i + 1)) / 2;
          y[0] = (c(j) + c(j + 1)) / 2;
          segments.clear();
          ContourCellSegments(h, x, y, segments);
          // Tested after the random numbers are drawn, so a missing target or colour does not
          // shift the sequence for later levels and cells.
          if (!target || !level.colour || segments.empty()) continue;
          target->SetDrawStyle(level.style);
          for (const ContourSegment& s : segments)
            if (const auto w = ClipToPrimitive(s))
              target->Line(w->x1, w->y1, w->x2, w->y2, *level.colour);
        }
      }
      ++counter;
      if (progress.Due(counter)) progress.ShowValue(counter);
    }
  }
  // The style stays with the surface, so it is put back to solid for whatever is drawn next.
  if (target) target->SetDrawStyle(kDrawSolid);
}

// The drawing target and what a symbol is drawn through (the picture, whose
// state PlotSymbol keeps, or the page itself when there is no picture).
struct Targets {
  Surface* target;
  Surface* symbolPicture;
};
Targets CurrentTargets() {
  Surface* target = CurrentTarget();
  Surface* picture = CurrentPicture();
  return {target, picture ? picture : target};
}

void DrawDataPoints(int32_t plot, int16_t mode, Surface* picture) {
  // Mode 1 draws the points whose density class is 0, mode 2 every valid one; other modes draw
  // nothing.
  if ((mode != 1 && mode != 2) || !picture) return;
  PlotStore& plots = App().plots;
  const PlotRecord& r = plots.gPlotData(plot);
  const Settings& s = App().settings;
  const PointArrays* points = plots.PointsOf(plot);
  const std::vector<DensityRow> rows =
      ReadDensityRows(r, points, plots.grdData(plot), DrawnRowBound(r), DecimalIsComma());
  for (std::size_t m = 1; m < rows.size(); ++m) {
    const DensityRow& d = rows[m];
    if (!d.valid) continue;
    if (mode == 1) {
      // Without point arrays, or with a datum number outside them, the class is unknown and mode 1
      // leaves the point out.
      const bool known = points && d.datum >= 0 && d.datum <= points->capacity();
      if (!known || points->gPointDensityClass(d.datum) != 0) continue;
    }
    // Checked before the narrowing casts, which would otherwise wrap a far point round to a wrong
    // place.
    if (d.x < INT16_MIN || d.x > INT16_MAX || d.y < INT16_MIN || d.y > INT16_MAX) continue;
    PlotSymbol(*picture, static_cast<int16_t>(d.x), static_cast<int16_t>(d.y), s.SymbolArray(0, 0),
               s.SymbolArray(0, 1), s.SymbolArray(0, 2), 0, 0);
  }
}

}  // namespace

std::function<double()> NewClockSeededUniform() {
  const auto clock =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937_64 engine(clock ^ (static_cast<uint64_t>(std::random_device{}()) << 32));
  // 53 random bits: every value in [0, 1), never 1.
  return [engine]() mutable { return static_cast<double>(engine() >> 11) * 0x1.0p-53; };
}

void ContourCellSegments(const double h[5], const double x[5], const double y[5],
                         std::vector<ContourSegment>& out) {
  // Linear interpolation to height 0 between p and q. Heights -1 at x = 0 and 3 at x = 4 give (3 *
  // 0 + 1 * 4) / 4 = 1. The case table asks for it only where the two heights have opposite signs,
  // so the divisor is not 0.
  auto crossing = [&](int p, int q, double& cx, double& cy) {
    cx = (h[q] * x[p] - h[p] * x[q]) / (h[q] - h[p]);
    cy = (h[q] * y[p] - h[p] * y[q]) / (h[q] - h[p]);
  };
  for (int m = 1; m <= 4; ++m) {
    const int p1 = m, p2 = 0, p3 = m == 4 ? 1 : m + 1;
    double ax = 0, ay = 0, bx = 0, by = 0;
    // For example, heights -1, 1 and 3 give states 0, 2, 2 and case 9: the line enters through the
    // edge from next corner to corner m and leaves through the edge from corner m to the centre.
    switch (kCase[State(h[p1])][State(h[p2])][State(h[p3])]) {
      case 1:
        ax = x[p1], ay = y[p1], bx = x[p2], by = y[p2];
        break;
      case 2:
        ax = x[p2], ay = y[p2], bx = x[p3], by = y[p3];
        break;
      case 3:
        ax = x[p3], ay = y[p3], bx = x[p1], by = y[p1];
        break;
      case 4:
        ax = x[p1], ay = y[p1];
        crossing(p2, p3, bx, by);
        break;
      case 5:
        ax = x[p2], ay = y[p2];
        crossing(p3, p1, bx, by);
        break;
      case 6:
        ax = x[p3], ay = y[p3];
        crossing(p1, p2, bx, by);
        break;
      case 7:
        crossing(p1, p2, ax, ay);
        crossing(p2, p3, bx, by);
        break;
      case 8:
        crossing(p2, p3, ax, ay);
        crossing(p3, p1, bx, by);
        break;
      case 9:
        crossing(p3, p1, ax, ay);
        crossing(p1, p2, bx, by);
        break;
      default:
        // Leaves the switch for the next triangle, so nothing is added where the level misses this
        // one or touches it at a single corner.
        continue;
    }
    out.push_back({ax, ay, bx, by});
  }
}

std::optional<WholeSegment> ClipToPrimitive(const ContourSegment& s) {
  double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
  // Must come before any rounding: a NaN would pass through the clamp and has no defined value as
  // an integer.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return std::nullopt;
  auto whole = [](double v) {
    return static_cast<int16_t>(std::clamp(RoundHalfEven(v), -32768.0, 32767.0));
  };
  const double r1 = x1 * x1 + y1 * y1, r2 = x2 * x2 + y2 * y2;
  if (r1 <= kPrimitive2 && r2 <= kPrimitive2)
    return WholeSegment{whole(x1), whole(y1), whole(x2), whole(y2)};
  // At least one end is outside here. If the other is not strictly inside, the piece is dropped
  // even where its middle crosses the circle.
  if (r1 >= kPrimitive2 && r2 >= kPrimitive2) return std::nullopt;
  // Exactly one end is inside now; the swap makes it end 1, so the code below only has to move end
  // 2. The result may therefore run opposite to the input.
  if (r1 > kPrimitive2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int16_t ix1 = whole(x1), iy1 = whole(y1), ix2 = whole(x2), iy2 = whole(y2);
  // Equal whole columns are treated as vertical, which keeps a tiny x2 - x1 out of the slope. From
  // (600, 700) to (600, 900), y2 becomes sqrt(1000000 - 360000) = 800.
  if (ix1 == ix2) {
    if (iy1 == iy2) return WholeSegment{ix1, iy1, ix2, iy2};
    y2 = Sgn(y2) * std::sqrt(kPrimitive2 - x1 * x1);
  } else if (iy1 == iy2) {
    x2 = Sgn(x2) * std::sqrt(kPrimitive2 - y1 * y1);
  } else {
    const double slope = (y2 - y1) / (x2 - x1);
    // Coefficients of a * x^2 + b * x + c = 0, from putting the line through end 1 into the
    // circle's equation.
    const double a = slope * slope + 1;
    const double b = 2 * slope * (y1 - slope * x1);
    const double c = slope * slope * x1 * x1 + y1 * y1 - 2 * x1 * y1 * slope - kPrimitive2;
    const double root = std::sqrt(std::max(0.0, b * b - 4 * a * c));
    const double length2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    double x = (-b + root) / (2 * a);
    double y = (x - x1) * slope + y1;
    // The wanted crossing lies between the ends, so it is no farther from end 2 than the segment
    // is long. The other root lies beyond end 1 and fails this test.
    if ((x - x2) * (x - x2) + (y - y2) * (y - y2) > length2) {
      x = (-b - root) / (2 * a);
      y = (x - x1) * slope + y1;
    }
    x2 = x;
    y2 = y;
  }
  return WholeSegment{ix1, iy1, whole(x2), whole(y2)};
}

void CalcContours() {
  AppState& app = App();
  PlotStore& plots = app.plots;
  const int32_t plot = plots.gCurrentPlot;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  PlotRecord& r = plots.gPlotData(plot);
  const int32_t numData = r.NumData;
  if (numData <= 0) return;

  hook::ShowInfoLine(" Please wait - calculating contours");
  // Comes before the level count is read, since the levels are set in the plot record itself.
  SetContourLevels(r, GridDensityBase(numData));
  if (r.NumContourLevels < 1 || r.GridDivisions < 1) return;
  // One datum is worth 100 / numData percent. With 50 data that is 2, so nodes can fall exactly on
  // a whole level, and heights are shifted by up to 0.0005 either way. With 30 data there is no
  // shift.
  const double eps = IsWholeNumber(Tagged(100.0 / numData)) ? 0.001 : 0;

  std::vector<Level> levels;
  for (int16_t k = 0; k < r.NumContourLevels; ++k)
    levels.push_back(
        LevelFromSymbolRows(r.ContourLevels[static_cast<std::size_t>(k)], 9 + k, 9 + k));
  const DensityGridGeometry grid(r.GridDivisions);
  const Targets targets = CurrentTargets();
  ContourPass(
      grid,
      [&r, numData](int32_t i, int32_t j) {
        return static_cast<double>(r.GridCounts(i, j)) / numData * 100;
      },
      levels, 0, levels.size() - 1, [eps](double random) { return random * eps - eps / 2; },
      targets.target);
  // Drawn after the lines so that the symbols lie on top of them.
  DrawDataPoints(plot, app.settings.gShowIsolatedPts, targets.symbolPicture);
}

void CalcGridValueContours() {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  const PlotRecord& r = plots.gPlotData(plot);
  if (r.NumData <= 0) return;

  hook::ShowInfoLine(" Please wait - calculating contours");
  const GridValueClasses classes = ReadGridValueClasses(r);
  if (classes.count < 1 || r.GridDivisions < 1) return;
  const int16_t kind = std::clamp<int16_t>(plots.gGridValueKind(plot), 0, 1);
  // The value at node (0, 0) alone decides whether the heights of the whole grid are moved.
  const double eps = IsWholeNumber(Tagged(plots.gGridValues(0, 0, kind, plot))) ? 0.001 : 0;

  // The background and every class limit, the last one (between the two
  // highest classes) included; all in the style of the first contour level.
  std::vector<Level> levels;
  levels.push_back(LevelFromSymbolRows(r.MinBackgroundValue, 39, 9));
  for (int32_t m = 1; m <= classes.count; ++m)
    levels.push_back(LevelFromSymbolRows(classes.limit[static_cast<std::size_t>(m)], 39 + m, 9));
  const DensityGridGeometry grid(r.GridDivisions);
  // The skip test starts at level 1, the first class limit, so the background level is traced only
  // in cells that reach that limit.
  ContourPass(
      grid,
      [&plots, plot, kind](int32_t i, int32_t j) { return plots.gGridValues(i, j, kind, plot); },
      levels, 1, levels.size() - 1, [eps](double random) { return Sgn(random - eps / 2) * eps; },
      CurrentTarget());
}

}  // namespace tv
