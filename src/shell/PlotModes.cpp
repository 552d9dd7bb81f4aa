/*
 * Changes how the current plot is shown and keeps its record, data grid, point symbols and
 * controls in step. A data type change runs in two stages: DataTypeChangeGoesOn asks the questions
 * and may refuse, then ApplyDataType alters the record and replots. ToggleSecondaryData uses the
 * same two stages and, between them, flips UseSecondary and rewrites grid and symbols through
 * SwapPointSymbolCodes. Two shared flags steer this: gSettingControls silences the setters while
 * code moves toolbar buttons, and gSwitchingDataSet tells ApplyDataType that the grid is already
 * rewritten and that a replot is due even for an unchanged type.
 */
#include "shell/PlotModes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "AppState.h"
#include "analysis/SecondaryOverlays.h"
#include "data/ClassAssignment.h"
#include "data/DataKinds.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "density/StatisticsBoxes.h"
#include "editing/GridRefill.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/MessageBoxes.h"
#include "replot/Replot.h"
#include "rose/RoseDialog.h"
#include "shell/ActivePlotControls.h"
#include "shell/ControlState.h"
#include "shell/ToolDialogs.h"
#include "stereonet/DataPoints.h"

namespace tv {

namespace {

using G = ToolbarGroup;

bool Set(int16_t flag) { return flag != 0; }

// The count is clamped because SetPlotSymbolMode uses it as a row index into Overlays; a negative
// count becomes 0 and one above kMaxOverlays becomes kMaxOverlays.
int16_t OverlayCount(const PlotRecord& r) {
  return std::clamp<int16_t>(r.Overlays(0, 0), 0, kMaxOverlays);
}

// The data set the plot shows (its secondary set when `secondary`) is planes.
bool ShowsPlanes(const PlotRecord& r, bool secondary) {
  return secondary ? r.SecondaryDataType == SecondaryDataType::kPlane
                   : r.PrimaryDataType == PrimaryDataType::kPlanes;
}

std::string TwoDigits(int16_t v) { return FormatNumber(v, "00"); }

// The orientation of point k in the set shown; missing where the set has none.
void StoredOrientation(const PointArrays& points, bool secondary, long long k, int32_t& dip,
                       int32_t& azimuth) {
  dip = azimuth = kMissing;
  if (secondary) {
    if (k > points.secCapacity()) return;
    dip = points.gSecDip(k);
    azimuth = points.gSecAz(k);
  } else {
    if (k > points.capacity()) return;
    dip = points.gDataDip(k);
    azimuth = points.gDataAz(k);
  }
}

// The point index in column 0 of a grid row; nullopt when it names no point.
std::optional<long long> PointOfRow(const DataGrid& grid, int32_t row, const PointArrays& points) {
  const double k = GridNumber(grid, row, 0);
  // Written as !(k >= 1) so that a NaN is refused as well. A fraction is cut off: 3.7 names point
  // 3.
  if (!(k >= 1) || k > points.capacity()) return std::nullopt;
  return static_cast<long long>(k);
}

// Raises gSettingControls for as long as it lives, then clears it.
struct SettingControls {
  SettingControls() { App().shell.gSettingControls = kTrue16; }
  // The flag is cleared, not put back to its earlier value, so instances must not be nested: the
  // inner one would lower it too early.
  ~SettingControls() { App().shell.gSettingControls = kFalse16; }
};

struct SwitchingDataSet {
  SwitchingDataSet() { App().shell.gSwitchingDataSet = true; }
  ~SwitchingDataSet() { App().shell.gSwitchingDataSet = false; }
};

}  // namespace

// Joins columns 0, 1 and 2 of the row without separators: 1, 12 and 5 give "011205".
std::string PointSymbolCode(const Table2<int16_t>& symbols, int row) {
  return TwoDigits(symbols(row, 0)) + TwoDigits(symbols(row, 1)) + TwoDigits(symbols(row, 2));
}

void WriteGridRowFromStored(DataGrid& grid, int32_t row, int32_t dip, int32_t azimuth,
                            bool asPole) {
  // One missing value is enough to blank both cells, so no half orientation gets into the grid.
  if (dip == kMissing || azimuth == kMissing) {
    AddDataGridRow(grid, row, "", "");
    return;
  }
  double plunge = dip, trend = azimuth;
  if (asPole) PlaneToPoleDeg(dip, azimuth, plunge, trend);
  AddDataGridRow(grid, row, IntText(std::lround(plunge)), IntText(std::lround(trend)));
}

void SetPlotType(PlotType newType) {
  AppState& app = App();
  ShellState& shell = app.shell;
  PlotRecord* r = app.plots.CurrentRecord();
  if (Set(shell.gSettingControls)) return;
  if (r && r->PlotType == newType) return;
  // Stored after both returns above, so neither a silent toolbar change nor the type already shown
  // alters the type for new plots.
  App().plots.gNewPlotType = newType;

  if (CountOpenPlots() == 1) {
    UnloadToolDialog(ToolDialog::Rose);
    UnloadToolDialog(ToolDialog::Rotation);
    UnloadToolDialog(ToolDialog::SmallCircle);
    UnloadToolDialog(ToolDialog::Classification);
  }

  if (!r) {
    for (int i = 1; i <= 3; ++i)
      shell.mainMenus.mnuPlotType[static_cast<std::size_t>(i)].checked = i == Code(newType);
    hook::ControlsChanged();
    return;
  }
  r->PlotType = newType;
  if (r->NumData >= 1) {
    if (newType >= PlotType::kRose) {
      SetStatisticsBoxVisible(app.plots.gCurrentPlot, kAdvancedStatsBox, false);
      ReplotActivePlot(false);
    } else {
      // Edits still in the grid go to the stored data first, since the recalculating replot
      // follows.
      StoreGridEditsToData();
      ReplotActivePlot(true);
    }
  }
  UpdatePlotControls();
}

namespace {

// Whether the current plot may take newType, shown by its secondary set when
// `secondary`: every refusal of SetPlotDataType (ignored as a type chosen in
// the data-format dialog, or Cancel at a question) comes here, before anything
// of the plot is changed.
bool DataTypeChangeGoesOn(DataType newType, bool secondary) {
  AppState& app = App();
  ShellState& shell = app.shell;
  DataFormatState& format = app.format;
  if (Set(shell.gSettingControls)) return false;
  // Kept as the type for new plots before the refusals below, so it stays even when the user
  // cancels.
  App().plots.gNewDataType = newType;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) {
    format.gDataTypeFromDialog = false;
    shell.gAcceptDataTypeClick = kFalse16;
    return false;
  }
  // A data type chosen in the data-format dialog is meant for the data being
  // loaded, not for the plot on screen.
  if (format.gDataTypeFromDialog && !Set(shell.gAcceptDataTypeClick)) {
    format.gDataTypeFromDialog = false;
    shell.gAcceptDataTypeClick = kFalse16;
    return false;
  }
  if (newType != DataType::kPlanes && newType != DataType::kLines &&
      newType != DataType::kPolarLines)
    return false;  // no caller passes another type

