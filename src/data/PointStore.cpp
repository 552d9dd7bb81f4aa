#include "data/PointStore.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "data/AppendedValues.h"
#include "data/DataKinds.h"
#include "data/PlotSlots.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "geometry/TextFields.h"
#include "AppState.h"
#include "Hooks.h"
#include "geometry/Projection.h"

namespace tv {

namespace {

constexpr int32_t kMissingValue = -9999;
constexpr int32_t kBadLineMarker = -99;

bool StartsWithE(const std::string& s) { return !s.empty() && s[0] == 'E'; }

// An appended input the parse did not reach still holds its entry marker.
bool NotReached(const std::string& s) { return s == "TRUE"; }

// "00" for a symbol-table entry, written directly: this runs for every point.
std::string TwoDigits(int16_t v) {
  if (v >= 0 && v <= 99)
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  return FormatNumber(v, "00");
}

std::string SymbolCode(const Table2<int16_t>& symbols, int row) {
  return TwoDigits(symbols(row, 0)) + TwoDigits(symbols(row, 1)) + TwoDigits(symbols(row, 2));
}

// The symbol mode of the plot's last overlay, or -1 without overlays.
int16_t LastOverlayMode(const PlotRecord& r) {
  const int16_t k = r.Overlays(0, 0);
  if (k < 1 || k > kMaxOverlays) return -1;
  return r.Overlays(k, 1);
}

int32_t RoundedDegrees(const std::string& s) {
  return RoundToInt32(ParseLocaleNumber(s, DecimalIsComma())).value_or(0);
}

int32_t RoundedPlain(const std::string& s) { return RoundToInt32(Val(s)).value_or(0); }

void InvalidRow(DataGrid& grid, int32_t row) {
  grid.SetTextMatrix(row, 1, "9999");
  grid.SetTextMatrix(row, 2, "9999");
  grid.SetTextMatrix(row, 3, "-9999");
  grid.SetTextMatrix(row, 4, "0");
}

// The running counts of the found appended values of the plot being loaded.
struct FoundCounts {
  int32_t& numbers;
  int32_t& texts;
};

// Widens the plot's appended ranges and found values with point `row`.
void ScanPoint(PlotRecord& r, const PointArrays& points, FoundCounts found, int32_t row) {
  if (r.NumericAppended != kFalse16 && points.appNumCapacity() >= row &&
      points.gAppNumValue(row) != static_cast<float>(kMissingValue)) {
    const float v = points.gAppNumValue(row);
    if (v < r.AppendedRange(0, 0)) r.AppendedRange(0, 0) = v;
    if (v > r.AppendedRange(0, 1)) r.AppendedRange(0, 1) = v;
    int32_t& count = found.numbers;
    if (count >= 0 && count < kFoundValues) {
      bool known = false;
      for (int32_t k = 0; k < count && !known; ++k)
        known = r.FoundTypes(0, k).number() == std::optional<double>(v);
      if (!known) r.FoundTypes(0, count++) = Tagged(v);
    }
  }

  if (r.NonNumericAppended != kFalse16 && points.appTextCapacity() >= row &&
      !points.gAppNonNumValue(row).empty()) {
    const std::string& text = points.gAppNonNumValue(row);
    if (IsNumeric(text)) {
      const double v = ParseLocaleNumber(text, DecimalIsComma());
      if (v < r.AppendedRange(1, 0)) r.AppendedRange(1, 0) = v;
      if (v > r.AppendedRange(1, 1)) r.AppendedRange(1, 1) = v;
    }
    int32_t& count = found.texts;
    if (count >= 0 && count < kFoundValues) {
      bool known = false;
      for (int32_t k = 0; k < count && !known; ++k) {
        const Tagged& t = r.FoundTypes(1, k);
        known = t.isText() && EqualIgnoringCase(t.str(), text);
      }
      if (!known) r.FoundTypes(1, count++) = Tagged(text);
    }
  }
}

// The symbol-table row of a point: the plot's own pair (down and up), the axis
// label pair, or the overlay's row.
int SymbolRow(const PlotRecord& record, int16_t lastMode, bool upward) {
  const int16_t overlays = lastMode < 0 ? 0 : record.Overlays(0, 0);
  if (overlays == 0) {
    if (record.AxisLabel.empty()) return upward ? 1 : 0;
    return upward && record.DataType == kPlotPolarLines ? 20 : 19;
  }
  const int m = lastMode == 3 && upward ? overlays + 1 : overlays;
  return m % 7 + 2;
}

// Where point i goes: the plot, its arrays and grid, and what the store reads
// of the program (the symbol table).
struct PointTarget {
  PointArrays& points;
  PlotRecord& record;
  DataGrid& grid;
  const Table2<int16_t>& symbols;
  FoundCounts found;
};

// Writes point i of the plot, whose arrays already hold it.
void WritePoint(int32_t i, PointTarget t, ParsedLine& values, int16_t primaryType,
                int16_t secondaryType, bool plotSecondary, bool& badAppendedLine,
                bool& badAppendedNumber) {
  PointArrays& points = t.points;
  PlotRecord& record = t.record;
  const bool withSecondary = secondaryType != kNoSecondary;
  const bool withLine = values.appLinePlunge != kNotCarried;
  const bool withNumber = values.appNumber != kNotCarried;
  const bool withText = values.appText != kNotCarried;
  points.gPointGridRow(i) = i;

  if (StartsWithE(values.dip) || values.dip.empty() || values.azimuth.empty()) {
    points.gDataDip(i) = kMissingValue;
    AddDataGridRow(t.grid, i, values.dip, values.azimuth, record.PlotType);
    return;
  }

  points.gDataDip(i) = RoundedDegrees(values.dip);
  points.gDataAz(i) = RoundedDegrees(values.azimuth);
  if (withSecondary) {
    points.gSecDip(i) = RoundedDegrees(values.secondDip);
    points.gSecAz(i) = RoundedDegrees(values.secondAzimuth);
  }

  // The checks accept either decimal separator; the pole and the grid read the
  // regional one only, so "45,5" under a period would plot as 455.
  const bool comma = DecimalIsComma();
  UseRegionalSeparator(values.dip, comma);
  UseRegionalSeparator(values.azimuth, comma);
  if (withSecondary) {
    UseRegionalSeparator(values.secondDip, comma);
    UseRegionalSeparator(values.secondAzimuth, comma);
  }

  if (plotSecondary) {
    values.dip = values.secondDip;
    values.azimuth = values.secondAzimuth;
  }

  // Planes being plotted, and points joining overlays drawn as great circles
  // (0) or points (1), are held as poles.
  const int16_t lastMode = LastOverlayMode(record);
  const bool keepAsPlotted = !(secondaryType == kSecondaryPlane && plotSecondary) &&
                             !(primaryType == kPrimaryPlanes && !plotSecondary) &&
                             (lastMode < 0 || lastMode >= 2);
  if (!keepAsPlotted) {
    std::string plunge, trend;
    if (PlaneToPoleText(values.dip, values.azimuth, plunge, trend)) {
      values.dip = plunge;
      values.azimuth = trend;
    }
  }

  const bool upward = ParseLocaleNumber(values.dip, DecimalIsComma()) < 0;
  const std::string code = SymbolCode(t.symbols, SymbolRow(record, lastMode, upward));
  points.gPointSymbol(i) = code;
  points.gPointBaseSymbol(i) = code;

  if (withLine) {
    if (StartsWithE(values.appLinePlunge) || NotReached(values.appLinePlunge)) {
      badAppendedLine = StartsWithE(values.appLinePlunge);
      points.gAppLineDip(i) = kBadLineMarker;
    } else {
      points.gAppLineDip(i) = RoundedPlain(values.appLinePlunge);
    }
    points.gAppLineAz(i) = RoundedPlain(values.appLineTrend);
  }
  if (withNumber) {
    if (StartsWithE(values.appNumber)) {
      badAppendedNumber = true;
      points.gAppNumValue(i) = static_cast<float>(kMissingValue);
    } else if (NotReached(values.appNumber)) {
      points.gAppNumValue(i) = static_cast<float>(kMissingValue);
    } else {
      points.gAppNumValue(i) =
          static_cast<float>(ParseLocaleNumber(values.appNumber, DecimalIsComma()));
    }
  }
  if (withText) points.gAppNonNumValue(i) = NotReached(values.appText) ? "" : values.appText;

  if ((withNumber || withText) && !StartsWithE(values.appNumber)) ScanPoint(record, points, t.found, i);

  AddDataGridRow(t.grid, i, values.dip, values.azimuth, record.PlotType);
}

}  // namespace

std::string SortWaitMessage(int32_t numRows) {
  std::string text = "Please wait - sorting data ";
  if (numRows > 15000)
    text += "    [Be very patient - it may take a very long time to sort this large data set]";
  else if (numRows > 10000)
    text += "    [Be patient - it may take a long time to sort this large data set]";
  else if (numRows > 5000)
    text += "    [Be patient - it may take several mins to sort this large data set]";
  return text;
}

void StoreDataPoint(int32_t& row, ParsedLine& values, int16_t& primaryType, int16_t& secondaryType,
                    bool plotSecondary, bool& outOfMemory, bool& badAppendedLine,
                    bool& badAppendedNumber) {
  outOfMemory = false;
  badAppendedLine = false;
  badAppendedNumber = false;

  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  if (!store.IsSlot(plot) || !store.HasPointArrays(plot) || row < 0) {
    outOfMemory = true;
    return;
  }
  PointArrays& points = store.Points(plot);
  PlotRecord& record = store.gPlotData(plot);

  const bool withSecondary = secondaryType != 0;
  const bool withLine = values.appLinePlunge != kNotCarried;
  const bool withNumber = values.appNumber != kNotCarried;
  const bool withText = values.appText != kNotCarried;

  if (withSecondary && points.secCapacity() < points.capacity() &&
      !points.growSecondary(points.capacity())) {
    outOfMemory = true;
    return;
  }
  if (static_cast<long long>(row) + 1 > points.capacity()) {
    int16_t flag = withSecondary ? kTrue16 : kFalse16;
    EnsurePointArrays(flag, 0);
    if (flag != kFalse16 || static_cast<long long>(row) + 1 > points.capacity()) {
      outOfMemory = true;
      return;
    }
  }
  const int32_t i = row + 1;
  if (withLine && points.appLineCapacity() < i) EnsureAuxPointArrays(0);
  if (withNumber && points.appNumCapacity() < i) EnsureAuxPointArrays(1);
  if (withText && points.appTextCapacity() < i) EnsureAuxPointArrays(2);
  if ((withSecondary && points.secCapacity() < i) || (withLine && points.appLineCapacity() < i) ||
      (withNumber && points.appNumCapacity() < i) || (withText && points.appTextCapacity() < i)) {
    outOfMemory = true;
    return;
  }

  // Anything that runs out of memory from here on leaves the point unstored.
  try {
    const PointTarget target{points, record, store.grdData(plot), app.settings.SymbolArray,
                             {store.gFoundNumberCount, store.gFoundTextCount}};
    WritePoint(i, target, values, primaryType, secondaryType, plotSecondary, badAppendedLine,
               badAppendedNumber);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
    return;
  } catch (const std::length_error&) {
    outOfMemory = true;
    return;
  }
  row = i;
}

void AddDataGridRow(DataGrid& grid, int32_t row, const std::string& plunge,
                    const std::string& azimuth) {
  const PlotRecord* current = App().plots.CurrentRecord();
  AddDataGridRow(grid, row, plunge, azimuth, current ? current->PlotType : kEqualAreaNet);
}

void AddDataGridRow(DataGrid& grid, int32_t row, const std::string& plunge,
                    const std::string& azimuth, int16_t plotType) {
  if (row < 1) return;
  if (row >= grid.Rows()) {
    const int32_t first = grid.Rows();
    grid.SetRows(row + 1);
    for (int32_t r = first; r <= row; ++r) grid.SetTextMatrix(r, 0, IntText(r));
  }
  if (StartsWithE(plunge) || plunge.empty() || azimuth.empty()) {
    InvalidRow(grid, row);
    return;
  }
  const double p = DegToRadText(plunge);
  const double a = DegToRadText(azimuth);
  const float pf = static_cast<float>(p);
  const float af = static_cast<float>(a);
  int16_t x = 0, y = 0;
  if (p == kFailedParse || a == kFailedParse || !ProjectPoint(plotType, pf, af, x, y)) {
    InvalidRow(grid, row);
    return;
  }
  grid.SetTextMatrix(row, 1, IntText(x));
  grid.SetTextMatrix(row, 2, IntText(y));
  grid.SetTextMatrix(row, 3, SingleText(pf));
  grid.SetTextMatrix(row, 4, SingleText(af));
}

void SortDataGrid(DataGrid& grid) {
  const PlotRecord* current = App().plots.CurrentRecord();
  ShowInfoLine(SortWaitMessage(current ? current->NumRows : 0));
  grid.SortRows();
}

void ScanAppendedValues(int32_t row) {
  PlotStore& store = App().plots;
  const int32_t plot = store.gCurrentPlot;
  if (row == 0) {
    ResetFoundAppendedValues(plot);
    return;
  }
  if (row < 0 || !store.IsSlot(plot) || !store.HasPointArrays(plot)) return;
  ScanPoint(store.gPlotData(plot), store.Points(plot),
            {store.gFoundNumberCount, store.gFoundTextCount}, row);
}

}  // namespace tv
