#include "data/LineParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "data/DataKinds.h"
#include "data/LineFields.h"
#include "geometry/Angles.h"
#include "geometry/Compass.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "geometry/TextFields.h"
#include "AppState.h"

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

// Whether a value that passed the number test reads, with either decimal
// separator, as a number of at most `limit` in magnitude. "1,2,3" passes the
// test as thousands-separated text but reads as no number at all.
bool WithinRange(const std::string& s, double limit) {
  const std::optional<double> v = ReadLocaleNumber(s, DecimalIsComma());
  return v && std::fabs(*v) <= limit;
}


// What a parse reads of the program besides the line: the current plot and
// the settings. ParseDataLine takes it from the program's state.
struct ParseContext {
  int16_t overlays = 0;             // the current plot's overlay count
  bool textMayBeMissing = false;    // the current plot carries an appended text
  bool convertDecimals = false;     // ConvertDecimals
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

// The fields of one line and the column map that picks them.
class Fields {
 public:
  Fields(std::vector<std::string>& texts, const ColumnMap& map) : texts_(texts), map_(map) {}
  // The field slot k names; a slot outside the fields reads as empty.
  const std::string& operator()(int slot) const {
    static const std::string kEmpty;
    const int32_t c = SlotColumn(map_[static_cast<std::size_t>(slot)]);
    if (c < 0 || static_cast<std::size_t>(c) >= texts_.size()) return kEmpty;
    return texts_[static_cast<std::size_t>(c)];
  }
  bool SameColumn(int a, int b) const {
    return SlotColumn(map_[static_cast<std::size_t>(a)]) ==
           SlotColumn(map_[static_cast<std::size_t>(b)]);
  }

