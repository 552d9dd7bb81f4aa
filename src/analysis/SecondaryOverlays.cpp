#include "analysis/SecondaryOverlays.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "data/DataGrid.h"
#include "data/DataKinds.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "data/ShownPoints.h"
#include "geometry/Numbers.h"
#include "platform/BusyPointer.h"
#include "platform/MessageBoxes.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kNotAllPlotted =
    "An error has been encountered. Not all the data will be plotted";

// Keeps the busy pointer up for the lifetime of the object, whatever leaves.
struct BusyWhile {
  BusyWhile() { SetBusyPointer(true); }
  ~BusyWhile() { SetBusyPointer(false); }
  BusyWhile(const BusyWhile&) = delete;
  BusyWhile& operator=(const BusyWhile&) = delete;
};

void Tell(const std::string& text, MsgIcon icon = MsgIcon::None) {
  ShowMessage(kVersionTitle, text, icon, MsgButtons::Ok);
}

bool Confirmed(const std::string& text) {
  return ShowMessage(kVersionTitle, text, MsgIcon::None, MsgButtons::OkCancel) == MsgAnswer::Ok;
}

// Copies main points 1..NumRows of the current plot as points after + i, each
// plotted by its secondary orientation. Returns how many were copied; a failed
// store shows the message and ends the copying, and so does a copy more than
// an overlay's 16-bit row count holds, which would stay behind the overlay.
int32_t CopyMainRows(int32_t after, PrimaryDataType primaryType, SecondaryDataType secondaryType) {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  const int32_t rows = plots.gPlotData(plot).NumRows;
  const PointArrays& points = plots.Points(plot);
  int32_t copied = 0;
  for (int32_t i = 1; i <= rows; ++i) {
    if (i > INT16_MAX) {
      Tell(kNotAllPlotted, MsgIcon::Exclamation);
      break;
    }
    ParsedLine values;
    values.appNumber = values.appText = values.appLinePlunge = kNotCarried;
    const bool withDatum = HoldsBothSets(points, i);
    if (withDatum) {
      values.dip = IntText(points.gDataDip(i));
      values.azimuth = IntText(points.gDataAz(i));
      values.secondDip = IntText(points.gSecDip(i));
      values.secondAzimuth = IntText(points.gSecAz(i));
    }
    int32_t row = after + i - 1;  // the store makes it point row + 1
    PrimaryDataType primary = primaryType;
    SecondaryDataType secondary = secondaryType;
    bool outOfMemory = false, badLine = false, badNumber = false;
    StoreDataPoint(row, values, primary, secondary, true, outOfMemory, badLine, badNumber);
    if (outOfMemory) {
      Tell(kNotAllPlotted, MsgIcon::Exclamation);
      break;
    }
    ++copied;
  }
  return copied;
}

// How the set a plot shows changes before its slip arrows are drawn.
enum class SetSwitch { kNone, kToPrimary, kToSecondary, kToPolarLines, kToPlanes };

// Grid rows from `first` on, as their texts.
struct KeptRows {
  int32_t first = 0;
  std::vector<std::vector<std::string>> cells;
};

// The rows the removal of the last overlay cuts off the grid.
KeptRows KeepRowsOfLastOverlay(const DataGrid& grid, const PlotRecord& r) {
  KeptRows kept;
  const int16_t k = r.Overlays(0, 0);
  if (k < 1 || k > kMaxOverlays) return kept;
  kept.first = std::max<int32_t>(r.NumAllRows - r.Overlays(k, 0), 0) + 1;
  for (int32_t row = kept.first; row < grid.Rows(); ++row) {
    std::vector<std::string>& cells = kept.cells.emplace_back();
    for (int32_t col = 0; col < grid.Cols(); ++col) cells.push_back(grid.TextMatrix(row, col));
  }
  return kept;
}

void PutRowsBack(DataGrid& grid, const KeptRows& kept) {
  if (kept.cells.empty()) return;
  grid.SetRows(kept.first + static_cast<int32_t>(kept.cells.size()));
  for (std::size_t i = 0; i < kept.cells.size(); ++i)
    for (std::size_t col = 0; col < kept.cells[i].size(); ++col)
      grid.SetTextMatrix(kept.first + static_cast<int32_t>(i), static_cast<int32_t>(col),
                         kept.cells[i][col]);
}

}  // namespace

void PlotSecondaryData() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->SecondaryDataType == SecondaryDataType::kNone || !app.plots.HasPointArrays(plot))
    return;
  if (r->UseSecondary != kFalse16) {
    Tell(std::string("The secondary data is already plotted") + kCrLf +
         "To use this option you need to plot and process the primary data first");
    return;
  }
  if (r->Overlays(0, 0) >= kMaxOverlays) {
    ShowMessage(kVersionTitle,
                std::string("You can't overlay more than 20 datasets in any one plot.") + kCrLf +
                    "This data set cannot be plotted.",
                MsgIcon::Critical, MsgButtons::Ok);
    return;
  }
  BusyWhile busy;
  const int16_t k = static_cast<int16_t>(std::max<int16_t>(r->Overlays(0, 0), 0) + 1);
  r->Overlays(0, 0) = k;
  r->Overlays(k, 0) = 0;
  r->Overlays(k, 1) = r->SecondaryDataType == SecondaryDataType::kPlane ? 1 : 3;
  r->OverlayBySecondary[static_cast<std::size_t>(k)] = kTrue16;
  const int32_t copied = CopyMainRows(r->NumAllRows, r->PrimaryDataType, r->SecondaryDataType);

  r = app.plots.CurrentRecord();
  r->NumAllRows += copied;
  r->Overlays(k, 0) = static_cast<int16_t>(copied);
  r->SecondaryOverlay = k;
  hook::ReplotActivePlot(false);
}

