#include "editing/DataClipboard.h"

#include <cstdint>
#include <vector>

#include "AppState.h"
#include "data/DataKinds.h"
#include "data/FormatSwitches.h"
#include "data/PlotStore.h"
#include "data/ShownPoints.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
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
  auto regional = [](const std::string& text) { return ParseLocaleNumber(text, DecimalIsComma()); };
  double plunge = static_cast<float>(grid.NumberOr(row, 3, regional));
  double azimuth = static_cast<float>(grid.NumberOr(row, 4, regional));
  if (dataType == DataType::kPlanes) {
    double dip = 0, dipDir = 0;
    PoleToPlane(plunge, azimuth, dip, dipDir);
    plunge = dip;
    azimuth = dipDir;
  }
  const std::string first = RadToDegIntText(Tagged(plunge)).value_or("0");
  const std::string second = RadToDegIntText(Tagged(azimuth)).value_or("0");
  // Planes (1) write as the plane kind, lines of either type (2, 3) as lines.
  return OrientationText(first, kTab, second, Code(dataType), 1, DecimalIsComma());
}

std::string AllFieldsLine(const PlotStore& plots, const PlotRecord& r, int32_t plot,
                          int32_t point) {
  const PointArrays& p = plots.Points(plot);
  // Primary types 1..3 are the measurement kinds 0..2.
  std::string line = Orientation(p.gDataDip(point), p.gDataAz(point), Code(r.PrimaryDataType) - 1);
  const bool hasSecondary = point <= p.secCapacity();
  if (r.SecondaryDataType > SecondaryDataType::kNone) {
    const int kind = r.SecondaryDataType == SecondaryDataType::kPlane ? kPlaneKind : kLineKind;
    line += kTab;
    line += hasSecondary ? Orientation(p.gSecDip(point), p.gSecAz(point), kind)
                         : Orientation(kMissing, kMissing, kind);
  }
  // An array that never grew this far holds the missing value.
  if (r.LineAppended != kFalse16) {
    const bool held = point <= p.appLineCapacity();
    line += kTab + Orientation(held ? p.gAppLineDip(point) : kMissing,
                               held ? p.gAppLineAz(point) : kMissing, kLineKind);
  }
  if (r.NumericAppended != kFalse16)
    line +=
        kTab + SingleText(point <= p.appNumCapacity() ? p.gAppNumValue(point) : float{kMissing});
  if (r.NonNumericAppended != kFalse16)
    line += kTab + (point <= p.appTextCapacity() ? OneField(p.gAppNonNumValue(point)) : "");
  return line;
}

}  // namespace

std::string DataClipboardText(bool allFields) {
  const AppState& app = App();
  const PlotStore& plots = app.plots;
  const std::vector<int32_t>& selection = app.edit.gSelection;
  const int32_t plot = selection.empty() ? 0 : selection[0];
  std::string text = std::string(";") + kVersionTitle + kCrLf + FormatSwitchLine(plot, allFields);
  if (selection.empty()) return text;
  if (!plots.IsSlot(plot) || !plots.HasPointArrays(plot)) return text;
  const PlotRecord& r = plots.gPlotData(plot);
  const DataGrid& grid = plots.grdData(plot);
  const PointArrays& points = plots.Points(plot);
  for (std::size_t i = 1; i < selection.size(); ++i) {
    const int32_t row = selection[i];
    if (row < 1 || row >= grid.Rows()) continue;
    // Only rows that plot a datum are data: a row without one would paste back
    // as a made-up orientation (a direction as north).
    const double k = GridNumber(grid, row, 0);
    if (!(k >= 1) || k > points.capacity()) continue;
    const auto point = static_cast<int32_t>(k);
    if (!RowHoldsDatum(grid, row)) continue;
    // An overlay's point is drawn by what it holds, not by the set the
    // plot's own points show.
    const bool held = point <= r.NumRows ? MainPointHoldsShownSet(r, points, point)
                                         : points.gDataDip(point) != kMissing;
    if (!held) continue;
    text +=
        (allFields ? AllFieldsLine(plots, r, plot, point) : PlottedLine(grid, row, r.DataType)) +
        kCrLf;
  }
  return text;
}

void CopyDataToClipboard(bool allFields) {
  const std::string text = DataClipboardText(allFields);
  if (Clipboard* clipboard = Platform().clipboard) clipboard->setText(text);
}

}  // namespace tv
