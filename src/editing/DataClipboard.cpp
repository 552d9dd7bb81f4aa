#include "editing/DataClipboard.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "AppState.h"
#include "data/DataKinds.h"
#include "data/FormatSwitches.h"
#include "data/OverlaidSets.h"
#include "data/PlotStore.h"
#include "data/ShownPoints.h"
#include "editing/PointEdits.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "stereonet/DataPoints.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTab = "\t";
constexpr int kLineKind = 2;

// An appended text holding a tab or a line break would split its line when
// pasted again: those characters travel as blanks.
std::string OneField(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

std::string Orientation(int32_t dip, int32_t azimuth, int kind) {
  return OrientationText(IntText(dip), kTab, IntText(azimuth), kind, 1, DecimalIsComma());
}

// The row's plotted orientation in whole degrees: the plane of a plotted pole
// for a plot of planes.
std::string PlottedLine(const DataGrid& grid, int32_t row, DataType dataType) {
  const Degrees d = DrawnDegrees(grid, row, dataType == DataType::kPlanes);
  // Planes (1) write as the plane kind, lines of either type (2, 3) as lines.
  return OrientationText(IntText(d.first), kTab, IntText(d.second), Code(dataType), 1,
                         DecimalIsComma());
}

// Appends the appended fields the plot carries, each led by a tab; an array
// that never grew this far holds the missing value.
void AppendAppendedFields(std::string& out, const PlotRecord& r, const PointArrays& p,
                          int32_t point) {
  if (r.LineAppended != kFalse16) {
    const bool held = point <= p.appLineCapacity();
    out += kTab;
    out += Orientation(held ? p.gAppLineDip(point) : kMissing,
                       held ? p.gAppLineAz(point) : kMissing, kLineKind);
  }
  if (r.NumericAppended != kFalse16) {
    out += kTab;
    out += SingleText(point <= p.appNumCapacity() ? p.gAppNumValue(point) : float{kMissing});
  }
  if (r.NonNumericAppended != kFalse16) {
    out += kTab;
    if (point <= p.appTextCapacity()) out += OneField(p.gAppNonNumValue(point));
  }
}

// Appends every field of a point as the plot describes its points.
void AppendAllFields(std::string& out, const PlotRecord& r, const PointArrays& p, int32_t point) {
  // Primary types 1..3 are the measurement kinds 0..2.
  out += Orientation(p.gDataDip(point), p.gDataAz(point), Code(r.PrimaryDataType) - 1);
  if (r.SecondaryDataType > SecondaryDataType::kNone) {
    const int kind = r.SecondaryDataType == SecondaryDataType::kPlane ? kPlaneKind : kLineKind;
    out += kTab;
    out += point <= p.secCapacity() ? Orientation(p.gSecDip(point), p.gSecAz(point), kind)
                                    : Orientation(kMissing, kMissing, kind);
  }
  AppendAppendedFields(out, r, p, point);
}

// How a copied row is written: as a point of the plot, under its own
// description, or as the plane or the line its overlay draws.
enum class Written { kOwn, kPlane, kLine };

// Which set of an overlaid point its grid row draws, the one its overlay
// draws, and whether as a plane (its pole) or a line: as the overlay's symbol
// mode holds it, else as the set's orientation shows (a plane plotted as a
// line is its pole). Not found: the row no longer draws what the set holds.
struct DrawnSet {
  bool found = false, secondary = false, plane = false;
};

DrawnSet DrawnSetOf(const PlotRecord& r, const PointArrays& p, const DataGrid& grid, int32_t row,
                    int32_t point) {
  const bool byMode = GridRowHoldsPole(r, point);
  const bool secondary = DrawnBySecondary(r, p, point);
  const Degrees set = secondary ? Degrees{p.gSecDip(point), p.gSecAz(point)}
                                : Degrees{p.gDataDip(point), p.gDataAz(point)};
  if (set.first == kMissing || set.second == kMissing) return {false, secondary, byMode};
  for (const bool plane : {byMode, !byMode})
    if (SameOrientation(DrawnDegrees(grid, row, plane), set, plane))
      return {true, secondary, plane};
  return {false, secondary, byMode};
}

// An overlaid point keeps the plot's description when, written so, it would
// show what its overlay draws: the set the plot's own points show, of the
// same kind. Any other is what its overlay draws, a plane or a line alone.
Written WrittenAs(const PlotRecord& r, const PointArrays& p, const DataGrid& grid, int32_t row,
                  int32_t point) {
  if (point <= r.NumRows || !PlanesOrLines(r.PrimaryDataType)) return Written::kOwn;
  const DrawnSet drawn = DrawnSetOf(r, p, grid, row, point);
  const bool secondary = ShowsSecondarySet(r);
  const bool shownPlanes = secondary ? r.SecondaryDataType == SecondaryDataType::kPlane
                                     : r.PrimaryDataType == PrimaryDataType::kPlanes;
  if (drawn.found && drawn.secondary == secondary && drawn.plane == shownPlanes)
    return Written::kOwn;
  return drawn.plane ? Written::kPlane : Written::kLine;
}

// The description of data drawn as planes or lines alone, with the appended
// values the plot carries.
PlotRecord DrawnDescription(const PlotRecord& r, bool planes) {
  PlotRecord d = r;
  d.DataType = planes ? DataType::kPlanes : DataType::kLines;
  d.SymbolMode = SymbolMode::kPoints;
  d.PrimaryDataType = planes ? PrimaryDataType::kPlanes : PrimaryDataType::kLines;
  d.SecondaryDataType = SecondaryDataType::kNone;
  d.UseSecondary = kFalse16;
  return d;
}

struct ClipboardCopy {
  std::string text;
  int32_t rows = 0;     // the selected rows that hold a datum
  int32_t leftOut = 0;  // of those, the rows the text could not describe
};

// One switch line describes every data line of a copy. Copied with all their
// fields, overlaid points of another kind than the plot's own cannot be
// written under its description: a selection of them alone is written as
// they are drawn; beside the plot's own points, or beside overlaid points of
// the other kind, they are left out (the plot's own points, else the kind of
// the first row, are copied).
ClipboardCopy CopyOfSelection(bool allFields) {
  const AppState& app = App();
  const PlotStore& plots = app.plots;
  const std::vector<int32_t>& selection = app.edit.gSelection;
  const int32_t plot = selection.empty() ? 0 : selection[0];
  ClipboardCopy copy;
  const std::string tag = std::string(";") + kVersionTitle + kCrLf;
  copy.text = tag + FormatSwitchLine(plot, allFields);
  if (selection.empty()) return copy;
  if (!plots.IsSlot(plot) || !plots.HasPointArrays(plot)) return copy;
  const PlotRecord& r = plots.gPlotData(plot);
  const DataGrid& grid = plots.grdData(plot);
  const PointArrays& points = plots.Points(plot);
  // The point a selected row copies, 0 for none: only rows that plot a datum
  // are data (a row without one would paste back as a made-up orientation, a
  // direction as north), and an overlay's point is drawn by what it holds,
  // not by the set the plot's own points show.
  const auto copied = [&](int32_t row) -> int32_t {
    if (row < 1 || row >= grid.Rows()) return 0;
    const double k = GridNumber(grid, row, 0);
    if (!(k >= 1) || k > points.capacity()) return 0;
    const auto point = static_cast<int32_t>(k);
    if (!RowHoldsDatum(grid, row)) return 0;
    const bool held = point <= r.NumRows ? MainPointHoldsShownSet(r, points, point)
                                         : points.gDataDip(point) != kMissing;
    return held ? point : 0;
  };
  const auto writtenAs = [&](int32_t row, int32_t point) {
    return !allFields || point <= r.NumRows ? Written::kOwn
                                            : WrittenAs(r, points, grid, row, point);
  };
  // How the overlaid rows before the first of the plot's own points are
  // written, in their order: the copy is the plot's own from there on.
  std::vector<Written> overlaid;
  std::optional<Written> as;
  for (std::size_t i = 1; i < selection.size() && as != Written::kOwn; ++i) {
    const int32_t point = copied(selection[i]);
    if (point == 0) continue;
    const Written w = writtenAs(selection[i], point);
    if (point > r.NumRows) overlaid.push_back(w);
    if (!as || w == Written::kOwn) as = w;
  }
  if (!as) return copy;
  if (*as != Written::kOwn)
    copy.text = tag + FormatSwitchLine(DrawnDescription(r, *as == Written::kPlane), true);
  std::size_t next = 0;
  for (std::size_t i = 1; i < selection.size(); ++i) {
    const int32_t row = selection[i];
    const int32_t point = copied(row);
    if (point == 0) continue;
    ++copy.rows;
    const Written w = point <= r.NumRows       ? Written::kOwn
                      : next < overlaid.size() ? overlaid[next++]
                                               : writtenAs(row, point);
    if (w != *as) {
      ++copy.leftOut;
      continue;
    }
    if (!allFields) {
      copy.text += PlottedLine(grid, row, r.DataType);
    } else if (w == Written::kOwn) {
      AppendAllFields(copy.text, r, points, point);
    } else {
      const Degrees d = DrawnDegrees(grid, row, w == Written::kPlane);
      copy.text += Orientation(d.first, d.second, w == Written::kPlane ? kPlaneKind : kLineKind);
      AppendAppendedFields(copy.text, r, points, point);
    }
    copy.text += kCrLf;
  }
  return copy;
}

}  // namespace

std::string DataClipboardText(bool allFields) { return CopyOfSelection(allFields).text; }

void CopyDataToClipboard(bool allFields) {
  const ClipboardCopy copy = CopyOfSelection(allFields);
  if (Clipboard* clipboard = Platform().clipboard) clipboard->setText(copy.text);
  if (copy.leftOut > 0)
    ShowMessage(kVersionTitle,
                IntText(copy.leftOut) + " of the " + IntText(copy.rows) +
                    " selected points are overlaid data of another kind than the points copied "
                    "with them and have not been copied." +
                    kCrLf + "Select them on their own to copy all their fields.",
                MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace tv
