/*
 * Changes the position or the symbols of points on the current plot and records what each edit
 * replaced. Both edits go from grid row to point number through PointOfGridRow, collect the old
 * values while they write the new ones, then set Changed and pass the collection to RecordUndo. A
 * move works in radians on the grid and writes whole degrees to the primary or secondary arrays,
 * turning a pole back into its plane first. A symbol change writes the symbol table as well as the
 * code of each point.
 */
#include "editing/PointEdits.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "AppState.h"
#include "Hooks.h"
#include "data/DataGrid.h"
#include "data/DataKinds.h"
#include "data/OverlaidSets.h"
#include "editing/DataWindows.h"
#include "editing/EditUndo.h"
#include "editing/Selection.h"
#include "geometry/Angles.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"
#include "platform/BusyPointer.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

constexpr int kKinematicSlots = 18;  // the P and T axes draw from rows 19 and 20

// Shows the busy pointer for the length of a block and takes it away however the block is left.
// Copying is barred because a copy's destructor would bring the normal pointer back too early.
struct BusyWhile {
  BusyWhile() { SetBusyPointer(true); }
  ~BusyWhile() { SetBusyPointer(false); }
  BusyWhile(const BusyWhile&) = delete;
  BusyWhile& operator=(const BusyWhile&) = delete;
};

// A value that does not fit an int32_t becomes 0.
int32_t WholeDegrees(double degrees) { return RoundToInt32(degrees).value_or(0); }

std::string TwoDigits(int16_t v) { return FormatNumber(v, "00"); }

// Colour, shape and size in two digits each, so 1, 2 and 12 give "010212". This is the form kept
// in gPointSymbol, which lets codes be compared as text.
std::string CodeOfSlot(const Table2<int16_t>& symbols, int slot) {
  return TwoDigits(symbols(slot, 0)) + TwoDigits(symbols(slot, 1)) + TwoDigits(symbols(slot, 2));
}

// The drawing mode of the last overlay. Without a valid overlay count it gives -1, which matches
// none of the modes tested for.
int16_t LastOverlayMode(const PlotRecord& r) {
  const int16_t c = r.Overlays(0, 0);
  return c >= 1 && c <= kMaxOverlays ? r.Overlays(c, 1) : int16_t{-1};
}

// Moves one grid row; returns false when the row holds no point.
bool MoveRow(int32_t plot, int32_t row, double dx, double dy, bool poles, bool secondary,
             MovedPoints& before) {
  PlotStore& plots = App().plots;
  DataGrid& grid = plots.grdData(plot);
  const std::optional<int32_t> point = PointOfGridRow(plot, grid, row);
  if (!point) return false;
  PointArrays& arrays = plots.Points(plot);
  if (secondary && *point > arrays.secCapacity()) return false;
  const PlotType plotType = plots.gPlotData(plot).PlotType;

  // Everything the move will overwrite is copied before the first write. The copy joins the undo
  // list only at the end, so a row given up on the way is neither changed nor recorded.
  PointBefore kept;
  kept.point = *point;
  kept.secondary = secondary;
  kept.dip = secondary ? arrays.gSecDip(*point) : arrays.gDataDip(*point);
  kept.azimuth = secondary ? arrays.gSecAz(*point) : arrays.gDataAz(*point);
  for (int col = 1; col <= 4; ++col)
    kept.cells[static_cast<std::size_t>(col - 1)] = grid.TextMatrix(row, col);

  // A horizontal point counts as a downward one, so that a move gives it the
  // plunge of its new position like any other.
  const double sign = GridNumber(grid, row, 3) < 0 ? -1.0 : 1.0;
  // Positions are kept in whole units. A sum outside the int16_t range becomes 0.
  int16_t x = RoundToInt16(GridNumber(grid, row, 1) + dx).value_or(0);
  int16_t y = RoundToInt16(GridNumber(grid, row, 2) + dy).value_or(0);
  double plunge = 0, azimuth = 0;
  XYToOrientation(Projection(plotType), x, y, plunge, azimuth);
  // XYToOrientation gives the size of the plunge without the point's hemisphere, which comes from
  // the old sign. A line at plunge -0.3 moved inside the net to 0.5 becomes -0.5; moved outside to
  // -0.2 it becomes +0.2.
  if (plunge >= 0) {
    plunge *= sign;
  } else {
    // Beyond the primitive: the antipode. A line changes hemisphere; a pole is
    // an axis and stays the downward one, so its plane keeps a possible dip.
    plunge = poles ? std::fabs(plunge) : -sign * std::fabs(plunge);
    // The antipode lies elsewhere on the net, so x and y have to be projected again before they go
    // into the grid. This is the last step that can fail, and no cell has been written yet.
    if (!ProjectPoint(Projection(plotType), plunge, azimuth, x, y)) return false;
  }
  grid.SetTextMatrix(row, 1, IntText(x));
  grid.SetTextMatrix(row, 2, IntText(y));
  grid.SetTextMatrix(row, 3, SingleText(static_cast<float>(plunge)));
  grid.SetTextMatrix(row, 4, SingleText(static_cast<float>(azimuth)));

  // Columns 3 and 4 hold radians, the arrays whole degrees, so the grid keeps a finer orientation
  // than the arrays: 30.6 degrees is stored as 31.
  double first = RadToDeg(plunge), second = RadToDeg(azimuth);
  if (poles) {
    // The arrays hold the plane whose pole the grid shows.
    double dip = 0, dipDir = 0;
    PoleToPlane(plunge, azimuth, dip, dipDir);
    first = RadToDeg(dip);
    second = RadToDeg(dipDir);
  }
  (secondary ? arrays.gSecDip(*point) : arrays.gDataDip(*point)) = WholeDegrees(first);
  (secondary ? arrays.gSecAz(*point) : arrays.gDataAz(*point)) = WholeDegrees(second);
  before.points.push_back(std::move(kept));
  return true;
}

}  // namespace

