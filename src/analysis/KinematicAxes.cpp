#include "analysis/KinematicAxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/DerivedPlots.h"
#include "data/DataKinds.h"
#include "data/PointStore.h"
#include "data/ShownPoints.h"
#include "geometry/Angles.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/MessageBoxes.h"
#include "stereonet/DataPoints.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";

constexpr const char* kP = "P";
constexpr const char* kT = "T";
constexpr int kTAxisSlot = 20;  // the symbol-table row of T axes

void Tell(const std::string& text) {
  ShowMessage(kVersionTitle, text, MsgIcon::None, MsgButtons::Ok);
}
bool Confirmed(const std::string& text) {
  return ShowMessage(kVersionTitle, text, MsgIcon::None, MsgButtons::OkCancel) == MsgAnswer::Ok;
}

double Radians(int32_t degrees) { return DegToRad(static_cast<double>(degrees)); }
std::string Degrees(float radians) { return RadToDegIntText(Tagged(radians)).value_or("0"); }

// Direction cosines (north, east, down).
using Vec3 = std::array<double, 3>;
double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The plunge (0 or more) and trend of the lower end of the axis along v.
void LowerEnd(const Vec3& v, double& plunge, double& trend) {
  const double sign = v[2] < 0 ? -1 : 1;
  DirCosinesToLine(sign * v[0], sign * v[1], sign * v[2], plunge, trend);
}

// The derived plots being filled, first and (for two plots) second.
struct Targets {
  int32_t first = 0;
  int32_t second = 0;
};

// The open plot made from `source` that carries `label`, other than `except`.
int32_t PartnerOf(int32_t source, const std::string& label, int32_t except) {
  const PlotStore& plots = App().plots;
  for (int32_t p = 1; p <= plots.SlotCount(); ++p) {
    if (p == except || !IsOpenPlot(p)) continue;
    const PlotRecord& r = plots.gPlotData(p);
    if (r.ParentPlot == source && r.AxisLabel == label) return p;
  }
  return 0;
}

// Gives a derived plot its description, source, title and tag.
void SetUpDerivedPlot(int32_t plot, int32_t source, const std::string& suffix,
                      const std::string& label) {
  PlotStore& plots = App().plots;
  InitKinematicPlotFormat(plot);
  PlotRecord& r = plots.gPlotData(plot);
  r.ParentPlot = static_cast<int16_t>(source);
  r.PlotTitle = "Plot " + IntText(plot) + suffix;
  r.AxisLabel = label;
  const int32_t current = plots.gCurrentPlot;
  plots.gCurrentPlot = plot;
  hook::SetPlotCaption();
  plots.gCurrentPlot = current;
}

// The fault's pole and slip line of grid row `row` of the source; false for a
// row without both.
bool FaultOfRow(int32_t source, int32_t row, float& polePlunge, float& poleAzimuth,
                float& slipPlunge, float& slipAzimuth) {
  const PlotStore& plots = App().plots;
  const DataGrid& grid = plots.grdData(source);
  const PointArrays& points = plots.Points(source);
  const std::optional<int32_t> index = RoundToInt32(GridNumber(grid, row, 0));
  if (!index || !HoldsBothSets(points, *index)) return false;
  const int32_t k = *index;
  if (plots.gPlotData(source).UseSecondary != kFalse16) {
    double plunge = 0, azimuth = 0;
    PlaneToPole(std::fabs(Radians(points.gDataDip(k))), Radians(points.gDataAz(k)), plunge,
                azimuth);
    polePlunge = static_cast<float>(plunge);
    poleAzimuth = static_cast<float>(azimuth);
  } else {
    polePlunge = static_cast<float>(GridNumber(grid, row, 3));
    poleAzimuth = static_cast<float>(GridNumber(grid, row, 4));
  }
  slipPlunge = static_cast<float>(Radians(points.gSecDip(k)));
  slipAzimuth = static_cast<float>(Radians(points.gSecAz(k)));
  return true;
}

// Gives point `point` of a derived plot the T symbol: a T axis of plunge 0 in
// whole degrees has no sign to take it from.
void MarkTAxis(int32_t plot, int32_t point) {
  const std::string code = SymbolCodeOfRow(App().settings.SymbolArray, kTAxisSlot);
  if (code.empty()) return;
  PlotStore& plots = App().plots;
  plots.gPointSymbol(plot, point) = code;
  plots.gPointBaseSymbol(plot, point) = code;
}