  const std::string caption = PlotWindowCaption(app.plots.gCurrentPlot);
  if (r->SymbolMode > SymbolMode::kPolarPoints && r->DataType != newType &&
      ShowMessage(caption,
                  "This will replot the data in the active plot:\r\n" + caption + "\r\nContinue?",
                  MsgIcon::Question, MsgButtons::OkCancel) == MsgAnswer::Cancel) {
    SetToolbarButtons();
    return false;
  }
  // The test looks at the set about to be shown, which ToggleSecondaryData passes before it
  // changes UseSecondary.
  if (newType == DataType::kPolarLines && ShowsPlanes(*r, secondary) &&
      ShowMessage(kVersionTitle,
                  "You are trying to plot polar lines with plane data\r\nContinue anyway?",
                  MsgIcon::Question, MsgButtons::OkCancel) == MsgAnswer::Cancel) {
    UpdatePlotControls();
    return false;
  }
  return true;
}

// SetPlotDataType once DataTypeChangeGoesOn let it go on.
void ApplyDataType(DataType newType) {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  const DataType old = r->DataType;
  switch (newType) {
    case DataType::kPlanes:
      r->SymbolMode = SymbolMode::kPoints;
      break;
    case DataType::kLines:
      // Great circles and beta intersections are drawn from planes, so lines fall back to points;
      // other modes stay.
      if (r->SymbolMode == SymbolMode::kGreatCircles ||
          r->SymbolMode == SymbolMode::kBetaIntersections)
        r->SymbolMode = SymbolMode::kPoints;
      break;
    default:
      r->SymbolMode = SymbolMode::kPolarPoints;
      break;
  }
  const bool switching = app.shell.gSwitchingDataSet;
  // During a change of data set the type may stay the same while the data differ, so that case
  // must go on to the replot.
  if (old == newType && !switching) return;

  const bool net = r->PlotType < PlotType::kRose;
  bool recalc = false;
  switch (newType) {
    case DataType::kPlanes:
      r->DataType = DataType::kPlanes;
      r->GridDivisions = 0;
      if (net) {
        // SwapPointSymbolCodes has already rewritten the grid when the data set is being switched,
        // so the refill is left to plain type changes.
        if (!switching) RefillDataGridForPlotType(true);
        recalc = true;
      }
      break;
    case DataType::kLines:
      // Coming from planes or from the other data set resets GridDivisions; going from polar lines
      // to lines within one set keeps it and asks for no recalculation.
      if (old == DataType::kPlanes || switching) r->GridDivisions = 0;
      r->DataType = DataType::kLines;
      if (net && old == DataType::kPlanes) {
        if (!switching) RefillDataGridForPlotType(false);
        recalc = true;
      }
      break;
    default:
      r->DataType = DataType::kPolarLines;
      r->SymbolMode = SymbolMode::kPolarPoints;
      if (net) {
        if (old == DataType::kPlanes) {
          r->GridDivisions = 0;
          if (!switching) RefillDataGridForPlotType(false);
        }
        recalc = true;
      }
      break;
  }
  ReplotActivePlot(switching || recalc);
  if (r->PlotType == PlotType::kRose) RefreshRoseBiasOptions();
  UpdatePlotControls();
  SetPlotCaption();
}

}  // namespace

