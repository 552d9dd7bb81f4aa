#pragma once
// Plots of paired data (a primary and a secondary orientation per row) for the
// analysis tools' tests, filled as the loader leaves them: whole degrees in the
// per-point arrays, the shown set in the grid (planes as their poles), and the
// direction cosines that independent arithmetic compares against.
#include <array>
#include <cmath>
#include <string>

#include "../stereonet/TestPlot.h"
#include "AppState.h"
#include "data/PointStore.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"

namespace tv::analysis_plots {

using testing_plot::CodeOfRow;
using testing_plot::kNoOrientation;
using Vec = std::array<double, 3>;

inline constexpr double kDeg = kPi / 180;

inline Vec Unit(double plunge, double trend) {
  double n, e, d;
  LineToDirCosines(plunge, trend, n, e, d);
  return {n, e, d};
}
inline double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The angle between two directed lines, exact also when they nearly agree.
inline double LineAngle(const Vec& a, const Vec& b) {
  const Vec c = Cross(a, b);
  return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b));
}
// The angle between two axes (either end of each).
inline double AxisAngle(const Vec& a, const Vec& b) {
  const double angle = LineAngle(a, b);
  return std::fmin(angle, kPi - angle);
}
inline Vec Normalised(Vec v) {
  const double n = std::sqrt(Dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}
// Rodrigues: v turned by angle about the unit axis a, right-handed, which in
// (north, east, down) is clockwise looking along a.
inline Vec Turned(const Vec& v, const Vec& a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), d = Dot(a, v);
  const Vec x{a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]};
  return {v[0] * c + x[0] * s + a[0] * d * (1 - c), v[1] * c + x[1] * s + a[1] * d * (1 - c),
          v[2] * c + x[2] * s + a[2] * d * (1 - c)};
}

inline PlotRecord& Rec(int32_t plot = 0) {
  PlotStore& plots = App().plots;
  return plots.gPlotData(plot == 0 ? plots.gCurrentPlot : plot);
}

// The current plot as a data set: primary type (planes or lines), secondary
// type (none, lines or planes), the set shown, on an equal-area net.
inline int32_t MakePairedPlot(PrimaryDataType primary, SecondaryDataType secondary,
                              bool showSecondary = false) {
  const bool planes =
      showSecondary ? secondary == SecondaryDataType::kPlane : primary == PrimaryDataType::kPlanes;
  const int32_t plot =
      testing_plot::MakePlot(PlotType::kEqualArea, planes ? DataType::kPlanes : DataType::kLines);
  PlotRecord& r = Rec(plot);
  r.PrimaryDataType = primary;
  r.SecondaryDataType = secondary;
  r.UseSecondary = TruthFlag(showSecondary);
  return plot;
}

// Appends a row of the current plot with its primary (a, b) and secondary
// (c, d) values, the grid holding the shown one. Returns the point number.
inline int32_t AddRow(int a, int b, int c = kNoOrientation, int d = kNoOrientation) {
  PlotStore& plots = App().plots;
  PlotRecord& r = Rec();
  const int32_t i = r.NumAllRows + 1;
  PointArrays& p = plots.Points(plots.gCurrentPlot);
  p.growMain(i);
  p.growSecondary(i);
  p.gDataDip(i) = a;
  p.gDataAz(i) = b;
  p.gSecDip(i) = c;
  p.gSecAz(i) = d;
  p.gPointGridRow(i) = i;
  const bool secondary = r.UseSecondary != kFalse16;
  const int first = secondary ? c : a, second = secondary ? d : b;
  const bool plane = secondary ? r.SecondaryDataType == SecondaryDataType::kPlane
                               : r.PrimaryDataType == PrimaryDataType::kPlanes;
  p.gPointSymbol(i) = p.gPointBaseSymbol(i) = CodeOfRow(first < 0 ? 1 : 0);
  const int plunge = plane ? 90 - first : first;
  const int trend = plane ? (second + 180) % 360 : second;
  AddDataGridRow(plots.grdData(plots.gCurrentPlot), i, std::to_string(plunge),
                 std::to_string(trend));
  r.NumAllRows = r.NumRows = i;
  ++r.NumData;
  return i;
}

// The grid's plunge and azimuth of a row, radians.
inline double GridValue(int32_t row, int col, int32_t plot = 0) {
  PlotStore& plots = App().plots;
  return ParseLocaleNumber(
      plots.grdData(plot == 0 ? plots.gCurrentPlot : plot).TextMatrix(row, col), DecimalIsComma());
}
inline Vec GridLine(int32_t row, int32_t plot = 0) {
  return Unit(GridValue(row, 3, plot), GridValue(row, 4, plot));
}

}  // namespace tv::analysis_plots
