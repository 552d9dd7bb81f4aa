#include "data/LineParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "AppState.h"
#include "data/DataKinds.h"
#include "data/LineFields.h"
#include "data/PointArrays.h"
#include "geometry/Angles.h"
#include "geometry/Compass.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "geometry/TextFields.h"

namespace tv {

namespace {

constexpr const char* kParameterLine = "ERROR /: /parameter line";
constexpr const char* kCommentsLine = "ERROR 1: comments line";
constexpr const char* kNotDataLine = "ERROR 2: not data line";
constexpr const char* kTooFewItems = "ERROR 3: not enough items in each data line";
constexpr const char* kNotQuadrantData = "ERROR 4: not quadrant data";
constexpr const char* kNotOrientationData = "ERROR 5: not orientation data";
constexpr const char* kMissingData = "ERROR 6: missing data";
constexpr const char* kUnknownError = "ERROR 7: unknown error";
constexpr const char* kMissingAppendedLine = "ERROR A: missing Appended line data";
constexpr const char* kBadAppendedLine = "ERROR B: incorrect Appended line data";
constexpr const char* kMissingNumber = "ERROR 8: missing numeric data";
constexpr const char* kBadNumber = "ERROR 9: incorrect numeric data";
constexpr const char* kForeignDecimal = "ERROR D:";

// A conversion that cannot run at all (the platform's run-time error).
struct ConversionFailure : std::runtime_error {
  ConversionFailure() : std::runtime_error("conversion") {}
};

std::size_t LengthWithoutTrailingBlanks(const std::string& s) {
  std::size_t p = s.find_last_not_of(' ');
  return p == std::string::npos ? 0 : p + 1;
}

bool IsMarker(const std::string& s) { return s == kFailureMarkerText; }

const char* CheckCodeText(int16_t code) {
  switch (code) {
    case kNotQuadrant:
      return kNotQuadrantData;
    case kMissingField:
      return kMissingData;
    default:
      return kNotOrientationData;
  }
}

double Number(const std::string& s) { return ParseLocaleNumber(s, DecimalIsComma()); }

// Drops leading blanks in place (most fields have none).
void TrimLeadingBlanks(std::string& s) {
  const std::size_t p = s.find_first_not_of(' ');
  if (p == std::string::npos)
    s.clear();
  else if (p > 0)
    s.erase(0, p);
}

// Whether the text holds the foreign decimal separator and not the regional
// one: only then does the reading with either separator differ from the
// regional reading.
bool OnlyForeignSeparator(const std::string& s, bool comma) {
  const char foreign = comma ? '.' : ',', regional = comma ? ',' : '.';
  bool found = false;
  for (const char c : s) {
    if (c == regional) return false;
    found = found || c == foreign;
  }
  return found;
}

// The reading with either separator of a text whose regional reading is known.
// foreign: the text holds the foreign separator alone (making it regional
// changes it).
std::optional<double> EitherSeparator(const std::string& s, const std::optional<double>& regional,
                                      bool& foreign) {
  const bool comma = DecimalIsComma();
  foreign = OnlyForeignSeparator(s, comma);
  return foreign ? ReadLocaleNumber(s, comma) : regional;
}

// Whether a value that passed the number test reads, with either decimal
// separator, as a number of at most `limit` in magnitude. "1,2,3" passes the
// test as thousands-separated text but reads as no number at all.
bool WithinRange(const std::optional<double>& v, double limit) {
  return v && std::fabs(*v) <= limit;
}

// The numbers an entry check leaves its two texts reading as, regionally and
// with either separator alike.
struct EntryNumbers {
  double first = 0, second = 0;
};

bool CheckPlane(std::string& dip, std::string& azimuth, std::string& sense, int16_t planeConvention,
                int16_t quadrant, int16_t& code, EntryNumbers& numbers);
void CheckLine(std::string& plunge, std::string& trend, int16_t quadrant, int16_t& code,
               EntryNumbers& numbers);

// What a parse reads of the program besides the line: the current plot and
// the settings. ParseDataLine takes it from the program's state.
struct ParseContext {
  int16_t overlays = 0;           // the current plot's overlay count
  bool textMayBeMissing = false;  // the current plot carries an appended text
  bool convertDecimals = false;   // ConvertDecimals
};

ParseContext CurrentParseContext() {
  ParseContext c;
  const AppState& app = App();
  if (const PlotRecord* r = app.plots.CurrentRecord()) {
    c.overlays = r->Overlays(0, 0);
    c.textMayBeMissing = r->NonNumericAppended != kFalse16;
  }
  c.convertDecimals = app.settings.ConvertDecimals;
  return c;
}

// The fields of one line, read in place, and the column map that picks them.
class Fields {
 public:
  Fields(const std::vector<std::string_view>& texts, const ColumnMap& map)
      : texts_(texts), map_(map) {}
  // The field slot k names; a slot outside the fields reads as empty.
  std::string_view operator()(int slot) const {
    const int32_t c = SlotColumn(map_[static_cast<std::size_t>(slot)]);
    if (c < 0 || static_cast<std::size_t>(c) >= texts_.size()) return {};
    return texts_[static_cast<std::size_t>(c)];
  }
  bool SameColumn(int a, int b) const {
    return SlotColumn(map_[static_cast<std::size_t>(a)]) ==
           SlotColumn(map_[static_cast<std::size_t>(b)]);
  }