 private:
  const std::vector<std::string>& texts_;
  const ColumnMap& map_;
};

// The conventions a line is read under.
struct Reading {
  int16_t primaryType;
  int16_t secondaryType;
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
  return true;
}

bool ConvertPrimaryPlane(const Fields& f, ParsedLine& out, const Reading& how,
                         PlaneRadians& plane) {
  std::string dip = f(kDipSlot), azimuth = f(kAzimuthSlot), sense;
  // A sense in the dip's own column is split off by the check.
  if (HasSense(how.planeConvention) && !f.SameColumn(kSenseSlot, kDipSlot)) sense = f(kSenseSlot);
  int16_t code = kEntryValid;
  if (!CheckPlaneEntry(dip, azimuth, sense, how.planeConvention, how.quadrant, code))
    throw ConversionFailure();
  out.dip = dip;
  out.azimuth = azimuth;
  if (!Checked(out.dip, code)) return false;
  plane.dip = DegToRadText(dip);
  plane.dipDirection = DegToRadText(azimuth);
  if (plane.dip == kFailedParse || plane.dipDirection == kFailedParse)
    return Fail(out.dip, kNotOrientationData);
  return true;
}

// A line from two slots into plunge and trend; its error goes to the dip.
bool ConvertLine(const Fields& f, int plungeSlot, int trendSlot, std::string& plunge,
                 std::string& trend, int16_t quadrant, std::string& dip) {
  plunge = f(plungeSlot);
  trend = f(trendSlot);
  int16_t code = kEntryValid;
  CheckLineEntry(plunge, trend, quadrant, code);
  return Checked(dip, code);
}

bool ConvertPrimary(const Fields& f, ParsedLine& out, const Reading& how,
                    const ParseContext& context, PlaneRadians& plane) {
  // Directions loaded into a plot with overlays join them as lines.
  if (how.primaryType == kPrimaryDirections && context.overlays == 0)
    return ConvertDirection(f, out, how.quadrant);
  if (how.primaryType == kPrimaryPlanes) return ConvertPrimaryPlane(f, out, how, plane);
  return ConvertLine(f, kDipSlot, kAzimuthSlot, out.dip, out.azimuth, how.quadrant, out.dip);
}

// The line of a pitch (with its sense) or a hade in the primary plane, in
// degrees. A hade that is no number leaves the secondary values as they are.
bool ConvertLineInPlane(const Fields& f, ParsedLine& out, int16_t secondaryType,
                        const PlaneRadians& plane) {
  double plunge = 0, trend = 0;
  if (secondaryType == kSecondaryPitch) {
    std::string pitch = f(kSecondAzimuthSlot), sense;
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
    const std::string& hade = f(kSecondAzimuthSlot);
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

bool ConvertSecondary(const Fields& f, ParsedLine& out, const Reading& how,
                      const PlaneRadians& plane) {
  switch (how.secondaryType) {
    case kSecondaryPitch:
    case kSecondaryHade:
      return ConvertLineInPlane(f, out, how.secondaryType, plane);
    case kSecondaryLine:
      return ConvertLine(f, kSecondDipSlot, kSecondAzimuthSlot, out.secondDip, out.secondAzimuth,
                         how.quadrant, out.dip);
    case kSecondaryPlane:
      return ConvertSecondaryPlane(f, out, how);
    case kSecondaryTrend:
      return ConvertTrendInPlane(f, out, how.quadrant, plane);
    default:
      return true;  // none
  }
}

bool ReadAppendedLine(const Fields& f, ParsedLine& out, int16_t quadrant) {
  if (out.appLinePlunge != "TRUE") return true;
  out.appLinePlunge = f(kLinePlungeSlot);
  out.appLineTrend = f(kLineTrendSlot);
  int16_t code = kEntryValid;
  CheckLineEntry(out.appLinePlunge, out.appLineTrend, quadrant, code);
  if (code == kMissingField) return Fail(out.appLinePlunge, kMissingAppendedLine);
  if (code != kEntryValid) return Fail(out.appLinePlunge, kBadAppendedLine);
  return true;
}

// A missing or unreadable number is marked and the line's text still read.
void ReadAppendedNumber(const Fields& f, ParsedLine& out, bool convertDecimals) {
  if (out.appNumber != "TRUE") return;
  std::string value = WithoutLeadingBlanks(f(kNumberSlot));
  if (value.empty()) {
    out.appNumber = kMissingNumber;
    return;
  }
  if (!IsNumeric(value)) {
    out.appNumber = kBadNumber;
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
  std::string value = WithoutLeadingBlanks(f(kTextSlot));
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
  if (!ReadAppendedLine(f, out, how.quadrant)) return;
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
  if (text.find_first_of("0123456789") == std::string_view::npos) return Fail(out.dip, kNotDataLine);
  return true;
}

// Fields 1.. of a line, cut at the delimiters; field 0 stays empty, so that a
// slot holding 0 reads an empty text. False when the line has too few fields,
// unless only its last one, an appended text the plot may lack, is missing.
bool SplitFields(std::string_view text, int16_t itemCount, const std::string& delimiters,
                 bool textMayBeMissing, std::vector<std::string>& texts) {
  const int32_t wanted = itemCount < 0 ? 0 : itemCount;
  thread_local std::vector<std::string_view> fields;
  fields.resize(static_cast<std::size_t>(wanted) + 1);
  const int32_t read = CutLineFields(text, wanted, delimiters, fields.data());
  // The texts keep their storage from line to line.
  texts.resize(static_cast<std::size_t>(read) + 1);
  texts[0].clear();
  for (int32_t k = 1; k <= read; ++k) texts[static_cast<std::size_t>(k)].assign(fields[static_cast<std::size_t>(k)]);
  return read == wanted || (read == wanted - 1 && textMayBeMissing);
}

}  // namespace

void ParseDataLine(const std::string& line, ParsedLine& out, int16_t itemCount, int16_t primaryType,
                   int16_t secondaryType, int16_t planeConvention, int16_t linesTrendFirst,
                   int16_t quadrant, ColumnMap& columnMap, const std::string& delimiters) {
  (void)linesTrendFirst;
  const ParseContext context = CurrentParseContext();
  const Reading how{primaryType, secondaryType, planeConvention, quadrant};
  // One line at a time: the field texts keep their storage from line to line.
  thread_local std::vector<std::string> texts;
  if (itemCount == kPreSplitFields) {
    texts.clear();
    texts.reserve(kColumnSlots);
    for (int k = 0; k < kColumnSlots; ++k) {
      texts.push_back(columnMap[static_cast<std::size_t>(k)].text());
      columnMap[static_cast<std::size_t>(k)] = Tagged(static_cast<int16_t>(k));
    }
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
  dip = WithoutLeadingBlanks(dip);
  azimuth = WithoutLeadingBlanks(azimuth);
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

  if (!withSense && !IsNumeric(dip)) {
    std::string split;
    SplitValueAndSense(dip, split);
    if (IsMarker(split) || !IsNumeric(dip)) {
      code = kNotOrientation;
      return true;
    }
    sense = split;
  }

  // A dip beside a sense of its own column is read here for the first time.
  if (!IsNumeric(dip) || !IsNumeric(azimuth) || !WithinRange(dip, 90) ||
      !WithinRange(azimuth, 360)) {
    code = kNotOrientation;
    return true;
  }
  // Read with either separator above; everything after reads the regional one.
  UseRegionalSeparator(dip, DecimalIsComma());
  UseRegionalSeparator(azimuth, DecimalIsComma());
  return true;
}

void CheckLineEntry(std::string& plunge, std::string& trend, int16_t quadrant, int16_t& code) {
  code = kEntryValid;
  plunge = WithoutLeadingBlanks(plunge);
  trend = WithoutLeadingBlanks(trend);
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
  if (!IsNumeric(plunge)) {
    std::string sense;
    SplitValueAndSense(plunge, sense);
    if (!IsNumeric(plunge)) {
      code = kNotOrientation;
      return;
    }
  }
  if (!IsNumeric(trend) || !WithinRange(plunge, 90) || !WithinRange(trend, 360)) {
    code = kNotOrientation;
    return;
  }
  UseRegionalSeparator(plunge, DecimalIsComma());
  UseRegionalSeparator(trend, DecimalIsComma());
}

}  // namespace tv
