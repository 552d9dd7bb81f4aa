#include "data/PointStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "AppState.h"
#include "Hooks.h"
#include "data/AppendedValues.h"
#include "data/ClassAssignment.h"
#include "data/DataKinds.h"
#include "data/FastLines.h"
#include "data/PointArrays.h"
#include "data/ProgressBar.h"
#include "data/ShownPoints.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"
#include "geometry/TextFields.h"
#include "platform/MessageBoxes.h"

namespace tv {

namespace {

bool StartsWithE(const std::string& s) { return !s.empty() && s[0] == 'E'; }

// An appended input the parse did not reach still holds its entry marker.
bool NotReached(const std::string& s) { return std::string_view(s) == "TRUE"; }

// Whether the data carry an appended value (its text is not the marker).
bool Carried(const std::string& s) { return std::string_view(s) != kNotCarried; }

// The symbol code of a symbol-table row: colour index, shape and size as two
// digits each ("00" for an entry written directly: this runs for every point).
struct SymbolCodeText {
  char text[24];
  std::size_t size = 0;
  std::string_view view() const { return {text, size}; }
};

void AppendTwoDigits(SymbolCodeText& code, int16_t v) {
  if (v >= 0 && v <= 99) {
    code.text[code.size++] = static_cast<char>('0' + v / 10);
    code.text[code.size++] = static_cast<char>('0' + v % 10);
    return;
  }
  // Entries beyond two digits are written whole (at most "-32768").
  for (char c : FormatNumber(v, "00")) code.text[code.size++] = c;
}

// The symbol mode of the plot's last overlay, or -1 without overlays.
int16_t LastOverlayMode(const PlotRecord& r) {
  const int16_t k = r.Overlays(0, 0);
  if (k < 1 || k > kMaxOverlays) return -1;
  return r.Overlays(k, 1);
}

int32_t RoundedDegrees(const std::optional<double>& value) {
  return RoundToInt32(value.value_or(0)).value_or(0);
}

int32_t RoundedPlain(const std::string& s) { return RoundToInt32(Val(s)).value_or(0); }

// Whether a number is whole and written with all its digits, so that its text
// reads back as the number itself (not -0, which reads back as 0).
bool WholeAsWritten(double v) {
  return std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v));
}

constexpr DataGrid::PointCells kInvalidCells{9999, 9999, -9999.0f, 0.0f};

// A grid row's cells for a plunge and azimuth in degrees (nothing: the text did
// not read as a number), projected under a plot type.
DataGrid::PointCells GridCells(const std::optional<double>& plunge,
                               const std::optional<double>& azimuth, PlotType plotType) {
  const double p = plunge ? DegToRad(*plunge) : kFailedParse;
  const double a = azimuth ? DegToRad(*azimuth) : kFailedParse;
  const float pf = static_cast<float>(p);
  const float af = static_cast<float>(a);
  int16_t x = 0, y = 0;
  if (p == kFailedParse || a == kFailedParse || !ProjectPoint(Projection(plotType), pf, af, x, y))
    return kInvalidCells;
  return {x, y, pf, af};
}

// The pole, in degrees, of the plane (dip, azimuth) as a load reads it.
void PoleDegrees(double dip, double azimuth, double& plunge, double& trend) {
  plunge = 90 - std::fabs(dip);
  trend = azimuth >= 180 ? azimuth - 180 : azimuth + 180;
}

// Writes a row's cells, adding (and numbering) rows up to it.
void PutGridRow(DataGrid& grid, int32_t row, const DataGrid::PointCells& cells) {
  if (row < 1) return;
  if (row == grid.Rows()) {  // the next row, as a load adds them
    grid.AppendPointRows(&cells, 1);
    return;
  }
  if (row > grid.Rows()) grid.NumberRows(grid.Rows(), row);
  grid.SetPointCells(row, cells);
}

// An entry of a plot's found values that holds no value yet.
bool Unfilled(const Tagged& t) { return t.isEmpty() || (t.isText() && t.str().empty()); }

// Adds a value to row `kind` of the plot's found values, into its first free
// entry, unless an entry already holds it. The list is the count: it is the
// plot's own, kept with the plot and its file.
template <typename Same>
void NoteFoundValue(PlotRecord& r, int kind, Tagged value, Same same) {
  int32_t free = -1;
  for (int32_t k = 0; k < kFoundValues && free < 0; ++k)
    if (Unfilled(r.FoundTypes(kind, k))) free = k;
  if (free < 0) return;
  for (int32_t k = 0; k < kFoundValues; ++k) {
    const Tagged& t = r.FoundTypes(kind, k);
    if (!Unfilled(t) && same(t)) return;
  }
  r.FoundTypes(kind, free) = std::move(value);
}