 private:
  const std::vector<std::string_view>& texts_;
  const ColumnMap& map_;
};

// The conventions a line is read under.
struct Reading {
  PrimaryDataType primaryType;
  SecondaryDataType secondaryType;
  int16_t planeConvention;
  int16_t quadrant;
};

// The primary plane in radians, for the lines within it.
struct PlaneRadians {
  double dip = 0, dipDirection = 0;
};

// Each step below returns false when it has ended the parse, the error text
// then in its place.

bool Fail(std::string& where, const char* text) {
  where = text;
  return false;
}

// Stops the parse at an entry check's failure.
bool Checked(std::string& dip, int16_t code) {
  return code == kEntryValid || Fail(dip, CheckCodeText(code));
}

// One azimuth, a direction such as of a rose datum.
bool ConvertDirection(const Fields& f, ParsedLine& out, int16_t quadrant) {
  out.azimuth = f(kAzimuthSlot);
  if (quadrant != 0) {
    std::string converted;
    QuadrantToAzimuthText(out.azimuth, converted);
    out.azimuth = converted;
    if (IsMarker(converted)) return Fail(out.dip, kNotQuadrantData);
  }
  const std::optional<double> direction = ReadLocaleNumber(out.azimuth, DecimalIsComma());
  if (!direction || *direction < 0 || *direction > 360) return Fail(out.dip, kNotOrientationData);
  out.dip = "0";
  out.dipNumber.Keep(out.dip, 0.0);
  out.azimuthNumber.Keep(out.azimuth, direction);
  return true;
}

bool ConvertPrimaryPlane(const Fields& f, ParsedLine& out, const Reading& how,
                         PlaneRadians& plane) {
  std::string dip(f(kDipSlot)), azimuth(f(kAzimuthSlot)), sense;
  // A sense in the dip's own column is split off by the check.
  if (HasSense(how.planeConvention) && !f.SameColumn(kSenseSlot, kDipSlot)) sense = f(kSenseSlot);
  int16_t code = kEntryValid;
  EntryNumbers numbers;
  if (!CheckPlane(dip, azimuth, sense, how.planeConvention, how.quadrant, code, numbers))
    throw ConversionFailure();
  out.dip = dip;
  out.azimuth = azimuth;
  if (!Checked(out.dip, code)) return false;
  plane.dip = DegToRad(numbers.first);
  plane.dipDirection = DegToRad(numbers.second);
  if (plane.dip == kFailedParse || plane.dipDirection == kFailedParse)
    return Fail(out.dip, kNotOrientationData);
  out.dipNumber.Keep(out.dip, numbers.first);
  out.azimuthNumber.Keep(out.azimuth, numbers.second);
  return true;
}

// A line from two slots into plunge and trend; its error goes to the dip.
bool ConvertLine(const Fields& f, int plungeSlot, int trendSlot, std::string& plunge,
                 std::string& trend, int16_t quadrant, std::string& dip, EntryNumbers& numbers) {
  plunge = f(plungeSlot);
  trend = f(trendSlot);
  int16_t code = kEntryValid;
  CheckLine(plunge, trend, quadrant, code, numbers);
  return Checked(dip, code);
}

bool ConvertPrimary(const Fields& f, ParsedLine& out, const Reading& how,
                    const ParseContext& context, PlaneRadians& plane) {
  // Directions loaded into a plot with overlays join them as lines.
  if (how.primaryType == PrimaryDataType::kDirections && context.overlays == 0)
    return ConvertDirection(f, out, how.quadrant);
  if (how.primaryType == PrimaryDataType::kPlanes) return ConvertPrimaryPlane(f, out, how, plane);
  EntryNumbers numbers;
  if (!ConvertLine(f, kDipSlot, kAzimuthSlot, out.dip, out.azimuth, how.quadrant, out.dip, numbers))
    return false;
  out.dipNumber.Keep(out.dip, numbers.first);
  out.azimuthNumber.Keep(out.azimuth, numbers.second);
  return true;
}

// The line of a pitch (with its sense) or a hade in the primary plane, in
// degrees. A hade that is no number leaves the secondary values as they are.
bool ConvertLineInPlane(const Fields& f, ParsedLine& out, SecondaryDataType secondaryType,
                        const PlaneRadians& plane) {
  double plunge = 0, trend = 0;
  if (secondaryType == SecondaryDataType::kPitch) {
    std::string pitch(f(kSecondAzimuthSlot)), sense;
    if (f.SameColumn(kSecondAzimuthSlot, kSecondSenseSlot)) {
      SplitValueAndSense(pitch, sense);
      if (IsMarker(sense)) return Fail(out.dip, kNotOrientationData);
    } else {
      sense = f(kSecondSenseSlot);
    }
    if (pitch.empty() || sense.empty()) return Fail(out.dip, kMissingData);
    const double angle = DegToRadText(pitch);
    if (angle == kFailedParse) return Fail(out.dip, kNotOrientationData);
    if (!PitchToLine(plane.dip, plane.dipDirection, angle, sense, plunge, trend))
      throw ConversionFailure();
  } else {
    const std::string_view hade = f(kSecondAzimuthSlot);
    if (!IsNumeric(hade)) return true;
    const double angle = DegToRadText(hade);
    if (angle == kFailedParse) return Fail(out.dip, kNotOrientationData);
    if (!HadeToLine(plane.dip, plane.dipDirection, angle, plunge, trend)) throw ConversionFailure();
  }
  out.secondDip = GeneralNumber(RadToDeg(plunge));
  out.secondAzimuth = GeneralNumber(RadToDeg(trend));
  return true;
}

bool ConvertSecondaryPlane(const Fields& f, ParsedLine& out, const Reading& how) {
  std::string sense;
  if (HasSense(how.planeConvention) && !f.SameColumn(kSecondSenseSlot, kSecondDipSlot))
    sense = f(kSecondSenseSlot);
  out.secondDip = f(kSecondDipSlot);
  out.secondAzimuth = f(kSecondAzimuthSlot);
  int16_t code = kEntryValid;
  if (!CheckPlaneEntry(out.secondDip, out.secondAzimuth, sense, how.planeConvention, how.quadrant,
                       code))
    throw ConversionFailure();
  return Checked(out.dip, code);
}

// The line of a trend in the primary plane: its plunge follows from the plane;
// the downward end of the line is the one kept.
bool ConvertTrendInPlane(const Fields& f, ParsedLine& out, int16_t quadrant,
                         const PlaneRadians& plane) {
  std::string plunge = "0";
  out.secondAzimuth = f(kSecondAzimuthSlot);
  int16_t code = kEntryValid;
  CheckLineEntry(plunge, out.secondAzimuth, quadrant, code);
  if (!Checked(out.dip, code)) return false;
  const double trendDeg = Number(out.secondAzimuth);
  if (std::fabs(Number(out.dip)) == 90) {
    out.secondDip = "90";
  } else {
    const double trend = DegToRadText(out.secondAzimuth);
    if (trend == kFailedParse) return Fail(out.dip, kNotOrientationData);
    double p = PlungeOfTrendInPlane(plane.dip, plane.dipDirection, trend);
    // A coded plunge beyond a right angle: the line plunges the other way.
    if (std::fabs(p) > kHalfPi) {
      p = (p < 0 ? -1 : 1) * (std::fabs(p) - kHalfPi);
      out.secondAzimuth = GeneralNumber(NormaliseDegrees(std::fabs(trendDeg) + 180));
    }
    out.secondDip = GeneralNumber(RadToDeg(p));
  }
  out.secondAzimuth = GeneralNumber(std::fabs(Number(out.secondAzimuth)));
  return true;
}

// The two fields of a secondary orientation or an appended line that the
// program writes for a point without one: the missing value in both.
bool MissingPair(const Fields& f, int first, int second) {
  auto missing = [](std::string_view text) {
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    return text.substr(0, text.find_last_not_of(' ') + 1) == "-9999";
  };
  return missing(f(first)) && missing(f(second));
}

bool ConvertSecondary(const Fields& f, ParsedLine& out, const Reading& how,
                      const PlaneRadians& plane) {
  if ((how.secondaryType == SecondaryDataType::kLine ||
       how.secondaryType == SecondaryDataType::kPlane) &&
      MissingPair(f, kSecondDipSlot, kSecondAzimuthSlot)) {
    out.secondDip = out.secondAzimuth = "-9999";
    return true;
  }
  switch (how.secondaryType) {
    case SecondaryDataType::kPitch:
    case SecondaryDataType::kHade:
      return ConvertLineInPlane(f, out, how.secondaryType, plane);
    case SecondaryDataType::kLine: {
      EntryNumbers numbers;
      return ConvertLine(f, kSecondDipSlot, kSecondAzimuthSlot, out.secondDip, out.secondAzimuth,
                         how.quadrant, out.dip, numbers);
    }
    case SecondaryDataType::kPlane:
      return ConvertSecondaryPlane(f, out, how);
    case SecondaryDataType::kTrend:
      return ConvertTrendInPlane(f, out, how.quadrant, plane);
    default:
      return true;  // none
  }
}

void ReadAppendedLine(const Fields& f, ParsedLine& out, int16_t quadrant) {
  if (out.appLinePlunge != "TRUE") return;
  // Read as the point without a line that it was written from, without a word.
  if (MissingPair(f, kLinePlungeSlot, kLineTrendSlot)) {
    out.appLinePlunge = IntText(kNoLinePlunge);
    out.appLineTrend = "0";
    return;
  }
  out.appLinePlunge = f(kLinePlungeSlot);
  out.appLineTrend = f(kLineTrendSlot);
  int16_t code = kEntryValid;
  CheckLineEntry(out.appLinePlunge, out.appLineTrend, quadrant, code);
  if (code == kMissingField)
    Fail(out.appLinePlunge, kMissingAppendedLine);
  else if (code != kEntryValid)
    Fail(out.appLinePlunge, kBadAppendedLine);
}

// A missing or unreadable number is marked and the line's text still read.
void ReadAppendedNumber(const Fields& f, ParsedLine& out, bool convertDecimals) {
  if (out.appNumber != "TRUE") return;
  std::string value(f(kNumberSlot));
  TrimLeadingBlanks(value);
  if (value.empty()) {
    out.appNumber = kMissingNumber;
    return;
  }
  const std::optional<double> regional = ParseRegional(value);
  if (!regional) {
    out.appNumber = kBadNumber;
    return;
  }
  // Unless it holds the foreign separator alone, the text stays as it is and
  // reads with either separator as it reads regionally.
  if (!OnlyForeignSeparator(value, DecimalIsComma())) {
    out.appNumber = value;
    out.appNumberValue.Keep(out.appNumber, regional);
    return;
  }
  const bool comma = value.find(',') != std::string::npos;
  const bool period = value.find('.') != std::string::npos;
  if (comma || period) {
    if (convertDecimals) {
      UseRegionalSeparator(value, DecimalIsComma());
    } else if ((DecimalIsComma() && !comma) || (!DecimalIsComma() && comma && !period)) {
      // Only the foreign separator: the loader asks what to do with it.
      value = kForeignDecimal + value;
    }
  }
  out.appNumber = value;
}

void ReadAppendedText(const Fields& f, ParsedLine& out, bool convertDecimals) {
  if (out.appText != "TRUE") return;
  std::string value(f(kTextSlot));
  TrimLeadingBlanks(value);
  if (convertDecimals && value.find_first_of(",.") != std::string::npos && IsNumeric(value))
    UseRegionalSeparator(value, DecimalIsComma());
  out.appText = value;
}

// Converts the fields picked by the map, step by step; the first error that
// ends the parse stops it.
void Convert(const Fields& f, ParsedLine& out, const Reading& how, const ParseContext& context) {
  PlaneRadians plane;
  if (!ConvertPrimary(f, out, how, context, plane)) return;
  if (!ConvertSecondary(f, out, how, plane)) return;
  // A missing or faulty appended line is marked; the number and the text of
  // the line are still read, so that a point saved without its line keeps them.
  ReadAppendedLine(f, out, how.quadrant);
  ReadAppendedNumber(f, out, context.convertDecimals);
  ReadAppendedText(f, out, context.convertDecimals);
}

// How a line is classified before it is split; false with the error text (or
// the empty fields of a blank line) in `out` when it holds no measurement.
bool HoldsMeasurement(std::string_view text, ParsedLine& out) {
  if (text.empty()) {
    out.dip.clear();
    out.azimuth.clear();
    return false;
  }
  if (text[0] == '/') return Fail(out.dip, kParameterLine);
  if (text[0] == ';' || text[0] == '*') return Fail(out.dip, kCommentsLine);
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Fail(out.dip, kNotDataLine);
  return true;
}

// Fields 1.. of a line, cut at the delimiters; field 0 stays empty, so that a
// slot holding 0 reads an empty text. False when the line has too few fields,
// unless only its last one, an appended text the plot may lack, is missing.
bool SplitFields(std::string_view text, int16_t itemCount, const std::string& delimiters,
                 bool textMayBeMissing, std::vector<std::string_view>& fields) {
  const int32_t wanted = itemCount < 0 ? 0 : itemCount;
  fields.resize(static_cast<std::size_t>(wanted) + 1);
  const int32_t read = CutLineFields(text, wanted, delimiters, fields.data());
  fields.resize(static_cast<std::size_t>(read) + 1);
  fields[0] = {};
  return read == wanted || (read == wanted - 1 && textMayBeMissing);
}

}  // namespace

void ParseDataLine(const std::string& line, ParsedLine& out, int16_t itemCount,
                   PrimaryDataType primaryType, SecondaryDataType secondaryType,
                   int16_t planeConvention, int16_t linesTrendFirst, int16_t quadrant,
                   ColumnMap& columnMap, const std::string& delimiters) {
  (void)linesTrendFirst;
  const ParseContext context = CurrentParseContext();
  const Reading how{primaryType, secondaryType, planeConvention, quadrant};
  // One line at a time: the fields keep their storage from line to line. They
  // view the line, or the texts of a pre-split line.
  thread_local std::vector<std::string_view> texts;
  thread_local std::vector<std::string> preSplit;
  if (itemCount == kPreSplitFields) {
    preSplit.clear();
    preSplit.reserve(kColumnSlots);
    for (int k = 0; k < kColumnSlots; ++k) {
      preSplit.push_back(columnMap[static_cast<std::size_t>(k)].text());
      columnMap[static_cast<std::size_t>(k)] = Tagged(static_cast<int16_t>(k));
    }
    texts.assign(preSplit.begin(), preSplit.end());
  } else {
    // The line without its leading and trailing blanks, read in place.
    std::string_view text(line.data(), LengthWithoutTrailingBlanks(line));
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    if (!HoldsMeasurement(text, out)) return;
    try {
      if (!SplitFields(text, itemCount, delimiters, context.textMayBeMissing, texts)) {
        out.dip = kTooFewItems;
        return;
      }
    } catch (const std::exception&) {
      out.dip = kUnknownError;
      return;
    }
  }

  try {
    Convert(Fields(texts, columnMap), out, how, context);
  } catch (const std::exception&) {
    out.dip = kUnknownError;
  }
}

bool CheckPlaneEntry(std::string& dip, std::string& azimuth, std::string& sense,
                     int16_t planeConvention, int16_t quadrant, int16_t& code) {
  EntryNumbers numbers;
  return CheckPlane(dip, azimuth, sense, planeConvention, quadrant, code, numbers);
}

void CheckLineEntry(std::string& plunge, std::string& trend, int16_t quadrant, int16_t& code) {
  EntryNumbers numbers;
  CheckLine(plunge, trend, quadrant, code, numbers);
}

namespace {

// Each number is read once: a text read again only after it has changed.
bool CheckPlane(std::string& dip, std::string& azimuth, std::string& sense, int16_t planeConvention,
                int16_t quadrant, int16_t& code, EntryNumbers& numbers) {
  TrimLeadingBlanks(dip);
  TrimLeadingBlanks(azimuth);
  if (dip.empty() || azimuth.empty()) {
    code = kMissingField;
    return true;
  }
  const bool withSense = HasSense(planeConvention);

  if (withSense && !(!sense.empty() && IsCompassText(sense))) {
    std::string split;
    SplitValueAndSense(dip, split);
    if (!split.empty()) {
      if (IsMarker(split)) {
        code = kBadSense;
        return true;
      }
      if (!IsNumeric(dip)) {
        code = kNotOrientation;
        return true;
      }
      sense = split;
    } else {
      // Nothing to split off: the dip is no number, or the sense is missing or
      // not a compass name.
      code = !IsNumeric(dip) ? kNotOrientation : (sense.empty() ? kMissingField : kBadSense);
      return true;
    }
  }

  if (quadrant != 0) {
    std::string converted;
    QuadrantToAzimuthText(azimuth, converted);
    if (IsMarker(converted)) {
      code = kNotQuadrant;
      return true;
    }
    azimuth = converted;
  }

  if (IsRightHandRule(planeConvention)) {
    std::string dipDir;
    if (!StrikeRHToDipDirText(azimuth, dipDir)) return false;
    azimuth = dipDir;
  } else if (withSense) {
    std::string dipDir = azimuth;
    if (!StrikeSenseToDipDir(azimuth, sense, dipDir)) return false;
    if (IsMarker(sense) || IsMarker(dipDir)) {
      code = kBadSense;
      return true;
    }
    azimuth = dipDir;
  }

  std::optional<double> dipRegional = ParseRegional(dip);
  if (!withSense && !dipRegional) {
    std::string split;
    SplitValueAndSense(dip, split);
    if (IsMarker(split)) {
      code = kNotOrientation;
      return true;
    }
    dipRegional = ParseRegional(dip);
    if (!dipRegional) {
      code = kNotOrientation;
      return true;
    }
    sense = split;
  }

  // A dip beside a sense of its own column is read here for the first time.
  const std::optional<double> azimuthRegional = ParseRegional(azimuth);
  if (!dipRegional || !azimuthRegional) {
    code = kNotOrientation;
    return true;
  }
  bool dipForeign = false, azimuthForeign = false;
  const std::optional<double> dipValue = EitherSeparator(dip, dipRegional, dipForeign);
  const std::optional<double> azimuthValue =
      EitherSeparator(azimuth, azimuthRegional, azimuthForeign);
  if (!WithinRange(dipValue, 90) || !WithinRange(azimuthValue, 360)) {
    code = kNotOrientation;
    return true;
  }
  // Read with either separator above; everything after reads the regional one,
  // which gives the same numbers for the texts made regional.
  if (dipForeign) UseRegionalSeparator(dip, DecimalIsComma());
  if (azimuthForeign) UseRegionalSeparator(azimuth, DecimalIsComma());
  numbers = {*dipValue, *azimuthValue};
  return true;
}

void CheckLine(std::string& plunge, std::string& trend, int16_t quadrant, int16_t& code,
               EntryNumbers& numbers) {
  code = kEntryValid;
  TrimLeadingBlanks(plunge);
  TrimLeadingBlanks(trend);
  if (plunge.empty() || trend.empty()) {
    code = kMissingField;
    return;
  }
  if (quadrant != 0) {
    std::string converted;
    QuadrantToAzimuthText(trend, converted);
    if (IsMarker(converted)) {
      code = kNotQuadrant;
      return;
    }
    trend = converted;
  }
  std::optional<double> plungeRegional = ParseRegional(plunge);
  if (!plungeRegional) {
    std::string sense;
    SplitValueAndSense(plunge, sense);
    plungeRegional = ParseRegional(plunge);
    if (!plungeRegional) {
      code = kNotOrientation;
      return;
    }
  }
  const std::optional<double> trendRegional = ParseRegional(trend);
  if (!trendRegional) {
    code = kNotOrientation;
    return;
  }
  bool plungeForeign = false, trendForeign = false;
  const std::optional<double> plungeValue = EitherSeparator(plunge, plungeRegional, plungeForeign);
  const std::optional<double> trendValue = EitherSeparator(trend, trendRegional, trendForeign);
  if (!WithinRange(plungeValue, 90) || !WithinRange(trendValue, 360)) {
    code = kNotOrientation;
    return;
  }
  if (plungeForeign) UseRegionalSeparator(plunge, DecimalIsComma());
  if (trendForeign) UseRegionalSeparator(trend, DecimalIsComma());
  numbers = {*plungeValue, *trendValue};
}

}  // namespace

}  // namespace tv