void OverlaySecondaryOnPrimary(int16_t mode) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->SecondaryDataType == SecondaryDataType::kNone || !app.plots.HasPointArrays(plot))
    return;
  if (mode < kSlipArrowsAlone || mode > kSlipArrowsOnPoles) return;

  const int16_t overlays = r->Overlays(0, 0);
  if (overlays > 1) {
    Tell(std::string("You already have more than one overlayed dataset in this plot") + kCrLf +
         "To use this option you need to plot and process the primary data first");
    return;
  }
  // Every question is asked before anything changes, so that Cancel at any of
  // them leaves the plot as it was.
  if (overlays == 1 && mode != kSlipArrowsOnPlanes && r->SlipArrowOverlay == kFalse16 &&
      !Confirmed(std::string("This will remove the overlayed data in this plot.") + kCrLf + kCrLf +
                 "Do you want to continue?"))
    return;
  bool asked = false;
  if (r->PrimaryDataType != PrimaryDataType::kPlanes) {
    if (!Confirmed(
            std::string("You have indicated that your Primary data are not Planes as required by "
                        "this option") +
            kCrLf + kCrLf + "Do you want to continue and treat these data as Planes anyway?"))
      return;
    asked = true;
  }
  if (r->SecondaryDataType == SecondaryDataType::kPlane) {
    if (!Confirmed(std::string("You have indicated that your Secondary data are Planes not Lines "
                               "as required by this option") +
                   kCrLf + kCrLf +
                   "Do you want to continue and treat these Secondary data as Lines anyway?"))
      return;
    asked = true;
  }

  const bool showsSecondary = r->UseSecondary != kFalse16;
  SetSwitch change = SetSwitch::kNone;
  if (showsSecondary) {
    if (mode != kSlipArrowsAlone)
      change = SetSwitch::kToPrimary;
    else if (r->DataType != DataType::kPolarLines)
      change = SetSwitch::kToPolarLines;
  } else if (mode == kSlipArrowsAlone) {
    change = SetSwitch::kToSecondary;
  } else if (r->DataType != DataType::kPlanes || asked) {
    change = SetSwitch::kToPlanes;
  }
  const bool toggles = change == SetSwitch::kToPrimary || change == SetSwitch::kToSecondary;
  // Arrows on planes replace the overlay without asking. It goes first, rows
  // and all: the switch of the set shown takes only a plot without overlays,
  // and a replot of a plot without overlays sorts its rows.
  const bool removes = overlays == 1;

  // The switch may ask its own questions; refused, it ends the act, and the
  // plot is put back as it was.
  const PlotRecord before = *r;
  const DataType newPlotsType = app.plots.gNewDataType;
  KeptRows removed;
  if (removes) {
    if (change != SetSwitch::kNone) removed = KeepRowsOfLastOverlay(app.plots.grdData(plot), *r);
    RemoveLastOverlay(plot);
  }
  r->PrimaryDataType = PrimaryDataType::kPlanes;
  bool switched = true;
  switch (change) {
    case SetSwitch::kToPrimary:
    case SetSwitch::kToSecondary:
      switched = hook::ToggleSecondaryData();
      break;
    case SetSwitch::kToPolarLines:
      switched = hook::SetPlotDataType(DataType::kPolarLines);
      break;
    case SetSwitch::kToPlanes:
      switched = hook::SetPlotDataType(DataType::kPlanes);
      break;
    case SetSwitch::kNone:
      break;
  }
  // Each hook may reach the record again; it is read afresh.
  r = app.plots.CurrentRecord();
  if (!r) return;
  if (!switched) {
    *r = before;
    app.plots.gNewDataType = newPlotsType;
    PutRowsBack(app.plots.grdData(plot), removed);
    return;
  }
  if (change != SetSwitch::kNone) r->NeedsRecalc = kTrue16;
  if (toggles) r->UseSecondary = TruthFlag(change == SetSwitch::kToSecondary);

  BusyWhile busy;
  if (mode == kSlipArrowsOnPlanes) {
    r->Overlays(0, 0) = 0;
    r->SlipArrowOverlay = kFalse16;
    if (r->SymbolMode != SymbolMode::kGreatCircles || r->SlipArrowMode != 0) {
      hook::SetPlotSymbolMode(0);  // the great-circles option
      r = app.plots.CurrentRecord();
      if (!r) return;
    }
    r->Overlays(0, 0) = 1;
    r->Overlays(1, 0) = 0;
    r->Overlays(1, 1) = 2;
    r->OverlayBySecondary[1] = kTrue16;
    r->SlipArrowOverlay = kTrue16;
    const int32_t copied = CopyMainRows(r->NumRows, PrimaryDataType::kPlanes, r->SecondaryDataType);
    r = app.plots.CurrentRecord();
    r->NumAllRows = r->NumRows + copied;
    r->Overlays(1, 0) = static_cast<int16_t>(copied);
    r->SymbolMode = SymbolMode::kGreatCircles;
    r->SecondaryOverlay = 1;
  } else {
    r->SymbolMode = SymbolMode::kPoints;
    r->SlipArrowOverlay = kTrue16;
    r->SecondaryOverlay = 0;
  }
  r->SlipArrowMode = static_cast<int16_t>(mode + 1);
  hook::ReplotActivePlot(false);
}

}  // namespace tv