// Widens the plot's appended ranges and found values with point `row`.
void ScanPoint(PlotRecord& r, const PointArrays& points, int32_t row) {
  if (r.NumericAppended != kFalse16 && points.appNumCapacity() >= row &&
      points.gAppNumValue(row) != kMissing) {
    const float v = points.gAppNumValue(row);
    if (v < r.AppendedRange(0, 0)) r.AppendedRange(0, 0) = v;
    if (v > r.AppendedRange(0, 1)) r.AppendedRange(0, 1) = v;
    NoteFoundValue(r, 0, Tagged(v),
                   [v](const Tagged& t) { return t.number() == std::optional<double>(v); });
  }

  if (r.NonNumericAppended != kFalse16 && points.appTextCapacity() >= row &&
      !points.gAppNonNumValue(row).empty()) {
    const std::string& text = points.gAppNonNumValue(row);
    if (IsNumeric(text)) {
      const double v = ParseLocaleNumber(text, DecimalIsComma());
      if (v < r.AppendedRange(1, 0)) r.AppendedRange(1, 0) = v;
      if (v > r.AppendedRange(1, 1)) r.AppendedRange(1, 1) = v;
    }
    NoteFoundValue(r, 1, Tagged(text), [&text](const Tagged& t) {
      return t.isText() && EqualIgnoringCase(t.str(), text);
    });
  }
}

// The ranges and found values a scan of many points gives, kept apart from the
// record while it runs and the same as ScanPoint leaves them in it from a new
// scan: a plot of many points holds few distinct values.
class FoundValuesScan {
 public:
  FoundValuesScan(const PlotRecord& r, const PointArrays& points)
      : points_(points),
        withNumbers_(r.NumericAppended != kFalse16),
        withTexts_(r.NonNumericAppended != kFalse16),
        comma_(DecimalIsComma()) {}

  void Take(int32_t i) {
    if (withNumbers_ && points_.appNumCapacity() >= i && points_.gAppNumValue(i) != kMissing) {
      const float v = points_.gAppNumValue(i);
      Widen(0, v);
      if (numberCount_ < kFoundValues &&
          std::find(foundNumbers_, foundNumbers_ + numberCount_, v) == foundNumbers_ + numberCount_)
        foundNumbers_[numberCount_++] = v;
    }
    if (!withTexts_ || points_.appTextCapacity() < i) return;
    const std::string& text = points_.gAppNonNumValue(i);
    if (text.empty() || Seen(text)) return;
    if (IsNumeric(text)) Widen(1, ParseLocaleNumber(text, comma_));
    if (foundTexts_.size() < static_cast<std::size_t>(kFoundValues) &&
        std::none_of(foundTexts_.begin(), foundTexts_.end(),
                     [&text](const std::string* t) { return EqualIgnoringCase(*t, text); }))
      foundTexts_.push_back(&text);
  }

  // Into a record whose found values were reset.
  void Into(PlotRecord& r) const {
    for (int kind = 0; kind < 2; ++kind) {
      r.AppendedRange(kind, 0) = low_[kind];
      r.AppendedRange(kind, 1) = high_[kind];
    }
    for (int32_t k = 0; k < numberCount_; ++k) r.FoundTypes(0, k) = Tagged(foundNumbers_[k]);
    for (std::size_t k = 0; k < foundTexts_.size(); ++k)
      r.FoundTypes(1, static_cast<long long>(k)) = Tagged(*foundTexts_[k]);
  }

 private:
  void Widen(int kind, double v) {
    if (v < low_[kind]) low_[kind] = v;
    if (v > high_[kind]) high_[kind] = v;
  }
  // Whether the same text was taken lately, which gave all a text can; a plot
  // holds few distinct texts. The text is noted as taken.
  bool Seen(const std::string& text) {
    for (const std::string* s : seen_)
      if (s && s->size() == text.size() && (*s)[0] == text[0] && *s == text) return true;
    seen_[nextSeen_] = &text;
    nextSeen_ = (nextSeen_ + 1) % seen_.size();
    return false;
  }