// Stores the axes of every fault of the source; false after the message when
// a store failed.
bool FillAxes(int32_t source, const Targets& t, int32_t& firstRows, int32_t& secondRows,
              int32_t& pairs) {
  PlotStore& plots = App().plots;
  const float tolerance = static_cast<float>(KinematicTolerance());
  const int32_t last = std::min(plots.gPlotData(source).NumRows, plots.grdData(source).Rows() - 1);
  for (int32_t row = 1; row <= last; ++row) {
    if (!RowHoldsDatum(plots.grdData(source), row)) continue;
    float pole = 0, poleAz = 0, slip = 0, slipAz = 0;
    if (!FaultOfRow(source, row, pole, poleAz, slip, slipAz)) continue;
    float pP = 0, pA = 0, tP = 0, tA = 0;
    if (!ComputePTAxes(pole, poleAz, slip, slipAz, tolerance, pP, pA, tP, tA)) continue;

    plots.gCurrentPlot = t.first;
    bool stored = StoreDerivedLine(firstRows, Degrees(pP), Degrees(pA));
    if (stored) {
      plots.gCurrentPlot = t.second != 0 ? t.second : t.first;
      int32_t& rows = t.second != 0 ? secondRows : firstRows;
      stored = StoreDerivedLine(rows, Degrees(tP), Degrees(tA));
      if (stored) MarkTAxis(plots.gCurrentPlot, rows);
    }
    if (!stored) {
      Tell("An error has been encountered and plot could not be completed");
      return false;
    }
    ++pairs;
  }
  return true;
}

}  // namespace

double KinematicTolerance() { return DegToRad(10.0); }

bool ComputePTAxes(float polePlunge, float poleAzimuth, float slipPlunge, float slipAzimuth,
                   float tolerance, float& pPlunge, float& pAzimuth, float& tPlunge,
                   float& tAzimuth) {
  double a = 0;
  AngleBetweenLines(slipPlunge, slipAzimuth, polePlunge, poleAzimuth, a, false);
  if (!(std::fabs(kHalfPi - a) < tolerance)) return false;

  // From unit vectors, not from the plane of movement: that plane is horizontal
  // for strike-slip on a vertical fault, and its dip direction then says
  // nothing. n is the downward pole, s the hanging wall's motion (a negative
  // plunge points up), laid into the fault plane; P lies along n + s and T
  // along n - s, both 45 degrees from pole and slip and square to each other.
  Vec3 n, s;
  LineToDirCosines(polePlunge, poleAzimuth, n[0], n[1], n[2]);
  LineToDirCosines(slipPlunge, slipAzimuth, s[0], s[1], s[2]);
  const double along = Dot(n, s);
  for (int k = 0; k < 3; ++k) s[k] -= along * n[k];
  const double length = std::sqrt(Dot(s, s));
  if (!(length > 1e-9)) return false;
  Vec3 p, t;
  for (int k = 0; k < 3; ++k) {
    p[k] = n[k] + s[k] / length;
    t[k] = n[k] - s[k] / length;
  }
  // Each axis by its lower end; the sign of T's plunge marks it.
  double pp = 0, pa = 0, tp = 0, ta = 0;
  LowerEnd(p, pp, pa);
  LowerEnd(t, tp, ta);
  pPlunge = static_cast<float>(pp);
  pAzimuth = static_cast<float>(pa);
  tPlunge = static_cast<float>(-tp);
  tAzimuth = static_cast<float>(ta);
  return true;
}

bool CheckKinematicData() {
  const AppState& app = App();
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return false;
  if (r->SecondaryDataType != SecondaryDataType::kNone) {
    if (r->PrimaryDataType == PrimaryDataType::kDirections) {
      Tell("Your primary data is directional only and unsuitable for kinematic calculations");
      return false;
    }
    if (r->PrimaryDataType == PrimaryDataType::kLines &&
        !Confirmed(std::string("You have indicated that your Primary data are lines not the "
                               "planes required for ") +
                   "the kinematic calculations" + kCrLf +
                   "Would you like to continue and treat this Primary data as planes anyway?"))
      return false;
    if (r->SecondaryDataType == SecondaryDataType::kPlane)
      return Confirmed(std::string("You have indicated during loading this data that your "
                                   "Secondary data ") +
                       "consists of planes, not the lines required to be used as slip vectors." +
                       kCrLf +
                       "Would you like to continue and treat this Secondary data as lines?");
    return true;
  }
  if (!r->AxisLabel.empty()) {
    // A source closed since (its slot perhaps holding another plot now) is gone.
    const int32_t parent = r->ParentPlot;
    if (parent != 0 && parent != app.plots.gCurrentPlot && IsOpenPlot(parent)) return true;
    Tell(std::string(
             "The parent data set for this P/T kinematic plot can no longer be recognised ") +
         "and cannot be processed further");
    return false;
  }
  Tell(std::string("You don't have any Secondary line data in this plot to use as slip vectors.") +
       kCrLf + "(Check that you are focussed on the correct plot)");
  return false;
}

