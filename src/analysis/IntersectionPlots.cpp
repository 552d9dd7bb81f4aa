#include "analysis/IntersectionPlots.h"

#include <algorithm>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/DerivedPlots.h"
#include "data/DataKinds.h"
#include "data/PlotRecord.h"
#include "data/ShownPoints.h"
#include "geometry/Angles.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/BusyPointer.h"
#include "platform/MessageBoxes.h"
#include "stereonet/DataPoints.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

// The intersection-line plot a source already has: open, and made from it.
int32_t ExistingChild(int32_t source) {
  const int32_t child = App().plots.gPlotData(source).ChildPlot;
  if (child < 1 || child == source || !IsOpenPlot(child)) return 0;
  return App().plots.gPlotData(child).ParentPlot == source ? child : 0;
}

double Radians(int32_t degrees) { return DegToRad(static_cast<double>(degrees)); }

}  // namespace

std::string IntersectionPlotTitle(int32_t plot, int32_t source) {
  return "Plot " + IntText(plot) + ": Intersection lines of planes in Plot" + IntText(source);
}

void InitIntersectionPlotFormat(int32_t plot) {
  PlotStore& plots = App().plots;
  if (!plots.IsSlot(plot) || plot < 1) return;
  PlotRecord& r = plots.gPlotData(plot);
  r.DataType = DataType::kLines;
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.ColumnMap.fill(Tagged(static_cast<int16_t>(0)));
  r.ColumnMap[0] = Tagged(static_cast<int16_t>(1));
  r.ColumnMap[1] = Tagged(static_cast<int16_t>(2));
  r.NumData = 0;
  r.NumRows = 0;
  // Rows of an earlier filling go too, or the re-sort would mix them in.
  r.NumAllRows = 0;
  plots.grdData(plot).SetRows(1);
}

void MakeIntersectionPlot() {
  AppState& app = App();
  PlotStore& plots = app.plots;
  const int32_t source = plots.gCurrentPlot;
  const PlotRecord* s = plots.CurrentRecord();
  if (!s || s->PrimaryDataType != PrimaryDataType::kPlanes ||
      s->SecondaryDataType != SecondaryDataType::kPlane)
    return;

  // A derived plot closed meanwhile (or its slot reused) is made afresh.
  if (const int32_t child = ExistingChild(source)) {
    hook::ActivatePlotWindow(child);
    plots.gCurrentPlot = child;
    if (plots.gPlotData(child).Changed == kFalse16) return;
    DrawPlotFrame();
  } else {
    const int32_t made = OpenBlankPlot();
    if (made == 0) return;
    plots.gPlotData(made).PlotTitle = IntersectionPlotTitle(made, source);
  }

  const int32_t target = plots.gCurrentPlot;
  InitIntersectionPlotFormat(target);
  // Captioned once it holds lines, not as the blank plot of planes it was made.
  hook::SetPlotCaption();
  plots.gPlotData(source).ChildPlot = static_cast<int16_t>(target);
  plots.gPlotData(target).ParentPlot = static_cast<int16_t>(source);
  SetBusyPointer(true);

  const DataGrid& grid = plots.grdData(source);
  const PointArrays& points = plots.Points(source);
  const int32_t last = std::min(plots.gPlotData(source).NumRows, grid.Rows() - 1);
  int32_t stored = 0;
  for (int32_t row = 1; row <= last; ++row) {
    if (!RowHoldsDatum(grid, row)) continue;
    const std::optional<int32_t> index = RoundToInt32(GridNumber(grid, row, 0));
    // A row deleted since it was drawn, or without its second plane, has no line.
    if (!index || !HoldsBothSets(points, *index)) continue;
    const int32_t k = *index;
    double plunge = 0, trend = 0;
    IntersectPlanes(Radians(points.gDataDip(k)), Radians(points.gDataAz(k)),
                    Radians(points.gSecDip(k)), Radians(points.gSecAz(k)), plunge, trend);
    if (!StoreDerivedLine(stored, RadToDegIntText(Tagged(plunge)).value_or("0"),
                          RadToDegIntText(Tagged(trend)).value_or("0"))) {
      SetBusyPointer(false);
      ShowMessage(kVersionTitle, "An error has been encountered and plot could not be completed",
                  MsgIcon::None, MsgButtons::Ok);
      return;
    }
  }

  SetBusyPointer(false);
  PlotRecord& t = plots.gPlotData(target);
  t.NumData = t.NumRows = t.NumAllRows = stored;
  ShowFilledPlot(target);
}

}  // namespace tv