  const PointArrays& points_;
  bool withNumbers_, withTexts_, comma_;
  double low_[2] = {kNotComputedHigh, kNotComputedHigh};
  double high_[2] = {kNotComputedLow, kNotComputedLow};
  float foundNumbers_[kFoundValues] = {};
  int32_t numberCount_ = 0;
  std::vector<const std::string*> foundTexts_;
  std::array<const std::string*, 16> seen_{};
  std::size_t nextSeen_ = 0;
};

// Each main point a plot counts (it holds the set the plot shows), in order.
template <typename Each>
void ForEachCountedPoint(const PlotRecord& r, const PointArrays& points, Each each) {
  const int32_t last = std::min(r.NumRows, points.capacity());
  for (int32_t i = 1; i <= last; ++i)
    if (MainPointHoldsShownSet(r, points, i)) each(i);
}

// Point i's appended number onto `values`, where it has one.
void TakeNumber(const PointArrays& points, int32_t i, std::vector<double>& values) {
  if (points.appNumCapacity() >= i && points.gAppNumValue(i) != kMissing)
    values.push_back(points.gAppNumValue(i));
}

// The symbol-table row of a point: the plot's own pair (down and up), the axis
// label pair, or the overlay's row.
int SymbolRow(const PlotRecord& record, int16_t lastMode, bool upward) {
  const int16_t overlays = lastMode < 0 ? int16_t{0} : record.Overlays(0, 0);
  if (overlays == 0) {
    if (record.AxisLabel.empty()) return upward ? 1 : 0;
    return upward && record.DataType == DataType::kPolarLines ? 20 : 19;
  }
  const int m = lastMode == 3 && upward ? overlays + 1 : overlays;
  return m % 7 + 2;
}

// Rewrites an orientation as its pole: the texts GeneralNumber and
// FormatNumber(.., "000") write, and the numbers they read as. Whole degrees,
// the usual case, are written and not read back. The same turns a line into
// the plane it is the pole of.
void TurnToPole(std::string& dipText, std::string& azimuthText, std::optional<double>& dip,
                std::optional<double>& azimuth) {
  double poleDip = 0, poleAzimuth = 0;
  PoleDegrees(*dip, *azimuth, poleDip, poleAzimuth);
  if (WholeAsWritten(poleDip)) {
    WriteWholeNumber(dipText, poleDip, 1);
    dip = poleDip;
  } else {
    dipText = GeneralNumber(poleDip);
    dip = ParseRegional(dipText);
  }
  if (WholeAsWritten(poleAzimuth)) {
    WriteWholeNumber(azimuthText, poleAzimuth, 3);
    azimuth = poleAzimuth;
  } else {
    azimuthText = FormatNumber(poleAzimuth, "000");
    azimuth = ParseRegional(azimuthText);
  }
}

// An orientation made the other kind, as it is drawn: a plane as its pole, a
// line as the plane it is the pole of. Invalid texts, and the mark of a
// missing orientation, are left as they are: nothing is made of a value the
// point lacks.
void TurnToOtherKind(std::string& dipText, std::string& azimuthText, bool line,
                     CarriedNumber* dipNumber, CarriedNumber* azimuthNumber) {
  if (StartsWithE(dipText) || dipText.empty() || azimuthText.empty()) return;
  std::optional<double> dip =
      dipNumber ? dipNumber->Read(dipText) : ReadLocaleNumber(dipText, DecimalIsComma());
  std::optional<double> azimuth = azimuthNumber ? azimuthNumber->Read(azimuthText)
                                                : ReadLocaleNumber(azimuthText, DecimalIsComma());
  if (!dip || !azimuth || *dip == kMissing || *azimuth == kMissing) return;
  // A line pointing up is the same line pointing down the other way.
  if (line && *dip < 0) {
    dip = -*dip;
    azimuth = *azimuth >= 180 ? *azimuth - 180 : *azimuth + 180;
  }
  TurnToPole(dipText, azimuthText, dip, azimuth);
  if (dipNumber) dipNumber->Keep(dipText, dip);
  if (azimuthNumber) azimuthNumber->Keep(azimuthText, azimuth);
}