bool GridHoldsPoles(const PlotRecord& r) { return r.DataType == DataType::kPlanes; }

// Adds up the overlays' row counts from the end of the main rows. With NumRows 10 and overlays of
// 5 and 3 rows, rows 11 to 15 give 1, rows 16 to 18 give 2, and row 19 gives 0. The overlay count
// is clamped to keep the table index in range, and a negative row count adds nothing.
int16_t OverlayOfRow(const PlotRecord& r, int32_t row) {
  if (row <= r.NumRows) return 0;
  const int16_t c = std::clamp<int16_t>(r.Overlays(0, 0), 0, kMaxOverlays);
  int32_t end = r.NumRows;
  for (int16_t k = 1; k <= c; ++k) {
    end += std::max<int32_t>(r.Overlays(k, 0), 0);
    if (row <= end) return k;
  }
  return 0;
}

bool GridRowHoldsPole(const PlotRecord& r, int32_t row) {
  const int16_t k = OverlayOfRow(r, row);
  if (k == 0) return GridHoldsPoles(r);
  // An overlay drawn as great circles (0) or poles (1) holds planes.
  return r.Overlays(k, 1) == 0 || r.Overlays(k, 1) == 1;
}

void MoveSelectedPoints(float dx, float dy) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const std::vector<int32_t> rows = SelectedRows();
  if (rows.empty() || !app.plots.CurrentRecord() || !app.plots.HasPointArrays(plot)) return;
  PlotRecord& r = app.plots.gPlotData(plot);
  auto record = std::make_shared<UndoRecord>();
  record->plot = plot;
  MovedPoints before;
  {
    BusyWhile busy;
    for (int32_t row : rows) {
      // An overlaid point is drawn by the set its overlay draws, the plot's
      // own by the set the plot shows.
      const std::optional<int32_t> point = PointOfGridRow(plot, app.plots.grdData(plot), row);
      const bool secondary = point && OverlayOfRow(r, *point) > 0
                                 ? DrawnBySecondary(r, app.plots.Points(plot), *point)
                                 : r.UseSecondary != kFalse16;
      MoveRow(plot, row, dx, dy, GridRowHoldsPole(r, row), secondary, before);
    }
    // The replot waits until all rows have moved. It sorts the grid again, and a sort inside the
    // loop would leave the remaining row numbers pointing at other points.
    r.NeedsRecalc = kTrue16;
    hook::ReplotActivePlot(true);
  }
  app.plots.gPlotData(plot).Changed = kTrue16;
  record->form = GridFormOf(app.plots.gPlotData(plot));
  record->what = std::move(before);
  RecordUndo(kUndoMove, plot, record, "&Undo Move");
  // Rows the window still showed from before the move would be written back
  // over the moved points.
  RefillPlotDataWindow(plot);
}