void MakeKinematicPlotEntry(int16_t index) { MakeKinematicPlot(index); }

void MakeKinematicPlot(int16_t kind) {
  if (!CheckKinematicData()) return;
  PlotStore& plots = App().plots;
  const int32_t active = plots.gCurrentPlot;
  const bool twoPlots = kind == kPAndTOnTwoPlots;

  int32_t source = active;
  Targets t;
  if (plots.gPlotData(active).SecondaryDataType == SecondaryDataType::kNone) {
    // A derived plot: filled again from its source, with its partner.
    const PlotRecord& r = plots.gPlotData(active);
    source = r.ParentPlot;
    t.first = active;
    ClearDerivedPlot(active);
    if (r.AxisLabel == kP || r.AxisLabel == kT) {
      const std::string partnerLabel = r.AxisLabel == kP ? kT : kP;
      if (const int32_t partner = PartnerOf(source, partnerLabel, active)) {
        ClearDerivedPlot(partner);
        t.second = partner;
        if (partnerLabel == kP) std::swap(t.first, t.second);
      }
    }
  }

  const PlotRecord& s = plots.gPlotData(source);
  const std::string suffix = KinematicTitleSuffix(s.PlotTitle, source);

  if (t.first == 0 && (t.first = OpenBlankPlot()) == 0) return;
  SetUpDerivedPlot(t.first, source, suffix, twoPlots ? kP : kBothAxesLabel);
  if (twoPlots) {
    if (t.second == 0) {
      if ((t.second = OpenBlankPlot()) == 0) return;
      hook::PlacePlotBeside(t.second, t.first);
    }
    SetUpDerivedPlot(t.second, source, suffix, kT);
  } else if (t.second != 0) {
    ClosePlotWindow(t.second);
    t.second = 0;
  }

  int32_t firstRows = 0, secondRows = 0, pairs = 0;
  const bool filled = FillAxes(source, t, firstRows, secondRows, pairs);
  plots.gCurrentPlot = t.first;
  if (!filled) return;

  PlotRecord& first = plots.gPlotData(t.first);
  first.NumRows = first.NumAllRows = firstRows;
  first.NumData = pairs;
  first.FaultAxisRows = t.second != 0 ? 0 : firstRows;
  if (t.second != 0) {
    PlotRecord& second = plots.gPlotData(t.second);
    second.NumRows = second.NumAllRows = second.NumData = secondRows;
  }
  RedrawKinematicPlot(t.first);
  if (t.second != 0) RedrawKinematicPlot(t.second);
}

void InitKinematicPlotFormat(int32_t plot) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  PlotRecord& r = plots.gPlotData(plot);
  r.DataType = DataType::kPolarLines;
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.ColumnMap.fill(Tagged(static_cast<int16_t>(0)));
  r.ColumnMap[0] = Tagged(static_cast<int16_t>(1));
  r.ColumnMap[1] = Tagged(static_cast<int16_t>(2));
}

void RedrawKinematicPlot(int32_t plot) {
  if (!IsOpenPlot(plot)) return;
  hook::ActivatePlotWindow(plot);
  ShowFilledPlot(plot);
}

std::string KinematicTitleSuffix(const std::string& sourceTitle, int32_t sourcePlot) {
  const std::size_t cut = sourcePlot > 9 ? 7 : 6;
  return sourceTitle.size() > cut ? sourceTitle.substr(cut) : std::string();
}

int32_t SideBySideLeft(int32_t firstLeft, int32_t firstWidth, int32_t width, int32_t screenWidth) {
  int64_t left = static_cast<int64_t>(firstLeft) + firstWidth;
  const int64_t step = width / 4;
  if (step <= 0) return static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  while (left + static_cast<int64_t>(width) * 3 / 4 > screenWidth) left -= step;
  return static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

}  // namespace tv