// Makes a point read under its own description one of the plot's main points:
// what the plot holds, in the form it holds it. A plane joining lines becomes
// its pole and a line joining planes the plane it is the pole of, as they were
// drawn before they were stored so. In a plot that shows its secondary data
// the point is drawn by its secondary orientation, made the plot's kind the
// same way; one without is stored with its primary orientation alone, never
// given a copy of it, and is not drawn. Elsewhere a secondary orientation of
// the other kind, or one the plot has no place for, is left out.
void JoinMainPoints(const PlotRecord& record, ParsedLine& values, PrimaryDataType& primaryType,
                    SecondaryDataType& secondaryType, bool plotSecondary) {
  const bool secondaryShown = plotSecondary &&
                              record.SecondaryDataType != SecondaryDataType::kNone &&
                              PlanesOrLines(primaryType);
  const SecondaryDataType shownKind = record.SecondaryDataType == SecondaryDataType::kPlane
                                          ? SecondaryDataType::kPlane
                                          : SecondaryDataType::kLine;
  if (secondaryShown && SecondaryKindsDiffer(record.SecondaryDataType, secondaryType)) {
    TurnToOtherKind(values.secondDip, values.secondAzimuth,
                    secondaryType != SecondaryDataType::kPlane, nullptr, nullptr);
    secondaryType = shownKind;
  } else if (secondaryType != SecondaryDataType::kNone &&
             (record.SecondaryDataType == SecondaryDataType::kNone ||
              SecondaryKindsDiffer(record.SecondaryDataType, secondaryType))) {
    secondaryType = SecondaryDataType::kNone;
    values.secondDip.clear();
    values.secondAzimuth.clear();
  }
  if (JoinsAsRead(record, primaryType)) return;
  const bool line = primaryType == PrimaryDataType::kLines;
  primaryType = record.PrimaryDataType;
  TurnToOtherKind(values.dip, values.azimuth, line, &values.dipNumber, &values.azimuthNumber);
}

// Where point i goes: the plot, its arrays and grid, and what the store reads
// of the program (the symbol table).
struct PointTarget {
  PointArrays& points;
  PlotRecord& record;
  DataGrid& grid;
  const Table2<int16_t>& symbols;
};

// A point joining the main data of a classified plot is drawn in its class
// from the first, as the plot will draw it when it is replotted.
void TakeClass(int32_t first, int32_t last, PointTarget t) {
  if (t.record.ClassifMode == ClassifMode::kNotClassified) return;
  AssignPointClasses(t.record.ClassifMode, t.record, t.points, t.symbols, DecimalIsComma(), first,
                     last);
}