bool ChangeSelectedSymbols() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* current = app.plots.CurrentRecord();
  if (!current || !app.plots.HasPointArrays(plot)) return false;
  PlotRecord& r = *current;
  const int16_t overlays = std::clamp<int16_t>(r.Overlays(0, 0), 0, kMaxOverlays);
  const bool kinematic = !r.AxisLabel.empty();
  // The pair's table rows follow from the kind of plot: with two overlays rows 3 and 4, on a
  // kinematic plot without overlays rows 19 and 20, otherwise rows 0 and 1.
  const int k = overlays > 0 ? overlays : kinematic ? kKinematicSlots : -1;
  const int down = k + 1, up = k + 2;
  Table2<int16_t>& symbols = app.settings.SymbolArray;

  Table2<int16_t> chosen(2, 3);
  for (int f = 0; f < 3; ++f) {
    chosen(0, f) = symbols(down, f);
    chosen(1, f) = symbols(up, f);
  }
  // The dialog needs the normal pointer, so the busy one is shown only after the choice. The
  // dialog works on a copy of the pair, which leaves the symbol table untouched when it is
  // cancelled.
  SetBusyPointer(false);
  if (!hook::ChooseSymbols(chosen)) return false;

  auto record = std::make_shared<UndoRecord>();
  record->plot = plot;
  record->form = GridFormOf(r);
  SymbolsBefore before;
  {
    BusyWhile busy;
    // Has to be read before the loop below overwrites the table row: isT compares the points'
    // codes, still the old ones, with it.
    const std::string upBefore = CodeOfSlot(symbols, up);
    for (int slot : {down, up}) {
      before.slots.push_back({slot, {symbols(slot, 0), symbols(slot, 1), symbols(slot, 2)}});
      for (int f = 0; f < 3; ++f) symbols(slot, f) = chosen(slot == down ? 0 : 1, f);
    }
    const std::string downCode = CodeOfSlot(symbols, down), upCode = CodeOfSlot(symbols, up);
    DataGrid& grid = app.plots.grdData(plot);
    PointArrays& points = app.plots.Points(plot);
    // Saves the old code before replacing it. Code that needs the old symbol, for erasing or for
    // telling a T axis, must read it before calling this.
    auto recode = [&](int32_t point, const std::string& code) {
      before.codes.push_back({point, points.gPointSymbol(point)});
      points.gPointSymbol(point) = code;
    };

    if (kinematic) {
      // A T axis of plunge 0 has no sign to tell it: its symbol does.
      auto isT = [&](int32_t row, int32_t point) {
        // A plunge of -0.2 is a T axis by its sign. At plunge 0 the point is one only if it still
        // carries the old upward code.
        const double plunge = GridNumber(grid, row, 3);
        return plunge < 0 || (plunge == 0 && points.gPointSymbol(point) == upBefore);
      };
      const int32_t last = std::min(r.NumRows, grid.Rows() - 1);
      for (int32_t row = 1; row <= last; ++row)
        if (const std::optional<int32_t> point = PointOfGridRow(plot, grid, row))
          recode(*point, isT(row, *point) ? upCode : downCode);
    } else {
      // Where symbols stand singly on the net, each is repainted on the spot: the old one in
      // colour 0, which erases it, then the new one. Without a picture the codes still change and
      // only the drawing is left out.
      const bool inPlace = overlays > 0 || r.SymbolMode == SymbolMode::kPoints ||
                           r.SymbolMode == SymbolMode::kPolarPoints;
      // The second symbol goes only to points of negative plunge, and only where upward points are
      // told apart; elsewhere all selected points take the first.
      const bool upward =
          (overlays > 0 && LastOverlayMode(r) == 3) || r.DataType == DataType::kPolarLines;
      Surface* picture = SymbolPicture(plot);
      for (int32_t row : SelectedRows()) {
        const std::optional<int32_t> point = PointOfGridRow(plot, grid, row);
        if (!point) continue;
        const int16_t x = RoundToInt16(GridNumber(grid, row, 1)).value_or(0);
        const int16_t y = RoundToInt16(GridNumber(grid, row, 2)).value_or(0);
        if (inPlace && picture) {
          const SymbolCode old = ReadSymbolCode(points.gPointSymbol(*point));
          PlotSymbol(*picture, x, y, 0, old.shape, old.size, 0, 0);
        }
        const bool up_ = upward && GridNumber(grid, row, 3) < 0;
        recode(*point, up_ ? upCode : downCode);
        if (inPlace && picture) {
          const SymbolCode now = ReadSymbolCode(points.gPointSymbol(*point));
          PlotSymbol(*picture, x, y, now.colour, now.shape, now.size, 0, 0);
        }
      }
    }
  }
  // The kinematic branch changes codes without drawing, so the new pair shows only after a replot.
  if (overlays == 0 && (kinematic || r.SymbolMode >= SymbolMode::kBetaIntersections))
    hook::ReplotActivePlot(false);
  app.plots.gPlotData(plot).Changed = kTrue16;
  record->what = std::move(before);
  RecordUndo(kUndoSymbols, plot, record, "&Undo Change");
  return true;
}

}  // namespace tv
