#include "data/LineParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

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


int16_t OverlayCount(const PlotRecord* r) { return r ? r->Overlays(0, 0) : 0; }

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

// Converts the fields picked by the map; returns after the first error that
// ends the parse.
void Convert(const Fields& f, ParsedLine& out, int16_t primaryType, int16_t secondaryType,
             int16_t planeConvention, int16_t quadrant) {
  const PlotRecord* current = App().plots.CurrentRecord();
  const bool withSense = planeConvention == 3 || planeConvention == 4;
  double dipRad = 0, dipDirRad = 0;  // the primary plane, for lines within it
  int16_t code = kEntryValid;

  if (primaryType == 1 && OverlayCount(current) == 0) {
    out.azimuth = f(1);
    if (quadrant != 0) {
      std::string converted;
      QuadrantToAzimuthText(out.azimuth, converted);
      out.azimuth = converted;
      if (IsMarker(converted)) {
        out.dip = kNotQuadrantData;
        return;
      }
    }
    auto direction = ReadLocaleNumber(out.azimuth, DecimalIsComma());
    if (!direction || *direction < 0 || *direction > 360) {
      out.dip = kNotOrientationData;
      return;
    }
    out.dip = "0";
  } else if (primaryType == 2) {
    std::string dip = f(0), azimuth = f(1), sense;
    if (withSense && !f.SameColumn(2, 0)) sense = f(2);
    if (!CheckPlaneEntry(dip, azimuth, sense, planeConvention, quadrant, code))
      throw ConversionFailure();
    out.dip = dip;
    out.azimuth = azimuth;
    if (code != kEntryValid) {
      out.dip = CheckCodeText(code);
      return;
    }
    dipRad = DegToRadText(dip);
    dipDirRad = DegToRadText(azimuth);
    if (dipRad == kFailedParse || dipDirRad == kFailedParse) {
      out.dip = kNotOrientationData;
      return;
    }
  } else {
    out.dip = f(0);
    out.azimuth = f(1);
    CheckLineEntry(out.dip, out.azimuth, quadrant, code);
    if (code != kEntryValid) {
      out.dip = CheckCodeText(code);
      return;
    }
  }

  switch (secondaryType) {
    case 1:
    case 2: {
      double angle = 0, plunge = 0, trend = 0;
      if (secondaryType == 1) {
        std::string pitch = f(4), sense;
        if (f.SameColumn(4, 5)) {
          SplitValueAndSense(pitch, sense);
          if (IsMarker(sense)) {
            out.dip = kNotOrientationData;
            return;
          }
        } else {
          sense = f(5);
        }
        if (pitch.empty() || sense.empty()) {
          out.dip = kMissingData;
          return;
        }
        angle = DegToRadText(pitch);
        if (angle == kFailedParse) {
          out.dip = kNotOrientationData;
          return;
        }
        if (!PitchToLine(dipRad, dipDirRad, angle, sense, plunge, trend)) throw ConversionFailure();
      } else {
        const std::string& hade = f(4);
        if (!IsNumeric(hade)) break;
        angle = DegToRadText(hade);
        if (angle == kFailedParse) {
          out.dip = kNotOrientationData;
          return;
        }
        if (!HadeToLine(dipRad, dipDirRad, angle, plunge, trend)) throw ConversionFailure();
      }
      out.secondDip = GeneralNumber(RadToDeg(plunge));
      out.secondAzimuth = GeneralNumber(RadToDeg(trend));
      break;
    }
    case 3:
      out.secondDip = f(3);
      out.secondAzimuth = f(4);
      CheckLineEntry(out.secondDip, out.secondAzimuth, quadrant, code);
      if (code != kEntryValid) {
        out.dip = CheckCodeText(code);
        return;
      }
      break;
    case 4: {
      std::string sense;
      if (withSense && !f.SameColumn(5, 3)) sense = f(5);
      out.secondDip = f(3);
      out.secondAzimuth = f(4);
      code = kEntryValid;
      if (!CheckPlaneEntry(out.secondDip, out.secondAzimuth, sense, planeConvention, quadrant,
                           code))
        throw ConversionFailure();
      if (code != kEntryValid) {
        out.dip = CheckCodeText(code);
        return;
      }
      break;
    }
    case 5: {
      std::string plunge = "0";
      out.secondAzimuth = f(4);
      CheckLineEntry(plunge, out.secondAzimuth, quadrant, code);
      if (code != kEntryValid) {
        out.dip = CheckCodeText(code);
        return;
      }
      const double trendDeg = Number(out.secondAzimuth);
      if (std::fabs(Number(out.dip)) == 90) {
        out.secondDip = "90";
      } else {
        const double trend = DegToRadText(out.secondAzimuth);
        if (trend == kFailedParse) {
          out.dip = kNotOrientationData;
          return;
        }
        double p = PlungeOfTrendInPlane(dipRad, dipDirRad, trend);
        // A coded plunge beyond a right angle: the line plunges the other way.
        if (std::fabs(p) > kHalfPi) {
          p = (p < 0 ? -1 : 1) * (std::fabs(p) - kHalfPi);
          out.secondAzimuth = GeneralNumber(NormaliseDegrees(std::fabs(trendDeg) + 180));
        }
        out.secondDip = GeneralNumber(RadToDeg(p));
      }
      out.secondAzimuth = GeneralNumber(std::fabs(Number(out.secondAzimuth)));
      break;
    }
    default:
      break;
  }

  if (out.appLinePlunge == "TRUE") {
    out.appLinePlunge = f(6);
    out.appLineTrend = f(7);
    CheckLineEntry(out.appLinePlunge, out.appLineTrend, quadrant, code);
    if (code == kMissingField) {
      out.appLinePlunge = kMissingAppendedLine;
      return;
    }
    if (code != kEntryValid) {
      out.appLinePlunge = kBadAppendedLine;
      return;
    }
  }

  const bool convert = App().settings.ConvertDecimals;
  if (out.appNumber == "TRUE") {
    std::string value = WithoutLeadingBlanks(f(8));
    if (value.empty()) {
      // The line's text is still read, as after an unreadable number.
      out.appNumber = kMissingNumber;
    } else if (!IsNumeric(value)) {
      out.appNumber = kBadNumber;
    } else {
      const bool comma = value.find(',') != std::string::npos;
      const bool period = value.find('.') != std::string::npos;
      if (comma || period) {
        if (convert) {
          UseRegionalSeparator(value, DecimalIsComma());
        } else if ((DecimalIsComma() && !comma) || (!DecimalIsComma() && comma && !period)) {
          value = kForeignDecimal + value;
        }
      }
      out.appNumber = value;
    }
  }

  if (out.appText == "TRUE") {
    std::string value = WithoutLeadingBlanks(f(9));
    if (convert && value.find_first_of(",.") != std::string::npos && IsNumeric(value))
      UseRegionalSeparator(value, DecimalIsComma());
    out.appText = value;
  }
}

}  // namespace