// Writes point i of the plot, whose arrays already hold it. Each number is read
// once: a text made regional reads as the value its check read.
void WritePoint(int32_t i, PointTarget t, ParsedLine& values, PrimaryDataType primaryType,
                SecondaryDataType secondaryType, bool plotSecondary, bool& badAppendedLine,
                bool& badAppendedNumber) {
  PointArrays& points = t.points;
  PlotRecord& record = t.record;
  const bool withSecondary = secondaryType != SecondaryDataType::kNone;
  const bool withLine = Carried(values.appLinePlunge);
  const bool withNumber = Carried(values.appNumber);
  const bool withText = Carried(values.appText);
  points.gPointGridRow(i) = i;

  if (StartsWithE(values.dip) || values.dip.empty() || values.azimuth.empty()) {
    points.gDataDip(i) = kMissing;
    PutGridRow(t.grid, i, kInvalidCells);
    return;
  }

  // The checks accept either decimal separator; the pole and the grid read the
  // regional one only, so "45,5" under a period would plot as 455.
  const bool comma = DecimalIsComma();
  std::optional<double> dip = values.dipNumber.Read(values.dip);
  std::optional<double> azimuth = values.azimuthNumber.Read(values.azimuth);
  points.gDataDip(i) = RoundedDegrees(dip);
  points.gDataAz(i) = RoundedDegrees(azimuth);
  UseRegionalSeparator(values.dip, comma);
  UseRegionalSeparator(values.azimuth, comma);
  if (withSecondary) {
    const std::optional<double> secondDip = ReadLocaleNumber(values.secondDip, comma);
    const std::optional<double> secondAzimuth = ReadLocaleNumber(values.secondAzimuth, comma);
    // A point given without a secondary orientation keeps none.
    if (!values.secondDip.empty() || !values.secondAzimuth.empty()) {
      points.gSecDip(i) = RoundedDegrees(secondDip);
      points.gSecAz(i) = RoundedDegrees(secondAzimuth);
    }
    UseRegionalSeparator(values.secondDip, comma);
    UseRegionalSeparator(values.secondAzimuth, comma);
    // A point written without its secondary orientation has none to plot.
    if (points.gSecDip(i) == kMissing || points.gSecAz(i) == kMissing) {
      points.gSecDip(i) = points.gSecAz(i) = kMissing;
      values.secondDip.clear();
      values.secondAzimuth.clear();
    }
    if (plotSecondary) dip = secondDip, azimuth = secondAzimuth;
  }
  // dip and azimuth: the plotted texts read with the regional separator.
  bool regional = true;
  if (plotSecondary) {
    values.dip = values.secondDip;
    values.azimuth = values.secondAzimuth;
    if (!withSecondary) {
      dip = ParseRegional(values.dip);
      azimuth = ParseRegional(values.azimuth);
      regional = false;
    }
  }

  // Planes being plotted, and points joining overlays drawn as great circles
  // (0) or points (1), are held as poles.
  const int16_t lastMode = LastOverlayMode(record);
  // A point whose set shown has no orientation keeps an invalid row.
  const bool shown = !values.dip.empty() && !values.azimuth.empty();
  if (shown && HeldAsPole(record, primaryType, secondaryType, plotSecondary)) {
    if (dip && azimuth) {
      TurnToPole(values.dip, values.azimuth, dip, azimuth);
      regional = true;
    }
  }

  const double plotted =
      regional ? (values.dip.empty() ? 0 : dip.value_or(0)) : ParseLocaleNumber(values.dip, comma);
  // "-0": a horizontal line written as pointing up (a T axis) stays so.
  const bool upward = std::signbit(plotted);
  SymbolCodeText code;
  const int symbolRow = SymbolRow(record, lastMode, upward);
  for (int k = 0; k < 3; ++k) AppendTwoDigits(code, t.symbols(symbolRow, k));
  points.SetSymbolCodes(i, i, points.UseSymbol(code.view(), 2));

  // A value not reached keeps the no-value AppendPoints gave it.
  if (withLine && !NotReached(values.appLinePlunge)) {
    if (StartsWithE(values.appLinePlunge)) {
      badAppendedLine = true;
      points.gAppLineDip(i) = kNoLinePlunge;
    } else {
      points.gAppLineDip(i) = RoundedPlain(values.appLinePlunge);
    }
    points.gAppLineAz(i) = RoundedPlain(values.appLineTrend);
  }
  if (withNumber && !NotReached(values.appNumber)) {
    if (StartsWithE(values.appNumber)) {
      badAppendedNumber = true;
      points.gAppNumValue(i) = kMissing;
    } else {
      points.gAppNumValue(i) = static_cast<float>(
          values.appNumber.empty() ? 0 : values.appNumberValue.Read(values.appNumber).value_or(0));
    }
  }
  if (withText && !NotReached(values.appText)) points.gAppNonNumValue(i) = values.appText;

  // Only points the plot draws and counts give it their values: an overlay's
  // are drawn but not counted, and no save keeps their values.
  if (shown && (withNumber || withText) && !StartsWithE(values.appNumber) &&
      record.Overlays(0, 0) == 0)
    ScanPoint(record, points, i);

  if (StartsWithE(values.dip) || values.dip.empty() || values.azimuth.empty())
    PutGridRow(t.grid, i, kInvalidCells);
  else
    PutGridRow(t.grid, i, GridCells(dip, azimuth, record.PlotType));
  TakeClass(i, i, t);
}

