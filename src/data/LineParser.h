#pragma once
// The one parser of a measurement line: text files, clipboard pastes and rows of
// linked tables all go through it. Failures come back as texts "ERROR c:..."
// whose seventh character c is the code the caller reports on.
#include <cstdint>
#include <optional>
#include <string>

#include "data/ColumnMap.h"
#include "geometry/Numbers.h"

namespace tv {

// Item count meaning that the caller has put the ten field texts into the
// column map, slot k holding field k.
inline constexpr int16_t kPreSplitFields = -99;

// A text's number (ReadLocaleNumber under the separator of then), kept with the
// text it was read from, so that a number read once is not read again: a text
// changed since is read afresh.
class CarriedNumber {
 public:
  void Keep(const std::string& text, std::optional<double> value) {
    text_ = text;
    value_ = value;
    comma_ = DecimalIsComma();
    kept_ = true;
  }
  std::optional<double> Read(const std::string& text) const {
    const bool comma = DecimalIsComma();
    if (kept_ && comma_ == comma && text_ == text) return value_;
    return ReadLocaleNumber(text, comma);
  }

 private:
  std::string text_;
  std::optional<double> value_;
  bool comma_ = false;
  bool kept_ = false;
};

// The parser's texts. appNumber, appText and appLinePlunge hold "TRUE" on entry
// when the line carries that value (any other text: not read, left as it is);
// on return each holds the value or its error text. Outputs the parse did not
// reach keep their entry values.
struct ParsedLine {
  std::string dip;  // primary dip or plunge, or the line's error text
  std::string azimuth;
  std::string secondDip;
  std::string secondAzimuth;
  std::string appNumber;
  std::string appText;
  std::string appLinePlunge;
  std::string appLineTrend;
  // The numbers of dip, azimuth and appNumber where the parse has read them.
  CarriedNumber dipNumber, azimuthNumber, appNumberValue;
};

// Classifies, splits and converts one line. itemCount is the number of fields
// to read (MaxArrayValue of the map) or kPreSplitFields. planeConvention is
// 1..6 and quadrant a flag, both from the convention code; linesTrendFirst is
// not used (the map orders the line columns). It reads the current plot's
// overlay count and appended-text flag and the setting ConvertDecimals.
//
// Lines and results, tab-delimited, planes as dip and dip direction (code 1):
//   "30\t120"        dip "30", azimuth "120"
//   "30\tS60E" (-1)  dip "30", azimuth "120" (quadrant notation)
//   "95\t120"        dip "ERROR 5: not orientation data"
//   "30"             dip "ERROR 3: not enough items in each data line"
//   "; note 12"      dip "ERROR 1: comments line"; "dip\tdir": "ERROR 2: not data line"
//   "30\t1,2,3"      dip "ERROR 5: ..." (reads as no number with either separator)
//   "30\t120\t\tslate" with a number and a text: appNumber
//                    "ERROR 8: missing numeric data", appText "slate"
void ParseDataLine(const std::string& line, ParsedLine& out, int16_t itemCount,
                   PrimaryDataType primaryType, SecondaryDataType secondaryType,
                   int16_t planeConvention, int16_t linesTrendFirst, int16_t quadrant,
                   ColumnMap& columnMap, const std::string& delimiters);

// Check codes of the two entry checks.
inline constexpr int16_t kEntryValid = 0;
inline constexpr int16_t kNotOrientation = -1;
inline constexpr int16_t kNotQuadrant = -2;
inline constexpr int16_t kMissingField = -3;
inline constexpr int16_t kBadSense = -4;

// Checks one plane and rewrites its texts as dip, dip direction (azimuth
// notation) and sense. code is written only on failure. False when a strike
// does not read as a number at all (a run-time failure of the conversion).
[[nodiscard]] bool CheckPlaneEntry(std::string& dip, std::string& azimuth, std::string& sense,
                                   int16_t planeConvention, int16_t quadrant, int16_t& code);
// Checks one line (code set to 0 first) and rewrites its texts.
void CheckLineEntry(std::string& plunge, std::string& trend, int16_t quadrant, int16_t& code);

}  // namespace tv
