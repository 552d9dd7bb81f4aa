#pragma once
// The switch line that describes a block of data lines ("/T2\t/P0\t/N1 ..."),
// written when points are copied and read from the clipboard and from the
// leading "/" lines of data files.
#include <cstdint>
#include <string>

#include "geometry/Tagged.h"

namespace tv {

struct PlotRecord;

// The most characters a fabric or description text from a switch keeps.
inline constexpr std::size_t kMaxSwitchText = 254;

// The switch line of a plot (the one that owns the selection; 0 or no plot
// gives a blank record's), ending CR LF. allFields: the data types and appended
// flags of the copied fields, else "/15" (the values as plotted).
std::string FormatSwitchLine(int32_t plot, bool allFields);
// The same for data described as `record` describes its points.
std::string FormatSwitchLine(const PlotRecord& record, bool allFields);

// Reads the switches of `line` into the outputs whose key occurs; the others
// keep the caller's values. A numeric value that does not fit its 16-bit field
// or its set of values is ignored. Each "X" value is appended to gSwitchValues
// (cleared first); on return `line` holds the number of "X" values read.
void ParseFormatSwitches(std::string& line, Tagged& N, Tagged& T, std::string& F, std::string& D,
                         Tagged& P, Tagged& primary, Tagged& secondary, int16_t& S, int16_t& A,
                         int16_t& L, int16_t& W, Tagged& I, Tagged& C);

// The "/" lines at the head of the file at `path`, joined without separator;
// blank and comment lines may come between them, any other line ends them.
// Empty when the file cannot be read.
void ReadParameterLines(std::string& result, const std::string& path);

// The "/" lines at the head of a block of text (its leading blanks are removed);
// blank and comment lines and lines without digits are passed over.
std::string ExtractParameterLines(std::string& text);

}  // namespace tv