// Writes points first.. of a fast run, whose arrays already hold them.
void WriteFastRun(int32_t first, const FastPoint* run, int32_t count, PointTarget t) {
  PointArrays& points = t.points;
  PlotRecord& record = t.record;
  const bool withNumber = record.NumericAppended != kFalse16;
  const bool counted = record.Overlays(0, 0) == 0;  // not an overlay's
  const int16_t lastMode = LastOverlayMode(record);
  int32_t upward = 0;
  for (int32_t k = 0; k < count; ++k) upward += run[k].upward ? 1 : 0;
  // Both symbols of every point of the run share one of two texts.
  uint32_t codes[2] = {0, 0};
  for (const bool up : {false, true}) {
    const int32_t uses = up ? upward : count - upward;
    if (uses == 0) continue;
    SymbolCodeText code;
    const int symbolRow = SymbolRow(record, lastMode, up);
    for (int k = 0; k < 3; ++k) AppendTwoDigits(code, t.symbols(symbolRow, k));
    codes[up ? 1 : 0] = points.UseSymbol(code.view(), 2 * static_cast<uint32_t>(uses));
  }
  for (int32_t k = 0; k < count; ++k) {
    const int32_t i = first + k;
    const FastPoint& p = run[k];
    points.gPointGridRow(i) = i;
    points.gDataDip(i) = p.dip;
    points.gDataAz(i) = p.azimuth;
    points.SetSymbolCodes(i, i, codes[p.upward ? 1 : 0]);
    if (withNumber) {
      points.gAppNumValue(i) = p.number;
      if (counted) ScanPoint(record, points, i);
    }
  }
  DataGrid& grid = t.grid;
  int32_t k = 0;
  if (first > grid.Rows()) grid.NumberRows(grid.Rows(), first - 1);
  for (; k < count && first + k < grid.Rows(); ++k) grid.SetPointCells(first + k, run[k].cells);
  if (k < count) {
    std::vector<DataGrid::PointCells> cells;
    cells.reserve(static_cast<std::size_t>(count - k));
    for (; k < count; ++k) cells.push_back(run[k].cells);
    grid.AppendPointRows(cells.data(), static_cast<int32_t>(cells.size()));
  }
  TakeClass(first, first + count - 1, t);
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

std::string SymbolCodeOfRow(const Table2<int16_t>& symbols, int row) {
  if (!symbols.contains(row, 2)) return {};
  SymbolCodeText code;
  for (int k = 0; k < 3; ++k) AppendTwoDigits(code, symbols(row, k));
  return std::string(code.view());
}

PointFields CarriedFields(const PlotRecord& record) {
  return {record.SecondaryDataType != SecondaryDataType::kNone, record.LineAppended != kFalse16,
          record.NumericAppended != kFalse16, record.NonNumericAppended != kFalse16};
}

int32_t AppendPoints(const PlotRecord& record, PointArrays& points, int32_t row, int32_t count,
                     PointFields also) {
  // Points are added after those the arrays hold, never beyond them.
  if (row < 0 || row > points.capacity() || count < 1 || row >= kMaxPointCapacity) return 0;
  const PointFields fields = CarriedFields(record) | also;
  // Where each array beside the main ones ends now: what it did not hold
  // before is without a value, earlier points included.
  const int32_t held[] = {points.secCapacity(), points.appLineCapacity(), points.appNumCapacity(),
                          points.appTextCapacity()};
  int32_t last = static_cast<int32_t>(
      std::min<long long>(static_cast<long long>(row) + count, kMaxPointCapacity + 1LL));
  // When the arrays cannot grow for all, one point, as a store of one point at
  // a time grows them, to fail at the same point.
  if (!points.grow(last, fields)) {
    last = row + 1;
    if (!points.grow(last, fields)) return 0;
  }
  const int32_t first = row + 1;
  auto mark = [&](int32_t before, PointFields only) {
    points.markMissing(std::min(first, before + 1), last, only);
  };
  if (fields.secondary) mark(held[0], {true, false, false, false});
  if (fields.line) mark(held[1], {false, true, false, false});
  if (fields.number) mark(held[2], {false, false, true, false});
  if (fields.text) mark(held[3], {false, false, false, true});
  return last - row;
}

void StoreDataPoint(int32_t& row, ParsedLine& values, PrimaryDataType& primaryType,
                    SecondaryDataType& secondaryType, bool plotSecondary, bool& outOfMemory,
                    bool& badAppendedLine, bool& badAppendedNumber) {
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

  // A point holds every value the plot carries, as a loaded one does: a value
  // its data lack is stored as a loaded line without it gives it.
  if (record.LineAppended != kFalse16 && !Carried(values.appLinePlunge)) {
    values.appLinePlunge = "TRUE";
    values.appLineTrend.clear();
  }
  if (record.NumericAppended != kFalse16 && !Carried(values.appNumber)) values.appNumber = "TRUE";
  if (record.NonNumericAppended != kFalse16 && !Carried(values.appText)) values.appText = "TRUE";
  // A point joins the main points unless the plot has overlays: it joins the
  // last, which holds what it draws.
  const bool joinsMain = record.Overlays(0, 0) == 0;
  if (joinsMain) JoinMainPoints(record, values, primaryType, secondaryType, plotSecondary);
  // The point's own fields beside the plot's: a secondary orientation joining
  // an overlay of a plot without one is kept for the plotting.
  const PointFields own{secondaryType != SecondaryDataType::kNone, Carried(values.appLinePlunge),
                        Carried(values.appNumber), Carried(values.appText)};
  if (AppendPoints(record, points, row, 1, own) != 1) {
    record.PointArraysFull = kTrue16;
    outOfMemory = true;
    return;
  }
  const int32_t i = row + 1;

  // Anything that runs out of memory from here on leaves the point unstored.
  try {
    const PointTarget target{points, record, store.grdData(plot), app.settings.SymbolArray};
    WritePoint(i, target, values, primaryType, secondaryType, plotSecondary, badAppendedLine,
               badAppendedNumber);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
    return;
  } catch (const std::length_error&) {
    outOfMemory = true;
    return;
  }
  // An overlay is drawn as its file shows it; a secondary of the other kind is
  // not kept to be taken for the plot's own.
  if (!joinsMain && SecondaryKindsDiffer(record.SecondaryDataType, secondaryType) &&
      points.secCapacity() >= i)
    points.gSecDip(i) = points.gSecAz(i) = kMissing;
  row = i;
}

bool HoldsPoints(int32_t plot) {
  const PlotStore& store = App().plots;
  if (!store.IsSlot(plot)) return false;
  const PlotRecord& r = store.gPlotData(plot);
  if (r.NumData > 0 || r.NumAllRows > r.NumRows) return true;
  if (!store.HasPointArrays(plot)) return false;
  const PointArrays& points = store.Points(plot);
  const int32_t rows = std::min(r.NumRows, points.capacity());
  for (int32_t i = 1; i <= rows; ++i)
    if (points.gDataDip(i) != kMissing) return true;
  return false;
}

bool ExchangeSets(ParsedLine& values, PrimaryDataType& primaryType,
                  SecondaryDataType& secondaryType) {
  if (values.secondDip.empty() || values.secondAzimuth.empty() ||
      values.secondDip == IntText(kMissing))
    return false;
  std::swap(values.dip, values.secondDip);
  std::swap(values.azimuth, values.secondAzimuth);
  values.dipNumber = CarriedNumber();
  values.azimuthNumber = CarriedNumber();
  ExchangeKinds(primaryType, secondaryType);
  return true;
}

void ExchangeKinds(PrimaryDataType& primaryType, SecondaryDataType& secondaryType) {
  const PrimaryDataType wasPrimary = primaryType;
  primaryType = secondaryType == SecondaryDataType::kPlane ? PrimaryDataType::kPlanes
                                                           : PrimaryDataType::kLines;
  secondaryType =
      wasPrimary == PrimaryDataType::kPlanes ? SecondaryDataType::kPlane : SecondaryDataType::kLine;
}

bool SecondaryKindsDiffer(SecondaryDataType a, SecondaryDataType b) {
  if (a == SecondaryDataType::kNone || b == SecondaryDataType::kNone) return false;
  return (a == SecondaryDataType::kPlane) != (b == SecondaryDataType::kPlane);
}

bool JoinsAsRead(const PlotRecord& record, PrimaryDataType primaryType) {
  return !PlanesOrLines(record.PrimaryDataType) || !PlanesOrLines(primaryType) ||
         record.PrimaryDataType == primaryType;
}

bool HeldAsPole(const PlotRecord& record, PrimaryDataType primaryType,
                SecondaryDataType secondaryType, bool plotSecondary) {
  const int16_t lastMode = LastOverlayMode(record);
  return (secondaryType == SecondaryDataType::kPlane && plotSecondary) ||
         (primaryType == PrimaryDataType::kPlanes && !plotSecondary) ||
         (lastMode >= 0 && lastMode < 2);
}

void StoreFastPoints(int32_t& row, const FastPoint* run, int32_t count, bool& outOfMemory) {
  outOfMemory = false;
  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  if (!store.IsSlot(plot) || !store.HasPointArrays(plot) || row < 0 || count < 0 ||
      static_cast<long long>(row) + count > INT32_MAX) {
    outOfMemory = count > 0;
    return;
  }
  PointArrays& points = store.Points(plot);
  PlotRecord& record = store.gPlotData(plot);
  int32_t done = 0;
  while (done < count) {
    const int32_t take = AppendPoints(record, points, row, count - done);
    if (take == 0) {
      record.PointArraysFull = kTrue16;
      outOfMemory = true;
      return;
    }
    try {
      const PointTarget target{points, record, store.grdData(plot), app.settings.SymbolArray};
      WriteFastRun(row + 1, run + done, take, target);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
      return;
    } catch (const std::length_error&) {
      outOfMemory = true;
      return;
    }
    row += take;
    done += take;
  }
}

void AddDataGridRow(DataGrid& grid, int32_t row, const std::string& plunge,
                    const std::string& azimuth) {
  const PlotRecord* current = App().plots.CurrentRecord();
  AddDataGridRow(grid, row, plunge, azimuth, current ? current->PlotType : PlotType::kEqualArea);
}

void AddDataGridRow(DataGrid& grid, int32_t row, const std::string& plunge,
                    const std::string& azimuth, PlotType plotType) {
  if (row < 1) return;
  if (StartsWithE(plunge) || plunge.empty() || azimuth.empty())
    PutGridRow(grid, row, kInvalidCells);
  else
    PutGridRow(grid, row, GridCells(ParseRegional(plunge), ParseRegional(azimuth), plotType));
}

std::optional<DataGrid::PointCells> StoredPointCells(int32_t first, int32_t second, bool asPole,
                                                     PlotType plotType) {
  double plunge = first, azimuth = second;
  if (asPole) PoleDegrees(first, second, plunge, azimuth);
  const DataGrid::PointCells cells = GridCells(plunge, azimuth, plotType);
  if (cells.x == kInvalidCells.x && cells.plunge == kInvalidCells.plunge) return std::nullopt;
  return cells;
}

void SortDataGrid(DataGrid& grid, int32_t lastRow) {
  const PlotRecord* current = App().plots.CurrentRecord();
  hook::ShowInfoLine(SortWaitMessage(current ? current->NumRows : 0));
  // A sort of many rows shows how far it has got.
  constexpr int32_t kShownFromRows = 1 << 17;
  constexpr int64_t kSteps = 100;
  const bool shown = std::min(grid.Rows() - 1, lastRow) >= kShownFromRows;
  DataGrid::SortProgress reported;
  std::optional<ProgressBar> bar;
  if (shown) {
    bar.emplace(0, kSteps, 0);
    reported = [&bar](int64_t done, int64_t all) {
      bar->Show(static_cast<int32_t>(done * kSteps / all));
    };
  }
  grid.SortFirstRows(lastRow, reported);
}

void ScanAppendedValues(int32_t row) {
  PlotStore& store = App().plots;
  const int32_t plot = store.gCurrentPlot;
  if (row == 0) {
    ResetFoundAppendedValues(plot);
    return;
  }
  if (row < 0 || !store.IsSlot(plot) || !store.HasPointArrays(plot)) return;
  ScanPoint(store.gPlotData(plot), store.Points(plot), row);
}

std::vector<double> CountedNumbers(const PlotRecord& record, const PointArrays& points) {
  std::vector<double> values;
  if (record.NumericAppended == kFalse16) return values;
  values.reserve(static_cast<std::size_t>(std::max(record.NumData, 0)));
  ForEachCountedPoint(record, points, [&](int32_t i) { TakeNumber(points, i, values); });
  return values;
}

void TakeAppendedFigures(int32_t plot) {
  PlotStore& store = App().plots;
  if (!store.IsSlot(plot) || !store.HasPointArrays(plot)) return;
  PlotRecord& r = store.gPlotData(plot);
  const bool numbers = r.NumericAppended != kFalse16;
  if (!numbers && r.NonNumericAppended == kFalse16) return;
  const PointArrays& points = store.Points(plot);
  FoundValuesScan scan(r, points);
  // The numbers as CountedNumbers gives them, in the same pass.
  std::vector<double> counted;
  if (numbers) counted.reserve(static_cast<std::size_t>(std::max(r.NumData, 0)));
  ForEachCountedPoint(r, points, [&](int32_t i) {
    scan.Take(i);
    if (numbers) TakeNumber(points, i, counted);
  });
  ResetFoundAppendedValues(plot);
  scan.Into(r);
  if (numbers && r.NumData > 0) {
    const MeanAndDeviation spread = SampleStatistics(counted);
    r.AppendedMean = spread.mean;
    r.AppendedStdDev = spread.deviation;
  }
}

}  // namespace tv