bool SetPlotDataType(DataType newType) {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!DataTypeChangeGoesOn(newType, r && Set(r->UseSecondary))) return false;
  ApplyDataType(newType);
  return true;
}

void SetPlotSymbolMode(int16_t option) {
  AppState& app = App();
  ShellState& shell = app.shell;
  if (Set(shell.gSettingControls)) return;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->NumData < 1 || r->PlotType == PlotType::kRose) return;
  if (option < kGreatCirclesOption || option > kSlipArrowsOnPolesOption) return;
  MainToolbar& tb = shell.toolbar;

  const bool pressed = option >= kSecondaryOverlayOption && tb.Button(G::Symbol, option).pressed;
  if (option >= kSlipArrowsAloneOption) {
    // The other slip-arrow buttons are released under the flag, so a call back into this function
    // returns at once. The block ends the flag's life before the drawing starts.
    SettingControls silent;
    for (int i = kSlipArrowsAloneOption; i <= kSlipArrowsOnPolesOption; ++i)
      if (i != option && tb.Button(G::Symbol, i).pressed) tb.SetValue(G::Symbol, i, false);
  }

  const int16_t overlays = OverlayCount(*r);
  if (option <= kPointsOption) {
    if (overlays == 0) {
      r->SymbolMode = static_cast<SymbolMode>(option);  // options 0 and 1 are modes 0 and 1
    } else {
      // With overlays present, great circles or points apply to the last one; column 1 of its row
      // holds its mode.
      int16_t& lastMode = r->Overlays(overlays, 1);
      if (lastMode != option && lastMode >= 2) return;  // an overlay of densities keeps them
      lastMode = option;
    }
    ReplotActivePlot(false);
    UpdatePlotControls();
    return;
  }
  if (option <= kContoursGridOption) {
    if (overlays > 0) return;
    // Option 2 becomes mode 3 and option 6 becomes mode 7; no option of this function gives mode
    // 2.
    const auto mode = static_cast<SymbolMode>(option + 1);
    if (r->SymbolMode != mode) {
      r->SymbolMode = mode;
      ReplotActivePlot(false);
    }
    UpdatePlotControls();
    return;
  }
  if (option == kSecondaryOverlayOption) {
    SetSecondaryOverlay(pressed);
    if (!pressed) ReplotActivePlot(false);
    UpdatePlotControls();
    return;
  }
  if (pressed) {
    OverlaySecondaryOnPrimary(static_cast<int16_t>(option - kSlipArrowsAloneOption));
    UpdatePlotControls();
    return;
  }
  r->SlipArrowOverlay = kFalse16;
  r->SlipArrowMode = 0;
  // Slip arrows on planes are undone by taking off the last overlay, the other two kinds by
  // returning the main data to points.
  if (option == kSlipArrowsOnPlanesOption) {
    if (overlays > 0) RemoveLastOverlay(app.plots.gCurrentPlot);
  } else {
    r->SymbolMode = SymbolMode::kPoints;
  }
  r->SecondaryOverlay = 0;
  ReplotActivePlot(false);
  UpdatePlotControls();
}