void ParseDataLine(const std::string& line, ParsedLine& out, int16_t itemCount, int16_t primaryType,
                   int16_t secondaryType, int16_t planeConvention, int16_t linesTrendFirst,
                   int16_t quadrant, ColumnMap& columnMap, const std::string& delimiters) {
  (void)linesTrendFirst;
  // One line at a time: the field texts keep their storage from line to line.
  thread_local std::vector<std::string> texts;
  texts.clear();
  if (itemCount == kPreSplitFields) {
    texts.reserve(kColumnSlots);
    for (int k = 0; k < kColumnSlots; ++k) {
      texts.push_back(columnMap[static_cast<std::size_t>(k)].text());
      columnMap[static_cast<std::size_t>(k)] = Tagged(static_cast<int16_t>(k));
    }
  } else {
    // The field reader ignores trailing blanks: dropping them once keeps each
    // field from copying the whole line again.
    const std::string text =
        WithoutLeadingBlanks(line.substr(0, LengthWithoutTrailingBlanks(line)));
    if (text.empty()) {
      out.dip.clear();
      out.azimuth.clear();
      return;
    }
    if (text[0] == '/') {
      out.dip = kParameterLine;
      return;
    }
    if (text[0] == ';' || text[0] == '*') {
      out.dip = kCommentsLine;
      return;
    }
    if (!HasDigit(text)) {
      out.dip = kNotDataLine;
      return;
    }
    try {
      // Field 0 stays empty; fields the line does not reach read as empty too.
      const int32_t wanted = itemCount < 0 ? 0 : itemCount;
      const auto end = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
      texts.emplace_back();
      int32_t pos = 1, read = 0;
      while (read < wanted && pos <= end) {
        ++read;
        texts.emplace_back();
        GetNextField(text, pos, texts.back(), delimiters);
      }
      if (read < wanted) {
        const PlotRecord* current = App().plots.CurrentRecord();
        const bool lastIsText = current && current->NonNumericAppended != kFalse16;
        if (!(read == wanted - 1 && lastIsText)) {
          out.dip = kTooFewItems;
          return;
        }
      }
    } catch (const std::exception&) {
      out.dip = kUnknownError;
      return;
    }
  }

  try {
    Convert(Fields(texts, columnMap), out, primaryType, secondaryType, planeConvention, quadrant);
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
  const bool withSense = planeConvention == 3 || planeConvention == 4;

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

  if (planeConvention == 5 || planeConvention == 6) {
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