bool ToggleSecondaryData() {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->SecondaryDataType == SecondaryDataType::kNone || r->Overlays(0, 0) > 0) return false;
  const bool toSecondary = !Set(r->UseSecondary);
  // A set of planes is shown as planes. Any other set keeps polar lines if the plot has them and
  // becomes plain lines otherwise, so a plot of planes switching to such a set gives kLines.
  const DataType newType = ShowsPlanes(*r, toSecondary)           ? DataType::kPlanes
                           : r->DataType == DataType::kPolarLines ? DataType::kPolarLines
                                                                  : DataType::kLines;
  // The questions come before anything changes: a switch refused leaves the
  // plot as it was, its grid, symbols, counts and found values included.
  if (!DataTypeChangeGoesOn(newType, toSecondary)) {
    SetToolbarButtons();
    SetPlotMenus();
    return false;
  }
  // UseSecondary has to change first, since SwapPointSymbolCodes reads it to pick the arrays. The
  // grid must be rewritten before ApplyDataType, which skips its own refill while the switching
  // flag is up and then recalculates.
  r->UseSecondary = TruthFlag(toSecondary);
  SwapPointSymbolCodes(newType);
  SwitchingDataSet switching;
  ApplyDataType(newType);
  return true;
}

void SwapPointSymbolCodes(DataType newType) {
  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  PlotRecord* r = store.CurrentRecord();
  if (!r || !store.HasPointArrays(plot)) return;
  DataGrid& grid = store.grdData(plot);
  PointArrays& points = store.Points(plot);
  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  const bool secondary = Set(r->UseSecondary);
  const int32_t rows = std::min(r->NumRows, grid.Rows() - 1);
  // A row hidden because the other set lacked its orientation comes back; only
  // deleted points (and rows that never held one) stay out. The count follows
  // the set now shown.
  int32_t shown = 0;
  for (int32_t row = 1; row <= rows; ++row) {
    const std::optional<long long> k = PointOfRow(grid, row, points);
    // The primary dip is tested even when the secondary set is shown, because it is the mark of a
    // deleted point.
    if (!k || points.gDataDip(*k) == kMissing) continue;
    int32_t dip = 0, azimuth = 0;
    StoredOrientation(points, secondary, *k, dip, azimuth);
    // The sign of the stored dip picks the symbol row: -30 takes row 1, while 0 and 30 take row 0.
    if (dip != kMissing) points.gPointSymbol(*k) = PointSymbolCode(symbols, dip < 0 ? 1 : 0);
    WriteGridRowFromStored(grid, row, dip, azimuth, newType == DataType::kPlanes);
    if (RowHoldsDatum(grid, row)) ++shown;
  }
  // NumData is replaced only when the loop covered all rows; with a shorter grid the count would
  // be partial.
  if (rows == r->NumRows) r->NumData = shown;
  // The symbols just written are those of no class. The found values follow
  // the points now counted at the replot that ends the switch.
  if (r->ClassifMode != ClassifMode::kNotClassified)
    r->NumClassified = AssignPointClasses(r->ClassifMode, *r, points, symbols, DecimalIsComma());
}

void SetSecondaryOverlay(bool on) {
  AppState& app = App();
  if (on) {
    PlotSecondaryData();
    return;
  }
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->SecondaryOverlay == 0) return;
  const int32_t plot = app.plots.gCurrentPlot;
  // Takes overlays off from the last down to the secondary one. With SecondaryOverlay 2 and three
  // overlays, 3 and 2 go and 1 remains. The count is read again from the record after each
  // removal.
  for (int16_t count = r->Overlays(0, 0); count >= r->SecondaryOverlay && count >= 1;) {
    RemoveLastOverlay(plot);
    const int16_t left = r->Overlays(0, 0);
    if (left >= count) break;  // a count no overlay removal can lower
    count = left;
  }
  r->SecondaryOverlay = 0;
}

}  // namespace tv
